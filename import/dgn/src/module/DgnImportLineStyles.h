// DGN line styles as drawing linetypes: the importer of one style, the
// continuity test of a style, and the linetype a line style entry id of an
// element or level stands for.
#pragma once

#include <cstdint>

#include "DgnImporter.h"
#include "database/object/ZaDbObjectId.h"
#include "dgnimport/module/DgnProperties.h"
#include "runtime/rx/RxObject.h"

class ZaDbDatabase;
class ZaDbLinetypeTableRecord;
class ZaDbSymbolTable;
class ZaDgDatabase;
class ZaDgLineStyleTableRecord;

namespace KV_DGN_IMPORT {

/// Makes the drawing linetype of one DGN line style; one per run.
class DgnLSImporter {
 public:
  /// Opens the drawing's linetype table for write (ZaError when it is
  /// none).
  DgnLSImporter(ZaDgDatabase* dgn, ZaDbDatabase* database);
  ~DgnLSImporter();
  DgnLSImporter(const DgnLSImporter&) = delete;
  DgnLSImporter& operator=(const DgnLSImporter&) = delete;
  /// The linetype of the style: "DGN1" to "DGN7" for the standard line
  /// codes (an existing one of that name as it stands); null for a style
  /// that is not copied.
  ZaSmartPtr<ZaDbLinetypeTableRecord> copyLinetype(const ZaDgLineStyleTableRecord* style);

 private:
  /// The standard line code's strokes, in drawing units.
  void processPrimitiveInternal(ZaDbLinetypeTableRecord* record, std::uint32_t entryId) const;

  ZaDgDatabase* m_dgn;
  ZaDbDatabase* m_database;
  ZaSmartPtr<ZaDbSymbolTable> m_table;
};

/// The module's line-style importer: each call copies the style through
/// its own `DgnLSImporter` into a scratch drawing and clones the linetype
/// into the target, so a failed copy leaves nothing behind.
class ZaDgnImportLineStyleImpl : public ZaDgnImportLineStyle {
 public:
  ZaDbObjectId importLineStyle(ZaDgDatabase* dgn, ZaRxObject* target, const ZaString& name) override;
};

/// Whether the style draws as a plain continuous line.
bool isContinuousDgnStyle(const ZaDgLineStyleTableRecord* record);
/// The drawing linetype of a DGN line style entry id: 0 continuous, 1 to
/// 7 "DGN1".."DGN7", 0x7FFFFFFF by layer, 0x7FFFFFFE by block, others the
/// linetype their table record became; the continuous linetype when none.
ZaDbObjectId dwgLinetypeOf(ZaDbDatabase* database, ZaDgDatabase* dgn, std::int32_t lineStyle);

}  // namespace KV_DGN_IMPORT
