// The view class the graphics-system module registers by name: each object
// is a vectorize view without a device, set up by its client through the
// view interface and the abstract-view protocol.
#include "GsViewClass.h"

#include "gs/GsBaseVectorizeViewJoin.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxClass.h"

namespace za_gs_view_class {

ZaRxClass* g_class = nullptr;

ZaRxObjectPtr makeView() {
  ZaSmartPtr<ZaGsView> view = ZaRxObjectImpl<ZaGsBaseVectorizeViewDef, ZaGsView>::createObject();
  return ZaRxObjectPtr(static_cast<ZaRxObject*>(view.get()));
}

}  // namespace za_gs_view_class

void zagsRegisterViewClass() {
  if (!za_gs_view_class::g_class)
    za_gs_view_class::g_class = newZaRxClass(L"ZaGsViewImpl", ZaGsView::desc(), za_gs_view_class::makeView);
}

void zagsUnregisterViewClass() {
  deleteZaRxClass(za_gs_view_class::g_class);
  za_gs_view_class::g_class = nullptr;
}
