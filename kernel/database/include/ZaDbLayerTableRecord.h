// The layer record: the by-layer properties of the entities on it and the
// layer's state (off, frozen, locked, plottable), handed to drawing as
// layer traits.
#pragma once

#include "ZaCmColor.h"
#include "ZaDbSymbolTable.h"

/// Record of a layer. Flag bits of the record base: 1 frozen, 2 frozen in
/// new viewports, 4 locked.
class ZaDbLayerTableRecordImpl : public ZaDbSymbolTableRecordImpl {
 public:
  enum LayerFlags : std::uint8_t { kFrozen = 1, kFrozenInNewVp = 2, kLocked = 4 };
  ZaDbLayerTableRecordImpl() { m_color.setColorIndex(7); }

  ZaDbObjectId m_plotStyleId, m_linetypeId, m_materialId, m_r2013Id;
  ZaCmColor m_color;
  /// File lineweight index; 31 "by default".
  std::int8_t m_lineWeightIndex = 31;
  bool m_plottable = true;
  bool m_off = false;
};

/// A layer.
class ZaDbLayerTableRecord : public ZaDbSymbolTableRecord {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLayerTableRecord);
  ZaDbLayerTableRecord();

  bool isOff() const;
  void setIsOff(bool off);
  bool isFrozen() const;
  void setIsFrozen(bool frozen);
  bool VPDFLT() const;
  void setVPDFLT(bool frozen);
  bool isLocked() const;
  void setIsLocked(bool locked);
  /// False for the "Defpoints" layer whatever the flag says.
  bool isPlottable() const;
  void setIsPlottable(bool plottable);
  ZaCmColor color() const;
  void setColor(const ZaCmColor& color);
  ZaDbObjectId linetypeObjectId() const;
  void setLinetypeObjectId(const ZaDbObjectId& id);
  ZaDb::LineWeight lineWeight() const;
  void setLineWeight(ZaDb::LineWeight weight);

  /// Layer traits get the state bits (0x20000 layer "0", 0x40000 frozen,
  /// 0x80000 off, 0x100000 plottable, 0x200000 locked) and the by-layer
  /// values; other traits nothing.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbLayerTableRecordImpl* layerImpl() const {
    return static_cast<ZaDbLayerTableRecordImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};
