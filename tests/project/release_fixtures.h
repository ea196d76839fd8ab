#pragma once

#include <optional>
#include <string>

#include "net/endpoints.h"
#include "project/asset.h"

namespace fixtures {

// Real digests: the SHA-256 of the empty text and of "a", the SHA-512 of "abc".
inline const std::string sha256_empty =
    "sha256:e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
inline const std::string sha256_a =
    "sha256:ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb";
inline const std::string sha512_abc =
    "sha512:ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c2"
    "3a3feebbd454d4423643ce80e2a9ac94fa54ca49f";

inline const std::string repo = "owner/app";
inline const std::string tag = "v1.2";

// The code host's download address of a file of `repo`'s release `tag`, as written.
inline std::string address(const std::string& file, const std::string& in_tag = tag,
                           const std::string& in_repo = repo) {
  return "https://github.com/" + in_repo + "/releases/download/" + in_tag + "/" + file;
}

// A file of the release whose address names it plainly.
inline Asset asset(const std::string& name, std::uint64_t size = 1024,
                   std::optional<std::string> digest = sha256_empty) {
  return Asset{name, size, std::move(digest), address(name)};
}

}  // namespace fixtures
