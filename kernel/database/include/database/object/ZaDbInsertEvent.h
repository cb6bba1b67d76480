// The scope of an insert of one drawing into another: its begin notice when
// made, its end or abort notice when left, so that every insert that began
// is told to have ended.
#pragma once

#include "database/editor/ZaEditorImpl.h"
#include "runtime/text/ZaString.h"

class ZaDbDatabase;
class ZaGeMatrix3d;

/// beginInsert (the block-name or the transform form) when made; endInsert
/// once finalized, else abortInsert, when left. A reactor that throws from
/// beginInsert leaves the guard unmade (the event source has sent
/// abortInsert to those told) and the error passes on.
class ZaDbInsertEvent : public ZaDbAbortEvent {
 public:
  ZaDbInsertEvent(ZaDbDatabase* destination, const ZaString& blockName, ZaDbDatabase* source);
  ZaDbInsertEvent(ZaDbDatabase* destination, const ZaGeMatrix3d& transform, ZaDbDatabase* source);
  ~ZaDbInsertEvent();

 private:
  ZaDbDatabase* m_destination;
};
