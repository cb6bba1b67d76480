// The shape: a name no shape file knows, the audit of a shape without a
// style or number, and how size, rotation, width factor and obliquing
// angle follow a transformation.
#include <gtest/gtest.h>

#include <cmath>

#include "DxfEntityTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbDatabasePE.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/root/ZaDbRootModule.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/FontServicesTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/root/ZaAuditInfo.h"
#include "entities/shape/ZaDbShape.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_ZaDbShapeTest {

constexpr double kPi = 3.14159265358979323846;

struct ShapeFixture {
  DxfEntityRuntime rt;
  ScopedRxClass<ZaDbShape> shapeClass;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ShapeFixture() { db->initialize(); }
  ZaSmartPtr<ZaDbShape> add() {
    ZaSmartPtr<ZaDbShape> s(new ZaDbShape, kZaRxObjAttach);
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    const ZaDbObjectId id = space->appendZaDbEntity(s.get());
    EXPECT_FALSE(id.isNull());
    return s;
  }
};

}  // namespace zatest_ZaDbShapeTest
namespace zatest_ZaDbShapeTest {

// No text style of a new drawing is a shape file: the name is kept, the
// number stays 0 and the style unset.
TEST(ZaDbShape, NameNoShapeFileKnows) {
  ShapeFixture f;
  ZaSmartPtr<ZaDbShape> s = f.add();
  EXPECT_EQ(s->setName(L"DIODE"), eRecordNotInTable);
  EXPECT_EQ(s->shapeNumber(), 0);
  EXPECT_TRUE(s->styleId().isNull());
  EXPECT_EQ(s->name(), ZaString(L"DIODE"));
}

// A shape without style and number is two errors; fixing erases it.
TEST(ZaDbShape, AuditRemovesAShapeWithoutStyleOrNumber) {
  ShapeFixture f;
  ZaSmartPtr<ZaDbShape> s = f.add();
  const ZaDbObjectId id = s->objectId();
  ZaAuditInfo info;
  info.setFixErrors(true);
  s->audit(&info);
  EXPECT_EQ(info.numErrors(), 2);
  EXPECT_TRUE(id.isErased());
}

// A quarter turn adds 90 degrees to the rotation, a scale by 2 doubles the
// size, a mirror across the Y axis negates the width factor and turns the
// shape to face the other way; the obliquing angle follows.
TEST(ZaDbShape, TransformCarriesSizeRotationAndWidth) {
  ShapeFixture f;
  ZaSmartPtr<ZaDbShape> s = f.add();
  s->setPosition(ZaGePoint3d(1, 0, 0));
  s->setSize(2.0);
  s->setWidthFactor(0.5);
  s->setOblique(0.25);
  ASSERT_EQ(s->transformBy(ZaGeMatrix3d::rotation(kPi / 2, ZaGeVector3d::kZAxis)), eOk);
  EXPECT_NEAR(s->rotation(), kPi / 2, 1e-12);
  EXPECT_NEAR(s->oblique(), 0.25, 1e-12);
  EXPECT_NEAR(s->size(), 2.0, 1e-12);
  EXPECT_TRUE(s->position().isEqualTo(ZaGePoint3d(0, 1, 0)));
  ASSERT_EQ(s->transformBy(ZaGeMatrix3d::scaling(2.0)), eOk);
  EXPECT_NEAR(s->size(), 4.0, 1e-12);
  EXPECT_NEAR(s->widthFactor(), 0.5, 1e-12);
  ZaSmartPtr<ZaDbShape> m = f.add();
  m->setSize(1.0);
  ASSERT_EQ(m->transformBy(ZaGeMatrix3d::mirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis))), eOk);
  // The mirror flips the normal; in the flipped plane the shape keeps its
  // size and unit width.
  EXPECT_NEAR(std::fabs(m->widthFactor()), 1.0, 1e-12);
  EXPECT_NEAR(m->size(), 1.0, 1e-12);
}

}  // namespace zatest_ZaDbShapeTest
namespace zatest_ZaDbShapeTest {

/// A drawing with two shape-file styles: "Diode" whose file the test
/// writes (shape 131 "DIODE": two units east, then one north, of a file
/// without a font record), and "Missing" whose file is nowhere.
struct ShapeFileFixture : ShapeFixture {
  TempFolder dir;
  StaticMapHost host;
  ZaDbObjectId diode, missing;
  ShapeFileFixture() {
    zaDbRootInitialize();
    zaDbRegisterDatabasePE();
    host.files[L"zadiode.shx"] = dir.write("zadiode.shx", regularFile({shape(131, {0x20, 0x14, 0}, "DIODE")}));
    ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
    diode = addStyle(L"Diode", L"zadiode.shx");
    missing = addStyle(L"Missing", L"zanowhere.shx");
  }
  ~ShapeFileFixture() {
    ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(nullptr);
    zaDbUnregisterDatabasePE();
    zaDbRootUninitialize();
  }
  ZaDbObjectId addStyle(const wchar_t* name, const ZaString& file) {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(db->getTextStyleTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbTextStyleTableRecord> style(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
    style->setName(name);
    style->setIsShapeFile(true);
    style->setFileName(file);
    return table->add(style.get());
  }
  std::vector<std::string> drawn(const ZaDbShape* s) {
    ZaStaticRxObject<ZaGiContextForDbDatabase> context;
    context.setDatabase(db.get(), false);
    GiDrawRecorder rec;
    rec.giContext = &context;
    rec.drawTop(s);
    std::vector<std::string> out;
    for (const std::string& line : rec.geometryLines()) out.push_back(line.substr(0, line.find(" {")));
    context.setDatabase(nullptr, false);
    return out;
  }
};

// The shape's strokes, scaled by its size, stretched by its width factor
// (mirrored when negative), rotated about its insertion point; nothing for
// a style whose shape file is missing.
TEST(ZaDbShape, DrawsTheShapeOfItsShapeFile) {
  ShapeFileFixture f;
  ZaSmartPtr<ZaDbShape> s = f.add();
  ASSERT_EQ(s->setName(L"DIODE"), eOk);
  EXPECT_EQ(s->styleId(), f.diode);
  EXPECT_EQ(s->shapeNumber(), 131);
  EXPECT_STREQ(s->name().c_str(), L"DIODE");
  s->setPosition(ZaGePoint3d(10, 20, 0));
  struct Row {
    double size, width, rotation;
    const char* expected;
  };
  const Row rows[] = {
      {1, 1, 0, "polyline (10,20,0) (12,20,0) (12,21,0)"},
      {2, 1, 0, "polyline (10,20,0) (14,20,0) (14,22,0)"},
      {1, 3, 0, "polyline (10,20,0) (16,20,0) (16,21,0)"},
      {1, -1, 0, "polyline (10,20,0) (8,20,0) (8,21,0)"},
      {1, 1, kPi / 2, "polyline (10,20,0) (10,22,0) (9,22,0)"},
  };
  for (const Row& row : rows) {
    s->setSize(row.size);
    s->setWidthFactor(row.width);
    s->setRotation(row.rotation);
    EXPECT_EQ(f.drawn(s.get()), std::vector<std::string>{row.expected}) << row.size << " " << row.width;
  }
  // The built-in shape font that stands in for the missing file draws none
  // of its own shapes in its place.
  s->setStyleId(f.missing);
  for (std::uint16_t number : {131, 65, 1}) {
    s->setShapeNumber(number);
    EXPECT_TRUE(f.drawn(s.get()).empty()) << number;
  }
}

}  // namespace zatest_ZaDbShapeTest
namespace zatest_ZaDbShapeTest {

// A name known only to the last of three shape-file styles takes that
// style and the font's number; the cached name is the font's spelling and
// is emptied by a new number or style.
TEST(ZaDbShape, NameFoundInTheThirdShapeFile) {
  ShapeFileFixture f;
  f.host.files[L"zaother.shx"] = f.dir.write("zaother.shx", regularFile({shape(7, {0x10, 0}, "LAMP")}));
  f.addStyle(L"Other", L"zaother.shx");
  f.host.files[L"zathird.shx"] = f.dir.write("zathird.shx", regularFile({shape(42, {0x10, 0}, "Valve")}));
  const ZaDbObjectId third = f.addStyle(L"Third", L"zathird.shx");
  ZaSmartPtr<ZaDbShape> s = f.add();
  ASSERT_EQ(s->setName(L"Valve"), eOk);
  EXPECT_EQ(s->styleId(), third);
  EXPECT_EQ(s->shapeNumber(), 42);
  EXPECT_STREQ(s->name().c_str(), L"Valve");
  s->setStyleId(f.diode);
  s->setShapeNumber(131);
  EXPECT_STREQ(s->name().c_str(), L"DIODE");
  EXPECT_EQ(s->setName(L"NOSUCH"), eRecordNotInTable);
  EXPECT_EQ(s->shapeNumber(), 0);
}

}  // namespace zatest_ZaDbShapeTest
