/*
 * Connects the AI and translation commands to the code that does their work. Decoded arguments and
 * the shared services become settings, ranges and callbacks, and the outcome becomes JSON or an
 * error. Both translation commands pass through the same three helpers, while `ask_ai` answers its
 * text directly.
 */
#include <utility>
#include <vector>

#include "ai/ask.h"
#include "ai/translation_commands.h"
#include "app/command_bodies.h"
#include "app/services.h"

namespace app::bodies {
namespace {

std::vector<translation::Range> ranges_of(const Arguments& args) {
  std::vector<translation::Range> ranges;
  for (const Range& range : args.ranges("ranges")) ranges.push_back({range.start, range.end});
  return ranges;
}

// The result refers to `services` through the callback, so it must not outlive them; the callers
// below use it within one call.
translation::Commands translation_commands(Services& services) {
  return {
      .translator = services.translator,
      .storage = services.storage,
      .endpoint = services.endpoints.translation,
      .approved =
          [&services](std::string_view repo) {
            // `release` before `::` names the namespace although this namespace has a function
            // `release`, since that lookup skips functions. The clock is read at each question.
            return release::approved(services.approved, repo, services.clock());
          },
  };
}

// The map as the interface reads it: keys in byte order.
Result<json::Ordered> answer(Result<translation::Map> map) {
  if (!map) return std::move(map).take_error();
  // Starting from an object makes an empty map answer {} and not null.
  json::Ordered object = json::Ordered::object();
  for (auto& [key, text] : *map) object[key] = std::move(text);
  return object;
}

}  // namespace

Result<json::Ordered> ask_ai(const std::shared_ptr<Services>& services, const Arguments& args) {
  const ai::Settings settings{
      .endpoints = services->endpoints,
      .network = services->network,
      .connect_timeout = services->connect_timeout,
      .timeout = services->ai_timeout,
  };
  Result<std::string> text = ai::ask(args.request("request"), settings);
  if (!text) return std::move(text).take_error();
  return json::Ordered(std::move(*text));
}

Result<json::Ordered> translate_readme(const std::shared_ptr<Services>& services,
                                       const Arguments& args) {
  return answer(translation::translate_readme(translation_commands(*services), args.text("repo"),
                                              args.text("revision"), ranges_of(args)));
}

Result<json::Ordered> translate_notes(const std::shared_ptr<Services>& services,
                                      const Arguments& args) {
  return answer(translation::translate_notes(translation_commands(*services), args.text("repo"),
                                             args.text("revision"), ranges_of(args)));
}

}  // namespace app::bodies
