// The object free-space, application information and revision history
// sections of paged drawings, and the header variables read alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/filing/ZaDbDate.h"
#include "dwgio/dwg/paged/ZaDwgPagedInfoSections.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgPagedInfoSectionsTest {

using Bytes = std::vector<std::uint8_t>;

void putU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

void putU64(Bytes& out, std::uint64_t v) {
  putU32(out, std::uint32_t(v));
  putU32(out, std::uint32_t(v >> 32));
}

/// The free-space record as the layout of the file format gives it, with
/// 0x1234 objects, day 2460000, 1000 ms and objects at 0x1C0.
Bytes freeSpaceRecord(bool wide) {
  Bytes out;
  if (wide) {
    putU64(out, 0);
    putU64(out, 0x1234);
  } else {
    putU32(out, 0);
    putU32(out, 0x1234);
  }
  putU32(out, 2460000);
  putU32(out, 1000);
  if (!wide) putU32(out, 0x1C0);
  out.push_back(4);
  for (std::uint64_t v : {50ull, 0ull, 100ull, 0ull, 512ull, 0ull, 0xFFFFFFFFull, 0ull})
    wide ? putU64(out, v) : putU32(out, std::uint32_t(v));
  return out;
}

/// Paged corpus drawings (R2004 and later).
std::vector<std::string> pagedCorpus() {
  return dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& head) {
    return head == "AC1018" || head == "AC1021" || head == "AC1024" || head == "AC1027" || head == "AC1032";
  });
}

}  // namespace zatest_ZaDwgPagedInfoSectionsTest

namespace zatest_ZaDwgPagedInfoSectionsTest {

// A free-space reader that takes the fields out of order, reads the
// objects start in the 64-bit form, or accepts a record cut short.
TEST(ObjFreeSpace, ReadsBothForms) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide);
    const int version = wide ? ZaDb::kDHL_2400a : ZaDb::kDHL_1800;
    Bytes bytes = freeSpaceRecord(wide);
    const ZaDwgObjFreeSpace record = zadwgReadObjFreeSpace(bytes, version);
    EXPECT_EQ(record.approxObjects, 0x1234u);
    EXPECT_EQ(record.julianDay, 2460000u);
    EXPECT_EQ(record.milliseconds, 1000u);
    EXPECT_EQ(record.objectsStart, wide ? 0u : 0x1C0u);
    EXPECT_EQ(record.pairs, 4);
    bytes.pop_back();
    EXPECT_ZA_ERROR(zadwgReadObjFreeSpace(bytes, version), eDwgObjectImproperlyRead);
  }
  // A pair count beyond the bytes is refused, not read past the end.
  Bytes many = freeSpaceRecord(false);
  many[20] = 0xFF;
  EXPECT_ZA_ERROR(zadwgReadObjFreeSpace(many, ZaDb::kDHL_1800), eDwgObjectImproperlyRead);
}

// An application information reader that misplaces a field, mistakes
// the 8-bit form for the 16-bit one, or reads a text past the section.
TEST(AppInfo, ReadsTheFieldsOfEachForm) {
  // 2004: counted 8-bit texts with their closing zero, one number.
  const Bytes narrow = {3, 0, 'A', 'B', 0, 2, 0, 0, 0, 5, 0, '4', '0', '0', '1', 0, 2, 0, 'P', 0, 2, 0, 'V', 0};
  ZaDbAppInfo info = zadwgReadAppInfo(narrow, ZaDb::kDHL_1800);
  EXPECT_EQ(info.name, ZaString(L"AB"));
  EXPECT_EQ(info.firstNumber, 2u);
  EXPECT_EQ(info.comment, ZaString(L"4001"));
  EXPECT_EQ(info.product, ZaString(L"P"));
  EXPECT_EQ(info.version, ZaString(L"V"));
  Bytes cut(narrow.begin(), narrow.end() - 1);
  EXPECT_ZA_ERROR(zadwgReadAppInfo(cut, ZaDb::kDHL_1800), eDwgObjectImproperlyRead);
  Bytes overlong = narrow;
  overlong[0] = 0xFF;
  EXPECT_ZA_ERROR(zadwgReadAppInfo(overlong, ZaDb::kDHL_1800), eDwgObjectImproperlyRead);
  // 2007 and later: number, 16-bit name, number, then three check sums each
  // before its 16-bit text.
  Bytes wide;
  putU32(wide, 2);
  wide.insert(wide.end(), {2, 0, 'N', 0, 0, 0});
  putU32(wide, 3);
  for (char field : {'V', 'C', 'P'}) {
    wide.insert(wide.end(), 16, 0xAA);
    wide.insert(wide.end(), {2, 0, std::uint8_t(field), 0, 0, 0});
  }
  info = zadwgReadAppInfo(wide, ZaDb::kDHL_2100a);
  EXPECT_EQ(info.firstNumber, 2u);
  EXPECT_EQ(info.name, ZaString(L"N"));
  EXPECT_EQ(info.secondNumber, 3u);
  EXPECT_EQ(info.version, ZaString(L"V"));
  EXPECT_EQ(info.comment, ZaString(L"C"));
  EXPECT_EQ(info.product, ZaString(L"P"));
  // 2004 files saved by later releases carry the 16-bit form, the earliest
  // of them ending after the comment.
  Bytes early(wide.begin(), wide.end() - 22);
  info = zadwgReadAppInfo(early, ZaDb::kDHL_1800);
  EXPECT_EQ(info.comment, ZaString(L"C"));
  EXPECT_EQ(info.product, ZaString());
  early.pop_back();
  EXPECT_ZA_ERROR(zadwgReadAppInfo(early, ZaDb::kDHL_1800), eDwgObjectImproperlyRead);
}

// A revision history reader that needs more than its three values, or
// takes fewer for them.
TEST(RevHistory, ThreeValuesAndTheRestDropped) {
  Bytes bytes;
  for (std::uint32_t v : {1u, 2u, 3u, 0xDEADu}) putU32(bytes, v);
  const ZaDwgRevHistory history = zadwgReadRevHistory(bytes);
  EXPECT_EQ(history.values[0], 1u);
  EXPECT_EQ(history.values[2], 3u);
  EXPECT_EQ(history.droppedBytes, 4u);
  EXPECT_EQ(zadwgReadRevHistory(Bytes(12, 0)).droppedBytes, 0u);
  EXPECT_ZA_ERROR(zadwgReadRevHistory(Bytes(11, 0)), eDwgObjectImproperlyRead);
}

// A paged load that skips the free-space record or misreads it: files of
// the real program store the four pairs the format gives.
TEST(ObjFreeSpace, CorpusDrawingsKeepTheirRecord) {
  DwgLoaderRuntime<DxfRuntime> rt;
  const std::vector<std::string> files = pagedCorpus();
  if (files.empty()) GTEST_SKIP() << "no paged drawings in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    DwgDrawing dwg(dwgFileBytes(path));
    ASSERT_NE(dwg.loader(), nullptr);
    EXPECT_EQ(dwg.loader()->objFreeSpace().pairs, 4);
    EXPECT_GT(dwg.loader()->objFreeSpace().approxObjects, 0u);
  }
}

class HeaderHost : public ZaStaticRxObject<ZaDbHostAppServices> {};

// A header-only read that reads objects, leaves the database waiting for
// a load, or gives other header variables than the whole read.
TEST(LoadDbHeader, HeaderVariablesAlone) {
  DwgLoaderRuntime<DxfRuntime> rt;
  HeaderHost host;
  const std::vector<std::string> files = dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& head) {
    return head.rfind("AC10", 0) == 0 && head >= "AC1012";
  });
  if (files.empty()) GTEST_SKIP() << "no R13 or later drawings in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::string bytes = dwgFileBytes(path);
    DwgDrawing whole(bytes);
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbCreateInputController(s.get(), false);
    ZaSmartPtr<ZaDbDatabase> header = controller->loadDbHeader(&host);
    ASSERT_TRUE(header);
    EXPECT_EQ(ZaDbDatabaseImpl::getImpl(header.get())->filerController(), nullptr);
    EXPECT_EQ(controller->database(), nullptr);
    EXPECT_EQ(header->getLTSCALE(), whole.db->getLTSCALE());
    // TEXTSIZE is left out: a whole read takes it from the current text
    // style's last height, which the header alone does not hold.
    EXPECT_EQ(header->getEXTMAX(), whole.db->getEXTMAX());
    EXPECT_EQ(header->getTDCREATE(), whole.db->getTDCREATE());
    EXPECT_EQ(header->originalFileVersion(), whole.db->originalFileVersion());
    // No object was read: the block table's id names nothing.
    EXPECT_TRUE(header->getBlockTableId().isNull() || !header->getBlockTableId().openObject(ZaDb::kForRead));
  }
  ZaSmartPtr<ZaDbFilerControllerImpl> none = ZaRxObjectImpl<ZaDwgFileLoader>::createObject();
  EXPECT_ZA_ERROR(none->loadDbHeader(nullptr), eNullObjectPointer);
}

}  // namespace zatest_ZaDwgPagedInfoSectionsTest
