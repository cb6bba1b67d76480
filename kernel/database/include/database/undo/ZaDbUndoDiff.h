// Differential undo: the process-wide switch and the filer that compares an
// object's new state with its snapshot while the object files itself,
// writing the script of insertions and deletions that turns the new list
// of values back into the snapshot's.
#pragma once

#include "database/undo/ZaDbUndoObjFiler.h"

class ZaDbUndoFilerImpl;

/// Off at start; a host may switch it on.
bool zadbIsDiffUndoEnabled();
void zadbSetDiffUndoEnabled(bool enabled);
/// The undo filer the database holds, also while its recording is off;
/// null when it never made one.
ZaDbUndoFilerImpl* zaDbKeptUndoFiler(ZaDbDatabase* db);

/// Script operation codes.
namespace ZaDbDiffOp {
inline constexpr std::int8_t kInsertOne = 0;
inline constexpr std::int8_t kInsert = 1;
inline constexpr std::int8_t kDeleteOne = 2;
inline constexpr std::int8_t kDelete = 3;
inline constexpr std::int8_t kEnd = 4;
}  // namespace ZaDbDiffOp

/// A write-only DWG filer of the undo kind; reads answer neutral values.
/// Values that come after every snapshot item is accounted for are
/// ignored, so the script never deletes them: replayed, the list holds the
/// snapshot's items followed by such leftovers.
class DiffAlgoFiler : public ZaDbDwgFiler {
 public:
  /// `output` receives the script (the undo filer in normal work).
  static ZaSmartPtr<DiffAlgoFiler> createObject(ZaDbUndoObjFiler* snapshot, ZaDbDwgFiler* output);
  void init(ZaDbUndoObjFiler* snapshot, ZaDbDwgFiler* output);
  void reset();
  /// Closes the script: the last run, the snapshot items still missing,
  /// the end code.
  void writeEnd();
  bool doneDst() const { return m_accounted == m_snapshot->size(); }

  ZaDb::FilerType filerType() const override { return ZaDb::kUndoFiler; }
  ZaDbDatabase* database() const override { return m_pending->database(); }
  void seek(std::int64_t, ZaDb::FilerSeekType) override {}
  std::int64_t tell() const override { return 0; }
#define ZA_FILER_METHOD ZA_FILER_DECLARE_OVERRIDE
#include "database/filing/ZaDbDwgFilerMethods.def"

 protected:
  DiffAlgoFiler() = default;

 private:
  template <class Write>
  void feed(const Write& write) {
    if (doneDst()) return;
    if (m_pending->size() > 0) {
      write(*m_pending);
      return processInput();
    }
    m_probe->reset();
    write(*m_probe);
    if (!checkSimpleCase(snapEquals(m_snapPos, *m_probe, 0))) write(*m_pending);
  }
  bool snapEquals(int snapIndex, const ZaDbUndoObjFiler& other, int index) const;
  bool checkSimpleCase(bool equal);
  void processInput();
  bool lookBack();
  bool lookForward();
  void flushEqual();
  void flushAdd(int from, int count);
  void startRun(int at);

  ZaSmartPtr<ZaDbUndoObjFiler> m_pending;
  ZaSmartPtr<ZaDbUndoObjFiler> m_probe;
  ZaSmartPtr<ZaDbUndoObjFiler> m_snapshot;
  ZaSmartPtr<ZaDbDwgFiler> m_output;
  int m_accounted = 0;
  int m_snapPos = 0;
  int m_runLength = 0;
  int m_runStart = -1;
  int m_pendingStart = 0;
  int m_pendingEnd = 0;
  int m_lastRunEnd = -1;
};

/// Lets `object` file itself into a difference filer over `snapshot` and
/// closes the script in `output`.
void writeObjDiffImp(ZaDbDwgFiler* output, ZaDbObject* object, ZaDbUndoObjFiler* snapshot);
/// Applies a script read from `script` to the items of `current`.
void zaDbApplyDiffScript(ZaDbDwgFiler* script, ZaDbUndoObjFiler* current);
