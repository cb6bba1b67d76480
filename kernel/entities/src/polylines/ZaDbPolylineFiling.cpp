// Lightweight polyline filing: the flag word and counts of the DWG form
// (counts read from a file never size anything ahead of the data read),
// and the DXF groups.
#include <cmath>

#include "common/ZaDbEntFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "runtime/rx/ZaError.h"

namespace {

/// Reads `count` elements with `read`, reserving at most 65535 ahead.
template <class T, class Read>
void zaPlReadArray(std::vector<T>& out, std::int32_t count, Read read) {
  // A negative count has to be refused before the cast to std::size_t below, which would turn -1
  // into the largest possible size.
  if (count < 0) throw ZaError_DwgObjectImproperlyRead();
  out.clear();
  // A count above 65535 still loads in full; the vector then grows by push_back as elements
  // arrive, so a false count costs no more memory than this cap ahead of the reads.
  out.reserve(std::size_t(std::min<std::int32_t>(count, 65535)));
  for (std::int32_t i = 0; i < count; ++i) out.push_back(read(i));
}

// The DWG writer, the DWG reader and the DXF writer share this one test. If the DWG pair
// disagreed, the reader would look for an identifier count that was not written and lose its place
// in the stream.
bool zaPlIdentifiersFiled(ZaDb::DwgVersion v) { return v > ZaDb::kDHL_1021; }
}  // namespace

// The flag word goes first because it tells dwgInFields which optional fields follow. The order of
// the fields, counts and arrays here is the format itself, so a change must be made in both
// methods together.
void ZaDbPolylineImpl::dwgOutFields(ZaDbDwgFiler* filer, bool compressed) const {
  const std::int32_t n = std::int32_t(numVerts());
  const std::int32_t bulges = hasBulges() ? n : 0;
  // Unlike bulges and identifiers, widths are filed with the array's own length, which can be less
  // than the vertex count because m_widths is sparse.
  const std::int32_t widths = hasWidth() ? std::int32_t(m_widths.size()) : 0;
  const std::int32_t ids = zaPlIdentifiersFiled(filer->dwgVersion()) && hasVertexIdentifiers() ? n : 0;
  std::uint16_t flags = 0;
  if (isTilted()) flags |= kHasNormal;
  // Magnitudes under 1e-10 are not filed, and the reader sets 0.0 for a field whose flag is clear.
  if (std::fabs(m_thickness) >= 1e-10) flags |= kHasThickness;
  if (!widths && m_constWidth >= 1e-10) flags |= kHasConstWidth;
  if (std::fabs(m_elevation) >= 1e-10) flags |= kHasElevation;
  if (bulges) flags |= kHasBulges;
  if (widths) flags |= kHasWidths;
  if (m_plinegen) flags |= kPlinegen;
  if (m_closed) flags |= kClosed;
  if (ids) flags |= kHasIdentifiers;
  filer->wrInt16(std::int16_t(flags));
  if (flags & kHasConstWidth) filer->wrDouble(m_constWidth);
  if (flags & kHasElevation) filer->wrDouble(m_elevation);
  if (flags & kHasThickness) filer->wrDouble(m_thickness);
  if (flags & kHasNormal) ZaDb::wrR13Extrusion(filer, m_normal);
  filer->wrInt32(n);
  // Array counts come before the first point, in the order bulges, identifiers, widths. The arrays
  // follow the points in that same order.
  if (bulges) filer->wrInt32(bulges);
  if (ids) filer->wrInt32(ids);
  if (widths) filer->wrInt32(widths);
  for (std::int32_t i = 0; i < n; ++i) {
    // Each later point is written against its predecessor as the default, so the reader must
    // supply the same predecessor to get the coordinates back. The first point has none and is
    // written whole.
    if (compressed && i > 0) filer->wrPoint2dWithDefault(m_points[i], m_points[i - 1]);
    else filer->wrPoint2d(m_points[i]);
  }
  // The filed count is n even when m_bulges is shorter, hence the accessor by vertex index and not
  // a walk over the array.
  for (std::int32_t i = 0; i < bulges; ++i) filer->wrDouble(getBulgeAt(unsigned(i)));
  for (std::int32_t i = 0; i < ids; ++i) filer->wrInt32(getVertexIdentifierAt(unsigned(i)));
  for (std::int32_t i = 0; i < widths; ++i) {
    filer->wrDouble(m_widths[std::size_t(i)].start);
    filer->wrDouble(m_widths[std::size_t(i)].end);
  }
}

void ZaDbPolylineImpl::dwgInFields(ZaDbDwgFiler* filer, bool compressed, const ZaDbObjectId& id) {
  const std::uint16_t flags = std::uint16_t(filer->rdInt16());
  m_closed = (flags & kClosed) != 0;
  m_plinegen = (flags & kPlinegen) != 0;
  // Fields whose flag is clear are set to their defaults instead of being skipped, so values the
  // object held before the read do not survive it.
  m_constWidth = flags & kHasConstWidth ? filer->rdDouble() : 0.0;
  m_elevation = flags & kHasElevation ? filer->rdDouble() : 0.0;
  setThickness(flags & kHasThickness ? filer->rdDouble() : 0.0);
  if (flags & kHasNormal) setNormalWithCheck(ZaDb::rdR13Extrusion(filer), filer->getAuditInfo(), id);
  else m_normal = ZaGeVector3d::kZAxis;
  const std::int32_t n = filer->rdInt32();
  const std::int32_t bulges = flags & kHasBulges ? filer->rdInt32() : 0;
  // The flag alone does not decide: for a version that files no identifiers, no count is read even
  // when the bit is set.
  const bool idsFiled = (flags & kHasIdentifiers) && zaPlIdentifiersFiled(filer->dwgVersion());
  const std::int32_t ids = idsFiled ? filer->rdInt32() : 0;
  const std::int32_t widths = flags & kHasWidths ? filer->rdInt32() : 0;
  // This fills m_points in place because the lambda uses m_points.back() as the default for the
  // next point. Point i - 1 is already pushed when point i is read; gathering into a temporary
  // would break that.
  zaPlReadArray(m_points, n, [&](std::int32_t i) {
    if (!compressed || i == 0) return filer->rdPoint2d();
    return filer->rdPoint2dWithDefault(m_points.back());
  });
  // A bulge of magnitude 1e16 or more is replaced by 0.0, which makes the segment straight. The
  // value is still consumed, so the reads after it stay aligned.
  zaPlReadArray(m_bulges, bulges, [&](std::int32_t) {
    double b = filer->rdDouble();
    return std::fabs(b) >= 1e16 ? 0.0 : b;
  });
  zaPlReadArray(m_ids, ids, [&](std::int32_t) { return filer->rdInt32(); });
  zaPlReadArray(m_widths, widths, [&](std::int32_t) {
    double s = filer->rdDouble();
    return Widths{s, filer->rdDouble()};
  });
  // Only a real file gets missing vertices filled in; with other filers the vertex count stays
  // exactly as it was written.
  if (filer->filerType() == ZaDb::kFileFiler) adjustVertices();
}

// ----- DXF -----
bool ZaDbPolylineImpl::uniformWidth(double& value) const {
  value = m_constWidth;
  if (!hasWidth() || m_widths.empty()) return true;
  const Widths& w0 = m_widths[0];
  value = w0.start;
  // A first vertex that tapers settles the answer at once. `value` has been set by then but means
  // nothing when the result is false.
  if (std::fabs(w0.start - w0.end) > 1e-10) return false;
  for (const Widths& w : m_widths)
    if (std::fabs(w.start - w0.start) > 1e-10 || std::fabs(w.end - w0.end) > 1e-10) return false;
  // Vertices beyond the end of m_widths take the constant width, so a short array is uniform only
  // if its value matches that constant. With 4 points and two entries of 3/3, a constant of 3
  // gives true and a constant of 1 gives false.
  return m_widths.size() == m_points.size() || std::fabs(value - m_constWidth) <= 1e-10;
}

void ZaDbPolylineImpl::dxfOutFields(ZaDbDxfFiler* filer) const {
  const bool bag = ZaDbEntFiling::isBag(filer), defaults = bag || ZaDbEntFiling::writesDefaults(filer);
  filer->wrInt32(90, std::int32_t(numVerts()));
  filer->wrInt16(70, std::int16_t((m_closed ? 1 : 0) | (m_plinegen ? 128 : 0)));
  double width = 0.0;
  const bool uniform = uniformWidth(width);
  // Group 43 stands for the width of the whole polyline; when the widths differ it is left out and
  // each vertex carries groups 40 and 41 instead.
  if (uniform) filer->wrDouble(43, width);
  if (defaults || m_elevation != 0.0) filer->wrDouble(38, m_elevation);
  if (defaults || m_thickness != 0.0) filer->wrDouble(39, m_thickness);
  const bool ids = zaPlIdentifiersFiled(filer->dwgVersion());
  for (unsigned i = 0; i < numVerts(); ++i) {
    // Group 10 opens a vertex, and the groups written after it belong to that vertex. dxfInFields
    // depends on this order, since it attaches what it reads to the last point added.
    filer->wrPoint2d(10, m_points[i]);
    // A bag gets the vertex widths even beside group 43; readWidthsDxf ignores them on the way
    // back when the constant was read.
    if (!uniform || bag) {
      double s = 0, e = 0;
      getWidthsAt(i, s, e);
      filer->wrDouble(40, s);
      filer->wrDouble(41, e);
    }
    if (bag || getBulgeAt(i) != 0.0) filer->wrDouble(42, getBulgeAt(i));
    if (ids && (bag || getVertexIdentifierAt(i) != 0)) filer->wrInt32(91, getVertexIdentifierAt(i));
  }
  if (bag || isTilted()) filer->wrVector3d(210, m_normal, 16);
}

void ZaDbPolylineImpl::readWidthsDxf(ZaDbDxfFiler* filer, bool constRead, int pending, double s, double e) {
  // The value 3 means that both group 40 (bit 1) and group 41 (bit 2) were seen since the last
  // point. A start without an end, or the reverse, is dropped.
  if (m_points.empty() || pending != 3) return;
  if (ZaDbEntFiling::isBag(filer) && constRead) return;
  // Widths equal to the constant need no entry, which keeps m_widths sparse. If a later vertex
  // does need one, setWidthsAt pads the gap with the constant, so the skipped vertex keeps its
  // width.
  if (std::fabs(s - m_constWidth) <= 1e-10 && std::fabs(e - m_constWidth) <= 1e-10) return;
  setWidthsAt(numVerts() - 1, s, e);
}

void ZaDbPolylineImpl::dxfInFields(ZaDbDxfFiler* filer, const ZaDbObjectId& id) {
  // Vertices are appended as their groups arrive, so any earlier ones have to go first.
  m_points.clear();
  m_bulges.clear();
  m_ids.clear();
  m_widths.clear();
  bool constRead = false;
  int pending = 0;
  double start = 0.0, end = 0.0;
  ZaDbEntFiling::readSubclass(filer, this, [&](int code) {
    switch (code) {
      // The filed count is consumed but not used: the number of vertices comes from the group 10
      // entries met.
      case 90: filer->rdInt32(); return true;
      case 70: {
        std::int16_t f = filer->rdInt16();
        m_closed = (f & 1) != 0;
        m_plinegen = (f & 128) != 0;
        return true;
      }
      case 43:
        m_constWidth = filer->rdDouble();
        constRead = true;
        return true;
      case 38: m_elevation = filer->rdDouble(); return true;
      case 39: setThickness(filer->rdDouble()); return true;
      case 10: {
        // The widths gathered so far belong to the previous vertex, which is still the last one
        // here. This has to run before the push_back below, or they would land on the new vertex.
        readWidthsDxf(filer, constRead, pending, start, end);
        pending = 0;
        ZaGePoint2d p;
        filer->rdPoint2d(p);
        m_points.push_back(p);
        return true;
      }
      case 40:
        start = filer->rdDouble();
        pending |= 1;
        return true;
      case 41:
        end = filer->rdDouble();
        pending |= 2;
        return true;
      case 42: {
        double b = filer->rdDouble();
        // A bulge ahead of the first point has no vertex to go to and is dropped, as is one of
        // magnitude 1e16 or more.
        if (!m_points.empty() && std::fabs(b) < 1e16) setBulgeAt(numVerts() - 1, b);
        return true;
      }
      case 91: {
        std::int32_t v = filer->rdInt32();
        if (!m_points.empty()) setVertexIdentifierAt(numVerts() - 1, v);
        return true;
      }
      case 210: {
        ZaGeVector3d n;
        filer->rdVector3d(n);
        setNormalWithCheck(n, filer->getAuditInfo(), id);
        return true;
      }
      default: return false;
    }
  });
  // No further group 10 follows the last vertex, so its widths are stored here. That must precede
  // adjustVertices, which can append vertices and so change which one is last.
  readWidthsDxf(filer, constRead, pending, start, end);
  if (filer->filerType() == ZaDb::kFileFiler) adjustVertices();
}
