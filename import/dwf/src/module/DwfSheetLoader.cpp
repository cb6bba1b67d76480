// The W2D sink over a database block: polylines, solid-filled hatches,
// 2D solids for triangle strips, circles and arcs, and single-line texts
// with a text style per font, each in the stream's colour and weight.
#include "DwfSheetLoader.h"

#include "DwfImages.h"
#include "dwf/w2d/DwfViewportClip.h"
#include <cmath>
#include <cwchar>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaCmColor.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/text/ZaDbText.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace KV_DWF_IMPORT {
namespace dwfsheetloader {

constexpr double kPi = 3.141592653589793;
// About 0.716, the share of the em height that text() hands to the drawing as the text height.
constexpr double kCapPerEm = 1467.0 / 2048.0;
// A sheet of the real packages makes some 45,000 entities; a stream that
// asks for more than this is cut there, so a small input cannot grow the
// database without bound.
constexpr std::uint64_t kMaxEntities = 5000000;
// A Gouraud triangle is drawn as 8 x 8 smaller ones, each in the colour at
// its centre, a Gouraud polyline's side as 8 pieces; past this many pieces
// in one stream the rest take their mean colour, so shading cannot
// multiply a stream's entities without bound.
constexpr int kShadeSteps = 8;
// Enough for 3,125 strip triangles at 64 pieces or 25,000 polyline sides at 8 pieces.
constexpr std::uint64_t kMaxShadedPieces = 200000;

// Opens an object and checks its type in one step. A null id, a failed open and an object of
// another type all give a null pointer, so callers must test the result.
template <class T>
ZaSmartPtr<T> openForWrite(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForWrite) != eOk) return ZaSmartPtr<T>();
  return ZaSmartPtr<T>(dynamic_cast<T*>(object.get()));
}

/// The standard line weight nearest to a width in millimetres.
ZaDb::LineWeight nearestWeight(double mm) {
  // Hundredths of a millimetre, in rising order.
  static const int kWeights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  const double hundredths = mm * 100.0;
  int best = 0;
  for (int w : kWeights)
    if (std::fabs(w - hundredths) < std::fabs(best - hundredths)) best = w;
  return ZaDb::LineWeight(best);
}

/// Fills the block.
class BlockSink : public W2dSink {
 public:
  BlockSink(ZaDbDatabase* db, const ZaDbObjectId& blockId, const std::array<double, 16>& m, bool inches,
            const DwfColourMap* indices, const ZaString& imageBase, bool gradients)
      : m_db(db), m_block(openForWrite<ZaDbBlockTableRecord>(blockId)), m_m(m), m_inches(inches), m_indices(indices),
        m_imageBase(imageBase), m_gradients(gradients) {
    // Every shape is appended to this block, so a sink without one is refused at once, before any
    // decoding starts.
    if (!m_block) throw W2dError("the sheet's block cannot be opened");
    // The square root of the determinant's absolute value is the factor for lengths: axis scales
    // of 2 and 8 give 4. Radii, line widths and text heights use it, while points go through the
    // full matrix. Taking the absolute value lets mirrored sheets pass.
    m_scale = std::sqrt(std::fabs(m[0] * m[5] - m[1] * m[4]));
  }

  void polyline(const std::vector<W2dPoint>& points, const W2dRendition& s) override;
  void polygon(const std::vector<std::vector<W2dPoint>>& contours, const W2dRendition& s) override;
  void triangles(const std::vector<W2dPoint>& points, const W2dRendition& s) override;
  void ellipse(const W2dPoint& c, double major, double minor, double start, double end, double tilt,
               const W2dRendition& s) override;
  void text(const W2dPoint& at, const std::wstring& text, const W2dRendition& s) override;
  void image(const W2dImage& image) override;
  void gouraud(const std::vector<W2dPoint>& points, const std::vector<std::array<std::uint8_t, 4>>& colours,
               bool strip, const W2dRendition& s) override;
  void shadeSide(const W2dPoint& a, const W2dPoint& b, const std::array<std::uint8_t, 4>& ca,
                 const std::array<std::uint8_t, 4>& cb, const W2dRendition& s);
  void shadeTriangle(const W2dPoint* t, const std::array<std::uint8_t, 4>* c, const W2dRendition& s);

  // Public because GuardedSink counts refused shapes in it and the load functions return it.
  DwfSheetStats m_stats;

 private:
  // Multiplies the point as a row vector, with the offset in 12 and 13. With m[0] = m[5] = 0.01
  // and an offset of (1, 2), the point (100, 200) lands on (2, 4).
  ZaGePoint2d paper(const W2dPoint& p) const {
    return ZaGePoint2d(p.x * m_m[0] + p.y * m_m[4] + m_m[12], p.x * m_m[1] + p.y * m_m[5] + m_m[13]);
  }
  ZaGePoint3d paper3d(const W2dPoint& p) const {
    const ZaGePoint2d q = paper(p);
    return ZaGePoint3d(q.x, q.y, 0.0);
  }
  void finish(ZaDbEntity& e, const W2dRendition& s, bool weighted);
  void addPolyline(const std::vector<W2dPoint>& points, const W2dRendition& s);
  void addPolygon(const std::vector<std::vector<W2dPoint>>& contours, const W2dRendition& s);
  void addSolid(const W2dPoint* corners, const W2dRendition& s);
  /// Where the box lies against the current viewport (inside when there
  /// is none); a box cut or left out is counted.
  DwfClipCase clipCase(const W2dBox& box, const W2dRendition::Outline& viewport);
  ZaDbObjectId styleFor(const W2dRendition& s);

  ZaDbDatabase* m_db;
  // Held open for writing as long as the sink lives.
  ZaSmartPtr<ZaDbBlockTableRecord> m_block;
  std::array<double, 16> m_m;
  bool m_inches;
  // Not owned and may be null; the caller's map must stay alive while the sink is in use.
  const DwfColourMap* m_indices;
  ZaString m_imageBase;
  double m_scale = 1.0;
  // Styles already looked up or made for this sink, by the name styleFor builds, so the style
  // table is opened once per name.
  std::map<std::wstring, ZaDbObjectId> m_styles;
  bool m_gradients;
  std::uint64_t m_shadedPieces = 0;
};

using Rgba = std::array<std::uint8_t, 4>;

/// The colour weighted from three: wa, wb, wc sum to 1.
W2dRendition shadedAt(const W2dRendition& s, const Rgba& a, const Rgba& b, const Rgba& c, double wa, double wb,
                      double wc) {
  // Starting from a copy keeps the line weight, the viewport and the other settings, so only the
  // colour differs between pieces.
  W2dRendition out = s;
  std::uint8_t* channels[4] = {&out.r, &out.g, &out.b, &out.a};
  // Half of 255 and half of 0 is 127.5, which rounds to 128. The clamp keeps small rounding errors
  // in the weights from wrapping around in the 8-bit channel.
  for (std::size_t k = 0; k < 4; ++k)
    *channels[k] = std::uint8_t(std::lround(std::clamp(wa * a[k] + wb * b[k] + wc * c[k], 0.0, 255.0)));
  return out;
}

/// The point at (i, j) of a triangle's grid of `n` steps.
W2dPoint gridPoint(const W2dPoint* t, int i, int j, int n) {
  // i steps from corner 0 towards corner 1 and j from corner 0 towards corner 2, so points with i
  // + j <= n lie in the triangle. With n = 8, (4, 0) is the middle of the first side and (8, 0) is
  // corner 1.
  const double u = double(i) / n, v = double(j) / n;
  return {t[0].x + (t[1].x - t[0].x) * u + (t[2].x - t[0].x) * v, t[0].y + (t[1].y - t[0].y) * u + (t[2].y - t[0].y) * v};
}

/// A piece of the grid grown by a tenth about its centre, so that
/// neighbours overlap and no seam of the page shows between them.
std::vector<W2dPoint> grown(const W2dPoint& a, const W2dPoint& b, const W2dPoint& c) {
  const double cx = (a.x + b.x + c.x) / 3, cy = (a.y + b.y + c.y) / 3;
  std::vector<W2dPoint> out;
  // A corner 10 units from the centre moves out to 11.
  for (const W2dPoint& p : {a, b, c}) out.push_back({cx + (p.x - cx) * 1.1, cy + (p.y - cy) * 1.1});
  return out;
}

// Point v takes its colour from colours[v], so colours must be at least as long as points.
void BlockSink::gouraud(const std::vector<W2dPoint>& points, const std::vector<Rgba>& colours, bool strip,
                        const W2dRendition& s) {
  // The budget charged for the whole shape up front: 64 pieces per strip triangle, 8 per polyline
  // side. For a strip it is an upper bound, as a strip has two triangles fewer than points.
  const std::uint64_t pieces = (points.size() - 1) * std::uint64_t(strip ? kShadeSteps * kShadeSteps : kShadeSteps);
  // A shape is shaded whole or not at all. One that would pass the limit goes to the base class
  // without using up budget, so a smaller one after it may still be shaded.
  if (!m_gradients || m_shadedPieces + pieces > kMaxShadedPieces) return W2dSink::gouraud(points, colours, strip, s);
  m_shadedPieces += pieces;
  // In a strip each point from the third on closes a triangle with the two before it, so 5 points
  // give 3 triangles. In a polyline each point from the second on closes a side.
  for (std::size_t v = strip ? 2 : 1; v < points.size(); ++v) {
    if (strip)
      shadeTriangle(&points[v - 2], &colours[v - 2], s);
    else
      shadeSide(points[v - 1], points[v], colours[v - 1], colours[v], s);
  }
}

/// A side in pieces, each in the colour at its middle.
void BlockSink::shadeSide(const W2dPoint& a, const W2dPoint& b, const Rgba& ca, const Rgba& cb, const W2dRendition& s) {
  constexpr int n = kShadeSteps;
  const W2dPoint d{b.x - a.x, b.y - a.y};
  for (int i = 0; i < n; ++i) {
    // The middle of piece i as a share of the side: with 8 pieces the first is at 0.0625 and the
    // last at 0.9375, so no piece has the exact colour of an end.
    const double t = (i + 0.5) / n;
    // Passed through polyline so that each piece is cut by the viewport on its own. The third
    // colour has weight 0, which makes shadedAt a blend of two.
    polyline({{a.x + d.x * i / n, a.y + d.y * i / n}, {a.x + d.x * (i + 1) / n, a.y + d.y * (i + 1) / n}},
             shadedAt(s, ca, cb, cb, 1 - t, t, 0));
  }
}

/// A triangle as the grid of its corners' colours.
void BlockSink::shadeTriangle(const W2dPoint* t, const Rgba* c, const W2dRendition& s) {
  constexpr int n = kShadeSteps;
  for (int i = 0; i < n; ++i)
    for (int j = 0; i + j < n; ++j) {
      // The triangle of the grid's corner (i, j), and the one facing it.
      const double wb = (3 * i + 1) / (3.0 * n), wc = (3 * j + 1) / (3.0 * n);
      triangles(grown(gridPoint(t, i, j, n), gridPoint(t, i + 1, j, n), gridPoint(t, i, j + 1, n)),
                shadedAt(s, c[0], c[1], c[2], 1 - wb - wc, wb, wc));
      // Cells along the far side have no facing triangle inside the shape. That leaves 36 upright
      // and 28 facing ones, together the 64 that gouraud charges.
      if (i + j + 2 > n) continue;
      // The facing triangle has two corners one step further on in each direction, so its centre
      // lies at i + 2/3 and j + 2/3.
      const double fb = (3 * i + 2) / (3.0 * n), fc = (3 * j + 2) / (3.0 * n);
      triangles(grown(gridPoint(t, i + 1, j, n), gridPoint(t, i + 1, j + 1, n), gridPoint(t, i, j + 1, n)),
                shadedAt(s, c[0], c[1], c[2], 1 - fb - fc, fb, fc));
    }
}

// The common last step for entities built in this class: limit, defaults, colour, weight, append.
// Callers set the geometry first; weighted is true for curves and false for fills and texts, which
// keep the default weight.
void BlockSink::finish(ZaDbEntity& e, const W2dRendition& s, bool weighted) {
  if (m_stats.entities >= kMaxEntities) throw W2dError("W2D stream: more than 5,000,000 entities");
  // Comes before the colour and the weight, so that the database defaults do not replace them.
  e.setDatabaseDefaults(m_db);
  // Packed the way DwfColourMap is keyed: r = 255, g = 128, b = 0 gives 0x0080FF. Alpha takes no
  // part.
  const std::uint32_t rgb = std::uint32_t(s.r) | std::uint32_t(s.g) << 8 | std::uint32_t(s.b) << 16;
  // Without a map the iterator is a mere placeholder; the test of m_indices below comes first, so
  // it is never compared.
  const auto index = m_indices ? m_indices->find(rgb) : DwfColourMap::const_iterator();
  if (m_indices && index != m_indices->end()) {
    e.setColorIndex(std::uint16_t(index->second));
  } else {
    ZaCmColor colour;
    colour.setRGB(s.r, s.g, s.b);
    e.setColor(colour);
  }
  if (weighted) {
    // The width is in logical units and is scaled to paper units, then to millimetres. A width of
    // 10 at a scale of 0.001 inch is 0.01 inch, or 0.254 mm, and becomes weight 25.
    const double paperWidth = std::fabs(double(s.lineWeight)) * m_scale;
    e.setLineWeight(nearestWeight(m_inches ? paperWidth * 25.4 : paperWidth));
  }
  m_block->appendZaDbEntity(&e);
  // Counted after the append, so an entity that was refused with an exception does not use up the
  // limit.
  ++m_stats.entities;
}

DwfClipCase BlockSink::clipCase(const W2dBox& box, const W2dRendition::Outline& viewport) {
  // Shapes without a viewport are never cut or counted, which also means that callers may
  // dereference the viewport in the crossing case.
  if (!viewport) return DwfClipCase::kInside;
  const DwfClipCase c = dwfClassifyBox(box, *viewport);
  if (c != DwfClipCase::kInside) ++m_stats.clipped;
  return c;
}

W2dBox boxOf(const std::vector<W2dPoint>& points) {
  W2dBox box;
  for (const W2dPoint& p : points) box.add(p);
  return box;
}

void BlockSink::polyline(const std::vector<W2dPoint>& points, const W2dRendition& s) {
  switch (clipCase(boxOf(points), s.viewport)) {
    case DwfClipCase::kInside: return addPolyline(points, s);
    case DwfClipCase::kOutside: return;
    case DwfClipCase::kCrossing:
      // A chain that leaves the viewport and comes back falls into several pieces, and each
      // becomes a polyline of its own.
      for (const auto& piece : dwfClipChain(points, *s.viewport)) addPolyline(piece, s);
  }
}

void BlockSink::addPolyline(const std::vector<W2dPoint>& points, const W2dRendition& s) {
  // Attaching hands the new object to the smart pointer, so it is released if addVertexAt or
  // finish throws.
  ZaSmartPtr<ZaDbPolyline> pl(new ZaDbPolyline, kZaRxObjAttach);
  for (unsigned i = 0; i < points.size(); ++i) pl->addVertexAt(i, paper(points[i]));
  finish(*pl, s, true);
}

void BlockSink::polygon(const std::vector<std::vector<W2dPoint>>& contours, const W2dRendition& s) {
  // One box over all contours, because holes and outlines form one area and have to be classified
  // and cut together.
  W2dBox box;
  for (const auto& contour : contours)
    for (const W2dPoint& p : contour) box.add(p);
  switch (clipCase(box, s.viewport)) {
    case DwfClipCase::kInside: return addPolygon(contours, s);
    case DwfClipCase::kOutside: return;
    case DwfClipCase::kCrossing: return addPolygon(dwfClipArea(contours, *s.viewport), s);
  }
}

// Makes one solid hatch with a loop per contour. It also receives what dwfClipArea returns, so it
// has to cope with an empty list.
void BlockSink::addPolygon(const std::vector<std::vector<W2dPoint>>& contours, const W2dRendition& s) {
  ZaSmartPtr<ZaDbHatch> hatch(new ZaDbHatch, kZaRxObjAttach);
  hatch->setPattern(ZaDbHatch::kPreDefined, ZaString(L"SOLID"));
  int loops = 0;
  for (const auto& contour : contours) {
    // Fewer than three points enclose no area, so the contour is left out.
    if (contour.size() < 3) continue;
    ZaArray<ZaGePoint2d> vertices;
    ZaArray<double> bulges;
    // The two arrays run in parallel, one bulge per vertex; 0 stands for a straight side.
    for (const W2dPoint& p : contour) vertices.push_back(paper(p)), bulges.push_back(0.0);
    // The first loop kept is marked external, not the first one given: if contour 0 has two
    // points, contour 1 gets the flag.
    hatch->appendLoop(ZaDbHatch::kPolyline | (loops == 0 ? ZaDbHatch::kExternal : 0), vertices, bulges);
    ++loops;
  }
  // Nothing usable was left, so the hatch is dropped before it reaches the block.
  if (loops == 0) return;
  finish(*hatch, s, false);
}

// Takes separate triples, not a strip. Points left over at the end are ignored: 7 points give 2
// triangles.
void BlockSink::triangles(const std::vector<W2dPoint>& points, const W2dRendition& s) {
  for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
    const std::vector<W2dPoint> corners(points.begin() + std::ptrdiff_t(i), points.begin() + std::ptrdiff_t(i + 3));
    switch (clipCase(boxOf(corners), s.viewport)) {
      case DwfClipCase::kInside: addSolid(corners.data(), s); break;
      case DwfClipCase::kOutside: break;
      // A triangle cut by the outline can have more than three corners, which a solid cannot hold,
      // so the rest is drawn as a hatch.
      case DwfClipCase::kCrossing: addPolygon(dwfClipArea({corners}, *s.viewport), s); break;
    }
  }
}

void BlockSink::addSolid(const W2dPoint* corners, const W2dRendition& s) {
  ZaSmartPtr<ZaDbSolid> solid(new ZaDbSolid, kZaRxObjAttach);
  solid->setPointAt(0, paper3d(corners[0]));
  solid->setPointAt(1, paper3d(corners[1]));
  solid->setPointAt(2, paper3d(corners[2]));
  // A solid has four corners; repeating the third one makes it a triangle.
  solid->setPointAt(3, paper3d(corners[2]));
  finish(*solid, s, false);
}

void BlockSink::ellipse(const W2dPoint& c, double major, double minor, double start, double end, double tilt,
                        const W2dRendition& s) {
  // The angles are in radians. The small margin lets a full turn with rounding error still count
  // as closed.
  const bool full = end - start >= 2 * kPi - 1e-9;
  // A curve that a viewport cuts is drawn as a chain or area the cut can
  // follow.
  const double reach = std::max(std::fabs(major), std::fabs(minor));
  W2dBox box;
  box.add({c.x - reach, c.y - reach}), box.add({c.x + reach, c.y + reach});
  const DwfClipCase cut = clipCase(box, s.viewport);
  if (cut == DwfClipCase::kOutside) return;
  if (s.fill && full) {
    // A filled disc or ellipse: its outline as the hatch's one contour.
    std::vector<W2dPoint> ring;
    // One point every 5 degrees. The first is not repeated at the end, as the hatch loop closes
    // itself.
    for (int i = 0; i < 72; ++i) {
      const double a = i * 2 * kPi / 72, x = major * std::cos(a), y = minor * std::sin(a);
      // The point is computed on the ellipse's own axes, then turned by tilt and moved to the
      // centre.
      ring.push_back({c.x + x * std::cos(tilt) - y * std::sin(tilt), c.y + x * std::sin(tilt) + y * std::cos(tilt)});
    }
    return polygon({ring}, s);
  }
  // Equal radii and no cut allow a true circle or arc. The tolerance grows with the radius above
  // 1, so large circles are not missed through rounding.
  if (cut == DwfClipCase::kInside && std::fabs(major - minor) <= 1e-9 * std::max(1.0, major)) {
    const double r = major * m_scale;
    ZaSmartPtr<ZaDbEntity> e;
    if (full)
      e = ZaSmartPtr<ZaDbEntity>(new ZaDbCircle(paper3d(c), ZaGeVector3d(0, 0, 1), r), kZaRxObjAttach);
    else
      e = ZaSmartPtr<ZaDbEntity>(new ZaDbArc(paper3d(c), ZaGeVector3d(0, 0, 1), r, start + tilt, end + tilt),
                                 kZaRxObjAttach);
    return finish(*e, s, true);
  }
  std::vector<W2dPoint> arc;
  // 72 steps for a full turn and never fewer than 8: a sixteenth of a turn would come to 4 and is
  // raised to 8.
  const int n = std::max(8, int(72 * (end - start) / (2 * kPi)));
  // Runs to n inclusive, giving n + 1 points, so that both ends of the arc are hit.
  for (int i = 0; i <= n; ++i) {
    const double a = start + (end - start) * i / n, x = major * std::cos(a), y = minor * std::sin(a);
    arc.push_back({c.x + x * std::cos(tilt) - y * std::sin(tilt), c.y + x * std::sin(tilt) + y * std::cos(tilt)});
  }
  polyline(arc, s);
}

void BlockSink::image(const W2dImage& image) {
  // Pictures are added by addEmbeddedImage and do not pass through finish, so the limit is tested
  // here as well.
  if (m_stats.entities >= kMaxEntities) throw W2dError("W2D stream: more than 5,000,000 entities");
  // Only a picture wholly outside is dropped; one that the viewport crosses is placed whole and
  // counted as clipped.
  if (clipCase(boxOf({image.min, image.max}), image.viewport) == DwfClipCase::kOutside) return;
  const ZaGePoint2d a = paper(image.min), b = paper(image.max);
  DwfImagePlace place;
  // The transform may swap the corners, for instance when it mirrors an axis, so the lower left
  // corner is picked again in paper units.
  place.origin = ZaGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), 0.0);
  place.width = ZaGeVector3d(std::fabs(b.x - a.x), 0.0, 0.0);
  place.height = ZaGeVector3d(0.0, std::fabs(b.y - a.y), 0.0);
  // A missing file or a box without width or height is never handed on. These cases, and a picture
  // that addEmbeddedImage turns down, count as left out.
  if (image.file && place.width.x > 0 && place.height.y > 0 &&
      addEmbeddedImage(m_db, *m_block, image.file, image.fileSize, place, m_imageBase))
    ++m_stats.entities;
  else
    ++m_stats.images;
}

/// A text style name for the face: the characters no symbol name may hold
/// become '_'.
std::wstring styleName(std::wstring name) {
  for (wchar_t& c : name)
    if (c < 0x20 || std::wcschr(L"<>/\\\":;?*|,=`", c)) c = L'_';
  return name;
}

ZaDbObjectId BlockSink::styleFor(const W2dRendition& s) {
  // Bit 0 of fontStyle is bold, bit 1 is italic; a value of 3 gives a name such as "Arial Bold
  // Italic".
  const bool bold = s.fontStyle & 1, italic = s.fontStyle & 2;
  const std::wstring face = s.fontName.empty() ? L"Arial" : s.fontName;
  const std::wstring key = styleName(face) + (bold ? L" Bold" : L"") + (italic ? L" Italic" : L"");
  auto it = m_styles.find(key);
  if (it != m_styles.end()) return it->second;
  auto table = openForWrite<ZaDbSymbolTable>(m_db->getTextStyleTableId());
  // A style of that name already in the drawing is reused as it is, with its own font settings.
  ZaDbObjectId id = table ? table->getAt(ZaString(key.c_str())) : ZaDbObjectId();
  if (id.isNull() && table) {
    ZaSmartPtr<ZaDbTextStyleTableRecord> style(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
    style->setName(ZaString(key.c_str()));
    // The font gets the face name as the stream gave it; only the style's name has its characters
    // replaced.
    style->setFont(ZaString(face.c_str()), bold, italic, 0, 34);
    id = table->add(style.get());
  }
  // A null id is remembered too, so a style table that could not be opened is not tried again for
  // this name.
  return m_styles[key] = id;
}

void BlockSink::text(const W2dPoint& at, const std::wstring& text, const W2dRendition& s) {
  if (text.empty()) return;
  // A text shows when its insertion point is inside the viewport.
  if (s.viewport && !dwfInsideOutline(at, *s.viewport)) return void(++m_stats.clipped);
  ZaSmartPtr<ZaDbText> t(new ZaDbText, kZaRxObjAttach);
  t->setDatabaseDefaults(m_db);
  t->setTextStyle(styleFor(s));
  t->setPosition(paper3d(at));
  // The stream gives the font's em height; a text's height is its capital
  // height, 1467/2048 of the em in the sans-serif faces the sheets use.
  const double height = std::fabs(double(s.fontHeight)) * m_scale * kCapPerEm;
  // A height of zero is not set, so the text keeps the one it already has.
  if (height > 0) t->setHeight(height);
  // The stream counts 65536 steps to a full turn, so 16384 is a quarter turn.
  t->setRotation(s.fontRotation * 2 * kPi / 65536.0);
  // 1024 stands for normal width, so 512 gives a factor of 0.5. Zero leaves the factor alone.
  if (s.fontWidthScale) t->setWidthFactor(s.fontWidthScale / 1024.0);
  if (s.fontOblique) t->setOblique(s.fontOblique * 2 * kPi / 65536.0);
  t->setTextString(ZaString(text.c_str()));
  finish(*t, s, false);
  // Texts are counted here in addition to entities, and only once finish has succeeded.
  ++m_stats.texts;
}

/// Hands every shape to the block sink; one whose numbers the drawing
/// refuses is left out and counted, and the walk goes on.
class GuardedSink : public W2dSink {
 public:
  // Keeps a reference, so the block sink must outlive this one; the load functions declare it
  // first for that reason.
  explicit GuardedSink(BlockSink& inner) : m_inner(inner) {}
  void polyline(const std::vector<W2dPoint>& p, const W2dRendition& s) override { run([&] { m_inner.polyline(p, s); }); }
  void polygon(const std::vector<std::vector<W2dPoint>>& c, const W2dRendition& s) override {
    run([&] { m_inner.polygon(c, s); });
  }
  void triangles(const std::vector<W2dPoint>& p, const W2dRendition& s) override {
    run([&] { m_inner.triangles(p, s); });
  }
  void ellipse(const W2dPoint& c, double major, double minor, double start, double end, double tilt,
               const W2dRendition& s) override {
    run([&] { m_inner.ellipse(c, major, minor, start, end, tilt, s); });
  }
  void text(const W2dPoint& at, const std::wstring& t, const W2dRendition& s) override {
    run([&] { m_inner.text(at, t, s); });
  }
  void image(const W2dImage& image) override { run([&] { m_inner.image(image); }); }
  void gouraud(const std::vector<W2dPoint>& p, const std::vector<std::array<std::uint8_t, 4>>& c, bool strip,
               const W2dRendition& s) override {
    run([&] { m_inner.gouraud(p, c, strip, s); });
  }

 private:
  template <class F>
  void run(F&& f) {
    try {
      f();
    } catch (const ZaError&) {
      ++m_inner.m_stats.refused;
    }
  }
  BlockSink& m_inner;
};

/// Collects the box of every point drawn, as its viewport cuts it.
class ExtentsSink : public W2dSink {
 public:
  void polyline(const std::vector<W2dPoint>& p, const W2dRendition& s) override {
    if (!s.viewport) return add(p);
    for (const auto& piece : dwfClipChain(p, *s.viewport)) add(piece);
  }
  void polygon(const std::vector<std::vector<W2dPoint>>& c, const W2dRendition& s) override {
    // Without a viewport the contours are taken as they are, otherwise only what remains of the
    // area inside it.
    for (const auto& p : s.viewport ? dwfClipArea(c, *s.viewport) : c) add(p);
  }
  void triangles(const std::vector<W2dPoint>& p, const W2dRendition& s) override {
    if (!s.viewport) return add(p);
    // Each triangle is cut on its own, since the list is not one connected outline.
    for (std::size_t i = 0; i + 2 < p.size(); i += 3) polygon({{p[i], p[i + 1], p[i + 2]}}, s);
  }
  void ellipse(const W2dPoint& c, double major, double minor, double, double, double,
               const W2dRendition& s) override {
    // Takes the square of the larger radius and ignores angles and tilt, so the box can be larger
    // than the curve but not smaller.
    const double r = std::max(std::fabs(major), std::fabs(minor));
    const std::vector<W2dPoint> square{{c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}};
    polygon({square}, s);
  }
  void text(const W2dPoint& at, const std::wstring&, const W2dRendition& s) override {
    // Only the insertion point counts, by the same test that BlockSink::text applies; the length
    // of the text adds nothing.
    if (!s.viewport || dwfInsideOutline(at, *s.viewport)) add({at});
  }
  void image(const W2dImage& image) override {
    // An otherwise default rendition that merely carries the picture's viewport to polygon.
    W2dRendition in;
    in.viewport = image.viewport;
    polygon({{image.min, {image.max.x, image.min.y}, image.max, {image.min.x, image.max.y}}}, in);
  }
  // Smallest x, smallest y, largest x, largest y. It starts inside out, so the first point sets
  // all four, and a box still inside out means that nothing was drawn.
  std::array<double, 4> box{1e300, 1e300, -1e300, -1e300};

 private:
  void add(const std::vector<W2dPoint>& pts) {
    for (const W2dPoint& p : pts) {
      box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
      box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
    }
  }
};

}  // namespace dwfsheetloader

DwfSheetStats loadXpsPageIntoBlock(ZaDbDatabase* db, const ZaDbObjectId& blockId, const std::string& page,
                                   bool inches, const DwfColourMap* indices, XpsPageStats* pageStats,
                                   const XpsPartReader& parts) {
  // Paper units per sink unit: an inch of the page, kXpsSinkUnitsPerInch units long, comes out as
  // 1 or as 25.4.
  const double unit = (inches ? 1.0 : 25.4) / kXpsSinkUnitsPerInch;
  const std::array<double, 16> transform{unit, 0, 0, 0, 0, unit, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  dwfsheetloader::BlockSink sink(db, blockId, transform, inches, indices, ZaString(L"DwfImage"), false);
  dwfsheetloader::GuardedSink guarded(sink);
  // The page decoder has counts of its own, which go to pageStats; the stream member of the
  // returned stats keeps its defaults.
  const XpsPageStats stats = decodeXpsPage(page, guarded, parts);
  if (pageStats) *pageStats = stats;
  return sink.m_stats;
}

bool w2dExtents(const std::uint8_t* data, std::size_t size, std::array<double, 4>& box) {
  dwfsheetloader::ExtentsSink sink;
  decodeW2d(data, size, sink);
  // Written even when the result is false, so the caller must test the result before using the
  // box.
  box = sink.box;
  // An untouched box has 1e300 as its minimum and -1e300 as its maximum and fails here. A single
  // point passes, since equal bounds are allowed.
  return box[0] <= box[2] && box[1] <= box[3];
}

DwfSheetStats loadW2dIntoBlock(ZaDbDatabase* db, const ZaDbObjectId& blockId, const std::uint8_t* data,
                               std::size_t size, const std::array<double, 16>& transform, bool inches,
                               const DwfColourMap* indices, const ZaString& imageBase, bool gradients) {
  dwfsheetloader::BlockSink sink(db, blockId, transform, inches, indices, imageBase, gradients);
  dwfsheetloader::GuardedSink guarded(sink);
  // The decoder sees only the guarded sink, while the counts gather in the inner one, so the
  // stream's own counts are stored there to be returned together.
  sink.m_stats.stream = decodeW2d(data, size, guarded);
  return sink.m_stats;
}

}  // namespace KV_DWF_IMPORT
