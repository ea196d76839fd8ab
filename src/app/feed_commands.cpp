/*
 * Bodies for the monthly list and the charts. They bundle the shared client, storage, endpoints, a
 * permit and the wall clock into a sources value, call the matching operation and answer its
 * result as JSON or its error sentence.
 */
#include <utility>

#include "app/command_bodies.h"
#include "app/services.h"
#include "monthly/charts_refresh.h"
#include "monthly/commands.h"

namespace app::bodies {
namespace {

// The monthly commands all take their sources from here and so share `monthly_lock`. The charts
// use `charts_lock`, so neither kind of refresh waits for the other's permit. The values are
// matched by position, so their order must follow the fields of `monthly::Sources`.
monthly::Sources monthly_sources(Services& services) {
  return {services.client, services.storage, services.endpoints, services.monthly_lock,
          services.wall_clock};
}

}  // namespace

Result<json::Ordered> refresh_monthly(const std::shared_ptr<Services>& services, const Arguments&) {
  auto list = monthly::refresh(monthly_sources(*services));
  if (!list) return std::move(list).take_error();
  return monthly::to_json(*list);
}

Result<json::Ordered> monthly_document(const std::shared_ptr<Services>& services,
                                       const Arguments& args) {
  // The operation's result is returned directly, its error included, so there is nothing to unwrap
  // here.
  return monthly::document(monthly_sources(*services), args.u32("number"),
                           args.optional_text("repo"));
}

Result<json::Ordered> monthly_info(const std::shared_ptr<Services>& services,
                                   const Arguments& args) {
  auto info = monthly::info(monthly_sources(*services), args.u32("number"), args.text("repo"));
  if (!info) return std::move(info).take_error();
  return info->to_json();
}

Result<json::Ordered> refresh_charts(const std::shared_ptr<Services>& services,
                                     const Arguments& args) {
  const charts::Sources sources{services->client, services->storage, services->endpoints,
                                services->charts_lock, services->wall_clock};
  auto chart = charts::refresh(sources, args.boolean("manual"));
  if (!chart) return std::move(chart).take_error();
  return charts::to_json(*chart);
}

}  // namespace app::bodies
