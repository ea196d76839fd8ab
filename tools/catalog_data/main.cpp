// Makes the built-in data sets from the public sources and the team's curation:
//   catalog_data <sources folder> <curation folder> <output folder>
// and writes catalog.json, windows.json, github.json, practical.json and casks.json, and from
// them windows_names.json and working_catalog.json (`catalog::prepare`).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "curation.h"
#include "datasets.h"
#include "licenses.h"
#include "sources.h"
#include "store/catalog.h"

namespace {

// The result is the stream's state after the flush, so a file that did not open and a write that
// failed both give false. The flush has to happen here, since the destructor would have no way to
// report an error.
bool write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  // Four arguments are the program name and the three folders. Wrong usage exits with 2, while a
  // failure in the work itself exits with 1.
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <sources folder> <curation folder> <output folder>\n", argv[0]);
    return 2;
  }
  const auto from = sources::read(argv[1]);
  if (!from) {
    std::fprintf(stderr, "%s\n", from.error().c_str());
    return 1;
  }
  const auto rows = curation::read(argv[2]);
  if (!rows) {
    std::fprintf(stderr, "%s\n", rows.error().c_str());
    return 1;
  }
  // The licence table lies in the curation folder itself, so the second argument serves both
  // readers.
  const auto licences = licenses::read(std::filesystem::path(argv[2]) / "licenses.tsv");
  if (!licences) {
    std::fprintf(stderr, "%s\n", licences.error().c_str());
    return 1;
  }
  // Takes the three inputs together, since its checks compare them with each other; each must have
  // been read successfully before it is dereferenced here.
  const auto files = datasets::make(*from, *rows, *licences);
  if (!files) {
    std::fprintf(stderr, "%s\n", files.error().c_str());
    return 1;
  }
  // What the program would otherwise work out of the catalogs at every start.
  const auto prepared = catalog::prepare({.main = files->catalog,
                                          .windows = files->windows,
                                          .github = files->github,
                                          .practical = files->practical,
                                          .projects = {}});
  if (!prepared) {
    std::fprintf(stderr, "working catalog: %s\n", prepared.error().c_str());
    return 1;
  }
  // Nothing is written before this point, so an error in the sources, the curation or the
  // preparation leaves the output folder as it was. The folder must already exist, because opening
  // a file for writing does not create it.
  const std::filesystem::path out = argv[3];
  // The pairs hold pointers to the texts, which spares copying them into the list; `files` and
  // `prepared` own the texts and outlive the loop. Writing stops at the first failure, and the
  // files written before it stay replaced, so the folder can then hold a mix of new and old data.
  for (const auto& [name, text] :
       {std::pair{"catalog.json", &files->catalog}, std::pair{"windows.json", &files->windows},
        std::pair{"github.json", &files->github}, std::pair{"practical.json", &files->practical},
        std::pair{"casks.json", &files->casks},
        std::pair{"windows_names.json", &prepared->windows_names},
        std::pair{"working_catalog.json", &prepared->working}}) {
    if (!write_file(out / name, *text)) {
      std::fprintf(stderr, "cannot write %s\n", (out / name).string().c_str());
      return 1;
    }
  }
  const auto& c = files->counts;
  std::printf("main catalog: %zu apps (%zu with a Windows file)\n", c.main_apps,
              c.main_with_windows);
  std::printf("windows catalog: %zu apps\n", c.windows_apps);
  std::printf("github list: %zu entries (%zu recommended by HelloGitHub)\n", c.github_entries,
              c.github_presented);
  std::printf("practical list: %zu entries (%zu from Scoop Extras)\n", c.practical_entries,
              c.practical_scoop);
  std::printf("working catalog: %zu apps (%zu curated main apps, %zu appended)\n", c.working_apps,
              c.curated_main, c.appended);
  std::printf("cask table: %zu rows\n", c.casks);
  std::printf("main-catalog licences: %zu from Scoop Extras, %zu read by the team, %zu empty\n",
              c.main_licence_scoop, c.main_licence_curated, c.main_licence_empty);
  // This count comes from the source reader and not from `files->counts`, because such addresses
  // are dropped before the data sets are made.
  std::printf("list addresses naming no repository: %zu\n", from->skipped.size());
  return 0;
}
