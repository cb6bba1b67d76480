// The drawing-wide part of the database record that the DWG header section
// files: the header variables, the ids of tables, dictionaries and standard
// records, and the unnamed values kept only for rewriting a file.
#pragma once

#include <cstdint>

#include "database/sysvars/ZaDbHeaderVariables.h"
#include "runtime/text/ZaString.h"

class ZaDbDwgFiler;

/// Ids of the symbol tables, the well-known dictionaries and the standard
/// records, as the database caches them.
class ZaDbDatabase;

struct ZaDbDatabaseIds {
  ZaDbObjectId blockTable, layerTable, textStyleTable, linetypeTable, viewTable, ucsTable, viewportTable,
      regAppTable, dimStyleTable, vxTable;
  ZaDbObjectId namedObjectsDict, groupDict, mlineStyleDict, layoutDict, plotSettingsDict, plotStyleNameDict,
      materialDict, colorDict, visualStyleDict, tableStyleDict, mleaderStyleDict, scaleListDict,
      detailViewStyleDict, sectionViewStyleDict, pointCloudDict;
  ZaDbObjectId modelSpace, paperSpace, linetypeByLayer, linetypeByBlock, linetypeContinuous;
  ZaDbObjectId materialByLayer, materialByBlock, materialGlobal;
  /// Layers "0" and "Defpoints" and the drawing's own registered
  /// application, found on first request and again once erased.
  ZaDbObjectId layerZero, layerDefpoints, regAppZevu;
  /// The standard text and dimension styles, found on first request.
  ZaDbObjectId textStyleStandard, dimStyleStandard;
};

/// Values of the DWG header section that have no variable name, and the
/// references the section alone carries; a read replaces them, a write
/// passes them on.
struct ZaDbHeaderKeptValues {
  double doubles[4] = {412148564080.0, 1.0, 1.0, 1.0};
  ZaString strings[4] = {ZaString(L"m"), ZaString(), ZaString(), ZaString()};
  std::int32_t longs[2] = {0, 0};
  std::int16_t shortValue = 0;
  ZaDbObjectId activeVxRecordId, msUcsOrthoRef, psUcsOrthoRef, furtherDictionary, paperSpaceBlock;
};

/// What reading the header of an R14 or older file leaves for the loader:
/// the DIMBLK, DIMBLK1 and DIMBLK2 block names.
struct ZaDbHeaderLoadInfo {
  ZaString dimblk, dimblk1, dimblk2;
  /// Once the blocks are loaded: DIMBLK, DIMBLK1 and DIMBLK2 of `db` become
  /// the arrow blocks of the names that are neither empty nor ".".
  void loadR14Dimblk(ZaDbDatabase* db) const;
};

/// The header variables with the ids and kept values the header section
/// files beside them.
class ZaDbDatabaseHeader : public ZaDbHeaderVariables {
 public:
  ZaDbDatabaseIds& dbIds() { return m_ids; }
  const ZaDbDatabaseIds& dbIds() const { return m_ids; }
  ZaDbHeaderKeptValues& headerKept() { return m_kept; }
  const ZaDbHeaderKeptValues& headerKept() const { return m_kept; }

 private:
  ZaDbDatabaseIds m_ids;
  ZaDbHeaderKeptValues m_kept;
};
