// The layer index's walk over the id buffers of a filter's layers, and the
// index's factory that hands it out.
#include "database/indexes/ZaDbLayerIndexIterator.h"

#include "database/indexes/ZaDbLayerFilter.h"
#include "runtime/rx/ZaError.h"

// Walks the entity ids held in the buffers of the layers a filter names, one buffer after another
// in the filter's order. The constructor opens one buffer iterator per name, but only for an index
// that is up to date; otherwise the walk is empty. settleFrom keeps m_current on a buffer with ids
// left, or past the last one, and start, next and id rely on that.
ZaDbLayerIndexIterator::ZaDbLayerIndexIterator(const ZaDbLayerIndex* index, const ZaDbLayerFilter* filter)
    : m_index(const_cast<ZaDbLayerIndex*>(index)) {
  if (index->isUptoDate()) {
    const ZaDbLayerIndexImpl* impl = ZaDbLayerIndexImpl::getImpl(index);
    for (int i = 0; i < filter->layerCount(); ++i) {
      ZaSmartPtr<ZaDbObject> object = impl->getEntitiesOnLayer(filter->getAt(i)).safeOpenObject(ZaDb::kForRead);
      ZaSmartPtr<ZaDbIdBuffer> buffer = ZaDbIdBuffer::cast(object.get());
      // One name that does not lead to an id buffer fails the whole construction, so no layer is
      // silently left out.
      if (!buffer) throw ZaError(eNotThatKindOfClass);
      m_layers.push_back(buffer->newIterator());
    }
  }
  start();
}

ZaSmartPtr<ZaDbLayerIndexIterator> ZaDbLayerIndexIterator::createObject(const ZaDbLayerIndex* index,
                                                                      const ZaDbLayerFilter* filter) {
  return ZaSmartPtr<ZaDbLayerIndexIterator>(
      ZaRxObjectImpl<ZaDbLayerIndexIterator, ZaDbFilteredBlockIterator>::createObject(index, filter).get());
}

// Rewinds each buffer from `from` on and stops at the first that is not empty. With buffers of 0,
// 0 and 3 ids, starting at 0 ends on index 2; if all are empty, atEnd() becomes true.
void ZaDbLayerIndexIterator::settleFrom(std::size_t from) {
  for (m_current = from; !atEnd(); ++m_current) {
    m_layers[m_current]->start();
    if (!m_layers[m_current]->done()) return;
  }
}

void ZaDbLayerIndexIterator::start() { settleFrom(0); }

ZaDbObjectId ZaDbLayerIndexIterator::id() const {
  if (atEnd() || m_layers[m_current]->done()) return ZaDbObjectId();
  return m_layers[m_current]->id();
}

ZaDbObjectId ZaDbLayerIndexIterator::next() {
  if (atEnd()) return ZaDbObjectId();
  m_layers[m_current]->next();
  // The next buffer is entered only when this one runs out, and it is rewound on the way.
  if (m_layers[m_current]->done()) settleFrom(m_current + 1);
  return id();
}

bool ZaDbLayerIndexIterator::seek(const ZaDbObjectId& id) {
  // The buffer iterator's seek answers true when the id is not there.
  for (m_current = 0; !atEnd(); ++m_current)
    if (!m_layers[m_current]->seek(id)) return true;
  // A failed search leaves m_current past the last buffer, so id() gives a null id until start()
  // is called.
  return false;
}

const ZaDbLayerIndexImpl* ZaDbLayerIndexImpl::getImpl(const ZaDbLayerIndex* index) { return index->layerImpl(); }

ZaRxObjectPtr ZaDbLayerIndex::newIterator(const ZaDbFilter* filter) const {
  const ZaDbLayerFilter* layers = dynamic_cast<const ZaDbLayerFilter*>(filter);
  // A null filter ends here too, because the cast then yields null.
  if (!layers) throw ZaError_NotThatKindOfClass(filter ? filter->isA() : nullptr, ZaDbLayerFilter::desc());
  // An outdated index or a filter with an unknown layer gives a null pointer, not an error, so
  // callers must test the result.
  if (!isUptoDate() || !layers->isValid(database())) return ZaRxObjectPtr();
  return ZaRxObjectPtr(ZaDbLayerIndexIterator::createObject(this, layers).get());
}
