// The transform node: registration, classification of its matrix, linking
// and the point, vector and face-list helpers of its geometry calls.
#include <cmath>

#include "gi/nodes/GiXformImpl.h"
#include "GiFaceList.h"
#include "runtime/rx/ZaError.h"
#include "geometry/arcs/ZaGeCircArc3d.h"

namespace {
// Stores a matrix, sorts it into a kind and provides the helpers that apply it to points, vectors,
// faces and blocks. setTransform is the entry: it tests for identity and translation, leaves the
// rest to classifyAxes and relinks when the route through the node changes. optionalGeometry then
// answers with nothing, the translation optimizer or this object. The flags m_perspective,
// m_diagonal and m_mirror belong to the current matrix and steer the helpers, whose results sit in
// member buffers that are reused by later calls.
ZaRxObjectPtr zaGiXformCreate() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiXformImpl, ZaGiXform>::createObject().detach(), kZaRxObjAttach);
}
// The reference given up by detach is taken over through kZaRxObjAttach, so the count is neither
// raised nor lost on the way.
ZaRxObjectPtr zaGiTranslationXformCreate() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiTranslationXformImpl, ZaGiTranslationXform>::createObject().detach(),
                       kZaRxObjAttach);
}

// Neighbouring doubles near 1 lie about 2e-16 apart, so against 1 this amounts to exact equality.
// It gives leeway only near zero: 1e-26 counts as 0, while 1e-20 does not.
constexpr double kZaGiXformEps = 1e-25;

bool zaGiXformDiffers(double a, double b) { return std::fabs(a - b) > kZaGiXformEps; }

// Looks at the upper 3 by 3 part alone; the translation column and the bottom row are tested
// separately by setTransform.
bool zaGiXformLinearIsIdentity(const ZaGeMatrix3d& m) {
  for (unsigned r = 0; r < 3; ++r)
    for (unsigned c = 0; c < 3; ++c)
      if (zaGiXformDiffers(m[r][c], r == c ? 1.0 : 0.0)) return false;
  return true;
}

// An affine matrix has the bottom row 0 0 0 1. Anything else makes the divisor depend on the point
// or differ from 1.
bool zaGiXformBottomRowDiffers(const ZaGeMatrix3d& m) {
  return zaGiXformDiffers(m[3][0], 0) || zaGiXformDiffers(m[3][1], 0) || zaGiXformDiffers(m[3][2], 0) ||
         zaGiXformDiffers(m[3][3], 1);
}

// Compares components, not angles, so both vectors must already have unit length.
bool zaGiXformParallelCoDir(const ZaGeVector3d& a, const ZaGeVector3d& b, const ZaGeTol& tol) {
  return a.isEqualTo(b, tol) || a.isEqualTo(-b, tol);
}

// For unit vectors the dot product is the cosine of the angle, so tol limits how far that may be
// from a right angle.
bool zaGiXformPerpendicular(const ZaGeVector3d& a, const ZaGeVector3d& b, double tol) {
  return std::fabs(a.dotProduct(b)) <= tol;
}

// The kind of a matrix from the images of the unit axes (steps of the
// classification after the identity and translation tests).
ZaGiXformImpl::Kind zaGiXformAxesKind(ZaGeVector3d axes[3], double& scale) {
  double s[3] = {1.0, 1.0, 1.0};
  // Axes of practically no length are ruled out first, since the normalizing below divides by the
  // length.
  for (int i = 0; i < 3; ++i)
    if (axes[i].lengthSqrd() <= kZaGiXformEps * kZaGiXformEps) return ZaGiXformImpl::kDegenerate;
  bool allUnit = true;
  for (int i = 0; i < 3; ++i) {
    const double lsq = axes[i].lengthSqrd();
    // An axis of exactly unit length is left alone, which saves a division and keeps its
    // components free of rounding.
    if (lsq == 1.0) continue;
    s[i] = std::sqrt(lsq);
    axes[i] /= s[i];
    allUnit = false;
  }
  const ZaGeTol& tol = ZaGiXformImpl::tol();
  // Two axes along one line flatten space, so the matrix has no volume left, whatever its scale.
  if (zaGiXformParallelCoDir(axes[0], axes[1], tol) || zaGiXformParallelCoDir(axes[1], axes[2], tol) ||
      zaGiXformParallelCoDir(axes[2], axes[0], tol))
    return ZaGiXformImpl::kDegenerate;
  if (!zaGiXformPerpendicular(axes[1], axes[0], 1e-14) || !zaGiXformPerpendicular(axes[1], axes[2], 1e-14))
    return ZaGiXformImpl::kSkew;
  // The scale is written only from here on. The earlier returns leave the caller's old value, so
  // it has meaning only together with kSimilarity.
  scale = 1.0;
  if (allUnit) return ZaGiXformImpl::kSimilarity;
  const double largest = std::max({s[0], s[1], s[2]});
  // Lengths 2, 2, 2 go on with a scale of 2, while 2, 2, 3 end here as non-uniform with the scale
  // left at 1.
  if (std::fabs(s[0] - s[1]) > 1e-10 || std::fabs(s[0] - s[2]) > 1e-10) return ZaGiXformImpl::kNonUniform;
  scale = largest;
  if (largest >= 1.0) return ZaGiXformImpl::kSimilarity;
  const bool orthogonal = zaGiXformPerpendicular(axes[0], axes[1], 1e-10) &&
                          zaGiXformPerpendicular(axes[1], axes[2], 1e-10) &&
                          zaGiXformPerpendicular(axes[2], axes[0], 1e-10);
  return orthogonal ? ZaGiXformImpl::kSimilarity : ZaGiXformImpl::kNonUniform;
}
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaGiXform, ZaGiConveyorNode, L"ZaGiXform", zaGiXformCreate)
ZA_NO_CONS_DEFINE_MEMBERS(ZaGiXformOptimizer, ZaGiConveyorNode)
ZA_DEFINE_MEMBERS_EX(ZaGiTranslationXform, ZaGiXformOptimizer, L"ZaGiTranslationXform", zaGiTranslationXformCreate)

ZaGeTol ZaGiXformImpl::g_tol(kZaGiXformEps);

ZaGiXformImpl::ZaGiXformImpl() = default;
ZaGiXformImpl::~ZaGiXformImpl() = default;

// The kind decides who receives the geometry, so each branch settles m_kind before relink compares
// it with the state before the call.
void ZaGiXformImpl::setTransform(const ZaGeMatrix3d& xfm) {
  m_xfm = xfm;
  // These must be read before any branch changes m_kind, or relink would compare the new kind with
  // itself.
  const bool wasIdentity = m_kind == kIdentity, wasOptimized = m_kind > kDegenerate;
  m_diagonal = m_perspective = false;
  if (!zaGiXformLinearIsIdentity(xfm)) {
    m_perspective = zaGiXformBottomRowDiffers(xfm);
    classifyAxes();
  } else if (zaGiXformBottomRowDiffers(xfm)) {
    // The upper part is an identity here, but the bottom row still changes points, so neither the
    // identity nor the translation route may be taken.
    m_perspective = true;
    classifyAxes();
  } else if (zaGiXformDiffers(xfm[0][3], 0) || zaGiXformDiffers(xfm[1][3], 0) || zaGiXformDiffers(xfm[2][3], 0)) {
    takeTranslationPath();
  } else {
    m_mirror = false;
    m_kind = kIdentity;
  }
  relink(wasIdentity, wasOptimized);
}

void ZaGiXformImpl::classifyAxes() {
  // A negative determinant means that the matrix turns right-handed into left-handed, as
  // diag(-1,1,1) does with -1. Face loops then have to be reversed.
  m_mirror = m_xfm.det() < 0.0;
  ZaGePoint3d origin;
  ZaGeVector3d axes[3];
  m_xfm.getCoordSystem(origin, axes[0], axes[1], axes[2]);
  m_kind = zaGiXformAxesKind(axes, m_scale);
  // Lets xformPoints multiply each coordinate by a single entry instead of three.
  m_diagonal = m_kind == kSimilarity && std::fabs(m_xfm[0][1]) <= 1e-10 && std::fabs(m_xfm[0][2]) <= 1e-10 &&
               std::fabs(m_xfm[1][2]) <= 1e-10;
}

void ZaGiXformImpl::takeTranslationPath() {
  m_mirror = false;
  // An optimizer left from an earlier translation is reused; a new one is made only when there is
  // none of this sort.
  if (m_pOptimizer.isNull() || m_optimizerKind != kTranslation) {
    ZaSmartPtr<ZaGiTranslationXform> created = ZaGiTranslationXform::createObject();
    if (created.isNull()) throw ZaError(eNotInitializedYet);
    m_pOptimizer = ZaGiXformOptimizer::cast(created.get());
    if (m_pOptimizer.isNull()) throw ZaError(eNotThatKindOfClass);
  }
  m_optimizerKind = m_kind = kTranslation;
  // Runs for a reused optimizer as well, not just for a new one, because the matrix has changed in
  // both cases.
  m_pOptimizer->sync(this);
}

// Relinking is needed only when the answer of optionalGeometry changes. Going from scale 2 to
// scale 3 keeps this object in the chain, so nothing is relinked.
void ZaGiXformImpl::relink(bool wasIdentity, bool wasOptimized) {
  if (wasIdentity != (m_kind == kIdentity) || wasOptimized != (m_kind > kDegenerate)) updateLink();
}

// Null stands for an identity, where the node has nothing to add. A translation is left to the
// optimizer, and the other kinds come to this object.
ZaGiConveyorGeometry* ZaGiXformImpl::optionalGeometry() {
  if (m_kind == kIdentity) return nullptr;
  if (m_kind == kTranslation) return m_pOptimizer->redirectionGeometry();
  return this;
}

// Only the axes are compared, within tol, so an identity passes too and the size of the shift does
// not matter.
bool ZaGiXformImpl::isTranslationOnly(const ZaGeMatrix3d& m, const ZaGeTol& tol) {
  return m.getCsXAxis().isEqualTo(ZaGeVector3d(1, 0, 0), tol) && m.getCsYAxis().isEqualTo(ZaGeVector3d(0, 1, 0), tol) &&
         m.getCsZAxis().isEqualTo(ZaGeVector3d(0, 0, 1), tol);
}

const ZaGePoint3d* ZaGiXformImpl::xformPoints(std::uint32_t n, const ZaGePoint3d* points) {
  // The buffer grows but never shrinks, so it may hold old points beyond n. Callers must go by
  // their own count.
  if (m_points.size() < n) m_points.resize(n);
  const ZaGeMatrix3d& m = m_xfm;
  for (std::uint32_t i = 0; i < n; ++i) {
    const ZaGePoint3d& p = points[i];
    // Perspective is tested first because such a matrix can also be marked diagonal, and the
    // shorter formulas leave out the bottom row.
    if (m_perspective) m_points[i].setToProduct(m, p);
    else if (m_diagonal) m_points[i].set(m[0][0] * p.x + m[0][3], m[1][1] * p.y + m[1][3], m[2][2] * p.z + m[2][3]);
    else m_points[i].set(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                         m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                         m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]);
  }
  return m_points.empty() ? nullptr : m_points.data();
}

// The z values are cleared after the transform, as the matrix may bring the original z into x and
// y.
const ZaGePoint3d* ZaGiXformImpl::xformPointsAs2d(std::uint32_t n, const ZaGePoint3d* points) {
  xformPoints(n, points);
  for (std::uint32_t i = 0; i < n; ++i) m_points[i].z = 0.0;
  return m_points.empty() ? nullptr : m_points.data();
}

// Uses the upper 3 by 3 part alone, so a translation does not touch vectors. Lengths change with
// the matrix's scale.
ZaGeVector3d ZaGiXformImpl::linear(const ZaGeVector3d& v) const {
  const ZaGeMatrix3d& m = m_xfm;
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// The result points to m_extrusion and lasts until the next call. An extrusion that the matrix
// shrinks to nothing is reported as null.
const ZaGeVector3d* ZaGiXformImpl::xformExtrusion(const ZaGeVector3d* pExtrusion) {
  if (!pExtrusion) return nullptr;
  m_extrusion = linear(*pExtrusion);
  return m_extrusion.isZeroLength(ZaGeContext::gZeroTol) ? nullptr : &m_extrusion;
}

const ZaGeVector3d* ZaGiXformImpl::xformNormal(const ZaGeVector3d* pNormal) {
  if (!pNormal) return nullptr;
  m_normal = linear(*pNormal);
  const double lsq = m_normal.lengthSqrd();
  // A zero vector has no direction to normalize, and the division below would give NaN, so the
  // normal is reported as absent.
  if (lsq == 0.0) return nullptr;
  if (lsq != 1.0) m_normal /= std::sqrt(lsq);
  return &m_normal;
}

// The caller names the buffer, so two lists can be alive at once if they use different ones. The
// output is not normalized.
const ZaGeVector3d* ZaGiXformImpl::xformVectors(std::vector<ZaGeVector3d>& buffer, std::uint32_t n,
                                                const ZaGeVector3d* vectors) {
  if (!vectors) return nullptr;
  if (buffer.size() < n) buffer.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) buffer[i] = linear(vectors[i]);
  return buffer.data();
}

// Fills m_vectors1 and a member copy of the record, so the caller's const data stays as it was.
const ZaGiFaceData* ZaGiXformImpl::xformFaceData(const ZaGiFaceData* pFaceData, std::uint32_t numFaces) {
  if (!pFaceData || !pFaceData->normals()) return pFaceData;
  m_faceData = *pFaceData;
  m_faceData.setNormals(xformVectors(m_vectors1, numFaces, pFaceData->normals()));
  return &m_faceData;
}

// Reverses each loop but keeps its first vertex and its count, sign included: {4, 10, 11, 12, 13}
// becomes {4, 10, 13, 12, 11}. On return faceList points into m_faceList, and the caller's array
// is unchanged.
void ZaGiXformImpl::reverseFaceList(std::int32_t faceListSize, const std::int32_t*& faceList) {
  m_faceList.assign(std::size_t(faceListSize), 0);
  for (std::int32_t i = 0; i < faceListSize;) {
    const std::int32_t count = faceList[i];
    // A loop that claims more entries than the list has left is refused before its indices are
    // read.
    if (zagiFaceListLoopSize(count) > faceListSize - i - 1) throw ZaError(eInvalidIndex);
    const std::int32_t k = std::int32_t(zagiFaceListLoopSize(count));
    m_faceList[std::size_t(i)] = count;
    if (k >= 1) m_faceList[std::size_t(i) + 1] = faceList[i + 1];
    for (std::int32_t j = 1; j < k; ++j) m_faceList[std::size_t(i + 1 + j)] = faceList[i + 1 + k - j];
    i += k + 1;
  }
  faceList = m_faceList.data();
}

// Edge j runs from vertex j to the next, so with the first vertex kept the edges come in fully
// reversed order: 0, 1, 2, 3 become 3, 2, 1, 0. Only the counts in faceList are read, so the
// reversed list serves as well.
void ZaGiXformImpl::reverseEdgeData(std::int32_t faceListSize, const std::int32_t* faceList,
                                    const ZaGiEdgeData*& pEdgeData) {
  if (faceListSize == 0 || !pEdgeData) return;
  const std::uint8_t* visibility = pEdgeData->visibility();
  const std::int64_t* markers = pEdgeData->selectionMarkers();
  // Each loop spends one entry on its count, so a list of 8 with two triangles has 6 edges, and
  // size minus one is always room enough.
  m_edgeVisibility.assign(std::size_t(faceListSize - 1), 0);
  m_edgeMarkers.assign(markers ? std::size_t(faceListSize - 1) : 0u, -1);
  std::size_t first = 0;
  for (std::int32_t i = 0; i < faceListSize;) {
    const std::int64_t loop = zagiFaceListLoopSize(faceList[i]);
    if (loop > faceListSize - i - 1) throw ZaError(eInvalidIndex);
    const std::size_t k = std::size_t(loop);
    if (first + k > m_edgeVisibility.size()) throw ZaError(eInvalidIndex);
    for (std::size_t j = 0; j < k; ++j) {
      if (visibility) m_edgeVisibility[first + j] = visibility[first + k - 1 - j];
      if (markers) m_edgeMarkers[first + j] = markers[first + k - 1 - j];
    }
    first += k;
    i += std::int32_t(k) + 1;
  }
  m_edgeData = ZaGiEdgeData();
  if (visibility) m_edgeData.setVisibility(m_edgeVisibility.data());
  if (markers) m_edgeData.setSelectionMarkers(m_edgeMarkers.data());
  pEdgeData = &m_edgeData;
}

// The box mark is set only when all sides still follow the coordinate axes. A quarter turn about Z
// keeps it, while a turn by 45 degrees does not; zero sides count as aligned.
ZaGeBoundBlock3d ZaGiXformImpl::xformBoundBlock(const ZaGeBoundBlock3d& block) const {
  ZaGePoint3d base;
  ZaGeVector3d dir[3];
  block.get(base, dir[0], dir[1], dir[2]);
  bool axisAligned = true;
  for (ZaGeVector3d& d : dir) {
    d = linear(d);
    const bool aligned = d.isZeroLength() || d.isParallelTo(ZaGeVector3d(1, 0, 0)) ||
                         d.isParallelTo(ZaGeVector3d(0, 1, 0)) || d.isParallelTo(ZaGeVector3d(0, 0, 1));
    axisAligned = axisAligned && aligned;
  }
  ZaGeBoundBlock3d result(m_xfm * base, dir[0], dir[1], dir[2]);
  if (axisAligned) result.setToBox(true);
  return result;
}

// Created on first use and then kept, so repeated curves need no new allocation. All callers share
// the one object, and its content lasts only until the next one sets it.
ZaGeCircArc3d& ZaGiXformImpl::tmpCircArc3d() {
  if (!m_pTmpCircArc3d) m_pTmpCircArc3d = std::make_unique<ZaGeCircArc3d>();
  return *m_pTmpCircArc3d;
}

ZaGeEllipArc3d& ZaGiXformImpl::tmpEllipArc3d() {
  if (!m_pTmpEllipArc3d) m_pTmpEllipArc3d = std::make_unique<ZaGeEllipArc3d>();
  return *m_pTmpEllipArc3d;
}

ZaGeNurbCurve3d& ZaGiXformImpl::tmpNurbCurve3d() {
  if (!m_pTmpNurbCurve3d) m_pTmpNurbCurve3d = std::make_unique<ZaGeNurbCurve3d>();
  return *m_pTmpNurbCurve3d;
}
