// The process-wide code-page table behind the character mapper: one mapper
// per code-page id with its single-byte table and double-byte pairs.
#pragma once

#include <atomic>
#include <cstdint>

#include "ZaArray.h"
#include "ZaCodePageId.h"
#include "ZaMutex.h"
#include "ZaResult.h"
#include "ZaString.h"

class ZaCodepageStream;
struct ZaBuiltInBigFont;
struct ZaUserBigFontMap;

// One inclusive range of lead bytes.
struct ZaLeaderBytes {
  std::uint8_t firstByte;
  std::uint8_t lastByte;
};

// One double-byte mapping in 32 bits: the character in the low half, the
// code (lead*256+trail) in the high half.
struct ZaCpUnicodePair {
  std::uint16_t unicode;
  std::uint16_t code;
};

// Orders pairs by code.
bool mycomp(const ZaCpUnicodePair& a, const ZaCpUnicodePair& b);

// One code page: names, tables and the load state of its double-byte pairs.
//
// Readers check `isLoaded` (acquire) and then read `pairs` without a lock;
// `verifyLoaded` fills `pairs` completely before publishing `loaded`.
class ZaCodepageMapper {
 public:
  ZaMutex mutex;  // guards loading
  std::uint32_t fileOffset = 0;  // block offset in the data file, 0 = none
  const std::uint16_t* singleByteTable = nullptr;  // bytes 0x80-0xFF, not owned
  ZaArray<ZaLeaderBytes, ZaMemoryAllocator<ZaLeaderBytes>> leadBytes;
  ZaArray<ZaCpUnicodePair, ZaMemoryAllocator<ZaCpUnicodePair>> pairs;  // ascending code
  ZaCodePageId id = CP_UNDEFINED;
  ZaString description;
  std::uint32_t ansiCodePage = 0;
  std::atomic<bool> loaded{true};

  bool isLoaded() const { return loaded.load(std::memory_order_acquire); }
  // Reads this code page's pairs from `stream` unless already loaded.
  // eCodepageNotFound when there is no block or no stream;
  // eIncorrectInitFileVersion when the block's codes are not ascending.
  // Throws ZaError(eEndOfFile) when the block does not fit in the file.
  // On any failure `loaded` stays false and `pairs` is left untouched.
  ZaResult verifyLoaded(ZaCodepageStream* stream);
};

// The table of all 46 mappers, indexed by id (the one instance is
// `g_TheCodePages`). Built at static initialisation, released at runtime
// shut-down and rebuilt by `init`.
class ZaCodepages {
 public:
  const ZaBuiltInBigFont* builtInBigFonts = nullptr;  // big fonts come with the text routines
  ZaArray<ZaUserBigFontMap>* userBigFonts = nullptr;  // big fonts come with the text routines
  ZaCodepageMapper* mappers[CP_CNT] = {};
  ZaMutex mutex;  // guards `mappers` and the offset table

  ZaCodepages();
  ~ZaCodepages();
  ZaCodepages(const ZaCodepages&) = delete;
  ZaCodepages& operator=(const ZaCodepages&) = delete;

  // The entry of an id; entry 0 for ids outside 0..45. Null while released.
  ZaCodepageMapper* findMapperByZevuCp(ZaCodePageId id);
  // The first of entries 44 down to 1 with this Windows number, or null.
  ZaCodepageMapper* findMapperByAnsiCp(unsigned int ansiCodePage);
  // The first of entries 45 down to 1 with this name (any case), else entry 0.
  ZaCodepageMapper* findMapperByDesc(const ZaString& name);
  // Reads the 38 block offsets that follow the header. Returns
  // eIncorrectInitFileVersion (and clears every offset) when one lies
  // outside the file. Throws ZaError(eEndOfFile) when the table is cut
  // short; the offsets read before stay stored.
  ZaResult init(ZaCodepageStream& stream);
  // Builds the mappers if the table was released.
  void init();
  void initCodepages();
  // Frees every mapper and leaves the slots empty.
  void release();
  void releaseCodepages();
};

extern ZaCodepages& g_TheCodePages;
ZaCodepages& theCodePages();
