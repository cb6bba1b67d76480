// An element that throws inside its importer is left out and the run goes
// on: a copy of a real-world file, made in a temporary folder, gets one
// line record whose start point lies beyond any drawing (1e300; its element chunk
// inflated, the point overwritten, deflated again and written back into the
// compound file's sectors by the test's own small writer), and the import
// of the copy brings in every other element.
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "DgnImportTestSupport.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/models/ZaDgModel.h"
#include "entities/curves/ZaDbLine.h"

namespace zatest_dgnimport {
using Bytes = std::vector<std::uint8_t>;

std::uint32_t le32(const Bytes& b, std::size_t at) {
  return at + 4 > b.size() ? 0xFFFFFFFFu
                           : std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | std::uint32_t(b[at + 3]) << 24;
}

/// The streams of a compound file with the file offsets of their bytes, so
/// that a stream can be overwritten in place.
class CfbPatcher {
 public:
  explicit CfbPatcher(Bytes file) : m_file(std::move(file)) {
    if (m_file.size() < 512) return;
    m_sector = 1u << (m_file[0x1E] | m_file[0x1F] << 8);
    m_mini = 1u << (m_file[0x20] | m_file[0x21] << 8);
    m_cutoff = le32(m_file, 0x38);
    for (std::size_t i = 0; i < 109; ++i) addFatSector(le32(m_file, 0x4C + 4 * i));
    std::uint32_t next = le32(m_file, 0x44);
    for (std::size_t steps = 0; next < 0xFFFFFFFAu && steps < 1000; ++steps) {
      const std::size_t at = std::size_t(next + 1) * m_sector;
      for (std::size_t i = 0; i + 1 < m_sector / 4; ++i) addFatSector(le32(m_file, at + 4 * i));
      next = le32(m_file, at + m_sector - 4);
    }
    m_directory = offsets(le32(m_file, 0x30), m_sector, false);
    for (std::size_t at : offsets(le32(m_file, 0x3C), m_sector, false))
      for (std::size_t i = 0; i < m_sector; i += 4) m_miniFat.push_back(le32(m_file, at + i));
    m_miniStream = offsets(le32(m_file, entry(0) + 116), m_sector, false);
    walk(le32(m_file, entry(0) + 76), L"", 0);
  }
  /// Stream path → (start, size, mini).
  struct Stream {
    std::uint32_t start = 0;
    std::size_t size = 0;
  };
  const std::map<std::wstring, Stream>& streams() const { return m_streams; }
  Bytes read(const Stream& s) const {
    Bytes out;
    for (std::size_t at : blocks(s)) out.insert(out.end(), m_file.begin() + at, m_file.begin() + at + block(s));
    out.resize(std::min(out.size(), s.size));
    return out;
  }
  /// Writes `data` over the stream (at most its size), the rest zeroed.
  void write(const Stream& s, const Bytes& data) {
    std::size_t i = 0;
    for (std::size_t at : blocks(s))
      for (std::size_t k = 0; k < block(s) && i < s.size; ++k, ++i) m_file[at + k] = i < data.size() ? data[i] : 0;
  }
  const Bytes& file() const { return m_file; }

 private:
  void addFatSector(std::uint32_t s) {
    if (s >= 0xFFFFFFFAu) return;
    const std::size_t at = std::size_t(s + 1) * m_sector;
    for (std::size_t i = 0; i < m_sector && at + m_sector <= m_file.size(); i += 4) m_fat.push_back(le32(m_file, at + i));
  }
  /// The file offsets of a chain's sectors (mini: offsets in the file of
  /// the mini sectors, through the mini stream's own sectors).
  std::vector<std::size_t> offsets(std::uint32_t start, std::size_t, bool mini) const {
    std::vector<std::size_t> out;
    const std::vector<std::uint32_t>& table = mini ? m_miniFat : m_fat;
    for (std::size_t steps = 0; start < table.size() && steps < table.size(); ++steps) {
      if (mini) {
        const std::size_t byte = std::size_t(start) * m_mini;
        out.push_back(m_miniStream[byte / m_sector] + byte % m_sector);
      } else {
        out.push_back(std::size_t(start + 1) * m_sector);
      }
      start = table[start];
    }
    return out;
  }
  std::vector<std::size_t> blocks(const Stream& s) const { return offsets(s.start, 0, s.size < m_cutoff); }
  std::size_t block(const Stream& s) const { return s.size < m_cutoff ? m_mini : m_sector; }
  std::size_t entry(std::uint32_t index) const {
    const std::size_t byte = std::size_t(index) * 128;
    return m_directory[byte / m_sector] + byte % m_sector;
  }
  void walk(std::uint32_t index, const std::wstring& path, int depth) {
    if (index == 0xFFFFFFFFu || std::size_t(index) * 128 >= m_directory.size() * m_sector || depth > 64) return;
    const std::size_t at = entry(index);
    walk(le32(m_file, at + 68), path, depth + 1);
    walk(le32(m_file, at + 72), path, depth + 1);
    std::wstring name;
    const std::size_t bytes = m_file[at + 64] | m_file[at + 65] << 8;
    for (std::size_t i = 0; i + 2 < bytes && i < 64; i += 2) name += wchar_t(m_file[at + i] | m_file[at + i + 1] << 8);
    const std::wstring full = path.empty() ? name : path + L"/" + name;
    if (m_file[at + 66] == 1) walk(le32(m_file, at + 76), full, depth + 1);
    if (m_file[at + 66] == 2) m_streams[full] = {le32(m_file, at + 116), le32(m_file, at + 120)};
  }

  Bytes m_file;
  std::size_t m_sector = 512, m_mini = 64, m_cutoff = 4096;
  std::vector<std::uint32_t> m_fat, m_miniFat;
  std::vector<std::size_t> m_directory, m_miniStream;
  std::map<std::wstring, Stream> m_streams;
};

/// The 16-byte chunk header and the inflated rest; empty when it fails.
Bytes inflateChunk(const Bytes& raw) {
  if (raw.size() < 16) return {};
  Bytes out(raw.begin(), raw.begin() + 16);
  uLongf size = 16u << 20;
  Bytes body(size);
  if (uncompress(body.data(), &size, raw.data() + 16, uLong(raw.size() - 16)) != Z_OK) return {};
  out.insert(out.end(), body.begin(), body.begin() + std::ptrdiff_t(size));
  return out;
}

Bytes deflateChunk(const Bytes& chunk) {
  uLongf size = compressBound(uLong(chunk.size()));
  Bytes out(chunk.begin(), chunk.begin() + 16);
  Bytes body(size);
  if (compress2(body.data(), &size, chunk.data() + 16, uLong(chunk.size() - 16), 9) != Z_OK) return {};
  out.insert(out.end(), body.begin(), body.begin() + std::ptrdiff_t(size));
  return out;
}

class DgnBrokenElement : public ImportFixture {};

std::size_t linesOf(ZaDbDatabase* db) {
  std::size_t n = 0;
  auto block = ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForRead).get());
  for (auto it = block->newIterator(); !it->done(); it->step()) n += ZaDbLine::cast(it->entity().get()).isNull() ? 0 : 1;
  return n;
}

TEST_F(DgnBrokenElement, AnElementThatThrowsIsLeftOutAndTheRestComesIn) {
  std::string source;
  for (const std::string& f : v8Files())
    if (f.ends_with("PlatformTests/data/REFERENCE.dgn")) source = f;
  if (source.empty()) GTEST_SKIP() << "no real-world drawings";
  // The import of the file as it is.
  ZaSmartPtr<ZaDgDatabase> original = readDgn(source);
  ASSERT_FALSE(original.isNull());
  ZaSmartPtr<ZaDbDatabase> whole = importDgn(original.get());
  ASSERT_FALSE(whole.isNull());
  const KV_DGN_IMPORT::DgnImportCensus before = KV_DGN_IMPORT::lastImportCensus();
  const std::size_t wholeLines = linesOf(whole.get());
  ASSERT_GT(wholeLines, 1u);
  // The start point of the first line of the active model, as read.
  ZaDgModelPtr model = ZaDgModel::cast(original->getActiveModelId().openObject(ZaDg::kForRead).get());
  ASSERT_FALSE(model.isNull());
  ZaGePoint3d start;
  bool found = false;
  for (const ZaDgElementId& id : model->graphicElementIds()) {
    ZaDgElementPtr e = id.openObject(ZaDg::kForRead);
    if (auto* line = dynamic_cast<ZaDgLine3d*>(e.get()); line && !found) start = line->getStartPoint(), found = true;
    if (auto* line = dynamic_cast<ZaDgLine2d*>(e.get()); line && !found) start = line->getStartPoint(), found = true;
  }
  ASSERT_TRUE(found);
  // The copy: the element chunk that holds those coordinates, with the
  // x and y of the point moved out of range.
  std::ifstream in(source, std::ios::binary);
  CfbPatcher cfb(Bytes(std::istreambuf_iterator<char>(in), {}));
  std::uint8_t pattern[16];
  std::memcpy(pattern, &start.x, 8);
  std::memcpy(pattern + 8, &start.y, 8);
  bool patched = false;
  for (const auto& [path, stream] : cfb.streams()) {
    if (patched || path.find(L"/Dgn^G/$") == std::wstring::npos) continue;
    Bytes chunk = inflateChunk(cfb.read(stream));
    auto at = std::search(chunk.begin() + std::min<std::ptrdiff_t>(16, std::ptrdiff_t(chunk.size())), chunk.end(),
                          pattern, pattern + 16);
    if (at == chunk.end()) continue;
    const double far = 1e300;
    std::memcpy(&*at, &far, 8);
    std::memcpy(&*at + 8, &far, 8);
    const Bytes packed = deflateChunk(chunk);
    ASSERT_FALSE(packed.empty());
    ASSERT_LE(packed.size(), stream.size) << "the changed chunk no longer fits its stream";
    cfb.write(stream, packed);
    patched = true;
  }
  ASSERT_TRUE(patched);
  const std::string copy = ::testing::TempDir() + "dgnimport_broken_" + std::to_string(::getpid()) + ".dgn";
  std::ofstream(copy, std::ios::binary).write(reinterpret_cast<const char*>(cfb.file().data()),
                                              std::streamsize(cfb.file().size()));
  ZaSmartPtr<ZaDgDatabase> broken = readDgn(copy);
  std::remove(copy.c_str());
  ASSERT_FALSE(broken.isNull());
  newImporter();
  std::int32_t result = -1;
  ZaSmartPtr<ZaDbDatabase> rest = importDgn(broken.get(), &result);
  EXPECT_EQ(result, 0);
  ASSERT_FALSE(rest.isNull());
  const KV_DGN_IMPORT::DgnImportCensus after = KV_DGN_IMPORT::lastImportCensus();
  // One line fewer and one left out; every other kind as before.
  EXPECT_EQ(linesOf(rest.get()), wholeLines - 1);
  ASSERT_TRUE(after.count(3));
  EXPECT_EQ(after.at(3).own, before.at(3).own - 1);
  EXPECT_EQ(after.at(3).leftOut, before.at(3).leftOut + 1);
  for (const auto& [type, row] : before) {
    if (type == 3) continue;
    EXPECT_EQ(after.at(type).own + after.at(type).exploded, row.own + row.exploded) << type;
  }
}

}  // namespace zatest_dgnimport
