// Editing a section line: vertices, jogs, slices, the plane offset and the
// elevation, each refusing what would make the line invalid.
#include <gtest/gtest.h>

#include "SectionTestSupport.h"

namespace zatest_ZaDbSectionEditTest {

std::vector<ZaGePoint3d> all(const ZaDbSection* s) {
  const ZaGePoint3dArray& v = s->sectionImpl()->m_vertices;
  return std::vector<ZaGePoint3d>(v.begin(), v.end());
}

ZaGePoint3dArray points(std::initializer_list<ZaGePoint3d> list) {
  ZaGePoint3dArray out;
  for (const ZaGePoint3d& p : list) out.push_back(p);
  return out;
}

// Straight runs merge, a line that doubles back or repeats a point is
// refused, and a boundary needs its two back vertices.
TEST(ZaDbSectionEdit, SetVertices) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(s->setVertices(points({{0, 0, 0}, {5, 0, 0}, {9, 0, 0}})), eOk);
  EXPECT_EQ(all(s.get()), (std::vector<ZaGePoint3d>{{0, 0, 0}, {9, 0, 0}}));
  EXPECT_EQ(s->setVertices(points({{0, 0, 0}, {5, 0, 0}, {2, 0, 0}})), eInvalidInput);
  EXPECT_EQ(s->setVertices(points({{0, 0, 0}, {5, 0, 0}, {5, 3, 0}, {0, 0, 0}})), eInvalidInput);
  EXPECT_EQ(s->setVertices(points({{0, 0, 0}})), eInvalidInput);
  EXPECT_EQ(all(s.get()).size(), 2u);
  s->setState(ZaDbSection::kBoundary);
  EXPECT_EQ(s->setVertices(points({{0, 0, 0}, {5, 0, 0}, {5, 3, 0}})), eInvalidInput);
  EXPECT_EQ(s->setVertices(points({{0, 0, 0}, {5, 0, 0}, {5, 3, 0}, {0, 3, 0}})), eOk);
  EXPECT_EQ(s->sectionImpl()->m_frontCount, 2);
}

// addVertex appends past the end, puts a point behind the end of a jogged
// line onto the jog line there, and refuses a point held already.
TEST(ZaDbSectionEdit, AddAndRemoveVertex) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(s->addVertex(7, ZaGePoint3d(10, 5, 0)), eOk);
  EXPECT_EQ(all(s.get()).back(), ZaGePoint3d(10, 5, 0));
  EXPECT_EQ(s->addVertex(-1, ZaGePoint3d(10, 5, 0)), eInvalidInput);
  // (7, 9) lies behind the end (10, 5) along x: it lands on the jog line
  // x = 10 through the last vertex.
  EXPECT_EQ(s->addVertex(3, ZaGePoint3d(7, 9, 0)), eOk);
  EXPECT_EQ(all(s.get()).back(), ZaGePoint3d(10, 9, 0));
  EXPECT_EQ(s->numVertices(), 4);
  EXPECT_EQ(s->removeVertex(0), eInvalidInput);
  EXPECT_EQ(s->removeVertex(4), eInvalidInput);
  EXPECT_EQ(s->removeVertex(3), eOk);
  EXPECT_EQ(s->numVertices(), 3);
  // A back vertex cannot be removed.
  ZaSmartPtr<ZaDbSection> b = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  b->setState(ZaDbSection::kBoundary);
  EXPECT_EQ(b->removeVertex(2), eInvalidInput);
}

// Moving vertex 0 moves the whole section; another vertex drags the rest of
// the line, or merges the vertices up to one it lands on.
TEST(ZaDbSectionEdit, SetVertex) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {10, 0, 0}});
  s->setState(ZaDbSection::kBoundary);
  EXPECT_EQ(s->setVertex(0, ZaGePoint3d(1, 1, 0)), eOk);
  EXPECT_EQ(all(s.get()), (std::vector<ZaGePoint3d>{{1, 1, 0}, {11, 1, 0}, {11, 11, 0}, {1, 11, 0}}));
  ZaSmartPtr<ZaDbSection> j = sectionThrough({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {9, 3, 0}});
  EXPECT_EQ(j->setVertex(2, ZaGePoint3d(4, 5, 0)), eOk);
  EXPECT_EQ(all(j.get()), (std::vector<ZaGePoint3d>{{0, 0, 0}, {4, 0, 0}, {4, 5, 0}, {9, 5, 0}}));
  EXPECT_EQ(j->setVertex(3, ZaGePoint3d(4, 0, 0)), eOk);
  EXPECT_EQ(all(j.get()), (std::vector<ZaGePoint3d>{{0, 0, 0}, {4, 0, 0}}));
  EXPECT_EQ(j->setVertex(1, ZaGePoint3d(0, 0, 0)), eInvalidInput);
  EXPECT_EQ(j->setVertex(2, ZaGePoint3d(1, 1, 1)), eInvalidInput);
}

// The Part's example: a jog on a straight line of length 20 adds two
// vertices with a step of 5 along the normal. Not on the line, or on a
// slice, it is refused.
TEST(ZaDbSectionEdit, CreateJog) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {20, 0, 0}});
  EXPECT_EQ(s->createJog(ZaGePoint3d(8, 1, 0)), eInvalidInput);
  EXPECT_EQ(s->createJog(ZaGePoint3d(8, 0, 0)), eOk);
  EXPECT_EQ(all(s.get()), (std::vector<ZaGePoint3d>{{0, 0, 0}, {8, 0, 0}, {8, 5, 0}, {20, 5, 0}}));
  EXPECT_TRUE(s->hasJogs());
  ZaSmartPtr<ZaDbSection> slice = sectionThrough({{0, 0, 0}, {20, 0, 0}});
  slice->setIsSlice(true);
  EXPECT_EQ(slice->createJog(ZaGePoint3d(8, 0, 0)), eNotApplicable);
}

// A slice of a jogged line keeps its ends and a box 0.04 of their distance
// deep; turned back it becomes a square boundary. Thickness edits apply to
// slices only.
TEST(ZaDbSectionEdit, Slices) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {10, 3, 0}});
  EXPECT_EQ(s->setThicknessDepth(1.0), eNotApplicable);
  EXPECT_EQ(s->thicknessDepth(), 0.0);
  EXPECT_EQ(s->setIsSlice(true), eOk);
  EXPECT_TRUE(s->isSlice());
  EXPECT_EQ(s->state(), ZaDbSection::kBoundary);
  const double len = std::sqrt(109.0), depth = 0.04 * len;
  EXPECT_NEAR(s->thicknessDepth(), depth, 1e-12);
  const std::vector<ZaGePoint3d> v = all(s.get());
  ASSERT_EQ(v.size(), 4u);
  EXPECT_NEAR((v[3] - v[0]).length(), depth, 1e-12);
  EXPECT_NEAR((v[3] - v[0]).dotProduct(v[1] - v[0]), 0.0, 1e-12);
  EXPECT_EQ(s->setThicknessDepth(0.0), eNotApplicable);
  EXPECT_EQ(s->setThicknessDepth(2.0), eOk);
  EXPECT_NEAR((all(s.get())[2] - all(s.get())[1]).length(), 2.0, 1e-12);
  EXPECT_EQ(s->setIsSlice(false), eOk);
  EXPECT_NEAR((all(s.get())[3] - all(s.get())[0]).length(), len, 1e-9);
  EXPECT_NEAR((all(s.get())[2] - all(s.get())[1]).length(), len, 1e-9);
}

// The plane offset answers what was set; elevation moves every vertex.
TEST(ZaDbSectionEdit, PlaneOffsetAndElevation) {
  SectionRuntime rt;
  ZaSmartPtr<ZaDbSection> s = sectionThrough({{-5, 0, 0}, {5, 0, 0}});
  EXPECT_EQ(s->sectionPlaneOffset(), 0.0);
  EXPECT_EQ(s->setSectionPlaneOffset(3.5), eOk);
  EXPECT_NEAR(s->sectionPlaneOffset(), 3.5, 1e-12);
  EXPECT_NEAR(std::fabs(all(s.get())[0].y), 3.5, 1e-12);
  s->setState(ZaDbSection::kBoundary);
  EXPECT_EQ(s->setElevation(2.0), eOk);
  for (const ZaGePoint3d& p : all(s.get())) EXPECT_EQ(p.z, 2.0);
  ZaSmartPtr<ZaDbSection> none = ZaDbSection::createObject();
  EXPECT_EQ(none->setElevation(1.0), eInvalidInput);
}

}  // namespace zatest_ZaDbSectionEditTest
