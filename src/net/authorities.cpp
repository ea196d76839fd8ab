#include "net/authorities.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>

namespace net {
namespace {

struct FreeBio {
  void operator()(BIO* bio) const { BIO_free(bio); }
};

}  // namespace

Result<Authorities> Authorities::load(const std::filesystem::path& pem_file) {
  const std::string refused = "无法读取证书文件：" + pem_file.string();
  std::unique_ptr<BIO, FreeBio> bio(BIO_new_file(pem_file.c_str(), "r"));
  if (!bio) {
    ERR_clear_error();
    return fail(refused);
  }
  Authorities authorities;
  while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
    authorities.certificates_.emplace_back(certificate);
  ERR_clear_error();  // the end of the file reads as an error
  if (authorities.certificates_.empty()) return fail(refused);
  return authorities;
}

void Authorities::add_to(SSL_CTX* context) const {
  X509_STORE* store = SSL_CTX_get_cert_store(context);
  for (const auto& certificate : certificates_) X509_STORE_add_cert(store, certificate.get());
  ERR_clear_error();  // an authority already present is not a failure
}

}  // namespace net
