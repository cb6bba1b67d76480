// The single-line text: accessors and their checks, the DWG record in both
// forms and the DXF record of R13 and R12 files.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbText.h"

namespace zatest_ZaDbTextTest {
// Checks the single-line text entity by setting values through its public methods or straight into
// the ZaDbTextImpl behind it, then reading them back directly or after a trip through a stream or
// a DXF filer. Each test builds the fixture first, before makeEnt creates an entity. The position
// and the alignment point share one stored elevation, so in several tests the order in which the
// two are set or read decides the result.
struct TextFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
};

/// The group codes written after the first text subclass marker.
std::vector<int> codesAfterMarker(const TestDxfFiler& filer) {
  std::vector<int> codes;
  bool seen = false;
  for (const auto& rb : filer.items) {
    // The flag is set before the push, so the marker's own 100 heads the result. It is not reset,
    // so a second marker shows up as another 100 further on.
    if (rb->restype() == 100 && rb->getString() == ZaDbFileLiterals::kTextClassName) seen = true;
    if (seen) codes.push_back(rb->restype());
  }
  return codes;
}

// Catches a setter that stores a value before rejecting it, and mirroring bits that disturb each
// other or their neighbours.
TEST(ZaDbText, DefaultsAndSetterChecks) {
  TextFixture f;
  auto t = makeEnt<ZaDbText>();
  EXPECT_EQ(t->height(), 0.0);
  EXPECT_EQ(t->widthFactor(), 1.0);
  EXPECT_TRUE(t->isDefaultAlignment());

  struct ObliqueRow {
    double in, stored;
    // Angles are in radians and are wrapped before the range check: two pi less 0.1 is stored as
    // -0.1, while 1.5 (about 86 degrees) and pi are refused. The stored value of a throwing row is
    // not read.
    bool throws;
  } obliques[] = {{-0.5, -0.5, false}, {kTestTwoPi - 0.1, -0.1, false}, {1.5, 0, true}, {kTestPi, 0, true}};
  for (const ObliqueRow& row : obliques) {
    SCOPED_TRACE(row.in);
    // A known value goes in first, so a refused angle can be seen to leave it at 0.25.
    t->setOblique(0.25);
    if (row.throws) {
      EXPECT_ZA_ERROR(t->setOblique(row.in), eInvalidInput);
      EXPECT_EQ(t->oblique(), 0.25);
    } else {
      t->setOblique(row.in);
      EXPECT_NEAR(t->oblique(), row.stored, 1e-12);
    }
  }
  // Doubles near 1e17 are 16 apart, more than a full turn, so such a number holds no usable angle
  // and 0 is stored.
  t->setRotation(1e17);
  EXPECT_EQ(t->rotation(), 0.0);
  t->setHeight(2.0);
  EXPECT_ZA_ERROR(t->setHeight(0.0), eInvalidInput);
  EXPECT_ZA_ERROR(t->setHeight(-1.0), eInvalidInput);
  EXPECT_EQ(t->height(), 2.0);
  EXPECT_ZA_ERROR(t->correctSpelling(), eNotImplementedYet);

  t->mirrorInX(true);
  t->mirrorInY(true);
  // Mirroring in x is bit 2 and in y bit 4, so both give 6, and clearing x leaves 4.
  EXPECT_EQ(ZaDbTextImpl::getImpl(t.get())->m_generationFlags, 6);
  t->mirrorInX(false);
  EXPECT_EQ(ZaDbTextImpl::getImpl(t.get())->m_generationFlags, 4);
  EXPECT_FALSE(t->isMirroredInX());
  EXPECT_TRUE(t->isMirroredInY());

  // The record's setter takes the mirroring bits only.
  ZaDbTextImpl* r = ZaDbTextImpl::getImpl(t.get());
  r->m_generationFlags = 0x10;
  r->setGenerationFlags(0xFFFF);
  // Only bits 2 and 4 are taken from 0xFFFF, and the 0x10 already there is kept: 0x10 | 0x06 =
  // 0x16. Passing 0 then clears just those two.
  EXPECT_EQ(r->m_generationFlags, 0x16);
  r->setGenerationFlags(0);
  EXPECT_EQ(r->m_generationFlags, 0x10);
  ZaArray<ZaRxObjectPtr> pieces;
  EXPECT_EQ(t->explodeGeometry(pieces), eNotApplicable);
}

// Catches a vertical mode that counts for middle text: with kTextMid both kTextTop and kTextBase
// are default, but with kTextLeft a vertical mode of kTextBottom is not.
TEST(ZaDbText, DefaultAlignmentByModes) {
  TextFixture f;
  struct Row {
    ZaDb::TextHorzMode h;
    ZaDb::TextVertMode v;
    bool isDefault;
  } rows[] = {{ZaDb::kTextLeft, ZaDb::kTextBase, true},    {ZaDb::kTextMid, ZaDb::kTextTop, true},
              {ZaDb::kTextMid, ZaDb::kTextBase, true},     {ZaDb::kTextCenter, ZaDb::kTextBase, false},
              {ZaDb::kTextLeft, ZaDb::kTextBottom, false}, {ZaDb::kTextFit, ZaDb::kTextBase, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.h) * 10 + int(row.v));
    auto t = makeEnt<ZaDbText>();
    t->setHorizontalMode(row.h);
    t->setVerticalMode(row.v);
    EXPECT_EQ(t->isDefaultAlignment(), row.isDefault);
  }
}

// With a tilted normal the points are kept in the object coordinate system
// and share one elevation.
TEST(ZaDbText, PointsShareTheElevation) {
  TextFixture f;
  auto t = makeEnt<ZaDbText>();
  t->setNormal(ZaGeVector3d(1, 1, 1));
  const ZaGePoint3d p(1, 2, 3);
  t->setPosition(p);
  EXPECT_PT_NEAR(t->position(), p, 1e-12);
  const double elevation = ZaDbTextImpl::getImpl(t.get())->m_elevation;
  // The elevation is the point's distance along the unit normal: (1 + 2 + 3) / sqrt(3), about
  // 3.46. The origin set next as alignment point has distance 0, which replaces it for both
  // points.
  EXPECT_NEAR(elevation, 6 / std::sqrt(3.0), 1e-12);
  t->setAlignmentPoint(ZaGePoint3d(0, 0, 0));
  EXPECT_NEAR(ZaDbTextImpl::getImpl(t.get())->m_elevation, 0.0, 1e-12);
  EXPECT_NEAR(t->position().distanceTo(p), std::sqrt(12.0), 1e-9);  // moved down the normal by 2*sqrt(3)
}

TEST(ZaDbText, DwgRoundTripInBothForms) {
  TextFixture f;
  auto t = makeEnt<ZaDbText>();
  t->setNormal(ZaGeVector3d(0, 1, 1));
  t->setPosition(ZaGePoint3d(1, 2, 3));
  // This point lies higher along the normal than the position, 8/sqrt(2) against 5/sqrt(2), so
  // setting it moves the position too. The checks below therefore compare with t->position() and
  // not with (1, 2, 3).
  t->setAlignmentPoint(ZaGePoint3d(4, 5, 3));
  t->setThickness(0.5);
  t->setOblique(0.2);
  t->setRotation(0.3);
  t->setHeight(2.5);
  t->setWidthFactor(0.8);
  t->setTextString(L"Hello");
  t->mirrorInX(true);
  t->setHorizontalMode(ZaDb::kTextRight);
  t->setVerticalMode(ZaDb::kTextTop);
  for (ZaDb::DwgVersion v : {ZaDb::kDHL_1012, ZaDb::kDHL_1015, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(v));
    // A new target for each version keeps values read in an earlier pass from hiding a field that
    // was not read.
    auto back = makeEnt<ZaDbText>();
    streamRoundTrip(t.get(), back.get(), v);
    EXPECT_PT_NEAR(back->position(), t->position(), 1e-12);
    EXPECT_PT_NEAR(back->alignmentPoint(), t->alignmentPoint(), 1e-12);
    EXPECT_EQ(back->thickness(), 0.5);
    EXPECT_EQ(back->oblique(), 0.2);
    EXPECT_EQ(back->rotation(), 0.3);
    EXPECT_EQ(back->height(), 2.5);
    EXPECT_EQ(back->widthFactor(), 0.8);
    EXPECT_EQ(back->textString(), ZaString(L"Hello"));
    EXPECT_TRUE(back->isMirroredInX());
    EXPECT_EQ(back->horizontalMode(), ZaDb::kTextRight);
    EXPECT_EQ(back->verticalMode(), ZaDb::kTextTop);
  }
}

// The data-flags byte leads the compact record: all bits for a plain text;
// an alignment point at the origin is left out even away from the insertion
// point, and one equal to it is written against it.
TEST(ZaDbText, DwgDataFlags) {
  TextFixture f;
  struct Row {
    const char* name;
    ZaGePoint3d alignment;
    // A set bit means that the value is left out. Right alignment clears 0x40 in both rows, giving
    // 0xBF; an alignment point that has to be written clears 0x02 as well, giving 0xBD.
    std::uint8_t flags;
  } rows[] = {{"origin", {0, 0, 0}, 0xBF}, {"at insertion", {7, 8, 0}, 0xBD}};
  auto plain = makeEnt<ZaDbText>();
  plain->setPosition(ZaGePoint3d(7, 8, 0));
  {
    ZaBinaryData data;
    FileStream w;
    w.openW(data);
    ZaDbTextImpl::getImpl(plain.get())->dwgOutTextFields(&w);
    w.close();
    FileStream r;
    r.openR(&data);
    EXPECT_EQ(r.rdUInt8(), 0xFF);
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto t = makeEnt<ZaDbText>();
    t->setPosition(ZaGePoint3d(7, 8, 0));
    t->setHorizontalMode(ZaDb::kTextRight);
    t->setAlignmentPoint(row.alignment);
    ZaBinaryData data;
    FileStream w;
    w.openW(data);
    ZaDbTextImpl::getImpl(t.get())->dwgOutTextFields(&w);
    w.close();
    FileStream r;
    r.openR(&data);
    EXPECT_EQ(r.rdUInt8(), row.flags);
    auto back = makeEnt<ZaDbText>();
    // The record of the "origin" row carries no alignment point, so it is preset here and the
    // check does not depend on what a new text holds.
    back->setAlignmentPoint(ZaGePoint3d(0, 0, 0));
    // The first reader has already consumed the flags byte, and dwgInTextFields must start at that
    // byte, so a second reader is opened on the same data.
    FileStream r2;
    r2.openR(&data);
    ZaDbTextImpl::getImpl(back.get())->dwgInTextFields(&r2, ZaDbObjectId());
    EXPECT_EQ(back->alignmentPoint(), row.alignment);
    EXPECT_EQ(back->position(), ZaGePoint3d(7, 8, 0));
  }
}

// Catches a default value written needlessly, a changed one left out, and groups in the wrong
// order. The same text is altered from step to step, so later expectations include the earlier
// changes.
TEST(ZaDbText, DxfGroupsWritten) {
  TextFixture f;
  auto t = makeEnt<ZaDbText>();
  t->setTextString(L"A");
  t->setHeight(1);
  TestDxfFiler out;
  ASSERT_EQ(t->dxfOutFields(&out), eOk);
  // Rotation, alignment point, normal and modes are at their defaults and are not written; the
  // closing 100 is the second subclass marker.
  EXPECT_EQ(codesAfterMarker(out), (std::vector<int>{100, 10, 40, 1, 100}));

  t->setVerticalMode(ZaDb::kTextTop);
  t->setRotation(0.5);
  t->setNormal(ZaGeVector3d(1, 0, 0));
  TestDxfFiler out2;
  t->dxfOutFields(&out2);
  // The top mode makes the alignment no longer default, which brings in group 11, and the mode
  // itself follows the second marker as group 73.
  EXPECT_EQ(codesAfterMarker(out2), (std::vector<int>{100, 10, 40, 1, 50, 11, 210, 100, 73}));

  struct Row {
    ZaDb::DwgVersion version;
    std::vector<int> codes;
  } rows[] = {{ZaDb::kDHL_1004, {38, 10, 40, 1, 50}}, {ZaDb::kDHL_1009, {10, 40, 1, 50, 11, 210, 73}}};
  t->setPosition(ZaGePoint3d(0, 0, 0));  // in the tilted plane: elevation 0
  // Written straight into the implementation, so that the elevation is not 0 when the records are
  // made.
  ZaDbTextImpl::getImpl(t.get())->m_elevation = 2;
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.version));
    TestController ctrl;
    ctrl.version = row.version;
    TestDxfFiler r12;
    r12.ctrl = &ctrl;
    t->dxfOutFields_R12(&r12);
    std::vector<int> codes;
    // These records have no group 100, so codesAfterMarker would return nothing; groups 8 and 0
    // are skipped instead.
    for (const auto& rb : r12.items)
      if (rb->restype() != 8 && rb->restype() != 0) codes.push_back(rb->restype());
    EXPECT_EQ(codes, row.codes);
  }
}

// The elevation is the z of whichever of groups 10 and 11 came last; a
// height of 0 from a file becomes the drawing's TEXTSIZE.
TEST(ZaDbText, DxfRead) {
  TextFixture f;
  struct Row {
    const char* name;
    bool alignmentFirst;
    double elevation;
  } rows[] = {{"10 then 11", false, 5}, {"11 then 10", true, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestController ctrl;
    // The reader needs the drawing to find the TEXTSIZE that replaces the height of 0.
    ctrl.db = f.db.get();
    TestDxfFiler in;
    in.ctrl = &ctrl;
    in.add(100).setString(ZaDbFileLiterals::kTextClassName);
    if (row.alignmentFirst) in.add(11).setPoint3d(ZaGePoint3d(4, 4, 5));
    in.add(10).setPoint3d(ZaGePoint3d(1, 1, 3));
    if (!row.alignmentFirst) in.add(11).setPoint3d(ZaGePoint3d(4, 4, 5));
    in.add(40).setDouble(0);
    in.add(1).setString(L"Hi");
    in.add(72).setInt16(2);
    // The vertical mode belongs to the second section, so the marker is repeated before group 73,
    // as in the written record.
    in.add(100).setString(ZaDbFileLiterals::kTextClassName);
    in.add(73).setInt16(3);
    auto t = makeEnt<ZaDbText>();
    ASSERT_EQ(t->dxfInFields(&in), eOk);
    EXPECT_EQ(t->position(), ZaGePoint3d(1, 1, row.elevation));
    EXPECT_EQ(t->alignmentPoint(), ZaGePoint3d(4, 4, row.elevation));
    EXPECT_EQ(t->height(), ZaDbDatabaseImpl::getImpl(f.db.get())->getTEXTSIZE());
    EXPECT_EQ(t->textString(), ZaString(L"Hi"));
    EXPECT_EQ(t->horizontalMode(), ZaDb::kTextRight);
    EXPECT_EQ(t->verticalMode(), ZaDb::kTextTop);
  }
}

// Catches a wrong choice among the sources of the elevation. With 30 = 2 and 38 = 5 both present
// the result is 2; 38 counts when it stands alone over a point with z 0.
TEST(ZaDbText, DxfReadR12Elevation) {
  TextFixture f;
  // The third row catches the z of an entity chain's point lost to the
  // alignment point, which sets the shared elevation last.
  struct Row {
    const char* name;
    double pointZ;
    bool z;
    bool group38;
    double elevation;
  } rows[] = {{"38 alone", 0, false, true, 5}, {"30 wins", 0, true, true, 2}, {"z of the point", 4, false, false, 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestDxfFiler in;
    in.type = ZaDb::kBagFiler;  // the bag form carries the point in one group 10
    in.add(10).setPoint3d(ZaGePoint3d(1, 2, row.pointZ));
    if (row.z) in.add(30).setDouble(2);
    if (row.group38) in.add(38).setDouble(5);
    in.add(40).setDouble(1.5);
    in.add(1).setString(L"R12");
    auto t = makeEnt<ZaDbText>();
    ASSERT_EQ(t->dxfInFields_R12(&in), eOk);
    EXPECT_EQ(t->position(), ZaGePoint3d(1, 2, row.elevation));
    // No group 11 is in the record, yet the alignment point has this z because the elevation is
    // shared.
    EXPECT_EQ(t->alignmentPoint().z, row.elevation);
    EXPECT_EQ(t->height(), 1.5);
  }
}

// Six checks fail at once; a reporting audit leaves the values, a fixing
// one repairs them all.
TEST(ZaDbText, AuditFindsAndFixes) {
  TextFixture f;
  for (bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    auto t = makeEnt<ZaDbText>();
    ZaDbTextImpl* r = ZaDbTextImpl::getImpl(t.get());
    // The fields are written directly because setHeight(0) and setOblique(1.5) would throw.
    r->m_height = 0, r->m_widthFactor = 0, r->m_oblique = 1.5;
    r->m_horizontalMode = 7, r->m_verticalMode = 9, r->m_generationFlags = 0x0F;
    ZaAuditInfo audit;
    audit.setFixErrors(fix);
    // The last argument is the height a fixing audit puts in place of the 0.
    r->auditValues(t.get(), &audit, 0.2);
    EXPECT_EQ(audit.numErrors(), 6);
    EXPECT_EQ(audit.numFixes(), fix ? 6 : 0);
    EXPECT_EQ(r->m_height, fix ? 0.2 : 0.0);
    EXPECT_EQ(r->m_widthFactor, fix ? 1.0 : 0.0);
    EXPECT_EQ(r->m_oblique, fix ? 0.0 : 1.5);
    EXPECT_EQ(r->m_horizontalMode, fix ? 0 : 7);
    EXPECT_EQ(r->m_verticalMode, fix ? 0 : 9);
    // 0x0F holds the mirroring bits 2 and 4 besides 1 and 8; the repair clears them together, so
    // the mirroring is lost too.
    EXPECT_EQ(r->m_generationFlags, fix ? 0 : 0x0F);
  }
  auto good = makeEnt<ZaDbText>();
  good->setHeight(1);
  // A steep slant within the limit: -1.4 (about 80 degrees) passes where 1.5 was reported above,
  // so this catches a limit set too tight or one that mishandles negative angles.
  good->setOblique(-1.4);
  ZaAuditInfo audit;
  ZaDbTextImpl::getImpl(good.get())->auditValues(good.get(), &audit, 0.2);
  EXPECT_EQ(audit.numErrors(), 0);
}

}  // namespace zatest_ZaDbTextTest
