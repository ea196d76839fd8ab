#pragma once

#include <string>
#include <string_view>

#include "runtime/result.h"

namespace net {

// An absolute address as libcurl's URL parser reads it.
struct Url {
  std::string text;    // the whole address, normalised, without a default port
  std::string scheme;  // lower case
  std::string host;    // lower case; empty when the address has none
  std::string port;    // empty when none or when it is the scheme's default
  std::string user;
  std::string password;

  // Parses an absolute address; "地址无效" when it is not one.
  static Result<Url> parse(std::string_view text);
  // Resolves a reference (absolute or relative, as in a Location header) against this address.
  Result<Url> resolve(std::string_view reference) const;
};

}  // namespace net
