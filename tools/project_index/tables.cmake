# Runs the generator on a two-issue monthly list with small tag tables.
# -DGENERATOR=... -DFOLDER=...
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
set(monthly "${FOLDER}/monthly.json")
set(table "${FOLDER}/tags.tsv")
set(output "${FOLDER}/index.json")
file(WRITE "${monthly}" "[{\"number\":2,\"projects\":["
  "{\"repo\":\"a/one\",\"category\":\"C\",\"summary\":\"一\"},"
  "{\"repo\":\"B/two\",\"category\":\"C\",\"summary\":\"二\"}]},"
  "{\"number\":1,\"projects\":[{\"repo\":\"c/books\",\"category\":\"C\",\"summary\":\"三\"}]}]\n")

# A table the generator accepts gives exactly `expected`.
function(accepts contents expected)
  file(WRITE "${table}" "${contents}")
  file(REMOVE "${output}")
  execute_process(COMMAND "${GENERATOR}" "${monthly}" "${table}" "${output}"
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "refused a good table: ${errors}")
  endif()
  file(READ "${output}" written)
  if(NOT written STREQUAL expected)
    message(FATAL_ERROR "wrote\n${written}\ninstead of\n${expected}")
  endif()
endfunction()

# A table the generator refuses: it fails, names the fault and writes no output.
function(refuses contents fault)
  file(WRITE "${table}" "${contents}")
  file(REMOVE "${output}")
  execute_process(COMMAND "${GENERATOR}" "${monthly}" "${table}" "${output}"
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(status EQUAL 0)
    message(FATAL_ERROR "accepted a table with the fault \"${fault}\"")
  endif()
  string(FIND "${errors}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${fault}\", got: ${errors}")
  endif()
  if(EXISTS "${output}")
    message(FATAL_ERROR "wrote output for a refused table (${fault})")
  endif()
endfunction()

# Keys in byte order (upper case first), tags in the table's order, "-" rows left out.
accepts("a/one\tdeveloper\nB/two\tmedia,ai\nc/books\t-\n"
        "{\"B/two\":[\"media\",\"ai\"],\"a/one\":[\"developer\"]}\n")
accepts("c/books\t-\nB/two\tother\na/one\tgames,privacy"
        "{\"B/two\":[\"other\"],\"a/one\":[\"games\",\"privacy\"]}\n")

refuses("a/one\tai\nB/two\tai\n" "c/books of the monthly list has no line")
refuses("a/one\tai\nB/two\tai\nc/books\t-\nd/new\tai\n" "line 4: d/new is not in the monthly list")
refuses("A/one\tai\nB/two\tai\nc/books\t-\n" "line 1: A/one is not in the monthly list")
refuses("a/one\tai\nB/two\tai\nc/books\t-\na/one\tmedia\n" "line 4: a/one is listed twice")
refuses("a/one\tgame\nB/two\tai\nc/books\t-\n" "line 1: unknown tag \"game\"")
refuses("a/one\tai,media,games\nB/two\tai\nc/books\t-\n" "line 1: more than two tags")
refuses("a/one\tai,ai\nB/two\tai\nc/books\t-\n" "line 1: repeated tag \"ai\"")
refuses("a/one\tai\nB/two\t\nc/books\t-\n" "line 2: unknown tag \"\"")
refuses("a/one\tai\nB/two\tai,\nc/books\t-\n" "line 2: unknown tag \"\"")
refuses("a/one\tai\r\nB/two\tai\nc/books\t-\n" "line 1: unknown tag")
refuses("a/one ai\nB/two\tai\nc/books\t-\n" "line 1: not two fields separated by a tab")
refuses("a/one\tai\tmedia\nB/two\tai\nc/books\t-\n" "line 1: not two fields separated by a tab")
refuses("a/one\tai\n\nB/two\tai\nc/books\t-\n" "line 2: not two fields separated by a tab")
file(REMOVE_RECURSE "${FOLDER}")
