// Digital signatures of paged drawings through the host's crypt service:
// saves that ask for one are signed with the certificate and key the host
// sets, checks verify them against the roots it trusts.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDbLine.h"
#include "dwgio/dwg/paged/ZaDwgFileSecurity.h"
#include "dwgio/dwg/paged/ZaDwgHostCrypt.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgSignatureTest {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using SignRuntime = DwgLoaderRuntime<DxfEntityRuntime>;

/// A self-signed certificate with its RSA key, as PEM texts.
struct Identity {
  std::string certificate;
  std::string key;
};

std::string pemOf(int (*write)(BIO*, void*), void* object) {
  BIO* bio = BIO_new(BIO_s_mem());
  write(bio, object);
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  std::string text(data, std::size_t(size));
  BIO_free(bio);
  return text;
}

Identity makeIdentity(const char* commonName, long serial) {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert), 0);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 365);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, "critical,CA:TRUE");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
  X509_sign(cert, key, EVP_sha256());
  Identity id;
  id.certificate = pemOf([](BIO* b, void* o) { return PEM_write_bio_X509(b, static_cast<X509*>(o)); }, cert);
  id.key = pemOf(
      [](BIO* b, void* o) {
        return PEM_write_bio_PrivateKey(b, static_cast<EVP_PKEY*>(o), nullptr, nullptr, 0, nullptr, nullptr);
      },
      key);
  X509_free(cert);
  EVP_PKEY_free(key);
  return id;
}

const Identity& signer() {
  static const Identity id = makeIdentity("Drawing Signer", 0x0A1B);
  return id;
}

const Identity& stranger() {
  static const Identity id = makeIdentity("Someone Else", 7);
  return id;
}

/// The host crypt service with signing settings, for one test.
struct SigningScope {
  explicit SigningScope(ZaDwgSigningSettings settings) {
    zadwgUseHostCrypt();
    zadwgSetHostSigning(settings);
  }
  ~SigningScope() {
    zadwgSetHostSigning({});
    zadwgSetCryptFactory(nullptr);
  }
};

ZaSmartPtr<ZaDbDatabase> drawingAskingSignature(bool ask = true) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine({0, 0, 0}, {3, 4, 0}), kZaRxObjAttach);
    space->appendZaDbEntity(line.get());
  }
  ZaSecurityParams params;
  params.nFlags = ask ? 0x10 : 0;
  db->setSecurityParams(params);
  return db;
}

Bytes saved(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  Bytes out;
  zadwgSaveAs(db, version, out, nullptr, 7);
  return out;
}

bool hasSignatureSection(const Bytes& file) {
  ZaDwgR18FileController container(file);
  container.loadMetadata();
  return container.findSection(ZaDbFileLiterals::kDwgSectionSignature) != nullptr;
}

}  // namespace zatest_ZaDwgSignatureTest
namespace zatest_ZaDwgSignatureTest {

// A save asking for a signature is signed; the check finds it valid against
// the signer's own certificate, names the signer, and finds it not verified
// against roots that do not hold it. Loading keeps the drawing whole and
// clears the request: saving it again makes no signature.
TEST(DwgSignature, SignedSaveChecks) {
  SignRuntime rt;
  SigningScope scope({signer().certificate, signer().key, signer().certificate});
  ZaSmartPtr<ZaDbDatabase> db = drawingAskingSignature();
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1800, ZaDb::kDHL_1024, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    const Bytes file = saved(db.get(), version);
    ASSERT_TRUE(hasSignatureSection(file));
    ZaDwgSignatureCheck check = zadwgVerifyPagedSignature(file);
    EXPECT_EQ(check.result, ZaDwgSignatureCheck::kValid);
    EXPECT_EQ(check.subject, ZaString(L"Drawing Signer"));
    EXPECT_EQ(check.serialNumber, ZaString(L"0a1b"));
    DwgDrawing back(std::string(file.begin(), file.end()));
    ZaSecurityParams params;
    back.db->securityParams(params);
    EXPECT_EQ(params.nFlags & 0x10, 0u);
    Bytes again;
    zadwgSaveAs(back.db.get(), version, again, back.loader(), 7);
    EXPECT_EQ(zadwgVerifyPagedSignature(again).result, ZaDwgSignatureCheck::kNoSignature);
  }
  const Bytes file = saved(db.get(), ZaDb::kDHL_1032);
  SigningScope other({"", "", stranger().certificate});
  EXPECT_EQ(zadwgVerifyPagedSignature(file).result, ZaDwgSignatureCheck::kCertificateNotVerified);
}

// The signature covers the bytes taken: other bytes do not check, nor does
// a signature without trusted roots.
TEST(DwgSignature, SignatureBindsItsData) {
  SigningScope scope({signer().certificate, signer().key, signer().certificate});
  std::unique_ptr<ZaDbCrypt> crypt = zadwgCreateHostCrypt();
  ASSERT_TRUE(crypt->digitalSignatureModeLaunched());
  const std::uint8_t data[] = {1, 2, 3, 4, 5, 6, 7, 8};
  crypt->appendDataToProcessSignature(data);
  std::vector<std::uint8_t> signature;
  ASSERT_TRUE(crypt->signData(ZaSecurityParams(), signature));
  struct Row {
    std::vector<std::uint8_t> taken;
    bool valid;
  } rows[] = {{{1, 2, 3, 4, 5, 6, 7, 8}, true}, {{1, 2, 3, 4, 5, 6, 7, 9}, false}, {{1, 2, 3, 4}, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.taken.size());
    std::unique_ptr<ZaDbCrypt> checker = zadwgCreateHostCrypt();
    checker->appendDataToProcessSignature(r.taken);
    ZaDwgSignatureCheck check;
    ASSERT_TRUE(checker->verifySignature(signature, check));
    EXPECT_EQ(check.result == ZaDwgSignatureCheck::kValid, r.valid) << check.result;
  }
  zadwgSetHostSigning({});
  std::unique_ptr<ZaDbCrypt> untrusting = zadwgCreateHostCrypt();
  EXPECT_FALSE(untrusting->digitalSignatureModeLaunched());
  untrusting->appendDataToProcessSignature(data);
  ZaDwgSignatureCheck check;
  ASSERT_TRUE(untrusting->verifySignature(signature, check));
  EXPECT_NE(check.result, ZaDwgSignatureCheck::kValid);
  EXPECT_EQ(check.subject, ZaString(L"Drawing Signer"));
}

// No signature without the request, without signing settings, or in R2007
// files; a request with no crypt service fails the save; a signed drawing
// with no service to check it is an error, not a verdict.
TEST(DwgSignature, WhenNoSignatureIsMade) {
  SignRuntime rt;
  {
    SigningScope scope({signer().certificate, signer().key, signer().certificate});
    EXPECT_FALSE(hasSignatureSection(saved(drawingAskingSignature(false).get(), ZaDb::kDHL_1032)));
    const Bytes r2007 = saved(drawingAskingSignature().get(), ZaDb::kDHL_1021);
    EXPECT_NE(DwgDrawing(std::string(r2007.begin(), r2007.end())).loader(), nullptr);
  }
  {
    SigningScope scope({"", "", signer().certificate});
    EXPECT_FALSE(hasSignatureSection(saved(drawingAskingSignature().get(), ZaDb::kDHL_1032)));
  }
  Bytes signedFile;
  {
    SigningScope scope({signer().certificate, signer().key, signer().certificate});
    signedFile = saved(drawingAskingSignature().get(), ZaDb::kDHL_1800);
  }
  zadwgSetCryptFactory(nullptr);
  ZaSmartPtr<ZaDbDatabase> db = drawingAskingSignature();
  EXPECT_ZA_ERROR(saved(db.get(), ZaDb::kDHL_1032), eDecryptionError);
  EXPECT_TRUE(ZaDbDatabaseImpl::getImpl(db.get())->lastSaveFailed());
  try {
    zadwgVerifyPagedSignature(signedFile);
    ADD_FAILURE() << "checked without a service";
  } catch (const ZaError& e) {
    EXPECT_NE(std::wstring(e.description().c_str()).find(L"No service"), std::wstring::npos);
  }
}

// The check of a drawing file by path: a missing file, a drawing of a
// version without signatures, a signed drawing.
// The loader of a paged drawing answers on its stream without reading the
// drawing: the signature's verdict, signed or not, and the VBA project's
// bytes, none asked for nothing and an error where the file keeps none.
TEST(DwgSignature, LoaderAnswersFromItsStream) {
  SignRuntime rt;
  SigningScope scope({signer().certificate, signer().key, signer().certificate});
  for (const bool ask : {true, false}) {
    Bytes file = saved(drawingAskingSignature(ask).get(), ZaDb::kDHL_1032);
    ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(file.data(), file.size());
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbCreateInputController(stream.get(), false);
    auto* loader = dynamic_cast<ZaDwgR18FileLoader*>(controller.get());
    ASSERT_NE(loader, nullptr);
    ZaDwgSignatureCheck check;
    loader->verifyExistingSignature(check);
    EXPECT_EQ(check.result, ask ? ZaDwgSignatureCheck::kValid : ZaDwgSignatureCheck::kNoSignature);
    loader->getVbaProjectData(0, nullptr);
    std::uint8_t bytes[4] = {};
    EXPECT_ZA_ERROR(loader->getVbaProjectData(4, bytes), eDwgNeedsRecovery);
  }
}

TEST(DwgSignature, ValidateDrawingFile) {
  SignRuntime rt;
  SigningScope scope({signer().certificate, signer().key, signer().certificate});
  const fs::path dir = fs::temp_directory_path() / ("za_signature_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ZaSmartPtr<ZaDbDatabase> db = drawingAskingSignature();
  const std::pair<const char*, ZaDb::DwgVersion> files[] = {{"r2000.dwg", ZaDb::kDHL_1015}, {"r2018.dwg", ZaDb::kDHL_1032}};
  for (const auto& [name, version] : files) {
    const Bytes bytes = saved(db.get(), version);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  ZaDwgSignatureCheck check;
  EXPECT_EQ(zadwgValidateDrawingSignature(ZaString((dir / "missing.dwg").c_str()), check), eCantOpenFile);
  EXPECT_EQ(zadwgValidateDrawingSignature(ZaString((dir / "r2000.dwg").c_str()), check), eInvalidInput);
  EXPECT_EQ(zadwgValidateDrawingSignature(ZaString((dir / "r2018.dwg").c_str()), check), eOk);
  EXPECT_EQ(check.result, ZaDwgSignatureCheck::kValid);
  fs::remove_all(dir);
}

// The signature of a drawing read goes on only over the data it signed:
// the file itself matches what it signed, a later save of the drawing (its
// header and aux header stamped again) does not, and carries no signature.
TEST(DwgSignature, ReadSignatureOnlyOverItsOwnData) {
  SignRuntime rt;
  SigningScope scope({signer().certificate, signer().key, signer().certificate});
  ZaSmartPtr<ZaDbDatabase> db = drawingAskingSignature();
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1800, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    const Bytes file = saved(db.get(), version);
    ZaDwgR18FileController read(file);
    read.loadMetadata();
    EXPECT_TRUE(zadwgSameSignedData(read, file));
    DwgDrawing back(std::string(file.begin(), file.end()));
    ASSERT_NE(back.loader(), nullptr);
    Bytes again;
    zadwgSaveAs(back.db.get(), version, again, back.loader(), 7);
    EXPECT_FALSE(zadwgSameSignedData(read, again));
    EXPECT_FALSE(hasSignatureSection(again));
  }
}

}  // namespace zatest_ZaDwgSignatureTest
