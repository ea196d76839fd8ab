/*
 * Gathers the embedded texts into one `Builtin`, made on the first call and shared afterwards.
 */
#include "embedded/catalog_json.h"
#include "embedded/github_json.h"
#include "embedded/practical_json.h"
#include "embedded/project_index_json.h"
#include "embedded/windows_json.h"
#include "embedded/windows_names_json.h"
#include "embedded/working_catalog_json.h"
#include "store/catalog.h"

namespace catalog {

const Builtin& builtin() {
  // The last two texts must be regenerated whenever the others change: `windows_repositories` uses
  // the prepared names without comparing them with `windows`.
  static const Builtin data{
      .main = embedded::catalog_json,
      .windows = embedded::windows_json,
      .github = embedded::github_json,
      .practical = embedded::practical_json,
      .projects = embedded::project_index_json,
      .windows_names = embedded::windows_names_json,
      .working = embedded::working_catalog_json,
  };
  return data;
}

}  // namespace catalog
