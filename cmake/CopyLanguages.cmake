# Copies the translations into the application folder and gives each the flag of its country.
#
#   cmake -DSOURCE_DIR=<Languages folder of the sources> -DNAMES=<name|name|...>
#         -DOUTPUT_DIR=<Languages folder beside the executable> -DFLAGS_DIR=<flag pictures>
#         -DMANIFEST=<file that lists what the last run copied>
#         [-DSETTING=<cache variable naming FLAGS_DIR>] -P CopyLanguages.cmake
#
# Every named file is copied. Each ".po" among them that names a country in its "X-Country:" header
# gets FLAGS_DIR/<country>.png as Flags/<country>.png, the country in lower case. A country without
# a picture stops the build with a message naming it. What an earlier run copied and this one does
# not is removed; a file put there by hand, such as a translation being tried, is left alone.
cmake_minimum_required(VERSION 3.25)

foreach(var SOURCE_DIR OUTPUT_DIR FLAGS_DIR MANIFEST)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "CopyLanguages.cmake: ${var} is not set")
  endif()
endforeach()
string(REPLACE "|" ";" names "${NAMES}")
set(flagsOutputDir "${OUTPUT_DIR}/Flags")
file(MAKE_DIRECTORY "${flagsOutputDir}")

# The country of a translation: the value of its "X-Country:" header line, lower-cased, the key in
# any case as the program reads it; empty when there is none.
function(read_country file result)
  file(READ "${file}" text)
  string(TOLOWER "${text}" text)
  set(country "")
  if(text MATCHES "\"x-country:[ \t]*([^\"\\\\]*)")
    string(STRIP "${CMAKE_MATCH_1}" country)
  endif()
  set(${result} "${country}" PARENT_SCOPE)
endfunction()

set(flags "")
set(problems "")
foreach(name IN LISTS names)
  set(source "${SOURCE_DIR}/${name}")
  file(COPY_FILE "${source}" "${OUTPUT_DIR}/${name}")
  if(NOT name MATCHES "\\.po$")
    continue()
  endif()
  read_country("${source}" country)
  if(country STREQUAL "")
    continue()
  endif()
  set(picture "${FLAGS_DIR}/${country}.png")
  if(NOT country MATCHES "^[a-z0-9_-]+$" OR NOT EXISTS "${picture}")
    list(APPEND problems "  Languages/${name} names the country \"${country}\", which has no picture ${picture}")
    continue()
  endif()
  file(COPY_FILE "${picture}" "${flagsOutputDir}/${country}.png")
  list(APPEND flags "${country}.png")
endforeach()

if(problems)
  set(where "the build at the folder that holds the pictures")
  if(DEFINED SETTING AND NOT SETTING STREQUAL "")
    set(where "${SETTING} at the folder that holds the pictures")
  endif()
  set(fix "Write the two-letter code of a country that has one in \"X-Country:\".")
  if(NOT IS_DIRECTORY "${FLAGS_DIR}")
    set(fix "The flags come with the Debian package 'famfamfam-flag-png': install it (apt-get install famfamfam-flag-png) or point ${where}.")
  endif()
  list(JOIN problems "\n" problemText)
  message(FATAL_ERROR "No flag for a shipped translation:\n${problemText}\n${fix}")
endif()

list(TRANSFORM flags PREPEND "Flags/" OUTPUT_VARIABLE copied)
list(APPEND copied ${names})
if(EXISTS "${MANIFEST}")
  file(STRINGS "${MANIFEST}" previous)
  foreach(name IN LISTS previous)
    if(NOT name IN_LIST copied)
      file(REMOVE "${OUTPUT_DIR}/${name}")
    endif()
  endforeach()
endif()
list(JOIN copied "\n" manifestText)
file(WRITE "${MANIFEST}" "${manifestText}\n")
