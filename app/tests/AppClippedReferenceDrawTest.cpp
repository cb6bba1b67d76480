// Clipped block references of real drawings drawn through the vectorizer,
// its model-to-view clipper and a simplifier that records the polylines:
// what is drawn lies inside the clip boundary (outside it for an inverted
// clip), adds up to the length an outside reference gives, and the frame
// runs along the boundary. Skipped when the drawings are absent.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/vectorizer/GiBaseVectorizer.h"
#include "gi/vectorizer/GiModelToViewProc.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/db/DbLib.h"
#include "runtime/rx/RxInit.h"

namespace zatest_AppClippedReferenceDrawTest {
namespace fs = std::filesystem;

using Path = std::vector<ZaGePoint3d>;

/// The drawing of that name under the corpus or the real drawings.
fs::path find(const std::string& name) {
  for (const fs::path& root : {fs::path(ZA_CORPUS_DIR), fs::path(ZA_CORPUS_DIR) / ".." / "realworld"}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->path().filename() == name) return it->path();
  }
  return {};
}

/// The chordal deviation curves are sampled at, in drawing units.
constexpr double kDeviation = 1e-5;

class DrawnLines;

/// The vectorizer with its model-to-view clipper, its output recorded.
class RecordingVectorizer : public ZaGiBaseVectorizer {
 public:
  explicit RecordingVectorizer(DrawnLines& sink);
  void addRef() override {}
  void release() override {}
};

/// Curves sampled at a fixed chordal deviation; what is drawn as selection
/// geometry (a frame the drawing hides) kept apart.
class DrawnLines : public ZaGiGeometrySimplifier {
 public:
  explicit DrawnLines(double deviation) {
    ZaGeDoubleArray dev;
    dev.resize(5, deviation);
    setDeviation(dev);
  }
  const ZaGiSubEntityTraits* traits = nullptr;
  std::vector<Path> lines, frame;
  void polylineOut(std::int32_t n, const ZaGePoint3d* p) override {
    (traits && traits->selectionGeom() ? frame : lines).emplace_back(p, p + n);
  }
  void polygonOut(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d*) override {
    Path loop(p, p + n);
    if (n > 0) loop.push_back(p[0]);
    lines.push_back(loop);
  }
};

// Curves the clipper cuts are sampled as finely as the recorder samples.
RecordingVectorizer::RecordingVectorizer(DrawnLines& sink) {
  output().setDestGeometry(sink);
  ZaGeDoubleArray dev;
  dev.resize(5, kDeviation);
  modelToView().setWorldDeviation(dev);
}

double length(const std::vector<Path>& lines) {
  double s = 0.0;
  for (const Path& l : lines)
    for (std::size_t i = 1; i < l.size(); ++i) s += l[i - 1].distanceTo(l[i]);
  return s;
}

/// The clip boundary in world coordinates: the filter's boundary taken from
/// its clip space to the block's coordinates at clip time, then by the
/// reference's block transform.
Path worldBoundary(const ZaDbBlockReference* ref, const ZaDbSpatialFilter* filter) {
  ZaGeMatrix3d toWcs, inverseBlock;
  filter->getClipSpaceToWCSMatrix(toWcs);
  filter->getOriginalInverseBlockXform(inverseBlock);
  const ZaGeMatrix3d toWorld = ref->blockTransform() * inverseBlock * toWcs;
  ZaGePoint2dArray points;
  filter->boundary(points);
  Path out;
  if (points.length() == 2) {
    const ZaGePoint2d a = points[0], b = points[1];
    for (const ZaGePoint2d& q : {a, ZaGePoint2d(b.x, a.y), b, ZaGePoint2d(a.x, b.y)})
      out.push_back(toWorld * ZaGePoint3d(q.x, q.y, 0.0));
  } else {
    for (const ZaGePoint2d& q : points) out.push_back(toWorld * ZaGePoint3d(q.x, q.y, 0.0));
  }
  return out;
}

/// Distance from `q` to the outline, and whether it lies inside (x, y).
double outlineDistance(const ZaGePoint3d& q, const Path& poly, bool& inside) {
  inside = false;
  double best = HUGE_VAL;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const ZaGePoint3d &a = poly[j], &b = poly[i];
    if ((b.y > q.y) != (a.y > q.y) && q.x < a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy));
  }
  return best;
}

/// Drawn points on the wrong side of the boundary by more than `tol`.
int strayPoints(const std::vector<Path>& lines, const Path& boundary, bool inverted, double tol) {
  int stray = 0;
  for (const Path& l : lines)
    for (const ZaGePoint3d& p : l) {
      bool inside = false;
      const double d = outlineDistance(p, boundary, inside);
      if (d > tol && inside == inverted) ++stray;
    }
  return stray;
}

/// Whether the line runs along the outline: its points and the middle of
/// its first segment lie on it.
bool onOutline(const Path& line, const Path& boundary, double tol) {
  bool inside = false;
  for (const ZaGePoint3d& p : line)
    if (outlineDistance(p, boundary, inside) > tol) return false;
  return line.size() < 2 || outlineDistance(line[0] + (line[1] - line[0]) * 0.5, boundary, inside) <= tol;
}

double perimeter(const Path& loop) {
  double s = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) s += loop[i].distanceTo(loop[(i + 1) % loop.size()]);
  return s;
}

/// What a reference draws: the block's lines, and the frame (drawn
/// plainly, or as selection geometry when the drawing hides it). The clip
/// keeps nothing of the block that runs along the boundary, so every line
/// on the outline is frame.
struct Drawing {
  std::vector<Path> content;
  double frame = 0.0;
};
Drawing split(const DrawnLines& sink, const Path& boundary) {
  Drawing d;
  d.frame = length(sink.frame);
  for (const Path& l : sink.lines) {
    if (onOutline(l, boundary, 1e-6)) d.frame += length({l});
    else d.content.push_back(l);
  }
  return d;
}

/// The length of the block's lines each clipped reference of a drawing
/// draws, in the order a walk of model space meets them. Computed once with
/// shapely from the reference drawn with its clip switched off (same
/// sampling) and the world boundary: the length inside the boundary less
/// the length along it, or outside it for an inverted clip; for a clip
/// switched off in the file, the whole length.
struct Expected {
  const char* drawing;
  std::vector<double> lengths;
};

class ClippedReferenceDraw : public ::testing::Test {
 protected:
  ClippedReferenceDraw() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
    zagiInitialize();
  }
  ~ClippedReferenceDraw() override {
    zagiUninitialize();
    zaUninitialize();
  }
  CVXPdfExport services;
};

/// Draws `ref` alone and records what leaves the vectorizer.
void drawReference(ZaDbDatabase* db, const ZaDbBlockReference* ref, DrawnLines& sink) {
  ZaStaticRxObject<ZaGiContextForDbDatabase> ctx;
  ctx.setDatabase(db, false);
  RecordingVectorizer vect(sink);
  sink.traits = &vect.subEntityTraits();
  vect.setContext(&ctx);
  vect.beginViewVectorization();
  vect.draw(ref);
  vect.endViewVectorization();
  sink.traits = nullptr;
}

}  // namespace zatest_AppClippedReferenceDrawTest
using namespace zatest_AppClippedReferenceDrawTest;

// Catches geometry drawn outside an xclip boundary (inside it, when
// inverted), pieces of the block lost inside it, a clip switched off in the
// file that still cuts, a frame missing or drawn elsewhere than the
// boundary, and boundaries taken to the world wrongly (block transform,
// the original inverse block transform, the block's origin offset).
TEST_F(ClippedReferenceDraw, DrawnLinesLieInsideTheClipAndAddUp) {
  const Expected table[] = {
      // Rectangles, triangles and a polygon, plain and inverted; the sixth
      // clip is switched off.
      {"xclip.dxf",
       {22.484508360, 21.752104990, 24.288679900, 21.752104990, 24.288679900, 63.991112401, 57.996955322,
        18.533582457, 45.457529944}},
      // A triangle whose base runs along the block's square.
      {"BlockClipped.dxf", {16.991072621}},
      {"BlockClippedBasicTransform.dxf",
       {16.991072621, 16.991072621, 16.991072621, 8.495544485, 12.848614964, 8.495544485}},
      {"TransformedBlockClipped.dxf", {12.947420998, 12.947420998, 12.947420998, 12.848614964}},
      {"BlockClipped_OriginOffset.dxf", {12.136480444, 18.496315711}},
  };
  int drawings = 0;
  for (const Expected& row : table) {
    const fs::path path = find(row.drawing);
    if (path.empty()) continue;
    SCOPED_TRACE(row.drawing);
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, path.string(), recovered);
    ASSERT_TRUE(db);
    ZaSmartPtr<ZaDbBlockTableRecord> model =
        ZaDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject().get());
    std::size_t n = 0;
    for (auto it = model->newIterator(); !it->done(); it->step()) {
      ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(it->objectId().safeOpenObject().get());
      ZaSmartPtr<ZaDbSpatialFilter> filter =
          ref ? ZaDbSpatialFilter::getFilter(ref.get(), ZaDb::kForRead) : ZaSmartPtr<ZaDbSpatialFilter>();
      if (!filter) continue;
      SCOPED_TRACE("reference " + std::to_string(n));
      DrawnLines sink(kDeviation);
      drawReference(db.get(), ref.get(), sink);
      const Path boundary = worldBoundary(ref.get(), filter.get());
      const Drawing d = split(sink, boundary);
      if (filter->isEnabled()) {
        EXPECT_EQ(strayPoints(d.content, boundary, filter->isFilterInverted(), 1e-6), 0);
      }
      EXPECT_NEAR(d.frame, filter->isEnabled() ? perimeter(boundary) : 0.0, 1e-9);
      ASSERT_LT(n, row.lengths.size());
      EXPECT_NEAR(length(d.content), row.lengths[n], 1e-8 * row.lengths[n]);
      ++n;
    }
    EXPECT_EQ(n, row.lengths.size());
    ++drawings;
  }
  if (drawings == 0) GTEST_SKIP() << "none of the drawings found";
}
