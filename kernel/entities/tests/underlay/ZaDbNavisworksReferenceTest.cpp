// The coordination model reference: its placement setters composing in
// model coordinates, the model name taken from the file name, the
// bounding rectangle it draws, and its record through DWG and DXF with the
// strict DXF order.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "UnderlayTestSupport.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "entities/underlay/ZaDbNavisworksDefinition.h"
#include "entities/underlay/ZaDbNavisworksReference.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDbNavisworksReferenceTest {

std::string narrow(const ZaString& s) {
  const std::wstring w(s.c_str());
  return std::string(w.begin(), w.end());
}

/// A drawing with one model definition (site.nwd, extents (0,0,100) to
/// (4,3,110), loaded) and one reference to it.
struct ModelDrawing : UnderlayDrawing {
  ScopedRxClass<ZaDbNavisworksDefinition> definitionClass;
  ScopedRxClass<ZaDbNavisworksReference> referenceClass;
  ZaDbObjectId definition, reference;
  ModelDrawing() {
    ZaSmartPtr<ZaDbNavisworksDefinition> m = ZaDbNavisworksDefinition::createObject();
    m->modelImpl()->m_extentsMin.set(0, 0, 100);
    m->modelImpl()->m_extentsMax.set(4, 3, 110);
    ZaSmartPtr<ZaDbDictionary> nod =
        ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
    db->addZaDbObject(m.get(), nod->objectId());
    definition = nod->setAt(L"ZA_TEST_MODELS", m.get());
    m->setSourceFileName(L"C:\\models/site.nwd");
    m.release();
    nod.release();
    ZaSmartPtr<ZaDbNavisworksReference> r = ZaDbNavisworksReference::createObject();
    r->setDatabaseDefaults(db.get());
    reference = add(r.get());
    r->setDefinitionId(definition);
  }
  ZaSmartPtr<ZaDbNavisworksReference> ref(ZaDb::OpenMode mode = ZaDb::kForWrite) {
    return open<ZaDbNavisworksReference>(reference, mode);
  }
};

/// Every filed field of a reference as text; DXF keeps 16 digits, so
/// reals are compared to 11.
std::string fields(const ZaDbNavisworksReference* r) {
  std::ostringstream out;
  out.precision(11);
  wchar_t handle[20] = {};
  r->getDefinitionId().getHandle().getIntoAsciiBuffer(handle);
  out << r->modelImpl()->m_stored << " def=" << narrow(handle) << " m=";
  const ZaGeMatrix3d m = r->getTransformation();
  for (const auto& row : m.entry)
    for (double v : row) out << v << ",";
  out << " u=" << r->getInsertionUnitScaleFactor();
  return out.str();
}

std::string dxfBytes(ZaDbDatabase* db) { return dxfBytesOf(db, ZaDbDxfContents(), ZaDb::kDxf, ZaDb::kDHL_1032); }

void expectPoint(const ZaGePoint3d& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
  EXPECT_NEAR(p.z, z, 1e-12);
}

}  // namespace zatest_ZaDbNavisworksReferenceTest
namespace zatest_ZaDbNavisworksReferenceTest {

// Catches setters that replace the placement instead of composing with it
// on the right (in model coordinates), a scale that is set instead of
// multiplied, and a unit factor taken the wrong way round.
TEST(ZaDbNavisworksReference, SettersComposeInModelCoordinates) {
  ModelDrawing d;
  ZaSmartPtr<ZaDbNavisworksReference> r = d.ref();
  EXPECT_EQ(r->setInsertionPoint(ZaGePoint3d(10, 20, 0)), eOk);
  expectPoint(r->getInsertionPoint(), 10, 20, 0);
  // Scaled by 2 about the insertion point, a move of (10,0,0) moves twice.
  r->setTransformation(ZaGeMatrix3d::translation(ZaGeVector3d(10, 20, 0)) * ZaGeMatrix3d::scaling(2.0));
  r->setInsertionPoint(ZaGePoint3d(20, 20, 0));
  expectPoint(r->getInsertionPoint(), 30, 20, 0);
  r->setTransformation(ZaGeMatrix3d::translation(ZaGeVector3d(5, 0, 0)));
  r->setScale(2);
  r->setScale(2);
  EXPECT_DOUBLE_EQ(r->getScale(), 4.0);
  expectPoint(r->getInsertionPoint(), 5, 0, 0);
  r->setInsertionUnit(ZaDb::kUnitsMeters);
  EXPECT_DOUBLE_EQ(r->getInsertionUnitScaleFactor(), 1.0);
  r->setInsertionUnit(ZaDb::kUnitsMillimeters);
  EXPECT_DOUBLE_EQ(r->getInsertionUnitScaleFactor(), 1000.0);
}

// Catches an angle outside [0, 2π), a rotation read with the scale still
// in it, and one measured about the world z axis instead of the
// placement's own.
TEST(ZaDbNavisworksReference, RotationAboutItsOwnAxis) {
  ModelDrawing d;
  ZaSmartPtr<ZaDbNavisworksReference> r = d.ref();
  const ZaGeVector3d tilted = ZaGeVector3d(0, 0.6, 0.8);
  struct Case {
    ZaGeMatrix3d m;
    double angle;
  } cases[] = {
      {ZaGeMatrix3d::rotation(0.75, ZaGeVector3d::kZAxis), 0.75},
      {ZaGeMatrix3d::rotation(-0.5, ZaGeVector3d::kZAxis) * ZaGeMatrix3d::scaling(3.0), 6.283185307179586 - 0.5},
      {ZaGeMatrix3d::planeToWorld(tilted) * ZaGeMatrix3d::rotation(1.25, ZaGeVector3d::kZAxis), 1.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    r->setTransformation(c.m);
    EXPECT_NEAR(r->getRotation(), c.angle, 1e-12);
  }
  // At the origin setRotation reaches the angle asked for.
  r->setTransformation(ZaGeMatrix3d::scaling(2.0));
  r->setRotation(2.0);
  EXPECT_NEAR(r->getRotation(), 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(r->getScale(), 2.0);
}

// Catches folders or the extension left in the name, and a name without a
// dot read as the whole name.
TEST(ZaDbNavisworksReference, ModelNameFromFileName) {
  const struct {
    const wchar_t* file;
    const char* name;
  } cases[] = {{L"models\\site/site.nwd", "site"},
               {L"C:\\jobs\\site", ""},
               {L"a/b.c/plant.v2.nwc", "plant.v2"},
               {L"tower.nwd", "tower"},
               {L"", ""}};
  for (const auto& c : cases) EXPECT_EQ(narrow(zadbNavisworksModelName(c.file)), c.name) << narrow(c.file);
  ModelDrawing d;
  ZaSmartPtr<ZaDbNavisworksReference> r = d.ref(ZaDb::kForRead);
  ZaString name, path;
  EXPECT_EQ(r->getName(name), eOk);
  EXPECT_EQ(r->getSavedPath(path), eOk);
  EXPECT_EQ(narrow(name), "site");
  EXPECT_EQ(narrow(path), "C:\\models/site.nwd");
  bool visible = true;
  EXPECT_EQ(r->getHostDwgVisibility(visible), eOk);
  EXPECT_FALSE(visible);
}

// Catches a rectangle left at the model's elevation, the unit scale or the
// placement not applied, and a model that is not loaded drawn anyway.
TEST(ZaDbNavisworksReference, DrawsTheModelsRectangleAtZeroElevation) {
  ModelDrawing d;
  ZaSmartPtr<ZaDbNavisworksReference> r = d.ref();
  r->setInsertionUnit(ZaDb::kUnitsCentimeters);
  r->setTransformation(ZaGeMatrix3d::translation(ZaGeVector3d(10, 20, 5)));
  GiDrawRecorder rec;
  rec.drawTop(r.get());
  // (0,0)-(4,3) metres as centimetres, then moved by (10,20).
  const std::vector<std::string> lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0].rfind("polygon (10,20,0) (410,20,0) (410,320,0) (10,320,0) {", 0), 0u) << lines[0];
  r.release();
  ZaSmartPtr<ZaDbNavisworksDefinition> def = d.open<ZaDbNavisworksDefinition>(d.definition, ZaDb::kForWrite);
  def->unload();
  def.release();
  GiDrawRecorder unloaded;
  unloaded.drawTop(d.ref(ZaDb::kForRead).get());
  EXPECT_TRUE(unloaded.geometryLines().empty());
}

// Catches a field left out of one of the four filers or filed in another
// order, the definition link lost, and a class missing from the class
// list (the record then reads back as a stand-in).
TEST(ZaDbNavisworksReference, ReadsBackEqualFromDwgAndDxf) {
  ModelDrawing d;
  ZaSmartPtr<ZaDbNavisworksReference> r = d.ref();
  r->modelImpl()->m_stored = 3;
  r->setInsertionUnit(ZaDb::kUnitsInches);
  r->setTransformation(ZaGeMatrix3d::translation(ZaGeVector3d(1.5, -2.25, 3)) *
                       ZaGeMatrix3d::rotation(0.3, ZaGeVector3d(1, 2, 3)) * ZaGeMatrix3d::scaling(0.125));
  const std::string expected = fields(r.get());
  r.release();
  std::vector<std::uint8_t> out;
  zadwgSaveAs(d.db.get(), ZaDb::kDHL_1032, out, nullptr, 7);
  DwgDrawing fromDwg(std::string(out.begin(), out.end()));
  const std::string text = dxfBytes(d.db.get());
  EXPECT_NE(text.find("Coordination Model"), std::string::npos);
  EXPECT_NE(text.find("AcDbNavisworksModel\r\n"), std::string::npos);
  ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
  readDrawing(fromDxf.get(), text);
  for (ZaDbDatabase* db : {fromDwg.db.get(), fromDxf.get()}) {
    ZaSmartPtr<ZaDbObject> o = db->getZaDbObjectId(d.reference.getHandle()).openObject(ZaDb::kForRead);
    ASSERT_TRUE(o);
    ZaSmartPtr<ZaDbNavisworksReference> back = ZaDbNavisworksReference::cast(o.get());
    ASSERT_TRUE(back) << narrow(o->isA()->name());
    EXPECT_EQ(fields(back.get()), expected);
    ZaString name;
    EXPECT_EQ(back->getName(name), eOk);
    EXPECT_EQ(narrow(name), "site");
  }
}

// Catches a reader that takes a seventeenth group of another code as the
// unit scale instead of keeping the record as a stand-in.
TEST(ZaDbNavisworksReference, GroupOutOfOrderStaysAStandIn) {
  ModelDrawing d;
  d.ref()->setInsertionUnit(ZaDb::kUnitsFeet);
  std::string bytes = dxfBytes(d.db.get());
  // The unit scale is the last group 40 of the record.
  const std::size_t marker = bytes.find("AcDbNavisworksModel\r\n");
  ASSERT_NE(marker, std::string::npos);
  const std::size_t scale = bytes.find(" 40\r\n3.28", marker);
  ASSERT_NE(scale, std::string::npos);
  bytes[scale + 2] = '1';
  ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
  readDrawing(again.get(), bytes);
  ZaSmartPtr<ZaDbObject> read = again->getZaDbObjectId(d.reference.getHandle()).openObject(ZaDb::kForRead);
  ASSERT_TRUE(read);
  EXPECT_FALSE(ZaDbNavisworksReference::cast(read.get()));
}

}  // namespace zatest_ZaDbNavisworksReferenceTest
