/*
 * Parses, builds and stores a new catalog text, then makes it current. The members change only
 * after the row is written, so a reported failure leaves the old catalog in use.
 */
#include <memory>
#include <string>
#include <utility>

#include "store/cache_rows.h"
#include "store/storage.h"

Result<Catalog> Storage::save_catalog(std::string_view text, const catalog::Builtin& builtin) {
  auto parsed = catalog::parse(text, catalog::Platform::Macos);
  if (!parsed) return std::move(parsed).take_error();
  auto built = catalog::build(std::move(*parsed), builtin);
  if (!built) return std::move(built).take_error();
  // Byte order; a text that is a prefix of the other is the smaller one.
  if (built->generated_at < catalog().generated_at) {
    return fail("远端目录时间较早，已保留本地版本");
  }
  auto written = built->to_json();
  if (!written) return std::move(written).take_error();
  // Stores the text as received, not the built JSON, because `catalog::load` parses and builds it
  // anew.
  if (Status stored = store::write_cache_row(connection, 1, text); !stored)
    return std::move(stored).take_error();
  working = *built;
  catalog_text = std::make_shared<const std::string>(std::move(*written));
  return std::move(*built);
}
