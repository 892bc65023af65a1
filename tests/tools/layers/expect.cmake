# Runs the layer check on a fixture tree and checks its verdict:
#   cmake -DCHECK=script -DROOT=fixture -DVERDICT=pass|fail -DEXPECT="regex@@regex" -P expect.cmake
# Every regex must match the check's output.
string(REPLACE "@@" ";" EXPECT "${EXPECT}")
execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${ROOT} -P "${CHECK}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(VERDICT STREQUAL "pass" AND NOT rc EQUAL 0)
  message(FATAL_ERROR "expected the check to pass on ${ROOT}, it failed:\n${all}")
endif()
if(VERDICT STREQUAL "fail" AND rc EQUAL 0)
  message(FATAL_ERROR "expected the check to fail on ${ROOT}, it passed:\n${all}")
endif()
foreach(re ${EXPECT})
  if(NOT all MATCHES "${re}")
    message(FATAL_ERROR "the check's output lacks \"${re}\":\n${all}")
  endif()
endforeach()
message(STATUS "${all}")
