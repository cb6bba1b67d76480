// Writing streams of the structured-storage library: the one-sector buffer
// of a handle flushed in place or appended to the chain, resizing, the moves
// between the mini stream and regular sectors, creating streams and
// storages, removing entries and the typed little-endian writes.
#include <algorithm>
#include <cstring>

#include "storage/ZaSsrwImpl.h"

namespace ZaSsrw {
namespace {
std::uint64_t ZaSsrwStreamWrite_sectors(std::uint64_t size, std::uint32_t unit) { return (size + unit - 1) / unit; }

// Makes the buffer hold the chain's sector at the index, read from the
// source when the chain already has it.
int ZaSsrwStreamWrite_load(SsrwStream& s, std::int64_t index) {
  if (s.bufferedIndex == index) return SSTG_OK;
  if (int rc = streamFlushToDisk(s)) return rc;
  s.buffer.assign(s.root->sectorSize, 0);
  if (std::size_t(index) < s.block->chain.size()) {
    const std::uint8_t* bytes = nullptr;
    if (int rc = rootStorageReadSector(*s.root, s.block->chain[std::size_t(index)], &bytes)) return rc;
    std::memcpy(s.buffer.data(), bytes, s.root->sectorSize);
  }
  s.bufferedIndex = index;
  return SSTG_OK;
}

void ZaSsrwStreamWrite_cutChain(SsrwStream& s, std::size_t keep) {
  SsrwRootStorage& root = *s.root;
  std::vector<std::uint32_t>& chain = s.block->chain;
  if (keep >= chain.size()) return;
  freeSectors(root.fat, std::vector<std::uint32_t>(chain.begin() + std::ptrdiff_t(keep), chain.end()));
  chain.resize(keep);
  if (keep == 0) root.toc[std::size_t(s.entry)].startSector = kEndOfChain;
  else fatSetEntry(root.fat, chain.back(), kEndOfChain);
}

// Bytes past the old end of the last sector may be left from an earlier,
// longer stream: a grown stream reads zeros there.
int ZaSsrwStreamWrite_clearTail(SsrwStream& s) {
  std::uint32_t ss = s.root->sectorSize;
  std::uint64_t size = s.block->size;
  if (size % ss == 0 || size / ss >= s.block->chain.size()) return SSTG_OK;
  if (int rc = ZaSsrwStreamWrite_load(s, std::int64_t(size / ss))) return rc;
  std::fill(s.buffer.begin() + std::ptrdiff_t(size % ss), s.buffer.end(), 0);
  return streamFlushToDisk(s);
}

int ZaSsrwStreamWrite_grow(SsrwStream& s, std::uint64_t size) {
  std::size_t old = s.block->chain.size();
  if (int rc = ZaSsrwStreamWrite_clearTail(s)) return rc;
  for (std::uint64_t i = old; i < ZaSsrwStreamWrite_sectors(size, s.root->sectorSize); ++i) {
    s.buffer.assign(s.root->sectorSize, 0);
    s.bufferedIndex = std::int64_t(i);
    if (int rc = streamFlushToDisk(s)) {
      s.bufferedIndex = -1;
      ZaSsrwStreamWrite_cutChain(s, old);
      return rc;
    }
  }
  return SSTG_OK;
}

int convertToSmallStream(SsrwStream& s) {
  SsrwRootStorage& root = *s.root;
  ChainBlock& block = *s.block;
  rootStorageSetDirty(root);
  std::vector<std::uint32_t> minis;
  std::vector<std::uint8_t> sector(root.sectorSize);
  std::uint64_t pieces = ZaSsrwStreamWrite_sectors(block.size, kMiniSize);
  std::uint32_t perSector = root.sectorSize / kMiniSize;
  for (std::uint64_t p = 0; p < pieces; ++p) {
    if (p % perSector == 0) {
      const std::uint8_t* bytes = nullptr;
      if (int rc = rootStorageReadSector(root, block.chain[std::size_t(p / perSector)], &bytes)) return rc;
      std::memcpy(sector.data(), bytes, root.sectorSize);
    }
    std::uint32_t m = 0;
    if (int rc = rootStorageWriteMiniSector(root, sector.data() + (p % perSector) * kMiniSize, m)) return rc;
    if (!minis.empty()) fatUpdate(root.miniFat, minis.back(), m);
    minis.push_back(m);
  }
  freeSectors(root.fat, block.chain);
  block.chain = minis;
  block.mini = true;
  root.toc[std::size_t(s.entry)].startSector = minis.front();
  return SSTG_OK;
}
}  // namespace

void touchEntry(SsrwRootStorage& root, std::int32_t entry, bool created) {
  std::uint64_t now = 0;
  WindowsTimeFromTime_t(SsrwTime(nullptr), &now);
  DirEntry& e = root.toc[std::size_t(entry)];
  if (created) e.creationTime = now;
  e.modificationTime = now;
}

int streamFlushToDisk(SsrwStream& s) {
  if (s.bufferedIndex < 0) return SSTG_OK;
  SsrwRootStorage& root = *s.root;
  std::vector<std::uint32_t>& chain = s.block->chain;
  std::size_t index = std::size_t(s.bufferedIndex);
  if (index < chain.size()) {
    if (int rc = rewriteSector(root, chain[index], s.buffer.data())) return rc;
  } else {
    std::uint32_t n = 0;
    if (int rc = writeSector(root, s.buffer.data(), false, n)) return rc;
    if (chain.empty()) root.toc[std::size_t(s.entry)].startSector = n;
    else fatUpdate(root.fat, chain.back(), n);
    chain.push_back(n);
  }
  s.bufferedIndex = -1;
  return SSTG_OK;
}

int finishStream(SsrwStream& s) {
  if (int rc = streamFlushToDisk(s)) return rc;
  SsrwRootStorage& root = *s.root;
  DirEntry& e = root.toc[std::size_t(s.entry)];
  e.size = s.block->size;
  touchEntry(root, s.entry, true);
  // Only the last handle of an entry may move it: the others read its chain.
  bool alone = s.block.use_count() <= 2;
  if (s.entry != 0 && !s.block->mini && alone && e.size > 0 && e.size < root.header.miniCutoff) return convertToSmallStream(s);
  return SSTG_OK;
}

int streamUpgradeMiniToRegular(SsrwStream& s) {
  ChainBlock& block = *s.block;
  if (!block.mini || s.block.use_count() > 2) return SSTG_OK;
  rootStorageSetDirty(*s.root);
  std::vector<std::uint8_t> data(std::size_t(block.size));
  std::uint64_t position = s.position;
  s.position = 0;
  std::uint32_t got = std::uint32_t(data.size());
  if (!data.empty() && (streamRead(&s, data.data(), &got) != SSTG_OK || got != data.size())) {
    s.position = position;
    return SSTG_ERROR_END_OF_STREAM;
  }
  std::vector<std::uint32_t> old = block.chain;
  block.mini = false;
  block.chain.clear();
  block.size = 0;
  s.position = 0;
  s.root->toc[std::size_t(s.entry)].startSector = kEndOfChain;
  std::uint32_t n = got;
  int rc = data.empty() ? SSTG_OK : streamWrite(&s, data.data(), &n);
  if (rc == SSTG_OK) rc = streamFlushToDisk(s);
  if (rc != SSTG_OK) return rc;
  freeSectors(s.root->miniFat, old);
  s.miniStream.reset();
  s.position = position;
  return SSTG_OK;
}

int destroyEntry(SsrwRootStorage& root, std::int32_t storage, std::int32_t entry) {
  DirEntry& e = root.toc[std::size_t(entry)];
  if (e.type == kEntryStorage) {
    while (root.toc[std::size_t(entry)].child >= 0)
      if (int rc = destroyEntry(root, entry, root.toc[std::size_t(entry)].child)) return rc;
  } else if (e.type == kEntryStream) {
    bool mini = e.size < root.header.miniCutoff;
    AllocTable& table = mini ? root.miniFat : root.fat;
    std::vector<std::uint32_t> chain;
    // A damaged chain is left where it is: the entry still goes.
    if (fatGetChain(table, e.startSector, std::int64_t(ZaSsrwStreamWrite_sectors(e.size, mini ? kMiniSize : root.sectorSize)), chain) == SSTG_OK)
      freeSectors(table, chain);
  } else {
    return SSTG_ERROR_ACCESS_DENIED;
  }
  tocRemoveEntry(root, storage, entry);
  return SSTG_OK;
}
}  // namespace ZaSsrw

namespace {
bool ZaSsrwStreamWrite_writable(std::uint32_t mode) { return mode == STG_WRITE || mode == STG_RW; }

// A new entry in the storage's tree; a name already there is refused and the
// entry dropped again.
int ZaSsrwStreamWrite_addEntry(SsrwStorage* storage, const wchar_t* name, std::uint8_t type, std::int32_t& index) {
  SsrwRootStorage& root = *storage->root;
  if (std::wcslen(name) > ZaSsrw::kMaxName) return SSTG_ERROR_ILLEGAL_CALL;
  ZaSsrw::rootStorageSetDirty(root);
  index = ZaSsrw::tocAddEntry(root);
  ZaSsrw::directoryInitEntry(root.toc[std::size_t(index)], name, type);
  ZaSsrw::touchEntry(root, index, true);
  if (int rc = ZaSsrw::directoryInsertChild(root, storage->entry, index)) {
    ZaSsrw::tocInvalidateEntry(root, index);
    return rc;
  }
  return SSTG_OK;
}

int ZaSsrwStreamWrite_setClass(SsrwRootStorage& root, std::int32_t entry, std::uint32_t mode, const std::uint8_t* classId) {
  if (!classId || !ZaSsrwStreamWrite_writable(mode)) return SSTG_ERROR_ILLEGAL_CALL;
  ZaSsrw::rootStorageSetDirty(root);
  std::memcpy(root.toc[std::size_t(entry)].classId, classId, 16);
  return SSTG_OK;
}
}  // namespace

int createStream(SsrwStorage* storage, const wchar_t* name, SsrwStream** stream) {
  if (!storage || !name || !*name || !stream || !ZaSsrwStreamWrite_writable(storage->mode)) return SSTG_ERROR_ILLEGAL_CALL;
  std::int32_t index = -1;
  if (int rc = ZaSsrwStreamWrite_addEntry(storage, name, ZaSsrw::kEntryStream, index)) return rc;
  SsrwRootStorage& root = *storage->root;
  auto block = std::make_shared<ZaSsrw::ChainBlock>();
  block->chainLoaded = true;
  root.toc[std::size_t(index)].block = block;
  auto* s = new SsrwStream();
  s->root = &root;
  s->parent = storage;
  s->entry = index;
  s->mode = storage->mode;
  s->block = block;
  storage->childStreams.push_back(s);
  *stream = s;
  return SSTG_OK;
}

int createStorage(SsrwStorage* storage, const wchar_t* name, SsrwStorage** child) {
  if (!storage || !name || !*name || !child || !ZaSsrwStreamWrite_writable(storage->mode)) return SSTG_ERROR_ILLEGAL_CALL;
  std::int32_t index = -1;
  if (int rc = ZaSsrwStreamWrite_addEntry(storage, name, ZaSsrw::kEntryStorage, index)) return rc;
  auto* s = new SsrwStorage{storage->root, index, storage, {}, {}, storage->mode};
  storage->childStorages.push_back(s);
  *child = s;
  return SSTG_OK;
}

int destroy(SsrwStorage* storage, const wchar_t* name) {
  if (!storage || !name || !*name) return SSTG_ERROR_ILLEGAL_CALL;
  if (!ZaSsrwStreamWrite_writable(storage->mode)) return SSTG_ERROR_ACCESS_DENIED;
  std::int32_t found = -1;
  if (int rc = ZaSsrw::findChild(*storage->root, storage->entry, name, found)) return rc;
  ZaSsrw::rootStorageSetDirty(*storage->root);
  return ZaSsrw::destroyEntry(*storage->root, storage->entry, found);
}

int storageSetClass(SsrwStorage* storage, const std::uint8_t* classId) {
  if (!storage) return SSTG_ERROR_ILLEGAL_CALL;
  return ZaSsrwStreamWrite_setClass(*storage->root, storage->entry, storage->mode, classId);
}

int streamSetClass(SsrwStream* stream, const std::uint8_t* classId) {
  if (!stream) return SSTG_ERROR_ILLEGAL_CALL;
  return ZaSsrwStreamWrite_setClass(*stream->root, stream->entry, stream->mode, classId);
}

int flushStream(SsrwStorage* storage, const wchar_t* name, const void* buffer, std::uint32_t* size) {
  SsrwStream* s = nullptr;
  if (!size) return SSTG_ERROR_ILLEGAL_CALL;
  if (int rc = createStream(storage, name, &s)) return rc;
  int rc = *size ? streamWrite(s, buffer, size) : SSTG_OK;
  int closed = closeStream(&s);
  return rc != SSTG_OK ? rc : closed;
}

int streamWrite(SsrwStream* stream, const void* buffer, std::uint32_t* count) {
  if (!stream || !buffer || !count || !ZaSsrwStreamWrite_writable(stream->mode)) return SSTG_ERROR_ILLEGAL_CALL;
  // A stream still kept in the mini stream is shared with another handle:
  // it is only moved to regular sectors, and written, once alone.
  if (stream->block->mini) return SSTG_ERROR_ILLEGAL_CALL;
  ZaSsrw::ChainBlock& block = *stream->block;
  if (stream->position > block.size) {
    if (int rc = streamResize(stream, stream->position)) return rc;
  }
  ZaSsrw::rootStorageSetDirty(*stream->root);
  std::uint32_t ss = stream->root->sectorSize, done = 0;
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  int rc = SSTG_OK;
  while (done < *count) {
    std::uint64_t offset = stream->position % ss;
    if ((rc = ZaSsrw::ZaSsrwStreamWrite_load(*stream, std::int64_t(stream->position / ss))) != SSTG_OK) break;
    std::uint32_t n = std::uint32_t(std::min<std::uint64_t>(ss - offset, *count - done));
    std::memcpy(stream->buffer.data() + offset, in + done, n);
    done += n;
    stream->position += n;
    block.size = std::max(block.size, stream->position);
    if (offset + n == ss && (rc = ZaSsrw::streamFlushToDisk(*stream)) != SSTG_OK) break;
  }
  *count = done;
  return rc;
}

int streamResize(SsrwStream* stream, std::uint64_t size) {
  if (!stream || !ZaSsrwStreamWrite_writable(stream->mode) || stream->block->mini) return SSTG_ERROR_ILLEGAL_CALL;
  if (int rc = ZaSsrw::streamFlushToDisk(*stream)) return rc;
  ZaSsrw::ChainBlock& block = *stream->block;
  if (size == block.size) return SSTG_OK;
  ZaSsrw::rootStorageSetDirty(*stream->root);
  if (size > block.size) {
    if (int rc = ZaSsrw::ZaSsrwStreamWrite_grow(*stream, size)) return rc;
  } else {
    ZaSsrw::ZaSsrwStreamWrite_cutChain(*stream, std::size_t(ZaSsrw::ZaSsrwStreamWrite_sectors(size, stream->root->sectorSize)));
  }
  block.size = size;
  return SSTG_OK;
}

namespace {
template <typename T>
int ZaSsrwStreamWrite_writeLE(SsrwStream* stream, T value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(T));
  std::uint8_t b[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i) b[i] = std::uint8_t(bits >> (8 * i));
  std::uint32_t n = sizeof(T);
  return streamWrite(stream, b, &n);
}
}  // namespace

int writeLEshort(SsrwStream* stream, std::int16_t value) { return ZaSsrwStreamWrite_writeLE(stream, value); }
int writeLEword(SsrwStream* stream, std::uint16_t value) { return ZaSsrwStreamWrite_writeLE(stream, value); }
int writeLElong(SsrwStream* stream, std::int32_t value) { return ZaSsrwStreamWrite_writeLE(stream, value); }
int writeLEdword(SsrwStream* stream, std::uint32_t value) { return ZaSsrwStreamWrite_writeLE(stream, value); }
int writeLEfloat(SsrwStream* stream, float value) { return ZaSsrwStreamWrite_writeLE(stream, value); }
int writeLEdouble(SsrwStream* stream, double value) { return ZaSsrwStreamWrite_writeLE(stream, value); }
int writeLEwchar(SsrwStream* stream, wchar_t value) { return writeLEword(stream, std::uint16_t(std::uint32_t(value) & 0xFFFFu)); }

int writeLEwstring(SsrwStream* stream, const wchar_t* text, std::int32_t* count) {
  if (!stream || !text || !count) return SSTG_ERROR_ILLEGAL_CALL;
  std::int32_t want = *count ? *count : std::int32_t(std::wcslen(text)) + 1, written = 0;
  int rc = SSTG_OK;
  while (written < want && (rc = writeLEwchar(stream, text[written])) == SSTG_OK) ++written;
  *count = written;
  return rc;
}
