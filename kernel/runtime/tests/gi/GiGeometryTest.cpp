#include "runtime/gi/GiGeometry.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/gi/GiNullGeometry.h"
#include "GiRecordingGeometry.h"

namespace zatest_GiGeometryTest {

using Lines = std::vector<std::string>;

ZaGiClipBoundary* const kBoundary = reinterpret_cast<ZaGiClipBoundary*>(0x10);
ZaGiAbstractClipBoundary* const kAbstract = reinterpret_cast<ZaGiAbstractClipBoundary*>(0x20);

const ZaGePoint3d kTwo[2] = {{1, 2, 3}, {4, 5, 6}};
const ZaGeVector3d kNormals[2] = {{0, 0, 1}, {0, 1, 0}};
const std::int64_t kMarkers[2] = {7, 8};
const ZaCmEntityColor kColors[2];
const ZaCmTransparency kTransparencies[2];
const ZaGePoint3d kTriangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const ZaGeVector3d kUp{0, 0, 1};

struct DefaultCase {
  const char* name;
  std::function<void(ZaGiGeometry&)> call;
  Lines expected;
};

const DefaultCase kDefaultCases[] = {
    {"polygon with normal", [](ZaGiGeometry& g) { g.polygon(3, kTriangle, &kUp); },
     {"polygon 3 (0,0,0) (1,0,0) (0,1,0)"}},
    {"clip boundary with abstract boundary", [](ZaGiGeometry& g) { g.pushClipBoundary(kBoundary, kAbstract); },
     {"pushClipBoundary"}},
    {"polypoint markers, no normals",
     [](ZaGiGeometry& g) { g.polypoint(2, kTwo, kColors, kTransparencies, nullptr, kMarkers, 5); },
     {"polyline 2 (1,2,3) (1,2,3) n=null m=7", "polyline 2 (4,5,6) (4,5,6) n=null m=8"}},
    {"polypoint normals, no markers",
     [](ZaGiGeometry& g) { g.polypoint(2, kTwo, nullptr, nullptr, kNormals, nullptr, 0); },
     {"polyline 2 (1,2,3) (1,2,3) n=(0,0,1) m=-1", "polyline 2 (4,5,6) (4,5,6) n=(0,1,0) m=-1"}},
    {"five-argument polypoint", [](ZaGiGeometry& g) { g.polypoint(1, kTwo, kColors, kNormals, kMarkers); },
     {"polyline 2 (1,2,3) (1,2,3) n=(0,0,1) m=7"}},
    {"four-argument polypoint", [](ZaGiGeometry& g) { g.polypoint(1, kTwo + 1, kNormals + 1, kMarkers + 1); },
     {"polyline 2 (4,5,6) (4,5,6) n=(0,1,0) m=8"}},
    {"bare polypoint", [](ZaGiGeometry& g) { g.polypoint(2, kTwo); },
     {"polyline 2 (1,2,3) (1,2,3) n=null m=-1", "polyline 2 (4,5,6) (4,5,6) n=null m=-1"}},
    {"polypoint of no points", [](ZaGiGeometry& g) { g.polypoint(0, kTwo); }, {}},
    {"polypoint of a negative count", [](ZaGiGeometry& g) { g.polypoint(-3, kTwo); }, {}},
    {"row of dots", [](ZaGiGeometry& g) { g.rowOfDots(3, kTwo[0], ZaGeVector3d{1, 0, 0}); },
     {"polyline 2 (1,2,3) (1,2,3) n=null m=-1", "polyline 2 (2,2,3) (2,2,3) n=null m=-1",
      "polyline 2 (3,2,3) (3,2,3) n=null m=-1"}},
    {"row of no dots", [](ZaGiGeometry& g) { g.rowOfDots(0, kTwo[0], kUp); }, {}},
    {"brep draws nothing",
     [](ZaGiGeometry& g) { EXPECT_FALSE(g.brep(*reinterpret_cast<const ZaGiBrep*>(kTriangle))); }, {}},
    {"attributes segment draws nothing",
     [](ZaGiGeometry& g) { static_cast<ZaGiWorldGeometry&>(g).startAttributesSegment(); }, {}},
};

// Catches a defaulted geometry call that does not reach the primitives, or
// reaches them with the wrong points, normals or markers.
TEST(GiGeometry, DefaultsReduceToPrimitives) {
  for (const DefaultCase& c : kDefaultCases) {
    RecordingGeometry sink;
    c.call(sink);
    EXPECT_EQ(sink.log, c.expected) << c.name;
  }
  RecordingGeometry sink;
  EXPECT_EQ(sink.currentGiPath(), nullptr);
}

// Catches polygons not translated per position, positions taken from the
// wrong indicator, and a shape cursor that an indicator without positions
// fails to advance.
TEST(GiGeometry, PolyPolygonDrawsEachShapeAtEachPosition) {
  const ZaGePoint3d positions[3] = {{10, 0, 0}, {0, 20, 0}, {0, 0, 30}};
  const ZaGePoint3d shapes[6] = {{9, 9, 9}, {8, 8, 8}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}};
  const std::uint32_t numPositions[4] = {0, 2, 1, 0};
  const std::uint32_t numPoints[4] = {2, 3, 1, 0};
  RecordingGeometry sink;
  sink.polyPolygon(4, numPositions, positions, numPoints, shapes);
  const Lines expected = {"polygon 3 (10,0,0) (11,0,0) (10,1,0)", "polygon 3 (0,20,0) (1,20,0) (0,21,0)",
                          "polygon 1 (5,5,35)"};
  EXPECT_EQ(sink.log, expected);
}

// Catches an indicator of no points dropping its polygons or passing the
// scratch buffer instead of a null pointer.
TEST(GiGeometry, PolyPolygonOfEmptyShapePassesNull) {
  const ZaGePoint3d position{1, 1, 1};
  const std::uint32_t one = 1, none = 0;
  RecordingGeometry sink;
  sink.polyPolygon(1, &one, &position, &none, nullptr);
  EXPECT_EQ(sink.log, Lines{"polygon 0 null"});
}

// Logs the full polypoint it receives, colours and transparencies included.
class PointSink : public RecordingGeometry {
 public:
  using RecordingGeometry::polypoint;
  void polypoint(std::int32_t n, const ZaGePoint3d* p, const ZaCmEntityColor* colors,
                 const ZaCmTransparency* transparencies, const ZaGeVector3d* normals, const std::int64_t* markers,
                 std::int32_t size) override {
    char text[160];
    for (std::int32_t i = 0; i < n; ++i) {
      std::snprintf(text, sizeof text, "point %s c=%08X t=%08X n=%s m=%s size=%d", fmt(p[i]).c_str(),
                    colors ? colors[i].color() : 0u, transparencies ? transparencies[i].serializeOut() : 0u,
                    fmt(normals ? normals + i : nullptr).c_str(), markers ? "set" : "null", size);
      add(text);
    }
  }
};

// Delivers fixed batches and records how it was asked.
class FakeCloud : public ZaStaticRxObject<ZaGiPointCloud> {
 public:
  std::int32_t defaultPointSize() const override { return 4; }
  std::uint32_t componentsMask() const override { return 0x15; }
  bool traverseCloud(ZaGiPointCloudReceiver* receiver, std::uint32_t components, std::uint32_t format,
                     const ZaGiViewport* view, const ZaRxObject* filter, std::int32_t size,
                     std::int32_t flags) const override {
    asked = {components, format, size, flags, view == nullptr && filter == nullptr};
    return receiver->addPointsImpl(batches.data(), std::uint32_t(batches.size()), deliveredFormat, 0, nullptr);
  }
  struct Asked {
    std::uint32_t components = 0, format = 0;
    std::int32_t size = 0, flags = -1;
    bool nulls = false;
  };
  mutable Asked asked;
  std::vector<ZaGiPointCloud::ComponentsRaw> batches;
  std::uint32_t deliveredFormat = 0;
};

// Catches a cloud asked with the wrong format word or arguments, float data
// not widened, RGBA bytes not packed into colour and transparency words, and
// transparency pointers lost when a batch has no colours.
TEST(GiGeometry, PointCloudBatchesBecomePolypoints) {
  const float floatVertices[6] = {1.5f, 2.0f, -3.0f, 4.0f, 5.0f, 6.0f};
  const float floatNormals[6] = {0, 0, 1, 1, 0, 0};
  const std::uint8_t rgba[8] = {10, 20, 30, 128, 1, 2, 3, 255};
  const ZaGePoint3d doubleVertices[1] = {{7, 8, 9}};
  const ZaCmTransparency ownTransparency[1] = {ZaCmTransparency(std::uint8_t(99))};
  FakeCloud cloud;
  cloud.deliveredFormat = 0x22;  // float vertices and normals, byte colours
  cloud.batches.push_back({floatVertices, rgba, floatNormals, nullptr, 0, 2});
  cloud.batches.push_back({doubleVertices, nullptr, nullptr, ownTransparency, 0, 1});
  // The second batch is read with the same word, so its vertices must be floats too.
  const float moreFloats[3] = {7, 8, 9};
  cloud.batches[1].m_pVertices = moreFloats;
  PointSink sink;
  sink.pointCloud(cloud);
  EXPECT_EQ(cloud.asked.components, 0x15u);
  EXPECT_EQ(cloud.asked.format, 55u);
  EXPECT_EQ(cloud.asked.size, 4);
  EXPECT_EQ(cloud.asked.flags, 0);
  EXPECT_TRUE(cloud.asked.nulls);
  const Lines expected = {"point (1.5,2,-3) c=C20A141E t=02000080 n=(0,0,1) m=null size=4",
                          "point (4,5,6) c=C2010203 t=020000FF n=(1,0,0) m=null size=4",
                          "point (7,8,9) c=00000000 t=02000063 n=null m=null size=4"};
  EXPECT_EQ(sink.log, expected);
}

// Catches double data copied or reinterpreted when the format word says it
// is already double, and colour pointers rewritten for non-byte colours.
TEST(GiGeometry, PointCloudPassesDoubleDataThrough) {
  const ZaGePoint3d vertices[1] = {{7, 8, 9}};
  const ZaCmEntityColor colors[1] = {ZaCmEntityColor(1, 2, 3)};
  FakeCloud cloud;
  cloud.deliveredFormat = 0x04;  // double vertices and normals, colours not bytes
  cloud.batches.push_back({vertices, colors, nullptr, nullptr, 0, 1});
  PointSink sink;
  sink.pointCloud(cloud);
  EXPECT_EQ(sink.log, Lines{"point (7,8,9) c=C2010203 t=00000000 n=null m=null size=4"});
}

// Takes polylines and leaves every other primitive to the null geometry.
class PolylinesOnly : public ZaStaticRxObject<ZaGiNullGeometry<>> {
 public:
  Lines log;
  void polyline(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d*, std::int64_t) override {
    log.push_back("polyline " + RecordingGeometry::points(n, p));
  }
};

// Catches a null geometry that drops the interface's decomposing defaults
// with the primitives, so that dots and points never reach the polylines a
// sink takes, or that lets an ignored primitive through.
TEST(GiNullGeometry, DropsPrimitivesKeepsDecompositions) {
  PolylinesOnly sink;
  ZaGiGeometry& g = sink;
  g.circle(kTwo[0], 1.0, kUp);
  g.polygon(3, kTriangle);
  g.polygon(3, kTriangle, &kUp);
  g.text(kTwo[0], kUp, kUp, 1.0, 1.0, 0.0, ZaString(L"x"));
  g.pushClipBoundary(kBoundary, kAbstract);
  g.popClipBoundary();
  g.rowOfDots(2, kTwo[0], ZaGeVector3d{1, 0, 0});
  g.polypoint(1, kTwo + 1);
  EXPECT_EQ(sink.log, (Lines{"polyline 2 (1,2,3) (1,2,3)", "polyline 2 (2,2,3) (2,2,3)",
                             "polyline 2 (4,5,6) (4,5,6)"}));
}

}  // namespace zatest_GiGeometryTest
