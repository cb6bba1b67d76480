// Stream handles of the structured-storage library: a stream's chain loaded
// once per open entry and shared by its handles, reads from regular sectors
// through the sector cache or from the mini stream, seeks and the typed
// little-endian reads.
#include <algorithm>
#include <cstring>

#include "storage/ZaSsrwImpl.h"

namespace ZaSsrw {
namespace {
// Builds stream handles over directory entries and serves seeks and reads from them. All handles
// of an entry share one ChainBlock with the size and the sector chain; each has its own position.
// A small stream also carries a handle on entry 0, whose data holds the mini sectors, so its reads
// run through streamRead a second time, there on regular sectors. Handles opened from a storage
// are listed in its childStreams until closeStream removes them. The typed reads all end in
// streamRead.
int ZaSsrwStream_loadChain(SsrwRootStorage& root, std::int32_t entry, ChainBlock& block) {
  const DirEntry& e = root.toc[std::size_t(entry)];
  block.mini = entry != 0 && block.size < root.header.miniCutoff;
  std::uint32_t unit = block.mini ? kMiniSize : root.sectorSize;
  const AllocTable& table = block.mini ? root.miniFat : root.fat;
  // Rounds up: 5000 bytes in sectors of 512 need 10. An empty stream needs none and gets an empty
  // chain.
  std::uint64_t need = (block.size + unit - 1) / unit;
  // Besides refusing impossible sizes, this keeps the count non-negative; fatGetChain takes a
  // negative one as a request to walk to the chain's end.
  if (need > table.length) return SSTG_ERROR_IO;
  if (int rc = fatGetChain(table, e.startSector, std::int64_t(need), block.chain)) return rc;
  block.chainLoaded = true;
  return SSTG_OK;
}

// Fills out with one whole unit, so out must have room for it.
int ZaSsrwStream_readUnit(SsrwStream& s, std::uint32_t sector, std::uint32_t unit, std::uint8_t* out) {
  if (s.miniStream) {
    if (int rc = streamSeek64(s.miniStream.get(), std::int64_t(sector) * kMiniSize, SEEK_SET)) return rc;
    std::uint32_t n = kMiniSize;
    int rc = streamRead(s.miniStream.get(), out, &n);
    // The mini stream may end inside its last unit; the rest is zeroed so no old bytes show.
    if (rc == SSTG_OK && n != kMiniSize) std::fill(out + n, out + kMiniSize, 0);
    return rc;
  }
  const std::uint8_t* bytes = nullptr;
  if (int rc = rootStorageReadSector(*s.root, sector, &bytes)) return rc;
  // Copied at once, because the pointer leads into the one-sector cache, which the next read of
  // another sector overwrites.
  std::memcpy(out, bytes, unit);
  return SSTG_OK;
}
}  // namespace

// Makes a handle without listing it in the parent; the caller does that. A null parent marks an
// internal handle.
int streamConstruct(SsrwRootStorage& root, SsrwStorage* parent, std::int32_t entry, std::uint32_t mode, std::unique_ptr<SsrwStream>& out) {
  DirEntry& e = root.toc[std::size_t(entry)];
  if (e.type != kEntryStream && e.type != kEntryRoot) return SSTG_ERROR_NOT_A_STREAM;
  std::shared_ptr<ChainBlock> block = e.block;
  if (!block) {
    block = std::make_shared<ChainBlock>();
    block->size = e.size;
  }
  if (!block->chainLoaded) {
    if (int rc = ZaSsrwStream_loadChain(root, entry, *block)) return rc;
  }
  auto s = std::make_unique<SsrwStream>();
  s->root = &root;
  s->parent = parent;
  s->entry = entry;
  s->mode = mode;
  s->block = block;
  if (block->mini) {
    // This recursion goes one level deep, since entry 0 is never treated as mini.
    if (int rc = streamConstruct(root, nullptr, 0, mode, s->miniStream)) return rc;
  }
  // Attached only after everything has succeeded, so a failure leaves no new block on the entry.
  e.block = block;
  out = std::move(s);
  return SSTG_OK;
}

// Closes the storage's open children, newest first, and answers the first
// failing close; every child is closed whatever happens.
int closeStorageInternal(SsrwStorage* storage) {
  int first = SSTG_OK;
  while (!storage->childStreams.empty()) {
    SsrwStream* s = storage->childStreams.back();
    // closeStream takes the handle out of childStreams, which is what ends this loop; the storages
    // below are popped by hand.
    int rc = closeStream(&s);
    if (first == SSTG_OK) first = rc;
  }
  while (!storage->childStorages.empty()) {
    SsrwStorage* s = storage->childStorages.back();
    storage->childStorages.pop_back();
    int rc = closeStorageInternal(s);
    if (first == SSTG_OK) first = rc;
    // Runs after the storage's own children are closed and before the delete, as it still needs
    // the storage's fields.
    if (s->mode != STG_READ) ZaSsrw::touchEntry(*s->root, s->entry, false);
    delete s;
  }
  return first;
}
}  // namespace ZaSsrw

int openStream(SsrwStorage* storage, const wchar_t* name, SsrwStream** stream) {
  if (!storage || !name || !*name || !stream) return SSTG_ERROR_ILLEGAL_CALL;
  // A write-only storage cannot open existing streams.
  if (storage->mode != STG_READ && storage->mode != STG_RW) return SSTG_ERROR_ACCESS_DENIED;
  std::int32_t found = -1;
  if (int rc = ZaSsrw::findChild(*storage->root, storage->entry, name, found)) return rc;
  if (storage->root->toc[std::size_t(found)].type != ZaSsrw::kEntryStream) return SSTG_ERROR_NOT_A_STREAM;
  std::unique_ptr<SsrwStream> s;
  if (int rc = ZaSsrw::streamConstruct(*storage->root, storage, found, storage->mode, s)) return rc;
  if (storage->mode == STG_RW) {
    s->buffer.assign(storage->root->sectorSize, 0);
    // A stream opened for read-write is moved to regular sectors before the caller gets it.
    if (int rc = ZaSsrw::streamUpgradeMiniToRegular(*s)) {
      ZaSsrw::DirEntry& e = storage->root->toc[std::size_t(found)];
      // The failed handle lets go of its block first, so a use count of 1 means that only the
      // entry still holds it. Other open handles keep theirs.
      s->block.reset();
      if (e.block.use_count() == 1) e.block.reset();
      return rc;
    }
  }
  // Listed before release, so the handle still has an owner if the list cannot grow.
  storage->childStreams.push_back(s.get());
  *stream = s.release();
  return SSTG_OK;
}

// The handle is deleted and the caller's pointer cleared even when finishing the write fails; the
// result only reports that failure.
int closeStream(SsrwStream** stream) {
  if (!stream || !*stream) return SSTG_ERROR_ILLEGAL_CALL;
  SsrwStream* s = *stream;
  int rc = s->mode == STG_READ ? SSTG_OK : ZaSsrw::finishStream(*s);
  if (s->parent) {
    auto& list = s->parent->childStreams;
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
  }
  ZaSsrw::DirEntry& e = s->root->toc[std::size_t(s->entry)];
  // Once moved out of the handle, the block is held by this local and the entry, plus any other
  // handles. A count of 2 therefore means this was the last handle.
  std::shared_ptr<ZaSsrw::ChainBlock> block = std::move(s->block);
  // The entry drops its block with the last handle that held it.
  if (block.use_count() == 2) e.block.reset();
  delete s;
  *stream = nullptr;
  return rc;
}

// A request beyond the end is shortened and succeeds: with 100 bytes left, asking for 200 gives
// 100. Only a read that starts at or past the end reports END_OF_STREAM. On an error inside the
// loop, count and position cover the bytes already copied.
int streamRead(SsrwStream* stream, void* buffer, std::uint32_t* count) {
  if (!stream || !buffer || !count || stream->mode == STG_WRITE) return SSTG_ERROR_ILLEGAL_CALL;
  if (*count == 0) return SSTG_OK;
  // A sector still being written is read back from the source.
  if (int rc = ZaSsrw::streamFlushToDisk(*stream)) return rc;
  const ZaSsrw::ChainBlock& block = *stream->block;
  if (stream->position >= block.size) {
    *count = 0;
    return SSTG_ERROR_END_OF_STREAM;
  }
  std::uint64_t want = std::min<std::uint64_t>(*count, block.size - stream->position);
  std::uint32_t unit = stream->miniStream ? ZaSsrw::kMiniSize : stream->root->sectorSize;
  std::vector<std::uint8_t> piece(unit);
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::uint64_t done = 0;
  int rc = SSTG_OK;
  while (done < want) {
    // With units of 512, reading 30 bytes at position 500 takes 12 from offset 500 of the first
    // unit, then 18 from the start of the second.
    std::uint64_t index = stream->position / unit, offset = stream->position % unit;
    if (index >= block.chain.size()) {
      rc = SSTG_ERROR_CORRUPT_FILE;
      break;
    }
    if ((rc = ZaSsrw::ZaSsrwStream_readUnit(*stream, block.chain[std::size_t(index)], unit, piece.data())) != SSTG_OK) break;
    std::uint64_t n = std::min<std::uint64_t>(unit - offset, want - done);
    std::memcpy(out + done, piece.data() + offset, std::size_t(n));
    done += n;
    stream->position += n;
  }
  *count = std::uint32_t(done);
  return rc;
}

int streamSeek(SsrwStream* stream, std::int32_t offset, int whence) { return streamSeek64(stream, offset, whence); }

int streamSeek64(SsrwStream* stream, std::int64_t offset, int whence) {
  if (!stream || whence < 0 || whence > 2) return SSTG_ERROR_ILLEGAL_CALL;
  std::int64_t base = whence == 0 ? 0 : whence == 1 ? std::int64_t(stream->position) : std::int64_t(stream->block->size);
  // Refuses a target before the start and a sum beyond INT64_MAX. In a stream of 100 bytes, -10
  // from the end gives 90 and -101 is refused. Positions past the end are allowed.
  if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset)) return SSTG_ERROR_ILLEGAL_CALL;
  // Flushed while the old position still stands; if that fails, the position does not move.
  if (int rc = ZaSsrw::streamFlushToDisk(*stream)) return rc;
  stream->position = std::uint64_t(base + offset);
  return SSTG_OK;
}

// Gives the low 32 bits only; streams of 4 GiB and more need streamGetPos64.
int streamGetPos(SsrwStream* stream, std::uint32_t* position) {
  if (!stream || !position) return SSTG_ERROR_ILLEGAL_CALL;
  *position = std::uint32_t(stream->position);
  return SSTG_OK;
}

int streamGetPos64(SsrwStream* stream, std::uint64_t* position) {
  if (!stream || !position) return SSTG_ERROR_ILLEGAL_CALL;
  *position = stream->position;
  return SSTG_OK;
}

int streamGetBytesAvailableToRead64(SsrwStream* stream, std::uint64_t* count) {
  if (!stream || !count || stream->mode == STG_WRITE) return SSTG_ERROR_ILLEGAL_CALL;
  *count = stream->position >= stream->block->size ? 0 : stream->block->size - stream->position;
  return SSTG_OK;
}

// Larger amounts are reported as 0xFFFFFFFF.
int streamGetBytesAvailableToRead(SsrwStream* stream, std::uint32_t* count) {
  std::uint64_t n = 0;
  if (int rc = streamGetBytesAvailableToRead64(stream, &n)) return rc;
  if (!count) return SSTG_ERROR_ILLEGAL_CALL;
  *count = std::uint32_t(std::min<std::uint64_t>(n, 0xFFFFFFFFu));
  return SSTG_OK;
}

int getStreamInfo(SsrwStream* stream, StgInfo** record) {
  if (!stream || !record) return SSTG_ERROR_ILLEGAL_CALL;
  // A temporary storage on the same entry lets getStorageInfo answer for a stream; it is listed
  // with no parent.
  SsrwStorage temp{stream->root, stream->entry, nullptr, {}, {}, stream->mode};
  return getStorageInfo(&temp, record);
}

namespace {
// Reads exactly n bytes; a short read at the end is the end of the stream.
int ZaSsrwStream_readExact(SsrwStream* stream, void* out, std::uint32_t n) {
  std::uint32_t got = n;
  int rc = streamRead(stream, out, &got);
  // The bytes of a short read are consumed all the same: the position is then at the end.
  return rc != SSTG_OK ? rc : got == n ? SSTG_OK : SSTG_ERROR_END_OF_STREAM;
}

template <typename T>
int ZaSsrwStream_readLE(SsrwStream* stream, T* value) {
  if (!value) return SSTG_ERROR_ILLEGAL_CALL;
  std::uint8_t b[sizeof(T)];
  if (int rc = ZaSsrwStream_readExact(stream, b, sizeof(T))) return rc;
  std::uint64_t bits = 0;
  // Goes from the last byte to the first, so the result does not depend on the host's byte order:
  // 34 12 gives 0x12, then 0x1234.
  for (std::size_t i = sizeof(T); i-- > 0;) bits = bits << 8 | b[i];
  if constexpr (sizeof(T) == 2) *value = T(std::uint16_t(bits));
  else if constexpr (sizeof(T) == 4) {
    std::uint32_t v = std::uint32_t(bits);
    // Copies the bit pattern, which serves both integers and floats without converting the value.
    std::memcpy(value, &v, 4);
  } else std::memcpy(value, &bits, 8);
  return SSTG_OK;
}
}  // namespace

int readLEshort(SsrwStream* stream, std::int16_t* value) { return ZaSsrwStream_readLE(stream, value); }
int readLEword(SsrwStream* stream, std::uint16_t* value) { return ZaSsrwStream_readLE(stream, value); }
int readLElong(SsrwStream* stream, std::int32_t* value) { return ZaSsrwStream_readLE(stream, value); }
int readLEdword(SsrwStream* stream, std::uint32_t* value) { return ZaSsrwStream_readLE(stream, value); }
int readLEfloat(SsrwStream* stream, float* value) { return ZaSsrwStream_readLE(stream, value); }
int readLEdouble(SsrwStream* stream, double* value) { return ZaSsrwStream_readLE(stream, value); }

// Reads two bytes even where wchar_t is wider, so a surrogate pair arrives as two characters.
int readLEwchar(SsrwStream* stream, wchar_t* value) {
  std::uint16_t unit = 0;
  if (!value) return SSTG_ERROR_ILLEGAL_CALL;
  int rc = readLEword(stream, &unit);
  if (rc == SSTG_OK) *value = wchar_t(unit);
  return rc;
}

// On entry count is the room in buffer, on return the characters stored, including the NUL: "ab"
// and its NUL give 3. If the room runs out or a read fails first, no NUL is added.
int readLEwstring(SsrwStream* stream, std::int32_t* count, wchar_t* buffer) {
  if (!stream || !count || !buffer) return SSTG_ERROR_ILLEGAL_CALL;
  std::int32_t read = 0;
  int rc = SSTG_OK;
  while (read < *count) {
    if ((rc = readLEwchar(stream, buffer + read)) != SSTG_OK) break;
    if (buffer[read++] == 0) break;
  }
  *count = read;
  return rc;
}
