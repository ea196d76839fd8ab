/*
 * Checks the one word that release::catalog_status returns for a repository, using prepared
 * answers from an HTTP test fixture. A readable success passes on the service's own word, a 404
 * becomes the word that missing_status picks from the flag, and the other failures tested end as
 * unknown. Later tests cover a redirect, silence and an empty service address.
 */
#include "project/catalog_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http_fixture.h"
#include "resolve_fixture.h"

namespace {

using testkit::json_type;
using testkit::service_state;

class CatalogStatus : public testkit::HttpTest {};

TEST_F(CatalogStatus, WordsFromTheServiceAnswer) {
  struct Case {
    std::string name;
    fakes::Handler handler;
    bool unlisted_expected;
    std::string expected;
  };
  // With 300 characters this shows that a long word comes back uncut.
  const std::string long_state(300, 'x');
  // The state is passed on letter for letter: Held keeps its capital and an empty state stays an
  // empty string, unlike an empty body, which is unknown. A 201 counts like a 200, but a 403 or
  // 500 is unknown even with a well-formed held in its body. On a 404 the flag decides: true gives
  // unlisted, false gives held.
  const std::vector<Case> cases = {
      {"listed", fakes::answer(200, service_state("listed"), json_type), false, "listed"},
      {"held", fakes::answer(200, service_state("held"), json_type), false, "held"},
      {"Held is another word", fakes::answer(200, service_state("Held"), json_type), true, "Held"},
      {"any own word", fakes::answer(200, service_state("审核中"), json_type), true, "审核中"},
      {"long word", fakes::answer(200, service_state(long_state), json_type), true, long_state},
      {"empty word", fakes::answer(200, service_state(""), json_type), true, ""},
      {"201 counts", fakes::answer(201, service_state("listed"), json_type), true, "listed"},
      {"unlisted expected", fakes::answer(404, "Not Found"), true, "unlisted"},
      {"unlisted unexpected", fakes::answer(404, "Not Found"), false, "held"},
      {"state not text", fakes::answer(200, R"({"security":{"state":1}})", json_type), false,
       "unknown"},
      {"security not object", fakes::answer(200, R"({"security":"held"})", json_type), false,
       "unknown"},
      {"state at top", fakes::answer(200, R"({"state":"held"})", json_type), false, "unknown"},
      {"not JSON", fakes::answer(200, "<html>held</html>"), false, "unknown"},
      {"trailing text", fakes::answer(200, service_state("held") + "x", json_type), false,
       "unknown"},
      {"repeated key", fakes::answer(200, R"({"security":{"state":"a","state":"held"}})"), false,
       "unknown"},
      {"invalid UTF-8", fakes::answer(200, "{\"security\":{\"state\":\"\xff\"}}"), false,
       "unknown"},
      {"body breaks off", fakes::cut_off(200, R"({"security":)", 400), false, "unknown"},
      {"empty 200", fakes::answer(200), false, "unknown"},
      {"500", fakes::answer(500, service_state("held"), json_type), false, "unknown"},
      {"403", fakes::answer(403, service_state("held"), json_type), false, "unknown"},
      {"429", fakes::answer(429), true, "unknown"},
      {"304", fakes::answer(304), false, "unknown"},
      {"redirect elsewhere",
       fakes::redirect(302, "https://elsewhere.example/api/v1/apps/owner/app"), false, "unknown"},
  };
  const net::Client client = shared_client();
  for (const Case& c : cases) {
    https.route("https://catalog.example/api/v1/apps/owner/app", c.handler);
    EXPECT_EQ(release::catalog_status(client, endpoints(), "owner/app", c.unlisted_expected),
              c.expected)
        << c.name;
  }
  // Each case asked once, under the path of the repository as given.
  EXPECT_EQ(requests_for("/api/v1/apps/owner/app"), cases.size());
}

TEST_F(CatalogStatus, FollowsARedirectWithinTheServiceAndKeepsTheNameAsGiven) {
  https.route("https://catalog.example/api/v1/apps/Owner/App.js",
              fakes::redirect(301, "https://www.catalog.example/api/v1/apps/Owner/App.js"));
  // The state comes from this second host, so listed proves that the redirect was followed and
  // that Owner/App.js kept its capitals and its dot.
  https.route("https://www.catalog.example/api/v1/apps/Owner/App.js",
              fakes::answer(200, service_state("listed"), json_type));
  EXPECT_EQ(release::catalog_status(shared_client(), endpoints(), "Owner/App.js", false), "listed");
}

TEST_F(CatalogStatus, NoAnswerIsUnknown) {
  // A server that accepts and never answers within the shared client's read time-out.
  https.route("https://catalog.example/api/v1/apps/owner/app", https.silent());
  // A read time-out of 200 ms keeps the wait for the silent server short.
  const net::Client client = shared_client(std::chrono::milliseconds(200));
  // The flag is true, so treating silence like a 404 would show up as unlisted.
  EXPECT_EQ(release::catalog_status(client, endpoints(), "owner/app", true), "unknown");

  Endpoints unroutable = endpoints();
  unroutable.catalog_service = "https://unrouted.invalid";
  EXPECT_EQ(release::catalog_status(client, unroutable, "owner/app", true), "unknown");
}

TEST_F(CatalogStatus, WithoutAnAddressNothingIsSent) {
  Endpoints none = endpoints();
  none.catalog_service.clear();
  // Both flag values must give unknown: the flag speaks for a 404, and here no request is made.
  for (const bool expected : {true, false}) {
    EXPECT_EQ(release::catalog_status(shared_client(), none, "owner/app", expected), "unknown");
  }
  EXPECT_TRUE(https.requests().empty());
}

// The same two words as in the 404 rows above, checked without a server.
TEST(MissingStatus, ByTheFlag) {
  EXPECT_EQ(release::missing_status(true), "unlisted");
  EXPECT_EQ(release::missing_status(false), "held");
}

}  // namespace
