/*
 * Sends a request as a chain of single hops and hands over the last one as its answer.
 * Client::build gathers the options, trust store and handle pool that copies of a client share.
 * Client::send refuses a bad header, address or scheme, then makes one Exchange per hop until one
 * ends without a redirect to follow. That Exchange moves into the Response, whose methods forward
 * to it.
 */
#include "net/client.h"

#include <algorithm>

#include "net/curl_handles.h"
#include "net/exchange.h"
#include "text/unicode.h"

namespace net {
namespace {

// A name or value that could end its header line early, or the request, is never sent.
bool sendable(const Headers& headers) {
  return std::none_of(headers.begin(), headers.end(), [](const Header& header) {
    const auto breaks = [](std::string_view part) {
      // The length 3 is given because the literal holds a NUL, at which a plain string_view of it
      // would stop.
      return part.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
    };
    return header.name.empty() || header.name.find(':') != std::string::npos ||
           breaks(header.name) || breaks(header.value);
  });
}

bool allowed_scheme(const ClientOptions& options, const Url& url) {
  return url.scheme == "https" || (!options.https_only && url.scheme == "http");
}

void drop_headers(Headers& headers, std::initializer_list<std::string_view> names) {
  std::erase_if(headers, [&](const Header& header) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
      return text::ascii_iequal(header.name, name);
    });
  });
}

// Adjusts the request for its next hop the way browsers do: 303, and 301 or 302 after a POST,
// become a GET without body; credentials never travel to another origin.
void prepare_next_hop(Request& request, int status, const Url& from, const Url& to) {
  if (status == 303 || ((status == 301 || status == 302) && request.method == Method::post)) {
    request.method = Method::get;
    request.body.clear();
    drop_headers(request.headers, {"Content-Type", "Content-Length"});
  }
  // Url leaves a scheme's default port empty, so under https a host with and without ":443" is one
  // origin, while going from http to https on the same host changes it. Dropped headers stay gone,
  // even if a later hop returns to the first host.
  if (from.scheme != to.scheme || from.host != to.host || from.port != to.port)
    drop_headers(request.headers, {"Authorization", "Proxy-Authorization", "Cookie"});
  request.url = to.text;
}

}  // namespace

bool is_time_out(std::string_view failure) {
  // transfer_failure appends libcurl's detail after its text, so that one is matched by prefix and
  // the client's own two as a whole.
  return failure == timed_out || failure == read_timed_out ||
         failure.starts_with(curl_easy_strerror(CURLE_OPERATION_TIMEDOUT));
}

Response::Response(std::unique_ptr<Exchange> exchange) : exchange_(std::move(exchange)) {}
Response::Response(Response&&) noexcept = default;
Response& Response::operator=(Response&&) noexcept = default;
Response::~Response() = default;

int Response::status() const {
  return exchange_->status();
}
const std::string& Response::url() const {
  return exchange_->url().text;
}
const Headers& Response::headers() const {
  return exchange_->headers();
}

std::optional<std::string> Response::header(std::string_view name) const {
  for (const Header& header : exchange_->headers())
    if (text::ascii_iequal(header.name, name)) return header.value;
  return std::nullopt;
}

Result<std::string> Response::read() {
  return exchange_->read();
}

Client::Client(std::shared_ptr<const Settings> settings) : settings_(std::move(settings)) {}

Result<Client> Client::build(ClientOptions options, const NetConfig& config) {
  if (!curl::ensure_global_init()) return fail("无法初始化网络库");
  auto settings = std::make_shared<Settings>();
  settings->options = std::move(options);
  // "a:443" mapped to "b:8443" becomes "a:443:b:8443".
  for (const auto& [from, to] : config.connect_to) settings->connect_to.push_back(from + ":" + to);
  settings->proxy_from_environment = config.proxy_from_environment;
  settings->stop = config.stop;
  std::optional<Authorities> extra;
  if (!config.extra_ca_file.empty()) {
    Result<Authorities> authorities = Authorities::load(config.extra_ca_file);
    if (!authorities) return std::move(authorities).take_error();
    extra.emplace(std::move(*authorities));
  }
  settings->trust = TrustStore::make(std::move(extra));
  return Client(std::move(settings));
}

Result<Response> Client::send(Request request) const {
  const ClientOptions& options = settings_->options;
  std::optional<Clock::time_point> deadline;
  // Fixed once before the loop, so the hops share it: with a limit of 30 s, a first hop that takes
  // 20 s leaves 10 s for the rest, body included.
  if (const auto limit = request.timeout ? request.timeout : options.timeout)
    deadline = Clock::now() + *limit;

  if (!sendable(request.headers)) return fail(std::string(header_refused));
  Result<Url> parsed = Url::parse(request.url);
  if (!parsed) return std::move(parsed).take_error();
  Url url = std::move(*parsed);
  if (!allowed_scheme(options, url)) return fail(std::string(scheme_refused));

  std::vector<std::string> chain{url.text};
  for (;;) {
    auto exchange = std::make_unique<Exchange>(settings_, request, url, deadline);
    if (Status answered = exchange->await_headers(); !answered)
      return std::move(answered).take_error();
    if (!exchange->redirect()) return Response(std::move(exchange));

    const int status = exchange->status();
    // Copied out, like the status, because reset() destroys the exchange that holds it.
    Url next = *exchange->redirect();
    exchange.reset();
    // The loop sets no hop limit of its own; the policy can count with chain, which holds one
    // address at the first redirect.
    if (Status verdict = options.redirect(status, next, chain); !verdict)
      return std::move(verdict).take_error();
    // Checked after the policy, so its consent cannot bring plain HTTP into an https_only client.
    if (!allowed_scheme(options, next)) return fail(std::string(scheme_refused));
    // Needs url to be still the hop just left, to see whether the origin changes.
    prepare_next_hop(request, status, url, next);
    chain.push_back(next.text);
    url = std::move(next);
  }
}

}  // namespace net
