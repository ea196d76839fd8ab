/*
 * Builds canned answers for tests to register on a fake host. The handlers capture copies of their
 * arguments, so they outlive the call that made them and can answer repeatedly. redirect() goes
 * through answer(), while cut_off() uses a content provider so that the body can end before its
 * announced length.
 */
#include "fakes/answers.h"

#include <charconv>

namespace fakes {

Handler answer(int status, std::string body, httplib::Headers headers) {
  return [status, body, headers](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    std::string type = "text/plain";
    for (const auto& [name, value] : headers) {
      // Neither name sorts before the other only when they are equal in the headers' own
      // case-blind order, so "content-type" is caught too. Its value goes to set_content(), which
      // writes that header itself.
      if (headers.key_comp()(name, "Content-Type") || headers.key_comp()("Content-Type", name))
        response.set_header(name, value);
      else
        type = value;
    }
    if (!body.empty()) response.set_content(body, type);
  };
}

Handler redirect(int status, std::string location) {
  return answer(status, {}, {{"Location", location}});
}

Handler cut_off(int status, std::string first_bytes, std::size_t length) {
  return [status, first_bytes, length](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content_provider(
        length, "application/octet-stream",
        [first_bytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          if (offset == 0 && !first_bytes.empty())
            return sink.write(first_bytes.data(), first_bytes.size());
          // Returning false makes httplib give up the connection. With "abc" and length 10, the
          // first call writes 3 bytes and the second, at offset 3, ends here.
          return false;
        });
  };
}

Handler file(std::string whole) {
  return [whole](const httplib::Request& request, httplib::Response& response) {
    const std::string range = request.get_header_value("Range");
    std::size_t start = 0;
    constexpr std::string_view prefix = "bytes=";
    // "bytes=4-" gives start 4. "bytes=4-9", "bytes=-" and a number too large for size_t do not
    // count as ranged.
    const bool ranged =
        range.starts_with(prefix) && range.ends_with('-') &&
        std::from_chars(range.data() + prefix.size(), range.data() + range.size() - 1, start).ec ==
            std::errc();
    if (!ranged) {
      response.status = 200;
      response.set_content(whole, "application/octet-stream");
      return;
    }
    // An empty `whole` ends here for every start, so size() - 1 below cannot wrap.
    if (start >= whole.size()) {
      response.status = 416;
      response.set_header("Content-Range", "bytes */" + std::to_string(whole.size()));
      return;
    }
    response.status = 206;
    // For 10 bytes and start 4 this is "bytes 4-9/10", followed by 6 bytes.
    response.set_header("Content-Range", "bytes " + std::to_string(start) + "-" +
                                             std::to_string(whole.size() - 1) + "/" +
                                             std::to_string(whole.size()));
    response.set_content(whole.substr(start), "application/octet-stream");
  };
}

httplib::Headers rate_limit(int limit, int remaining, long long reset) {
  return {{"X-RateLimit-Limit", std::to_string(limit)},
          {"X-RateLimit-Remaining", std::to_string(remaining)},
          {"X-RateLimit-Reset", std::to_string(reset)}};
}

}  // namespace fakes
