// The drawing context that knows no particular database: the default text
// style, stub mapping read from the stub record, and plain answers for the
// rest. The drawing-database and DGN contexts derive from it.
#pragma once

#include "runtime/gi/GiContext.h"

struct ZaTextProperties;

/// Base of concrete drawing contexts; registered without a
/// pseudo-constructor. `database`, `openDrawable`, `paletteBackground`,
/// `setPlotGeneration` and `setPaletteBackground` stay abstract.
class ZaGiDefaultContext : public ZaGiContext {
 public:
  ZA_DECLARE_MEMBERS(ZaGiDefaultContext);

  /// 0 keeps solid hatches as hatches.
  enum SolidHatchAsPolygonMode { kHatchAsPolygonOff = 0, kHatchAsPolygonOn = 1, kHatchAsPolygonMode2 = 2 };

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

  // Text and shapes broken into geometry through the style's fonts. A null
  // text, a length of 0, or a style without a font draws nothing.
  /// Draws the shape `shapeNumber` of the style's font at the origin of the
  /// model coordinates; `position` gets the pen's end point.
  void drawShape(ZaGiCommonDraw* pDraw, ZaGePoint3d& position, std::int32_t shapeNumber,
                 const ZaGiTextStyle* pTextStyle) override;
  /// The shape as a one-character raw text through the conveyor form.
  void drawShape(ZaGiConveyorGeometry* pDest, const ZaGePoint3d& position, const ZaGeVector3d& u,
                 const ZaGeVector3d& v, std::int32_t shapeNumber, const ZaGiTextStyle* pTextStyle,
                 const ZaGeVector3d* pExtrusion) override;
  /// Draws the text at the origin of the model coordinates (scaled by the
  /// style) and writes the pen's end point into `position` (the input
  /// value is not read; it is left alone when nothing is drawn). `flags`:
  /// 0x4 raw, 0x8 and 0x40 passed to the fonts, 0x10 a single shape, 0x20
  /// no escapes, 0x80 passed to TrueType fonts. The traits' linetype and
  /// thickness are restored also when a font throws.
  void drawText(ZaGiCommonDraw* pDraw, ZaGePoint3d& position, const wchar_t* msg, std::int32_t length,
                const ZaGiTextStyle* pTextStyle, std::uint32_t flags = 0) override;
  /// Passes the string to the draw's raw geometry as raw text of size
  /// `height`; `width` and `oblique` are not used.
  void drawText(ZaGiCommonDraw* pDraw, const ZaGePoint3d& position, double height, double width, double oblique,
                const ZaString& msg) override;
  /// Draws the text in the plane of `u` (direction) and `v` (up) at
  /// `position` into `pDest`; `pExtrusion` is applied to shape-font styles only.
  void drawText(ZaGiConveyorGeometry* pDest, const ZaGePoint3d& position, const ZaGeVector3d& u,
                const ZaGeVector3d& v, const wchar_t* msg, std::int32_t length, bool raw,
                const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) override;

  /// The box of the text as its fonts draw it for extents (their glyph
  /// boxes, the pen from the origin; `flags` as for the styled `drawText`),
  /// measured neither backward nor upside down (callers mirror the box),
  /// z 0; `pEndPos` gets the pen's end. Text that draws nothing gives the
  /// origin for both corners.
  void textExtentsBox(const ZaGiTextStyle& textStyle, const wchar_t* msg, std::int32_t length, std::uint32_t flags,
                      ZaGePoint3d& min, ZaGePoint3d& max, ZaGePoint3d* pEndPos = nullptr) override;
  /// The box of the shape, measured like text with backward and upside
  /// down off; the origin for both corners when it draws nothing.
  void shapeExtentsBox(const ZaGiTextStyle& textStyle, std::int32_t shapeNumber, ZaGePoint3d& min,
                       ZaGePoint3d& max) override;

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

 protected:
  /// The text properties shared by both text engines; with `styleScores`
  /// the decoration comes from the style.
  void fillTextProperties(ZaTextProperties& props, const ZaGiTextStyle& style, bool styleScores,
                          std::uint32_t quality, bool polyDraw, bool triangleCache) const;
};
