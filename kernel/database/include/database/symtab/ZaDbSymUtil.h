// Symbol names: the standard names every drawing uses, the ids of the
// standard records, lookups by name, and the character rules that decide
// which names are valid, with the repair of invalid ones.
#pragma once

#include <cstdint>
#include <span>

#include "database/object/ZaDbObjectId.h"
#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;

/// Static functions around symbol names. Two rule sets judge a name's
/// characters: the current one (extended names) and the one of R14 and
/// older files (pre-extended names). For example "A B" is a valid current
/// name, not a valid pre-extended one; "A:B" is valid in neither and is
/// repaired to "A_B", or to "$KV_SYMUTILREPAIR_GENERATED(1)_A_B" with the
/// numbered prefix of the first repair in a database.
class ZaDbSymUtil {
 public:
  /// An inclusive range of code points valid in any place of a name.
  struct Range {
    std::uint32_t first, last;
  };
  /// A range valid only in the places whose mask shares a bit with `mask`.
  struct PlacedRange {
    std::uint32_t mask, first, last;
  };
  /// A rule set: the base table and the positional table.
  struct Rules {
    std::span<const Range> base;
    std::span<const PlacedRange> positional;
  };
  static const Rules& currentRules();
  static const Rules& preExtendedRules();
  /// True when `c` is valid under `rules` in the place of `placeMask`.
  static bool isValidChar(std::uint32_t c, std::uint32_t placeMask, const Rules& rules);

  // --- standard names ---------------------------------------------------
  static const ZaString regAppZevuName, modelSpaceStr, modelSpaceStr_R12, paperSpaceStr, paperSpaceStr_R12,
      layerDefpointsNameStr, layerZeroNameStr, layerConstraintsNameStr, layerSystemLightsNameStr, byBlockNameStr,
      byLayerNameStr, linetypeContinuousNameStr, standardStr, metricDimStandardStr, standardImperialDictStr,
      standardMetricDictStr, viewportActiveNameStr, plotStyleNormalNameStr, materialGlobalNameStr;

  static const ZaString& layerZeroName() { return layerZeroNameStr; }
  static const ZaString& layerDefpointsName() { return layerDefpointsNameStr; }
  static const ZaString& linetypeByBlockName() { return byBlockNameStr; }
  static const ZaString& linetypeByLayerName() { return byLayerNameStr; }
  static const ZaString& linetypeContinuousName() { return linetypeContinuousNameStr; }
  static const ZaString& textStyleStandardName() { return standardStr; }
  static const ZaString& plotStyleNormalName() { return plotStyleNormalNameStr; }
  static const ZaString& viewportActiveName() { return viewportActiveNameStr; }
  static const ZaString& MLineStyleStandardName() { return standardStr; }
  static const ZaString& TableStyleStandardName() { return standardStr; }
  static const ZaString& MLeaderStyleStandardName() { return standardStr; }
  /// "Standard" for 0 (imperial), "ISO-25" for any other value.
  static const ZaString& dimStyleStandardName(int measurement);
  /// The star forms for version codes above 16 (R12), the dollar forms
  /// otherwise.
  static const ZaString& blockModelSpaceName(int version);
  static const ZaString& blockPaperSpaceName(int version);
  /// "Metric50" when `db` is given and metric, "Imperial24" otherwise.
  static const ZaString& DetailViewStyleStandardName(const ZaDbDatabase* db);
  static const ZaString& SectionViewStyleStandardName(const ZaDbDatabase* db);

  // Whole-name comparisons without regard to case.
  static bool isLayerZeroName(const ZaString& name);
  static bool isLayerDefpointsName(const ZaString& name);
  static bool isLinetypeByLayerName(const ZaString& name);
  static bool isLinetypeByBlockName(const ZaString& name);
  static bool isLinetypeContinuousName(const ZaString& name);
  static bool isViewportActiveName(const ZaString& name);
  static bool isBlockModelSpaceName(const ZaString& name, int version);
  static bool isBlockPaperSpaceName(const ZaString& name, int version);
  /// Compares only as many first characters as the version's paper-space
  /// name has, so that "*Paper_Space2" passes too.
  static bool isKindOfBlockPaperSpaceName(const ZaString& name, int version);

  // --- lookups by name ----------------------------------------------------
  /// The live record of that name in the database's table; the null id
  /// without a database or such a record. Throws when the table does not
  /// open.
  static ZaDbObjectId getLayerId(const ZaString& name, const ZaDbDatabase* db);
  static ZaDbObjectId getBlockId(const ZaString& name, const ZaDbDatabase* db);
  static ZaDbObjectId getRegAppId(const ZaString& name, const ZaDbDatabase* db);
  static ZaDbObjectId getDimStyleId(const ZaString& name, const ZaDbDatabase* db);
  static ZaDbObjectId getLinetypeId(const ZaString& name, const ZaDbDatabase* db);
  /// As above; also the null id when the style found is a shape file.
  static ZaDbObjectId getTextStyleId(const ZaString& name, const ZaDbDatabase* db);
  /// The name of the record of `id` (erased ones too); empty when it does
  /// not open or is no symbol table record.
  static ZaString getSymbolName(const ZaDbObjectId& id);
  /// The layer of that name, created when missing; the null id for "." and
  /// whenever a step fails (errors are dropped).
  static ZaDbObjectId getLayerId(ZaDbDatabase* db, const ZaString& name);

  // --- standard ids -------------------------------------------------------
  /// The cached id of the "Standard" text style, looked up while null.
  static const ZaDbObjectId& textStyleStandardId(ZaDbDatabase* db);
  /// The cached id of the standard dimension style of the measurement.
  static const ZaDbObjectId& dimStyleStandardId(ZaDbDatabase* db);
  /// The "Standard" entry of the multiline style dictionary; throws
  /// eInvalidDrawing when the dictionary is empty.
  static ZaDbObjectId MLineStyleStandardId(ZaDbDatabase* db);

  // --- validation and repair ----------------------------------------------
  /// eOk for a valid current name, eInvalidInput otherwise; no length check.
  static ZaResult validateSymbolName(const ZaString& name, const ZaDbDatabase* db, bool allowVerticalBar);
  /// The same under the pre-extended rules.
  static ZaResult validatePreExtendedSymbolName(const ZaString& name, const ZaDbDatabase* db, bool allowVerticalBar);
  /// 31 characters and 249 bytes (returns true) for pre-extended names,
  /// 255 and 2041 (returns `flag`) for extended ones.
  static bool getMaxSymbolNameLength(int& maxChars, int& maxBytes, bool flag, bool extended);
  /// A valid name comes back unchanged; an invalid one with every invalid
  /// character replaced, behind a numbered prefix when `withPrefix` and a
  /// database are given. eInvalidInput for an empty name.
  static ZaResult repairSymbolName(ZaString& repaired, const ZaString& name, const ZaDbDatabase* db,
                                   bool allowVerticalBar, wchar_t replacement, bool withPrefix);
  /// The same under the pre-extended rules on an upper-case copy, cut to 31
  /// characters; eStringTooLong for a name of 32 characters or more.
  static ZaResult repairPreExtendedSymbolName(ZaString& repaired, const ZaString& name, const ZaDbDatabase* db,
                                              bool allowVerticalBar, wchar_t replacement, bool withPrefix);

  /// The index of the first invalid character, 0 for an empty text, -1
  /// when the text is valid; characters past the first 4096 are not judged.
  static int verifySymbolName(const ZaString& text, bool allowVerticalBar, const Rules& rules);
  /// Replaces the first invalid character and trims until the name is
  /// valid; ends with the empty name when the replacement cannot help.
  static ZaString convertToValid(const ZaString& name, wchar_t replacement, bool allowVerticalBar, const Rules& rules);
  static ZaString generateRepairedName(const ZaString& name, const ZaDbDatabase* db, wchar_t replacement,
                                       bool withPrefix, bool allowVerticalBar, const Rules& rules);
  /// The next repair number of `db`: 1, 2, 3 ... while the numbering lives.
  static int nextIndex(const ZaDbDatabase* db);
};

/// Drops the repair numbering; the core database module calls it when it
/// unloads, and numbering then starts again at 1.
void preventDbSymUtilMemLeaks();
