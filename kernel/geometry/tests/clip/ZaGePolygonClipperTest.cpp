// Tests of the scan-beam polygon clipper. Reference areas come from an
// outside computation (shapely 1.8.5: the faces of the noded contour
// boundaries, each classified by the even-odd rule), kept as a table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "runtime/rx/ZaError.h"
#include "geometry/clip/ZaGePolygonClipper.h"
#include "clip/ZaGePolygonClipperCore.h"
#include "runtime/base/ZaMemory.h"

namespace zatest_ZaGePolygonClipperTest {

using Ring = std::vector<gpc_vertex>;

// A polygon owned by the test.
struct Poly {
  gpc_polygon p{0, nullptr, nullptr};
  Poly() = default;
  explicit Poly(const std::vector<Ring>& rings) {
    for (const Ring& r : rings) {
      gpc_vertex_list l{int(r.size()), const_cast<gpc_vertex*>(r.data())};
      gpc_add_contour(&p, &l, 0);
    }
  }
  Poly(const Poly&) = delete;
  ~Poly() { gpc_free_polygon(&p); }
};

double ringArea(const gpc_vertex_list& l) {
  double a = 0;
  for (int i = 0; i < l.num_vertices; ++i) {
    const gpc_vertex &p = l.vertex[i], &q = l.vertex[(i + 1) % l.num_vertices];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) / 2;
}

// External contours count positive, holes negative.
double area(const gpc_polygon& p) {
  double a = 0;
  for (int c = 0; c < p.num_contours; ++c) a += (p.hole[c] ? -1 : 1) * ringArea(p.contour[c]);
  return a;
}

Ring regular(int n, double r, double cx, double cy, double start, double step) {
  Ring ring;
  for (int k = 0; k < n; ++k) ring.push_back({std::cos(start + step * k) * r + cx, std::sin(start + step * k) * r + cy});
  return ring;
}

const double kPi = std::acos(-1.0);

struct AreaCase {
  const char* name;
  std::vector<Ring> subject, clip;
  double diff, inter, exor, uni;
};

const AreaCase kAreaCases[] = {
    {"square with hole vs triangle",
     {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}},
     {{{5, -2}, {14, 5}, {5, 12}}},
     46.587301587302, 37.412698412698, 72.174603174603, 109.587301587302},
    {"bowtie vs band",
     {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
     {{{2, -1}, {8, -1}, {8, 11}, {2, 11}}},
     32.0, 18.0, 86.0, 104.0},
    {"pentagram vs octagon",
     {regular(5, 10, 0, 0, kPi / 2, 4 * kPi / 5)},
     {regular(8, 7, 1, -0.5, kPi / 8, kPi / 4)},
     20.143447736286, 57.424227480388, 101.312149368461, 158.736376848849},
    {"overlapping contours vs diamond",
     {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{3, 3}, {9, 3}, {9, 9}, {3, 9}}},
     {{{4.5, -1}, {10, 4.5}, {4.5, 10}, {-1, 4.5}}},
     12.75, 41.25, 32.0, 73.25},
    {"shared horizontal edges",
     {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
     {{{2, 0}, {6, 0}, {6, 4}, {2, 4}}},
     8.0, 8.0, 16.0, 24.0},
};

// Fails every allocation from the n-th on.
int g_allocsLeft = 0;
void* failingAlloc(std::size_t bytes) { return g_allocsLeft-- > 0 ? zarxAlloc(bytes) : nullptr; }

// Catches wrong boundary or crossing rules: holes, self-intersections,
// overlapping contours and shared edges against the reference areas.
TEST(PolygonClipper, AreasAgreeWithReference) {
  const gpc_clip_op ops[] = {GPC_CLIP_DIFF, GPC_CLIP_INT, GPC_CLIP_XOR, GPC_CLIP_UNION};
  for (const AreaCase& c : kAreaCases) {
    const double want[] = {c.diff, c.inter, c.exor, c.uni};
    for (int o = 0; o < 4; ++o) {
      SCOPED_TRACE(testing::Message() << c.name << " op " << o);
      Poly s(c.subject), k(c.clip), r;
      gpc_polygon_clip(ops[o], &s.p, &k.p, &r.p);
      EXPECT_NEAR(area(r.p), want[o], 1e-9);
      ASSERT_EQ(s.p.num_contours, int(c.subject.size()));
      EXPECT_EQ(s.p.contour[0].num_vertices, int(c.subject[0].size()));
    }
  }
}

// Catches empty inputs handled by the scan, and a contour order or vertex
// order other than newest first and reversed chains.
TEST(PolygonClipper, EmptyInputsAndOutputOrder) {
  Poly square({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}), empty, r1, r2, r3;
  gpc_polygon_clip(GPC_CLIP_DIFF, &empty.p, &square.p, &r1.p);
  gpc_polygon_clip(GPC_CLIP_INT, &square.p, &empty.p, &r2.p);
  EXPECT_EQ(r1.p.num_contours, 0);
  EXPECT_EQ(r2.p.num_contours, 0);
  EXPECT_EQ(r2.p.contour, nullptr);
  for (const Ring& ring : {Ring{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, Ring{{0, 1}, {1, 1}, {1, 0}, {0, 0}}}) {
    Poly s({ring}), r;
    gpc_polygon_clip(GPC_CLIP_UNION, &s.p, &empty.p, &r.p);
    ASSERT_EQ(r.p.num_contours, 1);
    EXPECT_EQ(r.p.hole[0], 0);
    const Ring want{{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    ASSERT_EQ(r.p.contour[0].num_vertices, 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(r.p.contour[0].vertex[i].x, want[std::size_t(i)].x);
      EXPECT_EQ(r.p.contour[0].vertex[i].y, want[std::size_t(i)].y);
    }
  }
  // Two identical contours cancel; the result may be an input.
  Poly twice({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
  gpc_polygon_clip(GPC_CLIP_UNION, &twice.p, &empty.p, &twice.p);
  EXPECT_EQ(twice.p.num_contours, 0);
  Poly a({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}), b({{{2, 2}, {6, 2}, {6, 6}, {2, 6}}});
  gpc_polygon_clip(GPC_CLIP_UNION, &a.p, &b.p, &a.p);
  EXPECT_NEAR(area(a.p), 28.0, 1e-12);
}

// Catches a wrong answer of the extended intersection.
TEST(PolygonClipper, ExtendedIntersectionTellsWhenClipIsKept) {
  const Ring big{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Row {
    const char* name;
    Ring clip;
    gpc_clip_op op;
    int want;
  } const rows[] = {
      {"inside", {{2, 2}, {4, 2}, {4, 4}, {2, 4}}, GPC_CLIP_INT, 1},
      {"inside, closed twice", {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}, GPC_CLIP_INT, 1},
      {"inside, reversed", {{2, 4}, {4, 4}, {4, 2}, {2, 2}}, GPC_CLIP_INT, 1},
      {"crossing", {{8, 2}, {12, 2}, {12, 4}, {8, 4}}, GPC_CLIP_INT, 0},
      {"slanted crossing", {{8, 2}, {12, 3}, {12, 5}, {8, 4}}, GPC_CLIP_INT, 0},
      {"other op", {{2, 2}, {4, 2}, {4, 4}, {2, 4}}, GPC_CLIP_UNION, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Poly s({big}), c({row.clip}), r;
    EXPECT_EQ(gpc_polygon_clip_ex(row.op, &s.p, &c.p, &r.p), row.want);
  }
  gpc_vertex a{0, 0}, b{1e-8, 0}, c{0.9e-8, 0};
  EXPECT_EQ(zaIsEqualTo(&a, &b), 0);
  EXPECT_EQ(zaIsEqualTo(&a, &c), 1);
  gpc_vertex_list none{0, &a}, one{1, &c};
  EXPECT_EQ(zaSameContours(&none, &one, 0), 0);
  gpc_vertex_list single{1, &a};
  EXPECT_EQ(zaSameContours(&single, &one, 0), 1);
}

// Catches an allocation failure that ends the process, leaks, or leaves
// the inputs changed: every allocation of a clip fails in turn.
TEST(PolygonClipper, AllocationFailureThrowsOutOfMemory) {
  const AreaCase& c = kAreaCases[0];
  Poly s(c.subject), k(c.clip);
  bool succeeded = false;
  for (int n = 0; n < 10000 && !succeeded; ++n) {
    SCOPED_TRACE(n);
    Poly r;
    g_allocsLeft = n;
    const auto old = za_gpc_detail::setClipperAlloc(&failingAlloc);
    try {
      gpc_polygon_clip(GPC_CLIP_INT, &s.p, &k.p, &r.p);
      succeeded = true;
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eOutOfMemory);
    }
    za_gpc_detail::setClipperAlloc(old);
    if (succeeded) {
      EXPECT_NEAR(area(r.p), c.inter, 1e-9);
    }
    EXPECT_EQ(s.p.num_contours, 2);
    EXPECT_EQ(k.p.contour[0].num_vertices, 3);
  }
  EXPECT_TRUE(succeeded);
}

// Catches a text form that loses precision or hole flags, and a reader
// that trusts a count the stream does not back.
TEST(PolygonClipper, TextFormRoundTrip) {
  Poly p({{{0.125, -3.5}, {1e-9, 2}, {7, 7.333333333333333}}});
  p.p.hole[0] = 1;
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  gpc_write_polygon(f, 1, &p.p);
  std::rewind(f);
  Poly q;
  gpc_read_polygon(f, 1, &q.p);
  ASSERT_EQ(q.p.num_contours, 1);
  EXPECT_EQ(q.p.hole[0], 1);
  ASSERT_EQ(q.p.contour[0].num_vertices, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(q.p.contour[0].vertex[i].x, p.p.contour[0].vertex[i].x, 1e-15);
    EXPECT_NEAR(q.p.contour[0].vertex[i].y, p.p.contour[0].vertex[i].y, 1e-15);
  }
  std::fclose(f);
  f = std::tmpfile();
  std::fputs("2\n2000000000\n1 2\n3 4\n", f);
  std::rewind(f);
  Poly t;
  gpc_read_polygon(f, 0, &t.p);
  EXPECT_EQ(t.p.num_contours, 0);
  std::fclose(f);
}

struct Strips {
  gpc_tristrip t{0, nullptr};
  Strips() = default;
  Strips(const Strips&) = delete;
  ~Strips() { gpc_free_tristrip(&t); }
};

double triangleArea(const gpc_vertex& a, const gpc_vertex& b, const gpc_vertex& c) {
  return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

double stripArea(const gpc_tristrip& t) {
  double a = 0;
  for (int s = 0; s < t.num_strips; ++s) {
    const gpc_vertex_list& l = t.strip[s];
    for (int i = 0; i + 2 < l.num_vertices; ++i) a += triangleArea(l.vertex[i], l.vertex[i + 1], l.vertex[i + 2]);
  }
  return a;
}

// Catches strips that miss, repeat or overlap parts of the clipped area:
// their triangles must add up to the reference areas.
TEST(TriStripClipper, TriangleAreasSumToReference) {
  const gpc_clip_op ops[] = {GPC_CLIP_DIFF, GPC_CLIP_INT, GPC_CLIP_XOR, GPC_CLIP_UNION};
  for (const AreaCase& c : kAreaCases) {
    const double want[] = {c.diff, c.inter, c.exor, c.uni};
    for (int o = 0; o < 4; ++o) {
      SCOPED_TRACE(testing::Message() << c.name << " op " << o);
      Poly s(c.subject), k(c.clip);
      Strips r;
      gpc_tristrip_clip(ops[o], &s.p, &k.p, &r.t);
      EXPECT_NEAR(stripArea(r.t), want[o], 1e-9);
      for (int i = 0; i < r.t.num_strips; ++i) EXPECT_GE(r.t.strip[i].num_vertices, 3);
    }
  }
}

// Catches a wrong strip order of the simplest polygon and strips made
// from nothing.
TEST(TriStripClipper, SquareAndEmptyInputs) {
  Poly square({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}), empty;
  Strips r;
  gpc_polygon_to_tristrip(&square.p, &r.t);
  ASSERT_EQ(r.t.num_strips, 1);
  const Ring want{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  ASSERT_EQ(r.t.strip[0].num_vertices, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.t.strip[0].vertex[i].x, want[std::size_t(i)].x);
    EXPECT_EQ(r.t.strip[0].vertex[i].y, want[std::size_t(i)].y);
  }
  Strips none, bowtie;
  gpc_tristrip_clip(GPC_CLIP_INT, &empty.p, &square.p, &none.t);
  EXPECT_EQ(none.t.num_strips, 0);
  Poly b({{{0, 0}, {10, 10}, {10, 0}, {0, 10}}});
  gpc_tristrip_clip(GPC_CLIP_XOR, &empty.p, &b.p, &bowtie.t);
  EXPECT_NEAR(stripArea(bowtie.t), 50.0, 1e-9);
}

// Catches strip output that ends the process or leaks when memory runs out.
TEST(TriStripClipper, AllocationFailureThrowsOutOfMemory) {
  const AreaCase& c = kAreaCases[2];
  Poly s(c.subject), k(c.clip);
  bool succeeded = false;
  for (int n = 0; n < 10000 && !succeeded; ++n) {
    Strips r;
    g_allocsLeft = n;
    const auto old = za_gpc_detail::setClipperAlloc(&failingAlloc);
    try {
      gpc_tristrip_clip(GPC_CLIP_UNION, &s.p, &k.p, &r.t);
      succeeded = true;
    } catch (const ZaError& e) {
      EXPECT_EQ(e.code(), eOutOfMemory);
    }
    za_gpc_detail::setClipperAlloc(old);
  }
  EXPECT_TRUE(succeeded);
}

}  // namespace zatest_ZaGePolygonClipperTest
