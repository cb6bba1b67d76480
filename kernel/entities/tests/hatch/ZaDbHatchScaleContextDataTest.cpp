// Per-scale and per-view data of annotative hatches: their values through
// the DWG record and the DXF groups (loops in the short form), the line
// cache, copying from a hatch and transformation.
#include <gtest/gtest.h>

#include <cmath>

#include "EntCurveTestSupport.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchScaleContextData.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"

namespace zatest_ZaDbHatchScaleContextDataTest {
struct HatchDataRuntime : CurveFixture {
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbHatchScaleContextData> hatchData;
  ScopedRxClass<ZaDbHatchViewContextData> viewData;
  ScopedRxClass<ZaDbHatch> hatch;
  TestController ctrl;
};

template <class T>
ZaSmartPtr<T> make() {
  return ZaSmartPtr<T>(new T, kZaRxObjAttach);
}

ZaHatchPatternLine lineOf(double angle, double dash) {
  ZaHatchPatternLine l;
  l.m_dLineAngle = angle;
  l.m_basePoint = {1, 2};
  l.m_patternOffset = {0, 3};
  l.m_dashes.append(dash);
  l.m_dashes.append(-dash / 2);
  return l;
}

/// Pattern, scale, direction and three loops: an edge loop, an annotative
/// polyline loop with its chain and a plain polyline loop with a chain
/// (which the short form does not keep).
void fill(ZaDbHatchScaleContextData* d) {
  ZaArray<ZaHatchPatternLine> lines;
  lines.append(lineOf(0.5, 2.0));
  d->setHatchPattern(lines);
  d->setPatternScale(4.0);
  d->setPatternBaseAngle(ZaGeVector3d(0, 1, 0));
  ZaArray<ZaGeCurve2d*> edges;
  edges.append(new ZaGeLineSeg2d(ZaGePoint2d(0, 0), ZaGePoint2d(5, 0)));
  edges.append(new ZaGeLineSeg2d(ZaGePoint2d(5, 0), ZaGePoint2d(0, 5)));
  edges.append(new ZaGeLineSeg2d(ZaGePoint2d(0, 5), ZaGePoint2d(0, 0)));
  d->appendLoop(ZaDbHatch::kExternal, edges);
  d->setNumLoops(3);
  auto* impl = static_cast<ZaDbHatchScaleContextDataImpl*>(ZaDbSystemInternals::getImpl(d));
  for (unsigned i : {1u, 2u}) {
    impl->m_loops[i].m_flags = ZaDbHatch::kPolyline | (i == 1 ? ZaDbHatch::kIsAnnotative : 0);
    auto chain = std::make_unique<ZaGeSegmentChain2d>();
    chain->vertices().append(ZaGePoint2d(0, 0));
    chain->vertices().append(ZaGePoint2d(1, 0));
    chain->vertices().append(ZaGePoint2d(1, 1));
    impl->m_loops[i].setChain(std::move(chain));
  }
}

void expectFilled(const ZaDbHatchScaleContextData* d) {
  ASSERT_EQ(d->hatchPattern().length(), 1u);
  EXPECT_EQ(d->hatchPattern()[0].m_dLineAngle, 0.5);
  EXPECT_EQ(d->hatchPattern()[0].m_dashes.length(), 2u);
  EXPECT_EQ(d->patternScale(), 4.0);
  EXPECT_EQ(d->patternBaseAngle(), ZaGeVector3d(0, 1, 0));
  ASSERT_EQ(d->numLoops(), 3u);
  std::int32_t type = 0;
  ZaArray<ZaGeCurve2d*> curves;
  d->getLoopAt(nullptr, 0, type, curves);
  EXPECT_EQ(type, ZaDbHatch::kExternal);
  EXPECT_EQ(curves.length(), 3u);
  auto* impl = static_cast<ZaDbHatchScaleContextDataImpl*>(ZaDbSystemInternals::getImpl(d));
  ASSERT_NE(impl->m_loops[1].chain(), nullptr);
  EXPECT_EQ(impl->m_loops[1].chain()->vertices().length(), 3u);
  EXPECT_EQ(d->loopTypeAt(2), ZaDbHatch::kPolyline);
  EXPECT_EQ(impl->m_loops[2].chain(), nullptr);
  EXPECT_FALSE(d->isValidHatchLines(nullptr));
}
}  // namespace zatest_ZaDbHatchScaleContextDataTest
using namespace zatest_ZaDbHatchScaleContextDataTest;

// Catches a field left out or out of order in either form, the short loop
// form writing or reading a plain polyline's chain, and a cache that is
// filed.
TEST(ZaDbHatchScaleContextData, DwgAndDxfRoundTrip) {
  HatchDataRuntime rt;
  ZaSmartPtr<ZaDbHatchViewContextData> data = make<ZaDbHatchViewContextData>();
  EXPECT_EQ(data->patternScale(), 1.0);
  EXPECT_EQ(data->patternBaseAngle(), ZaGeVector3d::kXAxis);
  fill(data.get());
  data->setViewTarget(ZaGeVector3d(1, 2, 3));
  data->setViewRotation(0.25);
  ZaArray<ZaGePoint2d> starts, ends;
  starts.append(ZaGePoint2d(0, 0));
  ends.append(ZaGePoint2d(1, 1));
  data->setHatchLinesData(starts, ends);
  TestDwgFiler out, in;
  out.ctrl = in.ctrl = &rt.ctrl;
  ASSERT_EQ(data->dwgOutContextData(&out), eOk);
  in.bytes = out.bytes;
  ZaSmartPtr<ZaDbHatchViewContextData> back = make<ZaDbHatchViewContextData>();
  ASSERT_EQ(back->dwgInContextData(&in), eOk);
  EXPECT_EQ(in.bytesLeft(), 0u);
  expectFilled(back.get());
  EXPECT_EQ(back->numHatchLines(nullptr), 0u);
  EXPECT_EQ(back->viewTarget(), ZaGeVector3d(1, 2, 3));
  EXPECT_EQ(back->viewRotation(), 0.25);

  TestDxfFiler dxf;
  dxf.ctrl = &rt.ctrl;
  ASSERT_EQ(data->dxfOutFields(&dxf), eOk);
  dxf.pos = 0;
  ZaSmartPtr<ZaDbHatchViewContextData> fromDxf = make<ZaDbHatchViewContextData>();
  ASSERT_EQ(fromDxf->dxfInFields(&dxf), eOk);
  expectFilled(fromDxf.get());
  EXPECT_EQ(fromDxf->viewTarget(), ZaGeVector3d(1, 2, 3));
  EXPECT_NEAR(fromDxf->viewRotation(), 0.25, 1e-12);
}

TEST(ZaDbHatchScaleContextData, LoopIndicesAndLineCache) {
  HatchDataRuntime rt;
  ZaSmartPtr<ZaDbHatchScaleContextData> data = make<ZaDbHatchScaleContextData>();
  ZaArray<ZaGeCurve2d*> none;
  data->insertLoopAt(0, 0, none);
  EXPECT_ZA_ERROR(data->insertLoopAt(2, 0, none), eInvalidInput);
  EXPECT_ZA_ERROR(data->loopTypeAt(1), eInvalidInput);
  EXPECT_ZA_ERROR(data->removeLoopAt(-1), eInvalidInput);
  data->insertLoopAt(1, ZaDbHatch::kExternal, none);  // numLoops appends
  EXPECT_EQ(data->loopTypeAt(1), ZaDbHatch::kExternal);
  data->removeLoopAt(0);
  EXPECT_EQ(data->numLoops(), 1u);

  ZaArray<ZaGePoint2d> starts, ends;
  data->setHatchLinesData(starts, ends);
  EXPECT_TRUE(data->isValidHatchLines(nullptr));
  data->setEvaluateHatch(true);
  EXPECT_FALSE(data->isValidHatchLines(nullptr));
  ZaGePoint2d a, b;
  EXPECT_THROW(data->getHatchLineDataAt(nullptr, 0, a, b), ZaError);
}

// Catches the scale not inverted, the base direction not turned about the
// hatch normal, and a view record that copies from a hatch.
TEST(ZaDbHatchScaleContextData, CopyFromHatchAndTransform) {
  HatchDataRuntime rt;
  ZaSmartPtr<ZaDbHatch> hatch = make<ZaDbHatch>();
  hatch->setPattern(ZaDbHatch::kUserDefined, ZaString(L"_USER"));
  hatch->setPatternAngle(std::acos(-1.0) / 2);
  ZaSmartPtr<ZaDbHatchScaleContextData> data = make<ZaDbHatchScaleContextData>();
  data->setPatternScale(7.0);
  data->copyFrom(hatch.get());
  EXPECT_EQ(data->patternScale(), 7.0);  // no scale bound: kept
  EXPECT_TRUE(data->patternBaseAngle().isEqualTo(ZaGeVector3d(0, 1, 0)));
  EXPECT_EQ(data->hatchPattern().length(), hatch->getRawPattern().length());
  ZaSmartPtr<ZaDbHatchViewContextData> view = make<ZaDbHatchViewContextData>();
  view->copyFrom(hatch.get());
  EXPECT_EQ(view->patternBaseAngle(), ZaGeVector3d::kXAxis);
  EXPECT_EQ(view->hatchPattern().length(), 0u);

  ZaArray<ZaHatchPatternLine> lines;
  lines.append(lineOf(0.0, 2.0));
  data->setHatchPattern(lines);
  struct Row {
    const char* what;
    ZaGeMatrix2d m;
    double angle, dash, offsetY;
  } rows[] = {{"scaled by 2", ZaGeMatrix2d::scaling(2.0), 0.0, 4.0, 6.0},
              {"turned a quarter", ZaGeMatrix2d::rotation(std::acos(-1.0) / 2), std::acos(-1.0) / 2, 2.0, 0.0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    data->setHatchPattern(lines);
    data->transformBy(r.m);
    const ZaHatchPatternLine& got = data->hatchPattern()[0];
    EXPECT_NEAR(got.m_dLineAngle, r.angle, 1e-12);
    EXPECT_NEAR(got.m_dashes[0], r.dash, 1e-12);
    EXPECT_NEAR(got.m_patternOffset.y, r.offsetY, 1e-12);
  }
}

#include "database/testsupport/GiDrawRecorder.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/annotation/ZaDbScaleRuntime.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/entity/ZaDbEntityContextData.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "runtime/rx/RxInit.h"
#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/annotation/ZaDbScale.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/object/ZaResBuf.h"

namespace zatest_ZaDbHatchScaleContextDataTest {
/// The classes a new drawing with its scale list needs.
struct AnnotativeRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbDatabaseReactor> reactor;
  NewDrawingClasses drawing;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbUndoFiler> undoFiler;
  ScopedRxClass<ZaDbScale> scale;
  ScopedRxClass<ZaDbObjectContext> context;
  ScopedRxClass<ZaDbAnnotationScale> annotationScale;
  ScopedRxClass<ZaDbAnnotationScaleView> annotationScaleView;
  ScopedRxClass<ZaAbstractViewPE> viewPE;
  ScopedRxClass<ZaDbAbstractViewportData> viewportData;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  bool ownsViewRecordPE = ZaDbAbstractViewportDataForAbstractViewTabRec::desc() == nullptr;
  AnnotativeRuntime() {
    if (ownsViewRecordPE) zaDbRegisterViewRecordViewPE();
    zadbInitSysVarDict();
  }
  ~AnnotativeRuntime() {
    zadbUninitSysVarDict();
    if (ownsViewRecordPE) zaDbUnregisterViewRecordViewPE();
  }
  ScopedRxClass<ZaDbObjectContextData> data;
  ScopedRxClass<ZaDbAnnotScaleObjectContextData> scaleData;
  ScopedRxClass<ZaDbHatchScaleContextData> hatchData;
  ScopedRxClass<ZaDbHatchViewContextData> viewData;
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<ZaDbViewport> viewport;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbObjectContextInterface> iface;
  ScopedRxClass<ZaDbObjectContextDefaultPE> defaultPE;
  ScopedRxClass<ZaDbObjectContextPE> pe;
  ScopedRxClass<ZaGiContextForDbDatabase> giContextClass;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaGiContextForDbDatabase> gi = ZaGiContextForDbDatabase::createObject();
  ZaSmartPtr<ZaDbObjectContext> scaleNamed(const wchar_t* name) {
    return zadbAnnotationScales(db.get())->getContext(name);
  }
  /// A recorder drawing for the viewport with the drawing's context, its
  /// view showing the scale `scale` (none when null).
  void prepare(GiDrawRecorder& rec, const ZaDbObjectId& viewportId, const wchar_t* scale) {
    if (gi->database() == nullptr) gi->setDatabase(db.get(), false);
    rec.giContext = gi.get();
    rec.viewportId = viewportId;
    rec.annotationScaleId = scale ? reinterpret_cast<ZaDbStub*>(scaleNamed(scale)->uniqueIdentifier()) : nullptr;
  }
};

/// Extended data that marks an object annotative.
ZaSmartPtr<ZaResBuf> annotativeXData() {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(L"AcadAnnotative");
  ZaSmartPtr<ZaResBuf> last = head;
  for (int code : {1000, 1002, 1070, 1070, 1002}) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (code == 1000) rb->setString(L"AnnotativeData");
    if (code == 1002) rb->setString(last == head ? L"{" : L"}");
    if (code == 1070) rb->setInt16(1);
    last->setNext(rb);
    last = rb;
  }
  return head;
}

std::size_t strokeCount(const std::vector<std::string>& lines) {
  std::size_t n = 0;
  for (const std::string& l : lines) n += l.rfind("polyline", 0) == 0;
  return n;
}
}  // namespace zatest_ZaDbHatchScaleContextDataTest

// Catches an annotative hatch drawn once for all viewports, a pattern not
// taken from the view's scale, data made without the inverse annotation
// scale, and a hatch drawn at a scale it has no data for: on a layout, a
// 10 x 10 square with lines 1 apart from y = 0 shows the strokes
// y = 0 ... 10 at 1:1 (the lines along the bottom and the top edge both
// count), y = 0, 2 ... 10 at 1:2 and nothing at 1:4; a hatch marked
// annotative without per-scale data draws once, in the world draw.
TEST(ZaDbHatchScaleContextData, AnnotativePatternFollowsTheViewportScale) {
  ZaStaticRxObject<ZaDbObjectContextHatchPE> ext;
  AnnotativeRuntime rt;
  ZaDbHatch::desc()->addX(ZaDbObjectContextInterface::desc(), &ext);
  ZaSmartPtr<ZaDbHatch> hatch = make<ZaDbHatch>();
  hatch->setPatternSpace(1.0);
  hatch->setPattern(ZaDbHatch::kUserDefined, ZaString(L"_USER"));
  ZaArray<ZaGePoint2d> corners;
  for (const ZaGePoint2d& p : {ZaGePoint2d(0, 0), ZaGePoint2d(10, 0), ZaGePoint2d(10, 10), ZaGePoint2d(0, 10)})
    corners.append(p);
  ZaArray<double> bulges;
  hatch->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, corners, bulges);
  hatch->setXData(annotativeXData());
  rt.db->addZaDbObject(hatch.get());
  static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(hatch.get()))->createContextDataManager();
  ASSERT_EQ(ext.addContext(hatch.get(), *rt.scaleNamed(L"1:1")), eOk);
  ASSERT_EQ(ext.addContext(hatch.get(), *rt.scaleNamed(L"1:2")), eOk);
  auto half = ZaDbHatchScaleContextData::cast(ext.getContextData(hatch.get(), *rt.scaleNamed(L"1:2")).get());
  ASSERT_TRUE(half);
  EXPECT_EQ(half->patternScale(), 2.0);

  GiDrawRecorder world;
  EXPECT_FALSE(hatch->worldDraw(&world.worldDraw()));
  EXPECT_EQ(strokeCount(world.geometryLines()), 0u);
  ZaDbDatabaseImpl::getImpl(rt.db.get())->setTILEMODE(false);
  const struct {
    const wchar_t* scale;
    std::size_t strokes;
  } rows[] = {{L"1:1", 11}, {L"1:2", 6}, {L"1:4", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << ZaString(row.scale).c_str());
    ZaSmartPtr<ZaDbViewport> vp = make<ZaDbViewport>();
    const ZaDbObjectId vpId = rt.db->addZaDbObject(vp.get());
    vp->setAnnotationScale(ZaDbAnnotationScale::cast(rt.scaleNamed(row.scale).get()));
    GiDrawRecorder rec;
    rt.prepare(rec, vpId, row.scale);
    hatch->viewportDraw(&rec.viewportDraw());
    EXPECT_EQ(strokeCount(rec.geometryLines()), row.strokes);
  }
  // Marked annotative but without per-scale data: drawn as it is by the
  // world draw (so also into proxy graphics), and not a second time per
  // viewport.
  ZaSmartPtr<ZaDbHatch> plain = make<ZaDbHatch>();
  plain->setPatternSpace(1.0);
  plain->setPattern(ZaDbHatch::kUserDefined, ZaString(L"_USER"));
  plain->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, corners, bulges);
  plain->setXData(annotativeXData());
  rt.db->addZaDbObject(plain.get());
  for (ZaGiRegenType type : {kZaGiStandardDisplay, kZaGiSaveWorldDrawForProxy}) {
    SCOPED_TRACE(int(type));
    GiDrawRecorder plainWorld;
    rt.prepare(plainWorld, ZaDbObjectId(), nullptr);
    plainWorld.regenType = type;
    EXPECT_TRUE(plain->worldDraw(&plainWorld.worldDraw()));
    EXPECT_FALSE(plainWorld.geometryLines().empty());
  }
  GiDrawRecorder rec;
  rt.prepare(rec, ZaDbObjectId(), L"1:4");
  plain->viewportDraw(&rec.viewportDraw());
  EXPECT_TRUE(rec.geometryLines().empty());
  ZaDbHatch::desc()->delX(ZaDbObjectContextInterface::desc());
}

// Catches: per-scale loops ignored when drawing, strokes recomputed at
// every viewport draw instead of taken from the scale's cache, and a cache
// that outlives a change of the hatch. The 1:1 data gets a 4 x 4 loop, so
// its viewport shows the lines y = 0 ... 4 only.
TEST(ZaDbHatchScaleContextData, ViewportDrawUsesTheScaleLoopsAndStrokeCache) {
  ZaStaticRxObject<ZaDbObjectContextHatchPE> ext;
  AnnotativeRuntime rt;
  ZaDbHatch::desc()->addX(ZaDbObjectContextInterface::desc(), &ext);
  ZaSmartPtr<ZaDbHatch> hatch = make<ZaDbHatch>();
  hatch->setPatternSpace(1.0);
  hatch->setPattern(ZaDbHatch::kUserDefined, ZaString(L"_USER"));
  ZaArray<ZaGePoint2d> corners;
  for (const ZaGePoint2d& p : {ZaGePoint2d(0, 0), ZaGePoint2d(10, 0), ZaGePoint2d(10, 10), ZaGePoint2d(0, 10)})
    corners.append(p);
  hatch->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, corners, ZaArray<double>());
  hatch->setXData(annotativeXData());
  rt.db->addZaDbObject(hatch.get());
  static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(hatch.get()))->createContextDataManager();
  ASSERT_EQ(ext.addContext(hatch.get(), *rt.scaleNamed(L"1:1")), eOk);
  auto one = ZaDbHatchScaleContextData::cast(ext.getContextData(hatch.get(), *rt.scaleNamed(L"1:1")).get());
  ASSERT_TRUE(one);
  ZaArray<ZaGeCurve2d*> small;
  for (int i = 0; i < 4; ++i)
    small.append(new ZaGeLineSeg2d(ZaGePoint2d(i == 1 || i == 2 ? 4 : 0, i >= 2 ? 4 : 0),
                                   ZaGePoint2d(i == 0 || i == 1 ? 4 : 0, i == 1 || i == 2 ? 4 : 0)));
  if (one->numLoops() == 0)  // takes the curves
    one->appendLoop(ZaDbHatch::kExternal, small);
  else
    one->setLoopAt(0, ZaDbHatch::kExternal, small);
  ASSERT_EQ(one->numLoops(), 1u);

  ZaSmartPtr<ZaDbViewport> vp = make<ZaDbViewport>();
  const ZaDbObjectId vpId = rt.db->addZaDbObject(vp.get());
  vp->setAnnotationScale(ZaDbAnnotationScale::cast(rt.scaleNamed(L"1:1").get()));
  auto draw = [&] {
    GiDrawRecorder rec;
    rt.prepare(rec, vpId, nullptr);
    hatch->viewportDraw(&rec.viewportDraw());
    return strokeCount(rec.geometryLines());
  };
  EXPECT_EQ(draw(), 5u);
  EXPECT_TRUE(one->isValidHatchLines(hatch.get()));
  ZaArray<ZaGePoint2d> starts, ends;
  starts.append(ZaGePoint2d(0, 1));
  ends.append(ZaGePoint2d(1, 1));
  one->setHatchLinesData(starts, ends);
  EXPECT_EQ(draw(), 1u);  // drawn from the scale's cache
  hatch->setHatchStyle(ZaDbHatch::kNormal);  // a change of the hatch makes the cache stale
  EXPECT_EQ(draw(), 5u);
  ZaDbHatch::desc()->delX(ZaDbObjectContextInterface::desc());
}

// Catches an annotative pattern in a layout viewport drawn unturned when
// the scale's pattern base direction stands at 90 degrees to the pattern
// angle (its lines turn to vertical), or turned in model space, or for a
// user-defined pattern.
TEST(ZaDbHatchScaleContextData, LayoutViewportTurnsThePatternToItsBaseDirection) {
  ZaStaticRxObject<ZaDbObjectContextHatchPE> ext;
  AnnotativeRuntime rt;
  ZaDbHatch::desc()->addX(ZaDbObjectContextInterface::desc(), &ext);
  ZaSmartPtr<ZaDbHatch> hatch = make<ZaDbHatch>();
  ZaHatchPatternLine line;
  line.m_patternOffset.y = 2.5;
  ZaArray<ZaHatchPatternLine> lines;
  lines.append(line);
  hatch->setRawPattern(ZaDbHatch::kCustomDefined, L"X", 0.0, 1.0, lines);
  ZaArray<ZaGePoint2d> corners;
  for (const ZaGePoint2d& p : {ZaGePoint2d(0, 0), ZaGePoint2d(10, 0), ZaGePoint2d(10, 10), ZaGePoint2d(0, 10)})
    corners.append(p);
  hatch->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, corners, ZaArray<double>());
  hatch->setXData(annotativeXData());
  rt.db->addZaDbObject(hatch.get());
  static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(hatch.get()))->createContextDataManager();
  ASSERT_EQ(ext.addContext(hatch.get(), *rt.scaleNamed(L"1:1")), eOk);
  auto data = ZaDbHatchScaleContextData::cast(ext.getContextData(hatch.get(), *rt.scaleNamed(L"1:1")).get());
  ASSERT_TRUE(data);
  data->setPatternBaseAngle(ZaGeVector3d::kYAxis);
  ZaSmartPtr<ZaDbViewport> vp = make<ZaDbViewport>();
  const ZaDbObjectId vpId = rt.db->addZaDbObject(vp.get());
  vp->setAnnotationScale(ZaDbAnnotationScale::cast(rt.scaleNamed(L"1:1").get()));
  auto vertical = [&] {
    GiDrawRecorder rec;
    rt.prepare(rec, vpId, L"1:1");
    hatch->viewportDraw(&rec.viewportDraw());
    std::size_t n = 0, up = 0;
    for (const std::string& l : rec.geometryLines())
      if (l.rfind("polyline (", 0) == 0) {
        ++n;
        const std::size_t a = l.find('('), b = l.find('(', a + 1);
        up += l.substr(a + 1, l.find(',', a) - a - 1) == l.substr(b + 1, l.find(',', b) - b - 1);
      }
    EXPECT_GT(n, 0u);
    return n > 0 && up == n;
  };
  EXPECT_FALSE(vertical());  // model space: as the scale has it
  ZaDbDatabaseImpl::getImpl(rt.db.get())->setTILEMODE(false);
  EXPECT_TRUE(vertical());
  ZaDbHatch::desc()->delX(ZaDbObjectContextInterface::desc());
}
