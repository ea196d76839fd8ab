/*
 * Turns the code host's latest-release answer into a tag, notes and the files for this Mac. The
 * origin picks one of three routes to the files: the catalog's own file when the release lists it,
 * a choice among all listed files, or the stricter `project_assets`. Having no suitable file is
 * not treated as an error here, so a caller must also look at whether `assets` is empty.
 */
#include "project/release_parse.h"

#include <utility>

#include "json/member.h"
#include "project/asset_choice.h"
#include "project/release_tag.h"

namespace release {
namespace {

using json::member;

constexpr std::size_t max_notes_characters = 12000;

// A missing, null or non-text value becomes the empty text, so notes and date can never make a
// release fail.
std::string text_or_empty(const json::Value& object, const char* key) {
  const json::Value* value = member(object, key);
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

// A missing flag is not false, so `project_assets` accepts a release only when it states both
// flags.
bool is_false(const json::Value& object, const char* key) {
  const json::Value* value = member(object, key);
  return value != nullptr && value->is_boolean() && !value->get<bool>();
}

// The first `limit` Unicode scalar values of well-formed UTF-8.
std::string first_characters(std::string text, std::size_t limit) {
  std::size_t seen = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Bytes of the form 10xxxxxx continue a character and are not counted.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (seen == limit) {
      // The cut falls on the first byte of the character after the limit, so no character is
      // split. With limit 2, "aéb" has the bytes 61 C3 A9 62 and is cut at index 3, which leaves
      // "aé".
      text.resize(at);
      break;
    }
    ++seen;
  }
  return text;
}

// A practical entry's own file stands for the release when the release lists its address.
bool lists_address(const json::Value& release, const Asset& catalog_asset) {
  const json::Value* assets = member(release, "assets");
  if (assets == nullptr || !assets->is_array()) return false;
  for (const auto& element : *assets) {
    const json::Value* url = member(element, "browser_download_url");
    if (url != nullptr && url->is_string() &&
        url->get_ref<const std::string&>() == catalog_asset.browser_download_url) {
      return true;
    }
  }
  return false;
}

}  // namespace

Result<Release> parse_release(std::string_view repo, const Result<std::string>& fetched,
                              const std::optional<Asset>& catalog_asset, std::string_view status,
                              Origin origin, const Endpoints& endpoints, std::string_view arch) {
  if (!fetched) return fail(fetched.error());
  const auto parsed = json::parse(*fetched);
  if (!parsed) return fail("无法读取 GitHub 发布信息");
  const json::Value& release = *parsed;
  const json::Value* tag = member(release, "tag_name");
  if (tag == nullptr || !tag->is_string()) return fail("未找到版本号");

  Release out;
  out.tag = tag->get<std::string>();
  // A practical entry without a usable download, or whose file the release does not list, goes on
  // to the last branch and is held to the same rules as a project outside the catalog.
  if (origin == Origin::Practical && catalog_asset && lists_address(release, *catalog_asset)) {
    out.assets = {*catalog_asset};
  } else if (origin == Origin::GitHub || origin == Origin::Manifest) {
    // A missing list and a malformed one end in the same sentence; the inner "no assets" text is
    // never passed on.
    const json::Value* assets = member(release, "assets");
    auto listed =
        assets == nullptr ? Result<std::vector<Asset>>(fail("no assets")) : read_assets(*assets);
    if (!listed) return fail("发布文件格式无效");
    out.assets = choose(endpoints, repo, std::move(*listed), arch, catalog_asset);
  } else {
    auto chosen = project_assets(repo, out.tag, release, endpoints, arch);
    if (!chosen) return std::move(chosen).take_error();
    out.assets = std::move(*chosen);
  }
  out.notes = first_characters(text_or_empty(release, "body"), max_notes_characters);
  out.published = text_or_empty(release, "published_at");
  out.status = std::string(status);
  return out;
}

Result<std::vector<Asset>> project_assets(std::string_view repo, std::string_view tag,
                                          const json::Value& release, const Endpoints& endpoints,
                                          std::string_view arch) {
  const bool final_release = is_false(release, "draft") && is_false(release, "prerelease");
  // `safe_tag` lets dots and the empty text through, so those cases are tested separately: "v1..2"
  // and ".1" consist of permitted characters and are still refused. The tag becomes a folder name
  // below.
  if (!final_release || tag.empty() || tag.starts_with('.') ||
      tag.find("..") != std::string_view::npos || !safe_tag(tag)) {
    return fail("未找到公开的正式版本");
  }
  const std::string prefix = download_prefix(endpoints, repo);
  const std::string tag_folder = std::string(tag) + "/";
  const json::Value* assets = member(release, "assets");
  if (assets == nullptr || !assets->is_array()) return fail("发布文件格式无效");
  std::vector<Asset> kept;
  for (const auto& element : *assets) {
    const json::Value* state = member(element, "state");
    if (state == nullptr || !state->is_string() || *state != "uploaded") continue;
    // A malformed or unsuitable file is skipped by itself and does not fail the rest of the list.
    auto asset = Asset::from_value(element);
    if (!asset || !accepts(prefix, tag_folder, arch, *asset)) continue;
    kept.push_back(std::move(*asset));
  }
  return choose(endpoints, repo, std::move(kept), arch, std::nullopt);
}

}  // namespace release
