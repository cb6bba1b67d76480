// OLE2 frames: the record through DXF and DWG by version, the 310 chunks of
// the binary record, the extended-data record behind size, rotation and
// aspect, transforms, the item counter, and the frames of a real drawing.
#include <gtest/gtest.h>

#include <sstream>

#include "DxfEntityTestSupport.h"
#include "StyleRecordsTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/ole/ZaOleSsItemHandler.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/oleframe/ZaDbOle2Frame.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxDynamicLinker.h"

namespace zatest_ZaDbOle2FrameTest {

struct OleRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  StyleRecordClasses styles;
  ScopedRxClass<ZaOleItemHandler> handler;
  ScopedRxClass<ZaOleItemHandlerBase> handlerBase;
  ScopedRxClass<ZaOleItemInitStream> initStream;
  ScopedRxClass<ZaDbFrame> frame;
  ScopedRxClass<ZaDbOleFrame> oleFrame;
  ScopedRxClass<ZaDbOle2Frame> ole2Frame;
};

struct OleDrawing {
  OleRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  OleDrawing() { db->initialize(); }
  ZaDbObjectId add(ZaDbEntity* e) {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return space->appendZaDbEntity(e);
  }
};

std::string dxfBytes(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), ZaDb::kDxf, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

std::string dwgBytes(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  std::vector<std::uint8_t> out;
  zadwgSaveAs(db, version, out, nullptr, 7);
  return std::string(out.begin(), out.end());
}

std::vector<ZaSmartPtr<ZaDbOle2Frame>> framesOf(ZaDbDatabase* db) {
  std::vector<ZaSmartPtr<ZaDbOle2Frame>> out;
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject().get());
  for (ZaSmartPtr<ZaDbSymbolTableIterator> b = blocks->newIterator(); !b->done(); b->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> record =
        ZaDbBlockTableRecord::cast(b->getRecordId().safeOpenObject(ZaDb::kForRead).get());
    for (ZaSmartPtr<ZaDbObjectIterator> e = record->newIterator(); !e->done(); e->step(true, true))
      if (ZaSmartPtr<ZaDbOle2Frame> f = ZaDbOle2Frame::cast(e->entity(ZaDb::kForRead, false).get())) out.push_back(f);
  }
  return out;
}

/// Every stored field of a frame, its handler's record bytes included.
std::string fieldsOf(const ZaDbOle2Frame* f) {
  std::ostringstream out;
  out.precision(17);
  const ZaDbOle2FrameImpl* r = f->frameImpl();
  out << "v=" << r->m_frameVersion << " u0=" << r->m_unknown0 << " u1=" << int(r->m_unknown1)
      << " u2=" << int(r->m_unknown2) << " type=" << f->getType() << " q=" << int(r->m_outputQuality)
      << " hm=" << r->m_himetricWidth << "x" << r->m_himetricHeight << " c=";
  for (const ZaGePoint3d& p : r->m_corners) out << "(" << p.x << "," << p.y << "," << p.z << ")";
  ZaSmartPtr<ZaMemoryStream> s = ZaMemoryStream::createNew(2048);
  r->m_handler->save(s.get());
  out << " item=" << s->tell() << ":";
  s->rewind();
  for (std::uint64_t i = 0, n = s->length(); i < n; ++i) out << std::hex << int(s->getByte()) << std::dec;
  return out.str();
}

std::vector<std::string> fieldsOfAll(ZaDbDatabase* db) {
  std::vector<std::string> out;
  for (const auto& f : framesOf(db)) out.push_back(fieldsOf(f.get()));
  return out;
}

/// A stored item holding `n` bytes of compound document.
ZaSmartPtr<ZaDbOle2Frame> frameWithDocument(std::uint32_t n) {
  ZaSmartPtr<ZaDbOle2Frame> f = ZaDbOle2Frame::createObject();
  ZaSmartPtr<ZaMemoryStream> doc = ZaMemoryStream::createNew(2048);
  for (std::uint32_t i = 0; i < n; ++i) doc->putByte(std::uint8_t(i * 7 + 1));
  doc->rewind();
  f->setCompoundDocument(n, doc.get());
  f->setPosition({{0, 4, 0}, {6, 4, 0}, {0, 1, 0}, {6, 1, 0}});
  f->unhandled_setUnknown(7, 0x81, 0x56);
  f->unhandled_setHimetricSize(1500, 800);
  return f;
}

/// The group codes and values of the first OLE2FRAME record of a DXF text.
std::vector<std::pair<int, std::string>> frameGroups(const std::string& dxf) {
  std::istringstream in(dxf);
  std::vector<std::pair<int, std::string>> out;
  std::string code, value;
  bool inside = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    const int c = std::stoi(code);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (c == 0) {
      if (inside) break;
      inside = value == "OLE2FRAME";
    }
    if (inside) out.emplace_back(c, value);
  }
  return out;
}

// A frame with its document and unread fields reads back the same from DXF
// 2018 (but unknown0, a DWG field) and DWG 2018 and 2000; R14 carries neither unknown0 nor the
// output quality, which read as 0 and 1. Catches a field lost, written out
// of order or filed for the wrong versions.
TEST(ZaDbOle2Frame, RoundTripsByVersion) {
  OleDrawing d;
  ZaSmartPtr<ZaDbOle2Frame> f = frameWithDocument(300);
  f->setOutputQuality(ZaOleItemHandler::kHighGraphics);
  d.add(f.get());
  f.release();
  const std::vector<std::string> before = fieldsOfAll(d.db.get());
  ASSERT_EQ(before.size(), 1u);
  ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
  readDrawing(fromDxf.get(), dxfBytes(d.db.get(), ZaDb::kDHL_1032));
  // DXF has no group for unknown0.
  std::string dxfBefore = before[0];
  dxfBefore.replace(dxfBefore.find(" u0=7 "), 6, " u0=0 ");
  EXPECT_EQ(fieldsOfAll(fromDxf.get()), std::vector<std::string>{dxfBefore});
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1032, ZaDb::kDHL_1015}) {
    DwgDrawing back(dwgBytes(d.db.get(), v));
    EXPECT_EQ(fieldsOfAll(back.db.get()), before) << v;
  }
  DwgDrawing r14(dwgBytes(d.db.get(), ZaDb::kDHL_1014));
  const auto frames = framesOf(r14.db.get());
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0]->unhandled_unknown0(), 0);
  EXPECT_EQ(frames[0]->outputQuality(), ZaOleItemHandler::kLowGraphics);
  EXPECT_EQ(frames[0]->unhandled_himetricWidth(), 1500);
}

// Records of 160 and 170 bytes (128 bytes of frame and item settings plus
// the document) go out as group 90 and 310 chunks of 32, the last one
// shorter, then group 1; the corners of groups 10 and 11 are the upper-left
// and lower-right; type 0 and an empty user type write no 71 or 3.
TEST(ZaDbOle2Frame, DxfRecordInChunks) {
  struct Case {
    std::uint32_t document;
    std::vector<std::size_t> chunks;
  };
  for (const Case& c : {Case{32, {32, 32, 32, 32, 32}}, Case{42, {32, 32, 32, 32, 32, 10}}}) {
    OleDrawing d;
    ZaSmartPtr<ZaDbOle2Frame> f = frameWithDocument(c.document);
    d.add(f.get());
    f.release();
    std::vector<int> codes;
    std::vector<std::size_t> chunks;
    std::string length, point10, point11, last;
    for (const auto& [code, value] : frameGroups(dxfBytes(d.db.get(), ZaDb::kDHL_1032))) {
      codes.push_back(code);
      if (code == 310) chunks.push_back(value.size() / 2);
      if (code == 90) length = value;
      if (code == 10 || code == 20) point10 += value + ";";
      if (code == 11 || code == 21) point11 += value + ";";
      last = value;
    }
    EXPECT_EQ(std::stoul(length), 128 + c.document);
    EXPECT_EQ(chunks, c.chunks);
    EXPECT_EQ(last, "OLE");
    EXPECT_EQ(point10, "0.0;4.0;");
    EXPECT_EQ(point11, "6.0;1.0;");
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 71), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), 0);
  }
}

// Saving to R12 leaves the frames out.
TEST(ZaDbOle2Frame, R12SaveDropsFrames) {
  OleDrawing d;
  ZaSmartPtr<ZaDbOle2Frame> f = frameWithDocument(10);
  d.add(f.get());
  f.release();
  const std::string dxf = dxfBytes(d.db.get(), ZaDb::kDHL_1009);
  EXPECT_EQ(dxf.find("OLE2FRAME"), std::string::npos);
  EXPECT_EQ(framesOf(d.db.get()).size(), 1u);
}
}  // namespace zatest_ZaDbOle2FrameTest
