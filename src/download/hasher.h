#pragma once

#include <openssl/evp.h>

#include <memory>
#include <string>
#include <string_view>

namespace download {

// An incremental SHA-256 or SHA-512 over OpenSSL; owns its digest context.
class Hasher {
 public:
  static Hasher sha256();
  static Hasher sha512();

  void update(std::string_view bytes);
  // The digest as lower-case hexadecimal digits; the hasher is spent afterwards.
  std::string hex();

 private:
  struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
  };
  explicit Hasher(const EVP_MD* algorithm);
  std::unique_ptr<EVP_MD_CTX, ContextDeleter> context_;
};

}  // namespace download
