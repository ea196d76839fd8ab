#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "net/authorities.h"
#include "net/client.h"
#include "net/curl_handles.h"
#include "net/handle_pool.h"
#include "net/url.h"

// Inside the client: one hop of a request on its own easy handle, driven by the thread that
// waits for it, so a stop, a read time-out and the total time-out end it wherever it waits.
namespace net {

using Clock = std::chrono::steady_clock;

// What a client fixes once when it is built.
struct Settings {
  ClientOptions options;
  std::vector<std::string> connect_to;  // libcurl's "host:port:address:port" entries
  bool proxy_from_environment = true;
  std::shared_ptr<const TrustStore> trust;  // never null
  std::stop_token stop;                     // ends every request of the client
  std::shared_ptr<HandlePool> pool = std::make_shared<HandlePool>();  // never null
};

class Exchange {
 public:
  // Starts one hop; `deadline` bounds the whole request (every hop and the body).
  Exchange(std::shared_ptr<const Settings> settings, const Request& request, Url url,
           std::optional<Clock::time_point> deadline);
  ~Exchange();
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  // Runs the hop until the headers of its answer are in. An error means no answer.
  Status await_headers();
  // A redirect that the policy is to judge, when the answer was one (its body is not read).
  const std::optional<Url>& redirect() const { return redirect_; }

  int status() const { return status_; }
  const Url& url() const { return url_; }
  const Headers& headers() const { return headers_; }
  Result<std::string> read();

 private:
  static size_t on_header(char* data, size_t size, size_t count, void* self);
  static size_t on_body(char* data, size_t size, size_t count, void* self);
  static CURLcode on_tls_context(CURL* easy, void* context, void* self);

  // Drives the transfer until `ready` holds or the transfer ends; an error for a stop or a
  // time-out, which also ends the transfer for good.
  Status pump(const std::function<bool()>& ready);
  // Ends the transfer for good with that text.
  Status end(std::string_view why);
  Status transfer_failure();
  // False ends the transfer: a redirect whose body is not wanted.
  bool note_header_line(std::string_view line);
  void detach();

  std::shared_ptr<const Settings> settings_;
  Url url_;
  std::optional<Clock::time_point> deadline_;
  std::stop_token stop_;  // the request's own

  char error_text_[CURL_ERROR_SIZE] = {};
  curl::List header_list_;
  curl::List connect_to_;
  Handles handles_;
  CURL* easy_;
  CURLM* multi_;
  bool attached_ = false;

  int status_ = 0;
  Headers headers_;
  bool headers_done_ = false;
  std::optional<Url> redirect_;
  std::string pending_;  // body bytes received and not yet read
  bool finished_ = false;
  CURLcode result_ = CURLE_OK;
  std::optional<Status> failure_;  // set once the exchange has failed for good

  bool connected_ = false;
  Clock::time_point last_activity_;  // for the read time-out

  // Wake a waiting pump when either stop is requested; declared last so they go first.
  std::optional<std::stop_callback<std::function<void()>>> wake_on_stop_;
  std::optional<std::stop_callback<std::function<void()>>> wake_on_client_stop_;
};

}  // namespace net
