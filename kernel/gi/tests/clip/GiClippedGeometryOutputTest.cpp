/*
 * Checks how clipped geometry outputs change what passes through them. An output gets its
 * destination and its draw context from a bound interface; around each primitive it sets the
 * traits chosen by its mask on that context, forwards the primitive and puts the old values back.
 * The section output can also turn shells into closed polylines, one per loop. The tests read two
 * logs, the geometry that reached the sink and the trait changes made on the context, so both the
 * result and the order of the changes are pinned down.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gi/clip/GiClippedGeometryOutput.h"
#include "runtime/gi/GiShellData.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "gi/testsupport/GiTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_GiClippedGeometryOutputTest {

// Binds outputs to a call log and a test context.
class LogBinding : public ZaGiClippedGeometryOutput::ClippedGeometryOutputInterface {
 public:
  GiCallLog sink;
  GiTestContext context;
  ZaGiConveyorGeometry& destinationGeometry() override { return sink; }
  ZaGiConveyorContext* conveyorContext() override { return &context; }
};

// Answers a fixed decision for every drawable.
class FixedFilter : public ZaStaticRxObject<ZaGiClippedGeometryOutput::DrawableFilter> {
 public:
  bool answer = false;
  bool isDrawableProcessed(ZaGiClippedGeometryOutput&, ZaGiConveyorContext*) override { return answer; }
};

class GiClippedOutputTest : public testing::Test {
 protected:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaGiSectionGeometryOutput> sectionClass;
  ScopedRxClass<ZaGiCuttedGeometryOutput> cutClass;
  // As a fixture member the binding outlives the outputs, which are locals of the test bodies and
  // reach the sink and the context through it.
  LogBinding binding;
  const ZaGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};
};

// Catches traits that are not imposed while a primitive passes, leak past
// it, or are touched although the mask is empty.
TEST_F(GiClippedOutputTest, TraitsLastOnePrimitive) {
  ZaStaticRxObject<ZaGiCuttedGeometryOutput> out;
  out.setClippedGeometryOutputInterface(&binding);
  // The traits are written as members, not through setters, so this setup leaves no log entry and
  // the log can be expected empty after the first draw.
  binding.context.traits.color_.setRGB(10, 0, 0);
  binding.context.traits.lineWeight_ = ZaDb::LineWeight(13);
  out.polylineProc(2, line, nullptr, nullptr, -1);
  EXPECT_TRUE(binding.context.traits.log.empty());
  EXPECT_EQ(binding.context.modified, 0);
  out.setTraitsMask(ZaGiClippedGeometryOutput::kTrueColor | ZaGiClippedGeometryOutput::kLineWeight);
  GiKeepingTraits imposed;
  imposed.color_.setRGB(200, 0, 0);
  imposed.lineWeight_ = ZaDb::LineWeight(50);
  imposed.thickness_ = 7.0;  // not in the mask
  out.setOutputTraits(imposed);
  out.polylineProc(2, line, nullptr, nullptr, -1);
  EXPECT_EQ(binding.sink.calls.size(), 2u);
  // The order matters: both masked traits are set, the change is announced once, and after the
  // primitive the old values 10 and 13 return without a second announcement.
  EXPECT_EQ(binding.context.traits.log,
            (std::vector<std::string>{"color 200", "lineweight 50", "modified", "color 10", "lineweight 13"}));
  EXPECT_EQ(binding.context.traits.thickness_, 0.0);
  EXPECT_EQ(binding.context.modified, 1);
}

// Catches primitives that pass an output without its traits (infinite
// lines, rays and splines once went through bare).
TEST_F(GiClippedOutputTest, EveryPrimitivePassesWithTheTraits) {
  ZaStaticRxObject<ZaGiCuttedGeometryOutput> out;
  out.setClippedGeometryOutputInterface(&binding);
  out.setTraitsMask(ZaGiClippedGeometryOutput::kTrueColor);
  GiKeepingTraits imposed;
  imposed.color_.setRGB(200, 0, 0);
  out.setOutputTraits(imposed);
  binding.context.traits.color_.setRGB(10, 0, 0);
  // A default curve is enough, since the test looks at the traits and the number of calls, not at
  // the shape.
  const ZaGeNurbCurve3d spline;
  const std::vector<std::pair<const char*, std::function<void(ZaGiConveyorGeometry&)>>> calls = {
      {"xline", [&](ZaGiConveyorGeometry& g) { g.xlineProc(line[0], line[1]); }},
      {"ray", [&](ZaGiConveyorGeometry& g) { g.rayProc(line[0], line[1]); }},
      {"nurbs", [&](ZaGiConveyorGeometry& g) { g.nurbsProc(spline); }},
      {"xline2", [&](ZaGiConveyorGeometry& g) { g.xlineProc2(line[0], line[1] - line[0]); }},
      {"polyline", [&](ZaGiConveyorGeometry& g) { g.polylineProc(2, line, nullptr, nullptr, -1); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    // The trait log is cleared for each row so that a primitive is judged by its own changes; the
    // sink is left to add up, which gives the total checked after the loop.
    binding.context.traits.log.clear();
    call(out);
    EXPECT_EQ(binding.context.traits.log, (std::vector<std::string>{"color 200", "modified", "color 10"}));
  }
  EXPECT_EQ(binding.sink.calls.size(), calls.size());
}

// Catches section shells that are not outlined face by face (holes too),
// outlines that are not closed, and extrusion without thickness.
TEST_F(GiClippedOutputTest, SectionShellsAsClosedPolylines) {
  ZaStaticRxObject<ZaGiSectionGeometryOutput> out;
  out.setClippedGeometryOutputInterface(&binding);
  const ZaGePoint3d pts[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}};
  // Each loop is a count followed by its point indices, and a negative count marks a hole: the
  // square 0 to 3, then the triangle 4 to 6 inside it. Two counts and seven indices make the
  // length of 9 passed below.
  const std::int32_t faces[] = {4, 0, 1, 2, 3, -3, 4, 5, 6};
  const ZaGeVector3d normals[] = {{0, 0, 1}, {0, 0, 1}};
  ZaGiFaceData faceData;
  faceData.setNormals(normals);
  // Without the polyline flag the shell is forwarded as one shell; the flag set further down
  // switches to outlines.
  out.shellProc(7, pts, 9, faces, nullptr, &faceData, nullptr);
  ASSERT_EQ(binding.sink.calls.size(), 1u);
  EXPECT_EQ(binding.sink.calls[0].rfind("shell", 0), 0u);
  binding.sink.calls.clear();
  out.setFlags(out.flags() | ZaGiClippedGeometryOutput::kShellsAsPolylines);
  struct Row {
    double thickness;
    const char* extrusion;
  } rows[] = {{0.0, "e-"}, {5e-11, "e-"}, {2.0, "e(0,0,2)"}};
  // The extrusion is the face normal times the context's thickness: (0,0,1) times 2 gives (0,0,2).
  // A thickness of 5e-11 counts as zero and gives none.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.thickness);
    binding.sink.calls.clear();
    binding.context.traits.setThickness(r.thickness);
    out.shellProc(7, pts, 9, faces, nullptr, &faceData, nullptr);
    const std::string tail = std::string(" n(0,0,1) ") + r.extrusion + " m-1";
    // Each outline repeats its first point to close itself, so the four corners become 5 points
    // and the three of the hole become 4.
    EXPECT_EQ(binding.sink.calls, (std::vector<std::string>{"polyline 5 (0,0,0)(4,0,0)(4,4,0)(0,4,0)(0,0,0)" + tail,
                                                            "polyline 4 (1,1,0)(2,1,0)(1,2,0)(1,1,0)" + tail}));
  }
}

// Catches a hole outlined with the normal of the next face (read past the
// normals) instead of the face it belongs to.
TEST_F(GiClippedOutputTest, SectionHoleTakesItsFaceNormal) {
  ZaStaticRxObject<ZaGiSectionGeometryOutput> out;
  out.setClippedGeometryOutputInterface(&binding);
  const ZaGePoint3d pts[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}};
  const std::int32_t faces[] = {4, 0, 1, 2, 3, -3, 4, 5, 6};
  const ZaGeVector3d normal(0, 0, -1);
  ZaGiFaceData faceData;
  // There is one normal for two loops, because a hole has none of its own. Moving to the next
  // normal at the hole would read beyond this single vector.
  faceData.setNormals(&normal);
  // Called directly, so the outlines are made without setting the polyline flag.
  out.shellProcAsPolylineProc(7, pts, 9, faces, nullptr, &faceData, nullptr);
  ASSERT_EQ(binding.sink.calls.size(), 2u);
  for (const std::string& call : binding.sink.calls) EXPECT_NE(call.find(" n(0,0,-1) "), std::string::npos) << call;
}

// Catches unbound outputs that pass silently, copies that take the wrong
// kind, and a filter whose answer is not kept.
TEST_F(GiClippedOutputTest, BindingCopiesAndFilter) {
  ZaStaticRxObject<ZaGiSectionGeometryOutput> section;
  ZaStaticRxObject<ZaGiCuttedGeometryOutput> cut;
  EXPECT_ZA_ERROR(cut.polylineProc(2, line, nullptr, nullptr, -1), eInvalidContext);
  EXPECT_ZA_ERROR(cut.copyFrom(nullptr), eInvalidInput);
  EXPECT_ZA_ERROR(section.copyFrom(&cut), eInvalidInput);
  EXPECT_ZA_ERROR(cut.copyFrom(&section), eInvalidInput);
  FixedFilter filter;
  section.setDrawableFilter(&filter);
  // A filter alone is not enough: processing needs the bound interface too, and the same call
  // succeeds once the binding is set.
  EXPECT_ZA_ERROR(section.setupDrawableProcessing(), eInvalidContext);
  section.setClippedGeometryOutputInterface(&binding);
  section.setupDrawableProcessing();
  // The filter answers false, and the flag is where that answer is kept.
  EXPECT_FALSE(section.flags() & ZaGiClippedGeometryOutput::kDrawableWanted);
  section.m_tolerance = 0.25;
  section.setTraitsMask(0x42);
  ZaStaticRxObject<ZaGiSectionGeometryOutput> copy;
  copy.copyFrom(&section);
  EXPECT_EQ(copy.m_tolerance, 0.25);
  EXPECT_EQ(copy.traitsMask(), 0x42u);
  EXPECT_EQ(copy.drawableFilter(), &filter);
  // The binding is not copied, unlike the tolerance, mask and filter, so a copy needs its own
  // interface before it can draw.
  EXPECT_EQ(copy.clippedGeometryOutputInterface(), nullptr);
  // The filter is declared after section and is therefore destroyed before it, so section has to
  // let go of it here.
  section.setDrawableFilter(nullptr);
  copy.setDrawableFilter(nullptr);
}

}  // namespace zatest_GiClippedGeometryOutputTest
namespace zatest_GiClippedGeometryOutputTest {

}  // namespace zatest_GiClippedGeometryOutputTest
