/*
 * Turns an object into a chain of result buffers and sets an object from such a chain, both
 * through a ZaBagFiler. zadbEntGet writes the id, the record name, the fields and, on request,
 * extended data. zadbEntMod passes over the id and name, has the object read the fields and then
 * takes the extended data that follows. The first throws when the object fails to write its
 * fields, while the second returns the object's read error.
 */
#include "ZaDbResBufEntity.h"

#include "ZaDbDxfStandIn.h"
#include "ZaDbObject.h"
#include "ZaDbResBufFiler.h"
#include "ZaError.h"
#include "ZaWildcard.h"

namespace zadxf_entget {

// A name holding any of these is treated as a pattern, even an ordinary one such as "MY-APP".
constexpr const wchar_t* kPatternCharacters = L"[]*,@#~-.?`";

/// A filer made by its registered class.
ZaSmartPtr<ZaBagFiler> newBagFiler() {
  ZaRxClass* cls = ZaBagFiler::desc();
  if (!cls) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaBagFiler> filer = ZaBagFiler::cast(cls->create().get());
  if (!filer.get()) throw ZaError(eNotThatKindOfClass);
  return filer;
}

bool isPattern(const ZaString& name) { return name.findOneOf(kPatternCharacters) >= 0; }

ZaString recordNameOf(const ZaDbObject& object) {
  // An object that carries record data gives the name stored there, others the DXF name of their
  // class.
  const ZaDxfRecordData* record = zadbDxfRecordDataOf(&object);
  return record ? ZaString(record->recordName().c_str()) : object.isA()->dxfName();
}

/// The blocks of `all` whose application matches `pattern`, copied.
void writeMatching(ZaBagFiler& filer, const ZaSmartPtr<ZaResBuf>& all, const ZaString& pattern) {
  bool matching = false, started = false;
  for (ZaSmartPtr<ZaResBuf> rb = all; rb.get(); rb = rb->next()) {
    // A 1001 item opens an application's block, and its match holds until the next 1001. With 1001
    // "A", 1000, 1001 "B", 1070 and the pattern "A*", the first two items are copied.
    if (rb->restype() == 1001) matching = zautWcMatchNoCase(rb->getString().c_str(), pattern.c_str());
    if (!matching) continue;
    // The start marker is written once, and not at all when nothing matches.
    if (!started) filer.writeXDataStart();
    started = true;
    filer.writeRb(rb.get());
  }
}

void writeXData(ZaBagFiler& filer, const ZaDbObject& object, const ZaString& appName) {
  if (isPattern(appName)) return writeMatching(filer, object.xData(), appName);
  ZaSmartPtr<ZaResBuf> data = object.xData(appName);
  if (!data.get()) return;
  filer.writeXDataStart();
  // The buffers are linked behind the filer's current item instead of being written one by one, so
  // nothing may be written through the filer afterwards.
  filer.getCurrentResBuf()->setNext(data.get());
}

/// The extended data after the fields read: from the item after the one
/// the filer stops on (a -3 sentinel is stepped onto) to the end.
void readXData(ZaBagFiler& filer, ZaDbObject& object) {
  while (!filer.atExtendedData())
    if (filer.nextItem() == -9999) return;
  ZaSmartPtr<ZaResBuf> current = filer.getCurrentResBuf();
  ZaSmartPtr<ZaResBuf> data = current.get() ? current->next() : ZaSmartPtr<ZaResBuf>();
  // A chain without extended data leaves what the object already has.
  if (data.get()) object.setXData(data.get());
}

}  // namespace zadxf_entget

ZaSmartPtr<ZaResBuf> zadbEntGet(const ZaDbObject* object, const ZaString& appName) {
  using namespace zadxf_entget;
  if (!object) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaBagFiler> filer = newBagFiler();
  filer->init(object->database(), ZaDb::kDHL_1032, ZaSmartPtr<ZaResBuf>());
  filer->wrObjectId(-1, object->objectId());
  filer->wrString(0, recordNameOf(*object));
  ZaResult result = object->dxfOutFields(filer.get());
  if (result != eOk) throw ZaError(result);
  // Without an application name the chain ends after the fields.
  if (!appName.isEmpty()) writeXData(*filer, *object, appName);
  return filer->getResBuf();
}

ZaResult zadbEntMod(ZaDbObject* object, const ZaResBuf* chain) {
  using namespace zadxf_entget;
  if (!object) return eNullObjectPointer;
  ZaSmartPtr<ZaBagFiler> filer = newBagFiler();
  while (chain && (chain->restype() == 0 || chain->restype() == -1)) chain = chain->next().get();
  filer->init(object->database(), ZaDb::kDHL_1032, ZaSmartPtr<ZaResBuf>(const_cast<ZaResBuf*>(chain)));
  if (filer->atEndOfObject()) filer->nextItem();
  ZaResult result = object->dxfInFields(filer.get());
  // Extended data is read only after the fields succeed, because it starts where the field reading
  // stopped.
  if (result == eOk) readXData(*filer, *object);
  return result;
}
