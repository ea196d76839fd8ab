// The render-node probe that decides whether the web view composites: a GPU's DRM folder holds
// "renderD…" devices beside its "card…" devices; a machine without a GPU has none or no folder.

#include "host/graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_dir.h"

namespace {

TEST(Graphics, ARenderNodeIsFoundOnlyWhereTheFolderHoldsOne) {
  const struct {
    const char* what;
    std::vector<std::string> devices;  // nothing: the folder does not exist
    bool folder;
    bool render_node;
  } cases[] = {
      {"no DRM folder", {}, false, false},
      {"an empty DRM folder", {}, true, false},
      {"a display card without a render node", {"card0"}, true, false},
      {"a GPU", {"card0", "renderD128"}, true, true},
      {"a render node only", {"renderD129"}, true, true},
      {"the word inside another name", {"by-path-renderD128x"}, true, false},
  };
  for (const auto& c : cases) {
    testkit::TempDir root;
    const auto dri = root / "dri";
    if (c.folder) std::filesystem::create_directories(dri);
    for (const std::string& device : c.devices) testkit::write_file(dri / device, "");
    EXPECT_EQ(host::has_render_node(dri), c.render_node) << c.what;
  }
}

}  // namespace
