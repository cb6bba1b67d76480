// The parametrized selection filter: the store of its filter text, the simple
// tests straight from entity properties, and the complex tests against
// the entity's DXF data.
#include "database/selection/ZaDbParametrizedSFilter.h"

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntity.h"
#include "database/filing/ZaDbIOModule.h"
#include "database/filing/ZaDbResBufFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaWildcard.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Keeps a filter specification as stored result buffers and judges entities against it.
// setSpecification writes the chain into the store and notes in m_flags whether all its codes are
// simple; accept then picks either direct property tests or SF::acceptData over the entity's DXF
// data. Even the const readers move the store's single position, so each rewinds first and two
// reads must not be interleaved.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbParametrizedSFilter, ZaDbSelectionFilter)

// ----- The store -----

void ZaDbParametrizedSFilterFiler::reset() {
  rewind();
  truncate();
}

void ZaDbParametrizedSFilterFiler::write(const ZaResBuf* rb) { writeResBuf(this, rb); }

ZaSmartPtr<ZaResBuf> ZaDbParametrizedSFilterFiler::read() {
  if (isEof()) return ZaSmartPtr<ZaResBuf>();
  return readResBuf(this);
}

// ----- The filter -----

ZaSmartPtr<ZaDbParametrizedSFilter> ZaDbParametrizedSF::createObject(const ZaResBuf* specification,
                                                                    ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbParametrizedSFilter> filter = ZaRxObjectImpl<ZaDbParametrizedSFilter>::createObject();
  filter->setSpecification(specification, db);
  return filter;
}

namespace zadb_psfilter {
// A code listed here needs a case in simpleTest as well, since a code without one passes there for
// any entity.
bool isSimpleCode(int code) { return code == 0 || code == 6 || code == 8 || code == 60 || code == 62 || code == 67; }

bool matches(const ZaString& text, const ZaString& pattern) {
  return zautWcMatchNoCase(text.c_str(), pattern.c_str());
}

/// Whether the entity is some kind of dimension.
bool isDimension(const ZaDbEntity* entity) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  auto* cls = classes ? static_cast<ZaRxClass*>(classes->getAt(ZaDbFileLiterals::kDimensionClassName).get()) : nullptr;
  return cls && entity->isKindOf(cls);
}

bool simpleTest(const ZaDbEntity* entity, const ZaResBuf& rb) {
  switch (rb.restype()) {
    case 0:
      // The roles are swapped here: the filter's string is the text and the dimension name is the
      // pattern. A hit tests the class instead of the entity's own DXF name.
      if (matches(rb.getString(), ZaString(ZaDbFileLiterals::kDimensionDxfName))) return isDimension(entity);
      return matches(entity->isA()->dxfName(), rb.getString());
    case 6: return matches(entity->linetype(), rb.getString());
    // The literal comparison lets a layer whose name contains wildcard characters match itself.
    case 8: return entity->layer().iCompare(rb.getString()) == 0 || matches(entity->layer(), rb.getString());
    case 60: return int(entity->visibility()) == rb.getInt16();
    case 62: return int(entity->colorIndex()) == int(rb.getInt16());
    case 67: {
      ZaDbDatabase* db = entity->database();
      // Only the value 1 can reject, and then only an entity lying in the model space of its
      // database.
      return rb.getInt16() != 1 || !db || entity->blockId() != db->modelSpaceId();
    }
  }
  return true;
}
}  // namespace zadb_psfilter

void ZaDbParametrizedSFilter::setSpecification(const ZaResBuf* specification, ZaDbDatabase* db) {
  m_store.setDatabase(db);
  m_store.reset();
  // Starts as simple and loses the bit at the first code outside the simple list: 0, 8, 62 stays
  // simple, 0, 8, 40 does not. A null chain leaves an empty store, which accepts every entity.
  m_flags = kSimple;
  for (const ZaResBuf* rb = specification; rb; rb = rb->next().get()) {
    if (rb->restype() == 67) m_flags |= rb->getInt16() == 1 ? 2u : 1u;
    else if (!zadb_psfilter::isSimpleCode(rb->restype())) m_flags &= ~std::uint32_t(kSimple);
    m_store.write(rb);
  }
}

ZaSmartPtr<ZaResBuf> ZaDbParametrizedSFilter::specification() const {
  m_store.rewind();
  ZaSmartPtr<ZaResBuf> head, last;
  for (ZaSmartPtr<ZaResBuf> rb = m_store.read(); rb; rb = m_store.read()) {
    // Keeping the tail in last links each item without walking the chain; an empty store gives a
    // null head.
    if (last) last->setNext(rb.get());
    else head = rb;
    last = rb;
  }
  return head;
}

bool ZaDbParametrizedSFilter::accept(const ZaDbObjectId& id) const {
  ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbEntity> entity = ZaDbEntity::cast(object.get());
  if (!entity) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbEntity::desc());
  return (m_flags & kSimple) ? acceptedBySimple(entity.get()) : acceptedByComplex(entity.get());
}

bool ZaDbParametrizedSFilter::acceptedBySimple(const ZaDbEntity* entity) const {
  m_store.rewind();
  for (ZaSmartPtr<ZaResBuf> rb = m_store.read(); rb; rb = m_store.read())
    if (!zadb_psfilter::simpleTest(entity, *rb)) return false;
  return true;
}

bool ZaDbParametrizedSFilter::acceptedByComplex(const ZaDbEntity* entity) const {
  // The module that supplies the entity's DXF data is loaded on demand; without the expected
  // interface the test throws rather than rejecting the entity.
  ZaRxModulePtr module = zarxSafeLoadApp(L"KV_DbIO");
  auto* io = dynamic_cast<ZaDbIOModule*>(module.get());
  if (!io) throw ZaError(eNotImplementedYet);
  ZaSmartPtr<ZaResBuf> data = io->EntGet(entity);
  m_store.rewind();
  return SF::acceptData([this] { return m_store.read(); }, data.get(), entity);
}
