# Fails unless PROGRAM imports only functions of Windows' own DLLs that
# Windows 7 has, those listed in ALLOWED (tests/checks/windows7_imports.txt), so
# that a user can copy the one .exe to any Windows from 7 on:
#   cmake -D OBJDUMP=x86_64-w64-mingw32-objdump -D PROGRAM=do_zoze.exe
#         -D ALLOWED=windows7_imports.txt -P windows_imports.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${ALLOWED} allowed REGEX "^[^#]")
set(allowed_dlls)
foreach(entry IN LISTS allowed)
  string(REGEX REPLACE "!.*" "" dll "${entry}")
  list(APPEND allowed_dlls ${dll})
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
  OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed: ${status}")
endif()

# Each DLL's block: "DLL Name: X", a heading, then one line per function
# ("vma hint name", or "vma ordinal" for an import by number) up to a
# blank line.
string(REPLACE ";" "," dump "${dump}")
string(REGEX REPLACE "\r?\n" ";" lines "${dump}")
set(dll "")
set(imports)
set(unknown)
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*DLL Name: *([^ \t]+)")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    if(NOT dll IN_LIST allowed_dlls)
      message(FATAL_ERROR "${PROGRAM} imports ${dll}, which Windows does not have")
    endif()
  elseif(dll AND line MATCHES "^[ \t]*$")
    set(dll "")
  elseif(dll AND line MATCHES "^[ \t]*[0-9a-fA-F]+[ \t]+([0-9]+)[ \t]*([^ \t]*)")
    set(name "${CMAKE_MATCH_2}")
    if(name STREQUAL "")
      set(name "#${CMAKE_MATCH_1}")  # by ordinal: nothing to look up
    endif()
    list(APPEND imports "${dll}!${name}")
    if(NOT "${dll}!${name}" IN_LIST allowed)
      list(APPEND unknown "${dll}!${name}")
    endif()
  endif()
endforeach()

if(NOT imports MATCHES "kernel32.dll!")
  message(FATAL_ERROR "no KERNEL32.dll import found in ${PROGRAM}: is it a Windows program?")
endif()
if(unknown)
  list(JOIN unknown "\n  " unknown)
  message(FATAL_ERROR "${PROGRAM} imports what ${ALLOWED} does not list:\n  "
          "${unknown}\nAdd a function there only when its documentation "
          "shows it in Windows 7.")
endif()
list(LENGTH imports count)
message(STATUS "${PROGRAM}: ${count} imports, all of Windows 7")
