#include "startup/screen_watch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>

namespace startup_bench {

namespace {

constexpr int strip_width = 240;    // the sidebar of the interface lies inside it
constexpr int middle_width = 120;   // the boot screen's logo and title lie inside it
constexpr int content_pixels = 64;  // pixels that must differ from the strip's plain colour
constexpr auto recheck = std::chrono::milliseconds(15);  // a look even without damage news

// A window that went away between two requests is no fault of ours.
int ignore_errors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

struct ScreenWatch::State {
  Display* display = nullptr;
  Window root = 0;
  Damage damage = 0;
  int damage_event = 0;
  Window window = 0;
  Damage window_damage = 0;
  int width = 0;
  int height = 0;

  ~State() {
    if (window_damage) XDamageDestroy(display, window_damage);
    if (damage) XDamageDestroy(display, damage);
    if (display) XCloseDisplay(display);
  }

  // True when the strip of the window from `left` holds more than one plain colour.
  bool strip_drawn(int left, int strip) const {
    strip = std::min(strip, width - left);
    if (strip <= 0) return false;
    XImage* image = XGetImage(display, window, left, 0, static_cast<unsigned>(strip),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long plain = XGetPixel(image, 0, height - 1);
    int differing = 0;
    for (int y = 0; y < height && differing < content_pixels; ++y) {
      for (int x = 0; x < strip && differing < content_pixels; ++x)
        differing += XGetPixel(image, x, y) != plain ? 1 : 0;
    }
    XDestroyImage(image);
    return differing >= content_pixels;
  }
};

ScreenWatch::ScreenWatch(std::unique_ptr<State> state) : state_(std::move(state)) {}
ScreenWatch::~ScreenWatch() = default;
ScreenWatch::ScreenWatch(ScreenWatch&&) noexcept = default;
ScreenWatch& ScreenWatch::operator=(ScreenWatch&&) noexcept = default;

std::optional<ScreenWatch> ScreenWatch::open(const std::string& display) {
  auto state = std::make_unique<State>();
  state->display = XOpenDisplay(display.c_str());
  if (!state->display) return std::nullopt;
  XSetErrorHandler(ignore_errors);
  int damage_error = 0;
  if (!XDamageQueryExtension(state->display, &state->damage_event, &damage_error))
    return std::nullopt;
  state->root = DefaultRootWindow(state->display);
  // Without a window manager the program's windows are children of the root: their mapping
  // is reported here, and every drawing on the screen is damage to the root.
  XSelectInput(state->display, state->root, SubstructureNotifyMask);
  state->damage = XDamageCreate(state->display, state->root, XDamageReportNonEmpty);
  XSync(state->display, False);
  return ScreenWatch(std::move(state));
}

void ScreenWatch::reset() {
  XSync(state_->display, False);
  while (XPending(state_->display) > 0) {
    XEvent event;
    XNextEvent(state_->display, &event);
  }
  XDamageSubtract(state_->display, state_->damage, None, None);
  XSync(state_->display, False);
  if (state_->window_damage) XDamageDestroy(state_->display, state_->window_damage);
  state_->window_damage = 0;
  state_->window = 0;
}

std::optional<ScreenWatch::Seen> ScreenWatch::wait_for_content(
    int min_width, int min_height, std::chrono::steady_clock::time_point deadline) {
  State& s = *state_;
  Seen seen;
  auto looked = std::chrono::steady_clock::now();
  for (;;) {
    bool drawn = false;
    while (XPending(s.display) > 0) {
      XEvent event;
      XNextEvent(s.display, &event);
      if (event.type == MapNotify && s.window == 0) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(s.display, event.xmap.window, &attributes) &&
            attributes.width >= min_width && attributes.height >= min_height) {
          s.window = event.xmap.window;
          if (s.window_damage) XDamageDestroy(s.display, s.window_damage);
          s.window_damage = XDamageCreate(s.display, s.window, XDamageReportNonEmpty);
          s.width = attributes.width;
          s.height = attributes.height;
          drawn = true;
        }
      } else if (event.type == s.damage_event + XDamageNotify) {
        drawn = true;
      }
    }
    const auto now = std::chrono::steady_clock::now();
    if (s.window != 0 && (drawn || now - looked >= recheck)) {
      XDamageSubtract(s.display, s.damage, None, None);
      if (s.window_damage) XDamageSubtract(s.display, s.window_damage, None, None);
      looked = now;
      if (!seen.middle && s.strip_drawn((s.width - middle_width) / 2, middle_width))
        seen.middle = now;
      if (s.strip_drawn(0, strip_width)) {
        seen.content = now;
        return seen;
      }
    }
    if (now >= deadline) return std::nullopt;
    XFlush(s.display);
    pollfd wait{ConnectionNumber(s.display), POLLIN, 0};
    ::poll(&wait, 1, static_cast<int>(recheck.count()));
  }
}

}  // namespace startup_bench
