// The hatch's audit: associativity, pattern definition, loops and repeated
// polyline vertices, reported and, when the audit fixes, repaired or the
// hatch erased.
#include "database/root/ZaAuditInfo.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchImpl.h"

namespace ZaDbHatchAuditDetail {
/// Reports one finding; true when it is to be fixed (counted as fixed).
bool report(ZaAuditInfo* info, const ZaDbObject* object, const ZaString& value, const ZaString& validation,
            const ZaString& fix) {
  info->errorsFound(1);
  info->printError(object, value, validation, fix);
  if (!info->fixErrors()) return false;
  info->errorsFixed(1);
  return true;
}

/// Why the source `id` cannot be the boundary of `hatch`, or empty.
ZaString badSource(const ZaDbObject* hatch, const ZaDbObjectId& id) {
  ZaString text;
  ZaSmartPtr<ZaDbObject> source;
  if (id.openObject(source, ZaDb::kForRead, false) != eOk || !source) {
    text.format(L"Associative entity %ls", zaDbGetObjectIdName(id).c_str());
  } else if (source->isA() == ZaDbHatch::desc()) {
    text.format(L"Associative entity %ls is Hatch", zaDbGetObjectName(source.get()).c_str());
  } else if (!source->getPersistentReactors().contains(hatch->objectId())) {
    text.format(L"Associative entity %ls missing Hatch as reactor", zaDbGetObjectName(source.get()).c_str());
  }
  return text;
}

/// Of each run of equal successive vertices only the last stays, with its
/// bulge; true when there was such a run.
bool dropRepeatedVertices(ZaGeSegmentChain2d& chain, bool fix) {
  ZaGePoint2dArray& v = chain.vertices();
  ZaGeDoubleArray& b = chain.bulges();
  bool found = false;
  for (unsigned i = 0; i + 1 < v.length();) {
    if (!v[i].isEqualTo(v[i + 1])) {
      ++i;
      continue;
    }
    found = true;
    if (!fix) return true;
    v.removeAt(i);
    if (i < b.length()) b.removeAt(i);
  }
  return found;
}
}  // namespace ZaDbHatchAuditDetail

using namespace ZaDbHatchAuditDetail;

void ZaDbHatchImpl::audit(ZaAuditInfo* info) {
  ZaDbEntityImpl::audit(info);
  auto* object = static_cast<ZaDbObject*>(getObject());
  if (m_associative) auditSources(object, info);
  if (!m_solidFill && m_patternLines.isEmpty()) {
    if (report(info, object, L"No Hatch pattern definition", L"Invalid", L"Removed") && object->isDBRO())
      object->erase();
    return;
  }
  if (m_loops.isEmpty()) {
    if (report(info, object, L"No Closed Hatch Boundary Loops", L"Invalid", L"Removed") && object->isDBRO())
      object->erase();
    return;
  }
  for (Loop& loop : m_loops) {
    if (!loop.chain() || !dropRepeatedVertices(*loop.chain(), false)) continue;
    if (report(info, object, L"Hatch has invalid boundary data", L"Polyline Hatch boundary has duplicated vertices",
               L"Removed"))
      dropRepeatedVertices(*loop.chain(), true);
  }
}

void ZaDbHatchImpl::auditSources(ZaDbObject* object, ZaAuditInfo* info) {
  bool any = false;
  for (Loop& loop : m_loops) {
    for (unsigned i = 0; i < loop.m_sourceIds.length();) {
      const ZaString bad = badSource(object, loop.m_sourceIds[i]);
      if (!bad.isEmpty() && report(info, object, bad, L"Invalid", L"Associativity removed")) {
        loop.m_sourceIds.removeAt(i);
        continue;
      }
      ++i;
    }
    any = any || !loop.m_sourceIds.isEmpty();
  }
  if (!any && report(info, object, L"Associative flag is true but associative entities are missing", L"Invalid",
                     L"Set to False"))
    m_associative = false;
}
