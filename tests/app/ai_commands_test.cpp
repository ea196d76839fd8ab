/*
 * Drives the translation and AI commands through the command layer, from JSON arguments to the
 * answered text or "error: " sentence. AiCore couples an application core with a fake host and
 * writes source texts and approvals directly into its services. The tests change that state
 * before, during and after a request to show what is checked twice, what is stored and what is
 * sent. A Gate holds an answer back while another thread runs the command, which makes the order
 * of events certain.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "fakes/answers.h"
#include "fakes/chat.h"
#include "fakes/code_host_api.h"
#include "fakes/fake_host.h"
#include "fakes/gate.h"
#include "fixture.h"
#include "net/endpoints.h"
#include "project/notes_revision.h"
#include "store/fixtures/library.h"
#include "store/translation_keys.h"

namespace {

using namespace std::chrono_literals;

const std::string service_address = Endpoints{}.translation;
constexpr const char* changed = "error: 原文已更新，请重新打开详情后翻译";
// The ranges used below are offsets into this text with the end left out. 0 to 6 is "Rocket"; the
// second paragraph begins at 23, so 23 to 30 is "It is f".
constexpr const char* text = "Rocket launches apps.\n\nIt is fast and small.";

fakes::Handler translating() {
  return fakes::translation_service([](const std::string& source) { return "译" + source; });
}

// A core whose translation service and AI providers are loopback fakes.
struct AiCore {
  // Declared first because the core takes its network settings from it. The core is destroyed
  // first and so never outlives the host.
  fakes::FakeHost fake;
  apptest::Core core{"0", fake.net_config()};

  void store_readme(const std::string& key, const std::string& body) {
    // Takes the lock the commands use and keeps it until the helper returns, so it must not be
    // called by a thread that already holds it.
    auto storage = core.services->storage.lock();
    auto statement = (*storage)->connection.prepare(
        "INSERT OR REPLACE INTO readmes(repo,body,path,clipped,stamp) "
        "VALUES(?1,?2,'README.md',0,unixepoch())");
    ASSERT_TRUE(statement);
    ASSERT_TRUE(
        statement->bind(1, std::string_view(key)).bind(2, std::string_view(body)).execute());
  }
  std::string stored(const std::string& key) {
    auto storage = core.services->storage.lock();
    auto statement =
        (*storage)->connection.prepare("SELECT translations FROM readme_zh WHERE repo=?1");
    if (!statement) return "?";
    statement->bind(1, std::string_view(key));
    auto row = statement->step();
    if (!row || !*row) return "<none>";
    return statement->text(0).value();
  }
  std::string translate_readme(const std::string& key, const std::string& revision,
                               const std::string& ranges = "[[0,6],[23,30]]") {
    // The arguments are joined without escaping, so keys and revisions containing quotes or
    // backslashes would break the JSON.
    return core.run("translate_readme", R"({"repo":")" + key + R"(","revision":")" + revision +
                                            R"(","ranges":)" + ranges + "}");
  }
  void approve(const std::string& repo, const std::string& notes) {
    Release release;
    release.tag = "v2.0.0";
    release.notes = notes;
    // Stamped with the core's own clock, so advancing that clock makes the approval age. The lock
    // lasts until the end of this statement.
    core.services->approved.lock().value()->record(repo, core.clock->now(), release);
  }
};

std::string readme_revision(const std::string& body) {
  // Must name the same path that store_readme writes, or no revision would match.
  return translation::revision(body, "README.md");
}

TEST(TranslateReadme, AnswersAndStoresOnlyTheRequestedKeys) {
  AiCore ai;
  ai.fake.route(service_address, translating());
  ai.store_readme("acme/Rocket", text);
  const std::string revision = readme_revision(text);
  {
    // The braces around this part release the lock before the command runs, which needs the same
    // storage.
    auto storage = ai.core.services->storage.lock();
    ASSERT_TRUE((*storage)->connection.execute_batch(
        "INSERT INTO readme_zh VALUES('acme/Rocket','" + revision +
        "','{\"0:6\":\"火箭\",\"31:35\":\"快\"}')"));
  }
  // Only 23 to 30 is sent, as 0 to 6 is already there. The stored 31 to 35 is left out of the
  // answer but kept in the row below.
  EXPECT_EQ(ai.translate_readme("acme/Rocket", revision), R"({"0:6":"火箭","23:30":"译It is f"})");
  EXPECT_EQ(ai.stored("acme/Rocket"), R"({"0:6":"火箭","23:30":"译It is f","31:35":"快"})");
  ASSERT_EQ(ai.fake.requests().size(), 1u);

  // All cached: no request, the row rewritten unchanged.
  EXPECT_EQ(ai.translate_readme("acme/Rocket", revision, "[[31,35]]"), R"({"31:35":"快"})");
  EXPECT_EQ(ai.fake.requests().size(), 1u);
}

TEST(TranslateReadme, PublicKeysSkipTheCatalogAndOtherKeysAreRefused) {
  AiCore ai;
  ai.fake.route(service_address, translating());
  ai.store_readme("public:other/Thing", text);
  ai.store_readme("@monthly/12", text);
  const std::string revision = readme_revision(text);
  EXPECT_EQ(ai.translate_readme("public:other/Thing", revision, "[[0,6]]"),
            R"({"0:6":"译Rocket"})");
  EXPECT_EQ(ai.translate_readme("@monthly/12", revision, "[[0,6]]"), "error: 目录中没有该项目");
  // The second range starts at 3, inside the first, which ends at 6, so the request is refused
  // before it is sent.
  EXPECT_EQ(ai.translate_readme("public:other/Thing", revision, "[[0,6],[3,9]]"),
            "error: 原文的翻译范围无效");
  EXPECT_EQ(ai.translate_readme("public:other/Thing", readme_revision("old"), "[[0,6]]"), changed);
  // Counts the one accepted call; the three refusals did not reach the service.
  EXPECT_EQ(ai.fake.requests().size(), 1u);
  EXPECT_EQ(ai.stored("@monthly/12"), "<none>");
}

TEST(TranslateReadme, AReadmeReplacedDuringTheRequestStoresNothing) {
  AiCore ai;
  fakes::Gate gate(0, 20s);
  ai.fake.route(service_address, gate.hold(translating()));
  ai.store_readme("acme/Rocket", text);
  auto running = std::async(std::launch::async, [&] {
    return ai.translate_readme("acme/Rocket", readme_revision(text));
  });
  // Once the request has arrived, the first revision check is over, so the change below can only
  // be found by the check before saving.
  ASSERT_TRUE(gate.wait_for(1));
  // This needs the storage lock while the request is waiting, so the command must not keep that
  // lock during the network call.
  ai.store_readme("acme/Rocket", std::string(text) + " Now newer.");
  gate.open();
  EXPECT_EQ(running.get(), changed);
  EXPECT_EQ(ai.stored("acme/Rocket"), "<none>");
}

TEST(TranslateReadme, TranslationsGoInTurnAndOthersStillAnswer) {
  AiCore ai;
  fakes::Gate gate(0, 20s);
  // The first call fails at once and must give up its turn, otherwise the later ones would wait
  // forever. The gate then serves every following request.
  ai.fake.route(service_address,
                fakes::in_turn({fakes::chat_error(500, "down"), gate.hold(translating())}));
  ai.store_readme("acme/Rocket", text);
  ai.store_readme("public:other/Thing", text);
  const std::string revision = readme_revision(text);
  EXPECT_EQ(ai.translate_readme("acme/Rocket", revision),
            "error: 翻译服务暂不可用（HTTP 500），请稍后重试");
  EXPECT_EQ(ai.stored("acme/Rocket"), "<none>");

  auto first =
      std::async(std::launch::async, [&] { return ai.translate_readme("acme/Rocket", revision); });
  ASSERT_TRUE(gate.wait_for(1));
  auto second = std::async(std::launch::async, [&] {
    return ai.translate_readme("public:other/Thing", revision, "[[0,6]]");
  });
  // While the first waits on the service, the second waits its turn and the rest answers.
  EXPECT_NE(ai.core.run("startup", "{}").find("\"catalog\""), std::string::npos);
  EXPECT_EQ(ai.core.run("favorite", R"({"repo":"acme/Rocket","saved":true})"),
            R"(["acme/Rocket"])");
  // The second call is still unfinished after 300 ms, and the gate has seen one arrival. It is
  // therefore waiting inside the core and not at the service.
  EXPECT_EQ(second.wait_for(300ms), std::future_status::timeout);
  EXPECT_EQ(gate.arrived(), 1u);
  gate.open();
  EXPECT_EQ(first.get(), R"({"0:6":"译Rocket","23:30":"译It is f"})");
  EXPECT_EQ(second.get(), R"({"0:6":"译Rocket"})");
  // The failed call, the first and the second make three.
  EXPECT_EQ(ai.fake.requests().size(), 3u);
}

TEST(TranslateReadme, APoisonedLibraryAnswersItsSentence) {
  AiCore ai;
  ai.fake.route(service_address, translating());
  ai.store_readme("acme/Rocket", text);
  // Done after storing the text, since the storage can no longer be locked normally from here on.
  // The command must answer with a sentence and send nothing.
  ai.core.services->storage.poison();
  EXPECT_EQ(ai.translate_readme("acme/Rocket", readme_revision(text)), "error: 数据暂时不可用");
  EXPECT_TRUE(ai.fake.requests().empty());
}

TEST(TranslateNotes, NeedsAFreshApprovalBeforeAndAfterTheRequest) {
  AiCore ai;
  fakes::Gate gate(0, 20s);
  ai.fake.route(service_address, gate.hold(translating()));
  const std::string notes = "Fixed the launcher.";
  Release release;
  release.tag = "v2.0.0";
  release.notes = notes;
  // Depends on the tag as well as the notes, so approve() has to record the same two values for
  // the revision to match.
  const std::string revision = translation::notes_revision(release);
  const auto run = [&](const std::string& repo, const std::string& rev) {
    return ai.core.run("translate_notes", R"({"repo":")" + repo + R"(","revision":")" + rev +
                                              R"(","ranges":[[0,5]]})");
  };
  constexpr const char* reopen = "error: 请重新打开软件详情，确认最新版本后再试";

  EXPECT_EQ(run("acme/Rocket", revision), reopen);
  EXPECT_EQ(run("other/Thing", revision), "error: 目录中没有该项目");
  ai.approve("acme/Rocket", notes);
  // Same notes under another tag: the approval is fresh, but the revision belongs to a different
  // release.
  EXPECT_EQ(run("acme/Rocket", translation::revision(notes, "release:v1.0.0")), changed);
  // Makes the approval exactly 900 seconds old, which already counts as expired.
  ai.core.clock->advance(900s);
  EXPECT_EQ(run("acme/Rocket", revision), reopen);
  // Covers the four refusals above, all of which must come before the network call.
  EXPECT_TRUE(ai.fake.requests().empty());

  // Expired while the service answered.
  ai.approve("acme/Rocket", notes);
  auto running = std::async(std::launch::async, [&] { return run("acme/Rocket", revision); });
  ASSERT_TRUE(gate.wait_for(1));
  // The approval was valid when the request left and has expired when the answer comes, so the
  // finished translation is thrown away.
  ai.core.clock->advance(900s);
  gate.open();
  EXPECT_EQ(running.get(), reopen);
  EXPECT_EQ(ai.stored("release:acme/Rocket"), "<none>");

  // Approved again at the advanced time. The gate is open by now, so this call runs straight
  // through and stores under the "release:" key.
  ai.approve("acme/Rocket", notes);
  EXPECT_EQ(run("acme/Rocket", revision), R"({"0:5":"译Fixed"})");
  EXPECT_EQ(ai.stored("release:acme/Rocket"), R"({"0:5":"译Fixed"})");
}

TEST(AskAiCommand, AnswersTheCheckedTextThroughTheCommandLayer) {
  AiCore ai;
  ai.fake.route("https://ai.example/v1/chat/completions",
                fakes::chat(R"({"matches":[{"id":"acme/rocket","reason":"快"}]})"));
  // The search input is JSON text carried as a string, the last of six values that the command
  // reads by position.
  const std::string input = json::write(json::Value{
      {"task", "search"}, {"query", "启动器"}, {"candidates", {{{"id", "acme/Rocket"}}}}});
  const std::string args = json::write(json::Value{
      {"request", json::Value::array({"custom", "https://ai.example/v1/chat/completions", "", "m",
                                      "search", input})}});
  // The model answered "acme/rocket", but the result carries the candidate's own spelling
  // "acme/Rocket". The checked JSON is returned as text, so it is written once more as a JSON
  // string.
  EXPECT_EQ(ai.core.run("ask_ai", args),
            json::write(json::Value(R"({"matches":[{"id":"acme/Rocket","reason":"快"}]})")));
  // rfind with position 0 matches only at the very start, so the rest of the message may vary. An
  // object in place of the array is refused as invalid arguments.
  EXPECT_EQ(
      ai.core.run("ask_ai", R"({"request":{"provider":"x"}})").rfind("error: invalid args", 0), 0u);
}

}  // namespace
