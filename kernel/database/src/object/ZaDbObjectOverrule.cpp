// The object and properties overrules and the dispatch through them.
#include "database/object/ZaDbObjectOverrule.h"

#include "database/object/ZaDbObject.h"

// Passes an operation on an object through a chain of overrules before the object itself acts.
// Each base method here asks getNextOverrule for the overrule that follows `this` for the subject
// and forwards the call; when none follows, it calls the subject's own sub method, so the object's
// behaviour sits at the end of the chain. An override that calls its base method continues the
// chain, and one that does not ends it there. The chain is entered through getFirstOverrule, which
// is asked only while isOverruling() holds.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbObjectOverrule, ZaRxOverrule)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbPropertiesOverrule, ZaRxOverrule)

namespace {
template <class T>
T* nextOf(const ZaRxOverrule* current, const ZaRxObject* subject) {
  // Only overrules of T's family enter the list walked here.
  return static_cast<T*>(ZaRxOverruleInternals::getNextOverrule(current, subject));
}
}  // namespace

ZaResult ZaDbObjectOverrule::open(ZaDbObject* subject, ZaDb::OpenMode mode) {
  if (auto* next = nextOf<ZaDbObjectOverrule>(this, subject)) return next->open(subject, mode);
  return subject->subOpen(mode);
}

ZaResult ZaDbObjectOverrule::close(ZaDbObject* subject) {
  if (auto* next = nextOf<ZaDbObjectOverrule>(this, subject)) return next->close(subject);
  // subClose gives no result, so the end of the chain reports eOk; a different code can only come
  // from an overrule.
  subject->subClose();
  return eOk;
}

ZaResult ZaDbObjectOverrule::erase(ZaDbObject* subject, bool erasing) {
  if (auto* next = nextOf<ZaDbObjectOverrule>(this, subject)) return next->erase(subject, erasing);
  return subject->subErase(erasing);
}

ZaSmartPtr<ZaDbObject> ZaDbObjectOverrule::deepClone(const ZaDbObject* subject, ZaDbIdMapping& mapping,
                                                     ZaDbObject* owner, bool primary) {
  if (auto* next = nextOf<ZaDbObjectOverrule>(this, subject)) return next->deepClone(subject, mapping, owner, primary);
  return subject->subDeepClone(mapping, owner, primary);
}

ZaSmartPtr<ZaDbObject> ZaDbObjectOverrule::wblockClone(const ZaDbObject* subject, ZaDbIdMapping& mapping,
                                                       ZaDbObject* owner, bool primary) {
  if (auto* next = nextOf<ZaDbObjectOverrule>(this, subject))
    return next->wblockClone(subject, mapping, owner, primary);
  return subject->subWblockClone(mapping, owner, primary);
}

ZaResult ZaDbPropertiesOverrule::getClassID(const ZaDbObject* subject, void* clsid) {
  if (auto* next = nextOf<ZaDbPropertiesOverrule>(this, subject)) return next->getClassID(subject, clsid);
  return subject->subGetClassID(clsid);
}

ZaResult ZaDbObject::getClassID(void* out) const {
  // With overruling off, the lookup is skipped altogether. The same direct call at the end serves
  // an object for which no overrule is found.
  if (!ZaRxOverrule::isOverruling()) return subGetClassID(out);
  if (auto* o = static_cast<ZaDbPropertiesOverrule*>(ZaRxOverruleInternals::getFirstOverrule(this, kPropertiesOverrule)))
    return o->getClassID(this, out);
  return subGetClassID(out);
}

ZaDbObjectOverrule* zaDbObjectOverruleOf(const ZaDbObject* object) {
  // Null stands both for overruling switched off and for no overrule found.
  if (!ZaRxOverrule::isOverruling()) return nullptr;
  return static_cast<ZaDbObjectOverrule*>(ZaRxOverruleInternals::getFirstOverrule(object, kObjectOverrule));
}
