#pragma once

#include <memory>

#include "app/arguments.h"
#include "json/strict.h"
#include "runtime/result.h"

namespace app {
struct Services;
}

// The work of the synchronous commands of the command layer, after their arguments are
// decoded. Each answers its JSON value or its error sentence.
namespace app::bodies {

using Services = app::Services;

Result<json::Ordered> startup(const std::shared_ptr<Services>& services, const Arguments& args);

// Favourites and setup lists in the library.
Result<json::Ordered> favorite(const std::shared_ptr<Services>& services, const Arguments& args);
Result<json::Ordered> get_setup_lists(const std::shared_ptr<Services>& services,
                                      const Arguments& args);
Result<json::Ordered> save_setup_list(const std::shared_ptr<Services>& services,
                                      const Arguments& args);
Result<json::Ordered> delete_setup_list(const std::shared_ptr<Services>& services,
                                        const Arguments& args);
Result<json::Ordered> export_setup_list(const std::shared_ptr<Services>& services,
                                        const Arguments& args);

// Opening pages of the code host in the browser.
Result<json::Ordered> github(const std::shared_ptr<Services>& services, const Arguments& args);
Result<json::Ordered> search_github(const std::shared_ptr<Services>& services,
                                    const Arguments& args);
Result<json::Ordered> open_monthly(const std::shared_ptr<Services>& services,
                                   const Arguments& args);

}  // namespace app::bodies
