// A client keeps its connections open between requests; these check that reuse never hands a
// request another request's answer.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "net/client.h"
#include "support/user_agent.h"

namespace {

// Sends one request and reads its body piece by piece until an empty piece marks the end. Reading
// that far matters to these tests: an HTTP/1.1 connection can carry the next answer only after the
// current body has been consumed. A failed send or read returns the error and drops whatever part
// of the body had already come in.
Result<std::string> body_of(const net::Client& client, const std::string& url) {
  net::Request request;
  request.url = url;
  Result<net::Response> answer = client.send(std::move(request));
  if (!answer) return std::move(answer).take_error();
  std::string body;
  for (;;) {
    Result<std::string> piece = answer->read();
    if (!piece) return std::move(piece).take_error();
    if (piece->empty()) return body;
    body += *piece;
  }
}

net::ClientOptions plain_options() {
  net::ClientOptions options;
  options.user_agent = std::string(testkit::user_agent);
  // ScriptedServer speaks plain HTTP; the threaded test switches this back on for its HTTPS fake.
  options.https_only = false;
  options.read_timeout = std::chrono::milliseconds(5000);
  return options;
}

// A plain-HTTP server on loopback that answers each request of a connection with the bytes its
// script gives for (connection number, request number), then closes the connection when told.
class ScriptedServer {
 public:
  struct Reply {
    std::string bytes;
    // When true, the connection is closed right after the bytes are written, with no header
    // announcing it.
    bool close = false;
  };
  using Script = std::function<Reply(int connection, int request)>;

  // Port 0 lets the kernel pick a free port, so getsockname() has to follow bind() to learn which
  // one url() must name. The thread starts last because serve() uses the listening socket at once.
  explicit ScriptedServer(Script script) : script_(std::move(script)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("scripted server: cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // The order matters: the flag makes readable() give up, the join waits for serve() to return,
  // and only then is the listener closed, so the thread never polls a closed descriptor.
  ~ScriptedServer() {
    stopping_ = true;
    thread_.join();
    ::close(listener_);
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int connections() const { return connections_; }

 private:
  // Waits for input in slices of 50 ms so that a stop request is noticed soon even when nothing
  // arrives. A timeout or an interrupted poll goes round again; false means stopping or a failed
  // poll. A hang-up counts as readable, and the read that follows then returns 0.
  bool readable(int fd) const {
    for (;;) {
      if (stopping_) return false;
      pollfd wanted{fd, POLLIN, 0};
      const int ready = ::poll(&wanted, 1, 50);
      if (ready > 0) return true;
      if (ready < 0 && errno != EINTR) return false;
    }
  }

  // Connections are served one at a time, as the tests make them.
  void serve() {
    while (readable(listener_)) {
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      // The old value is taken, so the first connection is number 0, while connections() reports
      // how many were accepted.
      const int number = connections_++;
      std::string received;
      // The request count restarts at 0 for each connection, which lets a script's answer reveal
      // whether a connection was reused.
      for (int request = 0;;) {
        char buffer[4096];
        if (!readable(connection)) break;
        const ssize_t got = ::read(connection, buffer, sizeof buffer);
        if (got <= 0) break;
        received.append(buffer, static_cast<std::size_t>(got));
        // A header may arrive over several reads, so bytes pile up until the blank line that ends
        // it. That line is taken as the end of the request; no body is looked for.
        if (received.find("\r\n\r\n") == std::string::npos) continue;
        received.clear();
        const Reply reply = script_(number, request++);
        if (::write(connection, reply.bytes.data(), reply.bytes.size()) < 0 || reply.close) break;
      }
      ::close(connection);
    }
  }

  Script script_;
  int listener_ = -1;
  int port_ = 0;
  // Set by the test's thread and read by the serving thread; the connection count travels the
  // other way. Hence both are atomic.
  std::atomic<bool> stopping_ = false;
  std::atomic<int> connections_ = 0;
  std::thread thread_;
};

// The Content-Length lets the client find the end of the body while the connection stays open:
// "first" is announced as 5 bytes.
std::string answer(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(ConnectionReuse, ManyThreadsEachGetTheirOwnBodies) {
  fakes::FakeHost https;
  constexpr int threads = 8;
  constexpr int each = 25;
  for (int t = 0; t < threads; ++t)
    for (int i = 0; i < each; ++i) {
      // The name goes into both the address and the body, and the padding grows from 0 to 24 * 97
      // = 2328 bytes, so a swapped or cut body differs in text or length.
      const std::string name = std::to_string(t) + "-" + std::to_string(i);
      https.route("https://api.github.com/item/" + name,
                  fakes::answer(200, "body of " + name + std::string(i * 97, 'x')));
    }
  net::ClientOptions options = plain_options();
  options.https_only = true;
  Result<net::Client> client = net::Client::build(options, https.net_config());
  ASSERT_TRUE(client) << client.error();

  std::atomic<int> wrong = 0;
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t)
    running.emplace_back([&, t] {
      for (int i = 0; i < each; ++i) {
        const std::string name = std::to_string(t) + "-" + std::to_string(i);
        Result<std::string> body = body_of(*client, "https://api.github.com/item/" + name);
        // A failed request counts as wrong too. The threads only count, and the test's own thread
        // judges the total after joining them.
        if (!body || *body != "body of " + name + std::string(i * 97, 'x')) ++wrong;
      }
    });
  for (auto& thread : running) thread.join();
  EXPECT_EQ(wrong, 0);
  // 8 * 25 = 200 requests; one that reached the fake twice would show up here even if all bodies
  // were right.
  EXPECT_EQ(https.requests().size(), static_cast<std::size_t>(threads * each));
}

// In both cases connection 0 is unfit for a second request, and the client has to notice that
// without being told and open another.
TEST(ConnectionReuse, ServersThatBreakTheConnectionNeverMixAnswers) {
  struct Case {
    const char* name;
    ScriptedServer::Script script;
  };
  const Case cases[] = {
      {"the server closes a kept-alive connection after each answer",
       [](int connection, int) {
         return ScriptedServer::Reply{answer(connection == 0 ? "first" : "second"), true};
       }},
      {"the server sends a second answer before it was asked",
       [](int connection, int) {
         // Both answers go out in one write, so "wrong" directly follows the first body on
         // connection 0. A client that reused this connection would read it as the answer to /two.
         if (connection == 0)
           return ScriptedServer::Reply{answer("first") + answer("wrong"), false};
         return ScriptedServer::Reply{answer("second"), false};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server(c.script);
    net::NetConfig direct;
    direct.proxy_from_environment = false;
    Result<net::Client> client = net::Client::build(plain_options(), direct);
    ASSERT_TRUE(client) << client.error();
    Result<std::string> first = body_of(*client, server.url("/one"));
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(*first, "first");
    Result<std::string> second = body_of(*client, server.url("/two"));
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(*second, "second");
    // Shows that the second answer came over a fresh connection and that neither request needed a
    // third.
    EXPECT_EQ(server.connections(), 2);
  }
}

TEST(ConnectionReuse, AKeptConnectionServesTheNextRequest) {
  ScriptedServer server([](int, int request) {
    return ScriptedServer::Reply{answer("answer " + std::to_string(request)), false};
  });
  net::NetConfig direct;
  direct.proxy_from_environment = false;
  Result<net::Client> client = net::Client::build(plain_options(), direct);
  ASSERT_TRUE(client) << client.error();
  for (int i = 0; i < 3; ++i) {
    Result<std::string> body = body_of(*client, server.url("/n"));
    ASSERT_TRUE(body) << body.error();
    // The number counts requests within one connection, so a client that reconnected would get
    // "answer 0" again.
    EXPECT_EQ(*body, "answer " + std::to_string(i));
  }
  EXPECT_EQ(server.connections(), 1);
}

}  // namespace
