/*
 * Checks the stored content security policy and how host::compose_policy adds script hashes to it.
 * parse turns a header into a map, so the first two tests ignore the order of directives, while
 * the last compares whole strings and so also fixes order and spacing.
 */
#include "host/policy.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Directives = std::map<std::string, std::vector<std::string>>;

// The header as a directive set: order between directives does not matter, order of sources does.
Directives parse(const std::string& header) {
  Directives found;
  std::stringstream directives(header);
  std::string directive;
  while (std::getline(directives, directive, ';')) {
    std::stringstream words(directive);
    std::string name;
    words >> name;
    std::vector<std::string> sources;
    for (std::string source; words >> source;) sources.push_back(source);
    // A repeated name fails the test, and the later sources replace the earlier. The empty piece
    // in ";;" would be filed under an empty name.
    EXPECT_FALSE(found.contains(name)) << name;
    found[name] = sources;
  }
  return found;
}

const std::vector<std::string_view> hashes{"'sha256-A='", "'sha256-B='"};

TEST(Policy, StoredPolicyIsTheSevenDirectives) {
  EXPECT_EQ(host::stored_policy.size(), 401u);
  const Directives stored = parse(std::string(host::stored_policy));
  const std::set<std::string> names{"default-src", "connect-src", "img-src", "style-src",
                                    "object-src",  "frame-src",   "base-uri"};
  std::set<std::string> found;
  for (const auto& [name, sources] : stored) found.insert(name);
  EXPECT_EQ(found, names);
  EXPECT_EQ(stored.at("style-src"), (std::vector<std::string>{"'self'", "'unsafe-inline'"}));
  EXPECT_EQ(stored.at("img-src").size(), 9u);
  EXPECT_EQ(stored.at("img-src")[2], "data:");
}

TEST(Policy, PagesGetScriptSrcWithSelfAndTheHashes) {
  const Directives composed = parse(host::compose_policy(host::stored_policy, hashes));
  Directives expected = parse(std::string(host::stored_policy));
  // The rest of the expected set is the stored policy itself, so a directive lost or altered in
  // composing fails here too.
  expected["script-src"] = {"'self'", "'sha256-A='", "'sha256-B='"};
  EXPECT_EQ(composed, expected);
}

TEST(Policy, ComposesEachStoredForm) {
  struct Case {
    std::string stored;
    std::vector<std::string_view> hashes;
    std::string expected;
  };
  // Without hashes no script-src is added. An existing script-src keeps its sources first and
  // gains 'self' only if it lacks it, ahead of the hashes. The last case loses its extra spaces
  // and empty directives.
  const std::vector<Case> cases{
      {"default-src 'self'", {}, "default-src 'self'"},
      {"default-src 'self'", hashes,
       "default-src 'self'; script-src 'self' 'sha256-A=' 'sha256-B='"},
      {"script-src 'self' https://x", hashes,
       "script-src 'self' https://x 'sha256-A=' 'sha256-B='"},
      {"script-src https://x", {hashes[0]}, "script-src https://x 'self' 'sha256-A='"},
      {"  default-src   'self' ;; object-src 'none' ;",
       {},
       "default-src 'self'; object-src 'none'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::compose_policy(c.stored, c.hashes), c.expected) << c.stored;
}

}  // namespace
