// The operations of the structured-storage library on documents and
// storages: opening a compound document from a file, a buffer or a source,
// opening its storages, listing their children and closing it all again.
#include <cstdlib>
#include <cstring>

#include "storage/ZaSsrwImpl.h"
#include "database/root/ZaDbFileLiterals.h"

namespace {

// Opens, creates, lists and closes compound documents kept in a file, a buffer, a C stream or a
// caller's source. The public calls check arguments and mode, wrap the medium in an
// SsrwInputSource and pass it to an owned helper, which has the internal step build the
// SsrwRootStorage and releases the source on failure; the calls that take a source go straight to
// the internal step. The root owns the top SsrwStorage, and opened children are listed in their
// parent. closeStructuredStorage runs the final write of a dirty document before it lets the
// source go.
bool ZaStructuredStorage_sourceComplete(const SsrwInputSource* s) {
  // The same test serves opening and creating, so a source needs its write and truncate callbacks
  // even when it is opened with STG_READ.
  return s && s->read && s->write && s->close && s->seek && s->tell && s->truncate;
}

// The order is fixed: the sector list locates the FAT, and the mini FAT is found by following a
// chain through the FAT just read. The first non-zero code ends the load.
int ZaStructuredStorage_readTables(SsrwRootStorage& root) {
  std::vector<std::uint32_t> sectors;
  if (int rc = ZaSsrw::collectFatSectors(root, sectors)) return rc;
  if (int rc = ZaSsrw::fatReadFat(root, root.fat, sectors, root.sectorSize)) return rc;
  root.fatSectors = sectors;
  std::vector<std::uint32_t>& miniSectors = root.miniFatSectors;
  // With a count of zero the header's first mini FAT sector is not followed, and the mini FAT is
  // read from an empty sector list.
  if (root.header.miniFatSectors != 0) {
    if (int rc = ZaSsrw::fatGetChain(root.fat, root.header.firstMiniFatSector, root.header.miniFatSectors, miniSectors)) return rc;
  }
  return ZaSsrw::fatReadFat(root, root.miniFat, miniSectors, ZaSsrw::kMiniSize);
}

// Builds the root in a unique_ptr and hands it out only after every step has passed, so a failure
// leaves *out untouched. The source is not released here on failure; that is left to the caller,
// which knows whose it is.
int ZaStructuredStorage_openInternal(SsrwInputSource* source, bool owns, std::uint32_t mode, SsrwRootStorage** out) {
  auto root = std::make_unique<SsrwRootStorage>();
  root->source = source;
  root->ownsSource = owns;
  root->mode = mode;
  // The length is measured by seeking to the end and asking the position. The seek back to the
  // start comes before the header is read.
  if (SsrwFseek(source, 0, SEEK_END) != 0) return SSTG_ERROR_IO;
  std::int64_t length = SsrwFtell(source);
  if (length < 0 || SsrwFseek(source, 0, SEEK_SET) != 0) return SSTG_ERROR_IO;
  root->sourceLength = std::uint64_t(length);
  if (int rc = ZaSsrw::readHeader(*root)) return rc;
  if (int rc = ZaStructuredStorage_readTables(*root)) return rc;
  if (int rc = ZaSsrw::readDirectory(*root)) return rc;
  // Entry 0 of the directory is the document's top. Either storage type is accepted for it, but a
  // stream there means the file is no usable document.
  const ZaSsrw::DirEntry& top = root->toc[0];
  if (top.type != ZaSsrw::kEntryStorage && top.type != ZaSsrw::kEntryRoot) return SSTG_ERROR_NOT_A_STORAGE;
  root->rootStorage = std::make_unique<SsrwStorage>();
  // A plain back pointer: it stays valid because release() below hands over the same object
  // without moving it.
  root->rootStorage->root = root.get();
  root->rootStorage->mode = mode;
  *out = root.release();
  return SSTG_OK;
}

// Opening has to read what is there, so STG_WRITE alone is refused; creating has to write, so
// STG_READ alone is refused.
int ZaStructuredStorage_checkOpenMode(std::uint32_t mode) { return mode == STG_READ || mode == STG_RW ? SSTG_OK : SSTG_ERROR_ACCESS_DENIED; }
int ZaStructuredStorage_checkCreateMode(std::uint32_t mode) { return mode == STG_WRITE || mode == STG_RW ? SSTG_OK : SSTG_ERROR_ACCESS_DENIED; }

// Sizes below one directory entry per sector cannot hold the directory, and
// the reader takes none above 64 KiB.
bool ZaStructuredStorage_sectorSizeOk(std::uint32_t size) { return size == 0 || (size >= 128 && size <= 65536 && (size & (size - 1)) == 0); }

// Sets up an empty document in memory, with one directory entry for the root, and writes its
// header at once, so that a medium that cannot be written is noticed here and not at the close.
int ZaStructuredStorage_createInternal(SsrwInputSource* source, bool owns, std::uint32_t mode, std::uint32_t sectorSize, SsrwRootStorage** out) {
  auto root = std::make_unique<SsrwRootStorage>();
  root->source = source;
  root->ownsSource = owns;
  root->mode = mode;
  // A new document starts dirty so that closing it runs the final write even when nothing was put
  // into it.
  root->dirty = true;
  // Zero selects 512 bytes, giving shift 9 and major version 3. A size of 4096 gives shift 12 and
  // version 4, as does every accepted size other than 512 for the version.
  root->sectorSize = sectorSize ? sectorSize : 512;
  root->header.sectorShift = std::uint16_t(SsrwUINTLog2(root->sectorSize));
  root->header.majorVersion = root->sectorSize == 512 ? 3 : 4;
  // No directory, mini FAT or DIFAT sector exists yet, so the three chains begin at their end mark
  // and all 109 header slots are free. This must be in place before writeHeader.
  root->header.firstDirSector = root->header.firstMiniFatSector = root->header.firstDifatSector = ZaSsrw::kEndOfChain;
  std::fill(root->header.difat, root->header.difat + 109, ZaSsrw::kFreeSect);
  root->sectorBuffer.assign(root->sectorSize, 0);
  // Colour 1 is black in the directory's red-black trees; the nil node and the top entry both
  // start with it.
  root->nil.colour = 1;
  std::int32_t top = ZaSsrw::tocAddEntry(*root);
  ZaSsrw::directoryInitEntry(root->toc[std::size_t(top)], ZaDbFileLiterals::Ole::kRootEntryName, ZaSsrw::kEntryRoot);
  root->toc[std::size_t(top)].colour = 1;
  root->rootStorage = std::make_unique<SsrwStorage>();
  root->rootStorage->root = root.get();
  root->rootStorage->mode = mode;
  if (int rc = ZaSsrw::writeHeader(*root)) return rc == SSTG_ERROR_IO ? SSTG_ERROR_IO : rc;
  *out = root.release();
  return SSTG_OK;
}

// Shared by failed opens and by the final close. An owned source is closed, while one over a
// caller's FILE is only disconnected.
void ZaStructuredStorage_release(SsrwInputSource* source, bool owns) {
  if (owns) SsrwFclose(source);
  else SsrwDisconnect(source);
}

// Takes the result of a source constructor directly, so a null source is where a file that could
// not be opened is reported. After any later failure the source is released here and the caller
// has nothing to clean up.
int ZaStructuredStorage_openOwned(SsrwInputSource* source, bool owns, std::uint32_t mode, SsrwRootStorage** root) {
  if (!source) return SSTG_ERROR_OPEN_FAILED;
  int rc = ZaStructuredStorage_openInternal(source, owns, mode, root);
  if (rc != SSTG_OK) ZaStructuredStorage_release(source, owns);
  return rc;
}

int ZaStructuredStorage_createOwned(SsrwInputSource* source, bool owns, std::uint32_t mode, std::uint32_t sectorSize, SsrwRootStorage** root) {
  if (!source) return SSTG_ERROR_IO;
  int rc = ZaStructuredStorage_createInternal(source, owns, mode, sectorSize, root);
  if (rc != SSTG_OK) ZaStructuredStorage_release(source, owns);
  return rc;
}

// Fills one record from a directory entry. The name is a separate malloc block that freeInfo
// releases; its allocation is the only step that can fail, and it comes first.
int ZaStructuredStorage_info(const SsrwRootStorage& root, std::int32_t entry, StgInfo& info) {
  const ZaSsrw::DirEntry& e = root.toc[std::size_t(entry)];
  info.name = static_cast<wchar_t*>(std::malloc((e.name.size() + 1) * sizeof(wchar_t)));
  if (!info.name) return SSTG_ERROR_OUT_OF_MEMORY;
  std::copy(e.name.begin(), e.name.end(), info.name);
  info.name[e.name.size()] = 0;
  info.type = e.type == ZaSsrw::kEntryStream ? 1 : 0;
  // The cast through a signed 32-bit value extends the sign: state bits 0xFFFFFFFF come out as -1,
  // not 4294967295.
  info.userFlags = std::int64_t(std::int32_t(e.stateBits));
  // A stream with a block in memory reports the block's size; otherwise the size stored in the
  // directory entry counts.
  info.size = e.block ? e.block->size : e.size;
  time_tFromWindowsTime(e.creationTime, &info.creationTime);
  time_tFromWindowsTime(e.modificationTime, &info.lastModificationTime);
  info.accessMode = root.mode;
  std::memcpy(info.clsid, e.classId, 16);
  return SSTG_OK;
}

// Entries must not be empty: calloc may return null for zero records, which would be reported as
// lack of memory.
int ZaStructuredStorage_infoArray(const SsrwRootStorage& root, const std::vector<std::int32_t>& entries, StgInfo** records) {
  auto* out = static_cast<StgInfo*>(std::calloc(entries.size(), sizeof(StgInfo)));
  if (!out) return SSTG_ERROR_OUT_OF_MEMORY;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (ZaStructuredStorage_info(root, entries[i], out[i]) != SSTG_OK) {
      // Record i has no name yet, so only the i records before it are passed to freeInfo. A
      // failure at index 2 frees names 0 and 1 and then the array.
      freeInfo(&out, int(i));
      return SSTG_ERROR_OUT_OF_MEMORY;
    }
  }
  *records = out;
  return SSTG_OK;
}
}  // namespace

int openStructuredStorage(const char* path, std::uint32_t mode, SsrwRootStorage** root) {
  if (!path || !*path) return SSTG_ERROR_ILLEGAL_CALL;
  // Each wide character comes from at least one byte, so strlen plus one always has room for the
  // terminator. The conversion follows the current C locale, and a sequence invalid in it is an
  // illegal call.
  std::vector<wchar_t> wide(std::strlen(path) + 1);
  if (std::mbstowcs(wide.data(), path, wide.size()) == std::size_t(-1)) return SSTG_ERROR_ILLEGAL_CALL;
  return openStructuredStorageEx(wide.data(), mode, root);
}

int openStructuredStorageEx(const wchar_t* path, std::uint32_t mode, SsrwRootStorage** root) {
  if (!path || !*path || !root) return SSTG_ERROR_ILLEGAL_CALL;
  if (int rc = ZaStructuredStorage_checkOpenMode(mode)) return rc;
  // Both modes need an existing file and leave its content in place; r+b adds writing.
  return ZaStructuredStorage_openOwned(SsrwOpenFile(path, mode == STG_READ ? L"rb" : L"r+b"), true, mode, root);
}

int openStructuredStorageInSource(SsrwInputSource* source, std::uint32_t mode, SsrwRootStorage** root) {
  if (!ZaStructuredStorage_sourceComplete(source) || !root) return SSTG_ERROR_ILLEGAL_CALL;
  if (int rc = ZaStructuredStorage_checkOpenMode(mode)) return rc;
  // The caller's source stays the caller's when the open fails.
  return ZaStructuredStorage_openInternal(source, true, mode, root);
}

int openStructuredStorageInBuf(void** buffer, std::size_t size, std::uint32_t mode, SsrwRootStorage** root) {
  if (!buffer || !*buffer || !root) return SSTG_ERROR_ILLEGAL_CALL;
  if (int rc = ZaStructuredStorage_checkOpenMode(mode)) return rc;
  return ZaStructuredStorage_openOwned(SsrwOpenMemForReading(buffer, size), true, mode, root);
}

int openStructuredStorageInStream(std::FILE* file, std::uint32_t mode, SsrwRootStorage** root) {
  if (!file || !root) return SSTG_ERROR_ILLEGAL_CALL;
  if (int rc = ZaStructuredStorage_checkOpenMode(mode)) return rc;
  return ZaStructuredStorage_openOwned(SsrwConnectToExternalFile(file), false, mode, root);
}

int createStructuredStorage(const char* path, std::uint32_t mode, SsrwRootStorage** root) {
  if (!path || !*path) return SSTG_ERROR_ILLEGAL_CALL;
  std::vector<wchar_t> wide(std::strlen(path) + 1);
  if (std::mbstowcs(wide.data(), path, wide.size()) == std::size_t(-1)) return SSTG_ERROR_ILLEGAL_CALL;
  return createStructuredStorageEx(wide.data(), mode, root, 0);
}

int createStructuredStorageEx(const wchar_t* path, std::uint32_t mode, SsrwRootStorage** root, std::uint32_t sectorSize) {
  if (!path || !*path || !root || !ZaStructuredStorage_sectorSizeOk(sectorSize)) return SSTG_ERROR_ILLEGAL_CALL;
  if (int rc = ZaStructuredStorage_checkCreateMode(mode)) return rc;
  // w+b empties an existing file as soon as it is opened, so the sector size and mode are checked
  // before this point.
  return ZaStructuredStorage_createOwned(SsrwOpenFile(path, L"w+b"), true, mode, sectorSize, root);
}

int createStructuredStorageInBuf(void** buffer, std::size_t capacity, SsrwReallocFunc reallocFunc, std::uint32_t mode, SsrwRootStorage** root) {
  return createStructuredStorageInBufEx(buffer, capacity, reallocFunc, mode, root, 0);
}

int createStructuredStorageInBufEx(void** buffer, std::size_t capacity, SsrwReallocFunc reallocFunc, std::uint32_t mode, SsrwRootStorage** root,
                                   std::uint32_t sectorSize) {
  if (!buffer || !*buffer || !reallocFunc || !root || !ZaStructuredStorage_sectorSizeOk(sectorSize)) return SSTG_ERROR_ILLEGAL_CALL;
  if (int rc = ZaStructuredStorage_checkCreateMode(mode)) return rc;
  return ZaStructuredStorage_createOwned(SsrwOpenMemForReadWrite(buffer, capacity, reallocFunc), true, mode, sectorSize, root);
}

int createStructuredStorageInStream(std::FILE* file, std::uint32_t mode, SsrwRootStorage** root) {
  return createStructuredStorageInStreamEx(file, mode, root, 0);
}

int createStructuredStorageInStreamEx(std::FILE* file, std::uint32_t mode, SsrwRootStorage** root, std::uint32_t sectorSize) {
  if (!file || !root || !ZaStructuredStorage_sectorSizeOk(sectorSize)) return SSTG_ERROR_ILLEGAL_CALL;
  if (int rc = ZaStructuredStorage_checkCreateMode(mode)) return rc;
  return ZaStructuredStorage_createOwned(SsrwConnectToExternalFile(file), false, mode, sectorSize, root);
}

int createStructuredStorageInSource(SsrwInputSource* source, std::uint32_t mode, SsrwRootStorage** root, std::uint32_t sectorSize) {
  if (!ZaStructuredStorage_sourceComplete(source) || !root || !ZaStructuredStorage_sectorSizeOk(sectorSize)) return SSTG_ERROR_ILLEGAL_CALL;
  if (int rc = ZaStructuredStorage_checkCreateMode(mode)) return rc;
  return ZaStructuredStorage_createInternal(source, true, mode, sectorSize, root);
}

// The final write needs the source and the storages, so it comes first. Its error is kept while
// the teardown goes on: the document is gone and *root is null even when the result is an error.
int closeStructuredStorage(SsrwRootStorage** root) {
  if (!root || !*root) return SSTG_ERROR_ILLEGAL_CALL;
  SsrwRootStorage* r = *root;
  int rc = r->dirty && r->mode != STG_READ ? ZaSsrw::rootStorageFinalWrite(*r) : SSTG_OK;
  if (r->rootStorage) ZaSsrw::closeStorageInternal(r->rootStorage.get());
  ZaStructuredStorage_release(r->source, r->ownsSource);
  delete r;
  *root = nullptr;
  return rc;
}

// The storage handed out belongs to the root and dies with it. closeStorage refuses it, since it
// has no parent.
int getStorageFromRoot(SsrwRootStorage* root, SsrwStorage** storage) {
  if (!root || !storage) return SSTG_ERROR_ILLEGAL_CALL;
  if (!root->rootStorage) return SSTG_ERROR_NO_SUCH_ENTRY;
  *storage = root->rootStorage.get();
  return SSTG_OK;
}

int structuredStorageGetSectorSize(SsrwRootStorage* root, std::uint32_t* size) {
  if (!root || !size) return SSTG_ERROR_ILLEGAL_CALL;
  *size = root->sectorSize;
  return SSTG_OK;
}

// The child takes over its parent's mode and is entered in the parent's list. A document created
// with STG_WRITE cannot open children, and a name that belongs to a stream gives
// SSTG_ERROR_NOT_A_STORAGE.
int openStorage(SsrwStorage* storage, const wchar_t* name, SsrwStorage** child) {
  if (!storage || !name || !*name || !child || (storage->mode != STG_READ && storage->mode != STG_RW)) return SSTG_ERROR_ILLEGAL_CALL;
  std::int32_t found = -1;
  if (int rc = ZaSsrw::findChild(*storage->root, storage->entry, name, found)) return rc;
  if (storage->root->toc[std::size_t(found)].type != ZaSsrw::kEntryStorage) return SSTG_ERROR_NOT_A_STORAGE;
  auto* s = new SsrwStorage{storage->root, found, storage, {}, {}, storage->mode};
  storage->childStorages.push_back(s);
  *child = s;
  return SSTG_OK;
}

int closeStorage(SsrwStorage** storage) {
  if (!storage || !*storage || !(*storage)->parent) return SSTG_ERROR_ILLEGAL_CALL;
  SsrwStorage* s = *storage;
  auto& list = s->parent->childStorages;
  // The storage leaves its parent's list before it is deleted, or the parent would keep a dangling
  // pointer.
  list.erase(std::remove(list.begin(), list.end(), s), list.end());
  int rc = ZaSsrw::closeStorageInternal(s);
  if (s->mode != STG_READ) ZaSsrw::touchEntry(*s->root, s->entry, false);
  delete s;
  *storage = nullptr;
  return rc;
}

int countChildren(SsrwStorage* storage, std::uint32_t* count) {
  if (!storage || !count) return SSTG_ERROR_ILLEGAL_CALL;
  *count = ZaSsrw::countTree(*storage->root, storage->root->toc[std::size_t(storage->entry)].child);
  return SSTG_OK;
}

int getChildrenInfo(SsrwStorage* storage, StgInfo** records, int* count) {
  if (!storage || !records || !count) return SSTG_ERROR_ILLEGAL_CALL;
  std::vector<std::int32_t> order;
  // The walk starts at the entry's child link, so the storage itself is not among the records.
  ZaSsrw::treeOrder(*storage->root, storage->root->toc[std::size_t(storage->entry)].child, order);
  *count = 0;
  // A storage without children succeeds with a count of 0 and leaves *records as it was.
  if (order.empty()) return SSTG_OK;
  if (int rc = ZaStructuredStorage_infoArray(*storage->root, order, records)) return rc;
  *count = int(order.size());
  return SSTG_OK;
}

// Gives an array of one record, to be released with freeInfo and a count of 1.
int getStorageInfo(SsrwStorage* storage, StgInfo** record) {
  if (!storage || !record) return SSTG_ERROR_ILLEGAL_CALL;
  return ZaStructuredStorage_infoArray(*storage->root, {storage->entry}, record);
}

// The count must be the one delivered with the array, because each name is freed separately. A
// null array is accepted, and the pointer is null afterwards.
int freeInfo(StgInfo** records, int count) {
  if (!records || count < 0) return SSTG_ERROR_ILLEGAL_CALL;
  if (*records) {
    for (int i = 0; i < count; ++i) std::free((*records)[i].name);
    std::free(*records);
  }
  *records = nullptr;
  return SSTG_OK;
}
