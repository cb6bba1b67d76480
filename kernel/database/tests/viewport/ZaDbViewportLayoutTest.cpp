// Viewports on a paper layout: the layout's viewport and activity lists,
// numbers and statuses, the overall viewport, and what closing and erasing
// a viewport does to the layout, the UCS variables and the layers.
#include <gtest/gtest.h>

#include <utility>

#include "database/entity/ZaDbEntityContainer.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayouts.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/sysvars/ZaDbSysVarMappers.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "database/testsupport/ZaDbTestDatabase.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportRoundTrip.h"
#include "database/objects/ZaDbXrecord.h"
#include "geometry/basics/ZaGeContext.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbViewportLayoutTest {
using namespace zatest_sysvar_support;

/// A new drawing switched to its paper layout "Layout1".
struct PaperFixture {
  SysVarRuntime rt;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layoutClass;
  ScopedRxClass<ZaDbViewport> viewportClass;
  ScopedRxClass<ZaDbUCSTableRecord> ucsClass;
  ScopedRxClass<ZaDbUCSTable> ucsTableClass;
  ScopedEventSource events;
  ZaSmartPtr<ZaDbDatabase> db = rt.host.createDatabase(true);
  ZaDbObjectId layoutId = db->findLayoutNamed(L"Layout1");
  PaperFixture() {
    zaTestKeepErasedObjects(db.get());
    ZaSmartPtr<ZaResBuf> name = ZaResBuf::newRb(1);
    name->setString(L"Layout1");
    map_type_ZATLAYOUTID(db.get(), name.get(), 1);
    db->setSysVar(L"CTAB", name.get());
    madeBySwitch = layout()->overallVportId();
  }
  /// The overall viewport the switch made, handed out by the first add.
  ZaDbObjectId madeBySwitch;
  /// A viewport appended to the paper block and closed; the first is the
  /// overall viewport of the switch, given the same centre and size.
  ZaDbObjectId add(const ZaGePoint3d& centre = ZaGePoint3d(5, 5, 0)) {
    ZaSmartPtr<ZaDbViewport> vp;
    if (!madeBySwitch.isNull()) vp = open(madeBySwitch, ZaDb::kForWrite);
    else vp = ZaSmartPtr<ZaDbViewport>(new ZaDbViewport, kZaRxObjAttach);
    vp->setCenterPoint(centre);
    vp->setWidth(4);
    vp->setHeight(3);
    if (!madeBySwitch.isNull()) return std::exchange(madeBySwitch, ZaDbObjectId());
    auto block = ZaDbBlockTableRecord::cast(db->paperSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return block->appendZaDbEntity(vp.get());
  }
  ZaSmartPtr<ZaDbLayout> layout(ZaDb::OpenMode mode = ZaDb::kForRead) {
    return ZaDbLayout::cast(layoutId.safeOpenObject(mode).get());
  }
  ZaDbLayoutImpl* lists() { return ZaDbLayoutImpl::getImpl(layout().get()); }
  static ZaSmartPtr<ZaDbViewport> open(const ZaDbObjectId& id, ZaDb::OpenMode mode = ZaDb::kForRead) {
    return ZaDbViewport::cast(id.safeOpenObject(mode, true).get());
  }
};

using Ids = std::vector<ZaDbObjectId>;

}  // namespace zatest_ZaDbViewportLayoutTest
namespace zatest_ZaDbViewportLayoutTest {

// Catches lists that are not rebuilt from the block, a last active viewport
// lost by the rebuild, a new viewport not joining (or not inheriting the
// UCS-follow mode of the last active floating viewport), and statuses that
// count switched-off viewports or ignore MAXACTVP.
TEST(ZaDbViewportLayout, ListsNumbersAndStatuses) {
  PaperFixture f;
  const ZaDbObjectId a = f.add(), b = f.add(), c = f.add();
  EXPECT_EQ(f.layout()->getViewportArray(), (Ids{a, b, c}));
  EXPECT_EQ(f.layout()->overallVportId(), a);
  {
    ZaDbLayoutImpl* d = f.lists();
    d->invalidateLists();
    d->m_activity.assign(1, c);
  }
  f.open(c, ZaDb::kForWrite)->setUcsFollowModeOn();
  EXPECT_EQ(f.layout()->activeViewportId(), c);
  EXPECT_EQ(f.lists()->m_activity, (Ids{c, a, b}));
  const ZaDbObjectId d = f.add();
  EXPECT_EQ(f.lists()->m_viewports, (Ids{a, b, c, d}));
  EXPECT_EQ(f.lists()->m_activity, (Ids{c, a, b, d}));
  EXPECT_TRUE(f.open(d)->isUcsFollowModeOn());
  EXPECT_FALSE(f.open(b)->isUcsFollowModeOn());

  ZaDbDatabaseImpl::getImpl(f.db.get())->setMAXACTVP(2);
  f.layout(ZaDb::kForWrite)->setActiveViewportId(a);
  f.layout(ZaDb::kForWrite)->setActiveViewportId(c);
  f.open(b, ZaDb::kForWrite)->setOff();
  // Activity [c, a, b, d]: b is off, so d is the third that is on.
  const struct {
    ZaDbObjectId id;
    int number, status;
    bool on;
  } rows[] = {{a, 1, 2, true}, {b, -1, 0, false}, {c, 3, 1, true}, {d, 4, -1, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    ZaSmartPtr<ZaDbViewport> vp = f.open(row.id);
    EXPECT_EQ(vp->number(), row.number);
    EXPECT_EQ(ZaDbViewportImpl::getImpl(vp.get())->statusField(), row.status);
    EXPECT_EQ(vp->isOn(), row.on);
  }
  // Switched off, the overall viewport keeps number 1.
  f.open(a, ZaDb::kForWrite)->setOff();
  EXPECT_EQ(f.open(a)->number(), 1);
}

// Catches activation of a viewport another layout owns, and a DXF rebuild
// that orders by block position instead of the stored numbers (0 last).
TEST(ZaDbViewportLayout, ActivationAndDxfOrder) {
  PaperFixture f;
  const ZaDbObjectId a = f.add(), b = f.add(), c = f.add();
  ZaSmartPtr<ZaDbViewport> foreign(new ZaDbViewport, kZaRxObjAttach);
  const ZaDbObjectId foreignId = ZaDbBlockTableRecord::cast(f.db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get())
                                     ->appendZaDbEntity(foreign.get());
  foreign = nullptr;
  EXPECT_ZA_ERROR(f.layout(ZaDb::kForWrite)->setActiveViewportId(foreignId), eInvalidInput);
  const std::pair<ZaDbObjectId, int> stored[] = {{a, 2}, {b, 0}, {c, 1}};
  for (const auto& [id, n] : stored) ZaDbViewportImpl::getImpl(f.open(id).get())->m_loadedNumber = std::int16_t(n);
  {
    ZaDbLayoutImpl* d = f.lists();
    d->invalidateLists();
    d->m_listsFromDxf = true;
  }
  EXPECT_EQ(f.layout()->getViewportArray(), (Ids{c, a, b}));
  EXPECT_TRUE(f.open(c)->isOn());
}

// Catches an overall viewport judged by the wrong tolerance (twist 1e-11
// is a plan view, 1e-9 is not), a repair of the wrong parts, floating
// viewports judged at all, and an erasable overall viewport of the active
// layout.
TEST(ZaDbViewportLayout, OverallViewportStaysAPlanView) {
  PaperFixture f;
  ZaSmartPtr<ZaDbViewport> loose(new ZaDbViewport, kZaRxObjAttach);
  loose->setTwistAngle(1.0);
  EXPECT_EQ(ZaDbViewportImpl::isOverallInvalid(loose.get()), 0);
  EXPECT_EQ(ZaDbViewportImpl::isOverallInvalid(nullptr), 0);
  const ZaDbObjectId overallId = f.add(), floatingId = f.add();
  ZaSmartPtr<ZaDbViewport> floating = f.open(floatingId, ZaDb::kForWrite);
  floating->setTwistAngle(1.0);
  EXPECT_EQ(ZaDbViewportImpl::isOverallInvalid(floating.get()), 0);
  ZaSmartPtr<ZaDbViewport> overall = f.open(overallId, ZaDb::kForWrite);
  struct Row {
    double twist;
    ZaGeVector3d direction;
    ZaDb::RenderMode mode;
    bool perspective;
    int bits;
  };
  const Row rows[] = {
      {1e-11, ZaGeVector3d(0, 0, 2), ZaDb::k2DOptimized, false, 0},
      {1e-9, ZaGeVector3d(0, 0, 1), ZaDb::k2DOptimized, false, 1},
      {0, ZaGeVector3d(0, 0, -1), ZaDb::kHiddenLine, false, 3},
      {0, ZaGeVector3d(0, 0, 1), ZaDb::k2DOptimized, true, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bits);
    overall->setTwistAngle(row.twist);
    overall->setViewDirection(row.direction);
    overall->setRenderMode(row.mode);
    if (row.perspective) overall->setPerspectiveOn();
    else overall->setPerspectiveOff();
    EXPECT_EQ(ZaDbViewportImpl::isOverallInvalid(overall.get()), row.bits);
    ZaDbViewportImpl::fixOverallParams(overall.get(), row.bits);
    EXPECT_EQ(ZaDbViewportImpl::isOverallInvalid(overall.get()), 0);
  }
  EXPECT_EQ(overall->erase(true), eCannotBeErasedByCaller);
  EXPECT_FALSE(overall->isErased());
  EXPECT_EQ(floating->erase(true), eOk);
}

// Catches a UCS change of the active floating viewport that does not reach
// the model-space UCS, that re-aims a locked or non-following viewport, or
// that leaves a following one off the origin or off the UCS's Z axis.
TEST(ZaDbViewportLayout, ActiveViewportUcsReaimsFollowers) {
  PaperFixture f;
  f.add();
  const ZaDbObjectId active = f.add(), follower = f.add(), locked = f.add(), plain = f.add();
  for (ZaDbObjectId id : {active, follower, locked}) f.open(id, ZaDb::kForWrite)->setUcsFollowModeOn();
  f.open(locked, ZaDb::kForWrite)->setLocked();
  for (ZaDbObjectId id : {follower, locked, plain}) f.open(id, ZaDb::kForWrite)->setViewTarget(ZaGePoint3d(9, 9, 9));
  f.layout(ZaDb::kForWrite)->setActiveViewportId(active);
  const ZaGeVector3d x(0, 1, 0), y(0, 0, 1);  // UCS Z along +X
  f.open(active, ZaDb::kForWrite)->setUcs(ZaGePoint3d(1, 2, 3), x, y);
  EXPECT_EQ(f.db->getSysVar(L"UCSXDIR")->getPoint3d(), ZaGePoint3d(0, 1, 0));
  EXPECT_EQ(f.db->getSysVar(L"UCSORG")->getPoint3d(), ZaGePoint3d(1, 2, 3));
  for (ZaDbObjectId id : {active, follower}) {
    ZaSmartPtr<ZaDbViewport> vp = f.open(id);
    EXPECT_EQ(vp->viewTarget(), ZaGePoint3d::kOrigin);
    EXPECT_TRUE(vp->viewDirection().isCodirectionalTo(ZaGeVector3d::kXAxis));
  }
  for (ZaDbObjectId id : {locked, plain}) EXPECT_EQ(f.open(id)->viewTarget(), ZaGePoint3d(9, 9, 9));
}

// Catches layer overrides that outlive their erased viewport and a clip
// entity that does not follow
// the viewport's erase state at close.
TEST(ZaDbViewportLayout, ErasingCleansLayersAndClip) {
  PaperFixture f;
  f.add();
  const ZaDbObjectId vpId = f.add(), clipId = f.add(ZaGePoint3d(20, 20, 0));
  ZaDbObjectId layerId;
  {
    auto table = ZaDbSymbolTable::cast(f.db->getLayerTableId().safeOpenObject().get());
    layerId = table->getAt(L"0");
    auto layer = ZaDbLayerTableRecord::cast(layerId.safeOpenObject(ZaDb::kForWrite).get());
    ZaCmColor red;
    red.setColorIndex(1);
    layer->setColor(red, vpId);
    ASSERT_TRUE(layer->hasOverrides(vpId));
  }
  ZaDbViewportImpl::getImpl(f.open(vpId).get())->m_clipEntityId = clipId;
  f.open(vpId, ZaDb::kForWrite)->erase(true);
  auto layer = ZaDbLayerTableRecord::cast(layerId.safeOpenObject().get());
  EXPECT_FALSE(layer->hasOverrides(vpId));
  layer = nullptr;
  EXPECT_TRUE(clipId.isErased());
  vpId.safeOpenObject(ZaDb::kForWrite, true)->erase(false);
  EXPECT_FALSE(clipId.isErased());
}

/// The 102 markers of the viewport's round-trip xrecord, in order.
std::vector<std::string> roundTripSections(const ZaDbViewport* vp) {
  std::vector<std::string> out;
  auto dict = ZaDbDictionary::cast(vp->extensionDictionary().openObject().get());
  auto xr = dict ? ZaDbXrecord::cast(dict->getAt(L"ACAD_XREC_ROUNDTRIP", ZaDb::kForRead).get()) : nullptr;
  if (!xr) return out;
  for (ZaSmartPtr<ZaResBuf> rb = xr->rbChain(vp->database()); rb; rb = rb->next())
    if (rb->restype() == 102) out.push_back(narrow(rb->getString()));
  return out;
}

// Catches sections written for the wrong versions or in the wrong order,
// properties not restored by the load, a consumed xrecord left behind, and
// a lone "VIEW" section (no "UCS" before it) taken on load.
TEST(ZaDbViewportLayout, RoundTripSectionsForOlderVersions) {
  PaperFixture f;
  f.add();
  const ZaDbObjectId id = f.add(), clip = f.add(ZaGePoint3d(30, 30, 0));
  ZaSmartPtr<ZaDbViewport> vp = f.open(id, ZaDb::kForWrite);
  vp->setRenderMode(ZaDb::kHiddenLine);
  ZaDbViewportImpl::getImpl(vp.get())->m_clipEntityId = clip;
  vp->setLocked();
  vp->setShadePlot(ZaDbViewport::kHidden);
  vp->setGridAdaptive(true);
  vp->setBrightness(12);
  vp->setUcs(ZaGePoint3d(1, 2, 3), ZaGeVector3d(0, 1, 0), ZaGeVector3d(-1, 0, 0));
  zadbViewportRoundTripSave(vp.get(), ZaDb::kDwg, ZaDb::kDHL_1014);
  const std::vector<std::string> expected = {
      "UCS", "VIEW", "NONRECTVIEWCLIP", "NEWVIEWCONTROL", "SHADEPLOT", "GRIDDISPLAY", "GRIDMAJOR",
      "DEFAULTLIGHTING", "DEFAULTLIGHTINGTYPE", "BRIGHTNESS", "CONTRAST"};
  EXPECT_EQ(roundTripSections(vp.get()), expected);

  ZaDbViewportImpl* r = ZaDbViewportImpl::getImpl(vp.get());
  r->m_renderMode = 0, r->m_clipEntityId = ZaDbObjectId(), r->m_shadePlot = 0, r->m_brightness = 0;
  r->setBit(ZaDbViewportImpl::kZoomLocking | ZaDbViewportImpl::kGridAdaptive, false);
  r->m_ucsOrigin = ZaGePoint3d::kOrigin;
  r->m_ucsXAxis = r->m_ucsYAxis = ZaGeVector3d::kZAxis;
  zadbViewportRoundTripLoad(vp.get());
  EXPECT_EQ(vp->renderMode(), ZaDb::kHiddenLine);
  EXPECT_EQ(vp->nonRectClipEntityId(), clip);
  EXPECT_TRUE(vp->isNonRectClipOn());
  EXPECT_TRUE(vp->isLocked());
  EXPECT_EQ(vp->shadePlot(), ZaDbViewport::kHidden);
  EXPECT_TRUE(vp->isGridAdaptive());
  EXPECT_EQ(vp->brightness(), 12.0);
  EXPECT_EQ(r->m_ucsOrigin, ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(r->m_ucsXAxis, ZaGeVector3d(0, 1, 0));  // axes, not axis points off the origin
  EXPECT_EQ(r->m_ucsYAxis, ZaGeVector3d(-1, 0, 0));
  EXPECT_TRUE(vp->extensionDictionary().isNull() || vp->extensionDictionary().isErased());

  // AC1012 has no "UCS" section; its "VIEW" is not read back and stays.
  zadbViewportRoundTripSave(vp.get(), ZaDb::kDwg, ZaDb::kDHL_1012);
  zadbViewportRoundTripLoad(vp.get());
  EXPECT_EQ(roundTripSections(vp.get()), (std::vector<std::string>{"VIEW"}));
  // A DXF save of AC1015 keeps only what AC1015 lacks.
  ZaSmartPtr<ZaDbViewport> other = f.open(f.add(), ZaDb::kForWrite);
  zadbViewportRoundTripSave(other.get(), ZaDb::kDxf, ZaDb::kDHL_1015);
  EXPECT_EQ(roundTripSections(other.get()).front(), "GRIDDISPLAY");
}

// Catches a copy that shares the source's block, keeps the source's name,
// misses its tab order, or whose block does not name it as its layout.
TEST(ZaDbViewportLayout, LayoutCopiedWithItsBlock) {
  PaperFixture f;
  ScopedRxClass<ZaDbIdMappingImpl> mappingClass;
  f.add();
  EXPECT_TRUE(zaDbCloneLayout(f.db.get(), nullptr, L"Copy", 3).isNull());
  const ZaDbObjectId copyId = zaDbCloneLayout(f.db.get(), f.layout().get(), L"Copy", 3);
  ASSERT_FALSE(copyId.isNull());
  ZaSmartPtr<ZaDbLayout> copy = ZaDbLayout::cast(copyId.safeOpenObject().get());
  EXPECT_EQ(narrow(copy->getLayoutName()), "Copy");
  EXPECT_EQ(copy->getTabOrder(), 3);
  EXPECT_EQ(f.db->findLayoutNamed(L"Copy"), copyId);
  EXPECT_EQ(narrow(f.layout()->getLayoutName()), "Layout1");
  const ZaDbObjectId block = copy->getBlockTableRecordId();
  ASSERT_NE(block, f.layout()->getBlockTableRecordId());
  EXPECT_EQ(ZaDbBlockTableRecord::cast(block.safeOpenObject().get())->getLayoutId(), copyId);
  EXPECT_EQ(f.layout()->getViewportArray().size(), 1u);
  EXPECT_EQ(copy->getViewportArray().size(), 1u);
}

// Catches an iterator that walks erased viewports when skipping (or skips
// them when not asked to), a
// backward start that does not step back over them, and an empty list
// that is not done at once.
TEST(ZaDbViewportLayout, ViewportIterators) {
  PaperFixture f;
  const ZaDbObjectId a = f.add(), b = f.add();
  f.open(b, ZaDb::kForWrite)->erase(true);
  ZaSmartPtr<ZaDbObjectIterator> it = zadbNewViewportsIterator(f.layout().get());
  Ids walked;
  for (; !it->done(); it->step()) walked.push_back(it->objectId());
  EXPECT_EQ(walked, Ids{a});
  it->start(false, true);
  EXPECT_EQ(it->objectId(), a);
  it->step(false, true);
  EXPECT_TRUE(it->done());
  EXPECT_EQ(zadbNewViewportsActivityIterator(f.layout().get())->objectId(), a);
  // Without skipping, the erased viewport is walked too.
  walked.clear();
  for (it = ZaDbLayoutImpl::newViewportsIterator(f.layout().get(), false); !it->done(); it->step(true, false))
    walked.push_back(it->objectId());
  EXPECT_EQ(walked, (Ids{a, b}));
  auto model = ZaDbLayout::cast(f.db->findLayoutNamed(L"Model").safeOpenObject().get());
  EXPECT_TRUE(zadbNewViewportsIterator(model.get())->done());
}

// Catches a viewport that joins the drawing without the drawing's
// "2dWireframe" style, a style chosen before replaced, and a lookup that
// makes the visual style dictionary in a drawing without one.
TEST(ZaDbViewportLayout, DatabaseDefaultsTakeThe2dWireframeStyle) {
  PaperFixture f;
  ZaSmartPtr<ZaDbViewport> loose(new ZaDbViewport, kZaRxObjAttach);
  loose->setDatabaseDefaults(f.db.get());
  EXPECT_TRUE(loose->visualStyle().isNull());
  EXPECT_TRUE(f.db->getVisualStyleDictionaryId(false).isNull());
  ZaDbObjectId wireframe, other;
  {
    const ZaDbObjectId dictId = f.db->getVisualStyleDictionaryId(true);
    ZaSmartPtr<ZaDbObject> dictObj = dictId.safeOpenObject(ZaDb::kForWrite);
    for (auto [name, id] : {std::pair{L"2dWireframe", &wireframe}, std::pair{L"Shaded", &other}}) {
      auto style = ZaDbDictionary::createObject();
      f.db->addZaDbObject(style.get(), dictId);
      *id = ZaDbDictionary::cast(dictObj.get())->setAt(name, style.get());
    }
  }
  loose->setDatabaseDefaults(f.db.get());
  EXPECT_EQ(loose->visualStyle(), wireframe);
  ZaSmartPtr<ZaDbViewport> styled(new ZaDbViewport, kZaRxObjAttach);
  styled->setVisualStyle(other);
  styled->setDatabaseDefaults(f.db.get());
  EXPECT_EQ(styled->visualStyle(), other);
}

/// A UCS record "Base" at (1, 2, 3) whose X runs along world +Y and Y along
/// world +Z (its Z along world +X), with its own origin for the front view.
ZaDbObjectId addBaseUcs(ZaDbDatabase* db) {
  auto base = ZaDbUCSTableRecord::createObject();
  base->setName(L"Base");
  base->setOrigin(ZaGePoint3d(1, 2, 3));
  base->setXAxis(ZaGeVector3d(0, 1, 0));
  base->setYAxis(ZaGeVector3d(0, 0, 1));
  base->setUcsBaseOrigin(ZaGePoint3d(7, 8, 9), ZaDb::kFrontView);
  auto table = ZaDbSymbolTable::cast(db->getUCSTableId().safeOpenObject(ZaDb::kForWrite).get());
  return table->add(base.get());
}

void expectUcs(const ZaDbViewport* vp, const ZaGePoint3d& origin, const ZaGeVector3d& x, const ZaGeVector3d& y) {
  ZaGePoint3d o;
  ZaGeVector3d gx, gy;
  vp->getUcs(o, gx, gy);
  EXPECT_TRUE(o.isEqualTo(origin)) << o.x << " " << o.y << " " << o.z;
  EXPECT_TRUE(gx.isEqualTo(x)) << gx.x << " " << gx.y << " " << gx.z;
  EXPECT_TRUE(gy.isEqualTo(y)) << gy.x << " " << gy.y << " " << gy.z;
}

// Catches an orthographic UCS turned the wrong way, taken from the wrong
// space's base (a floating viewport from PUCSBASE, the sheet's own from
// UCSBASE), its view origin ignored, and a viewport that still answers
// "orthographic" once the drawing's base UCS changed. The axes are those
// of the base turned by view: top X, Y; bottom -X, Y; front X, X x Y;
// back -X, X x Y; left -Y, X x Y; right Y, X x Y.
TEST(ZaDbViewportLayout, OrthographicUcsFromTheBaseUcs) {
  PaperFixture f;
  const ZaDbObjectId overallId = f.add(), floatingId = f.add();
  const ZaDbObjectId baseId = addBaseUcs(f.db.get());
  f.db->setUCSBASE(baseId);
  struct Row {
    ZaDb::OrthographicView view;
    ZaGePoint3d origin;
    ZaGeVector3d x, y;
  };
  const ZaGePoint3d at(1, 2, 3);
  const Row rows[] = {
      {ZaDb::kTopView, at, {0, 1, 0}, {0, 0, 1}},
      {ZaDb::kBottomView, at, {0, -1, 0}, {0, 0, 1}},
      {ZaDb::kFrontView, {7, 8, 9}, {0, 1, 0}, {1, 0, 0}},
      {ZaDb::kBackView, at, {0, -1, 0}, {1, 0, 0}},
      {ZaDb::kLeftView, at, {0, 0, -1}, {1, 0, 0}},
      {ZaDb::kRightView, at, {0, 0, 1}, {1, 0, 0}},
  };
  ZaSmartPtr<ZaDbViewport> floating = f.open(floatingId, ZaDb::kForWrite);
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    floating->setUcs(row.view, nullptr);
    expectUcs(floating.get(), row.origin, row.x, row.y);
    ZaDb::OrthographicView view = ZaDb::kNonOrthoView;
    EXPECT_TRUE(floating->isUcsOrthographic(view, nullptr));
    EXPECT_EQ(view, row.view);
    EXPECT_TRUE(floating->ucsName().isNull());
  }
  // The paper-space base does not concern a floating viewport; the
  // model-space base does.
  f.db->setPUCSBASE(baseId);
  ZaDb::OrthographicView view = ZaDb::kNonOrthoView;
  EXPECT_TRUE(floating->isUcsOrthographic(view, nullptr));
  f.db->setUCSBASE(ZaDbObjectId());
  EXPECT_FALSE(floating->isUcsOrthographic(view, nullptr));
  EXPECT_EQ(view, ZaDb::kRightView);

  // The sheet's own viewport: no PUCSBASE, so the world axes and the
  // drawing's paper-space origin for the view.
  f.db->setPUCSBASE(ZaDbObjectId());
  f.db->setPUCSBASEORG(ZaDb::kRightView, ZaGePoint3d(4, 5, 6));
  ZaSmartPtr<ZaDbViewport> overall = f.open(overallId, ZaDb::kForWrite);
  overall->setUcs(ZaDb::kRightView, nullptr);
  expectUcs(overall.get(), ZaGePoint3d(4, 5, 6), ZaGeVector3d(0, 1, 0), ZaGeVector3d(0, 0, 1));
  EXPECT_TRUE(overall->isUcsOrthographic(view, nullptr));

  // A view outside top..right and a loose viewport without a database are
  // refused and change nothing; a loose one given a database uses it.
  EXPECT_ZA_ERROR(overall->setUcs(ZaDb::kNonOrthoView, nullptr), eInvalidInput);
  expectUcs(overall.get(), ZaGePoint3d(4, 5, 6), ZaGeVector3d(0, 1, 0), ZaGeVector3d(0, 0, 1));
  ZaSmartPtr<ZaDbViewport> loose(new ZaDbViewport, kZaRxObjAttach);
  EXPECT_ZA_ERROR(loose->setUcs(ZaDb::kFrontView, nullptr), eNoDatabase);
  expectUcs(loose.get(), ZaGePoint3d::kOrigin, ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis);
  f.db->setUCSBASEORG(ZaDb::kFrontView, ZaGePoint3d(0, 4, 0));
  loose->setUcs(ZaDb::kFrontView, f.db.get());
  expectUcs(loose.get(), ZaGePoint3d(0, 4, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 0, 1));
}

// Catches a named UCS whose origin or axes are not taken, whose id is not
// kept as the name, that keeps an earlier orthographic type, and erased or
// non-UCS ids that are taken (or half taken) instead of refused.
TEST(ZaDbViewportLayout, NamedUcsAndRefusedIds) {
  PaperFixture f;
  f.add();
  ZaSmartPtr<ZaDbViewport> vp = f.open(f.add(), ZaDb::kForWrite);
  const ZaDbObjectId baseId = addBaseUcs(f.db.get());
  vp->setUcs(ZaDb::kFrontView, nullptr);
  vp->setUcs(baseId);
  expectUcs(vp.get(), ZaGePoint3d(1, 2, 3), ZaGeVector3d(0, 1, 0), ZaGeVector3d(0, 0, 1));
  EXPECT_EQ(vp->ucsName(), baseId);
  ZaDb::OrthographicView view = ZaDb::kTopView;
  EXPECT_FALSE(vp->isUcsOrthographic(view, nullptr));
  EXPECT_EQ(view, ZaDb::kNonOrthoView);

  vp->setUcs(ZaGePoint3d(5, 0, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis);
  EXPECT_TRUE(vp->ucsName().isNull());
  EXPECT_THROW(vp->setUcs(f.db->getLayerTableId()), ZaError_NotThatKindOfClass);
  EXPECT_TRUE(vp->ucsName().isNull());
  baseId.safeOpenObject(ZaDb::kForWrite)->erase();
  EXPECT_ZA_ERROR(vp->setUcs(baseId), eWasErased);
  expectUcs(vp.get(), ZaGePoint3d(5, 0, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis);
  EXPECT_TRUE(vp->ucsName().isNull());
}

}  // namespace zatest_ZaDbViewportLayoutTest
