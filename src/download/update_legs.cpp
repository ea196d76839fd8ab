/*
 * Builds the attempt that fills a partial file with an update package, trying the code host first
 * and the model hub second. Both legs borrow the same settings and pass their answer to one body
 * step, which writes it into the file. The hub leg runs when the first leg got no answer or failed
 * on the source's side, and no stop has arrived meanwhile.
 */
#include "download/update_legs.h"

#include "download/transfer_body.h"
#include "download/update_github.h"
#include "download/update_hub.h"

namespace update {
namespace {

using download::Attempt;

// Holds references only, so it must not outlive the attempt call that builds it.
struct Leg {
  const Endpoints& endpoints;
  const net::NetConfig& network;
  const download::Notify& notify;
  const std::function<download::Clock::time_point()>& now;
};

Status body(const Leg& leg, net::Response& answer, const Asset& source, Transfer& transfer,
            download::PartialFile& file, std::stop_token stop) {
  const download::BodyEnvironment environment{leg.notify, leg.now, std::move(stop)};
  return download::transfer_body(answer, source, transfer, file, environment);
}

Attempt from_hub(const Leg& leg, const runtime::StopReceiver& stop, const Asset& source,
                 Transfer& transfer, download::PartialFile& file) {
  // The first leg may have left bytes in the file and moved its position, so both are reset before
  // the hub's package is written from byte zero.
  if (!file.rewind() || !file.truncate_to_zero()) return Attempt::failed("无法重置下载文件");
  transfer.done = 0;
  transfer.message = "GitHub 下载未完成，正在从魔搭重新下载";
  leg.notify(transfer);

  auto client = hub_client(leg.endpoints, leg.network);
  if (!client) return Attempt::failed(client.error());
  // The request below takes the bare hash, so a missing digest or one of another kind, such as
  // "sha512:", ends the leg before any package request. The prefix is seven characters long:
  // "sha256:ab12" gives "ab12".
  if (!source.digest || source.digest->size() < 7 || !source.digest->starts_with("sha256:"))
    return Attempt::failed("魔搭更新清单无效，请稍后重新检查");
  const std::string oid = source.digest->substr(7);

  auto answer = fetch_package(leg.endpoints, *client, oid, source.size, stop.token());
  if (!answer) return Attempt::failed(answer.error());
  // There is one retry at most; the second answer goes on to body() whatever its status.
  if (answer->status() == 401 || answer->status() == 403) {
    // A fresh batch request brings a new address and Authorization value; its answer stands.
    answer = fetch_package(leg.endpoints, *client, oid, source.size, stop.token());
    if (!answer) return Attempt::failed(answer.error());
  }
  if (Status written = body(leg, *answer, source, transfer, file, stop.token()); !written)
    return Attempt::failed(written.error());
  return Attempt::done();
}

}  // namespace

// The returned function keeps references to the endpoints and network settings, so both must
// outlive it; the two callbacks are moved in and owned.
download::UpdateAttempt package_attempt(const Endpoints& endpoints, const net::NetConfig& network,
                                        download::Notify notify,
                                        std::function<download::Clock::time_point()> now) {
  return [&endpoints, &network, notify = std::move(notify), now = std::move(now)](
             const runtime::StopReceiver& stop, const Asset& source, Transfer& transfer,
             download::PartialFile& file) {
    const Leg leg{endpoints, network, notify, now};
    if (auto answer = github::download(endpoints, network, source, stop.token())) {
      Status written = body(leg, *answer, source, transfer, file, stop.token());
      if (written) return Attempt::done();
      // Only a failure of the source falls through to the hub. A request that gave no answer never
      // reaches this test and goes straight to the stop check.
      if (!download::source_failure(written.error())) return Attempt::failed(written.error());
    }
    // The code host's leg is over; a stop that arrived meanwhile ends the attempt here.
    if (const auto received = stop.received()) return Attempt::stopped(*received);
    return from_hub(leg, stop, source, transfer, file);
  };
}

}  // namespace update
