# The hardening Debian builds its packages with (dpkg-buildflags with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all), for every Linux build but the
# sanitized and fuzzing ones, so that the programs tested are the programs
# packaged: checked buffer functions where the compiler knows the sizes
# (fortify, which needs the optimiser), a strong stack protector, format
# string checks, a position-independent executable, and relocations that
# are resolved at start-up and then made read-only (full RELRO, bind-now).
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
