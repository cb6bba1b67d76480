// The portable storage, stream and iterator over the structured-storage
// library, the factories that open them and the byte-stream callbacks.
#include "dgn/fileio/ZaDgOle2Storage.h"

#include <algorithm>
#include <vector>

#include "database/storage/ZaStructuredStorage.h"
#include "runtime/rx/ZaError.h"

// Opens structured-storage files for reading through the Ssrw library and hands out storages,
// streams and iterators over them. The factories turn a path or a byte stream into a root handle,
// checkStgResult sorts the result codes into exceptions and quiet returns, and the wrapped top
// storage then opens its children by name or through its iterator. For a byte stream the library
// calls back into the ZaDgSSRWIS functions, which find their ZaStreamBuf in the source's context.
// The storage and stream wrappers close their handles in their destructors, so a handle must not
// be given to two of them.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgOle2Storage, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgOle2Stream, ZaRxObject)

namespace {
// A read-only stream that owns its handle. Size and name are asked from the library on each call
// and fall back to 0 or an empty string when the query fails.
class ZaDgOle2StreamPortableImpl : public ZaDgOle2Stream {
 public:
  explicit ZaDgOle2StreamPortableImpl(SsrwStream* stream) : m_stream(stream) {}
  ~ZaDgOle2StreamPortableImpl() override { closeStream(&m_stream); }
  std::uint32_t getSize() const override {
    StgInfo* info = nullptr;
    std::uint32_t size = getStreamInfo(m_stream, &info) == SSTG_OK ? std::uint32_t(info->size) : 0;
    freeInfo(&info, 1);
    return size;
  }
  ZaString getName() const override {
    StgInfo* info = nullptr;
    ZaString name = getStreamInfo(m_stream, &info) == SSTG_OK ? ZaString(info->name) : ZaString();
    freeInfo(&info, 1);
    return name;
  }
  void getBytes(void* buffer, std::uint32_t count) override {
    // The bytes left are checked before reading, so a request that is too long throws without
    // moving the position: with 10 bytes left, asking for 12 fails. A count of 0 passes and skips
    // streamRead.
    std::uint64_t left = 0;
    if (streamGetBytesAvailableToRead64(m_stream, &left) != SSTG_OK || left < count) throw ZaError(eInvalidInput);
    std::uint32_t n = count;
    if (count && (streamRead(m_stream, buffer, &n) != SSTG_OK || n != count)) throw ZaError(eInvalidInput);
  }
  // The factories open the root in read mode, so writing throws instead of dropping the bytes
  // unnoticed.
  void putBytes(const void*, std::uint32_t) override { throw ZaError(eInvalidInput); }

 private:
  SsrwStream* m_stream;
};

// A storage in one of two roles: with a root it is the top of a file and owns the root handle,
// with a null root it is a sub-storage and owns just its storage handle.
class ZaDgOle2StoragePortableImpl : public ZaDgOle2Storage {
 public:
  ZaDgOle2StoragePortableImpl(SsrwStorage* storage, SsrwRootStorage* root) : m_storage(storage), m_root(root) {}
  ~ZaDgOle2StoragePortableImpl() override {
    // The top storage handle was obtained from the root, so closing the root stands in for closing
    // it.
    if (m_root) closeStructuredStorage(&m_root);
    else closeStorage(&m_storage);
  }
  ZaString getName() const override {
    StgInfo* info = nullptr;
    ZaString name = getStorageInfo(m_storage, &info) == SSTG_OK ? ZaString(info->name) : ZaString();
    freeInfo(&info, 1);
    return name;
  }
  // Creating children gives null and commit and setElementTimes do nothing, so callers must test
  // what they get back.
  ZaSmartPtr<ZaDgOle2Stream> createStream(const ZaString&) override { return {}; }
  ZaSmartPtr<ZaDgOle2Stream> openStream(const ZaString& name) override {
    SsrwStream* s = nullptr;
    // The leading :: picks the library function; without it the member of the same name would hide
    // it.
    if (::openStream(m_storage, name.c_str(), &s) != SSTG_OK) return {};
    return ZaRxObjectImpl<ZaDgOle2StreamPortableImpl>::createObject(s);
  }
  ZaSmartPtr<ZaDgOle2Storage> createStorage(const ZaString&) override { return {}; }
  ZaSmartPtr<ZaDgOle2Storage> openStorage(const ZaString& name) override {
    SsrwStorage* s = nullptr;
    if (::openStorage(m_storage, name.c_str(), &s) != SSTG_OK) return {};
    return ZaRxObjectImpl<ZaDgOle2StoragePortableImpl>::createObject(s, nullptr);
  }
  void commit() override {}
  void setElementTimes(const ZaString&, std::int64_t, std::int64_t, std::int64_t) override {}
  ZaSmartPtr<ZaRxIterator> createIterator() override;

 private:
  SsrwStorage* m_storage;
  SsrwRootStorage* m_root;
};

// Lists the children once, on construction, and opens them one at a time in object(). The storage
// handle is borrowed, so the storage that made the iterator must outlive it.
class ZaDgOle2StoragePortableIterator : public ZaRxIterator {
 public:
  explicit ZaDgOle2StoragePortableIterator(SsrwStorage* storage) : m_storage(storage) {
    // A failed listing is turned into an empty one, so done() is true from the start.
    if (getChildrenInfo(storage, &m_entries, &m_count) != SSTG_OK) m_entries = nullptr, m_count = 0;
  }
  ~ZaDgOle2StoragePortableIterator() override { freeInfo(&m_entries, m_count); }
  bool done() const override { return !m_entries || m_index >= m_count; }
  bool next() override {
    // The index stops at the end: with two entries the first call returns true, the second false,
    // and later calls change nothing.
    if (!done()) ++m_index;
    return !done();
  }
  // Every call opens the child again and returns a new wrapper with its own handle. Null means the
  // end, a failed open, or an entry that is neither a storage (0) nor a stream (1).
  ZaRxObjectPtr object() const override {
    if (done()) return {};
    const StgInfo& e = m_entries[m_index];
    if (e.type == 0) {
      SsrwStorage* s = nullptr;
      if (::openStorage(m_storage, e.name, &s) != SSTG_OK) return {};
      return ZaRxObjectImpl<ZaDgOle2StoragePortableImpl>::createObject(s, nullptr);
    }
    SsrwStream* s = nullptr;
    if (e.type != 1 || ::openStream(m_storage, e.name, &s) != SSTG_OK) return {};
    return ZaRxObjectImpl<ZaDgOle2StreamPortableImpl>::createObject(s);
  }

 private:
  SsrwStorage* m_storage;
  StgInfo* m_entries = nullptr;
  int m_count = 0, m_index = 0;
};

// Defined down here because it needs the complete iterator class, which itself needs the storage
// class.
ZaSmartPtr<ZaRxIterator> ZaDgOle2StoragePortableImpl::createIterator() {
  return ZaRxObjectImpl<ZaDgOle2StoragePortableIterator>::createObject(m_storage);
}

// A file that is no compound file passes checkStgResult and ends as null, so callers can tell it
// from the failures that throw. On success the returned storage owns the root.
ZaSmartPtr<ZaDgOle2Storage> ZaDgOle2Storage_wrapRoot(int code, SsrwRootStorage* root, const ZaString& name) {
  checkStgResult(code, name);
  SsrwStorage* top = nullptr;
  if (code != SSTG_OK || getStorageFromRoot(root, &top) != SSTG_OK) return {};
  return ZaRxObjectImpl<ZaDgOle2StoragePortableImpl>::createObject(top, root);
}

// The cast is unchecked: whoever opens a source must have put a ZaStreamBuf in its context
// beforehand.
ZaStreamBuf* ZaDgOle2Storage_buf(SsrwInputSource* source) { return static_cast<ZaStreamBuf*>(source->context); }
}  // namespace

// Returns for success and for a file of another format, so the caller must still compare the code
// with SSTG_OK; all other codes throw.
void checkStgResult(int code, const ZaString& name) {
  switch (code) {
    case SSTG_OK:
    case SSTG_ERROR_NOT_COMPOUND_FILE:
      return;
    case SSTG_ERROR_OPEN_FAILED:
      throw ZaError_FileNotFound(name);
    case SSTG_ERROR_ACCESS_DENIED:
      throw ZaError_FileException(eFileAccessErr, name, ZaString());
    case SSTG_ERROR_OUT_OF_MEMORY:
      throw ZaError(eOutOfMemory);
    case SSTG_ERROR_ILLEGAL_CALL:
      throw ZaError_FileNotFound(ZaString(L"openStructuredStorageEx(): SSTG_ERROR_ILLEGAL_CALL"));
    default: {
      wchar_t text[64];
      std::swprintf(text, 64, L"openStructuredStorageEx(): error %d", code);
      throw ZaError(ZaString(text));
    }
  }
}

ZaSmartPtr<ZaDgOle2Storage> ZaDgOle2Storage::openFileStorage(const ZaString& path) {
  SsrwRootStorage* root = nullptr;
  int code = openStructuredStorageEx(path.c_str(), STG_READ, &root);
  return ZaDgOle2Storage_wrapRoot(code, root, path);
}

// Overwrites the source's callbacks but not its context, which the caller sets. Reading gets the
// seek that refuses to leave the stream rather than the one that extends it.
ZaSmartPtr<ZaDgOle2Storage> ZaDgOle2Storage::openFileStorage(SsrwInputSource* source) {
  if (source) {
    source->read = ZaDgSSRWIS_Read;
    source->write = ZaDgSSRWIS_Write;
    source->close = ZaDgSSRWIS_Close;
    source->seek = ZaDgSSRWIS_SeekForReading;
    source->tell = ZaDgSSRWIS_Tell;
    source->truncate = ZaDgSSRWIS_Truncate;
  }
  SsrwRootStorage* root = nullptr;
  int code = openStructuredStorageInSource(source, STG_READ, &root);
  return ZaDgOle2Storage_wrapRoot(code, root, ZaString(L"SSRWIS* pStreamIO"));
}

ZaSmartPtr<ZaDgOle2Storage> ZaDgOle2Storage::createFileStorage(const ZaString&) { return {}; }
ZaSmartPtr<ZaDgOle2Storage> ZaDgOle2Storage::createFileStorage(SsrwInputSource*) { return {}; }

// Only the whole items that the stream still holds are read, so a file
// whose last sector is short reads like a file source instead of throwing
// out of the library.
std::size_t ZaDgSSRWIS_Read(void* buffer, std::size_t itemSize, std::size_t count, SsrwInputSource* source) {
  ZaStreamBuf* buf = ZaDgOle2Storage_buf(source);
  std::uint64_t length = buf->length(), at = buf->tell();
  if (itemSize == 0 || at >= length) return 0;
  // With 10 bytes, position 4 and 4-byte items, a request for 3 items gives min(3, 6 / 4) = 1; the
  // 2 bytes left over stay unread.
  std::size_t items = std::size_t(std::min<std::uint64_t>(count, (length - at) / itemSize));
  if (items) buf->getBytes(buffer, std::uint32_t(itemSize * items));
  return items;
}

std::size_t ZaDgSSRWIS_Write(const void* buffer, std::size_t itemSize, std::size_t count, SsrwInputSource* source) {
  ZaDgOle2Storage_buf(source)->putBytes(buffer, std::uint32_t(itemSize * count));
  return count;
}

// Clears the callbacks and the context but leaves the ZaStreamBuf itself alone, so its owner can
// go on using it.
int ZaDgSSRWIS_Close(SsrwInputSource* source) {
  *source = SsrwInputSource{};
  return 0;
}

int ZaDgSSRWIS_Seek(SsrwInputSource* source, std::int64_t offset, int whence) {
  ZaStreamBuf* buf = ZaDgOle2Storage_buf(source);
  // An absolute seek past the end first grows the stream with zeros: at length 100, offset 130
  // appends 30 of them.
  if (whence == 0 && offset > std::int64_t(buf->length())) {
    std::vector<std::uint8_t> zeros(std::size_t(offset - std::int64_t(buf->length())), 0);
    buf->seek(0, ZaDb::kSeekFromEnd);
    buf->putBytes(zeros.data(), std::uint32_t(zeros.size()));
  }
  // whence is cast as it stands, so the FilerSeekType values must number the origins in the same
  // way.
  buf->seek(offset, ZaDb::FilerSeekType(whence));
  return 0;
}

// Works out the absolute target first, so a refused seek leaves the position as it was. At length
// 100, offset -20 from the end goes to 80, offset 0 to the end itself, and offset 1 returns -1.
int ZaDgSSRWIS_SeekForReading(SsrwInputSource* source, std::int64_t offset, int whence) {
  ZaStreamBuf* buf = ZaDgOle2Storage_buf(source);
  std::int64_t length = std::int64_t(buf->length()), here = std::int64_t(buf->tell());
  std::int64_t target = whence == 0 ? offset : whence == 1 ? here + offset : length + offset;
  if (whence < 0 || whence > 2 || target < 0 || target > length) return -1;
  buf->seek(target, ZaDb::kSeekFromStart);
  return 0;
}

std::int64_t ZaDgSSRWIS_Tell(SsrwInputSource* source) { return std::int64_t(ZaDgOle2Storage_buf(source)->tell()); }

int ZaDgSSRWIS_Truncate(SsrwInputSource* source, std::int64_t length) {
  ZaStreamBuf* buf = ZaDgOle2Storage_buf(source);
  std::uint64_t old = buf->length(), position = buf->tell();
  // The content is copied out, the stream emptied and the wanted length written back. The buffer
  // fits the larger of both lengths, so growing from 10 to 12 bytes adds 2 zeros.
  std::vector<std::uint8_t> bytes(std::size_t(std::max<std::uint64_t>(old, std::uint64_t(length))), 0);
  buf->seek(0, ZaDb::kSeekFromStart);
  buf->getBytes(bytes.data(), std::uint32_t(old));
  buf->seek(0, ZaDb::kSeekFromStart);
  buf->truncate();
  buf->putBytes(bytes.data(), std::uint32_t(length));
  // The old position is restored if it still lies inside; otherwise the stream stays where the
  // rewrite ended.
  if (position < buf->length()) buf->seek(std::int64_t(position), ZaDb::kSeekFromStart);
  return 0;
}
