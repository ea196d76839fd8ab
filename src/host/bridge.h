#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <string_view>

#include "host/dispatcher.h"

namespace host {

// The page's way to the core: an injected script gives the page `window.__tavelo.invoke`,
// which posts {name, args} over a script-message channel with reply. Application commands go
// to the dispatcher; of the host's own commands only event listen and unlisten run; answers
// and events are handed to the page as data (JSON text), never as script. Main thread only,
// except `sink`.
class Bridge {
 public:
  explicit Bridge(Dispatcher dispatcher);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Installs the script and the channel into the view's content manager, before any page loads.
  void attach(WebKitWebView* view);

  // Sends the event's JSON payload to every listener of the page.
  void emit(std::string_view event, const std::string& payload_json);

  // A callable that delivers "transfer" payloads from any thread, by way of the main thread.
  EventSink sink(std::string event);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace host
