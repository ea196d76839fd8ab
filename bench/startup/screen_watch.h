#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace startup_bench {

// Watches an X display for the first window of a program to show its content: the moment the
// left strip of the window (where the interface draws its sidebar and the minimal window its
// answer) stops being one plain colour. The boot screen, a page still loading and an empty
// window draw nothing there. Timed from the screen itself, so no driver runs inside the program.
class ScreenWatch {
 public:
  // Nothing when the display cannot be opened or lacks the DAMAGE extension.
  static std::optional<ScreenWatch> open(const std::string& display);
  ~ScreenWatch();
  ScreenWatch(ScreenWatch&&) noexcept;
  ScreenWatch& operator=(ScreenWatch&&) noexcept;

  // Forgets what the display did so far: call right before starting the program.
  void reset();
  struct Seen {
    std::chrono::steady_clock::time_point content;
    // When the middle of the window was first drawn (the interface's boot screen), if it was.
    std::optional<std::chrono::steady_clock::time_point> middle;
  };
  // Waits for a window of at least the given size to be mapped and for its content to show;
  // nothing at the deadline.
  std::optional<Seen> wait_for_content(int min_width, int min_height,
                                       std::chrono::steady_clock::time_point deadline);

 private:
  struct State;
  explicit ScreenWatch(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace startup_bench
