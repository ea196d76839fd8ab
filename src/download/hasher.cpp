/*
 * Computes a digest piece by piece and returns it as hexadecimal text; a failing OpenSSL call is
 * thrown as bad_alloc.
 */
#include "download/hasher.h"

#include <new>

namespace download {

Hasher::Hasher(const EVP_MD* algorithm) : context_(EVP_MD_CTX_new()) {
  if (!context_ || EVP_DigestInit_ex(context_.get(), algorithm, nullptr) != 1)
    throw std::bad_alloc();
}

Hasher Hasher::sha256() {
  return Hasher(EVP_sha256());
}
Hasher Hasher::sha512() {
  return Hasher(EVP_sha512());
}

void Hasher::update(std::string_view bytes) {
  if (EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) != 1) throw std::bad_alloc();
}

std::string Hasher::hex() {
  // Sized for the largest digest OpenSSL offers; `length` receives the number of bytes really
  // written.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_.get(), digest, &length) != 1) throw std::bad_alloc();
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xAF gives digits[10] and digits[15], so "af".
    out += digits[digest[i] >> 4];
    out += digits[digest[i] & 0x0F];
  }
  return out;
}

}  // namespace download
