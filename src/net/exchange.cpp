/*
 * Runs one HTTP hop on a handle pair taken from the client's pool, on the thread that waits for
 * it. The constructor sets the options and attaches the transfer; await_headers and read then
 * drive it through pump, each with its own condition to wait for. Inside curl_multi_perform
 * libcurl calls back into on_header and on_body, which fill the status, headers and pending bytes.
 * A failure is kept in failure_, so pump repeats it instead of going on.
 */
#include "net/exchange.h"

#include <algorithm>
#include <charconv>

#include "text/unicode.h"

namespace net {
namespace {

bool is_redirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string_view trim_spaces(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

template <class Value>
void set(CURL* easy, CURLoption option, Value value) {
  // curl_easy_setopt is variadic and reads the type its option expects, so callers must pass
  // exactly a long, a curl_off_t or a pointer.
  if (curl_easy_setopt(easy, option, value) != CURLE_OK) throw std::bad_alloc();
}

}  // namespace

// libcurl holds pointers into this object (callback data, error buffer, lists) while the transfer
// is attached, so it must stay at one address.
Exchange::Exchange(std::shared_ptr<const Settings> settings, const Request& request, Url url,
                   std::optional<Clock::time_point> deadline)
    : settings_(std::move(settings)),
      url_(std::move(url)),
      deadline_(deadline),
      stop_(request.stop),
      handles_(settings_->pool->take()),
      easy_(handles_.easy.get()),
      multi_(handles_.multi.get()) {
  const ClientOptions& options = settings_->options;
  CURL* easy = easy_;
  set(easy, CURLOPT_URL, url_.text.c_str());
  set(easy, CURLOPT_NOSIGNAL, 1L);
  set(easy, CURLOPT_PROTOCOLS_STR, options.https_only ? "https" : "http,https");
  set(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  set(easy, CURLOPT_FOLLOWLOCATION, 0L);
  set(easy, CURLOPT_USERAGENT, options.user_agent.c_str());
  set(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  set(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  set(easy, CURLOPT_ERRORBUFFER, error_text_);
  if (!settings_->proxy_from_environment) set(easy, CURLOPT_NOPROXY, "*");

  // libcurl's own defaults (Accept, and for a POST Content-Type and Expect) are not sent: a
  // request carries the user agent and what the caller gives, nothing else.
  bool has_content_type = false;
  bool has_accept = false;
  for (const Header& header : request.headers) {
    header_list_.append((header.name + ": " + header.value).c_str());
    has_content_type = has_content_type || text::ascii_iequal(header.name, "Content-Type");
    has_accept = has_accept || text::ascii_iequal(header.name, "Accept");
  }
  // A name with a colon and nothing after it makes libcurl leave that header out.
  if (!has_accept) header_list_.append("Accept:");
  // The size is set before the body: COPYPOSTFIELDS copies that many bytes, so a NUL within the
  // body does not cut it.
  if (request.method == Method::post) {
    header_list_.append("Expect:");
    if (!has_content_type) header_list_.append("Content-Type:");
    set(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    set(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  }
  set(easy, CURLOPT_HTTPHEADER, header_list_.get());

  for (const std::string& entry : settings_->connect_to) connect_to_.append(entry.c_str());
  set(easy, CURLOPT_CONNECT_TO, connect_to_.get());
  // libcurl reads no bundle of its own: every connection takes the client's trust store.
  set(easy, CURLOPT_CAINFO, static_cast<const char*>(nullptr));
  set(easy, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  set(easy, CURLOPT_SSL_CTX_FUNCTION, &Exchange::on_tls_context);
  set(easy, CURLOPT_SSL_CTX_DATA, static_cast<void*>(this));

  set(easy, CURLOPT_HEADERFUNCTION, &Exchange::on_header);
  set(easy, CURLOPT_HEADERDATA, static_cast<void*>(this));
  set(easy, CURLOPT_WRITEFUNCTION, &Exchange::on_body);
  set(easy, CURLOPT_WRITEDATA, static_cast<void*>(this));

  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) throw std::bad_alloc();
  attached_ = true;
  last_activity_ = Clock::now();
  // The callback runs on the thread that requests the stop, or right here if it was requested
  // before, so it only wakes the poll; pump sees the stop itself.
  wake_on_stop_.emplace(stop_, [multi = multi_] { curl_multi_wakeup(multi); });
  wake_on_client_stop_.emplace(settings_->stop, [multi = multi_] { curl_multi_wakeup(multi); });
}

Exchange::~Exchange() {
  // Resetting a stop_callback waits for a call running on another thread, so no wakeup can reach
  // the multi handle once it is closed or back in the pool.
  wake_on_client_stop_.reset();
  wake_on_stop_.reset();
  detach();
  // Only a transfer that ran to its end leaves its connection where the next request can take
  // it up; any other pair is closed with its connections.
  if (finished_ && result_ == CURLE_OK) settings_->pool->give_back(std::move(handles_));
}

void Exchange::detach() {
  if (attached_) curl_multi_remove_handle(multi_, easy_);
  attached_ = false;
}

size_t Exchange::on_header(char* data, size_t size, size_t count, void* self) {
  const size_t length = size * count;
  auto* exchange = static_cast<Exchange*>(self);
  // A count other than length makes libcurl abort the transfer with a write error.
  return exchange->note_header_line(std::string_view(data, length)) ? length : 0;
}

size_t Exchange::on_body(char* data, size_t size, size_t count, void* self) {
  const size_t length = size * count;
  auto* exchange = static_cast<Exchange*>(self);
  // One curl_multi_perform may call this several times; the pieces join here and one read()
  // returns them together.
  exchange->pending_.append(data, length);
  exchange->last_activity_ = Clock::now();
  return length;
}

CURLcode Exchange::on_tls_context(CURL*, void* context, void* self) {
  static_cast<Exchange*>(self)->settings_->trust->install(static_cast<SSL_CTX*>(context));
  return CURLE_OK;
}

bool Exchange::note_header_line(std::string_view line) {
  line = trim_spaces(line);
  if (line.starts_with("HTTP/")) {
    // A new status line: an interim answer's headers are forgotten.
    headers_.clear();
    status_ = 0;
    const auto space = line.find(' ');
    if (space != std::string_view::npos) {
      // For "HTTP/1.1 302 Found" the space is at index 8 and the code is "302".
      const std::string_view code = line.substr(space + 1, 3);
      std::from_chars(code.data(), code.data() + code.size(), status_);
    }
    return true;
  }
  if (!line.empty()) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return true;
    headers_.push_back(Header{std::string(trim_spaces(line.substr(0, colon))),
                              std::string(trim_spaces(line.substr(colon + 1)))});
    return true;
  }
  if (status_ < 200) return true;  // the end of an interim answer
  headers_done_ = true;
  last_activity_ = Clock::now();
  if (!settings_->options.redirect || !is_redirect(status_)) return true;
  const auto location = std::find_if(headers_.begin(), headers_.end(), [](const Header& header) {
    return text::ascii_iequal(header.name, "Location");
  });
  if (location == headers_.end()) return true;
  Result<Url> next = url_.resolve(location->value);
  if (!next) return true;  // an unreadable Location: the answer stands as it came
  redirect_ = std::move(*next);
  // headers_done_ is already set, so await_headers still succeeds although the transfer now ends
  // with an error; that error also keeps the pair out of the pool.
  return false;  // its body is not wanted
}

Status Exchange::await_headers() {
  if (Status waited = pump([this] { return headers_done_; }); !waited) return waited;
  if (headers_done_) return {};
  return transfer_failure();
}

Result<std::string> Exchange::read() {
  if (pending_.empty() && !finished_) {
    if (Status waited = pump([this] { return !pending_.empty(); }); !waited)
      return std::move(waited).take_error();
  }
  // Bytes already received go out before a transfer error, which a later call reports.
  if (!pending_.empty()) {
    std::string piece;
    piece.swap(pending_);
    // The next piece is likely as large: making room for it now spares regrowing the buffer,
    // and copying it again, callback by callback.
    pending_.reserve(piece.size());
    return piece;
  }
  if (result_ != CURLE_OK) return std::move(transfer_failure()).take_error();
  return std::string();
}

Status Exchange::transfer_failure() {
  if (!failure_) {
    std::string detail = curl_easy_strerror(result_);
    if (error_text_[0] != '\0') detail += std::string(": ") + error_text_;
    failure_ = fail(std::move(detail));
  }
  return *failure_;
}

Status Exchange::end(std::string_view why) {
  detach();
  failure_ = fail(std::string(why));
  return *failure_;
}

Status Exchange::pump(const std::function<bool()>& ready) {
  if (failure_) return *failure_;
  const Clock::time_point entered = Clock::now();
  const std::optional<Duration>& read_timeout = settings_->options.read_timeout;
  for (;;) {
    // Asked before the limits, so headers or bytes already here count even when the deadline has
    // passed.
    if (ready() || finished_) return {};
    Clock::time_point now = Clock::now();
    // The read time-out counts only time spent waiting here, not time the reader was away.
    std::optional<Clock::time_point> read_deadline;
    // With a 30 s time-out, data last seen at 0 s and a reader back at 60 s, the limit is 90 s.
    // Until the connection stands, the connect time-out and the deadline bound the wait instead.
    if (read_timeout && connected_)
      read_deadline = std::max(last_activity_, entered) + *read_timeout;
    if (stop_.stop_requested() || settings_->stop.stop_requested()) return end(stopped);
    if (deadline_ && now >= *deadline_) return end(timed_out);
    if (read_deadline && now >= *read_deadline) return end(read_timed_out);

    int running = 0;
    if (CURLMcode code = curl_multi_perform(multi_, &running); code != CURLM_OK)
      return end(curl_multi_strerror(code));
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      finished_ = true;
      result_ = message->data.result;
    }
    // Goes back to the top to return at once; polling now could sleep with the result already in
    // hand.
    if (ready() || finished_) continue;
    if (!connected_) {
      // libcurl's pre-transfer time stays 0 until connecting and the TLS handshake are over, so
      // the read time-out starts only then.
      curl_off_t pretransfer = 0;
      curl_easy_getinfo(easy_, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
      if (pretransfer > 0) {
        connected_ = true;
        last_activity_ = Clock::now();
      }
    }

    now = Clock::now();
    Duration wait{1000};
    const auto bound = [&](Clock::time_point limit) {
      // Rounded up: with 0.4 ms left, a cut to 0 would spin until the limit. A limit already past
      // gives 0, and the top of the loop then ends the request.
      wait = std::min(wait, std::max(Duration{0}, std::chrono::ceil<Duration>(limit - now)));
    };
    if (deadline_) bound(*deadline_);
    if (read_timeout && connected_) bound(std::max(last_activity_, entered) + *read_timeout);
    // Returns on socket activity, when the wait is over, or on a wakeup; one sent just before this
    // call still counts, so a stop is not slept through.
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait.count()), nullptr);
  }
}

}  // namespace net
