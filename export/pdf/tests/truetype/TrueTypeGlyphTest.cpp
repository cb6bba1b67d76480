// Tests of glyph outlines, component closures and raw glyph copies.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TrueTypeTestFont.h"
#include "pdf/truetype/sft.h"
#include "pdf/truetype/ttcr.h"

namespace zatest_TrueTypeGlyphTest {

using namespace KV_PDF::TrueType;
using namespace tttest;

struct Points {
  GlyphPoint* p = nullptr;
  int n = 0;
  ~Points() { std::free(p); }
};

// A simple glyph from raw parts: end points, flag bytes, coordinate bytes.
Bytes rawSimple(std::vector<std::uint32_t> endPts, Bytes flags, Bytes coords) {
  Bytes g;
  be16(g, std::uint32_t(endPts.size()));
  for (int i = 0; i < 4; ++i) be16(g, 0);
  for (auto e : endPts) be16(g, e);
  be16(g, 0);
  g.insert(g.end(), flags.begin(), flags.end());
  g.insert(g.end(), coords.begin(), coords.end());
  return g;
}

// Catches misread contour ends, repeats and byte coordinates of simple glyphs.
TEST(TrueTypeGlyph, SimpleOutlines) {
  Bytes twoContours = rawSimple({3, 7}, {0x3F, 7}, {1, 2, 3, 4, 5, 6, 7, 8, 1, 1, 1, 1, 1, 1, 1, 1});
  Bytes repeat = rawSimple({2}, {0x09, 2}, {0, 10, 0, 20, 0, 30, 0, 1, 0, 1, 0, 1});
  Bytes overrun = rawSimple({2}, {0x09, 3}, {0, 10, 0, 20, 0, 30, 0, 1, 0, 1, 0, 1});
  OpenedFont f(fontOfGlyphs({twoContours, repeat, overrun}));
  Points a;
  a.n = GetTTGlyphPoints(f.font, 0, &a.p);
  ASSERT_EQ(a.n, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ((a.p[i].flags & 0x8000) != 0, i == 3 || i == 7) << i;
  EXPECT_EQ(a.p[7].x, 36);
  EXPECT_EQ(a.p[7].y, 8);
  Points b;
  b.n = GetTTGlyphPoints(f.font, 1, &b.p);
  ASSERT_EQ(b.n, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.p[i].flags & 0xFF, 0x09u);
  EXPECT_EQ(b.p[2].x, 60);
  Points c;
  c.n = GetTTGlyphPoints(f.font, 2, &c.p);
  EXPECT_EQ(c.n, 0);
  EXPECT_EQ(c.p, nullptr);
  Points d;
  EXPECT_EQ(GetTTGlyphPoints(f.font, 3, &d.p), -1);
}

// Catches byte arguments read as signed and a scale not applied to the offset.
TEST(TrueTypeGlyph, CompositeTransforms) {
  Bytes unsignedArgs = compositeGlyph({0x0000, 2, 0xC864});
  Bytes halfScale = compositeGlyph({0x0009, 3, 100, 0, 0x2000});
  OpenedFont f(fontOfGlyphs({unsignedArgs, halfScale, simpleGlyph({{10, 20}}), simpleGlyph({{200, 0}})}));
  Points a;
  ASSERT_EQ(a.n = GetTTGlyphPoints(f.font, 0, &a.p), 1);
  EXPECT_EQ(a.p[0].x, 210);
  EXPECT_EQ(a.p[0].y, 120);
  Points b;
  ASSERT_EQ(b.n = GetTTGlyphPoints(f.font, 1, &b.p), 1);
  EXPECT_EQ(b.p[0].x, 150);
  EXPECT_EQ(b.p[0].y, 0);
}

// Catches a component without a scale of its own drawn with the scale of the
// component before it: an absent scale is the identity.
TEST(TrueTypeGlyph, ComponentScaleDoesNotCarryOver) {
  Bytes scaledThenPlain = compositeGlyph({0x0029, 2, 100, 0, 0x2000, 0x0001, 1, 0, 0});
  OpenedFont f(fontOfGlyphs({scaledThenPlain, simpleGlyph({{10, 20}}), simpleGlyph({{200, 0}})}));
  Points a;
  ASSERT_EQ(a.n = GetTTGlyphPoints(f.font, 0, &a.p), 2);
  EXPECT_EQ(a.p[0].x, 150);
  EXPECT_EQ(a.p[1].x, 10);
  EXPECT_EQ(a.p[1].y, 20);
}

// Catches a wrong depth-first order of the component closure.
TEST(TrueTypeGlyph, ComponentClosureOrder) {
  Bytes a = compositeGlyph({0x0020, 1, 0, 0x0000, 2, 0});
  Bytes b = compositeGlyph({0x0000, 3, 0});
  OpenedFont f(fontOfGlyphs({a, b, simpleGlyph({{1, 1}}), simpleGlyph({{2, 2}})}));
  list* l = listNewEmpty();
  EXPECT_EQ(GetTTGlyphComponents(f.font, 0, l), 4);
  void** v = listToArray(l);
  const std::uintptr_t expect[] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v[i]), expect[i]);
  std::free(v);
  listDispose(l);
}

// Catches endless recursion on composites that refer back to themselves, and
// runaway expansion of widely shared components.
TEST(TrueTypeGlyph, CyclesAndFanOutStop) {
  std::vector<Bytes> glyphs = {compositeGlyph({0x0020, 1, 0, 0x0000, 0, 0}), compositeGlyph({0x0000, 0, 0})};
  for (std::uint32_t k = 2; k < 40; ++k) glyphs.push_back(compositeGlyph({0x0020, k + 1, 0, 0x0000, k + 1, 0}));
  glyphs.push_back(simpleGlyph({{1, 1}}));
  OpenedFont f(fontOfGlyphs(glyphs));
  Points p;
  EXPECT_EQ(GetTTGlyphPoints(f.font, 0, &p.p), 0);
  list* l = listNewEmpty();
  EXPECT_EQ(GetTTGlyphComponents(f.font, 0, l), 2);
  listClear(l);
  EXPECT_LE(GetTTGlyphComponents(f.font, 2, l), kMaxComponentEntries);
  listDispose(l);
  Points q;
  q.n = GetTTGlyphPoints(f.font, 2, &q.p);
  EXPECT_GE(q.n, 0);
  EXPECT_LE(q.n, kMaxOutlinePoints);
  GlyphData* gd = GetTTRawGlyphData(f.font, 2);
  ASSERT_NE(gd, nullptr);
  EXPECT_EQ(gd->compflag, 1);
  FreeGlyphData(gd);
}

// Catches a lost pad byte of odd glyphs and wrong data of empty glyphs.
TEST(TrueTypeGlyph, RawGlyphData) {
  Bytes odd = simpleGlyph({{1, 1}, {5, 1}, {5, 5}});
  odd.resize(37, 0xAA);
  Bytes hmtx;
  for (std::uint32_t v : {500u, 10u, 600u}) be16(hmtx, v);
  be16(hmtx, std::uint32_t(-7) & 0xFFFF);
  Bytes hhea(36, 0);
  put16(hhea, 34, 2);
  OpenedFont f(fontOfGlyphs({odd, {}}, {{tag("hmtx"), hmtx}, {tag("hhea"), hhea}}, true));
  GlyphData* g = GetTTRawGlyphData(f.font, 0);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->nbytes, 38);
  EXPECT_EQ(g->ptr[36], 0xAA);
  EXPECT_EQ(g->ptr[37], 0);
  EXPECT_EQ(g->npoints, 3);
  EXPECT_EQ(g->ncontours, 1);
  EXPECT_EQ(g->aw, 500);
  FreeGlyphData(g);
  GlyphData* e = GetTTRawGlyphData(f.font, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->nbytes, 0);
  EXPECT_EQ(e->ptr, nullptr);
  EXPECT_EQ(e->compflag + e->npoints + e->ncontours, 0);
  EXPECT_EQ(e->aw, 600);
  EXPECT_EQ(e->lsb, -7);
  FreeGlyphData(e);
  EXPECT_EQ(GetTTRawGlyphData(f.font, 2), nullptr);
}

// DejaVuSans Aacute (fontTools: A at (0, 0) with USE_MY_METRICS, Acute at
// (1212, 373)); catches wrong component placement, metrics and counts.
TEST(TrueTypeGlyph, RealCompositeGlyph) {
  Bytes data = readFile(kDejaVuSans);
  if (data.empty()) GTEST_SKIP() << "font not installed";
  OpenedFont f(std::move(data));
  Points a;
  TTGlyphMetrics m{};
  a.n = GetTTGlyphOutline(f.font, 36, &a.p, &m, nullptr);
  ASSERT_EQ(a.n, 11);
  EXPECT_EQ(a.p[0].x, 700);
  EXPECT_EQ(a.p[0].y, 1294);
  EXPECT_NE(a.p[2].flags & 0x8000, 0u);
  EXPECT_EQ(m.xMin, 16);
  EXPECT_EQ(m.yMax, 1493);
  EXPECT_EQ(m.aw, 1401);
  Points aa;
  TTGlyphMetrics ma{};
  aa.n = GetTTGlyphOutline(f.font, 131, &aa.p, &ma, nullptr);
  ASSERT_EQ(aa.n, 15);
  EXPECT_EQ(aa.p[11].x, 755);
  EXPECT_EQ(aa.p[11].y, 1899);
  EXPECT_EQ(ma.aw, 1401);
  EXPECT_EQ(ma.lsb, 16);
  list* l = listNewEmpty();
  EXPECT_EQ(GetTTGlyphComponents(f.font, 131, l), 3);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(l->tail->value), 5923u);
  listDispose(l);
  GlyphData* g = GetTTRawGlyphData(f.font, 131);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->nbytes, 24);
  EXPECT_EQ(g->compflag, 1);
  EXPECT_EQ(g->npoints, 15);
  EXPECT_EQ(g->ncontours, 3);
  FreeGlyphData(g);
  std::int16_t* boxes = GetTTGlyphBoundingBoxes(f.font);
  ASSERT_NE(boxes, nullptr);
  EXPECT_EQ(boxes[4 * 36 + 3], 1493 * 1000 / 2048);
  std::free(boxes);
}

}  // namespace zatest_TrueTypeGlyphTest
