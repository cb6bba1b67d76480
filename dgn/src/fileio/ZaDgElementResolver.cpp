// Restoring an element that partial loading left in its chunk, the first
// time its id is opened, and reading its extents without restoring it.
#include "dgn/fileio/ZaDgElementResolver.h"

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/fileio/ZaDgChunk.h"
#include "dgn/fileio/ZaDgFileController.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace {
/// The V8 controller of the database of `id`; null for any other reader.
ZaDgn8FileController* v8Controller(const ZaDgElementId& id) {
  ZaDgDatabase* database = zadgDatabaseOf(id.database());
  if (!database) return nullptr;
  return dynamic_cast<ZaDgn8FileController*>(database->dbImpl()->m_fileController.get());
}

/// The element chunk of the partial resolver the stub of `id` holds: its
/// chunk when it has one, else the file's chunk of its chunk id.
ZaDgElementChunk* elementChunkOf(const ZaDgElementId& id, ZaDgn8FileController* controller) {
  auto* resolver = dynamic_cast<ZaDgElementResolver*>(id.stub()->object());
  if (!resolver || !resolver->getPartialLoadingFlag()) return nullptr;
  ZaRxObject* chunk = static_cast<ZaRxObject*>(resolver->getChunk());
  if (!chunk && resolver->getChunkId() != 0 && controller->getFile())
    chunk = controller->getFile()->getChunkById(resolver->getChunkId());
  return dynamic_cast<ZaDgElementChunk*>(chunk);
}
}  // namespace

ZaRxObject* ZaDgElementResolver::queryX(const ZaRxClass* c) const {
  if (c && ZaDgElement::desc() && c->isDerivedFrom(ZaDgElement::desc())) return restore();
  return ZaRxObject::queryX(c);
}

ZaRxObject* ZaDgElementResolver::restore() const {
  const ZaDgElementId id = m_elementId;
  if (id.isNull()) return nullptr;
  ZaDgn8FileController* controller = v8Controller(id);
  if (!controller) return nullptr;
  // Restoring replaces this resolver in the stub: keep it alive until the end.
  ZaSmartPtr<ZaDgElementResolver> self(this);
  ZaDgElement* element = nullptr;
  if (ZaDgElementChunk* chunk = elementChunkOf(id, controller)) {
    chunk->restoreElement(id, true, false);
    element = dynamic_cast<ZaDgElement*>(id.stub()->object());
  }
  if (element) {
    for (const ZaDgElementReactorPtr& reactor : m_reactors) element->addReactor(reactor.get());
    ZaDgElementImpl* record = element->impl();
    record->setFlag(ZaDgElementFlags::kReadEnabled | ZaDgElementFlags::kWriteEnabled, false);
    record->setTransactionContext(-1, -1);
    element->addRef();
  }
  id.stub()->setFlag(ZaDbStub::kStubLoading, false);
  return element;
}

bool ZaDgElementResolver::getGeomExtents(ZaGeExtents3d& extents) const {
  if (m_elementId.isNull()) return false;
  ZaDgn8FileController* controller = v8Controller(m_elementId);
  if (!controller) return false;
  ZaDgElementChunk* chunk = elementChunkOf(m_elementId, controller);
  return chunk && chunk->getElementRange(m_elementId, extents) == eOk;
}
