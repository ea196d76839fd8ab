#pragma once

#include "monthly/charts.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "runtime/permit.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "runtime/wall_clock.h"
#include "store/storage.h"

namespace charts {

// What a chart refresh uses of the shared state.
struct Sources {
  const net::Client& client;  // the shared client; requests go one at a time
  runtime::Poisonable<Storage>& storage;
  const Endpoints& endpoints;
  runtime::OnePermit& lock;  // `charts_lock`: one refresh at a time, later ones wait their turn
  const runtime::WallClock& clock;  // the program's wall clock, the chart's `charts::clock`
};

// Repositories asked for per search request, and requests per run.
inline constexpr std::size_t batch_size = 45;
inline constexpr std::size_t max_batches = 9;

// The work of `refresh_charts`: outside its cool-down, asks the repository search for the star
// counts of the catalog's repositories whose figures are oldest, merges and stores the chart,
// and answers it with a warning that says what went wrong. Fails only with "数据暂时不可用" or
// the database's text when the chart cannot be stored. Safe from any thread.
Result<Charts> refresh(const Sources& sources, bool manual);

}  // namespace charts
