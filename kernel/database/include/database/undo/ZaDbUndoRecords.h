// History records of the database beside its header variables: the file
// version, the current layout, renamed layouts, the long transaction,
// entities taken over by a block, symbols forwarded by binding, the steps
// of external-reference databases, and the saved form of an id mapping
// that several of them embed.
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "database/object/ZaCmColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/RxObject.h"

class ZaDbBlockTableRecord;
class ZaDbDatabase;
class ZaDbDwgFiler;
class ZaDbEntity;
class ZaDbIdMapping;
class ZaDbObject;
class ZaString;

/// The kinds of the database's history records written here.
namespace ZaDbUndoKind {
inline constexpr std::int16_t kVersion = 1;
inline constexpr std::int16_t kSwitchLayout = 2;
inline constexpr std::int16_t kSwitchLayoutOpen = 3;
inline constexpr std::int16_t kSwitchLayoutClose = 4;
inline constexpr std::int16_t kXrefLoadState = 5;
inline constexpr std::int16_t kLongTransaction = 11;
inline constexpr std::int16_t kXrefOriginalSymbols = 12;
inline constexpr std::int16_t kXrefForwardingSymbols = 13;
inline constexpr std::int16_t kAssumeOwnership = 443;
inline constexpr std::int16_t kAssumeOwnershipRedo = 444;
inline constexpr std::int16_t kRenameLayout = 445;
inline constexpr std::int16_t kXbindUndo = 446;
inline constexpr std::int16_t kXbindRedo = 447;
inline constexpr std::int16_t kXbindSymbol = 448;
inline constexpr std::int16_t kXbindSymbolRedo = 449;
}  // namespace ZaDbUndoKind

/// Opens the database for write (no automatic record, marked modified) and
/// starts a record of `kind` in its undo filer: class, then kind. Null when
/// nothing is recorded.
ZaDbDwgFiler* zaDbStartDbUndoRecord(ZaDbDatabase* db, std::int16_t kind);

// ----- Writers -----
void zaDbWriteSwitchLayoutUndo(ZaDbDatabase* db, const ZaDbObjectId& previousLayout,
                               const ZaDbObjectId& previousPaperBlock);
/// Kind 3 when `opening`, else kind 4.
void zaDbWriteSwitchLayoutUndoMark(ZaDbDatabase* db, bool opening, const ZaDbObjectId& a, const ZaDbObjectId& b);
void zaDbWriteRenameLayoutUndoMark(ZaDbDatabase* db, const ZaString& oldName, const ZaString& newName);
/// Kind 443 in the block's database, written before the entities move:
/// each entity's present owner, its id and the position at the same index.
void zadbWriteAssumeOwnershipUndo(ZaDbBlockTableRecord* block, bool hasAttributes,
                                  const ZaArray<ZaSmartPtr<ZaDbEntity>>& entities,
                                  const ZaArray<std::int32_t>& positions);
/// Kind 447 when `redo`, else 446.
void writeXbindUndo(ZaDbDatabase* db, ZaArray<ZaDbObjectId> ids, bool redo);
void writeXbindSymbolUndo(ZaDbDatabase* db, const ZaDbObjectId& symbol);
void writeXbindSymbolRedo(ZaDbDatabase* db, const ZaDbObjectId& symbol);
/// Kind 5 in the block's drawing, before a load, unload, detach or bind
/// changes the reference: the block, its flags and state word, its attached
/// drawing (kept alive in the block's list of loaded drawings) with that
/// drawing's reference block and saved mapping.
void writeXrefLoadUnloadUndo(ZaDbBlockTableRecord* block);
/// Kind 12 in the mapping's source drawing, before its symbols leave the
/// forwarding: the saved mapping. Nothing without a source.
void writeRestoreOriginalXrefSymbolsUndo(ZaDbIdMapping* mapping);
/// Kind 13, before the drawing's symbols forward again.
void writeRestoreForwardingXrefSymbols(ZaDbDatabase* xref);

// ----- Version and long transaction -----
/// Records kind 1 with the pair it replaces, then stores the new pair.
void zaDbSetCurrentVersion(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint);
ZaDb::DwgVersion zaDbCurrentVersion(const ZaDbDatabase* db, ZaDb::MaintReleaseVer* maint = nullptr);
/// Records kind 11 with the id it replaces, then stores the new one.
void zadbSetLongTransactionForDatabase(ZaDbDatabase* db, const ZaDbObjectId& id);
ZaDbObjectId zadbLongTransactionForDatabase(const ZaDbDatabase* db);

// ----- Saved id maps -----
/// Context, duplicate rule, inserting block name, then handle pairs with
/// their flags, ended by the null handle.
void zadbSaveIdMap(ZaDbIdMapping* map, ZaDbDwgFiler* filer);
/// Reads a saved map into a new mapping from `source` (the destination
/// when null) to `dest`; the keys' redirected bits are set as recorded.
void zadbRestoreIdMap(ZaSmartPtr<ZaDbIdMapping>& map, ZaDbDwgFiler* filer, ZaDbDatabase* dest,
                      ZaDbDatabase* source);

// ----- Field readers -----
ZaCmColor readZaCmColor(ZaDbDwgFiler* filer);
ZaCmTransparency readZaCmTransparency(ZaDbDwgFiler* filer);
/// Erased objects are not kept apart from their records: nothing to do.
void saveErasedObjectForUndo(ZaDbObject* object, ZaDbDwgFiler* filer);

/// Replays the kinds of this header; false for a kind it does not know.
bool zaDbApplyUndoRecord(ZaDbDatabase* db, std::int16_t kind, ZaDbDwgFiler* filer);
