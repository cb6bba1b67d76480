// The layer record: the by-layer properties of the entities on it and the
// layer's state (off, frozen, locked, plottable), handed to drawing as
// layer traits.
#pragma once

#include <optional>

#include "database/object/ZaCmColor.h"
#include "database/objects/ZaDbFields.h"
#include "runtime/color/ZaCmTransparency.h"
#include "database/symtab/ZaDbSymbolTable.h"

/// Record of a layer. Flag bits of the record base: 1 frozen, 2 frozen in
/// new viewports, 4 locked.
class ZaDbLayerTableRecord;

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
  /// Whether entities use the layer; only the layer table's usage scan
  /// changes it.
  bool m_inUse = true;
  /// The layer table's usage scan: no checks, no undo.
  void setInUse(bool inUse) { m_inUse = inUse; }
  /// The transparency last read from or written to the extended data;
  /// emptied when the record is read from a file.
  mutable std::optional<ZaCmTransparency> m_transparency;
  /// Whether the layer has per-viewport overrides: bit 0 the answer is
  /// known, bit 1 the answer.
  std::uint8_t m_overrideFlags = 0;
  void clearOverridesFlags() { m_overrideFlags = 0; }
  /// The cached form of the record's hasAnyOverrides.
  bool hasAnyOverrides(const ZaDbLayerTableRecord* record);
  /// The colour's index, negated when `negateWhenOff` and the layer is off.
  int getLayerColorIndex(bool negateWhenOff) const;
  /// Throws eInvalidInput for a colour a layer cannot have: an index outside
  /// 1..255, by layer, by block, by pen and the layer-frozen method.
  static void checkCmColor(const ZaCmColor& color);
  /// The drawing's layer "0" keeps its name (eInvalidInput).
  void setName(ZaDbSymbolTableRecord* record, const ZaString& name) override;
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
  /// A hidden layer's name begins with "*".
  bool isHidden() const;
  /// Adds or drops the leading "*" of the name (the rest must pass the
  /// name check, else eInvalidSymbolTableName); nothing when the name
  /// already says so.
  void setIsHidden(bool hidden);
  /// Whether the layer of `id` is hidden; throws as opening it fails.
  static bool isHidden(const ZaDbObjectId& id);
  /// False for the "Defpoints" layer whatever the flag says.
  bool isPlottable() const;
  void setIsPlottable(bool plottable);
  /// Set by the layer table's usage scan; true for a new record.
  bool isInUse() const;
  ZaCmColor color() const;
  void setColor(const ZaCmColor& color);
  /// The colour's index (the nearest index of a true colour).
  std::int16_t colorIndex() const;
  /// eInvalidInput outside 1..255.
  void setColorIndex(std::int16_t index);
  /// The linetype; inside a drawing a null one reads (and is stored) as
  /// "Continuous".
  ZaDbObjectId linetypeObjectId() const;
  /// A record outside a drawing takes the drawing of the id.
  void setLinetypeObjectId(const ZaDbObjectId& id);
  ZaDb::LineWeight lineWeight() const;
  void setLineWeight(ZaDb::LineWeight weight);

  /// The plot style; a null one reads as the default entry of the plot
  /// style name dictionary (stored when it is of this drawing).
  ZaDbObjectId plotStyleNameId() const;
  /// The plot style's name as the drawing names plot styles for the
  /// layer's colour index; empty outside a drawing.
  ZaString plotStyleName() const;
  /// Gives the layer the named plot style through the drawing's plot
  /// style names: eNoDatabase, ePlotStyleInColorDependentMode and
  /// eInvalidDrawing leave it; a new name gets a place holder entry, is
  /// stored and answers eKeyNotFound.
  ZaResult setPlotStyleName(const ZaString& name);
  void setPlotStyleName(const ZaDbObjectId& plotStyle);
  /// The material; a null one reads (and is stored) as the drawing's
  /// global material.
  ZaDbObjectId materialId() const;
  void setMaterialId(const ZaDbObjectId& material);
  /// The transparency of the "AcCmTransparency" extended data; by layer
  /// without it. Read once, then cached.
  ZaCmTransparency transparency() const;
  /// Writes the "AcCmTransparency" extended data; eNoDatabase outside a
  /// drawing, before the open check.
  ZaResult setTransparency(const ZaCmTransparency& transparency);
  /// The second 1000 string of the "AcAecLayerStandard" extended data.
  ZaString description() const;
  /// Throws eNoDatabase outside a drawing when the data is not there yet.
  void setDescription(const ZaString& description);
  /// Layer "0" and the current layer (CLAYER) cannot be erased.
  ZaResult subErase(bool erasing) override;
  /// Stores the chain; the cached transparency is read again.
  void setXData(const ZaResBuf* chain) override;

  // ----- Per-viewport overrides (ZaDbLayerTableRecordOverrides.cpp) -----
  // Kept in xrecords of the extension dictionary, one per property, each a
  // list of entries (102 group, 335 viewport handle, value, 102 "}").
  // Getters answer the layer's own value when the viewport (null or erased
  // included) has none; `found` tells which.
  ZaCmColor color(const ZaDbObjectId& viewport, bool* found = nullptr) const;
  ZaDbObjectId linetypeObjectId(const ZaDbObjectId& viewport, bool* found = nullptr) const;
  ZaDb::LineWeight lineWeight(const ZaDbObjectId& viewport, bool* found = nullptr) const;
  ZaDbObjectId plotStyleNameId(const ZaDbObjectId& viewport, bool* found = nullptr) const;
  ZaCmTransparency transparency(const ZaDbObjectId& viewport, bool* found = nullptr) const;
  /// Refuses the colours setColor refuses (ZaError(eInvalidInput)).
  void setColor(const ZaCmColor& color, const ZaDbObjectId& viewport);
  void setLinetypeObjectId(const ZaDbObjectId& linetype, const ZaDbObjectId& viewport);
  void setLineWeight(ZaDb::LineWeight weight, const ZaDbObjectId& viewport);
  void setPlotStyleName(const ZaDbObjectId& plotStyle, const ZaDbObjectId& viewport);
  void setTransparency(const ZaCmTransparency& transparency, const ZaDbObjectId& viewport);
  void removeColorOverride(const ZaDbObjectId& viewport);
  void removeLinetypeOverride(const ZaDbObjectId& viewport);
  void removeLineWeightOverride(const ZaDbObjectId& viewport);
  void removePlotStyleOverride(const ZaDbObjectId& viewport);
  void removeTransparencyOverride(const ZaDbObjectId& viewport);
  /// The five removals for one viewport.
  void removeViewportOverrides(const ZaDbObjectId& viewport);
  /// Drops the five override xrecords; the reconciled flag stays.
  void removeAllOverrides();
  bool hasOverrides(const ZaDbObjectId& viewport) const;
  /// Any of the five override xrecords exists (their content unread).
  bool hasAnyOverrides() const;
  bool isReconciled() const;
  void setIsReconciled(bool reconciled);
  /// Each viewport's overrides as the traits of that viewport.
  void subViewportDraw(ZaGiViewportDraw* vd) const override;

  /// Layer traits get the state bits (0x20000 layer "0", 0x40000 frozen,
  /// 0x80000 off, 0x100000 plottable, 0x200000 locked) and the by-layer
  /// values; other traits nothing.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;

  /// The layer's part of the DWG form, after the record base's, in file
  /// order; the flags word of later files is a hook.
  template <class Self, class V>
  static void dwgFields(Self& r, V& v);
  /// The layer's DXF groups in file order; the R12 form is their part of
  /// R12 versions. Group 62 (the index, negated when off), the linetype
  /// name and the lineweight are hooks.
  template <class Self, class V>
  static void dxfFields(Self& r, V& v);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Group 62 outside 1..255 becomes 7, reported; 420 with a 430 that
  /// follows gives a true colour with its colour-book names.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// R12 DXF: name and flags, 62 colour (negative when off), 6 linetype.
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;

  /// True (traits of every viewport alike) unless the layer has
  /// per-viewport overrides.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;

  ZaDbLayerTableRecordImpl* layerImpl() const {
    return static_cast<ZaDbLayerTableRecordImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

namespace ZaDbLayerTableRecordFields {
inline constexpr ZaDbFieldDecl kFrozenBit{"frozen", 0, 0.0, ZaDb::kDHL_MC0_0, ZaDb::kDHL_1014};
inline constexpr ZaDbFieldDecl kOffBit{"off", 0, 0.0, ZaDb::kDHL_MC0_0, ZaDb::kDHL_1014};
inline constexpr ZaDbFieldDecl kFrozenInNewVpBit{"frozenInNewViewports", 0, 0.0, ZaDb::kDHL_MC0_0, ZaDb::kDHL_1014};
inline constexpr ZaDbFieldDecl kLockedBit{"locked", 0, 0.0, ZaDb::kDHL_MC0_0, ZaDb::kDHL_1014};
/// Later files pack the four states, the plot flag (bit 4) and the
/// lineweight index (bits 5 to 9) into one 16-bit word.
inline constexpr ZaDbFieldDecl kFlagsWord{"flagsWord", 0, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kPlotStyle{"plotStyle", 390, 0.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kColor{"color"};
inline constexpr ZaDbFieldDecl kMaterial{"material", 347, 0.0, ZaDb::kDHL_2100a};
inline constexpr ZaDbFieldDecl kLinetype{"linetype"};
inline constexpr ZaDbFieldDecl kR2013Object{"r2013Object", 348, 0.0, ZaDb::kDHL_2700a};
inline constexpr ZaDbFieldDecl kColorIndex{"colorIndex", 62};
inline constexpr ZaDbFieldDecl kTrueColor{"trueColor", 420, 0.0, ZaDb::kDHL_1800a};
inline constexpr ZaDbFieldDecl kLinetypeName{"linetypeName", 6};
inline constexpr ZaDbFieldDecl kPlottable{"plottable", 290, 1.0, ZaDb::kDHL_1500};
inline constexpr ZaDbFieldDecl kLineWeight{"lineWeight", 370, 0.0, ZaDb::kDHL_1500};
}  // namespace ZaDbLayerTableRecordFields

template <class Self, class V>
void ZaDbLayerTableRecord::dwgFields(Self& r, V& v) {
  using namespace ZaDbLayerTableRecordFields;
  using Impl = ZaDbLayerTableRecordImpl;
  Impl* impl = r.layerImpl();
  v.bit(kFrozenBit, impl->m_flags, Impl::kFrozen);
  v.boolean(kOffBit, impl->m_off);
  v.bit(kFrozenInNewVpBit, impl->m_flags, Impl::kFrozenInNewVp);
  v.bit(kLockedBit, impl->m_flags, Impl::kLocked);
  v.hook(kFlagsWord);
  v.hardPointer(kPlotStyle, zaDbFiled(r, impl->m_plotStyleId, &ZaDbLayerTableRecord::plotStyleNameId));
  v.color(kColor, impl->m_color);
  v.hardPointer(kMaterial, zaDbFiled(r, impl->m_materialId, &ZaDbLayerTableRecord::materialId));
  v.hardPointer(kLinetype, zaDbFiled(r, impl->m_linetypeId, &ZaDbLayerTableRecord::linetypeObjectId));
  v.hardPointer(kR2013Object, impl->m_r2013Id);
}

template <class Self, class V>
void ZaDbLayerTableRecord::dxfFields(Self& r, V& v) {
  using namespace ZaDbLayerTableRecordFields;
  ZaDbLayerTableRecordImpl* impl = r.layerImpl();
  v.hook(kColorIndex);
  v.color(kTrueColor, impl->m_color);
  v.hook(kLinetypeName);
  v.boolean(kPlottable, zaDbFiled(r, impl->m_plottable, &ZaDbLayerTableRecord::isPlottable));
  v.hook(kLineWeight);
  v.hardPointer(kPlotStyle, zaDbFiled(r, impl->m_plotStyleId, &ZaDbLayerTableRecord::plotStyleNameId));
  v.hardPointer(kMaterial, zaDbFiled(r, impl->m_materialId, &ZaDbLayerTableRecord::materialId));
  v.hardPointer(kR2013Object, impl->m_r2013Id);
}
