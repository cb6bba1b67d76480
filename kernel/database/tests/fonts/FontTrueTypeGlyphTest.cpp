// Glyph records of TrueType characters: outlines of DejaVu Sans glyphs,
// the face list with holes, the triangle cache and the builders' choice.
#include "fonts/FontTrueTypeSupport.h"
#include "runtime/testsupport/ZaTestTable.h"

#include <algorithm>
#include <cmath>

namespace zatest_FontTrueTypeGlyphTest {

// DejaVu Sans, from fontTools: scale = trunc(1000 * 2384 / 1493) / 2384.
constexpr double kScale = 1596.0 / 2384.0;

const ZaTtfInfo* glyphOf(ZaTrueTypeFontFT& font, wchar_t ch, unsigned quality) {
  ZaTextProperties props;
  props.m_textQuality = std::uint16_t(quality);
  ZaGePoint2d advance;
  font.drawCharacter(ch, advance, static_cast<ZaGiConveyorGeometry*>(nullptr), props);
  return font.cachedGlyph(ch);
}

struct TtFixture {
  TrueTypeRuntime rt;
  ZaSmartPtr<ZaTrueTypeFontFT> font;
  explicit TtFixture(bool bold = false, bool italic = false) { font = rt.open(kDejaVuSans, L"", bold, italic); }
  const ZaTtfInfo* glyph(wchar_t ch, unsigned quality) {
    return glyphOf(*font, ch, quality);
  }
};

double triangleArea(const ZaTtfInfo& g) {
  double sum = 0.0;
  for (std::size_t t = 0; t + 3 < g.triangles.size(); t += 4) {
    const ZaGePoint3d& a = g.polygon.vertices[std::size_t(g.triangles[t + 1])];
    const ZaGePoint3d& b = g.polygon.vertices[std::size_t(g.triangles[t + 2])];
    const ZaGePoint3d& c = g.polygon.vertices[std::size_t(g.triangles[t + 3])];
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
  }
  return sum;
}

// The signs of the loop counts of a face list: "+-" is one face with a hole.
std::string faceShape(const std::vector<std::int32_t>& faces) {
  std::string s;
  for (std::size_t at = 0; at < faces.size(); at += std::size_t(std::abs(faces[at])) + 1) s += faces[at] > 0 ? '+' : '-';
  return s;
}

ZaPolyPolygon3d polygonOf(const std::vector<std::vector<std::pair<double, double>>>& contours) {
  ZaPolyPolygon3d p;
  for (const auto& c : contours) {
    p.counts.push_back(0);
    for (auto [x, y] : c) addToCurrentContour(p, ZaGePoint3d(x, y, 0.0));
  }
  return p;
}

double signedArea(const ZaPolyPolygon3d& p, std::size_t first, std::size_t n) {
  double a = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const ZaGePoint3d& u = p.vertices[first + i];
    const ZaGePoint3d& v = p.vertices[first + (i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2.0;
}

// Catches a wrong shift, scale or box: straight-sided glyphs keep their
// points (closed by a repeat of the first), shifted by 10 units and scaled.
TEST(FontTrueTypeGlyph, StraightGlyphsOfDejaVuSans) {
  SKIP_WITHOUT(kDejaVuSans);
  TtFixture f;
  ASSERT_TRUE(f.font);
  // char, points, bbox, advance and area, all from fontTools
  const struct {
    wchar_t ch;
    std::vector<std::pair<int, int>> points;
    double xMin, yMin, xMax, yMax, advance, area;
  } cases[] = {{L'H',
                {{201, 1493}, {403, 1493}, {403, 881}, {1137, 881}, {1137, 1493}, {1339, 1493}, {1339, 0}, {1137, 0},
                 {1137, 711}, {403, 711}, {403, 0}, {201, 0}},
                201, 0, 1339, 1493, 1540, 727952},
               {L'l', {{193, 1556}, {377, 1556}, {377, 0}, {193, 0}}, 193, 0, 377, 1556, 569, 286304}};
  for (const auto& c : cases) {
    SCOPED_TRACE(tableRow(cases, c));
    const ZaTtfInfo* g = f.glyph(c.ch, 50);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->polygon.counts.size(), 1u);
    // Corners may repeat (the zero-width stroke doubles some); the distinct
    // ones are the font's points, the contour closed by its first point.
    std::vector<std::pair<int, int>> distinct;
    for (const ZaGePoint3d& p : g->polygon.vertices) {
      const std::pair<int, int> q{int(std::lround(p.x / kScale - 10)), int(std::lround(p.y / kScale))};
      if (distinct.empty() || distinct.back() != q) distinct.push_back(q);
    }
    ASSERT_EQ(distinct.size(), c.points.size() + 1);
    EXPECT_EQ(distinct.front(), distinct.back());
    distinct.pop_back();
    std::sort(distinct.begin(), distinct.end());
    auto expected = c.points;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(distinct, expected);
    EXPECT_TRUE(g->box.minPoint().isEqualTo(ZaGePoint3d(c.xMin * kScale, c.yMin * kScale, 0)));
    EXPECT_TRUE(g->box.maxPoint().isEqualTo(ZaGePoint3d(c.xMax * kScale, c.yMax * kScale, 0)));
    double lo = 1e9, hi = -1e9;
    for (const ZaGePoint3d& p : g->polygon.vertices) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    EXPECT_NEAR(lo, (c.xMin + 10) * kScale, 1e-9);
    EXPECT_NEAR(hi, (c.xMax + 10) * kScale, 1e-9);
    EXPECT_NEAR(g->advance.x, c.advance * kScale, 1e-9);
    EXPECT_EQ(faceShape(g->faceList), "+");
    EXPECT_NEAR(triangleArea(*g), c.area * kScale * kScale, 1e-6);
  }
}

// Catches holes filled or lost: "O" is one face with a hole whose triangles
// cover the ring only (area from fontTools); "i" is two faces.
TEST(FontTrueTypeGlyph, FacesWithHolesAndTriangleCache) {
  SKIP_WITHOUT(kDejaVuSans);
  TtFixture f;
  ASSERT_TRUE(f.font);
  const ZaTtfInfo* o = f.glyph(L'O', 100);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->polygon.counts.size(), 2u);
  EXPECT_EQ(faceShape(o->faceList), "+-");
  // The triangles cover exactly the ring between the two contours, which is
  // the ring of the font's curves (fontTools) up to the tessellation.
  const std::size_t outer = std::size_t(o->polygon.counts[0]), inner = std::size_t(o->polygon.counts[1]);
  EXPECT_NEAR(triangleArea(*o),
              std::fabs(std::fabs(signedArea(o->polygon, 0, outer)) - std::fabs(signedArea(o->polygon, outer, inner))),
              1e-6);
  EXPECT_NEAR(triangleArea(*o), 785709.5833 * kScale * kScale, 785709.5833 * kScale * kScale * 1e-3);
  EXPECT_EQ(o->edgeFlags.size(), o->triangles.size() / 4 * 3);
  std::size_t outline = 0, distinctEdges = 0;
  for (std::uint8_t e : o->edgeFlags) outline += e;
  for (std::size_t i = 0; i + 1 < o->polygon.vertices.size(); ++i)
    if (i + 1 != outer && !o->polygon.vertices[i].isEqualTo(o->polygon.vertices[i + 1])) ++distinctEdges;
  EXPECT_EQ(outline, distinctEdges);  // every boundary edge flagged once, inner edges not
  const ZaTtfInfo* i = f.glyph(L'i', 50);
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(faceShape(i->faceList), "++");
}

// Catches the quality ignored: quality 50 samples five points per curve,
// quality 75 tessellates at deviation 1.0 and 100 at 0.02 with many more
// points; the first build of a character stays.
TEST(FontTrueTypeGlyph, TextQualityChoosesTheBuilder) {
  SKIP_WITHOUT(kDejaVuSans);
  TtFixture f;
  ASSERT_TRUE(f.font);
  const ZaTtfInfo* plain = f.glyph(L'O', 50);
  const ZaTtfInfo* mid = f.glyph(L'C', 75);
  const ZaTtfInfo* fine = f.glyph(L'Q', 100);
  ASSERT_TRUE(plain && mid && fine);
  EXPECT_EQ(plain->deviation, 0.0);
  EXPECT_TRUE(plain->smooth.vertices.empty());
  EXPECT_EQ(mid->deviation, 1.0);
  EXPECT_EQ(fine->deviation, 0.02);
  // "O" (fontTools: 2 contours, box 115 -29 1497 1520): samples stay in the box.
  EXPECT_EQ(plain->polygon.counts.size(), 2u);
  for (const ZaGePoint3d& p : plain->polygon.vertices) {
    EXPECT_GE(p.x, (115 + 10) * kScale - 1e-9);
    EXPECT_LE(p.x, (1497 + 10) * kScale + 1e-9);
    EXPECT_GE(p.y, -29 * kScale - 1e-9);
    EXPECT_LE(p.y, 1520 * kScale + 1e-9);
  }
  EXPECT_EQ((plain->polygon.vertices.size() - 2) % 5, 0u);  // five samples per curve, plus the closing points
  EXPECT_GT(f.glyph(L'O', 100)->polygon.vertices.size(), 0u);
  EXPECT_EQ(f.glyph(L'O', 100), plain);  // cached by character alone
  EXPECT_GT(fine->polygon.vertices.size(), 4 * plain->polygon.vertices.size());
}

// Catches space and tab handled as missing: no contours, the box runs to
// the advance (651 units, fontTools) and a tab borrows the space's glyph.
TEST(FontTrueTypeGlyph, SpaceAndTab) {
  SKIP_WITHOUT(kDejaVuSans);
  TtFixture f;
  ASSERT_TRUE(f.font);
  for (wchar_t ch : {L' ', L'\t'}) {
    ZaGeBoundBlock3d box;
    ZaGePoint2d advance;
    ASSERT_EQ(f.font->getBBox(ch, box, advance, false), eOk);
    const ZaTtfInfo* g = f.font->cachedGlyph(ch);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->hasOutline);
    EXPECT_TRUE(g->polygon.counts.empty());
    EXPECT_NEAR(advance.x, 651 * kScale, 1e-9);
    EXPECT_TRUE(box.maxPoint().isEqualTo(ZaGePoint3d(651 * kScale, 0, 0)));
  }
}

// Catches a missing or wrong slant: with synthetic italic every point moves
// by tan(20 degrees) times its height, and the box grows with it.
TEST(FontTrueTypeGlyph, SyntheticItalicSlants) {
  SKIP_WITHOUT(kDejaVuSans);
  TrueTypeRuntime rt;
  auto upright = rt.open(kDejaVuSans);
  auto slanted = rt.open(kDejaVuSans, L"", false, true);
  ASSERT_TRUE(upright && slanted);
  const ZaTtfInfo* a = glyphOf(*upright, L'l', 50);
  const ZaTtfInfo* b = glyphOf(*slanted, L'l', 50);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->polygon.vertices.size(), b->polygon.vertices.size());
  for (std::size_t i = 0; i < a->polygon.vertices.size(); ++i) {
    const ZaGePoint3d& p = a->polygon.vertices[i];
    EXPECT_NEAR(b->polygon.vertices[i].x, p.x + 0.36397023426620234 * p.y, 1e-9);
  }
  EXPECT_NEAR(b->box.maxPoint().x, (377 + 10) * kScale + 0.36397023426620234 * 1556 * kScale, 1e-9);
}

// Catches faults of the nesting rules: a square with a circle inside and a
// smaller circle inside that gives an outer loop with a hole and an island;
// a zero-area contour joins no face and marks the glyph.
TEST(FontTrueTypeGlyph, NestedContoursAndDegenerateOnes) {
  TrueTypeRuntime rt;
  auto font = ZaTrueTypeFontFT::createObject();
  auto circle = [](double r, bool clockwise) {
    std::vector<std::pair<double, double>> c;
    for (int k = 0; k < 16; ++k) {
      const double t = (clockwise ? -1 : 1) * k * 3.14159265358979 / 8;
      c.push_back({500 + r * std::cos(t), 500 + r * std::sin(t)});
    }
    c.push_back(c.front());
    return c;
  };
  ZaTtfInfo info;
  info.polygon = polygonOf({{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, circle(400, true), circle(200, false),
                            {{1200, 0}, {1300, 0}, {1400, 0}}});
  font->processContour(info);
  EXPECT_EQ(faceShape(info.faceList), "+-+");
  EXPECT_EQ(info.faceList[0], 5);
  EXPECT_EQ(info.faceList[6], -17);
  EXPECT_TRUE(info.degenerateContour);
  EXPECT_EQ(info.vertexCount, 5 + 17 + 17 + 3);
  EXPECT_NEAR(triangleArea(info), 1e6 - (std::fabs(signedArea(info.polygon, 5, 17)) - std::fabs(signedArea(info.polygon, 22, 17))),
              1e-6);
}

// Catches bridges laid along hole edges: a frame with five stacked stripes
// of one width (the glyph U+25A4 of DejaVu Serif Bold, points from fontTools)
// is triangulated over the frame minus the stripes only.
TEST(FontTrueTypeGlyph, StackedHolesTriangulate) {
  TrueTypeRuntime rt;
  auto font = ZaTrueTypeFontFT::createObject();
  std::vector<std::vector<std::pair<double, double>>> contours = {
      {{186, -252}, {186, 1316}, {1749, 1316}, {1749, -252}, {186, -252}}};
  const double stripes[][2] = {{-138, 38}, {152, 330}, {444, 620}, {734, 912}, {1026, 1202}};
  for (const auto& s : stripes)
    contours.push_back({{300, s[0]}, {1635, s[0]}, {1635, s[1]}, {300, s[1]}, {300, s[0]}});
  ZaTtfInfo info;
  info.polygon = polygonOf(contours);
  font->processContour(info);
  const double area = 1563.0 * 1568.0 - 1335.0 * (176 + 178 + 176 + 178 + 176);
  EXPECT_EQ(faceShape(info.faceList), "+-----");
  EXPECT_NEAR(triangleArea(info), area, 1e-6);
  // The glyph itself, through the zero-width stroke and both builders
  // (scale 1611 / 2406 from its OS/2 and "A" heights).
  if (!fileExists(kDejaVuSerifBold)) return;
  auto serif = rt.open(kDejaVuSerifBold);
  ASSERT_TRUE(serif);
  const double scale = 1611.0 / 2406.0;
  EXPECT_NEAR(triangleArea(*glyphOf(*serif, 0x25A4, 50)), area * scale * scale, 1e-6);
}

// Catches the orientation test for many contours treated like the
// geometric one: with nine contours, inner ones of the outer's orientation
// stay outer loops.
TEST(FontTrueTypeGlyph, ManyContoursNestByOrientation) {
  TrueTypeRuntime rt;
  auto font = ZaTrueTypeFontFT::createObject();
  std::vector<std::vector<std::pair<double, double>>> contours = {{{0, 0}, {0, 900}, {900, 900}, {900, 0}, {0, 0}}};
  for (int k = 0; k < 8; ++k) {
    const double x = 50 + 100 * k;
    contours.push_back({{x, 100}, {x, 150}, {x + 50, 150}, {x + 50, 100}, {x, 100}});
  }
  ZaTtfInfo info;
  info.polygon = polygonOf(contours);
  font->processContour(info);
  EXPECT_EQ(faceShape(info.faceList), "+++++++++");
}

// Catches a point on the boundary counted as outside.
TEST(FontTrueTypeGlyph, PointInContour) {
  const ZaGePoint3d square[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
  EXPECT_TRUE(isPointInContour(5, square, ZaGePoint3d(5, 5, 0)));
  EXPECT_TRUE(isPointInContour(5, square, ZaGePoint3d(10, 5, 0)));
  EXPECT_FALSE(isPointInContour(5, square, ZaGePoint3d(15, 5, 0)));
  EXPECT_FALSE(isPointInContour(1, square, ZaGePoint3d(0, 0, 0)));
}

// Catches contour splitting faults: a figure eight and a bow tie become two
// loops with the contour's orientation, also through the long-contour search;
// touching vertices and flat contours stay as they are.
TEST(FontTrueTypeGlyph, SelfCrossingContoursAreSplit) {
  auto check = [](ZaPolyPolygon3d p, std::size_t loops) {
    const double before = signedArea(p, 0, std::size_t(p.counts[0]));
    fixPolygonSelfIntersectionsAndOverlaps(p);
    EXPECT_EQ(p.counts.size(), loops);
    std::size_t at = 0;
    for (std::int32_t n : p.counts) {
      if (loops > 1) {
        EXPECT_GT(signedArea(p, at, std::size_t(n)) * before, 0.0) << "orientation kept";
      }
      at += std::size_t(n);
    }
    return p;
  };
  // A lopsided bow tie crossing at (3.75, 3.75): two closed triangles.
  ZaPolyPolygon3d bow = check(polygonOf({{{0, 0}, {10, 10}, {10, 0}, {0, 6}}}), 2);
  EXPECT_EQ(bow.vertices.size(), 8u);
  EXPECT_NE(std::find_if(bow.vertices.begin(), bow.vertices.end(),
                         [](const ZaGePoint3d& p) { return p.isEqualTo(ZaGePoint3d(3.75, 3.75, 0)); }),
            bow.vertices.end());
  // The same bow tie with 30 points per side: the long-contour search.
  std::vector<std::pair<double, double>> longBow;
  const std::pair<double, double> corners[] = {{0, 0}, {10, 10}, {10, 0}, {0, 6}};
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < 30; ++k) {
      const auto [x0, y0] = corners[s];
      const auto [x1, y1] = corners[(s + 1) % 4];
      longBow.push_back({x0 + (x1 - x0) * k / 30.0, y0 + (y1 - y0) * k / 30.0});
    }
  check(polygonOf({longBow}), 2);
  // A contour whose vertex (5, 0) touches its first side without crossing
  // stays whole; with 25 points per side (125 in all) the long-contour
  // search counts the vertex inside a segment as a crossing and cuts there.
  const std::vector<std::pair<double, double>> touching = {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}};
  check(polygonOf({touching}), 1);
  std::vector<std::pair<double, double>> longTouching;
  for (std::size_t s = 0; s < touching.size(); ++s)
    for (int k = 0; k < 25; ++k) {
      const auto [x0, y0] = touching[s];
      const auto [x1, y1] = touching[(s + 1) % touching.size()];
      longTouching.push_back({x0 + (x1 - x0) * k / 25.0, y0 + (y1 - y0) * k / 25.0});
    }
  check(polygonOf({longTouching}), 2);
  // Flat: all points on one line.
  check(polygonOf({{{0, 0}, {5, 0}, {10, 0}, {3, 0}}}), 1);
}

}  // namespace zatest_FontTrueTypeGlyphTest
