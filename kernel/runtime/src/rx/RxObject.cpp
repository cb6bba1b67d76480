// The root run-time object: default operations, the root class description
// and the destructor callback.
#include "runtime/rx/RxObject.h"

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxClassImpl.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaRxClass* g_pRootDesc = nullptr;
ZaRxDestructorCallback g_pDestructorCallback = nullptr;
}  // namespace

ZaRxObject::~ZaRxObject() {
  if (g_pDestructorCallback) g_pDestructorCallback(this);
}

ZaRxObject* ZaRxObject::queryX(const ZaRxClass* c) const {
  if (!c || !g_pRootDesc) return nullptr;
  if (c == g_pRootDesc) {
    const_cast<ZaRxObject*>(this)->addRef();
    return const_cast<ZaRxObject*>(this);
  }
  return g_pRootDesc->getX(c).detach();
}

ZaRxObject* ZaRxObject::x(const ZaRxClass* c) const {
  if (!c) throw ZaError(eInvalidInput);
  if (ZaRxObject* found = queryX(c)) return found;
  zaRxThrowNotThatKindOfClass(this, c);
}

ZaRxClass* ZaRxObject::isA() const { return g_pRootDesc; }

int ZaRxObject::numRefs() const { return 1; }

ZaRxObjectPtr ZaRxObject::clone() const {
  const ZaRxClass* cls = isA();
  ZaRxObjectPtr copy = cls ? cls->create() : ZaRxObjectPtr();
  // A class that creates nothing has nothing to copy into.
  if (!copy.isNull()) copy->copyFrom(this);
  return copy;
}

void ZaRxObject::copyFrom(const ZaRxObject*) { throw ZaError(eNotApplicable); }

ZaRx::Ordering ZaRxObject::comparedTo(const ZaRxObject*) const { return ZaRx::kNotOrderable; }

bool ZaRxObject::isEqualTo(const ZaRxObject* other) const { return other == this; }

bool ZaRxObject::isKindOf(const ZaRxClass* c) const {
  const ZaRxClass* cls = isA();
  return cls && cls->isDerivedFrom(c);
}

ZaRxClass* ZaRxObject::desc() { return g_pRootDesc; }

void ZaRxObject::rxInit() {
  if (g_pRootDesc) throw ZaError(eExtendedError);
  // Uncounted, with a record of its own; never entered in the class dictionary.
  ZaRxClass* root = new ZaStaticRxObject<ZaRxClass>();
  ZaRxClassImpl::getImpl(root)->m_name = ZaString(L"ZaRxObject");
  g_pRootDesc = root;
}

void ZaRxObject::rxUninit() {
  if (!g_pRootDesc) throw ZaError(eNotInitializedYet);
  delete std::exchange(g_pRootDesc, nullptr);
}

void zarxRegisterDestructorCallback(ZaRxDestructorCallback callback) { g_pDestructorCallback = callback; }

void zarxUnregisterDestructorCallback() { g_pDestructorCallback = nullptr; }

void zaRxThrowNotThatKindOfClass(const ZaRxObject* object, const ZaRxClass* required) {
  throw ZaError_NotThatKindOfClass(object->isA(), required);
}
