/*
 * Turns release JSON into `Asset` values and back into the JSON handed out. Objects and
 * four-element arrays are both reduced to four values that `assemble` checks, so the two forms
 * share the same type rules. Reading from text adds a check for repeated fields during parsing,
 * then continues with the same list reader as parsed values. A digest is only checked for its type
 * on reading; its form matters when a mirror address is built.
 */
#include "project/asset.h"

#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>

#include "store/names.h"

namespace {

// The order is also the element order of the array form, and the length is the size that form must
// have.
constexpr std::array<std::string_view, 4> fields = {"name", "size", "digest",
                                                    "browser_download_url"};

bool is_field(std::string_view key) {
  for (auto field : fields) {
    if (key == field) return true;
  }
  return false;
}

Result<std::string> read_string(const json::Value& value, std::string_view field) {
  if (!value.is_string()) return fail("asset " + std::string(field) + " is not a string");
  return value.get<std::string>();
}

Result<std::uint64_t> read_size(const json::Value& value) {
  const auto bytes = release::byte_count(value);
  if (!bytes) return fail("asset size is not an integer from 0 to 2^63-1");
  return *bytes;
}

// Null becomes an empty optional, while an empty string stays a present digest.
Result<std::optional<std::string>> read_digest(const json::Value& value) {
  if (value.is_null()) return std::optional<std::string>();
  if (!value.is_string()) return fail("asset digest is neither a string nor null");
  return std::optional<std::string>(value.get<std::string>());
}

// Values are read in field order, so when several are wrong the error names the first.
Result<Asset> assemble(const json::Value& name, const json::Value& size, const json::Value& digest,
                       const json::Value& url) {
  auto name_text = read_string(name, "name");
  if (!name_text) return std::move(name_text).take_error();
  auto bytes = read_size(size);
  if (!bytes) return std::move(bytes).take_error();
  auto digest_text = read_digest(digest);
  if (!digest_text) return std::move(digest_text).take_error();
  auto url_text = read_string(url, "browser_download_url");
  if (!url_text) return std::move(url_text).take_error();
  return Asset{std::move(*name_text), *bytes, std::move(*digest_text), std::move(*url_text)};
}

Result<Asset> from_object(const json::Value& object) {
  // Stands in for an absent digest, so that a missing key and an explicit null read alike. Being
  // static and const, it can be passed by reference like a real member.
  static const json::Value null_value;
  // This check must precede the `at` calls below, which throw on a missing key. The digest is left
  // out because it is optional.
  for (auto field : {"name", "size", "browser_download_url"}) {
    if (!object.contains(field)) return fail("asset has no " + std::string(field));
  }
  const auto digest = object.find("digest");
  return assemble(object.at("name"), object.at("size"),
                  digest == object.end() ? null_value : *digest, object.at("browser_download_url"));
}

}  // namespace

Result<Asset> Asset::from_value(const json::Value& value) {
  if (value.is_object()) return from_object(value);
  if (value.is_array()) {
    // An exact length keeps the four index reads in range; here an unknown digest has to be
    // written as null, not left off.
    if (value.size() != fields.size()) return fail("asset array does not have four elements");
    return assemble(value[0], value[1], value[2], value[3]);
  }
  return fail("asset is neither an object nor an array");
}

std::optional<std::string> Asset::mirror_url(const Endpoints& endpoints) const {
  if (endpoints.download_mirror.empty()) return std::nullopt;
  // The slash ends the host name, so a longer host that merely begins with the same text does not
  // match.
  const std::string origin = endpoints.github_web + "/";
  if (!browser_download_url.starts_with(origin)) return std::nullopt;
  if (!digest || !release::valid_digest(*digest)) return std::nullopt;
  // The mirror address is a prefix: the complete original address, scheme included, follows it.
  return endpoints.download_mirror + browser_download_url;
}

json::Ordered Asset::to_json(const Endpoints& endpoints) const {
  json::Ordered out = json::Ordered::object();
  out["name"] = name;
  out["size"] = size;
  // The digest is written as it was read, so one of invalid form still appears here while the
  // mirror is null.
  out["digest"] = digest ? json::Ordered(*digest) : json::Ordered(nullptr);
  const auto mirror = mirror_url(endpoints);
  out["mirror"] = mirror ? json::Ordered(*mirror) : json::Ordered(nullptr);
  return out;
}

namespace release {

std::optional<std::uint64_t> byte_count(const json::Value& value) {
  if (!value.is_number_integer()) return std::nullopt;
  // Unsigned and signed integers are stored apart and need separate bounds. An unsigned 2^63 is
  // refused and 2^63-1 passes; a signed value can only fail by being negative.
  if (value.is_number_unsigned()) {
    const auto bytes = value.get<std::uint64_t>();
    if (bytes > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return bytes;
  }
  if (value.get<std::int64_t>() < 0) return std::nullopt;
  return static_cast<std::uint64_t>(value.get<std::int64_t>());
}

Result<std::vector<Asset>> read_assets(const json::Value& value) {
  if (!value.is_array()) return fail("assets is not an array");
  std::vector<Asset> assets;
  assets.reserve(value.size());
  for (const auto& element : value) {
    auto asset = Asset::from_value(element);
    if (!asset) return std::move(asset).take_error();
    assets.push_back(std::move(*asset));
  }
  return assets;
}

Result<std::vector<Asset>> read_assets_text(std::string_view text) {
  // Keys at depth 2 belong to the objects that are elements of the top-level array; each of
  // them starts at depth 1 with a fresh set of fields seen.
  std::set<std::string, std::less<>> seen;
  std::string repeated;
  // The parser keeps one value per key, so a repeat is invisible in the finished tree and has to
  // be caught while parsing. In `[{"name":"a","name":"b"}]` the second insert into `seen` fails
  // and `repeated` becomes "name". Keys of objects nested inside an asset are deeper than 2 and do
  // not count.
  const json::Value::parser_callback_t watch = [&](int depth, json::Value::parse_event_t event,
                                                   json::Value& parsed) {
    if (event == json::Value::parse_event_t::object_start && depth == 1) seen.clear();
    if (event == json::Value::parse_event_t::key && depth == 2 && repeated.empty()) {
      const auto& key = parsed.get_ref<const std::string&>();
      if (is_field(key) && !seen.insert(key).second) repeated = key;
    }
    // Returning true keeps every parsed element; the callback only observes.
    return true;
  };
  const json::Value value = json::Value::parse(text, watch, /*allow_exceptions=*/false);
  // With exceptions off, a syntax error shows up as a discarded value, which must be ruled out
  // before the tree is read.
  if (value.is_discarded()) return fail("invalid JSON");
  if (!repeated.empty()) return fail("asset field \"" + repeated + "\" is given twice");
  return read_assets(value);
}

}  // namespace release
