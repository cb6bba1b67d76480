// What the DXF loader makes of geometry other programs write: records of
// classes later than the file's header, ellipses with their axes exchanged,
// arrayed inserts, block base points and records sharing a handle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/module/ZaDbMInsertBlock.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbDxfGeometryReadTest {

/// A host that keeps the warnings it gets.
class WarnedHost : public ZaDbHostAppServices {
 public:
  using ZaDbHostAppServices::warning;
  void warning(const ZaString& message) override { warnings.push_back(message.c_str()); }
  std::vector<std::wstring> warnings;
};

struct GeometryReadRuntime : DxfEntityRuntime {
  ScopedRxClass<ZaDbBaseHostAppServices> base;
  ScopedRxClass<ZaDbHostAppServices> hostClass;
  ScopedRxClass<ZaDbMInsertBlock> arrayed;
  ZaStaticRxObject<WarnedHost> host;
};

/// A drawing of `version` (no header when empty) with layer WALLS, the
/// blocks and the entities.
std::string drawing(const std::string& version, const std::string& blocks, const std::string& entities) {
  std::string out;
  // The handle seed lies above the handles of the records, as in a saved file.
  if (!version.empty())
    out += "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n";
  out += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nWALLS\n70\n0\n62\n3\n6\nCONTINUOUS\n"
         "0\nENDTAB\n0\nENDSEC\n";
  return out + "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

template <class T>
ZaSmartPtr<T> byHandle(ZaDbDatabase* db, const wchar_t* handle) {
  return T::cast(db->getZaDbObjectId(ZaDbHandle(handle)).openObject(ZaDb::kForRead).get());
}

/// The entities of model space.
std::vector<ZaSmartPtr<ZaDbEntity>> modelEntities(ZaDbDatabase* db) {
  std::vector<ZaSmartPtr<ZaDbEntity>> out;
  ZaSmartPtr<ZaDbBlockTableRecord> model =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  for (auto it = model->newIterator(); !it->done(); it->step()) out.push_back(it->entity(ZaDb::kForRead));
  return out;
}

}  // namespace zatest_ZaDbDxfGeometryReadTest
namespace zatest_ZaDbDxfGeometryReadTest {

// Records of R13 classes in files whose header says R12 or older, or that
// have no header, were dropped (or an ELLIPSE read as the default circle of
// the R12 form). Without subclass markers the entity's groups (layer 8,
// colour 62) stand among the class's and must still reach the entity.
TEST(ZaDbDxfGeometryRead, LaterRecordsInOlderFilesReadWhole) {
  GeometryReadRuntime rt;
  const std::string markerless = "0\nLWPOLYLINE\n5\n2A\n8\nWALLS\n62\n1\n90\n3\n70\n1\n10\n1\n20\n2\n10\n5\n20\n2\n10\n5\n20\n7\n";
  const std::string marked = "0\nLWPOLYLINE\n5\n2A\n100\nAcDbEntity\n8\nWALLS\n62\n1\n100\nAcDbPolyline\n90\n3\n70\n1\n"
                             "10\n1\n20\n2\n10\n5\n20\n2\n10\n5\n20\n7\n";
  const std::string ellipse = "0\nELLIPSE\n5\n2B\n8\nWALLS\n10\n3\n20\n4\n30\n0\n11\n2\n21\n0\n31\n0\n40\n0.5\n";
  struct Row {
    const char* version;
    std::string entities;
  } rows[] = {{"AC1009", markerless + ellipse}, {"AC1006", markerless + ellipse}, {"", markerless + ellipse},
              {"AC1009", marked}};
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
    readDrawing(db.get(), drawing(row.version, "", row.entities));
    ZaSmartPtr<ZaDbPolyline> pline = byHandle<ZaDbPolyline>(db.get(), L"2A");
    ASSERT_TRUE(pline);
    EXPECT_EQ(std::wstring(pline->layer().c_str()), L"WALLS");
    EXPECT_EQ(pline->colorIndex(), 1);
    ASSERT_EQ(pline->numVerts(), 3u);
    ZaGePoint2d p;
    pline->getPointAt(2, p);
    EXPECT_EQ(p, ZaGePoint2d(5, 7));
    EXPECT_TRUE(pline->isClosed());
    if (row.entities.find("ELLIPSE") == std::string::npos) continue;
    ZaSmartPtr<ZaDbEllipse> e = byHandle<ZaDbEllipse>(db.get(), L"2B");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->center(), ZaGePoint3d(3, 4, 0));
    EXPECT_EQ(e->majorAxis(), ZaGeVector3d(2, 0, 0));
    EXPECT_DOUBLE_EQ(e->radiusRatio(), 0.5);
  }
}

// An ELLIPSE whose ratio is above 1 (its minor axis the longer) was
// dropped. It is read as the same curve: major axis -(n x major) * ratio,
// ratio inverted, parameters a quarter turn on (so the start point and
// the direction of travel stay), with a warning. Points of the stored
// ellipse, centre (200, 150), axis (0, 50), ratio 2: parameter 0 at
// (200, 200), pi/2 at (100, 150), pi at (200, 100).
TEST(ZaDbDxfGeometryRead, EllipseOfRatioAboveOneExchangesItsAxes) {
  GeometryReadRuntime rt;
  const std::string record =
      "0\nELLIPSE\n5\n2B\n100\nAcDbEntity\n8\nWALLS\n100\nAcDbEllipse\n10\n200\n20\n150\n30\n0\n11\n0\n21\n50\n31\n0\n"
      "40\n2.0\n41\n0\n42\n3.141592653589793\n";
  rt.host.warnings.clear();
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&rt.host);
  readDrawing(db.get(), drawing("AC1015", "", record));
  ZaSmartPtr<ZaDbEllipse> e = byHandle<ZaDbEllipse>(db.get(), L"2B");
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->majorAxis().isEqualTo(ZaGeVector3d(100, 0, 0)));
  EXPECT_DOUBLE_EQ(e->radiusRatio(), 0.5);
  ZaGePoint3d start, end, quarter;
  double startParam = 0.0;
  e->getStartPoint(start);
  e->getEndPoint(end);
  e->getStartParam(startParam);
  e->getPointAtParam(startParam + 1.5707963267948966, quarter);
  EXPECT_TRUE(start.isEqualTo(ZaGePoint3d(200, 200, 0)));
  EXPECT_TRUE(quarter.isEqualTo(ZaGePoint3d(100, 150, 0)));
  EXPECT_TRUE(end.isEqualTo(ZaGePoint3d(200, 100, 0)));
  const bool warned = std::any_of(rt.host.warnings.begin(), rt.host.warnings.end(),
                                  [](const std::wstring& w) { return w.find(L"axis ratio above 1") != w.npos; });
  EXPECT_TRUE(warned);
}

// MINSERT was read as a plain block reference: one copy. R12 records tell
// by their rows and columns (groups 71 and 70), later ones by the subclass
// marker or, under the plain reference's marker as other programs write
// them, by their rows and columns; one row and one column stays a plain
// reference. Drawn, copy (i,
// j) lies j column spacings along the rotated X axis and i row spacings
// along the rotated Y axis from the insertion point: here rotation 90
// degrees, 3 columns 50 apart, 2 rows 20 apart from (100, 100).
TEST(ZaDbDxfGeometryRead, ArrayedInsertsReadAndDrawEveryCopy) {
  GeometryReadRuntime rt;
  auto block = [](bool markers) {
    return std::string("0\nBLOCK\n8\n0\n2\nM1\n70\n0\n10\n0\n20\n0\n30\n0\n3\nM1\n0\nCIRCLE\n") +
           (markers ? "100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n" : "8\n0\n") +
           "10\n0\n20\n0\n30\n0\n40\n5\n0\nENDBLK\n8\n0\n";
  };
  const std::string r12 = "0\nINSERT\n5\n2C\n8\n0\n2\nM1\n10\n100\n20\n100\n30\n0\n50\n90\n70\n3\n71\n2\n44\n50\n45\n20\n";
  const std::string later = "0\nINSERT\n5\n2C\n100\nAcDbEntity\n8\n0\n100\nAcDbMInsertBlock\n2\nM1\n10\n100\n20\n100\n"
                            "30\n0\n50\n90\n70\n3\n71\n2\n44\n50\n45\n20\n";
  const std::string plainMarker = "0\nINSERT\n5\n2C\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockReference\n2\nM1\n10\n100\n"
                                  "20\n100\n30\n0\n50\n90\n70\n3\n71\n2\n44\n50\n45\n20\n";
  const std::string single = "0\nINSERT\n5\n2C\n8\n0\n2\nM1\n10\n100\n20\n100\n30\n0\n70\n1\n71\n1\n";
  struct Row {
    const char* what;
    const char* version;
    std::string entity;
    bool arrayed;
  } rows[] = {{"R12", "AC1009", r12, true}, {"R2000 marker", "AC1015", later, true},
              {"R2000 under the plain marker", "AC1015", plainMarker, true}, {"1 x 1", "AC1009", single, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), drawing(row.version, block(row.entity == later || row.entity == plainMarker), row.entity));
    ZaSmartPtr<ZaDbBlockReference> ref = byHandle<ZaDbBlockReference>(db.get(), L"2C");
    ASSERT_TRUE(ref);
    ZaSmartPtr<ZaDbMInsertBlock> array = ZaDbMInsertBlock::cast(ref.get());
    ASSERT_EQ(bool(array), row.arrayed);
    if (!array) continue;
    EXPECT_EQ(array->columns(), 3u);
    EXPECT_EQ(array->rows(), 2u);
    EXPECT_EQ(array->columnSpacing(), 50.0);
    EXPECT_EQ(array->rowSpacing(), 20.0);
    GiDrawRecorder rec;
    rec.drawTop(array.get());
    std::vector<std::string> circles;
    for (const std::string& line : rec.geometryLines())
      if (line.rfind("circle ", 0) == 0) circles.push_back(line.substr(0, line.find(" r=")));
    EXPECT_EQ(circles, (std::vector<std::string>{"circle (100,100,0)", "circle (100,150,0)", "circle (100,200,0)",
                                                 "circle (80,100,0)", "circle (80,150,0)", "circle (80,200,0)"}));
    ZaGeExtents3d box;
    ASSERT_EQ(array->getGeomExtents(box), eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(ZaGePoint3d(75, 95, 0)));
    EXPECT_TRUE(box.maxPoint().isEqualTo(ZaGePoint3d(105, 205, 0)));
    array.release();
    ref.release();
    // Written in the version read and read again, the array stays.
    ZaSmartPtr<ZaDbDatabase> again = rt.host.createDatabase(false);
    readDrawing(again.get(), writeBack(db.get(), *loader, ZaDb::kDxf));
    ZaSmartPtr<ZaDbMInsertBlock> back = byHandle<ZaDbMInsertBlock>(again.get(), L"2C");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->columns(), 3u);
    EXPECT_EQ(back->rows(), 2u);
    EXPECT_EQ(back->columnSpacing(), 50.0);
    EXPECT_EQ(back->rowSpacing(), 20.0);
    EXPECT_NEAR(back->rotation(), 1.5707963267948966, 1e-12);
    EXPECT_TRUE(back->position().isEqualTo(ZaGePoint3d(100, 100, 0)));
  }
}

// The BLOCK record's base point (group 10) was lost on load, so every
// reference placed its block displaced by the base point. A block defined
// with base (100, 100) inserted at (100, 100) maps (100, 100) onto itself.
TEST(ZaDbDxfGeometryRead, BlockBasePointRead) {
  GeometryReadRuntime rt;
  const std::string block = "0\nBLOCK\n8\n0\n2\nB1\n70\n0\n10\n100\n20\n100\n30\n5\n3\nB1\n0\nCIRCLE\n8\n0\n10\n100\n"
                            "20\n100\n30\n0\n40\n10\n0\nENDBLK\n8\n0\n";
  const std::string insert = "0\nINSERT\n5\n2C\n8\n0\n2\nB1\n10\n100\n20\n100\n30\n0\n";
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  readDrawing(db.get(), drawing("AC1009", block, insert));
  ZaSmartPtr<ZaDbBlockReference> ref = byHandle<ZaDbBlockReference>(db.get(), L"2C");
  ASSERT_TRUE(ref);
  ZaSmartPtr<ZaDbBlockTableRecord> record =
      ZaDbBlockTableRecord::cast(ref->blockTableRecord().openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->origin(), ZaGePoint3d(100, 100, 5));
  EXPECT_TRUE((ref->blockTransform() * ZaGePoint3d(100, 100, 5)).isEqualTo(ZaGePoint3d(100, 100, 0)));
}

// Records that share a handle: the first keeps it, each later one gets a
// handle of its own with a warning, and none is lost.
TEST(ZaDbDxfGeometryRead, RecordsSharingAHandleAllKept) {
  GeometryReadRuntime rt;
  std::string entities;
  for (const char* y : {"0", "1", "2"})
    entities += std::string("0\nLINE\n5\n2A\n8\n0\n10\n0\n20\n") + y + "\n30\n0\n11\n1\n21\n" + y + "\n31\n0\n";
  rt.host.warnings.clear();
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(false);
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&rt.host);
  readDrawing(db.get(), drawing("AC1009", "", entities));
  std::vector<double> ys;
  std::vector<std::wstring> handles;
  for (const ZaSmartPtr<ZaDbEntity>& e : modelEntities(db.get())) {
    ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(e.get());
    ASSERT_TRUE(line);
    ys.push_back(line->startPoint().y);
    handles.push_back(line->objectId().getHandle().ascii().c_str());
  }
  EXPECT_EQ(ys, (std::vector<double>{0, 1, 2}));
  ASSERT_EQ(handles.size(), 3u);
  EXPECT_EQ(handles[0], L"2A");
  EXPECT_NE(handles[1], handles[0]);
  EXPECT_NE(handles[2], handles[1]);
  const auto duplicates = std::count_if(rt.host.warnings.begin(), rt.host.warnings.end(),
                                        [](const std::wstring& w) { return w.find(L"Duplicate handle") != w.npos; });
  EXPECT_EQ(duplicates, 2);
}

}  // namespace zatest_ZaDbDxfGeometryReadTest
