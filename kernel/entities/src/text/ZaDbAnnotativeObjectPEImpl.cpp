// Making text, attributes, attribute definitions and MText annotative or
// not, and their annotative extended data.
#include "entities/text/ZaDbAnnotativeObjectPEImpl.h"

#include "runtime/rx/RxInit.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbMText.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "entities/text/ZaDbText.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

ZA_DEFINE_MEMBERS_EX(ZaDbAnnotativeObjectPEImpl, ZaDbAnnotativeObjectPE, L"ZaDbAnnotativeObjectPEImpl",
                     ZaRxObjectImpl<ZaDbAnnotativeObjectPEImpl>::createObject)

namespace ZaDbAnnotativeObjectPEImplDetail {
/// A walk along an annotative chain that keeps the items in the expected
/// form and, at the first one that is not, drops the rest and makes them.
class ChainWalk {
 public:
  // The walk starts on the head, which holds the application name. Each step looks at the item
  // after the cursor, so the head itself is not tested.
  explicit ChainWalk(ZaSmartPtr<ZaResBuf> head) : m_cursor(std::move(head)) {}

  /// Moves onto the next item when `fits` holds for it, else links a new
  /// item of `code` (with `text` or `value`) after the cursor.
  template <class Fits>
  ZaResBuf* step(Fits fits, int code, const wchar_t* text, std::int16_t value) {
    ZaSmartPtr<ZaResBuf> next = m_cursor->next();
    // The code is compared before `fits` runs, so `fits` may read the item as text or as a number
    // without checking its type.
    if (next && next->restype() == code && fits(*next)) {
      m_cursor = next;
      return m_cursor.get();
    }
    ZaSmartPtr<ZaResBuf> made = ZaResBuf::newRb(code);
    if (text) made->setString(text);
    else made->setInt16(value);
    // Linking the new item cuts off the old tail. Nothing follows the cursor from then on, so each
    // later step also makes its item and the rest of the chain is rebuilt.
    m_cursor->setNext(made.get());
    m_cursor = made;
    return m_cursor.get();
  }
  /// Onto a following 1070 item unchanged; nothing when there is none.
  void skipOptionalShort() {
    // Steps over the second flag, which setForceAnnoAllVisible writes, so that marking an object
    // annotative or not keeps it.
    ZaSmartPtr<ZaResBuf> next = m_cursor->next();
    if (next && next->restype() == 1070) m_cursor = next;
  }

 private:
  ZaSmartPtr<ZaResBuf> m_cursor;
};

// For items whose value the caller overwrites or does not mind: the code alone decides whether the
// item is kept.
bool anyItem(const ZaResBuf&) { return true; }

/// The object's annotative chain, or a new one holding the application.
ZaSmartPtr<ZaResBuf> chainOf(const ZaDbObject* object) {
  if (ZaSmartPtr<ZaResBuf> chain = object->xData(ZaDbFileLiterals::kAnnotativeApp)) return chain;
  // Code 1001 carries the application name, which has to come first in extended data.
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(ZaDbFileLiterals::kAnnotativeApp);
  return head;
}

/// The data name, the opening brace and the version 1.
void walkHeader(ChainWalk& walk) {
  using namespace ZaDbFileLiterals;
  // Counted from the application name at 0, the chain runs: 1 data name, 2 opening brace, 3
  // version, 4 annotative flag, 5 optional all-visible flag, then the closing brace.
  // forceAnnoAllVisible depends on these positions.
  walk.step([](const ZaResBuf& rb) { return rb.getString() == kAnnotativeMarkerData; }, 1000, kAnnotativeMarkerData, 0);
  walk.step([](const ZaResBuf& rb) { return rb.getString() == kAnnotativeMarkerOpen; }, 1002, kAnnotativeMarkerOpen, 0);
  walk.step([](const ZaResBuf& rb) { return rb.getInt16() == 1; }, 1070, nullptr, 1);
}

void walkClose(ChainWalk& walk) {
  using namespace ZaDbFileLiterals;
  walk.step([](const ZaResBuf& rb) { return rb.getString() == kAnnotativeMarkerClose; }, 1002, kAnnotativeMarkerClose, 0);
}

ZaSmartPtr<ZaDbObjectContextPE> contextPE(const ZaDbObject* object) {
  ZaRxObjectPtr x(object->queryX(ZaDbObjectContextInterface::desc()), kZaRxObjAttach);
  auto* pe = dynamic_cast<ZaDbObjectContextPE*>(x.get());
  // An object without the extension and one with an extension of another class both throw; in the
  // first case the error carries a null class.
  if (!pe) throw ZaError_NotThatKindOfClass(x ? x->isA() : nullptr, ZaDbObjectContextPE::desc());
  return ZaSmartPtr<ZaDbObjectContextPE>(pe);
}

/// The annotation-scale store of the manager, made when missing.
ZaDbContextDataSubManager* scaleStoreOf(ZaDbObjectContextDataManager* manager) {
  if (ZaDbContextDataSubManager* store = manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection))
    return store;
  // The new store is handed to the manager and is not freed here.
  auto* store = new ZaDbContextDataSubManager(ZaDbFileLiterals::kAnnotationScalesCollection);
  manager->addSubManager(store);
  return store;
}

ZaDbAnnotativeObjectPEImpl& instance() {
  // Made on first use and shared: the text and MText classes both get this one object, so it must
  // hold no state of a single entity.
  static ZaStaticRxObject<ZaDbAnnotativeObjectPEImpl> pe;
  return pe;
}
}  // namespace ZaDbAnnotativeObjectPEImplDetail

void zadbSetAnnoXData(ZaDbObject* object, bool annotative) {
  using namespace ZaDbAnnotativeObjectPEImplDetail;
  ZaSmartPtr<ZaResBuf> chain = chainOf(object);
  ChainWalk walk(chain);
  walkHeader(walk);
  // An existing flag is kept in the chain and overwritten. A new one is made as 0 and then set, so
  // both cases end with the wanted value.
  walk.step(anyItem, 1070, nullptr, 0)->setInt16(annotative ? 1 : 0);
  walk.skipOptionalShort();
  walkClose(walk);
  // Extended data needs its application name registered in the drawing, so this comes before
  // setXData. An object that is not in a database yet is not registered here.
  if (ZaDbDatabase* db = object->database(); db && object->isDBRO()) db->addRegApp(ZaDbFileLiterals::kAnnotativeApp);
  object->setXData(chain.get());
}

bool ZaDbAnnotativeObjectPEImpl::annotative(const ZaDbObject* object) const {
  // A null object counts as not annotative.
  return object && ZaDbSystemInternals::getImpl(object)->isAnnotative();
}

ZaResult ZaDbAnnotativeObjectPEImpl::setAnnotative(ZaDbObject* object, bool annotative) {
  using namespace ZaDbAnnotativeObjectPEImplDetail;
  // The refusals come before the write check, so a block reference, an object without a database
  // or one without a context manager returns an error unchanged.
  if (object->isKindOf(ZaDbBlockReference::desc())) return eNotApplicable;
  ZaDbDatabase* db = object->database();
  if (!db) return eNoDatabase;
  ZaDbObjectContextDataManager* manager = ZaDbSystemInternals::getImpl(object)->contextDataManager();
  if (!manager) return eInvalidInput;
  object->assertWriteEnabled();
  ZaDbContextDataSubManager* store = scaleStoreOf(manager);
  // The drawing counts an object once however often it is marked: a load
  // counts what it reads as annotative and then marks it again when it
  // composes its scales.
  const bool was = ZaDbSystemInternals::getImpl(object)->isAnnotative();
  // Comes after `was` is taken, because the counting below needs the state from before the change.
  zadbSetAnnoXData(object, annotative);
  ZaSmartPtr<ZaDbObjectContextPE> pe = contextPE(object);
  ZaDbDatabaseImpl* counts = ZaDbDatabaseImpl::getImpl(db);
  if (annotative) {
    // Only an object without scales gets the drawing's current one; scales it already has stay as
    // they are.
    if (store->getDataCount() == 0)
      if (ZaSmartPtr<ZaDbAnnotationScale> current = db->getCANNOSCALE()) pe->addContext(object, *current);
    // Marking an object twice adds 1 and then 0, and unmarking it takes that 1 away again.
    if (!was) counts->increaseAnnotativeObjectCount();
  } else {
    // Unmarking drops the scale contexts with their data, so marking the object again starts from
    // the current scale.
    pe->removeAllContexts(object, ZaDbFileLiterals::kAnnotationScalesCollection);
    if (was) counts->decreaseAnnotativeObjectCount();
  }
  return eOk;
}

ZaResult ZaDbAnnotativeObjectPEImpl::setFromStyle(ZaDbObject*, bool& changed) {
  changed = false;
  return eNotImplementedYet;
}

bool ZaDbAnnotativeObjectPEImpl::forceAnnoAllVisible(const ZaDbObject* object) const {
  ZaSmartPtr<ZaResBuf> rb = object->xData(ZaDbFileLiterals::kAnnotativeApp);
  // Five steps from the application name reach the all-visible flag. In a chain without it the
  // closing brace stands there, and the type test gives false; a shorter chain ends in null and
  // gives false too.
  for (int i = 0; i < 5 && rb; ++i) rb = rb->next();
  return rb && rb->restype() == 1070 && rb->getInt16() == 1;
}

ZaResult ZaDbAnnotativeObjectPEImpl::setForceAnnoAllVisible(ZaDbObject* object, bool force) const {
  using namespace ZaDbAnnotativeObjectPEImplDetail;
  ZaSmartPtr<ZaResBuf> chain = chainOf(object);
  ChainWalk walk(chain);
  walkHeader(walk);
  // Keeps an existing annotative flag whatever its value; a missing one is made as 1.
  walk.step(anyItem, 1070, nullptr, 1);
  // When the closing brace comes next, it does not match, so the step drops it and makes the flag
  // in its place; walkClose then writes the brace again.
  walk.step(anyItem, 1070, nullptr, 0)->setInt16(force ? 1 : 0);
  walkClose(walk);
  object->setXData(chain.get());
  return eOk;
}

namespace ZaDbAnnotativeObjectPEImplDetail {
/// `data` takes the values of fresh data of its context made from the object.
void remake(ZaDbObject* object, const ZaDbObjectContextPE& pe, ZaDbObjectContextData* data,
            const ZaDbObjectContextData* defaultData) {
  const ZaDbObjectContext* context = data->context();
  // The default data's context is the base for the new values; without one, the data's own context
  // serves as base.
  const ZaDbObjectContext* base = defaultData && defaultData->context() ? defaultData->context() : context;
  if (!context) return;
  ZaSmartPtr<ZaDbObjectContextData> fresh = pe.createContextData(object, *context, *base);
  if (!fresh) return;
  data->copyFrom(fresh.get());
  // Set again after the copy, because the fresh data was not made as the default.
  if (data == defaultData) data->setIsDefault(true);
}
}  // namespace ZaDbAnnotativeObjectPEImplDetail

ZaResult ZaDbAnnotativeObjectPEImpl::resetScaleDependentProperties(ZaDbObject* object) {
  using namespace ZaDbAnnotativeObjectPEImplDetail;
  ZaDbObjectContextDataManager* manager = ZaDbSystemInternals::getImpl(object)->contextDataManager();
  ZaDbContextDataSubManager* store =
      manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  // No store means there is no data per scale to reset, which counts as success.
  if (!store) return eOk;
  object->assertWriteEnabled();
  ZaSmartPtr<ZaDbObjectContextData> defaultData = store->getDefaultContextData();
  ZaSmartPtr<ZaDbObjectContextPE> pe = contextPE(object);
  for (ZaDbObjectContextDataIterator it(store); !it.done(); it.next())
    if (ZaSmartPtr<ZaDbObjectContextData> data = it.contextData()) remake(object, *pe, data.get(), defaultData.get());
  // Only an object in a database has its remade data saved to the extension dictionary.
  if (object->isDBRO()) manager->saveToExtensionDictionary(object);
  return eOk;
}

void ZaDbTextAnnotativePEAttachment::rxInit() {
  // The extension's class must be registered before it is attached to the text classes; rxUninit
  // goes the other way round.
  ZaDbAnnotativeObjectPEImpl::rxInit();
  ZaDbText::desc()->addX(ZaDbAnnotativeObjectPE::desc(), &ZaDbAnnotativeObjectPEImplDetail::instance());
  ZaDbMText::desc()->addX(ZaDbAnnotativeObjectPE::desc(), &ZaDbAnnotativeObjectPEImplDetail::instance());
}

void ZaDbTextAnnotativePEAttachment::rxUninit() {
  // A class descriptor may be gone already at shutdown, so each is tested before use.
  if (ZaDbMText::desc()) ZaDbMText::desc()->delX(ZaDbAnnotativeObjectPE::desc());
  if (ZaDbText::desc()) ZaDbText::desc()->delX(ZaDbAnnotativeObjectPE::desc());
  ZaDbAnnotativeObjectPEImpl::rxUninit();
}
