// The R12 explode: everything an entity draws comes back as entity kinds an
// R12 file holds, text in R12 styles, curves sampled by R12SaveAccuracy.
#include <gtest/gtest.h>

#include <functional>

#include "EntCurveTestSupport.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/gi/GiTextStyle.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/layout/ZaDbLayout.h"
#include "entities/text/ZaDbMText.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "entities/text/ZaDbText.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeKnotVector.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/explode/ZaGiDrawObjectForExplodeAsR12.h"
#include "entities/explode/ZaGiDummyViewportForExplode.h"
#include "entities/polylines/ZaGiPolylineImplForDbPolyline.h"

namespace zatest_ZaGiDrawObjectForExplodeAsR12Test {
using DrawFn = std::function<void(ZaGiWorldDraw&)>;

class R12ScriptedEntity : public ZaDbEntity {
 public:
  DrawFn script;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    if (script) script(*wd);
    return true;
  }
};

/// A new drawing (standard tables, a host with R12SaveAccuracy) and the
/// entity classes the R12 explode makes.
struct R12Fixture {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbDatabaseReactor> reactor;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbObjectIterator> iterator;
  ScopedRxClass<ZaDbSequenceEnd> seqEnd;
  NewDrawingClasses drawing;
  ScopedRxClass<ZaDbPlotSettings> plotSettings;
  ScopedRxClass<ZaDbLayout> layout;
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbVertex> vertex;
  ScopedRxClass<ZaDb2dVertex> vertex2d;
  ScopedRxClass<ZaDb2dPolyline> polyline2d;
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
  ScopedRxClass<ZaDbPolyline> polyline;
  ScopedRxClass<ZaDbCircle> circle;
  ScopedRxClass<ZaDbArc> arc;
  ScopedRxClass<ZaDbSolid> solid;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbMText> mtext;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db;
  R12Fixture() {
    zagiInitialize();
    db = host.createDatabase(true);
  }
  ~R12Fixture() {
    db.release();
    zagiUninitialize();
  }

  /// What the scripted entity, in model space, explodes into for R12.
  ZaArray<ZaRxObjectPtr> explode(const DrawFn& script, double deviation = 0.0) {
    ZaSmartPtr<R12ScriptedEntity> e(new R12ScriptedEntity, kZaRxObjAttach);
    e->script = script;
    e->setDatabaseDefaults(db.get());
    ZaSmartPtr<ZaDbBlockTableRecord> model =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    model->appendZaDbEntity(e.get());
    ZaGeDoubleArray deviations;
    for (int i = 0; i < 5; ++i) deviations.append(deviation);
    ZaArray<ZaRxObjectPtr> pieces;
    exExplodeAsR12(e.get(), deviations, pieces);
    return pieces;
  }

  ZaString styleName(const ZaDbObjectId& id) {
    ZaSmartPtr<ZaDbTextStyleTableRecord> rec = ZaDbTextStyleTableRecord::cast(id.safeOpenObject().get());
    return rec ? rec->getName() : ZaString();
  }
  ZaString styleFile(const ZaDbObjectId& id) {
    return ZaDbTextStyleTableRecord::cast(id.safeOpenObject().get())->fileName();
  }
};

template <class T>
const T* pieceAs(const ZaArray<ZaRxObjectPtr>& pieces, unsigned i) {
  return i < pieces.length() ? dynamic_cast<const T*>(pieces[i].get()) : nullptr;
}

int vertexCount(const ZaDbEntity* e) {
  int n = 0;
  ZaSmartPtr<ZaDbObjectIterator> it;
  if (auto* p2 = dynamic_cast<const ZaDb2dPolyline*>(e)) it = p2->vertexIterator();
  if (auto* p3 = dynamic_cast<const ZaDb3dPolyline*>(e)) it = p3->vertexIterator();
  for (; it && !it->done(); it->step()) ++n;
  return n;
}

const ZaGeVector3d kZAxisR12(0, 0, 1);
}  // namespace zatest_ZaGiDrawObjectForExplodeAsR12Test
namespace zatest_ZaGiDrawObjectForExplodeAsR12Test {

// Catches ellipses sampled at the screen deviation (a few points) instead
// of R12SaveAccuracy per quarter turn, a closed ellipse left open, given
// end points not kept, and the accuracy not read from the host.
TEST(ZaGiDrawObjectForExplodeAsR12, CurvesSampledByTheSaveAccuracy) {
  R12Fixture f;
  const ZaGeEllipArc3d full(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), 4.0, 2.0);
  ZaArray<ZaRxObjectPtr> p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().ellipArc(full); });
  ASSERT_EQ(p.length(), 1u);
  ASSERT_TRUE(pieceAs<ZaDb2dPolyline>(p, 0));
  EXPECT_TRUE(pieceAs<ZaDb2dPolyline>(p, 0)->isClosed());
  EXPECT_EQ(vertexCount(pieceAs<ZaDbEntity>(p, 0)), 32);

  const ZaGeEllipArc3d quarter(ZaGePoint3d(0, 0, 0), ZaGeVector3d(1, 0, 0), ZaGeVector3d(0, 1, 0), 4.0, 2.0, 0.0,
                               1.5707963267948966);
  const ZaGePoint3d ends[2] = {ZaGePoint3d(4.001, 0, 0), ZaGePoint3d(0, 2.001, 0)};
  p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().ellipArc(quarter, ends); });
  const ZaDb2dPolyline* open = pieceAs<ZaDb2dPolyline>(p, 0);
  ASSERT_TRUE(open);
  EXPECT_FALSE(open->isClosed());
  EXPECT_EQ(vertexCount(open), 9);
  ZaGePoint3d start, end;
  ASSERT_EQ(open->getStartPoint(start), eOk);
  ASSERT_EQ(open->getEndPoint(end), eOk);
  EXPECT_PT_NEAR(start, ends[0], 1e-12);
  EXPECT_PT_NEAR(end, ends[1], 1e-12);

  // A cubic of 4 control points: 3 x 8 + 1 points, or a line at accuracy 0.
  ZaGePoint3dArray ctrl;
  for (double x : {0.0, 1.0, 2.0, 3.0}) ctrl.append(ZaGePoint3d(x, x * x, 0));
  const double k[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const ZaGeNurbCurve3d cubic(3, ZaGeKnotVector(8, k), ctrl);
  for (int accuracy : {8, 0}) {
    SCOPED_TRACE(accuracy);
    f.host.setR12SaveAccuracy(std::int16_t(accuracy));
    p = f.explode([&](ZaGiWorldDraw& wd) { wd.geometry().nurbs(cubic); });
    ASSERT_EQ(p.length(), 1u);
    if (accuracy == 0) {
      ASSERT_TRUE(pieceAs<ZaDbLine>(p, 0));
      EXPECT_PT_NEAR(pieceAs<ZaDbLine>(p, 0)->endPoint(), ZaGePoint3d(3, 9, 0), 1e-9);
    } else {
      EXPECT_EQ(vertexCount(pieceAs<ZaDbEntity>(p, 0)), 25);
    }
  }
}

// Catches rays and construction lines dropped or kept as kinds R12 lacks,
// and a lightweight polyline copied whole.
TEST(ZaGiDrawObjectForExplodeAsR12, RaysAndLightweightPolylinesBecomeR12Kinds) {
  R12Fixture f;
  ZaSmartPtr<ZaDbPolyline> pl(new ZaDbPolyline, kZaRxObjAttach);
  pl->addVertexAt(0, ZaGePoint2d(0, 0));
  pl->addVertexAt(1, ZaGePoint2d(2, 0), 1.0);
  pl->addVertexAt(2, ZaGePoint2d(4, 0));
  const ZaGiPolylineImplForDbPolyline gipl(pl.get());
  ZaArray<ZaRxObjectPtr> p = f.explode([&](ZaGiWorldDraw& wd) {
    wd.geometry().ray(ZaGePoint3d(1, 1, 0), ZaGePoint3d(2, 1, 0));
    wd.geometry().xline(ZaGePoint3d(0, 5, 0), ZaGePoint3d(0, 6, 0));
    wd.geometry().pline(gipl);
  });
  ASSERT_GE(p.length(), 3u);
  for (unsigned i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(pieceAs<ZaDbLine>(p, i));
  }
  EXPECT_PT_NEAR(pieceAs<ZaDbLine>(p, 0)->startPoint(), ZaGePoint3d(1, 1, 0), 0);
  EXPECT_PT_NEAR(pieceAs<ZaDbLine>(p, 1)->startPoint(), ZaGePoint3d(0, 5, 0), 0);
  for (unsigned i = 2; i < p.length(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(pieceAs<ZaDbPolyline>(p, i));
  }
}

// Catches text made as MText, a TrueType font kept in an R12 style, an
// SHX font replaced, and a second text adding a second style of the name.
TEST(ZaGiDrawObjectForExplodeAsR12, TextAsSingleLineTextInR12Styles) {
  R12Fixture f;
  ZaGiTextStyle times;
  times.setFont(L"Times New Roman", false, false, 0, 34);
  times.setTextSize(2.0);
  ZaGiTextStyle shx;
  shx.setFileName(L"romans.shx");
  shx.setShxFont(true);
  shx.setTextSize(1.0);
  const ZaGePoint3d at(1, 2, 0);
  const ZaGeVector3d x(1, 0, 0);
  ZaArray<ZaRxObjectPtr> p = f.explode([&](ZaGiWorldDraw& wd) {
    wd.geometry().text(at, kZAxisR12, x, L"one", -1, false, &times);
    wd.geometry().text(at, kZAxisR12, x, L"two", -1, false, &times);
    wd.geometry().text(at, kZAxisR12, x, L"three", -1, false, &shx);
  });
  ASSERT_EQ(p.length(), 3u);
  for (unsigned i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(pieceAs<ZaDbText>(p, i));
  }
  const ZaDbObjectId ttStyle = pieceAs<ZaDbText>(p, 0)->textStyle();
  EXPECT_STREQ(f.styleName(ttStyle).c_str(), L"MtXpl_Times_New_Roman");
  EXPECT_STREQ(f.styleFile(ttStyle).c_str(), L"txt.shx");
  EXPECT_EQ(pieceAs<ZaDbText>(p, 1)->textStyle(), ttStyle);
  EXPECT_DOUBLE_EQ(pieceAs<ZaDbText>(p, 0)->height(), 2.0);
  const ZaDbObjectId shxStyle = pieceAs<ZaDbText>(p, 2)->textStyle();
  EXPECT_STREQ(f.styleName(shxStyle).c_str(), L"MtXpl_romans_shx");
  EXPECT_STREQ(f.styleFile(shxStyle).c_str(), L"romans.shx");
}

class AnnotativeProbeImpl : public ZaDbEntityImpl {
 public:
  bool isAnnotative() const override { return annotative; }
  bool annotative = true;
};

/// Draws only for a view, recording whether its viewport is the paper
/// explode's dummy.
class AnnotativeProbe : public ZaDbEntity {
 public:
  AnnotativeProbe() : ZaDbEntity(new AnnotativeProbeImpl) {}
  mutable bool sawPaperViewport = false;
  AnnotativeProbeImpl* probeImpl() const { return static_cast<AnnotativeProbeImpl*>(ZaDbSystemInternals::getImpl(this)); }

 protected:
  bool subWorldDraw(ZaGiWorldDraw*) const override { return false; }
  void subViewportDraw(ZaGiViewportDraw* vd) const override {
    sawPaperViewport = dynamic_cast<const DummyVieportForExplode*>(&vd->viewport()) != nullptr;
    const ZaGePoint3d two[] = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 0, 0)};
    vd->geometry().polyline(2, two);
  }
};

// Catches annotative entities exploded in a paper layout drawing for the
// vectorizer's fixed dummy viewport (so at no viewport's scale), and the
// paper viewport given to entities that are not annotative or drawings in
// model space.
TEST(ZaGiDrawObjectForExplode, AnnotativeEntitiesInPaperSpaceDrawForTheLayoutViewport) {
  R12Fixture f;
  const struct {
    const char* name;
    bool annotative;
    std::int16_t tilemode;
    bool paper;
  } rows[] = {
      {"annotative in a layout", true, 0, true},
      {"annotative in model space", true, 1, false},
      {"plain in a layout", false, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaDbDatabaseImpl::getImpl(f.db.get())->setTILEMODE(row.tilemode);
    ZaSmartPtr<AnnotativeProbe> e(new AnnotativeProbe, kZaRxObjAttach);
    e->probeImpl()->annotative = row.annotative;
    e->setDatabaseDefaults(f.db.get());
    ZaSmartPtr<ZaDbBlockTableRecord> model =
        ZaDbBlockTableRecord::cast(f.db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    model->appendZaDbEntity(e.get());
    ZaArray<ZaRxObjectPtr> pieces;
    EXPECT_EQ(exExplode(e.get(), pieces), eOk);
    EXPECT_EQ(e->sawPaperViewport, row.paper);
  }
}

}  // namespace zatest_ZaGiDrawObjectForExplodeAsR12Test
