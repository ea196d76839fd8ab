/*
 * Connects the page's script to the application in both directions. A page call arrives as a JSON
 * message, is checked for origin and shape, is routed to the listener registry or the dispatcher,
 * and is answered through a slot that returns to the main thread. Events travel the other way,
 * from emit or a sink to each handler id registered for that event. Both directions share one
 * State, which the signal handlers reach by raw pointer and the sinks by weak pointer.
 */
#include "host/bridge.h"

#include <atomic>
#include <exception>
#include <utility>

#include "host/gate.h"
#include "host/gobject.h"
#include "host/listeners.h"
#include "host/main_thread.h"
#include "json/strict.h"

namespace host {
namespace {

// The same name appears in the page script's message handler and in the signal detail used by
// attach(); all three must agree or calls never arrive.
constexpr const char* channel = "tavelo";

// Runs in the top frame before any page script; the page reaches the host only through it.
constexpr const char* page_script = R"JS((() => {
  const channel = window.webkit.messageHandlers.tavelo;
  const callbacks = new Map();
  let next = 1;
  const text = (failure) => (failure instanceof Error ? failure.message : String(failure));
  const bridge = Object.freeze({
    invoke(name, args) {
      return channel.postMessage(JSON.stringify({ name, args: args ?? {} })).then(
        (answer) => answer,
        (failure) => { throw text(failure); });
    },
    register(handler) { const id = next++; callbacks.set(id, handler); return id; },
    unregister(id) { callbacks.delete(id); },
    deliver(id, payload) { const handler = callbacks.get(id); if (handler) handler(payload); },
  });
  Object.defineProperty(window, '__tavelo', { value: bridge });
})();)JS";

// One pending page call: the reply handle and the script context it answers into.
class PendingCall {
 public:
  // The answer may come long after the signal handler has returned, so the call holds its own
  // references to the reply and the context.
  PendingCall(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(Ref<JSCContext>::share(context)) {}
  ~PendingCall() { webkit_script_message_reply_unref(reply_); }
  // A copy would release the same reply reference twice.
  PendingCall(const PendingCall&) = delete;
  PendingCall& operator=(const PendingCall&) = delete;

  void answer(bool ok, const std::string& text) {
    if (ok) {
      // The new value belongs to the caller, so it is adopted; sharing it would leak a reference.
      Ref<JSCValue> value =
          Ref<JSCValue>::adopt(jsc_value_new_string(context_.get(), text.c_str()));
      webkit_script_message_reply_return_value(reply_, value.get());
    } else {
      webkit_script_message_reply_return_error_message(reply_, text.c_str());
    }
  }

 private:
  WebKitScriptMessageReply* reply_;
  Ref<JSCContext> context_;
};

// Hands the pending call to the main thread exactly once, whichever thread answers; a call
// never answered is still released on the main thread.
class ReplySlot {
 public:
  explicit ReplySlot(std::unique_ptr<PendingCall> call) : call_(call.release()) {}
  ~ReplySlot() {
    // The slot may die on any thread with the last copy of the dispatcher's callback, but WebKit
    // objects are released on the main thread.
    if (PendingCall* left = call_.exchange(nullptr)) on_main_thread([left] { delete left; });
  }
  ReplySlot(const ReplySlot&) = delete;
  ReplySlot& operator=(const ReplySlot&) = delete;

  void answer(bool ok, std::string text) {
    // The exchange lets one caller take the pointer. A second answer, or the destructor after an
    // answer, finds null and does nothing.
    PendingCall* call = call_.exchange(nullptr);
    if (call == nullptr) return;
    on_main_thread([call, ok, text = std::move(text)] {
      // Ownership is taken back here, so the call is freed once it has been answered.
      std::unique_ptr<PendingCall> owned(call);
      owned->answer(ok, text);
    });
  }

 private:
  std::atomic<PendingCall*> call_;
};

}  // namespace

// Held by shared pointer so that a sink can outlast the bridge and notice that it has gone.
struct Bridge::State {
  Dispatcher dispatcher;
  Listeners listeners;
  WebKitWebView* view = nullptr;  // weak: cleared when the view goes

  // Reads the view's current address on every use, so a view that has navigated elsewhere can
  // neither call in nor receive events.
  bool page_trusted() const {
    if (view == nullptr) return false;
    const char* uri = webkit_web_view_get_uri(view);
    return uri != nullptr && accept_message(uri);
  }

  void deliver(std::string_view event, const std::string& payload) {
    // GVariant strings must be valid UTF-8, so any other payload is dropped before one is built.
    if (!page_trusted() ||
        !g_utf8_validate(payload.data(), static_cast<gssize>(payload.size()), nullptr))
      return;
    for (const std::int64_t handler : listeners.handlers(event)) {
      // Ending the dictionary consumes it, so each handler gets a fresh one. The payload goes over
      // as a string, and the page's handler receives it unparsed.
      GVariantDict arguments;
      g_variant_dict_init(&arguments, nullptr);
      g_variant_dict_insert(&arguments, "handler", "x", static_cast<gint64>(handler));
      g_variant_dict_insert(&arguments, "payload", "s", payload.c_str());
      webkit_web_view_call_async_javascript_function(
          view, "window.__tavelo.deliver(handler, payload);", -1, g_variant_dict_end(&arguments),
          nullptr, nullptr, nullptr, nullptr, nullptr);
    }
  }

  void handle(std::string name, json::Value args, const std::shared_ptr<ReplySlot>& slot) {
    const Route route = route_command(name);
    if (route == Route::refused) {
      slot->answer(false, not_allowed(name));
      return;
    }
    // Listen and unlisten are settled here from the registry and never reach the dispatcher.
    if (route != Route::application) {
      auto result = route == Route::listen ? listeners.listen(args) : listeners.unlisten(args);
      if (result) {
        slot->answer(true, std::move(*result));
      } else {
        slot->answer(false, result.error());
      }
      return;
    }
    try {
      dispatcher(std::move(name), std::move(args),
                 [slot](bool ok, std::string text) { slot->answer(ok, std::move(text)); });
    } catch (const std::exception& error) {
      // If the dispatcher had already answered before throwing, the slot ignores this second
      // answer.
      slot->answer(false, error.what());
    }
  }
};

namespace {

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto* state = static_cast<Bridge::State*>(data);
  // Created before any check, so every return below leaves the reply with an owner. Returning TRUE
  // tells WebKit that the message is handled, even when the answer comes later.
  auto slot = std::make_shared<ReplySlot>(
      std::make_unique<PendingCall>(reply, jsc_value_get_context(value)));
  if (!state->page_trusted()) {
    slot->answer(false, "Command refused: the page is not the application's");
    return TRUE;
  }
  if (!jsc_value_is_string(value)) {
    slot->answer(false, "Command refused: the message is not a command");
    return TRUE;
  }
  // The string is allocated by the library, so it is copied and then released with g_free.
  char* raw = jsc_value_to_string(value);
  const std::string message(raw);
  g_free(raw);
  auto envelope = json::parse(message);
  // The order matters: each member is looked up only after the value is known to be an object that
  // contains it.
  if (!envelope || !envelope->is_object() || !envelope->contains("name") ||
      !(*envelope)["name"].is_string() || !envelope->contains("args") ||
      !(*envelope)["args"].is_object()) {
    slot->answer(false, "Command refused: the message is not a command");
    return TRUE;
  }
  state->handle((*envelope)["name"].get<std::string>(), std::move((*envelope)["args"]), slot);
  return TRUE;
}

void on_committed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  // Handler ids start at 1 again in each new page, so an id left from the previous page could
  // reach an unrelated handler.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<Bridge::State*>(data)->listeners.clear();
}

}  // namespace

Bridge::Bridge(Dispatcher dispatcher) : state_(std::make_shared<State>()) {
  state_->dispatcher = std::move(dispatcher);
}

Bridge::~Bridge() {
  // The view is null if it was never attached or has already been destroyed; then there is nothing
  // to disconnect.
  if (state_->view != nullptr) {
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(state_->view),
                                         state_.get());
    g_signal_handlers_disconnect_by_data(state_->view, state_.get());
    // Without this, the view's later destruction would write null into a State that has been
    // freed.
    g_object_remove_weak_pointer(G_OBJECT(state_->view),
                                 reinterpret_cast<gpointer*>(&state_->view));
  }
}

// Call this before loading the page: the script is injected at document start, so a document that
// is already loaded would have no bridge.
void Bridge::attach(WebKitWebView* view) {
  state_->view = view;
  g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&state_->view));
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  WebKitUserScript* script =
      webkit_user_script_new(page_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The content manager keeps its own reference to the script.
  webkit_user_script_unref(script);
  // Connected before the handler is registered, so no message can arrive without a receiver.
  g_signal_connect(content, "script-message-with-reply-received::tavelo", G_CALLBACK(on_message),
                   state_.get());
  webkit_user_content_manager_register_script_message_handler_with_reply(content, channel, nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_committed), state_.get());
}

// Delivers at once on the calling thread, which must be the main thread; sink() is the way in from
// other threads.
void Bridge::emit(std::string_view event, const std::string& payload_json) {
  state_->deliver(event, payload_json);
}

EventSink Bridge::sink(std::string event) {
  // A strong pointer here would keep the State alive past the bridge. The lock is taken on the
  // main thread at delivery, so an event that arrives after the bridge has gone is dropped.
  std::weak_ptr<State> weak = state_;
  return [weak, event = std::move(event)](std::string payload) {
    on_main_thread([weak, event, payload = std::move(payload)] {
      if (auto state = weak.lock()) state->deliver(event, payload);
    });
  };
}

}  // namespace host
