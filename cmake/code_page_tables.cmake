# Writes the C++ source of the code page tables, the glyphs of bytes 80h to
# FFh in each DOS code page the programs know, from the build machine's
# iconv:
#
#   cmake -D ICONV=/usr/bin/iconv -D OUTPUT=code_page_tables.cc -P code_page_tables.cmake
#
# Run at build time, on the build machine, so that a cross build gets the
# very tables of the native one and nobody types a table by hand. Bytes 00h
# to 7Fh are not asked for: there the PC's font draws its own glyphs, the
# same in every code page, and iconv would give control characters.

# Number and iconv name of each code page, 437 first: it is the one in
# effect until a run chooses another.
set(code_pages
  437 IBM437
  737 CP737
  775 IBM775
  850 IBM850
  852 IBM852
  855 IBM855
  858 IBM858
  860 IBM860
  861 IBM861
  862 IBM862
  863 IBM863
  865 IBM865
  866 IBM866
  1125 CP1125
)

if(NOT ICONV OR NOT OUTPUT)
  message(FATAL_ERROR "code_page_tables.cmake needs -D ICONV=... -D OUTPUT=...")
endif()

# The 128 bytes 80h-FFh, in a file for iconv to read.
set(high_bytes "")
foreach(b RANGE 128 255)
  string(ASCII ${b} c)
  string(APPEND high_bytes "${c}")
endforeach()
set(scratch "${OUTPUT}.work")
file(WRITE "${scratch}.in" "${high_bytes}")

# Two hex digits of `value` (0-255) into `var`.
function(hex_byte var value)
  math(EXPR digits "${value}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${digits}" 2 -1 digits)
  string(LENGTH "${digits}" n)
  if(n EQUAL 1)
    set(digits "0${digits}")
  endif()
  string(TOUPPER "${digits}" digits)
  set(${var} "${digits}" PARENT_SCOPE)
endfunction()

# The C++ string literal of code point `cp` in UTF-8, as \x escapes.
function(utf8_literal var cp)
  if(cp LESS 0x80)
    math(EXPR b1 "${cp}")
    set(bytes ${b1})
  elseif(cp LESS 0x800)
    math(EXPR b1 "0xC0 | (${cp} >> 6)")
    math(EXPR b2 "0x80 | (${cp} & 0x3F)")
    set(bytes ${b1} ${b2})
  else()
    math(EXPR b1 "0xE0 | (${cp} >> 12)")
    math(EXPR b2 "0x80 | ((${cp} >> 6) & 0x3F)")
    math(EXPR b3 "0x80 | (${cp} & 0x3F)")
    set(bytes ${b1} ${b2} ${b3})
  endif()
  set(text "\"")
  foreach(b IN LISTS bytes)
    hex_byte(h ${b})
    string(APPEND text "\\x${h}")
  endforeach()
  string(APPEND text "\"")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

set(source "// Made by cmake/code_page_tables.cmake from ${ICONV} at build time.\n")
string(APPEND source "#include \"platform/code_page_tables.h\"\n\n")
string(APPEND source "const CodePageTable kCodePageTables[] = {\n")
set(count 0)
list(LENGTH code_pages n_words)
math(EXPR last "${n_words} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET code_pages ${i} number)
  list(GET code_pages ${j} name)
  execute_process(
    COMMAND "${ICONV}" -f ${name} -t UTF-32BE "${scratch}.in"
    OUTPUT_FILE "${scratch}.out"
    ERROR_VARIABLE iconv_error
    RESULT_VARIABLE status)
  file(READ "${scratch}.out" hex HEX)
  string(LENGTH "${hex}" hex_length)
  if(NOT status EQUAL 0 OR NOT hex_length EQUAL 1024)
    message(FATAL_ERROR
      "${ICONV} cannot convert all of bytes 80h-FFh from ${name} "
      "(code page ${number}): ${iconv_error}")
  endif()
  string(APPEND source "    {${number}, {\n")
  foreach(k RANGE 0 127)
    math(EXPR at "${k} * 8")
    string(SUBSTRING "${hex}" ${at} 8 code)
    math(EXPR cp "0x${code}")
    if(cp LESS 0x20 OR cp GREATER 0xFFFF OR (cp GREATER_EQUAL 0x7F AND cp LESS 0xA0))
      math(EXPR byte "${k} + 128")
      hex_byte(h ${byte})
      message(FATAL_ERROR
        "${name} maps byte ${h}h to U+${code}, which is no glyph")
    endif()
    utf8_literal(literal ${cp})
    math(EXPR column "${k} % 8")
    if(column EQUAL 0)
      string(APPEND source "        ")
    endif()
    string(SUBSTRING "${code}" 4 4 short)
    string(TOUPPER "${short}" short)
    string(APPEND source "${literal} /* U+${short} */,")
    if(column EQUAL 7)
      string(APPEND source "\n")
    else()
      string(APPEND source " ")
    endif()
  endforeach()
  string(APPEND source "    }},\n")
  math(EXPR count "${count} + 1")
endforeach()
string(APPEND source "};\n\n")
string(APPEND source "const size_t kCodePageCount = ${count};\n")
file(REMOVE "${scratch}.in" "${scratch}.out")
file(WRITE "${OUTPUT}" "${source}")
