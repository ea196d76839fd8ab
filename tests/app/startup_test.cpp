/*
 * Checks the single answer from which the window is filled at start: catalog, charts, monthly
 * issues, favourites, transfers and facts about the machine. Most tests build a core on a fresh
 * library, change the storage under its lock, release it, and then dispatch "startup" and compare
 * keys, values or whole texts. The lock has to be released first because the command takes the
 * same storage. The last test holds the answer, whose catalog is spliced in as ready-made text,
 * against one written from a parsed tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "download/macos_casks.h"
#include "fixture.h"
#include "monthly/builtin.h"
#include "store/lock.h"

namespace {

// Failures are reported with EXPECT because ASSERT cannot be used in a function that returns a
// value; the caller then gets an empty value. The ordered parse keeps the keys as they were
// written, which the comparisons of key lists rely on.
json::Ordered startup(apptest::Core& core) {
  auto answer = app::dispatch(core.services, "startup", json::Value::object());
  EXPECT_TRUE(answer.ok()) << answer.error();
  if (!answer.ok()) return {};
  auto parsed = json::parse_ordered(*answer);
  EXPECT_TRUE(parsed.ok());
  return parsed.ok() ? *parsed : json::Ordered();
}

std::vector<std::string> keys(const json::Ordered& object) {
  std::vector<std::string> out;
  for (const auto& item : object.items()) out.push_back(item.key());
  return out;
}

TEST(Startup, FreshLibraryAnswersTheBuiltInCatalogAndEmptyLists) {
  apptest::Core core;
  const auto payload = startup(core);
  // The keys are compared as a list, so their order is part of the expected answer, here and in
  // the nested objects.
  EXPECT_EQ(keys(payload), (std::vector<std::string>{"catalog", "charts", "monthly", "saved",
                                                     "history", "machine"}));

  const auto& catalog = payload["catalog"];
  EXPECT_EQ(keys(catalog), (std::vector<std::string>{"generatedAt", "apps", "platforms"}));
  EXPECT_EQ(catalog["generatedAt"], "2025-06-01T08:30:00.000Z");
  ASSERT_EQ(catalog["apps"].size(), 1u);
  EXPECT_EQ(catalog["apps"][0]["fullName"], "acme/Rocket");
  EXPECT_EQ(catalog["platforms"]["winonly/Tool"], json::Ordered::array({"windows"}));

  EXPECT_EQ(json::write(payload["charts"]), R"({"entries":{},"checked":0,"next":0,"warning":""})");
  // A library that has never fetched the monthly list answers with the built-in issues, and
  // checked stays 0.
  EXPECT_EQ(json::write(payload["monthly"]), json::write(monthly::to_json(monthly::builtin())));
  EXPECT_EQ(payload["monthly"]["checked"], 0);
  EXPECT_FALSE(payload["monthly"]["issues"].empty());
  EXPECT_EQ(payload["saved"], json::Ordered::array());
  EXPECT_EQ(payload["history"], json::Ordered::array());

  const auto& machine = payload["machine"];
  EXPECT_EQ(keys(machine), (std::vector<std::string>{"platform", "arch", "packages", "directory",
                                                     "defaultDirectory"}));
  EXPECT_EQ(machine["platform"], "macos");
  EXPECT_EQ(machine["arch"], "x64");
  // No Homebrew is installed for this core, so the cask table is left out and an empty object
  // takes its place.
  EXPECT_EQ(machine["packages"], json::Ordered::object());
  EXPECT_EQ(machine["directory"], core.downloads.string());
  EXPECT_EQ(machine["defaultDirectory"], core.downloads.string());
  // The default folder is only a path at start.
  EXPECT_FALSE(std::filesystem::exists(core.downloads));
}

TEST(Startup, ReflectsFavouritesTransfersAndTheChosenFolder) {
  apptest::Core core;
  {
    // The block ends before startup is called, so the command can lock the storage again.
    auto storage = lock_storage(core.services->storage);
    ASSERT_TRUE(storage.ok());
    ASSERT_TRUE((*storage)->favorite("acme/Rocket", true).ok());
    ASSERT_TRUE((*storage)->favorite("listed/Project", true).ok());
    ASSERT_TRUE((*storage)->set_download_directory("/elsewhere/gone").ok());
    auto transfer = (*storage)->add_transfer("acme/Rocket", "Rocket.dmg", 1024, std::nullopt);
    ASSERT_TRUE(transfer.ok()) << transfer.error();
    ASSERT_TRUE((*storage)->pin(*transfer, "v1", std::nullopt, false).ok());
  }
  const auto payload = startup(core);
  // The favourite saved last comes first: listed/Project was added after acme/Rocket.
  EXPECT_EQ(payload["saved"], json::Ordered::array({"listed/Project", "acme/Rocket"}));
  ASSERT_EQ(payload["history"].size(), 1u);
  const auto& record = payload["history"][0];
  EXPECT_EQ(keys(record), (std::vector<std::string>{"id", "repo", "name", "size", "done", "status",
                                                    "message", "created", "digest", "tag",
                                                    "expected", "mirror", "attempt"}));
  EXPECT_EQ(record["tag"], "v1");
  EXPECT_EQ(record["attempt"], 1);
  // A chosen folder is given back as stored, even though it need not exist; the default folder is
  // reported beside it unchanged.
  EXPECT_EQ(payload["machine"]["directory"], "/elsewhere/gone");
  EXPECT_EQ(payload["machine"]["defaultDirectory"], core.downloads.string());
}

TEST(Startup, ListsTheCaskTableOnlyWithHomebrewAtTheArchitecturesPath) {
  apptest::Core apple_silicon("1");
  // Homebrew at the Intel path does not count on Apple silicon, and the reverse is tried below.
  // The same core answers differently once the right path is filled, so the search is made anew
  // for each startup.
  apple_silicon.install_homebrew(apple_silicon.brew_x64);
  auto payload = startup(apple_silicon);
  EXPECT_EQ(payload["machine"]["arch"], "ARM64");
  EXPECT_EQ(payload["machine"]["packages"], json::Ordered::object());

  apple_silicon.install_homebrew(apple_silicon.brew_arm64);
  payload = startup(apple_silicon);
  const auto& packages = payload["machine"]["packages"];
  ASSERT_EQ(packages.size(), macos::casks().size());
  EXPECT_EQ(packages["iina/iina"], "iina");
  EXPECT_EQ(packages["utmapp/UTM"], "utm");
  // Keys in byte order: upper-case names before lower-case ones.
  const auto names = keys(packages);
  // Strings are compared byte by byte, so "Automattic/harper" comes before "iina/iina": A is 65
  // and i is 105.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(names.front(), "Automattic/harper");

  apptest::Core intel("0");
  intel.install_homebrew(intel.brew_arm64);
  payload = startup(intel);
  EXPECT_EQ(payload["machine"]["arch"], "x64");
  EXPECT_EQ(payload["machine"]["packages"], json::Ordered::object());
  intel.install_homebrew(intel.brew_x64);
  EXPECT_EQ(startup(intel)["machine"]["packages"].size(), macos::casks().size());
}

TEST(Startup, ACorruptStoredMonthlyListGivesTheBuiltInIssues) {
  apptest::Core core;
  {
    auto storage = lock_storage(core.services->storage);
    ASSERT_TRUE(storage.ok());
    // The payload breaks off inside the issues array and cannot be parsed. That must not fail the
    // whole startup: the built-in list steps in, and the stored checked value of 5 is dropped with
    // the rest.
    ASSERT_TRUE(
        (*storage)
            ->connection
            .execute_batch("INSERT INTO cache(id,payload) VALUES(3,'{\"checked\":5,\"issues\":[')")
            .ok());
  }
  const auto payload = startup(core);
  EXPECT_EQ(json::write(payload["monthly"]), json::write(monthly::to_json(monthly::builtin())));
}

TEST(Startup, PoisonedStorageAnswersDataUnavailable) {
  apptest::Core core;
  // A poisoned storage refuses its lock. Reading commands, a writing one and the direct call for
  // the folder must all turn that into the same message.
  core.services->storage.poison();
  const std::string commands[] = {"startup", "get_setup_lists"};
  for (const auto& name : commands) {
    auto answer = app::dispatch(core.services, name, json::Value::object());
    ASSERT_FALSE(answer.ok()) << name;
    EXPECT_EQ(answer.error(), "数据暂时不可用");
  }
  auto saved = app::dispatch(core.services, "favorite",
                             json::Value{{"repo", "acme/Rocket"}, {"saved", true}});
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "数据暂时不可用");
  auto folder = core.services->download_directory();
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(), "数据暂时不可用");
}

TEST(Startup, WritesFoldersThatAreNotTextWithReplacements) {
  apptest::Core core;
  // The byte FF is never valid in UTF-8 and JSON must be text, so it is written as U+FFFD. The
  // second state has its own database, because the library of the first core is still in use.
  auto odd = app::Services::open(core.folder / "other.db", core.folder / "Down\xFFloads",
                                 core.data.builtin(), app::Host{});
  ASSERT_TRUE(odd.ok()) << odd.error();
  core.services = *odd;
  const auto payload = startup(core);
  EXPECT_EQ(payload["machine"]["defaultDirectory"], (core.folder / "Down\uFFFDloads").string());
  EXPECT_EQ(payload["machine"]["directory"], (core.folder / "Down\uFFFDloads").string());
}

}  // namespace

// The answer as the program first wrote it: the working catalog written, read back as a tree,
// and the whole payload written again. The answer spliced from the kept text must equal it
// byte for byte.
std::string tree_answer(const std::string& answer, const Catalog& catalog) {
  // The catalog is taken from the object and not from the answer, so a wrong splice cannot confirm
  // itself. "unreadable" is no JSON, so a failed step can never equal a real answer.
  auto payload = json::parse_ordered(answer);
  auto text = catalog.to_json();
  if (!payload.ok() || !text.ok()) return "unreadable";
  auto tree = json::parse_ordered(*text);
  if (!tree.ok()) return "unreadable";
  (*payload)["catalog"] = std::move(*tree);
  return json::write(*payload);
}

TEST(Startup, TheSplicedAnswerKeepsEveryByteOfTheWrittenTree) {
  const auto& shipped = catalog::builtin();
  fixtures::LibraryData full{std::string(shipped.main), std::string(shipped.windows),
                             std::string(shipped.github), std::string(shipped.practical),
                             std::string(shipped.projects)};
  // The date lies far ahead, so this catalog is newer than the shipped one in each of the cases.
  const std::string synced = fixtures::catalog_text(
      {fixtures::app("acme", "Rocket"), fixtures::app("acme", "Comet", {"macos", "windows"})},
      "2099-01-01T00:00:00.000Z");
  struct Case {
    const char* name;
    fixtures::LibraryData data;
  };
  // The prepared case differs from the shipped one only in windows_names and working, so both ways
  // of building the working catalog are compared with the tree.
  fixtures::LibraryData prepared = full;
  prepared.windows_names = shipped.windows_names;
  prepared.working = shipped.working;
  for (const Case& c :
       {Case{"small data", {}}, Case{"shipped data", full}, Case{"prepared data", prepared}}) {
    SCOPED_TRACE(c.name);
    apptest::Core core("1", {}, {}, c.data);
    // The command has to finish before the storage is locked here, since it takes that lock
    // itself. The catalog is returned by value and stays usable after the lock is gone.
    const auto answer_now = [&] {
      auto answer = app::dispatch(core.services, "startup", json::Value::object());
      EXPECT_TRUE(answer.ok()) << answer.error();
      auto storage = lock_storage(core.services->storage);
      return std::pair(answer.ok() ? *answer : std::string(), (*storage)->catalog());
    };
    const auto [fresh, fresh_catalog] = answer_now();
    EXPECT_EQ(fresh, tree_answer(fresh, fresh_catalog));

    {
      // The changes touch the catalog and the parts written around it. The quotes in the folder
      // name test the escaping outside the spliced text.
      auto storage = lock_storage(core.services->storage);
      ASSERT_TRUE(storage.ok());
      auto saved = (*storage)->save_catalog(synced, c.data.builtin());
      ASSERT_TRUE(saved.ok()) << saved.error();
      ASSERT_TRUE((*storage)->favorite("acme/Rocket", true).ok());
      ASSERT_TRUE((*storage)->set_download_directory("/elsewhere/\"quoted\"").ok());
      auto transfer = (*storage)->add_transfer("acme/Rocket", "Rocket.dmg", 1024, std::nullopt);
      ASSERT_TRUE(transfer.ok()) << transfer.error();
    }
    const auto [used, used_catalog] = answer_now();
    EXPECT_EQ(used, tree_answer(used, used_catalog));
    // Equality alone would also hold if both sides showed the old catalog; finding acme/Comet
    // proves that the synced one was used.
    EXPECT_NE(used.find("acme/Comet"), std::string::npos);
    EXPECT_NE(used.find("/elsewhere/\\\"quoted\\\""), std::string::npos);
  }
}
