// The stand-in object for DWG object records of classes not built yet.
#include "dwgio/dwg/ZaDbDwgStandIn.h"

#include <utility>

namespace zadwg_standin {
// Database objects count their references in their implementation record.
ZaRxObjectPtr newStandIn() { return ZaRxObjectPtr(new ZaDbDwgStandIn, kZaRxObjAttach); }
}  // namespace zadwg_standin

ZA_DEFINE_MEMBERS_EX(ZaDbDwgStandIn, ZaDbObject, L"ZaDbDwgStandIn", zadwg_standin::newStandIn)

void ZaDbDwgStandIn::setRecord(std::int16_t type, const ZaString& className, const ZaString& dxfName, bool entity,
                               std::vector<std::uint8_t> data) {
  m_type = type;
  m_className = className;
  m_dxfName = dxfName;
  m_entity = entity;
  m_data = std::move(data);
}

void ZaDbDwgStandIn::dxfOut(ZaDbDxfFiler*) const {}
