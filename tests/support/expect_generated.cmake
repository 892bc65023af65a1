# Runs scene generators on a scratch copy of the content folder and checks that
# they write the shipped files byte for byte: generated scene files are changed
# through their generator, never by hand.
#
# Through hw_add_generated_check (tests/CMakeLists.txt), or:
#   cmake -DROOT=<source tree> -DPYTHON=python3 -DFOLDERS="tools/a@@tools/b"
#         -DGENERATORS="tools/a/x.py@@tools/b/y.py"
#         -DFILES="content/scenes/A.json@@content/templates/B*.json" -P expect_generated.cmake
#
# FOLDERS are copied beside content/ (the generators and what they import);
# GENERATORS run in that order; FILES are globs below ROOT, and every file they
# match must come out of the generators unchanged.
string(REPLACE "@@" ";" FOLDERS "${FOLDERS}")
string(REPLACE "@@" ";" GENERATORS "${GENERATORS}")
string(REPLACE "@@" ";" FILES "${FILES}")
execute_process(COMMAND mktemp -d OUTPUT_VARIABLE scratch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT IS_DIRECTORY "${scratch}")
  message(FATAL_ERROR "generated: cannot make a scratch folder")
endif()
file(COPY "${ROOT}/content" DESTINATION "${scratch}")
foreach(d ${FOLDERS})
  get_filename_component(parent "${scratch}/${d}" DIRECTORY)
  file(COPY "${ROOT}/${d}" DESTINATION "${parent}")
endforeach()
set(failed "")
foreach(g ${GENERATORS})
  execute_process(COMMAND "${PYTHON}" "${scratch}/${g}" WORKING_DIRECTORY "${scratch}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE_RECURSE "${scratch}")
    message(FATAL_ERROR "generated: ${g} failed (${rc}):\n${out}${err}")
  endif()
endforeach()
set(checked 0)
foreach(pattern ${FILES})
  file(GLOB shipped RELATIVE "${ROOT}" "${ROOT}/${pattern}")
  if(NOT shipped)
    list(APPEND failed "no shipped file matches ${pattern}")
  endif()
  foreach(f ${shipped})
    math(EXPR checked "${checked} + 1")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${ROOT}/${f}" "${scratch}/${f}" RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      list(APPEND failed "${f} is not what its generator writes")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${scratch}")
if(failed)
  string(REPLACE ";" "\n  " lines "${failed}")
  string(REPLACE ";" ", " names "${GENERATORS}")
  message(FATAL_ERROR "generated:\n  ${lines}\nchange the generator and run it (${names}) instead of editing its files")
endif()
message(STATUS "generated: ${checked} shipped files are what their generators write")
