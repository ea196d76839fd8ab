// 45 sequential HTTPS requests (a star-chart refresh makes about that many) through the
// program's shared client to a loopback server, against one curl process fetching the same 45
// addresses over one kept-alive connection, in the same run. The two take turns for several
// rounds, in alternating order; best and median of each are printed with their ratio.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "fakes/test_certificates.h"
#include "net/endpoints.h"
#include "platform/process.h"
#include "project/http_client.h"
#include "support/user_agent.h"

namespace {

using Seconds = std::chrono::duration<double>;
constexpr int kRequests = 45;
constexpr int kRounds = 7;

// The one source of addresses for the host's routes, the client and curl, so that all three agree
// on the same 45.
std::string address(int i) {
  return "https://api.github.com/repos/acme/tool" + std::to_string(i);
}

template <class Work>
double seconds(Work work) {
  const auto begun = std::chrono::steady_clock::now();
  work();
  return Seconds(std::chrono::steady_clock::now() - begun).count();
}

// Takes a copy, so sorting leaves the caller's list in round order. Seven rounds give index 3, the
// middle value.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  fakes::FakeHost host;
  const std::string body = R"({"full_name":"acme/tool","stargazers_count":1200})";
  for (int i = 0; i < kRequests; ++i) host.route(address(i), fakes::answer(200, body));

  const Endpoints endpoints;
  Result<net::Client> client = release::client(endpoints, host.net_config(), testkit::user_agent);
  if (!client) return 1;
  // Sends one request after the other and stops at the first failure or status other than 200. The
  // request is built anew each time because send takes it by move.
  const auto through_client = [&] {
    for (int i = 0; i < kRequests; ++i) {
      net::Request request;
      request.url = address(i);
      Result<net::Response> answer = client->send(std::move(request));
      if (!answer || answer->status() != 200) return false;
      // Reads the body to its end, which an empty piece marks, as curl also fetches each body in
      // full.
      for (;;) {
        Result<std::string> piece = answer->read();
        if (!piece) return false;
        if (piece->empty()) break;
      }
    }
    return true;
  };

  // The addresses keep their public host name while --connect-to leads the connection to the
  // loopback port. The certificate is then checked for that name against the test authority.
  std::vector<std::string> curl_arguments = {
      "-sS",
      "-o",
      "/dev/null",
      "--connect-to",
      "api.github.com:443:127.0.0.1:" + std::to_string(host.port()),
      "--cacert",
      fakes::test_certificates().authority.string()};
  for (int i = 0; i < kRequests; ++i) curl_arguments.push_back(address(i));
  // curl pairs each -o with one address in order. The list above already holds the first, so the
  // loop starts at 1 and adds the other 44; an address without one would print its body to
  // standard output.
  for (int i = 1; i < kRequests; ++i) {
    curl_arguments.push_back("-o");
    curl_arguments.push_back("/dev/null");
  }
  const auto through_curl = [&] {
    return platform::run_and_wait("/usr/bin/curl", curl_arguments).succeeded();
  };

  std::vector<double> ours;
  std::vector<double> curls;
  bool answered = true;
  for (int round = 0; round < kRounds; ++round) {
    double client_time = 0;
    double curl_time = 0;
    // curl goes first in even rounds and second in odd ones, so neither side always has the later
    // turn. The call stands before `&& answered` so that it still runs after an earlier failure.
    if (round % 2 == 0) curl_time = seconds([&] { answered = through_curl() && answered; });
    client_time = seconds([&] { answered = through_client() && answered; });
    if (round % 2 != 0) curl_time = seconds([&] { answered = through_curl() && answered; });
    std::printf("round %d: client %.1f ms, curl %.1f ms\n", round + 1, client_time * 1e3,
                curl_time * 1e3);
    ours.push_back(client_time);
    curls.push_back(curl_time);
  }
  // One failed request in any round withholds the summary, since its time would not cover all 45
  // answers.
  if (!answered) {
    std::fprintf(stderr, "a request failed\n");
    return 1;
  }
  const double best_ours = *std::min_element(ours.begin(), ours.end());
  const double best_curl = *std::min_element(curls.begin(), curls.end());
  std::printf("%d requests, best of %d rounds: client %.1f ms, curl %.1f ms, ratio %.2f\n",
              kRequests, kRounds, best_ours * 1e3, best_curl * 1e3, best_ours / best_curl);
  std::printf("median: client %.1f ms, curl %.1f ms, ratio %.2f\n", median(ours) * 1e3,
              median(curls) * 1e3, median(ours) / median(curls));
  return 0;
}
