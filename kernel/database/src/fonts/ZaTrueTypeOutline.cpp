// Building the glyph record of a TrueType character: the outline from
// FreeType (through a zero-width stroke), the plain builder that samples
// every curve at five parameters, the smooth builder that keeps quadratic
// curves, and their tessellation at a deviation.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <memory>

#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeTol.h"
#include "database/fonts/ZaTrueTypeFont.h"
#include "fonts/ZaFTData.h"

namespace {

// Sizes the 50-entry arrays in plainWalk and PointOnBez. plainWalk caps its runs at this degree
// because PointOnBez throws above it.
constexpr int kMaxBezierDegree = 49;
// Added in font units, before placeGlyph scales the points. The box is taken from the glyph
// metrics and does not include it.
constexpr double kShiftX = 10.0;

// A point of a FreeType outline in font units with its tag.
struct DPOINT {
  double x;
  double y;
  int tag;
};

// The outline of one character, loaded unscaled and passed through a
// zero-width stroke; the right border is the outline the builders walk.
class FTOutlineRAII {
 public:
  FTOutlineRAII(const ZaFTData& data, wchar_t ch) : m_library(data.library) {
    // The slot belongs to the face and is overwritten by the next glyph load, so advance and
    // metrics must be read before another character is loaded.
    m_slot = data.face ? data.face->glyph : nullptr;
    if (!m_slot) return;
    FT_UInt index = data.glyphIndex(ch);
    // A no-break space or tab that the font lacks is drawn as a space. Any other unknown character
    // keeps index 0 and loads the font's missing-glyph shape.
    if (index == 0 && (ch == 0xA0 || ch == 9)) index = data.glyphIndex(0x20);
    m_error = FT_Load_Glyph(data.face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP);
    if (m_error == 0) stroke();
  }
  ~FTOutlineRAII() {
    if (m_owns) FT_Outline_Done(m_library, &m_outline);
  }
  FTOutlineRAII(const FTOutlineRAII&) = delete;
  FTOutlineRAII& operator=(const FTOutlineRAII&) = delete;

  // The slot may be dereferenced here because m_error starts at 1 and becomes 0 only after the
  // slot was found to be non-null.
  bool usable() const { return m_error == 0 && m_owns && m_slot->format == FT_GLYPH_FORMAT_OUTLINE; }
  const FT_Outline& outline() const { return m_outline; }
  FT_GlyphSlot slot() const { return m_slot; }

 private:
  // Each step runs only if the one before succeeded, and the stroker and glyph are released at the
  // end either way. A glyph that is not an outline leaves m_owns false and so is not usable.
  void stroke() {
    if (m_slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    FT_Stroker stroker = nullptr;
    // No radius is ever set on the stroker, which is what makes the stroke zero wide.
    m_error = FT_Stroker_New(m_library, &stroker);
    if (m_error) return;
    FT_Glyph glyph = nullptr;
    m_error = FT_Get_Glyph(m_slot, &glyph);
    // The last argument lets the call replace and free the copied glyph. The stroker keeps the
    // borders it computed, and the calls below read them from there, not from the glyph.
    if (!m_error) m_error = FT_Glyph_Stroke(&glyph, stroker, 1);
    FT_UInt points = 0, contours = 0;
    if (!m_error) m_error = FT_Stroker_GetBorderCounts(stroker, FT_STROKER_BORDER_RIGHT, &points, &contours);
    if (!m_error) m_error = FT_Outline_New(m_library, points, FT_Int(contours), &m_outline);
    if (!m_error) {
      m_owns = true;
      // FT_Outline_New sets the counts to the allocated sizes, but the export appends after the
      // points already counted. Without the reset it would write past the arrays.
      m_outline.n_points = 0;
      m_outline.n_contours = 0;
      FT_Stroker_ExportBorder(stroker, FT_STROKER_BORDER_RIGHT, &m_outline);
    }
    FT_Stroker_Done(stroker);
    if (glyph) FT_Done_Glyph(glyph);
  }

  FT_Library m_library;
  FT_Outline m_outline{};
  FT_Error m_error = 1;
  FT_GlyphSlot m_slot = nullptr;
  bool m_owns = false;
};

// The low two tag bits are 1 for a point on the curve, 0 for a conic control and 2 for a cubic
// control. The plain walk accepts a cubic control as a start; isOnCurve does not.
bool isPlainStart(int tag) { return (tag & 3) != 0; }
bool isOnCurve(int tag) { return (tag & 3) == 1; }
bool isConic(int tag) { return (tag & 3) == 0; }

// The points of one contour, starting at its first start point and closed.
std::vector<DPOINT> contourPoints(const FT_Outline& outline, int first, int last, bool (*isStart)(int)) {
  std::vector<DPOINT> pts;
  for (int i = first; i <= last; ++i)
    pts.push_back({double(outline.points[i].x), double(outline.points[i].y), int(outline.tags[i])});
  auto start = std::find_if(pts.begin(), pts.end(), [&](const DPOINT& p) { return isStart(p.tag); });
  // Tags conic, on, on are rotated to on, on, conic, and the closing copy of the first point then
  // ends the last curve. Without a start point the order stays as it is. The contour must not be
  // empty; buildGlyph passes at least three points.
  if (start != pts.end()) std::rotate(pts.begin(), start, pts.end());
  if (pts.front().x != pts.back().x || pts.front().y != pts.back().y) pts.push_back(pts.front());
  return pts;
}

ZaGePoint3d placed(double x, double y) { return ZaGePoint3d(x + kShiftX, y, 0.0); }

// Treats a start point, the conic controls after it and the next start point as one Bezier curve.
// For on, conic, conic, on that is a single curve of degree 3, emitted as five points. Points
// outside such runs are copied.
void plainWalk(const std::vector<DPOINT>& pts, ZaPolyPolygon3d& target) {
  const std::size_t n = pts.size();
  std::size_t k = 0;
  while (k < n) {
    if (k + 1 < n && isPlainStart(pts[k].tag) && !isPlainStart(pts[k + 1].tag)) {
      std::size_t l = k + 2;
      while (l < n && !isPlainStart(pts[l].tag)) ++l;
      // Limits the run to the last point of the contour and to the size of ctrl. If the degree
      // limit cuts a run, the remaining controls are emitted as plain points.
      l = std::min({l, n - 1, k + std::size_t(kMaxBezierDegree)});
      ZaGePoint2d ctrl[kMaxBezierDegree + 1];
      for (std::size_t i = k; i <= l; ++i) ctrl[i - k] = ZaGePoint2d(pts[i].x, pts[i].y);
      for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const ZaGePoint2d p = PointOnBez(ctrl, int(l - k), t);
        addToCurrentContour(target, placed(p.x, p.y));
      }
      // The end point is visited again as the start of what follows, so a joint appears twice in
      // the polygon.
      k = l;
    } else {
      addToCurrentContour(target, placed(pts[k].x, pts[k].y));
      ++k;
    }
  }
}

// Writes each quadratic as start, control, end, with the end shared by the next curve. On P,
// conics (0,8) and (8,8), on Q becomes P, (0,8), (4,8), (8,8), Q before the shift, with curve
// starts 0 and 2 in a first contour.
void smoothWalk(const std::vector<DPOINT>& pts, ZaPolyCurve3d& target) {
  const std::size_t n = pts.size();
  addToCurrentContour(target, placed(pts[0].x, pts[0].y));
  ZaGePoint3d last = placed(pts[0].x, pts[0].y);
  for (std::size_t k = 1; k < n; ++k) {
    const ZaGePoint3d p = placed(pts[k].x, pts[k].y);
    if (k + 1 < n && isConic(pts[k].tag)) {
      // The curve begins at the vertex added last. The index counts over all contours, as
      // vectorizeOutline expects.
      target.curveStarts.push_back(int(target.vertices.size()) - 1);
      addToCurrentContour(target, p);
      if (isConic(pts[k + 1].tag)) {
        // Two conic controls in a row imply a point on the curve halfway between them.
        last = placed((pts[k].x + pts[k + 1].x) / 2.0, (pts[k].y + pts[k + 1].y) / 2.0);
        addToCurrentContour(target, last);
      }
    } else if (!p.isEqualTo(last)) {
      addToCurrentContour(target, p);
      last = p;
    }
  }
}

// Scales the points and the box corners; a vertical font turns characters
// above U+245F a quarter turn about the centre of their box first.
void placeGlyph(const ZaFTData& data, wchar_t ch, const FT_Glyph_Metrics& m, ZaPolyPolygon3d& target,
                ZaTtfInfo& info) {
  const double e = data.scale;
  const double x0 = double(m.horiBearingX), y0 = double(m.horiBearingY - m.height);
  const double x1 = double(m.horiBearingX + m.width), y1 = double(m.horiBearingY);
  const bool turn = data.vertical && std::uint32_t(ch) > 0x245F;
  const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
  auto transform = [&](double x, double y) {
    // A counter-clockwise quarter turn: with a box from (0,0) to (100,200) the centre is (50,100),
    // and the middle of the right side, (100,100), moves to the top at (50,150).
    if (turn) return ZaGePoint3d((cx - (y - cy)) * e, (cy + (x - cx)) * e, 0.0);
    return ZaGePoint3d(x * e, y * e, 0.0);
  };
  for (ZaGePoint3d& p : target.vertices) p = transform(p.x, p.y);
  info.box.set(transform(x0, y0), transform(x1, y1));
}

// Shared by both builders: loads the outline and walks each contour.
template <class Target, class Walk>
bool buildGlyph(const ZaFTData& data, ZaTtfInfo& info, wchar_t ch, Target& target, bool (*isStart)(int), Walk walk) {
  // Cleared first, so that a failed load leaves no earlier box behind.
  info.box = ZaGeBoundBlock3d();
  FTOutlineRAII loader(data, ch);
  if (!loader.usable()) return false;
  const FT_GlyphSlot slot = loader.slot();
  info.advance = ZaGePoint2d(double(slot->advance.x) * data.scale, double(slot->advance.y) * data.scale);
  const FT_Outline& outline = loader.outline();
  // A character without contours, such as a space, still succeeds: its box runs from the origin to
  // the advance.
  if (outline.n_contours <= 0) {
    info.box.set(ZaGePoint3d::kOrigin, ZaGePoint3d(info.advance.x, info.advance.y, 0.0));
    info.hasOutline = false;
    return true;
  }
  target.vertices.reserve(30);
  target.counts.reserve(3);
  int first = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    const int last = outline.contours[c];
    if (last < first || last >= outline.n_points) break;  // a damaged contour list ends the glyph
    // One or two points enclose no area, so such a contour is skipped.
    if (last - first + 1 > 2) {
      // The new count must exist before the walk, since addToCurrentContour raises the last count
      // and throws if there is none.
      target.counts.push_back(0);
      walk(contourPoints(outline, first, last, isStart), target);
    }
    first = last + 1;
  }
  // Runs once, after the last contour, because it transforms all vertices in place.
  placeGlyph(data, ch, slot->metrics, target, info);
  return true;
}

bool createPpgForGlyph(const ZaFTData& data, ZaTtfInfo& info, wchar_t ch) {
  return buildGlyph(data, info, ch, info.polygon, isPlainStart, plainWalk);
}

bool createPpgForSmoothGlyph(const ZaFTData& data, ZaTtfInfo& info, wchar_t ch) {
  return buildGlyph(data, info, ch, info.smooth, isOnCurve, smoothWalk);
}

// Appends the quadratic a-b-c sampled so that no chord is further than
// `deviation` from the curve, both end points included.
void appendQuadratic(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c, double deviation,
                     ZaPolyPolygon3d& target) {
  // Splitting a quadratic into n equal steps leaves a chord error of |a - 2b + c| / (4 n²), which
  // is solved here for n. Points (0,0), (50,100), (100,0) give a bend of 200; at deviation 0.5
  // that is sqrt(200 / 2) = 10 steps.
  const double ax = a.x - 2.0 * b.x + c.x, ay = a.y - 2.0 * b.y + c.y;
  const double bend = std::sqrt(ax * ax + ay * ay);
  const double wanted = std::ceil(std::sqrt(bend / (4.0 * std::max(deviation, 1e-6))));
  // A straight curve still gets one step. The upper limit bounds the point count, and beyond it
  // the deviation is no longer met.
  const int n = int(std::clamp(wanted, 1.0, 1000.0));
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n, s = 1.0 - t;
    addToCurrentContour(target, ZaGePoint3d(s * s * a.x + 2 * s * t * b.x + t * t * c.x,
                                            s * s * a.y + 2 * s * t * b.y + t * t * c.y, 0.0));
  }
}

}  // namespace

void addToCurrentContour(ZaPolyPolygon3d& polygon, const ZaGePoint3d& point) {
  if (polygon.counts.empty()) throw ZaError_InvalidIndex();
  polygon.vertices.push_back(point);
  ++polygon.counts.back();
}

// Builds the Bernstein weights degree by degree, then sums the n + 1 weighted points. For n = 2
// and t = 0.5 the weights go from 1 to 0.5, 0.5 and then to 0.25, 0.5, 0.25.
ZaGePoint2d PointOnBez(const ZaGePoint2d* points, int n, double t) {
  if (n < 0 || n > kMaxBezierDegree) throw ZaError_InvalidIndex();
  double values[kMaxBezierDegree + 1] = {1.0};
  for (int j = 1; j <= n; ++j) {
    values[j] = t * values[j - 1];
    // Runs downward because each weight needs its left neighbour from the previous degree, not yet
    // overwritten.
    for (int i = j - 1; i >= 1; --i) values[i] = (1.0 - t) * values[i] + t * values[i - 1];
    values[0] *= (1.0 - t);
  }
  ZaGePoint2d result(0.0, 0.0);
  for (int i = 0; i <= n; ++i) {
    result.x += values[i] * points[i].x;
    result.y += values[i] * points[i].y;
  }
  return result;
}

// Rebuilds the polygon from info.smooth, which is left unchanged, so it can be repeated at another
// deviation. The vertices are already scaled, so the deviation is in scaled units.
void ZaTrueTypeFont::vectorizeOutline(ZaTtfInfo& info, double deviation) {
  info.deviation = deviation;
  info.polygon.vertices.clear();
  info.polygon.counts.clear();
  info.faceList.clear();
  info.vertexCount = 0;
  const std::vector<ZaGePoint3d>& pts = info.smooth.vertices;
  const std::vector<int>& starts = info.smooth.curveStarts;
  std::size_t next = 0, s = 0;
  for (std::int32_t n : info.smooth.counts) {
    info.polygon.counts.push_back(0);
    const std::size_t end = std::min(s + std::size_t(std::max(n, 0)), pts.size());
    for (std::size_t i = s; i < end;) {
      while (next < starts.size() && std::size_t(starts[next]) < i) ++next;
      // Relies on curveStarts being in ascending order, as smoothWalk writes it. A curve is taken
      // only if its control and end point lie in the same contour.
      if (next < starts.size() && std::size_t(starts[next]) == i && i + 2 < end) {
        appendQuadratic(pts[i], pts[i + 1], pts[i + 2], deviation, info.polygon);
        ++next;
        // Stops on the curve's end point, which may start the next curve; it is therefore added a
        // second time.
        i += 2;
      } else {
        addToCurrentContour(info.polygon, pts[i]);
        ++i;
      }
    }
    s = end;
  }
}

ZaResult ZaTrueTypeFontFT::createOutlineAndDraw(wchar_t ch, ZaGePoint2d& advance, ZaGiCommonDraw*,
                                                ZaGeBoundBlock3d& box, ZaTextProperties props, bool) {
  if (!m_pData) return eCharacterNotFound;
  auto info = std::make_unique<ZaTtfInfo>();
  const unsigned quality = props.m_textQuality;
  const bool built = quality <= 50 ? createPpgForGlyph(*m_pData, *info, ch)
                                   : createPpgForSmoothGlyph(*m_pData, *info, ch);
  if (!built) return eCharacterNotFound;
  // The tolerance shrinks as quality grows: 51 gives 1.96, 75 gives 1.0, 99 gives 0.04, and 100 or
  // more gives 0.02.
  if (quality > 50) vectorizeOutline(*info, quality >= 100 ? 0.02 : 4.0 - 0.04 * quality);
  processContour(*info);
  box = info->box;
  advance = info->advance;
  // Box and advance are copied out first because the move empties info. The key is the character
  // alone, so a rebuild at another quality replaces the entry and ends the life of pointers to the
  // old one.
  m_pData->glyphs[ch] = std::move(info);
  return eOk;
}

// The returned record stays owned by the cache.
const ZaTtfInfo* ZaTrueTypeFontFT::cachedGlyph(wchar_t ch) const {
  if (!m_pData) return nullptr;
  // Readers take the lock too: a lookup must not race an insertion.
  ZaMutexAutoLock lock(m_cacheLock);
  auto it = m_pData->glyphs.find(ch);
  return it == m_pData->glyphs.end() ? nullptr : it->second.get();
}

ZaResult ZaTrueTypeFontFT::getBBox(wchar_t ch, ZaGeBoundBlock3d& box, ZaGePoint2d& advance, bool) {
  if (const ZaTtfInfo* info = cachedGlyph(ch)) {
    box = info->box;
    advance = info->advance;
    return eOk;
  }
  ZaTextProperties props;
  props.m_trackingPercent = 0.0;
  props.m_flags = 0;
  // 50 is the highest quality that still takes the plain builder, which needs no tessellation.
  props.m_textQuality = 50;
  return createOutlineAndDraw(ch, advance, nullptr, box, props, false);
}
