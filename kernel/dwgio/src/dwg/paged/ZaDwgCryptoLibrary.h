// OpenSSL's libcrypto, opened on its first use: only password-protected and
// signed drawings need it, and linking it costs every run its loading and
// some 4,000 symbol lookups.
#pragma once

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#define ZA_DWG_CRYPTO_FUNCTIONS(X)                                                                                  \
  X(BIO_new) X(BIO_new_mem_buf) X(BIO_s_mem) X(BIO_read) X(BIO_free_all) X(PEM_read_bio_X509)                       \
  X(PEM_read_bio_PrivateKey) X(X509_free) X(X509_STORE_new) X(X509_STORE_add_cert) X(X509_STORE_free)              \
  X(X509_NAME_get_text_by_NID) X(X509_get_subject_name) X(X509_get_issuer_name) X(X509_get0_serialNumber)          \
  X(X509_get0_notBefore) X(X509_get0_notAfter) X(X509_check_private_key) X(ASN1_TIME_print) X(EVP_PKEY_free)       \
  X(ERR_clear_error) X(ERR_peek_error) X(CRYPTO_free) X(OPENSSL_sk_num) X(OPENSSL_sk_value) X(OPENSSL_sk_free)      \
  X(CMS_sign) X(CMS_add1_signer) X(CMS_final) X(CMS_verify) X(CMS_get1_certs) X(CMS_ContentInfo_free)              \
  X(d2i_CMS_ContentInfo) X(i2d_CMS_ContentInfo) X(PKCS5_PBKDF2_HMAC) X(EVP_sha256) X(EVP_aes_256_ctr)             \
  X(EVP_CIPHER_CTX_new) X(EVP_CIPHER_CTX_free) X(EVP_EncryptInit_ex) X(EVP_EncryptUpdate)

/// The entry points the page encryption and the signatures call, by the
/// library's own names.
struct ZaDwgCryptoLibrary {
#define ZA_DWG_CRYPTO_POINTER(name) decltype(&::name) name = nullptr;
  ZA_DWG_CRYPTO_FUNCTIONS(ZA_DWG_CRYPTO_POINTER)
#undef ZA_DWG_CRYPTO_POINTER
};

/// The process's one copy, opened and resolved on the first call; null when
/// the library or one of its entry points cannot be found (asked once).
const ZaDwgCryptoLibrary* zadwgCryptoLibrary();
