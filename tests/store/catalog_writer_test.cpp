/*
 * Checks the text that Catalog::to_json writes. The first test parses a catalog with its keys out
 * of order, adds platform entries by hand and compares the whole output byte for byte; the second
 * checks that text which cannot be written comes back as an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/catalog.h"

namespace {

using catalog::Platform;

TEST(CatalogWriter, WritesTopKeysInOrderAndAppKeysSorted) {
  // Keys in reverse order, nested ones too, a null value and non-ASCII text.
  const std::string text =
      R"({"platforms":"ignored","apps":[{"topics":[],"stars":3,"pushedAt":"p","owner":"o","name":"n",)"
      R"("license":"MIT","language":null,"fullName":"o/n","extra":{"z":1,"a":{"y":2,"b":3}},)"
      R"("downloads":{"macos":{"url":"https://github.com/o/n/releases/download/v1/A.dmg","size":1,)"
      R"("name":"A.dmg","file":true},"linux":{"url":"u","file":false}},"description":"中文 \"引号\""}],)"
      R"("generatedAt":"2025-06-01T08:30:00.000Z"})";
  auto parsed = catalog::parse(text, Platform::Macos);
  ASSERT_TRUE(parsed) << parsed.error();
  // The list is deliberately not in alphabetical or enum order and must come out as given, while
  // the repository names are sorted by bytes, which puts "Z/upper" before "a/first". The
  // "platforms" text of the input is not carried over.
  parsed->platforms["a/first"] = {Platform::Macos, Platform::Windows};
  parsed->platforms["Z/upper"] = {};

  auto written = parsed->to_json();
  ASSERT_TRUE(written) << written.error();
  const std::string expected =
      R"({"generatedAt":"2025-06-01T08:30:00.000Z","apps":[{"description":"中文 \"引号\"",)"
      R"("downloads":{"linux":{"file":false,"url":"u"},"macos":{"file":true,"name":"A.dmg","size":1,)"
      R"("url":"https://github.com/o/n/releases/download/v1/A.dmg"}},"extra":{"a":{"b":3,"y":2},"z":1},)"
      R"("fullName":"o/n","language":null,"license":"MIT","name":"n","owner":"o","pushedAt":"p",)"
      R"("stars":3,"topics":[]}],"platforms":{"Z/upper":[],"a/first":["macos","windows"],"o/n":["macos"]}})";
  EXPECT_EQ(*written, expected);
}

TEST(CatalogWriter, AnswersTheWriterErrorForTextThatIsNotUtf8) {
  Catalog broken;
  broken.generated_at = "2025-06-01T08:30:00.000Z";
  // The byte 0xff cannot occur in UTF-8. The failure must arrive as a Result and not as an
  // exception.
  broken.apps.push_back(json::Value{{"name", "\xff"}});
  auto written = broken.to_json();
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find("invalid UTF-8"), std::string::npos) << written.error();
}

}  // namespace
