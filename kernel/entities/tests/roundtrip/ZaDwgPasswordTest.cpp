// Password-protected drawings: saved with the host's crypt service, their
// data and property sections enciphered page by page, and read back with
// the password given, one from the host, or refused with a clear error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/curves/ZaDbLine.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "dwgio/dwg/paged/ZaDwgHostCrypt.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgPasswordTest {
using Bytes = std::vector<std::uint8_t>;
using PasswordRuntime = DwgLoaderRuntime<DxfEntityRuntime>;

/// The host's crypt service for the test's span.
struct HostCryptScope {
  explicit HostCryptScope(bool on) {
    if (on) zadwgUseHostCrypt();
    else zadwgSetCryptFactory(nullptr);
  }
  ~HostCryptScope() { zadwgSetCryptFactory(nullptr); }
};

/// A host that answers the password prompt from a list, then declines.
class PromptHost : public ZaStaticRxObject<ZaDbHostAppServices> {
 public:
  std::vector<ZaString> answers;
  std::size_t asked = 0;
  bool getPassword(const ZaString&, bool, ZaString& password) override {
    if (asked >= answers.size()) return false;
    password = answers[asked++];
    return true;
  }
};

/// A drawing with one line and a title, protected with `password`.
ZaSmartPtr<ZaDbDatabase> protectedDrawing(const wchar_t* password, std::uint32_t flags, std::uint64_t& line) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbLine> entity(new ZaDbLine({1, 2, 3}, {4, 5, 6}), kZaRxObjAttach);
    line = std::uint64_t(space->appendZaDbEntity(entity.get()).getHandle());
  }
  ZaDbDatabaseSummaryInfoPtr info = zadbGetSummaryInfo(db.get());
  info->setTitle(L"Secret plan");
  zadbPutSummaryInfo(info.get());
  ZaSecurityParams params;
  params.nFlags = flags;
  params.password = password;
  db->setSecurityParams(params);
  return db;
}

/// Reads `bytes` with `password` into `db`.
void readInto(ZaDbDatabase* db, Bytes bytes, const wchar_t* password) {
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  zadbReadDrawing(db, s.get(), nullptr, password);
}

bool contains(const Bytes& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

std::uint32_t le32(const Bytes& b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}

}  // namespace zatest_ZaDwgPasswordTest
namespace zatest_ZaDwgPasswordTest {

// Saved with a password in each version of the R2004 container and read
// back with it: the line and the title come back, the header names the
// flags, the title is not in the file as plain text, and the drawing read
// keeps the password for its next save.
TEST(DwgPassword, SavedAndReadBackInEachVersion) {
  PasswordRuntime rt;
  HostCryptScope crypt(true);
  std::uint64_t line = 0;
  ZaSmartPtr<ZaDbDatabase> db = protectedDrawing(L"s3cret", 3, line);
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1800, ZaDb::kDHL_1024, ZaDb::kDHL_1027, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    Bytes out;
    ASSERT_NO_THROW(zadwgSaveAs(db.get(), version, out));
    EXPECT_EQ(le32(out, 0x18), 3u);
    EXPECT_FALSE(contains(out, "Secret plan"));
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    ASSERT_NO_THROW(readInto(again.get(), out, L"s3cret"));
    ZaSmartPtr<ZaDbLine> read =
        ZaDbLine::cast(again->getZaDbObjectId(ZaDbHandle(line)).safeOpenObject(ZaDb::kForRead).get());
    ASSERT_TRUE(read.get());
    EXPECT_EQ(read->endPoint(), ZaGePoint3d(4, 5, 6));
    EXPECT_EQ(zadbGetSummaryInfo(again.get())->getTitle(), ZaString(L"Secret plan"));
    ZaSecurityParams kept;
    EXPECT_TRUE(again->securityParams(kept));
    EXPECT_EQ(kept.password, ZaString(L"s3cret"));
    EXPECT_EQ(kept.nFlags, 3u);
  }
}

// Only the sections the flags name are enciphered: with bit 0 alone the
// title stays plain text.
TEST(DwgPassword, FlagsChooseTheSections) {
  PasswordRuntime rt;
  HostCryptScope crypt(true);
  std::uint64_t line = 0;
  ZaSmartPtr<ZaDbDatabase> db = protectedDrawing(L"pw", 1, line);
  Bytes out;
  zadwgSaveAs(db.get(), ZaDb::kDHL_1800, out);
  ZaDwgR18FileController container(out);
  container.loadMetadata();
  for (const ZaDwgR18FileSection& s : container.sections()) {
    SCOPED_TRACE(s.name);
    const bool data = s.name == "AcDb:AcDbObjects" || s.name == "AcDb:Handles" || s.name == "AcDb:Classes" ||
                      s.name == "AcDb:Header";
    EXPECT_EQ(s.encryption, data ? 1u : 0u);
  }
  EXPECT_TRUE(container.findSection("AcDb:Security"));
  EXPECT_EQ(le32(out, 0x18), 1u);
}

// Wrong, missing and unprovable passwords are refused, each with its own
// error; a host asked for the password is asked until it gives the right
// one or declines.
TEST(DwgPassword, RefusedReads) {
  PasswordRuntime rt;
  Bytes out;
  std::uint64_t line = 0;
  {
    HostCryptScope crypt(true);
    ZaSmartPtr<ZaDbDatabase> db = protectedDrawing(L"right", 3, line);
    zadwgSaveAs(db.get(), ZaDb::kDHL_1027, out);
  }
  HostCryptScope crypt(true);
  EXPECT_ZA_ERROR(readInto(ZaDbDatabase::createObject().get(), out, L"wrong"), eInvalidPassword);
  EXPECT_ZA_ERROR(readInto(ZaDbDatabase::createObject().get(), out, L""), eDwgFileIsEncrypted);

  PromptHost host;
  host.answers = {L"no", L"still no", L"right"};
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
  EXPECT_NO_THROW(readInto(db.get(), out, L""));
  EXPECT_EQ(host.asked, 3u);
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(nullptr);
  // The host keeps the password that proved right: the next read takes it
  // without asking.
  ZaSmartPtr<ZaPwdIterator> kept = host.getPasswordCache()->newIterator();
  ASSERT_FALSE(kept->done());
  ZaString first;
  kept->get(first);
  EXPECT_EQ(first, ZaString(L"right"));
  kept->next();
  EXPECT_TRUE(kept->done());
  ZaSmartPtr<ZaDbDatabase> next = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(next.get())->setAppServices(&host);
  EXPECT_NO_THROW(readInto(next.get(), out, L""));
  EXPECT_EQ(host.asked, 3u);
  ZaDbDatabaseImpl::getImpl(next.get())->setAppServices(nullptr);

  PromptHost declining;
  declining.answers = {L"no"};
  ZaSmartPtr<ZaDbDatabase> other = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(other.get())->setAppServices(&declining);
  EXPECT_ZA_ERROR(readInto(other.get(), out, L""), eDwgFileIsEncrypted);
  EXPECT_EQ(declining.asked, 1u);
  ZaDbDatabaseImpl::getImpl(other.get())->setAppServices(nullptr);

  zadwgSetCryptFactory(nullptr);
  EXPECT_ZA_ERROR(readInto(ZaDbDatabase::createObject().get(), out, L"right"), eDecryptionError);
}

// Saves that cannot keep the protection refuse instead of writing the
// drawing open: without a crypt service, and as R2007.
TEST(DwgPassword, SavesThatCannotProtectRefuse) {
  PasswordRuntime rt;
  std::uint64_t line = 0;
  ZaSmartPtr<ZaDbDatabase> db = protectedDrawing(L"pw", 1, line);
  Bytes out;
  {
    HostCryptScope none(false);
    EXPECT_ZA_ERROR(zadwgSaveAs(db.get(), ZaDb::kDHL_1800, out), eDecryptionError);
  }
  HostCryptScope crypt(true);
  EXPECT_ZA_ERROR(zadwgSaveAs(db.get(), ZaDb::kDHL_1021, out), eNotImplementedYet);
}

// A protected drawing read and saved again in its own version (its
// sections carried over) stays protected with the same password.
TEST(DwgPassword, ReadDrawingSavedAgainStaysProtected) {
  PasswordRuntime rt;
  HostCryptScope crypt(true);
  std::uint64_t line = 0;
  Bytes first;
  zadwgSaveAs(protectedDrawing(L"pw", 3, line).get(), ZaDb::kDHL_1800, first);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(first.data(), first.size());
  ZaSmartPtr<ZaDbFilerControllerImpl> read = zadbReadDrawing(db.get(), s.get(), nullptr, L"pw");
  auto* loader = dynamic_cast<ZaDwgFileLoader*>(read.get());
  ASSERT_TRUE(loader);
  Bytes second;
  zadwgSaveAs(db.get(), ZaDb::kDHL_1800, second, loader);
  EXPECT_EQ(le32(second, 0x18), 3u);
  EXPECT_FALSE(contains(second, "Secret plan"));
  EXPECT_ZA_ERROR(readInto(ZaDbDatabase::createObject().get(), second, L"other"), eInvalidPassword);
  ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
  ASSERT_NO_THROW(readInto(again.get(), second, L"pw"));
  EXPECT_EQ(zadbGetSummaryInfo(again.get())->getTitle(), ZaString(L"Secret plan"));
}

// An R2007 drawing of a later release (corpus), protected and saved in its
// own version: its pages are enciphered before their CRC and read back
// with the password; a fresh R2007 save of the first release is refused
// (above).
TEST(DwgPassword, R2007DrawingSavedWithPassword) {
  PasswordRuntime rt;
  HostCryptScope crypt(true);
  const std::string path = std::string(ZA_CORPUS_DIR) + "/dwg/example_2007.dwg";
  const std::string text = dwgFileBytes(path);
  if (text.empty()) GTEST_SKIP() << "no " << path;
  DwgDrawing first(text);
  ASSERT_TRUE(first.loader());
  ZaSecurityParams params;
  params.nFlags = 3;
  params.password = L"r21";
  first.db->setSecurityParams(params);
  Bytes out;
  ASSERT_NO_THROW(zadwgSaveAs(first.db.get(), ZaDb::kDHL_1021, out, first.loader(), 7));
  EXPECT_EQ(le32(out, 0x18), 3u);
  EXPECT_ZA_ERROR(readInto(ZaDbDatabase::createObject().get(), out, L"r2l"), eInvalidPassword);
  ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(out.data(), out.size());
  ZaSmartPtr<ZaDbFilerControllerImpl> read;
  ASSERT_NO_THROW(read = zadbReadDrawing(again.get(), s.get(), nullptr, L"r21"));
  auto* loader = dynamic_cast<ZaDwgFileLoader*>(read.get());
  ASSERT_TRUE(loader);
  EXPECT_EQ(loader->realObjects(), first.loader()->realObjects());
  EXPECT_EQ(loader->objectMap().size(), first.loader()->objectMap().size());
}

// Two pages never share a key stream: with counter mode, one shared stream
// would give away the XOR of their plain bytes, and the password check's
// known block would give away the start of every page.
TEST(DwgPassword, EachPagePositionHasItsOwnKeyStream) {
  std::unique_ptr<ZaDbCrypt> crypt = zadwgCreateHostCrypt();
  ZaSecurityParams params;
  params.password = L"secret";
  ASSERT_TRUE(crypt->initialize(params));
  auto cipherAt = [&](std::uint64_t section, std::uint64_t offset) {
    Bytes data(64, 0);
    crypt->setDataPosition(section, offset);
    EXPECT_TRUE(crypt->encryptData(data.data(), data.size()));
    return data;
  };
  const Bytes first = cipherAt(3, 0);
  EXPECT_EQ(first, cipherAt(3, 0));
  EXPECT_NE(first, cipherAt(3, 0x7400));
  EXPECT_NE(first, cipherAt(4, 0));
  EXPECT_NE(first, cipherAt(~std::uint64_t(0), 0));
  Bytes back = first;
  crypt->setDataPosition(3, 0);
  ASSERT_TRUE(crypt->decryptData(back.data(), back.size()));
  EXPECT_EQ(back, Bytes(64, 0));
}

}  // namespace zatest_ZaDwgPasswordTest
