#include "download/sources.h"

#include "download/transfer_body.h"

namespace download {
namespace {

constexpr std::string_view no_connection = "无法连接下载源，请检查网络后重试";

// A failure that met a stop is the stop's doing: the attempt was abandoned where it waited.
Attempt settle(const runtime::StopReceiver& stop, Attempt attempt) {
  if (attempt.end != Attempt::End::failed) return attempt;
  if (const auto received = stop.received()) return Attempt::stopped(*received);
  return attempt;
}

net::Request catalog_request(const Asset& source, std::uint64_t offset, std::stop_token stop) {
  net::Request request;
  request.url = source.browser_download_url;
  request.headers.push_back({"Accept-Encoding", "identity"});
  if (offset != 0) request.headers.push_back({"Range", "bytes=" + std::to_string(offset) + "-"});
  request.stop = std::move(stop);
  return request;
}

Attempt catalog_attempt(const runtime::StopReceiver& stop, const Asset& source, Transfer& transfer,
                        PartialFile& file, Context& context) {
  const bool ranged = transfer.done != 0;
  Result<net::Response> answer =
      context.client.send(catalog_request(source, transfer.done, stop.token()));
  if (!answer) return Attempt::failed(std::string(no_connection));
  if (ranged && answer->status() == 416) {
    // The saved bytes stay: the body empties the file when a whole answer meets them.
    answer = context.client.send(catalog_request(source, 0, stop.token()));
    if (!answer) return Attempt::failed(std::string(no_connection));
  }
  const BodyEnvironment environment{context.notify, context.now, stop.token()};
  if (Status body = transfer_body(*answer, source, transfer, file, environment); !body)
    return Attempt::failed(body.error());
  return Attempt::done();
}

}  // namespace

Attempt open_source(const runtime::StopReceiver& stop, const Asset& source, Transfer& transfer,
                    PartialFile& file, Context& context) {
  if (const auto received = stop.received()) return Attempt::stopped(*received);
  if (transfer.repo == store::update_repository) {
    // Without an update source the package cannot be fetched, as when its client cannot be built.
    if (!context.update_attempt) return settle(stop, Attempt::failed("无法读取 GitHub 正式版"));
    return settle(stop, context.update_attempt(stop, source, transfer, file));
  }
  return settle(stop, catalog_attempt(stop, source, transfer, file, context));
}

}  // namespace download
