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

void Authorities::add_to(X509_STORE* store) const {
  for (const auto& certificate : certificates_) X509_STORE_add_cert(store, certificate.get());
  ERR_clear_error();  // an authority already present is not a failure
}

namespace {

// The system's authorities as OpenSSL finds them by default (the bundle file and the hashed
// folder, or the places SSL_CERT_FILE and SSL_CERT_DIR name), read once per process.
X509_STORE* system_store() {
  static X509_STORE* const store = [] {
    X509_STORE* made = X509_STORE_new();
    if (made != nullptr) X509_STORE_set_default_paths(made);
    ERR_clear_error();  // a missing default place is not a failure: it holds no authority
    return made;
  }();
  return store;
}

}  // namespace

std::shared_ptr<const TrustStore> TrustStore::make(std::optional<Authorities> extra) {
  return std::shared_ptr<const TrustStore>(new TrustStore(std::move(extra)));
}

X509_STORE* TrustStore::store() const {
  std::call_once(made_, [this] {
    X509_STORE* system = system_store();
    if (system == nullptr) return;
    if (!extra_) {
      X509_STORE_up_ref(system);
      store_.reset(system);
      return;
    }
    // A store of its own, starting from the certificates already read from the system bundle,
    // with the system's hashed folder looked up as needed and the extra authorities added.
    std::unique_ptr<X509_STORE, Free> own(X509_STORE_new());
    if (!own) return;
    X509_STORE_lock(system);
    STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(system);
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
      if (X509* certificate = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i)))
        X509_STORE_add_cert(own.get(), certificate);
    }
    X509_STORE_unlock(system);
    if (X509_LOOKUP* folder = X509_STORE_add_lookup(own.get(), X509_LOOKUP_hash_dir()))
      X509_LOOKUP_add_dir(folder, nullptr, X509_FILETYPE_DEFAULT);
    extra_->add_to(own.get());
    ERR_clear_error();
    store_ = std::move(own);
  });
  return store_.get();
}

void TrustStore::install(SSL_CTX* context) const {
  // A new context's own store is empty.
  if (X509_STORE* made = store()) SSL_CTX_set1_cert_store(context, made);
}

}  // namespace net
