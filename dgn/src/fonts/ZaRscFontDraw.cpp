// Drawing one character of a resource font (through a drawing context or
// straight into a conveyor), the shell of filled glyphs with its holes, and
// the filled-font test.
#include <cmath>

#include "dgn/fonts/ZaRscFont.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/rx/ZaError.h"

namespace {
// Turns a character into polylines and filled shells. Both drawCharacter overloads let lookUp
// choose glyph, width and offset, then set the advance, and stop there without a glyph or a
// target, so a null target measures only. The drawing context gets each stroke as a polyline. The
// conveyor path goes through drawFilled, which joins the contours of a glyph into one shell, marks
// the holes and caches the result per character. m_mutex guards that cache and the filled-font
// answer.
const ZaGeVector3d kNormal(0, 0, 1);

// One stroke of a glyph: its type, its point count and the word of its
// first point. Walks from `at`; false at the end. A type word 0 is one word.
struct Stroke {
  std::uint16_t type = 0;
  std::size_t count = 0;
  std::size_t first = 0;
};

// For the words 1, 2, 43, 0, 43, 22, 1, 2, ... the first call gives type 1, count 2 and first 2,
// and moves `at` to 6, where the next stroke starts.
bool nextStroke(const std::vector<std::int16_t>& words, std::size_t& at, Stroke& s) {
  while (at < words.size() && words[at] == 0) ++at;
  if (at >= words.size()) return false;
  if (at + 1 >= words.size()) throw ZaError_InvalidIndex();
  s.type = std::uint16_t(words[at]);
  s.count = std::uint16_t(words[at + 1]);
  s.first = at + 2;
  // This check lets callers index all points of the stroke without further tests.
  if (s.count > (words.size() - s.first) / 2) throw ZaError_InvalidIndex();
  at = s.first + 2 * s.count;
  return true;
}

// Whether the segments p0-p1 and q0-q1 meet; the meeting point in `hit`.
bool segmentsMeet(const ZaGePoint2d& p0, const ZaGePoint2d& p1, const ZaGePoint2d& q0, const ZaGePoint2d& q1,
                  ZaGePoint2d& hit) {
  const double dx = p1.x - p0.x, dy = p1.y - p0.y, ex = q1.x - q0.x, ey = q1.y - q0.y;
  const double denom = dx * ey - dy * ex;
  // Parallel segments count as not meeting, even when they overlap.
  if (std::fabs(denom) < 1e-300) return false;
  const double wx = q0.x - p0.x, wy = q0.y - p0.y;
  // t and u are the fractions along p and q where the two lines cross. For (0,0)-(4,0) and
  // (2,-1)-(2,1) denom is 8 and both come out as 0.5, so the hit is (2,0).
  const double t = (wx * ey - wy * ex) / denom, u = (wx * dy - wy * dx) / denom;
  constexpr double tol = 1e-10;
  if (t < -tol || t > 1 + tol || u < -tol || u > 1 + tol) return false;
  hit.set(p0.x + t * dx, p0.y + t * dy);
  return true;
}
}  // namespace

// Scales glyph units to the drawn size, 126/127 for the built-in font. A zero cap height or zero
// units gives 1, which avoids a division by zero.
double ZaRscFont::cellScale() const {
  const ZaRscFontHeader& h = m_desc.header;
  return h.capHeight() && h.units() ? double(h.capHeight()) / double(h.units()) : 1.0;
}

ZaGePoint2d ZaRscFont::finalAdvance(double width, const ZaTextProperties& props) const {
  if (props.has(ZaTextProperties::kVertical)) {
    // Vertical text steps down by the height of "A" cut to a whole number, or by the ascent when
    // that is 0. Neither the cell scale nor the tracking applies here.
    const std::int16_t step = std::int16_t(std::int64_t(m_above));
    return ZaGePoint2d(0, -double(step ? step : m_desc.header.ascent()));
  }
  return ZaGePoint2d(width * cellScale() * props.m_trackingPercent, 0);
}

// `at` is the index of the x word and y follows it; there is no range check here, so the index
// must come from a stroke that nextStroke has accepted.
ZaGePoint3d ZaRscFont::point(const std::vector<std::int16_t>& words, std::size_t at, const ZaGePoint2d& offset) const {
  const double c = cellScale();
  return ZaGePoint3d(words[at] * c + offset.x, words[at + 1] * c + offset.y, 0);
}

// Which glyph draws `ch`, with which advance width and cell offset; keeps
// the remembered width as the drawing rules want it.
ZaRscFont::Cell ZaRscFont::lookUp(wchar_t ch, const ZaTextProperties& props, bool common) {
  Cell cell;
  const ZaRscFontHeader& h = m_desc.header;
  // The last character of a text clears the remembered width, so that the next text on this thread
  // does not start with it.
  const bool forget = props.has(ZaTextProperties::kLastChar);
  ZaRscFontCharacter c;
  std::uint32_t at = m_desc.getCharacterInfo(std::uint16_t(ch), c);
  if (at != 0xFFFFFFFFu) {
    setLastWidth(forget ? 0 : c.width);
  } else {
    const std::uint16_t last = getLastWidth();
    // The width for a missing character. In the built-in font, which has no space, a space after
    // "A" takes the remembered 126, and one with nothing remembered takes the 127 units.
    cell.width = ch == 32 && last ? last : h.units() ? h.units() : h.defaultWidth();
    if (common && forget) setLastWidth(0);
    // A missing space or null leaves here, so it is not drawn as the replacement character.
    if (ch == 0 || ch == 32) return cell;
    at = m_desc.getCharacterInfo(h.replacementCode(), c);
    if (at == 0xFFFFFFFFu) return cell;
  }
  cell.position = at;
  // For a replaced character this is the width of the replacement, which is not remembered.
  cell.width = c.width;
  if (props.has(ZaTextProperties::kVertical)) {
    const ZaGePoint2d down = finalAdvance(0, props);
    // Centres the glyph in a column as wide as the units and lowers it by one vertical step. With
    // 127 units and a width of 126 the shift is half a unit times the scale.
    cell.offset.set((double(h.units()) - c.width) * 0.5 * cellScale(), down.y);
  }
  return cell;
}

ZaResult ZaRscFont::drawCharacter(wchar_t ch, ZaGePoint2d& advance, ZaGiCommonDraw* pDraw, ZaTextProperties& props) {
  // Called before the target is tested, so measuring without a target updates the remembered width
  // just as drawing does.
  const Cell cell = lookUp(ch, props, true);
  advance = finalAdvance(cell.width, props);
  if (cell.position == 0xFFFFFFFFu || !pDraw) return eOk;
  const std::vector<std::int16_t>& words = m_desc.glyph(cell.position);
  std::vector<ZaGePoint3d> points;
  Stroke s;
  for (std::size_t at = 0; nextStroke(words, at, s);) {
    points.clear();
    for (std::size_t k = 0; k < s.count; ++k) points.push_back(point(words, s.first + 2 * k, cell.offset));
    pDraw->rawGeometry().polyline(std::int32_t(points.size()), points.empty() ? nullptr : points.data(), &kNormal, -1);
  }
  return eOk;
}

ZaResult ZaRscFont::drawCharacter(wchar_t ch, ZaGePoint2d& advance, ZaGiConveyorGeometry* pGeom,
                                  ZaTextProperties& props) {
  const Cell cell = lookUp(ch, props, false);
  advance = finalAdvance(cell.width, props);
  if (cell.position == 0xFFFFFFFFu || !pGeom) return eOk;
  drawFilled(m_desc.glyph(cell.position), ch, cell.offset, pGeom);
  return eOk;
}

// Strokes of type 1 go out at once as polylines; those of other types become contours of a shell
// sent at the end. The face list holds, per contour, a count followed by that many vertex indices.
void ZaRscFont::drawFilled(const std::vector<std::int16_t>& words, wchar_t ch, const ZaGePoint2d& offset,
                           ZaGiConveyorGeometry* pGeom) {
  ZaRscFontFilledSymbolMapItem shell;
  bool cached = false;
  {
    // The lock covers only the copy, so the conveyor calls below run without it.
    ZaMutexAutoLock lock(m_mutex);
    const auto it = m_filledCache.find(ch);
    if (it != m_filledCache.end()) {
      shell = it->second;
      cached = true;
    }
  }
  std::vector<ZaGePoint3d> points;
  Stroke s;
  for (std::size_t at = 0; nextStroke(words, at, s);) {
    if (s.type == 1) {
      points.clear();
      for (std::size_t k = 0; k < s.count; ++k) points.push_back(point(words, s.first + 2 * k, offset));
      pGeom->polylineProc(std::int32_t(points.size()), points.empty() ? nullptr : points.data(), &kNormal, nullptr,
                          -1);
      continue;
    }
    // A cached shell already holds this contour. Polylines are not cached, which is why the
    // strokes are still walked.
    if (cached) continue;
    if (s.count == 0) throw ZaError_InvalidIndex();
    const std::int32_t firstIndex = std::int32_t(shell.vertices.size());
    const std::size_t countAt = shell.faces.size();
    shell.faces.push_back(std::int32_t(s.count));
    for (std::size_t k = 0; k < s.count; ++k) {
      shell.faces.push_back(std::int32_t(shell.vertices.size()));
      shell.vertices.push_back(point(words, s.first + 2 * k, offset));
    }
    // Closes an open contour by repeating its first index instead of adding a vertex: 3, 0, 1, 2
    // becomes 4, 0, 1, 2, 0.
    if (shell.vertices[std::size_t(firstIndex)].distanceTo(shell.vertices.back()) > 1e-5) {
      shell.faces.push_back(firstIndex);
      ++shell.faces[countAt];
    }
  }
  if (shell.vertices.empty()) return;
  if (cached) {
    for (ZaGePoint3d& v : shell.vertices) v += ZaGeVector3d(offset.x, offset.y, 0);
  } else {
    markShellHoles(shell.vertices, shell.faces);
    ZaRscFontFilledSymbolMapItem store = shell;
    // The cache keeps the vertices without the cell offset, so one entry serves horizontal and
    // vertical text; a later hit adds its own offset.
    for (ZaGePoint3d& v : store.vertices) v -= ZaGeVector3d(offset.x, offset.y, 0);
    ZaMutexAutoLock lock(m_mutex);
    m_filledCache[ch] = std::move(store);
  }
  pGeom->shellProc(std::int32_t(shell.vertices.size()), shell.vertices.data(), std::int32_t(shell.faces.size()),
                   shell.faces.data());
}

// Marks a hole by making the count of its contour negative, by the even-odd rule. A ring's inner
// contour lies in one other and becomes a hole; a dot inside that hole lies in two and stays
// filled.
void ZaRscFont::markShellHoles(const std::vector<ZaGePoint3d>& vertices, std::vector<std::int32_t>& faces) {
  if (faces.empty()) return;
  struct Contour {
    std::vector<ZaGePoint2d> points;
    ZaGeExtents2d extents;
    std::size_t countAt = 0;
  };
  std::vector<Contour> contours;
  for (std::size_t at = 0; at < faces.size();) {
    Contour c;
    c.countAt = at;
    const std::size_t n = std::size_t(std::abs(faces[at]));
    if (n > faces.size() - at - 1) throw ZaError_InvalidIndex();
    for (std::size_t k = 1; k <= n; ++k) {
      const std::size_t v = std::size_t(faces[at + k]);
      if (v >= vertices.size()) throw ZaError_InvalidIndex();
      c.points.emplace_back(vertices[v].x, vertices[v].y);
      c.extents.addPoint(c.points.back());
    }
    // The inside test looks only at neighbouring points, so the closing edge has to be present as
    // a repeated first point.
    if (!c.points.empty() && c.points.front().distanceTo(c.points.back()) > 1e-10) c.points.push_back(c.points.front());
    contours.push_back(std::move(c));
    at += n + 1;
  }
  for (std::size_t i = 0; i < contours.size(); ++i) {
    int around = 0;
    for (std::size_t j = 0; j < contours.size(); ++j)
      if (j != i && isContourInsideContour(contours[i].points, contours[j].points, contours[j].extents)) ++around;
    if (around % 2) faces[contours[i].countAt] = -faces[contours[i].countAt];
  }
  // The first contour keeps a positive count whatever its nesting, so the list begins with a face
  // and not with a hole.
  if (faces[0] < 0) faces[0] = -faces[0];
}

// One point outside is enough to reject the contour.
bool ZaRscFont::isContourInsideContour(const std::vector<ZaGePoint2d>& inner, const std::vector<ZaGePoint2d>& outer,
                                       const ZaGeExtents2d& outerExtents) {
  for (const ZaGePoint2d& p : inner)
    if (!isPointInsideContour(p, outer, outerExtents)) return false;
  return true;
}

bool ZaRscFont::isPointInsideContour(const ZaGePoint2d& p, const std::vector<ZaGePoint2d>& contour,
                                     const ZaGeExtents2d& extents) {
  if (contour.empty()) throw ZaError_InvalidIndex();
  if (contour.size() == 1) return false;
  // The far end lies beyond the largest x and y of the contour and so outside it; an odd number of
  // crossings on the way there means p is inside. For a square from 0 to 10 and p at (5,5), the
  // line to (11,10.5) crosses only the right side.
  const ZaGePoint2d far(extents.maxPoint().x + 1.0, extents.maxPoint().y + 0.5);
  int crossings = 0;
  ZaGePoint2d hit;
  for (std::size_t k = 1; k < contour.size(); ++k)
    if (segmentsMeet(p, far, contour[k - 1], contour[k], hit) && hit.distanceTo(p) > 1e-10) ++crossings;
  return crossings % 2 != 0;
}

bool ZaRscFont::isFilledFont() const {
  ZaMutexAutoLock lock(m_mutex);
  if (m_filledKnown) return m_filled;
  bool filled = false;
  for (std::size_t k = 0; k < m_desc.characters.size() && !filled; ++k) {
    const std::vector<std::int16_t>& words = m_desc.glyph(std::uint32_t(k));
    if (k >= m_desc.vectors.size()) throw ZaError_InvalidIndex();
    for (std::size_t at = 0; at < words.size() && words[at] != 0;) {
      const std::uint16_t type = std::uint16_t(words[at]);
      // One stroke type above 1 makes the whole font a filled one, and both loops end.
      if (type > 1) {
        filled = true;
        break;
      }
      if (at + 1 >= words.size()) throw ZaError_InvalidIndex();
      const std::size_t next = at + 2 + 2 * std::size_t(std::uint16_t(words[at + 1]));
      if (next > words.size()) throw ZaError_InvalidIndex();
      at = next;
    }
  }
  m_filled = filled;
  // Set only after a complete scan; if a malformed glyph throws, the next call scans again.
  m_filledKnown = true;
  return filled;
}

// Finds a symbol only after drawFilled has stored it, and leaves `item` untouched otherwise. The
// vertices come without a cell offset.
bool ZaRscFont::getFilledSymbol(wchar_t ch, ZaRscFontFilledSymbolMapItem& item) const {
  ZaMutexAutoLock lock(m_mutex);
  const auto it = m_filledCache.find(ch);
  if (it == m_filledCache.end()) return false;
  item = it->second;
  return true;
}
