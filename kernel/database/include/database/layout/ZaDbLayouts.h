// The layouts of a database: making the model and paper layouts, and
// bringing the layouts of a database read from a file into order.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/RxObject.h"

class ZaDbDatabase;
class ZaDbLayout;
class ZaDbLayoutImpl;
class ZaString;

/// A new layout named `name` in the layout dictionary, linked with the
/// block `blockId`. An invalid name throws eRenameInvalidLayoutName and
/// adds nothing.
ZaSmartPtr<ZaDbLayout> createLayout(ZaDbDatabase* db, const ZaString& name, const ZaDbObjectId& blockId);
/// The layout "Model" of the model-space block: tab order 0, model type,
/// limits, extents, insertion base and LIMCHECK from the header.
ZaSmartPtr<ZaDbLayout> createModelLayout(ZaDbDatabase* db, const ZaDbObjectId& modelSpaceId);
/// The paper layout "Layout<n>" with tab order n; the first takes the
/// paper-space header values.
ZaSmartPtr<ZaDbLayout> createPaperLayout(ZaDbDatabase* db, const ZaDbObjectId& blockId, int n);
/// After a read: drops dictionary entries that are no layouts, erases
/// layouts whose block does not open, links every block back to its layout,
/// makes the model and paper-space layouts when missing and renumbers the
/// tab orders 0 to n-1 in their former order. Nothing happens while the
/// layout or dictionary class is not registered.
void zaAdjustLayouts(ZaDbDatabase* db);
/// The switch itself: the old layout is told it goes, the switch is
/// recorded for undo (kind 2), a paper layout's block becomes the
/// paper-space block, TILEMODE follows (1 for the model layout) with its
/// notices, and the old layout's PSLTSCALE is brought in line with the
/// header. Open failures throw; earlier steps stay done.
void zaSetCurrentLayout(ZaDbDatabase* db, const ZaDbObjectId& newLayoutId, const ZaDbObjectId& oldLayoutId);
/// Copies `layout` with its space block and everything in it inside its
/// own database under `name`; a tab order other than 0 is given to the
/// copy. The new layout's id, null when no copy was made (a null layout,
/// one of another database, or a clone that failed).
ZaDbObjectId zaDbCloneLayout(ZaDbDatabase* db, const ZaDbLayout* layout, const ZaString& name, int tabOrder);
/// Makes `blockId` the paper-space block: the former one takes a numbered
/// name ("*Paper_Space<n>"). ZaError(eInvalidDrawing) for an id the block
/// table does not hold.
void zaDbSwapPaperSpaceId(ZaDbDatabase* db, const ZaDbObjectId& blockId);
/// True when `a` has the smaller tab order.
bool tab_order_less(const ZaDbLayoutImpl* a, const ZaDbLayoutImpl* b);
