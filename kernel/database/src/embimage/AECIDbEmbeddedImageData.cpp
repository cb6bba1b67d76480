// The embedded image data object: its fields, the run-time class, the
// conversion of an image file into the stored tile and back, and the
// drawing's dictionary of data objects.
#include "database/embimage/AECIDbEmbeddedImageData.h"

#include <cmath>
#include <cstring>

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zadb_embimage {
namespace lit = ZaDbFileLiterals::EmbeddedImage;

// Packs four characters with the first in the lowest byte, so "TIFF" gives 0x46464954. The array
// reference takes only literals of exactly four characters plus the terminator.
std::uint32_t code4(const char (&text)[5]) {
  return std::uint32_t(std::uint8_t(text[0])) | std::uint32_t(std::uint8_t(text[1])) << 8 |
         std::uint32_t(std::uint8_t(text[2])) << 16 | std::uint32_t(std::uint8_t(text[3])) << 24;
}

// The present time in the packed form in which the object keeps and files all its times; stampOf
// turns it back into a ZaTimeStamp.
std::int64_t universalNow() {
  ZaTimeStamp now;
  now.getUniversalTime();
  return now.packedValue();
}

ZaTimeStamp stampOf(std::int64_t seconds) {
  ZaTimeStamp stamp;
  stamp.setPackedValue(seconds);
  return stamp;
}

// Copying through memcpy lets p have any alignment, which matters because the record blocks are
// plain byte arrays.
std::int32_t int32At(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void putInt32(std::uint8_t* p, std::int32_t v) { std::memcpy(p, &v, 4); }

// A double with an exponent of all zeros or all ones reads as 0.0.
double normalDouble(const std::uint8_t* p) {
  // Bits 52 to 62 hold the exponent and the mask drops the sign. 1.0 has exponent 1023 and passes
  // unchanged, while infinity and NaN have 2047 and subnormals have 0, so they come back as 0.0.
  std::uint64_t bits;
  std::memcpy(&bits, p, 8);
  const unsigned exponent = unsigned(bits >> 52) & 0x7FFu;
  if (exponent == 0 || exponent == 0x7FFu) return 0.0;
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

// Read with the low byte first, this is the byte sequence 49 49 2A 00, the header of a
// little-endian TIFF. A big-endian file, which begins with "MM", therefore fails the comparison in
// readDirectory.
constexpr std::uint32_t kTiffMagic = 0x002A4949u;
}  // namespace zadb_embimage

// ----- Value records -----

void AECISourceCorrelationInfo::read(const std::uint8_t* block) {
  // The block holds a 4-byte unit followed by six doubles without padding, at offsets 4, 12, 20,
  // 28, 36 and 44. Values that are not normal doubles are turned into 0.0 here, on reading; write
  // copies them out as they are.
  resolutionUnit = zadb_embimage::int32At(block);
  for (int i = 0; i < 6; ++i) correlationValues[i] = zadb_embimage::normalDouble(block + 4 + 8 * i);
}

void AECISourceCorrelationInfo::write(std::uint8_t* block) const {
  zadb_embimage::putInt32(block, resolutionUnit);
  std::memcpy(block + 4, correlationValues, sizeof correlationValues);
}

void AECIImageProperties::read(const std::uint8_t* block) {
  // The pointer table fixes the order of the five words in the 20-byte block. It must stay the
  // same as the list in write, or the fields change places between saving and loading.
  std::int32_t* words[] = {&width, &height, &word3, &word4, &word5};
  for (int i = 0; i < 5; ++i) *words[i] = zadb_embimage::int32At(block + 4 * i);
}

void AECIImageProperties::write(std::uint8_t* block) const {
  const std::int32_t words[] = {width, height, word3, word4, word5};
  for (int i = 0; i < 5; ++i) zadb_embimage::putInt32(block + 4 * i, words[i]);
}

// ----- Run-time class -----

ZA_DEFINE_RX_COMMON_MEMBERS(AECIDbEmbeddedImageData, ZaDbObject)
ZaRxObjectPtr AECIDbEmbeddedImageData::pseudoConstructor() {
  return ZaRxObjectPtr(new AECIDbEmbeddedImageData, kZaRxObjAttach);
}
void AECIDbEmbeddedImageData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace lit = ZaDbFileLiterals::EmbeddedImage;
  // A descriptor that is already set means the class is registered, so a second call throws before
  // anything is made.
  if (g_pAECIDbEmbeddedImageDataDesc) throw ZaError(eExtendedError);
  g_pAECIDbEmbeddedImageDataDesc =
      newZaRxClass(lit::kDataClassName, ZaDbObject::desc(), &pseudoConstructor, ZaDb::kDHL_1021,
                   ZaDb::MaintReleaseVer(1), 0x81, lit::kDataDxfName, lit::kAppName, appNameChangeFunc, 0x180);
}

// Both times start equal because the second copies the first instead of asking the clock again.
// Members are initialised in the order of their declaration, so m_dataCreatedTime has to stay
// declared before m_dataModifiedTime.
AECIDbEmbeddedImageData::AECIDbEmbeddedImageData()
    : m_dataCreatedTime(zadb_embimage::universalNow()), m_dataModifiedTime(m_dataCreatedTime) {}

// ----- Accessors -----

ZaTimeStamp AECIDbEmbeddedImageData::dataCreatedTime() const {
  assertReadEnabled();
  return zadb_embimage::stampOf(m_dataCreatedTime);
}
ZaTimeStamp AECIDbEmbeddedImageData::dataModifiedTime() const {
  assertReadEnabled();
  return zadb_embimage::stampOf(m_dataModifiedTime);
}
// Counts the whole buffer in bytes, including the 'z' that zadbReadEmbeddedTiffTile may have added
// behind the tile.
std::uint32_t AECIDbEmbeddedImageData::imageRawDataSize() const {
  assertReadEnabled();
  return std::uint32_t(m_imageRawData.size());
}
ZaString AECIDbEmbeddedImageData::originalFilePath() const {
  assertReadEnabled();
  return m_originalFilePath;
}
ZaString AECIDbEmbeddedImageData::originalFormat() const {
  assertReadEnabled();
  return m_originalFormat;
}
void AECIDbEmbeddedImageData::originalFileDetails(ZaTimeStamp& created, ZaTimeStamp& modified,
                                                  std::uint32_t& size) const {
  assertReadEnabled();
  created = zadb_embimage::stampOf(m_originalFileCreatedTime);
  modified = zadb_embimage::stampOf(m_originalFileModifiedTime);
  size = m_originalFileSize;
}
// Hands out a reference to the member, so a caller that keeps it sees later changes and must not
// outlive the object. The same holds for imageRawData and sourceCorrelation.
const AECIImageProperties& AECIDbEmbeddedImageData::imageProperties() const {
  assertReadEnabled();
  return m_imageProperties;
}
const ZaBinaryData& AECIDbEmbeddedImageData::imageRawData() const {
  assertReadEnabled();
  return m_imageRawData;
}
// The number of valid bits need not be a multiple of 8: an object read from a file takes whatever
// length its record had, and its last byte is then only partly used.
std::uint64_t AECIDbEmbeddedImageData::imageRawDataBits() const {
  assertReadEnabled();
  return m_imageRawDataBits;
}
const AECISourceCorrelationInfo& AECIDbEmbeddedImageData::sourceCorrelation() const {
  assertReadEnabled();
  return m_sourceCorrelation;
}

// This setter and the ones below it leave m_dataModifiedTime alone; setRasterImage is the method
// that stamps it.
void AECIDbEmbeddedImageData::setOriginalFilePath(const ZaString& path) {
  assertWriteEnabled();
  m_originalFilePath = path;
}
void AECIDbEmbeddedImageData::setOriginalFormat(const ZaString& format) {
  assertWriteEnabled();
  m_originalFormat = format;
}
void AECIDbEmbeddedImageData::setOriginalFileDetails(const ZaTimeStamp& created, const ZaTimeStamp& modified,
                                                     std::uint32_t size) {
  assertWriteEnabled();
  m_originalFileCreatedTime = created.packedValue();
  m_originalFileModifiedTime = modified.packedValue();
  m_originalFileSize = size;
}
void AECIDbEmbeddedImageData::setSourceCorrelation(const AECISourceCorrelationInfo& info) {
  assertWriteEnabled();
  m_sourceCorrelation = info;
}
// Takes bytes that are already in the stored form, without converting them or checking them
// against the properties. Every bit counts as valid, so 10 bytes give 80 bits.
void AECIDbEmbeddedImageData::setImageRawData(const ZaBinaryData& bytes, const AECIImageProperties& properties) {
  assertWriteEnabled();
  m_imageRawData = bytes;
  m_imageRawDataBits = std::uint64_t(bytes.size()) * 8;
  m_imageProperties = properties;
}

// ----- The stored tile -----

namespace zadb_embimage {
// Reads a little-endian number of at most four bytes, the size of the buffer. Bytes not asked for
// stay zero, so a 2-byte read yields a plain 16-bit value.
std::uint32_t readUInt(ZaStreamBuf& s, int bytes) {
  std::uint8_t b[4] = {0, 0, 0, 0};
  s.getBytes(b, std::uint32_t(bytes));
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

// The zeros stand for tags that the directory lacks; zadbReadEmbeddedTiffTile refuses an offset or
// count that is still 0.
struct TileTags {
  std::uint32_t width = 0, height = 0, tileWidth = 0, tileLength = 0, offset = 0, count = 0;
};

// Values of the tags that place the tile; the others are skipped. Every
// read is checked against the file's length first.
TileTags readDirectory(ZaStreamBuf& s, std::uint64_t length) {
  // Eight bytes are the magic number and the directory offset. The length is tested first, so a
  // shorter stream is refused without being read.
  if (length < 8 || readUInt(s, 4) != kTiffMagic) throw ZaError(eNotApplicable);
  const std::uint32_t directory = readUInt(s, 4);
  // The sum is made in 64 bits because a directory offset near 0xFFFFFFFF would wrap in 32 and
  // pass the test.
  if (std::uint64_t(directory) + 2 > length) throw ZaError(eNotApplicable);
  s.seek(directory, ZaDb::kSeekFromStart);
  const std::uint32_t entries = readUInt(s, 2);
  // The directory takes 2 bytes for the count and 12 for each entry. With 16 entries at offset
  // 1000 the file must be at least 1194 bytes long.
  if (std::uint64_t(directory) + 2 + 12ull * entries > length) throw ZaError(eNotApplicable);
  TileTags tags;
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint32_t tag = readUInt(s, 2);
    // The type and the value count are read only to get past them. The value is taken as one
    // 32-bit number, which also suits a zero-padded 16-bit value, since its bytes come first in
    // the field.
    readUInt(s, 2), readUInt(s, 4);
    const std::uint32_t value = readUInt(s, 4);
    std::uint32_t* slot = tag == 256 ? &tags.width : tag == 257 ? &tags.height : tag == 322 ? &tags.tileWidth
                        : tag == 323 ? &tags.tileLength : tag == 324 ? &tags.offset : tag == 325 ? &tags.count
                                                                                               : nullptr;
    // When a tag is repeated, the last entry wins.
    if (slot) *slot = value;
  }
  return tags;
}
}  // namespace zadb_embimage

// Takes the picture out of a TIFF file whose single tile covers the whole image and throws
// eNotApplicable for other layouts. It rewinds first, because a stream that has just been written
// stands at its end.
ZaEmbeddedTiffTile zadbReadEmbeddedTiffTile(ZaStreamBuf& stream) {
  using namespace zadb_embimage;
  const std::uint64_t length = stream.length();
  stream.seek(0, ZaDb::kSeekFromStart);
  const TileTags tags = readDirectory(stream, length);
  // Tile and image must have equal sides, and the tile must lie inside the file, again summed in
  // 64 bits. The largest count is refused because one is added to it for the buffer below.
  if (tags.tileWidth != tags.width || tags.tileLength != tags.height || tags.offset == 0 || tags.count == 0 ||
      std::uint64_t(tags.offset) + tags.count > length || tags.count == 0xFFFFFFFFu)
    throw ZaError(eNotApplicable);
  ZaEmbeddedTiffTile tile;
  tile.properties.width = std::int32_t(tags.width);
  tile.properties.height = std::int32_t(tags.height);
  // The extra byte is room for the closing 'z' set below.
  tile.bytes.resize(ZaBinaryData::size_type(tags.count) + 1);
  stream.seek(tags.offset, ZaDb::kSeekFromStart);
  stream.getBytes(tile.bytes.asArrayPtr(), tags.count);
  // The kept bytes end in 'z' either way: a tile that already ends so loses the spare byte,
  // another gets the letter in it. A 100-byte tile thus gives 100 or 101 bytes. The index is valid
  // because a count of 0 was refused above.
  if (tile.bytes[tags.count - 1] == 'z') tile.bytes.resize(tags.count);
  else tile.bytes[tags.count] = 'z';
  return tile;
}

// Expresses 1 / pixelSize as a fraction for the TIFF resolution fields, ignoring the sign. A size
// of 0.5 gives 268435456 / 134217728, which is 2.
void zadbEmbeddedResolution(double pixelSize, std::uint32_t& numerator, std::uint32_t& denominator) {
  numerator = 0, denominator = 1;
  double r = std::fabs(1.0 / pixelSize);
  // The negated comparison also catches NaN. A zero, infinite or NaN pixel size therefore leaves
  // the fraction at 0/1.
  if (!(r > 0.0) || std::isinf(r)) return;
  // Multiplying by 8 only changes the binary exponent, so the scaling itself loses nothing and
  // only the rounding below does. The denominator goes up to 2^30 at most, which fits 32 bits.
  std::uint64_t d = 1;
  while (r < 268435456.0 && d <= 0x0FFFFFFFu) r *= 8.0, d *= 8;
  numerator = std::uint32_t(std::uint64_t(r + 0.5));
  denominator = std::uint32_t(d);
}

// Has the raster services convert the image to TIFF and keeps only the tile and its size. The
// original path, format, file details and source correlation are not touched; they have setters of
// their own.
void AECIDbEmbeddedImageData::setRasterImage(const ZaSmartPtr<ZaStreamBuf>& image) {
  using zadb_embimage::code4;
  assertWriteEnabled();
  // The module pointer is held to the end of the function because services points into the same
  // object.
  ZaRxModulePtr module = zarxSafeLoadApp(ZaDbFileLiterals::kRasterServicesModuleName);
  auto* services = dynamic_cast<ZaRxRasterServices*>(module.get());
  if (!services) throw ZaError_NotThatKindOfClass(module.isNull() ? nullptr : module->isA(), ZaRxRasterServices::desc());
  if (image.isNull()) throw ZaError(eNotApplicable);
  ZaSmartPtr<ZaMemoryStream> tiff = ZaMemoryStream::createNew(2048);
  ZaRxRasterServices::Flags flags;
  flags.append(code4("TCMP")), flags.append(code4("EMBD")), flags.append(0);
  if (!services->convertRasterImage(image.get(), tiff.get(), code4("TIFF"), nullptr, &flags))
    throw ZaError(eNotApplicable);
  ZaEmbeddedTiffTile tile = zadbReadEmbeddedTiffTile(*tiff);
  // The fields change only from here on, after conversion and parsing have succeeded, so a throw
  // above leaves the earlier picture in place.
  m_imageRawData = std::move(tile.bytes);
  m_imageRawDataBits = std::uint64_t(m_imageRawData.size()) * 8;
  m_imageProperties = tile.properties;
  m_dataModifiedTime = zadb_embimage::universalNow();
}

namespace zadb_embimage {
// Writes the low bytes of v in little-endian order, the counterpart of readUInt.
void putUInt(ZaStreamBuf& s, std::uint32_t v, int bytes) {
  const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
  s.putBytes(b, std::uint32_t(bytes));
}
// One 12-byte directory entry with a value count of 1. A 16-bit value can be written as 32 bits
// because its two bytes still come first in the value field.
void putEntry(ZaStreamBuf& s, std::uint32_t tag, std::uint32_t type, std::uint32_t value) {
  putUInt(s, tag, 2), putUInt(s, type, 2), putUInt(s, 1, 4), putUInt(s, value, 4);
}

// The TIFF file of a single-tile CCITT Group 4 picture of `c` bytes.
void writeTiff(ZaStreamBuf& s, const ZaBinaryData& raw, const AECIImageProperties& p,
               const AECISourceCorrelationInfo& source) {
  // The tile follows the 8-byte header directly, and the directory follows the tile at c + 8. That
  // is why the tile offset, tag 324, is a constant 8.
  const std::uint32_t c = std::uint32_t(raw.size());
  const std::uint32_t w = std::uint32_t(p.width), h = std::uint32_t(p.height);
  putUInt(s, kTiffMagic, 4), putUInt(s, c + 8, 4);
  s.putBytes(raw.asArrayPtr(), c);
  putUInt(s, 16, 2);
  // The directory takes 2 + 16 * 12 + 4 = 198 bytes from c + 8, which puts the two resolution
  // fractions at c + 206 and c + 214. For c = 1000 they lie at 1206 and 1214. Another entry would
  // move both by 12 and change the count written above; TIFF also wants the tags in ascending
  // order.
  const std::uint32_t entries[16][3] = {
      {256, 3, w}, {257, 3, h}, {258, 3, 1}, {259, 3, 4}, {262, 3, 0}, {277, 3, 1},
      {278, 3, h}, {282, 5, c + 206}, {283, 5, c + 214}, {284, 3, 1},
      {296, 3, std::uint32_t(source.resolutionUnit)}, {322, 3, w}, {323, 3, h}, {324, 4, 8}, {325, 4, c},
      {339, 3, 1}};
  for (const auto& e : entries) putEntry(s, e[0], e[1], e[2]);
  // A next-directory offset of 0 ends the chain. Its four bytes are part of the 198 that the
  // resolution offsets rely on.
  putUInt(s, 0, 4);
  std::uint32_t numerator = 0, denominator = 1;
  // One correlation value serves as the pixel size of both axes, so the same fraction is written
  // twice.
  zadbEmbeddedResolution(source.correlationValues[2], numerator, denominator);
  for (int i = 0; i < 2; ++i) putUInt(s, numerator, 4), putUInt(s, denominator, 4);
}
}  // namespace zadb_embimage

// Rebuilds a complete TIFF file around the stored tile. The result is null both when there is no
// picture and when writing it throws a ZaError, so callers can't tell the two apart.
ZaSmartPtr<ZaStreamBuf> AECIDbEmbeddedImageData::getRasterImage() const {
  assertReadEnabled();
  if (m_imageRawData.isEmpty()) return {};
  try {
    ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(2048);
    zadb_embimage::writeTiff(*out, m_imageRawData, m_imageProperties, m_sourceCorrelation);
    // Writing leaves the stream at its end; the caller gets it positioned at the start.
    out->seek(0, ZaDb::kSeekFromStart);
    return ZaSmartPtr<ZaStreamBuf>(out.get());
  } catch (const ZaError&) {
    return {};
  }
}

// ----- The drawing's dictionary -----

ZaDbObjectId AECIDbEmbeddedImageData::imageDataDictionary(ZaDbDatabase* db, bool create) {
  namespace lit = ZaDbFileLiterals::EmbeddedImage;
  if (!db) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbObject> nodObject = db->getNamedObjectsDictionaryId().safeOpenObject();
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(nodObject.get());
  if (nod.isNull()) throw ZaError_NotThatKindOfClass(nodObject->isA(), ZaDbDictionary::desc());
  const ZaDbObjectId found = nod->getAt(lit::kDataDictKey);
  // Without create the caller gets whatever the lookup found, which may be null or erased. With
  // create a live entry is used again, and a null or erased one is replaced by a new dictionary.
  if (!create || (!found.isNull() && !found.isErased())) return found;
  ZaRxClass* dictClass = ZaDbDictionary::desc();
  if (!dictClass) throw ZaError(ZaString(L"ZaDbZaDbDictionaryis not loaded"));
  ZaRxObjectPtr made = dictClass->create();
  ZaSmartPtr<ZaDbObject> dict = ZaDbObject::cast(made.get());
  if (dict.isNull()) throw ZaError_NotThatKindOfClass(made.isNull() ? nullptr : made->isA(), ZaDbObject::desc());
  // Only the path that adds an entry opens the named objects dictionary for writing; a plain
  // lookup returns above.
  nod->upgradeOpen();
  // The new dictionary joins the database, owned by the named objects dictionary, before setAt
  // enters it under its key.
  db->addZaDbObject(dict.get(), nod->objectId());
  return nod->setAt(lit::kDataDictKey, dict.get());
}
