/*
 * Runs a vectorizing device with two views through update() and checks what is drawn, when, and
 * how failures are handled. Scene wires up the shapes, context, warning host and views.
 * LogVectorizer turns each successful draw into a text line in one shared log, so a test can read
 * order, view and device coordinates as strings. The tests change a view, a layer or the context
 * between updates, clear the log and look at what the next update adds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/gi/GiContext.h"
#include "gi/vectorizer/GiModule.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "gs/GsBaseVectorizeDevice.h"
#include "gs/GsBaseVectorizeViewJoin.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "runtime/rx/ZaError.h"

namespace zatest_gsdeviceupdatetest {

using Log = std::vector<std::string>;

// Ids are made-up addresses with no object behind them, so they serve for comparison and must not
// be dereferenced: layer(1) is 16 and layer(2) is 32.
ZaDbStub* layer(std::uintptr_t n) { return reinterpret_cast<ZaDbStub*>(n * 16); }

// A drawable on a layer with a polyline; it may throw when drawn.
class Shape : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  std::string name;
  ZaDbStub* layerId = nullptr;
  std::vector<ZaGePoint3d> points;
  // The fault is acted on by LogVectorizer::doDraw, not by the shape's own draw methods.
  enum class Fault { kNone, kError, kOutOfMemory } fault = Fault::kNone;

  Shape(std::string n, ZaDbStub* layer, std::vector<ZaGePoint3d> pts) : name(std::move(n)), layerId(layer), points(std::move(pts)) {}
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override {
    // The cast holds only if the view passes sub-entity traits. The layer set here ties the shape
    // to the ids given to freezeLayer and thawLayer.
    static_cast<ZaGiSubEntityTraits*>(traits)->setLayer(layerId);
    return 0;
  }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

// A layer record the context opens: on and plottable.
class LayerRecord : public ZaStaticRxObject<ZaGiDrawable> {
 public:
  explicit LayerRecord(ZaDbStub* id) : layerId(id) {}
  ZaDbStub* layerId;
  bool isPersistent() const override { return true; }
  ZaDbStub* id() const override { return layerId; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0x100000; }
  bool subWorldDraw(ZaGiWorldDraw*) const override { return true; }
  void subViewportDraw(ZaGiViewportDraw*) const override {}
};

// A vectorizer that logs each shape it is asked to draw, with its points
// in device coordinates, after the view's layer rules let it through.
class LogVectorizer : public ZaGsBaseVectorizer {
 public:
  std::string name;
  Log* log = nullptr;

  bool doDraw(std::uint32_t, const ZaGiDrawable* drawable) override {
    // The cast is unchecked, so a view with this vectorizer must be given Shape drawables and
    // nothing else.
    const auto& shape = *static_cast<const Shape*>(drawable);
    // Both faults leave before the line is logged, so a failing shape adds nothing to the log.
    if (shape.fault == Shape::Fault::kError) throw ZaError(eInvalidInput);
    if (shape.fault == Shape::Fault::kOutOfMemory) throw std::bad_alloc();
    // The matrix maps to pixels of the whole device, not of the view: the dot at (5,5) becomes
    // (50,50) in the left view and (150,50) in the right.
    const ZaGeMatrix3d m = view().worldToDeviceMatrix();
    std::ostringstream line;
    line << name << " " << shape.name;
    for (const ZaGePoint3d& p : shape.points) {
      const ZaGePoint3d d = m * p;
      line << " (" << d.x << "," << d.y << ")";
    }
    log->push_back(line.str());
    return true;
  }
};

class LogView : public ZaStaticRxObject<ZaGsBaseVectorizeViewJoin<LogVectorizer>> {};

class AbortContext : public GiTestGiContext {
 public:
  bool abort = false;
  LayerRecord first{layer(1)}, second{layer(2)};
  // The records are members handed out by address, so the context must outlive their use. An id of
  // neither record gives a null pointer.
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* id) override {
    if (id == first.layerId) return ZaSmartPtr<ZaGiDrawable>(&first);
    if (id == second.layerId) return ZaSmartPtr<ZaGiDrawable>(&second);
    return {};
  }
  bool regenAbort() const override { return abort; }
};

struct GiModuleScope {
  GiModuleScope() { zagiInitialize(); }
  ~GiModuleScope() { zagiUninitialize(); }
};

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
  // The text is dropped and the calls are counted: a shape that throws ZaError costs one call per
  // view, one that throws bad_alloc none.
  void warning(const ZaString&) override { ++warnings; }
};

// The lines of a golden log kept with the tests.
Log readGolden(const char* name) {
  // A missing file is not reported here: the loop reads nothing and the log comes back empty,
  // which is why the caller asserts that it is not empty before comparing.
  std::ifstream in(std::string(ZA_GS_TEST_DATA) + "/" + name);
  Log lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Two side-by-side views of the square (0,0)-(10,10) on a 200 x 100 device
// whose y axis runs down, each showing the same three shapes.
struct Scene {
  // Member order matters: the runtime and the module scope are built first and destroyed last, and
  // the views go before the device, shapes and context they point to.
  ScopedRxRuntime runtime;
  GiModuleScope gi;
  Log log;
  AbortContext context;
  WarningHost host;
  ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
  Shape frame{"frame", layer(1), {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}};
  Shape dot{"dot", layer(2), {{5, 5, 0}}};
  // With no points and no fault it logs just its name, as in "left broken", and that line counts
  // in the totals the tests expect.
  Shape broken{"broken", layer(1), {}};
  LogView left, right;
  Scene() {
    device.onSize(ZaGsDCRect{0, 100, 200, 0});
    device.setUserGiContext(&context);
    device.setHostServices(&host);
    const std::pair<LogView*, ZaGsDCRect> views[] = {{&left, {0, 100, 100, 0}}, {&right, {100, 100, 200, 0}}};
    for (auto& [view, rect] : views) {
      view->log = &log;
      view->setViewport(rect);
      // A 10 x 10 field centred on (5,5) fills 100 x 100 pixels, so one unit is 10 pixels: world
      // (10,0) lands on (100,100) in the left view and (200,100) in the right.
      view->setView({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 10, 10);
      // The broken shape stands between the other two, so a dot line after the frame line shows
      // that drawing went on past the failure.
      for (Shape* s : {&frame, &broken, &dot}) view->add(s);
      device.addView(view);
    }
    left.name = "left", right.name = "right";
  }
};


TEST(GsDeviceUpdate, DrawsEveryViewAndIsolatesFailingDrawables) {
  Scene s;
  s.broken.fault = Shape::Fault::kError;
  // Frozen in the right view only, so the dot must still appear in the left one.
  s.right.freezeLayer(layer(2));
  // Starts from values no update would report, so the checks below fail if update() leaves the
  // rectangle untouched.
  ZaGsDCRect updated{-1, -1, -1, -1};
  s.device.update(&updated);
  const Log golden = readGolden("two-views-update.log");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(s.log, golden);
  EXPECT_EQ(s.host.warnings, 2);  // once per view
  EXPECT_TRUE(s.device.isValid());
  EXPECT_TRUE(s.left.isValid());
  EXPECT_EQ(updated.m_minX, 0);
  EXPECT_EQ(updated.m_maxX, 200);
  EXPECT_EQ(updated.m_maxY, 100);

  // A valid device redraws nothing.
  s.log.clear();
  s.device.update();
  EXPECT_TRUE(s.log.empty());

  // With partial updates a rectangle inside the right view redraws that
  // view alone, and the updated area is the right view's.
  s.device.setSupportPartialUpdate(true);
  s.right.invalidate(ZaGsDCRect{150, 40, 160, 60});
  EXPECT_TRUE(s.left.isValid());
  EXPECT_FALSE(s.right.isValid());
  s.device.update(&updated);
  // One line is enough for the whole view: the broken shape still throws and the dot's layer is
  // still frozen here.
  EXPECT_EQ(s.log, (Log{"right frame (100,100) (200,100) (200,0)"}));
  EXPECT_EQ(updated.m_minX, 100);
  EXPECT_EQ(updated.m_maxX, 200);

  // Without them the area of one view invalidates the whole device.
  s.device.setSupportPartialUpdate(false);
  s.log.clear();
  s.right.invalidate();
  s.device.update(&updated);
  EXPECT_EQ(s.log, (Log{"left frame (0,100) (100,100) (100,0)", "left dot (50,50)",
                        "right frame (100,100) (200,100) (200,0)"}));
  EXPECT_EQ(updated.m_minX, 0);
  // A layer thawed in one view redraws that view alone.
  s.log.clear();
  s.right.thawLayer(layer(2));
  s.device.update();
  EXPECT_EQ(s.log, (Log{"right frame (100,100) (200,100) (200,0)", "right dot (150,50)"}));
}

TEST(GsDeviceUpdate, AbortLeavesDeviceInvalidAndOutOfMemoryPasses) {
  {
    Scene s;
    s.context.abort = true;
    s.device.update();
    EXPECT_TRUE(s.log.empty());
    EXPECT_FALSE(s.device.isValid());
    s.context.abort = false;
    s.device.update();
    // Three shapes in two views: no fault is set and no layer frozen, so the broken shape logs
    // too.
    EXPECT_EQ(s.log.size(), 6u);
    EXPECT_TRUE(s.device.isValid());
  }
  {
    Scene s;
    s.broken.fault = Shape::Fault::kOutOfMemory;
    // Unlike ZaError, running out of memory is not turned into a warning; it must reach the caller
    // of update().
    EXPECT_THROW(s.device.update(), std::bad_alloc);
    EXPECT_EQ(s.host.warnings, 0);
  }
  {
    SCOPED_TRACE("no views: the whole output is reported");
    ScopedRxRuntime runtime;
    ZaStaticRxObject<ZaGsBaseVectorizeDevice> device;
    device.onSize(ZaGsDCRect{0, 50, 70, 0});
    ZaGsDCRect updated;
    device.update(&updated);
    EXPECT_TRUE(device.isValid());
    // onSize was given y as 50 then 0; the reported area has the two in ascending order.
    EXPECT_EQ(updated.m_minY, 0);
    EXPECT_EQ(updated.m_maxY, 50);
  }
}

// Catches a view that keeps its drawing after its context changed, or that
// is redrawn when the same context is given again.
TEST(GsDeviceUpdate, NewContextRedrawsTheView) {
  Scene s;
  s.device.update();
  s.log.clear();
  s.left.setUserGiContext(&s.context);
  s.device.update();
  // The view already had this context through the device, so setting it again must leave the view
  // valid.
  EXPECT_TRUE(s.log.empty());
  AbortContext other;
  s.left.setUserGiContext(&other);
  EXPECT_FALSE(s.left.isValid());
  s.device.update();
  // Counts the left view's lines alone, since the right view may be redrawn as well. Searching
  // back from position 0 can match only at the start of the line, which makes this a prefix test.
  EXPECT_EQ(std::count_if(s.log.begin(), s.log.end(), [](const std::string& l) { return l.rfind("left ", 0) == 0; }), 3);
}

TEST(GsDeviceUpdate, HiddenOrOffScreenViewsAreNotDrawn) {
  Scene s;
  s.left.hide();
  // The device ends at x = 200, so a viewport from 300 to 400 lies wholly beside it.
  s.right.setViewport(ZaGsDCRect{300, 100, 400, 0});
  s.device.update();
  EXPECT_TRUE(s.log.empty());
  EXPECT_FALSE(s.right.isViewportOnScreen());
  s.left.show();
  s.device.update();
  // Just the left view's three shapes; the right view is still off screen.
  EXPECT_EQ(s.log.size(), 3u);
}

}  // namespace zatest_gsdeviceupdatetest
