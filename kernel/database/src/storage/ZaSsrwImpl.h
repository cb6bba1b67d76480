// The records behind the structured-storage handles: the open document with
// its header, allocation tables and directory, and the storage and stream
// handles with the chain block that handles of one stream share.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "database/storage/ZaStructuredStorage.h"

namespace ZaSsrw {
constexpr std::uint32_t kFreeSect = 0xFFFFFFFFu, kEndOfChain = 0xFFFFFFFEu, kFatSect = 0xFFFFFFFDu, kDifSect = 0xFFFFFFFCu;
constexpr std::uint32_t kMaxRegSect = 0xFFFFFFFAu;
constexpr std::uint32_t kMiniSize = 64, kEntrySize = 128, kMaxName = 31;

/// The header fields the reader uses.
struct Header {
  std::uint16_t majorVersion = 3, sectorShift = 9, miniShift = 6;
  std::uint32_t dirSectors = 0, fatSectors = 0, firstDirSector = kEndOfChain, miniCutoff = 4096;
  std::uint32_t firstMiniFatSector = kEndOfChain, miniFatSectors = 0, firstDifatSector = kEndOfChain, difatSectors = 0;
  std::uint32_t difat[109] = {};
};

/// The FAT or the mini FAT in memory.
struct AllocTable {
  std::vector<std::uint32_t> entries;
  std::uint32_t length = 0;
  std::vector<std::uint32_t> freeList;  // ascending
};

/// One directory entry in memory.
struct DirEntry {
  std::wstring name;
  std::uint16_t nameLength = 0;
  std::uint8_t type = 0, colour = 0;
  std::int32_t left = -1, right = -1, child = -1, parent = -1, index = -1;
  std::uint8_t classId[16] = {};
  std::uint32_t stateBits = 0, startSector = kEndOfChain;
  std::uint64_t creationTime = 0, modificationTime = 0, size = 0;
  bool valid = true, visiting = false;
  std::shared_ptr<struct ChainBlock> block;  // while the stream is open
};

/// The chain of one open stream, shared by every handle of its entry.
struct ChainBlock {
  std::uint64_t size = 0;
  std::vector<std::uint32_t> chain;
  bool chainLoaded = false, mini = false;
};

/// One property of a document property set, decoded.
struct PropValue {
  std::uint32_t type = 0;
  std::int64_t number = 0;  // integers, booleans and FILETIME values
  std::string narrow;
  std::wstring wide;
};

/// A property set of the document in memory: read at its first use, written
/// at the write-out when it was changed.
struct PropSet {
  bool inUse = false, changed = false;
  std::vector<std::pair<std::uint32_t, PropValue>> props;  // in the order read or set
};

enum : int { kEntryUnused = 0, kEntryStorage = 1, kEntryStream = 2, kEntryRoot = 5 };
}  // namespace ZaSsrw

struct SsrwStorage {
  SsrwRootStorage* root = nullptr;
  std::int32_t entry = 0;
  SsrwStorage* parent = nullptr;
  std::vector<SsrwStorage*> childStorages;
  std::vector<SsrwStream*> childStreams;
  std::uint32_t mode = 0;
};

struct SsrwStream {
  SsrwRootStorage* root = nullptr;
  SsrwStorage* parent = nullptr;
  std::int32_t entry = 0;
  std::uint64_t position = 0;
  std::uint32_t mode = 0;
  std::shared_ptr<ZaSsrw::ChainBlock> block;
  std::unique_ptr<SsrwStream> miniStream;  // over the root entry, for a mini stream
  std::vector<std::uint8_t> buffer;  // the sector being written, modes 1 and 2
  std::int64_t bufferedIndex = -1;  // its position in the chain, -1 for none
};

struct SsrwRootStorage {
  SsrwInputSource* source = nullptr;
  bool ownsSource = true;
  ZaSsrw::Header header;
  std::uint32_t sectorSize = 512;
  std::uint64_t sourceLength = 0;
  std::unique_ptr<SsrwStorage> rootStorage;
  std::uint32_t mode = 0;
  std::vector<std::uint32_t> dirChain;
  std::vector<std::uint8_t> sectorBuffer;
  std::int64_t cachedSector = -1;
  int status = SSTG_OK;
  ZaSsrw::AllocTable fat, miniFat;
  std::vector<ZaSsrw::DirEntry> toc;
  ZaSsrw::DirEntry nil;  // index -1: the black leaf of every child tree
  std::vector<std::int32_t> freeEntries;  // a stack of unused entry indexes
  bool dirty = false;
  // The sectors the tables and the directory held at open: free for reuse
  // once the document is changed, since the write-out lays them out afresh.
  std::vector<std::uint32_t> fatSectors, miniFatSectors, difatSectors;
  std::shared_ptr<ZaSsrw::ChainBlock> miniContainer;  // entry 0's chain while mini sectors are written
  ZaSsrw::PropSet propSets[2];  // SummaryInformation, DocumentSummaryInformation
};

namespace ZaSsrw {
// Sectors and tables (ZaSsrwSectors.cpp).
int readHeader(SsrwRootStorage& root);
int rootStorageReadSector(SsrwRootStorage& root, std::uint32_t sector, const std::uint8_t** bytes);
int fatReadFat(SsrwRootStorage& root, AllocTable& table, const std::vector<std::uint32_t>& sectors, std::uint32_t unit);
int collectFatSectors(SsrwRootStorage& root, std::vector<std::uint32_t>& sectors);
int countChain(const AllocTable& table, std::uint32_t start, std::uint32_t& count);
int fatGetChain(const AllocTable& table, std::uint32_t start, std::int64_t count, std::vector<std::uint32_t>& chain);

// Directory (ZaSsrwDirectory.cpp).
int readDirectory(SsrwRootStorage& root);
int compareNames(const std::wstring& a, const std::wstring& b);
int findChild(const SsrwRootStorage& root, std::int32_t storage, const wchar_t* name, std::int32_t& found);
std::uint32_t countTree(const SsrwRootStorage& root, std::int32_t top);
// Adding, dropping and linking entries (ZaSsrwDirectoryTree.cpp).
std::int32_t tocAddEntry(SsrwRootStorage& root);
int directoryInitEntry(DirEntry& entry, const wchar_t* name, std::uint8_t type);
int tocInvalidateEntry(SsrwRootStorage& root, std::int32_t index);
int directoryInsertChild(SsrwRootStorage& root, std::int32_t storage, std::int32_t entry);
void directoryRemoveEntry(SsrwRootStorage& root, std::int32_t storage, std::int32_t entry);
void tocRemoveEntry(SsrwRootStorage& root, std::int32_t storage, std::int32_t entry);
void treeOrder(const SsrwRootStorage& root, std::int32_t top, std::vector<std::int32_t>& out);

// Writing sectors, linking chains and the write-out (ZaSsrwWrite.cpp).
int rewriteSector(SsrwRootStorage& root, std::uint32_t sector, const std::uint8_t* bytes);
int writeSector(SsrwRootStorage& root, const std::uint8_t* bytes, bool waiveLimit, std::uint32_t& sector);
int writeAt(SsrwRootStorage& root, std::uint64_t offset, const std::uint8_t* bytes, std::size_t n);
std::uint32_t allocateEntry(AllocTable& table);
void fatSetEntry(AllocTable& table, std::uint32_t index, std::uint32_t value);
void fatUpdate(AllocTable& table, std::uint32_t index, std::uint32_t value);
void freeSectors(AllocTable& table, const std::vector<std::uint32_t>& sectors);
int rootStorageWriteMiniSector(SsrwRootStorage& root, const std::uint8_t* bytes, std::uint32_t& mini);
void rootStorageSetDirty(SsrwRootStorage& root);
int rootStorageFinalWrite(SsrwRootStorage& root);
// Document properties (ZaSsrwProperties.cpp).
int writeDocumentProperties(SsrwRootStorage& root);
int writeHeader(SsrwRootStorage& root);
int tocWrite(SsrwRootStorage& root);
int directoryNormalize(SsrwRootStorage& root);
void writeDirEntry(const DirEntry& e, std::uint8_t* b);

// Streams (ZaSsrwStream.cpp, ZaSsrwStreamWrite.cpp).
int streamConstruct(SsrwRootStorage& root, SsrwStorage* parent, std::int32_t entry, std::uint32_t mode, std::unique_ptr<SsrwStream>& out);
int closeStorageInternal(SsrwStorage* storage);
int streamFlushToDisk(SsrwStream& stream);
void touchEntry(SsrwRootStorage& root, std::int32_t entry, bool created);
int finishStream(SsrwStream& stream);
int streamUpgradeMiniToRegular(SsrwStream& stream);
int destroyEntry(SsrwRootStorage& root, std::int32_t storage, std::int32_t entry);
}  // namespace ZaSsrw
