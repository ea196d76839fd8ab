/*
 * Bodies of the commands that act on transfers and the download folder: each hands its decoded
 * arguments to the download code and turns the outcome into JSON or an error. Starting and
 * resuming pass the owning pointer from `download_context_of`, which keeps the whole shared state
 * alive for as long as it is held. The others lend the context for the length of the call.
 */
#include <optional>
#include <utility>

#include "app/command_bodies.h"
#include "app/services.h"
#include "download/folder_change.h"
#include "download/lifecycle.h"
#include "download/resume.h"
#include "download/reveal.h"

namespace app::bodies {
namespace {

// Serves the operations that have no value to give back: success becomes JSON null, and an error
// sentence is passed on.
Result<json::Ordered> null_or_error(Status done) {
  if (!done) return std::move(done).take_error();
  return json::Ordered(nullptr);
}

}  // namespace

Result<json::Ordered> download(const std::shared_ptr<Services>& services, const Arguments& args) {
  // The source shrinks to a flag here, so every value but `mirror` counts as false;
  // `resume_download` passes the source itself on.
  const bool mirror = args.source("source") == download::Source::mirror;
  auto started =
      download::start(download_context_of(services), args.text("repo"), args.text("name"), mirror);
  if (!started) return std::move(started).take_error();
  return started->to_json();
}

Result<json::Ordered> remove_transfer(const std::shared_ptr<Services>& services,
                                      const Arguments& args) {
  return null_or_error(download::remove(services->download_context, args.i64("id")));
}

Result<json::Ordered> pause(const std::shared_ptr<Services>& services, const Arguments& args) {
  return null_or_error(download::pause(services->download_context, args.i64("id")));
}

Result<json::Ordered> resume_download(const std::shared_ptr<Services>& services,
                                      const Arguments& args) {
  auto resumed = download::resume_download(download_context_of(services), args.i64("id"),
                                           args.source("source"));
  if (!resumed) return std::move(resumed).take_error();
  return resumed->to_json();
}

Result<json::Ordered> cancel(const std::shared_ptr<Services>& services, const Arguments& args) {
  return null_or_error(download::cancel(services->download_context, args.i64("id")));
}

Result<json::Ordered> change_download_directory(const std::shared_ptr<Services>& services,
                                                const Arguments& args) {
  auto folder = download::change_download_directory(services->download_context,
                                                    args.boolean("reset"), services->pick_folder);
  if (!folder) return std::move(folder).take_error();
  // The result has two layers: an error was returned above, while success without a folder is
  // answered as null and leaves the page to tell the two apart.
  if (!*folder) return json::Ordered(nullptr);
  return json::Ordered(**folder);
}

Result<json::Ordered> reveal(const std::shared_ptr<Services>& services, const Arguments& args) {
  // The id may be absent here, unlike in the other transfer commands, and the absence is passed on
  // as it is.
  return null_or_error(download::reveal(services->download_context, args.optional_i64("id")));
}

}  // namespace app::bodies
