#pragma once

#include <memory>

#include "host/dispatcher.h"

namespace host {

// The page's application commands while the core is still opening: each call is kept until
// `open` hands over the core's dispatcher, then the kept calls go to it in arrival order and
// every later call goes straight through. Main thread only.
class LateDispatcher {
 public:
  LateDispatcher();

  // The dispatcher to give the bridge; it stays valid after this value is gone (calls are then
  // kept unanswered, and released with it).
  Dispatcher dispatcher() const;

  // Hands the kept calls and every later one to `core`. Once only.
  void open(Dispatcher core);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace host
