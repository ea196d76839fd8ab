/*
 * Computes the keys under which translations are stored and reads them back. `revision` hashes
 * everything a translation depends on, so a changed text, document key or model leads to another
 * revision, and `cached` then finds no row and returns an empty map.
 */
#include "store/translation_keys.h"

#include <openssl/evp.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <utility>

#include "json/strict.h"

namespace translation {
namespace {

// A map read from its stored JSON text, or nothing when it is not an object of texts.
std::optional<Map> read_map(std::string_view stored) {
  auto value = json::parse(stored);
  if (!value || !value->is_object()) return std::nullopt;
  Map map;
  for (const auto& [key, text] : value->items()) {
    // One value that is not text rejects the whole map, so callers do not get a partial
    // translation.
    if (!text.is_string()) return std::nullopt;
    map.emplace(key, text.get<std::string>());
  }
  return map;
}

}  // namespace

std::string revision(std::string_view text, std::string_view document_key) {
  std::string input = "v1";
  // The NUL marks where a part ends. Without it, key "ab" with text "c" and key "a" with text "bc"
  // would hash the same input.
  input += '\0';
  input += model;
  input += '\0';
  input += document_key;
  input += '\0';
  input += text;

  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(input.data(), input.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string key;
  key.reserve(length * 2);
  // Each byte gives two digits, high half first: 0xAF becomes "af". The 32 bytes of SHA-256 make
  // 64 digits.
  for (unsigned int i = 0; i < length; ++i) {
    key += hex[digest[i] >> 4];
    key += hex[digest[i] & 0x0F];
  }
  return key;
}

std::string notes_key(std::string_view repo) {
  return "release:" + std::string(repo);
}

Map cached(db::Connection& connection, std::string_view key, std::string_view revision) {
  auto statement =
      connection.prepare("SELECT translations FROM readme_zh WHERE repo=?1 AND revision=?2");
  // Errors count as "nothing stored", so a caller cannot tell them from a missing translation.
  if (!statement) return {};
  statement->bind(1, key).bind(2, revision);
  auto row = statement->step();
  if (!row || !*row) return {};
  auto stored = statement->text(0);
  if (!stored) return {};
  auto map = read_map(*stored);
  return map ? std::move(*map) : Map{};
}

}  // namespace translation
