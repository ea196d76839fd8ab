/*
 * Checks the page's listen and unlisten arguments and keeps the accepted subscriptions in one list
 * in arrival order, which is searched by event name for delivery.
 */
#include "host/listeners.h"

#include <algorithm>

#include "json/strict.h"

namespace host {
namespace {

Error invalid(std::string_view command, std::string_view key) {
  return fail("invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`");
}

}  // namespace

Result<std::string> Listeners::listen(const json::Value& args) {
  if (!args.is_object()) return invalid("listen", "event");
  const auto event = args.find("event");
  if (event == args.end() || !event->is_string() || event->get_ref<const std::string&>().empty()) {
    return invalid("listen", "event");
  }
  const auto handler = args.find("handler");
  if (handler == args.end() || !handler->is_number_integer()) return invalid("listen", "handler");
  // Ids count up from 1 and `clear` does not reset them, so an id given to an old page is not
  // given out again to a new one.
  const std::int64_t id = next_id_++;
  entries_.push_back(Entry{id, event->get<std::string>(), handler->get<std::int64_t>()});
  return std::to_string(id);
}

Result<std::string> Listeners::unlisten(const json::Value& args) {
  if (!args.is_object()) return invalid("unlisten", "event");
  const auto event = args.find("event");
  if (event == args.end() || !event->is_string()) return invalid("unlisten", "event");
  const auto id = args.find("eventId");
  if (id == args.end() || !id->is_number_integer()) return invalid("unlisten", "eventId");
  const std::string name = event->get<std::string>();
  const std::int64_t wanted = id->get<std::int64_t>();
  // Both id and name must match: id 3 listening to `a` stays when asked to remove 3 for `b`, and
  // the answer is still null.
  std::erase_if(entries_,
                [&](const Entry& entry) { return entry.id == wanted && entry.event == name; });
  return std::string("null");
}

std::vector<std::int64_t> Listeners::handlers(std::string_view event) const {
  std::vector<std::int64_t> found;
  // A handler that subscribed twice to the event appears twice, once for each id.
  for (const Entry& entry : entries_) {
    if (entry.event == event) found.push_back(entry.handler);
  }
  return found;
}

}  // namespace host
