// The undo filer: recording object states and partial records, handing
// finished records to the host's controller, and replaying backwards.
#include "database/undo/ZaDbUndoFiler.h"
#include "database/filing/OwnerIdUpdateFiler.h"

#include <cstring>
#include <vector>

#include "runtime/rx/RxDictionary.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObject.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaMemoryStream.h"
#include "database/undo/ZaDbUndoDiff.h"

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
  ZaSmartPtr<ZaStreamBuf> stream = host ? host->newUndoStream() : ZaSmartPtr<ZaStreamBuf>();
  if (stream.isNull()) stream = ZaMemoryStream::createNew(kZaUndoPageSize);
  m_pStream = stream;
  m_pDb = db;
  wrInt32(-1);
  m_linkWidth = std::int32_t(m_pStream->tell());
  m_pStream->rewind();
}

ZaDb::DwgVersion ZaDbUndoFilerImpl::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  if (maint) *maint = ZaDb::kMReleaseCurrent;
  return ZaDb::kDHL_CURRENT;
}

std::uint64_t ZaDbUndoFilerImpl::bytesLeft() const {
  const std::uint64_t pos = m_pStream->tell(), size = m_pStream->length();
  return size > pos ? size - pos : 0;
}

void ZaDbUndoFilerImpl::seek(std::int64_t offset, ZaDb::FilerSeekType from) { m_pStream->seek(offset, from); }
std::int64_t ZaDbUndoFilerImpl::tell() const { return std::int64_t(m_pStream->tell()); }
bool ZaDbUndoFilerImpl::rdBool() { return native<std::uint8_t>() != 0; }

void ZaDbUndoFilerImpl::rdBytes(void* buffer, std::uint32_t count) {
  if (bytesLeft() < count) throw ZaError(eEndOfFile);
  m_pStream->getBytes(buffer, count);
}

void ZaDbUndoFilerImpl::wrBytes(const void* buffer, std::uint32_t count) { m_pStream->putBytes(buffer, count); }

ZaString ZaDbUndoFilerImpl::rdString() {
  const std::uint16_t length = native<std::uint16_t>();
  if (bytesLeft() < std::uint64_t(length) * 4) throw ZaError(eEndOfFile);
  std::vector<wchar_t> units(std::size_t(length) + 1, L'\0');
  for (std::uint16_t i = 0; i < length; ++i) units[i] = wchar_t(native<std::uint32_t>());
  return ZaString(units.data(), length);
}

void ZaDbUndoFilerImpl::wrString(const ZaString& value) {
  const int length = value.getLength() > 0xFFFF ? 0xFFFF : value.getLength();
  put(std::uint16_t(length));
  for (int i = 0; i < length; ++i) put(std::uint32_t(value.getAt(i)));
}

ZaGePoint2d ZaDbUndoFilerImpl::rdPoint2d() {
  const double x = rdDouble();
  return ZaGePoint2d(x, rdDouble());
}

ZaGePoint3d ZaDbUndoFilerImpl::rdPoint3d() {
  const double x = rdDouble(), y = rdDouble();
  return ZaGePoint3d(x, y, rdDouble());
}

ZaGeVector2d ZaDbUndoFilerImpl::rdVector2d() { return rdPoint2d().asVector(); }
ZaGeVector3d ZaDbUndoFilerImpl::rdVector3d() { return rdPoint3d().asVector(); }

ZaGeScale3d ZaDbUndoFilerImpl::rdScale3d() {
  const ZaGePoint3d p = rdPoint3d();
  return ZaGeScale3d(p.x, p.y, p.z);
}

void ZaDbUndoFilerImpl::wrPoint2d(const ZaGePoint2d& v) {
  wrDouble(v.x);
  wrDouble(v.y);
}

void ZaDbUndoFilerImpl::wrPoint3d(const ZaGePoint3d& v) {
  wrDouble(v.x);
  wrDouble(v.y);
  wrDouble(v.z);
}

void ZaDbUndoFilerImpl::wrVector2d(const ZaGeVector2d& v) { wrPoint2d(ZaGePoint2d(v.x, v.y)); }
void ZaDbUndoFilerImpl::wrVector3d(const ZaGeVector3d& v) { wrPoint3d(ZaGePoint3d(v.x, v.y, v.z)); }
void ZaDbUndoFilerImpl::wrScale3d(const ZaGeScale3d& v) { wrPoint3d(ZaGePoint3d(v.sx, v.sy, v.sz)); }

// ----- Recording -----

void ZaDbUndoFilerImpl::resetStream() {
  m_pStream->rewind();
  m_pStream->truncate();
  m_lastRecord = -1;
}

// Gives the finished top-level record to the host's controller.
void ZaDbUndoFilerImpl::handOverRecord() {
  if (m_pController.isNull() && m_pDb && m_pDb->appServices())
    m_pController = m_pDb->appServices()->newUndoController();
  if (m_pController.isNull()) return;
  if (zadbIsDiffUndoEnabled()) flushDiffDataAll();
  wrInt32(m_lastRecord);
  const std::uint32_t size = std::uint32_t(m_pStream->tell());
  m_pStream->rewind();
  m_pController->pushRecord(m_pStream.get(), size, m_blocking);
  m_blocking = 0;
}

void ZaDbUndoFilerImpl::startUndoRecord(std::uint32_t number) {
  if (number == 0) {
    if (m_hasData) handOverRecord();
    resetStream();
    m_pRedo = nullptr;
  }
  writeObjectUndo(m_pDb, false);
  wrClass(ZaDbDatabase::desc());
  wrInt16(0);
  m_recordNumber = number;
  wrInt32(std::int32_t(number));
  m_hasData = true;
}

void ZaDbUndoFilerImpl::writeRecordHead(ZaDbObject* object, bool full) {
  const std::int32_t previous = m_lastRecord;
  m_lastRecord = std::int32_t(m_pStream->tell());
  wrInt32(previous);
  wrSoftPointerId(ZaDbSystemInternals::getImpl(object)->objectId());
  wrBool(full);
}

void ZaDbUndoFilerImpl::writeObjectUndo(ZaDbObject* object, bool full) {
  writeRecordHead(object, full);
  if (!full) return;
  if (zadbIsDiffUndoEnabled())
    writeFullState(object);
  else
    object->dwgOut(this);
}

bool ZaDbUndoFilerImpl::hasUndo() const { return m_hasData || (m_pController && m_pController->hasRecords()); }

bool ZaDbUndoFilerImpl::load() {
  if (m_pController.isNull() || !m_pController->hasRecords()) return false;
  m_pStream->rewind();
  m_blocking = m_pController->popRecord(m_pStream.get());
  m_pStream->truncate();
  if (m_pStream->length() < std::uint64_t(m_linkWidth)) return false;
  m_pStream->seek(-m_linkWidth, ZaDb::kSeekFromEnd);
  m_lastRecord = rdInt32();
  m_pStream->seek(-m_linkWidth, ZaDb::kSeekFromEnd);
  m_hasData = true;
  return true;
}

ZaSmartPtr<ZaDbObject> ZaDbUndoFilerImpl::getErasedObject(const ZaDbHandle&) { return {}; }

void ZaDbUndoFilerImpl::recordUndone(std::uint32_t number) {
  m_recordNumber = number;
  if (number != 0) return;
  m_hasData = false;
  m_blocking = 0;
}

ZaSmartPtr<ZaDbUndoFilerImpl>& ZaDbUndoFilerImpl::redoFiler(bool create) {
  if (create && m_pRedo.isNull() && m_pDb && !ZaDbSystemInternals::getImpl(m_pDb)->isUndoRecordingDisabled() &&
      hasUndo())
    m_pRedo = createObject(m_pDb);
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
    if (object != m_pDb) OwnerIdUpdateFiler(m_pDb).updateSubObjectsIds(object, object->objectId());
  }
  if (object == m_pDb) impl->setFlag(ZaDbObjectImpl::kUndoing, false);
  if (downgrade) object->downgradeOpen();
  impl->setFlag(ZaDbObjectImpl::kUndoing, false);
}

// One record back from the last position; false when nothing is left.
bool ZaDbUndoFilerImpl::replayOne(std::int32_t& prev, std::int64_t& end) {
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
  m_lastRecord = rdInt32();
  const ZaDbObjectId id = rdSoftPointerId();
  ZaSmartPtr<ZaDbObject> object;
  if (!id.isNull() && id.openObject(object, ZaDb::kForWrite, true) == eOk && object &&
      ZaDbSystemInternals::getImpl(object.get())->database() == m_pDb)
    replayRecord(object.get(), end);
  end = prev;
  if (m_pMeter) m_pMeter->meterProgress();
  return true;
}

void ZaDbUndoFilerImpl::rollBackFailedUndo() {
  ZaDbDatabaseImpl* dbImpl = ZaDbDatabaseImpl::getImpl(m_pDb);
  ZaDbUndoFilerImpl* current = dbImpl->getDbUndoFiler(m_pDb, false);
  if (!current || current == this) return;
  m_pDb->disableUndoRecording(true);
  current->undo(std::uint32_t(m_pDb->numActiveTransactions()));
  m_pDb->disableUndoRecording(false);
}

void ZaDbUndoFilerImpl::undo(std::uint32_t number) {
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
    seek(prev, ZaDb::kSeekFromStart);
  } else {
    resetStream();
  }
  if (m_pMeter) m_pMeter->stop();
}

// ----- The filer values -----
std::int8_t ZaDbUndoFilerImpl::rdInt8() { return native<std::int8_t>(); }
std::uint8_t ZaDbUndoFilerImpl::rdUInt8() { return native<std::uint8_t>(); }
std::int16_t ZaDbUndoFilerImpl::rdInt16() { return native<std::int16_t>(); }
std::int32_t ZaDbUndoFilerImpl::rdInt32() { return native<std::int32_t>(); }
std::int64_t ZaDbUndoFilerImpl::rdInt64() { return native<std::int64_t>(); }
double ZaDbUndoFilerImpl::rdDouble() { return native<double>(); }
ZaDbHandle ZaDbUndoFilerImpl::rdDbHandle() { return ZaDbHandle(native<std::uint64_t>()); }
ZaDbObjectId ZaDbUndoFilerImpl::rdSoftOwnershipId() { return rdId(); }
ZaDbObjectId ZaDbUndoFilerImpl::rdHardOwnershipId() { return rdId(); }
ZaDbObjectId ZaDbUndoFilerImpl::rdHardPointerId() { return rdId(); }
ZaDbObjectId ZaDbUndoFilerImpl::rdSoftPointerId() { return rdId(); }
void ZaDbUndoFilerImpl::wrBool(bool value) { put(std::uint8_t(value ? 1 : 0)); }
void ZaDbUndoFilerImpl::wrInt8(std::int8_t value) { put(value); }
void ZaDbUndoFilerImpl::wrUInt8(std::uint8_t value) { put(value); }
void ZaDbUndoFilerImpl::wrInt16(std::int16_t value) { put(value); }
void ZaDbUndoFilerImpl::wrInt32(std::int32_t value) { put(value); }
void ZaDbUndoFilerImpl::wrInt64(std::int64_t value) { put(value); }
void ZaDbUndoFilerImpl::wrDouble(double value) { put(value); }
void ZaDbUndoFilerImpl::wrDbHandle(const ZaDbHandle& value) { put(std::uint64_t(value)); }
void ZaDbUndoFilerImpl::wrSoftOwnershipId(const ZaDbObjectId& id) { wrId(id); }
void ZaDbUndoFilerImpl::wrHardOwnershipId(const ZaDbObjectId& id) { wrId(id); }
void ZaDbUndoFilerImpl::wrSoftPointerId(const ZaDbObjectId& id) { wrId(id); }
void ZaDbUndoFilerImpl::wrHardPointerId(const ZaDbObjectId& id) { wrId(id); }
