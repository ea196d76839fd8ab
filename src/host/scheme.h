#pragma once

#include <webkit2/webkit2.h>

#include "host/asset_table.h"

namespace host {

// Registers the application scheme "tavelo" on the web context, secure and CORS-enabled,
// answering every request from the table (the table outlives the context).
void register_app_scheme(WebKitWebContext* context, const AssetTable& table);

}  // namespace host
