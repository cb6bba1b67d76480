// Per-scale data of annotative dimensions and feature control frames: the
// DWG and DXF forms with their one-bit variables and the inverted second
// arrow flip, the override mask, copies from dimensions and frames, and
// transformation with the owner.
#include <gtest/gtest.h>

#include <cmath>

#include "EntCurveTestSupport.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/dimensions/ZaDbFcfObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

namespace zatest_ZaDbDimensionObjectContextDataTest {
struct DimDataRuntime : CurveFixture {
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbDimensionObjectContextData> dimData;
  ScopedRxClass<ZaDbAlignedDimensionObjectContextData> alignedData;
  ScopedRxClass<ZaDbRadialDimensionObjectContextData> radialData;
  ScopedRxClass<ZaDbAngularDimensionObjectContextData> angularData;
  ScopedRxClass<ZaDbArcDimension> arc;
  ScopedRxClass<ZaDbRadialDimensionLargeObjectContextData> largeData;
  ScopedRxClass<ZaDbFcfObjectContextData> fcfData;
  ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ScopedRxClass<ZaDbAlignedDimension> aligned;
  ScopedRxClass<ZaDbRadialDimensionLarge> jogged;
  ScopedRxClass<ZaDbFcf> fcf;
  TestController ctrl;
  DimDataRuntime() { ctrl.db = db.get(); }
  ~DimDataRuntime() { db = nullptr; }
};

template <class T>
ZaSmartPtr<T> dimDataMake() {
  return ZaSmartPtr<T>(new T, kZaRxObjAttach);
}

/// A jogged-radial scale record with every field off its default.
ZaSmartPtr<ZaDbRadialDimensionLargeObjectContextData> filledLarge() {
  auto d = dimDataMake<ZaDbRadialDimensionLargeObjectContextData>();
  d->setTextLocation(ZaGePoint2d(1, 2));
  d->setDefTextLocation(true);
  d->setTextRotation(0.5);
  d->setDimatfit(3);
  d->setDimtmove(2);
  d->setDimsoxd(true);
  d->setDimtix(true);
  d->setDimtofl(true);
  d->setOverride(ZaDbDimensionObjectContextData::kDimtmove, true);
  d->setArrowFirstIsFlipped(true);
  d->setArrowSecondIsFlipped(true);
  d->setChordPoint(ZaGePoint3d(1, 0, 0));
  d->setOverrideCenter(ZaGePoint3d(2, 0, 0));
  d->setJogPoint(ZaGePoint3d(3, 0, 0));
  static_cast<ZaDbDimensionObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(d.get()))->m_arrow2Inverted = true;
  return d;
}

bool boolGroup(const TestDxfFiler& f, int code) {
  for (const auto& rb : f.items)
    if (rb->restype() == code) return rb->getBool();
  ADD_FAILURE() << "no group " << code;
  return false;
}
}  // namespace zatest_ZaDbDimensionObjectContextDataTest
namespace zatest_ZaDbDimensionObjectContextDataTest {

// DIMATFIT and DIMTMOVE take one bit in DWG (3 and 2 come back as 1) and
// keep their values in DXF; the second arrow flip is filed inverted when
// the inversion flag is set and read back as held. Catches a field left
// out, the kind's points in the wrong order or section, and the flip
// stored as filed.
TEST(ZaDbDimensionObjectContextData, DwgAndDxfForms) {
  DimDataRuntime rt;
  ZaSmartPtr<ZaDbRadialDimensionLargeObjectContextData> d = filledLarge();
  struct Row {
    const char* name;
    bool dxf;
    std::int16_t dimatfit, dimtmove;
  } rows[] = {{"dwg", false, 1, 1}, {"dxf", true, 3, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto back = dimDataMake<ZaDbRadialDimensionLargeObjectContextData>();
    if (row.dxf) {
      TestDxfFiler f;
      f.ctrl = &rt.ctrl;
      ASSERT_EQ(d->dxfOutFields(&f), eOk);
      EXPECT_FALSE(boolGroup(f, 296));  // flipped, inverted on file
      f.pos = 0;
      ASSERT_EQ(back->dxfInFields(&f), eOk);
    } else {
      TestDwgFiler f;
      f.ctrl = &rt.ctrl;
      ASSERT_EQ(d->dwgOutContextData(&f), eOk);
      ASSERT_EQ(back->dwgInContextData(&f), eOk);
      EXPECT_EQ(f.bytesLeft(), 0u);
    }
    EXPECT_EQ(back->textLocation(), ZaGePoint2d(1, 2));
    EXPECT_TRUE(back->defTextLocation());
    EXPECT_EQ(back->textRotation(), 0.5);
    EXPECT_EQ(back->dimatfit(), row.dimatfit);
    EXPECT_EQ(back->dimtmove(), row.dimtmove);
    EXPECT_TRUE(back->dimsoxd() && back->dimtix() && back->dimtofl());
    EXPECT_TRUE(back->hasOverride(ZaDbDimensionObjectContextData::kDimtofl));
    EXPECT_TRUE(back->hasOverride(ZaDbDimensionObjectContextData::kDimtmove));
    EXPECT_FALSE(back->hasOverride(ZaDbDimensionObjectContextData::kDimsoxd));
    EXPECT_TRUE(back->getArrowFirstIsFlipped());
    EXPECT_TRUE(back->getArrowSecondIsFlipped());
    EXPECT_EQ(back->chordPoint(), ZaGePoint3d(1, 0, 0));
    EXPECT_EQ(back->overrideCenter(), ZaGePoint3d(2, 0, 0));
    EXPECT_EQ(back->jogPoint(), ZaGePoint3d(3, 0, 0));
  }
}

// A 296 group ahead of 295 is taken as it stands; without the subclass
// marker nothing of the dimension section is read.
TEST(ZaDbDimensionObjectContextData, DxfGroupOrderAndMissingMarker) {
  DimDataRuntime rt;
  auto d = dimDataMake<ZaDbDimensionObjectContextData>();
  TestDxfFiler f;
  f.ctrl = &rt.ctrl;
  ASSERT_EQ(d->dxfOutFields(&f), eOk);
  std::vector<ZaSmartPtr<ZaResBuf>> reordered;
  for (const auto& rb : f.items) {
    if (rb->restype() == 296) rb->setBool(true);
    if (rb->restype() == 295) rb->setBool(true);
    if (rb->restype() != 295) reordered.push_back(rb);
    if (rb->restype() == 296)
      for (const auto& inv : f.items)
        if (inv->restype() == 295) reordered.push_back(inv);
  }
  f.items = reordered;
  auto back = dimDataMake<ZaDbDimensionObjectContextData>();
  ASSERT_EQ(back->dxfInFields(&f), eOk);
  EXPECT_TRUE(back->getArrowSecondIsFlipped());

  TestDxfFiler bare;
  bare.ctrl = &rt.ctrl;
  ASSERT_EQ(ZaDbAnnotScaleObjectContextData::cast(d.get())->ZaDbAnnotScaleObjectContextData::dxfOutFields(&bare), eOk);
  ZaSmartPtr<ZaResBuf> rotation = ZaResBuf::newRb(140);
  rotation->setDouble(2.0);
  bare.items.push_back(rotation);
  auto none = dimDataMake<ZaDbDimensionObjectContextData>();
  ASSERT_EQ(none->dxfInFields(&bare), eOk);
  EXPECT_EQ(none->textRotation(), 0.0);
}

// setDimtofl keeps its override bit in step; the other setters leave the
// mask alone; a code of several bits tests any of them; a block id drops
// the block held outside the database, a null one keeps it.
TEST(ZaDbDimensionObjectContextData, OverrideMaskAndBlocks) {
  DimDataRuntime rt;
  using D = ZaDbDimensionObjectContextData;
  auto d = dimDataMake<D>();
  d->setOverride(D::kDimtofl, true);
  d->setDimtofl(false);
  EXPECT_FALSE(d->hasOverride(D::kDimtofl));
  d->setDimsoxd(true);
  EXPECT_FALSE(d->hasOverride(D::kDimsoxd));
  d->setOverride(D::kDimtix, true);
  EXPECT_TRUE(d->hasOverride(D::OverrideCode(D::kDimsoxd | D::kDimtix)));
  d->setOverride(D::kDimtix, false);
  EXPECT_FALSE(d->hasOverride(D::OverrideCode(D::kDimsoxd | D::kDimtix)));

  ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
  d->setNDBRDimBlock(block.get());
  d->setBlockIndex(ZaDbObjectId());
  EXPECT_EQ(d->getNDBRDimBlock().get(), block.get());
  d->setBlockIndex(rt.db->modelSpaceId());
  EXPECT_FALSE(d->getNDBRDimBlock());
}

// From a rotated dimension the aligned record takes the dimension-line
// point, the text placement, the flips and the variables the dimension
// overrides; a line changes nothing; a record of the same class copies
// every filed field but not the held block.
TEST(ZaDbDimensionObjectContextData, CopyFromDimensionAndData) {
  DimDataRuntime rt;
  ZaSmartPtr<ZaDbRotatedDimension> dim = dimDataMake<ZaDbRotatedDimension>();
  ZaDbDimensionImpl* impl = static_cast<ZaDbDimensionImpl*>(ZaDbSystemInternals::getImpl(dim.get()));
  impl->m_defPoint = ZaGePoint3d(5, 6, 0);
  impl->m_textPosition = ZaGePoint3d(7, 8, 1);
  impl->m_textRotation = 0.25;
  impl->m_flipArrow2 = true;
  ZaDbDimVarValue atfit;
  atfit.i = 2;
  ASSERT_EQ(dim->setDimVarOverride(289, atfit), eOk);
  auto d = dimDataMake<ZaDbAlignedDimensionObjectContextData>();
  d->copyFrom(dim.get());
  EXPECT_EQ(d->dimLinePoint(), ZaGePoint3d(5, 6, 0));
  EXPECT_EQ(d->textLocation(), ZaGePoint2d(7, 8));
  EXPECT_EQ(d->textRotation(), 0.25);
  EXPECT_TRUE(d->defTextLocation());
  EXPECT_TRUE(d->getArrowSecondIsFlipped());
  EXPECT_FALSE(d->getArrowFirstIsFlipped());
  EXPECT_TRUE(d->hasOverride(ZaDbDimensionObjectContextData::kDimatfit));
  EXPECT_FALSE(d->hasOverride(ZaDbDimensionObjectContextData::kDimtofl));
  EXPECT_EQ(d->dimatfit(), 2);
  EXPECT_FALSE(dim->isSingleDimBlockReference());

  ZaSmartPtr<ZaDbLine> line = dimDataMake<ZaDbLine>();
  auto untouched = dimDataMake<ZaDbAlignedDimensionObjectContextData>();
  untouched->copyFrom(line.get());
  EXPECT_EQ(untouched->dimLinePoint(), ZaGePoint3d(0, 0, 0));

  ZaSmartPtr<ZaDbRadialDimensionLargeObjectContextData> full = filledLarge();
  ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
  full->setNDBRDimBlock(block.get());
  auto copy = dimDataMake<ZaDbRadialDimensionLargeObjectContextData>();
  copy->copyFrom(full.get());
  const auto* to = static_cast<ZaDbDimensionObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(copy.get()));
  EXPECT_TRUE(to->m_arrow2Inverted);
  EXPECT_TRUE(copy->getArrowSecondIsFlipped());
  EXPECT_EQ(copy->dimatfit(), 1);  // through the one-bit record
  EXPECT_EQ(copy->jogPoint(), ZaGePoint3d(3, 0, 0));
  EXPECT_FALSE(copy->getNDBRDimBlock());
}

// An arc length dimension sees its definition point per scale as the
// data's arc point: catches a scale's data other than the default left
// unchanged (or the dimension moved instead), the default data written in
// place of the dimension, and a copy from the data that skips the arc point.
TEST(ZaDbDimensionObjectContextData, ArcLengthPointPerScale) {
  DimDataRuntime rt;
  ZaSmartPtr<ZaDbArcDimension> dim = dimDataMake<ZaDbArcDimension>();
  ZaDbArcDimensionImpl* impl = dim->kindImpl();
  impl->m_defPoint = ZaGePoint3d(1, 2, 0);
  auto scale = dimDataMake<ZaDbAngularDimensionObjectContextData>();
  scale->setArcPoint(ZaGePoint3d(3, 4, 0));
  auto byDefault = dimDataMake<ZaDbAngularDimensionObjectContextData>();
  byDefault->setIsDefault(true);
  byDefault->setArcPoint(ZaGePoint3d(9, 9, 0));

  EXPECT_EQ(impl->getDimLineDefPt(scale.get()), ZaGePoint3d(3, 4, 0));
  impl->setDimLineDefPt(scale.get(), ZaGePoint3d(5, 6, 0));
  EXPECT_EQ(scale->arcPoint(), ZaGePoint3d(5, 6, 0));
  EXPECT_EQ(impl->m_defPoint, ZaGePoint3d(1, 2, 0));
  impl->setDimLineDefPt(byDefault.get(), ZaGePoint3d(7, 8, 0));
  EXPECT_EQ(byDefault->arcPoint(), ZaGePoint3d(9, 9, 0));
  EXPECT_EQ(impl->m_defPoint, ZaGePoint3d(7, 8, 0));
  impl->setDimLineDefPt(nullptr, ZaGePoint3d(2, 2, 0));
  EXPECT_EQ(dim->arcPoint(), ZaGePoint3d(2, 2, 0));

  impl->copyFromContextData(dim.get(), scale.get(), nullptr);
  EXPECT_EQ(dim->arcPoint(), ZaGePoint3d(5, 6, 0));
  ZaDbDimensionImpl plain;
  EXPECT_EQ(plain.getDimLineDefPt(scale.get()), ZaGePoint3d::kOrigin);
}

// A dimension's transformation moves the data of every scale with it: the
// text location as a point of its plane (z dropped, rotation kept) and the
// kind's points. A frame's data turns its direction, or only reverses it
// under a mirror.
TEST(ZaDbDimensionObjectContextData, OwnersTransformTheirScaleData) {
  DimDataRuntime rt;
  ZaSmartPtr<ZaDbRotatedDimension> dim = dimDataMake<ZaDbRotatedDimension>();
  auto d = dimDataMake<ZaDbAlignedDimensionObjectContextData>();
  d->setTextLocation(ZaGePoint2d(1, 0));
  d->setTextRotation(0.5);
  d->setDimLinePoint(ZaGePoint3d(2, 0, 0));
  ZaSmartPtr<ZaDbFcf> fcf = dimDataMake<ZaDbFcf>();
  auto f = dimDataMake<ZaDbFcfObjectContextData>();
  f->setLocation(ZaGePoint3d(1, 1, 0));
  f->setHorizontal(ZaGeVector3d(1, 0, 0));
  for (auto [owner, data] : {std::pair<ZaDbEntity*, ZaDbObjectContextData*>{dim.get(), d.get()},
                             std::pair<ZaDbEntity*, ZaDbObjectContextData*>{fcf.get(), f.get()}}) {
    auto* store = new ZaDbContextDataSubManager(L"ACDB_ANNOTATIONSCALES");
    store->entries().emplace_back(ZaDbObjectId(), ZaSmartPtr<ZaDbObjectContextData>(data));
    auto* impl = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(owner));
    ASSERT_EQ(impl->createContextDataManager()->addSubManager(store), eOk);
  }
  ZaGeMatrix3d turn;
  turn.setToRotation(M_PI / 2, ZaGeVector3d::kZAxis);
  ASSERT_EQ(dim->transformBy(ZaGeMatrix3d::translation(ZaGeVector3d(0, 0, 3)) * turn), eOk);
  EXPECT_TRUE(d->textLocation().isEqualTo(ZaGePoint2d(0, 1)));
  EXPECT_EQ(d->textRotation(), 0.5);
  EXPECT_TRUE(d->dimLinePoint().isEqualTo(ZaGePoint3d(0, 2, 3)));

  ASSERT_EQ(fcf->transformBy(turn), eOk);
  EXPECT_TRUE(f->location().isEqualTo(ZaGePoint3d(-1, 1, 0)));
  EXPECT_TRUE(f->horizontal().isEqualTo(ZaGeVector3d(0, 1, 0)));
  ZaGeMatrix3d mirror;
  mirror.setToMirroring(ZaGePlane(ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis));  // x to -x
  ASSERT_EQ(fcf->transformBy(mirror), eOk);
  EXPECT_TRUE(f->location().isEqualTo(ZaGePoint3d(1, 1, 0)));
  EXPECT_TRUE(f->horizontal().isEqualTo(ZaGeVector3d(0, -1, 0)));
}

}  // namespace zatest_ZaDbDimensionObjectContextDataTest
namespace zatest_ZaDbDimensionObjectContextDataTest {

// Catches the frame's location or direction left out of a form, filed
// under the other's group, or read into the other.
TEST(ZaDbDimensionObjectContextData, FrameDataFilesLocationAndDirection) {
  DimDataRuntime rt;
  auto f = dimDataMake<ZaDbFcfObjectContextData>();
  f->setLocation(ZaGePoint3d(1, 2, 3));
  f->setHorizontal(ZaGeVector3d(0, 1, 0));
  auto* impl = static_cast<ZaDbFcfObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(f.get()));
  for (bool dxf : {false, true}) {
    SCOPED_TRACE(dxf ? "dxf" : "dwg");
    auto back = dimDataMake<ZaDbFcfObjectContextData>();
    auto* backImpl = static_cast<ZaDbFcfObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(back.get()));
    if (dxf) {
      TestDxfFiler filer;
      filer.ctrl = &rt.ctrl;
      ASSERT_EQ(f->dxfOutFields(&filer), eOk);
      filer.pos = 0;
      ASSERT_EQ(back->dxfInFields(&filer), eOk);
    } else {
      TestDwgFiler filer;
      filer.ctrl = &rt.ctrl;
      impl->dwgOutContextData(&filer);
      ASSERT_EQ(backImpl->dwgInContextData(&filer), eOk);
      EXPECT_EQ(filer.bytesLeft(), 0u);
    }
    EXPECT_EQ(back->location(), ZaGePoint3d(1, 2, 3));
    EXPECT_EQ(back->horizontal(), ZaGeVector3d(0, 1, 0));
  }
}

}  // namespace zatest_ZaDbDimensionObjectContextDataTest
