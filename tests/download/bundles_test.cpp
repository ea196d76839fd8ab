/*
 * Checks how installed applications are matched to repositories and how a match is shown to the
 * user for removal. A repository gives one or more expected names, each name is reduced to a key,
 * and the entries of the application folders are compared by the same key. The version of a match
 * is read from its property list. Most tests build a small pair of folders on disk and look at the
 * map that the search returns. When several candidates compete, the later folder or the later
 * repository in the list wins.
 */
#include "support/bundles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "download/macos_bundles.h"
#include "support/fake_program.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testkit::info_plist;
using testkit::write_app;
using testkit::write_bundle;

// Separators and punctuation vanish from the key, so different spellings of a name meet:
// "Foo.bar_baz-2" becomes "foobarbaz2". Letters and numbers of any script stay, which keeps
// Chinese names usable. A name without any of them has an empty key.
TEST(NameKey, KeepsAlphanumericsLowerCasedByTheFullMapping) {
  struct Case {
    std::string text;
    std::string key;
  };
  const Case cases[] = {
      {"Clash Verge", "clashverge"},
      {"MonitorControl", "monitorcontrol"},
      {"思源笔记", "思源笔记"},
      {"Foo.bar_baz-2", "foobarbaz2"},
      {"İstanbul", "i\xCC\x87stanbul"},  // one letter becomes two scalar values
      {"ＡＢＣ１２", "ａｂｃ１２"},      // fullwidth letters and digits stay fullwidth
      {"Ⅻ Tool", "ⅻtool"},               // a Roman numeral is numeric and lower-cases
      {"½ ² x", "½²x"},                  // other numerics count too
      {"", ""},
      {" -_.!?　", ""},  // the ideographic space is not alphanumeric
  };
  for (const Case& c : cases) EXPECT_EQ(macos::name_key(c.text), c.key) << c.text;
}

// A fixed name is found by the exact repository name, so "Wavetermdev" with a capital W falls back
// to the part after the slash. That part is taken unchanged, including an ending such as ".app".
// Without a slash the result is one empty name, not an empty list.
TEST(BundleNames, FixedNamesReplaceTheNamePart) {
  EXPECT_EQ(macos::bundle_names("wavetermdev/waveterm"), std::vector<std::string>{"Wave"});
  EXPECT_EQ(macos::bundle_names("siyuan-note/siyuan"),
            (std::vector<std::string>{"思源笔记", "siyuan"}));
  EXPECT_EQ(macos::bundle_names("acme/Rocket.app"), std::vector<std::string>{"Rocket.app"});
  EXPECT_EQ(macos::bundle_names("Wavetermdev/waveterm"), std::vector<std::string>{"waveterm"});
  EXPECT_EQ(macos::bundle_names("noslash"), std::vector<std::string>{""});
}

// The members are initialised in the order of their declaration, so the temporary directory must
// stay first and the list last. The system folder precedes the home folder in the list, and the
// tests on precedence depend on that.
struct Folders {
  testkit::TempDir dir;
  fs::path system = dir / "Applications";
  fs::path home = dir / "home" / "Applications";
  std::vector<fs::path> both{system, home};
  Folders() {
    fs::create_directories(system);
    fs::create_directories(home);
  }
};

TEST(FindBundles, MatchesByKeyAndNameTable) {
  Folders f;
  write_app(f.system, "MonitorControl", "4.2.0");
  write_app(f.system, "Clash Verge", "2.0");
  write_app(f.system, "Moonlight-Qt", "6.0");
  write_app(f.system, "DBX", "1.0");
  write_app(f.system, "Qt", "1.0");
  write_app(f.system, "思源笔记", "3.1");
  write_app(f.system, "Wave", "0.9");
  // Two repositories have an application with an equal key and still get no match. "moonlight-qt"
  // and "Moonlight-Qt" share the key "moonlightqt", so this repository is not looked up by its own
  // name. "qt" has two letters and is ignored, while the three letters of "dbx" are enough. "Clash
  // Verge" shows the reverse: it is found although the repository's own key would be
  // "clashvergerev".
  const std::vector<std::string> repos = {"MonitorControl/MonitorControl",
                                          "clash-verge-rev/clash-verge-rev",
                                          "moonlight-stream/moonlight-qt",
                                          "owner/dbx",
                                          "owner/qt",
                                          "siyuan-note/siyuan",
                                          "wavetermdev/waveterm",
                                          "unknown/absent"};
  const macos::BundleMap found = macos::find_bundles(repos, f.both);
  std::vector<std::string> names;
  for (const auto& [repo, bundle] : found) names.push_back(repo + "=" + bundle.version);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "MonitorControl/MonitorControl=4.2.0", "clash-verge-rev/clash-verge-rev=2.0",
                       "owner/dbx=1.0", "siyuan-note/siyuan=3.1", "wavetermdev/waveterm=0.9"}));
  EXPECT_EQ(found.at("owner/dbx").path, f.system / "DBX.app");
}

// Both names of the repository are searched for. With just "SiYuan" present it is the match; once
// the other name appears in the home folder, that entry replaces it because its folder comes
// later.
TEST(FindBundles, SiyuanAnswersToBothNamesAndTheLaterEntryWins) {
  Folders f;
  write_app(f.system, "SiYuan", "1.0");
  EXPECT_EQ(macos::find_bundles({"siyuan-note/siyuan"}, f.both).at("siyuan-note/siyuan").version,
            "1.0");
  write_app(f.home, "思源笔记", "2.0");
  EXPECT_EQ(macos::find_bundles({"siyuan-note/siyuan"}, f.both).at("siyuan-note/siyuan").version,
            "2.0");
}

// "tool" and "T-O-O-L" both reduce to the key "tool". One application is credited to one
// repository, so the map has a single entry, for the second.
TEST(FindBundles, ASharedKeyGoesToTheLaterRepository) {
  Folders f;
  write_app(f.system, "Tool", "1.0");
  const macos::BundleMap found = macos::find_bundles({"first/tool", "second/T-O-O-L"}, f.both);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found.contains("second/T-O-O-L"));
}

TEST(FindBundles, TheHomeFolderWins) {
  Folders f;
  write_app(f.system, "Rocket", "1.0");
  write_app(f.home, "Rocket", "2.0");
  const macos::BundleMap found = macos::find_bundles({"acme/Rocket"}, f.both);
  EXPECT_EQ(found.at("acme/Rocket"), (macos::InstalledBundle{"2.0", f.home / "Rocket.app"}));
}

TEST(FindBundles, OnlyDirectEntriesEndingInLowerCaseAppCount) {
  Folders f;
  write_app(f.system, "Tool.APP", "1.0");  // becomes "Tool.APP.app": keyed "toolapp"
  // The decoys differ from a real bundle in one way each: a folder without the ending, a plain
  // file with it, a bundle one level too deep and an ending in capitals.
  fs::create_directories(f.system / "Tool" / "Contents");
  testkit::write_file(f.system / "Tool" / "Contents" / "Info.plist",
                      info_plist({{"CFBundleVersion", "<string>1</string>"}}));
  testkit::write_file(f.system / "Wave.app", "a file, not a bundle");
  write_app(f.system / "Utilities", "Tool", "1.0");
  fs::create_directories(f.system / "Upper.APP" / "Contents");
  testkit::write_file(f.system / "Upper.APP" / "Contents" / "Info.plist",
                      info_plist({{"CFBundleVersion", "<string>1</string>"}}));
  write_app(f.system, "Foo.bar", "3.0");
  // Each repository here is aimed at one or more of the decoys except "a/foobar". It matches
  // because only the final ".app" is taken off "Foo.bar.app", and the remaining dot disappears in
  // the key.
  const macos::BundleMap found = macos::find_bundles(
      {"a/tool", "wavetermdev/waveterm", "a/upper", "a/foobar", "a/Utilities"}, f.both);
  std::vector<std::string> names;
  for (const auto& [repo, bundle] : found) names.push_back(repo);
  EXPECT_EQ(names, std::vector<std::string>{"a/foobar"});
}

TEST(FindBundles, AnInvalidUtf8StemIsKeyedByItsReadableText) {
  Folders f;
  // The literal is split because a hex escape takes in every hex digit that follows it, and the
  // "d" and "b" of "dbx" are hex digits. The name starts with an invalid byte and ends with an
  // incomplete sequence, and neither adds to the key.
  write_app(f.system,
            "\xFF"
            "dbx\xC3",
            "1.5");
  const macos::BundleMap found = macos::find_bundles({"owner/dbx"}, f.both);
  ASSERT_TRUE(found.contains("owner/dbx"));
  EXPECT_EQ(found.at("owner/dbx").version, "1.5");
}

TEST(FindBundles, PropertyListsAndTheirVersions) {
  struct Case {
    std::string name;
    std::string plist;  // empty: no Info.plist at all
    // No value means that the bundle must not be found at all, while an empty string means that it
    // is found without a usable version.
    std::optional<std::string> version;
  };
  const std::string both = info_plist({{"CFBundleShortVersionString", "<string>2.1</string>"},
                                       {"CFBundleVersion", "<string>210</string>"}});
  // The short version string comes first and is trimmed, including ideographic spaces. If it is
  // blank or not a string, CFBundleVersion takes its place: the dated case gives "5". A readable
  // dictionary without either still counts as installed, but a list that cannot be parsed or whose
  // root is an array does not.
  const Case cases[] = {
      {"xml", both, "2.1"},
      {"binary", testkit::binary_plist(both), "2.1"},
      {"padded", info_plist({{"CFBundleShortVersionString", "<string>\u3000 1.0 \u3000</string>"}}),
       "1.0"},
      {"blank",
       info_plist({{"CFBundleShortVersionString", "<string>   </string>"},
                   {"CFBundleVersion", "<string>77</string>"}}),
       "77"},
      {"dated",
       info_plist({{"CFBundleShortVersionString", "<date>2026-01-01T00:00:00Z</date>"},
                   {"CFBundleVersion", "<string>5</string>"}}),
       "5"},
      {"integer", info_plist({{"CFBundleShortVersionString", "<integer>3</integer>"}}), ""},
      {"none", info_plist({{"CFBundleName", "<string>None</string>"}}), ""},
      {"array", "<?xml version=\"1.0\"?><plist><array><string>1</string></array></plist>",
       std::nullopt},
      {"truncated", both.substr(0, both.size() / 2), std::nullopt},
      {"truncatedbinary", testkit::binary_plist(both).substr(0, 30), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    Folders f;
    write_bundle(f.system, c.name, c.plist);
    const macos::BundleMap found = macos::find_bundles({"owner/" + c.name}, f.both);
    if (!c.version) {
      EXPECT_TRUE(found.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.name;
    EXPECT_EQ(found.begin()->second.version, *c.version) << c.name;
  }
}

// Opening a fifo without a writer would normally block, so reaching the expectation is already
// part of the test. A directory in place of the property list is passed over in the same way.
TEST(FindBundles, AFifoOrALinkedFolderInPlaceOfTheListIsNoHang) {
  Folders f;
  fs::create_directories(f.system / "Piped.app" / "Contents");
  ASSERT_EQ(::mkfifo((f.system / "Piped.app" / "Contents" / "Info.plist").c_str(), 0600), 0);
  fs::create_directories(f.system / "Folded.app" / "Contents" / "Info.plist");
  const macos::BundleMap found = macos::find_bundles({"a/piped", "a/folded"}, f.both);
  EXPECT_TRUE(found.empty());
}

TEST(FindBundles, UnreadableFoldersAreSkipped) {
  Folders f;
  write_app(f.home, "Rocket", "1.0");
  // The missing folders come before the good one, so a search that stopped at the first failure
  // would not find Rocket.
  const macos::BundleMap found =
      macos::find_bundles({"acme/Rocket"}, {f.dir / "missing", f.system / "none", f.home});
  EXPECT_EQ(found.size(), 1u);
}

// The recorded call puts brackets around each argument. The folder name contains a space, so the
// single bracketed path shows that it was not split on the way to the opener.
TEST(UninstallEntry, RevealsTheBundleSelectedAsOneArgument) {
  testkit::TempDir dir;
  const testkit::FakeProgram open(dir / "open");
  macos::Mac mac = macos::Mac::macos(dir / "home");
  mac.open = {open.path(), {}};
  mac.applications = dir / "系统 应用";
  fs::create_directories(mac.applications);
  write_app(mac.applications, "Rocket", "1.0");
  EXPECT_TRUE(macos::uninstall_entry(mac, "acme/Rocket").ok());
  EXPECT_EQ(open.calls(),
            std::vector<std::string>{"[-R][" + (mac.applications / "Rocket.app").string() + "]"});
  // Once the bundle is gone, the entry fails with a message and the opener is not called again:
  // the count stays at 1.
  fs::remove_all(mac.applications / "Rocket.app");
  const Status gone = macos::uninstall_entry(mac, "acme/Rocket");
  ASSERT_FALSE(gone.ok());
  EXPECT_EQ(gone.error(), "未找到应用，请重新检查");
  EXPECT_EQ(open.calls().size(), 1u);
}

}  // namespace
