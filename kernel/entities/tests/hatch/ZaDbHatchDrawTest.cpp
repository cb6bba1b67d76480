// Hatch drawing switches: solid fills as plain polygons when the drawing
// context asks for them, the extents of a pattern that drew no stroke, and
// the linetype of pattern strokes.
#include <gtest/gtest.h>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/gi/GiFill.h"
#include "runtime/gi/GiPathNode.h"
#include "runtime/gi/GiWrappers.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/hatch/ZaDbHatch.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/hatch/ZaGeShellData.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"

namespace zatest_ZaDbHatchDrawTest {
struct DrawFixture : CurveFixture {
  ScopedRxClass<ZaDbHatch> hatch;
  ScopedRxClass<ZaGiContextForDbDatabase> context;
};

ZaArray<ZaGePoint2d> drawSquarePts(double a, double b) {
  ZaArray<ZaGePoint2d> p;
  for (const ZaGePoint2d& q : {ZaGePoint2d(a, a), ZaGePoint2d(b, a), ZaGePoint2d(b, b), ZaGePoint2d(a, b)}) p.append(q);
  return p;
}

ZaSmartPtr<ZaDbHatch> drawSolidSquare(bool withHole) {
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  h->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
  h->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, drawSquarePts(0, 10), ZaArray<double>());
  if (withHole) h->appendLoop(ZaDbHatch::kPolyline, drawSquarePts(2, 4), ZaArray<double>());
  return h;
}

ZaSmartPtr<ZaDbHatch> drawStrokelessPattern() {
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  ZaHatchPatternLine line;
  line.m_basePoint = {0.0, 50.0};
  line.m_patternOffset = {0.0, 100.0};
  ZaArray<ZaHatchPatternLine> lines;
  lines.append(line);
  h->setRawPattern(ZaDbHatch::kUserDefined, L"_USER", 0.0, 1.0, lines);
  h->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, drawSquarePts(0, 10), ZaArray<double>());
  return h;
}

class DrawPathNode : public ZaGiPathNode {
 public:
  const ZaGiPathNode* up = nullptr;
  const ZaGiDrawable* transient = nullptr;
  ZaDbStub* id = nullptr;
  const ZaGiPathNode* parent() const override { return up; }
  ZaDbStub* persistentDrawableId() const override { return id; }
  const ZaGiDrawable* transientDrawable() const override { return transient; }
  std::int64_t selectionMarker() const override { return 0; }
};

class DrawPathWorldDraw : public ZaStaticRxObject<ZaGiWrapperWorldDraw<ZaGiWorldDraw>> {
 public:
  const ZaGiPathNode* path = nullptr;
  const ZaGiPathNode* currentGiPath() const override { return path; }
};

class DeviationWorldDraw : public ZaStaticRxObject<ZaGiWrapperWorldDraw<ZaGiWorldDraw>> {
 public:
  double dev = 0.0;
  double deviation(const ZaGiDeviationType, const ZaGePoint3d&) const override { return dev; }
};

/// Traits that keep the fill they are given, as the pipeline's do.
class FillKeepingTraits : public GiRecorderTraits {
 public:
  const ZaGiFill* kept = nullptr;
  void setFill(const ZaGiFill* fill) override { kept = fill; }
  const ZaGiFill* fill() const override { return kept; }
};

/// A stand-in for the pipeline's fill evaluation: each boundary edge call
/// notes the fill hatch in the traits and, unless it is a draw cache,
/// answers with two strokes (or, too dense, with a one-triangle shell).
class FillPipelineGeometry : public ZaStaticRxObject<ZaGiWrapperWorldGeometry<ZaGiWorldGeometry>> {
 public:
  FillKeepingTraits* traits = nullptr;
  bool tooDense = false;
  std::vector<std::string> seen;
  void edge(const ZaArray<ZaGeCurve2d*>& edges) override {
    ZaSmartPtr<ZaGiFillHatch> fill = ZaGiFillHatch::cast(traits->fill());
    if (fill.isNull()) return seen.push_back("edge without fill");
    ZaGiPoint2dArray starts, ends;
    fill->getPoints(starts, ends);
    seen.push_back(std::string(fill->isDrawCache() ? "cache" : "evaluate") + " curves=" +
                   std::to_string(edges.length()) + " strokes=" + std::to_string(starts.length()) +
                   " density=" + std::to_string(fill->hatchDensity()) +
                   " markers=" + std::to_string(fill->getLoopsMarker().length()));
    if (fill->isDrawCache()) return;
    if (tooDense) {
      ZaSharedPtr<ZaGeShellData> shell(new ZaGeShellData);
      shell->points = {ZaGePoint3d(0, 0, 0), ZaGePoint3d(10, 0, 0), ZaGePoint3d(0, 10, 0)};
      shell->faces = {3, 0, 1, 2};
      fill->setHatchTooDense(true);
      fill->setShellData(shell);
      return;
    }
    starts.append(ZaGiPlainPoint2d{0.0, 1.0}), ends.append(ZaGiPlainPoint2d{10.0, 1.0});
    starts.append(ZaGiPlainPoint2d{0.0, 2.0}), ends.append(ZaGiPlainPoint2d{10.0, 2.0});
    fill->setPoints(starts, ends);
  }
};

class FillPipelineDraw : public ZaStaticRxObject<ZaGiWrapperWorldDraw<ZaGiWorldDraw>> {
 public:
  FillKeepingTraits* traits = nullptr;
  FillPipelineGeometry* geom = nullptr;
  ZaGiSubEntityTraits& subEntityTraits() const override { return *traits; }
  ZaGiWorldGeometry& geometry() const override { return *geom; }
};

/// The kind of each geometry line ("polygon", "shell", ...).
std::string drawKinds(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l.substr(0, l.find(' ')) + " ";
  return s;
}
}  // namespace zatest_ZaDbHatchDrawTest
namespace zatest_ZaDbHatchDrawTest {

// Catches: the polygon mode of the context ignored, mode 2 not drawing the
// shell as well, or a fill with a hole drawn as one polygon.
TEST(ZaDbHatchDraw, SolidFillAsPolygonsWhenTheContextAsksForThem) {
  DrawFixture f;
  const struct Row {
    const char* name;
    ZaGiDefaultContext::SolidHatchAsPolygonMode mode;
    bool hole;
    const char* drawKinds;
  } rows[] = {
      {"off", ZaGiDefaultContext::kHatchAsPolygonOff, false, "shell "},
      {"on, one loop", ZaGiDefaultContext::kHatchAsPolygonOn, false, "polygon "},
      {"mode 2, one loop", ZaGiDefaultContext::kHatchAsPolygonMode2, false, "polygon shell "},
      {"on, loop with a hole", ZaGiDefaultContext::kHatchAsPolygonOn, true, "shell "},
      {"mode 2, loop with a hole", ZaGiDefaultContext::kHatchAsPolygonMode2, true, "shell shell "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaGiContextForDbDatabase> gi = ZaGiContextForDbDatabase::createObject();
    gi->setHatchAsPolygon(row.mode);
    GiDrawRecorder rec;
    rec.giContext = gi.get();
    rec.drawTop(drawSolidSquare(row.hole).get());
    EXPECT_EQ(drawKinds(rec.geometryLines()), row.drawKinds);
  }
}

// Catches: a pattern whose lines miss the boundary leaving the hatch out
// of the drawing's extents.
TEST(ZaDbHatchDraw, PatternWithoutStrokesStillReportsItsExtents) {
  DrawFixture f;
  ZaSmartPtr<ZaDbHatch> h = drawStrokelessPattern();
  GiDrawRecorder rec;
  rec.traits.setSectionable(true);  // polyline mode reports the box
  rec.drawTop(h.get());
  ASSERT_EQ(rec.geometryLines().size(), 1u);
  EXPECT_EQ(rec.geometryLines()[0], "setExtents (0,0,0) (10,10,0)");
}

// Catches: pattern strokes drawn with the entity's own linetype, which
// breaks every hatch line into dashes.
TEST(ZaDbHatchDraw, StrokesTakeTheContinuousLinetype) {
  DrawFixture f;
  const ZaDbObjectId dashed = f.db->addLinetype(L"DASHED");
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  ZaHatchPatternLine line;
  line.m_basePoint = {0.0, 0.5};
  line.m_patternOffset = {0.0, 5.0};
  ZaArray<ZaHatchPatternLine> lines;
  lines.append(line);
  h->setRawPattern(ZaDbHatch::kUserDefined, L"_USER", 0.0, 1.0, lines);
  h->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, drawSquarePts(0, 10), ZaArray<double>());
  h->setLinetype(dashed);
  ZaSmartPtr<ZaGiContextForDbDatabase> gi = ZaGiContextForDbDatabase::createObject();
  gi->setDatabase(f.db.get(), false);
  for (const bool polylines : {true, false}) {
    SCOPED_TRACE(polylines ? "polyline mode" : "fill-object mode");
    GiDrawRecorder rec;
    f.name(rec);
    rec.giContext = gi.get();
    rec.traits.setSectionable(polylines);
    rec.drawTop(h.get());
    const std::vector<std::string> out = rec.geometryLines();
    // Two strokes, or the boundary edge that carries the fill object.
    ASSERT_EQ(out.size(), polylines ? 2u : 1u);
    for (const std::string& l : out) EXPECT_NE(l.find("lt=Continuous"), std::string::npos) << l;
  }
}

// Catches: a keyhole loop (a circle and two segments as three edges) filled
// by a solid hatch, a "_SOLID" pattern without lines drawn as nothing, and
// a stroke cache that cannot be dropped.
TEST(ZaDbHatchDraw, KeyholeLoopsSolidNamesAndDroppedLines) {
  DrawFixture f;
  ZaSmartPtr<ZaDbHatch> solid = drawSolidSquare(false);
  ZaArray<ZaGeCurve2d*> keyhole;
  keyhole.append(new ZaGeCircArc2d(ZaGePoint2d(5, 5), 1));
  keyhole.append(new ZaGeLineSeg2d(ZaGePoint2d(6, 5), ZaGePoint2d(8, 5)));
  keyhole.append(new ZaGeLineSeg2d(ZaGePoint2d(8, 5), ZaGePoint2d(6, 5)));
  solid->appendLoop(ZaDbHatch::kDefault, keyhole);
  GiDrawRecorder rec;
  rec.drawTop(solid.get());
  ASSERT_EQ(rec.geometryLines().size(), 1u);
  EXPECT_EQ(rec.geometryLines()[0].rfind("shell vertices=4 faceList=5", 0), 0u) << rec.geometryLines()[0];
  EXPECT_FALSE(solid->removeLinesData());

  ZaSmartPtr<ZaDbHatch> named = makeEnt<ZaDbHatch>();
  named->setRawPattern(ZaDbHatch::kPreDefined, L"_SOLID", 0.0, 1.0, ZaArray<ZaHatchPatternLine>());
  named->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, drawSquarePts(0, 10), ZaArray<double>());
  GiDrawRecorder filled;
  filled.drawTop(named.get());
  EXPECT_EQ(drawKinds(filled.geometryLines()), "shell ");

  ZaSmartPtr<ZaDbHatch> pattern = makeEnt<ZaDbHatch>();
  ZaHatchPatternLine line;
  line.m_basePoint = {0.0, 0.5};
  line.m_patternOffset = {0.0, 5.0};
  ZaArray<ZaHatchPatternLine> lines;
  lines.append(line);
  pattern->setRawPattern(ZaDbHatch::kUserDefined, L"_USER", 0.0, 1.0, lines);
  pattern->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, drawSquarePts(0, 10), ZaArray<double>());
  ASSERT_EQ(pattern->numHatchLines(), 2);
  EXPECT_TRUE(pattern->removeLinesData());
  EXPECT_EQ(pattern->numHatchLines(), 2);  // evaluated again
}

// Catches: an exploded gradient drawn with its colour ramp (the pieces of
// an explode take one colour each) instead of as a plain solid fill.
TEST(ZaDbHatchDraw, ExplodedGradientIsAPlainSolidFill) {
  DrawFixture f;
  ZaSmartPtr<ZaDbHatch> h = drawSolidSquare(false);
  h->setHatchObjectType(ZaDbHatch::kGradientObject);
  ZaCmColor red, blue;
  red.setRGB(255, 0, 0);
  blue.setRGB(0, 0, 255);
  ZaArray<ZaCmColor> colors;
  colors.append(red);
  colors.append(blue);
  ZaArray<double> ends;
  ends.append(0.0);
  ends.append(1.0);
  h->setGradientColors(colors, ends);
  h->setGradient(ZaDbHatch::kPreDefinedGradient, L"LINEAR");
  GiDrawRecorder shown, exploded;
  shown.drawTop(h.get());
  exploded.regenType = kZaGiForExplode;
  exploded.drawTop(h.get());
  ASSERT_EQ(shown.geometryLines().size(), 1u);
  ASSERT_EQ(exploded.geometryLines().size(), 1u);
  EXPECT_NE(shown.geometryLines()[0].find("c=rgb(255,0,0)"), std::string::npos) << shown.geometryLines()[0];
  EXPECT_EQ(exploded.geometryLines()[0].find("c=rgb(255,0,0)"), std::string::npos) << exploded.geometryLines()[0];
  EXPECT_EQ(exploded.geometryLines()[0].rfind("shell vertices=4 faceList=5", 0), 0u) << exploded.geometryLines()[0];
  EXPECT_TRUE(h->isGradient());
  // The gradient shell is back for the next ordinary draw, not the plain one.
  GiDrawRecorder again;
  again.drawTop(h.get());
  EXPECT_EQ(again.geometryLines(), shown.geometryLines());
}

// Catches: the density limit taken as the stroke count itself, which
// fills a hatch of 199999 strokes (under ten per unit of the default
// density of 100000; the two on the square's bottom and top edges are left
// out for a hatch outside a drawing) as a solid shell.
TEST(ZaDbHatchDraw, DensityLimitIsTenStrokesPerUnit) {
  DrawFixture f;
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  ZaHatchPatternLine line;
  line.m_basePoint = {0.0, 0.0};
  line.m_patternOffset = {0.0, 5e-5};
  ZaArray<ZaHatchPatternLine> lines;
  lines.append(line);
  h->setRawPattern(ZaDbHatch::kUserDefined, L"_USER", 0.0, 1.0, lines);
  h->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, drawSquarePts(0, 10), ZaArray<double>());
  EXPECT_EQ(h->numHatchLines(), 199999);
}

// Catches: the depth of the draw path not counted (a hatch deep inside
// nested blocks reporting its box), or a path whose current drawable is
// not the hatch taken as the hatch's. Up to two nodes above the hatch's
// own node, the box of a pattern that drew no strokes is reported.
TEST(ZaDbHatchDraw, StrokelessExtentsFollowTheDrawPath) {
  DrawFixture f;
  ZaSmartPtr<ZaDbHatch> h = drawStrokelessPattern();
  ZaSmartPtr<ZaDbHatch> residentHatch = drawStrokelessPattern();
  const ZaDbObjectId hatchId = f.db->addZaDbObject(residentHatch.get());
  ZaSmartPtr<ZaDbLine> line = makeEnt<ZaDbLine>();
  const ZaDbObjectId lineId = f.db->addZaDbObject(line.get());
  const struct Row {
    const char* name;
    const ZaGiDrawable* transient;
    ZaDbStub* id;
    int parents;
    bool reported;
  } rows[] = {
      {"hatch at the root", h.get(), nullptr, 0, true},
      {"hatch two levels down", h.get(), nullptr, 2, true},
      {"hatch three levels down", h.get(), nullptr, 3, false},
      {"resident hatch two levels down", nullptr, hatchId, 2, true},
      {"resident hatch three levels down", nullptr, hatchId, 3, false},
      {"current drawable another entity", line.get(), nullptr, 0, false},
      {"current drawable a resident line", nullptr, lineId, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DrawPathNode nodes[4];
    for (int k = 0; k < row.parents; ++k) nodes[k].up = k + 1 < row.parents ? &nodes[k + 1] : nullptr;
    DrawPathNode current;
    current.transient = row.transient;
    current.id = row.id;
    current.up = row.parents > 0 ? &nodes[0] : nullptr;
    GiDrawRecorder rec;
    rec.traits.setSectionable(true);  // polyline mode reports the box
    DrawPathWorldDraw draw;
    draw.setDraw(&rec.worldDraw());
    draw.path = &current;
    h->worldDraw(&draw);
    const std::vector<std::string> expected =
        row.reported ? std::vector<std::string>{"setExtents (0,0,0) (10,10,0)"} : std::vector<std::string>{};
    EXPECT_EQ(rec.geometryLines(), expected);
  }
}

// Catches: gaps between the edges of a loop left as slivers of the fill.
// The corners of a square of line edges miss by 5e-7 (closed onto the
// next edge's start, as is the closing corner) or by 1e-5 (kept).
TEST(ZaDbHatchDraw, EdgeGapsUpToAMillionthCloseInTheShell) {
  DrawFixture f;
  const struct Row {
    double gap;
    const char* shell;
  } rows[] = {{5e-7, "shell vertices=4 faceList=5"}, {1e-5, "shell vertices=7 faceList=8"}};
  for (const Row& row : rows) {
    const double gap = row.gap;
    SCOPED_TRACE(gap);
    ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
    h->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
    ZaArray<ZaGeCurve2d*> edges;
    edges.append(new ZaGeLineSeg2d(ZaGePoint2d(0, 0), ZaGePoint2d(10, 0)));
    edges.append(new ZaGeLineSeg2d(ZaGePoint2d(10, gap), ZaGePoint2d(10, 10)));
    edges.append(new ZaGeLineSeg2d(ZaGePoint2d(10, 10), ZaGePoint2d(gap, 10)));
    edges.append(new ZaGeLineSeg2d(ZaGePoint2d(0, 10), ZaGePoint2d(0, gap)));
    h->appendOrderedLoop(ZaDbHatch::kExternal, edges);
    GiDrawRecorder rec;
    rec.drawTop(h.get());
    ASSERT_EQ(rec.geometryLines().size(), 1u);
    EXPECT_EQ(rec.geometryLines()[0].substr(0, rec.geometryLines()[0].find(" {")), row.shell);
  }
}

// Catches: the fill shell rebuilt on every draw, kept past a draw that
// needs a finer one, or not dropped when the hatch changes. A solid disc
// of radius 10 drawn at deviations 0.01, 0.1 (coarser: the shell of 0.01
// stays), 0.001 (finer: a new shell with more vertices).
TEST(ZaDbHatchDraw, FillShellKeptUntilAFinerDeviationOrAChange) {
  DrawFixture f;
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  h->setPattern(ZaDbHatch::kPreDefined, L"SOLID");
  ZaArray<ZaGeCurve2d*> edges;
  edges.append(new ZaGeCircArc2d(ZaGePoint2d(0, 0), 10.0));
  h->appendLoop(ZaDbHatch::kExternal, edges);
  auto shellAt = [&](double dev) {
    GiDrawRecorder rec;
    DeviationWorldDraw draw;
    draw.setDraw(&rec.worldDraw());
    draw.dev = dev;
    h->worldDraw(&draw);
    EXPECT_EQ(rec.geometryLines().size(), 1u);
    return rec.geometryLines().empty() ? std::string() : rec.geometryLines()[0];
  };
  const std::string fine = shellAt(0.01);
  EXPECT_EQ(shellAt(0.1), fine);
  EXPECT_EQ(shellAt(0.0), fine);
  const std::string finer = shellAt(0.001);
  EXPECT_NE(finer, fine);
  EXPECT_GT(finer.size(), 0u);
  h->setHatchStyle(ZaDbHatch::kOuter);
  EXPECT_NE(shellAt(0.1), finer);
}

// Catches: the pipeline's strokes not kept as the hatch's cache, the cache
// evaluated again instead of handed back as a draw cache, the traits' fill
// left pointing at a dead fill object, or a too dense answer not turned
// into the filled shell of later draws.
TEST(ZaDbHatchDraw, FillObjectEvaluatedByThePipelineThenRedrawnFromTheCache) {
  DrawFixture f;
  for (const bool tooDense : {false, true}) {
    SCOPED_TRACE(tooDense ? "too dense" : "strokes");
    ZaSmartPtr<ZaDbHatch> h = drawStrokelessPattern();
    h->appendLoop(ZaDbHatch::kPolyline, drawSquarePts(2, 4), ZaArray<double>());
    GiDrawRecorder rec;
    FillKeepingTraits traits;
    FillPipelineGeometry geom;
    geom.setGeom(&rec.worldDraw().geometry());
    geom.traits = &traits;
    geom.tooDense = tooDense;
    FillPipelineDraw draw;
    draw.setDraw(&rec.worldDraw());
    draw.traits = &traits;
    draw.geom = &geom;
    h->worldDraw(&draw);
    h->worldDraw(&draw);
    EXPECT_EQ(traits.kept, nullptr);
    const std::vector<std::string> evaluated{"evaluate curves=2 strokes=0 density=100000 markers=2"};
    if (!tooDense) {
      std::vector<std::string> expected = evaluated;
      expected.push_back("cache curves=2 strokes=2 density=0 markers=0");
      EXPECT_EQ(geom.seen, expected);
      EXPECT_EQ(h->numHatchLines(), 2);
      EXPECT_TRUE(rec.geometryLines().empty());
      continue;
    }
    EXPECT_EQ(geom.seen, evaluated);
    ASSERT_EQ(rec.geometryLines().size(), 1u);
    EXPECT_EQ(rec.geometryLines()[0].rfind("shell vertices=3 faceList=4", 0), 0u) << rec.geometryLines()[0];
  }
}

// Catches: a too dense pattern over a loop that gives no fill reporting
// nothing for zoom extents (its boundary, a line drawn there and back, is
// no ring), or reporting a box left from an earlier evaluation. Vertical
// lines 1e-5 apart over a width of 10 are a million lines.
TEST(ZaDbHatchDraw, TooDenseWithoutAShellReportsTheEvaluatedBox) {
  DrawFixture f;
  ZaSmartPtr<ZaDbHatch> h = makeEnt<ZaDbHatch>();
  ZaHatchPatternLine line;
  line.m_dLineAngle = std::acos(-1.0) / 2.0;
  line.m_patternOffset = {-1e-5, 0.0};
  ZaArray<ZaHatchPatternLine> lines;
  lines.append(line);
  h->setRawPattern(ZaDbHatch::kUserDefined, L"_USER", 0.0, 1.0, lines);
  ZaArray<ZaGePoint2d> there;
  there.append(ZaGePoint2d(2, 3));
  there.append(ZaGePoint2d(12, 3));
  h->appendLoop(ZaDbHatch::kExternal | ZaDbHatch::kPolyline, there, ZaArray<double>());
  GiDrawRecorder rec;
  rec.traits.setSectionable(true);  // evaluated when drawn, in the polyline mode
  rec.drawTop(h.get());
  EXPECT_EQ(rec.geometryLines(), (std::vector<std::string>{"setExtents (2,3,0) (12,3,0)"}));
}

}  // namespace zatest_ZaDbHatchDrawTest
