// OLE2 frames: the record through DXF and DWG by version, the 310 chunks of
// the binary record, the extended-data record behind size, rotation and
// aspect, transforms, the item counter, and the frames of a real drawing.
#include <gtest/gtest.h>

#include <sstream>

#include "DxfEntityTestSupport.h"
#include "EntCurveTestSupport.h"
#include "StyleRecordsTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/ole/ZaOleSsItemHandler.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/oleframe/ZaDbOle2Frame.h"
#include "geometry/basics/ZaGeScale3d.h"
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
  ScopedRxClass<ZaDbDictionaryVar> dictionaryVar;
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

/// The fields a DXF file carries: all but unknown0, which reads as 0.
std::vector<std::string> dxfFieldsOf(std::vector<std::string> fields) {
  for (std::string& f : fields) {
    const std::size_t at = f.find(" u0=") + 4;
    f.replace(at, f.find(' ', at) - at, "0");
  }
  return fields;
}

std::string narrowOf(const ZaString& s) {
  std::string out;
  for (const wchar_t* p = s.c_str(); *p; ++p) out += char(*p);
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
  EXPECT_EQ(fieldsOfAll(fromDxf.get()), dxfFieldsOf(before));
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

// The three frames of realworld dynblock_r2018.dwg read as frames, never as
// stand-ins, survive DXF 2018 and DWG 2018 round trips field for field and
// hand their documents to the compound-document handler, whose analysis
// names their kind.
TEST(ZaDbOle2Frame, RealworldDrawingFrames) {
  const std::string path =
      std::string(ZA_CORPUS_DIR) + "/../realworld/librecad/librecad/src/lib/filters/tests/testdata/dynblock_r2018.dwg";
  const std::string bytes = dwgFileBytes(path);
  if (bytes.empty()) GTEST_SKIP() << "no " << path;
  OleRuntime rt;
  ASSERT_NE(zarxLoadModuleInternal(ZaDbFileLiterals::Ole::kSsItemHandlerModuleName,
                                   zarxCreateModuleObject_For_ZaOleSsItemHandlerModuleImpl),
            nullptr);
  {
    DwgDrawing d(bytes);
    const std::vector<std::string> fields = fieldsOfAll(d.db.get());
    ASSERT_EQ(fields.size(), 3u);
    std::uint32_t highest = 0;
    for (const auto& f : framesOf(d.db.get())) {
      SCOPED_TRACE(fieldsOf(f.get()).substr(0, 120));
      EXPECT_NE(dynamic_cast<const ZaOleSsItemHandlerImpl*>(f->itemHandler()), nullptr);
      EXPECT_GT(f->getCompoundDocumentDataSize(), 0u);
      EXPECT_EQ(f->getType(), ZaOleItemHandler::kEmbedded);
      // The user type the analysis takes from the document's \1CompObj stream.
      EXPECT_EQ(narrowOf(f->getUserType()), "Microsoft Office Excel");
      EXPECT_FALSE(f->getUserType().isEmpty());
      EXPECT_GT(f->wcsWidth(), 0.0);
      highest = std::max(highest, ZaOleItemHandlerBase::cast(f->itemHandler())->itemId());
    }
    EXPECT_GE(zabbOLECounter(d.db.get()), highest);
    ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
    readDrawing(fromDxf.get(), dxfBytes(d.db.get(), ZaDb::kDHL_1032));
    EXPECT_EQ(fieldsOfAll(fromDxf.get()), dxfFieldsOf(fields));
    DwgDrawing back(dwgBytes(d.db.get(), ZaDb::kDHL_1032));
    EXPECT_EQ(fieldsOfAll(back.db.get()), fields);
  }
  zarxDynamicLinker()->unloadModule(ZaDbFileLiterals::Ole::kSsItemHandlerModuleName);
}

/// The codes of the frame's "ACAD" extended data, values of keys as key:value.
std::string xdataOf(const ZaDbOle2Frame* f) {
  std::ostringstream out;
  for (ZaSmartPtr<ZaResBuf> r = f->xData(ZaDbFileLiterals::OleFrame::kAppName); !r.isNull(); r = r->next()) {
    out << r->restype();
    if (r->restype() == 1070) out << "=" << r->getInt16();
    if (r->restype() == 1040) out << "=" << r->getDouble();
    out << " ";
  }
  return out.str();
}

// A new frame has no record: the defaults answer and a scale cannot be set;
// setting the rotation writes the whole record in key order behind the
// application item with the frame's size as base, so the scale is 100;
// existing items stay behind the record and values already there are kept.
TEST(ZaDbOle2Frame, ExtendedDataRecord) {
  OleDrawing d;
  ZaSmartPtr<ZaDbOle2Frame> f = frameWithDocument(4);
  EXPECT_TRUE(f->lockAspect());
  EXPECT_TRUE(f->autoOutputQuality());
  EXPECT_EQ(f->rotation(), 0.0);
  EXPECT_EQ(f->scaleWidth(), 0.0);
  EXPECT_THROW(f->setScaleWidth(200), ZaError);
  EXPECT_EQ(f->wcsWidth(), 6.0);
  d.add(f.get());
  // Earlier items of the application, and a partial record holding key 71.
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), tail;
  head->setString(ZaDbFileLiterals::OleFrame::kAppName);
  tail = head->setNext(ZaResBuf::newRb(1000).get());
  tail->setString(ZaDbFileLiterals::OleFrame::kXDataBegin);
  tail = tail->setNext(ZaResBuf::newRb(1070).get());
  tail->setInt16(71);
  tail = tail->setNext(ZaResBuf::newRb(1070).get());
  tail->setInt16(0);
  tail = tail->setNext(ZaResBuf::newRb(1000).get());
  tail->setString(ZaDbFileLiterals::OleFrame::kXDataEnd);
  tail = tail->setNext(ZaResBuf::newRb(1070).get());
  tail->setInt16(99);
  f->setXData(head.get());
  EXPECT_FALSE(f->lockAspect());
  f->setRotation(0.5);
  EXPECT_EQ(xdataOf(f.get()),
            "1001 1000 1070=70 1070=1 1070=71 1070=0 1070=40 1040=0.5 1070=41 1040=6 1070=42 1040=3 1070=72 1070=0 "
            "1070=3 1000 1070=90 1071 1070=43 1040=4.23333 1070=4 1000 1070=91 1071 1070=44 1040=4.23333 1000 1070=99 ");
  EXPECT_EQ(f->rotation(), 0.5);
  EXPECT_DOUBLE_EQ(f->scaleWidth(), 100.0);
  // Lock aspect off: only the width changes, the upper-left corner stays.
  f->setScaleWidth(200);
  ZaRectangle3d r;
  f->position(r);
  EXPECT_EQ(r.upLeft, ZaGePoint3d(0, 4, 0));
  EXPECT_EQ(r.lowRight, ZaGePoint3d(12, 1, 0));
  f->setLockAspect(true);
  f->setWcsWidth(24);
  f->position(r);
  EXPECT_EQ(r.lowRight, ZaGePoint3d(24, -2, 0));
  f->reset(false);
  EXPECT_EQ(f->scaleWidth(), 0.0);
}

// The frame keeps its edge directions: a move moves it, a scale scales it,
// a rotation about its centre leaves it, and a non-uniform scale stretches
// one edge (both with the aspect locked); the copy refuses that scale.
TEST(ZaDbOle2Frame, Transforms) {
  const ZaGePoint3d centre(3, 2.5, 0);
  const ZaGeMatrix3d stretch = ZaGeMatrix3d::scaling(ZaGeScale3d(2.0, 1.0, 1.0));
  struct Case {
    const char* name;
    ZaGeMatrix3d m;
    bool lock;
    ZaGePoint3d upLeft, lowRight;
  };
  const Case cases[] = {
      {"move", ZaGeMatrix3d::translation(ZaGeVector3d(10, 5, 0)), true, {10, 9, 0}, {16, 6, 0}},
      {"scale", ZaGeMatrix3d::scaling(2.0), true, {0, 8, 0}, {12, 2, 0}},
      {"rotate", ZaGeMatrix3d::rotation(1.5707963267948966, ZaGeVector3d::kZAxis, centre), true, {0, 4, 0}, {6, 1, 0}},
      {"stretch", stretch, false, {0, 4, 0}, {12, 1, 0}},
      {"stretch locked", stretch, true, {0, 5.5, 0}, {12, -0.5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OleRuntime rt;
    ZaSmartPtr<ZaDbOle2Frame> f = frameWithDocument(4);
    f->setLockAspect(c.lock);
    ASSERT_EQ(f->transformBy(c.m), eOk);
    ZaRectangle3d r;
    f->position(r);
    EXPECT_TRUE(r.upLeft.isEqualTo(c.upLeft)) << r.upLeft.x << "," << r.upLeft.y;
    EXPECT_TRUE(r.lowRight.isEqualTo(c.lowRight)) << r.lowRight.x << "," << r.lowRight.y;
  }
  OleRuntime rt;
  ZaSmartPtr<ZaDbOle2Frame> f = frameWithDocument(4);
  ZaSmartPtr<ZaDbEntity> copy;
  EXPECT_EQ(f->getTransformedCopy(stretch, copy), eCannotScaleNonUniformly);
}

// Reading raises the counter to the largest item number met and never
// lowers it; a frame added afterwards takes the next number.
TEST(ZaDbOle2Frame, ItemCounter) {
  OleDrawing d;
  for (std::uint32_t id : {3u, 9u, 5u}) zabbUpdateOLECounter(d.db.get(), id);
  EXPECT_EQ(zabbOLECounter(d.db.get()), 9u);
  ZaSmartPtr<ZaDbOle2Frame> f = frameWithDocument(4);
  d.add(f.get());
  f.release();
  const auto frames = framesOf(d.db.get());
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(ZaOleItemHandlerBase::cast(frames[0]->itemHandler())->itemId(), 10u);
  EXPECT_EQ(zabbOLECounter(d.db.get()), 10u);
}

/// Sets the drawing variable that shows frame outlines.
void setFrameVariable(ZaDbDatabase* db, const wchar_t* value) {
  ZaSmartPtr<ZaDbDictionary> named =
      ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbDictionary> vars;
  if (named->has(ZaDbFileLiterals::kVariableDictionary))
    vars = ZaDbDictionary::cast(named->getAt(ZaDbFileLiterals::kVariableDictionary, ZaDb::kForWrite).get());
  if (!vars) {
    vars = ZaDbDictionary::createObject();
    db->addZaDbObject(vars.get(), named->objectId());
    named->setAt(ZaDbFileLiterals::kVariableDictionary, vars.get());
  }
  if (vars->has(ZaDbFileLiterals::OleFrame::kFrameVariable)) {
    ZaDbDictionaryVar::cast(vars->getAt(ZaDbFileLiterals::OleFrame::kFrameVariable, ZaDb::kForWrite).get())
        ->setValue(value);
    return;
  }
  ZaSmartPtr<ZaDbDictionaryVar> var = ZaDbDictionaryVar::createObject();
  db->addZaDbObject(var.get(), vars->objectId());
  vars->setAt(ZaDbFileLiterals::OleFrame::kFrameVariable, var.get());
  var->setValue(value);
}

/// The frame drawn on screen or for plotting: its lines without traits but
/// the transparency.
std::vector<std::string> drawn(ZaDbDatabase* db, const ZaDbOle2Frame* f, bool plot) {
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  context.setDatabase(db, false);
  context.setPlotGeneration(plot);
  GiDrawRecorder rec;
  rec.giContext = &context;
  rec.drawTop(f);
  std::vector<std::string> out;
  for (const std::string& line : rec.log) {
    const std::size_t tr = line.find(" tr=");
    out.push_back(line.substr(0, line.find(" {")) + (tr == std::string::npos ? "" : line.substr(tr, line.find_first_of(" }", tr + 1) - tr)));
  }
  context.setDatabase(nullptr, false);
  return out;
}

// The extents are the box of the corners; the outline's four sides show on
// screen and, through the drawing variable, when plotting, else they are
// drawn fully transparent for selection only.
TEST(ZaDbOle2Frame, DrawsItsOutlineByTheFrameVariable) {
  OleDrawing d;
  ZaSmartPtr<ZaDbOle2Frame> f = frameWithDocument(4);
  const ZaDbObjectId id = d.add(f.get());
  f.release();
  ZaSmartPtr<ZaDbOle2Frame> frame = ZaDbOle2Frame::cast(id.safeOpenObject(ZaDb::kForRead).get());
  // Transparency 0 is the frame's own (by layer), 0x2000000 alpha 0.
  const auto outline = [](const char* tr) {
    const std::string t = tr;
    return std::vector<std::string>{"draw AcDbOle2Frame", "  setExtents (0,1,0) (6,4,0)",
                                    "  polyline (0,1,0) (0,4,0) tr=" + t, "  polyline (0,4,0) (6,4,0) tr=" + t,
                                    "  polyline (6,4,0) (6,1,0) tr=" + t, "  polyline (6,1,0) (0,1,0) tr=" + t};
  };
  struct Case {
    const wchar_t* variable;
    bool plot;
    const char* tr;
  };
  for (const Case& c : {Case{nullptr, false, "0"}, Case{nullptr, true, "33554432"}, Case{L"1", true, "0"},
                        Case{L"0", false, "33554432"}, Case{L"2", true, "33554432"}}) {
    SCOPED_TRACE(std::string(c.variable ? "set " : "unset ") + (c.plot ? "plot" : "screen"));
    if (c.variable) {
      frame.release();
      setFrameVariable(d.db.get(), c.variable);
      frame = ZaDbOle2Frame::cast(id.safeOpenObject(ZaDb::kForRead).get());
    }
    EXPECT_EQ(drawn(d.db.get(), frame.get(), c.plot), outline(c.tr));
  }
}

// Through result buffers no binary record goes out, and 10 = (0,0,0) with
// 11 = (4,-3,0) set the four corners, which other filers never do.
TEST(ZaDbOle2Frame, ResultBufferCorners) {
  OleRuntime rt;
  ZaSmartPtr<ZaDbOle2Frame> f = frameWithDocument(4);
  TestDxfFiler out;
  out.type = ZaDb::kBagFiler;
  ASSERT_EQ(f->dxfOutFields(&out), eOk);
  EXPECT_EQ(groupOf(out, 90), nullptr);
  EXPECT_EQ(groupOf(out, 310), nullptr);
  for (const ZaDb::FilerType type : {ZaDb::kBagFiler, ZaDb::kFileFiler}) {
    SCOPED_TRACE(int(type));
    TestDxfFiler in;
    in.type = type;
    in.add(100).setString(ZaDbFileLiterals::OleFrame::kOle2FrameClassName);
    in.add(10).setPoint3d(ZaGePoint3d(0, 0, 0));
    in.add(11).setPoint3d(ZaGePoint3d(4, -3, 0));
    ZaSmartPtr<ZaDbOle2Frame> g = frameWithDocument(4);
    ASSERT_EQ(g->dxfInFields(&in), eOk);
    ZaRectangle3d r;
    g->position(r);
    const bool bag = type == ZaDb::kBagFiler;
    EXPECT_EQ(r.upLeft, bag ? ZaGePoint3d(0, 0, 0) : ZaGePoint3d(0, 4, 0));
    EXPECT_EQ(r.upRight, bag ? ZaGePoint3d(4, 0, 0) : ZaGePoint3d(6, 4, 0));
    EXPECT_EQ(r.lowRight, bag ? ZaGePoint3d(4, -3, 0) : ZaGePoint3d(6, 1, 0));
    EXPECT_EQ(r.lowLeft, bag ? ZaGePoint3d(0, -3, 0) : ZaGePoint3d(0, 1, 0));
  }
}

// A DXF record whose 310 chunks end before its length is refused with
// eExtendedError (the host is warned), never filled from an earlier chunk;
// the whole record reads back.
TEST(ZaDbOle2Frame, ShortDxfRecordIsRefused) {
  OleDrawing d;
  ZaSmartPtr<ZaDbOle2Frame> f = frameWithDocument(100);
  TestDxfFiler out;
  ASSERT_EQ(f->dxfOutFields(&out), eOk);
  std::size_t marker = 0;
  while (out.items[marker]->restype() != 100 ||
         out.items[marker]->getString() != ZaString(ZaDbFileLiterals::OleFrame::kOle2FrameClassName))
    ++marker;
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut);
    TestDxfFiler in;
    for (std::size_t i = marker; i < out.items.size(); ++i) {
      const bool lastChunk = out.items[i]->restype() == 310 && out.items[i + 1]->restype() != 310;
      if (!(cut && lastChunk)) in.items.push_back(out.items[i]);
    }
    ZaSmartPtr<ZaDbOle2Frame> g = ZaDbOle2Frame::createObject();
    EXPECT_EQ(g->dxfInFields(&in), cut ? eExtendedError : eOk);
    if (!cut) {
      EXPECT_EQ(dxfFieldsOf({fieldsOf(g.get())}), dxfFieldsOf({fieldsOf(f.get())}));
    }
  }
}
}  // namespace zatest_ZaDbOle2FrameTest
