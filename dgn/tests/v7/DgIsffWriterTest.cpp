// Writing V7 records and files: the encodings against bytes worked out by
// hand from the stored layouts, the record framing (words to follow, the
// complex bit, odd ends, the attribute index, the end of the design), the
// linkages, the lengths measured, and files built here read, written and
// read again to the same records with the same bytes.
#include <gtest/gtest.h>

#include <cmath>

#include "DgIsffFixtures.h"
#include "DgIsffRoundTrip.h"
#include "dgn/v7/ZaDgIsffLibrary.h"
#include "dgn/v7/ZaDgIsffLoader.h"
#include "dgn/v7/ZaDgIsffTableRecords.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgIsffWriterTest {
using namespace zatest_DgIsffFixtures;
using namespace zatest_DgIsffRoundTrip;

Bytes settings(bool is3D) { return settingsRecord(is3D, 12, 1000, "FT", "IN", 100.0, -200.0, 0.0); }

Bytes line(bool is3D, int x0, int y0, int x1, int y1, unsigned flags = 0) {
  IsffWriter w;
  displayHeader(w, 0x0708);
  const std::vector<int> ints = is3D ? std::vector<int>{x0, y0, x0 - y1, x1, y1, -3} : std::vector<int>{x0, y0, x1, y1};
  for (int v : ints) w.int32(v);
  return record(3, 1, w.b, flags);
}

Bytes lineString(bool is3D, unsigned type, const std::vector<int>& xy, unsigned flags = 0) {
  IsffWriter w;
  displayHeader(w);
  w.word(unsigned(xy.size() / (is3D ? 3 : 2)));
  for (int v : xy) w.int32(v);
  return record(type, 2, w.b, flags);
}

Bytes complexHeader(unsigned type, unsigned totalWords, unsigned components, unsigned flags = 0) {
  IsffWriter w;
  displayHeader(w, 0, 0x0800, 4);
  w.word(totalWords);
  w.word(components);
  // The database link a complex header carries.
  for (unsigned v : {0x0000u, 0x0000u, 0x0000u, 0x0000u}) w.word(v);
  return record(type, 1, w.b, flags);
}

Bytes arc(bool is3D, int start, std::uint32_t sweep, double primary, double secondary) {
  IsffWriter w;
  displayHeader(w, 0x0300);
  w.int32(start);
  w.int32(std::int32_t(sweep));
  w.vax(primary);
  w.vax(secondary);
  if (is3D) {
    for (int v : {2147483647, 0, 0, 0}) w.int32(v);
  } else {
    w.int32(9000000);  // 25 degrees
  }
  for (int i = 0; i < (is3D ? 3 : 2); ++i) w.vax(100.0 * (i + 1));
  return record(16, 4, w.b);
}

/// A text with a fill linkage and an association linkage after it.
Bytes text(bool is3D, const char* chars, unsigned flags = 0) {
  IsffWriter w;
  displayHeader(w, 0, 0x0800, 0);
  const std::size_t indexAt = 30;
  w.byte(3);
  w.byte(7);
  w.int32(600);
  w.int32(900);
  if (is3D) {
    // The identity: a quaternion passes through the rotation matrix, so
    // only one whose matrix entries are exact comes back to the unit.
    for (int v : {2147483647, 0, 0, 0}) w.int32(v);
  } else {
    w.int32(4500000);  // 12.5 degrees: back through cosine and sine to the unit
  }
  for (int v : {11, -12, 13}) {
    if (v != 13 || is3D) w.int32(v);
  }
  const std::size_t n = std::string(chars).size();
  w.byte(unsigned(n));
  w.byte(0);
  for (std::size_t i = 0; i < n; ++i) w.byte(std::uint8_t(chars[i]));
  if (w.b.size() & 1) w.byte(0);
  const std::size_t words = (w.b.size() - 32 + 4) / 2;  // from byte 32 of the record
  w.b[indexAt - 4] = std::uint8_t(words);
  for (unsigned v : {0x1007u, 0x0041u, 0x0001u, 0x0802u, 0x0005u, 0u, 0u, 0u}) w.word(v);
  for (unsigned v : {0x1003u, 0x7D2Fu, 0x012Cu, 0u}) w.word(v);
  return record(17, 5, w.b, flags);
}

Bytes unknown66(unsigned level) {
  IsffWriter w;
  for (unsigned v : {1u, 2u, 3u, 0xBEEFu}) w.word(v);
  return record(66, level, w.b);
}

/// The records one after another; a display record whose attribute index
/// is 0 gets the index of its end, as writers store it.
Bytes file(std::initializer_list<Bytes> records) {
  Bytes out;
  for (Bytes r : records) {
    const unsigned type = r[1] & 0x7F;
    if (type != 9 && type != 66 && r.size() >= 36 && r[30] == 0 && r[31] == 0) {
      r[30] = std::uint8_t((r.size() - 32) / 2);
      r[31] = std::uint8_t((r.size() - 32) / 2 >> 8);
    }
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

std::unique_ptr<CIsffRecordsList> load(const Bytes& bytes) { return ZaDgIsffLoader::LoadFile(bytes.data(), bytes.size()); }

Bytes written(const CIsffOutStream& out) { return out.bytes(); }

TEST(DgIsffWriter, EncodingsGiveTheStoredBytes) {
  struct Case {
    const char* what;
    void (*put)(CIsffOutStream&);
    Bytes expected;
  };
  const Case cases[] = {
      {"double 1.0", [](CIsffOutStream& o) { o.writeDouble(1.0); }, {0x80, 0x40, 0, 0, 0, 0, 0, 0}},
      {"double -2.5", [](CIsffOutStream& o) { o.writeDouble(-2.5); }, {0x20, 0xC1, 0, 0, 0, 0, 0, 0}},
      {"double 5e-8", [](CIsffOutStream& o) { o.writeDouble(5e-8); }, Bytes(8, 0)},
      {"int 0x00010002", [](CIsffOutStream& o) { o.writeInt(0x00010002); }, {0x01, 0x00, 0x02, 0x00}},
      {"unsigned 0", [](CIsffOutStream& o) { o.writeUnsigned(0); }, {0x00, 0x80, 0x00, 0x00}},
      {"native -2", [](CIsffOutStream& o) { o.writeNativeInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"limited AB in 4", [](CIsffOutStream& o) { o.writeLimitedString("AB", 4); }, {0x41, 0x42, 0, 0}},
      {"limited ABCDE in 2", [](CIsffOutStream& o) { o.writeLimitedString("ABCDE", 2); }, {0x41, 0x42}},
      {"2D angle of 90 degrees",
       [](CIsffOutStream& o) {
         CMatrix33 m;
         m.m[0][0] = 0, m.m[0][1] = -1, m.m[1][0] = 1, m.m[1][1] = 0;
         o.writeMatrix33(m);
       },
       {0xEE, 0x01, 0x80, 0x62}},  // 32400000, 0x01EE6280
      {"2D point of 3.6 and -1", [](CIsffOutStream& o) { o.writeVertex({3.6, -1.0, 7.0}); },
       {0, 0, 4, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    CIsffOutStream out;
    c.put(out);
    EXPECT_EQ(written(out), c.expected) << c.what;
  }
  // Doubles read back as written, to the precision an IEEE double carries.
  for (double v : {1.0, -1.0, 0.1, 123456.789, -3e-5, 1e30, 6.02214076e23}) {
    std::uint8_t b[8];
    ZaDgIsff::encodeVaxDouble(v, b);
    EXPECT_EQ(ZaDgIsff::decodeVaxDouble(b), v) << v;
  }
}

TEST(DgIsffWriter, RecordFramingAndEndOfDesign) {
  CIsffOutStream out;
  CRecHeader line(0x0301), header(0x0988);
  out.m_depth = 1;
  out.WriteRecHeader(line);
  out.putBytes(std::vector<std::uint8_t>{1, 2, 3}.data(), 3);  // an odd end
  out.m_depth = 0;
  out.WriteRecHeader(header);
  out.writeZeros(2);
  out.writeTermination();
  const Bytes b = written(out);
  // The first record gets the complex bit, one pad byte and 2 words to
  // follow; the design-file header keeps its bit 7 at depth 0.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{0x81, 0x03, 0x02, 0x00, 1, 2, 3, 0}));
  EXPECT_EQ(Bytes(b.begin() + 8, b.begin() + 14), (Bytes{0x88, 0x09, 0x01, 0x00, 0, 0}));
  // The end of the design: 0xFFFF, then zeros to 512 bytes.
  ASSERT_EQ(b.size(), 512u);
  EXPECT_EQ(b[14], 0xFF);
  EXPECT_EQ(b[15], 0xFF);
  // A terminator that ends on the block boundary gets no padding.
  CIsffOutStream exact;
  exact.writeZeros(510);
  exact.writeTermination();
  EXPECT_EQ(exact.bytes().size(), 512u);
  CIsffOutStream past;
  past.writeZeros(1000);
  past.writeTermination();
  EXPECT_EQ(past.bytes().size(), 1024u);
}

TEST(DgIsffWriter, LinkagesWriteBackAsRead) {
  // A fill linkage of colour 5, an association of id 300 and a database
  // link; the display header's attribute index points at the first.
  const Bytes linkages = {0x07, 0x10, 0x41, 0x00, 0x01, 0x00, 0x02, 0x08, 0x05, 0x00, 0, 0, 0, 0, 0, 0,
                          0x03, 0x10, 0x2F, 0x7D, 0x2C, 0x01, 0x00, 0x00, 0x02, 0x00, 0x07, 0x00, 0x09, 0x00, 0, 0};
  IsffWriter w;
  displayHeader(w, 0, 0x0800, 10);
  for (int v : {1, 2, 3, 4}) w.int32(v);
  w.append(linkages);
  const Bytes rec = record(3, 1, w.b);
  auto list = load(file({settings(false), rec, endOfDesign()}));
  CRecHeader* r = list->GetRecordAt(1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetDispHeader()->GetFillColor(), 5);
  CIsffOutStream out;
  ZaDgIsffLibrary::SaveEntity(out, r);
  out.UpdateRecHeader();
  EXPECT_EQ(written(out), rec);
  EXPECT_EQ(ZaDgIsffLibrary::GetLength(r), rec.size());
}

TEST(DgIsffWriter, FilesReadWrittenAndReadAgainKeepTheirRecords) {
  for (bool is3D : {false, true}) {
    SCOPED_TRACE(is3D ? "3D" : "2D");
    const int n3 = is3D ? 3 : 2;
    std::vector<int> xy;
    for (int i = 0; i < 3 * n3; ++i) xy.push_back(i * 7 - 10);
    // A complex chain: its header of 48 bytes and two components; the
    // total length counts the words from its byte 38.
    const Bytes member1 = line(is3D, 0, 0, 10, 10, 0x80), member2 = lineString(is3D, 4, xy, 0x80);
    const Bytes chain = complexHeader(12, unsigned((48 - 38 + member1.size() + member2.size()) / 2), 2);
    const Bytes original =
        file({settings(is3D), line(is3D, -5, 7, 1 << 20, -(1 << 20)), lineString(is3D, 4, xy), lineString(is3D, 6, xy), chain, member1,
              member2, arc(is3D, 450000, 0x80000000u | 9000000u, 1000.0, 250.5), text(is3D, "ABC"), unknown66(25),
              endOfDesign()});
    auto first = load(original);
    const Bytes saved = ZaDgIsffLibrary::SaveFile(first.get());
    EXPECT_EQ(saved.size() % 512, 0u);
    auto again = load(saved);
    expectSameRecords(*first, *again);
    // Records with nothing the writer recomputes come back byte for byte.
    const std::vector<RawRecord> before = scanRecords(original), after = scanRecords(saved);
    ASSERT_EQ(before.size(), after.size()) << [&] {
      std::string s;
      for (const RawRecord& r : after) s += " " + std::to_string(r.type()) + "/" + std::to_string(r.bytes.size());
      return s;
    }();
    for (std::size_t i = 1; i < before.size(); ++i) {
      EXPECT_EQ(before[i].headerWord, after[i].headerWord) << i;
      if (before[i].type() != 16) {
        EXPECT_EQ(before[i].bytes, after[i].bytes) << i;
      }
    }
    // The arc's doubles come back to the bit.
    const auto* a = dynamic_cast<const CIsffArc*>(again->Find(16, 0, false));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_primary, 1000.0);
    EXPECT_EQ(a->m_secondary, 250.5);
    EXPECT_EQ(a->m_startAngle, 450000);
    EXPECT_EQ(a->m_sweepAngle, 0x80000000u | 9000000u);
    // The length measured is that of the records before the end of design.
    std::size_t records = 0;
    for (const RawRecord& r : after) records += r.bytes.size();
    EXPECT_EQ(ZaDgIsffLibrary::GetLength(first.get(), is3D), records);
  }
}

TEST(DgIsffWriter, ComplexCountsEveryRecordBelowAndLengthsMeasure) {
  // A complex chain holding a complex shape with two components counts 3.
  CIsffRecordsList list;
  CRecHeader* chain = list.Create(12, 1);
  CIsffRecordsList* parts = chain->GetSubRecordsList();
  CRecHeader* shape = parts->Create(14, 1);
  for (int i = 0; i < 2; ++i) {
    auto* l = static_cast<CIsffShape*>(shape->GetSubRecordsList()->Create(3, 1));
    l->m_vertices = {{0, 0, 0}, {double(i), 1, 0}};
  }
  CIsffOutStream out;
  ZaDgIsffLibrary::SaveDGNFile(out, list);
  out.UpdateRecHeader();
  const Bytes b = written(out);
  auto word = [&b](std::size_t at) { return unsigned(b[at] | b[at + 1] << 8); };
  EXPECT_EQ(word(38), 3u);                // every record below the chain
  EXPECT_EQ(word(36), (b.size() - 38) / 2);  // to the end of the last component
  const std::size_t shapeAt = 4 + 2 * word(2);
  EXPECT_EQ(b[shapeAt] & 0x80, 0x80);     // the shape is a component
  EXPECT_EQ(word(shapeAt + 38), 2u);
  // The length measured is what is written, for the list and one record.
  EXPECT_EQ(ZaDgIsffLibrary::GetLength(&list), b.size());
  EXPECT_EQ(ZaDgIsffLibrary::GetLength(chain), b.size());
}

TEST(DgIsffWriter, NamedLevelsGoEightToARecord) {
  CIsffNamedLevel levels(0x4206);
  levels.SetLevelsCount(9);
  for (int i = 0; i < 9; ++i) {
    levels.SetLevelNumberAt(i, std::uint16_t(i + 1));
    levels.SetNameOfLevelAt(i, ZaString(L"LEVEL"));
  }
  CIsffOutStream out;
  levels.write(out);
  out.UpdateRecHeader();
  const Bytes b = written(out);
  // Two records, 870 bytes after each words-to-follow word.
  ASSERT_EQ(b.size(), 2u * (4 + 870));
  EXPECT_EQ(b[2] | b[3] << 8, 435);
  EXPECT_EQ(b[40] | b[41] << 8, 8);
  EXPECT_EQ(b[874 + 40] | b[874 + 41] << 8, 1);
}

TEST(DgIsffWriter, KindsWithoutAWriterFail) {
  CIsffOutStream out;
  EXPECT_THROW(ZaDgIsffLibrary::SaveEntity(out, nullptr), ZaError);
  CIsffDgnStoreComponent store(0x2601);
  try {
    ZaDgIsffLibrary::SaveEntity(out, &store);
    ADD_FAILURE() << "a store component was written";
  } catch (const ZaError& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet);
  }
  EXPECT_THROW(ZaDgIsffLibrary::SaveFile(static_cast<const CIsffRecordsList*>(nullptr)), ZaError);
  EXPECT_THROW(ZaDgIsffLibrary::DeleteList(nullptr), ZaError);
  // Design-file headers other than level 8 write nothing.
  CRecHeader other(0x0901);
  ZaDgIsffLibrary::SaveEntity(out, &other);
  EXPECT_TRUE(written(out).empty());
}

TEST(DgIsffWriter, ChangesThroughTheFacesAreWritten) {
  auto list = load(file({settings(false), lineString(false, 4, {0, 0, 5, 5, 9, 0}), arc(false, 0, 9000000, 2.0, 1.0),
                         unknown66(25), endOfDesign()}));
  auto* shape = dynamic_cast<I_dgShape*>(list->GetRecordAt(1)->GetEntityItf());
  ASSERT_NE(shape, nullptr);
  EXPECT_THROW(shape->GetPointAt(3), ZaError);
  EXPECT_THROW(shape->SetPointAt(3, {}), ZaError);
  shape->SetPointsCount(4);
  shape->SetPointAt(3, {-7, 8, 0});
  auto* a = dynamic_cast<I_dgArc*>(list->GetRecordAt(2)->GetEntityItf());
  ASSERT_NE(a, nullptr);
  // The centre (100, 200), the major axis turned by 25 degrees.
  const VN_VERTEX onMajor = a->GetPointByAngle(0.0);
  EXPECT_NEAR(onMajor.x, 100.0 + 2.0 * std::cos(25.0 * M_PI / 180.0), 1e-9);
  EXPECT_NEAR(onMajor.y, 200.0 + 2.0 * std::sin(25.0 * M_PI / 180.0), 1e-9);
  a->SetRadiusMajor(3.5);
  a->SetStartAngle(-M_PI / 2);
  auto* unknown = dynamic_cast<I_dgUnknownRecord*>(list->GetRecordAt(3)->GetEntityItf());
  ASSERT_NE(unknown, nullptr);
  std::uint32_t count = 0;
  const std::uint8_t* data = unknown->GetEntityData(count);
  ASSERT_EQ(count, 8u);
  EXPECT_EQ(data[6] | data[7] << 8, 0xBEEF);
  auto again = load(ZaDgIsffLibrary::SaveFile(list.get()));
  const auto* s = dynamic_cast<const CIsffShape*>(again->GetRecordAt(1));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->GetPointsCount(), 4u);
  EXPECT_EQ(s->GetPointAt(3).x, -7.0);
  const auto* b = dynamic_cast<const CIsffArc*>(again->GetRecordAt(2));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetRadiusMajor(), 3.5);
  EXPECT_EQ(b->m_startAngle, -32400000);
  EXPECT_DOUBLE_EQ(b->GetStartAngle(), -M_PI / 2);
  // Sweeps: the sign bit and a magnitude, tiny ones held at 1e-7.
  CIsffArc sweep(0x1001);
  sweep.SetSweepAngle(-M_PI);
  EXPECT_EQ(sweep.m_sweepAngle, 0x80000000u | 64800000u);
  EXPECT_DOUBLE_EQ(sweep.GetSweepAngle(), -M_PI);
  const std::pair<std::uint32_t, double> tiny[] = {
      {1u, 1e-7}, {0x80000002u, -1e-7}, {3u, 3 / 360000.0 * M_PI / 180.0}, {0x80000000u, 0.0}};
  for (const auto& [stored, radians] : tiny) {
    sweep.m_sweepAngle = stored;
    EXPECT_DOUBLE_EQ(sweep.GetSweepAngle(), radians) << stored;
  }
  // A direction on an ellipse of radii 4 and 2 about (1, 2, 3); a rotation
  // whose row 1 is (1, 0, 0) turns the point by a quarter.
  sweep.SetCenter({1, 2, 3});
  sweep.SetRadiusMajor(4);
  sweep.SetRadiusMinor(2);
  const VN_VERTEX up = sweep.GetPointByAngle(M_PI / 2);
  EXPECT_NEAR(up.x, 1.0, 1e-12);
  EXPECT_NEAR(up.y, 4.0, 1e-12);
  EXPECT_EQ(up.z, 3.0);
  CMatrix33 quarter;
  quarter.m[1][0] = 1, quarter.m[1][1] = 0;
  sweep.SetRotationMatrix(&quarter);
  const VN_VERTEX turned = sweep.GetPointByAngle(0);
  EXPECT_NEAR(turned.x, 1.0, 1e-12);
  EXPECT_NEAR(turned.y, 6.0, 1e-12);
  CIsffUnknown empty(0x4219);
  std::uint32_t none = 0;
  EXPECT_THROW(empty.GetEntityData(none), ZaError);
  // A line keeps two vertices whatever count it is given.
  CIsffLine line(0x0301);
  line.SetPointsCount(5);
  EXPECT_EQ(line.GetPointsCount(), 2u);
}
}  // namespace zatest_DgIsffWriterTest

namespace zatest_DgIsffWriterTest {
TEST(DgIsffWriter, CellNamesStayUnique) {
  DPCellNameMap names;
  names.AddCellName("DOOR");
  EXPECT_TRUE(names.IsCellNamePresent("door"));
  EXPECT_FALSE(names.IsCellNamePresent("DOO"));
  EXPECT_EQ(names.GenerateTempCellName("ABCDEFGH"), "ABCDE0");
  for (int i = 1; i < 10; ++i) names.AddCellName("ABCDE" + std::to_string(i));
  EXPECT_EQ(names.GenerateTempCellName("ABCDEFGH"), "ABCD10");
  EXPECT_EQ(names.GenerateTempCellName("AB CD"), "AB0");
  EXPECT_EQ(DPCellNameMap::MapCellNameIndex('7'), 33);
  EXPECT_EQ(DPCellNameMap::MapCellNameIndex('$'), 36);
}

TEST(DgIsffWriter, SharedCellDefinitionsFromARunOfRecords) {
  CIsffRecordsList list;
  for (unsigned level : {1u, 0u, 5u}) {
    auto* line = static_cast<CIsffShape*>(list.Create(3, level));
    line->m_vertices = {{0, 0, 0}, {1, 1, 0}};
    line->SetRange({double(level), -2, 0}, {10.0 + level, 3, 0});
    line->SetProperties(std::uint16_t(level & 0xF));
  }
  VN_VERTEX low{1e15, 1e15, 1e15}, high{-1e15, -1e15, -1e15};
  std::uint64_t levels = 0;
  std::uint16_t classes = 0;
  ZaDgIsffLibrary::QueryElemValuesRecursive(list.GetRecordAt(1), low, high, levels, classes);
  EXPECT_EQ(levels, std::uint64_t(1) << 63);  // level 0
  // Positions past the end are clamped; the records move into the
  // definition with their range and masks.
  auto def = ZaDgIsffLibrary::CreateSharedCellDef(&list, -3, 9, ZaString(L"BOLT"));
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->GetCount(), 3u);
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(def->GetLevelsUsed(), (std::uint64_t(1) << 63) | 1u | (1u << 4));
  EXPECT_EQ(def->GetClass() & 0x23, 0x23);  // classes 0, 1 and 5 besides its own
  VN_VERTEX l, h;
  def->GetCellRange(l, h);
  EXPECT_EQ(l.x, 0.0);
  EXPECT_EQ(h.x, 15.0);
  EXPECT_EQ(ZaDgIsffLibrary::CreateSharedCellDef(nullptr, 0, 1, ZaString(L"X")), nullptr);
  std::uint32_t count = 0;
  std::vector<std::uint32_t> blocks;
  ASSERT_TRUE(ZaDgIsffLibrary::QuerySplitBlock(def.get(), count, blocks));
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(blocks, std::vector<std::uint32_t>{3});
}
}  // namespace zatest_DgIsffWriterTest

namespace zatest_DgIsffWriterTest {
TEST(DgIsffWriter, BSplineCurvesWriteTheirPartsAfterThem) {
  CIsffBSplineCurve curve(0x1B01);
  curve.m_curveWord = 0x00C2;  // order 4, rational, closed
  curve.m_poles = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  curve.m_weights = {2147483647, 1073741823, 1073741823, 2147483647};
  CIsffOutStream out;
  curve.write(out);
  out.UpdateRecHeader();
  const Bytes b = written(out);
  // The header (body 10 bytes), the poles (2 + 32) and the weights (16),
  // both components; the description counts the words from byte 40 of the
  // header to the end of the weights.
  ASSERT_EQ(b.size(), 46u + 70u + 52u);
  EXPECT_EQ(b[46 + 1], 0x15);
  EXPECT_EQ(b[46] & 0x80, 0x80);
  EXPECT_EQ(b[116 + 1], 0x1C);
  EXPECT_EQ(b[38] | b[39] << 8, (6 + 70 + 52) / 2);
  Bytes whole = settings(false);
  whole.insert(whole.end(), b.begin(), b.end());
  whole.push_back(0xFF);
  whole.push_back(0xFF);
  auto list = load(whole);
  const auto* again = dynamic_cast<const CIsffBSplineCurve*>(list->Find(27, 0, false));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetOrder(), 4u);
  EXPECT_TRUE(again->IsRational());
  EXPECT_EQ(again->m_weights, curve.m_weights);
  ASSERT_EQ(again->GetPolesCount(), 4u);
  EXPECT_EQ(again->GetPoleAt(2).y, 10.0);
}
}  // namespace zatest_DgIsffWriterTest
