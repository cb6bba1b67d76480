// The V7 files of the real-world drawings (format "DGN-V7" in MANIFEST.tsv),
// read at run time: the loader walks each file to its end of design and
// holds, per record type, the records of a plain scan of the file's record
// headers written here (type from bits 8 to 14 of word 0, words to follow
// from word 1, end at the word 0xFFFF), less the file-level records the
// loader leaves out by rule. A census per type is printed. Each file, and
// each V7 file of the corpus beside them, is also written and read again:
// the same records, and the same bytes for the kinds whose writer makes no
// field anew. Skipped without the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DgIsffRoundTrip.h"
#include "dgn/v7/ZaDgIsffLibrary.h"
#include "dgn/v7/ZaDgIsffLoader.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_DgIsffRealWorldTest {
#ifdef ZA_DGN_REALWORLD_DIR
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
const char* const kRoot = "../shared/realworld";
#endif

using Bytes = std::vector<std::uint8_t>;

std::vector<std::string> v7Files() {
  std::vector<std::string> out;
  std::ifstream manifest(std::string(kRoot) + "/MANIFEST.tsv");
  std::string line;
  while (std::getline(manifest, line)) {
    std::vector<std::string> cols;
    std::stringstream ss(line);
    for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
    if (cols.size() >= 6 && cols[5] == "DGN-V7") out.push_back(std::string(kRoot) + "/" + cols[0]);
  }
  return out;
}

Bytes readAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

struct Scan {
  std::map<unsigned, int> expected;  // per type, what the loader keeps
  std::map<unsigned, int> live;      // per type, every live record
  std::uint64_t endOfDesign = 0;     // offset of the word 0xFFFF, 0 for none
};

unsigned word(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

/// The plain walk over the record headers.
Scan scan(const Bytes& b) {
  Scan s;
  std::size_t p = 0;
  bool first = true;
  bool namedLevelSeen = false;
  // After a B-spline curve header (27) its knot (26), pole (21) and weight
  // (28) records belong to it (weights of a curve that is not rational are
  // passed over): no records of their own.
  bool inCurve = false;
  while (p + 2 <= b.size()) {
    const unsigned w0 = word(b, p);
    if (w0 == 0xFFFF) {
      s.endOfDesign = p;
      break;
    }
    if (p + 4 > b.size()) break;
    const std::size_t next = p + 4 + 2 * std::size_t(word(b, p + 2));
    if (next > b.size()) break;  // a record past the end is not whole
    const unsigned type = w0 >> 8 & 0x7F, level = w0 & 0x3F;
    const bool curvePart = inCurve && !(w0 & 0x8000) && (type == 21 || type == 26 || type == 28);
    inCurve = curvePart || (type == 27 && !(w0 & 0x8000));
    if (curvePart) {
      ++s.live[type];
      p = next;
      continue;
    }
    if (!(w0 & 0x8000)) {
      ++s.live[type];
      bool kept = true;
      // The loader keeps of the type 5 records the colour table when the
      // word after its display header is 0, the named views and the
      // reference records, of type 9 only a first design-file header, and
      // of the named level records (66, level 6) one.
      if (type == 5)
        kept = level == 3 || level == 9 || (level == 1 && next >= p + 38 && word(b, p + 36) == 0) ||
               (level == 8 && first);
      if (type == 9) kept = level == 8 && first;
      // Every named level record goes into the first one.
      if (type == 66 && level == 6) kept = !namedLevelSeen;
      if (type == 66 && level == 6) namedLevelSeen = true;
      if (kept) ++s.expected[type];
      first = false;
    }
    p = next;
  }
  return s;
}

void countList(const CIsffRecordsList& list, std::map<unsigned, int>& out) {
  for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
    CRecHeader* r = list.GetRecordAt(i);
    ++out[r->GetType()];
    if (CIsffRecordsList* sub = r->GetSubRecordsList()) countList(*sub, out);
  }
}

TEST(DgIsffRealWorld, RecordCensusEqualsPlainScan) {
  const std::vector<std::string> files = v7Files();
  if (files.empty()) GTEST_SKIP() << "no V7 files under " << kRoot;
  ScopedRxRuntime runtime;
  int checked = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const Bytes bytes = readAll(path);
    if (bytes.empty()) continue;
    ++checked;
    const Scan expected = scan(bytes);
    CIsffStream in(bytes.data(), bytes.size());
    CIsffRecordsList list;
    ZaDgIsffLoader::LoadDGNFile(in, -1, list, -1, false);
    if (expected.endOfDesign) {
      EXPECT_EQ(in.m_headerWord, 0xFFFF);
      EXPECT_EQ(in.m_nextPos, expected.endOfDesign);
    }
    std::map<unsigned, int> got;
    countList(list, got);
    EXPECT_EQ(got, expected.expected);
    std::string census;
    for (const auto& [type, n] : got) census += " " + std::to_string(type) + ":" + std::to_string(n);
    std::printf("%s:%s\n", path.substr(path.rfind('/') + 1).c_str(), census.c_str());
    // The same file by path: settings first, element-id bounds set.
    std::wstring wide(path.begin(), path.end());
    std::unique_ptr<CIsffRecordsList> byPath = ZaDgIsffLoader::LoadFile(ZaString(wide.c_str()));
    ASSERT_NE(byPath->GetFileSettings(), nullptr);
    EXPECT_EQ(byPath->GetCount(), list.GetCount());
    EXPECT_GT(byPath->getLastDbElementId(), byPath->getHighestElementId());
    // The nine saved views of the design-file header, 118 bytes each from
    // byte 46: flags, levels, origin and delta (ints, high word first) and
    // the active Z.
    const auto* settings = dynamic_cast<const CIsffSettings*>(byPath->GetFileSettings());
    ASSERT_NE(settings, nullptr);
    auto int32 = [&](std::size_t at) {
      return double(std::int32_t(std::uint32_t(word(bytes, at)) << 16 | word(bytes, at + 2)));
    };
    for (std::size_t v = 0; v < 9 && bytes.size() >= 46 + 118 * 9; ++v) {
      const std::size_t o = 46 + 118 * v;
      const CIsffViewInfo& view = settings->viewInfos[v];
      EXPECT_EQ(view.flags, word(bytes, o)) << v;
      std::uint64_t levels = 0;
      for (int i = 7; i >= 0; --i) levels = levels << 8 | bytes[o + 2 + std::size_t(i)];
      EXPECT_EQ(view.levels, levels) << v;
      EXPECT_EQ(view.origin.x, int32(o + 10)) << v;
      EXPECT_EQ(view.origin.z, int32(o + 18)) << v;
      EXPECT_EQ(view.delta.y, int32(o + 26)) << v;
      EXPECT_EQ(double(view.activeZ), int32(o + 114)) << v;
    }
  }
  EXPECT_EQ(checked, 10);
}

/// The records of a file as the loader keeps them, in file order: deleted
/// records, group data other than colour tables of screen 0, named views
/// and references, design-file headers after the first and named level
/// records (gathered into one) and B-spline curve parts left out.
std::vector<zatest_DgIsffRoundTrip::RawRecord> keptRecords(const Bytes& b) {
  std::vector<zatest_DgIsffRoundTrip::RawRecord> out;
  bool first = true;
  for (zatest_DgIsffRoundTrip::RawRecord& r : zatest_DgIsffRoundTrip::scanRecords(b)) {
    const unsigned type = r.type(), level = r.level();
    const bool deleted = (r.headerWord & 0x8000) != 0;
    bool kept = !deleted;
    if (type == 5)
      kept = kept && (level == 3 || level == 9 || (level == 1 && r.bytes.size() >= 38 && word(r.bytes, 36) == 0));
    if (type == 9) kept = kept && level == 8 && first;
    if (type == 66 && level == 6) kept = false;
    // The parts of B-spline curves are written from the curve's arrays.
    if (type == 21 || type == 26 || type == 28) kept = false;
    if (!deleted) first = false;
    if (kept) out.push_back(std::move(r));
  }
  return out;
}

/// Records with no field the writer makes anew: their bytes come back as
/// read. The others are the design-file header (unit names, the 2D view
/// bytes), the control block and view layout (values the reader drops),
/// line style names and colour tables (names), arcs and ellipses (doubles
/// through IEEE ones), cells and text nodes (lengths and the longest text
/// made again). Of a text, the rotation passes through its matrix (a
/// quaternion of a 3D file can come back one unit off) and the pad byte
/// after an odd count of characters and fields is written 0: those bytes
/// are left out of the comparison.
bool keepsItsBytes(const zatest_DgIsffRoundTrip::RawRecord& r) {
  switch (r.type()) {
    case 3: case 4: case 6: case 11: case 12: case 14: case 17: case 22: case 37: case 33: return true;
    case 66: return r.level() != 7 && r.level() != 9 && r.level() != 23 && r.level() != 6;
    default: return false;
  }
}

Bytes comparedBytes(const zatest_DgIsffRoundTrip::RawRecord& r, bool is3D) {
  Bytes b = r.bytes;
  b[0] &= 0x7F;
  if (r.type() != 17 || b.size() < 62) return b;
  const std::size_t rotation = is3D ? 16 : 4, counts = 46 + rotation + (is3D ? 12 : 8);
  std::fill(b.begin() + 46, b.begin() + 46 + std::ptrdiff_t(rotation), 0);
  if (counts + 2 <= b.size() && (b[counts] + b[counts + 1]) % 2 == 1) {
    const std::size_t pad = counts + 2 + b[counts] + 3u * b[counts + 1];
    if (pad < b.size()) b[pad] = 0;
  }
  return b;
}

/// The files of the corpus beside the real-world drawings that start with
/// a V7 design-file header (type 9, level 8), whatever their names.
std::vector<std::string> v7CorpusFiles() {
  std::vector<std::string> out;
  const std::filesystem::path corpus = std::filesystem::path(kRoot) / ".." / "corpus";
  std::error_code error;
  if (!std::filesystem::is_directory(corpus, error)) return out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus, error)) {
    if (!entry.is_regular_file(error)) continue;
    std::ifstream f(entry.path(), std::ios::binary);
    unsigned char head[2] = {0, 0};
    if (f.read(reinterpret_cast<char*>(head), 2) && (head[0] & 0x3F) == 8 && (head[1] & 0x7F) == 9)
      out.push_back(entry.path().string());
  }
  return out;
}

TEST(DgIsffRealWorld, FilesWrittenAgainReadBackToTheSameRecords) {
  std::vector<std::string> files = v7Files();
  const std::size_t realWorld = files.size();
  for (const std::string& path : v7CorpusFiles()) files.push_back(path);
  if (files.empty()) GTEST_SKIP() << "no V7 files under " << kRoot << " or the corpus beside it";
  ScopedRxRuntime runtime;
  int roundTrips = 0, notWritten = 0, checked = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const Bytes bytes = readAll(path);
    if (bytes.empty()) continue;
    ++checked;
    std::unique_ptr<CIsffRecordsList> first = ZaDgIsffLoader::LoadFile(bytes.data(), bytes.size());
    Bytes saved;
    try {
      saved = ZaDgIsffLibrary::SaveFile(first.get());
    } catch (const ZaError& e) {
      // Store components have no writer yet.
      EXPECT_EQ(e.code(), eNotImplementedYet);
      ++notWritten;
      std::printf("%s: not written (%d)\n", path.substr(path.rfind('/') + 1).c_str(), int(e.code()));
      continue;
    }
    ++roundTrips;
    std::unique_ptr<CIsffRecordsList> again = ZaDgIsffLoader::LoadFile(saved.data(), saved.size());
    zatest_DgIsffRoundTrip::expectSameRecords(*first, *again);
    std::vector<zatest_DgIsffRoundTrip::RawRecord> before = keptRecords(bytes), after = keptRecords(saved);
    ASSERT_EQ(before.size(), after.size());
    const bool is3D = (bytes[0] & 0x80) != 0;
    int same = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      // Only the complex bit may change: it is written from the nesting.
      EXPECT_EQ(before[i].headerWord & ~0x80u, after[i].headerWord & ~0x80u) << i;
      if (i == 0) {
        EXPECT_EQ(before[i].headerWord, after[i].headerWord);
      }
      if (!keepsItsBytes(before[i])) continue;
      const Bytes read = comparedBytes(before[i], is3D), wrote = comparedBytes(after[i], is3D);
      const auto diff = std::mismatch(read.begin(), read.end(), wrote.begin(), wrote.end());
      EXPECT_TRUE(diff.first == read.end() && diff.second == wrote.end())
          << "record " << i << " of type " << before[i].type() << " differs from byte "
          << (diff.first - read.begin()) << " of " << read.size() << " ("
          << after[i].bytes.size() << " written)";
      ++same;
    }
    std::printf("%s: %zu records, %d byte for byte\n", path.substr(path.rfind('/') + 1).c_str(), before.size(), same);
  }
  // Every file is written but those holding a store component.
  EXPECT_EQ(roundTrips + notWritten, checked);
  if (realWorld) {
    EXPECT_GE(roundTrips, 10);
  }
}
}  // namespace zatest_DgIsffRealWorldTest
