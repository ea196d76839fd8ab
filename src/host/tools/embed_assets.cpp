// Build step: turns the interface's build output into the embedded asset table.
// Every file is Brotli-compressed; every script file gets its policy hash; each page gets
// the hashes of its inline scripts.
//
//   tavelo_embed <interface build folder> <generated .cpp>

#include <brotli/encode.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string compress(const std::string& data) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(data.size()) + 1024);
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             data.size(), reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                             out.data())) {
    throw std::runtime_error("Brotli compression failed");
  }
  return std::string(reinterpret_cast<const char*>(out.data()), size);
}

// "'sha256-" + standard Base64 of the SHA-256 of the bytes + "'"
std::string policy_hash(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  unsigned char base64[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
  const int written = EVP_EncodeBlock(base64, digest, static_cast<int>(length));
  return "'sha256-" +
         std::string(reinterpret_cast<const char*>(base64), static_cast<std::size_t>(written)) +
         "'";
}

bool ends_with(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool is_script(const std::string& key) {
  return ends_with(key, ".js") || ends_with(key, ".mjs");
}

// The keys of the script files a page loads, and the bodies of its inline scripts.
struct PageScripts {
  std::vector<std::string> loaded;
  std::vector<std::string> inline_bodies;
};

PageScripts page_scripts(const std::string& page) {
  PageScripts found;
  std::size_t at = 0;
  while ((at = page.find("<script", at)) != std::string::npos) {
    const std::size_t tag_end = page.find('>', at);
    if (tag_end == std::string::npos) break;
    const std::string tag = page.substr(at, tag_end - at);
    const std::size_t close = page.find("</script>", tag_end);
    const std::size_t src = tag.find(" src=\"");
    if (src != std::string::npos) {
      const std::size_t start = src + 6;
      found.loaded.push_back(tag.substr(start, tag.find('"', start) - start));
    } else if (close != std::string::npos) {
      found.inline_bodies.push_back(page.substr(tag_end + 1, close - tag_end - 1));
    }
    at = close == std::string::npos ? tag_end : close;
  }
  return found;
}

std::string literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    }
  }
  return out + "\"";
}

void write_bytes(std::ostream& out, const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02x,", static_cast<unsigned char>(bytes[i]));
    out << buffer << ((i % 24 == 23) ? "\n" : "");
  }
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 3) {
    std::cerr << "usage: tavelo_embed <interface build folder> <generated .cpp>\n";
    return 2;
  }
  const fs::path root = argv[1];
  std::map<std::string, fs::path> files;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (item.is_regular_file())
      files.emplace("/" + fs::relative(item.path(), root).generic_string(), item.path());
  }
  if (!files.contains("/index.html"))
    throw std::runtime_error("the interface build has no /index.html");

  std::vector<std::string> entry_scripts;
  std::map<std::string, std::vector<std::string>> page_hashes;
  for (const auto& [key, path] : files) {
    if (!ends_with(key, ".html")) continue;
    const PageScripts scripts = page_scripts(read_file(path));
    for (const std::string& loaded : scripts.loaded) {
      if (files.contains(loaded) &&
          std::find(entry_scripts.begin(), entry_scripts.end(), loaded) == entry_scripts.end()) {
        entry_scripts.push_back(loaded);
      }
    }
    auto& hashes = page_hashes[key];
    for (const std::string& body : scripts.inline_bodies) hashes.push_back(policy_hash(body));
  }
  // Lazily loaded chunks first, then the scripts the pages load.
  std::vector<std::string> script_order;
  for (const auto& [key, path] : files) {
    if (is_script(key) &&
        std::find(entry_scripts.begin(), entry_scripts.end(), key) == entry_scripts.end()) {
      script_order.push_back(key);
    }
  }
  script_order.insert(script_order.end(), entry_scripts.begin(), entry_scripts.end());

  std::ostringstream out;
  out << "// Generated by tavelo_embed from the interface build; do not edit.\n"
         "#include \"host/asset_table.h\"\n\nnamespace host {\nnamespace {\n\n";
  std::size_t index = 0;
  for (const auto& [key, path] : files) {
    out << "const unsigned char data" << index++ << "[] = {\n";
    write_bytes(out, compress(read_file(path)));
    out << "};\n";
  }
  out << "\nconstexpr Asset entries[] = {\n";
  index = 0;
  for (const auto& [key, path] : files) {
    out << "    {" << literal(key) << ", {data" << index << ", sizeof data" << index << "}},\n";
    ++index;
  }
  out << "};\n\nconstexpr std::string_view script_hashes[] = {\n";
  for (const std::string& key : script_order)
    out << "    " << literal(policy_hash(read_file(files.at(key)))) << ",\n";
  out << "    \"\"};\n\n";
  index = 0;
  for (const auto& [page, hashes] : page_hashes) {
    out << "constexpr std::string_view page" << index++ << "[] = {";
    for (const std::string& hash : hashes) out << literal(hash) << ", ";
    out << "\"\"};\n";
  }
  out << "\nconstexpr PageHashes pages[] = {\n";
  index = 0;
  for (const auto& [page, hashes] : page_hashes) {
    out << "    {" << literal(page) << ", std::span(page" << index << ", " << hashes.size()
        << ")},\n";
    ++index;
  }
  out << "};\n\nconstexpr AssetTable table{entries, std::span(script_hashes, "
      << script_order.size()
      << "), pages};\n\n}  // namespace\n\n"
         "const AssetTable& embedded_assets() { return table; }\n\n}  // namespace host\n";

  const fs::path target = argv[2];
  const std::string text = out.str();
  std::ofstream file(target, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) throw std::runtime_error("cannot write " + target.string());
  return 0;
} catch (const std::exception& error) {
  std::cerr << "tavelo_embed: " << error.what() << "\n";
  return 1;
}
