// Embedded images: the value records of the image data, the TIFF file made
// from a stored tile and the tile taken from a TIFF file (also damaged
// ones), the resolution rationals, the DWG records of the data object, the
// embedded image and its definition, and inside a drawing the module, the
// data dictionary and the definition's search for its data.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/embimage/AECIDbEmbeddedImageData.h"
#include "database/embimage/AECIDbEmbeddedRasterImage.h"
#include "database/embimage/KV_IbModule.h"
#include "database/filing/ZaDbIOModule.h"
#include "database/images/ISMModule.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaEmbeddedImageTest {
namespace lit = ZaDbFileLiterals::EmbeddedImage;

/// The test filer with a file filer's position in bits, so that the data
/// object finds the bits left at the end of its record.
class BitPositionFilerBase : public TestDwgFilerBase {
 public:
  // Offsets come in bits for a file filer and in bytes for the other types, while pos counts bytes
  // in both cases. Seeking to 16 from the start gives pos 2 in a file filer and 16 in a copy
  // filer. The division drops a remainder below eight bits, so positions stay on whole bytes.
  void seek(std::int64_t offset, ZaDb::FilerSeekType from) override {
    const std::int64_t scale = type == ZaDb::kFileFiler ? 8 : 1;
    const std::int64_t origin = from == ZaDb::kSeekFromEnd       ? std::int64_t(bytes.size())
                                : from == ZaDb::kSeekFromCurrent ? std::int64_t(pos)
                                                                 : 0;
    pos = std::size_t(origin + offset / scale);
  }
  // The counterpart of seek: pos 3 is told as 24 by a file filer and as 3 otherwise, so a told
  // position can be handed back to seek from the start.
  std::int64_t tell() const override { return std::int64_t(pos) * (type == ZaDb::kFileFiler ? 8 : 1); }
};
using BitPositionFiler = ZaStaticRxObject<BitPositionFilerBase>;

// Copied with memcpy because the offset need not be aligned. The value comes out in the host's
// byte order, so the expected numbers in these tests hold on a little-endian machine. The caller
// keeps at + 4 within the vector.
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
std::uint16_t u16At(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

// Reads the whole stream from its start wherever it stood, which moves its position; a test that
// looks at tell() must do so before this call. An empty stream gives an empty vector without a
// read.
std::vector<std::uint8_t> bytesOf(ZaStreamBuf& s) {
  std::vector<std::uint8_t> out(std::size_t(s.length()));
  s.seek(0, ZaDb::kSeekFromStart);
  if (!out.empty()) s.getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

ZaBinaryData binaryOf(std::initializer_list<std::uint8_t> list) {
  ZaBinaryData out;
  for (std::uint8_t b : list) out.append(b);
  return out;
}

// The runtime comes first and base classes stand before the classes derived from them, as a class
// names its parent when it is registered. Destruction undoes this in reverse order, so objects
// made in a test must be gone before this object is.
struct Classes {
  ScopedRxRuntime rt;
  ScopedRxClass<ZaDbImage> image;
  ScopedRxClass<ZaDbRasterImage> rasterImage;
  ScopedRxClass<ZaDbRasterImageDef> def;
  ScopedRxClass<AECIDbEmbeddedRasterImage> embeddedImage;
  ScopedRxClass<AECIDbEmbeddedRasterImageDef> embeddedDef;
  ScopedRxClass<AECIDbEmbeddedImageData> data;
};

// Writing copies the doubles bit for bit, while reading turns infinity, NaN and the subnormal
// 4.9e-324 into 0. Ordinary values, negative ones too, come back unchanged, so they can be
// compared exactly.
TEST(ZaEmbeddedImage, ValueRecordBlocks) {
  AECISourceCorrelationInfo info;
  info.resolutionUnit = 5;
  const double values[6] = {2.5, std::numeric_limits<double>::infinity(), 1.0 / 600.0,
                            std::numeric_limits<double>::quiet_NaN(), 4.9e-324, -7.0};
  std::memcpy(info.correlationValues, values, sizeof values);
  std::uint8_t block[AECISourceCorrelationInfo::kBlockSize];
  info.write(block);
  double raw[6];
  // The block is the unit in four bytes followed by six doubles, hence the offset of 4.
  std::memcpy(raw, block + 4, sizeof raw);
  EXPECT_TRUE(std::isinf(raw[1]) && std::isnan(raw[3]));  // written unchanged
  AECISourceCorrelationInfo back;
  back.read(block);
  EXPECT_EQ(back.resolutionUnit, 5);
  const double expected[6] = {2.5, 0.0, 1.0 / 600.0, 0.0, 0.0, -7.0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.correlationValues[i], expected[i]) << i;

  AECIImageProperties props{640, 480, 7, 8, 9};
  std::uint8_t words[AECIImageProperties::kBlockSize];
  props.write(words);
  // 640 is 0x280, so the lowest byte 0x80 comes first and 0x02 second.
  const std::uint8_t little[4] = {0x80, 0x02, 0, 0};
  EXPECT_EQ(std::memcmp(words, little, 4), 0);
  AECIImageProperties readBack;
  readBack.read(words);
  EXPECT_EQ(std::vector<int>({readBack.width, readBack.height, readBack.word3, readBack.word4, readBack.word5}),
            std::vector<int>({640, 480, 7, 8, 9}));
}

TEST(ZaEmbeddedImage, ResolutionRationals) {
  struct Row {
    double pixelSize;
    std::uint32_t numerator, denominator;
  };
  // The value is pixels per unit, 1 / |pixelSize|, as a fraction. Numerator and denominator grow
  // by 8 until the numerator passes 2^28: 300 * 8^6 is 78643200, still too small, and 300 * 8^7 is
  // 629145600 over 2097152. For a pixel of 1000 the denominator reaches its limit 8^10 first, and
  // 0.001 * 8^10 = 1073741.824 is rounded to 1073742. Zero and NaN, which have no usable
  // reciprocal, give 0 over 1.
  const Row rows[] = {{1.0 / 300.0, 629145600u, 2097152u}, {-1.0 / 300.0, 629145600u, 2097152u},
                      {0.0, 0u, 1u},
                      {std::numeric_limits<double>::quiet_NaN(), 0u, 1u},
                      // 1/2^30 per pixel: already above 2^28, no scaling.
                      {1.0 / 1073741824.0, 1073741824u, 1u},
                      // A huge pixel: the denominator stops at 8^10.
                      {1e3, 1073742u, 1073741824u}};
  for (const Row& row : rows) {
    // Both start at 9, a value no row expects, so a result that was never written shows up.
    std::uint32_t n = 9, d = 9;
    zadbEmbeddedResolution(row.pixelSize, n, d);
    EXPECT_EQ(n, row.numerator) << row.pixelSize;
    EXPECT_EQ(d, row.denominator) << row.pixelSize;
  }
}

TEST(ZaEmbeddedImage, TiffFileOfTheStoredTile) {
  Classes c;
  ZaSmartPtr<AECIDbEmbeddedImageData> data(new AECIDbEmbeddedImageData, kZaRxObjAttach);
  // Without a stored tile there is no file at all, rather than an empty one.
  EXPECT_TRUE(data->getRasterImage().isNull());
  // The closing 'z' is the end marker of stored tiles. It is given here so that reading the tile
  // back can show that no second one is added.
  const ZaBinaryData raw = binaryOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 'z'});
  data->setImageRawData(raw, AECIImageProperties{33, 17, 0, 270, 300});
  ZaSmartPtr<ZaStreamBuf> file = data->getRasterImage();
  ASSERT_FALSE(file.isNull());
  EXPECT_EQ(file->tell(), 0u);
  const std::vector<std::uint8_t> b = bytesOf(*file);
  // 8 bytes of header, 10 of tile, 2 for the entry count, 16 entries of 12 bytes, 4 for the next
  // directory's offset and two rationals of 8: 232.
  ASSERT_EQ(b.size(), 232u);
  EXPECT_EQ(u32At(b, 0), 0x002A4949u);
  // The directory follows the tile directly: 8 + 10 = 18.
  EXPECT_EQ(u32At(b, 4), 18u);
  EXPECT_EQ(std::memcmp(b.data() + 8, raw.asArrayPtr(), 10), 0);
  EXPECT_EQ(u16At(b, 18), 16u);
  // Tag, type and value of each entry (count 1 for all).
  const std::uint32_t entries[16][3] = {{256, 3, 33}, {257, 3, 17}, {258, 3, 1},   {259, 3, 4},
                                        {262, 3, 0},  {277, 3, 1},  {278, 3, 17},  {282, 5, 216},
                                        {283, 5, 224}, {284, 3, 1}, {296, 3, 1},   {322, 3, 33},
                                        {323, 3, 17}, {324, 4, 8},  {325, 4, 10},  {339, 3, 1}};
  // An entry is a tag and a type of two bytes each, then a count and a value of four bytes each;
  // entry i starts at 20 + 12 * i. Short values are read as four bytes, so their upper half must
  // be zero. The values of tags 282 and 283 are not numbers but the offsets 216 and 224 of the
  // rationals behind the directory.
  for (int i = 0; i < 16; ++i) {
    const std::size_t at = 20 + 12 * std::size_t(i);
    EXPECT_EQ(u16At(b, at), entries[i][0]) << i;
    EXPECT_EQ(u16At(b, at + 2), entries[i][1]) << i;
    EXPECT_EQ(u32At(b, at + 4), 1u) << i;
    EXPECT_EQ(u32At(b, at + 8), entries[i][2]) << i;
  }
  // A next-directory offset of 0 ends the chain: the file has one directory.
  EXPECT_EQ(u32At(b, 212), 0u);
  for (std::size_t at : {216u, 224u}) {
    // 629145600 / 2097152 is 300, the pair that ResolutionRationals expects for a pixel size of
    // 1/300.
    EXPECT_EQ(u32At(b, at), 629145600u);
    EXPECT_EQ(u32At(b, at + 4), 2097152u);
  }

  // The tile read back: a closing "z" stays single.
  const ZaEmbeddedTiffTile tile = zadbReadEmbeddedTiffTile(*file);
  EXPECT_TRUE(tile.bytes == raw);
  EXPECT_EQ(tile.properties.width, 33);
  EXPECT_EQ(tile.properties.height, 17);
  // No entry of the file holds 270; the reader fills this word in by itself.
  EXPECT_EQ(tile.properties.word4, 270);
}

/// A TIFF of one 8 by 2 tile of `tile` bytes.
std::vector<std::uint8_t> tiffWith(const ZaBinaryData& tile) {
  // The file is 222 bytes longer than the tile: 8 of header in front and 214 for the directory and
  // the rationals behind. Offsets behind the tile therefore shift with its length, which the
  // patches in the tests have to allow for.
  ZaSmartPtr<AECIDbEmbeddedImageData> data(new AECIDbEmbeddedImageData, kZaRxObjAttach);
  data->setImageRawData(tile, AECIImageProperties{8, 2, 0, 270, 300});
  return bytesOf(*data->getRasterImage());
}

ZaEmbeddedTiffTile tileOf(std::vector<std::uint8_t>& bytes) {
  ZaFlatMemStreamPtr stream = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  return zadbReadEmbeddedTiffTile(*stream);
}

TEST(ZaEmbeddedImage, TileTakenFromTiffFiles) {
  Classes c;
  std::vector<std::uint8_t> plain = tiffWith(binaryOf({0xAA, 0x55, 0x0F}));
  const ZaEmbeddedTiffTile marked = tileOf(plain);
  // The tile was stored without the end marker, so the reader appends it.
  EXPECT_TRUE(marked.bytes == binaryOf({0xAA, 0x55, 0x0F, 'z'}));
  // Damaged files: each patch (offset, value, its width in bytes) makes
  // the file unusable.
  struct Patch {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    int width;
  };
  const std::size_t c0 = 3;  // the tile's byte count
  // Behind a tile of c0 bytes the entry count lies at c0 + 8 and entry i at c0 + 10 + 12 * i, with
  // its value 8 bytes further on. Entries 11, 13 and 14 are the tile's width, offset and byte
  // count; the width's value is thus at 3 + 10 + 132 + 8 = 153. The last patch also guards the
  // range test against overflow: offset 8 plus 0xFFFFFFFF would wrap to 7 in 32 bits.
  const Patch patches[] = {
      {"big-endian header", 0, 0x2A004D4Du, 4},
      {"directory beyond the file", 4, 0x7FFFFFF0u, 4},
      {"entry count beyond the file", c0 + 8, 0xFFFFu, 2},
      {"tile narrower than the image", c0 + 10 + 12 * 11 + 8, 4u, 4},
      {"tile offset zero", c0 + 10 + 12 * 13 + 8, 0u, 4},
      {"tile offset beyond the file", c0 + 10 + 12 * 13 + 8, 0xFFFFFF00u, 4},
      {"tile byte count zero", c0 + 10 + 12 * 14 + 8, 0u, 4},
      {"tile byte count beyond the file", c0 + 10 + 12 * 14 + 8, 0xFFFFFFFFu, 4},
  };
  for (const Patch& p : patches) {
    SCOPED_TRACE(p.what);
    // Every patch starts from an undamaged copy, so a refusal is due to that patch alone.
    std::vector<std::uint8_t> bytes = plain;
    std::memcpy(bytes.data() + p.at, &p.value, std::size_t(p.width));
    EXPECT_ZA_ERROR(tileOf(bytes), eNotApplicable);
  }
  // Six bytes do not even hold the eight-byte header.
  std::vector<std::uint8_t> shortFile(plain.begin(), plain.begin() + 6);
  EXPECT_ZA_ERROR(tileOf(shortFile), eNotApplicable);
}

// Writes the object and rewinds the filer, so that the same filer can be read from next. The
// function returns void because ASSERT_EQ needs that; a failure leaves this helper but not the
// calling test.
template <class T>
void dwgOut(const T* object, BitPositionFilerBase& filer) {
  ASSERT_EQ(object->dwgOutFields(&filer), eOk);
  filer.pos = 0;
}

TEST(ZaEmbeddedImage, DataRecordThroughFilers) {
  Classes c;
  ZaSmartPtr<AECIDbEmbeddedImageData> fresh(new AECIDbEmbeddedImageData, kZaRxObjAttach);
  BitPositionFiler empty;
  dwgOut(fresh.get(), empty);
  // The record's last byte says whether image data follows; it is 0 for an object without a tile.
  EXPECT_EQ(empty.bytes.back(), 0u);

  ZaSmartPtr<AECIDbEmbeddedImageData> data(new AECIDbEmbeddedImageData, kZaRxObjAttach);
  data->setOriginalFilePath(L"C:\\scans\\plan.tif");
  data->setOriginalFormat(L"TIFF");
  ZaTimeStamp created, modified;
  created.setPackedValue(1000), modified.setPackedValue(2000);
  data->setOriginalFileDetails(created, modified, 4096);
  // The length of the record before any image, measured for each filer type since the two may
  // differ; the sizes with an image are compared against it.
  std::size_t withoutImage[2] = {0, 0};
  for (ZaDb::FilerType type : {ZaDb::kFileFiler, ZaDb::kCopyFiler}) {
    BitPositionFiler noImage;
    noImage.type = type;
    dwgOut(data.get(), noImage);
    withoutImage[type == ZaDb::kFileFiler ? 0 : 1] = noImage.bytes.size();
  }
  data->setImageRawData(binaryOf({9, 8, 7, 'z'}), AECIImageProperties{100, 50, 0, 270, 300});
  for (ZaDb::FilerType type : {ZaDb::kFileFiler, ZaDb::kCopyFiler}) {
    SCOPED_TRACE(int(type));
    BitPositionFiler filer;
    filer.type = type;
    dwgOut(data.get(), filer);
    // Header word, properties, then the bytes (with a count off files).
    const bool file = type == ZaDb::kFileFiler;
    // The image adds 4 bytes of header, 20 for the five properties and the 4 stored bytes, 28 in a
    // file. The copy filer has a 4-byte count as well and comes to 32. A file record carries no
    // count: the reader takes what is left up to the end of the record, for which it needs the
    // filer's position in bits.
    EXPECT_EQ(filer.bytes.size(), withoutImage[file ? 0 : 1] + 4 + 20 + (file ? 0 : 4) + 4);
    ZaSmartPtr<AECIDbEmbeddedImageData> back(new AECIDbEmbeddedImageData, kZaRxObjAttach);
    ASSERT_EQ(back->dwgInFields(&filer), eOk);
    EXPECT_TRUE(back->imageRawData() == data->imageRawData());
    // Four bytes, marker included, are 32 bits.
    EXPECT_EQ(back->imageRawDataBits(), 32u);
    EXPECT_EQ(back->imageProperties().width, 100);
    EXPECT_EQ(back->originalFilePath(), data->originalFilePath());
    ZaTimeStamp c1, m1;
    std::uint32_t size = 0;
    back->originalFileDetails(c1, m1, size);
    EXPECT_EQ(c1.packedValue(), 1000);
    EXPECT_EQ(m1.packedValue(), 2000);
    EXPECT_EQ(size, 4096u);
    EXPECT_EQ(back->dataCreatedTime().packedValue(), data->dataCreatedTime().packedValue());
  }

  // Announced image bytes that a file record does not hold.
  BitPositionFiler announced;
  dwgOut(fresh.get(), announced);
  // The last byte now promises an image, and 24 zero bytes supply the header word and the five
  // properties. Nothing is left for the image itself, and the reader must answer with a proxy
  // request instead of taking an empty tile.
  announced.bytes.back() = 1;
  announced.bytes.resize(announced.bytes.size() + 24, 0);
  ZaSmartPtr<AECIDbEmbeddedImageData> proxy(new AECIDbEmbeddedImageData, kZaRxObjAttach);
  EXPECT_EQ(proxy->dwgInFields(&announced), eMakeMeProxy);
}

TEST(ZaEmbeddedImage, NewerRecordsStayProxies) {
  Classes c;
  // Each record read with the class version word patched to the next one.
  auto versionAt = [](BitPositionFilerBase& f, std::size_t at, std::int32_t v) { std::memcpy(f.bytes.data() + at, &v, 4); };
  {
    ZaSmartPtr<AECIDbEmbeddedImageData> data(new AECIDbEmbeddedImageData, kZaRxObjAttach);
    BitPositionFiler base, filer;
    // The base class record written alone gives the length of what precedes the data object's own
    // fields, and so the place of its version word.
    ASSERT_EQ(data->ZaDbObject::dwgOutFields(&base), eOk);
    dwgOut(data.get(), filer);
    versionAt(filer, base.bytes.size(), 2);
    EXPECT_EQ(data->dwgInFields(&filer), eMakeMeProxy);
  }
  {
    ZaSmartPtr<AECIDbEmbeddedRasterImageDef> def(new AECIDbEmbeddedRasterImageDef, kZaRxObjAttach);
    def->setEmbeddedObjectName(L"Image01");
    BitPositionFiler filer;
    dwgOut(def.get(), filer);
    // The version word, the name and the loaded flag end the record.
    const std::size_t nameBytes = 2 + 2 * 7;
    // Counted from the end: one byte for the flag, 16 for the name (a two-byte length and seven
    // characters of two bytes) and four for the version word itself.
    const std::size_t versionPos = filer.bytes.size() - 1 - nameBytes - 4;
    EXPECT_EQ(u32At(filer.bytes, versionPos), 0u);
    ZaSmartPtr<AECIDbEmbeddedRasterImageDef> back(new AECIDbEmbeddedRasterImageDef, kZaRxObjAttach);
    ASSERT_EQ(back->dwgInFields(&filer), eOk);
    EXPECT_EQ(back->getEmbeddedObjectName(), ZaString(L"Image01"));
    EXPECT_TRUE(back->isLoaded());
    // The first read left the position behind the record, so it has to go back before the patched
    // record is read.
    filer.pos = 0;
    versionAt(filer, versionPos, 1);
    EXPECT_EQ(back->dwgInFields(&filer), eMakeMeProxy);
  }
  {
    ZaSmartPtr<AECIDbEmbeddedRasterImage> image(new AECIDbEmbeddedRasterImage, kZaRxObjAttach);
    BitPositionFiler filer;
    dwgOut(image.get(), filer);
    // This class adds its version word as the last thing in the record, so it is found four bytes
    // before the end.
    EXPECT_EQ(u32At(filer.bytes, filer.bytes.size() - 4), 0u);
    ZaSmartPtr<AECIDbEmbeddedRasterImage> back(new AECIDbEmbeddedRasterImage, kZaRxObjAttach);
    EXPECT_EQ(back->dwgInFields(&filer), eOk);
    filer.pos = 0;
    versionAt(filer, filer.bytes.size() - 4, 1);
    EXPECT_EQ(back->dwgInFields(&filer), eMakeMeProxy);
  }
}

/// The core and image modules, the embedded image module and a new
/// drawing.
struct Drawing {
  // The modules are loaded in the order of their dependence, and the database comes last, when the
  // classes it needs are registered. A test declares its Drawing first: locals declared later are
  // destroyed earlier, so their objects are released while the modules are still loaded.
  ScopedRxRuntime rt;
  ZaRxModule* core = zarxLoadDbCoreModuleInternal();
  ZaRxModule* images = zarxLoadModuleInternal(L"ISM.qx", zarxCreateModuleObject_For_ISMModule);
  ZaRxModule* embedded = zarxLoadModuleInternal(lit::kModuleName, zarxCreateModuleObject_For_KV_IbModule);
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true, ZaDb::kMetric);
  ~Drawing() {
    // The database has to go before the modules, whose classes its objects belong to; the modules
    // then leave in the reverse order of loading.
    db = nullptr;
    zarxDynamicLinker()->unloadModule(lit::kModuleName);
    zarxDynamicLinker()->unloadModule(L"ISM.qx");
    zarxDynamicLinker()->unloadModule(L"KV_DbCore.dll");
  }
  /// A definition in the drawing naming `entry`.
  ZaSmartPtr<AECIDbEmbeddedRasterImageDef> definition(const wchar_t* entry) {
    ZaSmartPtr<AECIDbEmbeddedRasterImageDef> def(new AECIDbEmbeddedRasterImageDef, kZaRxObjAttach);
    def->setEmbeddedObjectName(entry);
    // The named objects dictionary becomes the owner only; no entry is made in it. `entry` is the
    // key under which the definition later looks for its data in the image data dictionary.
    db->addZaDbObject(def.get(), db->getNamedObjectsDictionaryId());
    return def;
  }
};

TEST(ZaEmbeddedImage, ModuleRegistersItsClasses) {
  Drawing d;
  ASSERT_NE(d.embedded, nullptr);
  ASSERT_NE(AECIDbEmbeddedImageData::desc(), nullptr);
  EXPECT_EQ(AECIDbEmbeddedRasterImage::desc()->myParent(), ZaDbRasterImage::desc());
  EXPECT_EQ(AECIDbEmbeddedRasterImageDef::desc()->myParent(), ZaDbRasterImageDef::desc());
  EXPECT_EQ(AECIDbEmbeddedImageData::desc()->name(), ZaString(L"AeciDbEmbeddedImageData"));
  EXPECT_EQ(AECIDbEmbeddedRasterImage::desc()->dxfName(), ZaString(L"AECIDBEMBEDDEDRASTERIMAGE"));
  EXPECT_EQ(AECIDbEmbeddedRasterImageDef::desc()->appName(), ZaString(lit::kAppName));
  // The module has registered the class already, and a second registration is an error.
  EXPECT_ZA_ERROR(AECIDbEmbeddedImageData::rxInit(), eExtendedError);
  // Unloading takes the class descriptions away, so a further rxUninit finds nothing to undo. The
  // destructor of Drawing asks for the same unload once more and ignores the answer.
  EXPECT_TRUE(zarxDynamicLinker()->unloadModule(lit::kModuleName));
  EXPECT_EQ(AECIDbEmbeddedRasterImage::desc(), nullptr);
  EXPECT_EQ(AECIDbEmbeddedImageData::desc(), nullptr);
  EXPECT_ZA_ERROR(AECIDbEmbeddedImageData::rxUninit(), eNotInitializedYet);
}

TEST(ZaEmbeddedImage, DataDictionaryAndDefinitionSearch) {
  Drawing d;
  EXPECT_ZA_ERROR(AECIDbEmbeddedImageData::imageDataDictionary(nullptr, true), eNoDatabase);
  // With false the dictionary is looked up but not created, and its absence gives a null id rather
  // than an error.
  EXPECT_TRUE(AECIDbEmbeddedImageData::imageDataDictionary(d.db.get(), false).isNull());
  ZaSmartPtr<AECIDbEmbeddedRasterImageDef> def = d.definition(L"Plan");
  // Without the dictionary the definition finds nothing and loads nothing.
  EXPECT_TRUE(def->getRasterImage().isNull());
  EXPECT_EQ(def->load(true), eInvalidInput);
  EXPECT_TRUE(def->image(false).isNull());

  const ZaDbObjectId dictId = AECIDbEmbeddedImageData::imageDataDictionary(d.db.get(), true);
  ASSERT_FALSE(dictId.isNull());
  // Asking for creation again returns the existing dictionary, so callers need not look it up
  // first.
  EXPECT_EQ(AECIDbEmbeddedImageData::imageDataDictionary(d.db.get(), true), dictId);
  // Opened for writing because entries are set in it below.
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForWrite).get());
  ASSERT_FALSE(dict.isNull());
  EXPECT_TRUE(def->getRasterImage().isNull());  // no entry "Plan"
  ZaSmartPtr<AECIDbEmbeddedImageData> data(new AECIDbEmbeddedImageData, kZaRxObjAttach);
  data->setImageRawData(binaryOf({1, 2, 'z'}), AECIImageProperties{16, 4, 0, 270, 300});
  // Adding the object makes the dictionary its owner, but the definition searches by name, so it
  // is found only after setAt.
  d.db->addZaDbObject(data.get(), dictId);
  dict->setAt(L"Plan", data.get());
  ZaSmartPtr<ZaStreamBuf> file = def->getRasterImage();
  ASSERT_FALSE(file.isNull());
  // Three bytes of tile and the fixed 222 around them: 8 of header, 2 + 192 + 4 of directory and
  // 16 for the rationals.
  EXPECT_EQ(file->length(), 3u + 222u);

  // An entry that is no image data object gives nothing either.
  ZaSmartPtr<ZaDbDictionary> other(new ZaDbDictionary, kZaRxObjAttach);
  d.db->addZaDbObject(other.get(), dictId);
  dict->setAt(L"NotAnImage", other.get());
  def->setEmbeddedObjectName(L"NotAnImage");
  EXPECT_TRUE(def->getRasterImage().isNull());
}

/// A bilevel picture of the size its TIFF file gives.
class TiffPicture : public ZaGiRasterImage {
 public:
  std::uint32_t w = 1, h = 1;
  // One bit per pixel and rows padded to four bytes: the 8 by 2 picture of the test needs 8 of
  // these 64 bytes.
  std::uint8_t pixels[64] = {};
  std::uint32_t pixelWidth() const override { return w; }
  std::uint32_t pixelHeight() const override { return h; }
  std::uint32_t colorDepth() const override { return 1; }
  std::uint32_t numColors() const override { return 2; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  const std::uint8_t* scanLines() const override { return pixels; }
  void scanLines(std::uint8_t*, std::uint32_t, std::uint32_t) const override {}
  PixelFormatInfo pixelFormat() const override { return {}; }
  std::uint32_t scanLinesAlignment() const override { return 4; }
};

/// Raster services that read the embedded TIFF files (their size only)
/// and convert any input into `s_converted`, remembering the flags.
class TiffRasterServices : public ZaRxRasterServices {
 public:
  // Static because the module object is made by the loader and the test does not hold it. The
  // values outlive a test, so each use has to set or clear s_converted first.
  static std::vector<std::uint8_t> s_converted;
  static std::vector<std::uint32_t> s_flags;
  void initApp() override {}
  void uninitApp() override {}
  ZaSmartPtr<ZaGiRasterImage> loadRasterImage(const ZaString&, const Flags*) override { return {}; }
  ZaSmartPtr<ZaGiRasterImage> loadRasterImage(ZaStreamBuf* stream, const Flags*) override {
    // A file the reader refuses becomes a null picture here, the way this interface reports
    // failure; the error does not reach the caller.
    try {
      const ZaEmbeddedTiffTile tile = zadbReadEmbeddedTiffTile(*stream);
      ZaSmartPtr<TiffPicture> picture = ZaRxObjectImpl<TiffPicture>::createObject();
      picture->w = std::uint32_t(tile.properties.width), picture->h = std::uint32_t(tile.properties.height);
      return ZaSmartPtr<ZaGiRasterImage>(picture.get());
    } catch (const ZaError&) {
      return {};
    }
  }
  bool saveRasterImage(const ZaGiRasterImage*, const ZaString&, const Flags*) override { return false; }
  bool saveRasterImage(const ZaGiRasterImage*, const ZaString&, std::uint32_t, const Flags*) override { return false; }
  bool saveRasterImage(const ZaGiRasterImage*, ZaStreamBuf*, std::uint32_t, const Flags*) override { return false; }
  bool convertRasterImage(const ZaGiRasterImage*, std::uint32_t, ZaStreamBuf*, const Flags*) override { return false; }
  bool convertRasterImage(ZaStreamBuf*, ZaStreamBuf* out, std::uint32_t type, const Flags*,
                          const Flags* flags) override {
    // The type goes first and the flag list behind it, replacing what an earlier call left. This
    // happens before the failure below, so a test can look at the flags of a refused conversion
    // too.
    s_flags.assign({type});
    if (flags) for (std::uint32_t f : *flags) s_flags.push_back(f);
    // An empty s_converted stands for a conversion that fails. The input stream is never read.
    if (s_converted.empty()) return false;
    out->putBytes(s_converted.data(), std::uint32_t(s_converted.size()));
    return true;
  }
  ZaUInt32Array getRasterImageTypes() const override { return {}; }
  ZaString mapTypeToExtension(std::uint32_t, ZaString*) const override { return ZaString(); }
  std::uint32_t mapExtensionToType(const ZaString&) const override { return 0; }
  std::uint32_t getImageFormat(const ZaString&) const override { return 0; }
  std::uint32_t getImageFormat(ZaStreamBuf*) const override { return 0; }
};
std::vector<std::uint8_t> TiffRasterServices::s_converted;
std::vector<std::uint32_t> TiffRasterServices::s_flags;
ZaRxModule* makeRaster(const ZaString& name) { return ZaRxStaticModule<TiffRasterServices>::createModule(name); }

TEST(ZaEmbeddedImage, PicturesThroughTheRasterServices) {
  Drawing d;
  // The raster services must be loaded before the data object or the definition asks for them.
  zarxLoadModuleInternal(ZaDbFileLiterals::kRasterServicesModuleName, makeRaster);
  const ZaDbObjectId dictId = AECIDbEmbeddedImageData::imageDataDictionary(d.db.get(), true);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<AECIDbEmbeddedImageData> data(new AECIDbEmbeddedImageData, kZaRxObjAttach);
  d.db->addZaDbObject(data.get(), dictId);
  dict->setAt(L"Scan", data.get());

  // Storing: a failed conversion changes nothing; a tile of 8 by 2 pixels
  // is kept with its marker.
  const ZaSmartPtr<ZaStreamBuf> anyFile(ZaMemoryStream::createNew(64).get());
  TiffRasterServices::s_converted.clear();
  EXPECT_ZA_ERROR(data->setRasterImage(anyFile), eNotApplicable);
  EXPECT_EQ(data->imageRawDataSize(), 0u);
  const std::vector<std::uint32_t> flags{0x46464954u, 0x504D4354u, 0x44424D45u, 0u};  // TIFF; TCMP EMBD
  // The type, one pair of flag and value and the closing 0 make four entries. They were recorded
  // although the conversion failed.
  EXPECT_EQ(TiffRasterServices::s_flags, flags);
  TiffRasterServices::s_converted = tiffWith(binaryOf({0xF0, 0x0F}));
  // The tile is two bytes long here, so the value of entry 11, the tile width, starts at 2 + 10 +
  // 132 + 8 = 152. Changing its lowest byte is enough to turn 8 into 4.
  TiffRasterServices::s_converted[2 + 10 + 12 * 11 + 8] = 4;  // tile 4 wide: not the whole image
  EXPECT_ZA_ERROR(data->setRasterImage(anyFile), eNotApplicable);
  TiffRasterServices::s_converted = tiffWith(binaryOf({0xF0, 0x0F}));
  data->setRasterImage(anyFile);
  EXPECT_TRUE(data->imageRawData() == binaryOf({0xF0, 0x0F, 'z'}));
  EXPECT_EQ(data->imageProperties().width, 8);
  EXPECT_EQ(data->imageProperties().height, 2);

  // Loading: the picture comes from the data; the filed resolution stays.
  ZaSmartPtr<AECIDbEmbeddedRasterImageDef> def = d.definition(L"Scan");
  // Set before loading, with values the TIFF file does not give, so that a load overwriting them
  // would be noticed.
  def->setResolutionMMPerPixel(ZaGeVector2d(1.5, 2.5));
  def->setResolutionUnits(ZaGiRasterImage::Units(2));
  ASSERT_EQ(def->load(true), eOk);
  ASSERT_FALSE(def->image(false).isNull());
  // The size, unlike the resolution, is taken from the loaded picture.
  EXPECT_EQ(def->size(), ZaGeVector2d(8, 2));
  EXPECT_EQ(def->resolutionMMPerPixel(), ZaGeVector2d(1.5, 2.5));
  EXPECT_EQ(int(def->resolutionUnits()), 2);
  // A definition holding its picture does not go back to the data.
  dict->remove(L"Scan");
  EXPECT_EQ(def->load(true), eOk);
  // The definition holds a picture made by the raster services, so it is released before that
  // module is unloaded.
  def = nullptr, data = nullptr, dict = nullptr;
  zarxDynamicLinker()->unloadModule(ZaDbFileLiterals::kRasterServicesModuleName);
}

/// An I/O module whose proxies are plain dictionaries (objects) and
/// points (entities), remembering the version asked for.
class StandInIOModule : public ZaDbIOModule {
 public:
  // Zero means that no proxy has been asked for yet.
  static int s_version, s_maint;
  void initApp() override {}
  void uninitApp() override {}
  void ReadFile(ZaDbDatabase*, ZaStreamBuf*, bool, ZaAuditInfo*, const ZaString&, bool) override {}
  void WriteFile(ZaDbDatabase*, ZaStreamBuf*, int, ZaDb::DwgVersion, bool, int) override {}
  ZaSmartPtr<ZaDbObject> ObjectToProxy(const ZaDbObject*, ZaDb::DwgVersion version,
                                       ZaDb::MaintReleaseVer maint) override {
    s_version = int(version), s_maint = int(maint);
    // A dictionary serves because its DXF record has a subclass marker that the classes under test
    // do not write, which makes the exchange visible in the output.
    return ZaSmartPtr<ZaDbObject>(new ZaDbDictionary, kZaRxObjAttach);
  }
};
int StandInIOModule::s_version = 0;
int StandInIOModule::s_maint = 0;
ZaRxModule* makeIO(const ZaString& name) { return ZaRxStaticModule<StandInIOModule>::createModule(name); }

TEST(ZaEmbeddedImage, DxfGoesOutThroughAProxy) {
  Drawing d;
  zarxLoadModuleInternal(L"KV_DbIO", makeIO);
  ZaSmartPtr<AECIDbEmbeddedImageData> loose(new AECIDbEmbeddedImageData, kZaRxObjAttach);
  TestDxfFiler plain;
  plain.type = ZaDb::kCopyFiler;
  loose->dxfOut(&plain);
  // Still 0, so ObjectToProxy was not called.
  EXPECT_EQ(StandInIOModule::s_version, 0);  // outside a drawing: its own DXF

  ZaSmartPtr<AECIDbEmbeddedRasterImageDef> def = d.definition(L"Scan");
  // Noted before the export, because the proxy takes the definition's place for a while and the
  // identity is compared afterwards.
  const ZaDbObjectId id = def->objectId();
  // Opened for reading only, so that the check after the export can tell whether the open state
  // was restored.
  def->downgradeOpen();
  TestDxfFiler filer;
  def->dxfOut(&filer);
  EXPECT_EQ(StandInIOModule::s_version, int(ZaDb::kDHL_1032));
  EXPECT_EQ(StandInIOModule::s_maint, 55);
  // The stand-in wrote a dictionary's record; the definition has its
  // identity back, open as before.
  bool dictionaryMarker = false;
  // Group code 100 carries the subclass markers of a DXF record; one match among the items is
  // enough.
  for (const auto& item : filer.items)
    dictionaryMarker |= item->restype() == 100 && item->getString() == ZaString(L"AcDbDictionary");
  EXPECT_TRUE(dictionaryMarker);
  EXPECT_EQ(def->objectId(), id);
  EXPECT_FALSE(def->isWriteEnabled());
  EXPECT_EQ(id.openObject(ZaDb::kForRead).get(), def.get());
  def = nullptr;
  zarxDynamicLinker()->unloadModule(L"KV_DbIO");
}

}  // namespace zatest_ZaEmbeddedImageTest
