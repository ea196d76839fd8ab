#pragma once

#include <filesystem>

namespace fakes {

// A certificate authority made for this test process and one certificate, signed by it, for
// every served host and the loopback address; PEM files in a temporary folder.
struct Certificates {
  std::filesystem::path authority;    // the authority's certificate, to trust
  std::filesystem::path certificate;  // the servers' certificate
  std::filesystem::path key;          // its private key
};

// Made on first use and kept until the process ends.
const Certificates& test_certificates();

}  // namespace fakes
