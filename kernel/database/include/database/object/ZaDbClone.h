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
}  // namespace ZaDbClone
