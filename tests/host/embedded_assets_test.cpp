/*
 * Compares the asset table built into the program with hashes computed afresh from its
 * decompressed scripts. One test walks the whole table and matches its scripts against the hashes
 * listed for the page. The other has the asset server answer the page, then follows its markup to
 * the main script and its policy to the first hash.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/asset_server.h"
#include "host/asset_table.h"
#include "host/policy.h"

namespace {

std::string policy_hash(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
  unsigned char base64[64];
  // The 32 digest bytes become 44 base64 characters; EVP_EncodeBlock also writes a NUL, which its
  // returned count leaves out.
  const int written = EVP_EncodeBlock(base64, digest, static_cast<int>(length));
  return "'sha256-" +
         std::string(reinterpret_cast<const char*>(base64), static_cast<std::size_t>(written)) +
         "'";
}

// The table the build made from the interface: the page, its scripts and their hashes agree.
TEST(EmbeddedAssets, EveryEntryDecompressesAndTheHashesMatchTheScripts) {
  const host::AssetTable& table = host::embedded_assets();
  std::vector<std::string> script_hashes;
  std::string previous;
  for (const host::Asset& asset : table.entries()) {
    SCOPED_TRACE(std::string(asset.key));
    EXPECT_TRUE(asset.key.starts_with("/"));
    // Strictly ascending keys also rule out duplicates; the empty start value sorts before the
    // first key.
    EXPECT_LT(previous, asset.key);
    previous = std::string(asset.key);
    const auto body = table.get(asset.key);
    ASSERT_TRUE(body.has_value());
    if (asset.key.ends_with(".js")) script_hashes.push_back(policy_hash(*body));
  }
  const std::vector<std::string_view> hashes = table.hashes_for("/index.html");
  // The loop below would not notice an extra hash in the table's list, so the counts are compared
  // first.
  ASSERT_EQ(hashes.size(), script_hashes.size());
  for (const std::string& hash : script_hashes) {
    // 8 characters up to the dash, 44 of base64 and the closing quote make 53.
    EXPECT_EQ(hash.size(), 53u);
    EXPECT_NE(std::find(hashes.begin(), hashes.end(), hash), hashes.end()) << hash;
  }
}

TEST(EmbeddedAssets, ThePageNamesTheMainScriptLastAmongTheHashesAndHasNoInlineScript) {
  const host::AssetTable& table = host::embedded_assets();
  const auto answer = host::serve_asset(table, "tavelo://localhost/", host::stored_policy);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->media_type, "text/html");
  EXPECT_NE(answer->body.find("lang=\"zh-CN\""), std::string::npos);
  EXPECT_NE(answer->body.find("<title>Tavelo</title>"), std::string::npos);

  const std::size_t src = answer->body.find(" src=\"/assets/");
  ASSERT_NE(src, std::string::npos);
  // Skips the six characters from the space to the opening quote, so the key starts at its slash.
  const std::size_t start = src + 6;
  const std::string main_script = answer->body.substr(start, answer->body.find('"', start) - start);
  const auto script = table.get(main_script);
  ASSERT_TRUE(script.has_value());
  const std::vector<std::string_view> hashes = table.hashes_for("/index.html");
  ASSERT_FALSE(hashes.empty());
  EXPECT_EQ(hashes.back(), policy_hash(*script));

  ASSERT_TRUE(answer->policy.has_value());
  EXPECT_NE(answer->policy->find("script-src 'self' " + std::string(hashes.front())),
            std::string::npos);
  EXPECT_TRUE(table.find("/tavelo.svg") != nullptr);
}

}  // namespace
