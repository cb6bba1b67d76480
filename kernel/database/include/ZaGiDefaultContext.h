// The drawing context that knows no particular database: the default text
// style, stub mapping read from the stub record, and plain answers for the
// rest. The drawing-database and DGN contexts derive from it.
#pragma once

#include "GiContext.h"

/// Base of concrete drawing contexts; registered without a
/// pseudo-constructor. `database`, `openDrawable`, `paletteBackground`,
/// `setPlotGeneration` and `setPaletteBackground` stay abstract.
class ZaGiDefaultContext : public ZaGiContext {
 public:
  ZA_DECLARE_MEMBERS(ZaGiDefaultContext);

  /// 0 keeps solid hatches as hatches.
  enum SolidHatchAsPolygonMode { kHatchAsPolygonOff = 0, kHatchAsPolygonOn = 1 };

  /// "simplex.shx", size 1, width 1, no obliquing, tracking at its lower bound.
  void getDefaultTextStyle(ZaGiTextStyle& textStyle) override;
  /// The base database extension's getObject for the persistent id; null
  /// without a database or when it does not answer the extension.
  ZaDbStub* getStubByID(std::uint64_t persistentId) const override;
  /// The stub's handle; 0 for a null stub.
  std::uint64_t getIDByStub(ZaDbStub* objectId) const override;
  ZaRxObject* getDatabaseByStub(ZaDbStub* objectId) const override;
  ZaDbStub* getOwnerIDByStub(ZaDbStub* objectId) const override;
  std::uint32_t paletteBackground() const override = 0;

  virtual void setPlotGeneration(bool plotting) = 0;
  virtual void setPaletteBackground(std::uint32_t color) = 0;
  /// False.
  virtual bool isZeroTextNormals() const;
  /// False.
  virtual bool supportVerticalTTFText();
  /// False.
  virtual bool useGsModel() const;
  /// Throws ZaError(eNotImplementedYet).
  virtual void enableGsModel(bool enable);
  /// kHatchAsPolygonOff.
  virtual SolidHatchAsPolygonMode hatchAsPolygon() const;
  /// Throws ZaError(eNotImplementedYet).
  virtual void setHatchAsPolygon(SolidHatchAsPolygonMode mode);
};
