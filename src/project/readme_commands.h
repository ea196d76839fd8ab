#pragma once

#include <string_view>

#include "json/strict.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "store/storage.h"

namespace project {

// The work of the command `readme`: the README of a catalog project ("目录中没有该项目" for
// any other name), stored under the name itself, as the document without its key.
Result<json::Ordered> readme(const net::Client& client, runtime::Poisonable<Storage>& storage,
                             const Endpoints& endpoints, std::string_view repo);

// The work of the command `public_readme`: the README of any public repository, stored under
// "public:" and the name, as the document with its key.
Result<json::Ordered> public_readme(const net::Client& client,
                                    runtime::Poisonable<Storage>& storage,
                                    const Endpoints& endpoints, std::string_view repo);

}  // namespace project
