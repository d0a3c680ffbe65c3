# Debian's package hardening (hardening=+all) on every Linux build but the
# sanitized and fuzzing ones, so that the programs tested are those packaged:
# fortify (it needs the optimiser), a strong stack protector, format checks,
# a position-independent executable, full RELRO with bind-now.
option(DO_ZOZE_HARDENING "Build with the distribution's hardening flags" ON)
if(WIN32 OR DO_ZOZE_SANITIZE OR DO_ZOZE_FUZZ OR NOT DO_ZOZE_HARDENING)
  return()
endif()
# Undefined first: some compilers define a level of their own.
add_compile_options(
  "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
  -fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(-Wl,-z,relro -Wl,-z,now)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
