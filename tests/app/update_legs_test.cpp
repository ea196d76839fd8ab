// The update package's two legs: the code host's release address, then the model hub's
// large-file batch endpoint and object host.

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "fakes/gate.h"
#include "update_fixture.h"

namespace {

// The address is the update mirror from the fixture's endpoints followed by the standard Git LFS
// batch path, so the two have to change together.
const std::string batch_address =
    "https://www.modelscope.cn/tavelo-app/updates.git/info/lfs/objects/batch";

// A download starts at the code host and turns to the hub when that leg fails. Tests choose the
// outcome of each leg by the routes they install before start(), and the count of batch requests
// shows how often the hub was asked for an object address.
class UpdateLegs : public apptest::UpdateTest {
 protected:
  std::string sha = apptest::sha256_of(package);
  std::string object = "https://lfs.modelscope.cn/objects/" + sha;
  // The handlers run on the fake server's threads while the test reads and resets the count, so it
  // has to be atomic.
  std::atomic<int> batches{0};

  void SetUp() override { serve_version("0.6.1"); }

  // The batch endpoint answers each request with `href` and, when given, an Authorization
  // header entry; it checks the request like the hub does.
  void serve_batch(const std::string& href, const json::Value& header = nullptr) {
    // The address and header are captured by value, because the handler is called long after this
    // method has returned.
    https.route(batch_address, [this, href, header](const httplib::Request& request,
                                                    httplib::Response& response) {
      ++batches;
      // The body is compared as text, so member order and spacing count as well as the values. A
      // mismatch is answered with 422, which makes the hub leg fail instead of hiding a malformed
      // request. The count has already gone up by then, so it includes rejected requests.
      const std::string expected =
          R"({"objects":[{"oid":")" + sha + R"(","size":)" + std::to_string(package.size()) +
          R"(}],"operation":"download","ref":{"name":"refs/heads/updates"},"transfers":["basic"]})";
      if (request.method != "POST" ||
          request.get_header_value("Accept") != "application/vnd.git-lfs+json" ||
          request.get_header_value("Content-Type") != "application/vnd.git-lfs+json" ||
          request.body != expected) {
        response.status = 422;
        return;
      }
      json::Value action{{"href", href}};
      if (!header.is_null()) action["header"] = header;
      const json::Value answer{
          {"objects",
           json::Value::array({json::Value{
               {"oid", sha}, {"size", package.size()}, {"actions", {{"download", action}}}}})}};
      response.set_content(json::write(answer), "application/vnd.git-lfs+json");
    });
  }

  // The large-file host demands its Authorization value.
  void serve_object(const std::string& bytes) {
    https.route(object, [bytes](const httplib::Request& request, httplib::Response& response) {
      if (request.get_header_value("Authorization") != "RemoteAuth secret") {
        response.status = 401;
        return;
      }
      response.set_content(bytes, "application/octet-stream");
    });
  }

  json::Value start() { return core.run_json("download_update", R"({"sha256":")" + sha + R"("})"); }
};

// A failed first leg must not fail the transfer. Each case breaks the code host in a different way
// and expects the same result: one batch request and the right file.
TEST_F(UpdateLegs, TheCodeHostsFailuresFallBackToTheHub) {
  struct Case {
    std::string label;
    fakes::Handler github;
  };
  // The dropped answer promises 5,003 bytes and sends 100. The wrong body has the full length, so
  // nothing but its digest reveals it.
  const Case cases[] = {
      {"404", fakes::answer(404, "Not Found")},
      {"dropped", fakes::cut_off(200, package.substr(0, 100), package.size())},
      {"wrong bytes", fakes::file(std::string(package.size(), 'w'))},
  };
  for (const Case& c : cases) {
    batches = 0;
    serve_package("0.6.1", c.github);
    serve_batch(object, {{"Authorization", "RemoteAuth secret"}});
    serve_object(package);
    const json::Value queued = start();
    ASSERT_TRUE(queued.contains("id")) << c.label << queued.dump();
    const std::string id = R"("id":)" + std::to_string(queued["id"].get<std::int64_t>());
    const std::string fallback =
        core.events->wait_for({id, R"("message":"GitHub 下载未完成，正在从魔搭重新下载")"});
    // Progress starts again from zero on the second leg, even after the dropped case has already
    // received bytes.
    EXPECT_NE(fallback.find(R"("done":0)"), std::string::npos) << c.label;
    core.events->wait_for({id, R"("status":"complete")"});
    core.settle();
    EXPECT_EQ(batches, 1) << c.label;
    EXPECT_EQ(testkit::read_file(core.downloads / file_for("0.6.1")), package) << c.label;
    // The file and the transfer are both removed so that the next case starts clean. A file left
    // here could satisfy the next case's comparison without a new download.
    std::filesystem::remove(core.downloads / file_for("0.6.1"));
    EXPECT_EQ(core.run("remove_transfer", "{" + id + "}"), "null");
  }
}

TEST_F(UpdateLegs, ARefusedObjectAsksForANewBatchOnceThenTheBodyJudges) {
  serve_package("0.6.1", fakes::answer(404, ""));
  serve_batch(object, {{"Authorization", "RemoteAuth secret"}});
  int objects = 0;
  https.route(object, [&](const httplib::Request&, httplib::Response& response) {
    // The first request for the object is refused and the next one succeeds. That makes two batch
    // requests in all: the original and one asked for after the 403.
    response.status = ++objects == 1 ? 403 : 200;
    response.set_content(package, "application/octet-stream");
  });
  const json::Value queued = start();
  const std::string id = R"("id":)" + std::to_string(queued["id"].get<std::int64_t>());
  core.events->wait_for({id, R"("status":"complete")"});
  core.settle();
  EXPECT_EQ(batches, 2);

  batches = 0;
  objects = 0;
  std::filesystem::remove(core.downloads / file_for("0.6.1"));
  ASSERT_EQ(core.run("remove_transfer", "{" + id + "}"), "null");
  // Now the object is refused every time. The batch count stops at 2, so a second refusal is not
  // answered with a third batch but ends the transfer with the HTTP status in its message.
  https.route(object, fakes::answer(403, "no"));
  const json::Value again = start();
  const std::string second = R"("id":)" + std::to_string(again["id"].get<std::int64_t>());
  core.events->wait_for({second, R"("status":"failed")", "下载失败（HTTP 403）"});
  EXPECT_EQ(batches, 2);
}

TEST_F(UpdateLegs, AuthorizationGoesOnlyToTheLargeFileHost) {
  serve_package("0.6.1", fakes::answer(404, ""));
  // The large-file host sends the object on to a sibling subdomain.
  const std::string sibling = "https://cdn.modelscope.cn/store/" + sha;
  https.route(object, fakes::redirect(302, sibling));
  // The starting value separates two outcomes: "unset" remains if the sibling host is never asked,
  // while an empty string means that it was asked without the header.
  std::string sent = "unset";
  https.route(sibling, [&](const httplib::Request& request, httplib::Response& response) {
    sent = request.get_header_value("Authorization");
    response.set_content(package, "application/octet-stream");
  });
  serve_batch(object, {{"Authorization", "RemoteAuth secret"}});
  const json::Value queued = start();
  const std::string id = R"("id":)" + std::to_string(queued["id"].get<std::int64_t>());
  core.events->wait_for({id, R"("status":"complete")"});
  core.settle();
  EXPECT_EQ(sent, "") << "the header is dropped at the hop to another host";
  // The header must be missing at the sibling but present at the large-file host, or the test
  // would also pass for a client that never sends it. Each matching request overwrites the flag,
  // so the last one decides.
  bool asked_with_it = false;
  for (const auto& seen : https.requests())
    if (seen.host == "lfs.modelscope.cn")
      asked_with_it = seen.header("Authorization") == "RemoteAuth secret";
  EXPECT_TRUE(asked_with_it);
}

// Here the batch itself names a sibling subdomain and attaches an authorization to it. The
// transfer fails before anything is sent there. The entry's name is in lower case, so it must be
// recognised whatever its case.
TEST_F(UpdateLegs, AnAuthorizationForAnotherSubdomainIsRefused) {
  serve_package("0.6.1", fakes::answer(404, ""));
  serve_batch("https://cdn.modelscope.cn/store/" + sha, {{"authorization", "RemoteAuth secret"}});
  const json::Value queued = start();
  const std::string id = R"("id":)" + std::to_string(queued["id"].get<std::int64_t>());
  core.events->wait_for({id, R"("status":"failed")", "无法读取魔搭安装包，请重新检查更新"});
  EXPECT_EQ(requests_to("cdn.modelscope.cn", "/store/" + sha), 0u);
}

// The batch answer is held back until the gate opens, which happens after the cancelled event has
// arrived. Cancelling therefore has to work while the request is still waiting for its answer.
TEST_F(UpdateLegs, ACancelDuringTheBatchStopsTheAttempt) {
  serve_package("0.6.1", fakes::answer(404, ""));
  fakes::Gate gate;
  https.route(batch_address, gate.hold(fakes::answer(500, "")));
  const json::Value queued = start();
  const std::string id = std::to_string(queued["id"].get<std::int64_t>());
  // Without this wait the cancel could arrive before the batch request and would test an earlier
  // stage.
  ASSERT_TRUE(gate.wait_for(1));
  EXPECT_EQ(core.run("cancel", R"({"id":)" + id + "}"), "null");
  core.events->wait_for({R"("id":)" + id, R"("status":"cancelled")"});
  core.settle();
  gate.open();
  // The download folder must be empty, so a partial file left by the attempt also counts as a
  // failure.
  for (const auto& entry : std::filesystem::directory_iterator(core.downloads))
    ADD_FAILURE() << "left behind: " << entry.path();
}

}  // namespace
