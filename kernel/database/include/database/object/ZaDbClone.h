// The copy of objects inside one database (deep clone) and into another
// (wblock clone), and the translation phase that puts each clone into its
// owner and rewrites its references.
#pragma once

#include <vector>

#include "runtime/base/ZaArray.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/text/ZaString.h"

class ZaDbIdMapping;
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
/// Inserts the block `sourceBlockId` of another database into `dest` as a
/// new block `blockName` (context kCloneInsertCopy, existing records kept):
/// the source's symbol table records, its blocks other than layout blocks
/// and the block's entities come over, the source stays as it was. A
/// source model space is shifted so that its INSBASE lands on the block
/// origin. Throws eNoDatabase, eWrongDatabase (same database),
/// eSelfReference (another source block has that name) and
/// eDuplicateRecordName (the destination has the name: no redefinition).
/// Clone errors pass on after the abort notice; the destination's
/// transaction is aborted.
ZaDbObjectId insertBlock(ZaDbDatabase* dest, const ZaString& blockName, const ZaDbObjectId& sourceBlockId);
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
/// `object` cloned as primary into `owner`, by deep clone or wblock clone;
/// null when the mapping holds it already.
ZaSmartPtr<ZaDbObject> Clone(const ZaDbObject& object, ZaDbObject* owner, ZaDbIdMapping& mapping, CloneKind kind);
}  // namespace ZaDbClone
