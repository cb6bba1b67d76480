// The stack of import context records and the level-to-layer lookup.
#include "DgnImportContext.h"

#include <string>

#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgnimport/module/DgnProperties.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {
namespace dgncontext {

// Holds the records of running imports as a stack of plain pointers and answers questions about
// the run from the top one: the layer a level became, the object an element became, which copied
// resources are in use, what a level mask shows. Functions reach the record through
// currentImportContext(), and without one they return a default or do nothing. A resource has to
// be entered with addResourceId before setResourceUsage or getObjectId can mark it, and
// removeUnusedResources then erases what stayed unmarked. The stack does not own the records, so
// each must outlive its time on it.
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

namespace dgncontext {

// `force` skips only the property test, not the test for a record. addResourceId and
// setResourceUsage rely on that when they dereference currentImportContext() without a check of
// their own.
bool tracking(bool force) {
  const DgnImportContext* context = currentImportContext();
  return context && (force || (context->properties && context->properties->eraseUnusedResources));
}

// An id that was never entered is left alone just like a used one, so objects the drawing had
// before the import are not erased by this.
void eraseIfUnused(const DgnImportContext& context, const ZaDbObjectId& id) {
  const auto it = context.resourceUsage.find(id);
  if (it == context.resourceUsage.end() || it->second) return;
  ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForWrite).get();
  if (object.isNull()) return;
  try {
    object->erase(true);
  } catch (const ZaError&) {
    // A record the drawing cannot lose (layer "0", the current layer) stays.
  }
}

}  // namespace dgncontext

void addResourceId(const ZaDbObjectId& id, bool force) {
  if (id.isNull() || !dgncontext::tracking(force)) return;
  // emplace keeps an existing entry, so entering a resource a second time does not turn a used one
  // back to unused.
  currentImportContext()->resourceUsage.emplace(id, false);
}

void setResourceUsage(const ZaDbObjectId& id, bool force) {
  if (id.isNull() || !dgncontext::tracking(force)) return;
  auto& usage = currentImportContext()->resourceUsage;
  if (auto it = usage.find(id); it != usage.end()) it->second = true;
}

void removeUnusedResources(ZaDbDatabase* database) {
  const DgnImportContext* context = currentImportContext();
  if (!context || !database) return;
  if (context->properties && context->properties->eraseUnusedResources) {
    // eraseIfUnused takes the context as const and leaves the entry in place, so the map does not
    // change under this loop.
    for (const auto& [id, used] : context->resourceUsage)
      if (!used) dgncontext::eraseIfUnused(*context, id);
    return;
  }
  ZaSmartPtr<ZaDbSymbolTable> linetypes =
      ZaDbSymbolTable::cast(database->getLinetypeTableId().openObject(ZaDb::kForRead).get());
  if (!linetypes) return;
  // These names are erased only if their ids were entered as well, which in this mode takes
  // addResourceId with `force`. Null ids are never entered, so a null lookup result is ignored.
  for (int i = 1; i <= 7; ++i)
    dgncontext::eraseIfUnused(*context, linetypes->getAt(ZaString((L"DGN" + std::to_wstring(i)).c_str())));
}

void addObjectPath(const ZaDgElementId& element, const ZaDgnImportPathToDwgObject& record) {
  if (DgnImportContext* context = currentImportContext(); context && !element.isNull())
    context->objectPaths[std::uint64_t(element.getHandle())] = record;
}

void addObjectPath(const ZaDgElementId& element, const ZaDbObjectId& object) {
  ZaDgnImportPathToDwgObject record;
  // The path holds just this one id and `wholeObject` keeps its default of true, which is what
  // getObjectId asks for.
  record.path.objectIds().append(object);
  addObjectPath(element, record);
}

bool getObjectPath(const ZaDgElementId& element, ZaDgnImportPathToDwgObject& record) {
  const DgnImportContext* context = currentImportContext();
  if (!context || element.isNull()) return false;
  const auto it = context->objectPaths.find(std::uint64_t(element.getHandle()));
  if (it == context->objectPaths.end()) return false;
  record = it->second;
  return true;
}

ZaDbObjectId getObjectId(const ZaDgElementId& element) {
  ZaDgnImportPathToDwgObject record;
  if (!getObjectPath(element, record) || !record.wholeObject) return {};
  // A whole-object record with an empty path has no last id to give, so it is reported as an error
  // and not as "no object".
  if (record.path.objectIds().isEmpty()) throw ZaError(eInvalidIndex);
  const ZaDbObjectId id = record.path.objectIds().last();
  // Asking for the object counts as using it, so a layer or text style fetched this way survives
  // removeUnusedResources.
  setResourceUsage(id);
  return id;
}

void pushIdMap() {
  DgnImportContext* context = currentImportContext();
  if (!context) return;
  context->objectPathStack.push_back(std::move(context->objectPaths));
  // A moved-from map is valid but its contents are unspecified, so it is cleared to make sure the
  // new scope starts empty.
  context->objectPaths.clear();
}

void popIdMap() {
  DgnImportContext* context = currentImportContext();
  if (!context || context->objectPathStack.empty()) return;
  // Whatever was recorded since the matching pushIdMap is dropped here. Without a map set aside,
  // the current one stays.
  context->objectPaths = std::move(context->objectPathStack.back());
  context->objectPathStack.pop_back();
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
  // The drawn colour is set first, so each early return below hands it back unchanged.
  out.setColor(drawn.color());
  if (!drawn.isByColor()) return out;
  const DgnImportContext* context = currentImportContext();
  // 0xFFFFFFFF means by level. A level without a recorded colour leaves the index at that value,
  // which the test for 255 then sends out as the drawn colour.
  if (dgnIndex == 0xFFFFFFFFu && context) {
    auto it = context->levelColors.find(levelEntryId);
    dgnIndex = it == context->levelColors.end() ? 0xFFFFFFFFu : it->second;
  }
  if (dgnIndex > 255 || (context && context->convertColorIndexToTrueColor)) return out;
  // The run's palette knows the index (the background colour among it);
  // else the drawn colour is described the same way.
  ZaDgnImportColorIndexDescription d;
  // The drawn colour is packed with red lowest: red 255, green 128, blue 0 gives 255 + 128 * 256 =
  // 33023. The casts for setRGB take the bytes apart in the same order.
  if (!ZaDgnImportContext::getDwgColor(dgnIndex, d))
    d = describeDgnColor(dgnIndex, std::uint32_t(drawn.red()) | std::uint32_t(drawn.green()) << 8 |
                                       std::uint32_t(drawn.blue()) << 16);
  if (d.trueColor) out.setRGB(std::uint8_t(d.dgnColor), std::uint8_t(d.dgnColor >> 8), std::uint8_t(d.dgnColor >> 16));
  else out.setColorIndex(d.dwgColorIndex);
  return out;
}

// ----- Level masks -----
void pushLevelMask(const ZaDgLevelMask* mask, const ZaDgLevelTable* levels, bool showUncovered) {
  DgnImportContext* context = currentImportContext();
  if (!context) return;
  std::map<std::uint32_t, bool> shown;
  if (mask && levels) {
    for (ZaDgElementIteratorPtr it = levels->createIterator(true, true); !it->done(); it->step()) {
      ZaDgElementPtr element = it->item().openObject(ZaDg::kForRead);
      if (element.isNull()) continue;
      ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(element.get());
      if (level.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgLevelTableRecord::desc());
      // The mask is asked by element id but the answer is stored by entry id, the key
      // checkLevelMask looks up. Any answer other than hidden counts as visible.
      shown[level->getEntryId()] =
          mask->getLevelIsVisible(level->elementId(), !showUncovered) != ZaDgLevelMask::kLevelHidden;
    }
  }
  // Pushed even when empty, so that every push made during a run has its popLevelMask. An empty
  // map makes checkLevelMask answer `byDefault`.
  context->levelMasks.push_back(std::move(shown));
}

void popLevelMask() {
  DgnImportContext* context = currentImportContext();
  if (context && !context->levelMasks.empty()) context->levelMasks.pop_back();
}

bool isLevelMask() {
  const DgnImportContext* context = currentImportContext();
  return context && !context->levelMasks.empty();
}

// Only the innermost mask counts. If an outer mask hides level 5 and the top one has no entry for
// it, the answer is `byDefault`, not hidden.
bool checkLevelMask(std::uint32_t levelEntryId, bool byDefault) {
  if (!isLevelMask()) return byDefault;
  const std::map<std::uint32_t, bool>& top = currentImportContext()->levelMasks.back();
  const auto it = top.find(levelEntryId);
  return it == top.end() ? byDefault : it->second;
}

bool isLevelMaskApplied(const ZaDbDatabase* database) {
  const DgnImportContext* context = currentImportContext();
  return context && context->levelMaskApplied.count(database) != 0;
}

// Only notes the drawing for isLevelMaskApplied; no layer is changed here, and noting it twice has
// no further effect.
void applyLevelMask(const ZaDbDatabase* database) {
  if (DgnImportContext* context = currentImportContext()) context->levelMaskApplied.insert(database);
}

}  // namespace KV_DGN_IMPORT
