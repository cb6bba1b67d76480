// DGN display styles as drawing visual styles: each record of the display
// style table becomes a custom visual style of the drawing's visual style
// dictionary under the record's name, and a viewport whose DGN view names a
// display style takes that visual style and the render mode its faces'
// lighting gives.
#include "DgnImportContext.h"
#include "DgnImporter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/viewport/ZaAbstractViewPE.h"
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/views/ZaDgDisplayStyleViewPE.h"
#include "dgn/views/ZaDgView.h"
#include "runtime/gi/GiVisualStyleData.h"

namespace KV_DGN_IMPORT {

namespace dgnstyles {

using Record = ZaDgDisplayStyleTableRecord;
using Face = ZaGiFaceStyle;
using Edge = ZaGiEdgeStyle;
using Display = ZaGiDisplayStyle;

/// The true colour of a DGN colour index (red in the low byte).
ZaCmEntityColor colorOf(ZaDgDatabase* dgn, std::uint32_t index) {
  const std::uint32_t rgb = ZaDgColorTable::lookupRGB(dgn, index);
  ZaCmEntityColor color;
  color.setRGB(std::uint8_t(rgb & 0xFF), std::uint8_t(rgb >> 8 & 0xFF), std::uint8_t(rgb >> 16 & 0xFF));
  return color;
}

/// The obscured line type of a hidden edge line style.
int obscuredLinetypeOf(std::uint32_t style) {
  static constexpr int kTypes[] = {3, 3, 2, 6, 10, 4, 10, 10};
  return style < 8 ? kTypes[style] : 3;
}

void setDisplay(const Record& record, Display& display) {
  display.setBrightness(0.0);
  display.setShadowType(Display::ShadowType(record.getDisplayShadowsFlag() ? 2 : 0));
  display.setDisplaySettingsFlag(Display::DisplaySettings(1), record.getUseBackgroundColorOverrideFlag());
  display.setDisplaySettingsFlag(Display::DisplaySettings(4), record.getDisplayMode() == Record::kShaded);
  display.setDisplaySettingsFlag(Display::DisplaySettings(2), !record.getSmoothIgnoreLightsFlag());
  display.setDisplaySettingsFlag(Display::DisplaySettings(8), !record.getIgnorePatternMapsFlag());
}

void setLighting(Face& face, int model, int quality) {
  face.setLightingModel(Face::LightingModel(model));
  face.setLightingQuality(Face::LightingQuality(quality));
}

/// Mono faces in the element colour under its override, else `otherwise`.
void setFaceColor(const Record& record, ZaDgDatabase* dgn, Face& face, Face::FaceColorMode otherwise) {
  if (!record.getUseElementColorOverrideFlag()) {
    face.setFaceColorMode(otherwise);
    return;
  }
  face.setFaceColorMode(ZaGiVisualStyleProperties::kMono);
  face.setMonoColor(colorOf(dgn, record.getElementColor()), true);
}

/// Lighting, face colour and edge model by display mode; another mode
/// leaves them as they are.
void setFacesAndEdgeModel(const Record& record, ZaDgDatabase* dgn, Face& face, Edge& edge) {
  using P = ZaGiVisualStyleProperties::FaceColorMode;
  const bool ignoreLights = record.getSmoothIgnoreLightsFlag();
  switch (record.getDisplayMode()) {
    case Record::kWireframe:
      setLighting(face, 0, 0);
      face.setFaceColorMode(P::kNoColorMode);
      edge.setEdgeModel(ZaGiVisualStyleProperties::kIsolines);
      break;
    case Record::kVisibleEdges:
      setLighting(face, 1, 0);
      face.setFaceColorMode(P::kBackgroundColor);
      edge.setEdgeModel(ZaGiVisualStyleProperties::kIsolines);
      break;
    case Record::kFilledVisibleEdges:
      setLighting(face, 1, 0);
      setFaceColor(record, dgn, face, P::kObjectColor);
      edge.setEdgeModel(ZaGiVisualStyleProperties::kIsolines);
      break;
    case Record::kShaded:
      setLighting(face, ignoreLights ? 1 : 2, ignoreLights ? 0 : 2);
      setFaceColor(record, dgn, face, P::kNoColorMode);
      edge.setEdgeModel(record.getDisplayVisibleEdgesFlag() ? ZaGiVisualStyleProperties::kIsolines
                                                            : ZaGiVisualStyleProperties::kNoEdges);
      break;
  }
}

void setTransparency(const Record& record, Face& face) {
  if (!record.getUseElementTransparencyOverrideFlag()) return;
  face.setFaceModifierFlag(Face::kOpacity, true);
  face.setOpacityLevel(1.0 - record.getElementTransparency(), true);
}

/// Edge colour and width from the edge settings, else the element
/// overrides, else their modifiers off; the hidden edges' line type.
void setEdges(const Record& record, ZaDgDatabase* dgn, Edge& edge) {
  if (record.getUseVisibleEdgeColorFlag()) edge.setEdgeColor(colorOf(dgn, record.getVisibleEdgeColor()), true);
  else if (record.getUseElementColorOverrideFlag()) edge.setEdgeColor(colorOf(dgn, record.getElementColor()), true);
  else edge.setEdgeModifierFlag(Edge::kEdgeColor, false);
  if (record.getUseVisibleEdgeWeightFlag()) edge.setEdgeWidth(int(record.getVisibleEdgeWeight()), true);
  else if (record.getUseElementLineWeightOverrideFlag()) edge.setEdgeWidth(int(record.getElementLineWeight()), true);
  else edge.setEdgeModifierFlag(Edge::kEdgeWidth, false);
  if (record.getUseHiddenEdgeLineStyleFlag())
    edge.setObscuredLinetype(Edge::LineType(obscuredLinetypeOf(record.getHiddenEdgeLineStyle())));
  edge.setEdgeStyleFlag(Edge::kObscured, record.getDisplayHiddenEdgesFlag());
}

/// A new custom visual style configured from the record.
ZaSmartPtr<ZaDbVisualStyle> visualStyleOf(const Record& record, ZaDgDatabase* dgn) {
  ZaSmartPtr<ZaDbVisualStyle> style = ZaDbVisualStyle::createObject();
  style->setDescription(ZaString());
  style->setType(ZaGiVisualStyle::kCustom);
  ZaGiVisualStyleDataContainer parts;
  parts.setType(ZaGiVisualStyle::kCustom);
  setDisplay(record, parts.displayStyle());
  setFacesAndEdgeModel(record, dgn, parts.faceStyle(), parts.edgeStyle());
  setTransparency(record, parts.faceStyle());
  setEdges(record, dgn, parts.edgeStyle());
  style->setDisplayStyle(parts.displayStyle());
  style->setEdgeStyle(parts.edgeStyle());
  style->setFaceStyle(parts.faceStyle());
  style->setInternalUseOnly(record.getHideInPickerFlag());
  return style;
}

/// The render mode of a visual style's face lighting model.
ZaDb::RenderMode renderModeOf(const ZaDbVisualStyle& style) {
  switch (int(style.faceStyle().lightingModel())) {
    case 1: return ZaDb::RenderMode(2);
    case 2: return ZaDb::RenderMode(4);
    default: return ZaDb::RenderMode(1);
  }
}

}  // namespace dgnstyles

ZaDgDisplayStyleTablePtr dgnDisplayStyleTable(ZaDgDatabase* dgn) {
  return dgn ? dgn->getDisplayStyleTable() : ZaDgDisplayStyleTablePtr();
}

void DgnImporter::copyDisplayStyles(ZaDgDatabase* dgn, ZaDbDatabase* database) {
  const ZaDgDisplayStyleTablePtr table = dgnDisplayStyleTable(dgn);
  if (table.isNull() || !database) return;
  auto dictionary =
      ZaDbDictionary::cast(database->getVisualStyleDictionaryId(true).openObject(ZaDb::kForWrite).get());
  if (!dictionary) return;
  for (ZaDgElementIteratorPtr it = table->createIterator(true, true); !it->done(); it->step()) {
    ZaDgElementPtr element = it->item().openObject(ZaDg::kForRead);
    ZaSmartPtr<ZaDgDisplayStyleTableRecord> record = ZaDgDisplayStyleTableRecord::cast(element.get());
    if (record.isNull()) throw ZaError_NotThatKindOfClass(element.isNull() ? nullptr : element->isA(),
                                                          ZaDgDisplayStyleTableRecord::desc());
    const ZaString name = record->getName();
    if (dictionary->has(name)) continue;
    ZaSmartPtr<ZaDbVisualStyle> style = dgnstyles::visualStyleOf(*record, dgn);
    database->addZaDbObject(style.get(), dictionary->objectId());
    dictionary->setAt(name, style.get());
    addObjectPath(record->elementId(), style->objectId());
  }
}

void copyDisplayStyle(const ZaDgView& view, const ZaAbstractViewPE& pe, ZaRxObject* target) {
  const auto* styles = static_cast<const ZaDgDisplayStyleViewPE*>(view.queryX(ZaDgDisplayStyleViewPE::desc()));
  if (!styles) return;
  const ZaDgElementId record = styles->getDisplayStyle(&view);
  if (record.isNull()) return;
  const ZaDbObjectId id = getObjectId(record);
  auto style = ZaDbVisualStyle::cast(id.openObject(ZaDb::kForRead).get());
  if (!style) return;
  pe.setRenderMode(target, dgnstyles::renderModeOf(*style));
  pe.setVisualStyle(target, id);
}

}  // namespace KV_DGN_IMPORT
