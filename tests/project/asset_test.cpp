/*
 * Checks how an Asset moves between JSON and memory and when it may be offered through a download
 * mirror. The main table feeds the same element to Asset::from_value as a parsed value and to
 * release::read_assets_text as text, so the two readers must agree. Writing and mirroring are tied
 * together: to_json puts out the address that mirror_url grants, or null.
 */
#include "project/asset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "project/release_fixtures.h"

namespace {

using fixtures::sha256_empty;

// An asset element as the code host lists it in a release, with its many other keys.
std::string hosted_asset(const std::string& fields) {
  // The fields are spliced in after a comma and before the closing brace, so they must be
  // non-empty and carry neither a trailing comma nor a brace of their own. The fixed keys include
  // another url and a nested object that a reader has to skip.
  return R"({"url":"https://api.github.com/repos/owner/app/releases/assets/1","id":1,)"
         R"("node_id":"RA_kwDO","label":null,"uploader":{"login":"owner","id":7},)"
         R"("content_type":"application/x-apple-diskimage","state":"uploaded",)"
         R"("download_count":12,"created_at":"2025-01-01T00:00:00Z",)" +
         fields + "}";
}

const std::string url = "https://github.com/owner/app/releases/download/v1/App.dmg";
// Built from url at start-up, so it must stay below it: such constants in one file are initialised
// in the order they are written.
const std::string url_field = R"("browser_download_url":")" + url + "\"";

TEST(AssetReader, ReadsObjectAndArrayFormsByTheSameRules) {
  struct Case {
    std::string text;
    std::optional<Asset> expected;  // none when reading fails
  };
  const Asset plain{"App.dmg", 1024, std::nullopt, url};
  const Asset with_digest{"App.dmg", 1024, sha256_empty, url};
  // A digest that is absent or null reads as none, and one like sha1:x is kept as text. Sizes must
  // be written as integers from 0 to 9223372036854775807 (2^63 - 1); 1.0 and 1e3 are refused
  // though their values are whole. The array form needs exactly four entries, so leaving the
  // digest out fails where null passes.
  const Case cases[] = {
      {hosted_asset(R"("name":"App.dmg","size":1024,"digest":")" + sha256_empty + "\"," +
                    url_field),
       with_digest},
      {hosted_asset(R"("name":"App.dmg","size":1024,"digest":null,)" + url_field), plain},
      {hosted_asset(R"("name":"App.dmg","size":1024,)" + url_field), plain},
      {R"({"size":1024,"name":"App.dmg",)" + url_field + R"(,"digest":"sha1:x"})",
       Asset{"App.dmg", 1024, "sha1:x", url}},
      {R"({"name":"App.dmg","size":9223372036854775807,)" + url_field + "}",
       Asset{"App.dmg", 9223372036854775807u, std::nullopt, url}},
      // No file is 2^63 bytes or more; the library could not store such a size.
      {R"({"name":"App.dmg","size":9223372036854775808,)" + url_field + "}", std::nullopt},
      {R"({"name":"App.dmg","size":18446744073709551615,)" + url_field + "}", std::nullopt},
      {R"({"name":"App.dmg","size":0,)" + url_field + "}", Asset{"App.dmg", 0, std::nullopt, url}},
      // Required keys and their kinds.
      {hosted_asset(R"("name":"App.dmg",)" + url_field), std::nullopt},
      {hosted_asset(R"("size":1024,)" + url_field), std::nullopt},
      {hosted_asset(R"("name":"App.dmg","size":1024)"), std::nullopt},
      {R"({"name":"App.dmg","size":-1,)" + url_field + "}", std::nullopt},
      {R"({"name":"App.dmg","size":1024.5,)" + url_field + "}", std::nullopt},
      {R"({"name":"App.dmg","size":1.0,)" + url_field + "}", std::nullopt},
      {R"({"name":"App.dmg","size":1e3,)" + url_field + "}", std::nullopt},
      {R"({"name":"App.dmg","size":18446744073709551616,)" + url_field + "}", std::nullopt},
      {R"({"name":"App.dmg","size":"1024",)" + url_field + "}", std::nullopt},
      {R"({"name":"App.dmg","size":null,)" + url_field + "}", std::nullopt},
      {R"({"name":7,"size":1024,)" + url_field + "}", std::nullopt},
      {R"({"name":"App.dmg","size":1024,"browser_download_url":null})", std::nullopt},
      {R"({"name":"App.dmg","size":1024,"digest":7,)" + url_field + "}", std::nullopt},
      // Array form: name, size, digest, address.
      {R"(["App.dmg",1024,")" + sha256_empty + R"(",")" + url + "\"]", with_digest},
      {R"(["App.dmg",1024,null,")" + url + "\"]", plain},
      {R"(["App.dmg",1024,")" + url + "\"]", std::nullopt},
      {R"(["App.dmg",1024,null,")" + url + R"(","extra"])", std::nullopt},
      {R"(["App.dmg",-1,null,")" + url + "\"]", std::nullopt},
      {R"(["App.dmg","1024",null,")" + url + "\"]", std::nullopt},
      // Other kinds.
      {R"("App.dmg")", std::nullopt},
      {"1024", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& c : cases) {
    auto value = json::parse(c.text);
    // The texts are all valid JSON, so a refusal below comes from the asset reader and not from
    // the parser.
    ASSERT_TRUE(value) << c.text;
    auto asset = Asset::from_value(*value);
    ASSERT_EQ(asset.ok(), c.expected.has_value()) << c.text;
    if (c.expected) {
      EXPECT_EQ(*asset, *c.expected) << c.text;
    }
    // The text reader follows the same rules for the same element in a list.
    auto listed = release::read_assets_text("[" + c.text + "]");
    ASSERT_EQ(listed.ok(), c.expected.has_value()) << c.text;
    if (c.expected) {
      EXPECT_EQ(*listed, std::vector<Asset>{*c.expected}) << c.text;
    }
  }
}

// One bad element fails the whole list, whether it stands first or last, and the good one is not
// returned on its own. An empty list succeeds with count 0, while a lone asset object is not a
// list.
TEST(AssetReader, ListFailsAtTheFirstBadElement) {
  const std::string good = R"({"name":"App.dmg","size":1,)" + url_field + "}";
  const std::string bad = R"({"name":"App.dmg","size":-1,)" + url_field + "}";
  struct Case {
    std::string text;
    std::optional<std::size_t> count;  // none when reading fails
  };
  const Case cases[] = {
      {"[]", 0},
      {"[" + good + "," + good + "]", 2},
      {"[" + good + "," + bad + "]", std::nullopt},
      {"[" + bad + "," + good + "]", std::nullopt},
      {good, std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& c : cases) {
    auto value = json::parse(c.text);
    ASSERT_TRUE(value) << c.text;
    auto listed = release::read_assets(*value);
    ASSERT_EQ(listed.ok(), c.count.has_value()) << c.text;
    if (c.count) {
      EXPECT_EQ(listed->size(), *c.count) << c.text;
    }
  }
}

TEST(AssetReader, TextReaderRefusesAFieldGivenTwice) {
  struct Case {
    std::string text;
    bool reads;
  };
  const std::string rest = R"("size":1,)" + url_field;
  // A repeated name, size or digest is refused, even when both values are null. The check is kept
  // per object: two elements may each have a name, and the names inside uploader belong to a
  // skipped value. Text after the closing bracket, or a missing bracket, also fails.
  const Case cases[] = {
      {R"([{"name":"App.dmg","name":"Other.dmg",)" + rest + "}]", false},
      {R"([{"name":"App.dmg",)" + rest + R"(,"size":2}])", false},
      {R"([{"name":"App.dmg","digest":null,"digest":null,)" + rest + "}]", false},
      // Keys that are skipped may repeat, and so may fields inside a skipped value.
      {R"([{"name":"App.dmg","label":"a","label":"b",)" + rest + "}]", true},
      {R"([{"name":"App.dmg","uploader":{"name":"a","name":"b"},)" + rest + "}]", true},
      // Each element has its own fields.
      {R"([{"name":"A.dmg",)" + rest + R"(},{"name":"B.dmg",)" + rest + "}]", true},
      {R"([{"name":"A.dmg",)" + rest + "}] x", false},
      {R"([{"name":"A.dmg",)" + rest + "}", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(release::read_assets_text(c.text).ok(), c.reads) << c.text;
  }
}

TEST(AssetWriter, WritesTheFourKeysInOrderWithNulls) {
  Endpoints endpoints;
  endpoints.download_mirror = "https://mirror.test/";
  // The mirror prefix is set, but without a digest the mirror is null. The download address has no
  // key of its own in the output and appears just as part of a mirror address.
  const Asset bare{"App.dmg", 1024, std::nullopt, url};
  EXPECT_EQ(json::write(bare.to_json(endpoints)),
            R"({"name":"App.dmg","size":1024,"digest":null,"mirror":null})");
  // The writer puts out a size of 18446744073709551615 (2^64 - 1) digit for digit, beyond the
  // range the reader accepts.
  const Asset full{"App.dmg", 18446744073709551615u, sha256_empty, url};
  EXPECT_EQ(json::write(full.to_json(endpoints)),
            R"({"name":"App.dmg","size":18446744073709551615,"digest":")" + sha256_empty +
                R"(","mirror":"https://mirror.test/)" + url + "\"}");
  // A digest one character short is still written as it stands, but does not earn a mirror.
  const Asset short_digest{"App.dmg", 1, sha256_empty.substr(0, sha256_empty.size() - 1), url};
  EXPECT_EQ(
      json::write(short_digest.to_json(endpoints)),
      R"({"name":"App.dmg","size":1,"digest":")" + *short_digest.digest + R"(","mirror":null})");
}

TEST(AssetMirror, OnlyForTheWebOriginWithAPublishedDigest) {
  Endpoints endpoints;
  endpoints.download_mirror = "https://mirror.test/";
  struct Case {
    std::string address;
    std::optional<std::string> digest;
    bool mirrored;
  };
  // Both sha256 and sha512 digests count; the hex digits may be upper case, the algorithm prefix
  // may not. The address is matched by exact text, so GitHub.com with capitals gets no mirror,
  // although scoring accepts the host in another case. A host that merely begins with github.com
  // fails as well.
  const Case cases[] = {
      {url, sha256_empty, true},
      {url, fixtures::sha512_abc, true},
      {url, "sha256:E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855", true},
      {url, std::nullopt, false},
      {url, sha256_empty.substr(0, sha256_empty.size() - 1), false},
      {url, "SHA256:e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", false},
      {"https://GitHub.com/owner/app/releases/download/v1/App.dmg", sha256_empty, false},
      {"http://github.com/owner/app/releases/download/v1/App.dmg", sha256_empty, false},
      {"https://github.com.example/owner/app/releases/download/v1/App.dmg", sha256_empty, false},
      {"https://objects.githubusercontent.com/App.dmg", sha256_empty, false},
  };
  for (const auto& c : cases) {
    const Asset asset{"App.dmg", 1024, c.digest, c.address};
    const auto mirror = asset.mirror_url(endpoints);
    ASSERT_EQ(mirror.has_value(), c.mirrored) << c.address << " " << c.digest.value_or("-");
    if (mirror) {
      // The full address, scheme included, is appended to the prefix, so the prefix has to bring
      // its own closing slash.
      EXPECT_EQ(*mirror, "https://mirror.test/" + c.address);
    }
  }
  // Without a mirror prefix nothing is offered through a mirror.
  EXPECT_EQ(Asset({"App.dmg", 1024, sha256_empty, url}).mirror_url(Endpoints{}), std::nullopt);
}

}  // namespace
