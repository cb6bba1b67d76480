// The importer's forty properties as a dictionary of run-time values:
// names, value kinds and defaults are fixed, ids follow the order of
// registration, and each read of a value makes a fresh value object.
#pragma once

#include <cstdint>
#include <map>

#include "database/object/ZaDbObjectId.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "runtime/base/ZaArray.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxVariant.h"

class ZaDgDatabase;

namespace KV_DGN_IMPORT {

/// DGN line weight index to drawing lineweight; hosts change entries in
/// place through the object the property "LineWeightsMap" gives.
class ZaDgnImportLineWeightsMap : public ZaRxObject {
 public:
  /// Sets the weight of an index 0 to 31; eInvalidIndex (the entry kept)
  /// for another index or a weight that is not 0 or a standard one.
  virtual ZaResult setLineWeightForDgnIndex(std::uint32_t index, ZaDb::LineWeight weight) = 0;
  /// Takes the source's weights of indices 0 to 31; nothing for null.
  virtual void copyLineWeightsMap(const ZaDgnImportLineWeightsMap* source) = 0;
  /// 0..31 by the table, 0xFFFFFFFF by layer, 0xFFFFFFFE by block, any
  /// other index 0.
  virtual ZaDb::LineWeight getLineWeightByDgnIndex(std::uint32_t index) const = 0;
  /// Every entry back to the default table.
  virtual void resetToDefaults() = 0;
  /// The default table's answer for the index.
  static ZaDb::LineWeight getDefaultLineWeightByDgnIndex(std::uint32_t index);
};

/// Imports one DGN line style by name into any drawing database, on
/// demand; the module keeps one, which the property "LineStyleImporter"
/// gives.
class ZaDgnImportLineStyle : public ZaRxObject {
 public:
  /// The target's linetype for the style; null when the style, the
  /// target or its host services are missing, or the style is not copied.
  /// "DGN0" is the target's continuous linetype, "DGN1" to "DGN7" the
  /// standard line codes.
  virtual ZaDbObjectId importLineStyle(ZaDgDatabase* dgn, ZaRxObject* target, const ZaString& name) = 0;
};

/// Resource font name (case-blind) to TrueType font name; the names of
/// the standard resource fonts cannot be mapped.
class ZaDgnImportRscFontExchangeMap : public ZaRxObject {
 public:
  virtual void setTrueTypeFontForRscFont(const ZaString& rscFont, const ZaString& ttfFont) = 0;
  /// Clears the map, then takes every pair of `source`.
  virtual void copyRscFontExchangeMap(const ZaDgnImportRscFontExchangeMap* source) = 0;
  /// Empty when the map has no pair for the name.
  virtual ZaString getTrueTypeFontByRscFont(const ZaString& rscFont) const = 0;
  /// The resource font of the first pair (in name order) mapped to exactly
  /// `ttfFont`; empty when none.
  virtual ZaString getRscFontByTrueTypeFont(const ZaString& ttfFont) const = 0;
  virtual std::uint32_t getNumberOfExchangePairs() const = 0;
  /// The pair at `index` in name order; both empty past the end.
  virtual void getExchangePair(std::uint32_t index, ZaString& rscFont, ZaString& ttfFont) const = 0;
  virtual void clear() = 0;
};

/// The standard resource font names by font number.
const std::map<std::uint32_t, const wchar_t*>& standardRscFontNames();

/// The values, with their defaults.
struct DgnPropertyValues {
  ZaString dgnPath;
  ZaRxObjectPtr database;     // a ZaDbDatabase
  ZaRxObjectPtr dgnDatabase;  // a ZaDgDatabase
  ZaRxObjectPtr services;     // a ZaDbHostAppServices
  ZaRxObjectPtr dgnServices;  // a ZaDgHostAppServices
  ZaStringArray symbolResources;
  ZaString shxFontsPath;
  ZaString dgnFastFont = ZaString(L"CHAR_FAST_FONT");
  std::uint8_t xrefImportMode = 2;
  bool explodeTextNodes = false;
  bool recomputeDimensionsAfterImport = false;
  bool importPaperSpaceModels = true;
  bool importActiveModelToModelSpace = true;
  bool breakDimensionAssociation = false;
  bool convertColorIndicesToTrueColors = false;
  bool convertEmptyDataFieldsToSpaces = true;
  bool eraseUnusedResources = false;
  bool importTextsAsMTexts = false;
  bool cropXRefExtraClipByExtents = true;
  std::int8_t importViewIndex = -1;
  bool dontImportInvisibleElements = false;
  bool enableMtLoading = true;
  bool showNewXRefLevels = false;
  bool convertFilledRscFonts = true;
  bool underlineTextDataFields = false;
  bool supportPriorityFor2dElements = true;
  std::uint8_t objectImportMode3d = 0;
  std::uint8_t ellipseImportMode3d = 0;
  std::uint8_t ellipseImportMode2d = 0;
  std::uint8_t shapeImportMode3d = 1;
  std::uint8_t shapeImportMode2d = 0;
  std::uint8_t closedBSplineImportMode3d = 1;
  std::uint8_t closedBSplineImportMode2d = 0;
  std::uint8_t viewportImportMode = 1;
  ZaSmartPtr<ZaDgnImportLineWeightsMap> lineWeights;
  ZaSmartPtr<ZaDgnImportRscFontExchangeMap> rscFonts;
  ZaString tempPath;
  bool adoptXRefLevels = false;
  bool useNamedPlotStylesMode = false;
};

/// The property dictionary. `getAt` and `putAt` answer through the
/// descriptor of the name or id; an unknown name or an id of 40 or more
/// throws ZaError(eInvalidInput). A put that fails (a value that is not a
/// variant: ZaError_NotThatKindOfClass; a variant of another type:
/// ZaError_InvalidVariantType; an object of another class:
/// ZaError_NotThatKindOfClass; a read-only property: eNotImplementedYet)
/// keeps the old value. Entries cannot be removed or renamed
/// (eNotApplicable).
class DgnProperties : public ZaRxDictionary, public DgnPropertyValues {
 public:
  DgnProperties();
  ZaRxObjectPtr getAt(const ZaString& key) const override;
  ZaRxObjectPtr getAt(std::uint32_t id) const override;
  ZaRxObjectPtr putAt(const ZaString& key, ZaRxObject* object, std::uint32_t* retId = nullptr) override;
  ZaRxObjectPtr putAt(std::uint32_t id, ZaRxObject* object) override;
  bool resetKey(std::uint32_t id, const ZaString& newKey) override;
  ZaRxObjectPtr remove(const ZaString& key) override;
  ZaRxObjectPtr remove(std::uint32_t id) override;
  bool has(const ZaString& key) const override;
  bool has(std::uint32_t id) const override;
  std::uint32_t idAt(const ZaString& key) const override;
  ZaString keyAt(std::uint32_t id) const override;
  std::uint32_t numEntries() const override;
  ZaRxDictionaryIteratorPtr newIterator(ZaRx::DictIterType type = ZaRx::kDictKeyOrder) override;
  bool isCaseSensitive() const override { return true; }
};

/// A new property object with the defaults and two new maps, one reference.
ZaSmartPtr<DgnProperties> newDgnProperties();

/// The module's line-style importer that "LineStyleImporter" reads (null
/// while the module is not loaded).
ZaRxObjectPtr& dgnImportLineStyleImporter();

}  // namespace KV_DGN_IMPORT
