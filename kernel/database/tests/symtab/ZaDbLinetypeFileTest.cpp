// Linetype definition files: selection by pattern, headers, alignment,
// continued lines, comments, dashes and elements with their modifiers, the
// duplicate modes, the text formats, and the writer read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "database/database/ZaDbDatabase.h"
#include "database/symtab/ZaDbLinetypeFile.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbLinetypeFileTest {
using namespace zatest_sysvar_support;
using Bytes = std::vector<std::uint8_t>;

// Drives the linetype file reader and writer through memory streams, with no file on disk. The
// load calls feed bytes or text to zadbLoadLineTypes, which fills the runtime's own database; the
// records are then looked up by name, and save returns the bytes the writer made, so that one
// runtime's output can be loaded into another. Records stay in the database between loads, so a
// name loaded twice in one runtime meets the duplicate mode. Tests that reuse a name for unrelated
// cases therefore build a new runtime for each.
struct LinRuntime : SysVarRuntime {
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);

  void load(const Bytes& file, const wchar_t* pattern = L"*",
            ZaDb::DuplicateLinetypeLoading mode = ZaDb::kDuplicateLinetypeError,
            ZaDb::TextFileEncoding encoding = ZaDb::kTextEncodingDefault) {
    // The stream is given a pointer into this buffer. Declared first, the buffer is destroyed
    // after the stream.
    Bytes copy = file;
    ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(copy.data(), copy.size());
    zadbLoadLineTypes(db.get(), stream.get(), pattern, mode, encoding);
  }
  void load(const std::string& text, const wchar_t* pattern = L"*",
            ZaDb::DuplicateLinetypeLoading mode = ZaDb::kDuplicateLinetypeError) {
    // Text goes in as ANSI, so these tests do not depend on format detection; only the byte
    // overload can leave the encoding at its default.
    load(Bytes(text.begin(), text.end()), pattern, mode, ZaDb::kTextEncodingAnsi);
  }
  // Only a ZaError becomes a result code; any other exception leaves the helper and fails the
  // test.
  ZaResult loadError(const std::string& text, const wchar_t* pattern = L"*") {
    try {
      load(text, pattern);
    } catch (const ZaError& e) {
      return e.code();
    }
    return eOk;
  }
  ZaSmartPtr<ZaDbLinetypeTableRecord> linetype(const wchar_t* name) {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getLinetypeTableId().safeOpenObject().get());
    const ZaDbObjectId id = table->getAt(name);
    // An unknown name gives a null pointer instead of an error, so callers can test for absence.
    return ZaDbLinetypeTableRecord::cast(id.isNull() ? nullptr : id.safeOpenObject().get());
  }
  Bytes save(ZaDb::TextFileEncoding encoding) {
    ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(256);
    zaDbSaveLineTypeFile(*db, *stream, encoding);
    Bytes out(std::size_t(stream->length()));
    // Writing leaves the position at the end, so it goes back to the start before the read. An
    // empty result is legitimate and skips the read.
    stream->seek(0, ZaDb::kSeekFromStart);
    if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
    return out;
  }
};

std::vector<double> dashesOf(const ZaDbLinetypeTableRecord& r) {
  std::vector<double> out;
  for (int i = 0; i < r.numDashes(); ++i) out.push_back(r.dashLengthAt(i));
  return out;
}

// Writes the mark and then two bytes for each character, so it holds only for characters up to
// 0xFFFF. U+00C9 becomes C9 00 in little-endian order and 00 C9 in big-endian order.
Bytes utf16(const std::wstring& text, bool big) {
  Bytes out = big ? Bytes{0xFE, 0xFF} : Bytes{0xFF, 0xFE};
  for (wchar_t c : text) {
    const auto hi = std::uint8_t(c >> 8), lo = std::uint8_t(c);
    out.push_back(big ? hi : lo);
    out.push_back(big ? lo : hi);
  }
  return out;
}

}  // namespace zatest_ZaDbLinetypeFileTest
namespace zatest_ZaDbLinetypeFileTest {

// Catches selection, headers, alignment, continuation, comments and dash
// counts read wrong.
TEST(ZaDbLinetypeFile, ReadsHeadersAndDashes) {
  LinRuntime rt;
  const std::string desc60(60, 'd');
  // A comma at the end of a line, even with a comment after it, continues the list: dashdot
  // becomes 1, -.5, 0, -.5. TRAIL ends in a comma with nothing to follow, and that empty place
  // reads as a dash of 0. The mixed line ends and the lower-case "a" are deliberate cases too.
  rt.load(";; a comment line\r\n"
          "*DASHED,Dashed __ __ __\r\n"
          "A,.5,-.25,0\r\n"
          "\r\n"
          "*dashdot\n"
          "  a,1,-.5,;; the rest follows\n"
          "0,-.5\n"
          "*TWENTY," + desc60 + "\r\n"
          "S,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n"
          "*TRAIL,ends in a comma\r\n"
          "A,2,");
  ZaSmartPtr<ZaDbLinetypeTableRecord> dashed = rt.linetype(L"DASHED");
  ASSERT_TRUE(dashed);
  EXPECT_EQ(dashesOf(*dashed), (std::vector<double>{.5, -.25, 0}));
  // The sum of absolute lengths: .5 + .25 + 0.
  EXPECT_DOUBLE_EQ(dashed->patternLength(), 0.75);
  EXPECT_FALSE(dashed->isScaledToFit());
  EXPECT_EQ(dashed->comments(), ZaString(L"Dashed __ __ __"));
  ZaSmartPtr<ZaDbLinetypeTableRecord> dashdot = rt.linetype(L"dashdot");
  ASSERT_TRUE(dashdot);
  EXPECT_EQ(dashesOf(*dashdot), (std::vector<double>{1, -.5, 0, -.5}));
  // A header without a comma has a name and no description.
  EXPECT_TRUE(dashdot->comments().isEmpty());
  ZaSmartPtr<ZaDbLinetypeTableRecord> twenty = rt.linetype(L"TWENTY");
  EXPECT_EQ(twenty->numDashes(), 20);
  EXPECT_TRUE(twenty->isScaledToFit());
  // The description of 60 characters is cut to 47.
  EXPECT_EQ(twenty->comments().getLength(), 47);
  EXPECT_EQ(dashesOf(*rt.linetype(L"TRAIL")), (std::vector<double>{2, 0}));
}

// Catches a pattern matched with case, a pattern that selects nothing
// passing silently, and malformed lines accepted.
TEST(ZaDbLinetypeFile, SelectionAndMalformedLines) {
  const std::string file = "*DASH1,x\nA,1,-1\n*DASH2,x\nA,2,-2\n*OTHER,x\nA,3,-3\n";
  {
    LinRuntime rt;
    rt.load(file, L"dash*");
    EXPECT_TRUE(rt.linetype(L"DASH1") && rt.linetype(L"DASH2"));
    EXPECT_FALSE(rt.linetype(L"OTHER"));
  }
  // Some rows differ from accepted input by one detail. An element closed right after its style
  // fails at the end of the line, while one closed after a scale loads (UP in the next test).
  // Quotes protect a comma on an "A" line, as in HOT, but not on an "S" line.
  const struct {
    const char* what;
    std::string file;
  } bad[] = {
      {"no match", file + "*"},
      {"alignment X", "*L,x\nX,1,-1\n"},
      {"alignment alone", "*L,x\nA\n"},
      {"element first", "*L,x\nA,[\"T\",Standard],1\n"},
      {"missing style", "*L,x\nA,1,[\"T\",NoSuchStyle],-1\n"},
      {"closed on style at the end", "*L,x\nA,1,[\"T\",Standard]\n"},
      {"unknown modifier", "*L,x\nA,1,[\"T\",Standard,Q=1],-1\n"},
      {"short modifier", "*L,x\nA,1,[\"T\",Standard,S=],-1\n"},
      {"unclosed element", "*L,x\nA,1,[\"T\",Standard,S=1\n"},
      {"comma splits an S text", "*L,x\nS,1,[\"T,U\",Standard],-1\n"},
  };
  for (const auto& row : bad) {
    SCOPED_TRACE(row.what);
    // Nearly all rows define "L", so a shared database could answer with a duplicate name instead
    // of the error under test.
    LinRuntime rt;
    EXPECT_EQ(rt.loadError(row.file, row.what == std::string("no match") ? L"NONE" : L"*"), eUndefinedLineType);
  }
  // A quote that never closes protects nothing and ends the search.
  LinRuntime rt;
  EXPECT_EQ(rt.loadError("*L,x\nA,1,[\"T,Standard],-1\n"), eOk);
}

// Catches modifiers applied to the wrong field, degrees kept as degrees,
// a comma in an "A" text splitting it, and a closing scale refused.
TEST(ZaDbLinetypeFile, TextElementsAndModifiers) {
  LinRuntime rt;
  rt.load("*HOT,Hot water\n"
          "A,.5,-.2,[\"H,W\",Standard,S=.1,R=90,X=-0.1,Y=-.05],-.2\n"
          "*ABS,x\n"
          "A,1,[\"A\",Standard,A=90],-1\n"
          "*UP,x\n"
          "A,1,[\"U\",Standard,u=0,s=2]\n");
  ZaSmartPtr<ZaDbLinetypeTableRecord> hot = rt.linetype(L"HOT");
  ASSERT_TRUE(hot);
  // The bracketed element makes no dash of its own: it attaches to the -.2 before it, at index 1.
  EXPECT_EQ(hot->numDashes(), 3);
  EXPECT_EQ(hot->textAt(1), ZaString(L"H,W"));
  EXPECT_EQ(hot->shapeStyleAt(1), rt.db->getTextStyleStandardId());
  EXPECT_DOUBLE_EQ(hot->shapeScaleAt(1), 0.1);
  EXPECT_DOUBLE_EQ(hot->shapeRotationAt(1), M_PI / 2);
  EXPECT_FALSE(hot->shapeIsUcsOrientedAt(1));
  EXPECT_DOUBLE_EQ(hot->shapeOffsetAt(1).x, -0.1);
  EXPECT_DOUBLE_EQ(hot->shapeOffsetAt(1).y, -0.05);
  ZaSmartPtr<ZaDbLinetypeTableRecord> abs = rt.linetype(L"ABS");
  // A= and R= both store radians; only A= also marks the element as UCS oriented.
  EXPECT_TRUE(abs->shapeIsUcsOrientedAt(0));
  EXPECT_DOUBLE_EQ(abs->shapeRotationAt(0), M_PI / 2);
  ZaSmartPtr<ZaDbLinetypeTableRecord> up = rt.linetype(L"UP");
  EXPECT_TRUE(up->shapeIsUprightAt(0));
  EXPECT_DOUBLE_EQ(up->shapeScaleAt(0), 2.0);
}

// Catches a mode that does other than it says: ignore keeps the first,
// replace keeps the record's id with the file's data, error stops.
TEST(ZaDbLinetypeFile, DuplicateModes) {
  LinRuntime rt;
  rt.load("*L,first\nA,1,-1\n");
  const ZaDbObjectId id = rt.linetype(L"L")->objectId();
  rt.load("*L,second\nA,2,-2,3\n", L"*", ZaDb::kDuplicateLinetypeIgnore);
  EXPECT_EQ(rt.linetype(L"L")->comments(), ZaString(L"first"));
  rt.load("*L,second\nA,2,-2,3\n", L"*", ZaDb::kDuplicateLinetypeReplace);
  ZaSmartPtr<ZaDbLinetypeTableRecord> replaced = rt.linetype(L"L");
  // Replacing rewrites the record in place, so ids held elsewhere still lead to it.
  EXPECT_EQ(replaced->objectId(), id);
  EXPECT_EQ(replaced->comments(), ZaString(L"second"));
  EXPECT_EQ(dashesOf(*replaced), (std::vector<double>{2, -2, 3}));
  // Drops this test's hold on the record before the next load meets the same name.
  replaced.release();
  EXPECT_EQ(rt.loadError("*L,third\nA,1\n"), eDuplicateRecordName);
}

// Catches a byte-order mark read as text and a format not detected.
TEST(ZaDbLinetypeFile, TextFormats) {
  const std::wstring text = L"*\u00C9,x\r\nA,1,-1\r\n";
  Bytes utf8 = {0xEF, 0xBB, 0xBF, '*', 0xC3, 0x89, ',', 'x', '\r', '\n', 'A', ',', '1', ',', '-', '1', '\r', '\n'};
  Bytes utf32be = {0, 0, 0xFE, 0xFF};
  for (wchar_t c : text) utf32be.insert(utf32be.end(), {0, 0, std::uint8_t(c >> 8), std::uint8_t(c)});
  const Bytes files[] = {utf8, utf16(text, false), utf16(text, true), utf32be};
  for (const Bytes& file : files) {
    LinRuntime rt;
    // A value of no format detects like the default.
    rt.load(file, L"*", ZaDb::kDuplicateLinetypeError, ZaDb::TextFileEncoding(40));
    // The sizes are 18, 30, 30 and 60 bytes, so a failure showing 30 may be either UTF-16 order.
    EXPECT_TRUE(rt.linetype(L"\u00C9")) << file.size();
  }
}

// Catches the number format, a standard record written, the mark left out,
// and written elements that do not read back.
TEST(ZaDbLinetypeFile, WriterReadsBack) {
  // The flag decides only whether a whole number keeps its point: 1 gives "1." or "1". The zero
  // before the point goes in both forms, 0 stays "0", and 2.0000004 rounds to 2.
  const struct {
    double value;
    const wchar_t *kept, *dropped;
  } numbers[] = {{0.5, L".5", L".5"}, {-0.25, L"-.25", L"-.25"}, {1, L"1.", L"1"},
                 {100, L"100.", L"100"}, {0, L"0", L"0"},          {2.0000004, L"2.", L"2"}};
  for (const auto& n : numbers) {
    EXPECT_EQ(_formatDouble(n.value, false), ZaString(n.kept)) << n.value;
    EXPECT_EQ(_formatDouble(n.value, true), ZaString(n.dropped)) << n.value;
  }
  LinRuntime rt;
  // A new drawing has only standard linetypes, which are not written, so just the UTF-16
  // little-endian mark remains; ANSI has no mark and gives no bytes.
  EXPECT_EQ(rt.save(ZaDb::kTextEncodingDefault), (Bytes{0xFF, 0xFE}));
  EXPECT_TRUE(rt.save(ZaDb::kTextEncodingAnsi).empty());
  rt.load("*HOT,Hot water\nA,.5,-.2,[\"HW\",Standard,S=.1,R=90,X=-0.1,Y=-.05],-.2\n"
          "*UP,x\nA,1,[\"U\",Standard,U=0,A=30],-1\n");
  const Bytes ansi = rt.save(ZaDb::kTextEncodingAnsi);
  // Modifiers come out in a fixed order with the scale last, whatever order they were read in. The
  // scale is written even when the file gave none, and U=0 with A=30 comes back as the single
  // u=30.
  EXPECT_EQ(std::string(ansi.begin(), ansi.end()),
            "*HOT,Hot water\r\nA,.5,-.2,[\"HW\",Standard,r=90,x=-.1,y=-.05,s=.1],-.2\r\n"
            "*UP,x\r\nA,1.,[\"U\",Standard,u=30,s=1.],-1.\r\n");
  LinRuntime back;
  back.load(rt.save(ZaDb::kTextEncodingUtf8));
  ZaSmartPtr<ZaDbLinetypeTableRecord> up = back.linetype(L"UP");
  ASSERT_TRUE(up);
  EXPECT_TRUE(up->shapeIsUprightAt(0));
  EXPECT_FALSE(up->shapeIsUcsOrientedAt(0));
  EXPECT_DOUBLE_EQ(up->shapeRotationAt(0), M_PI / 6);
  EXPECT_EQ(dashesOf(*back.linetype(L"HOT")), dashesOf(*rt.linetype(L"HOT")));
}

}  // namespace zatest_ZaDbLinetypeFileTest
