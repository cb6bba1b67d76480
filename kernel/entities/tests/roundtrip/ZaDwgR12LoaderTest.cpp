// The R12-generation drawing loader: header, tables, entity lists and
// their damage, on files built here and on the corpus drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "DxfEntityTestSupport.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "dwgio/dwg/r12/ZaDwgR12File.h"
#include "dwgio/dwg/r12/ZaDwgR12FileWriter.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/sysvars/ZaDbHeaderVariables.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDwgR12LoaderTest {
namespace fs = std::filesystem;

struct R12Runtime : DxfEntityRuntime {
  ScopedRxClass<ZaDwgR12Loader> r12;
};

std::string r12Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Corpus drawings of the R12 generation and before, by their first bytes.
std::vector<std::string> r12CorpusFiles() {
  static const char* kVersions[] = {"AC1001", "AC1002", "AC1003", "AC1004", "AC1005", "AC1006", "AC1007",
                                    "AC1008", "AC1009", "AC1.2",  "AC1.40", "AC1.50", "AC2.10", "AC2.21", "AC2.22"};
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".dwg") continue;
    std::string head = r12Bytes(it->path().string()).substr(0, 6);
    for (const char* v : kVersions)
      if (head.compare(0, std::strlen(v), v) == 0) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct R12Load {
  std::string bytes;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;
  explicit R12Load(std::string data) : bytes(std::move(data)) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    controller = zadbReadDrawing(db.get(), s.get(), nullptr);
  }
  ZaDwgR12Loader* loader() const { return dynamic_cast<ZaDwgR12Loader*>(controller.get()); }
};


/// Per block (upper-case name), the entities in order: record name, handle
/// and the points that place it (curve ends, point and text positions).
struct R12EntityFacts {
  std::string name;
  std::uint64_t handle = 0;
  std::vector<ZaGePoint3d> points;
};
std::map<std::string, std::vector<R12EntityFacts>> r12BlockFacts(ZaDbDatabase* db) {
  std::map<std::string, std::vector<R12EntityFacts>> out;
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord().get());
    ZaString upper = block->getName();
    upper.makeUpper();
    std::vector<R12EntityFacts>& list = out[std::string((const char*)upper)];
    for (auto e = block->newIterator(); !e->done(); e->step()) {
      ZaSmartPtr<ZaDbEntity> entity = e->entity(ZaDb::kForRead);
      R12EntityFacts facts;
      facts.name = dxfRecordNameOf(entity.get());
      facts.handle = std::uint64_t(entity->objectId().getHandle());
      ZaGePoint3d p;
      if (auto* curve = dynamic_cast<ZaDbCurve*>(entity.get())) {
        if (curve->getStartPoint(p) == eOk) facts.points.push_back(p);
        if (curve->getEndPoint(p) == eOk) facts.points.push_back(p);
      } else if (auto* point = dynamic_cast<ZaDbPoint*>(entity.get())) {
        facts.points.push_back(point->position());
      } else if (auto* text = dynamic_cast<ZaDbText*>(entity.get())) {
        facts.points.push_back(text->position());
      }
      list.push_back(facts);
    }
  }
  return out;
}

/// The same entities in the same order, with the same points (to the six
/// decimals DXF files of that time wrote) and, for drawings with handles,
/// the same handles; a 3DLINE of the DXF is a LINE of the drawing.
void r12ExpectSameFacts(const std::map<std::string, std::vector<R12EntityFacts>>& dwg,
                        const std::map<std::string, std::vector<R12EntityFacts>>& dxf, bool handles) {
  for (const auto& [block, list] : dxf) {
    SCOPED_TRACE(block);
    auto found = dwg.find(block);
    ASSERT_NE(found, dwg.end());
    ASSERT_EQ(found->second.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const R12EntityFacts &a = found->second[i], &b = list[i];
      SCOPED_TRACE(b.name + " #" + std::to_string(i));
      EXPECT_EQ(a.name, b.name == "3DLINE" ? "LINE" : b.name);
      if (handles) {
        EXPECT_EQ(a.handle, b.handle);
      }
      if (a.points.size() != b.points.size()) continue;
      for (std::size_t k = 0; k < a.points.size(); ++k) EXPECT_LT(a.points[k].distanceTo(b.points[k]), 1e-6 * std::max(1.0, b.points[k].asVector().length()));
    }
  }
}

/// The record names of a symbol table, in upper case and table order.
std::vector<std::string> r12RecordNames(const ZaDbObjectId& tableId) {
  std::vector<std::string> names;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForRead).get());
  if (!table) return names;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaString name = it->getRecord()->getName();
    name.makeUpper();
    names.push_back((const char*)name);
  }
  return names;
}

/// Per dimension style: its name and a few of its values.
std::vector<std::string> r12DimStyles(const ZaDbObjectId& tableId) {
  std::vector<std::string> styles;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForRead).get());
  if (!table) return styles;
  for (auto it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbDimStyleTableRecord> style = ZaDbDimStyleTableRecord::cast(it->getRecord().get());
    if (!style) continue;
    ZaString name = style->getName();
    name.makeUpper();
    const ZaDimensionInfo v = style->dimensionInfo();
    styles.push_back(std::string((const char*)name) + " " + std::to_string(v.dimscale()) + " " +
                     std::to_string(v.dimasz()) + " " + std::to_string(v.dimtxt()) + " " + std::to_string(v.dimgap()) +
                     " " + std::to_string(v.dimtad()) + " " + std::to_string(v.dimtofl()));
  }
  return styles;
}

/// The upper-case name of a table record or block, empty for anything else.
std::string r12HeaderRecordName(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(id.openObject(ZaDb::kForRead).get());
  if (!record) return std::string();
  ZaString name = record->getName();
  name.makeUpper();
  return (const char*)name;
}

/// Header variables whose integer, real or point values, or the names of
/// the records they name, differ.
struct R12HeaderDiffs {
  std::vector<std::string> names;
  void operator()(const char* name, double a, double b) {
    if (!(std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)))) names.push_back(name);
  }
  void operator()(const char* name, std::int16_t a, std::int16_t b) {
    if (a != b) names.push_back(name);
  }
  void operator()(const char* name, bool a, bool b) {
    if (a != b) names.push_back(name);
  }
  void operator()(const char* name, const ZaGePoint3d& a, const ZaGePoint3d& b) {
    if (a.distanceTo(b) > 1e-6 * std::max(1.0, b.asVector().length())) names.push_back(name);
  }
  void operator()(const char* name, const ZaGePoint2d& a, const ZaGePoint2d& b) {
    if (a.distanceTo(b) > 1e-6 * std::max(1.0, b.asVector().length())) names.push_back(name);
  }
  /// Records by their names (upper case): the two loads give them other
  /// ids.
  void operator()(const char* name, const ZaDbObjectId& a, const ZaDbObjectId& b) {
    if (r12HeaderRecordName(a) != r12HeaderRecordName(b)) names.push_back(name);
  }
  template <class T>
  void operator()(const char*, const T&, const T&) {}
};

std::vector<std::string> r12HeaderDiffs(ZaDbDatabase* dwg, ZaDbDatabase* dxf) {
  R12HeaderDiffs diffs;
  const ZaDbDatabaseImpl& a = *ZaDbDatabaseImpl::getImpl(dwg);
  const ZaDbDatabaseImpl& b = *ZaDbDatabaseImpl::getImpl(dxf);
#define ZATEST_R12_COMPARE(T, N, ...) diffs(#N, a.get##N(), b.get##N());
  ZA_DB_HEADER_VARS(ZATEST_R12_COMPARE)
#undef ZATEST_R12_COMPARE
  return diffs.names;
}

ZaResult r12LoadError(const std::string& bytes) {
  try {
    R12Load load(bytes);
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}


/// Little-endian bytes of a value.
template <class T>
void r12Put(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

/// One entity record: envelope, body and (version 14 and later) the CRC
/// seeded with 0xC0C1.
std::string r12Record(std::uint8_t type, std::uint8_t flags, std::int16_t layer, std::uint16_t option,
                      const std::string& body, std::uint16_t seed = 0xC0C1) {
  std::string r;
  r12Put<std::uint8_t>(r, type);
  r12Put<std::uint8_t>(r, flags);
  r12Put<std::uint16_t>(r, std::uint16_t(8 + body.size() + 2));
  r12Put<std::int16_t>(r, layer);
  r12Put<std::uint16_t>(r, option);
  r += body;
  std::uint16_t crc = ZaDwgCrc16::update(seed, reinterpret_cast<const std::uint8_t*>(r.data()), r.size());
  r12Put<std::uint16_t>(r, crc);
  return r;
}

std::string r12Doubles(std::initializer_list<double> values) {
  std::string out;
  for (double v : values) r12Put<double>(out, v);
  return out;
}

/// A jump record (type 18) to `target`.
std::string r12Jump(std::uint32_t target) {
  std::string r;
  r12Put<std::uint8_t>(r, 18);
  r12Put<std::uint8_t>(r, 0);
  r12Put<std::uint16_t>(r, 8);
  r12Put<std::uint32_t>(r, target);
  return r;
}

/// A layer record of 41 bytes: flags, name, no external reference, colour,
/// linetype, zero padding and the masked CRC.
std::string r12Layer(const std::string& name, std::int16_t colour, std::uint8_t flags = 0) {
  std::string r(1, char(flags));
  r += name + std::string(32 - name.size(), '\0');
  r12Put<std::int16_t>(r, -1);
  r12Put<std::int16_t>(r, colour);
  r12Put<std::int16_t>(r, -1);
  r.resize(39, '\0');
  r12Put<std::uint16_t>(r, std::uint16_t(ZaDwgCrc16::update(0, reinterpret_cast<const std::uint8_t*>(r.data()), 39) ^ 0xC6AD));
  return r;
}

/// An "AC1009" drawing: header with its CRC, the entity section holding
/// `entities`, the layer table with `layers`, an empty block section.
struct R12File {
  std::string entities;
  std::vector<std::string> layers = {r12Layer("0", 7), r12Layer("WALLS", 1)};
  std::uint16_t subVersion = 205;
  std::uint32_t layerCount = 0xFFFFFFFF;  // the number of layers unless set
  std::int16_t codePage = 0;
  std::int16_t visRetain = 0;
  std::int16_t currentLayer = 0;
  /// Block table records (45 bytes each) and the block section.
  std::vector<std::string> blockRecords;
  std::string blockSection;
  /// Application records (35 bytes each), after the block section.
  std::vector<std::string> apps;
  /// Dimension style records (324 bytes each), after the applications.
  std::vector<std::string> dimStyles;
  /// Linetype records (191 bytes each), after the dimension styles.
  std::vector<std::string> linetypes;
  /// Header fields set at their offsets (little-endian bytes).
  std::vector<std::pair<std::size_t, std::string>> headerFields;

  static constexpr std::size_t kHeader = 0x6BF;
  std::string bytes() const {
    std::string f = "AC1009";
    f.resize(kHeader, '\0');
    const std::uint32_t entStart = kHeader, entEnd = std::uint32_t(kHeader + entities.size());
    const std::uint32_t layerAt = entEnd + 32, blockTableAt = std::uint32_t(layerAt + layers.size() * 41 + 32);
    const std::uint32_t blocks = std::uint32_t(blockTableAt + blockRecords.size() * 45);
    auto at = [&f](std::size_t pos, auto value) { std::memcpy(&f[pos], &value, sizeof value); };
    at(0x11, subVersion);
    at(0x14, entStart), at(0x18, entEnd), at(0x1C, blocks), at(0x20, std::uint32_t(0x40000000 | blockSection.size()));
    at(0x2C, std::uint16_t(45)), at(0x2E, std::uint32_t(blockRecords.size())), at(0x32, blockTableAt);
    at(0x24, std::uint32_t(0)), at(0x28, std::uint32_t(0x80000000));
    at(0x36, std::uint16_t(41)), at(0x38, layerCount != 0xFFFFFFFF ? layerCount : std::uint32_t(layers.size()));
    at(0x3C, layerAt);
    at(0x132, 1.0);
    at(0x3F9, codePage);
    at(0x6BB, visRetain);
    at(0x14A, currentLayer);
    if (!apps.empty()) {
      at(0x512, std::uint16_t(35)), at(0x514, std::uint32_t(apps.size()));
      at(0x518, std::uint32_t(blocks + blockSection.size()));
    }
    if (!dimStyles.empty()) {
      at(0x522, std::uint16_t(324)), at(0x524, std::uint32_t(dimStyles.size()));
      at(0x528, std::uint32_t(blocks + blockSection.size() + apps.size() * 35));
    }
    if (!linetypes.empty()) {
      at(0x4A, std::uint16_t(191)), at(0x4C, std::uint32_t(linetypes.size()));
      at(0x50, std::uint32_t(blocks + blockSection.size() + apps.size() * 35 + dimStyles.size() * 324));
    }
    for (const auto& [pos, value] : headerFields) f.replace(pos, value.size(), value);
    std::uint16_t crc = ZaDwgCrc16::update(0, reinterpret_cast<const std::uint8_t*>(f.data()), 0x6BD) ^ 0x6718;
    at(0x6BD, crc);
    f += entities;
    f += std::string(32, '\x55');
    for (const std::string& layer : layers) f += layer;
    f += std::string(32, '\x66');
    for (const std::string& block : blockRecords) f += block;
    f += blockSection;
    for (const std::string& app : apps) f += app;
    for (const std::string& style : dimStyles) f += style;
    for (const std::string& linetype : linetypes) f += linetype;
    return f;
  }
};

/// A block record of 45 bytes whose definition starts `offset` bytes into
/// the block section.
std::string r12Block(const std::string& name, std::uint32_t offset) {
  std::string r(1, '\0');
  r += name + std::string(32 - name.size(), '\0');
  r12Put<std::int16_t>(r, -1);
  r12Put<std::uint32_t>(r, offset);
  r.resize(45, '\0');
  return r;
}

/// An application record: flags, name, no external reference.
std::string r12App(const std::string& name, std::uint8_t flags = 0) {
  std::string r(1, char(flags));
  r += name + std::string(32 - name.size(), '\0');
  r12Put<std::int16_t>(r, -1);
  return r;
}

/// A dimension style record: DIMSCALE, DIMASZ and DIMGAP as given, the
/// other reals 0.5, DIMTAD 1 and DIMTOFL on, DIMBLK "DOT", colours 1, 2,
/// 3, no CRC.
std::string r12DimStyleRecord(const std::string& name, std::uint8_t flags, double scale, double arrow, double gap) {
  std::string r(1, char(flags));
  r += name + std::string(32 - name.size(), '\0');
  r12Put<std::int16_t>(r, -1);
  r += r12Doubles({scale, arrow, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
  const std::uint8_t bytes[14] = {0, 0, 1, 1, 0, 0, 1, 0, 0, 2, 7, 0, 0, 0};  // DIMTAD 1, DIMTOFL 7 (on)
  r.append(reinterpret_cast<const char*>(bytes), 14);
  r += std::string(32, '\0');                      // DIMPOST, DIMAPOST
  r += "DOT" + std::string(30, '\0') + std::string(66, '\0');  // DIMBLK, DIMBLK1, DIMBLK2
  r12Put<std::uint16_t>(r, 1), r12Put<std::uint16_t>(r, 2), r12Put<std::uint16_t>(r, 3);
  r += r12Doubles({1.0, gap});
  r.resize(324, '\0');
  return r;
}

/// A LINE on layer WALLS with colour 3, z left out (flags 0x04).
std::string r12Line(double x0, double y0, double x1, double y1) {
  return r12Record(1, 0x05, 1, 0, std::string(1, '\x03') + r12Doubles({x0, y0, x1, y1}));
}

/// The lines of model space, in order.
std::vector<ZaSmartPtr<ZaDbLine>> r12ModelLines(ZaDbDatabase* db) {
  std::vector<ZaSmartPtr<ZaDbLine>> lines;
  ZaSmartPtr<ZaDbBlockTableRecord> ms =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  for (auto it = ms->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity(ZaDb::kForRead);
    if (ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(e.get())) lines.push_back(line);
  }
  return lines;
}

}  // namespace zatest_ZaDwgR12LoaderTest
namespace zatest_ZaDwgR12LoaderTest {

// Versions from "AC1001" load; the earlier generations are refused by
// version; where the DXF of the drawing lies beside, every block holds the
// same entities.
TEST(DwgR12Corpus, EveryDrawingLoadsOrIsRefusedByVersion) {
  R12Runtime rt;
  std::vector<std::string> files = r12CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no R12 drawings in " ZA_CORPUS_DIR;
  int compared = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::string bytes = r12Bytes(path);
    if (bytes[4] == '.' || bytes[3] == '.') {
      EXPECT_EQ(r12LoadError(bytes), eUnsupportedEarlyDwgVersion);
      // The refusal names the file's version.
      try {
        R12Load refused(bytes);
      } catch (const ZaError& e) {
        EXPECT_NE(std::string((const char*)e.description()).find("\"" + bytes.substr(0, 6) + "\""), std::string::npos);
      }
      continue;
    }
    try {
      R12Load dwg(bytes);
      ASSERT_NE(dwg.loader(), nullptr);
      EXPECT_GT(dwg.loader()->entitiesRead(), 0u);
      std::string dxfPath = path.substr(0, path.size() - 4) + ".dxf";
      if (!std::filesystem::exists(dxfPath)) continue;
      R12Load dxf(r12Bytes(dxfPath));
      // 3DLINE records of either file are read as lines.
      auto expected = containerEntityCounts(dxf.db.get());
      for (auto it = expected.begin(); it != expected.end();) {
        if (it->first.second != "3DLINE") {
          ++it;
          continue;
        }
        expected[{it->first.first, "LINE"}] += it->second;
        it = expected.erase(it);
      }
      EXPECT_EQ(containerEntityCounts(dwg.db.get()), expected);
      r12ExpectSameFacts(r12BlockFacts(dwg.db.get()), r12BlockFacts(dxf.db.get()), dwg.loader()->header().handSeed != 0);
      ZaDbDatabase *a = dwg.db.get(), *b = dxf.db.get();
      EXPECT_EQ(r12RecordNames(a->getLayerTableId()), r12RecordNames(b->getLayerTableId()));
      EXPECT_EQ(r12RecordNames(a->getLinetypeTableId()), r12RecordNames(b->getLinetypeTableId()));
      EXPECT_EQ(r12RecordNames(a->getTextStyleTableId()), r12RecordNames(b->getTextStyleTableId()));
      EXPECT_EQ(r12RecordNames(a->getViewportTableId()), r12RecordNames(b->getViewportTableId()));
      EXPECT_EQ(r12RecordNames(a->getBlockTableId()), r12RecordNames(b->getBlockTableId()));
      // DXF files of that time wrote the extents without z, and not every
      // variable: only those the DXF names are compared.
      std::vector<std::string> diffs = r12HeaderDiffs(a, b);
      std::erase(diffs, "EXTMAX");
      // The drawing file's read adds the dimension style every drawing
      // needs where the file has none; a DXF read leaves that to its caller.
      const std::vector<std::string> dwgStyles = r12DimStyles(a->getDimStyleTableId());
      const std::vector<std::string> dxfStyles = r12DimStyles(b->getDimStyleTableId());
      if (dxfStyles.empty()) {
        ASSERT_EQ(dwgStyles.size(), 1u);
        EXPECT_EQ(dwgStyles[0].substr(0, 9), "STANDARD ");
        std::erase(diffs, "DIMSTYLE");
      } else {
        EXPECT_EQ(dwgStyles, dxfStyles);
      }
      std::erase_if(diffs, [&dxf](const std::string& name) { return dxf.bytes.find("$" + name) == std::string::npos; });
      EXPECT_EQ(diffs, std::vector<std::string>());
      ++compared;
    } catch (const ZaError& e) {
      ADD_FAILURE() << "error " << int(e.code());
    }
  }
  EXPECT_GT(compared, 0);
}

// A line record: points without z (flags 0x04), colour, layer by index.
TEST(DwgR12Loader, LineRecordBecomesALine) {
  R12Runtime rt;
  R12File file;
  // The second line carries handle 1A2B, most significant byte first.
  file.entities = r12Line(1, 2, 3, 4) +
                  r12Record(1, 0x25, 1, 0, std::string("\x03\x02\x1A\x2B", 4) + r12Doubles({5, 6, 7, 8}));
  R12Load load(file.bytes());
  auto lines = r12ModelLines(load.db.get());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->startPoint(), ZaGePoint3d(1, 2, 0));
  EXPECT_EQ(lines[0]->endPoint(), ZaGePoint3d(3, 4, 0));
  EXPECT_EQ(lines[1]->endPoint(), ZaGePoint3d(7, 8, 0));
  EXPECT_EQ(std::uint64_t(lines[1]->objectId().getHandle()), 0x1A2Bu);
  EXPECT_EQ(std::string((const char*)lines[0]->layer()), "WALLS");
  EXPECT_EQ(lines[0]->colorIndex(), 3);
  EXPECT_EQ(load.loader()->entitiesRead(), 2u);
}

// CELTYPE of the header: 32766 is BYBLOCK; 32767, a negative value and an
// index past the file's linetypes (255 in "AC1009") keep BYLAYER. The view
// fields make the active viewport of a file whose VPORT table has none.
TEST(DwgR12Loader, CurrentLinetypeAndViewFromTheHeader) {
  R12Runtime rt;
  const struct {
    std::int16_t index;
    const char* linetype;
  } kCases[] = {{32766, "BYBLOCK"}, {32767, "BYLAYER"}, {255, "BYLAYER"}, {-1, "BYLAYER"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.index);
    R12File file;
    std::string field(2, '\0');
    std::memcpy(field.data(), &c.index, 2);
    file.headerFields = {{0x31D, field}, {0x0C8, r12Doubles({10, 20})}, {0x0E0, r12Doubles({50})},
                         {0x10A, r12Doubles({std::numbers::pi / 6})}};
    R12Load load(file.bytes());
    EXPECT_EQ(r12HeaderRecordName(ZaDbDatabaseImpl::getImpl(load.db.get())->getCELTYPE()), c.linetype);
    ZaSmartPtr<ZaDbViewportTable> vports =
        ZaDbViewportTable::cast(load.db->getViewportTableId().openObject(ZaDb::kForRead).get());
    ZaSmartPtr<ZaDbViewportTableRecord> active =
        ZaDbViewportTableRecord::cast(vports->getActiveViewportId().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(active);
    EXPECT_EQ(active->centerPoint(), ZaGePoint2d(10, 20));
    EXPECT_DOUBLE_EQ(active->height(), 50.0);
    EXPECT_NEAR(active->snapAngle(), std::numbers::pi / 6, 1e-12);
  }
}

// Header fields the file stores at fixed places become the drawing's
// variables (a TREEDEPTH of 0 stands for 3020), and a save in the R12 form
// puts the same bytes back.
TEST(DwgR12Loader, HeaderFieldsReadAndWrittenBack) {
  R12Runtime rt;
  auto bytesOf = [](auto value) {
    std::string field(sizeof value, '\0');
    std::memcpy(field.data(), &value, sizeof value);
    return field;
  };
  R12File file;
  // 2451545.5 days: the day number, then noon in milliseconds.
  const std::string created = bytesOf(std::int32_t(2451545)) + bytesOf(std::int32_t(43200000));
  file.headerFields = {{0x076, bytesOf(std::int16_t(1))},         {0x158, bytesOf(std::int16_t(0))},
                       {0x31F, created},                          {0x373, bytesOf(std::int16_t(7))},
                       {0x381, r12Doubles({2.5})},                {0x3FB, r12Doubles({1, 2, 3})},
                       {0x637, r12Doubles({-4, -5, -6})},         {0x677, r12Doubles({70, 80})}};
  const std::string source = file.bytes();
  R12Load load(source);
  ZaDbDatabase* db = load.db.get();
  EXPECT_TRUE(db->getPLINEGEN());
  EXPECT_EQ(db->getTREEDEPTH(), 3020);
  EXPECT_EQ(db->getUSERI3(), 7);
  EXPECT_DOUBLE_EQ(db->getUSERR2(), 2.5);
  EXPECT_EQ(db->getUCSORG(), ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(db->getPEXTMIN(), ZaGePoint3d(-4, -5, -6));
  EXPECT_EQ(db->getPLIMMAX(), ZaGePoint2d(70, 80));
  std::vector<std::uint8_t> out;
  zadwgSaveAsR12(db, &load.loader()->dxfLoader()->contents(), out, nullptr);
  for (const auto& [offset, field] : file.headerFields) {
    if (offset == 0x158) continue;  // written as the 3020 it stood for
    SCOPED_TRACE(offset);
    ASSERT_GE(out.size(), offset + field.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()) + offset, field.size()), field);
  }
}

// DWGCODEPAGE of the header (versions after "AC1006") becomes the
// drawing's code page.
TEST(DwgR12Loader, CodePageFromTheHeader) {
  R12Runtime rt;
  R12File file;
  file.codePage = 30;
  R12Load load(file.bytes());
  EXPECT_EQ(load.db->dwgCodePage(), ZaCodePageId(30));
}

// Erased records are skipped, type 0xFF ends the list, a jump back to an
// address already visited ends a looping chain.
TEST(DwgR12Loader, EntityListEnds) {
  R12Runtime rt;
  struct Case {
    const char* name;
    std::string entities;
    std::size_t lines;
  };
  const std::string erased = r12Record(0x81, 0x05, 1, 0, std::string(1, '\x03') + r12Doubles({0, 0, 1, 1}));
  const std::string loop = r12Line(0, 0, 1, 1) + r12Jump(std::uint32_t(R12File::kHeader));
  const Case cases[] = {
      {"erased", r12Line(0, 0, 1, 1) + erased + r12Line(0, 0, 2, 2), 2},
      {"end of list", r12Line(0, 0, 1, 1) + std::string(1, '\xFF') + r12Line(0, 0, 2, 2), 1},
      {"looping jump", loop, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    R12File file;
    file.entities = c.entities;
    R12Load load(file.bytes());
    EXPECT_EQ(r12ModelLines(load.db.get()).size(), c.lines);
  }
}

// Damage: every count, size, offset and check sum is checked.
TEST(DwgR12Loader, DamagedFilesFailWithTheirError) {
  R12Runtime rt;
  struct Case {
    const char* name;
    std::string bytes;
    ZaResult error;
  };
  auto with = [](auto change) {
    R12File file;
    file.entities = r12Line(1, 2, 3, 4);
    change(file);
    return file.bytes();
  };
  std::string headerCrc = with([](R12File&) {});
  headerCrc[0x100] ^= 1;
  std::string cut = with([](R12File&) {});
  cut.resize(0x400);
  std::string early = with([](R12File&) {});
  early.replace(0, 6, "AC1.40");
  const Case cases[] = {
      {"header CRC", headerCrc, eDwgCRCError},
      {"header cut short", cut, eBadDwgFile},
      {"version before AC1001", early, eUnsupportedEarlyDwgVersion},
      {"record CRC seeded with 0",
       with([](R12File& f) { f.entities = r12Record(1, 0x05, 1, 0, std::string(1, '\x03') + r12Doubles({0, 0, 1, 1}), 0); }),
       eDwgCRCError},
      {"illegal type 5", with([](R12File& f) { f.entities = r12Record(5, 0, 0, 0, ""); }), eIllegalEntityType},
      {"layer index past the table", with([](R12File& f) { f.entities = r12Record(1, 0x04, 7, 0, r12Doubles({0, 0, 1, 1})); }),
       eInvalidIndex},
      {"layer count past the file", with([](R12File& f) { f.layerCount = 0x10000000; }), eBadDwgFile},
      {"record length past the file",
       with([](R12File& f) {
         f.entities = r12Line(1, 2, 3, 4);
         f.entities[2] = '\xFF', f.entities[3] = '\x7F';
       }),
       eBadDwgFile},
      {"record length below its envelope",
       with([](R12File& f) {
         f.entities = r12Line(1, 2, 3, 4);
         f.entities[2] = 6, f.entities[3] = 0;
       }),
       eInvalidInput},
      {"body shorter than its fields", with([](R12File& f) { f.entities = r12Record(1, 0x04, 1, 0, r12Doubles({0, 0})); }),
       eBadDwgFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r12LoadError(c.bytes), c.error);
  }
  // Below sub-version 205 the header check sum is not tested.
  std::string older = with([](R12File& f) { f.subVersion = 204; });
  older[0x100] ^= 1;
  EXPECT_EQ(r12LoadError(older), eOk);
}

// Header fields: masked section sizes, an extra-entity start of 0, and the
// header sizes of each version.
TEST(DwgR12Header, SectionsAndVersions) {
  R12File file;
  std::string bytes = file.bytes();
  std::uint32_t size = 0x40000123;
  std::memcpy(&bytes[0x20], &size, 4);
  std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  ZaDwgR12Header h = zadwgR12ReadHeader(span, false);
  EXPECT_EQ(h.version, 16);
  EXPECT_EQ(h.blocksSize, 0x123u);
  EXPECT_EQ(h.extraStart, h.blocksStart + 0x123u);
  EXPECT_EQ(h.size, 0x6BFu);
  const struct {
    const char* version;
    std::size_t size;
  } sizes[] = {{"AC1003", 0x3D5}, {"AC1004", 0x3EF}, {"AC1006", 0x51E}, {"AC1009", 0x6BF}};
  for (const auto& row : sizes) {
    SCOPED_TRACE(row.version);
    bytes.replace(0, 6, row.version);
    EXPECT_EQ(zadwgR12ReadHeader(span.first(row.size), false).size, row.size);
    EXPECT_THROW(zadwgR12ReadHeader(span.first(row.size - 1), false), ZaError);
  }
}

// A jump with bit 31 continues in the extra-entity section.
TEST(DwgR12Walker, JumpIntoTheExtraSection) {
  std::string bytes(64, '\0');
  std::string line = r12Line(0, 0, 1, 1);
  bytes.replace(0, 8, r12Jump(0x80000010));
  bytes += std::string(16, '\0') + line;  // the extra section starts at 64
  std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  ZaDwgR12Header h;
  h.version = 16;
  h.entitiesEnd = 64;
  h.extraStart = 64;
  h.extraSize = std::uint32_t(16 + line.size());
  ZaDwgR12EntityWalker walker(span, h, true, ZaDwgR12EntityWalker::List::kEntities, 0, 64);
  ZaDwgR12EntityRecord record;
  ASSERT_TRUE(walker.next(record));
  EXPECT_EQ(record.type, 1);
  EXPECT_EQ(record.start, 80u);
  EXPECT_FALSE(walker.next(record));
}

// A block definition, a reference to it and a polyline with its vertices
// and sequence end.
TEST(DwgR12Loader, BlockReferenceAndPolyline) {
  R12Runtime rt;
  R12File file;
  file.blockRecords = {r12Block("BOX", 0)};
  file.blockSection = r12Record(12, 0, 0, 0, r12Doubles({0, 0})) + r12Line(0, 0, 1, 1) + r12Record(13, 0, 0, 0, "");
  std::string insert;
  r12Put<std::int16_t>(insert, 0);
  insert += r12Doubles({2, 3, 1.5});
  std::string seqEnd;
  r12Put<std::int32_t>(seqEnd, 0);
  file.entities = r12Record(14, 0, 0, 0x01, insert) + r12Record(19, 0, 0, 0x01, std::string(1, '\x01')) +
                  r12Record(20, 0, 0, 0, r12Doubles({0, 0})) + r12Record(20, 0, 0, 0x04, r12Doubles({4, 0, 0.5})) +
                  r12Record(17, 0, 0, 0, seqEnd);
  R12Load load(file.bytes());
  std::map<std::pair<std::string, std::string>, int> expected = {
      {{"BOX", "LINE"}, 1}, {{"*MODEL_SPACE", "INSERT"}, 1}, {{"*MODEL_SPACE", "POLYLINE"}, 1},
      {{"*MODEL_SPACE", "VERTEX"}, 2}, {{"*MODEL_SPACE", "SEQEND"}, 1}};
  EXPECT_EQ(containerEntityCounts(load.db.get()), expected);
  ZaSmartPtr<ZaDbBlockTableRecord> ms =
      ZaDbBlockTableRecord::cast(load.db->modelSpaceId().openObject(ZaDb::kForRead).get());
  auto it = ms->newIterator();
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(it->entity(ZaDb::kForRead).get());
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->position(), ZaGePoint3d(2, 3, 0));
  EXPECT_DOUBLE_EQ(ref->scaleFactors().sx, 1.5);
  EXPECT_EQ(std::string((const char*)ZaDbSymbolTableRecord::cast(ref->blockTableRecord().openObject(ZaDb::kForRead).get())->getName()),
            "BOX");
}


// A block reference whose x scale is 0 gets the scale 1.0 in x.
TEST(DwgR12Loader, BlockReferenceZeroScaleRepaired) {
  R12Runtime rt;
  R12File file;
  file.blockRecords = {r12Block("BOX", 0)};
  file.blockSection = r12Record(12, 0, 0, 0, r12Doubles({0, 0})) + r12Line(0, 0, 1, 1) + r12Record(13, 0, 0, 0, "");
  std::string insert;
  r12Put<std::int16_t>(insert, 0);
  insert += r12Doubles({2, 3, 0, 2});
  file.entities = r12Record(14, 0, 0, 0x03, insert);
  R12Load load(file.bytes());
  ZaSmartPtr<ZaDbBlockTableRecord> ms =
      ZaDbBlockTableRecord::cast(load.db->modelSpaceId().openObject(ZaDb::kForRead).get());
  auto it = ms->newIterator();
  ASSERT_FALSE(it->done());
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(it->entity(ZaDb::kForRead).get());
  ASSERT_TRUE(ref);
  EXPECT_DOUBLE_EQ(ref->scaleFactors().sx, 1.0);
  EXPECT_DOUBLE_EQ(ref->scaleFactors().sy, 2.0);
}

// The vertex item of option bit 0x20 is skipped; some writers store 2 bytes
// there instead of 24, and the vertex keeps its coordinates either way.
TEST(DwgR12Loader, VertexItemOfBit20BoundedByTheRecord) {
  R12Runtime rt;
  R12File file;
  std::string seqEnd;
  r12Put<std::int32_t>(seqEnd, 0);
  file.entities = r12Record(19, 0, 0, 0x01, std::string(1, '\0')) +
                  r12Record(20, 0, 0, 0x20, r12Doubles({776902.5, 4453864.25}) + std::string("\xb4\x21", 2)) +
                  r12Record(20, 0, 0, 0x20, r12Doubles({1, 2}) + r12Doubles({0, 0, 1})) +
                  r12Record(17, 0, 0, 0, seqEnd);
  R12Load load(file.bytes());
  ZaSmartPtr<ZaDbBlockTableRecord> ms =
      ZaDbBlockTableRecord::cast(load.db->modelSpaceId().openObject(ZaDb::kForRead).get());
  auto it = ms->newIterator();
  ZaSmartPtr<ZaDb2dPolyline> pline = ZaDb2dPolyline::cast(it->entity(ZaDb::kForRead).get());
  ASSERT_TRUE(pline);
  std::vector<ZaGePoint3d> points;
  for (auto v = pline->vertexIterator(); !v->done(); v->step())
    points.push_back(ZaDb2dVertex::cast(v->entity().get())->position());
  EXPECT_EQ(points, (std::vector<ZaGePoint3d>{{776902.5, 4453864.25, 0}, {1, 2, 0}}));
}

/// A recovering read with an audit report.
struct R12Recovered {
  ZaAuditInfo audit;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  explicit R12Recovered(const std::string& bytes) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
    zadbReadDrawing(db.get(), s.get(), &audit);
  }
};

std::vector<std::string> r12LayersOf(const std::vector<ZaSmartPtr<ZaDbLine>>& lines) {
  std::vector<std::string> layers;
  for (const auto& line : lines) layers.push_back((const char*)line->layer());
  return layers;
}


// Recovery: each damage is one error of the report, and the entities
// around it stay.
TEST(DwgR12Recover, DamageIsReportedAndSkipped) {
  R12Runtime rt;
  ScopedRxClass<ZaDwgR12Recover> recover;
  const std::string a = r12Line(0, 0, 1, 1), b = r12Line(0, 0, 2, 2);
  const std::string badCrc = r12Record(1, 0x05, 1, 0, std::string(1, '\x03') + r12Doubles({0, 0, 3, 3}), 0);
  std::string illegal = r12Line(9, 9, 9, 9);
  illegal[0] = 5;
  std::string zeroLength = illegal;
  zeroLength[2] = zeroLength[3] = 0;
  const std::string badLayer = r12Record(1, 0x04, 40, 0, r12Doubles({0, 0, 4, 4}));
  struct Case {
    const char* name;
    std::string entities;
    bool damagedHeader;
    std::vector<std::string> layers;  // of the lines read, in order
    int errors;
  };
  const Case cases[] = {
      {"header CRC", a + b, true, {"WALLS", "WALLS"}, 1},
      {"record CRC: read all the same", a + badCrc + b, false, {"WALLS", "WALLS", "WALLS"}, 1},
      {"illegal type skipped by its length", a + illegal + b, false, {"WALLS", "WALLS"}, 1},
      {"illegal type of length 0: the next record is searched", a + zeroLength + b, false, {"WALLS", "WALLS"}, 1},
      {"layer index past the table", badLayer + a + badLayer, false,
       {"$KV_AUDIT_GENERATED_40", "WALLS", "$KV_AUDIT_GENERATED_40"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    R12File file;
    file.entities = c.entities;
    std::string bytes = file.bytes();
    if (c.damagedHeader) bytes[0x100] ^= 1;
    R12Recovered read(bytes);
    EXPECT_EQ(r12LayersOf(r12ModelLines(read.db.get())), c.layers);
    EXPECT_EQ(read.audit.numErrors(), c.errors);
  }
}

// Extended data of an entity record: the application and the layer by their
// table indices, texts, numbers and points become the entity's extended
// data; an application past the table fails the read.
TEST(DwgR12Loader, ExtendedDataOfAnEntity) {
  R12Runtime rt;
  R12File file;
  file.apps = {r12App("ACAD"), r12App("SURVEY")};
  std::string xdata = std::string("\x01\x01\x00", 3) +            // 1001 SURVEY
                      std::string("\x02\x00", 2) +                 // 1002 {
                      std::string("\x00\x03" "abc", 5) +           // 1000 abc
                      std::string("\x03\x01\x00", 3) +            // 1003 WALLS
                      std::string("\x46\x07\x00", 3) +            // 1070 7
                      "\x0A" + r12Doubles({1, 2, 3}) +              // 1010
                      "\x28" + r12Doubles({0.5}) +                  // 1040
                      std::string("\x02\x01", 2);                  // 1002 }
  std::string extended = std::string("\x02", 1);
  r12Put<std::uint16_t>(extended, std::uint16_t(xdata.size()));
  file.entities = r12Record(1, 0x45, 1, 0, extended + xdata + "\x03" + r12Doubles({1, 2, 3, 4}));
  R12Load load(file.bytes());
  auto lines = r12ModelLines(load.db.get());
  ASSERT_EQ(lines.size(), 1u);
  std::vector<std::pair<int, std::string>> got;
  for (ZaSmartPtr<ZaResBuf> rb = lines[0]->xData(); rb; rb = ZaSmartPtr<ZaResBuf>(rb->next())) {
    if (rb->restype() == 1010) {
      ZaGePoint3d p = rb->getPoint3d();
      got.emplace_back(1010, std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z));
    } else if (rb->restype() == 1070) {
      got.emplace_back(1070, std::to_string(rb->getInt16()));
    } else if (rb->restype() == 1040) {
      got.emplace_back(1040, std::to_string(rb->getDouble()));
    } else {
      got.emplace_back(rb->restype(), std::string((const char*)rb->getString()));
    }
  }
  const std::vector<std::pair<int, std::string>> expected = {
      {1001, "SURVEY"}, {1002, "{"},        {1000, "abc"},      {1003, "WALLS"},
      {1070, "7"},      {1010, "1.000000,2.000000,3.000000"}, {1040, "0.500000"}, {1002, "}"}};
  EXPECT_EQ(got, expected);

  // Application index 2 of a table of two.
  std::string bad = extended + std::string("\x01\x02\x00", 3);
  bad[1] = 3;
  file.entities = r12Record(1, 0x45, 1, 0, bad + "\x03" + r12Doubles({1, 2, 3, 4}));
  EXPECT_NE(r12LoadError(file.bytes()), eOk);
}

// Layers and applications marked 0x80 stay only when something names them:
// an entity, the header's current layer, extended data. With VISRETAIN off
// no record that depends on an external reference stays; an entity on such
// a layer has its layer made again by name.
TEST(DwgR12Loader, RecordsNothingNamesArePurged) {
  R12Runtime rt;
  R12File file;
  file.layers = {r12Layer("0", 7), r12Layer("WALLS", 1, 0x80), r12Layer("SPARE", 2, 0x80), r12Layer("XR|DOORS", 3, 0x10),
                 r12Layer("XR|PIPES", 4, 0x10), r12Layer("CURRENT", 5, 0x80)};
  file.currentLayer = 5;
  file.apps = {r12App("ACAD"), r12App("SURVEY", 0x80), r12App("UNUSED", 0x80)};
  std::string xdata = std::string("\x01\x01\x00", 3) + std::string("\x00\x01" "a", 3);  // 1001 SURVEY, 1000 a
  std::string extended = std::string("\x02", 1);
  r12Put<std::uint16_t>(extended, std::uint16_t(xdata.size()));
  file.entities = r12Record(1, 0x45, 1, 0, extended + xdata + "\x03" + r12Doubles({1, 2, 3, 4})) +
                  r12Record(1, 0x05, 3, 0, std::string(1, '\x03') + r12Doubles({5, 6, 7, 8}));
  struct Case {
    std::int16_t visRetain;
    std::vector<std::string> layers;
  };
  const Case cases[] = {{1, {"0", "WALLS", "XR|DOORS", "XR|PIPES", "CURRENT"}}, {0, {"0", "WALLS", "CURRENT", "XR|DOORS"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visRetain);
    file.visRetain = c.visRetain;
    R12Load load(file.bytes());
    EXPECT_EQ(r12RecordNames(load.db->getLayerTableId()), c.layers);
    std::vector<std::string> apps = r12RecordNames(load.db->getRegAppTableId());
    EXPECT_EQ(std::count(apps.begin(), apps.end(), "SURVEY"), 1);
    EXPECT_EQ(std::count(apps.begin(), apps.end(), "UNUSED"), 0);
  }
}

// Names are repaired before anything names a record by its index: an empty
// name becomes "$TEMP_REC" and the index; a name an earlier record has (case
// ignored) gets "_" and the index, reported, on the later record, or
// quietly on the earlier one when that is marked 0x80.
TEST(DwgR12Loader, EmptyAndRepeatedNamesRepaired) {
  R12Runtime rt;
  R12File file;
  file.layers = {r12Layer("0", 7),   r12Layer("WALLS", 1), r12Layer("walls", 2),
                 r12Layer("", 3),    r12Layer("DOOR", 4, 0x80), r12Layer("DOOR", 5)};
  // Lines on the second WALLS, on the nameless layer and on the first DOOR.
  file.entities = r12Record(1, 0x05, 2, 0, std::string(1, '\x03') + r12Doubles({1, 2, 3, 4})) +
                  r12Record(1, 0x05, 3, 0, std::string(1, '\x03') + r12Doubles({1, 2, 3, 4})) +
                  r12Record(1, 0x05, 4, 0, std::string(1, '\x03') + r12Doubles({1, 2, 3, 4}));
  R12Load load(file.bytes());
  const std::vector<std::string> expected = {"0", "WALLS", "WALLS_2", "$TEMP_REC3", "DOOR_5", "DOOR"};
  EXPECT_EQ(r12RecordNames(load.db->getLayerTableId()), expected);
  std::vector<std::string> layers;
  for (const auto& line : r12ModelLines(load.db.get())) layers.push_back((const char*)line->layer());
  EXPECT_EQ(layers, (std::vector<std::string>{"walls_2", "$TEMP_REC3", "DOOR_5"}));
  int repaired = 0;
  for (const ZaString& warning : load.controller->warnings())
    repaired += warning.find(L"Duplicate record name") >= 0 ? 1 : 0;
  EXPECT_EQ(repaired, 1);
}

/// A linetype record of 191 bytes: its stored pattern length and dashes.
std::string r12Linetype(const std::string& name, std::uint8_t dashCount, double length,
                        std::initializer_list<double> dashes) {
  std::string r(191, '\0');
  r.replace(1, name.size(), name);
  r[35 + 48] = 'A';
  r[35 + 49] = char(dashCount);
  r.replace(35 + 50, 8, r12Doubles({length}));
  r.replace(35 + 58, dashes.size() * 8, r12Doubles(dashes));
  return r;
}

// A linetype with dashes has the sum of their lengths as its pattern
// length whatever the file stores; one without dashes keeps the stored one.
TEST(DwgR12Loader, LinetypePatternLengthFromItsDashes) {
  R12Runtime rt;
  R12File file;
  file.linetypes = {r12Linetype("CONTINUOUS", 0, 0.0, {}), r12Linetype("DASHED", 2, 9.0, {0.5, -0.25}),
                    r12Linetype("EMPTY", 0, 0.5, {})};
  R12Load load(file.bytes());
  ZaSmartPtr<ZaDbSymbolTable> linetypes =
      ZaDbSymbolTable::cast(load.db->getLinetypeTableId().openObject(ZaDb::kForRead).get());
  const std::pair<const char*, double> kExpected[] = {{"DASHED", 0.75}, {"EMPTY", 0.5}};
  for (const auto& [name, length] : kExpected) {
    SCOPED_TRACE(name);
    ZaSmartPtr<ZaDbLinetypeTableRecord> linetype =
        ZaDbLinetypeTableRecord::cast(linetypes->getAt(ZaString(name)).openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(linetype);
    EXPECT_DOUBLE_EQ(linetype->patternLength(), length);
  }
}

// A negative layer colour is a layer that is off; a colour outside 1 to
// 255 becomes 7 with a warning, and a record marked 0x80 takes 7 silently.
TEST(DwgR12Loader, LayerColoursBroughtIntoRange) {
  R12Runtime rt;
  R12File file;
  file.layers = {r12Layer("0", 7),    r12Layer("OFF", -3), r12Layer("ZERO", 0),
                 r12Layer("BIG", 300), r12Layer("MARKED", 5, 0x80)};
  file.entities = r12Record(1, 0x05, 4, 0, std::string(1, '\x03') + r12Doubles({1, 2, 3, 4}));
  R12Load load(file.bytes());
  const struct {
    const char* name;
    int colour;
    bool off;
  } kExpected[] = {{"OFF", 3, true}, {"ZERO", 7, false}, {"BIG", 7, false}, {"MARKED", 7, false}};
  ZaSmartPtr<ZaDbSymbolTable> layers = ZaDbSymbolTable::cast(load.db->getLayerTableId().openObject(ZaDb::kForRead).get());
  for (const auto& e : kExpected) {
    SCOPED_TRACE(e.name);
    ZaSmartPtr<ZaDbLayerTableRecord> layer =
        ZaDbLayerTableRecord::cast(layers->getAt(ZaString(e.name)).openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->colorIndex(), e.colour);
    EXPECT_EQ(layer->isOff(), e.off);
  }
  int fixed = 0;
  for (const ZaString& warning : load.controller->warnings()) fixed += warning.find(L"Not 1..255") >= 0 ? 1 : 0;
  EXPECT_EQ(fixed, 2);
}

// DIMSTYLE records become dimension styles with their values; one marked
// 0x80 that nothing names is left out (the header names the first).
TEST(DwgR12Loader, DimensionStylesWithTheirValues) {
  R12Runtime rt;
  R12File file;
  file.dimStyles = {r12DimStyleRecord("STANDARD", 0, 1.0, 0.18, 0.09), r12DimStyleRecord("WIDE", 0, 2.0, 0.25, 0.75),
                    r12DimStyleRecord("SPARE", 0x80, 1.0, 1.0, 1.0)};
  R12Load load(file.bytes());
  const std::vector<std::string> expected = {"STANDARD 1.000000 0.180000 0.500000 0.090000 1 1",
                                             "WIDE 2.000000 0.250000 0.500000 0.750000 1 1"};
  EXPECT_EQ(r12DimStyles(load.db->getDimStyleTableId()), expected);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(load.db->getDimStyleTableId().openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbDimStyleTableRecord> wide =
      ZaDbDimStyleTableRecord::cast(table->getAt(ZaString(L"WIDE")).openObject(ZaDb::kForRead).get());
  ASSERT_TRUE(wide.get());
  EXPECT_EQ(wide->dimensionInfo().dimclrt().colorIndex(), 3);

  // Written again as an R12 drawing, the styles read back the same.
  std::vector<std::uint8_t> out;
  zadwgSaveAsR12(load.db.get(), &load.loader()->dxfLoader()->contents(), out);
  R12Load again(std::string(out.begin(), out.end()));
  EXPECT_EQ(r12DimStyles(again.db->getDimStyleTableId()), expected);
}

}  // namespace zatest_ZaDwgR12LoaderTest
