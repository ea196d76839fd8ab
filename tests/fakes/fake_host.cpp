/*
 * Runs an httplib server on a thread of its own and hands each request to the handler registered
 * for its host and path. route_key() and dispatch() build keys of the same "host/path" form, so
 * one server can stand for many hosts. mutex_ guards the routes, the recorded requests and the
 * shutdown flag, which test and server threads share. Handlers that hold a connection wait on that
 * flag, and the destructor raises it before it stops the server.
 */
#include "fakes/fake_host.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "fakes/served_hosts.h"
#include "fakes/test_certificates.h"
#include "text/unicode.h"

namespace fakes {
namespace {

// Host names compare without regard to case, as servers treat them.
std::string host_without_port(const std::string& host) {
  // Colons inside the brackets do not start a port: "[::1]:443" gives "[::1]", while
  // "Example.com:443" gives "example.com".
  if (host.starts_with('[')) return host.substr(0, host.find(']') + 1);
  return text::ascii_lower(host.substr(0, host.find(':')));
}

// "https://host:port/path?query" -> "host/path".
std::string route_key(const std::string& address) {
  // Only the host is lower-cased: "Host:443/A?x=1" becomes "host/A". An address without a path
  // gets "/".
  std::string_view rest = address;
  if (const auto scheme = rest.find("://"); scheme != std::string_view::npos)
    rest.remove_prefix(scheme + 3);
  const auto slash = rest.find('/');
  const std::string host = host_without_port(std::string(rest.substr(0, slash)));
  std::string path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  path = path.substr(0, path.find_first_of("?#"));
  return host + path;
}

// The whole file, or false when it is not a regular file that can be read.
bool read_file(const std::filesystem::path& path, std::string& out) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

std::string Seen::header(const std::string& name) const {
  const auto found = headers.find(name);  // httplib compares header names without case
  return found == headers.end() ? std::string() : found->second;
}

FakeHost::FakeHost(Scheme scheme) : scheme_(scheme) {
  if (scheme == Scheme::https) {
    const Certificates& files = test_certificates();
    server_ = std::make_unique<httplib::SSLServer>(files.certificate.c_str(), files.key.c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  if (!server_->is_valid()) throw std::runtime_error("fake host: server not valid");
  // An idle connection occupies a server thread that the destructor waits for; one second keeps
  // that wait short.
  server_->set_keep_alive_timeout(1);
  // Answers leave at once instead of waiting for the client's delayed acknowledgement.
  server_->set_tcp_nodelay(true);
  // httplib would cut bodies to a requested range on its own; handlers decide that here. The
  // request object is the server's own mutable one, handed to this hook as const.
  server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
    const_cast<httplib::Request&>(request).ranges.clear();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    dispatch(request, response);
  };
  server_->Get(".*", handle);
  server_->Post(".*", handle);
  // Binding comes before the thread starts, so a failure is thrown to the test and port_ is set
  // before any request.
  port_ = server_->bind_to_any_port(loopback);
  if (port_ <= 0) throw std::runtime_error("fake host: cannot bind");
  listener_ = std::thread([this] { server_->listen_after_bind(); });
  // httplib's stop() does nothing before the listener runs, so the fake is ready only then.
  while (!server_->is_running()) std::this_thread::yield();
}

FakeHost::~FakeHost() {
  {
    // The lock keeps a handler from missing the flag between its check and its sleep. The flag
    // must be set before stop() and join(): silent() and a stalled stall_after() end only on it,
    // and join() would go on waiting for them.
    std::lock_guard lock(mutex_);
    shutting_down_ = true;
  }
  shutdown_signal_.notify_all();
  server_->stop();
  listener_.join();
}

void FakeHost::route(const std::string& address, Handler handler) {
  std::lock_guard lock(mutex_);
  routes_[route_key(address)] = std::move(handler);
}

void FakeHost::route_prefix(const std::string& address, Handler handler) {
  std::lock_guard lock(mutex_);
  prefixes_[route_key(address)] = std::move(handler);
}

void FakeHost::serve_folder(const std::string& address, std::filesystem::path folder) {
  const std::string prefix = route_key(address);
  const std::string path_prefix = prefix.substr(prefix.find('/'));
  route_prefix(
      address, [path_prefix, folder](const httplib::Request& request, httplib::Response& response) {
        // dispatch() chooses this handler only for paths that begin with path_prefix, so substr()
        // stays in range. lexically_normal() leaves ".." only at the front: "a/../../x" becomes
        // "../x", which gets 404 below.
        const std::filesystem::path relative =
            std::filesystem::path(request.path.substr(path_prefix.size())).lexically_normal();
        std::string body;
        if (relative.empty() || relative.is_absolute() || *relative.begin() == ".." ||
            !read_file(folder / relative, body)) {
          response.status = 404;
          return;
        }
        response.status = 200;
        response.set_content(body, "text/plain");
      });
}

std::vector<Seen> FakeHost::requests() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

void FakeHost::dispatch(const httplib::Request& request, httplib::Response& response) {
  const std::string host = host_without_port(request.get_header_value("Host"));
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the lookup, so requests() also lists those answered with 404.
    seen_.push_back(Seen{request.method, host, request.target, request.headers, request.body});
    const std::string key = host + request.path;
    if (const auto found = routes_.find(key); found != routes_.end()) {
      handler = found->second;
    } else {
      std::size_t longest = 0;
      for (const auto& [prefix, candidate] : prefixes_) {
        if (key.starts_with(prefix) && prefix.size() > longest) {
          longest = prefix.size();
          handler = candidate;
        }
      }
    }
  }
  if (!handler) {
    response.status = 404;
    return;
  }
  // The handler is a copy and runs without the lock. Under the lock a waiting handler would block
  // all other requests, and wait_for_shutdown() would lock mutex_ twice on one thread.
  handler(request, response);
}

void FakeHost::route_into(net::NetConfig& config) const {
  const std::string port = scheme_ == Scheme::https ? ":443" : ":80";
  const std::string target = std::string(loopback) + ":" + std::to_string(port_);
  // The keys carry the port and other entries stay, so an HTTPS fake and an HTTP fake can both
  // route into one config.
  for (const std::string& host : served_hosts()) config.connect_to[host + port] = target;
  if (scheme_ == Scheme::https) config.extra_ca_file = test_certificates().authority;
  config.proxy_from_environment = false;
}

net::NetConfig FakeHost::net_config() const {
  net::NetConfig config;
  route_into(config);
  return config;
}

bool FakeHost::wait_for_shutdown(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // Returns at once if the shutdown has already begun, and false only when the limit passes first,
  // which lets drip() use it as a pause.
  return shutdown_signal_.wait_for(lock, limit, [this] { return shutting_down_; });
}

Handler FakeHost::silent() {
  return [this](const httplib::Request&, httplib::Response& response) {
    while (!wait_for_shutdown(std::chrono::hours(1))) {
    }
    response.status = 503;
  };
}

Handler FakeHost::stall_after(int status, std::string first_bytes, std::size_t length) {
  return [this, status, first_bytes, length](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content_provider(
        length, "application/octet-stream",
        [this, first_bytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          // The stall needs a `length` above the size of first_bytes; otherwise the body is
          // complete after this write and the wait below is not reached.
          if (offset == 0 && !first_bytes.empty())
            return sink.write(first_bytes.data(), first_bytes.size());
          while (!wait_for_shutdown(std::chrono::hours(1))) {
          }
          return false;
        });
  };
}

Handler FakeHost::drip(std::string body, std::size_t piece, std::chrono::milliseconds gap) {
  return [this, body, piece, gap](const httplib::Request&, httplib::Response& response) {
    response.status = 200;
    response.set_content_provider(
        body.size(), "text/plain",
        [this, body, piece, gap](std::size_t offset, std::size_t left, httplib::DataSink& sink) {
          // Ten bytes in pieces of 4 go out as 4, 4 and 2, with a gap before the second and the
          // third. `piece` must be above 0, or the offset never advances.
          if (offset != 0 && wait_for_shutdown(gap)) return false;
          return sink.write(body.data() + offset, std::min(piece, left));
        });
  };
}

}  // namespace fakes
