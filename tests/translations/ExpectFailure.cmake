# Runs the translation checker on a fixture and passes when the checker fails with the message
# that shows it found the fault the fixture holds.
#
#   cmake -DPYTHON=<interpreter> -DCHECKER=<check_translations.py> -DARGUMENTS=<arg|arg|...>
#         -DEXPECTED=<regular expression> -P ExpectFailure.cmake
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND "${PYTHON}" "${CHECKER}" ${arguments}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "The checker passed; it should have failed with: ${EXPECTED}")
endif()
if(NOT output MATCHES "${EXPECTED}")
  message(FATAL_ERROR "The checker failed without the expected message: ${EXPECTED}")
endif()
