/*
 * Provides the program's version and its user agent text.
 */
#pragma once

#include <string_view>

namespace app {

inline constexpr std::string_view version = TAVELO_VERSION;
// Adjacent literals are joined at compile time, so the macro must expand to a string literal:
// "1.0" would give "Tavelo/1.0".
inline constexpr std::string_view user_agent = "Tavelo/" TAVELO_VERSION;

}  // namespace app
