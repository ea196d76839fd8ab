#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "net/net_config.h"
#include "net/url.h"
#include "runtime/result.h"

namespace net {

using Duration = std::chrono::milliseconds;

struct Header {
  std::string name;
  std::string value;
};
using Headers = std::vector<Header>;

// Decides one redirect: the redirect answer's status, the next address, and the addresses
// requested so far in this chain (the first request's included). Success follows it; an error
// ends the request with the error's text, as a request that got no answer.
using RedirectPolicy =
    std::function<Status(int status, const Url& next, const std::vector<std::string>& chain)>;

struct ClientOptions {
  std::string user_agent;
  bool https_only = true;            // otherwise plain HTTP is allowed too; no other scheme ever is
  Duration connect_timeout{10'000};  // TCP and TLS
  // Until an answer's status and headers arrive, and between two pieces of its body.
  std::optional<Duration> read_timeout;
  // The whole exchange of a request that sets no time-out of its own, body included.
  std::optional<Duration> timeout;
  // Empty: a redirect answer is handed over as it came, not followed.
  RedirectPolicy redirect;
};

enum class Method { get, post };

struct Request {
  std::string url;
  Method method = Method::get;
  Headers headers;   // besides the user agent, which the client sends on every request
  std::string body;  // sent with Method::post
  // The whole exchange, redirects and body included; replaces the client's own.
  std::optional<Duration> timeout;
  // Ends the request, waiting or reading, as soon as stop is requested.
  std::stop_token stop;
};

// Texts of a request that ended without an answer or whose body broke off. They describe what
// happened; callers show their own sentences.
inline constexpr std::string_view scheme_refused = "scheme not allowed";
inline constexpr std::string_view header_refused = "header not sendable";
inline constexpr std::string_view read_timed_out = "no data within the read time-out";
inline constexpr std::string_view timed_out = "request time-out reached";
inline constexpr std::string_view stopped = "request stopped";

// True when a request's failure text says a time-out ended it: the total or read time-out of the
// client, or libcurl's connect time-out.
bool is_time_out(std::string_view failure);

class Exchange;
struct Settings;

// An answer whose status and headers have arrived; its body is read piece by piece. Dropping it
// ends the exchange at once. One thread at a time.
class Response {
 public:
  explicit Response(std::unique_ptr<Exchange> exchange);
  Response(Response&&) noexcept;
  Response& operator=(Response&&) noexcept;
  ~Response();

  int status() const;
  const std::string& url() const;  // the address that gave this answer, after redirects
  const Headers& headers() const;
  // The first header of that name, compared without regard to ASCII case.
  std::optional<std::string> header(std::string_view name) const;

  // The next piece of the body as it arrived, or the empty text at its end. A dropped
  // connection, a time-out or a stop is an error, and every later call repeats it.
  Result<std::string> read();

 private:
  std::unique_ptr<Exchange> exchange_;
};

// An HTTP/1.1 client over libcurl: no transparent decompression, no cookies, the system trust
// store, redirects decided by the client's policy on each hop. Copies share their settings; a
// response keeps what it needs, so it may outlive the client. Safe from any thread.
class Client {
 public:
  static Result<Client> build(ClientOptions options, const NetConfig& config);

  // Sends the request and waits for the status and headers of the final answer. An address that
  // does not parse, a scheme the client does not allow, a header holding a line break or NUL, a
  // refused redirect, a failed connection and a time-out are errors; nothing is sent for the
  // first three.
  Result<Response> send(Request request) const;

 private:
  explicit Client(std::shared_ptr<const Settings> settings);
  std::shared_ptr<const Settings> settings_;
};

}  // namespace net
