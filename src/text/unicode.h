#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// True when the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
bool valid_utf8(std::string_view bytes);

// Decodes well-formed UTF-8 into Unicode scalar values; call only on valid text.
std::u32string decode(std::string_view utf8);
std::string encode(std::u32string_view scalars);
void append_utf8(std::string& out, char32_t scalar);

// Removes leading and trailing characters with the Unicode White_Space property.
std::string_view trim(std::string_view utf8);

// Number of Unicode scalar values (code points) of valid UTF-8.
std::size_t scalar_count(std::string_view utf8);

// Number of UTF-16 code units the text takes.
std::size_t utf16_length(std::string_view utf8);

// Full Unicode lower-casing, independent of any locale ("ẞ" becomes "ß", "İ" becomes "i̇").
std::string lower(std::string_view utf8);

// ASCII-only lower-casing, for names compared without regard to ASCII case.
std::string ascii_lower(std::string_view bytes);
bool ascii_iequal(std::string_view a, std::string_view b);

// Character classes as Unicode defines them.
bool is_white_space(char32_t c);  // White_Space property
bool is_alphabetic(char32_t c);   // Alphabetic property
bool is_numeric(char32_t c);      // general category Nd, Nl or No
bool is_control(char32_t c);      // general category Cc

// Form-urlencoding as browsers do it: space as "+", ASCII alphanumerics and "*-._" kept,
// every other byte as "%XX" with upper-case digits.
std::string form_encode(std::string_view bytes);

}  // namespace text
