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
set(zoze_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT zoze_trailer MATCHES
   ", ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
  message(FATAL_ERROR "packaging/changelog: no date in the first entry's "
                      "last line: ${zoze_trailer}")
endif()
set(zoze_date_parts)
foreach(index RANGE 1 9)
  list(APPEND zoze_date_parts "${CMAKE_MATCH_${index}}")
endforeach()
list(POP_FRONT zoze_date_parts zoze_day zoze_month_name zoze_year zoze_hour
     zoze_minute zoze_second zoze_sign zoze_offset_hours zoze_offset_minutes)
list(FIND zoze_months ${zoze_month_name} zoze_month)
# The numbers without leading zeros, which math() would read as octal.
foreach(part zoze_day zoze_hour zoze_minute zoze_second zoze_offset_hours
             zoze_offset_minutes)
  string(REGEX REPLACE "^0+([0-9])" "\\1" ${part} "${${part}}")
endforeach()
# A time ahead of UTC is that much later than UTC's.
if(zoze_sign STREQUAL "+")
  set(zoze_to_utc -)
else()
  set(zoze_to_utc +)
endif()
# Days since 1970-01-01 of a civil date, counted in years that begin in
# March, so that a leap day ends its year.
if(zoze_month LESS 2)
  math(EXPR zoze_year "${zoze_year} - 1")
endif()
math(EXPR zoze_march_month "(${zoze_month} + 10) % 12")
math(EXPR zoze_days "${zoze_year} * 365 + ${zoze_year} / 4
    - ${zoze_year} / 100 + ${zoze_year} / 400
    + (153 * ${zoze_march_month} + 2) / 5 + ${zoze_day} - 1 - 719468")
math(EXPR zoze_changelog_epoch "${zoze_days} * 86400 + ${zoze_hour} * 3600
    + ${zoze_minute} * 60 + ${zoze_second}
    ${zoze_to_utc} (${zoze_offset_hours} * 3600 + ${zoze_offset_minutes} * 60)")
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
