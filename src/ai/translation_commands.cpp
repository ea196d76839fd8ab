/*
 * Translates parts of a stored document in three steps: read the text and its cached translations,
 * ask the service, store the result. translate_stored owns that sequence and its locking;
 * translate_readme and translate_notes supply the functions that read and keep. The revision ties
 * the steps together: it selects the cached translations and goes along with the new ones when
 * they are stored. The translator is taken before the storage lock, and keeping that order avoids
 * a deadlock between two commands.
 */
#include "ai/translation_commands.h"

#include <utility>

#include "ai/translation_service.h"
#include "ai/translation_store.h"
#include "project/notes_revision.h"
#include "store/lock.h"

namespace translation {
namespace {

constexpr const char* changed = "原文已更新，请重新打开详情后翻译";

// What a command reads from the library before it asks the service.
struct Source {
  // Owned copies, so they stay valid after the storage lock is released.
  std::vector<Excerpt> excerpts;
  Map cached;
};

// Translates the excerpts of the text `read` gives, with the translations cached for `key` and
// `revision`, then has `keep` store them. The library is locked to read and to keep, never while
// the service answers.
template <typename Read, typename Keep>
Result<Map> translate_stored(const Commands& commands, std::string_view key,
                             std::string_view revision, const std::vector<Range>& ranges,
                             const Read& read, const Keep& keep) {
  const Translator::Hold translator = commands.translator.take();
  // The lambda bounds the lock: it ends on return, before the network call. Text, excerpts and
  // cache are read under the same lock and so belong to one state of the library.
  Result<Source> source = [&]() -> Result<Source> {
    auto storage = lock_storage(commands.storage);
    if (!storage) return std::move(storage).take_error();
    Result<std::string> text = read(**storage);
    if (!text) return std::move(text).take_error();
    Result<std::vector<Excerpt>> found = excerpts(*text, ranges);
    if (!found) return std::move(found).take_error();
    return Source{std::move(*found), cached((*storage)->connection, key, revision)};
  }();
  if (!source) return std::move(source).take_error();

  Result<Map> translated =
      translate(translator.client(), commands.endpoint, source->excerpts, source->cached);
  if (!translated) return translated;

  // Locked afresh, so the library may have changed since the read; keep has to cope with that. If
  // keep fails, the finished translation is dropped and the caller gets the error.
  auto storage = lock_storage(commands.storage);
  if (!storage) return std::move(storage).take_error();
  if (Status kept = keep(**storage, *translated); !kept) return std::move(kept).take_error();
  return translated;
}

}  // namespace

Result<std::string> release_notes(std::string_view repo, Storage& storage, const Approved& approved,
                                  std::string_view revision) {
  // The catalog check comes first, so a repository outside the catalog never reaches the approval.
  if (Status known = storage.require_directory(repo); !known) return std::move(known).take_error();
  Result<Release> release = approved(repo);
  if (!release) return std::move(release).take_error();
  // Empty notes give the same sentence as a changed revision, as there is nothing to translate in
  // either case.
  if (release->notes.empty() || notes_revision(*release) != revision) return fail(changed);
  return std::move(release->notes);
}

Result<Map> translate_readme(const Commands& commands, std::string_view repo,
                             std::string_view revision, const std::vector<Range>& ranges) {
  return translate_stored(
      commands, repo, revision, ranges,
      [&](Storage& storage) { return current(storage, repo, revision); },
      [&](Storage& storage, const Map& translated) {
        return save(storage, repo, revision, translated);
      });
}

Result<Map> translate_notes(const Commands& commands, std::string_view repo,
                            std::string_view revision, const std::vector<Range>& ranges) {
  // Notes are cached under a key derived from the repository, while the README command uses the
  // repository itself.
  const std::string key = notes_key(repo);
  // Used twice, to read the text and again as a check before storing; both calls run under the
  // storage lock.
  const auto notes = [&](Storage& storage) {
    return release_notes(repo, storage, commands.approved, revision);
  };
  return translate_stored(commands, key, revision, ranges, notes,
                          [&](Storage& storage, const Map& translated) -> Status {
                            // The confirmation may have run out, or the release changed, while
                            // the service answered.
                            if (auto still = notes(storage); !still)
                              return std::move(still).take_error();
                            return merge(storage, key, revision, translated);
                          });
}

}  // namespace translation
