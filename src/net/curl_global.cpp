#include <mutex>

#include "net/curl_handles.h"

namespace net::curl {

bool ensure_global_init() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

}  // namespace net::curl
