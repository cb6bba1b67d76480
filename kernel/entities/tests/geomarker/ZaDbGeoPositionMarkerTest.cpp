// The geographic position marker: its drawing (circle, cross, leader to
// the label, the pin of shaded views), extents, transformation, defaults
// and its DWG and DXF records with the label inside.
#include <gtest/gtest.h>

#include <algorithm>

#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "entities/geomarker/ZaDbGeoPositionMarker.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDbGeoPositionMarkerTest {

struct MarkerDrawing {
  DwgLoaderRuntime<DxfEntityRuntime> rt;
  ScopedRxClass<ZaDbGeoPositionMarker> marker;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  MarkerDrawing() { db->initialize(); }
  ZaDbObjectId add(ZaDbEntity* e) {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return space->appendZaDbEntity(e);
  }
};

bool hasLine(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

std::string dxfBytes(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), ZaDb::kDxf, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

ZaSmartPtr<ZaDbMText> label(const wchar_t* text, const ZaGePoint3d& at) {
  ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
  m->setContents(text);
  m->setTextHeight(2.0);
  m->setLocation(at);
  m->setAttachment(ZaDbMText::kTopLeft);
  return m;
}

}  // namespace zatest_ZaDbGeoPositionMarkerTest
namespace zatest_ZaDbGeoPositionMarkerTest {

// Catches a cross drawn with swapped or unrotated arms, extents that leave
// out the circle, and a pin drawn in the standard display.
TEST(ZaDbGeoPositionMarker, DefaultMarkerDrawsCircleAndCross) {
  MarkerDrawing d;
  ZaSmartPtr<ZaDbGeoPositionMarker> m = ZaDbGeoPositionMarker::createObject();
  EXPECT_EQ(m->radius(), 6.0);
  EXPECT_EQ(m->landingGap(), 0.1);
  m->setPosition(ZaGePoint3d(100, 50, 0));
  GiDrawRecorder rec;
  rec.drawTop(m.get());
  const std::vector<std::string> lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0].rfind("circle (100,50,0) r=6", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("polyline (100,56,0) (100,44,0)", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("polyline (106,50,0) (94,50,0)", 0), 0u) << lines[2];
  ZaGeExtents3d box;
  ASSERT_EQ(m->getGeomExtents(box), eOk);
  EXPECT_TRUE(box.minPoint().isEqualTo(ZaGePoint3d(94, 44, 0)));
  EXPECT_TRUE(box.maxPoint().isEqualTo(ZaGePoint3d(106, 56, 0)));
  // Nothing at all for a marker whose radius is next to nothing.
  m->markerImpl()->m_radius = 1e-11;
  GiDrawRecorder none;
  none.drawTop(m.get());
  EXPECT_TRUE(none.geometryLines().empty());
}

// Catches a leader that runs from the centre, or to another edge than the
// one facing the marker, and a label left with the marker's attachment.
TEST(ZaDbGeoPositionMarker, LeaderRunsToTheNearestEdgeOfTheLabel) {
  MarkerDrawing d;
  ZaSmartPtr<ZaDbGeoPositionMarker> m = ZaDbGeoPositionMarker::createObject();
  ZaSmartPtr<ZaDbMText> text = label(L"Site", ZaGePoint3d(40, 2, 0));
  text->setAttachment(ZaDbMText::kBottomRight);
  m->setMText(text.get());
  m->setTextAlignmentType(ZaDbGeoPositionMarker::kMiddleLeft);
  m->setEnableFrameText(true);
  GiDrawRecorder rec;
  rec.drawTop(m.get());
  const std::vector<std::string> lines = rec.geometryLines();
  // Circle, two arms, leader, the label's own lines, frame.
  ASSERT_GE(lines.size(), 5u) << ::testing::PrintToString(lines);
  // From the circle towards the landing point: 6 * (39.9, 1) / |(39.9, 1)|.
  EXPECT_EQ(lines[3].rfind("polyline (5.99812,0.150329,0) (39.9,", 0), 0u) << lines[3];
  EXPECT_EQ(lines.back().rfind("polyline (39.9,", 0), 0u) << lines.back();
  EXPECT_EQ(m->mtext()->attachment(), ZaDbMText::kBottomRight);
}

// Catches a pin drawn in another database's view, a pin not scaled to the
// viewport, and draw flags left set after the pass.
TEST(ZaDbGeoPositionMarker, PinOnlyInShadedViewsOfItsDrawing) {
  MarkerDrawing d;
  ZaSmartPtr<ZaDbGeoPositionMarker> m = ZaDbGeoPositionMarker::createObject();
  d.add(m.get());
  GiDrawRecorder rec;
  rec.regenType = kZaGiHideOrShadeCommand;
  rec.meshBoxes = true;
  rec.dcUpperRight.set(50, 100);
  rec.drawViewport(m.get());
  // Without the drawing's context nothing is drawn.
  EXPECT_TRUE(rec.geometryLines().empty()) << ::testing::PrintToString(rec.geometryLines());
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  context.setDatabase(d.db.get(), false);
  rec.giContext = &context;
  rec.drawViewport(m.get());
  const std::vector<std::string> lines = rec.geometryLines();
  context.setDatabase(nullptr, false);
  // Needle of radius 0.05 and height 0.75 (its widest y at 72 degrees,
  // 2 * 0.05 * sin 72 = 0.0951057) and ball of radius 0.25 on top, scaled
  // by the smaller viewport side (50) over 25.
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0].rfind("mesh 11x2 box=(-0.1,-0.0951057,0)-(0.1,0.0951057,1.5)", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("mesh 13x13 box=(-0.5,-0.5,1)-(0.5,0.5,2)", 0), 0u) << lines[1];
  EXPECT_EQ(rec.traits.v.drawFlags, 0u);
}

// Catches a transformation that scales the radius but not the landing gap
// or the label, and a move that leaves the label behind.
TEST(ZaDbGeoPositionMarker, TransformScalesAndMovesTheLabel) {
  MarkerDrawing d;
  ZaSmartPtr<ZaDbGeoPositionMarker> m = ZaDbGeoPositionMarker::createObject();
  m->setMText(label(L"A", ZaGePoint3d(10, 0, 0)).get());
  m->setPosition(ZaGePoint3d(1, 1, 0));
  EXPECT_TRUE(m->mtext()->location().isEqualTo(ZaGePoint3d(11, 1, 0)));
  ASSERT_EQ(m->transformBy(ZaGeMatrix3d::scaling(2.0)), eOk);
  EXPECT_DOUBLE_EQ(m->radius(), 12.0);
  EXPECT_DOUBLE_EQ(m->landingGap(), 0.2);
  EXPECT_TRUE(m->position().isEqualTo(ZaGePoint3d(2, 2, 0)));
  EXPECT_TRUE(m->mtext()->location().isEqualTo(ZaGePoint3d(22, 2, 0)));
  EXPECT_DOUBLE_EQ(m->mtext()->textHeight(), 4.0);
  EXPECT_EQ(m->setRadius(0.0), eInvalidInput);
  EXPECT_DOUBLE_EQ(m->radius(), 12.0);
  // Without geographic data the marker stays where it is.
  d.add(m.get());
  EXPECT_NE(m->setLatLonAlt(1, 2, 3), eOk);
  EXPECT_TRUE(m->position().isEqualTo(ZaGePoint3d(2, 2, 0)));
  EXPECT_EQ(m->setText(L"B"), eOk);
  m->setMText(nullptr);
  EXPECT_EQ(m->setText(L"B"), eInvalidContext);
}

// Catches a field left out of one of the filers, the label's attachment
// written without the marker's alignment, and the alignment not taken back.
TEST(ZaDbGeoPositionMarker, RecordsReadBackEqual) {
  MarkerDrawing d;
  ZaSmartPtr<ZaDbGeoPositionMarker> m = ZaDbGeoPositionMarker::createObject();
  m->setPosition(ZaGePoint3d(100, 50, 3));
  m->setRadius(4.5);
  m->setLandingGap(0.25);
  m->setNotes(L"well 7");
  m->setEnableFrameText(true);
  m->setMText(label(L"North well", ZaGePoint3d(120, 60, 3)).get());
  m->setTextAlignmentType(ZaDbGeoPositionMarker::kMiddleCenter);
  const ZaDbHandle handle = d.add(m.get()).getHandle();
  m.release();
  std::vector<std::uint8_t> out;
  zadwgSaveAs(d.db.get(), ZaDb::kDHL_1032, out, nullptr, 7);
  DwgDrawing fromDwg(std::string(out.begin(), out.end()));
  ZaSmartPtr<ZaDbDatabase> fromDxf = ZaDbDatabase::createObject();
  readDrawing(fromDxf.get(), dxfBytes(d.db.get(), ZaDb::kDHL_1032));
  for (ZaDbDatabase* db : {fromDwg.db.get(), fromDxf.get()}) {
    ZaSmartPtr<ZaDbGeoPositionMarker> r =
        ZaDbGeoPositionMarker::cast(db->getZaDbObjectId(handle).openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->position().isEqualTo(ZaGePoint3d(100, 50, 3)));
    EXPECT_EQ(r->radius(), 4.5);
    EXPECT_EQ(r->landingGap(), 0.25);
    EXPECT_EQ(r->notes(), ZaString(L"well 7"));
    EXPECT_TRUE(r->enableFrameText());
    EXPECT_EQ(r->textAlignmentType(), ZaDbGeoPositionMarker::kMiddleCenter);
    ASSERT_TRUE(r->mtext());
    EXPECT_EQ(r->text(), ZaString(L"North well"));
    EXPECT_EQ(r->mtext()->attachment(), ZaDbMText::kMiddleCenter);
  }
}

// Catches a reader that takes the groups in any order instead of keeping
// the record as a stand-in.
TEST(ZaDbGeoPositionMarker, GroupOutOfOrderStaysAStandIn) {
  MarkerDrawing d;
  ZaSmartPtr<ZaDbGeoPositionMarker> m = ZaDbGeoPositionMarker::createObject();
  m->setRadius(4.5);
  const ZaDbHandle handle = d.add(m.get()).getHandle();
  m.release();
  std::string bytes = dxfBytes(d.db.get(), ZaDb::kDHL_1032);
  const std::size_t at = bytes.find("\n 40\r\n4.5");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 3] = '1';
  ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
  readDrawing(again.get(), bytes);
  ZaSmartPtr<ZaDbObject> read = again->getZaDbObjectId(handle).openObject(ZaDb::kForRead);
  ASSERT_TRUE(read);
  EXPECT_FALSE(ZaDbGeoPositionMarker::cast(read.get()));
}

}  // namespace zatest_ZaDbGeoPositionMarkerTest
