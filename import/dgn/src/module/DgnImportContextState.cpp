// The palettes, view flags, line-style scales, model blocks and the simple
// switches of the import context record on top of the stack.
#include "DgnImportContext.h"

#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/views/ZaDgView.h"
#include "runtime/color/ZaCmEntityColor.h"

namespace KV_DGN_IMPORT {

// ----- Palettes -----
ZaDgnImportColorIndexDescription describeDgnColor(std::uint32_t index, std::uint32_t color) {
  // The colour holds red in its low byte, so 0x000000FF splits into r = 255, g = 0, b = 0.
  const std::uint8_t r = std::uint8_t(color), g = std::uint8_t(color >> 8), b = std::uint8_t(color >> 16);
  ZaDgnImportColorIndexDescription description;
  description.dgnColor = color;
  // Only pure black or pure white at index 0 becomes ACI 7, which a drawing shows in black or
  // white to contrast with its background. A grey such as 128,128,128 at index 0 takes the
  // ordinary lookup below.
  if (index == 0 && r == g && g == b && (r == 0 || r == 255)) {
    description.dwgColorIndex = 7;
    return description;
  }
  description.dwgColorIndex = ZaCmEntityColor::lookUpACI(r, g, b);
  // The looked-up RGB is compared with red in the high byte, the reverse of the DGN order, so the
  // value is put together again: DGN 0x000000FF is compared as 0xFF0000. trueColor is set when the
  // ACI entry does not match exactly, and the caller then has dgnColor for the precise value.
  const std::uint32_t exact = ZaCmEntityColor::lookUpRGB(description.dwgColorIndex);
  description.trueColor = exact != (std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b);
  return description;
}

// The array must hold at least 256 entries. Indexes 0 to 255 are all overwritten, including a
// background set earlier at 255.
void ZaDgnImportContext::setPalette(const std::uint32_t* colors) {
  DgnImportContext* context = currentImportContext();
  if (!context || !colors) return;
  for (std::uint32_t i = 0; i < 256; ++i) context->palette[i] = describeDgnColor(i, colors[i]);
}

// A null palette from the colour table is dropped by the pointer overload, which leaves the
// present palette in place.
void ZaDgnImportContext::setPalette(ZaDgDatabase* database) {
  if (currentImportContext()) setPalette(ZaDgColorTable::currentPalette(database));
}

void ZaDgnImportContext::setBackgroundColor(std::uint32_t color) {
  DgnImportContext* context = currentImportContext();
  if (!context) return;
  // Only an existing entry is replaced, so a palette must be set first; on an empty one the call
  // does nothing.
  const auto it = context->palette.find(255);
  // The background keeps no white/black rule: that is index 0's alone.
  if (it != context->palette.end()) it->second = describeDgnColor(255, color);
}

// On false the caller's description is left untouched.
bool ZaDgnImportContext::getDwgColor(std::uint32_t index, ZaDgnImportColorIndexDescription& description) {
  const DgnImportContext* context = currentImportContext();
  if (!context) return false;
  const auto it = context->palette.find(index);
  if (it == context->palette.end()) return false;
  description = it->second;
  return true;
}

// Pushes a copy and leaves the current palette in use, so changes made afterwards last until the
// matching popPalette.
void ZaDgnImportContext::pushPalette() {
  if (DgnImportContext* context = currentImportContext()) context->paletteStack.push_back(context->palette);
}

void ZaDgnImportContext::popPalette() {
  DgnImportContext* context = currentImportContext();
  if (!context || context->paletteStack.empty()) return;
  // The saved palette is moved out before pop_back destroys its slot.
  context->palette = std::move(context->paletteStack.back());
  context->paletteStack.pop_back();
}

// ----- View flags -----
void ZaDgnImportViewFlags::init(const ZaDgView* view) {
  // Without a view the flags keep the values they had.
  if (!view) return;
  // The view stores this switch and the line-style one as "hide" and "ignore", hence the
  // negations.
  m_showTexts = !view->getHideTextsFlag();
  m_showTags = view->getShowTagsFlag();
  m_showTextNodes = view->getShowTextNodesFlag();
  m_showPatterns = view->getShowPatternsFlag();
  m_showLineStyles = !view->getIgnoreLineStylesFlag();
  m_showLineWeights = view->getShowLineWeightsFlag();
  m_showFills = view->getShowFillsFlag();
  m_showConstruction = view->getShowConstructionFlag();
  m_showDimensions = view->getShowDimensionsFlag();
  m_useTransparency = view->getUseTransparencyFlag();
  m_useLevelSymbology = view->getShowLevelSymbologyFlag();
}

bool ZaDgnImportViewFlags::operator==(const ZaDgnImportViewFlags& o) const {
  return m_showTexts == o.m_showTexts && m_showTextNodes == o.m_showTextNodes && m_showPatterns == o.m_showPatterns &&
         m_showLineStyles == o.m_showLineStyles && m_showLineWeights == o.m_showLineWeights &&
         m_showFills == o.m_showFills && m_showConstruction == o.m_showConstruction &&
         m_showDimensions == o.m_showDimensions && m_useTransparency == o.m_useTransparency &&
         m_useLevelSymbology == o.m_useLevelSymbology;
}

void ZaDgnImportContext::pushViewFlags(const ZaDgnImportViewFlags& flags) {
  if (DgnImportContext* context = currentImportContext()) context->viewFlags.push_back(flags);
}

void ZaDgnImportContext::popViewFlags() {
  DgnImportContext* context = currentImportContext();
  if (context && !context->viewFlags.empty()) context->viewFlags.pop_back();
}

// Callers that switch to another view clear first and then push, so that no flags of the former
// view remain beneath.
void ZaDgnImportContext::claerViewFlags() {
  if (DgnImportContext* context = currentImportContext()) context->viewFlags.clear();
}

// Returns a copy of the top entry, or default-constructed flags when there is no context or
// nothing was pushed.
ZaDgnImportViewFlags ZaDgnImportContext::getActualViewFlags() {
  const DgnImportContext* context = currentImportContext();
  if (!context || context->viewFlags.empty()) return {};
  return context->viewFlags.back();
}

// One digit per flag in a fixed order: with only texts and fills on, the key is "100010". Flag
// sets that differ only in other flags, such as line weights, share a key.
ZaString getViewFlagsKey() {
  const ZaDgnImportViewFlags f = ZaDgnImportContext::getActualViewFlags();
  std::wstring key;
  for (bool on : {f.getShowTextsFlag(), f.getShowTagsFlag(), f.getShowPatternsFlag(), f.getShowDimensionsFlag(),
                  f.getShowFillsFlag(), f.getUseLevelSymbologyFlag()})
    key += on ? L'1' : L'0';
  return ZaString(key.c_str());
}

// ----- Line-style scales and model blocks -----
void ZaDgnImportContext::pushGlobalLineScale(double scale) {
  // Scales are not multiplied together: the innermost push alone counts until it is popped.
  if (DgnImportContext* context = currentImportContext()) context->globalLineScales.push_back(scale);
}

void ZaDgnImportContext::popGlobalLineScale() {
  DgnImportContext* context = currentImportContext();
  if (context && !context->globalLineScales.empty()) context->globalLineScales.pop_back();
}

// On false the scale keeps the caller's value, so a default can be set beforehand.
bool ZaDgnImportContext::getGlobalLineScale(double& scale) {
  const DgnImportContext* context = currentImportContext();
  if (!context || context->globalLineScales.empty()) return false;
  scale = context->globalLineScales.back();
  return true;
}

void ZaDgnImportContext::addDwgModelBlockId(const ZaString& key, const ZaDbObjectId& block) {
  // A second block under the same key replaces the first.
  if (DgnImportContext* context = currentImportContext()) context->modelBlocks[key.c_str()] = block;
}

// A null id means either an unknown key or no context.
ZaDbObjectId ZaDgnImportContext::getDwgModelBlockId(const ZaString& key) {
  const DgnImportContext* context = currentImportContext();
  if (!context) return {};
  const auto it = context->modelBlocks.find(key.c_str());
  return it == context->modelBlocks.end() ? ZaDbObjectId() : it->second;
}

// ----- Switches -----
bool ZaDgnImportContext::getInternalImportFlag() {
  const DgnImportContext* context = currentImportContext();
  return context && context->internalImport;
}

void ZaDgnImportContext::setInternalImportFlag(bool on) {
  // Without a context the value is dropped, and the getter goes on answering false.
  if (DgnImportContext* context = currentImportContext()) context->internalImport = on;
}

bool ZaDgnImportContext::getSkipPatternDrawFlag() {
  const DgnImportContext* context = currentImportContext();
  return context && context->skipPatternDraw;
}

void ZaDgnImportContext::setSkipPatternDrawFlag(bool on) {
  if (DgnImportContext* context = currentImportContext()) context->skipPatternDraw = on;
}

}  // namespace KV_DGN_IMPORT
