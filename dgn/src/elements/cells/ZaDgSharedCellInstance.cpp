// The shared cell instance's override flags, scales, range and clip
// boundary, and the reference element's accessors over them.
#include <cmath>
#include <cstring>
#include <vector>

#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "gi/clip/GiClipBoundary.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"

namespace {
// Reads and writes what a shared cell instance record holds: override bits, range, transformation
// scales, a clip boundary kept as a linkage and an annotation scale kept as an XAttribute. The
// record's methods do the work, and the reference element's accessors forward to them, its setters
// after asserting write access. The annotation scale and its use flag share one loaded state:
// until a setter fills it the getters go to the XAttribute, and an accepted set rewrites that
// XAttribute.
constexpr std::uint16_t kInstanceClipLinkageId = 0x56DC;
// A stored clip point above this on x or y separates two loops.
constexpr double kInstanceClipLoopSeparator = 1e100;

void zadgAppendClipDoubles(std::vector<std::uint8_t>& out, std::initializer_list<double> values) {
  for (double v : values) {
    std::uint8_t b[8];
    std::memcpy(b, &v, 8);
    out.insert(out.end(), b, b + 8);
  }
}

// Writes the low byte first whatever the host's order, so 0x01020304 becomes 04 03 02 01.
void zadgAppendClipWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

/// The boundary clip linkage's data: plane matrix, origin, the two
/// reserved doubles and word, the point count and the points.
std::vector<std::uint8_t> zadgClipLinkageData(const ZaGeMatrix2d& m, const ZaGePoint3d& origin,
                                          const std::vector<ZaGePoint2d>& points) {
  std::vector<std::uint8_t> out;
  // The nine matrix values take 72 bytes, the next five doubles 40 and the two words 8, so the
  // points begin at byte 120; four points make 120 + 4 * 16 = 184 bytes.
  for (int r = 0; r < 3; ++r) zadgAppendClipDoubles(out, {m[r][0], m[r][1], m[r][2]});
  zadgAppendClipDoubles(out, {origin.x, origin.y, origin.z, 1e300, 1e300});
  zadgAppendClipWord(out, 0);
  zadgAppendClipWord(out, std::uint32_t(points.size()));
  for (const ZaGePoint2d& p : points) zadgAppendClipDoubles(out, {p.x, p.y});
  return out;
}

/// A loop count as the extended boundary holds it: the first as it is,
/// the later ones negated.
void zadgAppendClipLoop(ZaArray<std::int32_t>& counts, std::int32_t n) { counts.append(counts.isEmpty() ? n : -n); }
}  // namespace

// ----- Instance record -----
Dgn8::Error ESharedCellInst::setFlag(std::uint16_t bit, bool on) {
  // Both branches are computed as int, so the cast brings the result back to 16 bits; clearing
  // 0x80 in 0x81 leaves 0x01.
  m_overrideFlags = std::uint16_t(on ? m_overrideFlags | bit : m_overrideFlags & ~bit);
  return Dgn8::Error(eOk);
}

ZaGeExtents3d ESharedCellInst::GetRange() const {
  ZaGeExtents3d range;
  range.set(m_rangeLow, m_rangeHigh);
  return range;
}

void ESharedCellInst::SetRange(const ZaGeExtents3d& range) {
  m_rangeLow = range.minPoint();
  m_rangeHigh = range.maxPoint();
}

// Scales about the coordinate origin, not about the instance's own origin: an instance at (1, 2,
// 0) scaled by 2 moves to (2, 4, 0). Origin, transformation and range have to change together, or
// the stored range no longer fits the placed cell.
Dgn8::Error ESharedCellInst::Scale(double factor, bool) {
  if (factor == 1.0) return Dgn8::Error(eOk);
  const ZaGeMatrix3d scaling = ZaGeMatrix3d::scaling(factor);
  m_origin.set(m_origin.x * factor, m_origin.y * factor, m_origin.z * factor);
  SetTransformation(m_transformation * scaling);
  transformRange(scaling);
  return Dgn8::Error(eOk);
}

void ESharedCellInst::transformRange(const ZaGeMatrix3d& m) {
  ZaGeExtents3d range = GetRange();
  // A range that is not valid extents stays as stored instead of being turned into a seemingly
  // real one.
  if (!range.isValidExtents()) return;
  SetRange(range.transformBy(m));
}

// The length of a transformation column is the scale along that axis; a column (0, 3, 4) gives 5.
Dgn8::Error ESharedCellInst::columnLength(int column, double* length) const {
  if (!length) return Dgn8::Error(eInvalidInput);
  const ZaGeMatrix3d& m = m_transformation;
  *length = ZaGeVector3d(m[0][column], m[1][column], m[2][column]).length();
  return Dgn8::Error(eOk);
}

// Normalizes one axis and stretches it, so its direction, the other two axes and the translation
// stay as they are. The column indexes three axes and must be 0 to 2. A negative length turns the
// axis round, and columnLength then reports its absolute value.
Dgn8::Error ESharedCellInst::setColumnLength(int column, double length) {
  ZaGePoint3d origin;
  ZaGeVector3d axes[3];
  m_transformation.getCoordSystem(origin, axes[0], axes[1], axes[2]);
  axes[column].normalize();
  axes[column] *= length;
  m_transformation.setCoordSystem(origin, axes[0], axes[1], axes[2]);
  return Dgn8::Error(eOk);
}

// Flattens the stored loops into one point list with a count for each loop. With `extended` the
// points and counts go to the extended boundary and boundary.m_Points is left alone; without it
// the points of every loop go to boundary.m_Points and the loop limits are dropped. Returns false
// before touching either boundary when no clip is present.
bool ESharedCellInst::getBoundaryClip(ZaGiClipBoundary& boundary, ZaGiExtendedClipBoundary& extendedBoundary,
                                      bool extended) const {
  ZaDgCellClipBoundary clip;
  zadgReadClipBoundary(*this, clip);
  if (!clip.present) return false;
  boundary.m_vNormal = ZaGeVector3d::kZAxis;
  boundary.m_ptPoint = ZaGePoint3d();
  ZaArray<std::int32_t> counts;
  ZaGePoint2dArray points;
  std::int32_t n = 0;
  for (const ZaGePoint2d& stored : clip.points) {
    ZaGePoint2d p = clip.transformation * stored;
    p.set(p.x + clip.origin.x, p.y + clip.origin.y);
    // A separator ends the running loop and is not kept as a point: four points, a separator and
    // three points give the counts 4 and -3.
    if (p.x > kInstanceClipLoopSeparator || p.y > kInstanceClipLoopSeparator) {
      zadgAppendClipLoop(counts, n);
      n = 0;
      continue;
    }
    // The 2d point is taken at z = 0 through the instance's 3d transformation, and the resulting z
    // is dropped.
    const ZaGePoint3d q = m_transformation * ZaGePoint3d(p.x, p.y, 0.0) + m_origin.asVector();
    points.append(ZaGePoint2d(q.x, q.y));
    ++n;
  }
  // No separator follows the last loop, so it is counted here; with fewer than three points it
  // gets no count.
  if (n > 2) zadgAppendClipLoop(counts, n);
  if (!extended) {
    boundary.m_Points = points;
  } else if (!counts.isEmpty()) {
    extendedBoundary.m_clipBoundaryCounts = counts;
    extendedBoundary.m_clipBoundary = points;
  }
  // The points already carry the instance's transformation and origin, so default matrices go with
  // them.
  boundary.m_xToClipSpace = ZaGeMatrix3d();
  boundary.m_xInverseBlockRefXForm = ZaGeMatrix3d();
  boundary.m_bClippingFront = boundary.m_bClippingBack = boundary.m_bDrawBoundary = false;
  return true;
}

// Undoes the steps of getBoundaryClip in reverse order, so the stored points are relative to the
// instance and follow it when it moves. With an identity transformation, identity boundary matrix
// and origin (10, 0, 0), the point (12, 3) is stored as (2, 3) and read back as (12, 3). The
// transformation and the 2x2 part of the boundary matrix must be invertible.
void ESharedCellInst::setBoundaryClip(const ZaGiClipBoundary& boundary) {
  const ZaGePoint3d& o = m_origin;
  const ZaGePoint3d& b = boundary.m_ptPoint;
  const ZaGeMatrix3d tInv = m_transformation.inverse();
  const ZaGeMatrix3d& x = boundary.m_xInverseBlockRefXForm;
  // The translation column becomes the stored clip origin; it is subtracted from each point below
  // because reading adds it again.
  const ZaGePoint3d plane = tInv * ZaGePoint3d(x[0][3], x[1][3], x[2][3]);
  ZaGeMatrix2d m;
  m[0][0] = x[0][0];
  m[0][1] = x[0][1];
  m[1][0] = x[1][0];
  m[1][1] = x[1][1];
  const ZaGeMatrix2d mInv = m.inverse();
  std::vector<ZaGePoint2d> points;
  points.reserve(boundary.m_Points.length());
  for (const ZaGePoint2d& p : boundary.m_Points) {
    const ZaGePoint3d q = tInv * ZaGePoint3d(p.x - o.x - b.x, p.y - o.y - b.y, -o.z - b.z);
    points.push_back(mInv * ZaGePoint2d(q.x - plane.x, q.y - plane.y));
  }
  // Old clip linkages go first, so that the new one does not end up beside a stale boundary under
  // the same id.
  removeLinkages(kInstanceClipLinkageId, true);
  const std::vector<std::uint8_t> data = zadgClipLinkageData(m, plane, points);
  addLinkage(kInstanceClipLinkageId, data.data(), std::uint32_t(data.size()), true);
}

// True means that a clip was pushed onto the geometry, which must be popped once the cell's
// content is drawn.
bool ESharedCellInst::setBoundaryClip(ZaGiWorldDraw* draw) const {
  ZaGiClipBoundary boundary;
  ZaGiExtendedClipBoundary loops;
  // A boundary without a loop of three points clips nothing.
  if (!getBoundaryClip(boundary, loops, true) || loops.m_clipBoundaryCounts.isEmpty()) return false;
  // The plain boundary gets the first loop too, so that a geometry which
  // leaves the loops aside still clips by the outer one instead of by an
  // empty polygon.
  const std::int32_t first = loops.m_clipBoundaryCounts[0];
  for (std::int32_t i = 0; i < first && i < std::int32_t(loops.m_clipBoundary.length()); ++i)
    boundary.m_Points.append(loops.m_clipBoundary[i]);
  draw->geometry().pushClipBoundary(&boundary, &loops);
  return true;
}

// ----- Annotation scale -----
namespace {
constexpr std::uint32_t kInstanceAnnotationHandler = 0x57020000;
// Bit 7 of the override flags follows the use-annotation-scale flag.
constexpr std::uint16_t kInstanceAnnotationFlagBit = 0x80;
}  // namespace

// The first block of the handler decides: if it is shorter than eight bytes the read fails without
// looking further. On failure `scale` keeps the caller's value.
bool ESharedCellInst::readAnnotationScale(double& scale) const {
  const ZaDgXAttributeSet* set = xAttributeSet();
  if (!set) return false;
  for (const ZaDgXAttributeData& x : set->blocks()) {
    if (x.m_handlerId != kInstanceAnnotationHandler) continue;
    if (x.m_data.length() < 8) return false;
    std::memcpy(&scale, x.m_data.getPtr(), 8);
    return true;
  }
  return false;
}

double ESharedCellInst::getAnnotationScale() const {
  if (m_annotationScaleLoaded) return m_annotationScale;
  double scale = 1.0;
  return readAnnotationScale(scale) ? scale : 1.0;
}

// Until the values are loaded, a readable XAttribute stands for the flag being on;
// saveAnnotationScale keeps to this by storing none when the flag is off.
bool ESharedCellInst::getUseAnnotationScaleFlag() const {
  if (m_annotationScaleLoaded) return m_useAnnotationScale;
  double scale;
  return readAnnotationScale(scale);
}

void ESharedCellInst::setAnnotationScale(double scale) {
  // Written as a negation so that NaN is refused along with zero and negative scales.
  if (!(scale > 0.0)) return;
  m_annotationScale = scale;
  m_annotationScaleLoaded = m_useAnnotationScale = true;
  saveAnnotationScale();
}

void ESharedCellInst::setUseAnnotationScaleFlag(bool on) {
  // The scale must be fetched before the loaded mark is set, since getAnnotationScale would then
  // return the member instead of the stored value.
  if (!m_annotationScaleLoaded) m_annotationScale = getAnnotationScale();
  m_annotationScaleLoaded = true;
  m_useAnnotationScale = on;
  saveAnnotationScale();
}

void ESharedCellInst::saveAnnotationScale() {
  // The old block is removed in either case: turning the flag off must leave none, and a repeated
  // save must not put a second block behind the first, which is the one read.
  if (xAttributeSet()) xAttributeSetForWrite()->removeXAttributeData(kInstanceAnnotationHandler);
  if (!m_useAnnotationScale) return;
  ZaBinaryData payload;
  payload.resize(8);
  std::memcpy(payload.asArrayPtr(), &m_annotationScale, 8);
  xAttributeSetForWrite()->addXAttributeData(ZaDgXAttributeData(kInstanceAnnotationHandler, 0, payload));
}

bool ZaDgSharedCellReference::getUseAnnotationScaleFlag() const {
  if (!instance()->getUseAnnotationScaleFlag()) return false;
  // A definition that cannot be had does not veto the flag; one that is there must allow
  // annotation scaling.
  ZaSmartPtr<ZaDgSharedCellDefinition> def = definitionObject();
  return def.isNull() || def->definition()->getAnnotationScaleAvailbleFlag();
}

void ZaDgSharedCellReference::setUseAnnotationScaleFlag(bool on, double scale) {
  if (on == getUseAnnotationScaleFlag()) return;
  assertWriteEnabled(true, true);
  ESharedCellInst* r = instance();
  if (on) {
    // This call loads the stored scale or 1.0, which stays in force if setAnnotationScale refuses
    // the given one.
    r->setUseAnnotationScaleFlag(true);
    r->setAnnotationScale(scale);
    r->m_overrideFlags |= kInstanceAnnotationFlagBit;
    return;
  }
  // Setting a scale switches the use flag on as a side effect, so the flag has to be cleared after
  // it, not before.
  r->setAnnotationScale(1.0);
  r->setUseAnnotationScaleFlag(false);
  r->m_overrideFlags &= std::uint16_t(~kInstanceAnnotationFlagBit);
}

double ZaDgSharedCellReference::getAnnotationScale() const {
  const double scale = instance()->getAnnotationScale();
  return std::fabs(scale) <= 1e-10 ? 1.0 : scale;
}

// ----- Reference accessors -----
#define ZA_DG_DEFINE_OVERRIDE_SETTER(Name, Call)           \
  void ZaDgSharedCellReference::Name(bool on) {           \
    assertWriteEnabled(true, true);                       \
    instance()->Call;                                     \
  }
ZA_DG_DEFINE_OVERRIDE_SETTER(setLevelOverrideFlag, SetLevelOverridden(on ? 1 : 0))
ZA_DG_DEFINE_OVERRIDE_SETTER(setColorOverrideFlag, SetColorOverridden(on ? 1 : 0))
ZA_DG_DEFINE_OVERRIDE_SETTER(setStyleOverrideFlag, SetLineStyleOverridden(on ? 1 : 0))
ZA_DG_DEFINE_OVERRIDE_SETTER(setWeightOverrideFlag, SetLineWeightOverridden(on ? 1 : 0))
ZA_DG_DEFINE_OVERRIDE_SETTER(setRelativeOverrideFlag, setRelativeOverriden(on))
ZA_DG_DEFINE_OVERRIDE_SETTER(setClassOverrideFlag, setClassOverriden(on))
ZA_DG_DEFINE_OVERRIDE_SETTER(setAssociativePointOverrideFlag, setAssocPntOverriden(on))
#undef ZA_DG_DEFINE_OVERRIDE_SETTER

std::uint16_t ZaDgSharedCellReference::getClassMap() const {
  ZaSmartPtr<ZaDgSharedCellDefinition> def = definitionObject();
  return instance()->GetClassBitMap();
}

bool ZaDgSharedCellReference::getClipBoundary(ZaGiClipBoundary& boundary) const {
  ZaGiExtendedClipBoundary scratch;
  return instance()->getBoundaryClip(boundary, scratch, false);
}

void ZaDgSharedCellReference::setClipBoundary(const ZaGiClipBoundary& boundary) {
  assertWriteEnabled(true, true);
  instance()->setBoundaryClip(boundary);
}

bool ZaDgSharedCellReference::allowToDraw() const {
  const ESharedCellInst* r = instance();
  return r->GetNativeClassBitMap() != 0 && r->isZeroReserved() && !getInvisibleFlag();
}
