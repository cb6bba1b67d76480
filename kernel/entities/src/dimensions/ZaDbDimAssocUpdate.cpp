// Keeping an associative dimension on its geometry: each filled slot's
// point reference is evaluated and the dimension point of that slot moves
// to the result before the block is rebuilt.
#include <cmath>
#include <functional>
#include <optional>

#include "entities/dimensions/ZaDbDimAssoc.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"

namespace ZaDbDimAssocUpdateDetail {
bool finite(const ZaGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

/// The dimension's field that slot `slot` references, for the kinds whose
/// slot points are not kept per annotation scale; null when it has none.
ZaGePoint3d* plainSlotPoint(ZaDbDimensionImpl* impl, int slot) {
  if (auto* a = dynamic_cast<ZaDbAlignedDimensionImpl*>(impl)) return slot == 0 ? &a->m_xLine1 : slot == 1 ? &a->m_xLine2 : nullptr;
  if (auto* a = dynamic_cast<ZaDb3PointAngularDimensionImpl*>(impl)) {
    ZaGePoint3d* points[] = {&a->m_xLine1, &a->m_xLine2, &a->m_center};
    return slot < 3 ? points[slot] : nullptr;
  }
  if (auto* a = dynamic_cast<ZaDbArcDimensionImpl*>(impl)) {
    ZaGePoint3d* points[] = {&a->m_xLine1, &a->m_xLine2, &a->m_center};
    return slot < 3 ? points[slot] : nullptr;
  }
  if (auto* a = dynamic_cast<ZaDb2LineAngularDimensionImpl*>(impl)) {
    ZaGePoint3d* points[] = {&a->m_xLine1Start, &a->m_xLine1End, &a->m_xLine2Start, &a->m_defPoint};
    return points[slot];
  }
  return nullptr;
}

/// A point of a kind that keeps it per annotation scale (chord points,
/// the ordinate's origin) or as the base definition point (a centre).
struct ScalePoint {
  ZaGePoint3d current;
  std::function<void(const ZaGePoint3d&)> set;
};

template <class Dim>
std::optional<ScalePoint> chordOrCentre(Dim* d, int slot) {
  if (slot == 0) return ScalePoint{d->chordPoint(), [d](const ZaGePoint3d& p) { d->setChordPoint(p); }};
  if (slot == 1) return ScalePoint{d->kindImpl()->m_defPoint, [d](const ZaGePoint3d& p) { d->kindImpl()->m_defPoint = p; }};
  return std::nullopt;
}

std::optional<ScalePoint> scalePoint(ZaDbDimension* dim, int slot) {
  if (ZaDbDiametricDimension* d = ZaDbDiametricDimension::cast(dim).get()) {
    if (slot == 0) return ScalePoint{d->chordPoint(), [d](const ZaGePoint3d& p) { d->setChordPoint(p); }};
    if (slot == 1) return ScalePoint{d->farChordPoint(), [d](const ZaGePoint3d& p) { d->setFarChordPoint(p); }};
    return std::nullopt;
  }
  if (ZaDbRadialDimension* d = ZaDbRadialDimension::cast(dim).get()) return chordOrCentre(d, slot);
  if (ZaDbRadialDimensionLarge* d = ZaDbRadialDimensionLarge::cast(dim).get()) return chordOrCentre(d, slot);
  if (ZaDbOrdinateDimension* d = ZaDbOrdinateDimension::cast(dim).get()) {
    if (slot == 0) return ScalePoint{d->origin(), [d](const ZaGePoint3d& p) { d->setOrigin(p); }};
    if (slot == 1)
      return ScalePoint{d->kindImpl()->m_definingPoint, [d](const ZaGePoint3d& p) { d->kindImpl()->m_definingPoint = p; }};
  }
  return std::nullopt;
}

bool samePoint(const ZaGePoint3d& a, const ZaGePoint3d& b) { return a.isEqualTo(b, ZaGeTol(1e-12, 1e-12)); }

/// Moves the point of `slot` to `p` when it is not there yet; true when
/// the dimension changed.
bool movePoint(ZaDbDimension* dim, int slot, const ZaGePoint3d& p) {
  if (ZaGePoint3d* field = plainSlotPoint(dim->dimImpl(), slot)) {
    if (samePoint(*field, p)) return false;
    dim->assertWriteEnabled();
    *field = p;
    return true;
  }
  const std::optional<ScalePoint> point = scalePoint(dim, slot);
  if (!point || samePoint(point->current, p)) return false;
  dim->assertWriteEnabled();
  point->set(p);
  return true;
}
}  // namespace ZaDbDimAssocUpdateDetail

bool ZaDbDimAssoc::followGeometry(ZaDbDimension* dim) {
  bool moved = false;
  for (int slot = 0; slot < 4; ++slot) {
    ZaDbOsnapPointRefPtr ref = assocImpl()->m_refs[slot];
    ZaGePoint3d p(std::nan(""), 0, 0);
    if (!ref || ref->evalPoint(p) != eOk || !ZaDbDimAssocUpdateDetail::finite(p)) continue;
    moved |= ZaDbDimAssocUpdateDetail::movePoint(dim, slot, p);
  }
  return moved;
}
