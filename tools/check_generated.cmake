# Runs the data generator into a fresh folder and compares every file it writes byte for byte
# with the committed one: the core's data sets and the interface's copies.
# -DSCRIPT=... -DBUILD=... -DSOURCES=... -DDATA=... -DUI_DATA=... -DFOLDER=...
# A clone without the public sources beside it cannot regenerate anything: say so in one line and
# let ctest count the check as skipped (CI has the sources).
if(NOT IS_DIRECTORY "${SOURCES}/hellogithub")
  message("data sets not checked: the public sources are absent from ${SOURCES}")
  return()
endif()

file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}/data" "${FOLDER}/ui")
execute_process(COMMAND bash "${SCRIPT}" "${BUILD}" "${FOLDER}/data" "${SOURCES}" "${FOLDER}/ui"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${status}")
endif()

# Every .json file written to `written` (at least `least` of them) equals its namesake in `committed`.
function(compare written committed least label)
  file(GLOB names RELATIVE "${written}" "${written}/*.json")
  list(LENGTH names count)
  if(count LESS least)
    message(FATAL_ERROR "the generator wrote only: ${names} into ${label}")
  endif()
  foreach(name IN LISTS names)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${written}/${name}" "${committed}/${name}"
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      message(FATAL_ERROR "${label}/${name} is not what the generator makes of the sources; run scripts/generate-data.sh")
    endif()
  endforeach()
endfunction()

compare("${FOLDER}/data" "${DATA}" 7 "data")
compare("${FOLDER}/ui" "${UI_DATA}" 2 "ui/src/data")
file(REMOVE_RECURSE "${FOLDER}")
