// Every corpus DWG read as the converter reads it: the records of classes
// the kernel builds read as objects of those classes, not as stand-ins.
// The census of stand-ins per class is printed; the classes listed in
// kMustRead fail the test when any of their records stays a stand-in.
// Where a DXF of the same drawing lies beside the DWG, the records of
// those classes carry the same key values in both.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AppReadCompletion.h"
#include "app/CVXCadCommon.h"
#include "runtime/db/DbLib.h"
#include "app/ExDgnHostAppServices.h"
#include "runtime/rx/RxInit.h"
#include "app/ZaAppDrawingAccess.h"
#include "gi/vectorizer/GiModule.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaHandleTree.h"
#include "database/root/ZaDbStub.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/entity/ZaDbEntityContainer.h"
#include "database/object/ZaDbObjectImpl.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/text/ZaDbMText.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/objects/ZaDbXrecord.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/dwg/ZaDbFilerControllerImpl.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileWriter.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/rx/RxDictionary.h"

namespace zatest_AppDwgRecordsTest {

namespace fs = std::filesystem;

/// The kernel as the converter starts it.
class DwgRecordsFixture : public ::testing::Test {
 protected:
  DwgRecordsFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  ~DwgRecordsFixture() override {
    zaUninitialize();
  }
  CVXPdfExport services;
};

std::string narrow(const ZaString& s) {
  std::string out;
  for (const wchar_t* p = s.c_str(); *p; ++p) out += char(*p);
  return out;
}

/// A text with its "\\U+XXXX" escapes as the characters they stand for:
/// code-page files keep characters outside the page escaped, Unicode
/// files as themselves.
std::wstring canonicalText(const ZaString& s) {
  std::wstring in = s.c_str(), out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in.compare(i, 3, L"\\U+") == 0 && i + 7 <= in.size()) {
      out += wchar_t(std::stoul(std::wstring(in, i + 3, 4), nullptr, 16));
      i += 6;
    } else {
      out += in[i];
    }
  }
  return out;
}

/// A block name with the number of an anonymous name dropped: DWG files
/// keep "*X", "*D" bare and the numbers are given as they are read.
std::wstring blockNameKey(const ZaString& name) {
  std::wstring s = name.c_str();
  if (s.size() > 1 && s[0] == L'*') s.erase(s.find_last_not_of(L"0123456789") + 1);
  return s;
}

/// The version text at the start of a drawing file.
std::string versionOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[7] = {};
  in.read(head, 6);
  return head;
}

bool registered(const ZaString& className) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  return !classes.isNull() && !className.isEmpty() && !classes->getAt(className).isNull();
}

/// Stand-ins of one drawing by class name; classes the kernel registers
/// are marked with a trailing '*'.
std::map<std::string, int> standInsOf(ZaDbDatabase* db) {
  std::map<std::string, int> out;
  const std::uint64_t seed = db->handseed();
  for (std::uint64_t h = 1; h < seed; ++h) {
    ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(h), false);
    if (id.isNull()) continue;
    ZaSmartPtr<ZaDbObject> object;
    if (id.openObject(object, ZaDb::kForRead) != eOk) continue;
    const auto* standIn = dynamic_cast<const ZaDbDwgStandIn*>(object.get());
    if (!standIn) continue;
    std::string name = narrow(standIn->className());
    if (name.empty()) name = "#" + std::to_string(standIn->typeCode());
    if (registered(standIn->className())) name += "*";
    ++out[name];
  }
  return out;
}

/// Classes the kernel builds whose every corpus record must read.
const std::set<std::string> kMustRead = {"AcDbMText",           "AcDbBlockReference",     "AcDbDimStyleTableRecord",   "AcDbAlignedDimension",
                                        "AcDbRotatedDimension", "AcDbOrdinateDimension", "AcDb2LineAngularDimension", "AcDbArcDimension",
                                        "AcDbFcf",              "AcDb2dVertex",
                                        "AcDbHatch"};

ZaSmartPtr<ZaDbObject> openHandle(ZaDbDatabase* db, std::uint64_t h) {
  ZaSmartPtr<ZaDbObject> object;
  ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(h), false);
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return ZaSmartPtr<ZaDbObject>();
  return object;
}

void expectSamePoint(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.z, b.z, 1e-9);
}

/// Values the two files of a drawing hold apart, with the reason.
struct TwinDifference {
  const char* file;
  std::uint64_t handle;
  const char* variable;
  const char* reason;
};
const TwinDifference kTwinDifferences[] = {
    {"PolyLine2D.dxf", 0x1B0, "dimaltf", "the DWG holds 25.4 in single precision, the DXF 25.4"},
    {"entities-2d.dxf", 0x45, "dimensionText", "the DWG text is one space, the DXF reader reads the group as empty"},
    {"entities-3d.dxf", 0x45, "dimensionText", "the DWG text is one space, the DXF reader reads the group as empty"},
    {"example_r13.dxf", 0x399, "class", "the DXF record of this dimension stays a stand-in"},
    {"example_r13.dxf", 0, "chainHandles", "the DXF numbers vertices and sequence ends anew, past the DWG's handles"},
};

bool knownDifference(const std::string& file, std::uint64_t handle, const char* variable) {
  for (const TwinDifference& d : kTwinDifferences)
    if (file == d.file && handle == d.handle && std::string(variable) == d.variable) return true;
  return false;
}

/// Every dimension variable of a style alike; references by handle.
void compareDimVars(const std::string& file, std::uint64_t h, const ZaDimensionInfo& a, const ZaDimensionInfo& b) {
  for (const ZaDbDimVarDesc* d = zaDbDimVarBegin(); d != zaDbDimVarEnd(); ++d) {
    SCOPED_TRACE(d->name);
    if (knownDifference(file, h, d->name)) continue;
    const ZaDbDimVarValue x = d->get(a), y = d->get(b);
    switch (d->kind) {
      case ZaDbDimVarKind::kDouble: EXPECT_NEAR(x.d, y.d, 1e-9); break;
      case ZaDbDimVarKind::kString: EXPECT_TRUE(canonicalText(x.s) == canonicalText(y.s)) << narrow(x.s); break;
      case ZaDbDimVarKind::kObjectId: EXPECT_EQ(std::uint64_t(x.id.getHandle()), std::uint64_t(y.id.getHandle())); break;
      default: EXPECT_EQ(x.i, y.i); break;
    }
  }
}

/// The own fields of a dimension kind as numbers, in field order.
struct OwnFieldValues {
  std::vector<double> values;
  void point(const ZaDbFieldDecl&, const ZaGePoint3d& p) { values.insert(values.end(), {p.x, p.y, p.z}); }
  void real(const ZaDbFieldDecl&, double v) { values.push_back(v); }
  void angle(const ZaDbFieldDecl&, double v) { values.push_back(v); }
  void i16(const ZaDbFieldDecl&, std::int16_t v) { values.push_back(v); }
};

template <class Kind>
bool ownFieldsOf(const ZaDbDimension* d, OwnFieldValues& out) {
  const auto* k = dynamic_cast<const Kind*>(d);
  if (!k) return false;
  using Impl = std::remove_pointer_t<decltype(k->kindImpl())>;
  Impl::ownFields(*k->kindImpl(), out);
  return true;
}

/// The definition point and the own fields of the dimension's kind.
std::vector<double> dimensionPoints(const ZaDbDimension* d) {
  OwnFieldValues out;
  const ZaGePoint3d def = d->dimImpl()->m_defPoint;
  out.values = {def.x, def.y, def.z};
  ownFieldsOf<ZaDbRotatedDimension>(d, out) || ownFieldsOf<ZaDbAlignedDimension>(d, out) ||
      ownFieldsOf<ZaDb3PointAngularDimension>(d, out) || ownFieldsOf<ZaDb2LineAngularDimension>(d, out) ||
      ownFieldsOf<ZaDbDiametricDimension>(d, out) || ownFieldsOf<ZaDbRadialDimension>(d, out) ||
      ownFieldsOf<ZaDbOrdinateDimension>(d, out) || ownFieldsOf<ZaDbArcDimension>(d, out) ||
      ownFieldsOf<ZaDbRadialDimensionLarge>(d, out);
  return out.values;
}

/// Key values of one record read from both files.
void compareTwin(ZaDbDatabase* dwg, ZaDbDatabase* dxf, const std::string& file, std::uint64_t h, const ZaDbObject* a,
                 const ZaDbObject* b) {
  SCOPED_TRACE(::testing::Message() << "handle " << std::hex << std::uppercase << h);
  if (const auto* t = dynamic_cast<const ZaDbMText*>(a)) {
    const auto* u = dynamic_cast<const ZaDbMText*>(b);
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(canonicalText(t->contents()) == canonicalText(u->contents())) << narrow(t->contents());
    expectSamePoint(t->location(), u->location());
    EXPECT_NEAR(t->textHeight(), u->textHeight(), 1e-9);
  } else if (const auto* d = dynamic_cast<const ZaDbDimStyleTableRecord*>(a)) {
    const auto* e = dynamic_cast<const ZaDbDimStyleTableRecord*>(b);
    ASSERT_NE(e, nullptr);
    compareDimVars(file, h, d->dimensionInfo(), e->dimensionInfo());
  } else if (const auto* m = dynamic_cast<const ZaDbDimension*>(a)) {
    const auto* n = dynamic_cast<const ZaDbDimension*>(b);
    if (knownDifference(file, h, "class")) return;
    ASSERT_NE(n, nullptr);
    expectSamePoint(m->textPosition(), n->textPosition());
    EXPECT_TRUE(knownDifference(file, h, "dimensionText") ||
                canonicalText(m->dimensionText()) == canonicalText(n->dimensionText()))
        << narrow(m->dimensionText()) << " / " << narrow(n->dimensionText());
    EXPECT_EQ(std::uint64_t(m->dimBlockId().getHandle()), std::uint64_t(n->dimBlockId().getHandle()));
    EXPECT_EQ(std::uint64_t(m->dimensionStyle().getHandle()), std::uint64_t(n->dimensionStyle().getHandle()));
    EXPECT_NEAR(m->textRotation(), n->textRotation(), 1e-9);
    const ZaDbDimensionImpl &x = *m->dimImpl(), &y = *n->dimImpl();
    EXPECT_EQ(x.m_attachment, y.m_attachment);
    EXPECT_EQ(x.m_lineSpacingStyle, y.m_lineSpacingStyle);
    EXPECT_NEAR(x.m_lineSpacingFactor, y.m_lineSpacingFactor, 1e-9);
    EXPECT_NEAR(x.m_measurement, y.m_measurement, 1e-9);
    EXPECT_NEAR(x.m_horizontalRotation, y.m_horizontalRotation, 1e-9);
    EXPECT_NEAR(x.m_blockRotation, y.m_blockRotation, 1e-9);
    EXPECT_NEAR(x.m_blockScale.sx, y.m_blockScale.sx, 1e-9);
    EXPECT_EQ(x.m_flipArrow1, y.m_flipArrow1);
    EXPECT_EQ(x.m_flipArrow2, y.m_flipArrow2);
    EXPECT_EQ(x.m_userTextPosition, y.m_userTextPosition);
    EXPECT_TRUE(x.m_normal.isEqualTo(y.m_normal));
    const std::vector<double> p = dimensionPoints(m), q = dimensionPoints(n);
    // The DXF reader takes a rotated dimension (subclass markers of the
    // aligned then the rotated class) as an aligned one, without the
    // rotation: the values both have are compared.
    const bool rotatedAsAligned = ZaDbRotatedDimension::cast(m) && ZaDbAlignedDimension::cast(n);
    if (!rotatedAsAligned) {
      EXPECT_EQ(narrow(m->isA()->name()), narrow(n->isA()->name()));
      EXPECT_EQ(p.size(), q.size());
    }
    for (std::size_t i = 0; i < std::min(p.size(), q.size()); ++i) EXPECT_NEAR(p[i], q[i], 1e-9) << "own value " << i;
  } else if (const auto* v = dynamic_cast<const ZaDb2dVertex*>(a)) {
    const auto* w = dynamic_cast<const ZaDb2dVertex*>(b);
    ASSERT_NE(w, nullptr);
    expectSamePoint(v->position(), w->position());
    // The DXF reader leaves a vertex without widths at -1 (the polyline's
    // defaults, not filled in yet); the DWG record holds the widths.
    if (w->startWidth() >= 0.0) {
      EXPECT_NEAR(v->startWidth(), w->startWidth(), 1e-9);
    }
    if (w->endWidth() >= 0.0) {
      EXPECT_NEAR(v->endWidth(), w->endWidth(), 1e-9);
    }
    EXPECT_NEAR(v->bulge(), w->bulge(), 1e-9);
  } else if (const auto* k = dynamic_cast<const ZaDbHatch*>(a)) {
    const auto* l = dynamic_cast<const ZaDbHatch*>(b);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(k->numLoops(), l->numLoops());
    EXPECT_EQ(narrow(k->patternName()), narrow(l->patternName()));
    EXPECT_EQ(k->isSolidFill(), l->isSolidFill());
    double areaK = 0.0, areaL = 0.0;
    EXPECT_EQ(k->getArea(areaK), l->getArea(areaL));
    EXPECT_NEAR(areaK, areaL, 1e-9 * (1.0 + std::fabs(areaL)));
  } else if (const auto* f = dynamic_cast<const ZaDbFcf*>(a)) {
    const auto* g = dynamic_cast<const ZaDbFcf*>(b);
    ASSERT_NE(g, nullptr);
    expectSamePoint(f->location(), g->location());
    EXPECT_TRUE(canonicalText(f->text()) == canonicalText(g->text())) << narrow(f->text());
    EXPECT_NEAR(f->direction().angleTo(g->direction()), 0.0, 1e-9);
  } else if (const auto* r = dynamic_cast<const ZaDbBlockReference*>(a)) {
    const auto* q = dynamic_cast<const ZaDbBlockReference*>(b);
    ASSERT_NE(q, nullptr);
    expectSamePoint(r->position(), q->position());
    EXPECT_NEAR(r->scaleFactors().sx, q->scaleFactors().sx, 1e-9);
    EXPECT_NEAR(r->scaleFactors().sy, q->scaleFactors().sy, 1e-9);
    EXPECT_NEAR(r->scaleFactors().sz, q->scaleFactors().sz, 1e-9);
    EXPECT_NEAR(r->rotation(), q->rotation(), 1e-9);
    EXPECT_TRUE(blockNameKey(dwg->symbolNameOf(r->blockTableRecord())) ==
                blockNameKey(dxf->symbolNameOf(q->blockTableRecord())))
        << narrow(dxf->symbolNameOf(q->blockTableRecord()));
  }
}

/// Records compared against the DXF twin.
int compareWithTwin(ZaDbDatabase* dwg, ZaDbDatabase* dxf, const std::string& file) {
  int compared = 0;
  const std::uint64_t seed = dwg->handseed();
  for (std::uint64_t h = 1; h < seed; ++h) {
    ZaSmartPtr<ZaDbObject> a = openHandle(dwg, h);
    if (!a || !(ZaDbMText::cast(a.get()) || ZaDbBlockReference::cast(a.get()) ||
                ZaDbDimStyleTableRecord::cast(a.get()) || ZaDbDimension::cast(a.get()) || ZaDbFcf::cast(a.get()) ||
                ZaDb2dVertex::cast(a.get()) || ZaDbHatch::cast(a.get())))
      continue;
    ZaSmartPtr<ZaDbObject> b = openHandle(dxf, h);
    if (!b) continue;
    compareTwin(dwg, dxf, file, h, a.get(), b.get());
    ++compared;
  }
  return compared;
}

/// The handles of a complex entity's list in order (erased ones too),
/// then its sequence end; empty for an entity without a list.
std::vector<std::uint64_t> chainOf(const ZaDbObject* object) {
  std::vector<std::uint64_t> chain;
  if (!ZaDbEntity::cast(object)) return chain;
  auto* list = dynamic_cast<ZaEntityContainer*>(ZaDbSystemInternals::getImpl(object)->objectContainer());
  if (!list) return chain;
  for (auto it = list->newIterator(true, false); !it->done(); it->step(true, false))
    chain.push_back(std::uint64_t(it->objectId().getHandle()));
  if (const auto* closed = dynamic_cast<const ZaEntitySeqEndContainer*>(list))
    chain.push_back(std::uint64_t(closed->getSeqEndId().getHandle()));
  return chain;
}

/// Complex entities (polylines, meshes, block references) whose lists hold
/// the same handles in the same order in both drawings (the same number
/// where the twin numbers its sub-entities anew).
int compareChains(ZaDbDatabase* dwg, ZaDbDatabase* dxf, const std::string& file) {
  const bool sizesOnly = knownDifference(file, 0, "chainHandles");
  int compared = 0;
  const std::uint64_t seed = dwg->handseed();
  for (std::uint64_t h = 1; h < seed; ++h) {
    ZaSmartPtr<ZaDbObject> a = openHandle(dwg, h);
    if (!a || ZaDbBlockTableRecord::cast(a.get())) continue;
    const std::vector<std::uint64_t> chain = chainOf(a.get());
    if (chain.empty()) continue;
    ZaSmartPtr<ZaDbObject> b = openHandle(dxf, h);
    if (!b) continue;
    const std::vector<std::uint64_t> twin = chainOf(b.get());
    if (sizesOnly) EXPECT_EQ(chain.size(), twin.size()) << "chain of handle " << std::hex << std::uppercase << h;
    else EXPECT_EQ(chain, twin) << "chain of handle " << std::hex << std::uppercase << h;
    ++compared;
  }
  return compared;
}

/// Entities of block lists that are a block's own BLOCK or ENDBLK record
/// (a paper layout holding them counts as drawn on).
int blockFramesListed(ZaDbDatabase* db) {
  int n = 0;
  ZaSmartPtr<ZaDbObject> table;
  if (db->getBlockTableId().openObject(table, ZaDb::kForRead) != eOk) return 0;
  for (auto it = ZaDbSymbolTable::cast(table.get())->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(openHandle(db, it->getRecordId().getHandle()).get());
    if (!block) continue;
    for (auto e = block->newIterator(); !e->done(); e->step()) {
      ZaSmartPtr<ZaDbEntity> entity = e->entity();
      n += ZaDbBlockBegin::cast(entity.get()) != nullptr || ZaDbBlockEnd::cast(entity.get()) != nullptr;
    }
  }
  return n;
}

TEST_F(DwgRecordsFixture, CorpusRecordsOfBuiltClassesRead) {
  const fs::path corpus = ZA_CORPUS_DIR;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  std::map<std::string, int> total;
  std::map<std::string, std::set<std::string>> where;
  int compared = 0, chains = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (entry.path().extension() != ".dwg") continue;
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> db;
    try {
      db = zaAppReadDrawing(services, entry.path().string(), recovered);
    } catch (const ZaError&) {
      continue;  // drawings the reader refuses are the converter test's business
    }
    EXPECT_EQ(blockFramesListed(db.get()), 0) << entry.path();
    fs::path twin = entry.path();
    twin.replace_extension(".dxf");
    // R12 and older drawings number their records in the order read, so
    // only later ones have the handles of their DXF twin.
    const std::string version = versionOf(entry.path());
    if (fs::exists(twin) && version >= "AC1012" && version[3] != '.') {
      SCOPED_TRACE(twin.string());
      ZaSmartPtr<ZaDbDatabase> twinDb = zaAppReadDrawing(services, twin.string(), recovered);
      compared += compareWithTwin(db.get(), twinDb.get(), twin.filename().string());
      chains += compareChains(db.get(), twinDb.get(), twin.filename().string());
    }
    for (const auto& [name, count] : standInsOf(db.get())) {
      total[name] += count;
      where[name].insert(fs::relative(entry.path(), corpus).string());
    }
  }
  for (const auto& [name, count] : total) {
    std::cout << "stand-ins " << name << ": " << count << " in " << where[name].size() << " drawings";
    if (std::getenv("ZA_DWG_CENSUS_FILES"))
      for (const std::string& f : where[name]) std::cout << " " << f;
    std::cout << "\n";
    std::string bare = name;
    if (!bare.empty() && bare.back() == '*') bare.pop_back();
    EXPECT_FALSE(kMustRead.count(bare)) << bare << " records stay stand-ins in " << *where[name].begin();
  }
  std::cout << compared << " records and " << chains << " complex entity lists compared with the DXF twins\n";
  EXPECT_GT(compared, 0);
  EXPECT_GT(chains, 0);
}

/// A drawing read from bytes with the controller of its read.
struct LoadedDrawing {
  std::string bytes;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  explicit LoadedDrawing(std::string data) : bytes(std::move(data)) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    controller = zadbReadDrawing(db.get(), s.get(), nullptr);
  }
  const ZaDwgFileLoader& loader() const { return dynamic_cast<const ZaDwgFileLoader&>(*controller); }
};

// Catches a DWG write form that differs from its read form: the records
// written read back as the same classes with the same key values.
TEST_F(DwgRecordsFixture, SavedDrawingsReadBackTheSame) {
  const fs::path corpus = ZA_CORPUS_DIR;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int saved = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (entry.path().extension() != ".dwg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string version = bytes.substr(0, 6);
    if (version != "AC1015" && version != "AC1018") continue;
    SCOPED_TRACE(entry.path().string());
    LoadedDrawing first(bytes);
    std::vector<std::uint8_t> written;
    if (version == "AC1015") zadwgWriteR2000(first.db.get(), first.loader(), written);
    else zadwgWriteR2004(first.db.get(), first.loader(), written);
    LoadedDrawing second(std::string(written.begin(), written.end()));
    // The read completed the drawing with its default objects, which the
    // save writes beside the file's records.
    const std::size_t completed =
        zatest_AppReadCompletion::readAdditions(first.db.get(), first.loader().objectMap()).completed;
    EXPECT_EQ(second.loader().realObjects(), first.loader().realObjects() + completed);
    EXPECT_EQ(standInsOf(second.db.get()), standInsOf(first.db.get()));
    EXPECT_GT(compareWithTwin(second.db.get(), first.db.get(), std::string()), 0);
    compareChains(second.db.get(), first.db.get(), std::string());
    ++saved;
  }
  if (saved == 0) GTEST_SKIP() << "no R2000 or R2004 drawings";
}

}  // namespace zatest_AppDwgRecordsTest

namespace zatest_AppDwgRecordsTest {

/// Entities owned by a complex entity whose list (or sequence end) leaves
/// them out.
std::vector<std::uint64_t> unlistedSubEntities(ZaDbDatabase* db, const ZaDwgObjectMap& map) {
  std::vector<std::uint64_t> out;
  for (const auto& [h, offset] : map) {
    ZaSmartPtr<ZaDbObject> object = openHandle(db, h);
    if (!ZaDbEntity::cast(object.get())) continue;
    ZaSmartPtr<ZaDbObject> owner = openHandle(db, std::uint64_t(object->ownerId().getHandle()));
    if (!ZaDbEntity::cast(owner.get())) continue;
    const std::vector<std::uint64_t> chain = chainOf(owner.get());
    if (std::find(chain.begin(), chain.end(), h) == chain.end()) out.push_back(h);
  }
  return out;
}

// Completing the objects after a load makes none of its own: every object
// of an R13 to R2000 drawing is one of the file's records, or one of the
// default objects the read completes the drawing with (materials, visual
// styles, table and multileader styles and their dictionaries), and every
// sub-entity is in the list of the complex entity that owns it.
TEST_F(DwgRecordsFixture, LoadAddsOnlyDefaultObjects) {
  const fs::path corpus = ZA_CORPUS_DIR;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int loaded = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (entry.path().extension() != ".dwg") continue;
    const std::string version = versionOf(entry.path());
    if (version != "AC1012" && version != "AC1014" && version != "AC1015") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    LoadedDrawing drawing(std::string((std::istreambuf_iterator<char>(in)), {}));
    const auto& map = drawing.loader().objectMap();
    const auto added = zatest_AppReadCompletion::readAdditions(drawing.db.get(), map);
    EXPECT_TRUE(added.others.empty()) << added.others.size() << " objects added, the first a " << added.others.front();
    const std::vector<std::uint64_t> unlisted = unlistedSubEntities(drawing.db.get(), map);
    EXPECT_TRUE(unlisted.empty()) << unlisted.size() << " sub-entities unlisted, the first " << std::hex
                                  << unlisted.front();
    ++loaded;
  }
  if (loaded == 0) GTEST_SKIP() << "no R13 to R2000 drawings";
}

}  // namespace zatest_AppDwgRecordsTest

namespace zatest_AppDwgRecordsTest {

/// The keys of the dictionary `id` with the classes of their objects, as
/// R13 and R14 files key them (upper case, spaces as "_").
std::map<std::string, std::string> r14KeysOf(const ZaDbObjectId& id) {
  std::map<std::string, std::string> out;
  ZaSmartPtr<ZaDbDictionary> dict = id.isNull() ? ZaSmartPtr<ZaDbDictionary>()
                                                : ZaDbDictionary::cast(id.openObject(ZaDb::kForRead).get());
  if (!dict) return out;
  for (auto it = dict->newIterator(ZaRx::kDictKeyOrder); !it->done(); it->next()) {
    std::string key = (const char*)it->name();
    for (char& c : key) c = c == ' ' ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
    ZaSmartPtr<ZaDbObject> object = it->objectId().openObject(ZaDb::kForRead);
    out[key] = object ? std::string((const char*)ZaString(object->isA()->name())) : "";
  }
  return out;
}

/// The graphics interface loaded for the scope.
struct GiScope {
  GiScope() { zagiInitialize(); }
  ~GiScope() { zagiUninitialize(); }
  GiScope(const GiScope&) = delete;
  GiScope& operator=(const GiScope&) = delete;
};

// The default materials and visual styles the read completes an R2000
// drawing with are saved in R13 and R14 files and read back as their
// classes, under the keys those files give them; the read of such a file
// completes it again with the default styles whose names the keys changed.
TEST_F(DwgRecordsFixture, CompletedStylesSurviveR13AndR14Saves) {
  const fs::path corpus = ZA_CORPUS_DIR;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int saved = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (entry.path().extension() != ".dwg" || versionOf(entry.path()) != "AC1015") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    LoadedDrawing first(std::string((std::istreambuf_iterator<char>(in)), {}));
    const auto styles = r14KeysOf(first.db->getVisualStyleDictionaryId(false));
    const auto materials = r14KeysOf(first.db->getMaterialDictionaryId(false));
    ASSERT_FALSE(styles.empty());
    ASSERT_FALSE(materials.empty());
    for (ZaDb::DwgVersion version : {ZaDb::kDHL_1012, ZaDb::kDHL_1014}) {
      SCOPED_TRACE(int(version));
      std::vector<std::uint8_t> out;
      // R13 has no multileaders: the save explodes them through the
      // graphics interface, which a host that saves has loaded.
      GiScope gi;
      ASSERT_NO_THROW(zadwgSaveAs(first.db.get(), version, out));
      LoadedDrawing second(std::string(out.begin(), out.end()));
      auto stylesBack = r14KeysOf(second.db->getVisualStyleDictionaryId(false));
      for (const auto& [key, cls] : styles) EXPECT_EQ(stylesBack[key], cls) << key;
      EXPECT_EQ(r14KeysOf(second.db->getMaterialDictionaryId(false)), materials);
    }
    ++saved;
  }
  if (saved == 0) GTEST_SKIP() << "no R2000 drawings";
}

}  // namespace zatest_AppDwgRecordsTest
namespace zatest_AppDwgRecordsTest {

/// The class of every object of the drawing, by handle.
std::map<std::string, std::string> classesOf(ZaDbDatabase* db) {
  std::map<std::string, std::string> out;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step()) {
    ZaDbStub* stub = it.getCurrentObjectId();
    ZaRxObject* object = stub && !ZaDbObjectId(stub).isErased() ? stub->getObject() : nullptr;
    if (object) out[(const char*)stub->handle().ascii()] = (const char*)ZaString(object->isA()->name());
  }
  return out;
}

// Catches a save whose undo leaves an entity in the form it took for the
// file: the lightweight polylines R13 lacks go out as old-style polylines,
// and one bounding an associative hatch (whose reactor hears of the change)
// must come back too, as must every other object the drawing had.
TEST_F(DwgRecordsFixture, OlderSavesLeaveEveryObjectOfItsClass) {
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "example_2000.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "no " << path;
  std::ifstream in(path, std::ios::binary);
  LoadedDrawing drawing(std::string((std::istreambuf_iterator<char>(in)), {}));
  const auto before = classesOf(drawing.db.get());
  ASSERT_GT(std::count_if(before.begin(), before.end(), [](const auto& e) { return e.second == "AcDbPolyline"; }), 0);
  GiScope gi;
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1012, ZaDb::kDHL_1014, ZaDb::kDHL_1015}) {
    SCOPED_TRACE(int(version));
    std::vector<std::uint8_t> out;
    ASSERT_NO_THROW(zadwgSaveAs(drawing.db.get(), version, out));
    const auto after = classesOf(drawing.db.get());
    for (const auto& [handle, cls] : before) {
      auto found = after.find(handle);
      EXPECT_EQ(found == after.end() ? std::string("(gone)") : found->second, cls) << handle;
    }
  }
}

}  // namespace zatest_AppDwgRecordsTest
