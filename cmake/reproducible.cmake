# No build directory or time in the programs, so that the same sources give
# the same programs wherever and whenever they are built (the packages'
# archives are packaging/make-packages' part). The build tree maps last, so
# that a build tree inside the source tree still reads as build/.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/)
if(WIN32)
  # A PE file's header carries the link's time unless told otherwise; the
  # version resource that windres writes has none.
  add_link_options(-Wl,--no-insert-timestamp)
endif()
