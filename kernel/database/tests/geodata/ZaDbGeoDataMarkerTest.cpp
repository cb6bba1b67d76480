// The geographic marker and the map drawables: the pin drawn at the design
// point at the viewport's size (golden draw logs of both displays), the
// marker's attachment to one view, and the map drawables handing their
// drawing to the map extension.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/geodata/ZaDbGeoData.h"
#include "database/geodata/ZaDbGeoDataMarker.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbGeoDataMarkerTest {
using namespace zatest_sysvar_support;

struct MarkerRuntime : SysVarRuntime {
  ScopedRxClass<ZaDbGeoData> geoData;
  ScopedRxClass<ZaDbGeoDataMarker> marker;
  ScopedRxClass<ZaDbGeoDataChunks> chunks;
  ScopedRxClass<ZaDbGeoDataProvidersString> providers;
  ScopedRxClass<ZaDbGeoDataChunksPE> chunksPE;
  ScopedRxClass<ZaGiContextForDbDatabase> contextClass;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kMetric);
  ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::createObject();
  GiDrawRecorder rec;

  MarkerRuntime() {
    context->setDatabase(db.get(), false);
    rec.giContext = context.get();
    rec.meshBoxes = rec.drawFlagsShown = true;
  }
  /// Gives model space geographic data with that design point.
  void addGeoData(const ZaGePoint3d& designPoint) {
    ZaSmartPtr<ZaDbGeoData> geo(new ZaDbGeoData, kZaRxObjAttach);
    ASSERT_EQ(geo->setBlockTableRecordId(db->getModelSpaceId()), eOk);
    geo->setDesignPoint(designPoint);
    ZaDbObjectId id;
    ASSERT_EQ(geo->postToDb(id), eOk);
    ZaDbObjectId found;
    ASSERT_EQ(zadbGetGeoDataObjId(db.get(), found), eOk);
    ASSERT_EQ(found, id);
  }
  std::vector<std::string> draw(ZaGiRegenType type, double width, double height) {
    rec.log.clear();
    rec.regenType = type;
    rec.dcUpperRight = ZaGePoint2d(rec.dcLowerLeft.x + width, rec.dcLowerLeft.y + height);
    auto marker = ZaDbGeoDataMarker::createObject();
    rec.drawTop(marker.get());
    return rec.geometryLines();
  }
};

/// A view that only keeps its root drawables.
class RootsView : public ZaGsView {
 public:
  std::vector<ZaGiDrawable*> roots;
  std::vector<std::string> calls;
  bool add(ZaGiDrawable* d, ZaGsModel*) override {
    roots.push_back(d), calls.push_back("add");
    return true;
  }
  bool erase(ZaGiDrawable* d) override {
    calls.push_back("erase");
    for (auto it = roots.begin(); it != roots.end(); ++it)
      if (*it == d) return roots.erase(it), true;
    return false;
  }
  void setViewport(const ZaGsDCRect&) override {}
  void getViewport(ZaGsDCRect&) const override {}
  void setViewport(const ZaGePoint2d&, const ZaGePoint2d&) override {}
  void getViewport(ZaGePoint2d&, ZaGePoint2d&) const override {}
  void setView(const ZaGePoint3d&, const ZaGePoint3d&, const ZaGeVector3d&, double, double, Projection) override {}
  const ZaGePoint3d& position() const override { return ZaGePoint3d::kOrigin; }
  const ZaGePoint3d& target() const override { return ZaGePoint3d::kOrigin; }
  const ZaGeVector3d& upVector() const override { return ZaGeVector3d::kYAxis; }
  double fieldWidth() const override { return 1; }
  double fieldHeight() const override { return 1; }
  bool isPerspective() const override { return false; }
  void zoom(double) override {}
  void zoomExtents(const ZaGePoint3d&, const ZaGePoint3d&) override {}
  ZaGeMatrix3d viewingMatrix() const override { return {}; }
  ZaGeMatrix3d projectionMatrix() const override { return {}; }
  ZaGeMatrix3d screenMatrix() const override { return {}; }
  ZaGeMatrix3d worldToDeviceMatrix() const override { return {}; }
  bool pointInViewport(const ZaGePoint2d&) const override { return true; }
  void setViewportClipRegion(int, const int*, const ZaGePoint2d*) override {}
  double getDeviation(int, const ZaGePoint3d&, bool) const override { return 0; }
  void invalidate() override {}
  bool isValid() const override { return true; }
  void freezeLayer(ZaDbStub*) override {}
  void thawLayer(ZaDbStub*) override {}
  void clearFrozenLayers() override {}
  void setViewportBorderVisibility(bool) override {}
  void setViewportBorderProperties(std::uint32_t, int) override {}
  void setLineweightToDcScale(double) override {}
  void setLineweightEnum(int, const std::uint8_t*, const std::uint16_t*) override {}
  void setRenderMode(int) override {}
  ZaDbStub* viewportObjectId() const override { return nullptr; }
  void setViewportObjectId(ZaDbStub*) override {}
  std::uint32_t clientViewportFlags() const override { return 0; }
  void setClientViewportFlags(std::uint32_t) override {}
};

/// A map extension that logs what it is asked to draw.
class LoggingChunksPE : public ZaDbGeoDataChunksPE {
 public:
  std::vector<std::string> calls;
  bool mode = true;
  bool drawGeoDataChunks(ZaGiViewportDraw*) override { return calls.push_back("chunks"), true; }
  void drawGeoDataProvidersString(ZaGiViewportDraw*) override { calls.push_back("providers"); }
  void setMode(bool on) override { mode = on; }
  bool getMode() const override { return mode; }
};

}  // namespace zatest_ZaDbGeoDataMarkerTest
namespace zatest_ZaDbGeoDataMarkerTest {

// Catches the pin drawn away from the design point, scaled by the wrong
// side or factor (a viewport whose smaller side is 787.5 device units
// shows the shaded pin 63 units tall and the line 94.5 long, half that
// side halves them), scaled after the move, in the wrong colours, without
// its draw flag, or with the shaded and wireframe forms swapped. The
// boxes follow from the mesh tables' radii and heights.
TEST(ZaDbGeoDataMarker, GoldenPinAtTheDesignPoint) {
  MarkerRuntime rt;
  rt.addGeoData(ZaGePoint3d(1000, 2000, 5));
  const std::string red = " {c=rgb(255,0,0) l=null lt=null lw=-1 ts=1 tr=0 df=0x200000}";
  const std::string grey = " {c=rgb(200,200,200) l=null lt=null lw=-1 ts=1 tr=0 df=0x200000}";
  EXPECT_EQ(rt.draw(kZaGiStandardDisplay, 1575, 787.5),
            (std::vector<std::string>{
                "polyline (1000,2000,5) (1000,2000,99.5)" + red,
                "mesh 13x2 box=(990.55,1990.55,5)-(1009.45,2009.45,23.9)" + red,
            }));
  EXPECT_EQ(rt.draw(kZaGiHideOrShadeCommand, 787.5, 5000),
            (std::vector<std::string>{
                "mesh 21x4 box=(978,1978,52)-(1022,2022,68)" + red,
                "mesh 21x2 box=(995,1995,46)-(1005,2005,52)" + grey,
                "mesh 21x3 box=(987.5,1987.5,5)-(1012.5,2012.5,46)" + grey,
            }));
  rt.rec.dcLowerLeft = ZaGePoint2d(-100, 300);
  EXPECT_EQ(rt.draw(kZaGiStandardDisplay, 393.75, 1000).front(), "polyline (1000,2000,5) (1000,2000,52.25)" + red);
  EXPECT_EQ(rt.rec.transforms.size(), 1u);
  EXPECT_EQ(rt.rec.traits.v.drawFlags, 0u);
}

// Catches a marker that draws without geographic data (or pushes a
// transform first), fails on a context without a database, or accepts a
// database object of another class.
TEST(ZaDbGeoDataMarker, NothingWithoutGeographicData) {
  MarkerRuntime rt;
  EXPECT_TRUE(rt.draw(kZaGiStandardDisplay, 100, 100).empty());
  EXPECT_EQ(rt.rec.transforms.size(), 1u);
  rt.context->setDatabase(nullptr, false);
  EXPECT_TRUE(rt.draw(kZaGiStandardDisplay, 100, 100).empty());

  class OtherDatabase : public ZaGiContextForDbDatabase {
   public:
    ZaRxObject* database() const override { return m_other.get(); }
    ZaSmartPtr<ZaDbGeoDataChunks> m_other = ZaDbGeoDataChunks::createObject();
  };
  ZaStaticRxObject<OtherDatabase> other;
  rt.rec.giContext = &other;
  EXPECT_EQ(thrownCode([&] { rt.draw(kZaGiStandardDisplay, 100, 100); }), eNotThatKindOfClass);
}

// Catches a marker added twice to the view it is in, left in its first
// view when moved, erased from a view it is not in, or left in its view
// when it goes.
TEST(ZaDbGeoDataMarker, AttachedToOneViewAtATime) {
  MarkerRuntime rt;
  ZaStaticRxObject<RootsView> first, second;
  {
    auto marker = ZaDbGeoDataMarker::createObject();
    marker->setView(&first, nullptr);
    marker->setView(&first, nullptr);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"add"}));
    marker->setView(&second, nullptr);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"add", "erase"}));
    EXPECT_EQ(marker->getView().get(), &second);
    EXPECT_EQ(second.roots, (std::vector<ZaGiDrawable*>{marker.get()}));
    marker->clearView();
    marker->clearView();
    EXPECT_EQ(second.calls, (std::vector<std::string>{"add", "erase"}));
    EXPECT_TRUE(marker->getView().isNull());
    marker->setView(&first, nullptr);
  }
  EXPECT_TRUE(first.roots.empty());
  EXPECT_EQ(first.calls.back(), "erase");
}

// Catches map drawables that draw without the map extension or while its
// mode is off, or that ask it for the other drawing; also the classes'
// registration (names, parents, pseudo-constructors).
TEST(ZaDbGeoDataMarker, MapDrawablesAskTheExtension) {
  MarkerRuntime rt;
  auto chunks = ZaDbGeoDataChunks::createObject();
  auto providers = ZaDbGeoDataProvidersString::createObject();
  EXPECT_TRUE(zadbGeoDataChunksPE().isNull());
  rt.rec.drawTop(chunks.get());
  ZaStaticRxObject<LoggingChunksPE> pe;
  ZaDbGeoData::desc()->addX(ZaDbGeoDataChunksPE::desc(), &pe);
  rt.rec.drawTop(chunks.get());
  rt.rec.drawTop(providers.get());
  pe.setMode(false);
  rt.rec.drawTop(chunks.get());
  ZaDbGeoData::desc()->delX(ZaDbGeoDataChunksPE::desc());
  EXPECT_EQ(pe.calls, (std::vector<std::string>{"chunks", "providers"}));
  EXPECT_TRUE(rt.rec.geometryLines().empty());

  const struct {
    ZaRxClass* cls;
    const wchar_t* name;
    ZaRxClass* parent;
    bool constructs;
  } rows[] = {{ZaDbGeoDataMarker::desc(), L"ZaDbGeoDataMarker", ZaGiDrawable::desc(), true},
              {ZaDbGeoDataChunks::desc(), L"ZaDbGeoDataChunks", ZaGiDrawable::desc(), true},
              {ZaDbGeoDataProvidersString::desc(), L"ZaDbGeoDataProvidersString", ZaGiDrawable::desc(), true},
              {ZaDbGeoDataChunksPE::desc(), L"ZaDbGeoDataChunksPE", ZaRxObject::desc(), false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(row.name)));
    ASSERT_NE(row.cls, nullptr);
    EXPECT_EQ(row.cls->name(), ZaString(row.name));
    EXPECT_EQ(row.cls->myParent(), row.parent);
    if (row.constructs) EXPECT_FALSE(row.cls->create().isNull());
    else EXPECT_EQ(thrownCode([&] { row.cls->create(); }), eNotApplicable);
  }
  EXPECT_FALSE(chunks->isPersistent());
  EXPECT_EQ(chunks->id(), nullptr);
}

}  // namespace zatest_ZaDbGeoDataMarkerTest
