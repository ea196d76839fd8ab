# Runs the catalog generator on small sources with small licence tables.
# -DGENERATOR=... -DFOLDER=...
file(REMOVE_RECURSE "${FOLDER}")
set(sources "${FOLDER}/sources")
set(curation "${FOLDER}/curation")
set(output "${FOLDER}/out")
file(MAKE_DIRECTORY "${sources}/open-source-mac-os-apps" "${sources}/scoop-extras"
     "${sources}/hellogithub" "${curation}" "${output}")
file(WRITE "${sources}/open-source-mac-os-apps/SNAPSHOT" "0123abc Wed Apr 15 22:47:23 2026 +0000\n")
file(WRITE "${sources}/open-source-mac-os-apps/applications.json"
  "{\"applications\":[{\"title\":\"One\",\"short_description\":\"first\","
  "\"repo_url\":\"https://github.com/a/one\"},{\"title\":\"Two\",\"short_description\":\"second\","
  "\"repo_url\":\"https://github.com/b/two\"},{\"title\":\"Six\",\"short_description\":\"sixth\","
  "\"repo_url\":\"https://github.com/f/six\"}]}\n")
string(REPEAT "ab" 32 hash)
# b/two: a licence but no release file; d/four: a file but no licence; f/six: two manifests
# that disagree.
file(WRITE "${sources}/scoop-extras/manifests.json"
  "[{\"manifest\":\"two\",\"version\":\"2\",\"license\":\"GPL-3.0-only\",\"repo\":\"b/two\",\"files\":[]},"
  "{\"manifest\":\"three\",\"version\":\"3\",\"license\":{\"identifier\":\"MIT\"},\"repo\":\"c/three\","
  "\"files\":[{\"url\":\"https://github.com/c/three/releases/download/v3/three.zip\",\"hash\":\"${hash}\"}]},"
  "{\"manifest\":\"four\",\"version\":\"4\",\"repo\":\"d/four\","
  "\"files\":[{\"url\":\"https://github.com/d/four/releases/download/v4/four.zip\",\"hash\":\"${hash}\"}]},"
  "{\"manifest\":\"six\",\"version\":\"6\",\"license\":\"MIT\",\"repo\":\"f/six\",\"files\":[]},"
  "{\"manifest\":\"six-beta\",\"version\":\"6\",\"license\":\"Apache-2.0\",\"repo\":\"f/six\",\"files\":[]}]\n")
file(WRITE "${sources}/casks.tsv" "cask\trepo\tsource\tnote\n")
file(WRITE "${curation}/casks.tsv" "repo\ttitle\tcategory\tsummary\n")
file(WRITE "${curation}/macos-apps.tsv" "repo\ttitle\tcategory\tsummary\n")
set(header "repo\tlicense\tsource\tevidence\n")

function(generate contents)
  file(WRITE "${curation}/licenses.tsv" "${contents}")
  file(REMOVE "${output}/catalog.json" "${output}/windows.json")
  execute_process(COMMAND "${GENERATOR}" "${sources}" "${curation}" "${output}"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  set(status "${status}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

# The licence of the app `repo` in `file` (catalog or windows) is `expected`.
function(licence_is file repo expected)
  file(READ "${output}/${file}.json" text)
  string(JSON count LENGTH "${text}" apps)
  math(EXPR last "${count} - 1")
  foreach(at RANGE ${last})
    string(JSON name GET "${text}" apps ${at} fullName)
    if(name STREQUAL repo)
      string(JSON licence GET "${text}" apps ${at} license)
      if(NOT licence STREQUAL expected)
        message(FATAL_ERROR "${file}: ${repo} has the licence \"${licence}\", not \"${expected}\"")
      endif()
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${file} has no ${repo}")
endfunction()

# A table the generator refuses: it fails, names the fault and writes no output.
function(refuses contents fault)
  generate("${header}${contents}")
  if(status EQUAL 0)
    message(FATAL_ERROR "accepted a licence table with the fault \"${fault}\"")
  endif()
  string(FIND "${errors}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${fault}\", got: ${errors}")
  endif()
  if(EXISTS "${output}/catalog.json")
    message(FATAL_ERROR "wrote output for a refused licence table (${fault})")
  endif()
endfunction()

# The Scoop licence first (also from a manifest without a release file), then the table's,
# else nothing; manifests that disagree give none.
string(CONCAT good "${header}"
       "a/one\tMIT\thttps://github.com/a/one/blob/0123/LICENSE\tMIT License\n"
       "D/Four\tGPL-3.0-or-later\thttps://github.com/d/four/blob/0123/README.md\tor any later version\n")
generate("${good}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "refused a good licence table: ${errors}")
endif()
licence_is(catalog a/one "MIT")
licence_is(catalog b/two "GPL-3.0-only")
licence_is(catalog f/six "")
licence_is(windows c/three "MIT")
licence_is(windows d/four "GPL-3.0-or-later")
generate("${header}")
licence_is(catalog a/one "")

refuses("a/one\tMIT\thttps://github.com/a/one/blob/0123/LICENSE\n" "expected 4 tab-separated cells")
refuses("a/one\tMIT License\thttps://github.com/a/one/blob/0123/LICENSE\tMIT\n"
        "not an SPDX identifier: MIT License")
refuses("a/one\t\thttps://github.com/a/one/blob/0123/LICENSE\tMIT\n" "not an SPDX identifier")
refuses("a/one\tMIT\thttps://github.com/a/onex/blob/0123/LICENSE\tMIT\n"
        "the source must be a file of a/one itself")
refuses("a/one\tMIT\thttps://github.com/a/one/\tMIT\n" "the source must be a file of a/one itself")
refuses("a/one\tMIT\thttps://github.com/a/one/blob/0123/LICENSE\t\n" "no passage quoted")
string(CONCAT twice "a/one\tMIT\thttps://github.com/a/one/blob/0123/LICENSE\tMIT\n"
       "A/One\tMIT\thttps://github.com/a/one/blob/0123/LICENSE\tMIT\n")
refuses("${twice}" "licence given twice: A/One")
refuses("e/five\tMIT\thttps://github.com/e/five/blob/0123/LICENSE\tMIT\n"
        "read licence of a repository in no catalog: e/five")
refuses("b/two\tGPL-3.0\thttps://github.com/b/two/blob/0123/COPYING\tGPL\n"
        "read licence of a repository whose Scoop manifest gives one: b/two")
generate("repo\tlicence\tsource\tevidence\n")
if(status EQUAL 0 OR NOT errors MATCHES "the first line must be the header")
  message(FATAL_ERROR "accepted a licence table with a wrong header: ${errors}")
endif()
file(REMOVE_RECURSE "${FOLDER}")
