#include <csignal>
#include <mutex>

#include "net/curl_handles.h"

namespace net::curl {

bool ensure_global_init() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    // Transfers run with CURLOPT_NOSIGNAL, so libcurl leaves signals alone; a peer that closes
    // while TLS writes would otherwise end the process with SIGPIPE instead of failing the write.
    std::signal(SIGPIPE, SIG_IGN);
    ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  });
  return ready;
}

}  // namespace net::curl
