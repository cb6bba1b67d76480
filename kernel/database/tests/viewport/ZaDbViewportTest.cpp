// Paper-space viewports: status word and setter rules, standard and custom
// scales, frozen layers, the model-to-paper transform against reference
// values, DWG and DXF filing by version, the frame, and the audit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "database/testsupport/DbEntityTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/viewport/ZaDbXrefObjectId.h"
#include "database/objects/ZaDbSun.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/GiNeutralTraits.h"
#include "runtime/gi/GiTraits.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbViewportTest {

/// The entity runtime with the viewport and layer classes.
struct ViewportFixture : EntityFixture {
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaDbLayerTableRecord> layerClass;
  TestController ctrl;
  ViewportFixture() { ctrl.db = db.get(); }

  /// A viewport in paper space, open for write.
  ZaSmartPtr<ZaDbViewport> viewport() {
    ZaDbObjectId id = db->append(db->paperSpaceId(), new ZaDbViewport);
    return write<ZaDbViewport>(id);
  }
  /// A layer record in the database.
  ZaDbObjectId layer() {
    ZaSmartPtr<ZaDbLayerTableRecord> rec(new ZaDbLayerTableRecord, kZaRxObjAttach);
    return db->addZaDbObject(rec.get());
  }
};

ZaDbViewportImpl* implOf(const ZaDbViewport* vp) { return ZaDbViewportImpl::getImpl(vp); }

ZaDbObjectIdArray ids(std::initializer_list<ZaDbObjectId> list) {
  ZaDbObjectIdArray out;
  for (const ZaDbObjectId& id : list) out.append(id);
  return out;
}

/// A viewport with every filed field away from its default.
void fillViewport(ZaDbViewport* vp, const ZaDbObjectId& layer, const ZaDbObjectId& clip) {
  vp->setCenterPoint(ZaGePoint3d(5.5, 4.25, 0));
  vp->setWidth(10);
  vp->setHeight(7.5);
  vp->setViewTarget(ZaGePoint3d(1, 2, 3));
  vp->setViewDirection(ZaGeVector3d(0, -1, 1));
  vp->setViewHeight(15);
  vp->setViewCenter(ZaGePoint2d(3, 4));
  vp->setTwistAngle(0.25);
  vp->setLensLength(35);
  vp->setFrontClipDistance(1.5);
  vp->setBackClipDistance(-2.5);
  vp->setSnapAngle(0.125);
  vp->setSnapBasePoint(ZaGePoint2d(0.5, 0.75));
  vp->setSnapIncrement(ZaGeVector2d(2, 3));
  vp->setGridIncrement(ZaGeVector2d(4, 6));
  vp->setCircleSides(500);
  vp->setGridMajor(7);
  vp->freezeLayersInViewport(ids({layer}));
  vp->setNonRectClipEntityId(clip);
  vp->setLocked();
  vp->setPlotStyleSheet(L"mono.ctb");
  vp->setRenderMode(ZaDb::kHiddenLine);
  vp->setUcsPerViewport(false);
  vp->setUcs(ZaGePoint3d(1, 1, 0), ZaGeVector3d(0, 1, 0), ZaGeVector3d(-1, 0, 0));
  vp->setElevation(2.5);
  vp->setShadePlot(ZaDbViewport::kHidden);
  vp->setDefaultLightingOn(false);
  vp->setDefaultLightingType(2);
  vp->setBrightness(0.3);
  vp->setContrast(0.6);
}

/// Every field that filing carries, as text, for comparisons.
std::vector<std::string> filedFields(const ZaDbViewport* vp) {
  const ZaDbViewportImpl* r = implOf(vp);
  auto num = [](double v) { return std::to_string(v); };
  auto pt = [&](double x, double y, double z) { return num(x) + "," + num(y) + "," + num(z); };
  return {pt(r->m_centerPoint.x, r->m_centerPoint.y, r->m_centerPoint.z), num(r->m_width), num(r->m_height),
          pt(r->m_viewTarget.x, r->m_viewTarget.y, r->m_viewTarget.z),
          pt(r->m_viewDirection.x, r->m_viewDirection.y, r->m_viewDirection.z), num(r->m_twist),
          num(r->m_viewHeight), num(r->m_lensLength), num(r->m_frontZ), num(r->m_backZ), num(r->m_snapAngle),
          pt(r->m_viewCenter.x, r->m_viewCenter.y, 0), pt(r->m_snapBase.x, r->m_snapBase.y, 0),
          pt(r->m_snapIncrement.x, r->m_snapIncrement.y, 0), pt(r->m_gridIncrement.x, r->m_gridIncrement.y, 0),
          num(r->m_circleSides), num(r->m_gridMajor), num(r->m_frozenLayers.length()),
          num(double(r->m_status)), num(r->m_renderMode), num(r->m_ucsPerViewport),
          pt(r->m_ucsXAxis.x, r->m_ucsXAxis.y, r->m_ucsXAxis.z), num(r->m_ucsElevation), num(r->m_shadePlot),
          num(r->m_defaultLightingOn), num(r->m_defaultLightingType), num(r->m_brightness), num(r->m_contrast)};
}

}  // namespace zatest_ZaDbViewportTest
namespace zatest_ZaDbViewportTest {

// A new viewport: status 0x88060, front clip at the eye, custom scale 0 and
// reported as custom; the render mode clamp, the hidden-line bit that
// follows the shade-plot mode, and sizes below 1e-50 refused.
TEST(ZaDbViewport, DefaultsAndSetterRules) {
  ViewportFixture f;
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  EXPECT_EQ(implOf(vp.get())->m_status, 0x88060u);
  EXPECT_TRUE(vp->isFrontClipAtEyeOn());
  EXPECT_TRUE(vp->isUcsIconVisible());
  EXPECT_TRUE(vp->isGridAdaptive());
  EXPECT_TRUE(vp->isGridBoundToLimits());
  EXPECT_EQ(vp->viewHeight(), -1.0);
  EXPECT_EQ(vp->customScale(), 0.0);
  EXPECT_EQ(vp->standardScale(), ZaDbViewport::kCustomScale);
  vp->setRenderMode(ZaDb::RenderMode(7));
  EXPECT_EQ(vp->renderMode(), ZaDb::k2DOptimized);
  vp->setShadePlot(ZaDbViewport::kHidden);
  EXPECT_TRUE(vp->hiddenLinesRemoved());
  vp->setShadePlot(ZaDbViewport::kAsDisplayed);
  EXPECT_FALSE(vp->hiddenLinesRemoved());
  // Fast zoom is bit 0x80; a viewport stays transparent.
  vp->setFastZoomOn();
  EXPECT_TRUE(vp->isFastZoomOn());
  EXPECT_EQ(implOf(vp.get())->m_status & 0x80u, 0x80u);
  vp->setFastZoomOff();
  vp->setOpaque();
  EXPECT_TRUE(vp->isTransparent());
  EXPECT_EQ(implOf(vp.get())->m_status, 0x88060u);
  EXPECT_ZA_ERROR(vp->setWidth(0.0), eInvalidInput);
  EXPECT_ZA_ERROR(vp->setViewHeight(-3.0), eInvalidInput);
  EXPECT_ZA_ERROR(vp->setCustomScale(0.0), eInvalidInput);
  vp->setSnapIncrement(ZaGeVector2d(0.0, 1.0));
  EXPECT_EQ(vp->snapIncrement(), ZaGeVector2d(0.5, 0.5));
  EXPECT_ZA_ERROR(vp->setUcs(ZaGePoint3d::kOrigin, ZaGeVector3d(1, 0, 0), ZaGeVector3d(1, 1, 0)), eInvalidAxis);
  vp->setUcs(ZaGePoint3d::kOrigin, ZaGeVector3d(2, 0, 0), ZaGeVector3d(0, 3, 0));
  ZaGePoint3d o;
  ZaGeVector3d x, y;
  vp->getUcs(o, x, y);
  EXPECT_EQ(x, ZaGeVector3d::kXAxis);
  EXPECT_EQ(y, ZaGeVector3d::kYAxis);
}

// The division never overflows and the first matching standard scale wins,
// so 1:1 is never reported as 1'=1'.
TEST(ZaDbViewport, ScalesAndSafeDivide) {
  struct Row {
    double a, b, expected;
  };
  const Row rows[] = {{1, 0, 1e300}, {-1, 0, -1e300}, {1, -0.0, 1e300}, {0, 0, 0}, {1e300, 1e-300, 1e300}, {1, 4, 0.25}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.a) + " / " + std::to_string(row.b));
    EXPECT_EQ(ZaDbViewport::safeDivide(row.a, row.b), row.expected);
  }
  ViewportFixture f;
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  vp->setHeight(1);
  vp->setViewHeight(2);
  EXPECT_EQ(vp->standardScale(), ZaDbViewport::k1_2);
  vp->setViewHeight(1);
  EXPECT_EQ(vp->standardScale(), ZaDbViewport::k1_1);
  vp->setHeight(2);
  vp->setStandardScale(ZaDbViewport::k1_100);
  EXPECT_DOUBLE_EQ(vp->viewHeight(), 200.0);
  vp->setStandardScale(ZaDbViewport::k1_128in_1ft);
  EXPECT_DOUBLE_EQ(vp->viewHeight(), 2.0 * 1536);
  EXPECT_EQ(vp->standardScale(), ZaDbViewport::k1_128in_1ft);
  EXPECT_ZA_ERROR(vp->setStandardScale(ZaDbViewport::StandardScaleType(35)), eInvalidInput);
  vp->setCustomScale(0.4);
  EXPECT_DOUBLE_EQ(vp->viewHeight(), 5.0);
  EXPECT_DOUBLE_EQ(vp->customScale(), 0.4);
}

// Freezing twice keeps one entry, thawing a layer not frozen changes
// nothing, and the list handed out leaves erased layers out while the
// stored list keeps them.
TEST(ZaDbViewport, FrozenLayerList) {
  ViewportFixture f;
  ZaDbObjectId a = f.layer(), b = f.layer();
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  vp->freezeLayersInViewport(ids({a, b, a}));
  vp->thawLayersInViewport(ids({f.layer()}));
  EXPECT_EQ(implOf(vp.get())->m_frozenLayers.length(), 2u);
  f.write<ZaDbLayerTableRecord>(b)->erase();
  ZaDbObjectIdArray out;
  vp->getFrozenLayerList(out);
  ASSERT_EQ(out.length(), 1u);
  EXPECT_EQ(out[0], a);
  EXPECT_TRUE(vp->isLayerFrozenInViewport(b));
  vp->thawAllLayersInViewport();
  EXPECT_FALSE(vp->isLayerFrozenInViewport(a));
}

// Model points land on the paper points computed independently with numpy
// (arbitrary-axis rule, up vector turned by minus the twist, the view
// centre on the centre point, height over view height as the scale).
TEST(ZaDbViewport, ModelToPaperTransformTable) {
  struct Row {
    ZaGePoint3d target;
    ZaGeVector3d direction;
    double twist;
    ZaGePoint2d viewCenter;
    double viewHeight;
    ZaGePoint3d center;
    double height;
    ZaGePoint3d model, paper;
  };
  const Row rows[] = {
      {{0, 0, 0}, {0, 0, 1}, 0.0, {5, 5}, 10, {100, 50, 0}, 20, {5, 5, 0}, {100, 50, 0}},
      {{0, 0, 0}, {0, 0, 1}, 0.0, {5, 5}, 10, {100, 50, 0}, 20, {0, 0, 0}, {90, 40, 0}},
      {{1, 2, 3}, {0, 0, 1}, 0.5, {0, 0}, 4, {10, 10, 0}, 8, {4, -1, 3}, {18.1420486029675, 7.61105786028298, 0}},
      {{0, 0, 0}, {1, 1, 1}, 0.0, {0, 0}, 2, {0, 0, 0}, 1, {1, 0, 0},
       {-0.353553390593274, -0.204124145231932, 0.288675134594813}},
      {{2, -1, 0}, {1, -2, 3}, 1.2, {0.5, -0.25}, 3, {7, 8, 0}, 6, {3, 4, 5},
       {-3.31687931857018, 18.8397314025793, 3.20713490294909}},
      {{0, 0, 0}, {0, -1, 0}, 0.3, {1, 1}, 5, {20, 10, 0}, 2.5, {2, 0, 7}, {19.4210157658109, 13.139197918601, 0}},
      {{10, 10, 10}, {-1, 0, 0.001}, 2.0, {0, 0}, 1, {0, 0, 0}, 1, {9, 11, 12},
       {-1.4015378108353, -1.74117453714497, 1.00199949900038}},
  };
  ViewportFixture f;
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(index++));
    vp->setViewTarget(row.target);
    vp->setViewDirection(row.direction);
    vp->setTwistAngle(row.twist);
    vp->setViewCenter(row.viewCenter);
    vp->setViewHeight(row.viewHeight);
    vp->setCenterPoint(row.center);
    vp->setHeight(row.height);
    vp->setWidth(row.height);
    ZaGePoint3d got = vp->msWcsToPsWcs() * row.model;
    EXPECT_NEAR(got.x, row.paper.x, 1e-9);
    EXPECT_NEAR(got.y, row.paper.y, 1e-9);
    EXPECT_NEAR(got.z, row.paper.z, 1e-9);
  }
}

// DXF out and in again keep every field; the frozen layers go out as 331
// after R2000 and as 341 up to it; a file filer writes nothing for R12 and
// older in the current form.
TEST(ZaDbViewport, DxfRoundTripByVersion) {
  ViewportFixture f;
  ZaDbObjectId layer = f.layer(), clip = f.layer();
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  fillViewport(vp.get(), layer, clip);
  TestDxfFiler out;
  out.type = ZaDb::kCopyFiler;
  out.ctrl = &f.ctrl;
  ASSERT_EQ(vp->dxfOutFields(&out), eOk);
  std::vector<int> codes = out.codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), 331), codes.end());

  ZaSmartPtr<ZaDbViewport> back = f.viewport();
  TestDxfFiler in;
  in.type = ZaDb::kCopyFiler;
  in.ctrl = &f.ctrl;
  in.items = out.items;
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  EXPECT_EQ(filedFields(back.get()), filedFields(vp.get()));
  EXPECT_EQ(back->nonRectClipEntityId(), clip);
  EXPECT_EQ(back->plotStyleSheet(), ZaString(L"mono.ctb"));

  TestController r2000 = f.ctrl;
  r2000.version = ZaDb::kDHL_1015;
  TestDxfFiler old;
  old.ctrl = &r2000;
  vp->dxfOutFields(&old);
  codes = old.codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), 341), codes.end());
  EXPECT_EQ(std::find(codes.begin(), codes.end(), 170), codes.end());

  TestController r12 = f.ctrl;
  r12.version = ZaDb::kDHL_1006;
  TestDxfFiler none;
  none.ctrl = &r12;
  vp->dxfOutFields(&none);
  EXPECT_TRUE(none.items.empty());
}

// A file read in the paper-space block with status 0 leaves the viewport
// off; two 331 items for one layer are both kept; an unknown handle in a
// frozen-layer item is kept for the audit, which drops it.
TEST(ZaDbViewport, DxfReadRulesAndDanglingLayers) {
  ViewportFixture f;
  ZaDbObjectId layer = f.layer();
  // A handle the file names but no record carries.
  ZaDbObjectId dangling = f.db->getZaDbObjectId(ZaDbHandle(0xABCDE), true);
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  TestDxfFiler in;
  in.ctrl = &f.ctrl;
  in.add(100).setString(L"AcDbEntity");
  in.add(67).setInt16(1);
  in.add(100).setString(L"AcDbViewport");
  in.add(10).setPoint3d(ZaGePoint3d(1, 2, 0));
  in.add(40).setDouble(4);
  in.add(41).setDouble(3);
  in.add(68).setInt16(0);
  in.add(69).setInt16(2);
  in.add(331).setHandle(layer.getHandle());
  in.add(331).setHandle(layer.getHandle());
  in.add(331).setHandle(dangling.getHandle());
  ASSERT_EQ(vp->dxfInFields(&in), eOk);
  EXPECT_FALSE(vp->isOn());
  EXPECT_EQ(vp->number(), -1);
  EXPECT_EQ(implOf(vp.get())->m_frozenLayers.length(), 3u);

  ZaAuditInfo check;
  implOf(vp.get())->audit(&check);
  EXPECT_EQ(check.numErrors(), 1);
  EXPECT_EQ(implOf(vp.get())->m_frozenLayers.length(), 3u);
  ZaAuditInfo fix;
  fix.setFixErrors(true);
  implOf(vp.get())->audit(&fix);
  EXPECT_EQ(fix.numFixes(), 1);
  ZaDbObjectIdArray left;
  vp->getFrozenLayerList(left);
  ASSERT_EQ(left.length(), 2u);
  EXPECT_EQ(left[0], layer);
}

// The in-memory DWG form carries every field; an R14 file form carries only
// the centre and size (and the header id), leaving the frozen layers empty;
// the R2007 pre-release code leaves out snap angle and snap base.
TEST(ZaDbViewport, DwgFieldsByVersion) {
  ViewportFixture f;
  ZaDbObjectId layer = f.layer(), clip = f.layer();
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  fillViewport(vp.get(), layer, clip);
  struct Row {
    ZaDb::DwgVersion version;
    bool full;
  };
  const Row rows[] = {{ZaDb::kDHL_CURRENT, true}, {ZaDb::kDHL_1015, false}, {ZaDb::kDHL_1014, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE("version " + std::to_string(int(row.version)));
    TestController ctrl = f.ctrl;
    ctrl.version = row.version;
    TestDwgFiler out;
    out.type = ZaDb::kCopyFiler;
    out.ctrl = &ctrl;
    vp->dwgOutFields(&out);
    ZaSmartPtr<ZaDbViewport> back = f.viewport();
    TestDwgFiler in;
    in.type = ZaDb::kCopyFiler;
    in.ctrl = &ctrl;
    in.bytes = out.bytes;
    back->dwgInFields(&in);
    EXPECT_EQ(in.pos, in.bytes.size());
    if (row.full) {
      EXPECT_EQ(filedFields(back.get()), filedFields(vp.get()));
      EXPECT_EQ(back->nonRectClipEntityId(), clip);
    } else if (row.version == ZaDb::kDHL_1015) {
      // R2000 has no grid major, shade-plot mode or lighting.
      EXPECT_EQ(back->circleSides(), 500);
      EXPECT_EQ(back->gridMajor(), 5);
      EXPECT_EQ(back->shadePlot(), ZaDbViewport::kAsDisplayed);
      EXPECT_TRUE(back->isLayerFrozenInViewport(layer));
    } else {
      EXPECT_EQ(back->width(), 10.0);
      EXPECT_TRUE(implOf(back.get())->m_frozenLayers.isEmpty());
    }
  }
  TestController pre2007 = f.ctrl;
  pre2007.version = ZaDb::kDHL_2100a;
  TestDwgFiler full, shorter;
  full.type = shorter.type = ZaDb::kCopyFiler;
  full.ctrl = &f.ctrl;
  shorter.ctrl = &pre2007;
  vp->dwgOutFields(&full);
  vp->dwgOutFields(&shorter);
  // Snap angle (8 bytes) and snap base (16) are missing; grid major (2)
  // and the lighting block are missing too for that code.
  EXPECT_LT(shorter.bytes.size() + 24, full.bytes.size());
}

// A damaged frozen-layer count cannot make the reader allocate beyond the
// bytes that remain.
TEST(ZaDbViewport, DwgDamagedLayerCount) {
  ViewportFixture f;
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  TestDwgFiler out;
  out.type = ZaDb::kCopyFiler;
  out.ctrl = &f.ctrl;
  vp->dwgOutFields(&out);
  ZaSmartPtr<ZaDbViewport> back = f.viewport();
  TestDwgFiler in;
  in.type = ZaDb::kCopyFiler;
  in.ctrl = &f.ctrl;
  in.bytes = out.bytes;
  // The count follows the 16-bit grid major that ends the drawing aids.
  std::vector<std::uint8_t> count = {0xFF, 0xFF, 0xFF, 0x7F};
  TestDwgFiler probe;
  probe.wrInt16(std::int16_t(implOf(vp.get())->m_gridMajor));
  probe.wrInt32(0);
  auto at = std::search(in.bytes.begin(), in.bytes.end(), probe.bytes.begin(), probe.bytes.end());
  ASSERT_NE(at, in.bytes.end());
  std::copy(count.begin(), count.end(), at + 2);
  EXPECT_THROW(back->dwgInFields(&in), ZaError);
}

// A viewport draws its rectangle on paper at z = 0 without fill; its
// extents are the rectangle at the centre's z; a transform moves the
// centre and scales the sizes, and one that collapses them is refused.
TEST(ZaDbViewport, FrameExtentsAndTransform) {
  ViewportFixture f;
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  vp->setCenterPoint(ZaGePoint3d(10, 5, 2));
  vp->setWidth(4);
  vp->setHeight(2);
  GiDrawRecorder rec;
  f.name(rec);
  rec.drawTop(vp.get());
  std::vector<std::string> lines = rec.geometryLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("polygon (8,4,0) (8,6,0) (12,6,0) (12,4,0)", 0), 0u) << lines[0];
  ZaGeExtents3d ext;
  ASSERT_EQ(vp->getGeomExtents(ext), eOk);
  EXPECT_EQ(ext.minPoint(), ZaGePoint3d(8, 4, 2));
  EXPECT_EQ(ext.maxPoint(), ZaGePoint3d(12, 6, 2));
  ASSERT_EQ(vp->transformBy(ZaGeMatrix3d::scaling(2.0)), eOk);
  EXPECT_EQ(vp->centerPoint(), ZaGePoint3d(20, 10, 4));
  EXPECT_EQ(vp->width(), 8.0);
  EXPECT_EQ(vp->transformBy(ZaGeMatrix3d::scaling(0.0)), eInvalidInput);
  EXPECT_EQ(vp->width(), 8.0);
  // Clipped by a live entity it draws no frame; an erased one brings it back.
  const ZaDbObjectId clip = f.viewport()->objectId();
  implOf(vp.get())->m_clipEntityId = clip;
  vp->setNonRectClipOn();
  const auto frames = [&] {
    GiDrawRecorder again;
    f.name(again);
    again.drawTop(vp.get());
    return again.geometryLines().size();
  };
  EXPECT_EQ(frames(), 0u);
  f.write<ZaDbViewport>(clip)->erase(true);
  EXPECT_EQ(frames(), 1u);
}

// The audit reports non-positive sizes and zero snap increments and, when
// fixing, sets sizes to 1 and the increment from its other component; a
// clip flag without a clip entity is cleared; without fixing nothing
// changes.
TEST(ZaDbViewport, AuditRepairs) {
  ViewportFixture f;
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  ZaDbViewportImpl* r = implOf(vp.get());
  r->m_width = 0;
  r->m_height = -2;
  r->m_snapIncrement = ZaGeVector2d(0, 2);
  r->setBit(ZaDbViewportImpl::kNonRectClip, true);
  ZaAuditInfo check;
  r->audit(&check);
  EXPECT_EQ(check.numErrors(), 4);
  EXPECT_EQ(r->m_height, -2.0);
  ZaAuditInfo fix;
  fix.setFixErrors(true);
  r->audit(&fix);
  EXPECT_EQ(fix.numFixes(), 4);
  EXPECT_EQ(r->m_width, 1.0);
  EXPECT_EQ(r->m_height, 1.0);
  EXPECT_EQ(r->m_snapIncrement, ZaGeVector2d(2, 2));
  EXPECT_FALSE(r->bit(ZaDbViewportImpl::kNonRectClip));
}

/// The view protocols registered on the viewport class for one test.
struct ViewPEFixture : ViewportFixture {
  ScopedRxClass<ZaAbstractViewPE> viewPE;
  ViewPEFixture() { zaDbRegisterViewportViewPE(); }
  ~ViewPEFixture() { zaDbUnregisterViewportViewPE(); }
  ZaSmartPtr<ZaDbAbstractViewportData> pe(const ZaDbViewport* vp) {
    return ZaDbAbstractViewportData::cast(vp->queryX(ZaAbstractViewPE::desc()));
  }
};

// setProps copies the drawing aids and lighting and nothing of the view;
// a source without the viewport protocol is refused.
TEST(ZaDbViewport, ViewProtocolSetPropsCopiesAidsOnly) {
  ViewPEFixture f;
  ZaSmartPtr<ZaDbViewport> src = f.viewport(), dst = f.viewport();
  ZaSmartPtr<ZaDbAbstractViewportData> pe = f.pe(src.get());
  ASSERT_TRUE(pe);
  pe->setUcsFollowModeOn(src.get(), true);
  pe->setUcsIconVisible(src.get(), false);
  pe->setCircleSides(src.get(), 500);
  pe->setSnapOn(src.get(), true);
  pe->setSnapAngle(src.get(), 0.5);
  pe->setSnapIncrement(src.get(), ZaGeVector2d(2, 3));
  pe->setSnapIsoPair(src.get(), 2);
  pe->setGridOn(src.get(), true);
  pe->setGridIncrement(src.get(), ZaGeVector2d(4, 5));
  pe->setGridMajor(src.get(), 7);
  pe->setBrightness(src.get(), 30);
  pe->setContrast(src.get(), 60);
  src->setViewHeight(50);
  dst->setViewHeight(8);
  pe->setProps(dst.get(), src.get());
  EXPECT_TRUE(pe->isUcsFollowModeOn(dst.get()));
  EXPECT_FALSE(pe->isUcsIconVisible(dst.get()));
  EXPECT_EQ(pe->circleSides(dst.get()), 500);
  EXPECT_TRUE(pe->isSnapOn(dst.get()));
  EXPECT_EQ(pe->snapAngle(dst.get()), 0.5);
  EXPECT_EQ(pe->snapIncrement(dst.get()), ZaGeVector2d(2, 3));
  EXPECT_EQ(pe->snapIsoPair(dst.get()), 2);
  EXPECT_TRUE(pe->isGridOn(dst.get()));
  EXPECT_EQ(pe->gridIncrement(dst.get()), ZaGeVector2d(4, 5));
  EXPECT_EQ(pe->gridMajor(dst.get()), 7);
  EXPECT_EQ(pe->brightness(dst.get()), 30.0);
  EXPECT_EQ(pe->contrast(dst.get()), 60.0);
  EXPECT_EQ(dst->viewHeight(), 8.0);
  ZaSmartPtr<ZaDbLayerTableRecord> layer(new ZaDbLayerTableRecord, kZaRxObjAttach);
  EXPECT_THROW(pe->setProps(dst.get(), layer.get()), ZaError_NotThatKindOfClass);
}

// setView fits the field height to the viewport's shape (20 x 10 into
// 100 x 100 stores 20; 10 x 20 stores 20; 10 x 0 into 200 x 100 stores 5)
// and reads back the target, direction, up vector and offset it wrote.
TEST(ZaDbViewport, ViewProtocolSetViewFitsTheField) {
  ViewPEFixture f;
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  ZaSmartPtr<ZaDbAbstractViewportData> pe = f.pe(vp.get());
  ASSERT_TRUE(pe);
  struct Row {
    double w, h, paperW, paperH, stored;
  };
  const Row rows[] = {{20, 10, 100, 100, 20}, {10, 20, 100, 100, 20}, {10, 0, 200, 100, 5}};
  const ZaGeVector3d dir = ZaGeVector3d(1, -1, 2).normal();
  const ZaGeVector3d up = dir.perpVector().rotateBy(0.4, dir);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.w) + " x " + std::to_string(row.h));
    vp->setWidth(row.paperW);
    vp->setHeight(row.paperH);
    pe->setView(vp.get(), ZaGePoint3d(3, 4, 5), dir, up, row.w, row.h, false, ZaGeVector2d(1.5, -2));
    EXPECT_NEAR(vp->viewHeight(), row.stored, 1e-12);
    EXPECT_TRUE(pe->target(vp.get()).isEqualTo(ZaGePoint3d(3, 4, 5), ZaGeTol(1e-9)));
    EXPECT_TRUE(pe->direction(vp.get()).isEqualTo(dir, ZaGeTol(1e-9)));
    EXPECT_TRUE(pe->upVector(vp.get()).isEqualTo(up, ZaGeTol(1e-9)));
    EXPECT_EQ(pe->viewOffset(vp.get()), ZaGeVector2d(1.5, -2));
    EXPECT_FALSE(pe->isPerspective(vp.get()));
  }
  EXPECT_NEAR(pe->fieldWidth(vp.get()), 10.0, 1e-12);
  EXPECT_ZA_ERROR(pe->setView(vp.get(), ZaGePoint3d::kOrigin, dir, up, 0, 0, false, ZaGeVector2d()), eInvalidInput);
}

// A zero direction reads as +Z, a zero paper height gives no field width,
// an empty frozen-layer list thaws every layer, and an object that is no
// viewport is refused.
TEST(ZaDbViewport, ViewProtocolEdges) {
  ViewPEFixture f;
  ZaDbObjectId layer = f.layer();
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  ZaSmartPtr<ZaDbAbstractViewportData> pe = f.pe(vp.get());
  ASSERT_TRUE(pe);
  vp->setViewDirection(ZaGeVector3d(0, 0, 0));
  EXPECT_EQ(pe->direction(vp.get()), ZaGeVector3d::kZAxis);
  EXPECT_EQ(pe->fieldWidth(vp.get()), 0.0);
  ZaArray<ZaDbStub*> layers;
  layers.append(layer);
  pe->setFrozenLayers(vp.get(), layers);
  EXPECT_TRUE(vp->isLayerFrozenInViewport(layer));
  pe->setFrozenLayers(vp.get(), ZaArray<ZaDbStub*>());
  EXPECT_FALSE(vp->isLayerFrozenInViewport(layer));
  ZaSmartPtr<ZaDbLayerTableRecord> other(new ZaDbLayerTableRecord, kZaRxObjAttach);
  EXPECT_THROW(pe->lensLength(other.get()), ZaError_NotThatKindOfClass);
  // No annotation scale: none for the viewport and for a null object.
  EXPECT_EQ(pe->annotationScale(vp.get()), nullptr);
  EXPECT_EQ(pe->annotationScale(nullptr), nullptr);
  EXPECT_THROW(pe->annotationScale(other.get()), ZaError_NotThatKindOfClass);
}

// The orthographic form answers true and leaves the view type for orthoUcs;
// a viewport that keeps no UCS of its own answers none; a database
// argument that is no database is refused before anything changes.
TEST(ZaDbViewport, ViewProtocolOrthographicUcs) {
  ViewPEFixture f;
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  ZaSmartPtr<ZaDbAbstractViewportData> pe = f.pe(vp.get());
  ASSERT_TRUE(pe);
  f.db->setUCSBASEORG(ZaDb::kBackView, ZaGePoint3d(0, 1, 0));
  EXPECT_TRUE(pe->setUcs(vp.get(), ZaDb::kBackView, nullptr));
  EXPECT_EQ(pe->orthoUcs(vp.get(), nullptr), ZaDb::kBackView);
  ZaGePoint3d origin;
  ZaGeVector3d x, y;
  pe->getUcs(vp.get(), origin, x, y);
  EXPECT_EQ(origin, ZaGePoint3d(0, 1, 0));
  EXPECT_TRUE(x.isEqualTo(ZaGeVector3d(-1, 0, 0)));
  EXPECT_TRUE(y.isEqualTo(ZaGeVector3d(0, 0, 1)));
  ZaSmartPtr<ZaDbLayerTableRecord> other(new ZaDbLayerTableRecord, kZaRxObjAttach);
  EXPECT_THROW(pe->setUcs(vp.get(), ZaDb::kTopView, other.get()), ZaError_NotThatKindOfClass);
  EXPECT_EQ(pe->orthoUcs(vp.get(), nullptr), ZaDb::kBackView);
  vp->setUcsPerViewport(false);
  EXPECT_EQ(pe->orthoUcs(vp.get(), nullptr), ZaDb::kNonOrthoView);
}

// The sun joins the viewport's database owned by the viewport; a viewport
// outside a database and a sun already in one are refused and keep what
// they had; through the protocol an object that is no sun sets none; a
// replaced sun leaves the drawing.
TEST(ZaDbViewport, SunJoinsTheDatabaseOwnedByTheViewport) {
  ViewPEFixture f;
  ScopedRxClass<ZaDbSun> sunClass;
  ZaSmartPtr<ZaDbViewport> loose(new ZaDbViewport, kZaRxObjAttach);
  ZaSmartPtr<ZaDbSun> sun(new ZaDbSun, kZaRxObjAttach);
  EXPECT_ZA_ERROR(loose->setSun(sun.get()), eNoDatabase);
  EXPECT_FALSE(sun->isDBRO());

  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  ZaSmartPtr<ZaDbAbstractViewportData> pe = f.pe(vp.get());
  ASSERT_TRUE(pe);
  const ZaDbObjectId id = pe->setSun(vp.get(), sun.get());
  EXPECT_FALSE(id.isNull());
  EXPECT_EQ(vp->sunId(), id);
  EXPECT_EQ(ZaDbObjectId(pe->sunId(vp.get())), id);
  EXPECT_EQ(sun->objectId(), id);
  EXPECT_EQ(sun->ownerId(), vp->objectId());
  EXPECT_ZA_ERROR(vp->setSun(sun.get()), eAlreadyInDb);
  EXPECT_EQ(vp->sunId(), id);
  sun.release();
  ZaSmartPtr<ZaDbSun> second(new ZaDbSun, kZaRxObjAttach);
  const ZaDbObjectId secondId = vp->setSun(second.get());
  second.release();
  EXPECT_TRUE(id.isErased());
  EXPECT_FALSE(secondId.isErased());
  ZaSmartPtr<ZaDbLayerTableRecord> other(new ZaDbLayerTableRecord, kZaRxObjAttach);
  EXPECT_EQ(pe->setSun(vp.get(), other.get()), nullptr);
  EXPECT_TRUE(vp->sunId().isNull());
  EXPECT_TRUE(secondId.isErased());
}

// Each per-bit accessor of the record reads and writes its own bit of the
// status word (the bits of DXF group 90) and no other.
TEST(ZaDbViewport, RecordStatusBitAccessors) {
  using R = ZaDbViewportImpl;
  struct Row {
    bool (R::*get)() const;
    void (R::*set)(bool);
    std::uint32_t mask;
  };
  const Row rows[] = {
      {&R::getPerspective, &R::setPerspective, 0x1},   {&R::getFrontClip, &R::setFrontClip, 0x2},
      {&R::getBackClip, &R::setBackClip, 0x4},         {&R::getUcsFollow, &R::setUcsFollow, 0x8},
      {&R::getUcsIcon, &R::setUcsIcon, 0x20},          {&R::isUcsAtOrigin, &R::setUcsAtOrigin, 0x40},
      {&R::isFastZoom, &R::setFastZoom, 0x80},         {&R::isSnapOn, &R::setSnapOn, 0x100},
      {&R::isGridOn, &R::setGridOn, 0x200},            {&R::isSnapStyleIso, &R::setSnapStyleIso, 0x400},
      {&R::isHiddenInPlot, &R::setHiddenInPlot, 0x800}, {&R::getZoomLocking, &R::setZoomLocking, 0x4000},
      {&R::getAlways, &R::setAlways, 0x8000},          {&R::isNonRectClip, &R::setNonRectClip, 0x10000},
      {&R::isOff, &R::setOff, 0x20000},
  };
  ZaDbViewportImpl r;
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    r.m_status = 0;
    (r.*row.set)(true);
    EXPECT_EQ(r.m_status, row.mask);
    EXPECT_TRUE((r.*row.get)());
    r.m_status = ~0u;
    (r.*row.set)(false);
    EXPECT_EQ(r.m_status, ~row.mask);
    EXPECT_FALSE((r.*row.get)());
  }
  // The front clip at the eye is bit 0x10 inverted.
  r.m_status = 0;
  EXPECT_TRUE(r.getFrontClipAtEye());
  r.setFrontClipAtEye(false);
  EXPECT_EQ(r.m_status, 0x10u);
}

/// Viewport traits that log what they are given, in order.
class LoggingViewportTraits : public GiNeutralTraitsOf<ZaGiViewportTraits> {
 public:
  std::vector<std::string> log;
  std::vector<ZaDbStub*> ids;
  void note(const char* what, ZaDbStub* id = nullptr) {
    log.push_back(what);
    if (id) ids.push_back(id);
  }
  void setVisualStyle(ZaDbStub* id) override { note("style", id); }
  void addLight(ZaDbStub* id) override { note("light", id); }
  bool isDefaultLightingOn() const override { return false; }
  void setDefaultLightingOn(bool on) override { note(on ? "lighting on" : "lighting off"); }
  DefaultLightingType defaultLightingType() const override { return DefaultLightingType(0); }
  void setDefaultLightingType(DefaultLightingType type) override { note(("type " + std::to_string(int(type))).c_str()); }
  ZaGeVector3d userDefinedLightDirection() const override { return {}; }
  void setUserDefinedLightDirection(const ZaGeVector3d&) override {}
  double defaultLightingIntensity() const override { return 1; }
  void setDefaultLightingIntensity(double) override {}
  ZaCmEntityColor defaultLightingColor() const override { return {}; }
  void setDefaultLightingColor(const ZaCmEntityColor&) override {}
  void defaultLightingShadowParameters(ZaGiShadowParameters&) const override {}
  void setDefaultLightingShadowParameters(const ZaGiShadowParameters&) override {}
  void setAmbientLightColor(const ZaCmEntityColor&) override { note("ambient"); }
  ZaCmEntityColor ambientLightColor() const override { return {}; }
  void setContrast(double c) override { note(("contrast " + std::to_string(int(c))).c_str()); }
  double contrast() const override { return 0; }
  void setBrightness(double b) override { note(("brightness " + std::to_string(int(b))).c_str()); }
  double brightness() const override { return 0; }
  void setBackground(ZaDbStub* id) override { note("background", id); }
  ZaDbStub* background() const override { return nullptr; }
  void setRenderEnvironment(ZaDbStub* id) override { note("environment", id); }
  ZaDbStub* renderEnvironment() const override { return nullptr; }
  void setRenderSettings(ZaDbStub* id) override { note("render settings", id); }
  ZaDbStub* renderSettings() const override { return nullptr; }
  void setToneOperatorParameters(const ZaGiToneOperatorParameters&) override { note("tone"); }
  void toneOperatorParameters(ZaGiToneOperatorParameters&) const override {}
};

// Catches lighting handed in another order or with null ids, a lighting
// type sent while default lighting is off, a shade plot that is no render
// settings object taken as one, and traits of another kind written to.
TEST(ZaDbViewport, ViewportTraitsGetTheLighting) {
  ViewportFixture f;
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  const ZaDbObjectId style = f.layer(), sun = f.layer(), background = f.layer();
  ZaDbViewportImpl* r = implOf(vp.get());
  r->m_visualStyleId = style;
  r->m_sunId = sun;
  r->m_backgroundId = background;
  r->m_defaultLightingType = 2;
  vp->setBrightness(30);
  vp->setContrast(60);
  using Log = std::vector<std::string>;
  {
    LoggingViewportTraits traits;
    vp->setAttributes(&traits);
    EXPECT_EQ(traits.log, (Log{"style", "light", "background", "lighting on", "type 2", "ambient", "brightness 30",
                               "contrast 60", "tone"}));
    EXPECT_EQ(traits.ids, (std::vector<ZaDbStub*>{style, sun, background}));
  }
  r->m_visualStyleId = r->m_sunId = r->m_backgroundId = ZaDbObjectId();
  vp->setDefaultLightingOn(false);
  vp->setShadePlot(ZaDbViewport::kRenderPreset, f.layer());
  {
    LoggingViewportTraits traits;
    vp->setAttributes(&traits);
    EXPECT_EQ(traits.log, (Log{"lighting off", "ambient", "brightness 30", "contrast 60", "tone"}));
  }
  GiNeutralTraits plain;
  EXPECT_EQ(vp->setAttributes(&plain), ZaDbEntity().setAttributes(&plain));
}

/// The codes of a chain in order.
std::vector<int> chainCodes(const ZaResBuf* rb) {
  std::vector<int> codes;
  for (; rb; rb = rb->next().get()) codes.push_back(rb->restype());
  return codes;
}

/// The chain of the record's 1000 "MVIEW" item and after, or null.
const ZaResBuf* mviewOf(const ZaResBuf* rb) {
  for (; rb; rb = rb->next().get())
    if (rb->restype() == 1000 && rb->getString() == ZaString(L"MVIEW")) return rb;
  return nullptr;
}

// Queries of "ACAD" in any case, or of every application, show an MVIEW
// record built from the fields even with nothing stored: 1001, 1000, 1002,
// 1070, two 1010, seven 1040, eight 1070, seven 1040, 1070, 1002, the
// layers, 1002, 1002. Another application shows only its own data.
TEST(ZaDbViewport, MviewRecordOnQuery) {
  ViewportFixture f;
  f.db->addRegApp(L"ACAD");
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  ZaSmartPtr<ZaResBuf> all = vp->xData();
  ZaSmartPtr<ZaResBuf> acad = vp->xData(L"acad");
  ASSERT_TRUE(all);
  ASSERT_TRUE(acad);
  std::vector<int> expected = {1001, 1000, 1002, 1070, 1010, 1010};
  expected.insert(expected.end(), 7, 1040);
  expected.insert(expected.end(), 8, 1070);
  expected.insert(expected.end(), 7, 1040);
  expected.insert(expected.end(), {1070, 1002, 1002, 1002});
  EXPECT_EQ(chainCodes(acad.get()), expected);
  EXPECT_EQ(chainCodes(all.get()), expected);
  EXPECT_FALSE(vp->xData(L"OTHER"));
}

// The result-buffer filer always hears of extended data and gets the
// MVIEW record with the frozen layer by name; a file filer hears only of
// what is stored. Writing a chain stops at the first item of a kind it
// cannot write, and leaves out a layer item that names no layer.
TEST(ZaDbViewport, MviewRecordThroughTheResultBufferFiler) {
  ViewportFixture f;
  f.db->addRegApp(L"ACAD");
  const ZaDbObjectId layer = f.layer();
  f.write<ZaDbLayerTableRecord>(layer)->setName(L"Walls");
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  vp->freezeLayersInViewport(ids({layer}));
  ZaDbViewportImpl* r = implOf(vp.get());
  EXPECT_TRUE(r->hasXData(ZaDb::kDHL_1015, ZaDb::kBagFiler));
  EXPECT_FALSE(r->hasXData(ZaDb::kDHL_1015, ZaDb::kFileFiler));
  TestDxfFiler bag;
  bag.ctrl = &f.ctrl;
  bag.type = ZaDb::kBagFiler;
  r->dxfOutXData(&bag);
  ZaSmartPtr<ZaResBuf> record = r->getZevuMviewXdata(false);
  ASSERT_EQ(bag.items.size(), chainCodes(record.get()).size());
  EXPECT_EQ(bag.codes(), chainCodes(record.get()));
  EXPECT_EQ(bag.items[0]->getString(), ZaString(L"ACAD"));
  const auto walls = std::find_if(bag.items.begin(), bag.items.end(), [](const auto& rb) { return rb->restype() == 1003; });
  ASSERT_NE(walls, bag.items.end());
  EXPECT_EQ((*walls)->getString(), ZaString(L"Walls"));

  ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(1000);
  chain->setString(L"kept");
  ZaSmartPtr<ZaResBuf> dangling = ZaResBuf::newRb(1003);
  dangling->setHandle(ZaDbHandle(0xFFFFF));
  ZaSmartPtr<ZaResBuf> id = ZaResBuf::newRb(330);
  ZaSmartPtr<ZaResBuf> after = ZaResBuf::newRb(1000);
  after->setString(L"not reached");
  chain->setNext(dangling.get());
  dangling->setNext(id.get());
  id->setNext(after.get());
  TestDxfFiler out;
  out.ctrl = &f.ctrl;
  ZaDbViewportImpl::dxfOutXdataResBuf(&out, chain.get());
  EXPECT_EQ(out.codes(), (std::vector<int>{1000}));
}

/// Saves for older versions also keep round-trip sections in an xrecord.
struct MviewFixture : ViewportFixture {
  ScopedRxClass<ZaDbDictionary> dictionaryClass;
  ScopedRxClass<ZaDbXrecord> xrecordClass;
};

// The record carries the view both ways: decomposing for R12 stores it in
// the "ACAD" data; loading it into another viewport through the setters
// restores the fields and removes it; setting it as extended data applies
// it (frozen layers by handle) and stores only the rest.
TEST(ZaDbViewport, MviewRecordBothWays) {
  MviewFixture f;
  f.db->addRegApp(L"ACAD");
  ZaDbObjectId layer = f.layer(), clip = f.layer();
  f.write<ZaDbLayerTableRecord>(layer)->setName(L"Walls");
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  fillViewport(vp.get(), layer, clip);
  vp->setSnapOn();
  implOf(vp.get())->decomposeForSave(vp.get(), ZaDb::kDwg, ZaDb::kDHL_1009);
  ZaSmartPtr<ZaResBuf> stored = implOf(vp.get())->ZaDbEntityImpl::xData(L"ACAD", false);
  ASSERT_TRUE(mviewOf(stored.get()));

  ZaSmartPtr<ZaDbViewport> loaded = f.viewport();
  loaded->setWidth(10);
  loaded->setHeight(7.5);
  implOf(loaded.get())->ZaDbEntityImpl::setXData(stored.get(), false, 16383, false, false);
  implOf(loaded.get())->composeForLoad(loaded.get(), ZaDb::kDwg, ZaDb::kDHL_1009);
  EXPECT_FALSE(mviewOf(implOf(loaded.get())->ZaDbEntityImpl::xData(L"ACAD", false).get()));
  EXPECT_EQ(loaded->viewTarget(), vp->viewTarget());
  EXPECT_EQ(loaded->viewHeight(), 15.0);
  EXPECT_EQ(loaded->viewCenter(), ZaGePoint2d(3, 4));
  EXPECT_EQ(loaded->snapIncrement(), ZaGeVector2d(2, 3));
  EXPECT_TRUE(loaded->isSnapOn());
  EXPECT_TRUE(loaded->hiddenLinesRemoved());

  ZaSmartPtr<ZaDbViewport> set = f.viewport();
  ZaSmartPtr<ZaResBuf> byHandle = implOf(vp.get())->getZevuMviewXdata(true);
  implOf(set.get())->setXData(byHandle.get(), true, 16383, false, true);
  EXPECT_TRUE(set->isLayerFrozenInViewport(layer));
  EXPECT_EQ(set->twistAngle(), 0.25);
  EXPECT_FALSE(mviewOf(implOf(set.get())->ZaDbEntityImpl::xData(ZaString(), false).get()));
}

// A save for R2000 keeps what the version has no field for in the
// round-trip xrecord; the load takes it back and removes the xrecord and
// the then empty extension dictionary.
TEST(ZaDbViewport, RoundTripSectionsThroughSaveAndLoad) {
  MviewFixture f;
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  ASSERT_EQ(vp->setShadePlot(ZaDbViewport::kHidden), eOk);
  vp->setBrightness(40);
  implOf(vp.get())->decomposeForSave(vp.get(), ZaDb::kDwg, ZaDb::kDHL_1015);
  ASSERT_FALSE(vp->extensionDictionary().isNull());
  ASSERT_EQ(vp->setShadePlot(ZaDbViewport::kAsDisplayed), eOk);
  vp->setBrightness(0);
  implOf(vp.get())->composeForLoad(vp.get(), ZaDb::kDwg, ZaDb::kDHL_1015);
  EXPECT_EQ(vp->shadePlot(), ZaDbViewport::kHidden);
  EXPECT_EQ(vp->brightness(), 40.0);
  EXPECT_TRUE(vp->extensionDictionary().isNull());
}

// A record cut short is dropped with everything after it; values read
// before the fault stay; a zero snap increment leaves the old one.
TEST(ZaDbViewport, MviewMalformedRecord) {
  ViewportFixture f;
  f.db->addRegApp(L"ACAD");
  ZaSmartPtr<ZaDbViewport> source = f.viewport();
  source->setViewTarget(ZaGePoint3d(7, 8, 9));
  ZaSmartPtr<ZaResBuf> chain = implOf(source.get())->getZevuMviewXdata(false);
  // Cut after the seven reals of the view: the flags are missing.
  ZaSmartPtr<ZaResBuf> rb = chain;
  for (int i = 0; i < 12; ++i) rb = rb->next();
  rb->setNext(nullptr);
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  vp->setSnapIncrement(ZaGeVector2d(4, 4));
  implOf(vp.get())->setXData(chain.get(), false, 16383, false, true);
  EXPECT_FALSE(mviewOf(implOf(vp.get())->ZaDbEntityImpl::xData(ZaString(), false).get()));

  ZaSmartPtr<ZaResBuf> full = implOf(source.get())->getZevuMviewXdata(false);
  ZaSmartPtr<ZaResBuf> snapX = full;
  for (int i = 0; i < 25; ++i) snapX = snapX->next();
  ASSERT_EQ(snapX->restype(), 1040);
  snapX->setDouble(0.0);
  implOf(vp.get())->setXData(full.get(), false, 16383, false, true);
  EXPECT_EQ(vp->viewTarget(), ZaGePoint3d(7, 8, 9));
  EXPECT_EQ(vp->snapIncrement(), ZaGeVector2d(4, 4));
}

// Switching on marks a viewport its layout does not list yet; switching
// twice changes nothing; defaults follow the measurement; a copy under a
// non-uniform scale is refused; updateDisplay is not offered.
TEST(ZaDbViewport, OnOffDefaultsAndCopies) {
  ViewportFixture f;
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  vp->setOff();
  EXPECT_FALSE(vp->isOn());
  vp->setOff();
  vp->setOn();
  // On, but not on a sheet until a layout lists it.
  EXPECT_FALSE(implOf(vp.get())->isOff());
  EXPECT_FALSE(vp->isOn());
  EXPECT_TRUE(implOf(vp.get())->m_pendingAddToLayout);
  ZaDbDatabaseImpl::getImpl(f.db.get())->setMEASUREMENT(ZaDb::kMetric);
  vp->setDatabaseDefaults(f.db.get());
  EXPECT_EQ(vp->snapIncrement(), ZaGeVector2d(10, 10));
  EXPECT_EQ(vp->gridIncrement(), ZaGeVector2d(10, 10));
  ZaSmartPtr<ZaDbViewport> loose(new ZaDbViewport, kZaRxObjAttach);
  EXPECT_ZA_ERROR(loose->setDatabaseDefaults(nullptr), eNoDatabase);
  ZaSmartPtr<ZaDbEntity> copy;
  EXPECT_EQ(vp->getTransformedCopy(ZaGeMatrix3d::scaling(ZaGeScale3d(1, 2, 1)), copy), eCannotScaleNonUniformly);
  EXPECT_ZA_ERROR(vp->updateDisplay(), eNotImplementedYet);
}

// Catches a refit that moves the model under the paper (each model point
// must keep its paper position), a sheet not set to the clip's extents,
// and a clip entity left without (or keeping) the viewport as reactor.
TEST(ZaDbViewport, ClipEntityRefitsTheViewport) {
  ViewPEFixture f;
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  vp->setCenterPoint(ZaGePoint3d(5, 5, 0));
  vp->setWidth(10);
  vp->setHeight(10);
  vp->setViewHeight(20);
  vp->setViewCenter(ZaGePoint2d(1, 2));
  const ZaGeMatrix3d before = vp->msWcsToPsWcs();
  ZaSmartPtr<ZaDbViewport> clip = f.viewport();
  clip->setCenterPoint(ZaGePoint3d(15, 5, 0));
  clip->setWidth(20);
  clip->setHeight(10);
  const ZaDbObjectId clipId = clip->objectId();
  clip = nullptr;
  vp->setNonRectClipEntityId(clipId);
  EXPECT_EQ(vp->centerPoint(), ZaGePoint3d(15, 5, 0));
  EXPECT_EQ(vp->width(), 20.0);
  EXPECT_EQ(vp->height(), 10.0);
  const ZaGeMatrix3d after = vp->msWcsToPsWcs();
  for (const ZaGePoint3d& p : {ZaGePoint3d(0, 0, 0), ZaGePoint3d(7, -3, 0), ZaGePoint3d(-12, 9, 0)}) {
    SCOPED_TRACE(p.x);
    EXPECT_TRUE((before * p).isEqualTo(after * p, ZaGeTol(1e-9)));
  }
  EXPECT_TRUE(f.read<ZaDbViewport>(clipId)->hasPersistentReactor(vp->objectId()));
  // Changes of the clip entity reach the viewport: a new size refits it,
  // erasing it erases the viewport.
  const ZaDbObjectId vpId = vp->objectId();
  vp = nullptr;
  f.write<ZaDbViewport>(clipId)->setWidth(30);
  EXPECT_EQ(f.read<ZaDbViewport>(vpId)->width(), 30.0);
  f.write<ZaDbViewport>(clipId)->erase(true);
  EXPECT_TRUE(vpId.isErased());
  clipId.safeOpenObject(ZaDb::kForWrite, true)->erase(false);
  EXPECT_FALSE(vpId.isErased());
  vp = f.write<ZaDbViewport>(vpId);
  vp->setNonRectClipEntityId(ZaDbObjectId());
  EXPECT_FALSE(f.read<ZaDbViewport>(clipId)->hasPersistentReactor(vp->objectId()));
}

struct ViewAssociationFixture : ViewportFixture {
  ScopedRxClass<ZaDbDictionary> dictionaryClass;
  ScopedRxClass<ZaDbXrecord> xrecordClass;
  ScopedRxClass<ZaDbAbstractViewTableRecord> abstractViewClass;
  ScopedRxClass<ZaDbViewTableRecord> viewClass;
  ZaDbObjectId newView() {
    ZaSmartPtr<ZaDbViewTableRecord> view(new ZaDbViewTableRecord, kZaRxObjAttach);
    return db->addZaDbObject(view.get());
  }
  /// The group codes of the association xrecord.
  std::vector<int> codes(const ZaDbViewport* vp) {
    std::vector<int> out;
    ZaSmartPtr<ZaDbObject> dictObj = vp->extensionDictionary().safeOpenObject();
    ZaSmartPtr<ZaDbObject> recObj = ZaDbDictionary::cast(dictObj.get())->getAt(L"ASDK_XREC_VIEWS").safeOpenObject();
    for (ZaSmartPtr<ZaResBuf> rb = ZaDbXrecord::cast(recObj.get())->rbChain(db.get()); rb; rb = rb->next())
      out.push_back(rb->restype());
    return out;
  }
};

// Catches a getter that fails (or a remover that writes) without any
// association, a model view group kept twice or not last, the sheet view
// taken from inside the model view group, items out of place, and the
// handle words not in reversed byte order.
TEST(ZaDbViewport, ViewAssociations) {
  ViewAssociationFixture f;
  ZaSmartPtr<ZaDbViewport> vp = f.viewport();
  EXPECT_TRUE(vp->getModelView().isNull());
  EXPECT_TRUE(vp->getSheetView().isNull());
  vp->removeLabelBlock();
  EXPECT_TRUE(vp->extensionDictionary().isNull());
  EXPECT_EQ(vp->syncModelView(), eNoViewAssociation);

  const ZaDbObjectId model = f.newView(), sheet = f.newView();
  vp->setModelView(ZaDbXrefObjectId(model));
  vp->setModelView(ZaDbXrefObjectId(model));
  EXPECT_EQ(f.codes(vp.get()), (std::vector<int>{290, 291, 292, 102, 330, 90, 91, 102}));
  EXPECT_EQ(vp->getModelView().id(), model);
  EXPECT_FALSE(vp->getModelView().isXref());
  EXPECT_TRUE(vp->getSheetView().isNull());
  vp->setSheetView(sheet);
  EXPECT_EQ(vp->getSheetView(), sheet);
  const ZaDbObjectId label = f.db->append(f.db->paperSpaceId(), new ZaDbBlockReference);
  vp->setLabelBlock(label);
  EXPECT_EQ(f.codes(vp.get()), (std::vector<int>{290, 291, 292, 330, 331, 102, 330, 90, 91, 102}));
  EXPECT_EQ(vp->getLabelBlock(), label);
  try {
    vp->setSheetView(label);
    ADD_FAILURE() << "a block reference was taken for a view";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eInvalidObjectId);
  }
  vp->removeModelView();
  EXPECT_TRUE(vp->getModelView().isNull());
  EXPECT_EQ(vp->syncModelView(), eNoViewAssociation);
  EXPECT_EQ(vp->getSheetView(), sheet);
  vp->removeSheetView();
  EXPECT_EQ(f.codes(vp.get()), (std::vector<int>{290, 291, 292, 331}));

  // Handle 0x1A reversed byte for byte: low word 0, high word 0x1A000000.
  ZaSmartPtr<ZaResBuf> group = ZaDbXrefObjectId(model, ZaDbHandle(0x1A)).serializeToResbuf();
  EXPECT_EQ(group->next()->next()->getInt32(), 0);
  EXPECT_EQ(group->next()->next()->next()->getInt32(), 0x1A000000);
  ZaDbXrefObjectId back;
  back.serializeFromResbuf(group.get(), f.db.get());
  EXPECT_EQ(std::uint64_t(back.xrefHandle()), 0x1Au);
  EXPECT_TRUE(back.isXref());
}

}  // namespace zatest_ZaDbViewportTest

namespace zatest_ZaDbViewportTest {

ZaSmartPtr<ZaResBuf> item(int code, std::int32_t value) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  rb->setInt32(value);
  return rb;
}

ZaSmartPtr<ZaResBuf> brace(const wchar_t* text) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(102);
  rb->setString(text);
  return rb;
}

// The handle's words are those of its bytes reversed: 0x1122334455667788
// gives 0x44332211 (90) and 0x88776655 (91). A top byte of 0x80 or more
// survives the round trip.
TEST(ZaDbXrefObjectId, HandleWordsAndRoundTrip) {
  ViewportFixture f;
  const struct {
    std::uint64_t handle;
    std::uint32_t low, high;
  } rows[] = {{0x1122334455667788u, 0x44332211u, 0x88776655u},
              {0x80000000000000FFu, 0x00000080u, 0xFF000000u},
              {0xFEDCBA9876543210u, 0x98BADCFEu, 0x10325476u}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.handle);
    ZaSmartPtr<ZaResBuf> group = ZaDbXrefObjectId(ZaDbObjectId(), ZaDbHandle(row.handle)).serializeToResbuf();
    EXPECT_EQ(std::uint32_t(group->next()->next()->getInt32()), row.low);
    EXPECT_EQ(std::uint32_t(group->next()->next()->next()->getInt32()), row.high);
    ZaDbXrefObjectId back;
    EXPECT_TRUE(back.serializeFromResbuf(group.get(), f.db.get()).isNull());
    EXPECT_EQ(std::uint64_t(back.xrefHandle()), row.handle);
  }
}

// Malformed groups: another group code or brace string throws, a group
// without its closing brace is not read; the value stays as it was.
// The seek finds a group inside a longer chain.
TEST(ZaDbXrefObjectId, MalformedGroupsAndSeek) {
  ViewportFixture f;
  const ZaDbXrefObjectId before(ZaDbObjectId(), ZaDbHandle(0x42));
  for (int bad : {40, 1000}) {
    ZaSmartPtr<ZaResBuf> group = before.serializeToResbuf();
    ZaSmartPtr<ZaResBuf> odd = ZaResBuf::newRb(bad);
    if (bad == 40) odd->setDouble(1.0);
    else odd->setString(L"x");
    odd->setNext(group->next().get());
    group->setNext(odd.get());
    ZaDbXrefObjectId value(ZaDbObjectId(), ZaDbHandle(7));
    EXPECT_THROW(value.serializeFromResbuf(group.get(), f.db.get()), ZaError);
    EXPECT_EQ(std::uint64_t(value.xrefHandle()), 7u);
  }
  ZaSmartPtr<ZaResBuf> wrong = brace(ZaDbFileLiterals::kXrefObjectIdOpen);
  wrong->setNext(brace(L"{OTHER").get());
  ZaDbXrefObjectId value(ZaDbObjectId(), ZaDbHandle(7));
  EXPECT_THROW(value.serializeFromResbuf(wrong.get(), f.db.get()), ZaError);
  ZaSmartPtr<ZaResBuf> open = brace(ZaDbFileLiterals::kXrefObjectIdOpen);
  open->setNext(item(90, 1).get());
  EXPECT_TRUE(value.serializeFromResbuf(open.get(), f.db.get()).isNull());
  EXPECT_EQ(std::uint64_t(value.xrefHandle()), 7u);

  ZaSmartPtr<ZaResBuf> chain = brace(L"{OTHER");
  ZaSmartPtr<ZaResBuf> group = before.serializeToResbuf();
  chain->setNext(group.get());
  ZaSmartPtr<ZaResBuf> cursor = chain, end;
  ZaDbXrefObjectId::seekToResbuf(cursor, end);
  EXPECT_EQ(cursor.get(), group.get());
  ASSERT_TRUE(end);
  EXPECT_EQ(end->getString(), ZaString(L"}"));
  ZaSmartPtr<ZaResBuf> none = brace(L"}"), noEnd;
  ZaDbXrefObjectId::seekToResbuf(none, noEnd);
  EXPECT_TRUE(none.isNull());
}

}  // namespace zatest_ZaDbViewportTest
