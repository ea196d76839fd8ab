/*
 * Runs a tunnelling proxy on detached threads: one accepts connections, and each connection gets
 * its own thread that reads the request head, looks its authority up in the map and either answers
 * with an error status or joins two sockets. The threads share one Proxy, whose map is filled
 * before the first of them starts and only read afterwards, so just the log needs a lock.
 * Tunnelled bytes are passed on uninterpreted.
 */
#include "web_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace e2e {
namespace {

struct Proxy {
  std::map<std::string, std::string> tunnels;
  std::filesystem::path log;
  std::mutex log_mutex;

  // The temporary stream closes at the end of the statement, so a line is handed over before the
  // lock is released and the next thread appends.
  void note(const std::string& line) {
    const std::lock_guard hold(log_mutex);
    std::ofstream(log, std::ios::app) << line << '\n';
  }
};

// Owns one socket.
class Socket {
 public:
  // Accepts a negative descriptor too, so the result of connect_to can be wrapped before it is
  // tested.
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice, perhaps after another thread had been given its
  // number.
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool send_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return; SIGPIPE would by default end the whole process.
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// A connected socket to "127.0.0.1:port", or -1.
int connect_to(const std::string& target) {
  const auto colon = target.rfind(':');
  if (colon == std::string::npos) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(target.substr(colon + 1))));
  // inet_pton takes numeric addresses only, so no name is ever looked up: "localhost:80" gives -1.
  if (::inet_pton(AF_INET, target.substr(0, colon).c_str(), &address.sin_addr) != 1) return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Copies bytes both ways until either side closes.
void relay(int a, int b) {
  char buffer[16384];
  pollfd both[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
  while (::poll(both, 2, -1) > 0) {
    for (int side = 0; side < 2; ++side) {
      // poll reports POLLHUP and POLLERR unasked; recv then drains what is left or returns 0 or
      // less, which ends the relay.
      if (!(both[side].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t got = ::recv(both[side].fd, buffer, sizeof buffer, 0);
      if (got <= 0 || !send_all(both[1 - side].fd, buffer, static_cast<std::size_t>(got))) return;
    }
  }
}

void serve(const std::shared_ptr<Proxy>& proxy, int fd) {
  const Socket client(fd);
  std::string head;
  char byte = 0;
  // Reads single bytes to stop exactly at the blank line: anything after it belongs to the tunnel
  // and must be left for relay.
  while (head.size() < 8192 && !head.ends_with("\r\n\r\n")) {
    if (::recv(client.get(), &byte, 1, 0) != 1) return;
    head.push_back(byte);
  }
  const std::string verb = "CONNECT ";
  // For "CONNECT example.com:443 HTTP/1.1" the search starts at 8 and end is 23, so the authority
  // is the 15 characters between.
  const auto end = head.find(' ', verb.size());
  if (!head.starts_with(verb) || end == std::string::npos) {
    proxy->note("refused " + head.substr(0, head.find("\r\n")));
    const std::string refusal = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n";
    send_all(client.get(), refusal.data(), refusal.size());
    return;
  }
  const std::string authority = head.substr(verb.size(), end - verb.size());
  const auto tunnel = proxy->tunnels.find(authority);
  if (tunnel == proxy->tunnels.end()) {
    proxy->note("refused " + authority);
    const std::string refusal = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n";
    send_all(client.get(), refusal.data(), refusal.size());
    return;
  }
  // Connects before answering, while a failure can still be reported as 502.
  const Socket upstream(connect_to(tunnel->second));
  if (upstream.get() < 0) {
    proxy->note("unreachable " + authority);
    const std::string failure = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
    send_all(client.get(), failure.data(), failure.size());
    return;
  }
  proxy->note(authority);
  const std::string established = "HTTP/1.1 200 Connection Established\r\n\r\n";
  if (!send_all(client.get(), established.data(), established.size())) return;
  relay(client.get(), upstream.get());
}

}  // namespace

int start_web_proxy(std::map<std::string, std::string> tunnels, std::filesystem::path log) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Port 0 lets the system choose; getsockname then writes the chosen port into address, which the
  // return value reads.
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 64) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener);
    return 0;
  }
  auto proxy = std::make_shared<Proxy>();
  proxy->tunnels = std::move(tunnels);
  proxy->log = std::move(log);
  std::thread([proxy, listener] {
    for (;;) {
      const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::thread(serve, proxy, client).detach();
    }
  }).detach();
  return ntohs(address.sin_port);
}

}  // namespace e2e
