// The undo filer of a database: object states and partial records in an
// in-memory stream, grouped into undo records, replayed backwards to undo;
// a second filer of the same kind records what an undo overwrites (redo).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "database/filing/ZaDbDwgCopyFiler.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/undo/ZaDbUndoObjFiler.h"

class ZaDbDatabase;
class ZaDbHostAppProgressMeter;
class ZaDbObject;
class ZaDbUndoController;

/// A DWG filer that can also file the database and run-time classes (as
/// pointers valid inside this process).
class ZaDbUndoFiler : public ZaDbDwgFiler {
 public:
  ZA_DECLARE_MEMBERS(ZaDbUndoFiler);
  virtual void wrDatabase(ZaDbDatabase* db) = 0;
  virtual ZaDbDatabase* rdDatabase() = 0;
  virtual void wrClass(ZaRxClass* cls) = 0;
  virtual ZaRxClass* rdClass() = 0;
};

/// The copy filer the undo filer is made of: the native byte image of the
/// copy filers over an outside stream, with the database objects see.
using ZaDbUndoCopyFiler = ZaDbDwgCopyFiler<ZaCopyFilerBase2<ZaDbUndoFiler, ZaStreamBuf>>;

/// The undo filer of one database (filer kind 2): a copy filer on the
/// host's undo stream or a memory stream of its own, so values are native
/// bytes and ids, classes and the database are pointers. Each object
/// record starts with the stream offset of the record before it, so one
/// undo record is walked from the newest entry back. Reads past the data
/// throw the stream's ZaError(eEndOfFile).
class ZaDbUndoFilerImpl : public ZaDbUndoCopyFiler {
 public:
  /// A filer for `db` over the host's undo stream or a memory stream of
  /// 8192-byte pages.
  static ZaSmartPtr<ZaDbUndoFilerImpl> createObject(ZaDbDatabase* db);
  ~ZaDbUndoFilerImpl() override;

  void init(ZaDbDatabase* db);
  /// Number 0 ends the current top-level record (handing it to the host's
  /// controller, or dropping it) and starts a new one; other numbers mark
  /// a transaction level inside the current record.
  virtual void startUndoRecord(std::uint32_t number);
  /// One record of `object`: its state (full) or the head of a partial
  /// record whose data the object writes next.
  virtual void writeObjectUndo(ZaDbObject* object, bool full);
  /// Replays records backwards until a record start with a number not
  /// above `number` is replayed.
  virtual void undo(std::uint32_t number);
  virtual bool hasUndo() const;
  /// Fetches the newest finished record back from the controller.
  virtual bool load();
  virtual void setProgressMeter(ZaDbHostAppProgressMeter* meter) { m_pMeter = meter; }
  /// Always empty: erased objects are not kept by the filer.
  virtual ZaSmartPtr<ZaDbObject> getErasedObject(const ZaDbHandle& handle);

  /// Called by the database's replay of a record start.
  void recordUndone(std::uint32_t number);
  /// The redo filer slot; with `create` a filer is made when there is
  /// undo data and recording is on for the database.
  ZaSmartPtr<ZaDbUndoFilerImpl>& redoFiler(bool create);
  void clearUndo();
  void setBlockingOption(std::uint32_t option) { m_blocking = option; }
  std::uint32_t blockingOption() const { return m_blocking; }
  bool hasUndoMark() const;
  int getUNDOMARKS() const;

  // ----- Differential undo (src/ZaDbUndoFilerDiff.cpp) -----
  // Used only while zadbIsDiffUndoEnabled(): full records then carry a
  // kind byte (bit 6 the object's diff-saved flag; 0 state, 1 snapshot
  // level, 2 level and difference script).
  /// Snapshot record: the level, and the state kept in memory.
  void writeObjectForDiff(ZaDbObject* object);
  /// Keeps the snapshot unless the newest one of the id is of this level
  /// or a deeper one.
  void appendDiffData(const ZaDbObjectId& id, int level, ZaSmartPtr<ZaDbUndoObjFiler> snapshot);
  /// Difference record: the script from the object's state back to the
  /// snapshot.
  void writeObjDiff(ZaDbObject* object, int level, ZaDbUndoObjFiler* snapshot);
  void readObjectDiff(ZaDbObject* object, bool difference);
  /// Ends the object's pending change: its difference is recorded, or with
  /// `restore` the object goes back to its snapshot.
  void flushDiffData(ZaDbObject* object, bool restore);
  void flushDiffDataAll();
  void clearDiffDataAll() { m_diffData.clear(); }
  /// An unrecorded change is about to happen: anchors the differences
  /// computed against the present state with a full record.
  void checkDiffUndoState(int level, ZaDbObject* object);
  /// The newest snapshots follow the data to the other id.
  void swapIds(const ZaDbObjectId& a, const ZaDbObjectId& b);
  /// The levels of the pending snapshots of `id`, oldest first.
  std::vector<int> pendingDiffLevels(const ZaDbObjectId& id) const;

  // ----- The filer -----
  ZaDb::FilerType filerType() const override { return ZaDb::kUndoFiler; }
  void wrDatabase(ZaDbDatabase* db) override { wrAddress(db); }
  ZaDbDatabase* rdDatabase() override { return static_cast<ZaDbDatabase*>(rdAddress()); }
  void wrClass(ZaRxClass* cls) override { wrAddress(cls); }
  ZaRxClass* rdClass() override { return static_cast<ZaRxClass*>(rdAddress()); }

 protected:
  ZaDbUndoFilerImpl() = default;

 private:
  void handOverRecord();
  void resetStream();
  bool replayOne(std::int32_t& prev, std::int64_t& end);
  void replayRecord(ZaDbObject* object, std::int64_t end);
  void rollBackFailedUndo();
  void writeRecordHead(ZaDbObject* object, bool full);
  void writeFullState(ZaDbObject* object);
  void writePlainFullRecord(ZaDbObject* object);
  void replayFull(ZaDbObject* object, bool& downgrade);

  struct DiffEntry {
    int level;
    ZaSmartPtr<ZaDbUndoObjFiler> snapshot;
  };
  struct StubByHandle {
    bool operator()(const ZaDbStub* a, const ZaDbStub* b) const;
  };
  using DiffList = std::vector<DiffEntry>;
  std::map<ZaDbStub*, DiffList, StubByHandle> m_diffData;

  std::uint32_t m_recordNumber = 0;
  bool m_hasData = false;
  std::uint32_t m_blocking = 0;
  std::int32_t m_linkWidth = 4;
  std::int32_t m_lastRecord = -1;
  ZaDbHostAppProgressMeter* m_pMeter = nullptr;
  ZaSmartPtr<ZaDbUndoController> m_pController;
  ZaSmartPtr<ZaDbUndoFilerImpl> m_pRedo;
};
