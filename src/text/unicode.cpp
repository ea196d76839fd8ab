/*
 * Converts between UTF-8 bytes and Unicode scalars, and trims, measures, lower-cases, classifies
 * and form-encodes text. valid_utf8 is the gate: next_scalar, and with it decode and trim, checks
 * nothing and needs bytes that passed it. The counting, ASCII and form-encoding functions work
 * byte by byte without decoding, while Unicode properties and full lower-casing come from ICU. No
 * state is kept between calls.
 */
#include "text/unicode.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace text {
namespace {

// Reads one scalar at `i` of valid UTF-8 and advances `i`.
char32_t next_scalar(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    i += 1;
    return b0;
  }
  const int length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
  // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
  // bytes. "é" is C3 A9, so c starts at 3 and becomes (3 << 6) | 0x29 = 0xE9.
  char32_t c = b0 & (0x7F >> length);
  for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += length;
  return c;
}

}  // namespace

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    int length;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
      length = 2;
      min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      length = 3;
      min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      length = 4;
      min = 0x10000;
    } else {
      return false;
    }
    // Must come before the loop below, which reads up to length - 1 bytes past i.
    if (i + length > s.size()) return false;
    char32_t c = b0 & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      c = (c << 6) | (b & 0x3F);
    }
    // C0 80 decodes to 0, below its min of 0x80, and so fails as overlong; ED A0 80 gives the
    // surrogate 0xD800, and F4 90 80 80 gives 0x110000.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::u32string decode(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) out.push_back(next_scalar(utf8, i));
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string encode(std::u32string_view scalars) {
  std::string out;
  out.reserve(scalars.size());
  for (char32_t c : scalars) append_utf8(out, c);
  return out;
}

std::string_view trim(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t next = begin;
    if (!is_white_space(next_scalar(s, next))) break;
    begin = next;
  }
  // When the text is white space throughout, begin has already reached s.size(), so the loop below
  // does not run and the result is empty.
  std::size_t end = s.size();
  while (end > begin) {
    // Steps back over continuation bytes to the lead byte, so a wide space such as U+3000 (E3 80
    // 80) is tested and cut as a whole.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    std::size_t probe = start;
    if (!is_white_space(next_scalar(s, probe))) break;
    end = start;
  }
  return s.substr(begin, end - begin);
}

std::size_t scalar_count(std::string_view s) {
  std::size_t count = 0;
  for (unsigned char b : s) count += (b & 0xC0) != 0x80;
  return count;
}

std::size_t utf16_length(std::string_view s) {
  std::size_t units = 0;
  for (unsigned char b : s) {
    if ((b & 0xC0) != 0x80) units += 1;
    // A four-byte sequence becomes a surrogate pair in UTF-16, so its lead byte counts twice: "😀"
    // gives 2.
    if ((b & 0xF8) == 0xF0) units += 1;
  }
  return units;
}

std::string lower(std::string_view utf8) {
  icu::UnicodeString value = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  value.toLower(icu::Locale::getRoot());
  std::string out;
  value.toUTF8String(out);
  return out;
}

std::string ascii_lower(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) {
    // Bytes of multi-byte characters lie outside A to Z and stay as they are, so valid UTF-8 stays
    // valid.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool ascii_iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool is_white_space(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool is_alphabetic(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool is_numeric(char32_t c) {
  const auto type = u_charType(static_cast<UChar32>(c));
  // Wider than decimal digits: "½" and "Ⅷ" count as numeric too.
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_control(char32_t c) {
  return u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR;
}

std::string form_encode(std::string_view bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (unsigned char b : bytes) {
    const bool keep = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                      b == '*' || b == '-' || b == '.' || b == '_';
    if (keep) {
      out.push_back(static_cast<char>(b));
    } else if (b == ' ') {
      out.push_back('+');
    } else {
      // A literal "+" lands here as "%2B", which keeps it apart from a space. "é" becomes
      // "%C3%A9", one group for each byte.
      out.push_back('%');
      out.push_back(digits[b >> 4]);
      out.push_back(digits[b & 0xF]);
    }
  }
  return out;
}

}  // namespace text
