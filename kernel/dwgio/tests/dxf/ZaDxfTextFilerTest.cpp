// The text DXF filer: lines, group codes, look-ahead, value readers and
// the exact formats of everything it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <limits>

#include "dwgio/testsupport/DxfTestSupport.h"

namespace zatest_ZaDxfTextFilerTest {

namespace dxf_textfiler_test {
using Items = std::vector<std::pair<int, std::string>>;

Items readItems(ZaDbCommonDxfFilerImpl& f, int count) {
  Items items;
  for (int i = 0; i < count; ++i) {
    int code = f.nextItem();
    ZaDxfRawItems raw;
    f.rdRawItems(raw);
    items.emplace_back(code, raw.front().value);
  }
  return items;
}
}  // namespace dxf_textfiler_test
using namespace dxf_textfiler_test;

// Line ends of other systems splitting or merging items.
TEST(DxfTextFiler, LineEndings) {
  DxfRuntime rt;
  const Items expected = {{0, "LINE"}, {8, "0"}};
  for (const char* end : {"\r\n", "\n", "\r", "\n\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    std::string e(end);
    DxfReader r("  0" + e + "LINE" + e + "  8" + e + "0" + e, ZaDb::kDHL_1015);
    EXPECT_EQ(readItems(*r.filer, 2), expected);
  }
  // CR CR is two line ends: the value line between them is empty.
  DxfReader r("  1\r\r  8\r\nA\r\n", ZaDb::kDHL_1015);
  EXPECT_EQ(readItems(*r.filer, 2), (Items{{1, ""}, {8, "A"}}));
}

// Group-code lines parsed too strictly or too loosely.
TEST(DxfTextFiler, GroupCodeLines) {
  DxfRuntime rt;
  struct Case {
    const char* line;
    int code;  // -1: invalid group code
  } cases[] = {{" 10", 10},    {"10abc", 10}, {"\t 10 ", 10}, {"32767", 32767}, {"40010", 10},
               {"", -1},       {"-5", -1},    {"+5", -1},     {"123456", -1},    {"x1", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DxfReader r(std::string(c.line) + "\r\nV\r\n", ZaDb::kDHL_1015);
    if (c.code < 0)
      EXPECT_ZA_ERROR(r.filer->nextItem(), eInvalidGroupCode);
    else
      EXPECT_EQ(r.filer->nextItem(), c.code);
  }
}

// Comments not skipped or not counted; long lines cut or a long code line
// swallowing its value.
TEST(DxfTextFiler, CommentsAndLongLines) {
  DxfRuntime rt;
  std::string longValue(5000, 'x');
  std::string codeLine = "10" + std::string(254, ' ') + "1.5";
  DxfReader r("999\ncomment\n  1\n" + longValue + "\n" + codeLine + "\n 20\n", ZaDb::kDHL_1015);
  Items items = readItems(*r.filer, 1);
  EXPECT_EQ(items[0], (std::pair<int, std::string>(1, longValue)));
  EXPECT_EQ(r.filer->currentLine(), 4u);
  EXPECT_EQ(r.filer->nextItem(), 10);
  EXPECT_DOUBLE_EQ(r.filer->rdDouble(), 1.5);
  // The code line " 20" has no value line: the end of the input.
  EXPECT_ZA_ERROR(r.filer->nextItem(), eEndOfFile);
}

// Items handed over as read must come out as their text would: the
// record's classes read them through the same filer calls.
TEST(DxfTextFiler, ReadItemsAsTheirText) {
  DxfRuntime rt;
  const ZaDxfRawItems items = {{0, "LINE"}, {999, "note"}, {8, "0"}, {10, "1.5"}, {20, "2.5"}, {30, "3"}, {1, ""}};
  DxfReader text("  0\nLINE\n999\nnote\n  8\n0\n 10\n1.5\n 20\n2.5\n 30\n3\n  1\n\n  0\nEOF\n", ZaDb::kDHL_1015);
  ZaSmartPtr<ZaDbAsciiDxfFilerImpl> direct = ZaRxObjectImpl<ZaDbAsciiDxfFilerImpl>::createObject();
  direct->readItems(&items);
  const Items expected = {{0, "LINE"}, {8, "0"}};
  EXPECT_EQ(readItems(*text.filer, 2), expected);
  EXPECT_EQ(readItems(*direct, 2), expected);
  for (ZaDbCommonDxfFilerImpl* f : {static_cast<ZaDbCommonDxfFilerImpl*>(text.filer.get()),
                                    static_cast<ZaDbCommonDxfFilerImpl*>(direct.get())}) {
    ASSERT_EQ(f->nextItem(), 10);
    ZaGePoint3d p;
    f->rdPoint3d(p);
    EXPECT_EQ(p, ZaGePoint3d(1.5, 2.5, 3));
    EXPECT_EQ(readItems(*f, 2), (Items{{1, ""}, {0, "EOF"}}));
    EXPECT_ZA_ERROR(f->nextItem(), eEndOfFile);
  }
  // Positions count items; a seek beyond them is refused.
  direct->seek(2, ZaDb::kSeekFromStart);
  EXPECT_EQ(direct->tell(), 2);
  EXPECT_EQ(direct->nextItem(), 8);
  EXPECT_EQ(direct->tell(), 3);
  EXPECT_ZA_ERROR(direct->seek(1, ZaDb::kSeekFromEnd), eEndOfFile);
  // A code that has no text of digits (a binary file's negative one) is
  // refused as its text would be.
  const ZaDxfRawItems negative = {{-5, "V"}};
  direct->readItems(&negative);
  EXPECT_ZA_ERROR(direct->nextItem(), eInvalidGroupCode);
}

// Look-ahead losing the item it peeked at.
TEST(DxfTextFiler, LookAheadAndBoundaries) {
  DxfRuntime rt;
  DxfReader r("100\nAcDbText\n1001\nACAD\n  0\nEOF\n", ZaDb::kDHL_1015);
  ZaDbDxfFiler& f = *r.filer;
  EXPECT_TRUE(f.atEOF());
  EXPECT_FALSE(f.atSubclassData(L"AcDbEntity"));
  EXPECT_TRUE(f.atSubclassData(L"AcDbText"));
  EXPECT_TRUE(f.atExtendedData());
  EXPECT_EQ(f.nextItem(), 1001);
  f.pushBackItem();
  EXPECT_EQ(f.nextItem(), 1001);
  EXPECT_TRUE(f.atEndOfObject());
  EXPECT_EQ(f.nextItem(), 0);
}

// Numbers converted in the wrong unit, width or sign.
TEST(DxfTextFiler, NumberReaders) {
  DxfRuntime rt;
  DxfReader r(" 50\n90\n 40\n90\n 50\n450\n 70\n70000\n 90\n-1\n 40\n1.5e3xyz\n", ZaDb::kDHL_1015);
  ZaDbDxfFiler& f = *r.filer;
  f.nextItem();
  EXPECT_DOUBLE_EQ(f.rdDouble(), std::numbers::pi / 2);
  f.nextItem();
  EXPECT_DOUBLE_EQ(f.rdDouble(), 90.0);
  EXPECT_DOUBLE_EQ(f.rdAngle(), std::numbers::pi / 2);
  f.nextItem();
  EXPECT_DOUBLE_EQ(f.rdAngle(), 5 * std::numbers::pi / 2);
  r.loader->setDwgVer(ZaDb::kDHL_1009, ZaDb::MaintReleaseVer(0));
  EXPECT_DOUBLE_EQ(f.rdAngle(), std::numbers::pi / 2);
  f.nextItem();
  EXPECT_EQ(f.rdInt16(), 4464);
  EXPECT_EQ(f.rdInt32(), 70000);
  f.nextItem();
  EXPECT_EQ(f.rdUInt64(), 0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(f.rdUInt32(), 0xFFFFFFFFu);
  EXPECT_TRUE(f.rdBool());
  f.nextItem();
  EXPECT_DOUBLE_EQ(f.rdDouble(), 1500.0);
}

// Points that lose a component or consume the next record's item.
TEST(DxfTextFiler, PointsVectorsScales) {
  DxfRuntime rt;
  DxfReader r(" 10\n1\n 20\n2\n  0\nEOF\n", ZaDb::kDHL_1015);
  r.filer->nextItem();
  ZaGePoint3d p;
  r.filer->rdPoint3d(p);
  EXPECT_EQ(p, ZaGePoint3d(1, 2, 0));
  EXPECT_EQ(r.filer->nextItem(), 0);

  DxfReader r12("1011\n1\n1021\n2\n1031\n3\n1021\n2\n1031\n3\n  0\nEOF\n", ZaDb::kDHL_1009);
  r12.filer->nextItem();
  r12.filer->rdPoint3d(p);
  EXPECT_EQ(p, ZaGePoint3d(1, 2, 3));
  EXPECT_EQ(r12.filer->nextItem(), 0);

  DxfReader s(" 41\n2\n 51\n3\n  0\nEOF\n", ZaDb::kDHL_1015);
  s.filer->nextItem();
  ZaGeScale3d scale;
  s.filer->rdScale3d(scale);
  EXPECT_EQ(scale.sx, 2.0);
  EXPECT_EQ(scale.sy, 3.0);
  EXPECT_EQ(scale.sz, 1.0);
}

// Handles with trailing blanks lost, foreign characters accepted, odd
// chunks misaligned.
TEST(DxfTextFiler, HandlesIdsAndChunks) {
  DxfRuntime rt;
  DxfReader r("  5\n1A2B\n  5\n1A2B \n  5\n1A2G\n330\n0\n330\n7F\n310\nABC\n310\nZZ\n", ZaDb::kDHL_1015);
  ZaDbDxfFiler& f = *r.filer;
  f.nextItem();
  EXPECT_EQ(f.rdHandle(), ZaDbHandle(0x1A2Bu));
  f.nextItem();
  EXPECT_EQ(f.rdHandle(), ZaDbHandle(0x1A2Bu));  // blanks around the digits are accepted
  f.nextItem();
  EXPECT_TRUE(f.rdHandle().isNull());
  f.nextItem();
  EXPECT_TRUE(f.rdObjectId().isNull());
  f.nextItem();
  ZaDbObjectId later = f.rdObjectId();
  ASSERT_FALSE(later.isNull());
  EXPECT_EQ(later, r.db->getZaDbObjectId(ZaDbHandle(0x7Fu)));
  ZaBinaryData chunk;
  f.nextItem();
  f.rdBinaryChunk(chunk);
  EXPECT_EQ(std::vector<std::uint8_t>(chunk.begin(), chunk.end()), (std::vector<std::uint8_t>{0x0A, 0xBC}));
  f.nextItem();
  f.rdBinaryChunk(chunk);
  EXPECT_EQ(std::vector<std::uint8_t>(chunk.begin(), chunk.end()), (std::vector<std::uint8_t>{0}));
}

// Texts decoded in the wrong encoding, or invalid UTF-8 failing the read.
TEST(DxfTextFiler, Strings) {
  DxfRuntime rt;
  DxfReader r("  1\n\xC3\xA9\n  1\n\xE9\n  1\nA^JB\n  1\n^ x^\n", ZaDb::kDHL_1021);
  ZaDbDxfFiler& f = *r.filer;
  f.nextItem();
  EXPECT_EQ(f.rdString(), ZaString(L"\u00e9"));
  f.nextItem();
  EXPECT_EQ(f.rdString(), ZaString(L"\u00e9"));  // kept as the byte's character, with a warning
  EXPECT_EQ(r.loader->warnings().size(), 1u);
  f.nextItem();
  EXPECT_EQ(f.rdString(), ZaString(L"A\nB"));
  f.nextItem();
  EXPECT_EQ(f.rdString(), ZaString(L"^x^"));

  DxfReader old("  1\n\xE9\n", ZaDb::kDHL_1800);
  old.filer->setDrawingCodePage(CP_ANSI_1252);
  old.filer->nextItem();
  EXPECT_EQ(old.filer->rdString(), ZaString(L"\u00e9"));
}

// Real-number lines that differ from the exact formats other programs read.
TEST(DxfTextFiler, RealFormats) {
  DxfRuntime rt;
  DxfWriterFixture w(ZaDb::kDHL_1015);
  struct Case {
    double value;
    int precision;
    const char* text;
  } cases[] = {
      {1.5, -1, "1.5"},
      {0.1, -1, "0.1"},
      {2, -1, "2.0"},
      {1234.5678, -1, "1234.5678"},
      {123456789.12345679, -1, "123456789.1234568"},
      {1e15 + 0.3, -1, "1000000000000000"},
      {4e-17, -1, "0.0"},
      {6e-17, -1, "0.0000000000000001"},
      {-0.0, -1, "0.0"},
      {1e16, -1, "1.000000000000000E+16"},
      {1e200, -1, "1.000000000000000E+99"},
      {std::numeric_limits<double>::infinity(), -1, "1.797693134862316E+99"},
      {std::numbers::pi / 2, -1, "1.570796326794897"},
      {1.0005, 3, "1.001"},
      {0.0005, 3, "0.001"},
      {0.0004, 3, "0.0"},
      {-1.0005, 3, "-1.001"},
      {2.5, 0, "3"},
      {-2.5, 0, "-2"},
      {-0.5, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(w.text().formatDouble(c.value, c.precision), c.text);
  }
  struct VectorCase {
    double value;
    const char* text;
  } vectors[] = {{0.0, "0.0"},
                 {1.0, "1.0"},
                 {0.5, "0.5"},
                 {0.0001, "0.0001"},
                 {1e-5, "1.000000000000000E-5"},
                 {1e20, "1.000000000000000E+20"},
                 {1e100, "1.000000000000000E+100"}};
  for (const VectorCase& c : vectors) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ZaDbAsciiDxfFilerImpl::formatVectorComponent(c.value), c.text);
  }
}

// Written items whose code or value lines are not what readers expect.
TEST(DxfTextFiler, WrittenLines) {
  DxfRuntime rt;
  DxfWriterFixture w(ZaDb::kDHL_1015);
  ZaDbDxfFiler& f = *w.filer;
  f.wrInt16(70, 1);
  f.wrInt32(90, -1);
  f.wrUInt32(90, 4294967295u);
  f.wrDouble(50, std::numbers::pi / 2);
  f.wrAngle(40, std::numbers::pi / 2);
  f.wrVector3d(210, ZaGeVector3d(0, 0, 1));
  f.wrHandle(5, ZaDbHandle(0x2Fu));
  f.wrObjectId(330, ZaDbObjectId());
  f.wrString(1, ZaString(L"A\tB^C"));
  f.wrString(100, ZaString(L"A\tB"));
  EXPECT_EQ(w.bytes(),
            " 70\r\n     1\r\n 90\r\n       -1\r\n 90\r\n       -1\r\n 50\r\n90.0\r\n 40\r\n90.0\r\n"
            "210\r\n0.0\r\n220\r\n0.0\r\n230\r\n1.0\r\n  5\r\n2F\r\n330\r\n0\r\n  1\r\nA^IB^ C\r\n"
            "100\r\nA\tB\r\n");
}

// Long texts, chunks and R12 extended-data points written in the wrong
// number of items.
TEST(DxfTextFiler, WrittenItemCounts) {
  DxfRuntime rt;
  DxfWriterFixture w(ZaDb::kDHL_1009);
  std::vector<std::uint8_t> bytes(300, 0xAB);
  w.filer->wrBinaryChunk(310, bytes.data(), 300);
  w.filer->wrBinaryChunk(310, bytes.data(), 0);
  w.filer->wrPoint3d(1011, ZaGePoint3d(1, 2, 3));
  w.filer->wrString(1, ZaString(std::wstring(3000, L'x').c_str()));
  w.filer->wrName(1, ZaString(std::wstring(3000, L'y').c_str()));
  DxfReader r(w.bytes(), ZaDb::kDHL_1009);
  Items items = readItems(*r.filer, 11);
  EXPECT_EQ(items[0].second.size(), 254u);
  EXPECT_EQ(items[2].second.size(), 92u);
  EXPECT_EQ(items[3], (std::pair<int, std::string>(310, "")));
  std::vector<int> codes;
  for (int i = 4; i < 9; ++i) codes.push_back(items[std::size_t(i)].first);
  EXPECT_EQ(codes, (std::vector<int>{1011, 1021, 1031, 1021, 1031}));
  EXPECT_EQ(items[9].second.size(), 2049u);
  EXPECT_EQ(items[10].second.size(), 3000u);
}

// Owned objects written without reaching the writer's pending list, or
// pointers that do.
TEST(DxfTextFiler, PendingOwnedObjects) {
  DxfRuntime rt;
  DxfWriterFixture w(ZaDb::kDHL_1015);
  ZaSmartPtr<ZaDbObject> owned(new ZaDbDxfStandIn, kZaRxObjAttach);
  ZaDbHandle handle(0x40u);
  zaDbMakeDBR(w.db.get(), owned.get(), handle);
  ZaDbObjectId id = owned->objectId();
  w.filer->wrObjectId(330, id);
  w.filer->wrObjectId(360, id);
  EXPECT_EQ(w.writer->pending(), std::vector<ZaDbObjectId>{id});
  EXPECT_EQ(w.bytes(), "330\r\n40\r\n360\r\n40\r\n");
}

// Multiline-style files: leading blanks kept, or a file without its end
// marker failing.
TEST(DxfTextFiler, MultilineStyleFiler) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbMlnDxfFilerImpl> filer = ZaRxObjectImpl<ZaDbMlnDxfFilerImpl>::createObject();
  DxfReader r("  2\n   STANDARD\n", ZaDb::kDHL_1015);
  r.loader->setFiler(filer.get());
  EXPECT_FALSE(filer->atEOF());
  filer->nextItem();
  EXPECT_EQ(filer->rdString(), ZaString(L"STANDARD"));
  EXPECT_TRUE(filer->atEOF());
}

// Layer-state files: references written or resolved, or a file without
// its end marker failing.
TEST(DxfTextFiler, LayerStateFilers) {
  DxfRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaRxModule* module = zarxCreateModuleObject_For_ZaDbIOModuleImpl(L"KV_DbIO");
  auto* io = static_cast<ZaDbIOModuleImpl*>(module);
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(4096);
  {
    ZaSmartPtr<ZaDbDxfFiler> w = io->createLSFileWriteFiler(db.get(), out.get());
    EXPECT_EQ(int(w->filerType()), -1);
    w->wrString(0, ZaString(L"LAYERSTATE"));
    w->wrObjectId(330, db->getZaDbObjectId(ZaDbHandle(0x20u), true));
    w->wrString(1, ZaString(L"Walls"));
  }
  out->seek(0, ZaDb::kSeekFromStart);
  ZaSmartPtr<ZaDbDxfFiler> r = io->createLSFileReadFiler(db.get(), out.get());
  EXPECT_EQ(r->nextItem(), 0);
  EXPECT_EQ(r->nextItem(), 1);
  EXPECT_EQ(r->rdString(), ZaString(L"Walls"));
  EXPECT_TRUE(r->atEOF());
  module->deleteModule();
}

}  // namespace zatest_ZaDxfTextFilerTest
