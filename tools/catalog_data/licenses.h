#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "runtime/result.h"

// The licences the team read in projects' own licence files and READMEs, for catalog apps that
// no Scoop Extras manifest gives a licence for; kept in data/curation/licenses.tsv.
namespace licenses {

struct Row {
  std::string repo;      // as written in the file
  std::string license;   // SPDX identifier
  std::string source;    // address of the file it was read in, inside the repository
  std::string evidence;  // the passage that states it
};

// Rows by ASCII-lower-cased repository. The file starts with the header
// "repo\tlicense\tsource\tevidence". A malformed repository, an identifier that is not of the
// SPDX form, a source outside the repository, an empty passage or a repeated repository is an
// error.
Result<std::map<std::string, Row>> read(const std::filesystem::path& file);

}  // namespace licenses
