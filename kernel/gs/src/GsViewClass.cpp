// The run-time class of the view implementation, registered by the
// graphics-system module under the name "ZaGsViewImpl", so that libraries
// below this one (the database's selection) can make a view by name: each
// object is a vectorize view without a device, set up by its client
// through the view interface and the abstract-view protocol.
#include "GsViewClass.h"

#include "gs/GsBaseVectorizeViewJoin.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxClass.h"

namespace za_gs_view_class {
ZaRxClass* g_class = nullptr;
}  // namespace za_gs_view_class

using za_gs_view_class::g_class;

ZaRxClass* ZaGsViewImpl::desc() { return g_class; }

ZaRxClass* ZaGsViewImpl::isA() const { return g_class ? g_class : ZaGsView::isA(); }

ZaRxObject* ZaGsViewImpl::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_class)) return found;
  return ZaGsView::queryX(c);
}

ZaSmartPtr<ZaGsViewImpl> ZaGsViewImpl::cast(const ZaRxObject* object) {
  if (!object || !g_class) return ZaSmartPtr<ZaGsViewImpl>();
  return ZaSmartPtr<ZaGsViewImpl>(static_cast<ZaGsViewImpl*>(object->queryX(g_class)), kZaRxObjAttach);
}

ZaSmartPtr<ZaGsViewImpl> ZaGsViewImpl::createObject() { return ZaSmartPtr<ZaGsViewImpl>(::zaRxCreateFrom(g_class)); }

// The join's constructor has already set its vectorizer up on the view.
ZaRxObjectPtr ZaGsViewImpl::pseudoConstructor() {
  ZaSmartPtr<ZaGsView> view = ZaRxObjectImpl<ZaGsBaseViewVectorizer, ZaGsView>::createObject();
  return ZaRxObjectPtr(static_cast<ZaRxObject*>(view.get()));
}

void ZaGsViewImpl::rxInit() { rxInit(nullptr); }

void ZaGsViewImpl::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  ::zaRxInitClass(g_class, L"ZaGsViewImpl", ZaGsView::desc(), &ZaGsViewImpl::pseudoConstructor, appNameChangeFunc);
}

void ZaGsViewImpl::rxUninit() { ::zaRxUninitClass(g_class); }

void zagsRegisterViewClass() {
  if (!g_class) ZaGsViewImpl::rxInit();
}

void zagsUnregisterViewClass() {
  if (g_class) ZaGsViewImpl::rxUninit();
}
