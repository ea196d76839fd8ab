/*
 * Checks how a request URI becomes an answer from a table of Brotli-compressed files. The URI is
 * reduced to a key, the key is looked up with fallbacks that end at the front page, the entry is
 * decompressed, and a media type is chosen; HTML answers also carry a content security policy. The
 * fixture compresses a handful of files and builds the table from views into its own storage,
 * while the plain tests exercise the key, media type and decompression steps alone.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/asset_server.h"
#include "host/brotli.h"

namespace {

std::string compress(const std::string& data) {
  std::string out(BrotliEncoderMaxCompressedSize(data.size()) + 64, '\0');
  // The size goes in as the buffer's capacity and comes back as the number of bytes written, so
  // the buffer is cut to it afterwards.
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                                    reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                                    reinterpret_cast<std::uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

// The span does not own its bytes, so the string must outlive it. A temporary passed in lasts
// until the end of the full expression, which is enough for a direct call.
std::span<const unsigned char> bytes(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

const std::string page = "<!doctype html><html lang=\"zh-CN\"><div id=\"root\"></div></html>";
// The explicit length of 16 keeps the zero bytes inside the header; without it the string would
// end right after "RIFF\x10".
const std::string webp = std::string("RIFF\x10\0\0\0WEBPVP8L", 16) + "pixels";

// A small interface build, compressed the way the build step does it.
class Served : public ::testing::Test {
 protected:
  Served() {
    const std::map<std::string, std::string> files{
        {"/about.html", "<p>about</p>"},     {"/assets/index-x.css", "body{}"},
        {"/assets/index-x.js", "export {}"}, {"/docs/index.html", "<p>docs</p>"},
        {"/icons/Owner__Name.webp", webp},   {"/index.html", page},
        {"/tavelo.svg", "<svg/>"},
    };
    for (const auto& [key, data] : files) compressed_.emplace_back(key, compress(data));
    // This entry exists but cannot be decompressed, which lets a test see what a damaged file
    // leads to.
    compressed_.emplace_back("/broken.css", "not brotli at all");
    std::sort(compressed_.begin(), compressed_.end());
    // The views are taken only after the last insertion and the sort. Both move the strings about,
    // and a short string keeps its characters inside the object, so earlier views could dangle.
    for (const auto& [key, data] : compressed_) entries_.push_back(host::Asset{key, bytes(data)});
  }

  host::AssetTable table() const { return host::AssetTable(entries_, hashes_, pages_); }

  std::vector<std::pair<std::string, std::string>> compressed_;
  std::vector<host::Asset> entries_;
  std::vector<std::string_view> hashes_{"'sha256-chunk='", "'sha256-main='"};
  // It must be declared before pages_, whose initializer uses it.
  std::vector<std::string_view> page_inline_{};
  std::vector<host::PageHashes> pages_{{"/index.html", page_inline_}};
};

TEST_F(Served, AnswersEachRequestByTheFallbackOrder) {
  struct Case {
    std::string uri;
    std::string key;
    std::string media_type;
  };
  // A key without an entry can still match with ".html" added (/about) or "/index.html" added
  // (/docs); otherwise the front page answers, even for a missing .webp. Escapes are decoded
  // first, so %5F finds an underscore, and letter case matters, so /ICONS/ finds nothing.
  // /broken.css has an entry, but as it does not decompress it falls back too.
  const std::vector<Case> cases{
      {"tavelo://localhost/", "/index.html", "text/html"},
      {"tavelo://localhost", "/index.html", "text/html"},
      {"tavelo://localhost/index.html?view=apps", "/index.html", "text/html"},
      {"tavelo://localhost/#/repo/a/b", "/index.html", "text/html"},
      {"tavelo://localhost/index.html?x=1#y", "/index.html", "text/html"},
      {"tavelo://localhost/assets/index-x.css/", "/assets/index-x.css", "text/css"},
      {"tavelo://localhost/assets/index-x.js", "/assets/index-x.js", "text/javascript"},
      {"tavelo://localhost/tavelo.svg", "/tavelo.svg", "image/svg+xml"},
      {"tavelo://localhost/icons/Owner__Name.webp", "/icons/Owner__Name.webp", "image/webp"},
      {"tavelo://localhost/icons/Owner%5F%5FName.webp", "/icons/Owner__Name.webp", "image/webp"},
      {"tavelo://localhost/icons/Owner%5f%5fName.webp?v=2", "/icons/Owner__Name.webp",
       "image/webp"},
      {"tavelo://localhost/about", "/about.html", "text/html"},
      {"tavelo://localhost/docs", "/docs/index.html", "text/html"},
      {"tavelo://localhost/explore", "/index.html", "text/html"},
      {"tavelo://localhost/icons/nobody__none.webp", "/index.html", "text/html"},
      {"tavelo://localhost/icons/", "/index.html", "text/html"},
      {"tavelo://localhost/.webp", "/index.html", "text/html"},
      {"tavelo://localhost/ICONS/Owner__Name.webp", "/index.html", "text/html"},
      {"tavelo://localhost/icons/owner__name.webp", "/index.html", "text/html"},
      {"tavelo://localhost/broken.css", "/index.html", "text/html"},
      {"tavelo://localhost/%ff", "/index.html", "text/html"},
  };
  const host::AssetTable assets = table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    const auto answer = host::serve_asset(assets, c.uri, "default-src 'self'");
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->key, c.key);
    EXPECT_EQ(answer->media_type, c.media_type);
    // A policy is expected on HTML answers and on no others.
    EXPECT_EQ(answer->policy.has_value(), c.media_type == "text/html");
    if (c.key == "/index.html") {
      EXPECT_EQ(answer->body, page);
    }
    if (c.key == "/icons/Owner__Name.webp") {
      EXPECT_EQ(answer->body, webp);
    }
  }
}

TEST_F(Served, PagesCarryThePolicyWithTheScriptHashes) {
  const auto answer =
      host::serve_asset(table(), "tavelo://localhost/", "default-src 'self'; object-src 'none'");
  ASSERT_TRUE(answer && answer->policy);
  // The script-src directive is appended to the given policy: 'self' first, then the hashes in
  // table order.
  EXPECT_EQ(
      *answer->policy,
      "default-src 'self'; object-src 'none'; script-src 'self' 'sha256-chunk=' 'sha256-main='");
}

TEST_F(Served, NothingWhenEvenThePageIsMissingOrCorrupt) {
  std::vector<host::Asset> without_page;
  for (const host::Asset& asset : entries_) {
    if (asset.key != "/index.html") without_page.push_back(asset);
  }
  // With the front page gone, the fallback for /x has nowhere to end, so there is no answer.
  EXPECT_FALSE(host::serve_asset(host::AssetTable(without_page, hashes_, pages_),
                                 "tavelo://localhost/x", ""));

  const std::string corrupt = "\x1b\x00";
  std::vector<host::Asset> corrupt_page = without_page;
  corrupt_page.push_back(host::Asset{"/index.html", bytes(corrupt)});
  // The page was appended behind "/tavelo.svg", so the entries are put back in key order before
  // the table is built.
  std::sort(corrupt_page.begin(), corrupt_page.end(),
            [](auto& a, auto& b) { return a.key < b.key; });
  EXPECT_FALSE(host::serve_asset(host::AssetTable(corrupt_page, hashes_, pages_),
                                 "tavelo://localhost/", ""));
}

TEST(RequestKey, StripsTheOriginQueryFragmentAndOneTrailingSlash) {
  // A lone "/" stands for the front page, but "//" gives "/": the front page is not chosen again
  // once a slash is gone. Slashes inside a query or fragment have no effect. A % without two hex
  // digits stays as it is. Decoded bytes that are not UTF-8 become U+FFFD, one each for FF and FE
  // but a single one for the cut sequence E4 B8.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"tavelo://localhost/", "/index.html"},
      {"tavelo://localhost//", "/"},
      {"tavelo://localhost/a/b/", "/a/b"},
      {"tavelo://localhost/a//", "/a/"},
      {"tavelo://localhost//x", "/x"},
      {"tavelo://localhost/?q=/x", "/index.html"},
      {"tavelo://localhost/a#frag/ment", "/a"},
      {"tavelo://localhost/%E4%B8%AD", "/\xE4\xB8\xAD"},
      {"tavelo://localhost/%ff%fe", "/\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"tavelo://localhost/%E4%B8", "/\xEF\xBF\xBD"},
      {"tavelo://localhost/100%", "/100%"},
      {"tavelo://localhost/%zz", "/%zz"},
      {"tavelo://localhost/%2F", "/"},
  };
  for (const auto& [uri, key] : cases) EXPECT_EQ(host::request_key(uri), key) << uri;
}

TEST(MediaType, ByExtensionThenByContent) {
  // The empty contents show that those extensions settle the type alone. A .webp name does not:
  // with a full header it is image/webp, with a bare "RIFF" it is application/octet-stream.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases{
      {"/a.css", "", "text/css"},
      {"/a.html", "", "text/html"},
      {"/a.js", "", "text/javascript"},
      {"/a.svg", "", "image/svg+xml"},
      {"/a.webp", webp, "image/webp"},
      {"/a.bin", "\x89PNG\r\n\x1a\nrest", "image/png"},
      {"/a.webp", "RIFF", "application/octet-stream"},
  };
  for (const auto& [key, content, type] : cases)
    EXPECT_EQ(host::media_type(key, content), type) << key;
}

TEST(Brotli, RoundTripsAcrossManyWindowsAndRefusesBrokenStreams) {
  std::string large;
  // The largest product, 39999 * 7919, still fits a 32-bit int. The digits add up to about 155,000
  // characters, and the sequence repeats every 10007 steps.
  for (int i = 0; i < 40000; ++i) large += std::to_string(i * 7919 % 10007);
  const std::string packed = compress(large);
  EXPECT_EQ(host::brotli_decompress(bytes(packed)), large);
  // An empty text still compresses to a valid stream and comes back as "", while zero bytes of
  // input, tested below, are no stream at all. The result must tell these two apart.
  EXPECT_EQ(host::brotli_decompress(bytes(compress(""))), "");

  EXPECT_FALSE(host::brotli_decompress(bytes(packed.substr(0, packed.size() / 2))));
  // A complete stream followed by extra bytes is refused as a whole, not decoded up to its end.
  EXPECT_FALSE(host::brotli_decompress(bytes(packed + "trailing")));
  EXPECT_FALSE(host::brotli_decompress(bytes(std::string())));
  EXPECT_FALSE(host::brotli_decompress(bytes("plain text")));
}

}  // namespace
