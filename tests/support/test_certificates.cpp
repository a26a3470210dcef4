/*
 * Builds short-lived certificates with OpenSSL and writes them as PEM files. makeTestCertificates
 * makes a key for each certificate, passes it to makeCert with the issuer's certificate and key,
 * then saves the results. The CA has to be built before the server certificate, which takes its
 * issuer name, key identifier and signature from it. Smart pointers free the keys and
 * certificates, and require turns a failed check into an exception.
 */
#include "tests/support/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace testsupport {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

Key makeKey() {
  Key key(EVP_EC_gen("P-256"));
  require(key != nullptr, "key generation");
  return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  require(ext != nullptr, "extension");
  // X509_add_ext stores a copy, so ext still belongs to this function and is freed below. Position
  // -1 appends.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// issuer == nullptr makes a self-signed CA.
Cert makeCert(EVP_PKEY* key, const char* commonName, long serial, X509* issuer,
              EVP_PKEY* issuerKey) {
  Cert cert(X509_new());
  require(cert != nullptr, "allocation");
  // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Starting an hour in the past lets a clock that runs slightly behind accept the certificate.
  // The end is 7 * 24 * 3600 = 604800 seconds from now.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // A self-signed certificate is its own issuer, so its subject name must be filled in before it
  // is copied as the issuer name.
  X509* signer = issuer != nullptr ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  // "hash" is computed from the public key, which must be set by now. The CA needs this extension
  // too, because "keyid:always" below copies it from the issuer.
  addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  if (issuer == nullptr) {
    addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
    addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  }
  // The signature covers all the fields and extensions, so signing comes last. X509_sign returns
  // the signature's size, or 0 on failure.
  require(X509_sign(cert.get(), issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0,
          "signing");
  return cert;
}

FILE* openForWriting(const std::filesystem::path& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  require(f != nullptr, "cannot write file");
  return f;
}

void writeCert(const std::filesystem::path& path, X509* cert) {
  FILE* f = openForWriting(path);
  const bool ok = PEM_write_X509(f, cert) == 1;
  // Closed before the check, so that a throw does not leak the handle.
  std::fclose(f);
  require(ok, "writing certificate");
}

void writeKey(const std::filesystem::path& path, EVP_PKEY* key) {
  FILE* f = openForWriting(path);
  // With no cipher and no passphrase the key is written unencrypted, and a server can load it
  // without a prompt.
  const bool ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(f);
  require(ok, "writing key");
}

}  // namespace

TestCertificates makeTestCertificates(const std::filesystem::path& directory) {
  TestCertificates files{directory / "ca.pem", directory / "server.pem",
                         directory / "server-key.pem", directory / "unrelated-ca.pem"};

  Key caKey = makeKey();
  Cert ca = makeCert(caKey.get(), "Quarrowin Test CA", 1, nullptr, nullptr);
  Key serverKey = makeKey();
  Cert server = makeCert(serverKey.get(), "localhost", 2, ca.get(), caKey.get());
  Key otherKey = makeKey();
  Cert other = makeCert(otherKey.get(), "Unrelated Test CA", 3, nullptr, nullptr);

  writeCert(files.caCertFile, ca.get());
  writeCert(files.serverCertFile, server.get());
  writeKey(files.serverKeyFile, serverKey.get());
  writeCert(files.unrelatedCaCertFile, other.get());
  return files;
}

}  // namespace testsupport
