#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "runtime/result.h"

// The team's curation: a Chinese title, a category tag and a one-sentence Chinese summary
// per repository, kept in tab-separated files under data/curation/.
namespace curation {

struct Row {
  std::string repo;  // as written in the file
  std::string title;
  std::string category;  // one of the 13 category tags
  std::string summary;
};

// Rows by ASCII-lower-cased repository. Every *.tsv file of the folder is read in name
// order; each starts with the header "repo\ttitle\tcategory\tsummary". A row with a malformed
// repository, an empty cell, an unknown tag or a repository already curated is an error.
Result<std::map<std::string, Row>> read(const std::filesystem::path& folder);

// True for one of the 13 category tags.
bool known_category(const std::string& tag);

}  // namespace curation
