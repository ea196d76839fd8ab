#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Small text helpers shared by the file-name rules of release assets.
namespace release::name_text {

inline bool contains_any(std::string_view text, std::initializer_list<std::string_view> parts) {
  for (auto part : parts) {
    if (text.find(part) != std::string_view::npos) return true;
  }
  return false;
}

// Replaces every occurrence of `from`, left to right, without rescanning what was put in.
inline void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace release::name_text
