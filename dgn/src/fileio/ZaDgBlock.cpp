// The block tree of V8 design files: loading it from a compound storage,
// saving it into one, lookups by index and name, the element count and the
// numbering of the chunks.
#include "dgn/fileio/ZaDgBlock.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "database/storage/ZaStructuredStorage.h"
#include "dgn/fileio/ZaDgOle2Storage.h"
#include "dgn/registry/ZaDgClassConstants.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Mirrors a compound storage as a tree in memory: a storage becomes a block, a stream becomes a
// chunk. The file factories open the root storage and call Load, which recurses through
// createFromStorage for nested storages and hands streams to addSubChunkFromStream, a step
// XAttribute blocks define for themselves. Save walks the same two lists back into a storage. The
// name alone decides the class of a block. Numbering the chunks is a separate last step, because
// an id is a position in the walk over the finished tree.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgBlock, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaDgBaseBlock, ZaDgBlock)
ZA_CONS_DEFINE_MEMBERS(ZaDgElementBlock, ZaDgBaseBlock)
ZA_CONS_DEFINE_MEMBERS(ZaDgXAttributeBlock, ZaDgBaseBlock)
ZA_CONS_DEFINE_MEMBERS(ZaDgModelBlock, ZaDgBaseBlock)
ZA_CONS_DEFINE_MEMBERS(ZaDgFile, ZaDgBaseBlock)

ZaSmartPtr<ZaDgBaseBlock> ZaDgBaseBlock::createObject(const ZaString& name) { return ZaRxObjectImpl<ZaDgBaseBlock>::createObject(name); }
ZaSmartPtr<ZaDgModelBlock> ZaDgModelBlock::createObject(const ZaString& name) { return ZaRxObjectImpl<ZaDgModelBlock>::createObject(name); }
ZaSmartPtr<ZaDgElementBlock> ZaDgElementBlock::createObject(const ZaString& name) { return ZaRxObjectImpl<ZaDgElementBlock>::createObject(name); }
ZaSmartPtr<ZaDgXAttributeBlock> ZaDgXAttributeBlock::createObject(const ZaString& name) {
  return ZaRxObjectImpl<ZaDgXAttributeBlock>::createObject(name);
}
ZaSmartPtr<ZaDgFile> ZaDgFile::createObject(const ZaString& name) { return ZaRxObjectImpl<ZaDgFile>::createObject(name); }

namespace {
bool ZaDgBlock_same(const ZaString& a, const ZaString& b) { return std::wcscmp(a.c_str(), b.c_str()) == 0; }
}  // namespace

// An index past the end throws, while the lookups by name answer a miss with a null pointer, so
// callers of those have to test the result.
ZaSmartPtr<ZaDgBlock> ZaDgBaseBlock::getSubBlockByIndex(std::uint32_t i) const {
  if (i >= m_blocks.size()) throw ZaError(eInvalidIndex);
  return m_blocks[i];
}

// Compares whole names, case included, and returns the first match in list order; a later block of
// the same name can be reached by index only.
ZaSmartPtr<ZaDgBlock> ZaDgBaseBlock::getSubBlockByName(const ZaString& name) const {
  for (const ZaSmartPtr<ZaDgBlock>& b : m_blocks)
    if (ZaDgBlock_same(b->getName(), name)) return b;
  return {};
}

ZaSmartPtr<ZaDgChunk> ZaDgBaseBlock::getSubChunkByIndex(std::uint32_t i) const {
  if (i >= m_chunks.size()) throw ZaError(eInvalidIndex);
  return m_chunks[i];
}

ZaSmartPtr<ZaDgChunk> ZaDgBaseBlock::getSubChunkByName(const ZaString& name) const {
  for (const ZaSmartPtr<ZaDgChunk>& c : m_chunks)
    if (ZaDgBlock_same(c->getName(), name)) return c;
  return {};
}

void ZaDgBaseBlock::addSubBlock(ZaDgBlock* block) {
  if (!block) throw ZaError(eNullObjectPointer);
  m_blocks.emplace_back(block);
}

void ZaDgBaseBlock::addSubChunk(ZaDgChunk* chunk) {
  if (!chunk) throw ZaError(eNullObjectPointer);
  m_chunks.emplace_back(chunk);
}

// A stream whose chunk throws a ZaError is left out and the load goes on with the next entry, so
// one unreadable stream does not cost the whole file. Exceptions of other types still pass
// through.
void ZaDgBaseBlock::addSubChunkFromStream(ZaDgOle2Stream* stream, bool rawOnly) {
  try {
    ZaSmartPtr<ZaDgChunk> chunk = ZaDgChunk::createFromStream(stream, rawOnly);
    addSubChunk(chunk.get());
  } catch (const ZaError&) {
  }
}

// With summaryOnly nested storages are skipped and just the summary stream of this level is read.
// Otherwise each nested storage is loaded in full before it joins the list, so the lists keep the
// order of the storage's iterator.
ZaResult ZaDgBaseBlock::Load(ZaDgOle2Storage* storage, bool summaryOnly, bool rawOnly) {
  if (!storage) throw ZaError(eNullObjectPointer);
  static const std::wstring kSummary = std::wstring(1, wchar_t(5)) + L"SummaryInformation";
  for (ZaSmartPtr<ZaRxIterator> it = storage->createIterator(); !it->done(); it->next()) {
    ZaRxObjectPtr entry = it->object();
    if (entry.isNull()) continue;
    if (ZaSmartPtr<ZaDgOle2Storage> sub = ZaDgOle2Storage::cast(entry.get()); !sub.isNull()) {
      if (!summaryOnly) addSubBlock(createFromStorage(sub.get(), rawOnly).get());
      continue;
    }
    ZaSmartPtr<ZaDgOle2Stream> stream = ZaDgOle2Stream::cast(entry.get());
    // What is not a storage has to be a stream; an entry of a third class ends the load with an
    // exception.
    if (stream.isNull()) throw ZaError_NotThatKindOfClass(entry->isA(), ZaDgOle2Stream::desc());
    if (summaryOnly && stream->getName().c_str() != kSummary) continue;
    addSubChunkFromStream(stream.get(), rawOnly);
  }
  return eOk;
}

// Writes the nested blocks first, then this block's own chunks. A storage or stream that cannot be
// created (null) is passed over and the rest is still saved.
ZaResult ZaDgBaseBlock::Save(ZaDgOle2Storage* storage) {
  if (!storage) throw ZaError(eNullObjectPointer);
  for (const ZaSmartPtr<ZaDgBlock>& b : m_blocks) {
    ZaSmartPtr<ZaDgOle2Storage> sub = storage->createStorage(b->getName());
    if (sub.isNull()) continue;
    b->Save(sub.get());
    // One clock reading serves all three times of the nested storage, set after its content has
    // been written.
    std::int64_t now = std::int64_t(std::time(nullptr));
    storage->setElementTimes(b->getName(), now, now, now);
  }
  for (const ZaSmartPtr<ZaDgChunk>& c : m_chunks) {
    ZaSmartPtr<ZaDgOle2Stream> s = storage->createStream(c->getName());
    if (!s.isNull()) c->Save(s.get());
  }
  return eOk;
}

// Sums over the whole subtree. Element chunks report the count stored in their own first bytes, so
// nothing is parsed here; other kinds of chunk add nothing.
std::uint32_t ZaDgBaseBlock::getElementsCount() const {
  std::uint32_t count = 0;
  for (const ZaSmartPtr<ZaDgBlock>& b : m_blocks)
    if (ZaSmartPtr<ZaDgBaseBlock> base = ZaDgBaseBlock::cast(b.get()); !base.isNull()) count += base->getElementsCount();
  for (const ZaSmartPtr<ZaDgChunk>& c : m_chunks)
    if (ZaSmartPtr<ZaDgElementChunk> e = ZaDgElementChunk::cast(c.get()); !e.isNull()) count += e->getElementsCount();
  return count;
}

// The leading '#' is tested before the fixed names, and a name that matches no rule gets the plain
// base block, so unfamiliar storages are kept in the tree too.
ZaSmartPtr<ZaDgBlock> ZaDgBlock::create(const ZaString& name) {
  std::wstring n(name.c_str());
  if (n.empty()) return ZaDgBaseBlock::createObject(name);
  if (n[0] == L'#') return ZaDgModelBlock::createObject(name);
  if (n == szNonModelStorage.c_str() || n == szGraphicElementsStorage.c_str() || n == szControlElementsStorage.c_str())
    return ZaDgElementBlock::createObject(name);
  if (n == szNonModelAStorage.c_str() || n == szGraphicElementsAStorage.c_str() || n == szControlElementsAStorage.c_str())
    return ZaDgXAttributeBlock::createObject(name);
  return ZaDgBaseBlock::createObject(name);
}

ZaSmartPtr<ZaDgBlock> ZaDgBlock::createFromStorage(ZaDgOle2Storage* storage, bool rawOnly) {
  if (!storage) throw ZaError(eNullObjectPointer);
  // The block must be created from the name before loading, since its class decides how its
  // streams are turned into chunks.
  ZaSmartPtr<ZaDgBlock> block = create(storage->getName());
  block->Load(storage, false, rawOnly);
  return block;
}

// Chooses the class here instead of through ZaDgChunk::create, which would make an element chunk
// of a '$' name; inside this block such a name means XAttributes. The unnamed flag (rawOnly in the
// base block) has no effect, so these chunks go through their full Load.
void ZaDgXAttributeBlock::addSubChunkFromStream(ZaDgOle2Stream* stream, bool) {
  if (!stream) throw ZaError(eNullObjectPointer);
  ZaString name = stream->getName();
  ZaSmartPtr<ZaDgChunk> chunk;
  if (name.c_str()[0] == L'$') chunk = ZaDgXAttributeChunk::createObject(name);
  else chunk = ZaDgBaseChunk::createObject(name);
  try {
    chunk->Load(stream);
  } catch (const ZaError&) {
    return;
  }
  addSubChunk(chunk.get());
}

// The new chunk takes the name of the element chunk and is linked to it, which lets the element
// loader find the XAttributes of a record through its chunk. The element chunk must not be null.
ZaSmartPtr<ZaDgXAttributeChunk> ZaDgXAttributeBlock::addXAttributeChunk(ZaDgChunk* elementChunk) {
  ZaSmartPtr<ZaDgXAttributeChunk> chunk = ZaDgXAttributeChunk::createObject(elementChunk->getName());
  addSubChunk(chunk.get());
  elementChunk->setXAttributeChunk(chunk.get());
  return chunk;
}

// Stores the number of chunks as four bytes, lowest first: with 3 chunks present the data is 03 00
// 00 00. The count is taken before this chunk is added and so leaves it out; call this after the
// other chunks are in place.
void ZaDgXAttributeBlock::addAHChunk() {
  ZaSmartPtr<ZaDgBaseChunk> chunk = ZaDgBaseChunk::createObject(L"^AH");
  std::uint32_t n = getSubChunkCount();
  const std::uint8_t bytes[4] = {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16), std::uint8_t(n >> 24)};
  chunk->writeRawData(0, bytes, 4);
  addSubChunk(chunk.get());
}

// Ids start at 1, so id 1 is entry 0 of the list. An id of 0 or one past the end gives null.
ZaDgChunk* ZaDgFile::getChunkById(std::uint32_t id) const { return id == 0 || id > m_chunkList.size() ? nullptr : m_chunkList[id - 1]; }

// Run this again after chunks are added or removed, as the ids are positions in the walk. The list
// built here holds plain pointers and relies on the blocks to keep the chunks alive.
void ZaDgFile::markFileChunks(ZaDgFile* file) {
  std::vector<ZaDgChunk*> list;
  markFileBlock(file, list);
  file->setChunkArray(list);
}

// Numbers a block's own chunks before going down into its sub-blocks. A root with 2 chunks and one
// sub-block with 3 gives ids 1 and 2 to the root's and 3 to 5 to the others.
void ZaDgFile::markFileBlock(ZaDgBlock* block, std::vector<ZaDgChunk*>& list) {
  for (std::uint32_t i = 0; i < block->getSubChunkCount(); ++i) {
    ZaSmartPtr<ZaDgChunk> chunk = block->getSubChunkByIndex(i);
    chunk->setChunkId(std::uint32_t(list.size()) + 1);
    list.push_back(chunk.get());
  }
  for (std::uint32_t i = 0; i < block->getSubBlockCount(); ++i) markFileBlock(block->getSubBlockByIndex(i).get(), list);
}

namespace {
/// False for a readable file that does not start with the compound-file
/// signature (too short for it included); true when it does or when the
/// file cannot be opened here, which the storage then reports.
bool mayBeCompoundFile(const ZaString& path) {
  static const std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services) return true;
  ZaSmartPtr<ZaStreamBuf> stream;
  try {
    stream = services->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
  } catch (const ZaError&) {
    return true;
  }
  if (stream.isNull()) return true;
  // Tested before reading, so that getBytes is not asked for more bytes than the file has.
  if (stream->length() < sizeof kSignature) return false;
  std::uint8_t head[sizeof kSignature];
  stream->getBytes(head, sizeof head);
  return std::memcmp(head, kSignature, sizeof head) == 0;
}
}  // namespace

// Returns null when the signature does not match or no storage comes back; a ZaError thrown while
// opening or loading reaches the caller. The chunks are marked after Load because the numbering
// needs the complete tree.
ZaSmartPtr<ZaDgFile> ZaDgFile::createFromFile(const ZaString& path, bool summaryOnly, bool rawOnly, bool markChunks) {
  if (!mayBeCompoundFile(path)) return {};
  ZaSmartPtr<ZaDgFile> file = createObject(path);
  ZaSmartPtr<ZaDgOle2Storage> root = ZaDgOle2Storage::openFileStorage(path);
  if (root.isNull()) return {};
  file->Load(root.get(), summaryOnly, rawOnly);
  if (markChunks) markFileChunks(file.get());
  return file;
}

// Unlike createFromFile this makes no signature test and has no summary mode. The stream is
// rewound first, so its position on entry does not matter.
ZaSmartPtr<ZaDgFile> ZaDgFile::createFromStream(ZaStreamBuf* stream, bool rawOnly, bool markChunks) {
  ZaSmartPtr<ZaDgFile> file = createObject(ZaString());
  stream->seek(0, ZaDb::kSeekFromStart);
  // Zeroed memory leaves the members not set below at zero. It comes from calloc and so must go
  // back through free, which happens here when opening throws or yields no storage.
  auto* source = static_cast<SsrwInputSource*>(std::calloc(1, sizeof(SsrwInputSource)));
  if (!source) throw ZaError(eOutOfMemory);
  source->context = stream;
  ZaSmartPtr<ZaDgOle2Storage> root;
  try {
    root = ZaDgOle2Storage::openFileStorage(source);
  } catch (...) {
    std::free(source);
    throw;
  }
  if (root.isNull()) {
    std::free(source);
    return {};
  }
  file->Load(root.get(), false, rawOnly);
  if (markChunks) markFileChunks(file.get());
  return file;
}
