// The minimal conveyor nodes and the extrusion node: connection of sources
// past disabled nodes, transforms of curves, extrusion replacement.
#include "ZaGiConveyorNode.h"

#include <gtest/gtest.h>

#include "AddExtrusion.h"
#include "GiShellData.h"
#include "ZaGeMatrix3d.h"

#include <cmath>
#include "FontTestSupport.h"

namespace {
// Records circles with their extrusion and polylines with their size.
class CurveRecorder : public RecordingConveyor {
 public:
  std::vector<const ZaGeVector3d*> extrusions;
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d*, const ZaGeVector3d* e,
                    std::int64_t) override {
    extrusions.push_back(e);
    log.push_back("polyline of " + std::to_string(n));
    maxX = maxY = 0;
    for (std::int32_t i = 0; i < n; ++i) maxX = std::max(maxX, p[i].x), maxY = std::max(maxY, p[i].y);
  }
  void circleProc(const ZaGePoint3d& c, double r, const ZaGeVector3d& n, const ZaGeVector3d* e) override {
    extrusions.push_back(e);
    RecordingConveyor::circleProc(c, r, n, e);
  }
  using RecordingConveyor::circleProc;
  double maxX = 0, maxY = 0;
};
}  // namespace

// Catches a circle kept as a circle under a matrix that stretches one axis,
// or its radius not scaled under a uniform one.
TEST(ZaGiConveyorNode, TransformKeepsCirclesOnlyWhenAnglesAreKept) {
  CurveRecorder sink;
  ZaGiConveyorEntryPoint entry;
  ZaGiXform xform;
  xform.addSourceNode(entry);
  xform.setDestGeometry(sink);
  xform.setTransform(ZaGeMatrix3d::scaling(3.0, ZaGePoint3d(1, 0, 0)));
  entry.circleProc(ZaGePoint3d(1, 1, 0), 1.0, ZaGeVector3d::kZAxis, nullptr);
  ZaGeMatrix3d stretch;
  stretch[0][0] = 2.0;
  xform.setTransform(stretch);
  entry.circleProc(ZaGePoint3d::kOrigin, 1.0, ZaGeVector3d::kZAxis, nullptr);
  EXPECT_EQ(sink.log, (std::vector<std::string>{"circle (1,3) r3", "polyline of 65"}));
  EXPECT_NEAR(sink.maxX, 2.0, 1e-9);
  EXPECT_NEAR(sink.maxY, 1.0, 1e-3);
}

// Catches a disabled extrusion node that still swallows or alters the
// geometry, and an enabled one that keeps the incoming extrusion.
TEST(ZaGiConveyorNode, ExtrusionNodeEnabledOnlyWithAVector) {
  const ZaGeVector3d up(0, 0, 5), other(1, 0, 0);
  for (const ZaGeVector3d* own : {&up, static_cast<const ZaGeVector3d*>(nullptr)}) {
    CurveRecorder sink;
    ZaGiConveyorEntryPoint entry;
    AddExtrusion node(own);
    node.addSourceNode(entry);
    node.setDestGeometry(sink);
    EXPECT_EQ(&entry.destGeometry(), own ? static_cast<ZaGiConveyorGeometry*>(&node) : &sink);
    const ZaGePoint3d line[2] = {ZaGePoint3d::kOrigin, ZaGePoint3d(1, 0, 0)};
    entry.polylineProc(2, line, nullptr, &other, -1);
    entry.circleProc(ZaGePoint3d::kOrigin, 1.0, ZaGeVector3d::kZAxis, &other);
    const ZaGeVector3d* expected = own ? own : &other;
    EXPECT_EQ(sink.extrusions, (std::vector<const ZaGeVector3d*>{expected, expected}));
    node.removeSourceNode(entry);
    EXPECT_EQ(&entry.destGeometry(), &ZaGiEmptyGeometry::kVoid());
  }
}

namespace {
// Records the vertices and face normals of the last shell.
class ShellRecorder : public RecordingConveyor {
 public:
  void shellProc(std::int32_t n, const ZaGePoint3d* p, std::int32_t, const std::int32_t*, const ZaGiEdgeData*,
                 const ZaGiFaceData* faces, const ZaGiVertexData*) override {
    points.assign(p, p + n);
    normals.clear();
    if (faces != nullptr && faces->normals() != nullptr) normals.assign(faces->normals(), faces->normals() + 2);
  }
  std::vector<ZaGePoint3d> points;
  std::vector<ZaGeVector3d> normals;
};
}  // namespace

// Catches filled glyphs dropped by the conveyor: a shell passes the entry
// point and the transform node with its vertices moved and its face normals
// (one per face, holes excluded) turned.
TEST(ZaGiConveyorNode, ShellsPassTheTransform) {
  ShellRecorder sink;
  ZaGiConveyorEntryPoint entry;
  ZaGiXform xform;
  xform.addSourceNode(entry);
  xform.setDestGeometry(sink);
  xform.setTransform(ZaGeMatrix3d::rotation(std::acos(-1.0) / 2, ZaGeVector3d::kXAxis));
  const ZaGePoint3d pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Face of 3, a hole of 3 in it, then a second face of 3.
  const std::int32_t faces[] = {3, 0, 1, 2, -3, 0, 2, 3, 3, 1, 2, 3};
  const ZaGeVector3d normals[2] = {ZaGeVector3d::kZAxis, ZaGeVector3d::kYAxis};
  ZaGiFaceData faceData;
  faceData.setNormals(normals);
  entry.shellProc(4, pts, 12, faces, nullptr, &faceData);
  ASSERT_EQ(sink.points.size(), 4u);
  EXPECT_NEAR(sink.points[2].y, 0.0, 1e-12);
  EXPECT_NEAR(sink.points[2].z, 1.0, 1e-12);
  ASSERT_EQ(sink.normals.size(), 2u);
  EXPECT_TRUE(sink.normals[0].isEqualTo(-ZaGeVector3d::kYAxis));
  EXPECT_TRUE(sink.normals[1].isEqualTo(ZaGeVector3d::kZAxis));
}
