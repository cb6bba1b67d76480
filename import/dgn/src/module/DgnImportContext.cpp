// The stack of import context records and the level-to-layer lookup.
#include "DgnImportContext.h"

#include "database/database/ZaDbDatabase.h"

namespace KV_DGN_IMPORT {
namespace dgncontext {

std::vector<DgnImportContext*>& stack() {
  static std::vector<DgnImportContext*> records;
  return records;
}

}  // namespace dgncontext

DgnImportContext* currentImportContext() {
  return dgncontext::stack().empty() ? nullptr : dgncontext::stack().back();
}

void pushImportContext(DgnImportContext* context) { dgncontext::stack().push_back(context); }

void popImportContext() {
  if (!dgncontext::stack().empty()) dgncontext::stack().pop_back();
}

ZaDbObjectId layerOfLevel(std::uint32_t levelEntryId) {
  const DgnImportContext* context = currentImportContext();
  if (!context) return ZaDbObjectId();
  auto it = context->levelLayers.find(levelEntryId);
  if (it != context->levelLayers.end()) return it->second;
  return context->database ? context->database->getLayerZeroId() : ZaDbObjectId();
}

ZaCmColor dwgColorOf(std::uint32_t dgnIndex, std::uint32_t levelEntryId, const ZaCmEntityColor& drawn) {
  ZaCmColor out;
  out.setColor(drawn.color());
  if (!drawn.isByColor()) return out;
  const DgnImportContext* context = currentImportContext();
  if (dgnIndex == 0xFFFFFFFFu && context) {
    auto it = context->levelColors.find(levelEntryId);
    dgnIndex = it == context->levelColors.end() ? 0xFFFFFFFFu : it->second;
  }
  if (dgnIndex > 255 || (context && context->convertColorIndexToTrueColor)) return out;
  const std::uint8_t r = drawn.red(), g = drawn.green(), b = drawn.blue();
  if (dgnIndex == 0 && r == g && g == b && (r == 0 || r == 255)) {
    out.setColorIndex(7);
    return out;
  }
  const std::uint8_t aci = ZaCmEntityColor::lookUpACI(r, g, b);
  if (ZaCmEntityColor::lookUpRGB(aci) == (std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b)) out.setColorIndex(aci);
  return out;
}

}  // namespace KV_DGN_IMPORT
