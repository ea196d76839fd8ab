#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/strict.h"
#include "runtime/result.h"

namespace host {

// The page's event subscriptions: each listen gives a new event id; the page's callback id
// (`handler`) is what an event is delivered to. Main thread only.
class Listeners {
 public:
  // {event, target, handler} → the new event id as JSON.
  Result<std::string> listen(const json::Value& args);
  // {event, eventId} → null as JSON; an unknown id is no error.
  Result<std::string> unlisten(const json::Value& args);

  // The callbacks of every subscription to the event, in subscription order.
  std::vector<std::int64_t> handlers(std::string_view event) const;

  // A new page load leaves no subscription of the old page.
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    std::int64_t id;
    std::string event;
    std::int64_t handler;
  };
  std::vector<Entry> entries_;
  std::int64_t next_id_ = 1;
};

}  // namespace host
