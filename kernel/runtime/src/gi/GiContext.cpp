// Class record and default answers of the drawing context.
#include "runtime/gi/GiContext.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiContext, ZaRxObject)

namespace {
// Packed colour of every default selection colour: by colour, black.
constexpr std::uint32_t kBlackByColor = 0xC2000000u;
constexpr std::uint32_t kOpaque = 255;

void setDefaults(ZaGiSelectionStyle::StyleEntry& entry, std::uint32_t flags) {
  for (ZaGiSelectionStyle::ElementStyle* e : {static_cast<ZaGiSelectionStyle::ElementStyle*>(&entry.m_edgeStyle),
                                              static_cast<ZaGiSelectionStyle::ElementStyle*>(&entry.m_faceStyle)}) {
    e->m_flags = flags;
    e->m_color.setColor(kBlackByColor);
    e->m_transparency = kOpaque;
  }
  entry.m_edgeStyle.m_edgeValue = 0;
}
}  // namespace

ZaDb::LineWeight ZaGiContext::defaultLineWeight() const { return ZaDb::LineWeight(0); }
double ZaGiContext::commonLinetypeScale() const { return 1.0; }
void ZaGiContext::getDefaultTextStyle(ZaGiTextStyle&) {}

void ZaGiContext::drawShape(ZaGiCommonDraw*, ZaGePoint3d&, std::int32_t, const ZaGiTextStyle*) {}
void ZaGiContext::drawShape(ZaGiConveyorGeometry*, const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&,
                            std::int32_t, const ZaGiTextStyle*, const ZaGeVector3d*) {}
void ZaGiContext::drawText(ZaGiCommonDraw*, ZaGePoint3d&, const wchar_t*, std::int32_t, const ZaGiTextStyle*,
                           std::uint32_t) {}
void ZaGiContext::drawText(ZaGiCommonDraw*, const ZaGePoint3d&, double, double, double, const ZaString&) {}
void ZaGiContext::drawText(ZaGiConveyorGeometry*, const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&,
                           const wchar_t*, std::int32_t, bool, const ZaGiTextStyle*, const ZaGeVector3d*) {}
void ZaGiContext::textExtentsBox(const ZaGiTextStyle&, const wchar_t*, std::int32_t, std::uint32_t, ZaGePoint3d&,
                                 ZaGePoint3d&, ZaGePoint3d*) {}
void ZaGiContext::shapeExtentsBox(const ZaGiTextStyle&, std::int32_t, ZaGePoint3d&, ZaGePoint3d&) {}

std::uint32_t ZaGiContext::circleZoomPercent(ZaDbStub*) const { return 100; }
bool ZaGiContext::isPlotGeneration() const { return false; }
std::uint32_t ZaGiContext::paletteBackground() const { return 0; }
bool ZaGiContext::fillTtf() const { return true; }
std::uint32_t ZaGiContext::numberOfIsolines() const { return 4; }
bool ZaGiContext::fillMode() const { return true; }
bool ZaGiContext::quickTextMode() const { return false; }
std::uint32_t ZaGiContext::textQuality() const { return 50; }
bool ZaGiContext::useTtfTriangleCache() const { return false; }
double ZaGiContext::getAnnotationScale(ZaDbStub*) const { return 1.0; }
std::uint32_t ZaGiContext::imageQuality() const { return 1; }
std::uint32_t ZaGiContext::imageSelectionBehavior() const { return 0; }

std::uint32_t ZaGiContext::fadingIntensityPercentage(FadingType fadingType) const {
  return fadingType == kRefEditFade ? 70 : 50;
}

std::uint32_t ZaGiContext::glyphSize(GlyphType glyphType) const { return glyphType == kCameraGlyph ? 50 : 0; }

std::uint32_t ZaGiContext::lineWeightConfiguration(LineWeightStyle styleEntry) const {
  return styleEntry == kPointLineWeight ? 1 : 2;
}

bool ZaGiContext::selectionStyle(std::uint32_t, ZaGiSelectionStyle& selStyle) const {
  setDefaults(selStyle.styleFor(false, false), 3);
  setDefaults(selStyle.styleFor(true, false), 0);
  selStyle.sync3d();
  return true;
}

ZaGiContext::CoordinatesSystem ZaGiContext::customViewportGeometryCS(CoordinatesSystem cs) const { return cs; }
std::uint64_t ZaGiContext::drawableFilterFunctionId(ZaDbStub*) const { return 0; }
std::uint32_t ZaGiContext::drawableFilterFunction(std::uint64_t, const ZaGiDrawable*, std::uint32_t) { return 0; }
std::uint32_t ZaGiContext::drawableFilterFunction(std::uint64_t, const ZaGiPathNode*, std::uint32_t) { return 0; }
bool ZaGiContext::ttfPolyDraw() const { return false; }
bool ZaGiContext::regenAbort() const { return false; }
std::uint32_t ZaGiContext::plotStyleType() const { return 0; }
void ZaGiContext::plotStyle(std::int32_t, ZaPsPlotStyleData&) const {}
void ZaGiContext::plotStyle(ZaDbStub*, ZaPsPlotStyleData&) const {}

ZaDbStub* ZaGiContext::getStubByID(std::uint64_t) const { return nullptr; }
std::uint64_t ZaGiContext::getIDByStub(ZaDbStub*) const { return 0; }
ZaRxObject* ZaGiContext::getDatabaseByStub(ZaDbStub*) const { return nullptr; }
ZaDbStub* ZaGiContext::getOwnerIDByStub(ZaDbStub*) const { return nullptr; }
ZaDbStub* ZaGiContext::getStubByMatName(ZaRxObject*, const ZaString&) const { return nullptr; }
ZaDbStub* ZaGiContext::getStubByMaterialId(ZaRxObject*, std::uint64_t materialId) const {
  return getStubByID(materialId);
}

std::uint32_t ZaGiContext::displaySilhouettes() const { return 0; }
ZaSmartPtr<ZaGiSectionGeometryManager> ZaGiContext::getSectionGeometryManager() {
  return ZaSmartPtr<ZaGiSectionGeometryManager>();
}
std::uint32_t ZaGiContext::antiAliasingMode() const { return 0; }
bool ZaGiContext::xrefPropertiesOverride() const { return false; }
bool ZaGiContext::multiplyByBlockLinetypeScales() const { return false; }
