// The attribute sinks a drawable fills: the base of every traits interface
// and the sub-entity traits that apply to the primitives that follow.
#pragma once

#include "runtime/gi/Gi.h"
#include "runtime/rx/RxClass.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"

/// Base of every attribute sink a drawable fills in setAttributes. A
/// drawable asks it by queryX for the traits interface it knows.
class ZaGiDrawableTraits : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiDrawableTraits);
};

/// Attributes of the primitives that follow: colour, layer, linetype, fill,
/// lineweight, material and the rest. Operations with a default body
/// ignore the value (setters) or answer the neutral value (getters).
class ZaGiSubEntityTraits : public ZaGiDrawableTraits {
 public:
  ZA_DECLARE_MEMBERS(ZaGiSubEntityTraits);

  enum ShadowFlags : std::uint32_t {
    kShadowsCastAndReceive = 0,
    kShadowsDoesNotCast = 1,
    kShadowsDoesNotReceive = 2,
    kShadowsIgnore = 3
  };
  enum SelectionFlags : std::uint32_t { kNoSelectionFlags = 0, kSelectionIgnore = 1, kHighlightingGeometry = 2 };

  virtual void setColor(std::uint16_t color) = 0;
  virtual void setTrueColor(const ZaCmEntityColor& color) = 0;
  virtual void setLayer(ZaDbStub* layerId) = 0;
  virtual void setLineType(ZaDbStub* lineTypeId) = 0;
  virtual void setSelectionMarker(std::int64_t marker) = 0;
  virtual void setFillType(ZaGiFillType fillType) = 0;
  virtual void setFillPlane(const ZaGeVector3d* pNormal = nullptr);
  virtual void setLineWeight(ZaDb::LineWeight lineWeight) = 0;
  virtual void setLineTypeScale(double lineTypeScale = 1.0) = 0;
  virtual void setThickness(double thickness) = 0;
  virtual void setPlotStyleName(ZaDb::PlotStyleNameType plotStyleNameType, ZaDbStub* plotStyleNameId = nullptr) = 0;
  virtual void setMaterial(ZaDbStub* materialId) = 0;
  virtual void setMapper(const ZaGiMapper* pMapper) = 0;
  virtual void setVisualStyle(ZaDbStub* visualStyleId);
  virtual void setTransparency(const ZaCmTransparency& transparency);
  virtual void setDrawFlags(std::uint32_t drawFlags);
  virtual void setLockFlags(std::uint32_t lockFlags);
  virtual void setSelectionGeom(bool selectionFlag);
  virtual void setShadowFlags(ShadowFlags shadowFlags);
  virtual void setSectionable(bool sectionableFlag);
  virtual void setSelectionFlags(SelectionFlags selectionFlags);

  virtual std::uint16_t color() const = 0;
  virtual ZaCmEntityColor trueColor() const = 0;
  virtual ZaDbStub* layer() const = 0;
  virtual ZaDbStub* lineType() const = 0;
  virtual ZaGiFillType fillType() const = 0;
  /// False by default; `normal` is then untouched.
  virtual bool fillPlane(ZaGeVector3d& normal);
  virtual ZaDb::LineWeight lineWeight() const = 0;
  virtual double lineTypeScale() const = 0;
  virtual double thickness() const = 0;
  virtual ZaDb::PlotStyleNameType plotStyleNameType() const = 0;
  virtual ZaDbStub* plotStyleNameId() const = 0;
  virtual ZaDbStub* material() const = 0;
  virtual const ZaGiMapper* mapper() const = 0;
  virtual ZaDbStub* visualStyle() const;
  virtual ZaCmTransparency transparency() const;
  virtual std::uint32_t drawFlags() const;
  virtual std::uint32_t lockFlags() const;
  virtual bool selectionGeom() const;
  virtual ShadowFlags shadowFlags() const;
  virtual bool sectionable() const;
  virtual SelectionFlags selectionFlags() const;

  virtual void setSecondaryTrueColor(const ZaCmEntityColor& color);
  virtual ZaCmEntityColor secondaryTrueColor() const;
  virtual void setLineStyleModifiers(const ZaGiDgLinetypeModifiers* pLSMod);
  virtual const ZaGiDgLinetypeModifiers* lineStyleModifiers() const;
  virtual void setFill(const ZaGiFill* pFill);
  virtual const ZaGiFill* fill() const;
  virtual void setAuxData(const ZaSmartPtr<ZaGiAuxiliaryData>& pAuxData);
  virtual ZaSmartPtr<ZaGiAuxiliaryData> auxData() const;

  /// False: the override is not taken.
  virtual bool pushLineweightOverride(const ZaGiLineweightOverride* pOverride);
  virtual void popLineweightOverride();
  /// False: the override is not taken.
  virtual bool pushPaletteOverride(const ZaGiPalette* pOverride);
  virtual void popPaletteOverride();
  /// 3 by default; the bits belong to the vectorizers.
  virtual std::uint32_t setupForEntity();
  virtual void addLight(ZaDbStub* lightId);
};
