// Gradient fill meshes: the kinds named by gradient names, the shells the
// kinds make (covering exactly the fill, holes kept), vertex colours at known
// places, and the cut of mesh triangles by fill triangles.
#include <gtest/gtest.h>

#include <cmath>

#include "entities/hatch/ZaDbHatchGradientMesh.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaString.h"

namespace zatest_ZaDbHatchGradientMeshTest {

/// A shell of triangles from points and index triples; every edge visible.
ZaSharedPtr<ZaGeShellData> shellOf(std::vector<ZaGePoint2d> pts, std::vector<std::array<int, 3>> tris) {
  ZaSharedPtr<ZaGeShellData> s(new ZaGeShellData);
  for (const ZaGePoint2d& p : pts) s->points.emplace_back(p.x, p.y, 0.0);
  for (const auto& t : tris) {
    s->faces.insert(s->faces.end(), {3, t[0], t[1], t[2]});
    s->edgeVisibility.insert(s->edgeVisibility.end(), {1, 1, 1});
  }
  return s;
}

/// A 20 x 10 frame with a 4 x 4 hole, as eight triangles.
ZaSharedPtr<ZaGeShellData> frameWithHole() {
  return shellOf({{0, 0}, {20, 0}, {20, 10}, {0, 10}, {8, 3}, {12, 3}, {12, 7}, {8, 7}},
                 {{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}});
}

double areaOf(const ZaGeShellData& s) {
  double a = 0;
  for (std::size_t at = 0; at + 3 < s.faces.size(); at += 4) {
    const ZaGePoint3d &p = s.points[s.faces[at + 1]], &q = s.points[s.faces[at + 2]], &r = s.points[s.faces[at + 3]];
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
  }
  return a;
}

/// Whether a point lies in one of the shell's triangles.
bool covers(const ZaGeShellData& s, double x, double y) {
  for (std::size_t at = 0; at + 3 < s.faces.size(); at += 4) {
    double side[3];
    for (int i = 0; i < 3; ++i) {
      const ZaGePoint3d &a = s.points[s.faces[at + 1 + i]], &b = s.points[s.faces[at + 1 + (i + 1) % 3]];
      side[i] = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    }
    if ((side[0] >= 0 && side[1] >= 0 && side[2] >= 0) || (side[0] <= 0 && side[1] <= 0 && side[2] <= 0)) return true;
  }
  return false;
}

}  // namespace zatest_ZaDbHatchGradientMeshTest
namespace zatest_ZaDbHatchGradientMeshTest {

TEST(ZaDbHatchGradientMesh, KindsByName) {
  struct Row {
    const wchar_t* name;
    ZaGradient::GradientType type;
    bool inverted;
  } rows[] = {{L"LINEAR", ZaGradient::kLinear, false},        {L"INVSPHERICAL", ZaGradient::kSpherical, true},
              {L"HEMISPHERICAL", ZaGradient::kHemispherical, false}, {L"INVCURVED", ZaGradient::kCurved, true},
              {L"CYLINDER", ZaGradient::kCylinder, false},    {L"INV", ZaGradient::kUnknown, true},
              {L"linear", ZaGradient::kUnknown, false},       {L"", ZaGradient::kUnknown, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(ZaString(r.name).c_str());
    ZaGradient::GradientType type = ZaGradient::kLinear;
    bool inverted = !r.inverted;
    ZaGradient::getGradientType(ZaString(r.name), type, inverted);
    EXPECT_EQ(type, r.type);
    EXPECT_EQ(inverted, r.inverted);
  }
}

// Every kind must fill exactly the fill shell: a mesh that misses a corner,
// overlaps itself or fills the hole shows as a wrong area or a wrong point.
TEST(ZaDbHatchGradientMesh, EveryKindCoversTheFillAndKeepsTheHole) {
  struct Row {
    const wchar_t* name;
    double shift, angle;
  } rows[] = {{L"LINEAR", 0.3, 0.5},   {L"CYLINDER", 0.0, 0.0},      {L"CYLINDER", 0.4, 1.0},
              {L"SPHERICAL", 0, 0},    {L"INVSPHERICAL", 0.5, 0.7},  {L"HEMISPHERICAL", 0.0, 0.4},
              {L"CURVED", 0.0, 0.0},   {L"CURVED", 0.2, 0.3}, {L"HEMISPHERICAL", 0.5, 0.0}, {L"SPHERICAL", 1.0, 2.0}, {L"CURVED", 1.0, 3.0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << ZaString(r.name).c_str() << " shift " << r.shift << " angle " << r.angle);
    ZaSharedPtr<ZaGeShellData> shell = frameWithHole();
    EXPECT_EQ(processGradientHatch(shell, ZaString(r.name), r.shift, r.angle, 255, 0, 0, 0, 0, 255), 0);
    EXPECT_NEAR(areaOf(*shell), 200.0 - 16.0, 1e-6);
    EXPECT_EQ(shell->trueColors.size(), shell->points.size());
    EXPECT_EQ(shell->edgeVisibility.size() * 4, shell->faces.size() * 3);
    EXPECT_FALSE(covers(*shell, 10, 5));  // the hole
    EXPECT_TRUE(covers(*shell, 1, 9));
    EXPECT_TRUE(covers(*shell, 19, 1));
  }
  // A tall box with a shifted hemispherical centre reaches behind the
  // dome's base line; that part must still be filled.
  for (double angle : {0.0, 0.8, 2.5}) {
    SCOPED_TRACE(::testing::Message() << "tall box, hemispherical shifted, angle " << angle);
    ZaSharedPtr<ZaGeShellData> tall = shellOf({{0, 0}, {2, 0}, {2, 20}, {0, 20}}, {{0, 1, 2}, {0, 2, 3}});
    processGradientHatch(tall, ZaString(L"HEMISPHERICAL"), 0.5, angle, 0, 0, 0, 9, 9, 9);
    EXPECT_NEAR(areaOf(*tall), 40.0, 1e-6);
  }
}

TEST(ZaDbHatchGradientMesh, ColoursAtKnownPlaces) {
  // Linear, angle 0: the left edge has the first colour, the right edge the
  // second, the middle (128, 0, 128); the shell's own triangles are kept.
  ZaSharedPtr<ZaGeShellData> shell = shellOf({{0, 0}, {10, 0}, {10, 4}, {0, 4}, {5, 0}}, {{0, 4, 3}, {4, 1, 2}, {4, 2, 3}});
  processGradientHatch(shell, ZaString(L"LINEAR"), 0, 0, 255, 0, 0, 0, 0, 255);
  ASSERT_EQ(shell->points.size(), 5u);
  auto rgb = [&](std::size_t i) {
    const ZaCmEntityColor& c = shell->trueColors[i];
    return std::vector<int>{c.red(), c.green(), c.blue()};
  };
  EXPECT_EQ(rgb(0), std::vector<int>({255, 0, 0}));
  EXPECT_EQ(rgb(1), std::vector<int>({0, 0, 255}));
  EXPECT_EQ(rgb(4), std::vector<int>({128, 0, 128}));
  // Shift 1 adds a quarter: the left edge is at 0.25 of the way.
  EXPECT_NEAR(ZaGradient::getGradientVal(1, 0, {0, 0}, {10, 4}, {0, 2}, ZaGradient::kLinear, false), 0.25, 1e-12);
  // Spherical: 1 at the centre, 0 on and beyond the circle, inverted 1 - v.
  const ZaGePoint2d lo(0, 0), hi(10, 10);
  EXPECT_NEAR(ZaGradient::getGradientVal(0, 0, lo, hi, {5, 5}, ZaGradient::kSpherical, false), 1.0, 1e-12);
  EXPECT_EQ(ZaGradient::getGradientVal(0, 0, lo, hi, {0, 0}, ZaGradient::kSpherical, false), 0.0);
  EXPECT_EQ(ZaGradient::getGradientVal(0, 0, lo, hi, {0, 0}, ZaGradient::kSpherical, true), 1.0);
  // Cylinder: 1 on the middle line, 0 at the sides.
  EXPECT_NEAR(ZaGradient::getGradientVal(0, 0, lo, hi, {5, 1}, ZaGradient::kCylinder, false), 1.0, 1e-12);
  EXPECT_NEAR(ZaGradient::getGradientVal(0, 0, lo, hi, {0, 1}, ZaGradient::kCylinder, false), 0.0, 1e-12);
  EXPECT_THROW(ZaGradient::getGradientVal(0, 0, lo, hi, {0, 1}, ZaGradient::kUnknown, false), ZaError);
}

TEST(ZaDbHatchGradientMesh, UnknownNameLeavesTheShell) {
  ZaSharedPtr<ZaGeShellData> shell = frameWithHole();
  EXPECT_THROW(processGradientHatch(shell, ZaString(L"RADIAL"), 0, 0, 0, 0, 0, 9, 9, 9), ZaError);
  EXPECT_EQ(shell->points.size(), 8u);
  EXPECT_EQ(shell->faces.size(), 32u);
}

TEST(ZaDbHatchGradientMesh, ClipKeepsThePartInsideWithTheFillEdges) {
  // Fill triangle (0,0) (10,0) (0,10), counter-clockwise, only its
  // hypotenuse visible; the mesh triangle (2,2) (12,2) (2,12) reaches over
  // it: the part inside is the triangle (2,2) (8,2) (2,8) of area 18.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "clockwise" : "counter-clockwise");
    ZaSharedPtr<ZaGeShellData> shell =
        reversed ? shellOf({{0, 0}, {0, 10}, {10, 0}}, {{0, 1, 2}}) : shellOf({{0, 0}, {10, 0}, {0, 10}}, {{0, 1, 2}});
    shell->edgeVisibility = {0, 1, 0};
    ZaGeShellData mesh;
    mesh.points = {ZaGePoint3d(2, 2, 0), ZaGePoint3d(12, 2, 0), ZaGePoint3d(2, 12, 0), ZaGePoint3d(30, 30, 0),
                   ZaGePoint3d(40, 30, 0), ZaGePoint3d(30, 40, 0)};
    mesh.faces = {3, 0, 1, 2, 3, 3, 4, 5};
    ZaGradient::clipGradienMesh(shell, mesh);
    EXPECT_NEAR(areaOf(*shell), 18.0, 1e-9);
    int visible = 0;
    for (std::size_t f = 0; f * 4 < shell->faces.size(); ++f)
      for (int i = 0; i < 3; ++i) {
        if (!shell->edgeVisibility[f * 3 + i]) continue;
        ++visible;
        const ZaGePoint3d &a = shell->points[shell->faces[f * 4 + 1 + i]];
        const ZaGePoint3d &b = shell->points[shell->faces[f * 4 + 1 + (i + 1) % 3]];
        EXPECT_NEAR(a.x + a.y, 10.0, 1e-9);  // only along the hypotenuse
        EXPECT_NEAR(b.x + b.y, 10.0, 1e-9);
      }
    EXPECT_EQ(visible, 1);
  }
  // Boxes that only touch are not cut; an empty mesh leaves an empty shell.
  ZaSharedPtr<ZaGeShellData> shell = shellOf({{0, 0}, {10, 0}, {0, 10}}, {{0, 1, 2}});
  ZaGeShellData touching;
  touching.points = {ZaGePoint3d(10, 0, 0), ZaGePoint3d(20, 0, 0), ZaGePoint3d(10, 10, 0)};
  touching.faces = {3, 0, 1, 2};
  ZaGradient::clipGradienMesh(shell, touching);
  EXPECT_TRUE(shell->faces.empty());
}

}  // namespace zatest_ZaDbHatchGradientMeshTest
