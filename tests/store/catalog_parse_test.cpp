/*
 * Pins down which catalog texts and which apps are accepted. The first tests call valid_app
 * directly on a single app, and the later ones go through catalog::parse, which reads the whole
 * text, keeps the apps for the wanted platform and fills the platform index. Most tables start
 * from good input and change one detail, so a refusal can be traced to that detail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/catalog.h"
#include "store/fixtures/catalog_apps.h"

namespace {

using catalog::Platform;
using Platforms = std::vector<Platform>;

// Answered when the text is not strict JSON of the expected shape, for example when generatedAt is
// a number or a key is repeated.
constexpr const char* kBadFormat = "目录格式无效";
// Answered when the shape is right but nothing usable remains. A generatedAt that is a text in the
// wrong form also ends here and not in kBadFormat.
constexpr const char* kNoApps = "未找到适用于当前系统的有效目录";

TEST(CatalogValidApp, EachCheckDropsTheApp) {
  struct Case {
    const char* what;
    std::function<void(json::Value&)> change;
    bool kept;
  };
  // Optional fields such as language and screenshots may be null, while description, topics and
  // stars may not. Names are compared exactly, so the owner "Owner" does not fit the fullName
  // "owner/name".
  const Case cases[] = {
      {"well-formed", [](json::Value&) {}, true},
      {"fullName missing", [](json::Value& a) { a.erase("fullName"); }, false},
      {"fullName not a text", [](json::Value& a) { a["fullName"] = 7; }, false},
      {"fullName without slash", [](json::Value& a) { a["fullName"] = "ownername"; }, false},
      {"fullName with two slashes", [](json::Value& a) { a["fullName"] = "owner/name/x"; }, false},
      {"fullName with a space", [](json::Value& a) { a["fullName"] = "owner/na me"; }, false},
      {"owner in other letter case", [](json::Value& a) { a["owner"] = "Owner"; }, false},
      {"owner missing", [](json::Value& a) { a.erase("owner"); }, false},
      {"name differs", [](json::Value& a) { a["name"] = "other"; }, false},
      {"name not a text", [](json::Value& a) { a["name"] = nullptr; }, false},
      {"stars zero", [](json::Value& a) { a["stars"] = 0; }, true},
      {"stars at the top of the range",
       [](json::Value& a) { a["stars"] = 18446744073709551615ULL; }, true},
      {"stars negative", [](json::Value& a) { a["stars"] = -1; }, false},
      {"stars with a fraction", [](json::Value& a) { a["stars"] = 1.5; }, false},
      {"stars as a text", [](json::Value& a) { a["stars"] = "12"; }, false},
      {"stars null", [](json::Value& a) { a["stars"] = nullptr; }, false},
      {"stars missing", [](json::Value& a) { a.erase("stars"); }, false},
      {"license missing", [](json::Value& a) { a.erase("license"); }, false},
      {"description null", [](json::Value& a) { a["description"] = nullptr; }, false},
      {"pushedAt a number", [](json::Value& a) { a["pushedAt"] = 1; }, false},
      {"language null", [](json::Value& a) { a["language"] = nullptr; }, true},
      {"language a text", [](json::Value& a) { a["language"] = "C++"; }, true},
      {"icon a number", [](json::Value& a) { a["icon"] = 3; }, false},
      {"version a number", [](json::Value& a) { a["version"] = 1; }, false},
      {"version a text", [](json::Value& a) { a["version"] = "1.0"; }, true},
      {"screenshots null", [](json::Value& a) { a["screenshots"] = nullptr; }, true},
      {"screenshots texts",
       [](json::Value& a) {
         a["screenshots"] = {"a.png", "b.png"};
       },
       true},
      {"screenshots with a number",
       [](json::Value& a) {
         // One element of the wrong type drops the whole app; the good text before it is not kept
         // on its own.
         a["screenshots"] = {"a.png", 2};
       },
       false},
      {"screenshots a text", [](json::Value& a) { a["screenshots"] = "a.png"; }, false},
      {"topics missing", [](json::Value& a) { a.erase("topics"); }, false},
      {"topics empty", [](json::Value& a) { a["topics"] = json::Value::array(); }, true},
      {"topics with null",
       [](json::Value& a) {
         // Topics are stricter than screenshots: an empty list passes, but null is refused both as
         // an element and in place of the list.
         a["topics"] = {"x", nullptr};
       },
       false},
      {"topics null", [](json::Value& a) { a["topics"] = nullptr; }, false},
      {"downloads missing", [](json::Value& a) { a.erase("downloads"); }, false},
      {"downloads null", [](json::Value& a) { a["downloads"] = nullptr; }, false},
      {"macos entry null", [](json::Value& a) { a["downloads"]["macos"] = nullptr; }, false},
      {"file false", [](json::Value& a) { a["downloads"]["macos"]["file"] = false; }, false},
      {"file a text", [](json::Value& a) { a["downloads"]["macos"]["file"] = "true"; }, false},
      {"size negative", [](json::Value& a) { a["downloads"]["macos"]["size"] = -5; }, false},
      {"size a float", [](json::Value& a) { a["downloads"]["macos"]["size"] = 5.0; }, false},
      {"download name missing", [](json::Value& a) { a["downloads"]["macos"].erase("name"); },
       false},
      {"url missing", [](json::Value& a) { a["downloads"]["macos"].erase("url"); }, false},
      {"url into a fork",
       [](json::Value& a) {
         a["downloads"]["macos"]["url"] =
             "https://github.com/fork/name/releases/download/v1/App.dmg";
       },
       false},
      {"url in other letter case",
       [](json::Value& a) {
         a["downloads"]["macos"]["url"] =
             "https://github.com/Owner/name/releases/download/v1/App.dmg";
       },
       false},
      {"url over plain HTTP",
       [](json::Value& a) {
         a["downloads"]["macos"]["url"] =
             "http://github.com/owner/name/releases/download/v1/App.dmg";
       },
       false},
      {"url outside the release files",
       [](json::Value& a) {
         a["downloads"]["macos"]["url"] = "https://github.com/owner/name/archive/v1.zip";
       },
       false},
      {"url to a repository sharing the prefix",
       [](json::Value& a) {
         // "owner/name2" begins with "owner/name", so the comparison has to include the slash
         // after the name.
         a["downloads"]["macos"]["url"] =
             "https://github.com/owner/name2/releases/download/v1/App.dmg";
       },
       false},
      {"only a windows download",
       [](json::Value& a) {
         // The macOS entry is copied before it is erased, which leaves a well-formed Windows app.
         // It is dropped only because macOS is the wanted platform.
         a["downloads"]["windows"] = a["downloads"]["macos"];
         a["downloads"]["windows"]["url"] =
             "https://github.com/owner/name/releases/download/v1/App.exe";
         a["downloads"].erase("macos");
       },
       false},
      {"an unread download kind", [](json::Value& a) { a["downloads"]["linux"] = 1; }, true},
  };
  for (const auto& c : cases) {
    json::Value app = fixtures::app("owner", "name");
    c.change(app);
    // valid_app gets the index by reference, and the rows share one repository name. A new index
    // per row keeps an earlier row from influencing the next one.
    catalog::PlatformIndex platforms;
    EXPECT_EQ(catalog::valid_app(platforms, Platform::Macos, app), c.kept) << c.what;
  }
}

TEST(CatalogValidApp, NonObjectAppsAreDropped) {
  for (const json::Value& app :
       {json::Value(nullptr), json::Value("owner/name"), json::Value::array()}) {
    // A value that is not an object has no name to record, so the index must stay empty as well.
    catalog::PlatformIndex platforms;
    EXPECT_FALSE(catalog::valid_app(platforms, Platform::Macos, app)) << app.dump();
    EXPECT_TRUE(platforms.empty());
  }
}

TEST(CatalogParse, KeepsAppsForTheWantedPlatformAndMapsEveryDownload) {
  // The five apps cover both platforms, one platform each, a repeated repository and an app
  // without downloads.
  const auto text = fixtures::catalog_text({
      fixtures::app("a", "both", {"windows", "macos"}),
      fixtures::app("b", "win", {"windows"}),
      fixtures::app("c", "mac", {"macos"}),
      fixtures::app("a", "both", {"macos"}),  // same repository again: nothing new
      fixtures::app("d", "none", {}),
  });
  auto mac = catalog::parse(text, Platform::Macos);
  ASSERT_TRUE(mac) << mac.error();
  ASSERT_EQ(mac->apps.size(), 2u);
  EXPECT_EQ(mac->apps[0]["fullName"], "a/both");
  EXPECT_EQ(mac->apps[1]["fullName"], "c/mac");
  EXPECT_EQ(mac->generated_at, "2025-06-01T08:30:00.000Z");
  // The index covers each platform that a repository has a download for, not just the wanted one,
  // so both parses below must give this same map. "a/both" occurs twice in the text but lists
  // Macos once, and "d/none" has no entry.
  const std::map<std::string, Platforms> expected = {
      {"a/both", {Platform::Windows, Platform::Macos}},
      {"b/win", {Platform::Windows}},
      {"c/mac", {Platform::Macos}},
  };
  EXPECT_EQ(mac->platforms, expected);

  // Parsing the same text for the other platform changes the app list only: "b/win" comes in and
  // "c/mac" goes out.
  auto windows = catalog::parse(text, Platform::Windows);
  ASSERT_TRUE(windows) << windows.error();
  ASSERT_EQ(windows->apps.size(), 2u);
  EXPECT_EQ(windows->apps[0]["fullName"], "a/both");
  EXPECT_EQ(windows->apps[1]["fullName"], "b/win");
  EXPECT_EQ(windows->platforms, expected);
}

TEST(CatalogParse, OnlyTheFirstAppOfARepositoryStays) {
  // The two copies differ only in their stars, so the number tells which one was kept.
  json::Value first = fixtures::app("o", "n");
  first["stars"] = 1;
  json::Value second = fixtures::app("o", "n");
  second["stars"] = 2;
  // An earlier copy with only a windows download does not take the macOS credit.
  auto parsed =
      catalog::parse(fixtures::catalog_text({fixtures::app("o", "n", {"windows"}), first, second}),
                     Platform::Macos);
  ASSERT_TRUE(parsed) << parsed.error();
  ASSERT_EQ(parsed->apps.size(), 1u);
  EXPECT_EQ(parsed->apps[0]["stars"], 1);
  // The dropped Windows-only copy still adds its platform to the index, and the second macOS copy
  // does not add Macos again.
  EXPECT_EQ(parsed->platforms.at("o/n"), (Platforms{Platform::Windows, Platform::Macos}));
}

TEST(CatalogParse, GeneratedAtMustBeTheServiceForm) {
  struct Case {
    const char* generated_at;
    bool accepted;
  };
  // The accepted form is exactly 24 bytes with three fractional digits, capital T and Z, and a
  // date that exists. Leap years follow the Gregorian rule: 2024 divides by 4 and 2000 by 400, so
  // both have a 29 February, while 1900 divides by 100 but not by 400 and has none.
  const Case cases[] = {
      {"2025-06-01T08:30:00.000Z", true},
      {"2024-02-29T23:59:59.999Z", true},
      {"2000-02-29T00:00:00.000Z", true},
      {"0000-01-01T00:00:00.000Z", true},
      {"2025-02-29T00:00:00.000Z", false},  // not a leap year
      {"1900-02-29T00:00:00.000Z", false},  // century without leap day
      {"2025-04-31T00:00:00.000Z", false},
      {"2025-13-01T00:00:00.000Z", false},
      {"2025-00-01T00:00:00.000Z", false},
      {"2025-01-00T00:00:00.000Z", false},
      {"2025-01-01T24:00:00.000Z", false},
      {"2025-01-01T23:60:00.000Z", false},
      {"2025-01-01T23:59:60.000Z", false},
      {"2025-06-01T08:30:00Z", false},       // no fractional seconds
      {"2025-06-01T08:30:00.0000Z", false},  // four fractional digits
      {"2025-06-01T08:30:00.000+00:00", false},
      {"2025-06-01T08:30:00.00+0Z", false},  // 24 bytes, not a time
      {"2025-06-01t08:30:00.000Z", false},
      {"2025-06-01T08:30:00.000z", false},
      {"2025-06-01 08:30:00.000Z", false},
      {"2025/06/01T08:30:00.000Z", false},
      {"2025-06-01T08:30:00,000Z", false},
      {"+025-06-01T08:30:00.000Z", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // The only app is valid, so a refusal can come from the time alone.
    auto parsed = catalog::parse(fixtures::catalog_text({fixtures::app("o", "n")}, c.generated_at),
                                 Platform::Macos);
    EXPECT_EQ(parsed.ok(), c.accepted) << c.generated_at;
    // The error is read only when the parse really failed; a text accepted by mistake is already
    // reported by the check above.
    if (!c.accepted && !parsed) {
      EXPECT_EQ(parsed.error(), kNoApps) << c.generated_at;
    }
  }
}

TEST(CatalogParse, RefusesTextThatIsNotACatalog) {
  const std::string app = fixtures::app("o", "n").dump();
  // The rows below cut this text by position. Dropping the first character removes the opening
  // brace, so a key can be put in front. Dropping the last three removes "}]}", which reopens the
  // app so that a second "stars" can be added.
  const std::string good = R"({"generatedAt":"2025-06-01T08:30:00.000Z","apps":[)" + app + "]}";
  std::string deep = "{\"generatedAt\":\"2025-06-01T08:30:00.000Z\",\"apps\":[" + app + "],\"x\":";
  // The outer object is level 1, so 127 brackets reach level 128, the deepest accepted, and 128
  // brackets reach 129. This text has to be built before the next line extends the shared prefix.
  std::string shallow = deep + std::string(127, '[') + std::string(127, ']') + "}";
  deep += std::string(128, '[') + std::string(128, ']') + "}";
  struct Case {
    std::string what;
    std::string text;
    const char* error;  // nullptr when the text is accepted
  };
  const std::vector<Case> cases = {
      {"a catalog", good, nullptr},
      {"whitespace after it", good + " \r\n\t", nullptr},
      {"an extra top-level key", R"({"extra":1,)" + good.substr(1), nullptr},
      {"text after the object", good + "x", kBadFormat},
      {"a second object", good + "{}", kBadFormat},
      {"repeated generatedAt", R"({"generatedAt":"2025-06-01T08:30:00.000Z",)" + good.substr(1),
       kBadFormat},
      {"repeated key inside an app", good.substr(0, good.size() - 3) + R"(,"stars":1}]})",
       kBadFormat},
      {"nesting of 128 levels", shallow, nullptr},
      {"nesting of 129 levels", deep, kBadFormat},
      {"generatedAt missing", "{\"apps\":[" + app + "]}", kBadFormat},
      {"apps missing", R"({"generatedAt":"2025-06-01T08:30:00.000Z"})", kBadFormat},
      {"generatedAt a number", "{\"generatedAt\":1,\"apps\":[" + app + "]}", kBadFormat},
      {"apps an object", R"({"generatedAt":"2025-06-01T08:30:00.000Z","apps":{}})", kBadFormat},
      {"an array", "[" + good + "]", kBadFormat},
      {"not JSON", "catalog", kBadFormat},
      {"empty", "", kBadFormat},
      {"no apps", R"({"generatedAt":"2025-06-01T08:30:00.000Z","apps":[]})", kNoApps},
      {"only invalid apps", R"({"generatedAt":"2025-06-01T08:30:00.000Z","apps":[1,null,{}]})",
       kNoApps},
  };
  for (const auto& c : cases) {
    auto parsed = catalog::parse(c.text, Platform::Macos);
    // A null error marks a text that must be accepted, so error() is consulted only for a parse
    // that failed.
    if (c.error == nullptr) {
      EXPECT_TRUE(parsed) << c.what << ": " << (parsed ? "" : parsed.error());
    } else {
      ASSERT_FALSE(parsed) << c.what;
      EXPECT_EQ(parsed.error(), c.error) << c.what;
    }
  }
}

TEST(CatalogParse, CountsMustBeWrittenAsIntegers) {
  struct Case {
    const char* stars;
    bool kept;
  };
  // 18446744073709551615 is the largest unsigned 64-bit value, and one more no longer fits. "12.0"
  // and "1e1" stand for whole numbers, yet they are refused because of how they are written.
  const Case cases[] = {
      {"0", true},
      {"12", true},
      {"18446744073709551615", true},
      {"18446744073709551616", false},
      {"12.0", false},
      {"1e1", false},
      {"1E1", false},
      {"-1", false},
      {"\"12\"", false},
      {"null", false},
  };
  for (const auto& c : cases) {
    json::Value app = fixtures::app("o", "n");
    // A marker text is stored first because a number put into the value would be written out in
    // the writer's own form, losing spellings such as "1e1".
    app["stars"] = "@stars@";
    std::string text = fixtures::catalog_text({app});
    // Nine characters are replaced: the seven of the marker and its two quotes. The number
    // therefore lands in the text without quotes.
    text.replace(text.find("\"@stars@\""), 9, c.stars);
    // This is the only app, so dropping it makes the whole parse fail, and ok() tells whether it
    // was kept.
    EXPECT_EQ(catalog::parse(text, Platform::Macos).ok(), c.kept) << c.stars;
  }
}

}  // namespace
