// The drawing context a vectorizer consults while drawing: database, fonts
// and text, fill and quality settings, plot styles, id mapping and
// selection styles, with the default answers concrete contexts override.
#pragma once

#include "runtime/gi/GiDrawable.h"
#include "runtime/gi/GiSelectionStyle.h"

/// The drawing context of a vectorizer. Only `database` and `openDrawable`
/// are abstract; every other operation answers a fixed default.
class ZaGiContext : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiContext);

  enum FadingType : std::int32_t { kLockedLayerFade = 0, kXrefFade = 1, kRefEditFade = 2 };
  enum GlyphType : std::int32_t { kLightGlyph = 0, kCameraGlyph = 1 };
  enum LineWeightStyle : std::int32_t { kPointLineWeight = 0, kLineCapStyle = 1, kLineJoinStyle = 2 };
  enum CoordinatesSystem : std::int32_t { kWorldCoordinates = 0, kEyeCoordinates = 1 };

  /// The database being drawn (may be null).
  virtual ZaRxObject* database() const = 0;
  /// The drawable behind `drawableId`; null when it cannot be opened.
  virtual ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub* drawableId) = 0;

  virtual ZaDb::LineWeight defaultLineWeight() const;
  virtual double commonLinetypeScale() const;
  /// Leaves `textStyle` unchanged by default.
  virtual void getDefaultTextStyle(ZaGiTextStyle& textStyle);

  // Shape and text drawing: nothing is drawn by default. The common-draw
  // forms of drawShape and the styled drawText write the pen's end point
  // into `position`.
  virtual void drawShape(ZaGiCommonDraw* pDraw, ZaGePoint3d& position, std::int32_t shapeNumber,
                         const ZaGiTextStyle* pTextStyle);
  virtual void drawShape(ZaGiConveyorGeometry* pDest, const ZaGePoint3d& position, const ZaGeVector3d& u,
                         const ZaGeVector3d& v, std::int32_t shapeNumber, const ZaGiTextStyle* pTextStyle,
                         const ZaGeVector3d* pExtrusion);
  virtual void drawText(ZaGiCommonDraw* pDraw, ZaGePoint3d& position, const wchar_t* msg,
                        std::int32_t length, const ZaGiTextStyle* pTextStyle, std::uint32_t flags = 0);
  virtual void drawText(ZaGiCommonDraw* pDraw, const ZaGePoint3d& position, double height, double width,
                        double oblique, const ZaString& msg);
  virtual void drawText(ZaGiConveyorGeometry* pDest, const ZaGePoint3d& position, const ZaGeVector3d& u,
                        const ZaGeVector3d& v, const wchar_t* msg, std::int32_t length, bool raw,
                        const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion);
  // Text and shape extents: the outputs are left untouched by default.
  virtual void textExtentsBox(const ZaGiTextStyle& textStyle, const wchar_t* msg, std::int32_t length,
                              std::uint32_t flags, ZaGePoint3d& min, ZaGePoint3d& max,
                              ZaGePoint3d* pEndPos = nullptr);
  virtual void shapeExtentsBox(const ZaGiTextStyle& textStyle, std::int32_t shapeNumber, ZaGePoint3d& min,
                               ZaGePoint3d& max);

  virtual std::uint32_t circleZoomPercent(ZaDbStub* viewportId) const;
  virtual bool isPlotGeneration() const;
  /// Packed colour.
  virtual std::uint32_t paletteBackground() const;
  virtual bool fillTtf() const;
  virtual std::uint32_t numberOfIsolines() const;
  virtual bool fillMode() const;
  virtual bool quickTextMode() const;
  virtual std::uint32_t textQuality() const;
  virtual bool useTtfTriangleCache() const;
  virtual double getAnnotationScale(ZaDbStub* viewportId) const;
  virtual std::uint32_t imageQuality() const;
  virtual std::uint32_t imageSelectionBehavior() const;
  /// 70 for kRefEditFade, 50 otherwise.
  virtual std::uint32_t fadingIntensityPercentage(FadingType fadingType) const;
  /// 50 for kCameraGlyph, 0 otherwise.
  virtual std::uint32_t glyphSize(GlyphType glyphType) const;
  /// 1 for kPointLineWeight, 2 otherwise.
  virtual std::uint32_t lineWeightConfiguration(LineWeightStyle styleEntry) const;
  /// Fills the default selection style (index ignored); true.
  virtual bool selectionStyle(std::uint32_t nStyle, ZaGiSelectionStyle& selStyle) const;
  /// The argument unchanged.
  virtual CoordinatesSystem customViewportGeometryCS(CoordinatesSystem cs) const;
  virtual std::uint64_t drawableFilterFunctionId(ZaDbStub* viewportId) const;
  virtual std::uint32_t drawableFilterFunction(std::uint64_t functionId, const ZaGiDrawable* pDrawable,
                                               std::uint32_t flags);
  virtual std::uint32_t drawableFilterFunction(std::uint64_t functionId, const ZaGiPathNode* pPath,
                                               std::uint32_t flags);
  virtual bool ttfPolyDraw() const;
  virtual bool regenAbort() const;
  virtual std::uint32_t plotStyleType() const;
  /// Leave `plotStyleData` untouched by default.
  virtual void plotStyle(std::int32_t penNumber, ZaPsPlotStyleData& plotStyleData) const;
  virtual void plotStyle(ZaDbStub* psNameId, ZaPsPlotStyleData& plotStyleData) const;

  // Id mapping: nothing is known by default.
  virtual ZaDbStub* getStubByID(std::uint64_t persistentId) const;
  virtual std::uint64_t getIDByStub(ZaDbStub* objectId) const;
  virtual ZaRxObject* getDatabaseByStub(ZaDbStub* objectId) const;
  virtual ZaDbStub* getOwnerIDByStub(ZaDbStub* objectId) const;
  virtual ZaDbStub* getStubByMatName(ZaRxObject* pDb, const ZaString& matName) const;
  /// getStubByID of `materialId`.
  virtual ZaDbStub* getStubByMaterialId(ZaRxObject* pDb, std::uint64_t materialId) const;

  virtual std::uint32_t displaySilhouettes() const;
  virtual ZaSmartPtr<ZaGiSectionGeometryManager> getSectionGeometryManager();
  virtual std::uint32_t antiAliasingMode() const;
  virtual bool xrefPropertiesOverride() const;
  virtual bool multiplyByBlockLinetypeScales() const;
};
