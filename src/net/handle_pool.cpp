#include "net/handle_pool.h"

#include <new>
#include <utility>

namespace net {

Handles HandlePool::take() {
  {
    std::lock_guard hold(mutex_);
    if (!idle_.empty()) {
      Handles handles = std::move(idle_.back());
      idle_.pop_back();
      return handles;
    }
  }
  Handles made{curl::Easy(curl_easy_init()), curl::Multi(curl_multi_init())};
  if (!made.easy || !made.multi) throw std::bad_alloc();
  return made;
}

void HandlePool::give_back(Handles handles) {
  // Forget every option and pointer of the finished request; the connection cache stays.
  curl_easy_reset(handles.easy.get());
  std::lock_guard hold(mutex_);
  if (idle_.size() < keep_) idle_.push_back(std::move(handles));
}

}  // namespace net
