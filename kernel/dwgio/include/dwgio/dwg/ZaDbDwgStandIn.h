// The stand-in object for DWG object records whose class is not built yet.
#pragma once

#include <cstdint>
#include <vector>

#include "database/root/ZaDbHandle.h"
#include "database/object/ZaDbObject.h"
#include "runtime/text/ZaString.h"

/// Keeps one object record of a drawing file as read: its type code, the
/// class and DXF names of that code, and the record's data bytes
/// unchanged, for a faithful save. It draws nothing. The handle and owner
/// are bound in the database; `isEntity` tells the record's kind.
class ZaDbDwgStandIn : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDwgStandIn);

  std::int16_t typeCode() const { return m_type; }
  const ZaString& className() const { return m_className; }
  const ZaString& dxfName() const { return m_dxfName; }
  bool isEntity() const { return m_entity; }
  const std::vector<std::uint8_t>& data() const { return m_data; }
  /// The layer an entity record names; null for objects.
  const ZaDbHandle& layerHandle() const { return m_layer; }
  void setLayerHandle(const ZaDbHandle& layer) { m_layer = layer; }
  void setRecord(std::int16_t type, const ZaString& className, const ZaString& dxfName, bool entity,
                 std::vector<std::uint8_t> data);
  /// The record has no DXF form: nothing is written (the DXF writer leaves
  /// it out with a warning naming its class).
  void dxfOut(ZaDbDxfFiler* filer) const override;

 private:
  std::int16_t m_type = 0;
  ZaString m_className;
  ZaString m_dxfName;
  bool m_entity = false;
  ZaDbHandle m_layer;
  std::vector<std::uint8_t> m_data;
};
