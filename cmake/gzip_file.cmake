# cmake -D GZIP=gzip -D IN=file -D OUT=file.gz -P gzip_file.cmake
#
# Compresses IN into OUT with gzip -9n: the best compression, and no name
# or time stamp in the header, so the same input gives the same bytes.
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${GZIP} -9n -c ${IN}
  OUTPUT_FILE ${OUT}.tmp
  COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${OUT}.tmp ${OUT})
