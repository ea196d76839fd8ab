/*
 * Runs the whole icon search against a fake host that answers for the raw-file server and the API.
 * A test typically writes a repository into a temporary folder, serves it, registers a tree
 * listing and searches; the outcome and the host's request log then show which way the search
 * went. The README is asked for first, then the tree listing and its best candidates, and the
 * fixed paths serve when the listing is cut, unreadable or held back. The search state lives as
 * long as the test, so waits, limits and slots carry over between its searches.
 */
#include "monthly/icons/search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "fakes/code_host_tree.h"
#include "fakes/fake_host.h"
#include "fakes/gate.h"
#include "monthly/icons/pictures.h"
#include "project/http_client.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "support/user_agent.h"

namespace {

using namespace std::chrono_literals;
using monthly::icons::Outcome;

// Wall-clock seconds at which the fake clock starts. The expected retry times are computed from
// it.
constexpr std::int64_t start = 1'700'000'000;
const std::string raw = "https://raw.githubusercontent.com/";
const std::string api = "https://api.github.com/repos/";

// A picture that makes a thumbnail.
std::string picture() {
  // Four colours are needed because a picture of one colour is refused as blank. At 32 x 32 it is
  // also above the smallest accepted side of 16.
  return pictures::png(pictures::quadrants(32, 32));
}

// Members are initialised in the order of declaration, so the host and the endpoints have to stay
// above the client that is built from them. The clock reads `now` at each call, which lets a test
// move time forward by assigning to it.
struct IconSearch : ::testing::Test {
  fakes::FakeHost host;
  testkit::TempDir folder;
  Endpoints endpoints;
  net::Client client = release::client(endpoints, host.net_config(), testkit::user_agent).value();
  monthly::icons::SearchState state;
  std::atomic<std::int64_t> now{start};
  runtime::WallClock clock = [this] { return now.load(); };
  std::stop_source stop;

  // Built anew for each search, but it refers to the same state and takes its token from the same
  // stop source. A stop requested once therefore reaches every later search of the test.
  monthly::icons::SearchContext context() {
    return {client, endpoints, state, clock, stop.get_token()};
  }

  // The repository's files on the raw-file host, from a folder the test fills.
  std::filesystem::path files(const std::string& repo) {
    const auto root = folder / repo;
    std::filesystem::create_directories(root);
    // The prefix ends in HEAD, so the search needs no branch name. Files may be added or replaced
    // after this call, and several tests do so between two searches.
    host.serve_folder(raw + repo + "/HEAD/", root);
    return root;
  }
  void put(const std::string& repo, const std::string& path, const std::string& bytes) {
    const auto file = folder / repo / path;
    std::filesystem::create_directories(file.parent_path());
    testkit::write_file(file, bytes);
  }
  // The tree listing of the repository's folder as it is now, with extra headers.
  void listing(const std::string& repo, bool truncated = false, int status = 200,
               httplib::Headers headers = {}) {
    // The body is built here, not when the request arrives. Files put into the folder after this
    // call are served but not listed, so `put` normally comes first. Registering the same
    // repository again replaces the earlier answer.
    host.route(api + repo + "/git/trees/HEAD",
               [body = fakes::tree_listing(folder / repo, truncated), status, headers](
                   const httplib::Request&, httplib::Response& response) {
                 response.status = status;
                 for (const auto& [name, value] : headers) response.set_header(name, value);
                 response.set_content(body, "application/json");
               });
  }

  // Requested targets on one host.
  std::vector<std::string> seen(const std::string& on) const {
    // The log covers the whole test and keeps the order of arrival. A test that searches several
    // repositories has to filter by the repository's prefix or compare counts taken before and
    // after.
    std::vector<std::string> targets;
    for (const auto& request : host.requests()) {
      if (request.host == on) targets.push_back(request.target);
    }
    return targets;
  }
  std::size_t listings() const { return seen("api.github.com").size(); }

  std::optional<Outcome> search(const std::string& repo) {
    // Three results are possible: no value when the search failed or was stopped, an outcome with
    // empty `webp` when the repository is known to have no picture, and an outcome holding the
    // thumbnail.
    return monthly::icons::download(context(), repo);
  }
};

TEST_F(IconSearch, ReadmePictureEndsTheSearch) {
  files("acme/site");
  put("acme/site", "README.md", "# Site\n![logo](./docs/logo.png)\n");
  put("acme/site", "docs/logo.png", picture());
  listing("acme/site");
  const auto outcome = search("acme/site");
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->repo, "acme/site");
  // The 32 x 32 picture is enlarged to the thumbnail's 96 pixels.
  EXPECT_EQ(pictures::read_webp(outcome->webp).width, 96u);
  EXPECT_EQ(listings(), 0u);
  EXPECT_EQ(
      seen("raw.githubusercontent.com"),
      (std::vector<std::string>{"/acme/site/HEAD/README.md", "/acme/site/HEAD/docs/logo.png"}));
}

TEST_F(IconSearch, OnlyTheReadmesFirstBytesAreSearched) {
  files("acme/site");
  put("acme/site", "logo.png", picture());
  listing("acme/site");
  // The path's last byte is the 16,385th: the cut leaves "logo.pn", and the listing is asked.
  put("acme/site", "README.md", std::string(16'376, 'x') + "(logo.png)");
  // The search succeeds either way, since the listing offers the same logo.png. The number of
  // listings is what tells the two cases apart.
  ASSERT_TRUE(search("acme/site"));
  EXPECT_EQ(listings(), 1u);

  // One byte earlier the whole path is inside the first 16,384 bytes.
  put("acme/site", "README.md", std::string(16'375, 'x') + "(logo.png)");
  ASSERT_TRUE(search("acme/site"));
  EXPECT_EQ(listings(), 1u) << "the link is found without a listing";
}

TEST_F(IconSearch, TreeOutcomes) {
  // A complete listing without acceptable paths: known absent, no fixed path tried.
  files("acme/none");
  put("acme/none", "README.md", "nothing");
  put("acme/none", "src/main.c", "int main;");
  listing("acme/none");
  auto outcome = search("acme/none");
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->webp.empty());
  // The single request is the README; neither a candidate nor a fixed path was fetched.
  EXPECT_EQ(seen("raw.githubusercontent.com").size(), 1u);

  // Acceptable paths that all fail: nothing, and still no fixed path.
  files("acme/bad");
  // Five broken pictures outrank the good favicon.ico. It is listed and is also one of the fixed
  // paths, so a fifth or sixth attempt, or a fall back to the fixed paths, could turn the expected
  // failure into a success.
  for (const char* path : {"logo.png", "icon.png", "a/logo.png", "b/logo.png", "c/logo.png"}) {
    put("acme/bad", path, "not a picture");
  }
  put("acme/bad", "favicon.ico", picture());
  listing("acme/bad");
  // No value, not an empty outcome: candidates existed and failed, so absence is not proven.
  EXPECT_FALSE(search("acme/bad"));
  const auto bad = seen("raw.githubusercontent.com");
  EXPECT_EQ(std::count_if(bad.begin(), bad.end(),
                          [](const std::string& t) { return t.starts_with("/acme/bad/"); }),
            5)
      << "the README and four candidates";

  // A cut listing without acceptable paths: the fixed paths, in order.
  files("acme/cut");
  put("acme/cut", "src/main.c", "int main;");
  listing("acme/cut", true);
  // Added after the listing was built, so it can be found through the fixed paths alone.
  put("acme/cut", "client/public/favicon.ico", pictures::ico({{32, 32, 32, picture()}}));
  outcome = search("acme/cut");
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->webp.empty());
  std::vector<std::string> cut;
  for (const auto& target : seen("raw.githubusercontent.com")) {
    if (target.starts_with("/acme/cut/")) cut.push_back(target);
  }
  // The picture sits at the last path requested, so the list shows the order of the six fixed
  // paths before and including it. A new or moved fixed path has to be entered here.
  EXPECT_EQ(cut, (std::vector<std::string>{
                     "/acme/cut/HEAD/README.md", "/acme/cut/HEAD/src-tauri/icons/icon.png",
                     "/acme/cut/HEAD/docs/brand/mark-512.png", "/acme/cut/HEAD/logo.png",
                     "/acme/cut/HEAD/public/favicon.ico", "/acme/cut/HEAD/favicon.ico",
                     "/acme/cut/HEAD/client/public/favicon.ico"}));

  // An unreadable listing goes to the fixed paths too.
  files("acme/odd");
  put("acme/odd", "logo.png", picture());
  // The entry lacks its mode, so the listing is refused as a whole even though the path in it is
  // good.
  host.route(api + "acme/odd/git/trees/HEAD", [](const httplib::Request&, httplib::Response& r) {
    r.set_content(R"({"tree":[{"path":"logo.png"}],"truncated":false})", "application/json");
  });
  EXPECT_TRUE(search("acme/odd"));
}

TEST_F(IconSearch, ByteCaps) {
  // A picture of exactly 2 MiB reaches the decoder; one byte more is refused unread.
  std::string exact = picture();
  // Zero bytes after the end of the PNG fill it up to the limit. The decoder accepts such a tail,
  // so size is the one thing that changes between the two repositories.
  exact += std::string(2'097'152 - exact.size(), '\0');
  files("acme/exact");
  put("acme/exact", "README.md", "(logo.png)");
  put("acme/exact", "logo.png", exact);
  listing("acme/exact");
  EXPECT_TRUE(search("acme/exact"));

  files("acme/over");
  put("acme/over", "README.md", "(logo.png)");
  put("acme/over", "logo.png", exact + '\0');
  listing("acme/over");
  const auto over = search("acme/over");
  ASSERT_TRUE(over);
  // The complete listing states 2,097,153 bytes for logo.png, which removes it from the
  // candidates. That leaves a known absence, not a failure.
  EXPECT_TRUE(over->webp.empty()) << "too large in the README, and no candidate in the tree";

  // A listing of exactly 5 MiB is read; one byte more is refused.
  const auto listing_of = [](std::size_t size) {
    std::string body =
        R"({"tree":[{"path":"logo.png","mode":"100644","size":9}],"truncated":false})";
    // The blanks go in front of the closing brace, where JSON allows them, so the text stays valid
    // and is exactly `size` bytes long.
    body.insert(body.size() - 1, std::string(size - body.size(), ' '));
    return body;
  };
  for (const std::size_t size : {std::size_t{5'242'880}, std::size_t{5'242'881}}) {
    const std::string repo = "acme/tree" + std::to_string(size);
    files(repo);
    put(repo, "logo.png", picture());
    host.route(api + repo + "/git/trees/HEAD",
               [body = listing_of(size)](const httplib::Request&, httplib::Response& r) {
                 r.set_content(body, "application/json");
               });
    const auto outcome = search(repo);
    ASSERT_TRUE(outcome) << size << ": the fixed path logo.png answers either way";
    const auto targets = seen("raw.githubusercontent.com");
    // This is the first of the fixed paths, so a request for it proves that the listing was
    // refused. The listing of 5,242,880 bytes leads straight to logo.png and leaves the count at
    // 0; one byte more gives 1.
    const auto fixed =
        std::count(targets.begin(), targets.end(), "/" + repo + "/HEAD/src-tauri/icons/icon.png");
    EXPECT_EQ(fixed, size == 5'242'880 ? 0 : 1) << size;
  }
}

TEST_F(IconSearch, RateLimitHoldsTheApiBack) {
  struct Case {
    std::string name;
    int status;
    httplib::Headers headers;
    std::uint64_t retry_at;
  };
  const std::uint64_t hour = start + 3600;
  // A wait starts on 403, on 429, or when 10 or fewer requests remain. It lasts until the stated
  // reset, taken as given even when it lies in the past like 77, or for 60 seconds when the reset
  // is absent or not a number. "+10" reads as 10, while "abc", "+" and "-1" count as no statement
  // and start no wait.
  const Case cases[] = {
      {"403 with a reset", 403, {{"x-ratelimit-reset", std::to_string(hour)}}, hour},
      {"429 without a reset", 429, {}, start + 60},
      {"remaining +10", 200, {{"x-ratelimit-remaining", "+10"}, {"x-ratelimit-reset", "77"}}, 77},
      {"remaining 10 and a bad reset",
       200,
       {{"x-ratelimit-remaining", "10"}, {"x-ratelimit-reset", "soon"}},
       start + 60},
      {"remaining 11", 200, {{"x-ratelimit-remaining", "11"}}, 0},
      {"remaining abc", 200, {{"x-ratelimit-remaining", "abc"}}, 0},
      {"remaining +", 200, {{"x-ratelimit-remaining", "+"}}, 0},
      {"remaining -1", 200, {{"x-ratelimit-remaining", "-1"}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the wait left by the previous case would keep the next listing from being
    // requested and its headers would not be seen.
    state.retry_at = 0;
    const std::string repo = "acme/limit";
    files(repo);
    put(repo, "logo.png", picture());
    listing(repo, false, c.status, c.headers);
    // The picture is found in every case, because logo.png is in the listing and among the fixed
    // paths. The limit delays the API, not the search.
    EXPECT_TRUE(search(repo));
    EXPECT_EQ(state.retry_at.load(), c.retry_at);
  }

  // While the wait lasts no listing is sent: the README, then straight to the fixed paths.
  state.retry_at = hour;
  const std::size_t before = listings();
  EXPECT_TRUE(search("acme/limit"));
  EXPECT_EQ(listings(), before);
  // The wait is over at the very second it names: with `now` equal to `retry_at` the listing is
  // asked for again.
  now = static_cast<std::int64_t>(hour);
  EXPECT_TRUE(search("acme/limit"));
  EXPECT_EQ(listings(), before + 1);
}

TEST_F(IconSearch, RefusedAnswers) {
  files("acme/site");
  put("acme/site", "README.md", "(logo.png)");
  // A redirect to another picture is refused even though it is followed.
  put("acme/site", "logo.png", picture());
  put("acme/site", "elsewhere.png", picture());
  listing("acme/site");
  host.route(raw + "acme/site/HEAD/logo.png", [](const httplib::Request&, httplib::Response& r) {
    r.status = 302;
    r.set_header("Location", "https://raw.githubusercontent.com/acme/site/HEAD/elsewhere.png");
  });
  EXPECT_FALSE(search("acme/site"));
  // The last request is the redirect's target, so the refusal came after following it and not from
  // the 302 itself.
  EXPECT_EQ(seen("raw.githubusercontent.com").back(), "/acme/site/HEAD/elsewhere.png");

  // A body that breaks off.
  host.route(raw + "acme/site/HEAD/logo.png", host.stall_after(200, picture().substr(0, 40), 9000));
  // Shortened so that the stalled answer is given up quickly; the 40 bytes that arrived are not
  // taken for a picture.
  state.request_limit = 300ms;
  EXPECT_FALSE(search("acme/site"));
}

TEST_F(IconSearch, FourSearchesAtOnce) {
  fakes::Gate gate;
  for (int i = 0; i < 5; ++i) {
    const std::string repo = "acme/r" + std::to_string(i);
    files(repo);
    put(repo, "logo.png", picture());
    // This route takes the README away from the served folder and holds each answer until the gate
    // opens. Every search that has a slot is therefore caught at its first request.
    host.route(raw + repo + "/HEAD/README.md",
               gate.hold([](const httplib::Request&, httplib::Response& r) {
                 r.set_content("(logo.png)", "text/plain");
               }));
  }
  std::vector<std::thread> searches;
  std::atomic<int> found{0};
  for (int i = 0; i < 5; ++i) {
    // `i` is copied because the loop changes it while the threads run. `found` is atomic because
    // several of them may add to it at once.
    searches.emplace_back([&, i] {
      if (search("acme/r" + std::to_string(i))) ++found;
    });
  }
  ASSERT_TRUE(gate.wait_for(4));
  // Gives the fifth search time to arrive if nothing held it back. The two checks below then find
  // it waiting for a slot, with four requests at the gate.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(gate.arrived(), 4u);
  EXPECT_EQ(state.slots.waiters(), 1u);
  gate.open();
  for (auto& thread : searches) thread.join();
  EXPECT_EQ(found.load(), 5);
  // Five arrivals in total: the waiting search got a freed slot and each README was requested
  // once.
  EXPECT_EQ(gate.arrived(), 5u);

  // A stopped call gives its waiting searches nothing.
  stop.request_stop();
  EXPECT_FALSE(search("acme/r0"));
}

TEST_F(IconSearch, FixedPathStepStopsAtItsLimit) {
  files("acme/slow");
  // The listing is cut and holds no files, and there is no README, so the search goes on to the
  // fixed paths at once.
  listing("acme/slow", true);
  host.route(raw + "acme/slow/HEAD/src-tauri/icons/icon.png", host.silent());
  state.fixed_paths_limit = 400ms;
  const auto began = std::chrono::steady_clock::now();
  EXPECT_FALSE(search("acme/slow"));
  const auto took = std::chrono::steady_clock::now() - began;
  // The lower bound shows that the limit was really waited out, and the upper one leaves slow
  // machines some room while still catching a search that waits much longer.
  EXPECT_LT(took, 3s);
  EXPECT_GE(took, 400ms);
  const auto targets = seen("raw.githubusercontent.com");
  EXPECT_EQ(targets.back(), "/acme/slow/HEAD/src-tauri/icons/icon.png")
      << "no fixed path after the limit";
}

}  // namespace
