// Loading the drawings that a drawing references: each reference block
// gets its own database, whose symbols enter the host under names
// "<block>|<symbol>" and whose nested references become reference blocks
// of the host.
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "database/object/ZaDbObjectId.h"
#include "runtime/base/ZaArray.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaDbBlockTableRecord;
class ZaDbBlockTableRecordImpl;
class ZaDbDatabase;
class ZaDbDwgFiler;
class ZaDbIdMapping;
class ZaDbLayerTableRecord;
class ZaDbSymbolTableRecord;
class ZaDbXrecord;

/// The operations on reference blocks. Results are codes; a reactor that
/// vetoes the start of a load throws ZaError(eVetoed).
class ZaDbXRefMan {
 public:
  /// Loads one reference block (open for read or write): finds its file
  /// through the host's search (the stored path, else the block's name),
  /// reads it, maps its symbols and attaches it. eOk when loaded or
  /// already loaded; eFileNotFound marks the block "file not found"; a read
  /// or mapping error marks it unresolved and gives the error's code;
  /// eInvalidContext for a host in trace mode 2, eNoDatabase for a block
  /// outside a database.
  static ZaResult load(ZaDbBlockTableRecord* block);
  /// The live block of that name (ZaError when it does not open).
  static ZaResult load(ZaDbDatabase* db, const ZaString& blockName);
  /// Each block in order; eOk or the last failure. Nested references are
  /// not followed.
  static ZaResult load(const ZaArray<ZaDbObjectId>& blockIds);
  /// Every reference block that the drawing inserts, then the references
  /// nested in them; with `onlyNew`, only blocks never processed are
  /// loaded (their nested references are still visited).
  static ZaResult loadAll(ZaDbDatabase* db, bool onlyNew = false);
  /// Drops the attached drawing of the block (open for write), which keeps
  /// its inserts and is marked unloaded; the block's dependent records stay
  /// for a later load when the host's VISRETAIN is on. ZaError
  /// (eNoDatabase, eInvalidContext, eVetoed) on failure.
  static void unload(ZaDbBlockTableRecord* block);
  /// Each block in order; the first error ends the list.
  static void unload(const ZaArray<ZaDbObjectId>& blockIds);
  /// Every reference block of the drawing, used or not.
  static void unloadAll(ZaDbDatabase* db);
  /// Erases the reference, its inserts, its dependent records and the
  /// nested references nothing else needs. eNotXrefBlock, eNoDatabase,
  /// eInvalidContext, eXRefDependent (another reference nests it).
  static ZaResult detach(ZaDbBlockTableRecord* block);
  /// Switches between attached and overlaid; ZaError(eNotXrefBlock).
  static void setOverlaid(ZaDbBlockTableRecord* block, bool overlaid);
  /// Makes the loaded reference an ordinary block holding the referenced
  /// model space, then its nested references, breadth first. A plain bind
  /// names each dependent symbol "<block>$<n>$<name>" (the first free n);
  /// an insert bind gives it its own name, merged into the host's record
  /// of that name. A failure is the result and a warning.
  static ZaResult bind(ZaDbBlockTableRecord* block, bool insert);
};

/// The worker of detach, once per block along a chain of nested ones.
void zadbXrefDetach(ZaDbBlockTableRecord* block);
/// Binds one block and queues its nested references.
ZaResult xrefBind(ZaDbBlockTableRecord* block, bool insert, std::deque<ZaDbObjectId>& nested);
/// Records whose plain name a bind found taken by the host's own: each
/// onto the record that keeps the name.
using ZaDbXrefMerges = std::vector<std::pair<ZaDbObjectId, ZaDbObjectId>>;
/// Gives a dependent record (open for write, its dependence already
/// cleared) its bound name: a plain bind names it "<block>$<n>$<own>" with
/// the first free n; an insert bind, or an own name starting with "*",
/// gives it `own`, and when the host has that name already the record and
/// the host's one enter `merges` (the record keeps its name).
void bindXrefRecord(ZaDbSymbolTableRecord* record, const ZaString& own, const ZaString& blockName, bool insert,
                    ZaDbXrefMerges& merges);
/// The host's warning that a load cut the reference from `from` to `to`.
void outBreakXrefCycleWarning(ZaDbDatabase* host, const ZaString& from, const ZaString& to);
/// The host's warning for a bind that failed with `code`.
void outXrefBindWarning(ZaResult code, const ZaDbBlockTableRecord* block);
/// Ends the forwarding of the referenced drawing's mapped ids and drops
/// the mapping its load left: its ids open its own records again (the
/// host keeps its dependent copies).
void restoreOriginalXrefSymbols(ZaDbDatabase* xref);
/// Maps the referenced drawing into the host of its reference block again,
/// without events, purge or refresh of layers, and sets the forwarding
/// anew. The block is the one the drawing was loaded for; null takes the
/// block of the mapping the drawing holds (dropping the mapping forgets
/// it). eNoDatabase without either; an error aborts the host's transaction
/// and is thrown on.
void restoreForwardingXrefSymbols(ZaDbDatabase* xref, const ZaDbObjectId& block = ZaDbObjectId());
/// Takes the inserts of the referenced drawing off the host's blocks.
void clearReferencesToUnloadedBase(ZaDbDatabase* host, ZaDbDatabase* xref);

/// The worker of ZaDbXRefMan::loadAll: a first pass loads the blocks, a
/// second descends into the nested references of each loaded one, once
/// per block along the way down (a cycle ends there).
ZaResult loadAllXrefs(const std::vector<ZaDbObjectId>& blockIds, bool onlyNew);

/// A database that the block loaded before from the same file, or null.
ZaSmartPtr<ZaDbDatabase> findLoadedDatabase(ZaDbBlockTableRecordImpl* block, const ZaString& fileName);

// ----- Symbol mapping of one load (mapping: referenced -> host) -----

/// The host table of a kind, by the database's getter.
using ZaDbTableGetter = ZaDbObjectId (ZaDbDatabase::*)() const;

/// Pairs the referenced drawing's tables, layer "0", "Defpoints", the three
/// standard linetypes and the named-objects dictionary with the host's.
void xrefMapTables(ZaDbIdMapping& mapping);
/// Registered applications of the referenced drawing onto the host's of
/// the same name, added when missing (unless the host's XREFREGAPPCTL is
/// 1).
void xrefRegApps(ZaDbIdMapping& mapping);
/// Each plot style name of the referenced drawing onto the host's entry of
/// that name; a name the host lacks gets a placeholder entry.
void xrefPlotstyleNames(ZaDbIdMapping& mapping);
/// Each material of the referenced drawing onto the host's of the same
/// name; one the host lacks is copied into the host's dictionary under
/// its name. Nothing when the referenced drawing has no materials.
void xrefMaterials(ZaDbIdMapping& mapping);
/// Copies the referenced drawing's scale list into the host's (made when
/// missing); nothing when the referenced drawing has none.
void xrefScales(ZaDbIdMapping& mapping);
/// Copies the referenced drawing's ordinary blocks (no layouts, no
/// references, none that inserts a reference) into the host as
/// "<block>|<name>"; with `skipCloned`, blocks copied already are left.
/// Runs before the translation of the load's copies.
void xrefBlocks(ZaDbIdMapping& mapping, bool skipCloned);
/// Erases the host's copies of the referenced drawing's blocks that the
/// reference block's last load made; unload, detach and the next load
/// drop them, since they mirror that drawing as it was read.
void eraseXrefBlockCopies(ZaDbDatabase* host, const ZaDbObjectId& xrefBlockId);
/// An id that binding a single record left forwarded maps straight onto
/// its host record; true when it was one.
bool xrefMapForwarded(ZaDbIdMapping& mapping, const ZaDbObjectId& id);
/// Shape-file text styles onto the host's style of the same shape file.
void xrefShapes(ZaDbIdMapping& mapping, const ZaDbObjectId& xrefBlockId);
/// Clones the table's records that do not come from a nested reference;
/// each clone belongs to the loaded block.
void xrefTableContent(ZaDbIdMapping& mapping, ZaDbTableGetter getter);
/// Copies the records of the referenced drawing's text style, dimension
/// style or linetype table that nothing mapped so far (the standard
/// linetypes and records of nested references aside) into the host's
/// table as "<block>|<name>"; a name the host has already keeps the
/// host's record.
void xrefStylesCopy(ZaDbIdMapping& mapping, ZaDbTableGetter getter);
/// Starts the change counters of the drawing's text styles again at 0,
/// so that text of the referenced drawing lays itself out anew.
void clearTextStyleModificationCounter(ZaDbDatabase* db);
/// Removes the pairs of the tables and the named-objects dictionary.
void xrefUnmapTables(ZaDbIdMapping& mapping);
/// Erases the host's records of the table that depend on the block and
/// that the last load did not mark resolved; each one that stays is filed
/// through `filer` (when given), which confirms the records it uses.
void _purgeUnusedXrefs(ZaDbDatabase* host, ZaDbTableGetter getter, const ZaDbObjectId& xrefBlockId,
                       ZaDbDwgFiler* filer = nullptr);
/// Erases every record of the host's table that depends on the block.
void _cleanXrefInfoFromSymbolTable(ZaDbDatabase* host, ZaDbTableGetter getter, const ZaDbObjectId& xrefBlockId);

// ----- Layer states and layer overrides -----

/// The referenced drawing's layer states dictionary and the host's (made
/// when missing, with the layer table's extension dictionary), both
/// mapped; false when the referenced drawing has none.
bool xrefLayerStatesDic(ZaDbIdMapping& mapping, ZaDbObjectId& xrefDict, ZaDbObjectId& hostDict);
/// Copies the referenced drawing's layer states into the host as
/// "<block>__<state>"; a name the host has already is left alone.
void xrefLayerStates(ZaDbIdMapping& mapping, const ZaString& blockName);
/// Removes the two dictionaries' pairs from the mapping.
void xrefUnmapLayerStatesDic(ZaDbIdMapping& mapping);
/// Rewrites the layer handles (after the first item) of newly copied
/// states into the layers' names in the host.
void swapHandleToNameLayersInXrefLayerState(ZaDbIdMapping& mapping);
/// True when no group 330 item holds a non-null handle.
bool xrecordContainsNoLayers(const ZaDbXrecord* xrecord);
/// Refreshes each dependent layer from its referenced layer where the host
/// did not override it and VISRETAINMODE asks for it, and gives layers
/// without one the record of their overrides.
void syncXrefLayerOverrides(ZaDbDatabase* xref, ZaDbDatabase* host);
/// Copies one property (an override type) from `from` to `to`; the standard
/// linetypes become the host's own.
void syncXrefLayerProperty(int type, ZaDbLayerTableRecord* to, const ZaDbLayerTableRecord* from);
/// Erases the host's copies of the referenced drawing's layer states;
/// `dropForwarding` also takes the states out of the load's mapping,
/// `updateManager` out of the layer state manager's set of dependent states.
void zaDbCleanXrefLayerStates(ZaDbDatabase* host, ZaDbDatabase* xref, bool dropForwarding, bool updateManager);

// ----- Nested references -----

/// Maps each reference block of the referenced drawing onto a reference
/// block of the host (made when missing) or onto the host's dead-end
/// block (overlays, references back to the host, cycles); the block's
/// nested ids become the host blocks it needs.
void xrefNestedXrefBlocks(ZaDbIdMapping& mapping, ZaDbBlockTableRecord* block);
/// Finds a nested reference's file from the referenced drawing, else from
/// the host; a relative path found beside the referenced drawing is made
/// relative to the host's folder.
void findNestedXref(ZaString& path, ZaString& found, ZaDbDatabase* xref, ZaDbDatabase* host);
/// The host's reference block of the nested block's name, or null.
ZaDbObjectId hostHasSuchXref(const ZaDbBlockTableRecord* nested, ZaDbDatabase* host);
