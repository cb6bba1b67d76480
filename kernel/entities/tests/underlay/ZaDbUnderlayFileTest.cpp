// Underlays in whole drawings: references of the three kinds and their
// definitions saved as DWG and DXF through the real writers and read back
// equal, and the PDF underlays of the corpus drawing pair read as their
// classes with the values a plain scan of the DXF gives.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "UnderlayTestSupport.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDbUnderlayFileTest {

std::string narrow(const ZaString& s) {
  const std::wstring w(s.c_str());
  return std::string(w.begin(), w.end());
}

/// The reference's filed fields as text.
std::string fields(const ZaDbUnderlayReference* r) {
  std::ostringstream out;
  out.precision(12);
  const ZaGePoint3d p = r->position();
  const ZaGeVector3d n = r->normal();
  const ZaGeScale3d s = r->scaleFactors();
  out << narrow(r->isA()->name()) << " " << p.x << "," << p.y << "," << p.z << " n=" << n.x << "," << n.y << ","
      << n.z << " r=" << r->rotation() << " s=" << s.sx << "," << s.sy << "," << s.sz << " on=" << r->isOn()
      << " clip=" << r->isClipped() << " inv=" << r->isClipInverted() << " mono=" << r->isMonochrome()
      << " bg=" << r->isAdjustedForBackground() << " c=" << int(r->contrast()) << " f=" << int(r->fade()) << " b=";
  for (const ZaGePoint2d& q : r->clipBoundary()) out << "(" << q.x << "," << q.y << ")";
  return out.str();
}

struct Sample {
  ZaDbObjectId reference, definition;
  std::string fields, names;
  ZaRxClass* definitionClass = nullptr;
};

template <class Ref, class Def>
Sample addKind(UnderlayDrawing& d, const wchar_t* file, const wchar_t* item) {
  Sample s;
  s.definitionClass = Def::desc();
  s.names = narrow(ZaString(file) + L"|" + item);
  ZaSmartPtr<Def> def = Def::createObject();
  s.definition = def->postDefinitionToDb(d.db.get(), ZaString(L"Def ") + file);
  def->setSourceFileName(file);
  def->setItemName(item);
  def.release();
  ZaSmartPtr<Ref> r = Ref::createObject();
  r->setDatabaseDefaults(d.db.get());
  s.reference = d.add(r.get());
  r->setDefinitionId(s.definition);
  r->setNormal(ZaGeVector3d(0, 0.6, 0.8));
  r->setPosition(ZaGePoint3d(1.5, -2.25, 3));
  r->setRotation(0.75);
  r->setScaleFactors(ZaGeScale3d(2, 2.5, 1));
  r->setIsMonochrome(true);
  r->setClipInverted(true);
  r->setContrast(42);
  r->setFade(17);
  const ZaGePoint2d square[] = {{0.5, 0.5}, {3, 0.5}, {3, 2}, {0.5, 2}};
  r->setClipBoundary(square, 4);
  s.fields = fields(r.get());
  return s;
}

struct SampleDrawing : UnderlayDrawing {
  std::vector<Sample> samples;
  SampleDrawing() {
    samples.push_back(addKind<ZaDbPdfReference, ZaDbPdfDefinition>(*this, L"plan.pdf", L"2"));
    samples.push_back(addKind<ZaDbDwfReference, ZaDbDwfDefinition>(*this, L"sheet.dwf", L"Sheet 1"));
    samples.push_back(addKind<ZaDbDgnReference, ZaDbDgnDefinition>(*this, L"model.dgn", L"Default"));
  }
};

void expectSamples(ZaDbDatabase* db, const SampleDrawing& s) {
  for (const Sample& sample : s.samples) {
    ZaSmartPtr<ZaDbUnderlayReference> r = ZaDbUnderlayReference::cast(
        db->getZaDbObjectId(sample.reference.getHandle()).safeOpenObject(ZaDb::kForRead).get());
    ASSERT_TRUE(r.get());
    EXPECT_EQ(fields(r.get()), sample.fields);
    EXPECT_EQ(r->definitionId().getHandle(), sample.definition.getHandle());
    ZaSmartPtr<ZaDbUnderlayDefinition> def =
        ZaDbUnderlayDefinition::cast(r->definitionId().safeOpenObject(ZaDb::kForRead).get());
    ASSERT_TRUE(def.get());
    EXPECT_EQ(def->isA(), sample.definitionClass);
    EXPECT_EQ(narrow(def->getSourceFileName() + L"|" + def->getItemName()), sample.names);
  }
  // Each kind's dictionary holds its definition.
  ZaSmartPtr<ZaDbDictionary> nod =
      ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForRead).get());
  for (const wchar_t* key : {L"ACAD_PDFDEFINITIONS", L"ACAD_DWFDEFINITIONS", L"ACAD_DGNDEFINITIONS"})
    EXPECT_FALSE(nod->getAt(key).isNull()) << std::wstring(key);
}

std::string dxfBytes(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), ZaDb::kDxf, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// Whether the object's extension dictionary still holds a round-trip
/// record.
bool holdsRoundTrip(const ZaDbObject* object) {
  const ZaDbObjectId id = object->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(id.isNull() ? nullptr : id.openObject(ZaDb::kForRead).get());
  return dict && dict->has(ZaString(L"ACAD_XREC_ROUNDTRIP"));
}

const ZaDb::DwgVersion kVersions[] = {ZaDb::kDHL_1800, ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1027,
                                      ZaDb::kDHL_1032};

}  // namespace zatest_ZaDbUnderlayFileTest
namespace zatest_ZaDbUnderlayFileTest {

// Catches a class missing from the written class list (the record then
// reads back as a stand-in), a record whose length differs from what the
// reader takes, and the definition link or a field lost.
TEST(ZaDbUnderlayFile, DwgVersionsReadBackEqual) {
  SampleDrawing s;
  for (ZaDb::DwgVersion version : kVersions) {
    SCOPED_TRACE(int(version));
    std::vector<std::uint8_t> out;
    zadwgSaveAs(s.db.get(), version, out, nullptr, 7);
    DwgDrawing again(std::string(out.begin(), out.end()));
    expectSamples(again.db.get(), s);
  }
}

// The same through DXF, with the record and dictionary names real files
// carry.
TEST(ZaDbUnderlayFile, DxfVersionsReadBackEqual) {
  SampleDrawing s;
  for (ZaDb::DwgVersion version : kVersions) {
    SCOPED_TRACE(int(version));
    const std::string bytes = dxfBytes(s.db.get(), version);
    EXPECT_NE(bytes.find("PDFUNDERLAY"), std::string::npos);
    EXPECT_NE(bytes.find("ACAD_PDFDEFINITIONS"), std::string::npos);
    EXPECT_EQ(bytes.find("PDFREFERENCE"), std::string::npos);
    EXPECT_NE(bytes.find("DGNUNDERLAY"), std::string::npos);
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    readDrawing(again.get(), bytes);
    expectSamples(again.get(), s);
  }
}

// Saved as R12 the underlays leave the drawing.
TEST(ZaDbUnderlayFile, R12SaveLeavesThemOut) {
  SampleDrawing s;
  const std::string bytes = dxfBytes(s.db.get(), ZaDb::kDHL_1009);
  EXPECT_EQ(bytes.find("PDFUNDERLAY"), std::string::npos);
  EXPECT_EQ(bytes.find("DWFUNDERLAY"), std::string::npos);
}

/// The PDF underlays of corpus 2004/Underlay.dxf by a plain scan: handle,
/// position, x scale, rotation in degrees, flags, contrast, fade, the
/// number of clip points after load (the hole of the round-trip record
/// where there is one) and of the polygon kept the file stores instead.
struct CorpusReference {
  std::uint64_t handle;
  double x, y, sx, degrees;
  int flags, contrast, fade;
  std::size_t points, kept;
};
const CorpusReference kCorpusReferences[] = {
    {0x276, 1508.487568332031, 1954.811392707071, 1.1, 5.0, 30, 67, 12, 6, 0},
    {0x405, 1516.597972682245, 1953.917302167138, 1.099999999999997, 0.0, 31, 69, 33, 2, 11},
    {0x406, 1503.050152518346, 1952.07702599187, 1.10000000000004, 10.0, 27, 59, 45, 4, 11},
};

// Catches the corpus records read as stand-ins, the wrong record name
// looked up, and DWG and DXF twins that disagree.
TEST(ZaDbUnderlayFile, CorpusPairReadsAsUnderlays) {
  const std::string dir = std::string(ZA_CORPUS_DIR) + "/dwg/2004/";
  const std::string dxf = dwgFileBytes(dir + "Underlay.dxf"), dwg = dwgFileBytes(dir + "Underlay.dwg");
  if (dxf.empty() || dwg.empty()) GTEST_SKIP() << "corpus Underlay drawings absent";
  UnderlayRuntime rt;
  ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
  readDrawing(fromDxf.get(), dxf);
  DwgDrawing fromDwg(dwg);
  for (ZaDbDatabase* db : {fromDxf.get(), fromDwg.db.get()}) {
    for (const CorpusReference& row : kCorpusReferences) {
      SCOPED_TRACE(row.handle);
      ZaSmartPtr<ZaDbPdfReference> r =
          ZaDbPdfReference::cast(db->getZaDbObjectId(ZaDbHandle(row.handle)).safeOpenObject(ZaDb::kForRead).get());
      ASSERT_TRUE(r.get());
      EXPECT_NEAR(r->position().x, row.x, 1e-9);
      EXPECT_NEAR(r->position().y, row.y, 1e-9);
      EXPECT_NEAR(r->scaleFactors().sx, row.sx, 1e-9);
      EXPECT_NEAR(r->rotation(), row.degrees * M_PI / 180, 1e-9);
      EXPECT_EQ(int(r->referenceImpl()->m_flags), row.flags);
      EXPECT_EQ(int(r->contrast()), row.contrast);
      EXPECT_EQ(int(r->fade()), row.fade);
      EXPECT_EQ(r->clipBoundary().size(), row.points);
      EXPECT_EQ(r->referenceImpl()->m_invertedClip.size(), row.kept);
      EXPECT_FALSE(holdsRoundTrip(r.get()));
      ZaSmartPtr<ZaDbPdfDefinition> def =
          ZaDbPdfDefinition::cast(r->definitionId().safeOpenObject(ZaDb::kForRead).get());
      ASSERT_TRUE(def.get());
      EXPECT_EQ(def->getSourceFileName(), ZaString(L"../../../dxf.pdf"));
      EXPECT_EQ(def->getItemName(), ZaString(L"1"));
    }
  }
}

}  // namespace zatest_ZaDbUnderlayFileTest
namespace zatest_ZaDbUnderlayFileTest {

// Expected counts: the independent reading of realworld
// dynblock_r2018.dwg (2 PDF, 4 DWF and 2 DGN underlays). Catches the
// DWF and DGN classes named unlike the file's class table, so that their
// records stay stand-ins, and DXF names unlike those the file gives.
TEST(ZaDbUnderlayFile, RealworldDrawingReadsEveryKind) {
  const std::string path =
      std::string(ZA_CORPUS_DIR) + "/../realworld/librecad/librecad/src/lib/filters/tests/testdata/dynblock_r2018.dwg";
  const std::string bytes = dwgFileBytes(path);
  if (bytes.empty()) GTEST_SKIP() << "no " << path;
  UnderlayRuntime rt;
  DwgDrawing d(bytes);
  int pdf = 0, dwf = 0, dgn = 0;
  ZaSmartPtr<ZaDbSymbolTable> blocks =
      ZaDbSymbolTable::cast(d.db->getBlockTableId().safeOpenObject(ZaDb::kForRead).get());
  ASSERT_TRUE(blocks.get());
  for (ZaSmartPtr<ZaDbSymbolTableIterator> b = blocks->newIterator(); !b->done(); b->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> record =
        ZaDbBlockTableRecord::cast(b->getRecordId().safeOpenObject(ZaDb::kForRead).get());
    for (ZaSmartPtr<ZaDbObjectIterator> e = record->newIterator(); !e->done(); e->step(true, true)) {
      ZaSmartPtr<ZaDbEntity> entity = e->entity(ZaDb::kForRead, false);
      pdf += ZaDbPdfReference::cast(entity.get()).get() != nullptr;
      dwf += ZaDbDwfReference::cast(entity.get()).get() != nullptr;
      dgn += ZaDbDgnReference::cast(entity.get()).get() != nullptr;
    }
  }
  // The file's class table gives the DXF names the classes write.
  int named = 0;
  for (const auto& c : d.loader()->classes()) {
    for (ZaRxClass* cls : {ZaDbPdfReference::desc(), ZaDbDwfReference::desc(), ZaDbDgnReference::desc(),
                           ZaDbPdfDefinition::desc(), ZaDbDwfDefinition::desc(), ZaDbDgnDefinition::desc()}) {
      if (c.className != cls->name()) continue;
      EXPECT_EQ(c.dxfName, cls->dxfName()) << narrow(c.className);
      ++named;
    }
  }
  EXPECT_EQ(named, 6);
  EXPECT_EQ(pdf, 2);
  EXPECT_EQ(dwf, 4);
  EXPECT_EQ(dgn, 2);
}

}  // namespace zatest_ZaDbUnderlayFileTest
namespace zatest_ZaDbUnderlayFileTest {

/// A PDF reference to the fake host's page (0,0)-(8,6), clipped outside
/// the square hole (2,1)-(5,4).
ZaDbObjectId addInverted(UnderlayDrawing& d) {
  ZaSmartPtr<ZaDbPdfDefinition> def = ZaDbPdfDefinition::createObject();
  const ZaDbObjectId defId = def->postDefinitionToDb(d.db.get(), L"Sheet");
  def->setSourceFileName(underlayTestFile("za_underlay_page.pdf"));
  def->setItemName(L"1");
  def.release();
  ZaSmartPtr<ZaDbPdfReference> r = ZaDbPdfReference::createObject();
  r->setDatabaseDefaults(d.db.get());
  const ZaDbObjectId id = d.add(r.get());
  r->setDefinitionId(defId);
  const ZaGePoint2d hole[] = {{2, 1}, {5, 1}, {5, 4}, {2, 4}};
  r->setClipBoundary(hole, 4);
  r->setClipInverted(true);
  return id;
}

ZaSmartPtr<ZaDbPdfReference> readBack(ZaDbDatabase* db, const ZaDbObjectId& id) {
  return ZaDbPdfReference::cast(db->getZaDbObjectId(id.getHandle()).safeOpenObject(ZaDb::kForRead).get());
}

// A 2004 file cannot invert a clip: it holds the polygon kept as the clip
// and the hole in the round-trip record. Catches the hole lost at load (the
// page then shows only inside it), the record left behind, the drawing
// saved from changed by the save, and a record written for 2010, which
// holds the inverted clip itself.
TEST(ZaDbUnderlayFile, InvertedClipRoundTripsThroughOlderFiles) {
  UnderlayDrawing d;
  FakeHostScope host;
  const ZaDbObjectId id = addInverted(d);
  const ZaGePoint2dArray hole = d.open<ZaDbPdfReference>(id)->clipBoundary();
  const ZaGePoint2dArray kept = d.open<ZaDbPdfReference>(id)->invertedClip();
  ASSERT_GT(kept.size(), 8u);
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1800, ZaDb::kDHL_1024}) {
    SCOPED_TRACE(int(version));
    std::vector<std::uint8_t> out;
    zadwgSaveAs(d.db.get(), version, out, nullptr, 7);
    const std::string dxf = dxfBytes(d.db.get(), version);
    EXPECT_EQ(dxf.find("ACAD_INVERTEDCLIP_ROUNDTRIP") != std::string::npos, version == ZaDb::kDHL_1800);
    EXPECT_TRUE(d.open<ZaDbPdfReference>(id)->clipBoundary() == hole);
    DwgDrawing fromDwg(std::string(out.begin(), out.end()));
    ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
    readDrawing(fromDxf.get(), dxf);
    for (ZaDbDatabase* db : {fromDwg.db.get(), fromDxf.get()}) {
      ZaSmartPtr<ZaDbPdfReference> r = readBack(db, id);
      ASSERT_TRUE(r.get());
      EXPECT_TRUE(r->isClipInverted());
      EXPECT_TRUE(r->clipBoundary() == hole);
      // The 2010 file holds no polygon; the 2004 one hands back the saved one.
      if (version == ZaDb::kDHL_1800) {
        EXPECT_TRUE(r->invertedClip() == kept);
      }
      EXPECT_FALSE(holdsRoundTrip(r.get()));
    }
  }
}

// A record whose compare section no longer matches the stored clip (the
// clip was edited by a program that knew nothing of it) is dropped and the
// clip kept as stored.
TEST(ZaDbUnderlayFile, StaleInvertedClipRecordIsDropped) {
  UnderlayDrawing d;
  const ZaDbObjectId id = addInverted(d);
  ZaSmartPtr<ZaDbPdfReference> r = d.open<ZaDbPdfReference>(id, ZaDb::kForWrite);
  r->setClipInverted(false);
  const ZaGePoint2dArray stored = r->clipBoundary();
  ZaGePoint2dArray other = stored;
  other[2].x += 1;
  const ZaGePoint2d hole[] = {{3, 2}, {4, 2}, {4, 3}};
  ZaGePoint2dArray holeArray;
  for (const ZaGePoint2d& p : hole) holeArray.push_back(p);
  ASSERT_TRUE(zadbDecomposeInvertedClip(r.get(), ZaDb::kDwg, ZaDb::kDHL_1800, holeArray, other));
  r->referenceImpl()->composeForLoad(r.get(), ZaDb::kDwg, ZaDb::kDHL_1800);
  EXPECT_FALSE(r->isClipInverted());
  EXPECT_TRUE(r->clipBoundary() == stored);
  EXPECT_FALSE(holdsRoundTrip(r.get()));
}

}  // namespace zatest_ZaDbUnderlayFileTest
