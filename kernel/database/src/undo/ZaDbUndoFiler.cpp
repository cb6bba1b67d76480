// The undo filer: recording object states and partial records, handing
// finished records to the host's controller, and replaying backwards.
#include "database/undo/ZaDbUndoFiler.h"
#include "database/filing/OwnerIdUpdateFiler.h"

#include "runtime/rx/RxDictionary.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObject.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaMemoryStream.h"
#include "database/undo/ZaDbUndoDiff.h"

// Records undo data as a chain of records in one stream and replays it from the newest back. A
// record's head holds the offset of the record before it, the object's id and whether a full state
// follows. Beginning a top-level step hands the finished stream to the host's controller and
// starts an empty one; replay fetches such streams back when its own chain runs out. Marker
// records carry a number, and undo goes on until recordUndone reports one that is not above the
// number asked for. Writing and reading share the stream position, so both have to leave it where
// the next record belongs.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbUndoFiler, ZaDbDwgFiler)

namespace {
constexpr std::uint32_t kZaUndoPageSize = 8192;
constexpr std::uint32_t kZaUndoAllBits = 0xFFFFFFFFu;
}  // namespace

ZaSmartPtr<ZaDbUndoFilerImpl> ZaDbUndoFilerImpl::createObject(ZaDbDatabase* db) {
  struct Counted : ZaDbUndoFilerImpl {};
  ZaSmartPtr<ZaDbUndoFilerImpl> filer = ZaRxObjectImpl<Counted, ZaDbUndoFilerImpl>::createObject();
  filer->init(db);
  return filer;
}

ZaDbUndoFilerImpl::~ZaDbUndoFilerImpl() = default;

void ZaDbUndoFilerImpl::init(ZaDbDatabase* db) {
  ZaDbBaseHostAppServices* host = db ? db->appServices() : nullptr;
  ZaSmartPtr<ZaStreamBuf> undoStream = host ? host->newUndoStream() : ZaSmartPtr<ZaStreamBuf>();
  if (undoStream.isNull()) undoStream = ZaMemoryStream::createNew(kZaUndoPageSize);
  setStream(undoStream.get());
  setDatabaseRef(db);
  // A trial write that measures how many bytes a link takes in the stream. It is overwritten by
  // the first record, and load uses the width to find the link at the end of a stream.
  wrInt32(-1);
  m_linkWidth = std::int32_t(tell());
  rewind();
}

// ----- Recording -----

void ZaDbUndoFilerImpl::resetStream() {
  stream().rewind();
  stream().truncate();
  // -1 marks an empty chain; replayOne takes a negative link as the sign to load an older step.
  m_lastRecord = -1;
}

// Gives the finished top-level record to the host's controller.
void ZaDbUndoFilerImpl::handOverRecord() {
  ZaDbDatabase* db = database();
  if (m_pController.isNull() && db && db->appServices()) m_pController = db->appServices()->newUndoController();
  // Without a controller the finished step is not kept, as startUndoRecord empties the stream
  // next; the history is then one step deep.
  if (m_pController.isNull()) return;
  // Pending differences belong to the finished step, so they are written before the closing link.
  if (zadbIsDiffUndoEnabled()) flushDiffDataAll();
  // The link to the newest record is put last, where load can find it without knowing the record
  // offsets.
  wrInt32(m_lastRecord);
  const std::uint32_t size = std::uint32_t(stream().tell());
  stream().rewind();
  m_pController->pushRecord(&stream(), size, m_blocking);
  m_blocking = 0;
}

void ZaDbUndoFilerImpl::startUndoRecord(std::uint32_t number) {
  // A new top-level step makes the redo history void. Transaction numbers above 0 append to the
  // current stream, so a whole transaction stays part of one step.
  if (number == 0) {
    if (m_hasData) handOverRecord();
    resetStream();
    m_pRedo = nullptr;
  }
  // The marker is a partial record of the database itself: head, class, kind 0 and the number,
  // which ZaDbDatabase::applyPartialUndo reads in that order.
  writeObjectUndo(database(), false);
  wrClass(ZaDbDatabase::desc());
  wrInt16(0);
  m_recordNumber = number;
  wrInt32(std::int32_t(number));
  m_hasData = true;
}

void ZaDbUndoFilerImpl::writeRecordHead(ZaDbObject* object, bool full) {
  // Records at offsets 0, 40 and 100 hold the links -1, 0 and 40, with m_lastRecord at 100.
  const std::int32_t previous = m_lastRecord;
  m_lastRecord = std::int32_t(stream().tell());
  wrInt32(previous);
  wrSoftPointerId(ZaDbSystemInternals::getImpl(object)->objectId());
  wrBool(full);
}

void ZaDbUndoFilerImpl::writeObjectUndo(ZaDbObject* object, bool full) {
  writeRecordHead(object, full);
  // For a partial record the caller writes the class and the data behind the head.
  if (!full) return;
  if (zadbIsDiffUndoEnabled())
    writeFullState(object);
  else
    object->dwgOut(this);
}

bool ZaDbUndoFilerImpl::hasUndo() const { return m_hasData || (m_pController && m_pController->hasRecords()); }

bool ZaDbUndoFilerImpl::load() {
  if (m_pController.isNull() || !m_pController->hasRecords()) return false;
  stream().rewind();
  m_blocking = m_pController->popRecord(&stream());
  // Cuts off what a longer, earlier content may have left behind the loaded step.
  stream().truncate();
  if (stream().length() < std::uint64_t(m_linkWidth)) return false;
  stream().seek(-m_linkWidth, ZaDb::kSeekFromEnd);
  m_lastRecord = rdInt32();
  // Back in front of the closing link: replayOne takes this position as the end of the newest
  // record.
  stream().seek(-m_linkWidth, ZaDb::kSeekFromEnd);
  m_hasData = true;
  return true;
}

ZaSmartPtr<ZaDbObject> ZaDbUndoFilerImpl::getErasedObject(const ZaDbHandle&) { return {}; }

void ZaDbUndoFilerImpl::recordUndone(std::uint32_t number) {
  m_recordNumber = number;
  // Number 0 means the whole step is undone, so hasUndo now depends on the controller alone. Other
  // numbers belong to transactions inside the step, whose earlier records remain.
  if (number != 0) return;
  m_hasData = false;
  m_blocking = 0;
}

// Returns the slot itself, so undo and redo can also store a filer through it.
ZaSmartPtr<ZaDbUndoFilerImpl>& ZaDbUndoFilerImpl::redoFiler(bool create) {
  ZaDbDatabase* db = database();
  if (create && m_pRedo.isNull() && db && !ZaDbSystemInternals::getImpl(db)->isUndoRecordingDisabled() && hasUndo())
    m_pRedo = createObject(db);
  return m_pRedo;
}

void ZaDbUndoFilerImpl::clearUndo() {
  if (m_pController && m_pController->hasRecords()) m_pController->clearRecords();
  if (zadbIsDiffUndoEnabled()) clearDiffDataAll();
  m_hasData = false;
  m_blocking = 0;
  resetStream();
  m_pRedo = nullptr;
}

int ZaDbUndoFilerImpl::getUNDOMARKS() const {
  int marks = m_blocking == 3 ? 1 : 0;
  if (m_pController.isNull()) return marks;
  bool inGroup = false;
  for (ZaSmartPtr<ZaRxIterator> it = m_pController->newRecordsIterator(); it && !it->done(); it->next()) {
    ZaSmartPtr<ZaDbUndoControllerRecord> record = ZaDbUndoControllerRecord::cast(it->object().get());
    const std::uint32_t option = record ? record->blockingOption() : 0;
    if (option == 2) inGroup = true;
    // Marks inside a closed group do not count. With no mark on the current step, the options 3,
    // 2, 3, 1, 3 in iteration order give 2 marks: the one between 2 and 1 is skipped.
    if (option == 3 && !inGroup) ++marks;
    if (option == 1) inGroup = false;
  }
  return marks;
}

bool ZaDbUndoFilerImpl::hasUndoMark() const { return m_blocking == 3 || getUNDOMARKS() > 0; }

// ----- Replay -----

// A difference record only rebuilds a snapshot: its object is neither
// marked nor closed here.
void ZaDbUndoFilerImpl::replayRecord(ZaDbObject* object, std::int64_t end) {
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  const bool diff = zadbIsDiffUndoEnabled();
  bool downgrade = !diff;
  if (downgrade) impl->setFlag(ZaDbObjectImpl::kUndoing, true);
  if (rdBool()) {
    if (diff)
      replayFull(object, downgrade);
    else
      object->dwgIn(this);
  } else if (tell() < end) {
    if (diff) {
      downgrade = true;
      impl->setFlag(ZaDbObjectImpl::kUndoing, true);
    }
    ZaRxClass* cls = rdClass();
    object->applyPartialUndo(this, cls);
    // What the object owns points back at it again.
    if (object != database()) OwnerIdUpdateFiler(database()).updateSubObjectsIds(object, object->objectId());
  }
  // The database drops the flag before its downgrade, while other objects keep it until the
  // downgrade is done.
  if (object == database()) impl->setFlag(ZaDbObjectImpl::kUndoing, false);
  if (downgrade) object->downgradeOpen();
  impl->setFlag(ZaDbObjectImpl::kUndoing, false);
}

// One record back from the last position; false when nothing is left.
bool ZaDbUndoFilerImpl::replayOne(std::int32_t& prev, std::int64_t& end) {
  // The current stream is used up, so the replay goes on in the next older step of the controller.
  // This is how one undo can cover a group of several steps.
  if (m_lastRecord < 0) {
    prev = 0;
    if (!load()) {
      m_hasData = false;
      return false;
    }
    end = tell();
  }
  seek(m_lastRecord, ZaDb::kSeekFromStart);
  prev = m_lastRecord;
  // The link is taken before the record is applied, so the chain has already moved one back when
  // the object changes.
  m_lastRecord = rdInt32();
  const ZaDbObjectId id = rdSoftPointerId();
  ZaSmartPtr<ZaDbObject> object;
  if (!id.isNull() && id.openObject(object, ZaDb::kForWrite, true) == eOk && object &&
      ZaDbSystemInternals::getImpl(object.get())->database() == database())
    replayRecord(object.get(), end);
  // The next older record ends where this one starts; replayRecord uses that to tell a bare head
  // from one with data.
  end = prev;
  if (m_pMeter) m_pMeter->meterProgress();
  return true;
}

void ZaDbUndoFilerImpl::rollBackFailedUndo() {
  ZaDbDatabase* db = database();
  ZaDbUndoFilerImpl* current = ZaDbDatabaseImpl::getImpl(db)->getDbUndoFiler(db, false);
  // During an undo the slot holds the redo filer, which has recorded what the failed replay
  // changed so far; replaying that takes the changes back. In an abort recording is disabled, so
  // there is no such filer and nothing happens.
  if (!current || current == this) return;
  db->disableUndoRecording(true);
  current->undo(std::uint32_t(db->numActiveTransactions()));
  db->disableUndoRecording(false);
}

void ZaDbUndoFilerImpl::undo(std::uint32_t number) {
  // The largest value keeps the loop going until a marker is met. For undo(2) a marker 3 lets it
  // go on, since 2 < 3, and a marker 2 ends it.
  m_recordNumber = kZaUndoAllBits;
  std::int32_t prev = 0;
  std::int64_t end = tell();
  if (m_pMeter) m_pMeter->start();
  try {
    while (replayOne(prev, end) && number < m_recordNumber) {
    }
  } catch (...) {
    rollBackFailedUndo();
    throw;
  }
  if (prev != 0) {
    // New records overwrite the undone ones from here. If the replay stops at offset 40 of 0, 40
    // and 100, writing resumes at 40 and links back to 0.
    seek(prev, ZaDb::kSeekFromStart);
  } else {
    resetStream();
  }
  if (m_pMeter) m_pMeter->stop();
}
