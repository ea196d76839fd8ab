/*
 * Parses a stored policy into directives, adds a page's script hashes to script-src and writes the
 * list back as text, which also drops extra whitespace and empty directives.
 */
#include "host/policy.h"

#include <algorithm>
#include <vector>

namespace host {
namespace {

struct Directive {
  std::string name;
  std::vector<std::string> sources;
};

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> found;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t\n\r\f", at);
    if (start == std::string_view::npos) break;
    // find_first_of gives npos when the last word ends the text, and min turns that into the
    // text's size.
    const std::size_t end = std::min(text.find_first_of(" \t\n\r\f", start), text.size());
    found.emplace_back(text.substr(start, end - start));
    at = end;
  }
  return found;
}

std::vector<Directive> directives(std::string_view policy) {
  std::vector<Directive> found;
  std::size_t at = 0;
  // `<=` lets `at` reach the end, where substr gives an empty piece that is dropped: `a b;` gives
  // `a b` at 0, nothing at 4, then `at` is 5 and the loop ends.
  while (at <= policy.size()) {
    const std::size_t end = std::min(policy.find(';', at), policy.size());
    std::vector<std::string> parts = words(policy.substr(at, end - at));
    if (!parts.empty()) {
      Directive directive{std::move(parts.front()), {}};
      directive.sources.assign(std::make_move_iterator(parts.begin() + 1),
                               std::make_move_iterator(parts.end()));
      found.push_back(std::move(directive));
    }
    at = end + 1;
  }
  return found;
}

}  // namespace

std::string compose_policy(std::string_view stored,
                           std::span<const std::string_view> script_hashes) {
  std::vector<Directive> list = directives(stored);
  if (!script_hashes.empty()) {
    auto script = std::find_if(list.begin(), list.end(),
                               [](const Directive& d) { return d.name == "script-src"; });
    // insert may move the list's storage, so `script` is taken anew from its result.
    if (script == list.end()) script = list.insert(list.end(), Directive{"script-src", {}});
    // Once script-src exists it replaces default-src for scripts, so 'self' must be named here for
    // the page's own script files to load.
    if (std::find(script->sources.begin(), script->sources.end(), "'self'") ==
        script->sources.end()) {
      script->sources.emplace_back("'self'");
    }
    for (std::string_view hash : script_hashes) script->sources.emplace_back(hash);
  }
  std::string out;
  for (const Directive& directive : list) {
    if (!out.empty()) out += "; ";
    out += directive.name;
    for (const std::string& source : directive.sources) {
      out += ' ';
      out += source;
    }
  }
  return out;
}

}  // namespace host
