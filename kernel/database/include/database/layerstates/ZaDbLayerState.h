// Layer states: named snapshots of every layer's properties, kept as
// xrecords of the "ACAD_LAYERSTATES" dictionary under the layer table's
// extension dictionary; their in-memory form and its group-coded layout,
// shared by the xrecord and the layer state exchange file.
#pragma once

#include "database/layerstates/ZaDbLayerStateManager.h"
#include "database/object/ZaCmColor.h"
#include "database/objects/ZaDbXrecord.h"

class ZaDbDatabase;
class ZaDbDxfFiler;
class ZaDbIdMapping;
class ZaDbLayerTableRecord;
class ZaStreamBuf;
class ZaDbViewport;
using ZaDbObjectIdArray = ZaArray<ZaDbObjectId>;

/// One snapshot in memory.
struct LayerStateData {
  /// Layer flag bits of an entry (group 90).
  enum LayerFlags : std::uint32_t {
    kLayerOff = 0x01,
    kLayerFrozen = 0x02,
    kLayerLocked = 0x04,
    kLayerPlottable = 0x08,
    kLayerNewViewportFrozen = 0x10,
    kLayerViewportFrozen = 0x20,
  };

  /// One layer of a snapshot.
  struct LayerState {
    ZaString name;
    std::uint32_t flags = 0;
    ZaCmColor color;
    std::int32_t lineWeight = 0;
    ZaString linetype;
    ZaString plotStyle;
    ZaCmTransparency transparency;
    /// Record form (ids) unless the filer is the exchange file's (type -1).
    void dxfOut(ZaDbDxfFiler* filer) const;
    /// The next item must be 8 or 330 (else ZaError(eInvalidGroupCode)).
    void dxfIn(ZaDbDxfFiler* filer);
    /// Every property; names are not compared.
    bool operator==(const LayerState& other) const;
    /// The layer's properties, as in force in `viewport` when given.
    void from(const ZaDbLayerTableRecord* layer, const ZaDbViewport* viewport);
    /// Applies the properties `mask` selects to a layer open for write;
    /// on/off and frozen only without a viewport.
    void to(ZaDbLayerTableRecord* layer, std::int32_t mask, ZaDbViewport* viewport, bool asOverrides) const;
  };

  /// Restore flags of `to`.
  enum RestoreFlags : int {
    kRestoreTurnOffOthers = 1,
    kRestoreFreezeOthers = 2,
    kRestoreAsViewportOverrides = 4,
  };

  std::int32_t mask = -1;
  ZaString description;
  bool hasViewportData = false;
  ZaString currentLayer;
  ZaArray<LayerState> layers;

  void dxfOut(ZaDbDxfFiler* filer) const;
  /// Clears the layers and reads to the filer's end; an entry whose layer
  /// resolves to no name is dropped.
  void dxfIn(ZaDbDxfFiler* filer);

  /// A snapshot of every layer in table order.
  void from(ZaDbDatabase* db, std::int32_t mask, const ZaString& description, const ZaDbViewport* viewport);
  /// As `from` without a viewport, the flag bits within `mask` forced to
  /// `inFlags` for the layers of `ids` and to `outFlags` for the others.
  void fromGroup(ZaDbDatabase* db, const ZaDbObjectIdArray& ids, std::int32_t mask, std::uint32_t inFlags,
                 std::uint32_t outFlags);
  /// Applies the snapshot (mask -1: the stored one); the stored current
  /// layer is made current whatever the mask.
  void to(ZaDbDatabase* db, std::int32_t mask, ZaDbViewport* viewport, int restoreFlags) const;
  /// Every entry of `other` has an equal entry here (names ignoring case)
  /// and the current layers are the same.
  bool operator==(const LayerStateData& other) const;
  /// Adds a plain layer for each entry the drawing has no layer for.
  void createMissingLayersIn(ZaDbDatabase* db) const;
};

/// The record-level operations; the database is always given.
class ZaDbLayerState {
 public:
  /// What reading a layer state exchange file did.
  enum ImportResult {
    kImportDone = 0,
    /// The drawing has a state of that name (ignoring case): unchanged.
    kImportNameExists = 1,
  };
  /// The layer states dictionary, made with `create` when missing.
  static ZaDbObjectId dictionaryId(ZaDbDatabase* db, bool create = false);
  /// Names compare without regard to case.
  static bool has(ZaDbDatabase* db, const ZaString& name);
  /// The getters and setters throw ZaError_InvalidKey for an unknown state;
  /// the getters ZaError(eInvalidResBuf) for a record without the group.
  static std::int32_t mask(ZaDbDatabase* db, const ZaString& name);
  static void setMask(ZaDbDatabase* db, const ZaString& name, std::int32_t mask);
  static ZaString description(ZaDbDatabase* db, const ZaString& name);
  static void setDescription(ZaDbDatabase* db, const ZaString& name, const ZaString& description);
  static bool hasViewportData(ZaDbDatabase* db, const ZaString& name);
  /// Writes the named state to `stream` as a layer state exchange file,
  /// under the name as given; ZaError_InvalidKey for an unknown state.
  static void exportData(ZaDbDatabase* db, const ZaString& name, ZaStreamBuf* stream);
  /// `importLayerState`, a failing result thrown; the name read is stored
  /// in `name` when given.
  static ImportResult importData(ZaDbDatabase* db, ZaStreamBuf* stream, ZaString* name = nullptr);
  /// The manager's save, restore, delete and rename; a failing result is
  /// thrown as ZaError.
  static void save(ZaDbDatabase* db, const ZaString& name, std::int32_t mask,
                   const ZaDbObjectId& viewportId = ZaDbObjectId());
  static void restore(ZaDbDatabase* db, const ZaString& name, int restoreFlags, std::int32_t mask = -1,
                      const ZaDbObjectId& viewportId = ZaDbObjectId());
  static void remove(ZaDbDatabase* db, const ZaString& name);
  static void rename(ZaDbDatabase* db, const ZaString& oldName, const ZaString& newName);
  /// A group snapshot (`LayerStateData::fromGroup`) stored under `name`,
  /// without notices.
  static ZaResult saveGroup(ZaDbDatabase* db, const ZaString& name, const ZaDbObjectIdArray& ids,
                            std::int32_t mask, std::uint32_t inFlags, std::uint32_t outFlags);
  /// Adds entries for the layers of `ids` the state lacks (names compared
  /// exactly); the database is that of the first id. eInvalidKey for an
  /// unknown state.
  static ZaResult addLayerStateLayers(const ZaString& name, const ZaDbObjectIdArray& ids);
  /// Removes the entries of exactly those names; eInvalidKey for an
  /// unknown state.
  static ZaResult removeLayerStateLayers(ZaDbDatabase* db, const ZaString& name, const ZaArray<ZaString>& names);
};

/// Reads one state from a layer state exchange file into `db`: the
/// stream must open with "LAYERSTATEDICTIONARY" and "LAYERSTATE" (else
/// eInvalidGroupCode, the drawing unchanged); a name already used gives
/// kImportNameExists and changes nothing; otherwise the layers the state
/// names and the drawing lacks are added and the state is stored.
/// Errors of reading the snapshot or naming its layers are thrown.
ZaResult importLayerState(ZaDbDatabase* db, ZaStreamBuf* stream, ZaString& name,
                          ZaDbLayerState::ImportResult& result);

/// Copies the state `name` of `source` into `dest` under that name: the
/// linetypes `dest` lacks come first (their clone's failure ends the
/// import with its code), then the plot style names, then a state of that
/// name in `dest` is deleted (its notices sent; a refusal thrown), the
/// layers the state names and `dest` lacks are added and the state is
/// stored. eNoDatabase for a null database; ZaError_InvalidKey when the
/// source has no such state. What was done before a failure stays.
ZaResult importLayerStateFromDb(ZaDbDatabase* source, ZaDbDatabase* dest, const ZaString& name,
                                ZaDbLayerState::ImportResult& result);
/// Clones into `dest` the linetypes of `source` whose names it lacks
/// (names ignore case), with what they refer to; linetypes it has stay as
/// they are. eNoDatabase for a null database, else the clone's failure.
ZaResult importLinetypeRecordsFromDb(ZaDbDatabase* source, ZaDbDatabase* dest);
/// Clones the entries of the source's plot style name dictionary into the
/// dictionary of the mapping's destination (made when missing); names the
/// destination has keep its entries. `mapping` must not be started yet
/// (destination set, no source). Clone errors are thrown; else eOk.
ZaResult importPlotStyleNameFromDb(ZaDbDatabase* source, ZaDbIdMapping& mapping);

/// The state's record open for write; with `create` the extension
/// dictionary, the states dictionary and the record are made as missing,
/// without it a missing link gives null.
ZaSmartPtr<ZaDbXrecord> layerState(ZaDbDatabase* db, const ZaString& name, bool create);
/// The record's first group 91; 0 without one.
std::int32_t getXrecordLayerStateMask(ZaDbDatabase* db, const ZaDbXrecord* xrecord);
