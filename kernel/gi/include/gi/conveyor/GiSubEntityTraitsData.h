// The traits record carried with all geometry: what a drawable sets through
// the traits interface and, resolved, what conveyor nodes and devices read.
#pragma once

#include <cstdint>

#include "runtime/gi/Gi.h"
#include "runtime/gi/GiAuxiliaryData.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"

/// Layer state bits of `flags`.
enum : std::uint16_t { kZaGiLayerOff = 0x1, kZaGiLayerFrozen = 0x2, kZaGiLayerNotPlottable = 0x4 };

/// Colour, layer, linetype, lineweight, plot style, material, transparency
/// and flag words of the primitives being drawn. Mapper, line style
/// modifiers and fill are not owned; the auxiliary data is shared by
/// counted reference.
class ZaGiSubEntityTraitsData {
 public:
  // The constructor body lives outside this header. The member initialisers below already give a
  // neutral record, while the two colours have none and start as their own default constructor
  // leaves them unless this constructor assigns them.
  ZaGiSubEntityTraitsData();

  std::uint16_t flags() const { return m_flags; }
  // Replaces the whole word, so changing one layer bit means merging it with `flags()` first.
  // Passing just 0x2 to freeze a layer would also clear an off bit set earlier.
  void setFlags(std::uint16_t flags) { m_flags = flags; }
  bool isLayerOff() const { return (m_flags & kZaGiLayerOff) != 0; }
  bool isLayerFrozen() const { return (m_flags & kZaGiLayerFrozen) != 0; }
  // Stored inverted, unlike the two tests above: the bit means not plottable, so a zeroed word
  // reads as on, thawed and plottable. With 0x5 the layer is off and not plottable but not frozen.
  bool isLayerPlottable() const { return (m_flags & kZaGiLayerNotPlottable) == 0; }
  std::uint16_t selectionBits() const { return m_selectionBits; }
  void setSelectionBits(std::uint16_t bits) { m_selectionBits = bits; }
  const ZaCmEntityColor& trueColor() const { return m_trueColor; }
  void setTrueColor(const ZaCmEntityColor& color) { m_trueColor = color; }
  ZaDbStub* layer() const { return m_layer; }
  void setLayer(ZaDbStub* layer) { m_layer = layer; }
  ZaDbStub* lineType() const { return m_lineType; }
  void setLineType(ZaDbStub* lineType) { m_lineType = lineType; }
  ZaGiFillType fillType() const { return m_fillType; }
  void setFillType(ZaGiFillType fillType) { m_fillType = fillType; }
  ZaDb::LineWeight lineWeight() const { return m_lineWeight; }
  void setLineWeight(ZaDb::LineWeight lineWeight) { m_lineWeight = lineWeight; }
  double lineTypeScale() const { return m_lineTypeScale; }
  void setLineTypeScale(double scale) { m_lineTypeScale = scale; }
  double thickness() const { return m_thickness; }
  void setThickness(double thickness) { m_thickness = thickness; }
  ZaDb::PlotStyleNameType plotStyleNameType() const { return m_plotStyleNameType; }
  ZaDbStub* plotStyleNameId() const { return m_plotStyleNameId; }
  // Type and id are stored in one call so that readers do not see a new type with an old id. The
  // id is not checked against the type.
  void setPlotStyleName(ZaDb::PlotStyleNameType type, ZaDbStub* id) {
    m_plotStyleNameType = type;
    m_plotStyleNameId = id;
  }
  ZaDbStub* material() const { return m_material; }
  void setMaterial(ZaDbStub* material) { m_material = material; }
  const ZaGiMapper* mapper() const { return m_mapper; }
  // Just the address is kept. The mapper must outlive each read through this record and through
  // copies of it, since copying the record copies the pointer and not the mapper.
  void setMapper(const ZaGiMapper* mapper) { m_mapper = mapper; }
  ZaDbStub* visualStyle() const { return m_visualStyle; }
  void setVisualStyle(ZaDbStub* visualStyle) { m_visualStyle = visualStyle; }
  const ZaCmTransparency& transparency() const { return m_transparency; }
  void setTransparency(const ZaCmTransparency& transparency) { m_transparency = transparency; }
  std::uint32_t drawFlags() const { return m_drawFlags; }
  void setDrawFlags(std::uint32_t drawFlags) { m_drawFlags = drawFlags; }
  std::uint32_t lockFlags() const { return m_lockFlags; }
  void setLockFlags(std::uint32_t lockFlags) { m_lockFlags = lockFlags; }
  std::uint32_t shadowFlags() const { return m_shadowFlags; }
  void setShadowFlags(std::uint32_t shadowFlags) { m_shadowFlags = shadowFlags; }
  const ZaCmEntityColor& secondaryTrueColor() const { return m_secondaryTrueColor; }
  void setSecondaryTrueColor(const ZaCmEntityColor& color) { m_secondaryTrueColor = color; }
  const ZaGiDgLinetypeModifiers* lineStyleModifiers() const { return m_lineStyleModifiers; }
  // Not owned, as with the mapper: a modifiers object built on the stack must be taken out again,
  // for example with null, before it goes out of scope.
  void setLineStyleModifiers(const ZaGiDgLinetypeModifiers* modifiers) { m_lineStyleModifiers = modifiers; }
  const ZaGiFill* fill() const { return m_fill; }
  void setFill(const ZaGiFill* fill) { m_fill = fill; }
  const ZaSmartPtr<ZaGiAuxiliaryData>& auxData() const { return m_auxData; }
  // Shares the object instead of copying its contents, so records holding the same auxiliary data
  // see each other's changes to it.
  void setAuxData(const ZaSmartPtr<ZaGiAuxiliaryData>& auxData) { m_auxData = auxData; }

  /// The default colour: the foreground colour.
  static ZaCmEntityColor foregroundColor();

 private:
  std::uint16_t m_flags = 0;
  std::uint16_t m_selectionBits = 0;
  ZaCmEntityColor m_trueColor;
  ZaDbStub* m_layer = nullptr;
  ZaDbStub* m_lineType = nullptr;
  ZaGiFillType m_fillType = kZaGiFillNever;
  ZaDb::LineWeight m_lineWeight = ZaDb::LineWeight(0);
  double m_lineTypeScale = 1.0;
  double m_thickness = 0.0;
  ZaDb::PlotStyleNameType m_plotStyleNameType = ZaDb::PlotStyleNameType(2);
  ZaDbStub* m_plotStyleNameId = nullptr;
  ZaDbStub* m_material = nullptr;
  const ZaGiMapper* m_mapper = nullptr;
  ZaDbStub* m_visualStyle = nullptr;
  // The cast gives the constructor a byte argument; a plain 255 would be an int and could select
  // another overload.
  ZaCmTransparency m_transparency{std::uint8_t(255)};
  std::uint32_t m_drawFlags = 0;
  std::uint32_t m_lockFlags = 0;
  std::uint32_t m_shadowFlags = 0;
  ZaCmEntityColor m_secondaryTrueColor;
  const ZaGiDgLinetypeModifiers* m_lineStyleModifiers = nullptr;
  const ZaGiFill* m_fill = nullptr;
  // The one member that takes part in ownership: copying a record adds a reference and destroying
  // it releases one. The raw pointers above are left alone in both cases.
  ZaSmartPtr<ZaGiAuxiliaryData> m_auxData;
};
