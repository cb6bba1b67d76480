// Real drawings: every DIMENSION, ARC_DIMENSION, LARGE_RADIAL_DIMENSION,
// TOLERANCE and DIMSTYLE record of the corpus DXF files reads into its class (the kind
// chosen by its subclass marker, or by its kind code in R12 files), and
// every dimension draws the lines, arrowheads and text of its block at its
// block transform. Records are cut from the text files by a small reader
// here, standing in for the DXF loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/text/ZaDbMText.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/text/ZaDbText.h"
#include "database/object/ZaDxfCode.h"

namespace zatest_ZaDbDimensionCorpusTest {

namespace fs = std::filesystem;

// Cuts DXF text files into records, reads the dimension, tolerance and style records into their
// classes, and compares drawn dimensions with their blocks. A file becomes a vector of group
// pairs, then records that are index ranges into that vector, so the vector must stay unchanged
// while they are in use. dimCorpusFill turns one record into typed items for a test filer, and the
// class's own DXF reader must take them all. The *D blocks are read into the drawing first,
// because the dimensions refer to them by name.
struct DimCorpusGroup {
  int code;
  std::string value;
};

// Files are opened in binary mode, so CRLF lines keep their carriage return, and group codes may
// be padded: "  0\r" becomes "0". A blank string becomes empty.
std::string dimCorpusTrim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

/// The group pairs of an ASCII DXF file; empty for a binary one.
std::vector<DimCorpusGroup> dimCorpusGroups(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<DimCorpusGroup> out;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    try {
      out.push_back({std::stoi(dimCorpusTrim(code)), dimCorpusTrim(value)});
    } catch (const std::exception&) {
      // A code line that is no number drops the whole file, not just the rest of it; the caller
      // then finds no records and moves on.
      return {};
    }
  }
  return out;
}

/// One record: the groups after its group 0, up to the next group 0.
struct DimCorpusRecord {
  std::string name;
  // A half-open range into the group vector: begin is the group after the 0, end is the next 0 or
  // the vector's size.
  std::size_t begin, end;
};

/// The items of the test filer for the groups of `r` (whole points when
/// `whole`, as the R13 forms read them,
/// angles in radians; handles, owners and extended data left out).
void dimCorpusFill(TestDxfFiler& f, const std::vector<DimCorpusGroup>& g, const DimCorpusRecord& r, bool whole) {
  for (std::size_t i = r.begin; i < r.end; ++i) {
    const int code = g[i].code;
    const std::string& v = g[i].value;
    const bool point = (code >= 10 && code <= 18) || code == 210;
    // Groups 10, 20 and 30 holding 1, 2 and 3 become one point (1, 2, 3), and i moves past them.
    // Without the third group z stays 0. When `whole` is false, each coordinate goes in below as a
    // real of its own.
    if (whole && point && i + 1 < r.end && g[i + 1].code == code + 10) {
      ZaGePoint3d p(std::stod(v), std::stod(g[i + 1].value), 0.0);
      ++i;
      if (i + 1 < r.end && g[i + 1].code == code + 20) p.z = std::stod(g[++i].value);
      if (code == 210) f.add(code).setVector3d(p.asVector());
      else f.add(code).setPoint3d(p);
      continue;
    }
    // The test compares the filer's position with its item count, so an item the class does not
    // read would fail it.
    if (code == 5 || code == 105 || code == 330 || code == 102 || code == 360 || code >= 1000) continue;
    switch (ZaDxfCode::_getType(code)) {
      case ZaDxfCode::kKindName:
      case ZaDxfCode::kKindString:
      case ZaDxfCode::kKindLayerName: f.add(code).setString(ZaString(v.c_str())); break;
      case ZaDxfCode::kKindBool: f.add(code).setBool(std::stoi(v) != 0); break;
      case ZaDxfCode::kKindInt8: f.add(code).setInt8(std::int8_t(std::stoi(v))); break;
      case ZaDxfCode::kKindInt16: f.add(code).setInt16(std::int16_t(std::stol(v))); break;
      // Parsed wide and then narrowed, so an unsigned spelling such as 4294967295 becomes -1
      // instead of throwing out of range.
      case ZaDxfCode::kKindInt32: f.add(code).setInt32(std::int32_t(std::stoll(v))); break;
      case ZaDxfCode::kKindReal: f.add(code).setDouble(std::stod(v)); break;
      case ZaDxfCode::kKindAngle: f.add(code).setDouble(std::stod(v) * kTestPi / 180.0); break;
      default: break;
    }
  }
}

std::vector<DimCorpusRecord> dimCorpusRecords(const std::vector<DimCorpusGroup>& g) {
  std::vector<DimCorpusRecord> out;
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (g[i].code != 0) continue;
    // For group codes 0, 2, 0, 100, 8 the ranges are 1 to 2 and 3 to 5. The last record ends at
    // the vector's size.
    std::size_t end = i + 1;
    while (end < g.size() && g[end].code != 0) ++end;
    out.push_back({g[i].value, i + 1, end});
  }
  return out;
}

// The pointer leads into `g`, and null means the record lacks the code.
const DimCorpusGroup* dimCorpusFirst(const std::vector<DimCorpusGroup>& g, const DimCorpusRecord& r, int code) {
  for (std::size_t i = r.begin; i < r.end; ++i)
    if (g[i].code == code) return &g[i];
  return nullptr;
}

/// The dimension's class: its last subclass marker, else its kind code.
ZaSmartPtr<ZaDbDimension> dimCorpusNew(const std::vector<DimCorpusGroup>& g, const DimCorpusRecord& r) {
  std::vector<std::string> found;
  for (std::size_t i = r.begin; i < r.end; ++i)
    if (g[i].code == 100) found.push_back(g[i].value);
  const DimCorpusGroup* flags = dimCorpusFirst(g, r, 70);
  // The first two markers are common to dimensions, so only a third or later one names the kind.
  // With fewer, as in R12 files, the empty name leaves the choice to the flags of group 70, taken
  // as 0 when absent.
  ZaRxClass* cls = zaDbDimensionClassOf(found.size() > 2 ? ZaString(found.back().c_str()) : ZaString(),
                                        flags ? std::stoi(flags->value) : 0);
  return cls ? ZaDbDimension::cast(cls->create().get()) : ZaSmartPtr<ZaDbDimension>();
}

/// What a dimension block holds that its drawing must show.
struct DimCorpusBlock {
  std::vector<std::pair<ZaGePoint3d, ZaGePoint3d>> lines;
  int solids = 0, texts = 0;
};

ZaSmartPtr<ZaDbEntity> dimCorpusEntity(const std::string& name) {
  // The map holds the desc functions, not their results, so each lookup asks for the descriptor
  // anew. The map outlives the class registrations, which the test makes afresh for each file.
  static const std::map<std::string, ZaRxClass* (*)()> classes = {
      {"LINE", &ZaDbLine::desc}, {"SOLID", &ZaDbSolid::desc}, {"ARC", &ZaDbArc::desc},
      {"TEXT", &ZaDbText::desc}, {"MTEXT", &ZaDbMText::desc}, {"POINT", &ZaDbPoint::desc}};
  auto it = classes.find(name);
  return it == classes.end() ? ZaSmartPtr<ZaDbEntity>() : ZaDbEntity::cast(it->second()->create().get());
}

/// Reads the entities of every "*D" block into the drawing.
std::map<std::string, DimCorpusBlock> dimCorpusBlocks(CurveFixture& f, const std::vector<DimCorpusGroup>& g,
                                                      const std::vector<DimCorpusRecord>& records) {
  std::map<std::string, DimCorpusBlock> blocks;
  ZaDbObjectId block;
  DimCorpusBlock* held = nullptr;
  for (const DimCorpusRecord& r : records) {
    if (r.name == "BLOCK") {
      const DimCorpusGroup* name = dimCorpusFirst(g, r, 2);
      // Only names that begin with *D count, and a repeated name is not read twice. For other
      // blocks the id stays null, which makes the loop pass over their entities.
      const bool dim = name && name->value.rfind("*D", 0) == 0 && !blocks.count(name->value);
      block = dim ? f.db->addBlock(ZaString(name->value.c_str())) : ZaDbObjectId();
      // Later insertions into a std::map do not move its elements, so this pointer stays good.
      held = dim ? &blocks[name->value] : nullptr;
      continue;
    }
    // Closes the block, so that entities outside blocks are not added to the last one.
    if (r.name == "ENDBLK") block = ZaDbObjectId();
    ZaSmartPtr<ZaDbEntity> ent = block.isNull() ? ZaSmartPtr<ZaDbEntity>() : dimCorpusEntity(r.name);
    if (!ent) continue;
    TestDxfFiler filer;
    const bool markers = dimCorpusFirst(g, r, 100) != nullptr;
    dimCorpusFill(filer, g, r, markers);
    EXPECT_EQ(markers ? ent->dxfInFields(&filer) : ent->dxfInFields_R12(&filer), eOk) << r.name;
    if (ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(ent.get())) held->lines.push_back({line->startPoint(), line->endPoint()});
    held->solids += r.name == "SOLID";
    held->texts += r.name == "TEXT";
    // Must come last: detach() gives the entity away and leaves `ent` empty.
    f.db->append(block, ent.detach());
  }
  return blocks;
}

/// The drawing shows each line of the block at the dimension's transform,
/// and as many filled figures and texts as the block has arrowheads and
/// texts.
void dimCorpusCheckDrawing(CurveFixture& f, const ZaDbObjectId& id, const DimCorpusBlock& block) {
  ZaSmartPtr<ZaDbDimension> dim = f.read<ZaDbDimension>(id);
  GiDrawRecorder rec;
  f.name(rec);
  rec.drawTop(dim.get());
  const std::vector<std::string> lines = rec.geometryLines();
  const ZaGeMatrix3d m = dim->dimBlockTransform();
  for (const auto& [a, b] : block.lines) {
    // Matched as the start of a recorded line, with the end points in the block's order and after
    // the transform.
    const std::string wanted = "polyline " + rec.point(m * a) + " " + rec.point(m * b);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(wanted) == 0; }))
        << wanted;
  }
  auto count = [&](const char* word) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(word, 0) == 0; });
  };
  // A filled figure may be recorded as a polygon or a shell, so both count. The test asks for at
  // least the block's number, as MTEXT, for one, is drawn but not counted in the block.
  EXPECT_GE(count("polygon") + count("shell"), block.solids);
  EXPECT_GE(count("text"), block.texts);
}

TEST(ZaDbDimensionCorpus, RecordsReadAndDrawTheirBlocks) {
  const fs::path root(ZA_CORPUS_DIR);
  if (!fs::exists(root)) GTEST_SKIP() << "no corpus at " << root;
  std::map<std::string, int> counts;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".dxf" && entry.path().extension() != ".DXF") continue;
    const std::vector<DimCorpusGroup> g = dimCorpusGroups(entry.path());
    const std::vector<DimCorpusRecord> records = dimCorpusRecords(g);
    CurveFixture f;
    ScopedRxClass<ZaDbText> text;
    ScopedRxClass<ZaDbMText> mtext;
    ScopedRxClass<ZaDbPoint> point;
    ScopedRxClass<ZaDbDimStyleTableRecord> dimStyle;
    // The base class is registered ahead of its kinds; destruction in reverse order then removes
    // the kinds first.
    ScopedRxClass<ZaDbDimension> dim;
    ScopedRxClass<ZaDbOrdinateDimension> ordinate;
    ScopedRxClass<ZaDbRotatedDimension> rotated;
    ScopedRxClass<ZaDbAlignedDimension> aligned;
    ScopedRxClass<ZaDb3PointAngularDimension> angular3;
    ScopedRxClass<ZaDb2LineAngularDimension> angular2;
    ScopedRxClass<ZaDbRadialDimension> radial;
    ScopedRxClass<ZaDbDiametricDimension> diametric;
    ScopedRxClass<ZaDbArcDimension> arc;
    ScopedRxClass<ZaDbRadialDimensionLarge> jogged;
    ScopedRxClass<ZaDbFcf> fcf;
    // Must run before the loop below, where a dimension's block name has to resolve to an id.
    const std::map<std::string, DimCorpusBlock> blocks = dimCorpusBlocks(f, g, records);
    for (const DimCorpusRecord& r : records) {
      SCOPED_TRACE(entry.path().filename().string() + " group " + std::to_string(r.begin) + " " + r.name);
      TestDxfFiler filer;
      const bool markers = dimCorpusFirst(g, r, 100) != nullptr;
      dimCorpusFill(filer, g, r, markers);
      if (r.name == "DIMSTYLE" && dimCorpusFirst(g, r, 2)) {
        ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
        EXPECT_EQ(markers ? style->dxfInFields(&filer) : style->dxfInFields_R12(&filer), eOk);
        EXPECT_EQ(filer.pos, filer.items.size());
        ++counts[r.name];
        continue;
      }
      if (r.name == "TOLERANCE") {
        ZaSmartPtr<ZaDbFcf> frame(new ZaDbFcf, kZaRxObjAttach);
        EXPECT_EQ(frame->dxfInFields(&filer), eOk);
        EXPECT_EQ(filer.pos, filer.items.size());
        // A frame without group 1 must read as empty text.
        const DimCorpusGroup* text = dimCorpusFirst(g, r, 1);
        EXPECT_EQ(frame->text(), ZaString(text ? text->value.c_str() : ""));
        ++counts[r.name];
        continue;
      }
      if (r.name != "DIMENSION" && r.name != "ARC_DIMENSION" && r.name != "LARGE_RADIAL_DIMENSION") continue;
      ZaSmartPtr<ZaDbDimension> d = dimCorpusNew(g, r);
      ASSERT_TRUE(d) << "no class";
      EXPECT_EQ(markers ? d->dxfInFields(&filer) : d->dxfInFields_R12(&filer), eOk);
      EXPECT_EQ(filer.pos, filer.items.size());
      const DimCorpusGroup* name = dimCorpusFirst(g, r, 2);
      const ZaDbObjectId id = f.db->append(f.db->modelSpaceId(), d.detach());
      ++counts[r.name];
      auto block = name ? blocks.find(name->value) : blocks.end();
      // A dimension whose block was not read is checked for reading only, not for drawing.
      if (block == blocks.end()) continue;
      EXPECT_FALSE(f.read<ZaDbDimension>(id)->dimBlockId().isNull());
      dimCorpusCheckDrawing(f, id, block->second);
      ++counts["drawn"];
    }
    // The registrations are declared after `f` and destroyed before it, so the drawing is released
    // here while its classes still exist.
    f.db = nullptr;
  }
  // Without these checks a corpus whose files yield no records would pass unnoticed.
  EXPECT_GT(counts["DIMENSION"], 0);
  EXPECT_GT(counts["DIMSTYLE"], 0);
  EXPECT_GT(counts["drawn"], 0);
  EXPECT_GT(counts["TOLERANCE"], 0);
  for (const auto& [name, n] : counts) RecordProperty(name, n);
}

}  // namespace zatest_ZaDbDimensionCorpusTest
