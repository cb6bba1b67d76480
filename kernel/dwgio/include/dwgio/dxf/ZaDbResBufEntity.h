// An object's data as a chain of result buffers in the DXF group-code
// layout, and a chain read back into an object.
#pragma once

#include "database/object/ZaResBuf.h"

class ZaDbDatabase;
class ZaDbObject;

/// The object (open for read) as a new chain: (-1 its id), (0 its DXF
/// record name), its DXF fields in the newest version, then, for a
/// non-empty `appName`, a -3 sentinel and the extended data of that
/// application, or of every application whose name matches `appName` when
/// it holds one of the pattern characters "[]*,@#~-.?`" (letter case
/// ignored). No sentinel when no application's data is found.
/// ZaError(eNotInitializedYet) while the result-buffer filer class is not
/// registered.
ZaSmartPtr<ZaResBuf> zadbEntGet(const ZaDbObject* object, const ZaString& appName = ZaString());

/// Reads `chain` into the object (open for write) through its DXF field
/// input, in the newest version; leading items of codes 0 and -1 are
/// passed over. Extended data after a -3 sentinel or from the first 1001
/// item on replaces the object's data of those applications. The result
/// of the object's field input; its error leaves the extended data alone.
ZaResult zadbEntMod(ZaDbObject* object, const ZaResBuf* chain);

/// Makes a database-resident object, without an owner, from `chain`: the
/// registered class of its record name (group 0, after a leading -1)
/// reads the items that follow through its DXF field input, in the newest
/// form when the chain has a subclass marker (group 100), else in the R12
/// form; an entity starts from the drawing's defaults. A POLYLINE (or
/// BLOCK) chain starts a sequence that later chains join, with eOk and no
/// object, until its SEQEND (ENDBLK) makes it: the polyline with its
/// vertices, or the new block table record with the entities of the
/// chains between. A null chain drops the sequence
/// (eInvalidInput); no database is eNoDatabase. eBadDxfSequence without a
/// record name, eInvalidResBuf for a name no class has, eNotImplementedYet
/// for VERTEX, SEQEND, ENDBLK and ATTRIB chains outside a sequence; else
/// the result of the field input
/// (nothing is added on an error). Extended data of the chain (after a -3
/// sentinel, or from its first 1001 item on) becomes the object's; data
/// of an application the drawing does not know is that error, and the
/// object is erased again.
ZaResult zadbEntMakeX(ZaDbDatabase* db, const ZaResBuf* chain, ZaSmartPtr<ZaDbObject>& object);

/// zadbEntMakeX, then the owner: an entity joins model space (paper space
/// while TILEMODE is off), a layer, text style, linetype, application or
/// dimension style record its table (eNotImplementedYet for the other
/// tables' records); other objects stay without an owner.
ZaResult zadbEntMake(ZaDbDatabase* db, const ZaResBuf* chain, ZaSmartPtr<ZaDbObject>& object);
