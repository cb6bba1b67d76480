// Filling a block reference with the attributes its block defines. It
// lives with the attributes: the database's own utilities cannot reach
// the attribute classes.
#pragma once

class ZaDbBlockReference;
class ZaDbObjectId;

namespace ZaDbUtils {
/// Gives `reference` one attribute per attribute definition of the block
/// `blockId` that is not constant, in the block's order (erased entities
/// skipped), each set from its definition and the reference's block
/// transform and appended to the reference, which must be open for
/// write. A block without attribute definitions adds nothing; the open
/// error of a block that cannot be opened passes on.
void appendAttributeToBlockRef(ZaDbBlockReference* reference, const ZaDbObjectId& blockId);
}  // namespace ZaDbUtils
