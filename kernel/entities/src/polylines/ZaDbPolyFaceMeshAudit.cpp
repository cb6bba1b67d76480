// The polyface mesh's own audit: face records against the vertices before
// them, a mesh without faces, and the stored counts.
#include "database/root/ZaAuditInfo.h"
#include "entities/polylines/ZaDbPolyFaceMesh.h"

namespace ZaDbPolyFaceMeshAuditDetail {
/// True when no corner names a vertex beyond `vertices`.
bool cornersValid(const ZaDbFaceRecord* face, int vertices) {
  for (int i = 0; i < 4; ++i) {
    const int corner = face->getVertexAt(i);
    if (corner > vertices || -corner > vertices) return false;
  }
  return true;
}

/// A stored count that differs from the chain's is reported and, when
/// fixing, updated.
void auditCount(ZaDbPolyFaceMesh* mesh, ZaAuditInfo* audit, const wchar_t* what, std::int16_t& stored, int counted) {
  if (stored == counted) return;
  audit->errorsFound(1);
  audit->printError(mesh, what, L"Invalid", L"Updated");
  if (!audit->fixErrors()) return;
  stored = std::int16_t(counted);
  audit->errorsFixed(1);
}
}  // namespace ZaDbPolyFaceMeshAuditDetail

void ZaDbPolyFaceMeshImpl::audit(ZaDbPolyFaceMesh* mesh, ZaAuditInfo* audit) {
  using namespace ZaDbPolyFaceMeshAuditDetail;
  ZaDbEntityImpl::audit(audit);
  const bool fix = audit->fixErrors();
  int vertices = 0, faces = 0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = newIterator(); !it->done();) {
    ZaSmartPtr<ZaDbEntity> e = it->entity(fix ? ZaDb::kForWrite : ZaDb::kForRead);
    it->step();
    if (ZaDbPolyFaceMeshVertex::cast(e.get())) ++vertices;
    const ZaDbFaceRecord* face = ZaDbFaceRecord::cast(e.get());
    if (!face) continue;
    if (cornersValid(face, vertices)) {
      ++faces;
      continue;
    }
    ZaString value;
    value.format(L"Entry object %ls", zaDbGetObjectName(face).c_str());
    audit->errorsFound(1);
    audit->printError(mesh, value, L"Invalid vertex index", L"Removed");
    if (fix && e->erase() == eOk) audit->errorsFixed(1);
  }
  if (faces == 0) {
    audit->errorsFound(1);
    audit->printError(mesh, L"Polyface Mesh has no valid faces", L"Invalid", L"Removed");
    if (fix && mesh->erase() == eOk) audit->errorsFixed(1);
    return;
  }
  auditCount(mesh, audit, L"Polyface Mesh vertex's number", m_numVertices, vertices);
  auditCount(mesh, audit, L"Polyface Mesh face's number", m_numFaces, faces);
}
