/*
 * Swaps a reference-counted object pointer, adding the new reference before releasing the old, so
 * setting the same object again keeps it alive.
 */
#include "ZaDbStub.h"

#include <utility>

void ZaDbStub::setObject(ZaRxObject* object) {
  if (object) object->addRef();
  if (ZaRxObject* old = std::exchange(m_pObject, object)) old->release();
}
