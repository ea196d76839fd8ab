#pragma once

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "runtime/result.h"

namespace net {

// Certificate authorities trusted in addition to the system store, read once from a PEM file.
class Authorities {
 public:
  static Result<Authorities> load(const std::filesystem::path& pem_file);

  // Adds every authority to the trust store of a TLS context; safe from any thread.
  void add_to(SSL_CTX* context) const;

 private:
  struct Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
  };
  std::vector<std::unique_ptr<X509, Free>> certificates_;
};

}  // namespace net
