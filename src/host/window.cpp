/*
 * Builds the application's window: a GTK top level holding a WebKitGTK view that loads the
 * configured page from the application origin. The constructor prepares storage, web context and
 * scheme first, then the view with its settings and handlers, then the window, and starts the load
 * last. From then on WebKit asks decide_policy about navigations, new windows and responses, and
 * destroying the window ends the GTK main loop.
 */
#include "host/window.h"

#include <string>

#include "host/asset_server.h"
#include "host/gate.h"
#include "host/gobject.h"
#include "host/graphics.h"
#include "host/scheme.h"

namespace host {
namespace {

// The view never leaves the application origin: no navigation elsewhere (a dropped file
// included), no new windows, no downloads.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // A request without an address is dropped like one to a foreign origin.
      if (uri != nullptr && on_app_origin(uri)) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      if (webkit_response_policy_decision_is_mime_type_supported(
              WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
  }
  // FALSE leaves a decision type not listed above to WebKit's default handling; TRUE marks it as
  // settled here.
  return FALSE;
}

void set_icon(GtkWindow* window, const Icon& icon) {
  if (icon.rgba.empty()) return;
  // The pixbuf borrows the pixels without copying them, and no release function is passed, so
  // icon.rgba must stay alive and unchanged while GTK holds the icon. Rows are tightly packed at
  // four bytes a pixel: a width of 512 gives a stride of 2048.
  Ref<GdkPixbuf> pixbuf = Ref<GdkPixbuf>::adopt(
      gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                               icon.height, icon.width * 4, nullptr, nullptr));
  gtk_window_set_icon(window, pixbuf.get());
}

// Gives a WebDriver session the existing view, passed as the signal's user data, instead of
// opening a second one.
WebKitWebView* on_automation_view(WebKitAutomationSession*, gpointer view) {
  return WEBKIT_WEB_VIEW(view);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_view), view);
}

}  // namespace

MainWindow::MainWindow(const Context& context, const WindowConfig& config,
                       const std::filesystem::path& data_folder, Bridge& bridge, bool automation) {
  const std::string web_data = (data_folder / "webview").string();
  Ref<WebKitWebsiteDataManager> data = Ref<WebKitWebsiteDataManager>::adopt(
      webkit_website_data_manager_new("base-data-directory", web_data.c_str(),
                                      "base-cache-directory", web_data.c_str(), nullptr));
  web_context_ = webkit_web_context_new_with_website_data_manager(data.get());
  register_app_scheme(web_context_, *context.assets);

  // Both properties can be set only at construction, so the context must exist and the automation
  // choice be known by now.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_,
                                       "is-controlled-by-automation", automation ? TRUE : FALSE,
                                       nullptr));
  if (automation) {
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    g_signal_connect(web_context_, "automation-started", G_CALLBACK(on_automation_started), view_);
  }
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_enable_javascript(settings, TRUE);
  // With GL drawn in software, compositing made the start 1.4 to 2 times slower and the idle
  // window about 150 MiB larger; the page looks the same without it.
  if (!has_render_node()) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  // Connected before the load below, so the first navigation already passes through the policy and
  // the bridge is attached when the page starts.
  g_signal_connect(view_, "decide-policy", G_CALLBACK(decide_policy), nullptr);
  bridge.attach(view_);

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_default_size(window_, static_cast<int>(config.width),
                              static_cast<int>(config.height));
  GdkGeometry limits{};
  limits.min_width = static_cast<int>(config.min_width);
  limits.min_height = static_cast<int>(config.min_height);
  gtk_window_set_geometry_hints(window_, nullptr, &limits, GDK_HINT_MIN_SIZE);
  if (config.centered) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  set_icon(window_, context.window_icon);
  // The new view has a floating reference; the container takes it over, so the view needs no unref
  // in the destructor.
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  webkit_web_view_load_uri(view_, (std::string(app_origin) + "/" + config.page).c_str());
  gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_window_present(window_);
}

// Releases only the context, the one reference this object owns; the window and the view inside it
// belong to GTK.
MainWindow::~MainWindow() {
  g_object_unref(web_context_);
}

void MainWindow::raise() {
  gtk_window_deiconify(window_);
  gtk_widget_show(GTK_WIDGET(window_));
  gtk_window_present(window_);
}

}  // namespace host
