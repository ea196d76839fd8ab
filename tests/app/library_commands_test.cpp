/*
 * Checks favourites, setup lists and the opening of the services against real library files.
 * Command tests send JSON text through `run` to the dispatcher and compare the complete answer, so
 * key order, ids and error sentences all count. The steps of a test share one core and build on
 * the rows left by earlier steps, so their order matters. The opening tests prepare a folder or
 * database themselves, let go of it, and then look at what start-up made of it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/dispatch.h"
#include "fixture.h"
#include "store/lock.h"
#include "support/files.h"

namespace {

json::Value parse(const std::string& text) {
  // Text that does not parse is recorded as a failure and replaced by null, so the test carries on
  // and shows its later results too.
  auto value = json::parse(text);
  EXPECT_TRUE(value.ok()) << text;
  return value.ok() ? *value : json::Value();
}

// Runs a command and answers its JSON text, or "error: " and its sentence.
std::string run(apptest::Core& core, std::string_view name, const std::string& args) {
  auto answer = app::dispatch(core.services, name, parse(args));
  return answer.ok() ? *answer : "error: " + answer.error();
}

TEST(Favorite, SavesListedProjectsAndCatalogAppsOnly) {
  apptest::Core core;
  // Each successful answer is the whole saved list, newest first. Saving `acme/Rocket` again does
  // not move it to the front, removing a name that was never saved changes nothing, and
  // `ACME/rocket` is refused because the letter case has to match.
  const struct {
    std::string args, answer;
  } steps[] = {
      {R"({"repo":"acme/Rocket","saved":true})", R"(["acme/Rocket"])"},
      {R"({"repo":"listed/Project","saved":true})", R"(["listed/Project","acme/Rocket"])"},
      {R"({"repo":"acme/Rocket","saved":true})", R"(["listed/Project","acme/Rocket"])"},
      {R"({"repo":"ACME/rocket","saved":true})", "error: 目录中没有该项目"},
      {R"({"repo":"someone/else","saved":true})", "error: 目录中没有该项目"},
      {R"({"repo":"never/saved","saved":false})", R"(["listed/Project","acme/Rocket"])"},
      {R"({"repo":"listed/Project","saved":false})", R"(["acme/Rocket"])"},
      {R"({"repo":"acme/Rocket","saved":"no"})",
       "error: invalid args `saved` for command `favorite`: invalid type: string, expected a "
       "boolean"},
  };
  for (const auto& step : steps)
    EXPECT_EQ(run(core, "favorite", step.args), step.answer) << step.args;
}

TEST(SetupLists, SaveRenameListAndDelete) {
  apptest::Core core;
  EXPECT_EQ(run(core, "get_setup_lists", "{}"), "[]");
  // The name loses its outer spaces, and `A/B` is dropped as a repeat of `a/b`: repositories are
  // compared without regard to case and the first spelling stays.
  EXPECT_EQ(
      run(core, "save_setup_list", R"({"id":null,"name":"  装机  ","repos":["a/b","A/B","c/d"]})"),
      R"({"id":1,"name":"装机","repos":["a/b","c/d"]})");
  // A missing `id` means the same as null: a new list is created.
  EXPECT_EQ(run(core, "save_setup_list", R"({"name":"Work","repos":[]})"),
            R"({"id":2,"name":"Work","repos":[]})");
  // Names are compared without regard to case, so `work` collides with `Work`.
  EXPECT_EQ(run(core, "save_setup_list", R"({"id":null,"name":"work","repos":[]})"),
            "error: 已有同名清单，请换个名称");
  // A list does not collide with itself, so changing only the case of its own name is allowed. The
  // given repositories replace the old ones entirely.
  EXPECT_EQ(run(core, "save_setup_list", R"({"id":2,"name":"WORK","repos":["x/y"]})"),
            R"({"id":2,"name":"WORK","repos":["x/y"]})");
  EXPECT_EQ(
      run(core, "get_setup_lists", "{}"),
      R"([{"id":1,"name":"装机","repos":["a/b","c/d"]},{"id":2,"name":"WORK","repos":["x/y"]}])");
  EXPECT_EQ(run(core, "delete_setup_list", R"({"id":1})"), "null");
  EXPECT_EQ(run(core, "delete_setup_list", R"({"id":1})"), "error: 清单已不存在");
  // Saving under the id of a deleted list is refused; it does not bring the list back.
  EXPECT_EQ(run(core, "save_setup_list", R"({"id":1,"name":"装机","repos":[]})"),
            "error: 清单已不存在");
  EXPECT_EQ(run(core, "delete_setup_list", R"({"id":"2"})"),
            "error: invalid args `id` for command `delete_setup_list`: invalid type: string, "
            "expected a signed 64-bit integer");
  // The refused calls above left the remaining list as it was.
  EXPECT_EQ(run(core, "get_setup_lists", "{}"), R"([{"id":2,"name":"WORK","repos":["x/y"]}])");
}

TEST(SetupLists, ExportWritesIntoTheCurrentDownloadFolder) {
  apptest::Core core;
  ASSERT_EQ(run(core, "save_setup_list", R"({"name":"开发工具","repos":["a/b"]})"),
            R"({"id":1,"name":"开发工具","repos":["a/b"]})");

  // The default folder does not exist yet; the export creates it.
  const auto first = core.downloads / "Tavelo-开发工具.json";
  // The answer is the path as a JSON string, so the expectation goes through `json::write` to get
  // the same escaping.
  EXPECT_EQ(run(core, "export_setup_list", R"({"id":1})"),
            json::write(json::Value(first.string())));
  // The exact text is part of the check: two-space indentation, keys in alphabetical order and no
  // line break at the end.
  EXPECT_EQ(testkit::read_file(first),
            "{\n  \"format\": \"tavelo-setup\",\n  \"name\": \"开发工具\",\n  \"repos\": [\n    "
            "\"a/b\"\n  ],\n  \"version\": 1\n}");

  // After the folder is changed, exports go to the stored folder.
  const auto chosen = core.folder / "chosen";
  {
    // The block gives the lock back before the next command, which has to read the storage itself.
    auto storage = lock_storage(core.services->storage);
    ASSERT_TRUE(storage.ok());
    ASSERT_TRUE((*storage)->set_download_directory(chosen.string()).ok());
  }
  EXPECT_EQ(run(core, "export_setup_list", R"({"id":1})"),
            json::write(json::Value((chosen / "Tavelo-开发工具.json").string())));

  // A list deleted a moment before answers that it is gone and writes nothing.
  ASSERT_EQ(run(core, "delete_setup_list", R"({"id":1})"), "null");
  EXPECT_EQ(run(core, "export_setup_list", R"({"id":1})"), "error: 清单已不存在");
  // The count covers the one successful export into this folder; a second file would mean that the
  // refused export had written something.
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(chosen)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

// A folder whose bytes are not UTF-8 answers the written path as lossy text, once per export.
TEST(SetupLists, ExportIntoAFolderThatIsNotTextAnswersItsLossyPath) {
  apptest::Core core;
  ASSERT_EQ(run(core, "save_setup_list", R"({"name":"工具","repos":["a/b"]})"),
            R"({"id":1,"name":"工具","repos":["a/b"]})");
  // E2 82 opens a three-byte UTF-8 sequence that the letter `l` cuts short, so the folder name is
  // not valid text.
  const auto odd = core.folder / "Down\xE2\x82loads";
  {
    auto storage = lock_storage(core.services->storage);
    ASSERT_TRUE(storage.ok());
    ASSERT_TRUE((*storage)->set_download_directory(odd.string()).ok());
  }
  // The two stray bytes become a single replacement character, not one each.
  const auto spelled = (core.folder / "Down\uFFFDloads").string();
  EXPECT_EQ(run(core, "export_setup_list", R"({"id":1})"),
            json::write(json::Value(spelled + "/Tavelo-工具.json")));
  // The name is already taken by the first export, so the second file gets ` (1)` and the first is
  // not overwritten.
  EXPECT_EQ(run(core, "export_setup_list", R"({"id":1})"),
            json::write(json::Value(spelled + "/Tavelo-工具 (1).json")));
  std::size_t files = 0;
  // The real folder, with its raw bytes, is listed here: both files went there and not into a
  // folder with the replaced spelling.
  for (const auto& entry : std::filesystem::directory_iterator(odd)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2u);
}

TEST(Services, DownloadDirectoryIsTheStoredFolderElseTheDefault) {
  apptest::Core core;
  auto folder = core.services->download_directory();
  ASSERT_TRUE(folder.ok());
  EXPECT_EQ(*folder, core.downloads);
  {
    auto storage = lock_storage(core.services->storage);
    ASSERT_TRUE(storage.ok());
    // The stored folder does not exist, and it is still answered as it stands, with no return to
    // the default.
    ASSERT_TRUE((*storage)->set_download_directory("/no/longer/there").ok());
  }
  folder = core.services->download_directory();
  ASSERT_TRUE(folder.ok());
  EXPECT_EQ(*folder, std::filesystem::path("/no/longer/there"));
}

TEST(Services, OpeningFailsWithTheDatabasesOwnText) {
  testkit::TempDir folder;
  // A directory in the place of the database file makes opening it fail.
  std::filesystem::create_directory(folder / "library.db");
  fixtures::LibraryData data;
  auto opened = app::Services::open(folder / "library.db", folder / "Downloads" / "Tavelo",
                                    data.builtin(), app::Host{});
  ASSERT_FALSE(opened.ok());
  EXPECT_FALSE(opened.error().empty());
}

TEST(Services, AClientThatCannotBeBuiltEndsStartUpAfterTheLibraryWasRepaired) {
  testkit::TempDir folder;
  fixtures::LibraryData data;
  const auto database = folder / "library.db";
  {
    // A transfer that an earlier run left downloading.
    auto storage = Storage::open_file(database, data.builtin());
    ASSERT_TRUE(storage.ok()) << storage.error();
    // This transfer has neither a digest nor a pinned version, and no partial file is written for
    // it. That is why the repair ends in `failed` here, while the next test ends in `paused`.
    auto transfer = storage->add_transfer("acme/Rocket", "Rocket.dmg", 10, std::nullopt);
    ASSERT_TRUE(transfer.ok()) << transfer.error();
    transfer->status = "downloading";
    ASSERT_TRUE(storage->update(*transfer, std::nullopt).ok());
  }
  app::Host host;
  // The certificate file does not exist, so the network client cannot be built although the
  // library itself opens.
  host.network.extra_ca_file = folder / "missing-ca.pem";
  auto opened = app::Services::open(database, folder / "Downloads" / "Tavelo", data.builtin(),
                                    std::move(host));
  ASSERT_FALSE(opened.ok());
  EXPECT_FALSE(opened.error().empty());

  // Read the row without opening the library again, which would repair it by itself.
  auto connection = db::Connection::open(database.string());
  ASSERT_TRUE(connection.ok());
  auto row = connection->prepare("SELECT status,message FROM transfers");
  ASSERT_TRUE(row.ok());
  auto stepped = row->step();
  ASSERT_TRUE(stepped.ok() && *stepped);
  // Start-up failed as a whole, but the repair had already been written: the library is put in
  // order before the client is built.
  EXPECT_EQ(*row->text(0), "failed");
  EXPECT_EQ(*row->text(1), "上次下载已中断，请重试");
}

TEST(Services, OpeningReReadsTheSavedBytesOfInterruptedTransfers) {
  testkit::TempDir folder;
  fixtures::LibraryData data;
  const auto database = folder / "library.db";
  const auto downloads = folder / "Downloads" / "Tavelo";
  // The digest only needs the right form, 64 hexadecimal digits; no finished file is compared with
  // it here.
  const std::string digest = "sha256:" + std::string(64, 'a');
  std::int64_t id = 0;
  {
    // A transfer that an earlier run left downloading, with 4 bytes in its partial file.
    auto storage = Storage::open_file(database, data.builtin());
    ASSERT_TRUE(storage.ok()) << storage.error();
    auto transfer = storage->add_transfer("acme/Rocket", "Rocket.dmg", 10, digest);
    ASSERT_TRUE(transfer.ok()) << transfer.error();
    // Pinning the version and digest gives the interrupted transfer something to resume against.
    ASSERT_TRUE(storage->pin(*transfer, "v1", digest, false).ok());
    transfer->status = "downloading";
    ASSERT_TRUE(storage->update(*transfer, std::nullopt).ok());
    id = transfer->id;
    std::filesystem::create_directories(downloads);
    // The partial file is found through the transfer's token. The unnamed stream closes with this
    // statement, so all 4 bytes are on disk before the services open.
    std::ofstream(downloads / (".tavelo-" + transfer->token + ".part")) << "1234";
  }
  auto opened = app::Services::open(database, downloads, data.builtin(), app::Host{});
  ASSERT_TRUE(opened.ok()) << opened.error();
  auto storage = lock_storage((*opened)->storage);
  ASSERT_TRUE(storage.ok());
  auto transfer = (*storage)->transfer(id);
  ASSERT_TRUE(transfer.ok()) << transfer.error();
  EXPECT_EQ(transfer->status, "paused");
  EXPECT_EQ(transfer->message, "上次下载已中断");
  // The test never sets `done`, so the 4 comes from the size of the partial file.
  EXPECT_EQ(transfer->done, 4u);
}

}  // namespace
