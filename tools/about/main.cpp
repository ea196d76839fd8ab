// Writes the interface's About facts from the program itself: the running version, the host of
// the download mirror and the outside catalog's repository (empty while none is known), and the
// licence texts of the catalog data it ships.
//   about_generate <sources folder> <output file>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/version.h"
#include "common/read_file.h"
#include "json/strict.h"
#include "net/endpoints.h"
#include "net/url.h"

using tools::read_file;

namespace {

// The host name of the mirror prefix, empty when there is no mirror.
std::optional<std::string> mirror_host(const Endpoints& endpoints) {
  if (endpoints.download_mirror.empty()) return std::string{};
  auto url = net::Url::parse(endpoints.download_mirror);
  if (!url) return std::nullopt;
  return url->host;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <sources folder> <output file>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path sources = argv[1];
  const Endpoints endpoints;
  const auto host = mirror_host(endpoints);
  if (!host) {
    std::fprintf(stderr, "the download mirror is not an address\n");
    return 1;
  }
  json::Ordered licences = json::Ordered::array();
  for (const auto* folder : {"open-source-mac-os-apps", "scoop-extras"}) {
    const auto text = read_file(sources / folder / "LICENSE");
    if (!text) {
      std::fprintf(stderr, "cannot read %s/LICENSE\n", folder);
      return 1;
    }
    licences.push_back(json::Ordered{{"source", folder}, {"text", *text}});
  }
  json::Ordered about{{"version", std::string(app::version)},
                      {"mirrorHost", *host},
                      {"catalogRepository", endpoints.catalog_repository},
                      {"licences", licences}};
  std::ofstream out(argv[2], std::ios::binary);
  out << about.dump(2) << '\n';
  if (!out.flush()) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
