/*
 * Draws small made-up entities through the views of a vectorizing device and checks what reaches
 * the output and how traits, plot styles, deviations, fading and filters are resolved. A device
 * update asks shapes for their attributes and then their geometry; the primitives end in a view's
 * sink, which logs them in device coordinates with their colour. Tests either compare these logs
 * after an update or drive one view by hand: setUp, beginViewVectorization, set traits, read the
 * resolved values, endViewVectorization. The context answers layers, linetypes, plot styles and
 * filters from maps and fields that a test fills in before it draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/linetype/GiLinetype.h"
#include "gi/vectorizer/GiModule.h"
#include "gs/GiPalette.h"
#include "gi/testsupport/GiTestSupport.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeViewJoin.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/rx/RxVariant.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "runtime/rx/ZaError.h"

namespace zatest_gsvectorizertest {

using Log = std::vector<std::string>;

// Makes an id out of a small number: stub(2) is the pointer value 32. Such ids serve as map keys
// and for comparison and point at no object, so they must not be dereferenced. stub(0) would be
// null, which the context takes for "no viewport".
ZaDbStub* stub(std::uintptr_t n) { return reinterpret_cast<ZaDbStub*>(n * 16); }
// Two indices are no real colours: 256 takes the colour of the layer and 0 that of the enclosing
// block.
ZaCmEntityColor aci(std::int16_t i) {
  ZaCmEntityColor c;
  c.setColorIndex(i);
  return c;
}

// A drawable outside any database. setGsNode drops the node it is given, so gsNode stays null and
// nothing is cached between updates through it. The empty subViewportDraw suits classes whose
// subWorldDraw returns true; one that returns false must override it, as EyeLine does.
class DrawableBase : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

// A layer that answers its colour and "on, plottable".
class Layer : public DrawableBase {
 public:
  Layer(ZaDbStub* id, ZaCmEntityColor c) : layerId(id), color(c) {}
  ZaDbStub* layerId;
  ZaCmEntityColor color;
  bool plottable = true;
  bool isPersistent() const override { return true; }
  ZaDbStub* id() const override { return layerId; }

 protected:
  // The colour goes out through the traits, while "plottable" travels in the return value as bit
  // 0x100000. Clearing the field makes a plot leave out compound objects on this layer but does
  // not hide them on the screen.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaGiLayerTraits::cast(traits)->setColor(color);
    return plottable ? 0x100000 : 0;
  }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
};

// A linetype record: dash 1, gap 1.
class DashDot : public DrawableBase {
 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaGiLinetypeDashArray dashes;
    // A positive length is a dash and a negative one a gap, so the pattern repeats after 2 units.
    for (double length : {1.0, -1.0}) {
      ZaGiLinetypeDash d;
      d.length = length;
      dashes.append(d);
    }
    dynamic_cast<ZaGiLinetypeTraits*>(traits)->setDashes(dashes);
    return 0;
  }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
};

// An entity on a layer with a colour: a polyline or polygon, optionally an
// xline, children drawn under a translation, or an error when drawn.
class Shape : public DrawableBase {
 public:
  ZaDbStub* layer = nullptr;
  ZaCmEntityColor color = aci(256);
  // With polygon or without, an empty list draws no primitive. An xline starts at the first point,
  // so a shape with xline set needs at least one.
  std::vector<ZaGePoint3d> points;
  bool polygon = false;
  bool xline = false;
  bool fails = false;
  bool outOfMemory = false;
  bool sectionable = false;
  std::function<void()> onDraw;  // called after the shape's own geometry
  std::uint32_t entityFlags = 0;  // or-ed into the attribute flags
  ZaGiSubEntityTraits::SelectionFlags selection = ZaGiSubEntityTraits::kNoSelectionFlags;
  // Null leaves the linetype trait untouched.
  ZaDbStub* linetype = nullptr;
  ZaGeVector3d offset;
  // Not owned: the children must live as long as the shape is drawn. The offset above applies to
  // them alone, not to the shape's own points.
  std::vector<const Shape*> children;

 protected:
  // Children add 0x4 to the basic 0x1, which marks the shape as compound: the frame answers 0x1
  // and the block 0x5. These are the values the drawable filter test finds in filterCalls.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaSmartPtr<ZaGiSubEntityTraits> t = ZaGiSubEntityTraits::cast(traits);
    t->setTrueColor(color);
    t->setLayer(layer);
    t->setSelectionFlags(selection);
    if (linetype) t->setLineType(linetype);
    if (sectionable) t->setSectionable(true);
    return (children.empty() ? 0x1 : 0x1 | 0x4) | entityFlags;
  }
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    // Both failures come before any geometry, so a failing shape leaves nothing in the log.
    if (outOfMemory) throw std::bad_alloc();
    if (fails) throw ZaError(eInvalidInput);
    ZaGiWorldGeometry& g = wd->geometry();
    const auto n = std::int32_t(points.size());
    // A single point still goes out as a polyline of one point; that is how the axis shape gets
    // its extra log entry beside the xline.
    if (n && polygon) g.polygon(n, points.data());
    else if (n) g.polyline(n, points.data());
    if (xline) g.xline(points[0], points[0] + ZaGeVector3d(1, 0, 0));
    if (onDraw) onDraw();
    // True means the graphics are complete and no per-viewport drawing is wanted.
    if (children.empty()) return true;
    // The translation covers the children only and has to be popped again, or whatever is drawn
    // next would be shifted too. With the block's offset (5,5,0) the child's corner (2,2,0) lands
    // on (7,7,0).
    g.pushModelTransform(ZaGeMatrix3d::translation(offset));
    for (const Shape* child : children) g.draw(child);
    g.popModelTransform();
    return true;
  }
};

// Logs each primitive with the colour the vectorizer resolved for it.
class ColorLog : public GiCallLog {
 public:
  // Must be set before the first primitive arrives, since tag() reads the colour through it;
  // View's constructor does so.
  const ZaGiConveyorContext* context = nullptr;
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext,
                    std::int64_t marker) override {
    // The base class has to log first: tag() rewrites the last entry of the log, which must be the
    // one for this primitive.
    GiCallLog::polylineProc(n, p, nrm, ext, marker);
    tag();
  }
  void polygonProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext) override {
    GiCallLog::polygonProc(n, p, nrm, ext);
    tag();
  }

 private:
  // Puts the colour index in front of the newest entry: "polyline 2 ..." drawn in red becomes "c1
  // polyline 2 ...". The colour is read while the primitive is passing, when the effective traits
  // are still those it is drawn with.
  void tag() {
    const ZaCmEntityColor& c = context->effectiveTraits().trueColor();
    calls.back() = "c" + std::to_string(c.colorIndex()) + " " + calls.back();
  }
};

// A complete view that ends in its own log. The view is also the conveyor context of its sink, so
// the colours logged are those this view resolved, even when another view draws the same shape
// differently.
class View : public ZaStaticRxObject<ZaGsBaseVectorizeViewDef> {
 public:
  ColorLog sink;
  View() {
    sink.context = this;
    output().setDestGeometry(sink);
  }
};

// Answers the vectorizer's questions from plain fields. With the values set here nothing is
// filtered, faded or plotted and no plot style applies, so a test changes just the fields it is
// about.
class Context : public GiTestGiContext {
 public:
  // Also serves linetype records, since openDrawable looks up any id here. The drawables are not
  // owned.
  std::map<ZaDbStub*, ZaGiDrawable*> layers;
  std::uint32_t psType = 0;
  std::map<std::int32_t, ZaPsPlotStyleData> byIndex;
  std::map<ZaDbStub*, ZaPsPlotStyleData> byName;
  // Mutable because the lookup that counts it is const.
  mutable int namedLookups = 0;
  bool plotting = false;
  std::uint32_t circlePercent = 100;
  std::uint32_t fadePercent[3] = {0, 0, 0};
  std::uint64_t filterId = 0;  // of every viewport but the default (null)
  std::vector<std::uint32_t> filterCalls;
  std::uint32_t rejectMask = 0;  // filter flags that reject a drawable
  bool isPlotGeneration() const override { return plotting; }
  std::uint32_t circleZoomPercent(ZaDbStub*) const override { return circlePercent; }
  std::uint32_t fadingIntensityPercentage(FadingType type) const override { return fadePercent[type]; }
  // An id of 0 means no filter, so a view without a viewport object is not filtered even when
  // filterId is set.
  std::uint64_t drawableFilterFunctionId(ZaDbStub* viewportId) const override { return viewportId ? filterId : 0; }
  std::uint32_t drawableFilterFunction(std::uint64_t id, const ZaGiPathNode*, std::uint32_t flags) override {
    EXPECT_EQ(id, filterId);
    // Recorded before the decision, so rejected drawables appear in the list as well.
    filterCalls.push_back(flags);
    return (flags & rejectMask) ? 1 : 0;
  }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* id) override {
    auto it = layers.find(id);
    // An unknown id gives a null pointer, not an error.
    return it == layers.end() ? ZaSmartPtr<ZaGiDrawable>() : ZaSmartPtr<ZaGiDrawable>(it->second);
  }
  std::uint32_t plotStyleType() const override { return psType; }
  void plotStyle(std::int32_t i, ZaPsPlotStyleData& data) const override {
    // Without an entry the data stay as the caller passed them, so the caller's defaults stand.
    if (byIndex.count(i)) data = byIndex.at(i);
  }
  void plotStyle(ZaDbStub* id, ZaPsPlotStyleData& data) const override {
    // Counted before the search, so a name that is not found counts too.
    ++namedLookups;
    if (byName.count(id)) data = byName.at(id);
  }
};

// Counts warnings, which is how a test sees that a drawing error was caught and reported. The
// other questions get empty answers.
class WarningHost : public ZaStaticRxObject<ZaDbBaseHostAppServices> {
 public:
  int warnings = 0;
  ZaString findFile(const ZaString&, ZaRxObject*, FindFileHint) override { return {}; }
  const ZaString program() override { return {}; }
  const ZaString product() override { return {}; }
  const ZaString companyName() override { return {}; }
  ZaString getAlternateFontName() const override { return {}; }
  ZaString getFontMapFileName() const override { return {}; }
  ZaString getPreferableFont(const ZaString&, ZaFontType) override { return {}; }
  ZaString getSubstituteFont(const ZaString&, ZaFontType) override { return {}; }
  void warning(const ZaString&) override { ++warnings; }
};

// A device whose properties the test sets.
class PropertyDevice : public ZaGsBaseVectorizeDevice {
 public:
  // Null until a test sets it, and then properties() answers null as well.
  ZaRxDictionaryPtr props;
  ZaRxObjectPtr properties() override { return ZaRxObjectPtr(props.get()); }
};

// Ties the geometry-interface module to a scope, so it is taken down even when a test leaves early
// through a failed assertion or an exception.
struct GiModuleScope {
  GiModuleScope() { zagiInitialize(); }
  ~GiModuleScope() { zagiUninitialize(); }
};

// Two side-by-side views of the square (0,0)-(10,10) on a 200 x 100 device
// whose y axis runs down. Layer 1 is red, layer 2 green.
struct Scene {
  // The order of the members matters. The runtime comes first and the module second, so both are
  // up before any object below is made, and they go down last. The views, declared at the end, are
  // destroyed before the shapes they were given.
  ScopedRxRuntime runtime;
  GiModuleScope gi;
  Context context;
  WarningHost host;
  Layer red{stub(1), aci(1)}, green{stub(2), aci(3)};
  ZaStaticRxObject<PropertyDevice> device;
  Shape frame, block, child, broken, axis;
  View left, right;
  Scene() {
    context.layers = {{stub(1), &red}, {stub(2), &green}};
    // The frame keeps the default colour 256 and so is drawn in the red of layer 1.
    frame.layer = stub(1), frame.points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    // Colour 0 is "by block": the child has no colour of its own and depends on the block that
    // draws it.
    child.layer = stub(1), child.color = aci(0), child.polygon = true;
    child.points = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    block.layer = stub(2), block.color = aci(5), block.offset = {5, 5, 0}, block.children = {&child};
    broken.layer = stub(1), broken.fails = true;
    axis.layer = stub(1), axis.color = aci(2), axis.points = {{5, 5, 0}}, axis.xline = true;
    // The rectangle runs from the lower left to the upper right corner: left 0, bottom 100, right
    // 200, top 0. A bottom greater than the top is what turns the y axis downwards.
    device.onSize(ZaGsDCRect{0, 100, 200, 0});
    device.setUserGiContext(&context);
    device.setHostServices(&host);
    const std::pair<View*, ZaGsDCRect> views[] = {{&left, {0, 100, 100, 0}}, {&right, {100, 100, 200, 0}}};
    for (auto& [view, rect] : views) {
      view->setViewport(rect);
      // A field of 10 x 10 units on 100 x 100 pixels gives 10 pixels per unit, centred on (5,5).
      // World (10,10) thus lands on (100,0) in the left view and (200,0) in the right one.
      view->setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 10, 10);
      // The broken shape comes second, so the block and the axis after it show whether drawing
      // goes on past an error. The order also fixes the order of the log and of the filter calls.
      for (Shape* s : {&frame, &broken, &block, &axis}) view->add(s);
      device.addView(view);
    }
  }
  // Joins the logs of both views under a heading for each, left first, so that a primitive sent to
  // the wrong view shows up as a difference.
  Log log() const {
    Log all;
    for (const View* v : {&left, &right}) {
      all.push_back(v == &left ? "left:" : "right:");
      all.insert(all.end(), v->sink.calls.begin(), v->sink.calls.end());
    }
    return all;
  }
};

// A file that cannot be opened gives an empty log instead of an error, so a caller must check for
// that before comparing.
Log readGolden(const char* name) {
  std::ifstream in(std::string(ZA_GS_TEST_DATA) + "/" + name);
  Log lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace zatest_gsvectorizertest
namespace zatest_gsvectorizertest {

// Device coordinates: x = 10 * wx (+100 in the right view), y = 100 - 10 * wy.
TEST(GsVectorizer, DrawsTreesIntoDeviceSpaceAndIsolatesFailures) {
  Scene s;
  // The block lies on layer 2, so it should disappear from the right view while the left one still
  // draws it.
  s.right.freezeLayer(stub(2));
  s.device.update();
  const Log golden = readGolden("vectorizer-update.log");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(s.log(), golden);
  EXPECT_EQ(s.host.warnings, 2);  // the broken shape, once per view
  // The errors were handled inside the pass, so the device still counts as up to date.
  EXPECT_TRUE(s.device.isValid());
}

// An error of the library's own kind costs one shape and a warning, but a failed allocation must
// leave update() as it is. The warning count of 0 shows that it was not caught and reported on the
// way.
TEST(GsVectorizer, OutOfMemoryIsNotSwallowed) {
  Scene s;
  s.broken.fails = false;
  s.broken.outOfMemory = true;
  EXPECT_THROW(s.device.update(), std::bad_alloc);
  EXPECT_EQ(s.host.warnings, 0);
}

// Awareness bits record which properties of the view a result depended on. The flags are set to 0
// before a group of queries, so the bits found afterwards come from that group alone.
TEST(GsVectorizer, ViewQueriesRaiseAwarenessBits) {
  Scene s;
  View& v = s.left;
  v.setUp(v);
  v.beginViewVectorization();
  v.setAwareFlags(0);
  // These queries meet a plain view: no linetype scaling, no frozen layer, no perspective. Their
  // answers depend on nothing special, so no bit may rise.
  EXPECT_EQ(v.linetypeScaleMultiplier(), 1.0);
  EXPECT_TRUE(v.layerVisible(stub(2)));
  ZaGePoint3d p(1, 2, 3);
  EXPECT_FALSE(v.doPerspective(p));
  EXPECT_EQ(p, ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(v.awareFlags(), 0u);
  v.freezeLayer(stub(2));
  // The same question as before the freeze, but now the frozen layer decides the answer, and that
  // raises the bit.
  EXPECT_FALSE(v.layerVisible(stub(2)));
  EXPECT_EQ(v.awareFlags(), std::uint32_t(ZaGiBaseVectorizerImpl::kAwareFrozenLayers));
  v.setAwareFlags(0);
  v.getModelToEyeTransform();
  EXPECT_EQ(v.awareFlags(), 0x200008u);
  v.setAwareFlags(0);
  // A mesh with 0 rows has nothing to draw, so the null vertex pointer is not read and no bit
  // rises.
  v.mesh(0, 3, nullptr);
  EXPECT_EQ(v.awareFlags(), 0u);
  // Deviation is half a pixel: 10 world units over 100 pixels.
  EXPECT_DOUBLE_EQ(v.deviation(kZaGiMaxDevForCurve, ZaGePoint3d()), 0.05);
  EXPECT_EQ(v.awareFlags(), 0x80u);
  v.endViewVectorization();
}

// A vectorizer bound to a view of a device with a palette and background,
// drawing traits set by the test.
struct PlotScene : Scene {
  std::vector<std::uint32_t> palette;
  explicit PlotScene(std::uint32_t background) {
    // Entry i is the grey with i in all three channels, so a colour taken from the palette shows
    // its index: entry 7 is 0x070707.
    for (std::uint32_t i = 0; i < 256; ++i) palette.push_back(0x010101 * i);
    device.setLogicalPalette(palette.data(), 256);
    device.setBackgroundColor(background);
  }
  // Runs one short vectorization, just long enough to set a layer and a colour and have the plot
  // style worked out. The result is returned by reference, so it has to be read while the scene
  // still exists.
  const ZaPsPlotStyleData& resolve(const ZaCmEntityColor& color) {
    left.setUp(left);
    left.beginViewVectorization();
    left.setLayer(stub(1));
    left.setTrueColor(color);
    const ZaPsPlotStyleData& e = left.effectivePlotStyle();
    left.endViewVectorization();
    return e;
  }
};

// Changes three fields of the default style. Screening is a percentage: 100 keeps the full colour
// and 0 leaves none of it.
ZaPsPlotStyleData style(ZaCmEntityColor color, std::int16_t policy, std::int16_t screening) {
  ZaPsPlotStyleData d = ZaPsPlotStyleData::kDefault;
  d.m_color = color, d.m_colorPolicy = policy, d.m_screening = screening;
  return d;
}

TEST(GsVectorizer, EffectivePlotStyleColours) {
  struct Row {
    const char* name;
    // Written blue first: 0x336699 is blue 0x33, green 0x66 and red 0x99, hence the expected
    // colour (0x99, 0x66, 0x33).
    std::uint32_t background;
    ZaPsPlotStyleData plotStyle;
    ZaCmEntityColor entity;
    ZaCmEntityColor expected;
  };
  const ZaCmEntityColor red(255, 0, 0), white(255, 255, 255), black(0, 0, 0);
  // Screening mixes the colour with the background: at 50 on white the green of pure red becomes
  // (0 + 255) / 2 = 127.5, rounded to 128. Grey conversion weighs red with about 0.3, and 0.3 *
  // 255 gives 76. The last two rows differ in the policy alone, which decides whether ACI 7 goes
  // through the device palette.
  const Row rows[] = {
      {"screening 50 toward white", 0xFFFFFF, style(red, 1, 50), aci(1), ZaCmEntityColor(255, 128, 128)},
      {"screening 0 gives the background", 0x336699, style(red, 1, 0), aci(1), ZaCmEntityColor(0x99, 0x66, 0x33)},
      {"grey conversion", 0, style(red, 3, 100), aci(1), ZaCmEntityColor(76, 76, 76)},
      {"black on black turns white", 0, style(black, 1, 100), aci(1), white},
      {"white takes the object colour", 0xFFFFFF, style(white, 0, 100), aci(1), red},
      {"ACI 7 without the palette is black", 0, style(white, 0, 100), aci(7), black},
      {"ACI 7 through the device palette", 0, style(white, 1, 100), aci(7), ZaCmEntityColor(7, 7, 7)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PlotScene s(row.background);
    // Type 1 looks styles up by colour index; type 2, used in the next test, looks them up by
    // name.
    s.context.psType = 1;
    s.context.byIndex[row.entity.colorIndex()] = row.plotStyle;
    EXPECT_EQ(s.resolve(row.entity).m_color, row.expected);
  }
}

TEST(GsVectorizer, NamedPlotStylesAreAskedOncePerName) {
  PlotScene s(0);
  s.context.psType = 2;
  s.context.byName[stub(9)] = style(ZaCmEntityColor(0, 0, 255), 1, 100);
  View& v = s.left;
  v.setUp(v);
  v.beginViewVectorization();
  v.setLayer(stub(1));
  v.setPlotStyleName(ZaDb::PlotStyleNameType(2), stub(9));
  EXPECT_EQ(v.plotStyle().m_color, ZaCmEntityColor(0, 0, 255));
  // A new entity colour would select another style if styles went by colour. Here the name has not
  // changed, so the style stays and the context is not asked again.
  v.setTrueColor(aci(3));
  EXPECT_EQ(v.plotStyle().m_color, ZaCmEntityColor(0, 0, 255));
  EXPECT_EQ(s.context.namedLookups, 1);
  v.endViewVectorization();
}

TEST(GsVectorizer, LineweightAndPaletteOverrides) {
  PlotScene s(0);
  View& v = s.left;
  v.setUp(v);
  // With nothing pushed there is no current override, which is a null pointer and not an empty
  // record.
  EXPECT_EQ(v.currentLineweightOverride(), nullptr);
  ZaGiLineweightOverride scaled;
  scaled.flags = ZaGiLineweightOverride::kHasScale, scaled.lineweightScale = 2.0;
  v.pushLineweightOverride(&scaled);
  // 10 pixels per unit: pixel scale 20; 0.50 mm is 20 * 0.5 * 100 pixels.
  EXPECT_EQ(v.lineweightToPixelsOverrideInt(ZaDb::LineWeight(50)), 1000);
  // Sets styles but no scale. The current override is the sum of the stack: flags 1 | 2 = 3, with
  // the scale of 2 from below still giving 10 * 2 = 20 pixels per unit.
  ZaGiLineweightOverride styled;
  styled.flags = ZaGiLineweightOverride::kHasStyles, styled.endStyle = 0;
  v.pushLineweightOverride(&styled);
  ASSERT_NE(v.currentLineweightOverride(), nullptr);
  EXPECT_EQ(v.currentLineweightOverride()->flags, 3u);
  EXPECT_DOUBLE_EQ(v.currentLineweightOverride()->pixelScale, 20.0);
  v.popLineweightOverride();
  v.popLineweightOverride();
  EXPECT_EQ(v.currentLineweightOverride(), nullptr);
  EXPECT_EQ(v.lineweightToPixelsOverride(1.0, true), 0.0);

  ZaSmartPtr<ZaGiPalette> blue = ZaGiPalette::createDynamic();
  // Only entry 1 is set; for other indices the device palette still answers.
  blue->setColor(1, 0xFF0000);
  EXPECT_EQ(v.paletteColor(1), 0x010101u);
  v.pushPaletteOverride(blue.get());
  // A null override leaves the one below in force, yet it takes a place on the stack and needs its
  // own pop.
  v.pushPaletteOverride(nullptr);
  EXPECT_EQ(v.paletteColor(1), 0xFF0000u);
  EXPECT_EQ(v.paletteColor(2), 0x020202u);
  int count = 0;
  EXPECT_NE(v.getPalette(&count), nullptr);
  EXPECT_EQ(count, 256);
  v.popPaletteOverride();
  v.popPaletteOverride();
  EXPECT_FALSE(v.hasPaletteOverrides());
  EXPECT_EQ(v.paletteColor(1), 0x010101u);
  // With 8 entries the valid indices are 0 to 7, so 8 is the first to be refused.
  s.device.setLogicalPalette(s.palette.data(), 8);
  EXPECT_THROW(v.paletteColor(8), ZaError_InvalidIndex);
}

TEST(GsVectorizer, HighlightingGeometryIsWithheldFromTheDisplay) {
  Scene s;
  s.frame.selection = ZaGiSubEntityTraits::kHighlightingGeometry;
  // Without its error this shape draws nothing at all, having no points, so it adds neither a log
  // entry nor a warning.
  s.broken.fails = false;
  s.device.update();
  // Guards the loop below, which would pass on an empty log without checking anything.
  ASSERT_FALSE(s.left.sink.calls.empty());
  for (const std::string& call : s.left.sink.calls) EXPECT_EQ(call.find("polyline 3"), std::string::npos) << call;
  EXPECT_EQ(s.left.sink.calls.size(), 3u);  // the block's square, the axis point and its xline
  // Traits without selection flags keep all four output bits.
  EXPECT_EQ(ZaGsBaseVectorizer::outputMask(ZaGiSubEntityTraitsData(), false), 0xFu);
}

TEST(GsVectorizer, ViewDependentTraits) {
  Scene s;
  View& v = s.left;
  v.setUp(v);
  v.beginViewVectorization();
  v.setLayer(stub(1));
  {
    SCOPED_TRACE("a linetype scale of 0 removes the linetype");
    v.setLineType(stub(7));
    v.setLineTypeScale(0.0);
    EXPECT_EQ(v.effectiveTraits().lineType(), nullptr);
    EXPECT_TRUE(v.isEffectiveLinetypeContinuous());
  }
  {
    SCOPED_TRACE("pen 0 and no colour draw in the foreground");
    // A by-pen colour starts at pen 0, which the first check relies on.
    ZaCmEntityColor pen(ZaCmEntityColor::kByPen);
    v.setTrueColor(pen);
    EXPECT_TRUE(v.effectiveTraits().trueColor().isForeground());
    // The low bits hold the pen number: pen 2, which is white in the pen table.
    pen.setColor(0xC4000002);
    v.setTrueColor(pen);
    EXPECT_EQ(v.effectiveTraits().trueColor(), ZaCmEntityColor(255, 255, 255));
    // 0x100 is pen 256, one past the last entry, 255.
    pen.setColor(0xC4000100);  // beyond the table
    v.setTrueColor(pen);
    EXPECT_TRUE(v.effectiveTraits().trueColor().isForeground());
    v.setTrueColor(ZaCmEntityColor(ZaCmEntityColor::kNone));
    EXPECT_TRUE(v.effectiveTraits().trueColor().isForeground());
  }
  {
    SCOPED_TRACE("a 2D view drops fills off the view direction");
    const ZaGeVector3d tilted(1, 0, 0), facing(0, 0, 1);
    v.setFillType(kZaGiFillAlways);
    v.setFillPlane(&facing);
    EXPECT_EQ(v.effectiveTraits().fillType(), kZaGiFillAlways);
    // The view looks along z, so a plane with its normal along x is seen edge-on and its fill is
    // dropped. The normal (0,0,1) above faces the viewer and keeps it.
    v.setFillPlane(&tilted);
    EXPECT_EQ(v.effectiveTraits().fillType(), kZaGiFillNever);
    EXPECT_TRUE(v.awareFlags() & ZaGiBaseVectorizerImpl::kAwareViewDirection);
    // The render mode is changed between two vectorizations, and the layer, fill type and plane
    // are then set again for the new one.
    v.endViewVectorization();
    v.setRenderMode(3);
    v.beginViewVectorization();
    v.setLayer(stub(1));
    v.setFillType(kZaGiFillAlways);
    v.setFillPlane(&tilted);
    EXPECT_EQ(v.effectiveTraits().fillType(), kZaGiFillAlways);
    SCOPED_TRACE("a shaded view draws every pen in the foreground");
    ZaCmEntityColor pen(ZaCmEntityColor::kByPen);
    pen.setColor(0xC4000002);
    v.setTrueColor(pen);
    EXPECT_TRUE(v.effectiveTraits().trueColor().isForeground());
  }
  v.endViewVectorization();
}

TEST(GsVectorizer, DashedLinetypesTakeTheLinetypePathToTheDevice) {
  Scene s;
  DashDot dashes;
  // Linetype records are opened through the same map as layers.
  s.context.layers[stub(20)] = &dashes;
  Shape dashed;
  dashed.layer = stub(1), dashed.linetype = stub(20), dashed.points = {{0, 5, 0}, {4, 5, 0}};
  s.left.eraseAll();
  s.left.add(&dashed);
  s.device.update();
  // Dashes of 1 unit every 2 units at 10 pixels per unit, the pattern
  // centred on the 4-unit line: half dashes at both ends.
  EXPECT_EQ(s.left.sink.calls, (Log{"c1 polyline 2 (0,50,0)(5,50,0) n- e- m-1", "c1 polyline 2 (15,50,0)(25,50,0) n- e- m-1",
                                    "c1 polyline 2 (35,50,0)(40,50,0) n- e- m-1"}));
  EXPECT_TRUE(s.left.awareFlags() & ZaGiBaseVectorizerImpl::kAwareLinetypeScale);
  // The line is a local declared after the scene and dies before it, so it must leave the view
  // first.
  s.left.eraseAll();
}

// Leaves its graphics to the view: a line from the eye origin to the
// right edge of the view's field.
class EyeLine : public DrawableBase {
 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    ZaGiSubEntityTraits::cast(traits)->setLayer(stub(1));
    ZaGiSubEntityTraits::cast(traits)->setTrueColor(aci(256));
    return 1;
  }
  // False hands the drawing over to subViewportDraw, which is asked per view.
  bool subWorldDraw(ZaGiWorldDraw*) const override { return false; }
  void subViewportDraw(ZaGiViewportDraw* vd) const override {
    ZaGePoint2d lowerLeft, upperRight;
    // The corners are relative to the middle of the view: with a field 10 units wide, upperRight.x
    // is 5.
    vd->viewport().getViewportDcCorners(lowerLeft, upperRight);
    const ZaGePoint3d line[2] = {{0, 0, 0}, {upperRight.x, 0, 0}};
    // Eye coordinates skip the model and world transforms. The eye origin is the centre of the
    // view, pixel (50,50), and 5 units to the right at 10 pixels each gives (100,50).
    vd->geometry().polylineEye(2, line);
  }
};

TEST(GsVectorizer, ViewportDrawReachesTheDeviceInEyeCoordinates) {
  Scene s;
  EyeLine eyeLine;
  s.left.eraseAll();
  s.left.add(&eyeLine);
  s.device.update();
  EXPECT_EQ(s.left.sink.calls, (Log{"c1 polyline 2 (50,50,0)(100,50,0) n- e- m-1"}));
  EXPECT_TRUE(s.left.awareFlags() & ZaGiBaseVectorizerImpl::kAwareViewportPixels);
  s.left.eraseAll();
}

// Checks the table that by-pen colours are resolved with, at both ends and at points between. The
// values are written blue first, so pen 131 has red 0x99. Pen 2 being white is what the
// view-dependent traits test builds on.
TEST(GsVectorizer, PenColourTable) {
  const std::pair<int, std::uint32_t> rows[] = {
      {0, 0x000000},   {1, 0x000000},   {2, 0xFFFFFF},   {9, 0x000000},   {10, 0x000000}, {11, 0x330000},
      {16, 0x003300},  {46, 0x000033},  {131, 0x336699}, {225, 0xFFFFFF}, {226, 0x000000}, {227, 0x0D0D0D},
      {229, 0x282828}, {244, 0xF1F1F1}, {245, 0xFFFFFF}, {246, 0x000000}, {255, 0x000000},
  };
  for (const auto& [pen, bgr] : rows) {
    SCOPED_TRACE(pen);
    EXPECT_EQ(ZaGiBaseVectorizerImpl::penColorTable()[std::size_t(pen)], bgr);
  }
}

TEST(GsVectorizer, DeviationMultiplierFromTheDevice) {
  struct Row {
    const char* name;
    bool hasProperty;
    double multiplier;
    std::uint32_t circlePercent;
    double curve, circle;
  };
  // Half a pixel of the 10-unit, 100-pixel view is 0.05; the view's own
  // circle deviation shrinks with a zoom percent of 200.
  const Row rows[] = {
      {"no property: the view's deviation", false, 0.0, 200, 0.05, 0.025},
      {"absolute, circles by the zoom percent", true, 0.01, 200, 0.01, 0.02},
      {"a zoom percent out of range counts as 100", true, 0.01, 0, 0.01, 0.01},
      {"a negative multiplier scales the view's", true, -2.0, 200, 0.1, 0.05},
  };
  // The zoom percent divides the view's own deviation: 0.05 * 100 / 200 = 0.025. It multiplies an
  // absolute one: 0.01 * 200 / 100 = 0.02. A multiplier of -2 scales the view's values by 2,
  // giving 0.1 for curves and 0.025 * 2 = 0.05 for circles.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    s.context.circlePercent = row.circlePercent;
    s.device.props = zarxCreateRxDictionary();
    // Without the property the dictionary is still there, so the first row tests a missing key and
    // not missing properties.
    if (row.hasProperty) s.device.props->putAt(ZaString(L"Deviation"), ZaRxVariantValue(row.multiplier).get());
    View& v = s.left;
    v.setUp(v);
    v.beginViewVectorization();
    EXPECT_DOUBLE_EQ(v.deviation(kZaGiMaxDevForCurve, ZaGePoint3d()), row.curve);
    EXPECT_DOUBLE_EQ(v.deviation(kZaGiMaxDevForCircle, ZaGePoint3d()), row.circle);
    v.endViewVectorization();
  }
  Scene s;
  s.device.props = zarxCreateRxDictionary();
  s.device.props->putAt(ZaString(L"Deviation"), zarxCreateRxDictionary().get());  // no variant
  s.left.setUp(s.left);
  // The property is read when the vectorization begins, so a value of the wrong type shows up here
  // and not at the first deviation query.
  EXPECT_THROW(s.left.beginViewVectorization(), ZaError_NotThatKindOfClass);
}

TEST(GsVectorizer, FadingIntensity) {
  struct Row {
    const char* name;
    // In the order locked layer, xref, reference editing; bits 0x1, 0x2 and 0x4 of "applied"
    // switch them on.
    std::uint32_t percents[3];
    std::uint32_t applied;
    bool plotting;
    std::uint32_t intensity;
  };
  // Locked layer and xref do not add up: of 50 and 70 the stronger, 70, counts. Reference editing
  // works on what is left: 50 percent of the remaining 50 leaves 25, so the intensity is 75. The
  // result stops at 90.
  const Row rows[] = {
      {"nothing fades", {50, 70, 50}, 0, false, 0},
      {"locked layers", {50, 70, 50}, 0x1, false, 50},
      {"the stronger of locked layer and xref", {50, 70, 0}, 0x3, false, 70},
      {"reference editing multiplies", {50, 0, 50}, 0x5, false, 75},
      {"at most 90", {95, 0, 0}, 0x1, false, 90},
      {"a type at 0 percent is off", {0, 0, 0}, 0x7, false, 0},
      {"nothing fades in a plot", {50, 70, 50}, 0x7, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    std::copy(std::begin(row.percents), std::end(row.percents), s.context.fadePercent);
    s.context.plotting = row.plotting;
    View& v = s.left;
    v.setUp(v);
    v.beginViewVectorization();
    v.setFadingApplied(row.applied, true);
    EXPECT_EQ(v.fadingIntensity(), row.intensity);
    // Clears the three kinds at once, whichever of them the row had switched on.
    v.setFadingApplied(0x7, false);
    EXPECT_EQ(v.fadingIntensity(), 0u);
    v.endViewVectorization();
  }
}

// The left view shows viewport 30, whose filter rejects nested drawables;
// the right view has no viewport object and so no filter.
TEST(GsVectorizer, DrawableFilterOfTheView) {
  Scene s;
  s.broken.fails = false;
  s.context.filterId = 7;
  // This bit marks a drawable nested in another one, so the block's child is rejected and the
  // block itself is not.
  s.context.rejectMask = 0x1000000;
  s.left.setViewportObjectId(stub(30));
  s.device.update();
  const Log& left = s.left.sink.calls;
  EXPECT_EQ(left.size(), 3u);
  for (const std::string& call : left) EXPECT_EQ(call.find("polygon"), std::string::npos) << call;
  // In drawing order: frame, broken shape, block with 0x4 for its children, the child with the
  // nesting bit, axis. The right view adds no entries, as its filter id is 0.
  EXPECT_EQ(s.context.filterCalls, (std::vector<std::uint32_t>{0x1, 0x1, 0x5, 0x1000001, 0x1}));
  EXPECT_TRUE(s.left.awareFlags() & 0x4000000);
  // One more than on the left: the child's polygon is drawn here.
  EXPECT_EQ(s.right.sink.calls.size(), 4u);

  // A top-level entity (0x2) is not asked about; its children are, as
  // nested drawables right inside it: without 0x1000000.
  Scene t;
  t.broken.fails = false;
  t.context.filterId = 7;
  t.block.entityFlags = 0x2;
  t.left.setViewportObjectId(stub(30));
  t.device.update();
  EXPECT_EQ(t.context.filterCalls, (std::vector<std::uint32_t>{0x1, 0x1, 0x1, 0x1}));
}

TEST(GsVectorizer, CompoundObjectsOnLayersThatDoNotPlotAreLeftOutOfPlots) {
  for (const bool plotting : {false, true}) {
    SCOPED_TRACE(plotting ? "plot" : "screen");
    Scene s;
    Layer noPlot{stub(3), aci(4)};
    noPlot.plottable = false;
    s.context.layers[stub(3)] = &noPlot;
    s.context.plotting = plotting;
    s.broken.fails = false;
    // Only the block moves to the layer that does not plot. Its child stays on layer 1, so a
    // missing square shows that the whole compound was left out because of the block's layer.
    s.block.layer = stub(3);
    s.device.update();
    const Log& left = s.left.sink.calls;
    const bool square = std::any_of(left.begin(), left.end(), [](const std::string& c) { return c.find("polygon") != std::string::npos; });
    EXPECT_EQ(square, !plotting);
  }
}

// An abort can be set by hand at any time, but the clock that may raise it is armed only when the
// device times interactivity, the view is in an interactive phase and a vectorization is under
// way. The end of the vectorization disarms the clock and leaves the abort as it is.
TEST(GsVectorizer, RenderAbortOnlyWhileInteractivityIsTimed) {
  Scene s;
  View& v = s.left;
  v.setUp(v);
  v.beginViewVectorization();
  EXPECT_FALSE(v.renderAbort());  // no interactivity: no timing
  v.setRenderAbort(true);
  EXPECT_TRUE(v.renderAbort());
  v.setRenderAbort(false);
  v.endViewVectorization();

  s.device.setInteractivityTiming(true);
  v.beginInteractivity(0.0);
  EXPECT_EQ(v.interactivityFrameRate(), 1.0);
  v.beginViewVectorization();
  EXPECT_TRUE(v.flagsB() & ZaGsBaseVectorizer::kTimingArmed);
  v.setRenderAbort(true);
  EXPECT_TRUE(v.renderAbort());  // stays until cleared
  v.endViewVectorization();
  EXPECT_FALSE(v.flagsB() & ZaGsBaseVectorizer::kTimingArmed);
  v.endInteractivity();
  s.device.update();  // a display pass ends with the abort cleared
  EXPECT_FALSE(v.renderAbort());
}

TEST(GsVectorizer, RegenTypeAndVisualStyleFollowTheView) {
  Scene s;
  View& v = s.left;
  v.setUp(v);
  const struct {
    int mode;
    ZaGiRegenType regen;
  } rows[] = {{0, kZaGiStandardDisplay}, {1, kZaGiStandardDisplay}, {2, kZaGiHideOrShadeCommand},
              {3, kZaGiRenderCommand},   {6, kZaGiRenderCommand},   {-1, ZaGiRegenType(7)},
              {7, kZaGiStandardDisplay}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    v.setRenderMode(r.mode);
    v.beginViewVectorization();
    // Cleared so that the bit checked below comes from asking for the regeneration type.
    v.setAwareFlags(0);
    EXPECT_EQ(v.regenType(), r.regen);
    EXPECT_TRUE(v.awareFlags() & ZaGiBaseVectorizerImpl::kAwareRegenType);
    // A device's simplifier takes the view's render mode with its context.
    ZaGiGeometrySimplifier simplifier;
    simplifier.setDrawContext(&v);
    EXPECT_EQ(simplifier.renderMode(), r.mode);
    v.endViewVectorization();
  }
  v.setRenderMode(0);
  v.setValid();
  // The qualified names matter, as the view inherits setVisualStyle twice: this one belongs to the
  // view and the one further down to the traits being drawn with. A new style makes the view
  // invalid; setting the same one again does not.
  v.ZaGsViewImpl::setVisualStyle(stub(7));
  EXPECT_TRUE(v.viewFlags() & ZaGsViewImpl::kInvalid);
  v.setValid();
  v.ZaGsViewImpl::setVisualStyle(stub(7));
  EXPECT_FALSE(v.viewFlags() & ZaGsViewImpl::kInvalid);
  v.beginViewVectorization();
  // The vectorization starts out with the view's style, and a later change through the traits
  // replaces it for the drawing.
  EXPECT_EQ(v.ZaGiBaseVectorizerImpl::visualStyle(), stub(7));
  v.ZaGiBaseVectorizer::setVisualStyle(stub(8));
  EXPECT_EQ(v.ZaGiBaseVectorizerImpl::visualStyle(), stub(8));
  v.endViewVectorization();
}

TEST(GsVectorizer, SectionableDrawablesSwitchSectioningOnlyWhileDrawn) {
  Scene s;
  std::vector<bool> sectioning;
  s.frame.sectionable = true;
  // Reads the bit in the middle of the drawing, since after the update it has already been cleared
  // again.
  s.frame.onDraw = [&] { sectioning.push_back(s.left.flagsB() & 0x1); };
  // Both views share the shape, so the right one is emptied to have the callback run once per
  // update.
  s.right.eraseAll();
  s.left.eraseAll();
  s.left.add(&s.frame);
  s.device.update();
  EXPECT_EQ(sectioning, (std::vector<bool>{true}));
  EXPECT_FALSE(s.left.flagsB() & 0x1);
  s.left.add(&s.axis);
  s.axis.onDraw = [&] { sectioning.push_back(s.left.flagsB() & 0x1); };
  // Makes the second update draw the view again. The frame adds another true, then the axis, which
  // is not sectionable, adds false: the switch did not carry over from one shape to the next.
  s.left.invalidate();
  s.device.update();
  EXPECT_EQ(sectioning, (std::vector<bool>{true, true, false}));
}

}  // namespace zatest_gsvectorizertest
