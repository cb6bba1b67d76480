// What a database keeps for its transactions and its undo history.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "database/object/ZaDbObject.h"
#include "database/undo/ZaDbUndoFiler.h"

class ZaDbTransactionReactor;
class ZaDbTransChangesFlusher;

/// The objects that joined a transaction (newest at the front), the
/// transaction reactors (not counted; one may be there twice), the undo
/// filer made on first need and the flusher of transacted changes.
struct ZaDbTransactionState {
  ZaDbTransactionState();
  ~ZaDbTransactionState();
  /// Drops the flusher and the transacted objects (the database goes).
  void letGo();
  std::deque<ZaSmartPtr<ZaDbObject>> queue;
  std::vector<ZaDbTransactionReactor*> reactors;
  ZaSmartPtr<ZaDbUndoFilerImpl> undoFiler;
  std::unique_ptr<ZaDbTransChangesFlusher> flusher;
  bool graphicsFlush = true;
};
