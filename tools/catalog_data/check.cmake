# Runs the generator into a fresh folder and compares every file it writes byte for byte
# with the committed one. -DGENERATOR=... -DSOURCES=... -DDATA=... -DFOLDER=...
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(COMMAND "${GENERATOR}" "${SOURCES}" "${DATA}/curation" "${FOLDER}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${status}")
endif()
foreach(name catalog.json windows.json github.json practical.json casks.json)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${FOLDER}/${name}" "${DATA}/${name}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${DATA}/${name} is not what the generator makes of ${SOURCES}; run it again")
  endif()
endforeach()
file(REMOVE_RECURSE "${FOLDER}")
