#pragma once

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "runtime/result.h"

namespace net {

// Certificate authorities trusted in addition to the system store, read once from a PEM file.
class Authorities {
 public:
  static Result<Authorities> load(const std::filesystem::path& pem_file);

  // Adds every authority to a trust store; safe from any thread.
  void add_to(X509_STORE* store) const;

 private:
  struct Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
  };
  std::vector<std::unique_ptr<X509, Free>> certificates_;
};

// The authorities one client trusts: the system's, read once per process, and the client's
// extra ones. Every TLS connection of the client shares it, so no connection reads the system
// bundle again; nothing is read before the first connection needs it. Safe from any thread.
class TrustStore {
 public:
  static std::shared_ptr<const TrustStore> make(std::optional<Authorities> extra);

  // Makes this the trust store of a TLS context. A store that could not be made leaves the
  // context trusting no authority.
  void install(SSL_CTX* context) const;

 private:
  struct Free {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
  };
  explicit TrustStore(std::optional<Authorities> extra) : extra_(std::move(extra)) {}
  X509_STORE* store() const;

  std::optional<Authorities> extra_;
  mutable std::once_flag made_;
  mutable std::unique_ptr<X509_STORE, Free> store_;
};

}  // namespace net
