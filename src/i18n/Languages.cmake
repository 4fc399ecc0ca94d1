# The translations beside the executable: ${QUENVAR_APP_DIR}/Languages holds a copy of every
# Languages/*.po and of the template quenvar.pot, and Languages/Flags the 16 x 11 flag of each
# country a translation names in its "X-Country:" header, taken from the Debian package
# famfamfam-flag-png (see docs/flags.md).

set(QUENVAR_FLAGS_DIR "/usr/share/flags/countries/16x11"
  CACHE PATH "Folder of the 16 x 11 flag pictures of the Debian package famfamfam-flag-png")

set(QUENVAR_LANGUAGES_DIR "${QUENVAR_APP_DIR}/Languages")
set(_languagesSourceDir "${PROJECT_SOURCE_DIR}/Languages")
set(_languagesScript "${PROJECT_SOURCE_DIR}/cmake/CopyLanguages.cmake")
set(_languagesStamp "${CMAKE_CURRENT_BINARY_DIR}/languages.stamp")
set(_languagesManifest "${CMAKE_CURRENT_BINARY_DIR}/languages.copied")

# A translation added or removed configures the build again, which changes the file list below and
# so runs the copy again; the copy removes what it copied before and is gone now.
file(GLOB _languageFiles CONFIGURE_DEPENDS
  "${_languagesSourceDir}/*.po" "${_languagesSourceDir}/quenvar.pot")
set(_languageNames "")
set(_languageCopies "")
foreach(file IN LISTS _languageFiles)
  get_filename_component(name "${file}" NAME)
  list(APPEND _languageNames "${name}")
  list(APPEND _languageCopies "${QUENVAR_LANGUAGES_DIR}/${name}")
endforeach()
# The list goes to the script in one argument.
string(REPLACE ";" "|" _languageNamesArgument "${_languageNames}")

add_custom_command(OUTPUT ${_languageCopies} "${_languagesStamp}"
  COMMAND "${CMAKE_COMMAND}"
    "-DSOURCE_DIR=${_languagesSourceDir}" "-DNAMES=${_languageNamesArgument}"
    "-DOUTPUT_DIR=${QUENVAR_LANGUAGES_DIR}" "-DFLAGS_DIR=${QUENVAR_FLAGS_DIR}"
    "-DMANIFEST=${_languagesManifest}" "-DSETTING=QUENVAR_FLAGS_DIR" -P "${_languagesScript}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${_languagesStamp}"
  DEPENDS ${_languageFiles} "${_languagesScript}"
  COMMENT "Copying the translations and their flags into Languages"
  VERBATIM)

add_custom_target(quenvar_languages ALL DEPENDS ${_languageCopies} "${_languagesStamp}")

install(DIRECTORY "${QUENVAR_LANGUAGES_DIR}" DESTINATION "${QUENVAR_INSTALL_DATADIR}")
