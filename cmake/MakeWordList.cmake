# Turns a word list shipped by a Debian package into a Quenvar ".wordlist" file.
#
#   cmake -DNAME=<catalogue name> -DSOURCE=<file> -DPACKAGE=<Debian package> -DTITLE=<text>
#         -DLICENCE=<text> -DATTRIBUTION=<text> [-DEXPECTED_COUNT=<n>] -DOUTPUT=<file>
#         [-DSETTING=<cache variable naming the source folder>] -P MakeWordList.cmake
#
# One word per line, UTF-8, LF; "###" header lines name the list, its source, licence, attribution,
# the changes made and the word count. Dice numbers in front of words are dropped, and so is a word
# the source repeats. The file written is read back and checked before it replaces the old one.
cmake_minimum_required(VERSION 3.25)

foreach(var NAME SOURCE PACKAGE TITLE LICENCE ATTRIBUTION OUTPUT)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "MakeWordList.cmake: ${var} is not set")
  endif()
endforeach()

if(NOT EXISTS "${SOURCE}" OR IS_DIRECTORY "${SOURCE}")
  set(where "the build at the folder that holds the file")
  if(DEFINED SETTING AND NOT SETTING STREQUAL "")
    set(where "${SETTING} at the folder that holds the file")
  endif()
  message(FATAL_ERROR
    "Word list '${NAME}': source list not found: ${SOURCE}\n"
    "It comes with the Debian package '${PACKAGE}': install it (apt-get install ${PACKAGE}) "
    "or point ${where}.")
endif()

# CMake lists cannot carry these characters safely, and file(STRINGS) drops control characters
# without a word.
file(READ "${SOURCE}" raw)
string(ASCII 1 2 3 4 5 6 7 8 11 12 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 controls)
string(FIND "${raw}" ";" semicolon)
string(FIND "${raw}" "[" openBracket)
string(FIND "${raw}" "]" closeBracket)
if(semicolon GREATER -1 OR openBracket GREATER -1 OR closeBracket GREATER -1 OR raw MATCHES "[${controls}]")
  message(FATAL_ERROR
    "Word list '${NAME}': ${SOURCE} holds a semicolon, a square bracket or a control character, "
    "which this conversion does not handle.")
endif()
unset(raw)

file(STRINGS "${SOURCE}" lines ENCODING UTF-8)

set(words "")
set(diceNumbers 0)
foreach(line IN LISTS lines)
  string(STRIP "${line}" word)
  if(word MATCHES "^[1-6]+[ \t]+(.+)$")
    set(word "${CMAKE_MATCH_1}")
    string(STRIP "${word}" word)
    math(EXPR diceNumbers "${diceNumbers} + 1")
  endif()
  if(word STREQUAL "")
    continue()
  endif()
  list(APPEND words "${word}")
endforeach()

list(LENGTH words sourceCount)
if(sourceCount EQUAL 0)
  message(FATAL_ERROR "Word list '${NAME}': ${SOURCE} holds no words.")
endif()
list(GET words 0 firstWord)
if(firstWord MATCHES "^###")
  message(FATAL_ERROR "Word list '${NAME}': the first word '${firstWord}' would be read as a header line.")
endif()

set(unique ${words})
list(REMOVE_DUPLICATES unique)
list(LENGTH unique count)
set(countNote "")
if(NOT count EQUAL sourceCount)
  math(EXPR repeats "${sourceCount} - ${count}")
  set(sorted ${words})
  list(SORT sorted)
  set(previous "")
  set(repeated "")
  foreach(word IN LISTS sorted)
    if(word STREQUAL previous)
      list(APPEND repeated "${word}")
    endif()
    set(previous "${word}")
  endforeach()
  list(REMOVE_DUPLICATES repeated)
  list(JOIN repeated ", " repeatedText)
  message(STATUS "Word list '${NAME}': ${SOURCE} repeats ${repeats} word(s), left out: ${repeatedText}")
  set(countNote " (the source's ${repeats} repeated word(s) left out)")
  set(words ${unique})
endif()

if(DEFINED EXPECTED_COUNT AND NOT EXPECTED_COUNT STREQUAL "" AND NOT count EQUAL EXPECTED_COUNT)
  message(FATAL_ERROR "Word list '${NAME}': ${SOURCE} gives ${count} words, expected ${EXPECTED_COUNT}.")
endif()

set(changes "converted to one word per line")
if(diceNumbers GREATER 0)
  string(APPEND changes ", dice numbers removed")
endif()
if(NOT countNote STREQUAL "")
  string(APPEND changes ", repeated words removed")
endif()

list(JOIN words "\n" body)
set(text
"### ${TITLE}
### Source: Debian package ${PACKAGE}, ${SOURCE}
### Licence: ${LICENCE}
### Attribution: ${ATTRIBUTION}
### Changes: ${changes}
### Words: ${count}${countNote}
${body}
")
unset(body)

set(temp "${OUTPUT}.tmp")
get_filename_component(outputDir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${outputDir}")
file(WRITE "${temp}" "${text}")

# Read the file back the way the program loads it: the header ends at the first line without "###".
file(STRINGS "${temp}" written ENCODING UTF-8)
set(inHeader TRUE)
set(headerCount "")
set(loaded "")
foreach(line IN LISTS written)
  if(inHeader AND line MATCHES "^###")
    if(line MATCHES "^### Words: ([0-9]+)")
      set(headerCount "${CMAKE_MATCH_1}")
    endif()
    continue()
  endif()
  set(inHeader FALSE)
  string(STRIP "${line}" line)
  if(NOT line STREQUAL "")
    list(APPEND loaded "${line}")
  endif()
endforeach()
list(LENGTH loaded loadedCount)
set(loadedUnique ${loaded})
list(REMOVE_DUPLICATES loadedUnique)
list(LENGTH loadedUnique loadedUniqueCount)

set(problem "")
if(NOT loaded STREQUAL words)
  set(problem "the words read back differ from the words written")
elseif(NOT headerCount STREQUAL "${loadedCount}")
  set(problem "the header says ${headerCount} words, the file holds ${loadedCount}")
elseif(NOT loadedUniqueCount EQUAL loadedCount)
  set(problem "the file holds a repeated word")
endif()
if(NOT problem STREQUAL "")
  file(REMOVE "${temp}")
  message(FATAL_ERROR "Word list '${NAME}': check of ${OUTPUT} failed: ${problem}.")
endif()

file(RENAME "${temp}" "${OUTPUT}")
