# Writes a text file for Windows users, with CR LF line ends:
#   cmake -D IN=doc/x.1 -D OUT=x.txt -D GROFF=/usr/bin/groff -P windows_text.cmake
#   cmake -D IN=doc/x.1 -D OUT=x.txt -P windows_text.cmake
# With GROFF, IN is a manual page, formatted as UTF-8 text (the pages show
# code page 437 glyphs) without the overstrikes that show bold and
# underline on a terminal, and without hyphenation, so that every hyphen in
# the text is one a user may type. Without GROFF, IN is copied as it is,
# with CR LF line ends: the page's source, where groff is missing.
cmake_minimum_required(VERSION 3.25)
if(GROFF)
  execute_process(
    COMMAND ${GROFF} -man -Tutf8 -rHY=0 -P-cbou ${IN}
    OUTPUT_VARIABLE text
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "groff failed on ${IN}: ${status}")
  endif()
else()
  file(READ ${IN} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
