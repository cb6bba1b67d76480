// The process-wide code-page table behind the character mapper: one mapper
// per code-page id with its single-byte table and double-byte pairs.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaCodePageId.h"
#include "runtime/base/ZaMutex.h"
#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaString.h"

class ZaCodepageStream;

// One row of the built-in big-font table: a file name and its big-font
// index (1 = 932, 2 = 950, 3 = 949, 4 = 1361, 5 = 936).
struct ZaBuiltInBigFont {
  const wchar_t* fileName;
  std::int32_t index;
};

// One big font registered at run time.
struct ZaUserBigFontMap {
  ZaString fileName;
  std::int32_t index;
};

// The ten built-in big fonts, searched in this order.
extern const ZaBuiltInBigFont zevuBigFontMap[10];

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
  const ZaBuiltInBigFont* builtInBigFonts = nullptr;  // zevuBigFontMap while built
  ZaArray<ZaUserBigFontMap>* userBigFonts = nullptr;  // run-time big fonts while built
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
  // The big-font index of a normalised file name (any case): the run-time
  // list first, then the built-in table; -1 when neither has it.
  int findCodepageByBigfont(const ZaString& name) const;
  // Registers a normalised name with an index 1..5: eNotApplicable when the
  // name is already known, eNotInitializedYet while the table is released.
  ZaResult addBigFont(const ZaString& name, int index);
  // Frees every mapper and the run-time big fonts, leaving the slots empty.
  void release();
  void releaseCodepages();
};

extern ZaCodepages& g_TheCodePages;
ZaCodepages& theCodePages();
