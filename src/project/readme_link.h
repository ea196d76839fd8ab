#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace project {

// The relative path, as written, of the first Chinese README that a README text links to:
// a candidate follows a "(", "'" or '"' and runs to the next space, line feed or ")"; one
// leading "./" or "/" is dropped; it holds at most 159 bytes of non-empty segments of ASCII
// letters, digits, "-", "." and "_" that do not begin with "."; and its file name is one of the
// Chinese README names. Nothing when no candidate passes.
std::optional<std::string> chinese_link(std::string_view text);

}  // namespace project
