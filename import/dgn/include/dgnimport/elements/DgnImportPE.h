// The element import protocol extension: every DGN element class has one
// (the default on ZaDgElement draws the element through the explode
// collector); whoever imports an element asks the element for it and calls
// `importElement` with the target block. The extensions are attached to
// the element classes for the time of an import run.
#pragma once

#include <cstdint>
#include <map>

#include "database/object/ZaCmColor.h"
#include "database/object/ZaDbObjectId.h"
#include "dgn/elements/ZaDgElement.h"
#include "runtime/rx/RxClass.h"

class ZaDbBlockTableRecord;
class ZaDbEntity;
class ZaDbDatabase;
class ZaDgDatabase;

namespace KV_DGN_IMPORT {

/// How an element came in (or not), for the import's census.
enum class DgnImportRoute { kOwnImporter, kExplodeCollector, kLeftOut };

class ZaDgnImportPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgnImportPE);
  void addRef() override {}
  void release() override {}
  /// `allowImportElement`, then `subImportElement` when allowed; every
  /// exception of the element is swallowed (and the element counted as
  /// left out), so the run goes on with the next.
  virtual void importElement(const ZaDgElement* element, ZaDbBlockTableRecord* block);
  /// False leaves the element out: an invisible element, or one on a level
  /// that is off or frozen, when invisible elements are not imported.
  virtual bool allowImportElement(const ZaDgElement* element);
  /// Draws the element through the explode collector and appends what it
  /// makes; an element that draws nothing is left out.
  virtual DgnImportRoute subImportElement(const ZaDgElement* element, ZaDbBlockTableRecord* block);
};

/// Imports nothing (point clouds).
class IgnoredElementImportPE : public ZaDgnImportPE {
 public:
  DgnImportRoute subImportElement(const ZaDgElement*, ZaDbBlockTableRecord*) override {
    return DgnImportRoute::kLeftOut;
  }
};

/// Attaches the import extensions to the DGN element classes, and detaches
/// them; after the detach no class answers one.
void setImportPEToElements();
void removeImportPEFromElements();
/// The extension that imports `element` (the default one at the least while
/// attached; null otherwise).
ZaDgnImportPE* importPEOf(const ZaDgElement* element);

/// Whether the view flags in force hide the element: construction
/// elements without construction display, linear-patterned elements with
/// patterns shown and pattern components without, dimensions, tags and
/// texts (text nodes too) when their display is off.
bool hiddenByViewFlags(const ZaDgElement* element);
/// The colour index an element on this level draws with: the level's
/// override colour when the view flags in force use level symbology and
/// the level overrides its colour, else `color`.
std::uint32_t levelSymbologyColor(std::uint32_t color, std::uint32_t levelEntryId, ZaRxObject* dgn);
/// The drawing colour of an element's effective colour (with the level
/// symbology the view flags in force ask for).
ZaCmColor importedColorOf(const ZaDgElement* element);
/// The common properties of an imported entity from its element: layer of
/// the element's level, colour, linetype, lineweight, visibility; then the
/// entity is moved into drawing units and appended to the block.
void appendImportedEntity(ZaDbEntity* entity, const ZaDgElement* element, ZaDbBlockTableRecord* block);
/// The same for an entity the explode collector made (its traits are set
/// already): moved into drawing units and appended.
void appendCollectedEntity(ZaDbEntity* entity, ZaDbBlockTableRecord* block);

/// Per element type: how many came in through their own importer, through
/// the explode collector, and how many were left out.
struct DgnImportCensusRow {
  std::uint64_t own = 0, exploded = 0, leftOut = 0;
};
using DgnImportCensus = std::map<std::uint32_t, DgnImportCensusRow>;
/// The census of the last run (of this process).
const DgnImportCensus& lastImportCensus();
void countImported(std::uint32_t elementType, DgnImportRoute route);

}  // namespace KV_DGN_IMPORT
