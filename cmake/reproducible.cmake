# The same commit gives the same package files, byte for byte, wherever,
# whenever and by whomever it is built: no build directory or time in the
# programs, and fixed times, owners and modes in the archives.

# The source and build directories' names leave the programs (debug
# information, __FILE__): the build tree maps last, so that a build tree
# inside the source tree still reads as build/.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/)
if(WIN32)
  # A PE file's header carries the link's time unless told otherwise; the
  # version resource that windres writes has none.
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# Every time in a package, of its members and of the archive itself, is
# SOURCE_DATE_EPOCH, which cpack's DEB and archive generators honour. When
# it is unset, cpack sets it to the commit's time (a git checkout) or to the
# date of packaging/changelog's first entry (a source tree without git):
# both are properties of the sources, not of the build.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog zoze_trailer
     REGEX "^ -- .*  " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*  " "" zoze_changelog_date "${zoze_trailer}")
# GNU date reads the changelog's RFC 5322 date as it stands.
execute_process(COMMAND date -u -d "${zoze_changelog_date}" +%s
                OUTPUT_VARIABLE zoze_changelog_epoch
                OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE zoze_date_status ERROR_QUIET)
if(NOT zoze_date_status EQUAL 0 OR NOT zoze_changelog_epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "packaging/changelog: no date in the first entry's "
                      "last line: ${zoze_trailer}")
endif()
find_program(DO_ZOZE_GIT git)
configure_file(${PROJECT_SOURCE_DIR}/cmake/package_time.cmake.in
               ${PROJECT_BINARY_DIR}/package_time.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package_time.cmake)

# What cpack leaves to the machine, put right around it: the modes of the
# directories it makes and of the .deb's own members (the umask's), and the
# members' order and owners in a .tar.gz or .zip (the directory's order and
# the builder's user).
find_program(DO_ZOZE_TAR tar)
find_program(DO_ZOZE_ZIP zip)
find_program(DO_ZOZE_DD dd)
find_program(DO_ZOZE_GZIP gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/cmake/package_normalise.cmake.in
               ${PROJECT_BINARY_DIR}/package_normalise.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/package_normalise.cmake)
