// Entities of classes newer than the file version saved: written as the
// entities that version has, and read back drawing the same geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "DxfEntityTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dwgio/dxf/ZaDbDxfWriter.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDxfSaveDecomposeTest {

// A bulged, widened lightweight polyline, a two-paragraph MText and an
// ellipse in model space; a lightweight polyline in paper space.
const char* const kDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLWPOLYLINE\n5\n20\n100\nAcDbEntity\n8\n0\n62\n1\n100\nAcDbPolyline\n90\n3\n70\n1\n"
    "10\n0\n20\n0\n40\n0.5\n41\n0.25\n42\n0.5\n10\n10\n20\n0\n10\n10\n20\n5\n"
    "0\nMTEXT\n5\n21\n100\nAcDbEntity\n8\n0\n100\nAcDbMText\n10\n1\n20\n20\n30\n0\n40\n2.5\n41\n0\n71\n1\n"
    "1\nFirst\\PSecond line\n"
    "0\nELLIPSE\n5\n22\n100\nAcDbEntity\n8\n0\n100\nAcDbEllipse\n10\n30\n20\n0\n30\n0\n11\n4\n21\n0\n31\n0\n"
    "210\n0\n220\n0\n230\n1\n40\n0.5\n41\n0\n42\n6.283185307179586\n"
    "0\nLWPOLYLINE\n5\n23\n100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbPolyline\n90\n2\n70\n0\n10\n0\n20\n0\n10\n3\n20\n4\n"
    "0\nENDSEC\n0\nEOF\n";

std::string saved(ZaDbDatabase* db, const ZaDbDxfLoader& loader, ZaDb::SaveType type, ZaDb::DwgVersion version,
                  std::vector<ZaString>* warnings = nullptr) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  ZaSmartPtr<ZaDbDxfWriter> writer = ZaRxObjectImpl<ZaDbDxfWriter>::createObject();
  ZaSmartPtr<ZaDbCommonDxfFilerImpl> filer;
  if (type == ZaDb::kDxb) {
    filer = ZaRxObjectImpl<ZaDbBinaryDxfFilerImpl>::createObject().get();
    out->putBytes(ZaDbBinaryDxfFilerImpl::sentinel(), ZaDbBinaryDxfFilerImpl::kSentinelLength);
  } else {
    filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get();
  }
  writer->setDwgVer(version, ZaDb::MaintReleaseVer(0));
  writer->openW(out.get());
  writer->startDbSaving(db);
  writer->setFiler(filer.get());
  writer->writeDatabase(loader.contents());
  writer->setFiler(nullptr);
  if (warnings)
    for (const ZaString& w : writer->warnings()) warnings->push_back(w);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

/// What the entities of a space draw, without their traits.
std::vector<std::string> drawnShapes(const ZaDbObjectId& space) {
  std::vector<std::string> shapes;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(space.openObject(ZaDb::kForRead).get());
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    GiDrawRecorder rec;
    rec.drawTop(it->entity(ZaDb::kForRead).get());
    for (const std::string& l : rec.geometryLines()) shapes.push_back(l.substr(0, l.find(" {")));
  }
  return shapes;
}

std::vector<std::string> recordNames(const ZaDbObjectId& space) {
  std::vector<std::string> names;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(space.openObject(ZaDb::kForRead).get());
  for (auto it = block->newIterator(); !it->done(); it->step()) names.push_back(dxfRecordNameOf(it->entity().get()));
  return names;
}

/// The vertex positions of the 2D polyline under `handle`.
std::vector<ZaGePoint3d> vertexPoints(ZaDbDatabase* db, const ZaDbHandle& handle) {
  std::vector<ZaGePoint3d> points;
  ZaSmartPtr<ZaDb2dPolyline> pline =
      ZaDb2dPolyline::cast(db->getZaDbObjectId(handle, false).openObject(ZaDb::kForRead).get());
  if (!pline) return points;
  for (auto it = pline->vertexIterator(); !it->done(); it->step())
    points.push_back(ZaDb2dVertex::cast(it->entity().get())->position());
  return points;
}

}  // namespace zatest_ZaDxfSaveDecomposeTest
namespace zatest_ZaDxfSaveDecomposeTest {

TEST(DxfSaveDecompose, R12FileHoldsOldStyleEntitiesDrawingTheSame) {
  DxfEntityRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), kDrawing);
  ASSERT_EQ(recordNames(db->modelSpaceId()), (std::vector<std::string>{"LWPOLYLINE", "MTEXT", "ELLIPSE"}));
  const std::vector<std::string> before = drawnShapes(db->modelSpaceId());
  for (ZaDb::SaveType type : {ZaDb::kDxf, ZaDb::kDxb}) {
    SCOPED_TRACE(int(type));
    std::vector<ZaString> warnings;
    std::string bytes = saved(db.get(), *loader, type, ZaDb::kDHL_1009, &warnings);
    EXPECT_TRUE(warnings.empty());
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> read = readDrawing(again.get(), bytes);
    EXPECT_EQ(read->getDwgVer(nullptr), ZaDb::kDHL_1009);
    EXPECT_TRUE(read->warnings().empty());
    EXPECT_EQ(recordNames(again->modelSpaceId()),
              (std::vector<std::string>{"POLYLINE", "TEXT", "TEXT", "POLYLINE"}));
    EXPECT_EQ(recordNames(again->paperSpaceId()), (std::vector<std::string>{"POLYLINE"}));
    // The replacement keeps the handle of what it replaces.
    ZaSmartPtr<ZaDb2dPolyline> pline =
        ZaDb2dPolyline::cast(again->getZaDbObjectId(ZaDbHandle(0x20), false).openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(pline);
    EXPECT_TRUE(pline->isClosed());
    EXPECT_EQ(pline->colorIndex(), 1);
    std::vector<std::string> after = drawnShapes(again->modelSpaceId());
    ASSERT_GE(after.size(), 3u);
    // The polyline and the texts draw as before; the ellipse's chords are
    // checked against the curve below.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(after[i], before[i]) << i;
    // The ellipse's vertices lie on it: centre (30,0), half axes 4 and 2.
    std::vector<ZaGePoint3d> onEllipse = vertexPoints(again.get(), 0x22);
    EXPECT_GE(onEllipse.size(), 16u);
    for (const ZaGePoint3d& p : onEllipse)
      EXPECT_NEAR(std::pow((p.x - 30) / 4, 2) + std::pow(p.y / 2, 2), 1.0, 1e-9) << p.x << "," << p.y;
    ZaSmartPtr<ZaDbBlockTableRecord> paper =
        ZaDbBlockTableRecord::cast(again->paperSpaceId().openObject(ZaDb::kForRead).get());
    auto it = paper->newIterator();
    ASSERT_FALSE(it->done());
    std::vector<ZaGePoint3d> inPaper = vertexPoints(again.get(), it->objectId().getHandle());
    EXPECT_EQ(inPaper, (std::vector<ZaGePoint3d>{ZaGePoint3d(0, 0, 0), ZaGePoint3d(3, 4, 0)}));
  }
  // The drawing saved from is left as it was.
  EXPECT_EQ(recordNames(db->modelSpaceId()), (std::vector<std::string>{"LWPOLYLINE", "MTEXT", "ELLIPSE"}));
}

// Turned and mirrored-plane MText: each line's text lands where the MText
// drew it, the second line showing the turn.
TEST(DxfSaveDecompose, TurnedMTextLinesStayInPlace) {
  DxfEntityRuntime rt;
  // The rotation in the plane's own axes: for the normal -z the x axis is
  // -x and the y axis y (the arbitrary-axis rule), so the direction
  // (0.6,0.8) is at atan2(0.8, -0.6).
  const std::pair<const char*, double> planes[] = {
      {"11\n0\n21\n1\n31\n0\n210\n0\n220\n0\n230\n1\n", 1.5707963267948966},
      {"11\n0.6\n21\n0.8\n31\n0\n210\n0\n220\n0\n230\n-1\n", 2.214297435588181}};
  for (const auto& [plane, rotation] : planes) {
    SCOPED_TRACE(plane);
    std::string file = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                   "0\nMTEXT\n5\n30\n100\nAcDbEntity\n8\n0\n100\nAcDbMText\n10\n5\n20\n7\n30\n0\n40\n2\n"
                                   "41\n0\n71\n1\n1\nTop\\PBottom\n") +
                       plane + "0\nENDSEC\n0\nEOF\n";
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), file);
    const std::vector<std::string> before = drawnShapes(db->modelSpaceId());
    ASSERT_EQ(before.size(), 2u);
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    readDrawing(again.get(), saved(db.get(), *loader, ZaDb::kDxf, ZaDb::kDHL_1009));
    EXPECT_EQ(drawnShapes(again->modelSpaceId()), before);
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(again->modelSpaceId().openObject(ZaDb::kForRead).get());
    for (auto it = space->newIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDbText> text = ZaDbText::cast(it->entity().get());
      ASSERT_TRUE(text);
      EXPECT_NEAR(text->rotation(), rotation, 1e-12);
    }
  }
}

}  // namespace zatest_ZaDxfSaveDecomposeTest
