// The lightweight polyline's adaptor for the geometry interface.
#include "entities/polylines/ZaGiPolylineImplForDbPolyline.h"

// Adapts a lightweight polyline held through a smart pointer: default construction makes a fresh
// one, while set and clone share the given polyline instead of copying it, so edits show in both
// adaptors.
ZaGiPolylineImplForDbPolyline::ZaGiPolylineImplForDbPolyline() : m_polyline(new ZaDbPolyline, kZaRxObjAttach) {}

ZaGiPolylineImplForDbPolyline::ZaGiPolylineImplForDbPolyline(const ZaDbPolyline* polyline) { set(polyline); }

void ZaGiPolylineImplForDbPolyline::set(const ZaDbPolyline* polyline) {
  m_polyline = const_cast<ZaDbPolyline*>(polyline);
}

ZaRxObjectPtr ZaGiPolylineImplForDbPolyline::clone() const {
  return ZaRxObjectPtr(ZaRxObjectImpl<ZaGiPolylineImplForDbPolyline>::createObject(m_polyline.get()).detach(),
                       kZaRxObjAttach);
}
