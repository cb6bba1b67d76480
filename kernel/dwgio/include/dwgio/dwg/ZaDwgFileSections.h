// The fixed-layout parts of R13 to R2000 drawing files: the file header with
// its section locators, the check sum, the modular numbers of the object
// map and object records, the object map and the classes section.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "runtime/text/ZaString.h"
#include "database/database/ZaThumbnailImage.h"

class ZaByteReader;
class ZaDwgStream;

/// The CRC-16 of drawing files: reflected polynomial 0xA001, table driven,
/// no final XOR. A stored check sum fed through after its data leaves 0.
class ZaDwgCrc16 {
 public:
  static const std::array<std::uint16_t, 256> m_crcTable;
  static std::uint16_t update(std::uint16_t crc, const std::uint8_t* data, std::size_t size);
};

/// Position and size of one section, from its locator record.
struct ZaDwgSectionLocator {
  std::uint32_t seeker = 0;
  std::uint32_t size = 0;
};

/// The section directory of a file: locator records 0 to 5 (header
/// variables, classes, object map, object free space, template, aux
/// header) and the preview image seeker.
struct ZaDwgFileSectionsInfo {
  enum Record { kHeader = 0, kClasses = 1, kObjectMap = 2, kFreeSpace = 3, kTemplate = 4, kAuxHeader = 5 };
  static constexpr int kRecords = 6;
  ZaDwgSectionLocator sections[kRecords];
  std::uint32_t imageSeeker = 0;
};

/// The file header as read.
struct ZaDwgFileHeader {
  char version[7] = {};
  std::uint8_t maintRelease = 0;
  std::uint8_t savedByVersion = 0;
  std::uint8_t savedByMaint = 0;
  std::int16_t codePage = 0;
  ZaDwgFileSectionsInfo sections;
};

/// The sixteen-byte section sentinels; each end sentinel is the complement
/// of its start sentinel.
struct ZaDwgSentinels {
  static const std::uint8_t kHeaderStart[16];
  static const std::uint8_t kClassesStart[16];
  static const std::uint8_t kPreviewStart[16];
  static const std::uint8_t kSecondHeaderStart[16];
  static const std::uint8_t kFileHeaderEnd[16];
};

/// The XOR applied to the file header check sum for `records` locators.
std::uint16_t zadwgFileHeaderCrcMask(std::uint32_t records);

/// Reads the file header from the start of `in`. Throws
/// ZaError(eDwgCRCError) for a wrong check sum when `checkCrc`, and
/// ZaError(eDwgNeedsRecovery) when it is cut short or the record count is
/// out of range.
ZaDwgFileHeader zadwgReadFileHeader(ZaByteReader in, bool checkCrc);

/// Unsigned modular char: 7 bits a byte, least significant first, at most
/// 10 bytes. Signed: the last byte's bit 6 is the sign, at most 6 bytes.
/// Both throw ZaError(eDwgNeedsRecovery) when too long or cut short.
std::uint64_t zadwgReadModularChar(ZaByteReader& in);
std::int32_t zadwgReadSignedModularChar(ZaByteReader& in);
/// Modular short: 15 bits a little-endian word, at most two words.
std::uint32_t zadwgReadModularShort(ZaByteReader& in);

/// The object map: handle to file offset, in file order of the handles.
using ZaDwgObjectMap = std::map<std::uint64_t, std::uint32_t>;

/// Reads the object map chunks at `locator`. A chunk past the section's
/// end, a negative offset or more entries than bytes throw
/// ZaError(eDwgNeedsRecovery); with `checkCrc` a chunk check sum that
/// differs throws ZaError(eDwgCRCError).
ZaDwgObjectMap zadwgReadObjectMap(const ZaByteReader& file, const ZaDwgSectionLocator& locator, bool checkCrc);
/// The same into `map`, which keeps the entries of the chunks read before
/// a failure.
void zadwgReadObjectMapInto(const ZaByteReader& file, const ZaDwgSectionLocator& locator, bool checkCrc,
                            ZaDwgObjectMap& map);

/// One record of the classes section.
struct ZaDwgClassRecord {
  std::int16_t number = 0;
  std::int16_t proxyFlags = 0;
  ZaString appName;
  ZaString className;
  ZaString dxfName;
  bool wasZombie = false;
  std::int16_t itemClassId = 0;
  /// Kept by files of R2004 and later: objects of the class (a proxy
  /// class's count, 1 for others), the class's version and maintenance
  /// release.
  std::int32_t numObjects = 1;
  std::int32_t classVersion = 0;
  std::int32_t maintVersion = 0;
  bool isEntity() const { return itemClassId == 0x1F2; }
};

/// Reads the bit-coded part of a sentinel-framed section (size, data,
/// check sum) at `locator`. With `checkCrc` the data's check sum must
/// match (ZaError(eDwgCRCError)); a size beyond the file throws
/// ZaError(eInvalidInput).
/// `wideSize`: the size is followed by a 32-bit high part (2010 and 2013
/// files of a later maintenance release, 2018 files), which must be 0.
std::vector<std::uint8_t> zadwgReadFramedSection(const ZaByteReader& file, const ZaDwgSectionLocator& locator,
                                                 bool checkCrc, bool wideSize = false);

/// Decodes the class records of a classes section's data, up to its last
/// byte or the record of class number 32767.
std::vector<ZaDwgClassRecord> zadwgReadClasses(const std::vector<std::uint8_t>& data);
/// The same for R2004 and later files: the highest class number (32-bit)
/// and a bool first, each record followed by its object count, class
/// version, maintenance release and two reserved longs; records are read
/// from `in` until the record of the highest number or bit `endBits`.
std::vector<ZaDwgClassRecord> zadwgReadClassesR18(ZaDwgStream& in, std::int64_t endBits);

/// Reads the preview image at `seeker` (its start sentinel). A directory of
/// 0 or more than 3 entries gives an empty image; an unknown entry code
/// stops before any image bytes; a part that does not lie inside the file
/// stays empty. No check sum.
ZaThumbnailImage zadwgReadPreview(const ZaByteReader& file, std::uint32_t seeker);
/// The preview image of a paged file's preview section `section`: its
/// positions are file offsets of the section's data, whose base is found
/// from the first image, which follows the directory. An image outside
/// the section stays empty.
ZaThumbnailImage zadwgReadPagedPreview(const std::vector<std::uint8_t>& section);
