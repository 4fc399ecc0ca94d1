# The shipped word lists, made at build time from Debian packages into ${QUENVAR_APP_DIR}/Words.
# Only lists with a clear licence are taken; see docs/wordlists.md.

set(QUENVAR_DICEWARE_WORDLISTS "/usr/lib/python3/dist-packages/diceware/wordlists"
  CACHE PATH "Folder of the word lists of the Debian package diceware")
set(QUENVAR_XKCDPASS_WORDLISTS "/usr/lib/python3/dist-packages/xkcdpass/static"
  CACHE PATH "Folder of the word lists of the Debian package xkcdpass")

set(QUENVAR_WORDS_DIR "${QUENVAR_APP_DIR}/Words")
set(_wordListScript "${PROJECT_SOURCE_DIR}/cmake/MakeWordList.cmake")
set(_wordListFiles "")

set(_effLicence "CC BY 3.0 US, https://creativecommons.org/licenses/by/3.0/us/")
set(_effAttribution "© 2016 Electronic Frontier Foundation, https://www.eff.org/dice")
set(_ccBy30 "CC BY 3.0, https://creativecommons.org/licenses/by/3.0/")

# quenvar_word_list(<name> SOURCE <file> PACKAGE <pkg> TITLE <text> LICENCE <text>
#                   ATTRIBUTION <text> [COUNT <n>])
function(quenvar_word_list name)
  cmake_parse_arguments(ARG "" "SOURCE;PACKAGE;TITLE;LICENCE;ATTRIBUTION;COUNT" "" ${ARGN})
  string(TOUPPER "QUENVAR_${ARG_PACKAGE}_WORDLISTS" setting)
  set(output "${QUENVAR_WORDS_DIR}/${name}.wordlist")
  # A missing source is not a dependency: the script runs and names the package to install.
  set(depends "${_wordListScript}")
  if(EXISTS "${ARG_SOURCE}")
    list(APPEND depends "${ARG_SOURCE}")
  endif()
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}"
      "-DNAME=${name}" "-DSOURCE=${ARG_SOURCE}" "-DPACKAGE=${ARG_PACKAGE}" "-DTITLE=${ARG_TITLE}"
      "-DLICENCE=${ARG_LICENCE}" "-DATTRIBUTION=${ARG_ATTRIBUTION}" "-DEXPECTED_COUNT=${ARG_COUNT}"
      "-DOUTPUT=${output}" "-DSETTING=${setting}" -P "${_wordListScript}"
    DEPENDS ${depends}
    COMMENT "Making word list ${name}.wordlist"
    VERBATIM)
  set(_wordListFiles ${_wordListFiles} "${output}" PARENT_SCOPE)
endfunction()

quenvar_word_list(eff_large
  SOURCE "${QUENVAR_DICEWARE_WORDLISTS}/wordlist_en_eff.txt" PACKAGE diceware
  TITLE "EFF large word list (English)"
  LICENCE "${_effLicence}" ATTRIBUTION "${_effAttribution}" COUNT 7776)
quenvar_word_list(eff_short
  SOURCE "${QUENVAR_XKCDPASS_WORDLISTS}/eff-short" PACKAGE xkcdpass
  TITLE "EFF short word list 1 (English, short words)"
  LICENCE "${_effLicence}" ATTRIBUTION "${_effAttribution}" COUNT 1296)
quenvar_word_list(eff_short_prefix
  SOURCE "${QUENVAR_XKCDPASS_WORDLISTS}/eff-special" PACKAGE xkcdpass
  TITLE "EFF short word list 2 (English, every word told apart by its first three letters)"
  LICENCE "${_effLicence}" ATTRIBUTION "${_effAttribution}" COUNT 1296)
quenvar_word_list(german
  SOURCE "${QUENVAR_DICEWARE_WORDLISTS}/wordlist_de.txt" PACKAGE diceware
  TITLE "German diceware word list"
  LICENCE "${_ccBy30}" ATTRIBUTION "© 2021 Uli Fouquet, diceware (https://github.com/ulif/diceware)" COUNT 7776)
quenvar_word_list(portuguese_br
  SOURCE "${QUENVAR_DICEWARE_WORDLISTS}/wordlist_pt-br.txt" PACKAGE diceware
  TITLE "Brazilian Portuguese diceware word list"
  LICENCE "${_ccBy30}" ATTRIBUTION "© 2019 drebs, made for diceware (https://github.com/ulif/diceware)" COUNT 7776)

add_custom_target(quenvar_words ALL DEPENDS ${_wordListFiles})

install(DIRECTORY "${QUENVAR_WORDS_DIR}" DESTINATION "${QUENVAR_INSTALL_DATADIR}")
