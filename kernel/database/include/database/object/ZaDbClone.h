// The copy of objects inside one database (deep clone) and into another
// (wblock clone), and the translation phase that puts each clone into its
// owner and rewrites its references.
#pragma once

#include <vector>

#include "runtime/base/ZaArray.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"

class ZaDbBlockTableRecord;
class ZaDbDatabase;
class ZaDbIdMapping;
class ZaDbIdMappingImpl;
class ZaGeMatrix3d;

namespace ZaDbClone {
/// Deep-clones the objects of `ids` (erased and null ids skipped) into
/// `owner`, each as a primary clone. Throws ZaError(eOwnerNotSet) for a null
/// owner, eWrongDatabase for an owner or mapping of another database.
/// Without `deferXlation` the copy is finished: owners, ids, transaction.
void deepCloneObjects(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& owner, ZaDbIdMapping& mapping,
                      bool deferXlation = false);
/// Clones objects of another database into `owner` of the destination;
/// objects of the source's model space always land in `owner`. Throws
/// eOwnerNotSet, eWrongDatabase, eNoDatabase and eInvalidInput (duplicate
/// rules 0 and 3).
void wblockCloneObjects(const ZaArray<ZaDbObjectId>& ids, const ZaDbObjectId& owner, ZaDbIdMapping& mapping,
                        ZaDb::DuplicateRecordCloning rule, bool deferXlation = false);
/// Before a copy between two databases: pairs the destination's symbol
/// tables, standard records (layer "0", "Defpoints", the space blocks, the
/// three standard linetypes, application "ACAD") and standard dictionaries
/// with the source's, as existing objects. Once the source database itself
/// is mapped as cloned, nothing is done. Throws eNoDatabase without a
/// source, eNotThatKindOfClass for a plot style name dictionary without a
/// default.
void wblockCloneTables(ZaDbIdMapping& mapping);
/// Puts every clone that is not owner translated into its translated owner;
/// clones without owner, or superseded by an existing object, go to
/// `discarded` (ids).
void xlateOwners(ZaDbIdMapping& mapping, std::vector<ZaDbObjectId>* discarded);
/// The translation phase: owners, ids, then the discarded clones erased for
/// good.
void xlateObjects(ZaDbIdMapping& mapping);
/// Clones every record of the layer, linetype, dimension style,
/// registered application and text style tables, then the entries of the
/// standard dictionaries (the scale list not for an insert); names the
/// destination has map onto its records under the mapping's rule. Throws
/// eNoDatabase without both databases.
void wblockCloneTableRecords(ZaDbIdMapping& mapping);
/// Every live record of `sourceTable` into `destinationTable`, each clone
/// pinned to that table; nothing when either does not open.
void wblockCloneTableRecords(const ZaDbObjectId& sourceTable, const ZaDbObjectId& destinationTable,
                             ZaDbIdMapping& mapping);
/// Every entry of one standard dictionary (the database's getter of its
/// id, with a create-if-missing flag) into the destination's, made and
/// paired with the source's when missing. Nothing without a live source
/// dictionary; eNoDatabase without both databases.
void wblockCloneDictionaryItems(ZaDbIdMapping& mapping, ZaDbObjectId (ZaDbDatabase::*getter)(bool));
/// Under kDrcReplace only: the references held by the entities of every
/// mapped block that is no layout block are rewritten through the mapping.
void translateBlockReferences(ZaDbIdMapping& mapping);
/// Wblock-clones `object` into the object `ownerId` names and pins the
/// clone to that owner; with a null owner the clone stays ownerless through
/// translation. The clone's id is appended to `blob` when given. Nothing
/// for a null object.
void wblockCloneObject(const ZaDbObject* object, ZaDbIdMapping& mapping, const ZaDbObjectId& ownerId,
                       std::vector<ZaDbObjectId>* blob, bool primary);
/// The same with the owner already open (`owner` may be null).
void wblockCloneObject(const ZaDbObject* object, ZaDbIdMapping& mapping, ZaDbObject* owner,
                       const ZaDbObjectId& ownerId, std::vector<ZaDbObjectId>* blob, bool primary);
/// Clones the contents of `sourceBlock` into `destinationBlock` (open for
/// write) of another database (context kCloneInsertCopy, existing records
/// kept): the records, the blocks other than layout blocks, layer states
/// the destination lacks, groups and the entities, under `transform` when
/// it is not the identity. With `withBlockData` also the block's extension
/// dictionary and draw order. The source stays as it was, whatever
/// `preserveSource` says. Throws eNoDatabase, eWrongDatabase (same
/// database); other errors pass on after abortDeepClone; the transaction
/// belongs to the caller.
ZaSmartPtr<ZaDbIdMappingImpl> insert(ZaDbBlockTableRecord* destinationBlock, const ZaDbBlockTableRecord* sourceBlock,
                                     bool preserveSource, const ZaGeMatrix3d& transform, bool withBlockData);
/// Makes the block `blockName` of `destinationDb` from the block
/// `sourceBlockId` of another database, or redefines the block of that
/// name (it keeps its id and the references that insert it; its former
/// entities are erased). A source model space is shifted so that its
/// INSBASE lands on the block origin. Throws eSelfReference when another
/// source block carries the name; the caller owns the transaction.
ZaDbObjectId insert(ZaDbDatabase* destinationDb, const ZaString& blockName, const ZaDbObjectId& sourceBlockId,
                    bool preserveSource);
/// The named insert in a transaction of its own, refusing a name the
/// destination has (eDuplicateRecordName) and the same database
/// (eWrongDatabase).
ZaDbObjectId insertBlock(ZaDbDatabase* dest, const ZaString& blockName, const ZaDbObjectId& sourceBlockId);
/// Called with a dynamic block definition that an insert brought in or
/// redefined; one for the process, null when none.
using BlockRedefinitionCallback = void (*)(ZaDbBlockTableRecord*);
void setBlockRedefinitionCallback(BlockRedefinitionCallback callback);
BlockRedefinitionCallback blockRedefinitionCallback();
/// A new database from the source's host services, in a transaction, with
/// the source's header, tables, standard dictionaries, "*Active" viewports
/// (UCS world), scale list, materials and "Standard" multiline and text
/// styles cloned; it becomes the mapping's destination. Errors abort the
/// new database's transaction and pass on (eNoDatabase without a source or
/// host services that make databases).
ZaSmartPtr<ZaDbDatabase> startWblockCloneDatabaseTransaction(ZaDbIdMapping& mapping);
/// The source's scale list dictionary (made when missing) and every scale
/// of it into the destination, filed under the scale list key of the
/// destination's root dictionary.
void cloneScales(ZaDbDatabase* sourceDb, ZaDbIdMapping& mapping);
/// Moves the destination's model space from the source's current UCS to
/// world coordinates; nothing when that UCS is the world system.
/// eNullObjectId when TILEMODE is on and no "*Active" viewport exists.
void wblockTransformUcs(ZaDbIdMapping& mapping);
/// Tells the destination's associative-network clone context the transform
/// of the copy; nothing without such a context.
void setActionTransform(ZaDbDatabase* db, const ZaGeMatrix3d& matrix);
/// The source's current annotation scale becomes the destination's, when it
/// has a scale of that name.
void wblockPostXLateObjects(ZaDbDatabase* sourceDb, ZaDbDatabase* destinationDb);
/// Runs the close processing of the clone of a paper layout's overall
/// viewport.
void updateOverallViewport(ZaDbIdMapping& mapping, const ZaDbObjectId& layoutId);
/// The draw order of every cloned block of the source (layout blocks left
/// out with `skipLayouts`).
void updateSortentsTablesInBlocks(ZaDbIdMapping& mapping, ZaDbDatabase* sourceDb, bool skipLayouts);
/// The moved range of the source block's draw order, translated, becomes
/// the relative draw order of the destination block; entities not cloned
/// into it drop out. Nothing for a block in natural order.
void updateSortentsTable(ZaDbIdMapping& mapping, const ZaDbObjectId& sourceBlock, const ZaDbObjectId& destinationBlock);
/// The two ways of copying one object.
enum CloneKind { Deep, Wblock };
/// Copies objects by id as primary clones into one owner, by deep clone or
/// wblock clone: an empty or erased id, or one that does not open, is
/// passed over; the clone made is let go (the mapping keeps what matters).
template <CloneKind Kind>
class Clone {
 public:
  Clone(const ZaDbObjectId& owner, ZaDbIdMapping& mapping) : m_owner(owner), m_mapping(mapping) {}
  void operator()(const ZaDbObjectId& id) const;

 private:
  ZaDbObjectId m_owner;
  ZaDbIdMapping& m_mapping;
};
}  // namespace ZaDbClone
