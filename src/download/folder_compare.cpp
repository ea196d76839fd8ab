#include "download/folder_compare.h"

#include <string>
#include <string_view>
#include <vector>

namespace download {
namespace {

std::vector<std::string_view> components(const std::string& path) {
  std::vector<std::string_view> parts;
  if (path.starts_with('/')) parts.push_back("/");
  const std::string_view text = path;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t slash = std::min(text.find('/', at), text.size());
    const std::string_view part = text.substr(at, slash - at);
    // A leading "." of a relative path stays, as it says where the path starts.
    if (!part.empty() && (part != "." || (parts.empty() && at == 0))) parts.push_back(part);
    at = slash + 1;
  }
  return parts;
}

}  // namespace

bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b) {
  return components(a.native()) == components(b.native());
}

}  // namespace download
