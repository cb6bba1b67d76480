// Real drawings of other programs: every DXF file of the corpus tokenises to
// its end, loads, keeps its entities and header values as an independent
// scan of its group codes finds them, writes back without change, and
// survives truncation and flipped bytes. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "DxfEntityTestSupport.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgVersion.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "runtime/text/ZaStrToD.h"

namespace zatest_ZaDxfCorpusTest {

namespace dxf_corpus_test {
namespace fs = std::filesystem;
using Pairs = std::vector<std::pair<int, std::string>>;
using Counts = std::map<std::pair<std::string, std::string>, int>;

std::vector<std::string> corpusFiles(const char* lower, const char* upper) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::string ext = it->path().extension().string();
    if (ext == lower || ext == upper) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> corpusDxfFiles() { return corpusFiles(".dxf", ".DXF"); }

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

/// The group-code pairs of a text DXF file, read with the standard library
/// only; false when a code line is not a number.
bool scanPairs(const std::string& bytes, Pairs& pairs) {
  std::istringstream in(bytes);
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    std::string c = trim(code);
    if (c.empty() || c.find_first_not_of("-0123456789") != std::string::npos) return false;
    if (!value.empty() && value.back() == '\r') value.pop_back();
    pairs.emplace_back(std::stoi(c), value);
  }
  return !pairs.empty();
}

/// Entities per container, counted from the pairs.
Counts scanEntityCounts(const Pairs& pairs) {
  Counts counts;
  std::string section, block, record;
  bool paper = false, wantSectionName = false, wantBlockName = false;
  auto flush = [&] {
    if (!record.empty() && section == "ENTITIES") ++counts[{paper ? "*Paper_Space" : "*Model_Space", record}];
    record.clear();
  };
  for (const auto& [code, value] : pairs) {
    if (code == 0) {
      flush();
      paper = false;
      if (value == "SECTION") wantSectionName = true;
      if (value == "ENDSEC") section.clear();
      if (value == "SECTION" || value == "ENDSEC" || value == "EOF") continue;
      if (section == "BLOCKS") {
        if (value == "BLOCK") wantBlockName = true;
        else if (value == "ENDBLK") block.clear();
        else ++counts[{block, value}];
      } else if (section == "ENTITIES") {
        record = value;
      }
    } else if (code == 2 && wantSectionName) {
      section = value;
      wantSectionName = false;
    } else if (code == 2 && wantBlockName) {
      block = value;
      wantBlockName = false;
    } else if (code == 67) {
      paper = std::atoi(value.c_str()) == 1;
    }
  }
  flush();
  return counts;
}

/// The counts with the block names in upper case (block names ignore case).
Counts upperBlockNames(const Counts& counts) {
  Counts upper;
  for (const auto& [key, n] : counts) {
    std::string name = key.first;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    upper[{name, key.second}] += n;
  }
  return upper;
}

/// The counts with the 3D lines of older files counted as the lines the
/// reader makes of them.
Counts threeDLinesAsLines(Counts counts) {
  for (auto it = counts.begin(); it != counts.end();) {
    if (it->first.second != "3DLINE") {
      ++it;
      continue;
    }
    counts[{it->first.first, "LINE"}] += it->second;
    it = counts.erase(it);
  }
  return counts;
}

/// The values of a header variable, from the pairs.
std::vector<std::string> scanHeaderVar(const Pairs& pairs, const std::string& name) {
  std::vector<std::string> values;
  bool in = false;
  for (const auto& [code, value] : pairs) {
    if (code == 0 && in) break;
    if (code == 9) {
      if (in) break;
      in = trim(value) == name;
    } else if (in) {
      values.push_back(trim(value));
    }
  }
  return values;
}

/// Reads items until (0, "EOF"); the number of items.
std::size_t tokenise(DxfReader& r) {
  for (std::size_t n = 1;; ++n) {
    if (r.filer->nextItem() == 0 && r.filer->rdString() == ZaString(L"EOF")) return n;
  }
}

/// Whether two dump values are equal, or numbers that differ only in the
/// last of the 16 digits that text DXF keeps (its fixed form rounds at a
/// number of decimals, so a value read and written again may move by one
/// unit there).
bool sameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  char* endA = nullptr;
  char* endB = nullptr;
  double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
  if (a.empty() || b.empty() || *endA || *endB) return false;
  return std::fabs(x - y) <= 2e-15 * std::max(std::fabs(x), std::fabs(y));
}

/// Whether two dump lines are equal item by item ("code=value" words).
bool sameLine(const std::string& l, const std::string& m) {
  std::istringstream x(l), y(m);
  std::string u, v;
  while (true) {
    bool more1 = bool(x >> u), more2 = bool(y >> v);
    if (!more1 || !more2) return more1 == more2;
    std::size_t i = u.find('='), j = v.find('=');
    if (i != j || u.compare(0, i, v, 0, j) != 0) return false;
    if (!sameValue(i == std::string::npos ? u : u.substr(i + 1), j == std::string::npos ? v : v.substr(j + 1)))
      return false;
  }
}

/// The first line where two dumps differ, both forms; empty when equal.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string l, m;
  while (true) {
    bool more1 = bool(std::getline(x, l)), more2 = bool(std::getline(y, m));
    if (!more1 && !more2) return std::string();
    if (!more1 || !more2 || !sameLine(l, m)) return l.substr(0, 300) + "\n  vs\n" + m.substr(0, 300);
  }
}

/// The header fields of the database hold the values the file gives.
void expectHeaderFields(const ZaDbHeaderVariables& h, const Pairs& pairs) {
  auto number = [&](const char* var, std::size_t i) {
    std::vector<std::string> values = scanHeaderVar(pairs, var);
    return i < values.size() ? std::optional<double>(std::strtod(values[i].c_str(), nullptr)) : std::nullopt;
  };
  if (auto v = number("$LTSCALE", 0)) {
    EXPECT_EQ(h.getLTSCALE(), *v);
  }
  if (auto v = number("$INSUNITS", 0)) {
    EXPECT_EQ(double(h.getINSUNITS()), *v);
  }
  std::vector<std::string> codePage = scanHeaderVar(pairs, "$DWGCODEPAGE");
  ZaCodePageId cp = CP_UNDEFINED;
  if (!codePage.empty() && ZaCharMapper::codepageDescToId(ZaString(codePage[0].c_str()), cp) == eOk && int(cp) >= 2) {
    EXPECT_EQ(h.getDWGCODEPAGE(), std::int32_t(cp));
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (auto v = number("$EXTMIN", i)) {
      EXPECT_EQ(h.getEXTMIN()[int(i)], *v) << "$EXTMIN " << i;
    }
    if (auto v = number("$EXTMAX", i)) {
      EXPECT_EQ(h.getEXTMAX()[int(i)], *v) << "$EXTMAX " << i;
    }
  }
}

#define SKIP_WITHOUT_CORPUS(files) \
  if (files.empty()) GTEST_SKIP() << "no DXF files in " ZA_CORPUS_DIR
}  // namespace dxf_corpus_test
using namespace dxf_corpus_test;

// A file the filers cannot walk to its end, text or (after a binary write)
// binary.
TEST(DxfCorpus, TokenisesToEnd) {
  DxfRuntime rt;
  std::vector<std::string> files = corpusDxfFiles();
  SKIP_WITHOUT_CORPUS(files);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    Pairs pairs;
    std::string bytes = fileBytes(path);
    if (!scanPairs(bytes, pairs)) continue;  // not a DXF file (an R1 drawing-interchange text)
    DxfReader text(bytes, ZaDb::kDHL_1015);
    EXPECT_EQ(tokenise(text), pairs.size() - std::count_if(pairs.begin(), pairs.end(),
                                                           [](const auto& p) { return p.first == 999; }));
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
    std::string binary = writeBack(db.get(), *loader, ZaDb::kDxb);
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(binary.data(), binary.size());
    ZaSmartPtr<ZaDbFilerControllerImpl> ctrl = zadbCreateInputController(s.get(), false);
    ZaDbCommonDxfFilerImpl* filer = ctrl->castToDxfLoader()->filer();
    ctrl->setDwgVer(loader->getDwgVer(nullptr), ZaDb::MaintReleaseVer(0));
    std::size_t n = 1;
    while (filer->nextItem() != 0 || filer->rdString() != ZaString(L"EOF")) ++n;
    EXPECT_GT(n, 1u);
  }
}

// Loads that fail, lose or misplace entities, or change header values.
TEST(DxfCorpus, LoadsWithEntitiesAndHeader) {
  DxfEntityRuntime rt;
  std::vector<std::string> files = corpusDxfFiles();
  SKIP_WITHOUT_CORPUS(files);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    Pairs pairs;
    std::string bytes = fileBytes(path);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    if (!scanPairs(bytes, pairs)) {
      EXPECT_ZA_ERROR(readDrawing(db.get(), bytes), eInvalidGroupCode);
      continue;
    }
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
    EXPECT_TRUE(loader->warnings().empty());
    EXPECT_EQ(containerEntityCounts(db.get()), threeDLinesAsLines(upperBlockNames(scanEntityCounts(pairs))));
    for (const char* var : {"$ACADVER", "$HANDSEED", "$EXTMIN", "$EXTMAX", "$INSUNITS", "$LTSCALE", "$DWGCODEPAGE"}) {
      SCOPED_TRACE(var);
      std::vector<std::string> expected = scanHeaderVar(pairs, var);
      for (std::size_t i = 0; i < expected.size(); ++i) {
        std::string read = trim(loader->contents().headerText(var, i));
        EXPECT_EQ(read, expected[i]);
        EXPECT_EQ(zaStrToD(read.c_str()), std::strtod(expected[i].c_str(), nullptr));
      }
    }
    expectHeaderFields(*ZaDbDatabaseImpl::getImpl(db.get()), pairs);
    if (!scanHeaderVar(pairs, "$ACADVER").empty()) {
      EXPECT_EQ(loader->getDwgVer(nullptr), ZaDb::DwgVersionFromStr(scanHeaderVar(pairs, "$ACADVER")[0].c_str()));
    }
  }
}

/// The dump without its $HANDSEED line, and that seed as a number (0
/// without one).
std::pair<std::string, unsigned long long> splitHandSeed(const std::string& dump) {
  std::istringstream in(dump);
  std::string out, line;
  unsigned long long seed = 0;
  while (std::getline(in, line)) {
    if (line.rfind("$HANDSEED = 5=", 0) == 0) seed = std::stoull(line.substr(14), nullptr, 16);
    else out += line + "\n";
  }
  return {out, seed};
}

// Read, write and read again changing any record, handle, owner or value.
// Only the next handle may grow: a save whose conversion makes records
// (an MText's round-trip record for R13) spends their handles, and the
// undo after the write keeps them spent.
TEST(DxfCorpus, WriteBackKeepsEveryObject) {
  DxfEntityRuntime rt;
  std::vector<std::string> files = corpusDxfFiles();
  SKIP_WITHOUT_CORPUS(files);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    Pairs pairs;
    std::string bytes = fileBytes(path);
    if (!scanPairs(bytes, pairs)) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
    if (firstSaveConverts(loader->getDwgVer(nullptr))) convertOnce(db, loader);
    std::string dump = comparableDump(*loader);
    for (ZaDb::SaveType type : {ZaDb::kDxf, ZaDb::kDxb}) {
      ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
      ZaSmartPtr<ZaDbDxfLoader> again = readDrawing(db2.get(), writeBack(db.get(), *loader, type));
      const auto [written, seed] = splitHandSeed(comparableDump(*again));
      EXPECT_EQ(firstDifference(written, splitHandSeed(dump).first), "") << "save type " << int(type);
      EXPECT_GE(seed, splitHandSeed(dump).second) << "save type " << int(type);
      EXPECT_EQ(containerEntityCounts(db2.get()), containerEntityCounts(db.get())) << "save type " << int(type);
    }
    // The saves leave the drawing saved as it was.
    EXPECT_EQ(firstDifference(splitHandSeed(comparableDump(*loader)).first, splitHandSeed(dump).first), "");
  }
}

// Truncated files and flipped bytes that crash, hang or fail with an
// undocumented error. Run under the sanitizers with a memory cap by CI.
TEST(DxfCorpusMutated, TruncatedAndFlipped) {
  DxfEntityRuntime rt;
  std::vector<std::string> files = corpusDxfFiles();
  SKIP_WITHOUT_CORPUS(files);
  std::mt19937 random(20261217);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::string bytes = fileBytes(path);
    if (bytes.size() > 400000) continue;  // the small files reach every section often enough
    std::vector<std::string> variants;
    for (int i = 1; i <= 8; ++i) variants.push_back(bytes.substr(0, bytes.size() * std::size_t(i) / 9));
    for (int i = 0; i < 8; ++i) {
      std::string flipped = bytes;
      for (int k = 0; k < 16; ++k) flipped[random() % flipped.size()] = char(random());
      variants.push_back(flipped);
    }
    for (const std::string& v : variants) {
      ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
      try {
        readDrawing(db.get(), v);
      } catch (const ZaError& e) {
        EXPECT_TRUE(e.code() == eEndOfFile || e.code() == eInvalidGroupCode || e.code() == eBadDxfSequence ||
                    e.code() == eInvalidFileVersion || e.code() == eBadDxfFile || e.code() == eNotImplementedYet)
            << int(e.code());
      }
    }
  }
}

// DWG files of a version the detection does not know, or given to a DXF
// reader.
TEST(DxfCorpus, DwgFilesDetected) {
  DxfRuntime rt;
  std::vector<std::string> files = corpusFiles(".dwg", ".DWG");
  SKIP_WITHOUT_CORPUS(files);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::string bytes = fileBytes(path);
    if (bytes.size() < 24 || bytes.compare(0, 2, "AC") != 0) continue;
    // R12 drawings and older have their loader (ZaDwgR12LoaderTest.cpp).
    if (bytes.compare(0, 6, "AC1010") < 0 || bytes[3] == '.') continue;
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    ZaSmartPtr<ZaDbFilerControllerImpl> ctrl = zadbCreateInputController(s.get(), false);
    // Each version has its loader, tested with it (ZaDwgLoaderTest.cpp, ZaDwgPagedLoaderTest.cpp).
    EXPECT_NE(dynamic_cast<ZaDwgFileLoader*>(ctrl.get()), nullptr);
  }
}

}  // namespace zatest_ZaDxfCorpusTest

namespace zatest_ZaDxfCorpusTest_r12 {

/// "NAME" of every entity of an R12 drawing kept as read although the
/// record has a built-in class (SOLID and TRACE stay as read for now).
std::set<std::string> r12StandInsOf(const ZaDbDxfLoader& loader) {
  static const std::set<std::string> builtIn = {"LINE",  "POINT",  "CIRCLE", "ARC",    "TEXT",   "POLYLINE",
                                                "VERTEX", "SEQEND", "INSERT", "ATTRIB", "ATTDEF", "3DFACE"};
  std::set<std::string> kept;
  for (const ZaDbDxfContents::Section& section : loader.contents().sections)
    for (const ZaDbObjectId& id : section.records) {
      const ZaDxfRecordData* record = zadbDxfRecordDataOf(static_cast<const ZaDbObject*>(id->getObject()));
      if (record && builtIn.count(record->recordName())) kept.insert(record->recordName());
    }
  return kept;
}

/// Entities per (block, record name), without the vertices and sequence
/// ends of their chains.
std::map<std::pair<std::string, std::string>, int> topLevelCounts(ZaDbDatabase* db) {
  std::map<std::pair<std::string, std::string>, int> counts;
  for (const auto& [key, n] : containerEntityCounts(db))
    if (key.second != "VERTEX" && key.second != "SEQEND" && key.second != "ATTRIB") counts[key] = n;
  return counts;
}

}  // namespace zatest_ZaDxfCorpusTest_r12

// R12 entities of the built-in classes kept as read instead of read by
// their classes.
TEST(DxfCorpus, R12EntitiesReadByTheirClasses) {
  using namespace zatest_ZaDxfCorpusTest::dxf_corpus_test;
  DxfEntityRuntime rt;
  std::vector<std::string> files = corpusDxfFiles();
  SKIP_WITHOUT_CORPUS(files);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    Pairs pairs;
    std::string bytes = fileBytes(path);
    if (!scanPairs(bytes, pairs)) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
    if (loader->getDwgVer(nullptr) > ZaDb::kDHL_1009) continue;
    EXPECT_EQ(zatest_ZaDxfCorpusTest_r12::r12StandInsOf(*loader), std::set<std::string>());
  }
}

// Drawings of later versions saved as R2000: the file must name R2000 and
// read back with every entity in its block or space.
TEST(DxfCorpus, SavedAsR2000) {
  using namespace zatest_ZaDxfCorpusTest::dxf_corpus_test;
  DxfEntityRuntime rt;
  std::vector<std::string> files = corpusDxfFiles();
  SKIP_WITHOUT_CORPUS(files);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    Pairs pairs;
    std::string bytes = fileBytes(path);
    if (!scanPairs(bytes, pairs)) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
    if (loader->getDwgVer(nullptr) <= ZaDb::kDHL_1015) continue;
    ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
    zadbWriteDxf(db.get(), loader->contents(), out.get(), ZaDb::kDxf, ZaDb::kDHL_1015, 16);
    std::string written(out->length(), '\0');
    out->seek(0, ZaDb::kSeekFromStart);
    out->getBytes(written.data(), std::uint32_t(written.size()));
    ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> again = readDrawing(db2.get(), written);
    EXPECT_EQ(again->getDwgVer(nullptr), ZaDb::kDHL_1015);
    EXPECT_EQ(containerEntityCounts(db2.get()), containerEntityCounts(db.get()));
  }
}

// Drawings of R13 and later saved as R12: the file has R12's sections and
// no subclass markers; entities of classes with an R12 record read back in
// their blocks and spaces; the others are left out, each with a warning of
// the save (none is lost unseen).
TEST(DxfCorpus, SavedAsR12) {
  using namespace zatest_ZaDxfCorpusTest::dxf_corpus_test;
  DxfEntityRuntime rt;
  std::vector<std::string> files = corpusDxfFiles();
  SKIP_WITHOUT_CORPUS(files);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    Pairs pairs;
    std::string bytes = fileBytes(path);
    if (!scanPairs(bytes, pairs)) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
    if (loader->getDwgVer(nullptr) <= ZaDb::kDHL_1009) continue;
    ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
    ZaSmartPtr<ZaDbDxfWriter> writer = ZaRxObjectImpl<ZaDbDxfWriter>::createObject();
    ZaSmartPtr<ZaDbCommonDxfFilerImpl> filer = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject().get();
    writer->setDwgVer(ZaDb::kDHL_1009, ZaDb::MaintReleaseVer(0));
    writer->openW(out.get());
    writer->startDbSaving(db.get());
    writer->setFiler(filer.get());
    writer->writeDatabase(loader->contents());
    writer->setFiler(nullptr);
    std::string written(out->length(), '\0');
    out->seek(0, ZaDb::kSeekFromStart);
    out->getBytes(written.data(), std::uint32_t(written.size()));
    ZaSmartPtr<ZaDbDatabase> db2 = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> again = readDrawing(db2.get(), written);
    EXPECT_EQ(again->getDwgVer(nullptr), ZaDb::kDHL_1009);
    EXPECT_TRUE(again->warnings().empty());
    Pairs saved;
    ASSERT_TRUE(scanPairs(written, saved));
    std::vector<std::string> sections;
    for (std::size_t i = 0; i + 1 < saved.size(); ++i) {
      if (saved[i].first == 0 && saved[i].second == "SECTION") sections.push_back(saved[i + 1].second);
      EXPECT_NE(saved[i].first, 100) << saved[i].second;
    }
    EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "TABLES", "BLOCKS", "ENTITIES"}));
    // Lightweight polylines and ellipses come back as polylines, MText as
    // texts (one or more each); what is neither kept nor replaced is warned
    // about, one warning each.
    auto before = zatest_ZaDxfCorpusTest_r12::topLevelCounts(db.get());
    auto after = zatest_ZaDxfCorpusTest_r12::topLevelCounts(db2.get());
    // Gone without a warning is allowed only to pieces: the block then has
    // more entities than it kept.
    std::string warned;
    for (const ZaString& w : writer->warnings()) warned += std::string((const char*)w) + "\n";
    std::map<std::string, int> afterPerBlock;
    for (const auto& [key, n] : after) afterPerBlock[key.first] += n;
    for (const auto& [key, n] : before) {
      const std::string& block = key.first;
      const std::string& name = key.second;
      auto got = [&](const char* r12Name) { return after.count({block, r12Name}) ? after.at({block, r12Name}) : 0; };
      auto had = [&](const char* r12Name) { return before.count({block, r12Name}) ? before.at({block, r12Name}) : 0; };
      if (name == "POLYLINE" || name == "LWPOLYLINE" || name == "ELLIPSE") {
        EXPECT_GE(got("POLYLINE"), had("POLYLINE") + had("LWPOLYLINE") + had("ELLIPSE")) << block;
      } else if (name == "TEXT" || name == "MTEXT") {
        EXPECT_GE(got("TEXT"), had("TEXT") + (had("MTEXT") > 0 ? 1 : 0)) << block;
      } else if (after.count(key)) {
        EXPECT_EQ(after.at(key), n) << block << " " << name;
      } else if (warned.find(" " + name + " ") == std::string::npos) {
        EXPECT_GT(afterPerBlock[block], 0) << block << " " << name << " left out unseen; warnings: " << warned;
      }
    }
  }
}

namespace zatest_ZaDxfCorpusTest_header {

using zatest_ZaDxfCorpusTest::dxf_corpus_test::Pairs;

/// Each HEADER variable of the pairs with its items.
std::map<std::string, Pairs> headerVars(const Pairs& pairs) {
  std::map<std::string, Pairs> vars;
  std::string current;
  bool inHeader = false;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto& [code, value] = pairs[i];
    if (code == 2 && value == "HEADER") inHeader = true;
    if (!inHeader) continue;
    if (code == 0 && value == "ENDSEC") break;
    if (code == 9)
      current = value;
    else if (!current.empty())
      vars[current].push_back(pairs[i]);
  }
  return vars;
}

/// Values equal as the reader takes them: numbers by value, record names
/// without regard to case, other texts as they stand.
bool sameValue(int code, const std::string& a, const std::string& b) {
  if (code >= 2 && code <= 8 && code != 3 && code != 5)
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::toupper((unsigned char)x) == std::toupper((unsigned char)y);
           });
  if ((code >= 10 && code <= 59) || (code >= 140 && code <= 147)) {
    double x = std::strtod(a.c_str(), nullptr), y = std::strtod(b.c_str(), nullptr);
    return std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)});
  }
  if ((code >= 60 && code <= 99) || (code >= 270 && code <= 289) || (code >= 370 && code <= 389))
    return std::atoll(a.c_str()) == std::atoll(b.c_str());
  return a == b;
}

/// The last height of the file's current text style ($TEXTSTYLE), group
/// 42 of its STYLE record; empty when the file names none it holds.
std::string currentStyleHeight(const Pairs& pairs, const std::map<std::string, Pairs>& header) {
  auto current = header.find("$TEXTSTYLE");
  if (current == header.end() || current->second.empty()) return "";
  std::string name, height;
  bool inStyle = false;
  for (const auto& [code, value] : pairs) {
    if (code == 0) {
      if (inStyle && sameValue(2, name, current->second[0].second)) return height;
      inStyle = value == "STYLE";
      name.clear(), height.clear();
    } else if (inStyle && code == 2) {
      name = value;
    } else if (inStyle && code == 42) {
      height = value;
    }
  }
  return "";
}

}  // namespace zatest_ZaDxfCorpusTest_header

// Every variable a save of the file's own version writes holds the value
// the file has, in the same group codes, except those the save derives
// anew: the next handle, the code page's spelling, the local times, the
// host's per-user settings and R12's $HANDLING; and R12's unnamed current
// dimension style, which names no record; and $TEXTSIZE, which a load
// takes from the current text style's last height. Files of R2.x and
// older have group codes of their own and are left out.
TEST(DxfCorpus, HeaderWrittenAsTheFileHasIt) {
  using namespace zatest_ZaDxfCorpusTest::dxf_corpus_test;
  using namespace zatest_ZaDxfCorpusTest_header;
  DxfEntityRuntime rt;
  std::vector<std::string> files = corpusDxfFiles();
  SKIP_WITHOUT_CORPUS(files);
  const std::set<std::string> derived = {"$HANDSEED", "$DWGCODEPAGE", "$TDCREATE", "$TDUPDATE",  "$ATTDIA",
                                         "$ATTREQ",   "$COORDS",      "$OSMODE",   "$DRAGMODE",  "$BLIPMODE",
                                         "$DELOBJ",   "$PICKSTYLE",   "$HANDLING"};
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    Pairs pairs, written;
    std::string bytes = fileBytes(path);
    if (!scanPairs(bytes, pairs)) continue;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader = readDrawing(db.get(), bytes);
    // The R2.x generation has group codes of its own.
    if (loader->getDwgVer(nullptr) < ZaDb::kDHL_1002) continue;
    ASSERT_TRUE(scanPairs(writeBack(db.get(), *loader, ZaDb::kDxf), written));
    std::map<std::string, Pairs> before = headerVars(pairs), after = headerVars(written);
    const std::string styleHeight = currentStyleHeight(pairs, before);
    if (!styleHeight.empty() && before.count("$TEXTSIZE")) before["$TEXTSIZE"][0].second = styleHeight;
    for (const auto& [name, items] : after) {
      auto read = before.find(name);
      if (read == before.end() || derived.count(name) || read->second.size() != items.size()) continue;
      if (name == "$DIMSTYLE" && read->second[0].second == "*UNNAMED") continue;
      for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].first, read->second[i].first) << name;
        EXPECT_TRUE(sameValue(items[i].first, items[i].second, read->second[i].second))
            << name << ": " << items[i].second << " written, " << read->second[i].second << " read";
      }
    }
  }
}

namespace zatest_ZaDxfCorpusTest_header {

struct HeaderSaveTarget {
  ZaDb::DwgVersion version;
  const char* text;
};
const HeaderSaveTarget kHeaderSaveTargets[] = {
    {ZaDb::kDHL_1009, "R12"}, {ZaDb::kDHL_1014, "R14"}, {ZaDb::kDHL_1015, "R2000"}, {ZaDb::kDHL_1032, "R2018"}};

std::string headerSavedAs(ZaDbDatabase* db, const ZaDbDxfLoader& loader, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, loader.contents(), out.get(), ZaDb::kDxf, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

}  // namespace zatest_ZaDxfCorpusTest_header

// Every variable of a header written in a version reads back as written:
// the drawing saved in each version, read and saved again in it, writes
// the same variables in the same groups with the same values. Only the
// next handle may grow (a read makes the standard records a file lacks).
TEST(DxfCorpus, HeaderReadBackAsWrittenInEachVersion) {
  using namespace zatest_ZaDxfCorpusTest::dxf_corpus_test;
  using namespace zatest_ZaDxfCorpusTest_header;
  DxfEntityRuntime rt;
  // Its R12 saves break what the version lacks (MText) through the module.
  DxfEntityServicesScope services;
  std::vector<std::string> files = corpusDxfFiles();
  SKIP_WITHOUT_CORPUS(files);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaDbDxfLoader> loader;
    try {
      loader = readDrawing(db.get(), fileBytes(path));
    } catch (const ZaError&) {
      continue;  // versions the reader refuses
    }
    for (const HeaderSaveTarget& target : kHeaderSaveTargets) {
      SCOPED_TRACE(target.text);
      Pairs first, second;
      const std::string written = headerSavedAs(db.get(), *loader, target.version);
      ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
      ZaSmartPtr<ZaDbDxfLoader> reread = readDrawing(again.get(), written);
      ASSERT_TRUE(scanPairs(written, first));
      ASSERT_TRUE(scanPairs(headerSavedAs(again.get(), *reread, target.version), second));
      std::map<std::string, Pairs> before = headerVars(first), after = headerVars(second);
      for (const auto& [name, items] : before) {
        auto read = after.find(name);
        if (read == after.end()) {
          ADD_FAILURE() << name << " written, not written again";
          continue;
        }
        if (name == "$HANDSEED") continue;
        ASSERT_EQ(read->second.size(), items.size()) << name;
        for (std::size_t i = 0; i < items.size(); ++i) {
          EXPECT_EQ(read->second[i].first, items[i].first) << name;
          EXPECT_TRUE(sameValue(items[i].first, items[i].second, read->second[i].second))
              << name << ": " << items[i].second << " written, " << read->second[i].second << " again";
        }
      }
      EXPECT_EQ(after.size(), before.size());
    }
  }
}
