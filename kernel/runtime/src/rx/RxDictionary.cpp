// Dictionary and iterator classes and the dictionary factories.
#include "runtime/rx/RxDictionary.h"

#include "runtime/rx/RxDictionaryImpl.h"

namespace {
using PlainDictionary = ZaRxDictionaryImpl<std::less<ZaString>, ZaRxDictionaryAuxMutex>;
using SyncDictionary = ZaRxDictionaryImpl<ZaString::lessnocase, ZaMutex>;

// The pseudo-constructor of the dictionary class: a case-sensitive dictionary.
ZaRxObjectPtr newPlainDictionary() {
  // The single reference moves from the typed pointer to the base pointer without changing the
  // count.
  return ZaRxObjectPtr(ZaRxObjectImpl<PlainDictionary, ZaRxDictionary>::createObject().detach(), kZaRxObjAttach);
}
}  // namespace

ZA_NO_CONS_DEFINE_MEMBERS(ZaRxIterator, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaRxDictionaryIterator, ZaRxIterator)
ZA_DEFINE_MEMBERS_EX(ZaRxDictionary, ZaRxObject, L"ZaRxDictionary", newPlainDictionary)

void ZaRxDictionary::reserve(std::uint32_t) {}

void ZaRxDictionary::removeAll() {
  // Counting down means that a removal can shift just the ids already visited: three entries go as
  // 2, 1, 0. An empty dictionary skips the loop.
  for (std::uint32_t id = numEntries(); id-- > 0;) remove(id);
}

ZaRxDictionaryPtr zarxCreateRxDictionary() { return ZaRxDictionary::createObject(); }

// Keys that differ only in case are the same key here, unlike in the plain dictionary.
ZaRxDictionaryPtr zarxCreateSyncRxDictionary() {
  return ZaRxObjectImpl<SyncDictionary, ZaRxDictionary>::createObject();
}
