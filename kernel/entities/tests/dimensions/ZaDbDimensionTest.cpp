// Dimensions and dimension styles: the DXF groups of every kind, the
// variable overrides in extended data, drawing through the dimension block
// at the block transform, and every DIMENSION and DIMSTYLE record of the
// corpus DXF files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "gi/vectorizer/GiModule.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbMaterial.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "entities/text/ZaDbMText.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/text/ZaDbText.h"
#include "database/object/ZaDxfCode.h"

namespace zatest_ZaDbDimensionTest {

/// The drawing interface's classes, which explode draws through (made
/// after the fixture's runtime).
struct DimGiScope {
  DimGiScope() { zagiInitialize(); }
  ~DimGiScope() { zagiUninitialize(); }
  DimGiScope(const DimGiScope&) = delete;
  DimGiScope& operator=(const DimGiScope&) = delete;
};

struct DimFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbPoint> point;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbOrdinateDimension> ordinate;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ScopedRxClass<ZaDbAlignedDimension> aligned;
  ScopedRxClass<ZaDb3PointAngularDimension> angular3;
  ScopedRxClass<ZaDb2LineAngularDimension> angular2;
  ScopedRxClass<ZaDbRadialDimension> radial;
  ScopedRxClass<ZaDbDiametricDimension> diametric;
  ScopedRxClass<ZaDbArcDimension> arc;
  ScopedRxClass<ZaDbRadialDimensionLarge> jogged;
  /// The drawing goes before the classes of its objects.
  ~DimFixture() { db = nullptr; }
};

ZaSmartPtr<ZaDbDimension> newDim(ZaRxClass* cls) { return ZaDbDimension::cast(cls->create().get()); }

// Catches a kind whose own fields are not written, not read back, or read
// under the wrong subclass, and a wrong kind code in group 70.
TEST(ZaDbDimension, EveryKindKeepsItsGroupsThroughDxf) {
  DimFixture f;
  const struct {
    ZaRxClass* (*desc)();
    int typeFlag;
    std::vector<int> ownPoints;
  } rows[] = {
      {&ZaDbRotatedDimension::desc, 0, {13, 14}},       {&ZaDbAlignedDimension::desc, 1, {13, 14}},
      {&ZaDb2LineAngularDimension::desc, 2, {13, 14, 15, 16}}, {&ZaDbDiametricDimension::desc, 3, {15}},
      {&ZaDbRadialDimension::desc, 4, {15}},            {&ZaDb3PointAngularDimension::desc, 5, {13, 14, 15}},
      {&ZaDbOrdinateDimension::desc, 6, {13, 14}},      {&ZaDbArcDimension::desc, 8, {13, 14, 15, 16, 17}},
      {&ZaDbRadialDimensionLarge::desc, 9, {13, 14, 15}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(ZaString(row.desc()->name()).c_str());
    ZaSmartPtr<ZaDbDimension> d = newDim(row.desc());
    d->setDimensionText(L"<> mm");
    d->setTextPosition(ZaGePoint3d(4, 5, 0));
    d->useSetTextPosition();
    TestDxfFiler in;
    ASSERT_EQ(d->dxfOutFields(&in), eOk);
    for (auto& rb : in.items) {
      for (int code : row.ownPoints)
        if (rb->restype() == code) rb->setPoint3d(ZaGePoint3d(code, 2 * code, 0));
    }
    for (const auto& rb : in.items) {
      if (rb->restype() != 70) continue;
      EXPECT_EQ(rb->getInt16() & 0x0F, row.typeFlag);
      break;
    }
    ZaSmartPtr<ZaDbDimension> back = newDim(row.desc());
    ASSERT_EQ(back->dxfInFields(&in), eOk);
    EXPECT_EQ(in.pos, in.items.size());
    TestDxfFiler out;
    ASSERT_EQ(back->dxfOutFields(&out), eOk);
    ASSERT_EQ(out.items.size(), in.items.size());
    for (std::size_t i = 0; i < in.items.size(); ++i) {
      SCOPED_TRACE(in.items[i]->restype());
      EXPECT_EQ(out.items[i]->restype(), in.items[i]->restype());
      EXPECT_TRUE(zadbCompareRbChains(out.items[i].get(), in.items[i].get()) ||
                  out.items[i]->restype() == 100);
    }
    EXPECT_EQ(back->dimensionText(), ZaString(L"<> mm"));
    EXPECT_FALSE(back->isUsingDefaultTextPosition());
    EXPECT_EQ(zaDbDimensionClassOf(L"", row.typeFlag | 0x20), row.desc());
  }
}

// Catches the arrow flip read without the inversion of group 73, and a
// lost block position or normal.
TEST(ZaDbDimension, BaseGroupsFromAFile) {
  DimFixture f;
  ZaSmartPtr<ZaDbDimension> d = newDim(ZaDbAlignedDimension::desc());
  TestDxfFiler in;
  in.add(100).setString(ZaDbFileLiterals::kEntityClassName);
  in.add(100).setString(ZaDbFileLiterals::kDimensionClassName);
  in.add(12).setPoint3d(ZaGePoint3d(3, 4, 0));
  in.add(70).setInt16(0x21);
  in.add(73).setInt16(1);
  in.add(74).setInt16(1);
  in.add(75).setInt16(1);
  in.add(210).setVector3d(ZaGeVector3d(0, 0, 2));
  ASSERT_EQ(d->dxfInFields(&in), eOk);
  EXPECT_TRUE(d->arrowFirstIsFlipped());
  EXPECT_FALSE(d->arrowSecondIsFlipped());
  EXPECT_TRUE(d->isSingleDimBlockReference());
  EXPECT_TRUE(d->isUsingDefaultTextPosition());
  EXPECT_PT_NEAR(d->dimBlockPosition(), ZaGePoint3d(3, 4, 0), 1e-12);
  EXPECT_PT_NEAR(ZaGePoint3d::kOrigin + d->normal(), ZaGePoint3d(0, 0, 1), 1e-12);
}

// Catches a block drawn without the block transform (position, rotation,
// scale, normal) or with its by-block colour not taken from the dimension.
TEST(ZaDbDimension, DrawsItsBlockAtTheBlockTransform) {
  DimFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"*D1");
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0)), kZaRxObjAttach);
  line->setColorIndex(0);
  f.db->append(block, line.detach());
  ZaSmartPtr<ZaDbDimension> d = newDim(ZaDbRotatedDimension::desc());
  d->setDatabaseDefaults(f.db.get());
  d->setColorIndex(3);
  d->setDimBlockId(block);
  d->setDimBlockPosition(ZaGePoint3d(10, 5, 0));
  d->setDimBlockRotation(kTestPi / 2);
  d->setDimBlockScale(ZaGeScale3d(2, 2, 2));
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
  GiDrawRecorder rec;
  f.name(rec);
  rec.drawTop(f.read<ZaDbDimension>(id).get());
  const std::vector<std::string> lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("(10,5,0) (10,7,0)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("c=3"), std::string::npos) << lines[0];
}

// Catches a transformed copy that moves the definition points but not the
// block (or the reverse), or loses a mirror: the copy's block after a
// move, turn and scale (mirrored in the second row) lies where the block
// before lay, transformed. The dimension in the drawing keeps its block's insertion:
// its block is rebuilt from the moved points (here no recompute runs).
TEST(ZaDbDimension, TransformMovesPointsAndBlockTogether) {
  for (double mirror : {1.0, -1.0}) {
  SCOPED_TRACE(mirror);
  DimFixture f;
  const ZaDbObjectId block = f.db->addBlock(L"*D2");
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(ZaGePoint3d(1, 2, 0), ZaGePoint3d(4, 2, 0)), kZaRxObjAttach);
  f.db->append(block, line.detach());
  ZaSmartPtr<ZaDbRotatedDimension> d(new ZaDbRotatedDimension, kZaRxObjAttach);
  d->setDatabaseDefaults(f.db.get());
  d->setDimBlockId(block);
  d->setDimBlockPosition(ZaGePoint3d(1, 1, 0));
  d->kindImpl()->m_xLine1 = ZaGePoint3d(1, 0, 0);
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
  const ZaGeMatrix3d m = ZaGeMatrix3d::translation(ZaGeVector3d(5, -2, 0)) *
                         ZaGeMatrix3d::rotation(kTestPi / 6, ZaGeVector3d::kZAxis) *
                         ZaGeMatrix3d::scaling(ZaGeScale3d(2.0 * mirror, 2.0, 2.0));
  ZaSmartPtr<ZaDbEntity> copy;
  ASSERT_EQ(f.read<ZaDbDimension>(id)->getTransformedCopy(m, copy), eOk);
  ZaSmartPtr<ZaDbRotatedDimension> moved = ZaDbRotatedDimension::cast(copy.get());
  ASSERT_TRUE(moved);
  // The block's line, drawn through the copy's insertion.
  EXPECT_PT_NEAR(moved->dimBlockTransform() * ZaGePoint3d(1, 2, 0), m * ZaGePoint3d(2, 3, 0), 1e-9);
  EXPECT_PT_NEAR(moved->dimBlockTransform() * ZaGePoint3d(4, 2, 0), m * ZaGePoint3d(5, 3, 0), 1e-9);
  EXPECT_PT_NEAR(moved->kindImpl()->m_xLine1, m * ZaGePoint3d(1, 0, 0), 1e-9);
  ASSERT_EQ(f.write<ZaDbDimension>(id)->transformBy(m), eOk);
  ZaSmartPtr<ZaDbRotatedDimension> inPlace = f.read<ZaDbRotatedDimension>(id);
  EXPECT_PT_NEAR(inPlace->kindImpl()->m_xLine1, m * ZaGePoint3d(1, 0, 0), 1e-9);
  EXPECT_PT_NEAR(inPlace->dimBlockPosition(), ZaGePoint3d(1, 1, 0), 1e-12);
  EXPECT_EQ(inPlace->dimBlockRotation(), 0.0);
  }
}

// Catches a non-uniform scale applied in place (it must be refused with
// nothing changed, while a copy takes it), a measured value kept through a
// scale or lost through a move or mirror, and a horizontal rotation that
// turns in place (only the copy turns it).
TEST(ZaDbDimension, TransformRefusesNonUniformScaleAndForgetsMeasurement) {
  DimFixture f;
  const struct {
    const char* name;
    ZaGeMatrix3d m;
    ZaResult inPlace;
    double measurement;  // after the in-place transform
    double copyRotation;  // horizontal rotation of the copy (0.25 before)
  } rows[] = {
      {"move", ZaGeMatrix3d::translation(ZaGeVector3d(5, -2, 1)), eOk, 7.5, 0.25},
      {"turn", ZaGeMatrix3d::rotation(kTestPi / 2, ZaGeVector3d::kZAxis), eOk, 7.5, 0.25 + kTestPi / 2},
      {"scale 2", ZaGeMatrix3d::scaling(2.0), eOk, -1.0, 0.25},
      {"mirror x", ZaGeMatrix3d::scaling(ZaGeScale3d(-1, 1, 1)), eOk, 7.5, kTestPi - 0.25},
      {"scale 1,2,1", ZaGeMatrix3d::scaling(ZaGeScale3d(1, 2, 1)), eCannotScaleNonUniformly, 7.5,
       std::atan2(2 * std::sin(0.25), std::cos(0.25))},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbRotatedDimension> d(new ZaDbRotatedDimension, kZaRxObjAttach);
    d->setDatabaseDefaults(f.db.get());
    d->kindImpl()->m_xLine1 = ZaGePoint3d(1, 0, 0);
    d->setTextPosition(ZaGePoint3d(3, 4, 0));
    d->dimImpl()->m_defPoint = ZaGePoint3d(2, 1, 0);
    d->dimImpl()->m_horizontalRotation = 0.25;
    d->dimImpl()->m_measurement = 7.5;
    const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
    ZaSmartPtr<ZaDbEntity> copy;
    ASSERT_EQ(f.read<ZaDbDimension>(id)->getTransformedCopy(row.m, copy), eOk);
    EXPECT_NEAR(ZaDbDimension::cast(copy.get())->dimImpl()->m_horizontalRotation, row.copyRotation, 1e-12);
    ASSERT_EQ(f.write<ZaDbDimension>(id)->transformBy(row.m), row.inPlace);
    ZaSmartPtr<ZaDbRotatedDimension> after = f.read<ZaDbRotatedDimension>(id);
    EXPECT_EQ(after->dimImpl()->m_measurement, row.measurement);
    EXPECT_EQ(after->dimImpl()->m_horizontalRotation, 0.25);
    const bool moved = row.inPlace == eOk;
    EXPECT_PT_NEAR(after->kindImpl()->m_xLine1, moved ? row.m * ZaGePoint3d(1, 0, 0) : ZaGePoint3d(1, 0, 0), 1e-12);
    EXPECT_PT_NEAR(after->dimImpl()->m_defPoint, moved ? row.m * ZaGePoint3d(2, 1, 0) : ZaGePoint3d(2, 1, 0), 1e-12);
    EXPECT_PT_NEAR(after->textPosition(), moved ? row.m * ZaGePoint3d(3, 4, 0) : ZaGePoint3d(3, 4, 0), 1e-12);
  }
}

namespace {
struct Pt3 {
  double x, y, z;
  ZaGePoint3d p() const { return ZaGePoint3d(x, y, z); }
};
void expectBlockTransform(const ZaGeMatrix3d& m, const double (&rows)[12]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(m[unsigned(i)][j], rows[i * 4 + j], 1e-12) << i << "," << j;
}
}  // namespace

// The expected values were computed once in plain python3 (own 4x4
// matrices and the arbitrary-axis plane), for an aligned dimension with
// the definition point (2,1,2), the first extension-line origin (1,0,2),
// the text at (3,4) on elevation 2, horizontal rotation 0.25, the block
// at (1,1) and the jog symbol at (2,2,2). Catches a text position or
// elevation left in the old plane when the normal turns, a copy's block
// that stays behind, an insertion moved in place, a mirror lost, a
// jog symbol left behind and a horizontal rotation turned in place.
TEST(ZaDbDimension, TransformTableAgainstOutsideValues) {
  DimFixture f;
  const ZaGeMatrix3d rotX = ZaGeMatrix3d::rotation(kTestPi / 2, ZaGeVector3d::kXAxis);
  const struct {
    const char* name;
    ZaGeMatrix3d m;
    Pt3 normal, defPoint, xLine1, textEcs;
    double copyHorizontal;
    Pt3 jog;
    double block[12];  // rows of the dimension block transform
  } rows[] = {
      {"scale 2 about (1,1,0)", ZaGeMatrix3d::scaling(2.0, ZaGePoint3d(1, 1, 0)), {0.0, 0.0, 1.0}, {3.0, 1.0, 4.0},
       {1.0, -1.0, 4.0}, {5.0, 7.0, 4.0}, 0.25, {3.0, 3.0, 4.0},
       {2.0, 0.0, 0.0, 1.0, 0.0, 2.0, 0.0, 1.0, 0.0, 0.0, 2.0, 4.0}},
      {"mirror x", ZaGeMatrix3d::scaling(ZaGeScale3d(-1, 1, 1)), {0.0, 0.0, 1.0}, {-2.0, 1.0, 2.0},
       {-1.0, 0.0, 2.0}, {-3.0, 4.0, 2.0}, 2.89159265358979, {-2.0, 2.0, 2.0},
       {-1.0, 0.0, 0.0, -1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.0, 1.0, 2.0}},
      {"turn 90 about x, up 3", ZaGeMatrix3d::translation(ZaGeVector3d(0, 0, 3)) * rotX, {0.0, -1.0, 0.0},
       {2.0, -2.0, 4.0}, {1.0, -2.0, 3.0}, {3.0, 7.0, 2.0}, 0.25, {2.0, -2.0, 5.0},
       {1.0, 0.0, 0.0, 1.0, 0.0, 0.0, -1.0, -2.0, 0.0, 1.0, 0.0, 4.0}},
      {"turn 30 about z, move",
       ZaGeMatrix3d::translation(ZaGeVector3d(5, -2, 0)) * ZaGeMatrix3d::rotation(kTestPi / 6, ZaGeVector3d::kZAxis),
       {0.0, 0.0, 1.0}, {6.23205080756888, -0.13397459621556, 2.0}, {5.86602540378444, -1.5, 2.0},
       {5.59807621135332, 2.96410161513775, 2.0}, 0.7735987755983, {5.73205080756888, 0.73205080756888, 2.0},
       {0.86602540378444, -0.5, 0.0, 5.36602540378444, 0.5, 0.86602540378444, 0.0, -0.63397459621556, 0.0, 0.0,
        1.0, 2.0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbAlignedDimension> d(new ZaDbAlignedDimension, kZaRxObjAttach);
    d->setDatabaseDefaults(f.db.get());
    d->kindImpl()->m_xLine1 = ZaGePoint3d(1, 0, 2);
    d->dimImpl()->m_defPoint = ZaGePoint3d(2, 1, 2);
    d->setTextPosition(ZaGePoint3d(3, 4, 2));
    d->setDimBlockPosition(ZaGePoint3d(1, 1, 2));
    d->dimImpl()->m_horizontalRotation = 0.25;
    const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
    ZaDbDimensionImpl::setJogSymbolOn(f.write<ZaDbDimension>(id).get(), true, ZaGePoint3d(2, 2, 2));
    ZaSmartPtr<ZaDbEntity> made;
    ASSERT_EQ(f.read<ZaDbDimension>(id)->getTransformedCopy(row.m, made), eOk);
    ASSERT_EQ(f.write<ZaDbDimension>(id)->transformBy(row.m), eOk);
    ZaSmartPtr<ZaDbAlignedDimension> after = f.read<ZaDbAlignedDimension>(id);
    ZaSmartPtr<ZaDbAlignedDimension> copy = ZaDbAlignedDimension::cast(made.get());
    ASSERT_TRUE(copy);
    for (const ZaDbAlignedDimension* dim : {after.get(), copy.get()}) {
      SCOPED_TRACE(dim == copy.get() ? "copy" : "in place");
      const ZaDbDimensionImpl* impl = dim->dimImpl();
      EXPECT_PT_NEAR(dim->normal(), row.normal.p(), 1e-12);
      EXPECT_PT_NEAR(impl->m_defPoint, row.defPoint.p(), 1e-12);
      EXPECT_PT_NEAR(dim->kindImpl()->m_xLine1, row.xLine1.p(), 1e-12);
      EXPECT_PT_NEAR(impl->m_textPosition, row.textEcs.p(), 1e-12);
      EXPECT_NEAR(dim->elevation(), row.textEcs.z, 1e-12);
      EXPECT_PT_NEAR(ZaDbDimensionImpl::jogSymbolPosition(dim), row.jog.p(), 1e-12);
    }
    // The copy's block goes with it; the dimension in the drawing keeps
    // its insertion (at its new elevation, in its new plane).
    expectBlockTransform(copy->dimBlockTransform(), row.block);
    ZaGeMatrix3d compound;
    ASSERT_EQ(copy->getCompoundObjectTransform(compound), eOk);
    expectBlockTransform(compound, row.block);
    EXPECT_EQ(after->dimImpl()->m_blockPosition.x, 1.0);
    EXPECT_EQ(after->dimImpl()->m_blockPosition.y, 1.0);
    EXPECT_EQ(after->dimBlockRotation(), 0.0);
    EXPECT_EQ(after->dimBlockScale().sx, 1.0);
    EXPECT_EQ(after->horizontalRotation(), 0.25);
    EXPECT_NEAR(copy->horizontalRotation(), row.copyHorizontal, 1e-12);
  }
}

// Rotation and oblique angle after the transforms of the table above,
// computed once in python3, for a rotation of 0.3 with the oblique angles
// 0 (square) and 0.4. Catches a rotation left in the old plane, a mirror
// that keeps the oblique angle's sign, and square extension lines that
// come back as an oblique angle of pi/2.
TEST(ZaDbDimension, RotatedTransformTurnsRotationAndOblique) {
  DimFixture f;
  const struct {
    const char* name;
    ZaGeMatrix3d m;
    double squareRotation, squareOblique, obliqueRotation, oblique;
  } rows[] = {
      {"scale 2 about (1,1,0)", ZaGeMatrix3d::scaling(2.0, ZaGePoint3d(1, 1, 0)), 0.3, 0.0, 0.3, 0.4},
      {"mirror x", ZaGeMatrix3d::scaling(ZaGeScale3d(-1, 1, 1)), 2.84159265358979, 0.0, 2.84159265358979, -0.4},
      {"turn 90 about x, up 3",
       ZaGeMatrix3d::translation(ZaGeVector3d(0, 0, 3)) * ZaGeMatrix3d::rotation(kTestPi / 2, ZaGeVector3d::kXAxis),
       0.3, 0.0, 0.3, 0.4},
      {"turn 30 about z, move",
       ZaGeMatrix3d::translation(ZaGeVector3d(5, -2, 0)) * ZaGeMatrix3d::rotation(kTestPi / 6, ZaGeVector3d::kZAxis),
       0.8235987755983, 0.0, 0.8235987755983, 0.4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (double oblique : {0.0, 0.4}) {
      ZaDbRotatedDimension d;
      d.kindImpl()->m_rotation = 0.3;
      d.dimImpl()->m_oblique = oblique;
      ASSERT_EQ(d.transformBy(row.m), eOk);
      EXPECT_NEAR(d.kindImpl()->m_rotation, oblique == 0.0 ? row.squareRotation : row.obliqueRotation, 1e-12);
      EXPECT_NEAR(d.dimImpl()->m_oblique, oblique == 0.0 ? row.squareOblique : row.oblique, 1e-12);
    }
  }
  // A copy whose horizontal rotation comes to equal the new rotation
  // drops it to 0.
  ZaDbRotatedDimension d;
  d.kindImpl()->m_rotation = 0.3;
  d.dimImpl()->m_horizontalRotation = 0.3;
  ZaSmartPtr<ZaDbEntity> made;
  ASSERT_EQ(d.getTransformedCopy(rows[3].m, made), eOk);
  EXPECT_EQ(ZaDbDimension::cast(made.get())->horizontalRotation(), 0.0);
}

// Leader lengths computed once in python3 for the centre (0,0,0) and the
// chord point (3,4,0): the leader's end (3,4) - 0.6/0.8 * length goes
// through the matrix with the chord point. Catches a leader length that
// does not scale, and one that loses its sign.
TEST(ZaDbDimension, RadialTransformCarriesTheLeaderLength) {
  DimFixture f;
  const struct {
    const char* name;
    ZaGeMatrix3d m;
    double before, after;
  } rows[] = {
      {"scale 2", ZaGeMatrix3d::scaling(2.0), 2.0, 4.0},
      {"scale 1,2,1 (copy)", ZaGeMatrix3d::scaling(ZaGeScale3d(1, 2, 1)), 2.0, 3.4176014981270124},
      {"scale 1,2,1, outward (copy)", ZaGeMatrix3d::scaling(ZaGeScale3d(1, 2, 1)), -2.0, -3.4176014981270124},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaDbDiametricDimension d;
    d.dimImpl()->m_defPoint = ZaGePoint3d(0, 0, 0);
    d.kindImpl()->m_chordPoint = ZaGePoint3d(3, 4, 0);
    d.kindImpl()->m_leaderLength = row.before;
    ZaSmartPtr<ZaDbEntity> made;
    ASSERT_EQ(d.getTransformedCopy(row.m, made), eOk);
    ZaSmartPtr<ZaDbDiametricDimension> copy = ZaDbDiametricDimension::cast(made.get());
    EXPECT_NEAR(copy->kindImpl()->m_leaderLength, row.after, 1e-12);
    EXPECT_PT_NEAR(copy->kindImpl()->m_chordPoint, ZaGePoint3d(3 * row.m[0][0], 4 * row.m[1][1], 0), 1e-12);
  }
}

// Values of the plane with normal (0, 0.6, 0.8) computed once in python3.
// Catches an elevation applied in world z rather than in the plane, and a
// kind that moves points other than those lying in the plane.
TEST(ZaDbDimension, SetElevationMovesThePointsOfEachKind) {
  DimFixture f;
  ZaGePoint3d p(1, 2, 3);
  const ZaGeMatrix3d toWorld = ZaGeMatrix3d::planeToWorld(ZaGeVector3d(0, 0.6, 0.8));
  ZaDbDimensionImpl::recomputeElevation(p, 5.0, toWorld.inverse(), toWorld);
  EXPECT_PT_NEAR(p, ZaGePoint3d(1.0, 2.84, 4.12), 1e-12);
  p = ZaGePoint3d(4, -1, 0.5);
  ZaDbDimensionImpl::recomputeElevation(p, 5.0, toWorld.inverse(), toWorld);
  EXPECT_PT_NEAR(p, ZaGePoint3d(4.0, 2.12, 4.66), 1e-12);

  // Normal (0,0,1): z becomes 5 for the points that follow, x and y stay.
  const ZaGePoint3d a(1, 2, 0), b(3, 4, 7);
  auto up = [](const ZaGePoint3d& q) { return ZaGePoint3d(q.x, q.y, 5); };
  {
    ZaDbRotatedDimension d;
    d.kindImpl()->m_xLine1 = a, d.kindImpl()->m_xLine2 = b, d.dimImpl()->m_defPoint = b;
    d.setElevation(5);
    EXPECT_EQ(d.kindImpl()->m_xLine1, up(a));
    EXPECT_EQ(d.kindImpl()->m_xLine2, up(b));
    EXPECT_EQ(d.dimImpl()->m_defPoint, up(b));
    EXPECT_EQ(d.elevation(), 5.0);
    EXPECT_EQ(d.getEcs(), ZaGeMatrix3d());
  }
  {
    ZaDb2LineAngularDimension d;
    d.kindImpl()->m_xLine1Start = a, d.kindImpl()->m_xLine1End = b, d.kindImpl()->m_xLine2Start = a;
    d.kindImpl()->m_arcPoint = b, d.dimImpl()->m_defPoint = a;
    d.setElevation(5);
    EXPECT_EQ(d.kindImpl()->m_xLine1Start, up(a));
    EXPECT_EQ(d.kindImpl()->m_xLine1End, up(b));
    EXPECT_EQ(d.kindImpl()->m_xLine2Start, up(a));
    EXPECT_EQ(d.dimImpl()->m_defPoint, up(a));
    EXPECT_EQ(d.kindImpl()->m_arcPoint, b);  // the arc point stays
  }
  {
    ZaDb3PointAngularDimension d;
    d.kindImpl()->m_xLine1 = a, d.kindImpl()->m_xLine2 = b, d.kindImpl()->m_center = a;
    d.setElevation(5);
    EXPECT_EQ(d.kindImpl()->m_xLine1, up(a));
    EXPECT_EQ(d.kindImpl()->m_xLine2, up(b));
    EXPECT_EQ(d.kindImpl()->m_center, up(a));
  }
  {
    ZaDbDiametricDimension d;
    d.kindImpl()->m_chordPoint = b;
    d.setElevation(5);
    EXPECT_EQ(d.kindImpl()->m_chordPoint, up(b));
  }
  {
    ZaDbOrdinateDimension d;
    d.kindImpl()->m_definingPoint = a, d.kindImpl()->m_leaderEndPoint = b;
    d.setElevation(5);
    EXPECT_EQ(d.kindImpl()->m_definingPoint, up(a));
    EXPECT_EQ(d.kindImpl()->m_leaderEndPoint, up(b));
  }
  {
    ZaDbArcDimension d;
    d.kindImpl()->m_xLine1 = b, d.kindImpl()->m_center = b;
    d.setElevation(5);
    EXPECT_EQ(d.kindImpl()->m_xLine1, b);  // only the base's points move
    EXPECT_EQ(d.kindImpl()->m_center, b);
  }
  {
    ZaDbRadialDimensionLarge d;
    d.kindImpl()->m_jogPoint = b, d.kindImpl()->m_chordPoint = b;
    d.setElevation(5);
    EXPECT_EQ(d.kindImpl()->m_jogPoint, b);
    EXPECT_EQ(d.kindImpl()->m_chordPoint, b);
  }
}

// Catches definition points among the pieces, pieces left in block
// coordinates, and a dimension constraint that explodes.
TEST(ZaDbDimension, ExplodesIntoItsBlockWithoutDefinitionPoints) {
  DimFixture f;
  DimGiScope gi;
  // The by-block and by-layer materials live in the named objects.
  ScopedRxClass<ZaDbDictionary> dictionaryClass;
  ScopedRxClass<ZaDbMaterial> materialClass;
  ZaSmartPtr<ZaDbDictionary> nod(new ZaDbDictionary, kZaRxObjAttach);
  ZaDbDatabaseImpl::getImpl(f.db.get())->dbIds().namedObjectsDict = f.db->addZaDbObject(nod.get());
  const ZaDbObjectId block = f.db->addBlock(L"*D3");
  f.db->append(block, new ZaDbLine(ZaGePoint3d(1, 2, 0), ZaGePoint3d(4, 2, 0)));
  f.db->append(block, new ZaDbLine(ZaGePoint3d(1, 2, 0), ZaGePoint3d(1, 5, 0)));
  f.db->append(block, new ZaDbCircle(ZaGePoint3d(2, 3, 0), ZaGeVector3d::kZAxis, 0.5));
  for (double x : {1.0, 4.0, 2.0}) f.db->append(block, new ZaDbPoint(ZaGePoint3d(x, 2, 0)));
  ZaSmartPtr<ZaDbRotatedDimension> d(new ZaDbRotatedDimension, kZaRxObjAttach);
  d->setDatabaseDefaults(f.db.get());
  d->setDimBlockId(block);
  d->setDimBlockPosition(ZaGePoint3d(10, 0, 0));
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
  ZaArray<ZaRxObjectPtr> pieces;
  ASSERT_EQ(f.read<ZaDbDimension>(id)->explode(pieces), eOk);
  ASSERT_EQ(pieces.length(), 3u);
  ZaSmartPtr<ZaDbLine> first = ZaDbLine::cast(pieces[0].get());
  ZaSmartPtr<ZaDbCircle> circle = ZaDbCircle::cast(pieces[2].get());
  ASSERT_TRUE(first && ZaDbLine::cast(pieces[1].get()) && circle);
  EXPECT_PT_NEAR(first->endPoint(), ZaGePoint3d(14, 2, 0), 1e-12);
  EXPECT_PT_NEAR(circle->center(), ZaGePoint3d(12, 3, 0), 1e-12);
  // The flag reads as the inverse of what the setter is given.
  LayerTableScope layers;
  layers.install(f.db.get());
  f.write<ZaDbDimension>(id)->setConstraintDynamic(false);
  ASSERT_TRUE(f.read<ZaDbDimension>(id)->isConstraintDynamic());
  ZaArray<ZaRxObjectPtr> none;
  EXPECT_EQ(f.read<ZaDbDimension>(id)->explode(none), eInvalidInput);
  EXPECT_TRUE(none.isEmpty());
}

// Catches a block name read before the block exists that is never looked
// up again, and a dimension without a block that draws anything.
TEST(ZaDbDimension, BlockNamedBeforeItExistsIsFoundLater) {
  DimFixture f;
  ZaSmartPtr<ZaDbDimension> d = newDim(ZaDbRadialDimension::desc());
  d->setDatabaseDefaults(f.db.get());
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
  {
    ZaSmartPtr<ZaDbDimension> w = f.write<ZaDbDimension>(id);
    TestDxfFiler in;
    in.add(100).setString(ZaDbFileLiterals::kEntityClassName);
    in.add(100).setString(ZaDbFileLiterals::kDimensionClassName);
    in.add(2).setString(L"*D7");
    ASSERT_EQ(w->dxfInFields(&in), eOk);
    EXPECT_TRUE(w->dimBlockId().isNull());
    GiDrawRecorder rec;
    rec.drawTop(w.get());
    EXPECT_TRUE(rec.geometryLines().empty());
  }
  const ZaDbObjectId block = f.db->addBlock(L"*D7");
  EXPECT_EQ(f.read<ZaDbDimension>(id)->dimBlockId(), block);
}

// Catches an override of any value kind that does not come back through
// the extended data, or that leaks into another variable.
TEST(ZaDbDimension, OverridesOfEveryKindRoundTrip) {
  DimFixture f;
  const ZaDbObjectId arrow = f.db->addBlock(L"_Dot");
  ZaSmartPtr<ZaDbDimension> d = newDim(ZaDbAlignedDimension::desc());
  d->setDatabaseDefaults(f.db.get());
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
  struct Row {
    int code;
    ZaDbDimVarValue value;
  };
  std::vector<Row> rows(8);
  rows[0] = {147, {}};  // DIMGAP, double
  rows[0].value.d = 2.5;
  rows[1] = {77, {}};  // DIMTAD, 16-bit
  rows[1].value.i = 3;
  rows[2] = {173, {}};  // DIMSAH, bool
  rows[2].value.i = 1;
  rows[3] = {78, {}};  // DIMZIN, 8-bit
  rows[3].value.i = 12;
  rows[4] = {3, {}};  // DIMPOST, string
  rows[4].value.s = L"<> cm";
  rows[5] = {342, {}};  // DIMBLK, block id
  rows[5].value.id = arrow;
  rows[6] = {176, {}};  // DIMCLRD, colour
  rows[6].value.i = 5;
  rows[7] = {371, {}};  // DIMLWD, lineweight
  rows[7].value.i = 35;
  {
    ZaSmartPtr<ZaDbDimension> w = f.write<ZaDbDimension>(id);
    for (const Row& row : rows) ASSERT_EQ(w->setDimVarOverride(row.code, row.value), eOk);
    ZaDbDimVarValue twice;
    twice.d = 3.0;
    ASSERT_EQ(w->setDimVarOverride(147, twice), eOk);
    EXPECT_EQ(w->setDimVarOverride(9999, twice), eInvalidInput);
  }
  rows[0].value.d = 3.0;
  // Out through the extended data and into a second dimension.
  ZaSmartPtr<ZaResBuf> xdata = f.read<ZaDbDimension>(id)->xData(ZaDbFileLiterals::kDimOverrideApp);
  ASSERT_TRUE(xdata);
  ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  ZaDimensionInfo vars;
  vars.setDimasz(2.5);
  style->setDimensionInfo(vars);
  const ZaDbObjectId styleId = f.db->addZaDbObject(style.get());
  style = nullptr;
  ZaSmartPtr<ZaDbDimension> copy = newDim(ZaDbAlignedDimension::desc());
  copy->setDatabaseDefaults(f.db.get());
  copy->setDimensionStyle(styleId);
  const ZaDbObjectId copyId = f.db->append(f.db->modelSpaceId(), copy.detach());
  f.write<ZaDbDimension>(copyId)->setXData(xdata.get());
  ZaSmartPtr<ZaDbDimension> back = f.read<ZaDbDimension>(copyId);
  ASSERT_EQ(back->dimVarOverrides().size(), rows.size());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    const ZaDbDimVarValue v = back->dimVar(row.code);
    EXPECT_EQ(v.d, row.value.d);
    EXPECT_EQ(v.i, row.value.i);
    EXPECT_EQ(v.s, row.value.s);
    EXPECT_EQ(v.id, row.value.id);
  }
  EXPECT_EQ(back->dimVar(41).d, 2.5);  // DIMASZ: the style's
  EXPECT_NEAR(f.read<ZaDbDimension>(id)->dimVar(41).d, 0.18, 1e-12);  // no style: the drawing's
}

// Catches an override of an unknown variable or of the wrong value type
// that survives reading, and a good one dropped with it.
TEST(ZaDbDimension, BadOverridesAreDropped) {
  DimFixture f;
  ZaSmartPtr<ZaDbDimension> d = newDim(ZaDbAlignedDimension::desc());
  d->setDatabaseDefaults(f.db.get());
  f.db->addRegApp(L"ACAD");
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
  const ZaDbObjectId dot = f.db->addBlock(L"_Dot");
  const std::vector<std::pair<int, std::wstring>> chain = {
      {1001, L"ACAD"}, {1000, L"DSTYLE"}, {1002, L"{"},  {1070, L"9999"}, {1070, L"1"},  {1070, L"147"},
      {1070, L"2"},    {1070, L"41"},     {1040, L"0.5"}, {1070, L"5"},    {1000, L"Dot"}, {1070, L"270"},
      {1070, L"6"},    {1002, L"}"},      {1000, L"KEPT"}};
  ZaSmartPtr<ZaResBuf> head, tail;
  for (const auto& [code, text] : chain) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (code == 1070) rb->setInt16(std::int16_t(std::stoi(text)));
    else if (code == 1040) rb->setDouble(std::stod(text));
    else rb->setString(text.c_str());
    if (tail) tail->setNext(rb.get());
    else head = rb;
    tail = rb;
  }
  ZaSmartPtr<ZaDbDimension> w = f.write<ZaDbDimension>(id);
  w->setXData(head.get());
  EXPECT_EQ(w->dropBadDimVarOverrides(), 2);
  const std::vector<ZaDbDimOverride> kept = w->dimVarOverrides();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].var->code, 41);
  EXPECT_EQ(kept[0].value.d, 0.5);
  EXPECT_EQ(w->dimVar(342).id, dot);  // the arrow given by name, as older files do
  EXPECT_EQ(w->dropBadDimVarOverrides(), 0);
  // The obsolete DIMUNIT pair and the data after the list stay; a new pair
  // goes first in the list.
  ZaDbDimVarValue gap;
  gap.d = 1.5;
  ASSERT_EQ(w->setDimVarOverride(147, gap), eOk);
  std::vector<std::pair<int, std::wstring>> stored;
  for (ZaSmartPtr<ZaResBuf> rb = w->xData(L"ACAD"); rb; rb = rb->next())
    stored.push_back({rb->restype(), rb->restype() == 1070   ? std::to_wstring(rb->getInt16())
                                     : rb->restype() == 1040 ? std::to_wstring(int(rb->getDouble() * 10))
                                                             : std::wstring(rb->getString().c_str())});
  const std::vector<std::pair<int, std::wstring>> expected = {
      {1001, L"ACAD"}, {1000, L"DSTYLE"}, {1002, L"{"},   {1070, L"147"}, {1040, L"15"},
      {1070, L"41"},   {1040, L"5"},      {1070, L"5"},   {1000, L"Dot"}, {1070, L"270"},
      {1070, L"6"},    {1002, L"}"},      {1000, L"KEPT"}};
  EXPECT_EQ(stored, expected);
}

// Catches the obsolete DIMUNIT and DIMFIT overrides of an R14 drawing not
// turned into the variables that replaced them, or left behind.
TEST(ZaDbDimension, ObsoleteOverridesOfOlderDrawingsAreConverted) {
  DimFixture f;
  ZaSmartPtr<ZaDbDimension> d = newDim(ZaDbAlignedDimension::desc());
  d->setDatabaseDefaults(f.db.get());
  f.db->addRegApp(L"ACAD");
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
  ZaSmartPtr<ZaDbDimension> w = f.write<ZaDbDimension>(id);
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001), tail = head;
  head->setString(L"ACAD");
  auto add = [&](int code, const wchar_t* text, int value) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (text) rb->setString(text);
    else rb->setInt16(std::int16_t(value));
    tail->setNext(rb.get());
    tail = rb;
  };
  add(1000, L"DSTYLE", 0);
  add(1002, L"{", 0);
  add(1070, nullptr, 270);
  add(1070, nullptr, 6);
  add(1070, nullptr, 287);
  add(1070, nullptr, 4);
  add(1002, L"}", 0);
  w->setXData(head.get());
  w->composeForLoad(ZaDb::kDwg, ZaDb::kDHL_1014, nullptr);
  EXPECT_EQ(w->dimVar(277).i, 4);  // DIMLUNIT
  EXPECT_EQ(w->dimVar(276).i, 2);  // DIMFRAC
  EXPECT_EQ(w->dimVar(289).i, 3);  // DIMATFIT of fit 4
  EXPECT_EQ(w->dimVar(279).i, 1);  // DIMTMOVE of fit 4
  for (const ZaDbDimOverride& o : w->dimVarOverrides()) EXPECT_TRUE(o.var->code != 270 && o.var->code != 287);
  std::vector<int> codes;
  for (const ZaDbDimOverride& o : w->dimVarOverrides()) codes.push_back(o.var->code);
  EXPECT_EQ(codes.size(), 3u);  // DIMLUNIT, DIMFRAC and DIMTMOVE differ from the drawing's
}

// Catches a style group read into the wrong variable, the text background
// colour of group 70 after 69 taken as the flags, and defaults written.
TEST(ZaDbDimStyleTableRecord, DxfGroupsRoundTrip) {
  DimFixture f;
  ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  TestDxfFiler in;
  in.add(100).setString(ZaDbFileLiterals::kSymbolTableRecordClassName);
  in.add(100).setString(ZaDbFileLiterals::kDimStyleRecordClassName);
  in.add(2).setString(L"ISO-25");
  in.add(70).setInt16(0);
  in.add(41).setDouble(2.5);
  in.add(69).setInt16(2);
  in.add(70).setInt16(5);
  in.add(77).setInt16(1);
  in.add(78).setInt16(8);
  in.add(140).setDouble(2.5);
  in.add(173).setInt16(1);
  in.add(271).setInt16(2);
  in.add(3).setString(L"<> mm");
  ASSERT_EQ(style->dxfInFields(&in), eOk);
  const ZaDimensionInfo v = style->dimensionInfo();
  EXPECT_EQ(style->getName(), ZaString(L"ISO-25"));
  EXPECT_EQ(style->flags(), 0);
  EXPECT_EQ(v.dimasz(), 2.5);
  EXPECT_EQ(v.dimtfill(), 2);
  EXPECT_EQ(v.dimtfillclr().colorIndex(), 5);
  EXPECT_EQ(v.dimtad(), 1);
  EXPECT_EQ(v.dimzin(), 8);
  EXPECT_EQ(v.dimtxt(), 2.5);
  EXPECT_TRUE(v.dimsah());
  EXPECT_EQ(v.dimdec(), 2);
  EXPECT_EQ(v.dimpost(), ZaString(L"<> mm"));
  TestDxfFiler out;
  ASSERT_EQ(style->dxfOutFields(&out), eOk);
  std::vector<int> codes;
  for (const auto& rb : out.items) codes.push_back(rb->restype());
  const std::vector<int> expected = {100, 100, 2, 70, 3, 41, 69, 70, 77, 78, 140, 173, 271, 340};
  EXPECT_EQ(codes, expected);
  ZaSmartPtr<ZaDbDimStyleTableRecord> back(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  out.pos = 0;
  ASSERT_EQ(back->dxfInFields(&out), eOk);
  for (const ZaDbDimVarDesc* d = zaDbDimVarBegin(); d != zaDbDimVarEnd(); ++d) {
    SCOPED_TRACE(d->name);
    const ZaDbDimVarValue a = d->get(v), b = d->get(back->dimensionInfo());
    EXPECT_TRUE(a.d == b.d && a.i == b.i && a.s == b.s && a.id == b.id);
  }
}

// Catches an R14 style record without the groups those files always carry,
// or whose combined unit value does not bring the linear units back.
TEST(ZaDbDimStyleTableRecord, OlderFilesGetEveryGroup) {
  DimFixture f;
  ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  style->setName(L"Old");
  ZaDimensionInfo vars;
  vars.setDimlunit(6);
  vars.setDimfrac(0);
  style->setDimensionInfo(vars);
  TestController ctrl;
  ctrl.version = ZaDb::kDHL_1014;
  TestDxfFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(style->dxfOutFields(&out), eOk);
  std::vector<int> codes;
  for (const auto& rb : out.items) codes.push_back(rb->restype());
  ASSERT_GE(codes.size(), 12u);
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 12),
            (std::vector<int>{100, 100, 2, 70, 3, 4, 5, 6, 7, 40, 41, 42}));
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 270), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 277), 0);
  ZaSmartPtr<ZaDbDimStyleTableRecord> back(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  out.pos = 0;
  ASSERT_EQ(back->dxfInFields(&out), eOk);
  EXPECT_EQ(back->dimensionInfo().dimlunit(), 6);
  EXPECT_EQ(back->dimensionInfo().dimfrac(), 0);
  TestDxfFiler r12;
  style->dxfOutFields_R12(&r12);
  ASSERT_GE(r12.items.size(), 3u);
  EXPECT_EQ(r12.items[0]->restype(), 2);
  EXPECT_EQ(r12.items.back()->restype(), 178);
}

}  // namespace zatest_ZaDbDimensionTest

namespace zatest_ZaDbDimensionTest {
/// The entities module's services (explode, older saves) without its class
/// registration, for the scope.
struct DimServicesModule : ZaDbEntitiesModule {
  void initApp() override {}
  void uninitApp() override {}
};
struct DimServices {
  DimServices() {
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<DimServicesModule>::createModule(L"KV_DbEntities.qx"), false);
  }
  ~DimServices() { zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx"); }
  DimServices(const DimServices&) = delete;
  DimServices& operator=(const DimServices&) = delete;
};

// Catches an arc length dimension kept in files that cannot hold it (R12
// and older, DXF of R14 and older) or broken up for files that can, and
// accessors that miss their fields.
TEST(ZaDbArcDimension, OlderSavesBreakItUpAndAccessorsReachTheFields) {
  DimFixture f;
  DimGiScope gi;
  DimServices services;
  ScopedRxClass<ZaDbDictionary> dictionaryClass;
  ScopedRxClass<ZaDbMaterial> materialClass;
  ZaSmartPtr<ZaDbDictionary> nod(new ZaDbDictionary, kZaRxObjAttach);
  ZaDbDatabaseImpl::getImpl(f.db.get())->dbIds().namedObjectsDict = f.db->addZaDbObject(nod.get());
  const ZaDbObjectId block = f.db->addBlock(L"*D7");
  f.db->append(block, new ZaDbLine(ZaGePoint3d(1, 2, 0), ZaGePoint3d(4, 2, 0)));
  const struct Row {
    ZaDb::SaveType type;
    ZaDb::DwgVersion version;
    bool kept;
  } rows[] = {{ZaDb::kDwg, ZaDb::kDHL_1014, true}, {ZaDb::kDxf, ZaDb::kDHL_1015, true},
              {ZaDb::kDxf, ZaDb::kDHL_1014, false}, {ZaDb::kDwg, ZaDb::kDHL_1009, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.version) * 10 + int(row.type));
    ZaSmartPtr<ZaDbArcDimension> d(new ZaDbArcDimension, kZaRxObjAttach);
    d->setDatabaseDefaults(f.db.get());
    d->setDimBlockId(block);
    d->setXLine1Point(ZaGePoint3d(1, 0, 0));
    d->setCenterPoint(ZaGePoint3d(0, 0, 0));
    d->setIsPartial(true);
    d->setArcEndParam(1.5);
    d->setLeader2Point(ZaGePoint3d(3, 4, 0));
    EXPECT_EQ(d->xLine1Point(), ZaGePoint3d(1, 0, 0));
    EXPECT_TRUE(d->isPartial());
    EXPECT_FALSE(d->hasLeader());
    EXPECT_EQ(d->arcEndParam(), 1.5);
    EXPECT_EQ(d->leader2Point(), ZaGePoint3d(3, 4, 0));
    EXPECT_EQ(d->kindImpl()->m_isPartial, 1);
    const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
    {
      ZaSmartPtr<ZaDbArcDimension> w = f.write<ZaDbArcDimension>(id);
      ZaDbSystemInternals::getImpl(w.get())->decomposeForSave(w.get(), row.type, row.version);
    }
    ZaSmartPtr<ZaDbObject> now = id.openObject(ZaDb::kForRead, true);
    ASSERT_TRUE(now.get());
    EXPECT_EQ(ZaDbArcDimension::cast(now.get()) != nullptr, row.kept);
  }
}
}  // namespace zatest_ZaDbDimensionTest

namespace zatest_ZaDbDimensionTest {
// Catches a record that misses the style's variables or the overrides, a
// bad pair that goes unreported, and overrides written back for variables
// that equal the style's or left over from before.
TEST(ZaDbDimension, StyleDataOutToARecordAndBackAsOverrides) {
  DimFixture f;
  ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  ZaDimensionInfo vars;
  vars.setDimasz(2.5);
  style->setDimensionInfo(vars);
  const ZaDbObjectId styleId = f.db->addZaDbObject(style.get());
  style = nullptr;
  ZaSmartPtr<ZaDbDimension> d = newDim(ZaDbAlignedDimension::desc());
  d->setDatabaseDefaults(f.db.get());
  d->setDimensionStyle(styleId);
  const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
  ZaDbDimVarValue gap, tad;
  gap.d = 3.0;
  tad.i = 3;
  {
    ZaSmartPtr<ZaDbDimension> w = f.write<ZaDbDimension>(id);
    w->setDimVarOverride(147, gap);  // DIMGAP
    w->setDimVarOverride(77, tad);   // DIMTAD
  }
  ZaSmartPtr<ZaDbDimStyleTableRecord> record(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  ASSERT_EQ(f.read<ZaDbDimension>(id)->getDimstyleData(record.get()), eOk);
  ZaDimensionInfo got = record->dimensionInfo();
  EXPECT_EQ(got.dimasz(), 2.5);
  EXPECT_EQ(got.dimgap(), 3.0);
  EXPECT_EQ(got.dimtad(), 3);
  // The gap back at the style's, a colour changed: two overrides, in the
  // order of the variables.
  got.setDimgap(vars.dimgap());
  ZaCmColor blue;
  blue.setColorIndex(5);
  got.setDimclrd(blue);
  record->setDimensionInfo(got);
  f.write<ZaDbDimension>(id)->setDimstyleData(record.get());
  std::vector<int> codes;
  for (const ZaDbDimOverride& o : f.read<ZaDbDimension>(id)->dimVarOverrides()) codes.push_back(o.var->code);
  std::vector<int> expected{77, 176};
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(f.read<ZaDbDimension>(id)->dimVar(176).i, 5);
  // A pair of the wrong kind is skipped and reported.
  {
    ZaSmartPtr<ZaDbDimension> w = f.write<ZaDbDimension>(id);
    ZaSmartPtr<ZaResBuf> head = w->xData(ZaDbFileLiterals::kDimOverrideApp);
    ZaSmartPtr<ZaResBuf> open = head;
    while (open && !(open->restype() == 1002 && open->getString() == ZaString(L"{"))) open = open->next();
    ASSERT_TRUE(open);
    ZaSmartPtr<ZaResBuf> key = ZaResBuf::newRb(1070), value = ZaResBuf::newRb(1000);
    key->setInt16(147);
    value->setString(L"wide");
    value->setNext(open->next().get());
    key->setNext(value.get());
    open->setNext(key.get());
    w->setXData(head.get());
  }
  EXPECT_EQ(f.read<ZaDbDimension>(id)->getDimstyleData(record.get()), eInvalidDimStyleResBufData);
  EXPECT_EQ(record->dimensionInfo().dimgap(), vars.dimgap());
  EXPECT_EQ(record->dimensionInfo().dimtad(), 3);
}
}  // namespace zatest_ZaDbDimensionTest
