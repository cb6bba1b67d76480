// The cut shell record: attribute transfer for faces and edges, neutral cut
// edges, and vertex attributes interpolated in the face without normalising.
#include <gtest/gtest.h>

#include "clip/GiCutShellData.h"

namespace zatest_GiCutShellDataTest {

using NormalIpl = InterpolateVertData<ZaGeVector3d, InterpolateForGeClass>;
using PointIpl = InterpolateVertData<ZaGePoint3d, InterpolateForGeClass>;
using ColorIpl = InterpolateVertData<ZaCmEntityColor, InterpolateForCmEntityColor>;

const ZaGePoint3d kTriangle[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};

// Catches edges without data that get no visibility, cut edges that copy
// the received attributes instead of neutral ones, and an all-visible
// shell that still sends its visibilities.
TEST(GiCutShellData, EdgeAndFaceTransfer) {
  ZaGiShellData bare(0, 2, 0);
  bare.putEdgeData(nullptr, 0);
  bare.putInvisibleEdgeData(nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(bare.edgeVisibilities.begin(), bare.edgeVisibilities.end()),
            (std::vector<std::uint8_t>{1, 0}));
  EXPECT_TRUE(bare.edgeColors.isEmpty() && bare.edgeMarkers.isEmpty());

  ZaDbStub* const layers[2] = {reinterpret_cast<ZaDbStub*>(0x10), reinterpret_cast<ZaDbStub*>(0x20)};
  const std::uint16_t colors[2] = {3, 5};
  const ZaCmEntityColor trueColors[2] = {ZaCmEntityColor(1, 2, 3), ZaCmEntityColor(4, 5, 6)};
  const std::int64_t markers[2] = {7, 9};
  const ZaCmTransparency alpha[2] = {ZaCmTransparency(std::uint8_t(10)), ZaCmTransparency(std::uint8_t(200))};
  ZaGiEdgeData edges;
  edges.setColors(colors), edges.setTrueColors(trueColors), edges.setLayers(layers), edges.setLinetypes(layers);
  edges.setSelectionMarkers(markers);
  ZaGiFaceData faces;
  faces.setColors(colors), faces.setLayers(layers), faces.setSelectionMarkers(markers), faces.setMaterials(layers);
  faces.setTransparency(alpha);
  ZaGiShellData shell(0, 2, 1);
  shell.putEdgeData(&edges, 1);
  shell.putFaceData(&faces, 1);
  shell.putFaceData(nullptr, 0);
  ZaGiVertexData v;
  ZaGiEdgeData e;
  ZaGiFaceData f;
  shell.getData(v, e, f);
  EXPECT_EQ(e.visibility(), nullptr);  // every edge visible
  ASSERT_NE(e.colors(), nullptr);
  EXPECT_EQ(e.colors()[0], 5);
  EXPECT_EQ(e.trueColors()[0].color(), trueColors[1].color());
  EXPECT_EQ(e.layerIds()[0], layers[1]);
  EXPECT_EQ(e.linetypeIds()[0], layers[1]);
  EXPECT_EQ(e.selectionMarkers()[0], 9);
  ASSERT_EQ(shell.faceColors.length(), 1u);  // a face without data adds nothing
  EXPECT_EQ(f.layerIds()[0], layers[1]);
  EXPECT_EQ(f.selectionMarkers()[0], 9);
  EXPECT_EQ(f.materials()[0], layers[1]);
  EXPECT_EQ(f.transparency()[0].alpha(), 200);
  EXPECT_EQ(f.normals(), nullptr);
  EXPECT_EQ(v.normals(), nullptr);

  shell.putInvisibleEdgeData(&edges);
  shell.getData(v, e, f);
  ASSERT_NE(e.visibility(), nullptr);
  EXPECT_EQ(e.visibility()[1], 0);
  EXPECT_EQ(e.colors()[1], 0);
  EXPECT_EQ(e.trueColors()[1].color(), 0xC2000000u);
  EXPECT_EQ(e.layerIds()[1], nullptr);
  EXPECT_EQ(e.linetypeIds()[1], nullptr);
  EXPECT_EQ(e.selectionMarkers()[1], 0);
}

// Catches interpolated normals that are normalised, colour channels that
// truncate instead of rounding half up or lose the colour method, and a
// point off the triangle's plane that is not dropped onto it.
TEST(GiCutShellData, TriangleInterpolation) {
  const ZaGeVector3d normals[3] = {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}};
  const ZaGeVector3d n = NormalIpl::interpolateForTriangle(normals, kTriangle, 0, 1, 2, {5, 0, 0});
  EXPECT_TRUE(n.isEqualTo(ZaGeVector3d(0.5, 0, 0.5))) << n.x << " " << n.z;
  const ZaGeVector3d lifted = NormalIpl::interpolateForTriangle(normals, kTriangle, 0, 1, 2, {5, 0, 3});
  EXPECT_TRUE(lifted.isEqualTo(ZaGeVector3d(0.5, 0, 0.5)));
  const ZaCmEntityColor colors[3] = {ZaCmEntityColor(255, 0, 0), ZaCmEntityColor(0, 0, 255),
                                     ZaCmEntityColor(0, 255, 0)};
  const ZaCmEntityColor mid = ColorIpl::interpolateForTriangle(colors, kTriangle, 0, 1, 2, {5, 0, 0});
  EXPECT_EQ(mid.colorMethod(), ZaCmEntityColor::kByColor);
  EXPECT_EQ(mid.red(), 128);
  EXPECT_EQ(mid.green(), 0);
  EXPECT_EQ(mid.blue(), 128);
}

// Catches a degenerate triangle that divides by its zero area instead of
// weighting the two nearest corners by the other one's squared distance.
TEST(GiCutShellData, DegenerateTriangleUsesTheTwoNearestCorners) {
  const ZaGePoint3d line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const ZaGePoint3d values[3] = {{0, 0, 0}, {10, 0, 0}, {100, 0, 0}};
  // Squared distances 0.0625 and 0.5625: weights 0.9 and 0.1; corner 2 none.
  EXPECT_NEAR(PointIpl::interpolateForTriangle(values, line, 0, 1, 2, {0.25, 0, 0}).x, 1.0, 1e-12);
  EXPECT_NEAR(PointIpl::interpolateForTriangle(values, line, 0, 1, 2, {2, 0, 0}).x, 100.0, 1e-12);
  double w[3];
  linearIpl({1.5, 0, 0}, line, w);  // corners 1 and 2 tie at 0.25; corner 0 is farthest
  EXPECT_DOUBLE_EQ(w[0], 0.0);
  EXPECT_DOUBLE_EQ(w[1] + w[2], 1.0);
}

// Catches a polygon that is not triangulated (a non-convex L), a point
// outside every triangle that is not given the zero value, and the
// defaults of a face too small to interpolate in.
TEST(GiCutShellData, PolygonInterpolation) {
  const ZaGePoint3d l[6] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}};
  const std::int32_t face[6] = {0, 1, 2, 3, 4, 5};
  ZaGePoint3d mapping[6];
  for (int i = 0; i < 6; ++i) mapping[i].set(l[i].x / 4, l[i].y / 4 + 1, 0);
  for (const ZaGePoint3d& p : {ZaGePoint3d(1, 3, 0), ZaGePoint3d(3, 1, 0), ZaGePoint3d(2, 1, 0)}) {
    const ZaGePoint3d m = PointIpl::interpolateForPolygon(mapping, l, 6, face, p);
    EXPECT_TRUE(m.isEqualTo(ZaGePoint3d(p.x / 4, p.y / 4 + 1, 0))) << p.x << "," << p.y;
  }
  EXPECT_TRUE(PointIpl::interpolateForPolygon(mapping, l, 6, face, {3, 3, 0}).isEqualTo(ZaGePoint3d::kOrigin));
  const ZaCmEntityColor colors[6] = {};
  EXPECT_EQ(ColorIpl::interpolateForPolygon(colors, l, 6, face, {3, 3, 0}).color(), 0xC2000000u);

  ZaGiVertexData data;
  data.setTrueColors(colors);
  data.setMappingCoords(mapping);
  ZaGiShellData shell(1, 0, 0);
  shell.putInvisibleVertData(&data, l, face, 2, {1, 1, 0});
  shell.putInvisibleVertData(nullptr, l, face, 6, {1, 1, 0});
  ASSERT_EQ(shell.vertexColors.length(), 1u);
  EXPECT_EQ(shell.vertexColors[0].color(), 0xC2FFFF00u);
  EXPECT_TRUE(shell.vertexMapping[0].isEqualTo(ZaGePoint3d::kOrigin));
  EXPECT_TRUE(shell.vertexNormals.isEmpty());
}

}  // namespace zatest_GiCutShellDataTest
