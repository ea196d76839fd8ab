#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/net_config.h"

namespace fakes {

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// One request as the fake received it.
struct Seen {
  std::string method;
  std::string host;    // from the Host header, in lower case, without a port
  std::string target;  // path and query
  httplib::Headers headers;
  std::string body;

  std::string header(const std::string& name) const;  // empty when absent
};

// A loopback server that answers for every served host (HTTPS with the test certificate, or
// plain HTTP). Tests register a handler per address and keep the real addresses in requests:
// `net_config()` routes each served host's port 443 (or 80) here. The server never applies
// Range headers itself; handlers answer them as they choose.
class FakeHost {
 public:
  enum class Scheme { https, http };

  explicit FakeHost(Scheme scheme = Scheme::https);
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  // Answers GET and POST requests for that address (host and path; scheme, port and query do
  // not take part) with the handler; a later route for the same address replaces it. Requests
  // for other addresses get 404.
  void route(const std::string& address, Handler handler);
  // Answers every request whose host and path begin with the address (a path prefix ending in
  // "/"), unless an exact route takes it; the longest matching prefix wins.
  void route_prefix(const std::string& address, Handler handler);
  // Serves the files below `folder` under the address prefix: "prefix" + "a/b.md" answers the
  // bytes of folder/a/b.md (200, "text/plain"), or 404 when there is no such file. Tests fill
  // the folder as they go; it is read at each request.
  void serve_folder(const std::string& address, std::filesystem::path folder);

  std::vector<Seen> requests() const;
  int port() const { return port_; }

  // Adds this fake's routes for every served host, and the test authority for HTTPS.
  void route_into(net::NetConfig& config) const;
  net::NetConfig net_config() const;

  // Handlers that hold a connection open until the fake shuts down.
  // Never sends a status line.
  Handler silent();
  // Sends the status, headers announcing `length` bytes and the first bytes, then nothing more.
  Handler stall_after(int status, std::string first_bytes, std::size_t length);
  // Sends the body in pieces of `piece` bytes, `gap` apart.
  Handler drip(std::string body, std::size_t piece, std::chrono::milliseconds gap);

 private:
  // Waits up to `limit` for the shutdown; true once it has begun.
  bool wait_for_shutdown(std::chrono::milliseconds limit);
  void dispatch(const httplib::Request& request, httplib::Response& response);

  Scheme scheme_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread listener_;

  mutable std::mutex mutex_;
  std::condition_variable shutdown_signal_;
  bool shutting_down_ = false;
  std::map<std::string, Handler> routes_;    // "host/path"
  std::map<std::string, Handler> prefixes_;  // "host/path/"
  std::vector<Seen> seen_;
};

}  // namespace fakes
