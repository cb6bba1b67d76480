// The graphics system's services for the drawing database: the extents of
// a drawable as a temporary view set up like a viewport sees them.
#include "GsDbServices.h"

#include "gs/GsAbstractViewPE.h"
#include "gs/GsBaseVectorizeViewJoin.h"
#include "database/viewport/ZaDbGsServices.h"
#include "database/object/ZaDbObject.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace za_gs_db_services {

class Services : public ZaDbGsServices {
 public:
  bool measureViewExtents(const ZaDbObject* source, ZaGiContext* context, ZaGiDrawable* drawable,
                          ZaGeBoundBlock3d& extents, ZaGeMatrix3d& worldToEye) const override {
    ZaStaticRxObject<ZaGsBaseVectorizeViewDef> view;
    ZaGsView* asView = &view;
    view.setUserGiContext(context);
    view.setViewportObjectId(source->objectId());
    view.add(drawable, nullptr);
    m_protocol.setView(asView, source);
    view.setViewport(ZaGsDCRect{0, 0, 1000, 1000});
    const bool found = m_protocol.viewExtents(asView, extents);
    // Read after setView() has worked on the view. It is written even when no extents were found,
    // so the return value speaks only for extents.
    worldToEye = view.viewingMatrix();
    // Takes the caller's drawable out of the local view before that view is destroyed on return.
    view.eraseAll();
    return found;
  }

 private:
  ZaStaticRxObject<ZaAbstractViewPeForGsView> m_protocol;
};

Services& services() {
  // Built on the first call and shared afterwards, so the address registered is the one compared
  // when unregistering.
  static ZaStaticRxObject<Services> instance;
  return instance;
}

}  // namespace za_gs_db_services

void zagsRegisterDbServices() { zadbSetGsServices(&za_gs_db_services::services()); }

void zagsUnregisterDbServices() {
  // Clears the slot only while it still holds this object, so services registered later by other
  // code stay in place.
  if (zadbGsServices() == &za_gs_db_services::services()) zadbSetGsServices(nullptr);
}
