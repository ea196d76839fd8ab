/*
 * Keeps README translations in the library, one row holding a key, a source revision and the
 * translations as JSON, and answers the stored source text only while its revision still matches.
 * `save` runs `current` first and `merge` second, because `merge` compares nothing with the stored
 * README.
 */
#include "ai/translation_store.h"

#include "json/strict.h"
#include "store/names.h"

namespace translation {
namespace {

constexpr const char* not_saved = "无法在本机保存译文，请重试";
constexpr const char* changed = "原文已更新，请重新打开详情后翻译";

}  // namespace

bool is_public(std::string_view key) {
  // The order of the prefixes does not matter: "public-release:" has '-' where "public:" has ':',
  // so a key matches at most one.
  for (const std::string_view prefix :
       {std::string_view("public:"), std::string_view("public-release:")}) {
    if (key.starts_with(prefix)) return repository::validate(key.substr(prefix.size())).ok();
  }
  return false;
}

Status merge(Storage& storage, std::string_view key, std::string_view revision, const Map& added) {
  Map map = cached(storage.connection, key, revision);
  for (const auto& [excerpt, text] : added) map.insert_or_assign(excerpt, text);
  std::string stored;
  try {
    // Serialising comes before the write, so a map that cannot be turned into JSON leaves the
    // library untouched.
    stored = json::write(json::Value(map));
  } catch (const json::Value::exception&) {
    return fail("翻译服务返回的内容不完整，请重试");
  }
  auto statement = storage.connection.prepare(
      "INSERT OR REPLACE INTO readme_zh(repo,revision,translations) VALUES(?1,?2,?3)");
  if (!statement) return fail(not_saved);
  statement->bind(1, key).bind(2, revision).bind(3, std::string_view(stored));
  if (!statement->execute()) return fail(not_saved);
  return {};
}

Result<std::string> current(Storage& storage, std::string_view key, std::string_view revision) {
  if (!is_public(key)) {
    if (Status known = storage.require_directory(key); !known) return std::move(known).take_error();
  }
  auto statement = storage.connection.prepare("SELECT body,path FROM readmes WHERE repo=?1");
  if (!statement) return fail(changed);
  statement->bind(1, key);
  auto row = statement->step();
  if (!row || !*row) return fail(changed);
  auto body = statement->text(0);
  auto path = statement->text(1);
  if (!body || !path) return fail(changed);
  // The path goes into the revision too, so a README that moved can count as changed.
  if (translation::revision(*body, *path) != revision) return fail(changed);
  return std::move(*body);
}

Status save(Storage& storage, std::string_view key, std::string_view revision, const Map& added) {
  if (auto text = current(storage, key, revision); !text) return std::move(text).take_error();
  return merge(storage, key, revision, added);
}

}  // namespace translation
