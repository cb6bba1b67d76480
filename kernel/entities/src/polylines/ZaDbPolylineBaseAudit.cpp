// Audits of old-style polylines: vertices that must match their owner's
// layer, linetype and colour and a known smoothing type (every such
// polyline), then the 3D polyline's fit type and vertex count.
#include "database/root/ZaAuditInfo.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/polylines/ZaDbPolyFaceMesh.h"
#include "entities/polylines/ZaDbPolygonMesh.h"

namespace ZaDbPolylineBaseAuditDetail {
// Checks old-style polylines and, when the audit asks for fixes, repairs them. The shared routine
// runs the common entity checks, compares the vertices with their owner, tests the smoothing type
// and reports the totals in one go. Polygon meshes need nothing further, while 3D polylines go on
// to checks of their fit flag and vertex count. Errors are printed whether or not fixing is on;
// only the changes depend on it.
ZaString nameOf(const ZaDbEntity* owner, const ZaDbObjectId& id) {
  ZaDbDatabase* db = owner->database();
  return db ? db->symbolNameOf(id) : ZaString();
}

/// One vertex against its owner; the number of mismatches.
int auditVertex(const ZaDbEntity* owner, const ZaDbEntityImpl* ownerImpl, ZaDbEntity* vertex, ZaAuditInfo* audit) {
  // Works on the vertex's record directly, so a repair copies the owner's value field by field.
  // One vertex can add up to three to the count, for layer, linetype and colour.
  auto* r = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(vertex));
  const bool fix = audit->fixErrors();
  int found = 0;
  ZaString value, fixText;
  if (r->m_layerId != ownerImpl->m_layerId) {
    ++found;
    value.format(L"Layer %ls doesn't match to owner", zaDbGetObjectIdName(r->m_layerId).c_str());
    fixText.format(L"Set to default Layer \"%ls\"", nameOf(owner, ownerImpl->m_layerId).c_str());
    audit->printError(vertex, value, L"Should match to owner", fixText);
    if (fix) r->m_layerId = ownerImpl->m_layerId;
  }
  if (r->m_linetypeId != ownerImpl->m_linetypeId) {
    ++found;
    value.format(L"LineType %ls doesn't match to owner", zaDbGetObjectIdName(r->m_linetypeId).c_str());
    fixText.format(L"Set to default LineType \"%ls\"", nameOf(owner, ownerImpl->m_linetypeId).c_str());
    audit->printError(vertex, value, L"Should match to owner", fixText);
    if (fix) r->m_linetypeId = ownerImpl->m_linetypeId;
  }
  if (!(r->m_color == ownerImpl->m_color)) {
    ++found;
    value.format(L"Color %d doesn't match to owner", int(vertex->colorIndex()));
    fixText.format(L"Set to %d", int(owner->colorIndex()));
    audit->printError(vertex, value, L"Should match to owner", fixText);
    if (fix) r->m_color = ownerImpl->m_color;
  }
  return found;
}
}  // namespace ZaDbPolylineBaseAuditDetail

// The smoothing type comes in by reference, so a repair here writes straight into the caller's
// record.
void zaDbPolylineBaseAudit(ZaDbEntity* owner, const ZaEntityContainer& chain, std::int16_t& smoothType,
                           ZaAuditInfo* audit) {
  auto* ownerImpl = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(owner));
  ownerImpl->ZaDbEntityImpl::audit(audit);
  int found = 0;
  // Face records in the chain are passed over; the other entities are held to the owner's
  // properties.
  for (ZaSmartPtr<ZaDbObjectIterator> it = chain.newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbEntity> v = it->entity(); v && !ZaDbFaceRecord::cast(v.get()))
      found += ZaDbPolylineBaseAuditDetail::auditVertex(owner, ownerImpl, v.get(), audit);
  // A value such as 7 is reported and, when fixing, replaced by 0, which stands for no smoothing.
  if (smoothType != 0 && smoothType != 5 && smoothType != 6 && smoothType != 8) {
    ++found;
    ZaString value;
    value.format(L"Curves and smooth surface type (%d)", int(smoothType));
    audit->printError(owner, value, L"Not 0, 5, 6, or 8", L"Set to 0");
    if (audit->fixErrors()) smoothType = 0;
  }
  if (!found) return;
  audit->errorsFound(found);
  if (audit->fixErrors()) audit->errorsFixed(found);
}

void ZaDbPolygonMeshImpl::audit(ZaDbPolygonMesh* mesh, ZaAuditInfo* audit) {
  zaDbPolylineBaseAudit(mesh, *this, m_smoothType, audit);
}

// The shared audit goes first, so the fit check below sees a smoothing type that may already have
// been reset.
void ZaDb3dPolylineImpl::audit(ZaDb3dPolyline* polyline, ZaAuditInfo* audit) {
  zaDbPolylineBaseAudit(polyline, *this, m_smoothType, audit);
  int count = 0;
  bool simple = false, fitted = false;
  ZaGePoint3d first;
  // The walk ends at the second vertex, since two are enough to satisfy the minimum. The simple
  // and fitted flags therefore describe just those leading vertices.
  for (ZaSmartPtr<ZaDbObjectIterator> it = newIterator(); !it->done() && count < 2; it->step()) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v = ZaDb3dPolylineVertex::cast(it->entity().get());
    if (!v) continue;
    if (count++ == 0) first = v->position();
    (v->vertexType() == ZaDb::k3dSimpleVertex ? simple : fitted) = true;
  }
  // The spline flag contradicts a chain whose inspected vertices are all simple, so the repair
  // clears the flag and the smoothing type together.
  if (simple && !fitted && (m_polyFlags & kSplineFit)) {
    audit->errorsFound(1);
    audit->printError(polyline, L"Fit type", L"Invalid", L"Set to k3dSimplePoly");
    if (audit->fixErrors()) {
      m_polyFlags = std::int16_t(m_polyFlags & ~kSplineFit);
      m_smoothType = 0;
    }
  }
  if (count >= 2) return;
  ZaString value, validation, fix;
  value.format(L"Has only %d vertices", count);
  validation.format(L"Not >= %d", 2);
  fix.format(L"%d vertices added", 2 - count);
  audit->errorsFound(1);
  audit->printError(polyline, value, validation, fix);
  if (!audit->fixErrors()) return;
  // With one vertex present, a single copy is added at its position; with none, two are added at
  // the default point.
  for (int i = count; i < 2; ++i) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v(new ZaDb3dPolylineVertex(count == 1 ? first : ZaGePoint3d()), kZaRxObjAttach);
    // New vertices take the owner's properties, as otherwise the next audit would report them as
    // mismatches.
    v->setPropertiesFrom(polyline, false);
    polyline->appendVertex(v.get());
  }
  // The short chain was counted as one error, so one fix is recorded however many vertices were
  // added.
  audit->errorsFixed(1);
}
