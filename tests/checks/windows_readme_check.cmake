# Fails unless README (the Windows packages' README.txt) reads as a text
# written for Windows, and says what the programs do where they decide it.
#   cmake -D README=packaging/windows/README.txt -D VERSION=1.1
#         [-D PREVIEW=do_zoze_preview.exe -D TOOL=do_zoze.exe -D DEMO=demo/home
#          -D "LAUNCHER=wine64|..."] -P windows_readme_check.cmake
# The text: CR LF line ends, ASCII alone (Notepad on Windows 7 reads it in
# any code page), lines that fit a console, no Markdown, nothing of a Linux
# system, the Windows commands it promises. With the programs (run through
# the LAUNCHER's words, separated by '|'), the claims they decide are held
# against what they do: KAVOLIN's limit and how it is counted, the code
# pages DO_ZOZE_CODEPAGE takes, the preview's usage line, and the count that
# the first steps' run on a copy of the demo home ends with.
cmake_minimum_required(VERSION 3.25)
set(problems)

# The bytes, as hex pairs each followed by a space: file(READ) as text
# drops every CR.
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
if(bytes MATCHES "(^| )([89a-f][0-9a-f]|0[0-9bcef]|1[0-9a-f]|7f) ")
  list(APPEND problems
       "a byte that is not printable ASCII, CR or LF: ${CMAKE_MATCH_2}h")
endif()

file(READ ${README} text)
string(REPLACE "\r\n" "\n" text "${text}")
# The text as one line with single spaces, for sentences that wrap.
string(REGEX REPLACE "[ \n]+" " " flat "${text}")
# The lines as a list: no ';' or backslash left to split or escape it, and
# brackets as angles, so that no element is read as a bracket argument.
string(REPLACE ";" "," listed "${text}")
string(REPLACE "\\" "/" listed "${listed}")
string(REPLACE "[" "<" listed "${listed}")
string(REPLACE "]" ">" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")

# Markdown, and what only a Linux system has.
foreach(mark "```" "`" "**" "](" "<!--" "|---" "/dev/" "/usr/" "/srv/"
             "/etc/" "zcat" "cron" "set-user" "set-group" "ulimit" "sudo"
             "$(" "| grep" "2>>/" "KAVOLIN=/" "80 characters")
  string(FIND "${text}" "${mark}" at)
  if(at GREATER -1)
    list(APPEND problems "it holds '${mark}'")
  endif()
endforeach()
set(number 0)
set(in_statuses OFF)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  if(line MATCHES "^(#|> )" OR line MATCHES "^(===*|---*)$")
    list(APPEND problems "line ${number} is Markdown: ${line}")
  endif()
  string(LENGTH "${line}" length)
  if(length GREATER 79)
    list(APPEND problems "line ${number} has ${length} characters: ${line}")
  endif()
  # The exit statuses are Windows' alone: none of Linux's numbers.
  if(line MATCHES "^[A-Z][A-Z ,:]+$")
    if(line STREQUAL "EXIT STATUS")
      set(in_statuses ON)
    else()
      set(in_statuses OFF)
    endif()
  elseif(in_statuses AND line MATCHES "(^|[^0-9.])(22|32)([^0-9-]|$)")
    list(APPEND problems "line ${number} gives a Linux status: ${line}")
  endif()
endforeach()

# Fails unless the text (WHICH: text, or flat) says PHRASE.
function(expect_said which phrase)
  string(FIND "${${which}}" "${phrase}" at)
  if(at EQUAL -1)
    list(APPEND problems "it does not say '${phrase}'")
    set(problems "${problems}" PARENT_SCOPE)
  endif()
endfunction()

# What a Windows user is promised.
foreach(wanted
    "do_zoze for Windows, version ${VERSION}"
    "Windows 7 and later"
    "xcopy /e /i demo\\home %TEMP%\\zoze-demo"
    "set \"KAVOLIN=%TEMP%\\zoze-demo\""
    "Keep a copy of AREAFILE.KV before the first run"
    "set \"KAVOLIN=C:\\Fido Mgr\""
    "$env:KAVOLIN = \"C:\\MGR\""
    "%ERRORLEVEL%" "$LASTEXITCODE"
    "AREAFILE.KV is open in another program"
    "chcp 65001" "type C:\\MGR\\do_zoze.log"
    "Get-Content -Encoding UTF8 "
    "NO_COLOR set to any value but the empty one turns the colours off"
    "schtasks /create "
    "do_zoze_preview /?" "do_zoze /? shows no help"
    "counted in UTF-8")
  expect_said(flat "${wanted}")
endforeach()

# Runs PROGRAM with ARGN as its arguments, KAVOLIN (unset when empty) and
# DO_ZOZE_CODEPAGE unset or CODEPAGE: sets status, out and err.
string(REPLACE "|" ";" launcher "${LAUNCHER}")
function(run_program program kavolin codepage)
  set(env --unset=KAVOLIN --unset=DO_ZOZE_CODEPAGE --unset=NO_COLOR)
  if(NOT codepage STREQUAL "")
    list(APPEND env "DO_ZOZE_CODEPAGE=${codepage}")
  endif()
  # Last, since a value may end in a backslash, which escapes a ';'.
  if(NOT kavolin STREQUAL "")
    list(APPEND env "KAVOLIN=${kavolin}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env}
                          ${launcher} ${program} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r" "" out "${out}")
  string(REPLACE "\r" "" err "${err}")
  set(status ${status} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()
function(repeat text count out)
  string(REPEAT "${text}" ${count} repeated)
  set(${out} "${repeated}" PARENT_SCOPE)
endfunction()

if(PREVIEW)
  # The usage line, as the help shows it, on a line of its own.
  run_program(${PREVIEW} "" "" --help)
  if(NOT out MATCHES "^Usage: ([^\n]*)\n")
    list(APPEND problems "--help shows no usage line: ${status} ${out}${err}")
  else()
    expect_said(text "\n    ${CMAKE_MATCH_1}\n")
  endif()

  # The code pages DO_ZOZE_CODEPAGE takes, in the words of the refusal.
  run_program(${PREVIEW} "" 1)
  set(refusal "^Unknown code page '1' in DO_ZOZE_CODEPAGE: it takes ")
  if(NOT status EQUAL 1 OR NOT err MATCHES "${refusal}([0-9, or]*[0-9])\n")
    list(APPEND problems "DO_ZOZE_CODEPAGE=1 gave ${status}: ${err}")
  else()
    expect_said(flat "DO_ZOZE_CODEPAGE names, which takes ${CMAKE_MATCH_1}.")
  endif()

  # KAVOLIN's limit: the refusal's own words, and where it falls, in bytes
  # of UTF-8 rather than in characters.
  repeat(a 200 long)
  run_program(${PREVIEW} "${long}" "")
  set(refusal "^Home directory too long: ([^\n]*fit in ([0-9]+) bytes)\n")
  if(NOT status EQUAL 1 OR NOT err MATCHES "${refusal}")
    list(APPEND problems "a KAVOLIN of 200 bytes gave ${status}: ${err}")
  else()
    set(limit ${CMAKE_MATCH_2})
    expect_said(flat "${CMAKE_MATCH_1}, counted in UTF-8")
    math(EXPR below "${limit} - 1")
    math(EXPR half "${limit} / 2")
    math(EXPR half_below "${half} - 1")
    string(ASCII 195 169 e_acute)  # U+00E9 in UTF-8, two bytes
    repeat(a ${below} one_short)
    repeat(a ${limit} no_backslash)
    set(with_backslash "${one_short}\\")
    repeat("${e_acute}" ${half} wide)
    repeat("${e_acute}" ${half_below} wide_one_short)
    string(APPEND wide_one_short a)
    foreach(case one_short:0 no_backslash:1 with_backslash:0 wide:1
                 wide_one_short:0)
      string(REPLACE ":" ";" case "${case}")
      list(GET case 0 name)
      list(GET case 1 refused)
      run_program(${PREVIEW} "${${name}}" "")
      string(FIND "${err}" "Home directory too long" at)
      if(refused AND (at EQUAL -1 OR NOT status EQUAL 1))
        list(APPEND problems "KAVOLIN ${name} was not refused: ${status} "
                             "${err}")
      elseif(NOT refused AND at GREATER -1)
        list(APPEND problems "KAVOLIN ${name} was refused")
      endif()
    endforeach()
  endif()
endif()

# The first steps' run: a copy of the demo home, and the count it ends with.
if(TOOL AND DEMO)
  set(home "${CMAKE_CURRENT_BINARY_DIR}/readme-demo-home")
  file(REMOVE_RECURSE "${home}")
  file(COPY "${DEMO}/" DESTINATION "${home}")
  set(count_said "ends with the count, \"([0-9]+ FILEBONE areas [a-z ]+)\"")
  if(NOT flat MATCHES "${count_said}")
    list(APPEND problems "it does not give the demo run's count")
  else()
    run_program(${TOOL} "${home}" "")
    string(FIND "${err}" "${CMAKE_MATCH_1}\n" at)
    if(NOT status EQUAL 0 OR at EQUAL -1)
      list(APPEND problems "the demo run did not end with '${CMAKE_MATCH_1}': "
                           "${status} ${err}")
    endif()
    expect_said(flat
      "Run do_zoze_preview again and it finds nothing left to change.")
    run_program(${PREVIEW} "${home}" "")
    if(NOT status EQUAL 0 OR out MATCHES "(^|\n)changed ")
      list(APPEND problems "after the demo run, the preview still finds "
                           "changes: ${status} ${out}")
    endif()
  endif()
  file(REMOVE_RECURSE "${home}")
endif()

if(problems)
  list(JOIN problems "\n  " problems)
  message(FATAL_ERROR "${README}:\n  ${problems}")
endif()
list(LENGTH lines count)
if(PREVIEW)
  message(STATUS "${README}: ${count} lines for Windows, as ${PREVIEW} does")
else()
  message(STATUS "${README}: ${count} lines for Windows (no program to "
                 "hold them against)")
endif()
