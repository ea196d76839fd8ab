/*
 * Declares the functions that carry out the commands, all with the same parameters: the shared
 * services and the decoded arguments. A body reads its arguments by key, so its keys and types
 * must agree with what the command table declares; a disagreement throws. Decoding checks types
 * only, which leaves the meaning of a value to the body.
 */
#pragma once

#include <memory>
#include <string>

#include "app/arguments.h"
#include "json/strict.h"
#include "runtime/result.h"

namespace app {
// A forward declaration is enough for the shared pointers below. A source file that reaches into
// the services has to include "app/services.h".
struct Services;
}

// The work of the commands of the command layer, after their arguments are decoded. Each
// answers its JSON value or its error sentence.
namespace app::bodies {

using Services = app::Services;

// Answers a plain string where the others answer JSON, so the table's function field has to accept
// both result types.
Result<std::string> startup(const std::shared_ptr<Services>& services, const Arguments& args);

// Favourites and setup lists in the library.
Result<json::Ordered> favorite(const std::shared_ptr<Services>& services, const Arguments& args);
// Declared without parameters, so asking `args` for a key here would throw.
Result<json::Ordered> get_setup_lists(const std::shared_ptr<Services>& services,
                                      const Arguments& args);
// `id` can be absent and must be read with `optional_i64`; `name` and `repos` are required.
Result<json::Ordered> save_setup_list(const std::shared_ptr<Services>& services,
                                      const Arguments& args);
// Any signed 64-bit integer passes decoding as `id`, 0 and negative numbers included.
Result<json::Ordered> delete_setup_list(const std::shared_ptr<Services>& services,
                                        const Arguments& args);
Result<json::Ordered> export_setup_list(const std::shared_ptr<Services>& services,
                                        const Arguments& args);

// Opening pages of the code host in the browser.
Result<json::Ordered> github(const std::shared_ptr<Services>& services, const Arguments& args);
// An empty query decodes well and is refused only in the body, with its own sentence.
Result<json::Ordered> search_github(const std::shared_ptr<Services>& services,
                                    const Arguments& args);
// `number` is required, while `repo` may be null or missing.
Result<json::Ordered> open_monthly(const std::shared_ptr<Services>& services,
                                   const Arguments& args);

// The catalog and what the code host tells about one repository.
Result<json::Ordered> sync_catalog(const std::shared_ptr<Services>& services,
                                   const Arguments& args);
// Shares its parameter list with `search_github`, but the limit of 180 characters belongs to that
// body and has not been applied here.
Result<json::Ordered> find_repositories(const std::shared_ptr<Services>& services,
                                        const Arguments& args);
Result<json::Ordered> public_repository(const std::shared_ptr<Services>& services,
                                        const Arguments& args);
Result<json::Ordered> public_readme(const std::shared_ptr<Services>& services,
                                    const Arguments& args);
Result<json::Ordered> public_release(const std::shared_ptr<Services>& services,
                                     const Arguments& args);
Result<json::Ordered> release(const std::shared_ptr<Services>& services, const Arguments& args);
Result<json::Ordered> readme(const std::shared_ptr<Services>& services, const Arguments& args);

// The monthly issues and the star chart.
Result<json::Ordered> refresh_monthly(const std::shared_ptr<Services>& services,
                                      const Arguments& args);
// Here `repo` may be absent; `monthly_info` requires it, so a null is refused there before the
// body runs.
Result<json::Ordered> monthly_document(const std::shared_ptr<Services>& services,
                                       const Arguments& args);
Result<json::Ordered> monthly_info(const std::shared_ptr<Services>& services,
                                   const Arguments& args);
// `manual` has no default: a call without it fails in decoding.
Result<json::Ordered> refresh_charts(const std::shared_ptr<Services>& services,
                                     const Arguments& args);

// The AI assistant and translation.
Result<json::Ordered> ask_ai(const std::shared_ptr<Services>& services, const Arguments& args);
// `revision` names the source text the excerpts were cut from. An empty list of ranges passes
// decoding.
Result<json::Ordered> translate_readme(const std::shared_ptr<Services>& services,
                                       const Arguments& args);
Result<json::Ordered> translate_notes(const std::shared_ptr<Services>& services,
                                      const Arguments& args);

// Project icons.
Result<json::Ordered> monthly_icons(const std::shared_ptr<Services>& services,
                                    const Arguments& args);
// Needs both `repo` and the boolean `cached`.
Result<json::Ordered> public_icon(const std::shared_ptr<Services>& services, const Arguments& args);

// The download queue and the download folder.
Result<json::Ordered> download(const std::shared_ptr<Services>& services, const Arguments& args);
Result<json::Ordered> remove_transfer(const std::shared_ptr<Services>& services,
                                      const Arguments& args);
Result<json::Ordered> pause(const std::shared_ptr<Services>& services, const Arguments& args);
// A `source` that is null or missing arrives as an empty optional, distinct from both named
// sources.
Result<json::Ordered> resume_download(const std::shared_ptr<Services>& services,
                                      const Arguments& args);
Result<json::Ordered> cancel(const std::shared_ptr<Services>& services, const Arguments& args);
Result<json::Ordered> change_download_directory(const std::shared_ptr<Services>& services,
                                                const Arguments& args);
// Unlike `pause` and `cancel`, the command may come without an `id`.
Result<json::Ordered> reveal(const std::shared_ptr<Services>& services, const Arguments& args);

// Tavelo's own update: the check, the package download and its installation.
Result<json::Ordered> check_update(const std::shared_ptr<Services>& services,
                                   const Arguments& args);
// Decoding accepts any string as `sha256`, whatever its length or characters.
Result<json::Ordered> download_update(const std::shared_ptr<Services>& services,
                                      const Arguments& args);
Result<json::Ordered> install_update(const std::shared_ptr<Services>& services,
                                     const Arguments& args);

// Installed software and Homebrew actions.
Result<json::Ordered> installed(const std::shared_ptr<Services>& services, const Arguments& args);
// `operation` arrives as one of three parsed values, so other words never get here; `version` may
// be absent.
Result<json::Ordered> manage(const std::shared_ptr<Services>& services, const Arguments& args);

}  // namespace app::bodies
