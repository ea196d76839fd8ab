#pragma once

#include <string_view>

namespace testkit {

// The user agent the tests hand the clients they build, the one the program sends.
inline constexpr std::string_view user_agent = "Tavelo/" TAVELO_VERSION;

}  // namespace testkit
