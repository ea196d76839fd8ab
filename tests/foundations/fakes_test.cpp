// The loopback fakes that other tests build on: the folder route and the gate.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <utility>

#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "fakes/gate.h"
#include "net/client.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

// Status 0 stands for a request that got no response at all, which keeps it apart from an HTTP
// answer such as 404.
struct Got {
  int status = 0;
  std::string body;
};

Got get(const net::Client& client, std::string url) {
  net::Request request;
  request.url = std::move(url);
  auto response = client.send(std::move(request));
  if (!response) return {};
  Got got{response->status(), {}};
  // The loop ends at an empty piece and equally at a failed read, so the body holds whatever
  // arrived before either.
  for (auto piece = response->read(); piece && !piece->empty(); piece = response->read()) {
    got.body += *piece;
  }
  return got;
}

class Fakes : public ::testing::Test {
 protected:
  static net::ClientOptions options() {
    net::ClientOptions options;
    options.user_agent = "test";
    return options;
  }
  Fakes() : client(*net::Client::build(options(), host.net_config())) {}
  // The host must stay declared before the client: members are initialized in declaration order,
  // and the client is built from host.net_config(). It also means the client is destroyed first.
  fakes::FakeHost host;
  net::Client client;
};

TEST_F(Fakes, AFolderRouteServesWhatTheTestWroteAndExactRoutesComeFirst) {
  testkit::TempDir folder;
  testkit::write_file(folder / "README.md", "list");
  std::filesystem::create_directories(folder / "content");
  host.serve_folder("https://raw.githubusercontent.com/owner/HelloGitHub/master/", folder.path());
  host.route("https://raw.githubusercontent.com/owner/HelloGitHub/master/content/exact.md",
             fakes::answer(200, "exact"));
  const std::string base = "https://raw.githubusercontent.com/owner/HelloGitHub/master/";

  EXPECT_EQ(get(client, base + "README.md").body, "list");
  // The file does not exist yet, so the route matches but finds nothing. The same URL succeeds
  // once the file is written.
  EXPECT_EQ(get(client, base + "content/a.md").status, 404);
  testkit::write_file(folder / "content" / "a.md", "later");  // read at each request
  EXPECT_EQ(get(client, base + "content/a.md").body, "later");
  EXPECT_EQ(get(client, base + "content/exact.md").body, "exact");
  EXPECT_EQ(get(client, base + "content").status, 404);  // a folder is no file
  // This URL lacks "master/", so it lies outside the folder route's prefix.
  EXPECT_EQ(get(client, "https://raw.githubusercontent.com/owner/HelloGitHub/README.md").status,
            404);
}

TEST_F(Fakes, AGateHoldsRequestsUntilEnoughArriveOrItOpens) {
  fakes::Gate pair(2);
  host.route("https://api.github.com/one", pair.hold(fakes::answer(200, "one")));
  host.route("https://api.github.com/two", pair.hold(fakes::answer(200, "two")));
  // The request blocks at the gate and so needs its own thread. The future is declared after the
  // gate, and its destructor waits for that thread, so the gate outlives the request even when an
  // assertion ends the test early.
  auto one =
      std::async(std::launch::async, [&] { return get(client, "https://api.github.com/one"); });
  // Knowing that the first request has arrived makes the 200 ms timeout below show a held request,
  // not a slow start.
  ASSERT_TRUE(pair.wait_for(1));
  EXPECT_EQ(one.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  // This is the second arrival, which opens the gate for both requests, so it can run on the
  // test's own thread without blocking for good.
  EXPECT_EQ(get(client, "https://api.github.com/two").body, "two");
  EXPECT_EQ(one.get().body, "one");

  // With a count of 0, arrivals do not open the gate; open() does.
  fakes::Gate manual;
  host.route("https://api.github.com/held", manual.hold(fakes::answer(200, "held")));
  auto held =
      std::async(std::launch::async, [&] { return get(client, "https://api.github.com/held"); });
  ASSERT_TRUE(manual.wait_for(1));
  manual.open();
  EXPECT_EQ(held.get().body, "held");

  // Nothing opens this gate, so the 100 ms limit runs out and the wrapped handler's 200 is
  // replaced by 504.
  fakes::Gate brief(0, std::chrono::milliseconds(100));
  host.route("https://api.github.com/alone", brief.hold(fakes::answer(200, "alone")));
  EXPECT_EQ(get(client, "https://api.github.com/alone").status, 504);
}

}  // namespace
