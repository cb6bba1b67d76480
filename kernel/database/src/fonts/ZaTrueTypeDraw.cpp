// Drawing one TrueType character: glyph lookup or build under the font
// lock, the filled or outlined glyph, the score lines and the advance.
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/gi/GiShellData.h"
#include "geometry/basics/ZaGeContext.h"
#include "database/fonts/ZaTrueTypeFont.h"
#include "fonts/ZaFTData.h"

namespace {

// Draws and measures single TrueType characters from cached glyph records. The drawing overloads
// and getScore obtain a record through lookUpOrBuild, which builds it on first use, then read its
// contours, faces and advance. Geometry goes out as shells or polylines, followed by the score
// lines. Tracking is a factor on the average width added to the advance: 1.2 with a width of 10
// adds 2, and 1.0 adds nothing.
double trackingGrowth(const ZaTextProperties& props, double averageWidth) {
  return (props.m_trackingPercent - 1.0) * averageWidth;
}

}  // namespace

// The lock covers the lookup, the build and the second lookup, so two threads do not build the
// same glyph at once. `built` is written only when a build runs, so callers set it to eOk first.
// The returned pointer is used after the lock is released, so a cached record must stay in place
// while a caller reads it. Null means the build left no record.
const ZaTtfInfo* ZaTrueTypeFontFT::lookUpOrBuild(wchar_t ch, ZaTextProperties& props, ZaGeBoundBlock3d& box,
                                                 ZaResult& built) {
  ZaMutexAutoLock lock(m_cacheLock);
  if (const ZaTtfInfo* info = cachedGlyph(ch)) return info;
  ZaGePoint2d advance;
  built = createOutlineAndDraw(ch, advance, nullptr, box, props, false);
  return cachedGlyph(ch);
}

void ZaTrueTypeFont::drawScoreLines(ZaGiConveyorGeometry* pGeom, double advanceX,
                                    const ZaTextProperties& props) const {
  const std::uint16_t flags[] = {ZaTextProperties::kUnderline, ZaTextProperties::kOverline,
                                 ZaTextProperties::kStrikethrough};
  // Heights match `flags` by index; the strike line lies at half of getAbove().
  const double ys[] = {m_below, m_ascent, 0.5 * getAbove()};
  for (int i = 0; i < 3; ++i) {
    if (!props.has(flags[i])) continue;
    const ZaGePoint3d line[2] = {ZaGePoint3d(0.0, ys[i], 0.0), ZaGePoint3d(advanceX, ys[i], 0.0)};
    pGeom->polylineProc(2, line, nullptr, nullptr, -1);
  }
}

ZaResult ZaTrueTypeFontFT::drawCharacter(wchar_t ch, ZaGePoint2d& advance, ZaGiConveyorGeometry* pGeom,
                                         ZaTextProperties& props) {
  // Control characters return before `advance` is touched, so it keeps the caller's value.
  if (std::uint32_t(ch) < 32) return eOk;
  ZaResult built = eOk;
  const ZaTtfInfo* info = lookUpOrBuild(ch, props, m_scratchBox, built);
  advance.x = 0.0;
  const bool anyScore = props.has(ZaTextProperties::kUnderline | ZaTextProperties::kOverline |
                                  ZaTextProperties::kStrikethrough);
  if (info) {
    advance = info->advance;
    if (pGeom) outCharacter(*info, pGeom, props);
    // Tracking is added before the score lines are drawn, so they also span the gap to the next
    // character.
    advance.x += trackingGrowth(props, m_averageWidth);
    if (pGeom && anyScore) drawScoreLines(pGeom, advance.x, props);
    return eOk;
  }
  // A missing glyph moves the pen by the tracking alone: a factor of 1.5 with an average width of
  // 8 gives 4.
  advance.x = trackingGrowth(props, m_averageWidth);
  if (pGeom && props.has(ZaTextProperties::kStrikethrough)) drawScoreLines(pGeom, advance.x, props);
  return eOk;
}

ZaResult ZaTrueTypeFontFT::drawCharacter(wchar_t ch, ZaGePoint2d& advance, ZaGiCommonDraw* pDraw,
                                         ZaTextProperties& props) {
  if (std::uint32_t(ch) < 32) return eOk;
  ZaResult built = eOk;
  const ZaTtfInfo* info = lookUpOrBuild(ch, props, m_scratchBox, built);
  if (!info) {
    // Here the tracking is added to the advance the caller passed in, and the build's result is
    // handed back.
    advance.x += trackingGrowth(props, m_averageWidth);
    return built;
  }
  if (pDraw && pDraw->regenType() == kZaGiForExtents) {
    // Boundary-only text sends no geometry to the extents and only reports its advance.
    if (props.has(ZaTextProperties::kBoundaryOnly)) {
      advance = info->advance;
      advance.x += trackingGrowth(props, m_averageWidth);
      return eOk;
    }
    if (!info->polygon.counts.empty()) {
      // For extents the box diagonal is enough, since its two ends span the whole box.
      const ZaGePoint3d line[2] = {info->box.minPoint(), info->box.maxPoint()};
      pDraw->rawGeometry().polyline(2, line, nullptr, -1);
    } else if (!info->advance.isEqualTo(ZaGePoint2d(0.0, 0.0))) {
      // A glyph without contours, such as a space, still has width, so a line from the origin to
      // its advance makes it count in the extents.
      const ZaGePoint3d line[2] = {ZaGePoint3d::kOrigin, ZaGePoint3d(info->advance.x, info->advance.y, 0.0)};
      pDraw->rawGeometry().polyline(2, line, nullptr, -1);
    }
  } else if (pDraw) {
    outCharacter(*info, pDraw);
    drawScore(info->advance.x, pDraw, info->box, props);
  }
  advance = info->advance;
  advance.x += trackingGrowth(props, m_averageWidth);
  return built;
}

// The contours lie end to end in one vertex array and `counts` holds their lengths: counts of 4
// and 3 start at 0 and 4. A contour that would run past the array is skipped, but the offset still
// moves on; a negative count moves it by 0.
void ZaTrueTypeFont::drawContours(const ZaTtfInfo& info, ZaGiConveyorGeometry* pGeom) const {
  std::size_t at = 0;
  for (std::int32_t n : info.polygon.counts) {
    if (n > 0 && at + std::size_t(n) <= info.polygon.vertices.size())
      pGeom->polylineProc(n, info.polygon.vertices.data() + at, nullptr, nullptr, -1);
    at += std::size_t(std::max(n, 0));
  }
}

// The property flags choose between cached triangles and the face list. With kZeroNormals a shell
// is sent without face data; otherwise an empty face list falls back to plain contours.
void ZaTrueTypeFont::outCharacter(const ZaTtfInfo& info, ZaGiConveyorGeometry* pGeom,
                                  const ZaTextProperties& props) const {
  if (info.polygon.counts.empty()) return;
  const ZaGePoint3d* points = info.polygon.vertices.data();
  const bool zeroNormals = props.has(ZaTextProperties::kZeroNormals);
  const bool triangles = props.has(ZaTextProperties::kTtfTriangleCache);
  ZaGiEdgeData edges;
  if (!info.edgeFlags.empty()) edges.setVisibility(info.edgeFlags.data());
  const ZaGiEdgeData* pEdges = info.edgeFlags.empty() ? nullptr : &edges;
  auto sendTriangles = [&] {
    pGeom->shellProc(info.vertexCount, points, std::int32_t(info.triangles.size()), info.triangles.data(), pEdges);
  };
  if (zeroNormals && triangles) {
    sendTriangles();
  } else if (zeroNormals) {
    pGeom->shellProc(info.vertexCount, points, std::int32_t(info.faceList.size()), info.faceList.data());
  } else if (info.faceList.empty()) {
    drawContours(info, pGeom);
  } else if (triangles) {
    sendTriangles();
    // Degenerate contours are also drawn as lines, in addition to the shell.
    if (info.degenerateContour) drawContours(info, pGeom);
  } else {
    // One Z normal per contour. setNormals gets a bare pointer, so the vector has to stay alive
    // until shellProc returns.
    const std::vector<ZaGeVector3d> normals(info.polygon.counts.size(), ZaGeVector3d::kZAxis);
    ZaGiFaceData faces;
    faces.setNormals(normals.data());
    pGeom->shellProc(info.vertexCount, points, std::int32_t(info.faceList.size()), info.faceList.data(), nullptr,
                     &faces);
    if (info.degenerateContour) drawContours(info, pGeom);
  }
  // Applies to each path above, so synthetic bold adds the outline to whatever was sent.
  if (m_syntheticBold) drawContours(info, pGeom);
}

// Sends contours only, with no filled faces.
void ZaTrueTypeFontFT::outCharacter(const ZaTtfInfo& info, ZaGiCommonDraw* pDraw) const {
  std::size_t at = 0;
  for (std::int32_t n : info.polygon.counts) {
    if (n > 0 && at + std::size_t(n) <= info.polygon.vertices.size())
      pDraw->rawGeometry().polyline(n, info.polygon.vertices.data() + at, nullptr, -1);
    at += std::size_t(std::max(n, 0));
  }
}

void ZaTrueTypeFont::drawScore(double advanceX, ZaGiCommonDraw* pDraw, const ZaGeBoundBlock3d&,
                               const ZaTextProperties& props) const {
  const std::uint16_t flags[] = {ZaTextProperties::kUnderline, ZaTextProperties::kOverline,
                                 ZaTextProperties::kStrikethrough};
  const double ys[] = {m_below, m_ascent, 0.5 * getAbove()};
  for (int i = 0; i < 3; ++i) {
    if (!props.has(flags[i])) continue;
    const ZaGePoint3d line[2] = {ZaGePoint3d(0.0, ys[i], 0.0), ZaGePoint3d(advanceX, ys[i], 0.0)};
    pDraw->rawGeometry().polyline(2, line, nullptr, -1);
  }
}

void ZaTrueTypeFontFT::getScore(wchar_t ch, ZaGePoint2d& advance, ZaGePoint3d* pOverline, ZaGePoint3d* pUnderline,
                                const ZaTextProperties& props) {
  // Measuring comes before drawing: a glyph not built yet is built here, or
  // its advance would count as zero.
  ZaTextProperties measured = props;
  ZaGeBoundBlock3d box;
  ZaResult built = eOk;
  // Control characters are looked up but never built. `measured` is a copy because lookUpOrBuild
  // takes its properties by non-const reference.
  const ZaTtfInfo* info = std::uint32_t(ch) < 32 ? cachedGlyph(ch) : lookUpOrBuild(ch, measured, box, built);
  // Without a record the advance and both line arrays keep the caller's values.
  if (!info) return;
  advance = info->advance;
  advance.x += trackingGrowth(props, m_averageWidth);
  // Each array must hold two points; only x and y are written.
  if (pUnderline) {
    pUnderline[0].x = 0.0;
    pUnderline[1].x = advance.x;
    pUnderline[0].y = pUnderline[1].y = m_below;
  }
  if (pOverline) {
    pOverline[0].x = 0.0;
    pOverline[1].x = advance.x;
    pOverline[0].y = pOverline[1].y = m_ascent;
  }
}
