// Building reference structures by hand, for importers and tools that fill
// a drawing without loading the referenced files: reference blocks, the
// dependent layers, linetypes and text styles that belong to them, and the
// blocks' lists of nested references.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "database/root/ZaDbHandle.h"
#include "runtime/base/ZaArray.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaDbBlockTableRecord;
class ZaDbDatabase;
class ZaDbLayerTableRecord;
class ZaDbLinetypeTableRecord;
class ZaDbSymbolTableRecord;
class ZaDbTextStyleTableRecord;
class ZaRxClass;

/// Errors are thrown as ZaError. In a drawing whose TRACEMODE is 2 the
/// creators give null and the nested-id operations throw eInvalidContext.
class ZaDbXRefManExt {
 public:
  /// The layer "<block>|<name>" added to the block's drawing; the names of
  /// layer "0" and "Defpoints" (any letter case) throw eBadLayerName.
  static ZaSmartPtr<ZaDbLayerTableRecord> addNewXRefDependentLayer(const ZaDbBlockTableRecord* block,
                                                                    const ZaString& name);
  /// The same for linetypes; "Continuous", "ByBlock" and "ByLayer" throw
  /// eBadLinetypeName.
  static ZaSmartPtr<ZaDbLinetypeTableRecord> addNewXRefDependentLinetype(const ZaDbBlockTableRecord* block,
                                                                          const ZaString& name);
  /// The same for text styles; an empty name gives the shape-file style
  /// "SHAPE|REF".
  static ZaSmartPtr<ZaDbTextStyleTableRecord> addNewXRefDependentTextStyle(const ZaDbBlockTableRecord* block,
                                                                            const ZaString& name);
  /// The reference block of that name in `host`: a resolved one is kept
  /// as it is; an unloaded, unreferenced, missing or unresolved one hands
  /// its identity over to the new block; otherwise a new block is added
  /// (with `handle` when it is not null). The password joins the host's
  /// password cache. An ordinary block of that name throws the table's
  /// duplicate-name error.
  static ZaSmartPtr<ZaDbBlockTableRecord> addNewXRefDefBlock(ZaDbDatabase* host, const ZaString& path,
                                                              const ZaString& blockName, bool overlaid,
                                                              const ZaString& password = ZaString(),
                                                              const ZaDbHandle& handle = ZaDbHandle());
  /// Appends to the nested references of the block (open for write);
  /// eNotXrefBlock for an ordinary block.
  static void addNestedXRefId(ZaDbBlockTableRecord* block, const ZaDbObjectId& id);
  /// Appends the block's nested references that are neither null nor
  /// erased, in stored order; the array is not cleared.
  static void getNestedXRefIds(const ZaDbBlockTableRecord* block, ZaArray<ZaDbObjectId>& ids);
  /// The block the record depends on.
  static ZaDbObjectId getSymbolTableRecordXrefBlockId(const ZaDbSymbolTableRecord* record);
  /// Turns dependent symbols of `host` (layers, linetypes, text and
  /// dimension styles, blocks) into ordinary ones without binding their
  /// references: a host copy "<block>|<name>" becomes "<block>$<n>$<name>"
  /// (the first free n) and the referenced drawing's symbol resolves to it
  /// from then on. Blocks go first and take the symbols their entities use
  /// along. eTransactionIsActive during a long transaction, eInvalidInput
  /// for an id of no symbol record, eInvalidXrefObjectId for a record that
  /// is not dependent (nothing is done then); a failure while one drawing's
  /// records are bound takes that drawing's bind back and is returned, the
  /// drawings bound before stay bound. Names starting with "*" are skipped.
  static ZaResult bindRecords(const ZaArray<ZaDbObjectId>& ids, ZaDbDatabase* host);
};

/// A record of class `cls` named "<block>|<name>" that depends on the
/// block, not yet in a table; an empty name leaves the record unnamed for
/// the caller (a name ending in "|" is no valid name). eNullObjectPointer, eNotXrefBlock,
/// eNoDatabase; ZaError_NotThatKindOfClass for a class of no record.
ZaSmartPtr<ZaDbSymbolTableRecord> zaCreateXRefDependentRecord(const ZaDbBlockTableRecord* block, const ZaString& name,
                                                              const ZaRxClass* cls);
/// The class registered under the class's name (an application may have
/// put its own there), or null.
ZaRxClass* mapClass(const ZaRxClass* cls);
