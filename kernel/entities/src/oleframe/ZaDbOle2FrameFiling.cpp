// OLE2 frame filing: the DWG record by version, the DXF record with its
// binary record in 310 chunks, and the streams that carry the binary record
// through the filers.
#include <algorithm>
#include <functional>

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/oleframe/ZaDbOle2Frame.h"
#include "runtime/rx/ZaError.h"

namespace zadb_oleframe_filing {
/// Files of this version code and later carry `unknown0` and the output quality.
constexpr ZaDb::DwgVersion kLaterVersion = ZaDb::kDHL_1500;

/// The binary record of a DWG filer: its length, then its bytes.
class DwgOleInStream : public ZaOleItemInitStream {
 public:
  // Constructing the stream already reads from the filer: the 32-bit length is taken here. It must
  // therefore be built after the fields ahead of the record have been read.
  DwgOleInStream(const ZaDbObjectId& frame, ZaDbDwgFiler* filer)
      : m_frame(frame), m_filer(filer), m_length(std::uint32_t(filer->rdInt32())) {}
  // Reference counting does nothing because dwgInFrame keeps the stream on its stack; a pointer
  // kept beyond load would dangle.
  void addRef() override {}
  void release() override {}
  bool isEof() override { return m_done >= m_length; }
  std::uint64_t tell() override { return m_done; }
  std::uint64_t length() override { return m_length; }
  // The check comes before the count and the read, so a refused byte leaves both the filer and
  // m_done where they were.
  std::uint8_t getByte() override {
    owe(1);
    ++m_done;
    return m_filer->rdUInt8();
  }
  void getBytes(void* buffer, std::uint32_t n) override {
    owe(n);
    m_filer->rdBytes(buffer, n);
    m_done += n;
  }
  ZaDbObjectId frameId() const override { return m_frame; }

 private:
  // Subtracting keeps the test free of overflow, since m_done never exceeds m_length. With length
  // 100 and 90 bytes done, a request for 20 fails because 20 > 10, and a huge n cannot wrap around
  // as it could in m_done + n.
  void owe(std::uint32_t n) const {
    if (n > m_length - m_done) throw ZaError(eDwgObjectImproperlyRead);
  }
  ZaDbObjectId m_frame;
  ZaDbDwgFiler* m_filer;
  std::uint32_t m_length;
  std::uint32_t m_done = 0;
};

/// The binary record of a DXF filer: the 310 chunks that follow group 90.
class DxfOleInStream : public ZaOleItemInitStream {
 public:
  // The length comes from group 90, which the caller has already read; no chunk is fetched until
  // the first getBytes.
  DxfOleInStream(const ZaDbObjectId& frame, ZaDbDxfFiler* filer, std::uint32_t length)
      : m_frame(frame), m_filer(filer), m_length(length) {}
  void addRef() override {}
  void release() override {}
  std::uint64_t tell() override { return m_done; }
  std::uint64_t length() override { return m_length; }
  // A single byte takes the same path as a block, so the length check and the step to the next
  // chunk exist once.
  std::uint8_t getByte() override {
    std::uint8_t b = 0;
    getBytes(&b, 1);
    return b;
  }
  void getBytes(void* buffer, std::uint32_t n) override;
  ZaDbObjectId frameId() const override { return m_frame; }

 private:
  ZaDbObjectId m_frame;
  ZaDbDxfFiler* m_filer;
  ZaBinaryData m_chunk;
  // Offset of the next unread byte within m_chunk; m_done counts across all chunks.
  std::uint32_t m_position = 0;
  std::uint32_t m_length;
  std::uint32_t m_done = 0;
};

// Serves a request that may span chunks. With chunks of 32 bytes, a first request for 40 copies
// 32, loads the next chunk, copies 8 and leaves m_position at 8, where the following call goes on.
void DxfOleInStream::getBytes(void* buffer, std::uint32_t n) {
  // The announced length is the limit, so bytes that the chunks hold beyond it are not delivered.
  if (n > m_length - m_done) throw ZaError(eEndOfFile);
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (n > 0) {
    // The initial empty chunk satisfies this test too, which is how the first call loads its data.
    if (m_position >= m_chunk.size()) {
      // The filer throws at the end of its input; an object's end owes bytes.
      if (m_filer->atEOF() || m_filer->atEndOfObject()) throw ZaError(eEndOfFile);
      // Items other than chunks are passed over and deliver nothing.
      if (m_filer->nextItem() == 310) m_filer->rdBinaryChunk(m_chunk);
      else m_chunk.resize(0);
      // After an item that is no chunk, m_chunk is empty, so going round again leads straight back
      // to loading instead of copying.
      m_position = 0;
      continue;
    }
    const std::uint32_t k = std::min<std::uint32_t>(std::uint32_t(m_chunk.size()) - m_position, n);
    std::copy_n(m_chunk.asArrayPtr() + m_position, k, out);
    out += k, n -= k, m_position += k, m_done += k;
  }
}

/// Writes the bytes as 310 items of 32 bytes, the last one shorter.
class DxfOleOutStream : public ZaStaticRxObject<ZaStreamBuf> {
 public:
  explicit DxfOleOutStream(ZaDbDxfFiler* filer) : m_filer(filer) {}
  // Collects bytes until 32 are ready. With 20 buffered and 50 arriving, 12 complete the buffer
  // and go out, 32 are written directly from the caller's memory, and 6 stay buffered.
  void putBytes(const void* bytes, std::uint32_t n) override {
    auto* in = static_cast<const std::uint8_t*>(bytes);
    if (m_fill > 0) {
      // If n is too small to fill the buffer, k takes all of it, n drops to 0, and the steps below
      // have nothing left to do.
      const std::uint32_t k = std::min<std::uint32_t>(32 - m_fill, n);
      std::copy_n(in, k, m_buffer + m_fill);
      in += k, n -= k, m_fill += k;
      if (m_fill == 32) flush();
    }
    for (; n >= 32; in += 32, n -= 32) m_filer->wrBinaryChunk(310, in, 32);
    std::copy_n(in, n, m_buffer + m_fill);
    m_fill += n;
  }
  // The caller has to call this after the last putBytes, because there is no destructor to write
  // the remainder. With an empty buffer it writes nothing, so an empty record produces no 310
  // item.
  void flush() {
    if (m_fill > 0) m_filer->wrBinaryChunk(310, m_buffer, m_fill);
    m_fill = 0;
  }

 private:
  ZaDbDxfFiler* m_filer;
  std::uint8_t m_buffer[32] = {};
  // Stays below 32 between calls, since a full buffer is flushed at once.
  std::uint32_t m_fill = 0;
};

/// Raises the drawing's counter to the frame's item number.
void updateItemCounter(ZaDbDatabase* db, const ZaOleItemHandler* handler) {
  if (!db) return;
  // A handler that is not a ZaOleItemHandlerBase casts to null and leaves the counter alone.
  if (ZaSmartPtr<ZaOleItemHandlerBase> base = ZaOleItemHandlerBase::cast(handler)) zabbUpdateOLECounter(db, base->itemId());
}
}  // namespace zadb_oleframe_filing

using namespace zadb_oleframe_filing;

// Runs `read` and turns a ZaError into a warning and false, which both callers report as
// eExtendedError. Exceptions of other types pass through.
bool ZaDbOle2Frame::loadRecord(const std::function<void()>& read, ZaDbFiler* filer) {
  try {
    read();
    return true;
  } catch (const ZaError& error) {
    // During an audit the error goes on to the caller in place of a warning.
    if (filer->getAuditInfo()) throw;
    // The frame may have no database of its own while it is being read, so the filer's serves
    // instead. Without a database or host services the warning is dropped, but the result is still
    // false.
    ZaDbDatabase* db = database() ? database() : filer->database();
    if (ZaDbBaseHostAppServices* host = db ? db->appServices() : nullptr) host->warning(error.description());
    return false;
  }
}

// The order of reads is the file layout: frame version, then m_unknown0 in later files, then the
// length that the stream's constructor takes, then the bytes.
void ZaDbOle2FrameImpl::dwgInFrame(ZaDbDwgFiler* filer, const ZaDbObjectId& id) {
  const bool later = filer->dwgVersion() >= kLaterVersion;
  m_frameVersion = filer->rdInt32();
  m_unknown0 = later ? filer->rdInt32() : 0;
  DwgOleInStream stream(id, filer);
  load(&stream);
}

ZaResult ZaDbOle2Frame::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbOleFrame::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbOle2FrameImpl* r = frameImpl();
  if (!loadRecord([&] { r->dwgInFrame(filer, objectId()); }, filer)) return eExtendedError;
  // The quality byte follows the binary record, so it can be read only once load has consumed that
  // record. Older files have no such byte and get 1.
  r->m_outputQuality = 1;
  if (filer->dwgVersion() >= kLaterVersion) {
    r->m_outputQuality = filer->rdUInt8();
    r->handler()->setOutputQuality(PlotQuality(r->m_outputQuality));
  }
  // With other filer types the drawing's item counter stays as it is.
  if (filer->filerType() == ZaDb::kFileFiler) updateItemCounter(filer->database(), r->m_handler.get());
  return eOk;
}

// Writes in the order in which dwgInFields reads; a change to one side needs the same change on
// the other.
ZaResult ZaDbOle2Frame::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbOleFrame::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbOle2FrameImpl* r = frameImpl();
  const bool later = filer->dwgVersion() >= kLaterVersion;
  filer->wrInt32(r->m_frameVersion);
  if (later) filer->wrInt32(r->m_unknown0);
  // The record is built in memory first because its length has to precede its bytes. An empty
  // record is written as length 0 alone.
  const ZaBinaryData record = r->savedRecord(this);
  filer->wrInt32(std::int32_t(record.size()));
  if (!record.isEmpty()) filer->wrBytes(record.asArrayPtr(), std::uint32_t(record.size()));
  if (later) filer->wrUInt8(r->m_outputQuality);
  return eOk;
}

ZaResult ZaDbOle2Frame::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbOleFrame::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbOle2FrameImpl* r = frameImpl();
  std::int32_t type = 0;
  ZaString userType;
  try {
    type = getType();
    userType = getUserType();
  } catch (const ZaError&) {
    // Both are reset because getType may have succeeded before getUserType threw. The record is
    // then written with type 0 and an empty user type instead of being abandoned.
    type = 0, userType = ZaString();
  }
  filer->wrSubclassMarker(ZaDbFileLiterals::OleFrame::kOle2FrameClassName);
  filer->wrInt16(70, std::int16_t(r->m_frameVersion));
  filer->wrStringOpt(3, userType);
  // Corners 0 and 2 are diagonally opposite, which is enough for dxfInFrame to rebuild the other
  // two.
  filer->wrPoint3d(10, r->m_corners[0]);
  filer->wrPoint3d(11, r->m_corners[2]);
  filer->wrInt16Opt(71, std::int16_t(type), 0);
  filer->wrInt16(72, ZaDbOle2FrameImpl::modelFlag(this) == 1 ? 0 : 1);
  if (filer->dwgVersion() >= kLaterVersion) filer->wrInt16(73, r->m_outputQuality);
  // A bag gets neither the length nor the chunks, so its corners have to come from groups 10 and
  // 11 when it is read back.
  if (filer->filerType() == ZaDb::kBagFiler) return eOk;
  const ZaBinaryData record = r->savedRecord(this);
  // The length has to come directly before the chunks, as the reading stream is built from it.
  filer->wrInt32(90, std::int32_t(record.size()));
  DxfOleOutStream out(filer);
  if (!record.isEmpty()) out.putBytes(record.asArrayPtr(), std::uint32_t(record.size()));
  out.flush();
  filer->wrString(1, ZaDbFileLiterals::OleFrame::kRecordEnd);
  return eOk;
}

// Takes the groups in the order they come until the object ends. Groups that are absent leave
// their members as they were, apart from the output quality, which starts at 1.
void ZaDbOle2FrameImpl::dxfInFrame(ZaDbDxfFiler* filer, const ZaDbObjectId& id) {
  const bool bag = filer->filerType() == ZaDb::kBagFiler;
  m_outputQuality = 1;
  while (!filer->atEOF() && !filer->atEndOfObject()) {
    switch (filer->nextItem()) {
      case 3: m_userType = filer->rdString(); break;
      case 10:
        if (bag) {
          ZaGePoint3d p;
          filer->rdPoint3d(p);
          // All four corners start at the first point, and group 11 then moves three of them, so
          // 10 has to come before 11. Points (0,5) and (8,0) give corner 1 = (8,5) and corner 3 =
          // (0,0).
          for (ZaGePoint3d& c : m_corners) c = p;
        }
        break;
      case 11:
        if (bag) {
          filer->rdPoint3d(m_corners[2]);
          m_corners[1].x = m_corners[2].x;
          m_corners[3].y = m_corners[2].y;
        }
        break;
      case 70: m_frameVersion = filer->rdInt16(); break;
      case 71: m_type = std::uint8_t(filer->rdInt16()); break;
      // The value is read and dropped; dxfOutFields derives it afresh from modelFlag.
      case 72: filer->rdInt16(); break;
      case 73:
        m_outputQuality = std::uint8_t(filer->rdInt16());
        handler()->setOutputQuality(ZaOleItemHandler::PlotQuality(m_outputQuality));
        break;
      case 90: {
        // Loading moves the filer itself through the 310 items. The loop resumes after the last
        // item used, and leftover chunks or the closing string fall to the default case.
        DxfOleInStream stream(id, filer, std::uint32_t(filer->rdInt32()));
        load(&stream);
        break;
      }
      default: break;
    }
  }
}

ZaResult ZaDbOle2Frame::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbOleFrame::dxfInFields(filer);
  if (result != eOk) return result;
  // Without the subclass data the frame keeps what the base class read, and this counts as
  // success.
  if (!filer->atSubclassData(ZaDbFileLiterals::OleFrame::kOle2FrameClassName)) return eOk;
  ZaDbOle2FrameImpl* r = frameImpl();
  if (!loadRecord([&] { r->dxfInFrame(filer, objectId()); }, filer)) return eExtendedError;
  if (filer->filerType() == ZaDb::kFileFiler) updateItemCounter(filer->database(), r->m_handler.get());
  return eOk;
}
