# Fails unless README (the Windows packages' README.txt) reads as plain text
# written for Windows: CR LF line ends, no Markdown left in it, no line of a
# Linux shell, the Windows commands it promises, lines that fit a console.
#   cmake -D README=README.txt -D VERSION=1.1 -D BITS=64 -P windows_readme_check.cmake
# With MARKDOWN, TEMPLATE and GENERATOR, README is written first, as the
# Windows build writes it.
cmake_minimum_required(VERSION 3.25)
if(GENERATOR)
  execute_process(COMMAND ${CMAKE_COMMAND} -D MARKDOWN=${MARKDOWN}
      -D TEMPLATE=${TEMPLATE} -D OUT=${README} -D VERSION=${VERSION}
      -D BITS=${BITS} -P ${GENERATOR}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the generator failed on ${MARKDOWN}")
  endif()
endif()
set(problems)
# Line ends from the bytes: file(READ) as text drops every CR.
file(READ ${README} bytes HEX)
string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
if(bytes MATCHES "(^|[1-9a-f][0-9a-f] |0[0-9a-ce-f] )0a ")
  list(APPEND problems "a line ends in LF alone")
endif()
if(bytes MATCHES "0d (0[0-9b-f]|[1-9a-f][0-9a-f]) |0d $")
  list(APPEND problems "a CR with no LF behind it")
endif()
if(NOT bytes MATCHES "0d 0a $")
  list(APPEND problems "the last line has no line end")
endif()
file(READ ${README} text)

string(REPLACE ";" "," text "${text}")
string(REPLACE "[" "(" text "${text}")
string(REPLACE "]" ")" text "${text}")
string(REPLACE "\\" "/" text "${text}")  # C:/MGR below stands for C:\MGR
string(REPLACE "\n" ";" lines "${text}")

# Markdown, and what only a Linux shell reads.
foreach(mark "```" "](" "**" "`" "<!--" "|---" "/srv/" "/dev/" "/usr/"
             "2>>/" "| grep" "| tr" "$(" "zcat" "KAVOLIN=/" ".1`")
  string(FIND "${text}" "${mark}" at)
  if(at GREATER -1)
    list(APPEND problems "it holds '${mark}'")
  endif()
endforeach()
set(number 0)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  if(line MATCHES "^#")
    list(APPEND problems "line ${number} is a Markdown heading: ${line}")
  endif()
  # Characters are counted where they are bytes.
  string(LENGTH "${line}" length)
  if(line MATCHES "^[ -~]*$" AND length GREATER 79)
    list(APPEND problems "line ${number} has ${length} characters: ${line}")
  endif()
endforeach()

# What a Windows user is promised.
foreach(wanted
    "Version ${VERSION}, the ${BITS}-bit build."
    "Windows 7 and later"
    "    set KAVOLIN=C:/MGR"
    "    $env:KAVOLIN = \"C:/MGR\""
    "%ERRORLEVEL%"
    "$LASTEXITCODE"
    "    schtasks /create "
    "    Get-Content -Encoding UTF8 "
    "    findstr /v /b \",\" "
    "    do_zoze_preview /?"
    "do_zoze /? shows no help"
    "the list cannot be piped in"
    "read-only attribute (attrib +r)"
    "DO_ZOZE_CODEPAGE"
    "do_zoze.txt"
    "do_zoze_preview.txt")
  string(FIND "${text}" "${wanted}" at)
  if(at EQUAL -1)
    list(APPEND problems "it does not say '${wanted}'")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " problems)
  message(FATAL_ERROR "${README}:\n  ${problems}")
endif()
list(LENGTH lines count)
message(STATUS "${README}: ${count} lines of plain text for Windows")
