// Audits of the ellipse and the lightweight polyline records.
#include <cmath>

#include "database/root/ZaAuditInfo.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"

namespace {
/// Reports one finding; true when it is to be fixed (counted as fixed).
bool zaEntAuditReport(ZaAuditInfo* audit, const ZaDbObject* object, const ZaString& value,
                      const ZaString& validation, const ZaString& fix) {
  // The finding is counted and printed even when fixing is off. On true the fix is already
  // counted, so the caller has to carry it out.
  audit->errorsFound(1);
  audit->printError(object, value, validation, fix);
  if (!audit->fixErrors()) return false;
  audit->errorsFixed(1);
  return true;
}
}  // namespace

void ZaDbEllipseImpl::audit(ZaDbObject* object, ZaAuditInfo* audit) {
  if (m_arc->majorRadius() == 0.0) {
    // Erasing applies to a database-resident object only. The return below it ends the audit
    // whether or not the object was erased, so the ratio and angle checks never see a zero major
    // radius.
    if (zaEntAuditReport(audit, object, L"Zero radius is invalid", L"Not >0", L"Removed") && object->isDBRO())
      object->erase();
    return;
  }
  const double r = ratio();
  if (r > ZaDbEllipse::kRatioMax || r < ZaDbEllipse::kRatioMin) {
    // A ratio of 2.5 becomes 1; with a major radius of 10 the minor radius is then set to 10. The
    // literals here and in the message must stay in step with kRatioMin and kRatioMax, which the
    // test uses.
    const double fixed = r > 1 ? 1.0 : 1e-6;
    ZaString value, validation, fix;
    value.format(L"Ratio %lf", r);
    validation.format(L"Not %g..%g", 1e-6, 1.0);
    fix.format(L"Set to %g", fixed);
    if (zaEntAuditReport(audit, object, value, validation, fix)) m_arc->setMinorRadius(m_arc->majorRadius() * fixed);
  }
  // Compares the raw angles, so a full ellipse from 0 to 2 pi passes.
  if (std::fabs(m_arc->endAng() - m_arc->startAng()) < 1e-6) {
    ZaString value;
    value.format(L"Start angle (%lf) and end angle are equal (degenerate geometry)", m_arc->startAng());
    if (zaEntAuditReport(audit, object, value, L"Invalid", L"Removed") && object->isDBRO()) object->erase();
  }
}

void ZaDbEllipseImpl::audit(ZaAuditInfo* info) {
  ZaDbCurveImpl::audit(info);
  // Findings are reported against the owning object, so a record without one gets the base audit
  // alone.
  if (ZaRxObject* self = getObject()) audit(static_cast<ZaDbObject*>(self), info);
}

void ZaDbPolylineImpl::audit(ZaAuditInfo* info) {
  ZaDbCurveImpl::audit(info);
  if (ZaRxObject* self = getObject()) audit(static_cast<const ZaDbObject*>(self), info);
}

void ZaDbPolylineImpl::audit(const ZaDbObject* object, ZaAuditInfo* audit) {
  unsigned n = numVerts();
  if (n < 2) {
    ZaString value, validation, fix;
    value.format(L"Has only %d vertices", int(n));
    validation.format(L"Not >= %d", 2);
    fix.format(L"%d vertices added", int(2 - n));
    if (zaEntAuditReport(audit, object, value, validation, fix)) adjustVertices();
    // Count again, since the comparisons below must use the number of vertices after the repair.
    n = numVerts();
  }
  auto cut = [&](std::size_t length, const wchar_t* counted, const wchar_t* what, auto& array) {
    // Shorter arrays are accepted. With 4 vertices and 6 bulges the last two bulges are cut off.
    if (length <= n) return;
    ZaString value, validation, fix;
    value.format(L"Has %d vertices, but %d %ls", int(n), int(length), counted);
    validation.format(L"num %ls > num vertices", what);
    fix.format(L"Set num %ls to num vertices", what);
    if (zaEntAuditReport(audit, object, value, validation, fix)) array.resize(n);
  };
  cut(m_bulges.size(), L"bulges", L"bulges", m_bulges);
  cut(m_widths.size(), L"widths", L"widths", m_widths);
  cut(m_ids.size(), L"vertex identifiers", L"identifiers", m_ids);
}
