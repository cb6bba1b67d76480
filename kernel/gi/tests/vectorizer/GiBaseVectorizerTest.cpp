#include <gtest/gtest.h>

#include "gi/clip/GiClipBoundary.h"
#include "runtime/gi/GiImageBGRA32.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gi/vectorizer/GiBaseVectorizer.h"
#include "gi/vectorizer/GiDummyViewport.h"
#include "runtime/gi/GiDrawable.h"
#include "gi/conveyor/GiDrawableDesc.h"
#include "gi/materials/GiMaterialTraitsCache.h"
#include "gi/vectorizer/GiModule.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_GiBaseVectorizerTest {
ZaDbStub* stub(std::uintptr_t n) { return reinterpret_cast<ZaDbStub*>(n); }
ZaDbStub* const kLayer0 = stub(0x100);
ZaDbStub* const kLayerRed = stub(0x200);
ZaDbStub* const kLayerByLayer = stub(0x300);
ZaDbStub* const kLayerOff = stub(0x400);
ZaDbStub* const kLayerFrozen = stub(0x500);
ZaDbStub* const kLayerNoPlot = stub(0x600);
ZaDbStub* const kLayerGreen = stub(0x700);

std::string hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}
ZaCmEntityColor aci(std::int16_t index) {
  ZaCmEntityColor c;
  c.setColorIndex(index);
  return c;
}

/// Minimal drawable plumbing shared by layers and entities.
class GiTestDrawableBase : public ZaGiDrawable {
 public:
  void addRef() override {}
  void release() override {}
  bool isPersistent() const override { return true; }
  ZaDbStub* id() const override { return m_id; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }
  ZaDbStub* m_id = nullptr;

 protected:
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

/// A layer: colour and lineweight, and the state bits it answers with.
class GiTestLayer : public GiTestDrawableBase {
 public:
  GiTestLayer(ZaDbStub* id, ZaCmEntityColor color, std::uint32_t flags) : m_color(color), m_flags(flags) { m_id = id; }
  mutable int opened = 0;
  ZaDbStub* material = nullptr;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ++opened;
    ZaSmartPtr<ZaGiLayerTraits> layer = ZaGiLayerTraits::cast(traits);
    layer->setColor(m_color);
    layer->setLineweight(ZaDb::LineWeight(50));
    layer->setMaterial(material);
    return m_flags;
  }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }

 private:
  ZaCmEntityColor m_color;
  std::uint32_t m_flags;
};

/// An entity or block reference: sets colour, layer, lineweight and
/// thickness, draws a one-point polyline tagged by its name, then its
/// children, then (for blocks) a closing polyline.
class GiTestEntity : public GiTestDrawableBase {
 public:
  GiTestEntity(double tag, ZaDbStub* layer, ZaCmEntityColor color, std::uint32_t flags = 1)
      : tag(tag), layer(layer), color(color), flags(flags) {}
  double tag;
  ZaDbStub* layer;
  ZaCmEntityColor color;
  std::uint32_t flags;
  double thickness = 0.0;
  ZaDbStub* material = nullptr;
  mutable std::vector<ZaDbStub*> drawnMaterials;
  ZaDb::LineWeight lineWeight = ZaDb::LineWeight(-1);
  std::vector<const GiTestEntity*> children;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaSmartPtr<ZaGiSubEntityTraits> t = ZaGiSubEntityTraits::cast(traits);
    t->setTrueColor(color);
    t->setLayer(layer);
    t->setLineWeight(lineWeight);
    t->setThickness(thickness);
    t->setMaterial(material);
    return flags;
  }
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    const ZaGePoint3d p(tag, 0, 0);
    wd->geometry().polyline(1, &p);
    if (auto* v = dynamic_cast<ZaGiConveyorContext*>(wd)) drawnMaterials.push_back(v->effectiveTraits().material());
    for (const GiTestEntity* child : children) wd->geometry().draw(child);
    return true;
  }
};

class GiLayerContext : public GiTestGiContext {
 public:
  std::map<ZaDbStub*, ZaGiDrawable*> layers;
  bool plotting = false;
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* id) override {
    auto it = layers.find(id);
    return it == layers.end() ? ZaSmartPtr<ZaGiDrawable>() : ZaSmartPtr<ZaGiDrawable>(it->second);
  }
  ZaDb::LineWeight defaultLineWeight() const override { return ZaDb::LineWeight(25); }
  bool isPlotGeneration() const override { return plotting; }
  bool xrefOverride = false;
  bool xrefPropertiesOverride() const override { return xrefOverride; }
};

/// Logs, before each primitive, the effective colour, layer, lineweight
/// and layer state it is drawn with.
class GiLogVectorizer : public ZaGiBaseVectorizer {
 public:
  GiCallLog sink;
  std::map<ZaDbStub*, std::string> names;
  GiLogVectorizer() { output().setDestGeometry(sink); }
  void addRef() override {}
  void release() override {}
  void onTraitsModified() override {
    const ZaGiSubEntityTraitsData& t = effectiveTraits();
    sink.add("traits c" + hex(t.trueColor().color()) + " " + names[t.layer()] + " lw" +
             std::to_string(int(t.lineWeight())) + " f" + std::to_string(t.flags()));
  }
};

class GiBaseVectorizerTest : public ::testing::Test {
 protected:
  GiBaseVectorizerTest() {
    zagiInitialize();
    vect = std::make_unique<GiLogVectorizer>();
    vect->names = {{kLayer0, "L0"},         {kLayerRed, "Lred"},         {kLayerByLayer, "Lbylayer"},
                   {kLayerOff, "Loff"},      {kLayerFrozen, "Lfrozen"},   {kLayerNoPlot, "Lnoplot"},
                   {kLayerGreen, "Lgreen"},  {nullptr, "-"}};
    for (GiTestLayer* l : {&layer0, &red, &byLayer, &off, &frozen, &noPlot, &green}) ctx.layers[l->id()] = l;
    vect->setContext(&ctx);
    vect->beginViewVectorization();
  }
  ~GiBaseVectorizerTest() override {
    vect->endViewVectorization();
    vect.reset();
    zagiUninitialize();
  }
  std::vector<std::string>& log() { return vect->sink.calls; }
  void expectLog(const std::vector<std::string>& golden) {
    ASSERT_EQ(log().size(), golden.size()) << ::testing::PrintToString(log());
    for (std::size_t i = 0; i < golden.size(); ++i) EXPECT_EQ(log()[i], golden[i]) << "call " << i;
  }

  ScopedRxRuntime runtime;
  GiLayerContext ctx;
  GiTestLayer layer0{kLayer0, aci(7), 0x20000 | 0x100000};
  GiTestLayer red{kLayerRed, aci(1), 0x100000};
  GiTestLayer byLayer{kLayerByLayer, aci(256), 0x100000};
  GiTestLayer off{kLayerOff, aci(2), 0x80000 | 0x100000};
  GiTestLayer frozen{kLayerFrozen, aci(2), 0x40000 | 0x100000};
  GiTestLayer noPlot{kLayerNoPlot, aci(4), 0};
  GiTestLayer green{kLayerGreen, aci(3), 0x100000};
  std::unique_ptr<GiLogVectorizer> vect;
};
}  // namespace zatest_GiBaseVectorizerTest
using namespace zatest_GiBaseVectorizerTest;

// Catches by-layer values left unresolved or a by-layer layer colour passed on.
TEST_F(GiBaseVectorizerTest, ByLayerColourAndLineweight) {
  GiTestEntity onRed(1, kLayerRed, aci(256));
  GiTestEntity onByLayer(2, kLayerByLayer, aci(256));
  onByLayer.lineWeight = ZaDb::LineWeight(-3);
  GiTestEntity explicitBlue(3, kLayerRed, aci(5));
  explicitBlue.lineWeight = ZaDb::LineWeight(-2);
  for (const GiTestEntity* e : {&onRed, &onByLayer, &explicitBlue}) vect->draw(e);
  expectLog({
      "traits cC3000001 Lred lw50 f0",
      "polyline 1 (1,0,0) n- e- m-1",
      "traits cC3000007 Lbylayer lw25 f0",  // layer colour by layer: foreground; -3: the default
      "polyline 1 (2,0,0) n- e- m-1",
      "traits cC3000005 Lred lw25 f0",  // by block at top level: the default lineweight
      "polyline 1 (3,0,0) n- e- m-1",
  });
  EXPECT_EQ(red.opened, 1);  // layer traits come from the cache afterwards
}

// Catches by-block traits that leak out of nested blocks, layer-zero
// contents that keep layer zero, and a top-level drawable that inherits.
TEST_F(GiBaseVectorizerTest, ByBlockInsideNestedBlocks) {
  GiTestEntity outer(10, kLayerGreen, aci(1), 0x5);  // red block reference on layer green
  GiTestEntity inner(20, kLayer0, aci(0), 0x5);      // by-block block reference on layer 0
  inner.thickness = 2.0;
  GiTestEntity innerByBlock(21, kLayer0, aci(0));
  GiTestEntity innerByLayer(22, kLayer0, aci(256));
  GiTestEntity innerOwnLayer(23, kLayerRed, aci(0));
  inner.children = {&innerByBlock, &innerByLayer, &innerOwnLayer};
  GiTestEntity afterInner(11, kLayer0, aci(0));
  afterInner.lineWeight = ZaDb::LineWeight(-2);
  outer.children = {&inner, &afterInner};
  GiTestEntity topLevel(30, kLayer0, aci(0));
  vect->draw(&outer);
  vect->draw(&topLevel);
  expectLog({
      "traits cC3000001 Lgreen lw50 f0",
      "polyline 1 (10,0,0) n- e- m-1",
      "traits cC3000001 Lgreen lw50 f0",  // by block from the outer block, layer 0 takes its layer
      "polyline 1 (20,0,0) n- e- m-1",
      "traits cC3000001 Lgreen lw50 f0",
      "polyline 1 (21,0,0) n- e- m-1",
      "traits cC3000003 Lgreen lw50 f0",  // by layer on layer 0 inside: the block's layer colour
      "polyline 1 (22,0,0) n- e- m-1",
      "traits cC3000001 Lred lw50 f0",  // its own layer, by-block colour still the block's
      "polyline 1 (23,0,0) n- e- m-1",
      "traits cC3000001 Lgreen lw50 f0",  // the inner block's traits do not leak
      "polyline 1 (11,0,0) n- e- m-1",
      "traits cC3000007 L0 lw50 f0",  // top level: by block is the foreground, layer 0 stays
      "polyline 1 (30,0,0) n- e- m-1",
  });
}

// Catches off, frozen and non-plottable layers drawn, and compound
// drawables on an off layer dropped with their visible contents.
TEST_F(GiBaseVectorizerTest, LayerVisibilityAndPlottability) {
  GiTestEntity onOff(1, kLayerOff, aci(256));
  GiTestEntity onFrozen(2, kLayerFrozen, aci(256));
  GiTestEntity onNoPlot(3, kLayerNoPlot, aci(256));
  GiTestEntity blockOnOff(4, kLayerOff, aci(1), 0x5);
  GiTestEntity contentOnZero(5, kLayer0, aci(1));
  GiTestEntity contentOnGreen(6, kLayerGreen, aci(1));
  blockOnOff.children = {&contentOnZero, &contentOnGreen};
  for (const GiTestEntity* e : {&onOff, &onFrozen, &onNoPlot, &blockOnOff}) vect->draw(e);
  expectLog({
      "traits cC3000004 Lnoplot lw50 f0",  // not plotting: non-plottable layers draw
      "polyline 1 (3,0,0) n- e- m-1",
      "traits cC3000001 Lgreen lw50 f0",  // contents on their own visible layer
      "polyline 1 (6,0,0) n- e- m-1",
  });
  log().clear();
  ctx.plotting = true;
  vect->endViewVectorization();
  vect->beginViewVectorization();
  vect->draw(&onNoPlot);
  EXPECT_TRUE(log().empty()) << ::testing::PrintToString(log());
  vect->setVectorizerFlags(ZaGiBaseVectorizer::kDrawLayerOff | ZaGiBaseVectorizer::kDrawLayerFrozen, true);
  vect->draw(&onOff);
  vect->draw(&onFrozen);
  expectLog({"traits cC3000002 Loff lw50 f1", "polyline 1 (1,0,0) n- e- m-1", "traits cC3000002 Lfrozen lw50 f2",
             "polyline 1 (2,0,0) n- e- m-1"});
}

// Catches an extrusion made from a zero thickness, or not scaled to it.
TEST_F(GiBaseVectorizerTest, ThicknessGivesExtrusion) {
  struct Row {
    double thickness;
    const char* circle;
  };
  const Row rows[] = {{0.0, "circle (0,0,0) r1 n(0,0,5) e-"}, {2.0, "circle (0,0,0) r1 n(0,0,5) e(0,0,2)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.thickness);
    log().clear();
    vect->setThickness(row.thickness);
    vect->circle(ZaGePoint3d::kOrigin, 1.0, ZaGeVector3d(0, 0, 5));
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[1], row.circle);
  }
}

// Catches text sent without its basis or with the style's size kept.
TEST_F(GiBaseVectorizerTest, TextCarriesItsBasis) {
  vect->text(ZaGePoint3d(1, 2, 0), ZaGeVector3d::kZAxis, ZaGeVector3d(2, 0, 0), 2.5, 0.8, 0.0, ZaString(L"ab"));
  ZaGiTextStyle style;
  style.setTextSize(3.0);
  style.setXScale(0.5);
  style.setBackward(true);
  vect->text(ZaGePoint3d::kOrigin, ZaGeVector3d::kZAxis, ZaGeVector3d(0, 1, 0), L"xyz", 3, false, &style);
  ASSERT_EQ(log().size(), 4u);
  EXPECT_EQ(log()[1], "text (1,2,0)(2,0,0)(0,2.5,0) 2 raw e-");
  EXPECT_EQ(log()[3], "text (0,0,0)(0,-1.5,0)(-3,0,0) 3 e-");
}

// Catches image vectors left spanning the whole image instead of one
// pixel, or an empty image reaching the conveyor.
TEST_F(GiBaseVectorizerTest, ImageGoesOnWithPixelVectors) {
  ZaGiPixelBGRA32 pixels[8];
  vect->image(ZaGiImageBGRA32(4, 2, pixels), ZaGePoint3d(1, 1, 0), ZaGeVector3d(8, 0, 0), ZaGeVector3d(0, 3, 0), 1);
  vect->image(ZaGiImageBGRA32(0, 2, pixels), ZaGePoint3d(1, 1, 0), ZaGeVector3d(8, 0, 0), ZaGeVector3d(0, 3, 0), 1);
  ASSERT_EQ(log().size(), 2u);
  EXPECT_EQ(log()[1], "image (1,1,0)(2,0,0)(0,1.5,0) 0");
}

// Catches markers that are not per segment when asked, or per segment when not.
TEST_F(GiBaseVectorizerTest, PolylineSegmentMarkers) {
  const ZaGePoint3d pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  std::vector<std::int64_t> markers;
  struct MarkerLog : GiCallLog {
    GiLogVectorizer* v = nullptr;
    std::vector<std::int64_t>* out = nullptr;
    void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext,
                      std::int64_t m) override {
      out->push_back(v->selectionMarker());
      GiCallLog::polylineProc(n, p, nrm, ext, m);
    }
  } sink;
  sink.v = vect.get();
  sink.out = &markers;
  vect->output().setDestGeometry(sink);
  vect->setDrawContextFlags(0x100, true);
  vect->polyline(4, pts, nullptr, 10);
  vect->polyline(4, pts, nullptr, 0);
  EXPECT_EQ(markers, (std::vector<std::int64_t>{10, 11, 12, 12}));
  ASSERT_EQ(sink.calls.size(), 4u);
  EXPECT_EQ(sink.calls[0], "polyline 2 (0,0,0)(1,0,0) n- e- m-1");
  EXPECT_EQ(sink.calls[3], "polyline 4 (0,0,0)(1,0,0)(1,1,0)(0,1,0) n- e- m0");
}

// Catches the parent mark stopping one level up, and marker numbering
// that does not advance per drawable in an attributes segment.
TEST_F(GiBaseVectorizerTest, MarkParentClimbsAndSegmentsNumberDrawables) {
  struct Probe : GiTestEntity {
    using GiTestEntity::GiTestEntity;
    mutable std::vector<std::uint32_t> ownFlags;
    mutable std::vector<std::int64_t> markers;
    ZaGiBaseVectorizer* v = nullptr;
    bool subWorldDraw(ZaGiWorldDraw* wd) const override {
      markers.push_back(v->selectionMarker());
      GiTestEntity::subWorldDraw(wd);
      ownFlags.push_back(v->currentDrawableDesc()->flags);
      return true;
    }
  };
  Probe outer(1, kLayerRed, aci(1), 0x1);
  Probe middle(2, kLayerRed, aci(1), 0x1);
  Probe leaf(3, kLayerRed, aci(1), 0x101);
  for (Probe* p : {&outer, &middle, &leaf}) p->v = vect.get();
  outer.children = {&middle};
  middle.children = {&leaf};
  vect->startAttributesSegment();
  vect->draw(&outer);
  EXPECT_EQ(middle.ownFlags, std::vector<std::uint32_t>{0x101});  // marked by the leaf
  EXPECT_EQ(outer.ownFlags, std::vector<std::uint32_t>{0x101});   // and in turn by the middle
  EXPECT_EQ(outer.markers, std::vector<std::int64_t>{1});
  EXPECT_EQ(middle.markers, std::vector<std::int64_t>{2});
  EXPECT_EQ(leaf.markers, std::vector<std::int64_t>{3});
  EXPECT_EQ(vect->currentDrawableDesc(), nullptr);
}

// Catches a resolution that runs again with nothing changed, and quiet
// draw-flag bits that mark the draw flags changed.
TEST_F(GiBaseVectorizerTest, EffectiveTraitsRecomputeOnlyOnChange) {
  vect->setLayer(kLayerRed);
  vect->effectiveTraits();
  EXPECT_EQ(vect->traitsChangedFlags(), 0u);
  vect->setDrawFlags(0x10000);
  EXPECT_EQ(vect->drawFlags(), 0x10000u);
  EXPECT_EQ(vect->traitsChangedFlags(), 0u);
  vect->setTrueColor(aci(5));
  vect->setTrueColor(aci(5));
  EXPECT_EQ(vect->traitsChangedFlags(), ZaGiBaseVectorizer::kColorChanged);
  EXPECT_EQ(vect->effectiveTraits().trueColor().color(), aci(5).color());
}

// Catches a taker that answers with nothing when it has no vectorizer, and
// a layer id that cannot be opened being cached.
TEST_F(GiBaseVectorizerTest, LayerTakerDefaultsAndUnknownLayer) {
  ZaGiLayerTraitsTaker taker;
  EXPECT_EQ(taker.numberOfIsolines(), 4u);
  EXPECT_EQ(taker.context(), nullptr);
  taker.subEntityTraits().setColor(1);
  EXPECT_EQ(taker.data.color.color(), aci(1).color());
  EXPECT_EQ(vect->switchLayer(stub(0x999)), nullptr);
  EXPECT_EQ(vect->effectiveLayerTraits().flags, std::uint32_t(ZaGiLayerTraitsData::kLayerPlottable));
  ZaGiContext* none = nullptr;
  vect->setContext(none);
  EXPECT_NE(vect->context(), nullptr);
  EXPECT_EQ(vect->context()->openDrawable(kLayerRed).get(), nullptr);
}

namespace zatest_GiBaseVectorizerTest {
/// A material record: answers with its pseudo-material bits.
class GiTestMaterial : public GiTestDrawableBase {
 public:
  explicit GiTestMaterial(std::uint32_t flags) : m_flags(flags) {}
  mutable int opened = 0;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override {
    ++opened;
    return m_flags;
  }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }

 private:
  std::uint32_t m_flags;
};
}  // namespace zatest_GiBaseVectorizerTest

// Catches pseudo-materials left unresolved, and a pseudo-material opened
// again once known.
TEST_F(GiBaseVectorizerTest, ByLayerAndByBlockMaterials) {
  ZaDbStub* const byLayerMat = stub(0x810);
  ZaDbStub* const byBlockMat = stub(0x820);
  ZaDbStub* const steel = stub(0x830);
  GiTestMaterial byLayerRecord(0x40000), byBlockRecord(0x20000), steelRecord(0);
  ctx.layers[byLayerMat] = &byLayerRecord;
  ctx.layers[byBlockMat] = &byBlockRecord;
  ctx.layers[steel] = &steelRecord;
  red.material = steel;
  GiTestEntity block(1, kLayerGreen, aci(1), 0x5);
  block.material = steel;
  GiTestEntity inside(2, kLayerGreen, aci(1));
  inside.material = byBlockMat;
  block.children = {&inside};
  GiTestEntity onRed(3, kLayerRed, aci(1));
  onRed.material = byLayerMat;
  GiTestEntity topByBlock(4, kLayerRed, aci(1));
  topByBlock.material = byBlockMat;
  for (const GiTestEntity* e : {&block, &onRed, &topByBlock, &onRed}) vect->draw(e);
  EXPECT_EQ(inside.drawnMaterials, std::vector<ZaDbStub*>{steel});
  EXPECT_EQ(onRed.drawnMaterials, (std::vector<ZaDbStub*>{steel, steel}));
  EXPECT_EQ(topByBlock.drawnMaterials, std::vector<ZaDbStub*>{byBlockMat});  // no block: stays
  EXPECT_EQ(byLayerRecord.opened, 1);
  EXPECT_EQ(byBlockRecord.opened, 1);
}

// Catches the xref override not applied inside the reference, or left on
// for the drawables after it.
TEST_F(GiBaseVectorizerTest, XrefPropertiesOverrideStaysInsideTheReference) {
  ctx.xrefOverride = true;
  GiTestEntity xref(1, kLayerGreen, aci(5), 0x2005);
  GiTestEntity inside(2, kLayerRed, aci(5));
  xref.children = {&inside};
  GiTestEntity after(3, kLayerRed, aci(5));
  vect->draw(&xref);
  vect->draw(&after);
  expectLog({
      "traits cC3000003 Lgreen lw50 f0",  // explicit blue replaced by the layer's green
      "polyline 1 (1,0,0) n- e- m-1",
      "traits cC3000001 Lred lw50 f0",
      "polyline 1 (2,0,0) n- e- m-1",
      "traits cC3000005 Lred lw50 f0",  // after the reference its own colour again
      "polyline 1 (3,0,0) n- e- m-1",
  });
}

// Catches a wrong mask in the layer-off rule of compound drawables.
TEST_F(GiBaseVectorizerTest, NeedDrawOnAnOffLayer) {
  struct Row {
    std::uint32_t vectorizerFlags, attributeFlags;
    bool drawn;
  };
  const Row rows[] = {
      {0, 0x1, false},    {0, 0x2, true},   {0, 0x5, true},
      {0x4, 0x1, true},   {0x20, 0x85, false}, {0x20, 0x87, true},
      {0, 0x85, true},
  };
  vect->setLayer(kLayerOff);
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << std::hex << row.vectorizerFlags << " " << row.attributeFlags);
    vect->setVectorizerFlags(0x24, false);
    vect->setVectorizerFlags(row.vectorizerFlags, true);
    EXPECT_EQ(vect->needDraw(row.attributeFlags), row.drawn);
  }
}

// Catches per-drawable flags that carry over to the next drawable, and
// inheritable flags a nested drawable changes for its parent.
TEST_F(GiBaseVectorizerTest, PreparationClearsPerDrawableFlags) {
  struct Flagger : GiTestEntity {
    using GiTestEntity::GiTestEntity;
    std::uint32_t drawFlags = 0;
    mutable std::vector<std::uint32_t> seen;
    std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
      ZaSmartPtr<ZaGiSubEntityTraits> t = ZaGiSubEntityTraits::cast(traits);
      seen.push_back(t->drawFlags());
      if (drawFlags) t->setDrawFlags(drawFlags);
      t->setSelectionGeom(true);
      return GiTestEntity::subSetAttributes(traits);
    }
  };
  Flagger first(1, kLayerRed, aci(1));
  first.drawFlags = 0x1 | 0x2;  // 0x1 inheritable, 0x2 not
  Flagger second(2, kLayerRed, aci(1));
  Flagger parent(3, kLayerRed, aci(1), 0x3);  // nesting, not compound
  Flagger child(4, kLayerRed, aci(1));
  child.drawFlags = 0x21 | 0x4;  // the child changes an inheritable bit
  parent.children = {&child};
  vect->draw(&first);
  vect->draw(&second);
  // The inheritable bit goes back on leaving the first drawable, the other
  // one at the next preparation: siblings do not inherit.
  EXPECT_EQ(second.seen, std::vector<std::uint32_t>{0x0});
  vect->setDrawFlags(0x20);  // inheritable
  vect->draw(&parent);
  EXPECT_EQ(child.seen, std::vector<std::uint32_t>{0x20});  // nested drawables do
  EXPECT_EQ(vect->drawFlags() & 0x302F00A5u, 0x20u);
}

// Catches a heap save state that does not resolve by block or does not
// restore when its last reference goes.
TEST_F(GiBaseVectorizerTest, HeapByBlockSaveStateRestoresOnRelease) {
  vect->setLayer(kLayerGreen);
  vect->setTrueColor(aci(1));
  {
    ZaRxObjectPtr state = vect->saveByBlockTraits();
    vect->setTrueColor(aci(0));
    vect->setLayer(kLayer0);
    EXPECT_EQ(vect->effectiveTraits().trueColor().color(), aci(1).color());
    EXPECT_EQ(vect->effectiveTraits().layer(), kLayerGreen);  // layer 0 takes the block's layer
  }
  EXPECT_EQ(vect->trueColor().color(), aci(1).color());
  EXPECT_EQ(vect->layer(), kLayerGreen);
  vect->setEntityTraitsDataChanged();
  EXPECT_EQ(vect->effectiveTraits().trueColor().color(), aci(1).color());
}

// Catches state left behind when a drawable inside a block throws.
TEST_F(GiBaseVectorizerTest, ThrowingDrawableLeavesNothingBehind) {
  struct Thrower : GiTestEntity {
    using GiTestEntity::GiTestEntity;
    bool subWorldDraw(ZaGiWorldDraw* wd) const override {
      wd->subEntityTraits().setDrawFlags(0x1);
      throw ZaError(eInvalidInput);
    }
  };
  GiTestEntity block(1, kLayerGreen, aci(1), 0x5);
  Thrower inner(2, kLayerRed, aci(5));
  block.children = {&inner};
  vect->startAttributesSegment();
  const std::int64_t marker = vect->selectionMarker();
  EXPECT_ZA_ERROR(vect->draw(&block), eInvalidInput);
  EXPECT_EQ(vect->currentDrawableDesc(), nullptr);
  EXPECT_EQ(vect->drawFlags() & 0x302F00A5u, 0u);
  EXPECT_EQ(vect->selectionMarker(), marker + 1);  // one marker per drawable started
  log().clear();
  GiTestEntity next(3, kLayerRed, aci(256));
  vect->draw(&next);
  expectLog({"traits cC3000001 Lred lw50 f0", "polyline 1 (3,0,0) n- e- m-1"});
}

// Catches eye and device geometry that misses the eye-to-output transform
// or reaches the output twice.
TEST_F(GiBaseVectorizerTest, EyeAndDeviceGeometryPassTheEyeTransform) {
  vect->setEyeToOutputTransform(ZaGeMatrix3d::translation(ZaGeVector3d(10, 0, 0)));
  const ZaGePoint3d pts[2] = {{0, 0, 0}, {1, 2, 0}};
  vect->polylineEye(2, pts);
  vect->polygonDc(2, pts);
  vect->polylineEye(0, pts);
  expectLog({"traits cC3000007 - lw0 f0", "polyline 2 (10,0,0)(11,2,0) n- e- m-1", "traits cC3000007 - lw0 f0",
             "polygon 2 (10,0,0)(11,2,0) n- e-"});
}

namespace zatest_GiBaseVectorizerTest {
/// A view of which only the matrices and the field are read.
class GiMatrixView : public ZaStaticRxObject<ZaGsView> {
 public:
  ZaGeMatrix3d viewing, screen;
  double width = 4, height = 2;
  void setViewport(const ZaGsDCRect&) override {}
  void getViewport(ZaGsDCRect&) const override {}
  void setViewport(const ZaGePoint2d&, const ZaGePoint2d&) override {}
  void getViewport(ZaGePoint2d&, ZaGePoint2d&) const override {}
  void setView(const ZaGePoint3d&, const ZaGePoint3d&, const ZaGeVector3d&, double, double, Projection) override {}
  const ZaGePoint3d& position() const override { return ZaGePoint3d::kOrigin; }
  const ZaGePoint3d& target() const override { return ZaGePoint3d::kOrigin; }
  const ZaGeVector3d& upVector() const override { return ZaGeVector3d::kYAxis; }
  double fieldWidth() const override { return width; }
  double fieldHeight() const override { return height; }
  bool isPerspective() const override { return false; }
  void zoom(double) override {}
  void zoomExtents(const ZaGePoint3d&, const ZaGePoint3d&) override {}
  ZaGeMatrix3d viewingMatrix() const override { return viewing; }
  ZaGeMatrix3d projectionMatrix() const override { return {}; }
  ZaGeMatrix3d screenMatrix() const override { return screen; }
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

class GiViewVectorizer : public GiLogVectorizer {
 public:
  const ZaGsView* view = nullptr;
  const ZaGsView* gsView() const override { return view; }
};

/// Sends device geometry to the coordinate system a test names.
class GiCsContext : public GiLayerContext {
 public:
  int cs = 2;
  CoordinatesSystem customViewportGeometryCS(CoordinatesSystem) const override { return CoordinatesSystem(cs); }
};
}  // namespace zatest_GiBaseVectorizerTest

// Catches a coordinate system whose geometry misses the view's matrices:
// world (2,0) under a viewing translation of (1,1); normalized (0.5,0.5) is
// the field's centre (0,0); screen (10,20) under a screen matrix scaling
// by 10 and shifting by (5,10) is normalized (0.5,1), eye (0,1). A singular
// screen matrix keeps the transform it had.
TEST(GiBaseVectorizerViews, CoordinateSystemsTakeTheViewsMatrices) {
  ScopedRxRuntime runtime;
  zagiInitialize();
  {
    GiMatrixView view;
    view.viewing = ZaGeMatrix3d::translation(ZaGeVector3d(1, 1, 0));
    view.screen = ZaGeMatrix3d::translation(ZaGeVector3d(5, 10, 0)) * ZaGeMatrix3d::scaling(10);
    GiViewVectorizer vect;
    GiCsContext ctx;
    vect.setContext(&ctx);
    vect.view = &view;
    vect.beginViewVectorization();
    const ZaGePoint3d world[1] = {{2, 0, 0}}, normalized[1] = {{0.5, 0.5, 0}}, screen[1] = {{10, 20, 0}};
    const auto send = [&](int cs, const ZaGePoint3d* points) {
      ctx.cs = cs;
      vect.polylineDc(1, points);
    };
    send(0, world);
    send(2, normalized);
    send(3, screen);
    view.screen = ZaGeMatrix3d::scaling(0);
    vect.beginViewVectorization();  // the transforms are brought up to date again
    send(3, screen);
    std::vector<std::string> lines;
    for (const std::string& call : vect.sink.calls)
      if (call.rfind("polyline", 0) == 0) lines.push_back(call);
    EXPECT_EQ(lines, (std::vector<std::string>{"polyline 1 (3,1,0) n- e- m-1", "polyline 1 (0,0,0) n- e- m-1",
                                               "polyline 1 (0,1,0) n- e- m-1", "polyline 1 (0,1,0) n- e- m-1"}));
    vect.endViewVectorization();
  }
  zagiUninitialize();
}

namespace zatest_GiBaseVectorizerTest {
/// A drawable that needs the view: its world draw asks for a viewport
/// draw, which draws in eye coordinates.
class GiViewDependent : public GiTestDrawableBase {
 public:
  mutable std::uint32_t seenViewportId = 0;
  mutable ZaDbStub* seenScale = nullptr;
  mutable ZaDbStub* seenViewportObject = nullptr;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 1; }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return false; }
  void subViewportDraw(ZaGiViewportDraw* vd) const override {
    seenViewportId = vd->viewport().viewportId();
    seenScale = vd->viewport().annotationScaleId();
    seenViewportObject = vd->viewportObjectId();
    const ZaGePoint3d pts[2] = {{0, 0, 0}, {1, 0, 0}};
    vd->geometry().polylineEye(2, pts);
  }
};
}  // namespace zatest_GiBaseVectorizerTest

// Catches a viewport draw that runs although the vectorizer draws world
// geometry only, or whose eye geometry misses the eye transform.
TEST_F(GiBaseVectorizerTest, ViewportDrawWhenWorldDrawAsksForIt) {
  GiViewDependent drawable;
  vect->setEyeToOutputTransform(ZaGeMatrix3d::translation(ZaGeVector3d(0, 5, 0)));
  vect->draw(&drawable);
  EXPECT_TRUE(log().empty());
  vect->setVectorizerFlags(ZaGiBaseVectorizer::kWorldDrawOnly, false);
  vect->draw(&drawable);
  ASSERT_FALSE(log().empty());
  EXPECT_EQ(log().back(), "polyline 2 (0,5,0)(1,5,0) n- e- m-1");
  EXPECT_EQ(drawable.seenViewportId, std::uint32_t(-1));
  EXPECT_EQ(drawable.seenViewportObject, nullptr);
  EXPECT_EQ(&vect->viewportDraw().viewport(), vect->giViewport());
}

namespace zatest_GiBaseVectorizerTest {
/// A viewport of a layout: its own id and annotation scale.
class GiLayoutViewport : public ZaGiDummyViewport {
 public:
  std::uint32_t viewportId() const override { return 7; }
  ZaDbStub* annotationScaleId() const override { return kLayerGreen; }
};

/// A vectorizer bound to a view of that viewport, as a page export's is.
class GiViewBoundLogVectorizer : public GiLogVectorizer {
 public:
  GiLayoutViewport view;
  const ZaGiViewport* giViewport() const override { return &view; }
  ZaDbStub* viewportObjectId() const override { return kLayerRed; }
};
}  // namespace zatest_GiBaseVectorizerTest

// Catches a viewport draw that answers with the dummy viewport although the
// vectorizer draws a view: an annotative drawable in a layout viewport then
// missed that viewport's annotation scale (and its viewport entity).
TEST_F(GiBaseVectorizerTest, ViewportDrawAnswersWithTheVectorizersView) {
  GiViewBoundLogVectorizer bound;
  bound.setContext(&ctx);
  bound.beginViewVectorization();
  bound.setVectorizerFlags(ZaGiBaseVectorizer::kWorldDrawOnly, false);
  GiViewDependent drawable;
  bound.draw(&drawable);
  bound.endViewVectorization();
  EXPECT_EQ(drawable.seenViewportId, 7u);
  EXPECT_EQ(drawable.seenScale, kLayerGreen);
  EXPECT_EQ(drawable.seenViewportObject, kLayerRed);
  EXPECT_FALSE(bound.sink.calls.empty());  // its geometry still reaches the output
}

namespace zatest_GiBaseVectorizerTest {
/// A material that sets its diffuse colour factor through the material
/// traits it is given, and counts how often its traits are loaded.
class GiTestShadedMaterial : public GiTestDrawableBase {
 public:
  GiTestShadedMaterial(double factor, std::uint32_t flags) : m_factor(factor), m_flags(flags) {}
  mutable int opened = 0;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    // Classification opens it without traits: only loads of its traits count.
    ZaSmartPtr<ZaGiMaterialTraits> material = traits ? ZaGiMaterialTraits::cast(traits) : nullptr;
    if (!material.isNull()) {
      ++opened;
      ZaGiMaterialColor color;
      color.setFactor(m_factor);
      material->setDiffuse(color, ZaGiMaterialMap::kNull);
    }
    return m_flags;
  }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }

 private:
  double m_factor;
  std::uint32_t m_flags;
};
}  // namespace zatest_GiBaseVectorizerTest

// Catches materials opened on every request, ordinary materials cached
// outside the all-materials mode, and pseudo-materials opened twice a view.
TEST_F(GiBaseVectorizerTest, MaterialTraitsAreCachedPerView) {
  GiTestShadedMaterial steel(0.25, 0), wood(0.5, 0), byLayerMat(0.75, 0x40000);
  ctx.layers[stub(0x901)] = &steel;
  ctx.layers[stub(0x902)] = &wood;
  ctx.layers[stub(0x903)] = &byLayerMat;
  const auto diffuseOf = [&](ZaDbStub* id) {
    ZaGiSubEntityTraitsData traits = vect->effectiveTraits();
    traits.setMaterial(id);
    vect->setEffectiveTraits(traits);
    return vect->effectiveMaterialTraitsData().diffuse.factor();
  };
  for (ZaDbStub* id : {stub(0x901), stub(0x901), stub(0x902), stub(0x901), stub(0x902)}) diffuseOf(id);
  EXPECT_EQ(steel.opened, 2);  // once per change of id back to it
  EXPECT_EQ(wood.opened, 2);
  EXPECT_EQ(diffuseOf(stub(0x901)), 0.25);
  EXPECT_EQ(diffuseOf(nullptr), 1.0);  // no material: the defaults
  EXPECT_TRUE(vect->effectiveMaterialTraitsData() == ZaGiMaterialTraitsData());
  // The view caches pseudo-materials only; every material in mode 2.
  ZaGiMaterialTraitsCache& cache = vect->materialTraitsCache();
  for (int i = 0; i < 2; ++i) cache.load(stub(0x903), ctx), cache.load(stub(0x902), ctx);
  EXPECT_EQ(byLayerMat.opened, 1);
  EXPECT_EQ(wood.opened, 4);
  cache.setCacheMode(ZaGiMaterialTraitsCache::kAllMaterials);
  for (int i = 0; i < 3; ++i) cache.load(stub(0x902), ctx);
  EXPECT_EQ(wood.opened, 5);
  EXPECT_EQ(cache.current().diffuse.factor(), 0.5);
}

// Catches traits that point at the caller's mapper (gone once the caller
// returns), and block contents that overwrite the mapper the block's own
// traits point at.
TEST_F(GiBaseVectorizerTest, MapperIsKeptInTheVectorizersStore) {
  {
    ZaGiMapper box;
    box.setProjection(ZaGiMapper::kBox);
    vect->setMapper(&box);
  }
  ASSERT_NE(vect->entityTraits().mapper(), nullptr);
  EXPECT_EQ(vect->entityTraits().mapper()->projection(), ZaGiMapper::kBox);
  {
    ZaGiByBlockSaveState contents(*vect);
    ZaGiMapper sphere;
    sphere.setProjection(ZaGiMapper::kSphere);
    vect->setMapper(&sphere);
    EXPECT_EQ(vect->entityTraits().mapper()->projection(), ZaGiMapper::kSphere);
  }
  EXPECT_EQ(vect->entityTraits().mapper()->projection(), ZaGiMapper::kBox);
  vect->setMapper(nullptr);
  EXPECT_EQ(vect->entityTraits().mapper(), nullptr);
}

// Catches traits left pointing at the caller's modifiers (gone after the
// call), block contents overwriting the enclosing drawable's copy, or an
// equal value counted as a change.
TEST_F(GiBaseVectorizerTest, LineStyleModifiersAreKeptInTheVectorizersStore) {
  {
    ZaGiDgLinetypeModifiers wide;
    wide.flags = 0x4;
    wide.startWidth = 2.0;
    vect->setLineStyleModifiers(&wide);
  }
  ASSERT_NE(vect->entityTraits().lineStyleModifiers(), nullptr);
  EXPECT_EQ(vect->entityTraits().lineStyleModifiers()->startWidth, 2.0);
  {
    ZaGiByBlockSaveState contents(*vect);
    ZaGiDgLinetypeModifiers scaled;
    scaled.flags = 0x1;
    scaled.dashScale = 3.0;
    vect->setLineStyleModifiers(&scaled);
    EXPECT_EQ(vect->entityTraits().lineStyleModifiers()->dashScale, 3.0);
  }
  EXPECT_EQ(vect->entityTraits().lineStyleModifiers()->startWidth, 2.0);
  EXPECT_EQ(vect->entityTraits().lineStyleModifiers()->dashScale, 1.0);
  vect->effectiveTraits();  // takes the pending changes
  ZaGiDgLinetypeModifiers same;
  same.flags = 0x4;
  same.startWidth = 2.0;
  vect->setLineStyleModifiers(&same);
  EXPECT_EQ(vect->traitsChangedFlags() & ZaGiBaseVectorizer::kLineStyleModifiersChanged, 0u);
  vect->setLineStyleModifiers(nullptr);
  EXPECT_EQ(vect->entityTraits().lineStyleModifiers(), nullptr);
}

namespace zatest_GiBaseVectorizerTest {
/// Puts layer green in place of layer red.
class GiRedToGreen : public ZaStaticRxObject<ZaGiLayerOverrides> {
 public:
  ZaDbStub* getLayerOverride(ZaDbStub* layerId) const override { return layerId == kLayerRed ? kLayerGreen : nullptr; }
};
class GiOverridingAuxData : public ZaStaticRxObject<ZaGiAuxiliaryData> {
 public:
  mutable GiRedToGreen overrides;
  ZaSmartPtr<ZaGiLayerOverrides> getLevelOverrides() const override {
    return ZaSmartPtr<ZaGiLayerOverrides>(&overrides);
  }
};
/// Attaches auxiliary data before setting its traits.
class GiAuxEntity : public GiTestEntity {
 public:
  using GiTestEntity::GiTestEntity;
  mutable GiOverridingAuxData aux;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaSmartPtr<ZaGiSubEntityTraits>(ZaGiSubEntityTraits::cast(traits))->setAuxData(ZaSmartPtr<ZaGiAuxiliaryData>(&aux));
    return GiTestEntity::subSetAttributes(traits);
  }
};
}  // namespace zatest_GiBaseVectorizerTest

// Catches layer overrides of the auxiliary data being ignored, block
// contents that do not take the reference's data, or data that cannot be
// dropped.
TEST_F(GiBaseVectorizerTest, AuxiliaryDataOverridesLayers) {
  GiAuxEntity reference(1, kLayerRed, aci(256), 0x5);
  GiTestEntity content(2, kLayerRed, aci(256));
  reference.children = {&content};
  vect->draw(&reference);
  ASSERT_GE(log().size(), 4u);
  EXPECT_EQ(log()[0], "traits cC3000003 Lgreen lw50 f0");
  EXPECT_EQ(log()[2], "traits cC3000003 Lgreen lw50 f0");
  vect->setAuxData(ZaSmartPtr<ZaGiAuxiliaryData>());
  vect->setLayer(kLayerGreen);
  vect->setLayer(kLayerRed);
  EXPECT_EQ(vect->entityTraits().layer(), kLayerRed);
  vect->effectiveTraits();  // the last copy of the data goes with the change
}

namespace zatest_GiBaseVectorizerTest {
/// A layer that notes the auxiliary data it is handed through the taker's traits.
class GiAuxReadingLayer : public GiTestLayer {
 public:
  using GiTestLayer::GiTestLayer;
  mutable const ZaGiAuxiliaryData* seen = nullptr;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    seen = ZaSmartPtr<ZaGiSubEntityTraits>(ZaGiSubEntityTraits::cast(traits))->auxData().get();
    return GiTestLayer::subSetAttributes(traits);
  }
};
}  // namespace zatest_GiBaseVectorizerTest

// Catches a layer that cannot see the auxiliary data of the entity it is
// taken for, and a taker that drops what a layer sets.
TEST_F(GiBaseVectorizerTest, LayerTakerCarriesAuxiliaryData) {
  ZaDbStub* const kLayerAux = stub(0x2A0);
  GiAuxReadingLayer auxLayer(kLayerAux, aci(4), ZaGiLayerTraitsData::kLayerPlottable);
  ctx.layers[kLayerAux] = &auxLayer;
  static GiOverridingAuxData aux;  // the vectorizer's taker keeps a reference past the test body
  vect->setAuxData(ZaSmartPtr<ZaGiAuxiliaryData>(&aux));
  vect->setLayer(kLayerAux);
  vect->effectiveTraits();
  EXPECT_EQ(auxLayer.seen, &aux);
  ZaGiLayerTraitsTaker taker;
  taker.subEntityTraits().setAuxData(ZaSmartPtr<ZaGiAuxiliaryData>(&aux));
  EXPECT_EQ(taker.auxData().get(), &aux);
  EXPECT_EQ(taker.subEntityTraits().auxData().get(), &aux);
  vect->setAuxData(ZaSmartPtr<ZaGiAuxiliaryData>());
}

// Catches a clip boundary outline drawn when not asked, drawn as one
// polyline, or left in clip space: a two-point boundary is the rectangle's
// four edges, mapped back by the inverse of the clip-space transform; an
// extended boundary outlines each of its loops.
TEST_F(GiBaseVectorizerTest, ClipBoundaryOutline) {
  ZaGiClipBoundary boundary;
  boundary.m_Points.append(ZaGePoint2d(0, 0));
  boundary.m_Points.append(ZaGePoint2d(2, 1));
  boundary.m_xToClipSpace = ZaGeMatrix3d::translation(ZaGeVector3d(1, 0, 0));
  vect->pushClipBoundary(&boundary);
  vect->popClipBoundary();
  EXPECT_TRUE(log().empty());
  boundary.m_bDrawBoundary = true;
  vect->pushClipBoundary(&boundary);
  vect->popClipBoundary();
  std::vector<std::string> edges;
  for (const std::string& call : log())
    if (call.rfind("polyline", 0) == 0) edges.push_back(call);
  EXPECT_EQ(edges, (std::vector<std::string>{"polyline 2 (-1,0,0)(-1,1,0) n- e- m-1", "polyline 2 (-1,1,0)(1,1,0) n- e- m-1",
                                             "polyline 2 (1,1,0)(1,0,0) n- e- m-1", "polyline 2 (1,0,0)(-1,0,0) n- e- m-1"}));
  log().clear();
  ZaGiExtendedClipBoundary loops;
  loops.m_clipBoundaryCounts.append(3);
  loops.m_clipBoundaryCounts.append(-3);
  for (const ZaGePoint2d& p : {ZaGePoint2d(0, 0), ZaGePoint2d(9, 0), ZaGePoint2d(0, 9), ZaGePoint2d(1, 1),
                               ZaGePoint2d(2, 1), ZaGePoint2d(1, 2)})
    loops.m_clipBoundary.append(p);
  vect->pushClipBoundary(&boundary, &loops);
  vect->popClipBoundary();
  int count = 0;
  for (const std::string& call : log()) count += call.rfind("polyline 2", 0) == 0 ? 1 : 0;
  EXPECT_EQ(count, 6);
}
