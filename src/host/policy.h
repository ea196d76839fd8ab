#pragma once

#include <span>
#include <string>
#include <string_view>

namespace host {

// The page's content-security policy as stored; every page gets a script-src added to it.
inline constexpr std::string_view stored_policy =
    "default-src 'self'; connect-src 'self' ipc: http://ipc.localhost; img-src 'self' asset: data: "
    "https://raw.githubusercontent.com https://user-images.githubusercontent.com "
    "https://github.com "
    "https://github.com/user-attachments/ https://private-user-images.githubusercontent.com "
    "https://objects.githubusercontent.com; style-src 'self' 'unsafe-inline'; object-src 'none'; "
    "frame-src 'none'; base-uri 'none'";

// The policy header of one page: the stored directives, and, when there is at least one hash,
// script-src (created when missing) with 'self' followed by the hashes. Directives are written
// back as "name source source" joined by "; ", in their stored order.
std::string compose_policy(std::string_view stored,
                           std::span<const std::string_view> script_hashes);

}  // namespace host
