// The scope of a wblock: its begin notices when made, its end or abort
// notices when left, so that every wblock that began is told to have ended.
#pragma once

#include "database/editor/ZaEditorImpl.h"
#include "database/object/ZaDbObjectId.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaDbDatabase;
class ZaDbIdMapping;

/// beginDeepClone, then the beginWblock form of the constructor (whole
/// drawing, one block, a base point). When left: endDeepClone and endWblock
/// once finalized, else abortDeepClone and abortWblock. A reactor that
/// throws from beginWblock leaves the guard unmade (the event source has
/// sent abortWblock to those told) and the error passes on.
class ZaDbWblockCloneEvent : public ZaDbAbortEvent {
 public:
  ZaDbWblockCloneEvent(ZaDbDatabase* destination, ZaDbDatabase* source, ZaDbIdMapping& mapping);
  ZaDbWblockCloneEvent(ZaDbDatabase* destination, ZaDbDatabase* source, ZaDbIdMapping& mapping,
                       const ZaDbObjectId& blockId);
  ZaDbWblockCloneEvent(ZaDbDatabase* destination, ZaDbDatabase* source, ZaDbIdMapping& mapping,
                       const ZaGePoint3d& basePoint);
  ~ZaDbWblockCloneEvent();
  /// otherWblock, then beginDeepCloneXlation; a receiver's error passes on
  /// after the event source's rollback notices.
  void beginXlation();

 private:
  ZaDbDatabase* m_destination;
  ZaDbDatabase* m_source;
  ZaDbIdMapping& m_mapping;
};
