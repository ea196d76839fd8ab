#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/endpoints.h"

namespace monthly {

// Where the HelloGitHub publication keeps its issues, and the pages the program opens for them.
// The repository "HelloGitHub" of the publication's owner account, read at branch "master".
struct Addresses {
  explicit Addresses(const Endpoints& endpoints);

  std::string raw_base;      // raw-file address of the repository at "master"
  std::string web_prefix;    // the code host's web pages, ending in "/"
  std::string click_prefix;  // the publication's click-through address, the target follows it
  std::string owner;         // the publication's account on the code host

  std::string issue_list() const;                            // the README that lists the issues
  std::string issue_document(std::uint32_t number) const;    // raw Markdown of one issue
  std::string issue_page(std::uint32_t number) const;        // web page of one issue
  std::string repository_page(std::string_view repo) const;  // web page of owner "/" name
};

// The path of an issue document inside the repository; also the `path` of a saved issue document.
std::string issue_path(std::uint32_t number);

}  // namespace monthly
