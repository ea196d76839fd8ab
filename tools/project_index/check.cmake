# Runs the generator into a fresh folder and compares its output byte for byte with the
# committed file. -DGENERATOR=... -DMONTHLY=... -DTABLE=... -DEXPECTED=... -DFOLDER=...
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(COMMAND "${GENERATOR}" "${MONTHLY}" "${TABLE}" "${FOLDER}/project_index.json"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${status}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${FOLDER}/project_index.json" "${EXPECTED}"
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} is not what the generator makes of ${TABLE}; run it again")
endif()
file(REMOVE_RECURSE "${FOLDER}")
