/*
 * Makes a two-level certificate chain in memory with OpenSSL and writes it out as PEM files. The
 * self-signed authority comes first, because its name and private key are needed to sign the
 * server certificate, whose alternative names come from served_hosts() plus the loopback address.
 * A failing OpenSSL step throws through check(), which ends the whole build. All of it runs in the
 * constructor of one function-local static, which also owns the temporary folder that the returned
 * paths point into.
 */
#include "fakes/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fakes/served_hosts.h"
#include "support/temp_dir.h"

namespace fakes {
namespace {

struct FreeKey {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct FreeCertificate {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct FreeExtension {
  void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};
struct FreeBio {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, FreeKey>;
using Certificate = std::unique_ptr<X509, FreeCertificate>;

// The text names the step that failed and nothing more; OpenSSL's own error queue is not read.
void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

Key new_key() {
  // The two null arguments select the default library context and no property query.
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  check(key != nullptr, "key generation");
  return key;
}

// A certificate for `key` named `common_name`, signed by the issuer (itself when none).
Certificate issue(const char* common_name, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuer_key,
                  long serial, const std::vector<std::pair<int, std::string>>& extensions) {
  Certificate certificate(X509_new());
  check(certificate != nullptr, "allocation");
  X509* made = certificate.get();
  check(X509_set_version(made, X509_VERSION_3) == 1, "version");
  check(ASN1_INTEGER_set(X509_get_serialNumber(made), serial) == 1, "serial");
  // Offsets are in seconds from now. Starting an hour back (-3600) tolerates a clock that runs
  // slightly behind, and the end lies 604800 seconds, seven days, ahead.
  check(X509_gmtime_adj(X509_getm_notBefore(made), -3600) != nullptr, "validity");
  check(X509_gmtime_adj(X509_getm_notAfter(made), 7L * 24 * 3600) != nullptr, "validity");
  check(X509_set_pubkey(made, key) == 1, "public key");
  X509_NAME* subject = X509_get_subject_name(made);
  // The subject belongs to the certificate, so it is edited in place and not freed here. The first
  // -1 lets OpenSSL measure the string, and the second appends the entry.
  check(X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(common_name), -1, -1,
                                   0) == 1,
        "subject");
  // A self-signed certificate takes its own subject as issuer, so this has to come after the CN
  // entry is added.
  check(
      X509_set_issuer_name(made, issuer != nullptr ? X509_get_subject_name(issuer) : subject) == 1,
      "issuer");
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The context is where "hash" finds the subject's public key and "keyid" finds the issuer's key
  // identifier. The public key must therefore be set already, and the issuer must already carry
  // its subject key identifier extension.
  X509V3_set_ctx(&context, issuer != nullptr ? issuer : made, made, nullptr, nullptr, 0);
  for (const auto& [nid, value] : extensions) {
    std::unique_ptr<X509_EXTENSION, FreeExtension> extension(
        X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
    check(extension != nullptr, "extension");
    // X509_add_ext stores a copy, so the extension made here is still freed by its own pointer.
    check(X509_add_ext(made, extension.get(), -1) == 1, "extension");
  }
  // Signing comes last because the signature covers the fields set above. X509_sign returns the
  // signature's size, hence the test for more than 0 rather than for 1.
  check(X509_sign(made, issuer_key != nullptr ? issuer_key : key, EVP_sha256()) > 0, "signature");
  return certificate;
}

void write_certificate(const std::filesystem::path& path, X509* certificate) {
  std::unique_ptr<BIO, FreeBio> bio(BIO_new_file(path.c_str(), "w"));
  check(bio != nullptr && PEM_write_bio_X509(bio.get(), certificate) == 1, "writing");
}

// No cipher and no passphrase are given, so the key is stored unencrypted and can be loaded
// without a prompt.
void write_key(const std::filesystem::path& path, EVP_PKEY* key) {
  std::unique_ptr<BIO, FreeBio> bio(BIO_new_file(path.c_str(), "w"));
  check(bio != nullptr &&
            PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "writing");
}

std::string alternative_names() {
  std::string names;
  for (const std::string& host : served_hosts()) names += (names.empty() ? "DNS:" : ",DNS:") + host;
  return names + ",IP:" + loopback;
}

struct Made {
  testkit::TempDir folder;
  Certificates files;

  Made() {
    files = {folder / "authority.pem", folder / "certificate.pem", folder / "key.pem"};
    Key authority_key = new_key();
    Certificate authority = issue("Tavelo Test Authority", authority_key.get(), nullptr, nullptr, 1,
                                  {{NID_basic_constraints, "critical,CA:TRUE"},
                                   {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                   {NID_subject_key_identifier, "hash"}});
    Key server_key = new_key();
    Certificate server =
        issue("Tavelo Test Hosts", server_key.get(), authority.get(), authority_key.get(), 2,
              {{NID_basic_constraints, "critical,CA:FALSE"},
               {NID_key_usage, "critical,digitalSignature"},
               {NID_ext_key_usage, "serverAuth"},
               {NID_subject_key_identifier, "hash"},
               {NID_authority_key_identifier, "keyid"},
               {NID_subject_alt_name, alternative_names()}});
    // The authority's private key is not written. It is freed when this constructor ends, so
    // nothing more can be signed by this authority.
    write_certificate(files.authority, authority.get());
    write_certificate(files.certificate, server.get());
    write_key(files.key, server_key.get());
  }
};

}  // namespace

const Certificates& test_certificates() {
  // Initialization of a local static is thread-safe and happens once. If it throws, the next call
  // tries again.
  static const Made made;
  return made.files;
}

}  // namespace fakes
