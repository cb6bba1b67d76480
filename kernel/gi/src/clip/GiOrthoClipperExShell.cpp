// The staged clipper's shells and meshes: every face is cut with its holes,
// and the pieces go on as one shell whose faces keep the holes that fall
// in them and the attributes of the faces they came from; edges keep those
// of the edges they lie on.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "clip/GiOrthoClipperExStages.h"
#include "clip/GiCutShellData.h"
#include "gi/clip/GiOrthoClipperExImpl.h"
#include "runtime/gi/GiShellData.h"
#include "geometry/basics/ZaGePoint2d.h"

namespace clipexshell_detail {
using Loop = std::vector<ZaGePoint3d>;

// Newell's normal of a loop.
ZaGeVector3d loopNormal(const ZaGePoint3d* p, std::int32_t n) {
  // The result is left at its full length, twice the loop's area, because loopArea() halves it and
  // dominantAxis() only compares its components.
  ZaGeVector3d v(0, 0, 0);
  for (std::int32_t i = 0; i < n; ++i) {
    const ZaGePoint3d &a = p[i], &b = p[(i + 1) % n];
    v += ZaGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  return v;
}

// The loop in the coordinate plane that its normal is closest to.
ZaGiClipStages::Contour flatten(const Loop& loop, int dropAxis) {
  // Dropping axis 0 keeps (y, z), axis 1 keeps (x, z) and axis 2 keeps (x, y). Contours can be
  // compared only when all were flattened with the same axis.
  ZaGiClipStages::Contour c;
  for (const ZaGePoint3d& p : loop)
    c.points.emplace_back(dropAxis == 0 ? p.y : p.x, dropAxis == 2 ? p.y : p.z);
  return c;
}

int dominantAxis(const ZaGeVector3d& n) {
  const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  // Dropping the largest component keeps a planar face from collapsing to a line. Ties go to z
  // first and then to x, so a zero normal gives 2.
  return az >= ax && az >= ay ? 2 : (ax >= ay ? 0 : 1);
}

// Whether p lies on the segment a-b (within 1e-8 of it, relative to its
// length when that is above 1).
bool onSegment(const ZaGePoint3d& p, const ZaGePoint3d& a, const ZaGePoint3d& b) {
  const ZaGeVector3d ab = b - a;
  const double len2 = ab.dotProduct(ab);
  const double tol = 1e-8 * std::max(1.0, std::sqrt(len2));
  // An edge without length has no direction to project on and would divide by zero below, so only
  // the distance to its one point counts.
  if (!(len2 > 0.0)) return p.distanceTo(a) <= tol;
  const double t = std::clamp((p - a).dotProduct(ab) / len2, 0.0, 1.0);
  return p.distanceTo(a + ab * t) <= tol;
}

// The source edge (loop, edge) that holds the edge p-q; {-1, -1} (a cut
// edge) when none does.
std::pair<std::ptrdiff_t, std::ptrdiff_t> sourceEdge(const ZaGePoint3d& p, const ZaGePoint3d& q,
                                                     const std::vector<std::vector<ZaGePoint3d>>& loops) {
  for (std::size_t l = 0; l < loops.size(); ++l)
    for (std::size_t i = 0; i < loops[l].size(); ++i) {
      const ZaGePoint3d &a = loops[l][i], &b = loops[l][(i + 1) % loops[l].size()];
      // Both ends must lie on the same source edge. A cut across a corner has its ends on two
      // different edges and is thus recognised as a new edge. The first match wins.
      if (onSegment(p, a, b) && onSegment(q, a, b)) return {std::ptrdiff_t(l), std::ptrdiff_t(i)};
    }
  return {-1, -1};
}

std::uint8_t lerpChannel(std::uint8_t a, std::uint8_t b, double t) {
  // Rounding is to the nearest value, with halves going up: from 10 to 20 at 0.25 the result is
  // 12.5, stored as 13.
  return std::uint8_t(std::clamp(std::lround(a + (double(b) - a) * t), 0L, 255L));
}

// The attributes at the fraction t from a to b: normals and mapping
// coordinates linearly (normals renormalised), true colours channel by
// channel when both are RGB colours, otherwise the nearer end's colour.
template <class Attrs>
Attrs lerpAttrs(const Attrs& a, const Attrs& b, double t) {
  Attrs r;
  r.normal = a.normal + (b.normal - a.normal) * t;
  const double len = r.normal.length();
  // Opposite normals cancel out halfway between the ends. The zero vector is then kept, as
  // dividing by its length would give invalid numbers.
  if (len > 0.0) r.normal /= len;
  r.mapping = a.mapping + (b.mapping - a.mapping) * t;
  if (a.color.colorMethod() == ZaCmEntityColor::kByColor && b.color.colorMethod() == ZaCmEntityColor::kByColor)
    r.color.setRGB(lerpChannel(a.color.red(), b.color.red(), t), lerpChannel(a.color.green(), b.color.green(), t),
                   lerpChannel(a.color.blue(), b.color.blue(), t));
  else
    r.color = t < 0.5 ? a.color : b.color;
  return r;
}

// The attributes of a point of a cut face: interpolated along the source
// edge it lies on; a point inside the face (a boundary corner) takes the
// inverse-distance mean of the source vertices.
template <class Face>
auto attrsAt(const ZaGePoint3d& p, const Face& src) {
  for (std::size_t l = 0; l < src.loops.size(); ++l)
    for (std::size_t i = 0; i < src.loops[l].size(); ++i) {
      const std::size_t j = (i + 1) % src.loops[l].size();
      const ZaGePoint3d &a = src.loops[l][i], &b = src.loops[l][j];
      if (!onSegment(p, a, b)) continue;
      const double len = a.distanceTo(b);
      // The distance from a over the edge's length is the fraction for the blend, so a point 2
      // along an edge of length 8 takes a quarter of b. An edge without length takes the values of
      // a.
      return lerpAttrs(src.attrs[l][i], src.attrs[l][j], len > 0.0 ? std::clamp(p.distanceTo(a) / len, 0.0, 1.0) : 0.0);
    }
  // The start value has no influence, because the first step blends with w / (0 + w) = 1 and
  // replaces it. Later steps keep a running mean: distances 1 and 2 give weights 1 and 0.5, so the
  // second vertex enters with 0.5 / 1.5, a third. Only the outer loop's vertices are used.
  auto acc = src.attrs[0][0];
  double wsum = 0.0;
  for (std::size_t i = 0; i < src.loops[0].size(); ++i) {
    // The lower bound avoids a division by zero when the point coincides with a vertex.
    const double w = 1.0 / std::max(p.distanceTo(src.loops[0][i]), 1e-300);
    acc = lerpAttrs(acc, src.attrs[0][i], w / (wsum + w));
    wsum += w;
  }
  return acc;
}

// The outer piece that holds most of a hole piece's vertices.
std::size_t ownerOf(const Loop& hole, const std::vector<ZaGiClipStages::Contour>& outers, int dropAxis) {
  const ZaGiClipStages::Contour h = flatten(hole, dropAxis);
  double cx = 0, cy = 0;
  for (const ZaGePoint2d& p : h.points) cx += p.x / double(h.points.size()), cy += p.y / double(h.points.size());
  std::size_t best = 0, bestCount = 0;
  for (std::size_t k = 0; k < outers.size(); ++k) {
    // Holding the mean of the hole's vertices outweighs all the vertices together: for four
    // vertices it scores 5 against at most 4. Corners of a hole piece often lie on the border of a
    // cut piece, where a containment test can go either way. If no outer piece scores, the first
    // one is taken.
    std::size_t count = outers[k].contains(cx, cy) ? h.points.size() + 1 : 0;
    for (const ZaGePoint2d& p : h.points) count += outers[k].contains(p.x, p.y) ? 1 : 0;
    if (count > bestCount) best = k, bestCount = count;
  }
  return best;
}
}  // namespace clipexshell_detail

std::uint32_t ZaGiOrthoClipperExImpl::vertexArrays(const ZaGiVertexData* pVertexData) {
  if (!pVertexData) return 0;
  // The bits record which arrays came in, so that the cut shell carries the same ones and no
  // invented defaults.
  return (pVertexData->normals() ? kVxNormals : 0u) | (pVertexData->trueColors() ? kVxColors : 0u) |
         (pVertexData->mappingCoords() ? kVxMapping : 0u);
}

ZaGiOrthoClipperExImpl::VertexAttrs ZaGiOrthoClipperExImpl::vertexAttrs(const ZaGiVertexData* pVertexData,
                                                                        std::int32_t index) {
  VertexAttrs a;
  if (!pVertexData) return a;
  // Arrays that are absent leave the field at its default. The index is not checked here; the
  // callers pass only vertices of the received list.
  if (pVertexData->normals()) a.normal = pVertexData->normals()[index];
  if (pVertexData->trueColors()) a.color = pVertexData->trueColors()[index];
  if (pVertexData->mappingCoords()) a.mapping = pVertexData->mappingCoords()[index];
  return a;
}

void ZaGiOrthoClipperExImpl::ShellOut::addLoop(const std::vector<ZaGePoint3d>& loop, bool hole,
                                               const FaceLoops& source) {
  faces.push_back(hole ? -std::int32_t(loop.size()) : std::int32_t(loop.size()));
  // Holes belong to the face before them, so only outer loops add a source. The list thus has one
  // entry per face, while points, visibility and edge sources have one per corner, in the order of
  // the face list.
  if (!hole) faceSources.push_back(source.index);
  for (std::size_t i = 0; i < loop.size(); ++i) {
    faces.push_back(std::int32_t(points.size()));
    points.push_back(loop[i]);
    const auto [l, e] = clipexshell_detail::sourceEdge(loop[i], loop[(i + 1) % loop.size()], source.loops);
    // An edge that lies on no source edge was made by the cut. It is hidden and has source -1,
    // which emitShell() turns into neutral edge data.
    visibility.push_back(l < 0 ? 0 : source.visibility[std::size_t(l)][std::size_t(e)]);
    edgeSources.push_back(l < 0 || source.edges.empty() ? -1 : source.edges[std::size_t(l)][std::size_t(e)]);
    if (vertexArrays) attrs.push_back(clipexshell_detail::attrsAt(loop[i], source));
  }
}

namespace clipexshell_detail {
double loopArea(const Loop& loop) { return loopNormal(loop.data(), std::int32_t(loop.size())).length() / 2.0; }
}  // namespace clipexshell_detail

double ZaGiOrthoClipperExImpl::addFaceParts(const LoopParts& outers, const std::vector<LoopParts>& holes,
                                           const FaceLoops& face, const ZaGeVector3d* pFaceNormal, ShellOut& out) {
  using clipexshell_detail::loopArea;
  // Holes without an outer piece have nothing to lie in, so the face adds no area. This also
  // spares ownerOf() an empty list, for which it would return an invalid index.
  if (outers.empty()) return 0.0;
  const int axis = clipexshell_detail::dominantAxis(
      clipexshell_detail::loopNormal(face.loops[0].data(), std::int32_t(face.loops[0].size())));
  double area = 0.0;
  std::vector<ZaGiClipStages::Contour> flat;
  for (const auto& part : outers) {
    flat.push_back(clipexshell_detail::flatten(part[0], axis));
    // Loop 0 of a part is its outline and the others are its holes, so the sum is the net area
    // that clipShellFace() compares with the uncut face.
    for (std::size_t k = 0; k < part.size(); ++k) area += k ? -loopArea(part[k]) : loopArea(part[k]);
  }
  std::vector<std::vector<const std::vector<ZaGePoint3d>*>> owned(outers.size());
  for (const LoopParts& hole : holes)
    for (const auto& part : hole) {
      area -= loopArea(part[0]);
      owned[clipexshell_detail::ownerOf(part[0], flat, axis)].push_back(&part[0]);
    }
  for (std::size_t k = 0; k < outers.size(); ++k) {
    // The order matters: holes are tied to a face only by following it in the list. Each outline
    // is therefore written with its own holes and those assigned to it before the next outline
    // starts.
    for (std::size_t l = 0; l < outers[k].size(); ++l) out.addLoop(outers[k][l], l != 0, face);
    for (const std::vector<ZaGePoint3d>* hole : owned[k]) out.addLoop(*hole, true, face);
    if (pFaceNormal) out.normals.push_back(*pFaceNormal);
  }
  return area;
}

int ZaGiOrthoClipperExImpl::clipShellFace(const FaceLoops& face, const ZaGeVector3d* pFaceNormal, ShellOut& out,
                                          ShellOut& ghosts, bool ghostsWanted) {
  using clipexshell_detail::loopArea;
  // Sections are taken from the uncut loops, since the crossing with the plane has to be found
  // before the pieces end at it.
  collectSections(face.loops);
  const std::vector<std::vector<ZaGePoint3d>>& loops = face.loops;
  LoopParts outers, removedOuters;
  // The face needs at least its outer loop, or this size would wrap around; clipBatch() skips
  // faces without one.
  std::vector<LoopParts> holes(loops.size() - 1), removedHoles(loops.size() - 1);
  engineLoopParts(loops[0], outers, ghostsWanted ? &removedOuters : nullptr);
  double whole = loopArea(loops[0]);
  for (std::size_t h = 1; h < loops.size(); ++h) {
    whole -= loopArea(loops[h]);
    engineLoopParts(loops[h], holes[h - 1], ghostsWanted ? &removedHoles[h - 1] : nullptr);
  }
  const double kept = addFaceParts(outers, holes, face, pFaceNormal, out);
  if (ghostsWanted) addFaceParts(removedOuters, removedHoles, face, pFaceNormal, ghosts);
  if (outers.empty()) return 0;
  // The result is 0 for nothing kept, 1 for the whole face and 2 for a part. A 10 by 10 face with
  // a 2 by 2 hole has a net area of 96; keeping 96 within 1e-7 gives 1, keeping 48 gives 2. The
  // tolerance scales with the outer loop, so it works for tiny and huge faces.
  return std::fabs(kept - whole) <= 1e-9 * std::max(loopArea(loops[0]), 1e-300) ? 1 : 2;
}

void ZaGiOrthoClipperExImpl::appendShell(ShellOut& to, const ShellOut& from) {
  // The offset has to be read before the points are added below. With 4 points present, a face 3,
  // 0, 1, 2 arrives as 3, 4, 5, 6; counts and their hole signs stay as they are. The source
  // indices need no shift, because they refer to the received shell and not to this one.
  const std::int32_t offset = std::int32_t(to.points.size());
  for (std::size_t i = 0; i < from.faces.size();) {
    const std::int32_t count = from.faces[i];
    to.faces.push_back(count);
    const std::size_t k = std::size_t(count < 0 ? -count : count);
    for (std::size_t j = 1; j <= k; ++j) to.faces.push_back(from.faces[i + j] + offset);
    i += k + 1;
  }
  to.points.insert(to.points.end(), from.points.begin(), from.points.end());
  to.normals.insert(to.normals.end(), from.normals.begin(), from.normals.end());
  to.visibility.insert(to.visibility.end(), from.visibility.begin(), from.visibility.end());
  to.attrs.insert(to.attrs.end(), from.attrs.begin(), from.attrs.end());
  to.faceSources.insert(to.faceSources.end(), from.faceSources.begin(), from.faceSources.end());
  to.edgeSources.insert(to.edgeSources.end(), from.edgeSources.begin(), from.edgeSources.end());
}

int ZaGiOrthoClipperExImpl::clipBatch(FaceSource& source, Batch& batch, bool ghostsWanted, bool& more) {
  FaceLoops face;
  const ZaGeVector3d* pNormal = nullptr;
  std::uint32_t verts = 0, total = 0;
  bool anyIn = false, allWhole = true;
  more = false;
  // The second condition lets a batch take at least one face even if the limit is 0, so the loop
  // over batches makes progress. A face is not split between batches, so the limit may be exceeded
  // by the last one.
  while (total < m_vertsLimit || total == 0) {
    if (!source.next(face, pNormal, verts)) return !anyIn ? 2 : (allWhole ? 1 : 0);
    total += verts;
    // A face too small to have an area is left out without affecting the result. Its source index
    // has already been counted, so later faces keep their own attributes.
    if (face.loops.empty() || face.loops[0].size() < 3) continue;
    const int kept = clipShellFace(face, pNormal, batch.in, batch.ghosts, ghostsWanted);
    anyIn |= kept != 0;
    allWhole &= kept == 1;
    for (std::size_t l = 0; l < face.loops.size(); ++l) batch.received.addLoop(face.loops[l], l > 0, face);
    if (pNormal) batch.received.normals.push_back(*pNormal);
  }
  more = true;
  return !anyIn ? 2 : (allWhole ? 1 : 0);
}

int ZaGiOrthoClipperExImpl::clipFacesInBatches(FaceSource& source, ShellOut& out, ShellOut& ghosts) {
  enum : int { kSplit = 1, kIn = 2, kOut = 4 };
  const bool ghostsWanted = ghostsOn();
  // The copy is taken while the output is still empty, so each batch starts with its settings,
  // such as the vertex arrays and attribute pointers, but without any faces.
  ShellOut empty = out;
  ShellOut held = out;  // the leading batches wholly inside, as received
  int state = 0;
  bool more = true;
  while (more) {
    Batch batch{empty, empty, empty};
    const int result = clipBatch(source, batch, ghostsWanted, more);
    // As long as all batches are wholly inside they are only held back, since the original may
    // turn out to be passed on as it came, which makes this copy unnecessary.
    if (result == 1 && (state == 0 || state == kIn)) {
      state = kIn;
      appendShell(held, batch.received);
      continue;
    }
    // The first batch that is not wholly inside releases the held ones, ahead of its own faces to
    // keep the order. Its bit is then added to the state, which can no longer equal kIn alone, so
    // this happens once.
    if (state == kIn) appendShell(out, held);
    state |= result == 1 ? kIn : result == 2 ? kOut : kSplit;
    // A batch that was kept whole goes on with its received faces rather than the engine's pieces,
    // so its outlines are unchanged.
    appendShell(out, result == 1 ? batch.received : batch.in);
    appendShell(ghosts, batch.ghosts);
  }
  // The caller gets 1 for all inside, 2 for nothing kept and 0 for a mix. Only with 0 are the
  // collected shells used.
  if (state == kIn) return 1;
  if (state == kOut || state == 0) return 2;
  return 0;
}
void ZaGiOrthoClipperExImpl::emitShells(const ShellOut& out, const ShellOut& ghosts, bool withNormals) {
  emitShell(out, withNormals, *m_pDestGeom);
  emitShell(ghosts, withNormals, m_cuttingOutput.destGeometry());
}

void ZaGiOrthoClipperExImpl::emitShell(const ShellOut& out, bool withNormals, ZaGiConveyorGeometry& dest) {
  if (out.faces.empty()) return;
  // The cut faces and edges take the received ones' attributes, cut edges
  // neutral ones; the normals and visibilities are the pieces' own.
  ZaGiShellData taken(0, std::int32_t(out.edgeSources.size()), std::int32_t(out.faceSources.size()));
  // Attributes are gathered face by face in output order, so a received face cut into three pieces
  // has its data copied three times.
  if (out.pFaceData)
    for (std::int32_t f : out.faceSources) taken.putFaceData(out.pFaceData, f);
  if (out.pEdgeData)
    for (std::int64_t e : out.edgeSources)
      e < 0 ? taken.putInvisibleEdgeData(out.pEdgeData) : taken.putEdgeData(out.pEdgeData, std::int32_t(e));
  ZaGiVertexData unusedVertexData;
  ZaGiFaceData faceData;
  ZaGiEdgeData edgeData;
  taken.getData(unusedVertexData, edgeData, faceData);
  // These two calls must follow getData(), which fills both structures, so that the pieces' own
  // normals and visibilities are the ones in effect.
  faceData.setNormals(withNormals ? out.normals.data() : nullptr);
  edgeData.setVisibility(out.visibility.data());
  const bool anyFace = withNormals || faceData.colors() || faceData.trueColors() || faceData.layerIds() ||
                       faceData.selectionMarkers() || faceData.visibility() || faceData.materials() ||
                       faceData.mappers() || faceData.transparency();
  std::vector<ZaGeVector3d> normals;
  std::vector<ZaCmEntityColor> colors;
  std::vector<ZaGePoint3d> mapping;
  // The combined records are split into the separate arrays that shellProc() takes, and only for
  // arrays that were received. They are local, so the pointers set below are good only until this
  // function returns.
  for (const VertexAttrs& a : out.attrs) {
    if (out.vertexArrays & kVxNormals) normals.push_back(a.normal);
    if (out.vertexArrays & kVxColors) colors.push_back(a.color);
    if (out.vertexArrays & kVxMapping) mapping.push_back(a.mapping);
  }
  ZaGiVertexData vertexData;
  vertexData.setOrientationFlag(out.orientation);
  if (!normals.empty()) vertexData.setNormals(normals.data());
  if (!colors.empty()) vertexData.setTrueColors(colors.data());
  if (!mapping.empty()) vertexData.setMappingCoords(mapping.data());
  dest.shellProc(std::int32_t(out.points.size()), out.points.data(), std::int32_t(out.faces.size()),
                         out.faces.data(), &edgeData, anyFace ? &faceData : nullptr,
                         out.vertexArrays ? &vertexData : nullptr);
}

namespace clipexshell_detail {
/// The faces of a received shell, each with the holes that follow it.
class ShellFaces : public ZaGiOrthoClipperExImpl::FaceSource {
 public:
  using Attrs = ZaGiOrthoClipperExImpl::VertexAttrs;
  using AttrsOf = Attrs (*)(const ZaGiVertexData*, std::int32_t);
  std::int32_t numVertices = 0, faceListSize = 0;
  const ZaGePoint3d* vertexList = nullptr;
  const std::int32_t* faceList = nullptr;
  const std::uint8_t* visibility = nullptr;
  const ZaGeVector3d* normals = nullptr;
  const ZaGiVertexData* pVertexData = nullptr;
  AttrsOf attrsOf = nullptr;

  // The face index starts at -1 because next() raises it when it meets an outer loop, so the first
  // face gets 0.
  void restart() override { m_pos = 0, m_face = -1, m_edge = 0; }
  bool next(ZaGiOrthoClipperExImpl::FaceLoops& face, const ZaGeVector3d*& pNormal, std::uint32_t& verts) override {
    face.loops.clear(), face.visibility.clear(), face.attrs.clear(), face.edges.clear();
    verts = 0;
    bool opened = false;
    while (m_pos < faceListSize) {
      const std::int32_t count = faceList[m_pos];
      // The smallest 32-bit integer has no positive counterpart, so it is treated like a count of
      // zero, which ends the list.
      const std::int32_t k = count < 0 ? (count == INT32_MIN ? 0 : -count) : count;
      // The count itself takes one entry, so k must be less than what remains. In the list 3, 0,
      // 1, 2 four entries remain and 3 fits, while a count of 4 would read past the end.
      if (k == 0 || k >= faceListSize - m_pos) {  // a loop past the list's end ends the shell
        m_pos = faceListSize;
        break;
      }
      // A positive count is the start of the next face and stays unread for the next call. In a
      // list with a 4-corner face, a 3-corner hole and another face, the first call takes both
      // loops and stops at position 9.
      if (count > 0 && opened) break;
      if (count > 0) opened = true, ++m_face;
      // Holes that come before any face are read but not kept. Reading them still moves the edge
      // counter, which the edge data of later faces depends on.
      readLoop(k, face, opened);
      verts += std::uint32_t(k);
    }
    pNormal = normals && m_face >= 0 ? normals + m_face : nullptr;
    face.index = m_face;
    // A call that met only such leading holes still returns true with no loops, so the caller
    // skips it instead of taking it for the end of the shell.
    return opened || verts > 0;
  }

 private:
  void readLoop(std::int32_t k, ZaGiOrthoClipperExImpl::FaceLoops& face, bool keep) {
    std::vector<ZaGePoint3d> loop;
    std::vector<std::uint8_t> vis;
    std::vector<Attrs> attrs;
    std::vector<std::int64_t> edges;
    // The edge counter moves with every list entry, also when the vertex index is out of range and
    // skipped below. Otherwise the edges after it would take the visibility and attributes of
    // their neighbours.
    for (std::int32_t j = 1; j <= k; ++j, ++m_edge) {
      const std::int32_t v = faceList[m_pos + j];
      if (v < 0 || v >= numVertices) continue;
      loop.push_back(vertexList[v]);
      vis.push_back(visibility ? visibility[m_edge] : 1);
      attrs.push_back(attrsOf(pVertexData, v));
      edges.push_back(m_edge);
    }
    m_pos += k + 1;
    if (!keep) return;
    face.loops.push_back(std::move(loop)), face.visibility.push_back(std::move(vis));
    face.attrs.push_back(std::move(attrs)), face.edges.push_back(std::move(edges));
  }
  std::int32_t m_pos = 0, m_face = -1;
  std::int64_t m_edge = 0;
};

/// The cells of a received mesh, row by row.
class MeshCells : public ZaGiOrthoClipperExImpl::FaceSource {
 public:
  using AttrsOf = ShellFaces::AttrsOf;
  std::int32_t rows = 0, columns = 0;
  const ZaGePoint3d* vertexList = nullptr;
  const ZaGeVector3d* normals = nullptr;
  const ZaGiVertexData* pVertexData = nullptr;
  AttrsOf attrsOf = nullptr;

  void restart() override { m_cell = 0; }
  bool next(ZaGiOrthoClipperExImpl::FaceLoops& face, const ZaGeVector3d*& pNormal, std::uint32_t& verts) override {
    // The product is formed in 64 bits, since two large 32-bit sizes could overflow. Fewer than
    // two columns would divide by zero below, which meshProc() rules out beforehand.
    if (m_cell >= std::int64_t(rows - 1) * (columns - 1)) return false;
    const std::int32_t r = std::int32_t(m_cell / (columns - 1)), c = std::int32_t(m_cell % (columns - 1));
    const std::int32_t i = r * columns + c;
    // The corners run around the cell rather than row by row, so the loop does not cross itself.
    // With 3 rows and 4 columns, cell 4 is in row 1 and column 1 and has the corners 5, 6, 10 and
    // 9.
    const std::int32_t idx[] = {i, i + 1, i + columns + 1, i + columns};
    face.loops = {{vertexList[idx[0]], vertexList[idx[1]], vertexList[idx[2]], vertexList[idx[3]]}};
    face.visibility = {{1, 1, 1, 1}};
    face.attrs = {{attrsOf(pVertexData, idx[0]), attrsOf(pVertexData, idx[1]), attrsOf(pVertexData, idx[2]),
                   attrsOf(pVertexData, idx[3])}};
    // The mesh's edges: the rows' first, then the columns'.
    const std::int64_t rowEdges = std::int64_t(rows) * (columns - 1);
    // The edges follow the order of the corners: upper row, right column, lower row, left column.
    // For the same cell the rows have 3 * 3 = 9 edges, so the indices are 4, 9 + 4 + 1 = 14, 7 and
    // 9 + 2 + 1 = 12. Neighbouring cells thus name a shared edge by the same index.
    face.edges = {{std::int64_t(r) * (columns - 1) + c, rowEdges + std::int64_t(c + 1) * (rows - 1) + r,
                   std::int64_t(r + 1) * (columns - 1) + c, rowEdges + std::int64_t(c) * (rows - 1) + r}};
    face.index = std::int32_t(m_cell);
    pNormal = normals ? normals + m_cell : nullptr;
    verts = 4;
    ++m_cell;
    return true;
  }

 private:
  std::int64_t m_cell = 0;
};
}  // namespace clipexshell_detail

void ZaGiOrthoClipperExImpl::finishFaces(FaceSource& source, bool withNormals, const ZaGiVertexData* pVertexData,
                                         const Replay& replay, const ZaGiEdgeData* pEdgeData,
                                         const ZaGiFaceData* pFaceData) {
  ShellOut out;
  out.vertexArrays = vertexArrays(pVertexData);
  if (pVertexData) out.orientation = pVertexData->orientationFlag();
  out.pEdgeData = pEdgeData, out.pFaceData = pFaceData;
  // The ghosts are copied only after the settings are complete, so both shells carry the same
  // arrays, orientation and attribute sources.
  ShellOut ghosts = out;
  source.restart();
  const int result = clipFacesInBatches(source, out, ghosts);
  // If nothing was cut, the pieces are discarded and passWhole() gets the replay of the original
  // call instead.
  if (result != 0) return passWhole(result == 1, replay);
  m_flags |= kStatusCrossing;
  emitShells(out, ghosts, withNormals);
}

void ZaGiOrthoClipperExImpl::shellProc(std::int32_t numVertices, const ZaGePoint3d* vertexList,
                                       std::int32_t faceListSize, const std::int32_t* faceList,
                                       const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                       const ZaGiVertexData* pVertexData) {
  if (numVertices <= 0 || !vertexList || faceListSize <= 0 || !faceList) return;
  // The lambda refers to the arguments of this call, so it must not be kept beyond it. It repeats
  // the primitive unchanged wherever it can go on whole.
  const Replay replay = [&](ZaGiConveyorGeometry& g) {
    g.shellProc(numVertices, vertexList, faceListSize, faceList, pEdgeData, pFaceData, pVertexData);
  };
  // A false result means that the primitive needs no cutting, so the faces are not even read.
  if (!mustClip(replay)) return;
  clipexshell_detail::ShellFaces faces;
  faces.numVertices = numVertices, faces.faceListSize = faceListSize;
  faces.vertexList = vertexList, faces.faceList = faceList;
  faces.visibility = pEdgeData ? pEdgeData->visibility() : nullptr;
  faces.normals = pFaceData ? pFaceData->normals() : nullptr;
  faces.pVertexData = pVertexData, faces.attrsOf = &vertexAttrs;
  finishFaces(faces, faces.normals != nullptr, pVertexData, replay, pEdgeData, pFaceData);
}

void ZaGiOrthoClipperExImpl::meshProc(std::int32_t rows, std::int32_t columns, const ZaGePoint3d* vertexList,
                                      const ZaGiEdgeData* pEdgeData, const ZaGiFaceData* pFaceData,
                                      const ZaGiVertexData* pVertexData) {
  if (rows < 2 || columns < 2 || !vertexList) return;
  const Replay replay = [&](ZaGiConveyorGeometry& g) {
    g.meshProc(rows, columns, vertexList, pEdgeData, pFaceData, pVertexData);
  };
  if (!mustClip(replay)) return;
  clipexshell_detail::MeshCells cells;
  cells.rows = rows, cells.columns = columns, cells.vertexList = vertexList;
  cells.normals = pFaceData ? pFaceData->normals() : nullptr;
  cells.pVertexData = pVertexData, cells.attrsOf = &vertexAttrs;
  // Cells are cut as four-sided faces and the pieces go out through emitShells(), so a mesh that
  // is cut arrives as a shell. Its replay calls meshProc(), which keeps an uncut one a mesh.
  finishFaces(cells, cells.normals != nullptr, pVertexData, replay, pEdgeData, pFaceData);
}
