// The engine's own start-up, for the start-up benchmark to measure the window against: a GTK 3
// window of the program's size with one WebKitGTK web view with the engine's defaults but the
// window's compositing choice, whose page sends one message to the host and shows the host's answer
// at its top left.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/graphics.h"

namespace {

constexpr const char* page = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"></head>
<body style="margin: 16px; font: 15px sans-serif">
<p id="answer">…</p>
<script>
window.webkit.messageHandlers.host.postMessage('startup').then((answer) => {
  document.getElementById('answer').textContent = answer;
});
</script>
</body></html>)HTML";

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer) {
  JSCValue* answer =
      jsc_value_new_string(jsc_value_get_context(value), "the host answered the page's message");
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return 1;
  WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  // The window's own compositing choice, so that both draw the same way.
  if (!host::has_render_node()) {
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  g_signal_connect(content, "script-message-with-reply-received::host", G_CALLBACK(on_message),
                   nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "host", nullptr);

  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, "minimal window");
  gtk_window_set_default_size(window, 1220, 830);
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  webkit_web_view_load_html(view, page, nullptr);
  gtk_widget_show_all(GTK_WIDGET(window));
  gtk_window_present(window);
  gtk_main();
  return 0;
}
