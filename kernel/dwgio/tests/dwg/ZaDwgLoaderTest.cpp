// The R13 to R2000 drawing loader: file header, object map, modular
// numbers, classes, header variables and objects, on built files and on
// the corpus drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/root/ZaAuditInfo.h"
#include "runtime/io/ZaByteReader.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/entity/ZaDbEntity.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/sysvars/ZaDbHeaderVariables.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/ZaDwgFileWriter.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgLoaderTest {
namespace fs = std::filesystem;

using DwgRuntime = DwgLoaderRuntime<DxfRuntime>;

constexpr auto& dwgTestBytes = dwgFileBytes;

/// Corpus drawings of this generation (with `paged`, also of R2004 to
/// 2018), found by their first six bytes.
std::vector<std::string> corpusDwgFiles(bool paged = false) {
  return dwgCorpusFiles(ZA_CORPUS_DIR, [paged](const std::string& v) {
    bool later = v == "AC1018" || v == "AC1021" || v == "AC1024" || v == "AC1027" || v == "AC1032";
    return v == "AC1012" || v == "AC1014" || v == "AC1015" || (paged && later);
  });
}

using LoadedDwg = DwgDrawing;

}  // namespace zatest_ZaDwgLoaderTest
namespace zatest_ZaDwgLoaderTest {

TEST(DwgCorpus, EveryDrawingLoads) {
  DwgRuntime rt;
  std::vector<std::string> files = corpusDwgFiles();
  if (files.empty()) GTEST_SKIP() << "no R13 to R2000 drawings in " ZA_CORPUS_DIR;
  std::size_t previews = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    try {
      LoadedDwg dwg(dwgTestBytes(path));
      ASSERT_NE(dwg.loader(), nullptr);
      const ZaDwgFileLoader& l = *dwg.loader();
      EXPECT_EQ(l.realObjects() + l.standIns(), l.objectMap().size());
      EXPECT_EQ(l.ownerless(), 0u);
      // A BMP preview starts with its 40-byte info header.
      if (l.previewImage().hasBmp()) {
        EXPECT_EQ(l.previewImage().bmp[0], 40);
      }
      previews += l.previewImage().hasBmp() ? 1 : 0;
      EXPECT_TRUE(l.warnings().empty());
    } catch (const ZaError& e) {
      ADD_FAILURE() << "error " << int(e.code());
    }
  }
  EXPECT_GT(previews, 0u);
}


/// What both formats say of one object.
struct ObjectFacts {
  std::string name;
  std::uint64_t owner = 0;
  /// DWG: the layer handle; DXF: the layer name.
  std::string layer;
  std::uint64_t layerHandle = 0;
};
using FactsByHandle = std::map<std::uint64_t, ObjectFacts>;

std::string dwgNarrow(const ZaString& text) { return std::string(static_cast<const char*>(text)); }

std::string dwgTrimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
  return text;
}

ObjectFacts factsOf(const ZaDbObjectId& id) {
  ObjectFacts facts;
  ZaDbStub* owner = static_cast<ZaDbStub*>(id)->owner();
  facts.owner = owner ? std::uint64_t(owner->handle()) : 0;
  ZaRxObject* object = static_cast<ZaDbStub*>(id)->getObject();
  if (auto* dwg = dynamic_cast<ZaDbDwgStandIn*>(object)) {
    facts.name = dwgNarrow(dwg->dxfName());
    facts.layerHandle = std::uint64_t(dwg->layerHandle());
  } else if (auto* dxf = dynamic_cast<ZaDxfRecordData*>(object)) {
    facts.name = dxf->recordName();
    facts.layer = dwgTrimmed(dxf->layerText());
    if (facts.name == "LAYER" && dxf->firstItem(2)) facts.layer = dwgTrimmed(dxf->firstItem(2)->value);
  } else if (object) {
    // Records of real classes: entities name their layer, a layer record
    // is named by its own name.
    facts.name = dwgNarrow(object->isA()->dxfName());
    ZaSmartPtr<ZaDbObject> open;
    if (id.openObject(open, ZaDb::kForRead, true) != eOk) return facts;
    if (auto* entity = dynamic_cast<ZaDbEntity*>(open.get())) facts.layer = dwgTrimmed(dwgNarrow(entity->layer()));
    if (auto* record = dynamic_cast<ZaDbSymbolTableRecord*>(open.get()); record && facts.name == "LAYER")
      facts.layer = dwgTrimmed(dwgNarrow(record->getName()));
  }
  return facts;
}

FactsByHandle dwgFacts(const LoadedDwg& dwg) {
  FactsByHandle facts;
  for (const auto& [handle, offset] : dwg.loader()->objectMap()) {
    ZaDbObjectId id = dwg.db->getZaDbObjectId(ZaDbHandle(handle));
    if (!id.isNull()) facts[handle] = factsOf(id);
  }
  return facts;
}

FactsByHandle dxfFacts(const ZaDbDxfLoader& loader) {
  FactsByHandle facts;
  for (const ZaDbDxfContents::Section& section : loader.contents().sections)
    for (const ZaDbObjectId& id : section.records)
      if (!id.isNull()) facts[std::uint64_t(static_cast<ZaDbStub*>(id)->handle())] = factsOf(id);
  return facts;
}

/// DWG and DXF drawings of the same content beside each other.
std::vector<std::pair<std::string, std::string>> corpusPairs() {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& dwg : corpusDwgFiles(true)) {
    std::string dxf = dwg.substr(0, dwg.size() - 4) + ".dxf";
    if (fs::exists(dxf)) pairs.emplace_back(dwg, dxf);
  }
  return pairs;
}

/// Record names of one handle that differ between the formats, and why.
struct ExplainedName {
  const char* dwg;
  const char* dxf;
  const char* reason;
};
const ExplainedName kExplainedNames[] = {
    {"*", "ACAD_PROXY_OBJECT", "the DXF writer wrote objects of classes it lacked as proxies"},
    {"*", "ACAD_PROXY_ENTITY", "the DXF writer wrote entities of classes it lacked as proxies"},
    {"ACAD_TABLE", "INSERT", "the DXF writer wrote the table as an insert of its block"},
    {"ARC_DIMENSION", "INSERT", "the DXF writer wrote the dimension as an insert of its block"},
    {"*", "ENDTAB", "ENDTAB records exist only in DXF; the loader gives them handles from $HANDSEED, "
                    "which a DXF saved apart from the DWG may set below the DWG's last handles"},
};

bool nameExplained(const std::string& dwg, const std::string& dxf) {
  for (const ExplainedName& e : kExplainedNames)
    if ((dwg == e.dwg || std::string(e.dwg) == "*") && dxf == e.dxf) return true;
  return false;
}

/// Records whose owner differs although both formats hold them.
bool ownerExplained(const std::string& name, const ObjectFacts& dwg) {
  // BLOCK and ENDBLK of a block name no owner in DWG: their block record
  // names them, which stand-in block records do not read.
  if ((name == "BLOCK" || name == "ENDBLK") && dwg.owner == 0) return true;
  // The DXF writer moved the table's content objects to its insert's block.
  return name == "TABLECONTENT" || name == "TABLEGEOMETRY";
}

/// Compares the objects both files hold; returns how many handles match.
std::size_t compareFacts(const FactsByHandle& dwg, const FactsByHandle& dxf) {
  std::size_t common = 0;
  for (const auto& [handle, a] : dwg) {
    auto it = dxf.find(handle);
    if (it == dxf.end()) continue;
    const ObjectFacts& b = it->second;
    SCOPED_TRACE("handle " + dwgNarrow(ZaDbHandle(handle).ascii()) + " " + a.name + "/" + b.name);
    ++common;
    if (a.name != b.name) {
      EXPECT_TRUE(nameExplained(a.name, b.name));
      continue;
    }
    if (a.owner != b.owner) {
      EXPECT_TRUE(ownerExplained(a.name, a)) << a.owner << " " << b.owner;
    }
    if (a.layerHandle == 0 || b.layer.empty()) continue;
    auto layer = dxf.find(a.layerHandle);
    EXPECT_NE(layer, dxf.end());
    if (layer != dxf.end()) {
      EXPECT_EQ(layer->second.layer, b.layer);
    }
  }
  return common;
}

/// Header reals and points that differ by more than 1e-9 between the DWG
/// and the DXF database.
struct HeaderDiffs {
  std::vector<std::string> names;
  int compared = 0;
  void add(const char* name, double a, double b) {
    ++compared;
    if (!(std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)))) names.push_back(name);
  }
  void operator()(const char* name, double a, double b) { add(name, a, b); }
  void operator()(const char* name, const ZaGePoint3d& a, const ZaGePoint3d& b) {
    for (int i = 0; i < 3; ++i) add(name, a[i], b[i]);
  }
  void operator()(const char* name, const ZaGePoint2d& a, const ZaGePoint2d& b) {
    for (int i = 0; i < 2; ++i) add(name, a[i], b[i]);
  }
  template <class T>
  void operator()(const char*, const T&, const T&) {}
};

HeaderDiffs compareHeaders(ZaDbDatabase* dwg, ZaDbDatabase* dxf) {
  HeaderDiffs diffs;
  const ZaDbDatabaseImpl& a = *ZaDbDatabaseImpl::getImpl(dwg);
  const ZaDbDatabaseImpl& b = *ZaDbDatabaseImpl::getImpl(dxf);
#define ZATEST_DWGLOADER_COMPARE(T, N, ...) diffs(#N, a.get##N(), b.get##N());
  ZA_DB_HEADER_VARS(ZATEST_DWGLOADER_COMPARE)
#undef ZATEST_DWGLOADER_COMPARE
  return diffs;
}

/// Header values that differ between a DWG and its DXF, and why.
struct ExplainedHeader {
  const char* file;
  const char* variable;
  const char* reason;
};
const ExplainedHeader kExplainedHeader[] = {
    {"example_2000.dxf", "EXTMIN", "z of the extents recomputed when the DXF was saved (x and y agree)"},
    {"example_2000.dxf", "EXTMAX", "z of the extents recomputed when the DXF was saved (x and y agree)"},
    {"example_2018.dxf", "EXTMIN", "z of the extents recomputed when the DXF was saved (x and y agree)"},
    {"example_2018.dxf", "EXTMAX", "z of the extents recomputed when the DXF was saved (x and y agree)"},
    {"2007/", "EXTMIN", "the DXF files of this folder have extents recomputed when they were saved; the DWG "
                        "files keep those of their last save (1e20 and 0 where it computed none)"},
    {"2007/", "EXTMAX", "as EXTMIN"},
};

/// `file` names a file, or with a trailing '/' every file of a folder.
bool dwgPathMatches(const std::string& path, const std::string& file) {
  fs::path p(path);
  if (!file.empty() && file.back() == '/') return p.parent_path().filename().string() + "/" == file;
  if (file.find('/') != std::string::npos)
    return (p.parent_path().filename() / p.filename()).string() == file;
  return p.filename() == file;
}

bool headerExplained(const std::string& path, const std::string& name) {
  for (const ExplainedHeader& e : kExplainedHeader)
    if (dwgPathMatches(path, e.file) && name == e.variable) return true;
  return false;
}

/// DXF files saved apart from the DWG beside them, with the reason.
struct SavedApart {
  const char* file;
  const char* reason;
};
const SavedApart kSavedApart[] = {
    {"example_r13.dxf", "$HANDSEED 336F against the DWG's 1FAF: block entities and vertices were renumbered"},
};

bool savedApart(const std::string& path) {
  for (const SavedApart& s : kSavedApart)
    if (fs::path(path).filename() == s.file) return true;
  return false;
}

/// DXF files whose records of common handles differ from the DWG's, with
/// the reason: only the header is compared.
const SavedApart kRenumberedApart[] = {
    {"2010/Leader.dxf", "handles A3A to A49 are dictionaries in one file and xrecords in the other: the "
                        "named-object dictionaries were renumbered when the DXF was saved"},
    {"2018/Leader.dxf", "the leaders' layer \"0\" of the DWG is \"0 @ 1\" in the DXF, a copy made when the DXF "
                        "was saved"},
};

bool renumberedApart(const std::string& path) {
  for (const SavedApart& s : kRenumberedApart)
    if (dwgPathMatches(path, s.file)) return true;
  return false;
}


// Objects lost, misnamed, given the wrong owner or layer by the DWG reader,
// against the DXF of the same drawing. DXF files saved apart from their
// DWG may lack objects of the DWG (and have their own): only handles both
// hold are compared, and most handles must be common.
TEST(DwgCorpus, SameObjectsAsTheDxfBeside) {
  DwgRuntime rt;
  auto pairs = corpusPairs();
  if (pairs.empty()) GTEST_SKIP() << "no DWG/DXF pairs in " ZA_CORPUS_DIR;
  for (const auto& [dwgPath, dxfPath] : pairs) {
    SCOPED_TRACE(dwgPath);
    LoadedDwg dwg(dwgTestBytes(dwgPath));
    std::string dxfBytes = dwgTestBytes(dxfPath);
    ZaSmartPtr<ZaDbDatabase> dxfDb = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(dxfBytes.data(), dxfBytes.size());
    ZaSmartPtr<ZaDbFilerControllerImpl> dxfCtrl = zadbReadDrawing(dxfDb.get(), s.get(), nullptr);
    FactsByHandle a = dwgFacts(dwg), b = dxfFacts(*dxfCtrl->castToDxfLoader());
    std::size_t common = renumberedApart(dxfPath) ? a.size() : compareFacts(a, b);
    HeaderDiffs header = compareHeaders(dwg.db.get(), dxfDb.get());
    EXPECT_GT(header.compared, 100);
    for (const std::string& name : header.names) {
      EXPECT_TRUE(headerExplained(dxfPath, name)) << name;
    }
    if (!savedApart(dxfPath)) {
      EXPECT_GT(common * 2, std::min(a.size(), b.size()));
    }
  }
}


std::vector<std::uint8_t> dwgHexBytes(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(std::uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

ZaByteReader dwgReaderOf(const std::vector<std::uint8_t>& bytes) { return ZaByteReader(bytes.data(), bytes.size()); }

// File headers with three locators (0 at 0x200, 1 at 0x300, 2 at 0x400),
// and with locators 0, 7, 0; check sums computed with python3.
const char* const kHeaderThree =
    "414331303135000000000006010001000000001e0003000000000002000040000000010003000020000000020004000030000000bdb8";
const char* const kHeaderRepeated =
    "414331303135000000000006010001000000001e000300000000000200004000000007990900000100000000000500006000000004a8";


TEST(DwgSections, CrcTableAndCheckValue) {
  EXPECT_EQ(ZaDwgCrc16::m_crcTable[0], 0x0000);
  EXPECT_EQ(ZaDwgCrc16::m_crcTable[1], 0xC0C1);
  EXPECT_EQ(ZaDwgCrc16::m_crcTable[2], 0xC181);
  EXPECT_EQ(ZaDwgCrc16::m_crcTable[3], 0x0140);
  const char text[] = "123456789";
  EXPECT_EQ(ZaDwgCrc16::update(0, reinterpret_cast<const std::uint8_t*>(text), 9), 0xBB3D);
}

TEST(DwgSections, ModularNumbers) {
  constexpr std::int64_t kError = INT64_MIN;
  struct Case {
    const char* hex;
    std::int64_t unsignedChar, signedChar, modularShort;
  } cases[] = {
      {"8101", 129, 129, 0x0181},
      {"41", 0x41, -1, kError},
      {"8141", 0x2081, -129, 0x4181},
      {"ffff0100", 32767, 32767, 65535},
      {"ffffffff01", 536870911, 536870911, kError},
      {"ffffffffff01", 68719476735, -1, kError},  // a signed value keeps its low 32 bits
      {"81", kError, kError, kError},
      {"8080808080808080808001", kError, kError, kError},
      {"ffffffff0100", 536870911, 536870911, kError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    std::vector<std::uint8_t> bytes = dwgHexBytes(c.hex);
    ZaByteReader u = dwgReaderOf(bytes), s = dwgReaderOf(bytes), m = dwgReaderOf(bytes);
    if (c.unsignedChar == kError) {
      EXPECT_ZA_ERROR(zadwgReadModularChar(u), eDwgNeedsRecovery);
    } else {
      EXPECT_EQ(std::int64_t(zadwgReadModularChar(u)), c.unsignedChar);
    }
    if (c.signedChar == kError) {
      EXPECT_ZA_ERROR(zadwgReadSignedModularChar(s), eDwgNeedsRecovery);
    } else {
      EXPECT_EQ(zadwgReadSignedModularChar(s), c.signedChar);
    }
    if (c.modularShort == kError) {
      EXPECT_ZA_ERROR(zadwgReadModularShort(m), eDwgNeedsRecovery);
    } else {
      EXPECT_EQ(std::int64_t(zadwgReadModularShort(m)), c.modularShort);
    }
  }
}

TEST(DwgSections, FileHeaderLocatorsAndCheckSum) {
  std::vector<std::uint8_t> three = dwgHexBytes(kHeaderThree);
  ZaDwgFileHeader header = zadwgReadFileHeader(dwgReaderOf(three), true);
  EXPECT_STREQ(header.version, "AC1015");
  EXPECT_EQ(header.maintRelease, 6);
  EXPECT_EQ(header.codePage, 30);
  EXPECT_EQ(header.sections.imageSeeker, 0x100u);
  EXPECT_EQ(header.sections.sections[ZaDwgFileSectionsInfo::kClasses].seeker, 0x300u);
  EXPECT_EQ(header.sections.sections[ZaDwgFileSectionsInfo::kObjectMap].size, 0x30u);
  // Record 7 is ignored; the second record 0 wins.
  std::vector<std::uint8_t> repeated = dwgHexBytes(kHeaderRepeated);
  header = zadwgReadFileHeader(dwgReaderOf(repeated), true);
  EXPECT_EQ(header.sections.sections[ZaDwgFileSectionsInfo::kHeader].seeker, 0x500u);
  EXPECT_EQ(header.sections.sections[ZaDwgFileSectionsInfo::kHeader].size, 0x60u);
  // A check sum byte changed, then a check sum made with the constant of
  // four records instead of three.
  three[three.size() - 1] ^= 1;
  EXPECT_ZA_ERROR(zadwgReadFileHeader(dwgReaderOf(three), true), eDwgCRCError);
  EXPECT_NO_THROW(zadwgReadFileHeader(dwgReaderOf(three), false));
  three[three.size() - 1] ^= 1;
  std::uint16_t other = std::uint16_t(0xb8bd ^ 0xA598 ^ 0x8101);
  three[three.size() - 2] = std::uint8_t(other & 0xFF);
  three[three.size() - 1] = std::uint8_t(other >> 8);
  EXPECT_ZA_ERROR(zadwgReadFileHeader(dwgReaderOf(three), true), eDwgCRCError);
  // Cut inside the locators, and a record count past the bytes.
  std::vector<std::uint8_t> cut(three.begin(), three.begin() + 40);
  EXPECT_ZA_ERROR(zadwgReadFileHeader(dwgReaderOf(cut), false), eDwgNeedsRecovery);
  three[21] = 0xFF;
  EXPECT_ZA_ERROR(zadwgReadFileHeader(dwgReaderOf(three), false), eDwgNeedsRecovery);
}

TEST(DwgSections, ObjectMapChunks) {
  // One chunk (handles 1 and 3 at 10 and 15, check sum 5D78 from python3),
  // then the closing chunk of size 2.
  std::vector<std::uint8_t> map = dwgHexBytes("0006010a02055d78000201d0");
  ZaDwgObjectMap objects = zadwgReadObjectMap(dwgReaderOf(map), ZaDwgSectionLocator{0, 12}, true);
  EXPECT_EQ(objects, (ZaDwgObjectMap{{1, 10}, {3, 15}}));
  EXPECT_TRUE(zadwgReadObjectMap(dwgReaderOf(dwgHexBytes("000201d0")), ZaDwgSectionLocator{0, 4}, true).empty());
  map[6] ^= 0x10;
  EXPECT_ZA_ERROR(zadwgReadObjectMap(dwgReaderOf(map), ZaDwgSectionLocator{0, 12}, true), eDwgCRCError);
  // An offset below 0, a chunk past the end, a seeker past the end.
  EXPECT_ZA_ERROR(zadwgReadObjectMap(dwgReaderOf(dwgHexBytes("0004014100000002")), ZaDwgSectionLocator{0, 8}, false),
                  eDwgNeedsRecovery);
  EXPECT_ZA_ERROR(zadwgReadObjectMap(dwgReaderOf(dwgHexBytes("00400105")), ZaDwgSectionLocator{0, 4}, false),
                  eDwgNeedsRecovery);
  EXPECT_ZA_ERROR(zadwgReadObjectMap(dwgReaderOf(map), ZaDwgSectionLocator{100, 4}, false), eDwgNeedsRecovery);
}

/// A chunk of `pairs` entries (handle +1, offset +2) and then `tail`, with
/// its big-endian size and `crc`, followed by the closing chunk.
std::vector<std::uint8_t> longMapChunk(std::size_t pairs, const std::string& tailHex, std::uint16_t crc) {
  std::vector<std::uint8_t> entries;
  for (std::size_t i = 0; i < pairs; ++i) entries.insert(entries.end(), {0x01, 0x02});
  std::vector<std::uint8_t> tail = dwgHexBytes(tailHex);
  entries.insert(entries.end(), tail.begin(), tail.end());
  std::size_t size = entries.size() + 2;
  std::vector<std::uint8_t> map = {std::uint8_t(size >> 8), std::uint8_t(size & 0xFF)};
  map.insert(map.end(), entries.begin(), entries.end());
  map.insert(map.end(), {std::uint8_t(crc >> 8), std::uint8_t(crc & 0xFF)});
  for (std::uint8_t b : dwgHexBytes("000201d0")) map.push_back(b);
  return map;
}

TEST(DwgSections, ObjectMapChunkPastTheMark) {
  // Real writers let the entry that crosses 2032 bytes end the chunk: 1015
  // entries (+1, +2) and a last one (+1, +129 as the two bytes 81 01) make
  // a chunk of size 2035, check sum 0CFA from python3.
  std::vector<std::uint8_t> map = longMapChunk(1015, "018101", 0x0CFA);
  ZaDwgObjectMap objects = zadwgReadObjectMap(dwgReaderOf(map), ZaDwgSectionLocator{0, 0}, true);
  ASSERT_EQ(objects.size(), 1016u);
  EXPECT_EQ(objects[1], 2u);
  EXPECT_EQ(objects[1015], 2030u);
  EXPECT_EQ(objects[1016], 2159u);
  // The longest entry past the mark still fits (size 2050); beyond it the
  // chunk is no chunk of a sound file.
  EXPECT_EQ(zadwgReadObjectMap(dwgReaderOf(longMapChunk(1024, "", 0)), ZaDwgSectionLocator{0, 0}, false).size(), 1024u);
  EXPECT_ZA_ERROR(zadwgReadObjectMap(dwgReaderOf(longMapChunk(1025, "", 0)), ZaDwgSectionLocator{0, 0}, false),
                  eDwgNeedsRecovery);
}


/// Loads `bytes` with or without check sums; true when it loaded, false
/// on a ZaError. Anything else escapes and fails the test.
bool loadsOrFailsCleanly(std::string bytes, bool checkCrc) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  ZaSmartPtr<ZaDwgFileLoader> loader = ZaRxObjectImpl<ZaDwgFileLoader>::createObject();
  loader->setCrcCheck(checkCrc);
  try {
    loader->openR(s.get());
    loader->startDbLoading(db.get(), nullptr);
    loader->closeInput();
    return true;
  } catch (const ZaError&) {
    return false;
  }
}


// Cut-off and damaged drawings: a clear error or a load, never a crash, a
// hang or an allocation the file does not justify (the memory cap of
// za_dwgio_mutated_corpus_capped).
TEST(DwgCorpusMutated, TruncatedAndFlipped) {
  DwgRuntime rt;
  std::vector<std::string> files = corpusDwgFiles();
  if (files.empty()) GTEST_SKIP() << "no R13 to R2000 drawings in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    std::string bytes = dwgTestBytes(path);
    if (bytes.size() > 200000) continue;  // the smaller drawings cover the same code
    SCOPED_TRACE(path);
    EXPECT_TRUE(loadsOrFailsCleanly(bytes, true));
    ZaDwgFileHeader header = zadwgReadFileHeader(
        ZaByteReader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), true);
    std::size_t inMap = header.sections.sections[ZaDwgFileSectionsInfo::kObjectMap].seeker + 3;
    for (std::size_t cut : {std::size_t(20), std::size_t(60), inMap}) {
      EXPECT_FALSE(loadsOrFailsCleanly(bytes.substr(0, cut), true)) << "cut at " << cut;
    }
    // The last byte belongs to the second header or the preview, which
    // loading does not need.
    loadsOrFailsCleanly(bytes.substr(0, bytes.size() - 1), true);
    for (std::size_t step = 0; step < 24; ++step) {
      std::string damaged = bytes;
      std::size_t at = (step * 7919 + 13) % damaged.size();
      damaged[at] = char(damaged[at] ^ (0x5A + step));
      loadsOrFailsCleanly(damaged, step % 2 == 0);
    }
  }
}


/// A preview section at offset 0: sentinel, size, the entries given as
/// (code, start, size), then `tail` (the image bytes).
std::vector<std::uint8_t> previewBytes(const std::vector<std::array<std::uint32_t, 3>>& entries,
                                       const std::vector<std::uint8_t>& tail) {
  std::vector<std::uint8_t> out(ZaDwgSentinels::kPreviewStart, ZaDwgSentinels::kPreviewStart + 16);
  auto le32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  };
  le32(0);
  out.push_back(std::uint8_t(entries.size()));
  for (const auto& e : entries) {
    out.push_back(std::uint8_t(e[0]));
    le32(e[1]);
    le32(e[2]);
  }
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}


TEST(DwgSections, PreviewImage) {
  // Header at 100 (3 bytes), BMP at 103 (2 bytes): the directory ends at
  // 16 + 4 + 1 + 18 = 39, then 61 filler bytes.
  std::vector<std::uint8_t> tail(61, 0);
  for (std::uint8_t b : {1, 2, 3, 7, 8}) tail.push_back(b);
  std::vector<std::uint8_t> two = previewBytes({{1, 100, 3}, {2, 103, 2}}, tail);
  ZaThumbnailImage image = zadwgReadPreview(dwgReaderOf(two), 0);
  EXPECT_EQ(image.header, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(image.bmp, (std::vector<std::uint8_t>{7, 8}));
  EXPECT_FALSE(image.hasWmf());
  EXPECT_FALSE(image.hasPng());
  struct Case {
    const char* what;
    std::vector<std::array<std::uint32_t, 3>> entries;
  } empty[] = {
      {"four entries", {{1, 100, 3}, {2, 103, 2}, {3, 100, 1}, {6, 100, 1}}},
      {"unknown code first", {{9, 100, 3}, {2, 103, 2}}},
      {"part past the end", {{2, 104, 2000}}},
  };
  for (const Case& c : empty) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = previewBytes(c.entries, tail);
    ZaThumbnailImage none = zadwgReadPreview(dwgReaderOf(bytes), 0);
    EXPECT_FALSE(none.hasHeader() || none.hasBmp() || none.hasWmf() || none.hasPng());
  }
}


void putModular(std::string& out, std::uint64_t value) {
  do {
    std::uint8_t byte = value & 0x7F;
    value >>= 7;
    out.push_back(char(byte | (value ? 0x80 : 0)));
  } while (value);
}

void putSignedModular(std::string& out, std::int64_t value) {
  bool negative = value < 0;
  std::uint64_t magnitude = negative ? std::uint64_t(-value) : std::uint64_t(value);
  while (magnitude >= 0x40) {
    out.push_back(char((magnitude & 0x7F) | 0x80));
    magnitude >>= 7;
  }
  out.push_back(char(magnitude | (negative ? 0x40 : 0)));
}

/// `bytes` with its object map replaced by one chunk of `entries`, placed
/// at the end of the file (check sums off when loading).
std::string withObjectMap(std::string bytes, const std::vector<std::pair<std::uint64_t, std::uint32_t>>& entries) {
  std::string chunk = "..";
  std::uint64_t handle = 0;
  std::int64_t offset = 0;
  for (const auto& [h, o] : entries) {
    putModular(chunk, h - handle);
    putSignedModular(chunk, std::int64_t(o) - offset);
    handle = h;
    offset = o;
  }
  chunk[0] = char(chunk.size() >> 8);
  chunk[1] = char(chunk.size() & 0xFF);
  std::uint32_t at = std::uint32_t(bytes.size());
  bytes += chunk + "..";
  bytes += std::string("\x00\x02..", 4);
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 21, 4);
  for (std::uint32_t i = 0; i < count; ++i)
    if (bytes[25 + 9 * i] == 2) std::memcpy(bytes.data() + 26 + 9 * i, &at, 4);
  return bytes;
}


// A damaged object map: two handles at one record, an offset past the
// file, and a handle whose record names another handle.
TEST(DwgCorpusMutated, DamagedObjectMap) {
  DwgRuntime rt;
  std::string path = ZA_CORPUS_DIR "/dwg/2000/entities-2d.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "no " << path;
  std::string bytes = dwgTestBytes(path);
  LoadedDwg good(bytes);
  const ZaDwgObjectMap& map = good.loader()->objectMap();
  ASSERT_GE(map.size(), 3u);
  auto first = map.begin(), second = std::next(first);
  std::uint64_t spare = map.rbegin()->first + 10;
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;
    std::size_t warnings;
  } cases[] = {
      {"two handles at one record", {{first->first, first->second}, {second->first, first->second}}, 1},
      {"a handle whose record is another's", {{spare, first->second}}, 1},
      // Offsets at or past the object map are skipped.
      {"an offset past the file", {{first->first, std::uint32_t(bytes.size() * 4)}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = withObjectMap(bytes, c.entries);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(damaged.data(), damaged.size());
    ZaSmartPtr<ZaDwgFileLoader> loader = ZaRxObjectImpl<ZaDwgFileLoader>::createObject();
    loader->setCrcCheck(false);
    loader->openR(s.get());
    loader->startDbLoading(db.get(), nullptr);
    loader->closeInput();
    EXPECT_EQ(loader->warnings().size(), c.warnings);
  }
}


/// Loads `bytes` with check sums on and the audit report `audit` (may be
/// null); the error code, or eOk when it loaded.
ZaResult loadAudited(std::string bytes, ZaAuditInfo* audit) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  ZaSmartPtr<ZaDwgFileLoader> loader = ZaRxObjectImpl<ZaDwgFileLoader>::createObject();
  loader->setAuditInfo(audit);
  try {
    loader->openR(s.get());
    loader->startDbLoading(db.get(), nullptr);
    loader->closeInput();
    return eOk;
  } catch (const ZaError& e) {
    return e.code();
  }
}


// A record with a wrong check sum and one whose size runs past the file:
// errors without an audit report, loads with the errors reported with one.
TEST(DwgCorpusMutated, AuditedRecords) {
  DwgRuntime rt;
  std::string path = ZA_CORPUS_DIR "/dwg/2000/entities-2d.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "no " << path;
  std::string bytes = dwgTestBytes(path);
  LoadedDwg good(bytes);
  std::uint32_t last = 0;
  for (const auto& [handle, offset] : good.loader()->objectMap()) last = std::max(last, offset);
  struct Case {
    const char* what;
    void (*damage)(std::string& bytes, std::uint32_t record);
    ZaResult plain;
  } cases[] = {
      {"check sum", [](std::string& b, std::uint32_t at) { b[at + 4] = char(b[at + 4] ^ 0x5A); }, eDwgCRCError},
      {"size past the end", [](std::string& b, std::uint32_t at) { b.replace(at, 2, "\xFF\x7F"); },
       eDwgNeedsRecovery},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = bytes;
    c.damage(damaged, last);
    EXPECT_EQ(loadAudited(damaged, nullptr), c.plain);
    ZaAuditInfo audit;
    EXPECT_EQ(loadAudited(damaged, &audit), eOk);
    EXPECT_GE(audit.numErrors(), 1);
  }
}

// A host that declines check sums still gets a record with a wrong one
// refused, or one that asks for them gets it read.
TEST(DwgCorpusMutated, HostDecidesOnCheckSums) {
  DwgRuntime rt;
  std::string path = ZA_CORPUS_DIR "/dwg/2000/entities-2d.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "no " << path;
  std::string bytes = dwgTestBytes(path);
  LoadedDwg good(bytes);
  std::uint32_t last = 0;
  for (const auto& [handle, offset] : good.loader()->objectMap()) last = std::max(last, offset);
  bytes[last + 4] = char(bytes[last + 4] ^ 0x5A);
  struct Host : ZaStaticRxObject<ZaDbHostAppServices> {
    bool checks = true;
    bool doFullCRCCheck() override { return checks; }
  };
  for (bool checks : {true, false}) {
    SCOPED_TRACE(checks);
    Host host;
    host.checks = checks;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db.get());
    ZaDbBaseHostAppServices* before = impl->appServices();
    impl->setAppServices(&host);
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    ZaSmartPtr<ZaDwgFileLoader> loader = ZaRxObjectImpl<ZaDwgFileLoader>::createObject();
    ZaResult code = eOk;
    try {
      loader->openR(s.get());
      loader->startDbLoading(db.get(), nullptr);
      loader->closeInput();
    } catch (const ZaError& e) {
      code = e.code();
    }
    EXPECT_EQ(code, checks ? eDwgCRCError : eOk);
    impl->setAppServices(before);
  }
}

/// An object whose class cannot read the record it is given and asks to
/// become a proxy.
class AsksForProxy : public ZaDbObject {
 public:
  ZaResult dwgInFields(ZaDbDwgFiler*) override { return eMakeMeProxy; }
};

ZaRxObjectPtr makeAsksForProxy() { return ::zaRxNewObject<AsksForProxy>(); }

/// A dump without its lines of the class list.
std::string withoutClassList(const std::string& dump) {
  std::istringstream in(dump);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.rfind("CLASS = ", 0) != 0) kept += line + "\n";
  return kept;
}

struct ProxyRuntime : DwgRuntime {
  ScopedRxClass<ZaDbProxyObject> proxyObject;
  ScopedRxClass<ZaDbProxyEntity> proxyEntity;
  ScopedRxClass<ZaProxyClass> proxyClass;
};

// An object that asks to become a proxy is read again into a proxy object
// of its class, which dumps as the record did where the class is missing;
// no warning is given, and the record is no stand-in.
TEST(DwgCorpus, ObjectAskingForProxyIsReadAgainAsProxy) {
  ProxyRuntime rt;
  std::size_t tried = 0;
  for (const char* name : {"/dwg/example_2000.dwg", "/dwg/example_2007.dwg", "/dwg/example_2018.dwg"}) {
    const std::string path = std::string(ZA_CORPUS_DIR) + name;
    if (!fs::exists(path)) continue;
    SCOPED_TRACE(path);
    const std::string bytes = dwgTestBytes(path);
    LoadedDwg missing(bytes);
    // A custom object class the program lacks whose objects the file has.
    const ZaDwgClassRecord* chosen = nullptr;
    std::uint64_t handle = 0;
    for (const ZaDwgClassRecord& record : missing.loader()->classes()) {
      if (record.isEntity() || zarxClassDictionary()->getAt(record.className)) continue;
      for (const auto& entry : missing.loader()->objectMap())
        if (missing.loader()->recordType(entry.first) == record.number) handle = entry.first;
      if (handle) {
        chosen = &record;
        break;
      }
    }
    if (!chosen) continue;
    ++tried;
    ZaRxClass* cls = newZaRxClass(chosen->className, ZaDbObject::desc(), &makeAsksForProxy, 0, 0, chosen->proxyFlags,
                                  chosen->dxfName, chosen->appName);
    {
      LoadedDwg asked(bytes);
      ZaSmartPtr<ZaDbObject> object =
          asked.db->getZaDbObjectId(ZaDbHandle(handle), false).openObject(ZaDb::kForRead);
      auto* proxy = dynamic_cast<ZaDbProxyObject*>(object.get());
      ASSERT_NE(proxy, nullptr);
      EXPECT_EQ(proxy->originalClassName(), chosen->className);
      EXPECT_EQ(proxy->originalDxfName(), chosen->dxfName);
      EXPECT_EQ(asked.loader()->standIns(), missing.loader()->standIns());
      EXPECT_EQ(asked.loader()->warnings().size(), missing.loader()->warnings().size());
      object = nullptr;
      // The class list counts the objects of a registered class itself
      // where it gives a missing class's count as the file does.
      EXPECT_EQ(dwgFirstDifference(withoutClassList(dwgDumpOf(asked.db.get())),
                                   withoutClassList(dwgDumpOf(missing.db.get()))),
                "");
    }
    deleteZaRxClass(cls);
  }
  if (tried == 0) GTEST_SKIP() << "no drawing with objects of a missing class";
}

// An object the database holds under a handle of the file before the load
// gives way to the file's record.
TEST(DwgCorpus, FileRecordReplacesObjectOfSameHandle) {
  DwgRuntime rt;
  std::string path = ZA_CORPUS_DIR "/dwg/2000/entities-2d.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "no " << path;
  std::string bytes = dwgTestBytes(path);
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbXrecord> before = ZaDbXrecord::createObject();
  ZaDbHandle handle(0x10);  // the layer "0" of the drawing
  zaDbMakeDBR(db.get(), before.get(), handle);
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  zadbReadDrawing(db.get(), s.get(), nullptr);
  ZaDbObjectId id = db->getZaDbObjectId(handle);
  ZaRxObject* layer = static_cast<ZaDbStub*>(id)->getObject();
  ASSERT_NE(layer, nullptr);
  auto* standIn = dynamic_cast<ZaDbDwgStandIn*>(layer);
  EXPECT_EQ(dwgNarrow(standIn ? standIn->dxfName() : layer->isA()->dxfName()), "LAYER");
  EXPECT_TRUE(before->objectId().isNull());
}


/// True when `id` is a record kept as read or owned, however deep, by one.
bool keptAsReadOrOwnedByOne(const ZaDbObjectId& id) {
  for (ZaDbStub* stub = static_cast<ZaDbStub*>(id); stub; stub = stub->owner())
    if (dynamic_cast<ZaDbDwgStandIn*>(stub->getObject())) return true;
  return false;
}

/// The saved drawing `dwg` loads again after a save as DXF: every object
/// of its own class keeps its handle and record name (records kept as read
/// have no DXF form: they and what they own are left out of such a save).
void expectSameAfterDxfSave(const LoadedDwg& dwg, const FactsByHandle& facts) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(4096);
  zadbWriteDrawing(dwg.db.get(), out.get(), ZaDb::kDxf, ZaDb::kDHL_1015);
  std::string text(std::size_t(out->length()), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!text.empty()) out->getBytes(text.data(), std::uint32_t(text.size()));
  LoadedDwg again(text);
  std::size_t kept = 0;
  for (const auto& [handle, f] : facts) {
    ZaDbObjectId id = dwg.db->getZaDbObjectId(ZaDbHandle(handle));
    ZaRxObject* object = id.isNull() || id.isErased() ? nullptr : static_cast<ZaDbStub*>(id)->getObject();
    if (!object || keptAsReadOrOwnedByOne(id)) continue;
    ZaDbObjectId back = again.db->getZaDbObjectId(ZaDbHandle(handle));
    EXPECT_FALSE(back.isNull()) << handle << " " << f.name;
    if (back.isNull()) continue;
    EXPECT_EQ(factsOf(back).name, f.name) << handle;
    ++kept;
  }
  EXPECT_GT(kept, 0u);
}


// R2000 drawings saved again as R2000: the saved file passes its own check
// sums and loads with the same objects, owners, layers and header values.
TEST(DwgCorpus, SavedAsR2000LoadsTheSame) {
  DwgRuntime rt;
  std::size_t saved = 0;
  for (const std::string& path : corpusDwgFiles()) {
    std::string bytes = dwgTestBytes(path);
    if (bytes.compare(0, 6, "AC1015") != 0) continue;
    SCOPED_TRACE(path);
    LoadedDwg first(bytes);
    std::vector<std::uint8_t> written;
    zadwgWriteR2000(first.db.get(), *first.loader(), written);
    LoadedDwg second(std::string(written.begin(), written.end()));
    FactsByHandle a = dwgFacts(first), b = dwgFacts(second);
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [handle, facts] : a) {
      // The document properties' xrecord is taken apart on loading and made
      // again, under a new handle, on saving.
      if (first.db->getZaDbObjectId(ZaDbHandle(handle)).isErased()) continue;
      auto it = b.find(handle);
      ASSERT_NE(it, b.end()) << handle;
      EXPECT_EQ(it->second.name, facts.name) << handle;
      EXPECT_EQ(it->second.owner, facts.owner) << handle << " " << facts.name;
      EXPECT_EQ(it->second.layerHandle, facts.layerHandle) << handle;
    }
    HeaderDiffs header = compareHeaders(first.db.get(), second.db.get());
    EXPECT_TRUE(header.names.empty()) << header.names.front();
    EXPECT_EQ(second.loader()->realObjects(), first.loader()->realObjects());
    expectSameAfterDxfSave(second, b);
    ++saved;
  }
  if (saved == 0) GTEST_SKIP() << "no R2000 drawings in " ZA_CORPUS_DIR;
  // A drawing read from another version is refused.
  std::string r14 = ZA_CORPUS_DIR "/dwg/r14/Leader.dwg";
  if (fs::exists(r14)) {
    LoadedDwg older(dwgTestBytes(r14));
    std::vector<std::uint8_t> written;
    EXPECT_ZA_ERROR(zadwgWriteR2000(older.db.get(), *older.loader(), written), eNotApplicable);
  }
}

// R2004 drawings saved again as R2004: the saved file loads with the same
// objects, owners, layers and header values.
TEST(DwgCorpus, SavedAsR2004LoadsTheSame) {
  DwgRuntime rt;
  std::size_t saved = 0;
  for (const std::string& path : corpusDwgFiles(true)) {
    std::string bytes = dwgTestBytes(path);
    if (bytes.compare(0, 6, "AC1018") != 0) continue;
    SCOPED_TRACE(path);
    LoadedDwg first(bytes);
    std::vector<std::uint8_t> written;
    zadwgWriteR2004(first.db.get(), *first.loader(), written);
    LoadedDwg second(std::string(written.begin(), written.end()));
    FactsByHandle a = dwgFacts(first), b = dwgFacts(second);
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [handle, facts] : a) {
      auto it = b.find(handle);
      ASSERT_NE(it, b.end()) << handle;
      EXPECT_EQ(it->second.name, facts.name) << handle;
      EXPECT_EQ(it->second.owner, facts.owner) << handle << " " << facts.name;
      EXPECT_EQ(it->second.layerHandle, facts.layerHandle) << handle;
    }
    HeaderDiffs header = compareHeaders(first.db.get(), second.db.get());
    EXPECT_TRUE(header.names.empty()) << header.names.front();
    EXPECT_EQ(second.loader()->realObjects(), first.loader()->realObjects());
    ++saved;
  }
  if (saved == 0) GTEST_SKIP() << "no R2004 drawings in " ZA_CORPUS_DIR;
}

// New handles of a loaded drawing never meet the handles of its objects.
TEST(DwgCorpus, HandleSeedPastEveryObject) {
  DwgRuntime rt;
  std::vector<std::string> files = corpusDwgFiles();
  if (files.empty()) GTEST_SKIP() << "no R13 to R2000 drawings in " ZA_CORPUS_DIR;
  LoadedDwg dwg(dwgTestBytes(files.front()));
  ASSERT_FALSE(dwg.loader()->objectMap().empty());
  EXPECT_GT(std::uint64_t(dwg.db->handseed()), dwg.loader()->objectMap().rbegin()->first);
}

}  // namespace zatest_ZaDwgLoaderTest
