// The in-memory copy filers: the byte image of every value kind, the edge
// cases of strings, ids and doubles, positioning and its errors, and the
// filers over a stream of their own or one handed in from outside.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "database/filing/ZaDbDwgCopyFiler.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbDwgCopyFilerTest {

using Bytes = std::vector<std::uint8_t>;
using CopyFiler = ZaStaticRxObject<ZaDbDwgCopyFilerForClone>;
/// A copy filer over a full stream object, called through the interface.
using StreamObjectFiler = ZaStaticRxObject<
    ZaDbDwgCopyFiler<ZaCopyFilerBase<ZaDbDwgFiler, ZaStaticRxObject<ZaMemoryStreamImpl<ZaMemoryStream>>>>>;
/// A copy filer over an outside stream.
using OutsideFiler = ZaStaticRxObject<ZaDbDwgCopyFiler<ZaDbDwgFilerWithStreamBuf>>;

struct Runtime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbFiler> filer;
  ScopedRxClass<ZaDbDwgFiler> dwgFiler;
};

Bytes imageOf(CopyFiler& filer) {
  Bytes bytes(filer.stream().length());
  filer.rewind();
  if (!bytes.empty()) filer.rdBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

// A value kind stored in another width, order or form than the image says.
TEST(ZaDbDwgCopyFiler, ByteImageOfEachKind) {
  Runtime rt;
  struct Row {
    void (*write)(ZaDbDwgFiler&);
    Bytes image;
  };
  const Row rows[] = {
      {[](ZaDbDwgFiler& f) { f.wrBool(true); }, {0x01}},
      {[](ZaDbDwgFiler& f) { f.wrInt8(-2); }, {0xFE}},
      {[](ZaDbDwgFiler& f) { f.wrInt16(-2); }, {0xFE, 0xFF}},
      {[](ZaDbDwgFiler& f) { f.wrInt32(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
      {[](ZaDbDwgFiler& f) { f.wrInt64(-1); }, Bytes(8, 0xFF)},
      {[](ZaDbDwgFiler& f) { f.wrDouble(1.5); }, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
      {[](ZaDbDwgFiler& f) { f.wrThickness(1.5); }, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
      {[](ZaDbDwgFiler& f) { f.wrDbHandle(ZaDbHandle(0x1A2B)); }, {0x2B, 0x1A, 0, 0, 0, 0, 0, 0}},
      {[](ZaDbDwgFiler& f) { f.wrPoint2d(ZaGePoint2d(0, 1.5)); },
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
      {[](ZaDbDwgFiler& f) { f.wrString(L"ab"); }, {0x02, 0x00, 0x61, 0, 0, 0, 0x62, 0, 0, 0}},
      {[](ZaDbDwgFiler& f) { f.wrString(L"\U0001F600"); }, {0x01, 0x00, 0x00, 0xF6, 0x01, 0x00}},
      {[](ZaDbDwgFiler& f) { f.wrString(ZaString()); }, {0x00, 0x00}},
      {[](ZaDbDwgFiler& f) { f.wrSoftPointerId(ZaDbObjectId()); }, Bytes(8, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    CopyFiler filer;
    row.write(filer);
    EXPECT_EQ(imageOf(filer), row.image);
  }
}

// Values lost or misread on the way back, at the edges the image allows.
TEST(ZaDbDwgCopyFiler, EdgeValuesReadBack) {
  Runtime rt;
  TestDatabase db;
  const ZaDbObjectId withHandle = db.add(0x42);
  const ZaDbObjectId noHandle = db.add(0);
  CopyFiler filer;
  filer.wrInt8(2);
  const ZaString withNull(L"ab\0cd", 5);
  ASSERT_EQ(withNull.getLength(), 5);
  filer.wrString(withNull);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  filer.wrDouble(-nan);
  filer.wrSoftPointerId(withHandle);
  filer.wrHardOwnershipId(noHandle);
  const ZaString longText(L'x', 70000);
  filer.wrString(longText);
  filer.wrInt8(7);
  filer.rewind();
  EXPECT_TRUE(filer.rdBool());
  EXPECT_EQ(filer.rdString(), ZaString(L"ab"));
  const double back = filer.rdDouble(), expected = -nan;
  EXPECT_EQ(std::memcmp(&back, &expected, sizeof back), 0);
  EXPECT_EQ(filer.rdHardOwnershipId(), withHandle);
  EXPECT_EQ(filer.rdSoftPointerId(), noHandle);
  EXPECT_EQ(filer.rdString(), longText);
  EXPECT_EQ(filer.rdInt8(), 7);
  EXPECT_TRUE(filer.isEof());
}

// Positions that drift, errors that move the position or read part of a
// value, and what the filer reports about itself.
TEST(ZaDbDwgCopyFiler, PositionsErrorsAndIdentity) {
  Runtime rt;
  CopyFiler filer;
  filer.wrPoint3d(ZaGePoint3d(1, 2, 3));
  filer.wrInt16(5);
  EXPECT_EQ(filer.tell(), 26);
  filer.seek(-2, ZaDb::kSeekFromEnd);
  EXPECT_EQ(thrownCode([&] { filer.rdInt32(); }), eEndOfFile);
  EXPECT_EQ(filer.tell(), 24);
  EXPECT_EQ(filer.rdInt16(), 5);
  EXPECT_EQ(thrownCode([&] { filer.seek(1, ZaDb::kSeekFromCurrent); }), eEndOfFile);
  EXPECT_EQ(thrownCode([&] { filer.seek(0, ZaDb::FilerSeekType(3)); }), eInvalidInput);
  EXPECT_EQ(filer.tell(), 26);
  filer.seek(-26, ZaDb::kSeekFromCurrent);
  EXPECT_EQ(filer.rdPoint3d(), ZaGePoint3d(1, 2, 3));

  // A string count that the data cannot hold fails before anything is sized.
  CopyFiler damaged;
  damaged.wrInt16(-1);
  damaged.wrInt32(0x7FFFFFFF);
  damaged.rewind();
  EXPECT_EQ(thrownCode([&] { damaged.rdString(); }), eEndOfFile);

  EXPECT_EQ(filer.filerType(), ZaDb::kCopyFiler);
  EXPECT_EQ(filer.dwgVersion(), ZaDb::kDHL_1032);
  ZaDb::MaintReleaseVer maint{};
  filer.dwgVersion(&maint);
  EXPECT_EQ(int(maint), 55);
  EXPECT_EQ(filer.database(), nullptr);
  TestDatabase db;
  filer.setDatabaseRef(&db);
  EXPECT_EQ(filer.database(), &db);
  EXPECT_TRUE(filer.usesReferences());
  EXPECT_FALSE(filer.isPersistentMode());
  EXPECT_EQ(filer.stream().pageDataSize(), kZaCopyFilerPageSize);
}

// The stream kinds disagreeing: what one filer writes into a stream object
// must read back through a filer that is handed that stream.
TEST(ZaDbDwgCopyFiler, StreamHandedToASecondFiler) {
  Runtime rt;
  ZaSmartPtr<ZaMemoryStream> shared = ZaMemoryStream::createNew(16);
  OutsideFiler writer;
  EXPECT_EQ(thrownCode([&] { writer.wrInt8(1); }), eNoInputFiler);
  writer.setStream(shared.get());
  StreamObjectFiler embedded;
  for (ZaDbDwgFiler* f : {static_cast<ZaDbDwgFiler*>(&writer), static_cast<ZaDbDwgFiler*>(&embedded)}) {
    f->wrString(L"page");
    f->wrVector3d(ZaGeVector3d(0, 0, 1));
    f->wrScale3d(ZaGeScale3d(2, 3, 4));
  }
  EXPECT_EQ(shared->length(), std::uint64_t(embedded.stream().length()));
  OutsideFiler reader;
  reader.setStream(shared.get());
  reader.rewind();
  EXPECT_EQ(reader.rdString(), ZaString(L"page"));
  EXPECT_EQ(reader.rdVector3d(), ZaGeVector3d(0, 0, 1));
  EXPECT_EQ(reader.rdScale3d(), ZaGeScale3d(2, 3, 4));
  EXPECT_TRUE(reader.isEof());
  reader.setStream(nullptr);
  EXPECT_EQ(thrownCode([&] { reader.tell(); }), eNoInputFiler);
}

}  // namespace zatest_ZaDbDwgCopyFilerTest
