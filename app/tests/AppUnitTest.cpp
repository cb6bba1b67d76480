// The converter's own helpers: paths, job keys, flag words, pages, layout
// order, DXF code page and font substitution.
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "runtime/db/DbLib.h"
#include "app/ExDgnHostAppServices.h"
#include "runtime/rx/RxInit.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "app/ZaAppCodePage.h"
#include "app/ZaAppDrawingAccess.h"
#include "app/ZaAppExportParams.h"
#include "app/ZaAppHatchDensity.h"
#include "app/ZaAppJob.h"
#include "app/ZaAppPages.h"
#include "app/ZaAppPaths.h"
#include "app/ZaPdfExportEx.h"
#include "runtime/text/ZaPrintConsole.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_AppUnitTest {

namespace fs = std::filesystem;

// Pins how normalizePath works on the text of a path: backslashes become slashes, doubled slashes
// fold into one, and ".." takes away the part before it, so "/a/b/../c" gives "/a/c". A ".." with
// nothing before it stays, as does a leading "./", and "a/.." leaves an empty path. The flag asks
// for a slash at the end; without it the end slash goes, except for the root.
TEST(AppPaths, NormalizeSplitAndExtension) {
  const struct {
    const char* in;
    bool trailing;
    const char* out;
  } norm[] = {{"/a/b/../c", false, "/a/c"}, {"a\\b\\", false, "a/b"}, {"../x", false, "../x"}, {"/", false, "/"},
              {"a/..", false, ""},          {"", false, ""},            {"./a", false, "./a"},  {"//a//b", true, "/a/b/"}};
  for (const auto& row : norm) {
    SCOPED_TRACE(tableRow(norm, row));
    EXPECT_EQ(normalizePath(row.in, row.trailing), row.out);
  }
  std::string base, ext;
  splitFileName("dir.v2/plan", base, ext);
  EXPECT_EQ(base, "dir");  // the dot search does not stop at separators
  EXPECT_EQ(ext, ".v2/plan");
  // The return value tells whether the name was changed. An empty name is left alone, "romans."
  // gets no second dot, another extension such as ".fnt" is kept, and the leading dot of ".hidden"
  // does not count as the start of an extension.
  const struct {
    const char* in;
    bool changed;
    const char* out;
  } ext2[] = {{"", false, ""}, {"romans", true, "romans.shx"}, {"romans.", true, "romans.shx"},
              {"romans.fnt", false, "romans.fnt"}, {".hidden", true, ".hidden.shx"}};
  for (const auto& row : ext2) {
    SCOPED_TRACE(tableRow(ext2, row));
    // addExtensionIfNotExist edits its argument in place, so each row works on a string of its
    // own.
    std::string name = row.in;
    EXPECT_EQ(addExtensionIfNotExist(name, ".shx"), row.changed);
    EXPECT_EQ(name, row.out);
  }
}

// Only the form ${NAME} with a variable that is set is replaced. An unset name, a bare $NAME, a
// character between "$" and "{", a ";" in the name and an empty name leave the whole path as it
// was, with no error and no empty text put in.
TEST(AppPaths, EnvironmentExpansionIsStrict) {
  ::setenv("ZATEST_APP_HOME", "/home/u", 1);
  ::unsetenv("ZATEST_APP_UNSET");
  const struct {
    const char* in;
    const char* out;
  } rows[] = {{"${ZATEST_APP_HOME}/job/out.pdf", "/home/u/job/out.pdf"},
              {"$ZATEST_APP_HOME/x", "$ZATEST_APP_HOME/x"},
              {"${ZATEST_APP_UNSET}/x", "${ZATEST_APP_UNSET}/x"},
              {"$X{ZATEST_APP_HOME}/x", "$X{ZATEST_APP_HOME}/x"},
              {"${ZATEST;rm}/x", "${ZATEST;rm}/x"},
              {"${}/x", "${}/x"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    std::string path = row.in;
    CVXPdfExport::parseEnvPathForTest(path);
    EXPECT_EQ(path, row.out);
  }
}

// A false result does not mean that there is no target file: copying an empty source returns false
// and still leaves "e2" behind.
TEST(AppPaths, CopyFileOfEmptySourceFails) {
  // The process id in the folder name keeps test runs that go on at the same time out of each
  // other's files.
  const fs::path dir = fs::temp_directory_path() / ("zatest_copy_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "empty").close();
  std::ofstream(dir / "full") << "abc";
  EXPECT_FALSE(copy_file((dir / "empty").string(), (dir / "e2").string()));
  EXPECT_TRUE(fs::exists(dir / "e2"));
  EXPECT_TRUE(copy_file((dir / "full").string(), (dir / "f2").string()));
  EXPECT_EQ(fs::file_size(dir / "f2"), 3u);
  EXPECT_FALSE(copy_file((dir / "none").string(), (dir / "n2").string()));
  fs::remove_all(dir);
}

// Feeds keys that are repeated, of the wrong JSON type or out of range, and checks that each falls
// back to a fixed value without failing the parse.
TEST(AppJob, KeysTypesAndDefaults) {
  ZaAppJob job;
  ASSERT_TRUE(zaAppParseJob(R"({"Input-options":{"Input-file":"a","Input-file":"b","Paper":"custom"},
      "User-options":{"ZoomToExtents":1,"IncludeModel":false,"LayoutSortOrder":-1,"Background-color":16711680,
      "ColorMode":"Gray","Include-invisible-layers":"true"}})",
                            job));
  EXPECT_EQ(job.inputFile, "a");  // the first occurrence
  // The paper name is compared with its case: "custom" does not count, while "Custom" in the
  // CustomPaper test does.
  EXPECT_FALSE(job.customPaper);
  // The text has no Export-flag, so this is the default, 0x1230 in hexadecimal, which is also the
  // first row of the Fold test.
  EXPECT_EQ(job.exportFlag, 4656);
  // The key holds the number 1, and only a JSON true switches the option on.
  EXPECT_FALSE(job.zoomToExtents);
  EXPECT_FALSE(job.includeModel);
  EXPECT_TRUE(job.thinLines);
  // Both -1 here and 3 in the second text come out as 0, so an order outside the accepted range is
  // dropped, not clamped to the nearest one.
  EXPECT_EQ(job.layoutSortOrder, 0);
  // 16711680 is 0xFF0000. backgroundColorRef gives the same colour with the red and blue bytes
  // exchanged, hence 0x0000FF.
  EXPECT_EQ(job.backgroundColor(), 0xFF0000u);
  EXPECT_EQ(job.backgroundColorRef(), 0x0000FFu);
  EXPECT_EQ(job.colorPolicy, 2);
  // That the key was present is recorded apart from its value: the string "true" sets the "has"
  // flag but does not count as a boolean true.
  EXPECT_TRUE(job.hasIncludeInvisibleLayers);
  EXPECT_FALSE(job.includeInvisibleLayers);
  ASSERT_TRUE(zaAppParseJob(R"({"Input-options":{"Export-flag":4294967295},"User-options":{"LayoutSortOrder":3,
      "Background-color":16777215.9}})", job));
  // 4294967295 is 2^32 - 1, whose 32 bits read as a signed number are -1: all flag bits set.
  EXPECT_EQ(job.exportFlag, -1);
  EXPECT_EQ(job.layoutSortOrder, 0);
  // The fraction is cut off, not rounded; rounding 16777215.9 up would give 0x1000000, which no
  // longer fits in 24 bits.
  EXPECT_EQ(job.backgroundColor(), 0xFFFFFFu);
}

// A side given as -1 follows from the other at the ratio 210:297, so a width of 420 gives 420 *
// 297 / 210 = 594. A zero side discards both values, and the height of 100 is lost to the default
// 210 x 297. Large sizes pass through unchanged here; checkMaxPageSize is what reduces them.
TEST(AppJob, CustomPaper) {
  const struct {
    const char* user;
    double w, h;
  } rows[] = {{R"("Page-width":-1,"Page-height":297)", 210, 297},
              {R"("Page-width":420,"Page-height":-1)", 420, 594},
              {R"("Page-width":0,"Page-height":100)", 210, 297},
              {R"("Page-width":6000,"Page-height":6000)", 6000, 6000}};
  for (const auto& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaAppJob job;
    ASSERT_TRUE(zaAppParseJob(std::string(R"({"Input-options":{"Paper":"Custom"},"User-options":{)") + row.user + "}}",
                              job));
    EXPECT_TRUE(job.customPaper);
    EXPECT_DOUBLE_EQ(job.page.paperWidth, row.w);
    EXPECT_DOUBLE_EQ(job.page.paperHeight, row.h);
  }
}

TEST(AppJob, HostileTextGivesAnEmptyJob) {
  // The nested brackets would exhaust the stack of a parser that recurses without a depth limit.
  // The last row gives its length, 9, because a string built from the bare literal would end at
  // the embedded zero byte.
  const std::string rows[] = {"", "{", "[1]", "{\"a\":1,}", "{} x", std::string(100000, '[') + std::string(100000, ']'),
                              "{\"Input-options\":\"x\"}", std::string("{\"a\":\"\0\"}", 9)};
  for (const auto& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaAppJob job;
    // The return value is left unchecked on purpose: one row is well-formed JSON whose
    // Input-options is merely not an object. What counts is that no row marks the options as
    // present.
    zaAppParseJob(row, job);
    EXPECT_FALSE(job.hasInputOptions);
  }
}

// Rows are best read against the second one: an input of 0 with both switches on gives 0x4930.
// Input bit 0x40 adds 0x40, while 0x20 brings in 0x41. Bit 7 alone adds 2 to flags; together with
// bit 16 it also puts 2 in flags2. Turning both switches off clears 0x800 and 0x20.
TEST(AppExportFlags, Fold) {
  const struct {
    std::int32_t e;
    bool invisible, zoom;
    std::uint32_t flags, flags2;
  } rows[] = {{0x1230, true, true, 0x4971, 0},
              {0, true, true, 0x4930, 0},
              {0x40, true, true, 0x4970, 0},
              {0x20, false, false, 0x4151, 0},
              {(1 << 7) | (1 << 16), true, true, 0x4932, 2},
              {1 << 7, true, true, 0x4932, 0},
              {(1 << 8) | (1 << 17), true, true, 0x4934, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    const ZaAppExportFlags f = zaAppFoldExportFlags(row.e, row.invisible, zaAppEmbeddedFontFlag(row.e), row.zoom);
    EXPECT_EQ(f.flags, row.flags);
    EXPECT_EQ(f.flags2, row.flags2);
  }
}

// Both sides shrink by one factor until the longer is 5080, which keeps the page's shape: 6000 x
// 3000 becomes 5080 x 2540. The row with 5080.000001 shows a small tolerance, within which the
// size is not touched at all.
TEST(AppPages, MaxPageSizeAndInterpolation) {
  const struct {
    double w, h, ow, oh;
  } rows[] = {{6000, 3000, 5080, 2540}, {3000, 6000, 2540, 5080}, {5080.000001, 10, 5080.000001, 10},
              {8000, 8000, 5080, 5080}};
  for (const auto& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    double w = row.w, h = row.h;
    checkMaxPageSize(w, h);
    EXPECT_DOUBLE_EQ(w, row.ow);
    EXPECT_DOUBLE_EQ(h, row.oh);
  }
  // The value at x1 comes before the value at x0 in the arguments: 100 belongs to 10 and 0 belongs
  // to 0. Outside the range the result is held at the end value, so -5 gives 0 and not -50.
  EXPECT_DOUBLE_EQ(interpolate(5, 0, 10, 100, 0), 50);
  EXPECT_DOUBLE_EQ(interpolate(-5, 0, 10, 100, 0), 0);
  EXPECT_DOUBLE_EQ(interpolate(5, 10, 0, 100, 0), 100);  // x0 > x1: always the value at x1
}

TEST(AppPages, PlotPageFromSetUp) {
  ZaGsPageParams running;
  ZaAppPlotSetup s;
  s.name = "Layout1";
  s.paperWidth = 297;
  s.paperHeight = 210;
  s.rotation = 1;
  // Rotation 1 is a quarter turn, so the 297 x 210 paper comes back as 210 x 297.
  ZaGsPageParams p = zaAppPlotPage(s, true, true, running);
  EXPECT_DOUBLE_EQ(p.paperWidth, 210);
  EXPECT_DOUBLE_EQ(p.paperHeight, 297);
  s.rotation = 0;
  s.marginLeft = 150;
  s.marginRight = 147;  // left + right = width: invalid, the running page stays
  p = zaAppPlotPage(s, false, true, running);
  EXPECT_DOUBLE_EQ(p.paperWidth, 210);
  // The set-up is reused, so its margins of 150 and 147 are still in it. For the model the paper
  // follows the shape of the measured extents, 10 x 5 being wider than high, and those margins are
  // not applied.
  s.name = "Model";
  s.measured = true;
  s.extentWidth = 10;
  s.extentHeight = 5;
  p = zaAppPlotPage(s, true, true, running);
  EXPECT_DOUBLE_EQ(p.paperWidth, 297);  // A4 landscape for a wide model
  EXPECT_DOUBLE_EQ(p.leftMargin, 0);
}

TEST(AppPages, PagesFollowTheSortedLayoutList) {
  // Tab order: "Sheet 10" (A3 landscape), "Sheet 9" (A4 portrait); sorted
  // alphanumerically the list starts with "Sheet 9", and so do the pages.
  // "Loose", missing from the set-up map, gets no page.
  std::map<std::wstring, ZaAppPlotSetup> setups;
  setups[L"Sheet 10"].name = "Sheet 10";
  setups[L"Sheet 10"].paperWidth = 420;
  setups[L"Sheet 10"].paperHeight = 297;
  setups[L"Sheet 9"].name = "Sheet 9";
  setups[L"Sheet 9"].paperWidth = 210;
  setups[L"Sheet 9"].paperHeight = 297;
  std::vector<std::wstring> names = {L"Sheet 10", L"Sheet 9", L"Loose"};
  SortLayouts(names, 2);
  ZaGsPageParams running{210, 297, 0, 0, 0, 0};
  const std::vector<ZaGsPageParams> pages = zaAppPlotPages(names, setups, true, true, running);
  // A layout without a set-up is skipped, not given the running page, so an index into the pages
  // need not be the index of the layout's name.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_DOUBLE_EQ(pages[0].paperWidth, 210);
  EXPECT_DOUBLE_EQ(pages[1].paperWidth, 420);
  EXPECT_DOUBLE_EQ(pages[1].paperHeight, 297);
}

// Below an area of 10000 the function returns false and there is no density to use. From there the
// rows lie on a falling straight line, 40000 lost over 5395000 of area. An area of 20000 loses
// about 74.1, and 99925.9 is cut to 99925. Very large areas stop at 20000.
TEST(AppPages, HatchDensityByLargestArea) {
  const struct {
    double area;
    bool set;
    std::uint32_t density;
  } rows[] = {{9999.99, false, 0}, {10000, true, 100000}, {20000, true, 99925},
              {5405000, true, 60000}, {50000000, true, 20000}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.area);
    std::uint32_t density = 0;
    EXPECT_EQ(zaAppHatchDensityFor(row.area, density), row.set);
    if (row.set) {
      EXPECT_EQ(density, row.density);
    }
  }
}

// Order 2 compares runs of digits as numbers, so 9 comes before 10; order 1 compares character by
// character, so "10" comes before "9". Both respect case, which puts "sheet 1" last. An order
// outside these, such as 3, leaves the list as it was.
TEST(AppLayouts, SortOrders) {
  const std::vector<std::wstring> names = {L"Sheet 10", L"Sheet 9", L"sheet 1"};
  std::vector<std::wstring> v = names;
  SortLayouts(v, 2);
  EXPECT_EQ(v, (std::vector<std::wstring>{L"Sheet 9", L"Sheet 10", L"sheet 1"}));
  v = names;
  SortLayouts(v, 1);
  EXPECT_EQ(v, (std::vector<std::wstring>{L"Sheet 10", L"Sheet 9", L"sheet 1"}));
  v = names;
  SortLayouts(v, 3);
  EXPECT_EQ(v, names);
  EXPECT_TRUE(AlphaNumericSortComparator(L"Layout2", L"Layout10"));
  // Equal numbers are told apart by their leading zeros, fewer first. The reverse question must be
  // false, since std::sort needs a strict order and may misbehave if both directions are true.
  EXPECT_TRUE(AlphaNumericSortComparator(L"A1", L"A01"));
  EXPECT_FALSE(AlphaNumericSortComparator(L"A01", L"A1"));
  EXPECT_TRUE(AlphaNumericSortComparator(L"A000", L"A0001"));
}

std::wstring g_console;
// Declared here because the body stands at the end of the namespace; the signature is the one the
// print hook takes.
int captureConsole(const wchar_t*, ...);

TEST(AppProgressMeter, PrintsEachStepAboveSevenTenthsOfAPercent) {
  CVXPdfExport services;
  zaExSetPrintConsoleInsideFunc(captureConsole);
  g_console.clear();
  services.setLimit(1000);
  EXPECT_EQ(g_console, L"Meter Limit: 1000\n");
  std::vector<int> printedAt;
  for (int call = 1; call <= 40; ++call) {
    // Emptied before each call, so any text found afterwards was printed by that very call.
    g_console.clear();
    services.meterProgress();
    if (!g_console.empty()) printedAt.push_back(call);
  }
  // With a limit of 1000 one call is 0.1 percent. The gaps between prints are 7, 7, 8, 7 and 8
  // calls, and pinning the exact calls makes a change in the meter's arithmetic visible.
  EXPECT_EQ(printedAt, (std::vector<int>{7, 14, 22, 29, 37}));
  g_console.clear();
  services.setLimit(0);
  services.meterProgress();
  // Only the limit message is there: with a limit of 0 there is no percentage to work out, and the
  // step prints nothing.
  EXPECT_EQ(g_console, L"Meter Limit: 0\n");
  services.progressSilent = true;
  g_console.clear();
  services.start(L"x");
  services.meterProgress();
  services.stop();
  EXPECT_EQ(g_console, L"");
  // Counts the steps since setLimit(0), one before and one during silence. So setLimit starts the
  // count afresh after the 40 earlier calls, silence stops only the printing, and a silent start
  // does not reset the count.
  EXPECT_EQ(services.progressCount, 2);
  EXPECT_EQ(services.newProgressMeter(), services.newProgressMeter());
  // The hook is global to the process and would otherwise go on collecting text from later tests.
  zaExSetPrintConsoleInsideFunc(nullptr);
}

// Member order matters: services is built first and destroyed last, so the pointer handed to the
// runtime stays valid for the runtime's whole life.
class AppRuntimeFixture : public ::testing::Test {
 protected:
  CVXPdfExport services;
  ScopedRxRuntime runtime{&services};
};

TEST_F(AppRuntimeFixture, CodePageHeaderRewrite) {
  // Insertion after $ACADVER for an old file, with bare LF line ends.
  std::string file = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  9\n$INSBASE\n 10\n0.0\n";
  // The result is the code page id that was written, or 0 when the text was not changed; 30 stands
  // for ANSI_1252 and 29 for ANSI_1251. The inserted lines end in CR LF even though the file uses
  // bare LF.
  ASSERT_EQ(putCodePageDXF(file, 30), 30);
  EXPECT_EQ(file, "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_1252\r\n  9\r\n"
                  "$INSBASE\n 10\n0.0\n");
  // Replacement: equal length in place, other length rebuilt.
  std::string same = "  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_1250\r\n  0\r\nENDSEC\r\n";
  // ANSI_1250 and ANSI_1251 are both nine characters long, so the name can be overwritten without
  // moving the rest of the text.
  ASSERT_EQ(putCodePageDXF(same, 29), 29);
  EXPECT_NE(same.find("\r\nANSI_1251\r\n  0"), std::string::npos);
  std::string other = "  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nXX\n  0\nENDSEC\n";
  ASSERT_EQ(putCodePageDXF(other, 29), 29);
  EXPECT_NE(other.find("\n  3\nANSI_1251\r\n  0\nENDSEC"), std::string::npos);
  std::string none = "  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n";
  EXPECT_EQ(putCodePageDXF(none, 29), 0);
  std::string newer = "  9\n$ACADVER\n  1\nAC1024\n  9\n$X\n";
  // A variable follows $ACADVER here, so there would be room to insert, yet an AC1024 file is
  // refused. DXF text of that version is UTF-8.
  EXPECT_EQ(putCodePageDXF(newer, 29), 0);
  EXPECT_EQ(GetCPageIdByName("ansi_1252"), 30);
  EXPECT_EQ(GetCPageIdByName("ANSI_1252"), 30);
  EXPECT_EQ(GetCPageIdByName("nonsense"), 0);
  bool known = false;
  // An id of 0 has two meanings, and the flag tells them apart: KOI8-R is a recognised charset
  // with no code page id, X-UNKNOWN is not recognised at all.
  EXPECT_EQ(zaAppCharsetCodePage("KOI8-R", known), 0);
  EXPECT_TRUE(known);
  EXPECT_EQ(zaAppCharsetCodePage("WINDOWS-1251", known), 29);
  EXPECT_EQ(zaAppCharsetCodePage("X-UNKNOWN", known), 0);
  EXPECT_FALSE(known);
}

// Catches a shortcut past the charset detector that names text "ASCII"
// where the detector itself names another charset, or none. The charsets
// expected are those libuchardet 0.0.7 names for the same bytes fed in
// 64 KiB pieces (through its C interface, outside this program).
TEST_F(AppRuntimeFixture, CodePageDetectionAgreesWithTheDetector) {
  // The "~" is byte 65536, the last of the first 64 KiB piece, and "{" opens the second, so the
  // detector never sees the pair within one piece.
  const std::string straddling = std::string(65535, 'a') + "~{~}";
  // An id of 0 comes with a warning only when no charset was found; a charset that is detected but
  // has no id gives 0 silently.
  const struct {
    std::string bytes;
    int id;
    bool warns;
  } rows[] = {{"", 0, true},                      // nothing read: no charset
              {"0\r\nSECTION\r\n", 1, false},     // ASCII
              {"a~b{", 1, false},                 // ASCII
              {std::string("\0abc", 4), 1, false},  // ASCII
              {"~{~}", 0, false},                 // HZ-GB-2312
              {"x\x1b$Bx", 0, false},             // ISO-2022-JP
              {"abc\xa0" "def", 2, false},        // ISO-8859-1
              {straddling, 1, false}};            // ASCII: the pair spans two pieces
  const fs::path file = fs::temp_directory_path() / ("zatest_codepage_" + std::to_string(::getpid()) + ".dxf");
  for (const auto& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    // Writing by length keeps the zero byte of one row. The temporary stream closes at the end of
    // this statement, so the file is complete before it is read.
    std::ofstream(file, std::ios::binary).write(row.bytes.data(), std::streamsize(row.bytes.size()));
    out_warnings.clear();
    EXPECT_EQ(services.detectCodePage(file.string()), row.id);
    EXPECT_EQ(out_warnings.size(), row.warns ? 1u : 0u);
  }
  fs::remove(file);
}

// Catches a DXF whose header cannot take a code page being copied to the
// temporary folder for a rewrite that must fail.
TEST_F(AppRuntimeFixture, CodePageOfNewerDxfIsNotRewritten) {
  const fs::path dir = fs::temp_directory_path() / ("zatest_codepage_dir_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "newer.dxf";
  std::ofstream(file, std::ios::binary) << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1024\n  0\nENDSEC\n  0\nEOF\n";
  // The temporary folder is the source file's own folder, so a copy left behind would show up in
  // the file count below.
  services.tempPath = dir.string();
  std::string copy;
  EXPECT_FALSE(services.validateCodePageDXF(file.string(), copy));
  EXPECT_TRUE(copy.empty());
  EXPECT_TRUE(services.tempFilesToDelete.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

// Catches probe answers kept past their search: a file made after a search
// that missed it must be found by the next question.
TEST_F(AppRuntimeFixture, FileProbesAreKeptOnlyDuringASearch) {
  const fs::path dir = fs::temp_directory_path() / ("zatest_probes_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const ZaString late = zaAppWide((dir / "late.shx").string());
  const int read = int(Zav::kFileRead);
  {
    // Answers are remembered while this object lives, misses included, so the file made inside the
    // block stays unseen until the block ends.
    ExSystemServices::ProbeScope probes;
    EXPECT_FALSE(services.accessFile(late, read));
    std::ofstream(dir / "late.shx") << "x";
    EXPECT_FALSE(services.accessFile(late, read));  // the answer kept
  }
  EXPECT_TRUE(services.accessFile(late, read));
  fs::remove(dir / "late.shx");
  services.fontFolders = {dir.string()};
  // This search looks for another name in the same folder; nothing it learned there may outlive it
  // and hide the file made next.
  EXPECT_TRUE(services.findFontFile("missing.shx").empty());
  std::ofstream(dir / "late.shx") << "x";
  EXPECT_TRUE(services.accessFile(late, read));
  fs::remove_all(dir);
}

TEST_F(AppRuntimeFixture, FallbackFontsFromSubstitutionFile) {
  const fs::path dir = fs::temp_directory_path() / ("zatest_fonts_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "sub/mono.ttf") << "x";
  std::ofstream(dir / "sub/prop.ttf") << "x";
  std::ofstream(dir / "sub/jp.ttc") << "x";
  // The first folder does not exist, so a lookup has to go on to the second.
  services.fontFolders = {(dir / "nothing").string(), dir.string()};
  services.loadFontSubstitutionInfo(R"({"fontFileMappings":{"txt.shx":["sub/prop.ttf",1],"x":7},
      "fallbackFonts":{"monospaced":["sub/mono.ttf"],"proportional":["missing.ttf","sub/prop.ttf"],
      "japanese":{"proportional":["sub/jp.ttc"]}}})");
  EXPECT_TRUE(services.substitutionLoaded);
  // The entry "x" is dropped because its value is not a list. Inside the list of "txt.shx" the
  // number 1 is dropped and the file name kept.
  EXPECT_EQ(services.fontFileMappings.size(), 1u);
  EXPECT_EQ(services.fontFileMappings["txt.shx"], std::vector<std::string>{"sub/prop.ttf"});
  // A list is tried in order, so missing.ttf is passed over for prop.ttf. Charset 128 uses the
  // Japanese lists, but these have no monospaced entry, so pitch 1 falls back to the general one.
  // Charset 0 without a pitch finds nothing, whereas 129 without a pitch gets the proportional
  // font.
  const struct {
    int charset, pitch;
    const char* found;  // null: no fallback
  } rows[] = {{0, 0, nullptr}, {0, 2, "sub/prop.ttf"}, {0, 1, "sub/mono.ttf"}, {128, 2, "sub/jp.ttc"},
              {128, 1, "sub/mono.ttf"}, {129, 0, "sub/prop.ttf"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    ZaTtfDescriptor d;
    d.setCharSet(row.charset);
    d.setPitchAndFamily(row.pitch);
    std::string file;
    EXPECT_EQ(services.findFallbackFontFromMap(d, file), row.found != nullptr);
    if (row.found) {
      EXPECT_EQ(file, (dir / row.found).string());
    }
  }
  // The Japanese typefaces keep their own lists even with the file loaded.
  EXPECT_TRUE(CVXPdfExport::isGothicJP(L"MS PGothic"));
  EXPECT_TRUE(CVXPdfExport::isMinchoJP(L"\xFF2D\xFF33\x3000\xFF30\x660E\x671D"));
  EXPECT_FALSE(CVXPdfExport::isGothicJP(L"ms gothic"));
  fs::remove_all(dir);
}

TEST_F(AppRuntimeFixture, TextStyleFontsResolveOrGetReplacements) {
  const fs::path dir = fs::temp_directory_path() / ("zatest_style_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* f : {"simplex.shx", "romans.shx", "txt_fallback.ttf", "Roboto-Light.ttf", "NotoSansSC-VF.ttf",
                        "bigfont.shx", "mapped.ttf"})
    std::ofstream(dir / f) << "x";
  services.fontFolders = {dir.string()};
  // A missing big font with a built-in replacement changes the main font and clears the big one,
  // since the replacement serves for both. With the substitution file loaded, its mappings are
  // used instead: "chineset.shx" takes the first mapped file that exists, and "gbcbig.shx", which
  // has no mapping, stays as named. Names with no replacement are left unchanged.
  const struct {
    const char *main, *big;
    bool substitution;
    const char *outMain, *outBig;
  } rows[] = {{"simplex", "", false, "simplex.shx", ""},
              {"ROMANS.SHX", "", false, "romans.shx", ""},
              {"isocp", "", false, "Roboto-Light.ttf", ""},
              {"txt.shx", "", false, "txt_fallback.ttf", ""},
              {"simplex.shx", "gbcbig.shx", false, "NotoSansSC-VF.ttf", ""},
              {"missing.shx", "bigfont.shx", false, "missing.shx", "bigfont.shx"},
              {"unknown.shx", "", false, "unknown.shx", ""},
              {"simplex.shx", "chineset.shx", true, "mapped.ttf", ""},
              {"simplex.shx", "gbcbig.shx", true, "simplex.shx", "gbcbig.shx"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    // The rows share one services object, so mappings from an earlier row have to go first.
    services.fontFileMappings.clear();
    services.substitutionLoaded = row.substitution;
    if (row.substitution) services.fontFileMappings["chineset.shx"] = {"nothing.ttf", "mapped.ttf"};
    ZaAppStyleFonts style{row.main, row.big};
    services.resolveStyleFonts(style);
    EXPECT_EQ(style.fileName, row.outMain);
    EXPECT_EQ(style.bigFontFileName, row.outBig);
  }
  fs::remove_all(dir);
}

/// The kernel started as the converter starts it, with its module map.
class AppKernelFixture : public ::testing::Test {
 protected:
  AppKernelFixture() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
  }
  // The body of a destructor runs before the members are destroyed, so the kernel shuts down while
  // services still exists.
  ~AppKernelFixture() override { zaUninitialize(); }
  CVXPdfExport services;
};

// Catches the layouts measured without the drawing's units: a model of
// 200 x 100 units is 20,000 square metres in metres (the density falls
// below its default), 0.02 in millimetres (left alone), and a units code
// out of the table counts as metres.
TEST_F(AppKernelFixture, HatchDensityMeasuresLayoutsInTheDrawingsUnits) {
  const fs::path file = fs::temp_directory_path() / ("zatest_density_" + std::to_string(::getpid()) + ".dxf");
  std::map<int, std::uint32_t> density;
  for (int units : {6, 4, 30}) {
    std::ofstream(file, std::ios::binary) << "  0\nSECTION\n  2\nHEADER\n  9\n$INSUNITS\n 70\n" << units
                                          << "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n"
                                             " 10\n0\n 20\n0\n 30\n0\n 11\n200\n 21\n100\n 31\n0\n"
                                             "  0\nENDSEC\n  0\nEOF\n";
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, file.string(), recovered);
    ASSERT_FALSE(db.isNull()) << units;
    // The call below changes this value in services, so each unit starts again from the default;
    // otherwise the lowered density of metres would carry over to millimetres.
    services.setMAXHATCHDENSITY(100000);
    ZaAppPdfExportParams params;
    params.layouts = {L"Model"};
    apply_MAXHATCHDENSITY_as_needed(services, db.get(), params);
    density[units] = services.getMAXHATCHDENSITY();
  }
  fs::remove(file);
  // The line's extents cover 200 x 100 = 20000 square metres, just past the 10000 where the
  // density starts to fall.
  EXPECT_LT(density[6], 100000u);
  EXPECT_GE(density[6], 20000u);
  EXPECT_EQ(density[4], 100000u);
  EXPECT_EQ(density[30], density[6]);
}

TEST_F(AppKernelFixture, LayerNamesOfADrawing) {
  const fs::path file = fs::temp_directory_path() / ("zatest_layers_" + std::to_string(::getpid()) + ".dxf");
  std::string text = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n6\n";
  for (const char* name : {"0", "Default", "Walls", "Default1", "A|B", "Defpoints", "Mview"})
    text += std::string("  0\nLAYER\n  2\n") + name + "\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n";
  text += "  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n";
  std::ofstream(file, std::ios::binary) << text;
  // Set to true first, so that the false below proves the reader wrote the flag.
  bool recovered = true;
  ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, file.string(), recovered);
  EXPECT_FALSE(recovered);
  ZaAppPdfExportParams params;
  services.remapLayerZeroName(db.get(), params);
  // Layer "0" needs a name that is not in use: "Default" and "Default1" are both taken, so the
  // number goes up to 2.
  EXPECT_EQ(params.layerNames["0"], "Default2");
  xref site;
  site.name = "site";
  services.retrieveLayers(db.get(), site, true);
  // Layers "0", "Defpoints" and "Mview" and the name with a "|" are left out. The last argument
  // decides whether the remaining names get the reference's name in front.
  EXPECT_EQ(site.layers, (std::vector<std::string>{"site|Default", "site|Walls", "site|Default1"}));
  xref plain;
  services.retrieveLayers(db.get(), plain, false);
  EXPECT_EQ(plain.layers, (std::vector<std::string>{"Default", "Walls", "Default1"}));
  fs::remove(file);
}

TEST_F(AppRuntimeFixture, FindFileSearchesFoldersAndInputFolder) {
  const fs::path dir = fs::temp_directory_path() / ("zatest_find_" + std::to_string(::getpid()));
  fs::create_directories(dir / "in/sub");
  fs::create_directories(dir / "fonts2");
  std::ofstream(dir / "fonts2/f.shx") << "x";
  std::ofstream(dir / "in/sub/part.dwg") << "x";
  std::ofstream(dir / "in/base.dwg") << "x";
  services.fontFolders = {(dir / "fonts1").string(), (dir / "fonts2").string()};
  services.inputPath = (dir / "in/plan.dwg").string();
  EXPECT_EQ(services.findFile(std::string(), FindFileHint(1)), "");
  // Hint 1 goes through the font folders in order, past fonts1, which does not exist. Hint 0 does
  // not look there but starts from the folder of the input drawing.
  EXPECT_EQ(services.findFile(std::string("f.shx"), FindFileHint(1)), (dir / "fonts2/f.shx").string());
  EXPECT_EQ(services.findFile(std::string("f.shx"), FindFileHint(0)), "");
  EXPECT_EQ(services.findFile(std::string("sub/part.dwg"), FindFileHint(0)), (dir / "in/sub/part.dwg").string());
  // A Windows path stored in a drawing is cut down to its last part, which is then looked for
  // beside the input file.
  EXPECT_EQ(services.findFile(std::string("C:\\proj\\xref\\base.dwg"), FindFileHint(0)), (dir / "in/base.dwg").string());
  fs::remove_all(dir);
}

// Text asks for its font once per piece of text: the disk is asked once per
// name and folder set, a miss included, and again when the folders change.
TEST_F(AppRuntimeFixture, FindFileAsksTheDiskOncePerNameAndFolders) {
  const fs::path dir = fs::temp_directory_path() / ("zatest_findonce_" + std::to_string(::getpid()));
  fs::create_directories(dir / "fonts");
  services.fontFolders = {(dir / "none").string()};
  services.inputPath = (dir / "plan.dxf").string();
  // The test compares differences, so searches made before this point do not matter.
  const std::size_t before = services.fileSearchesMade();
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(services.findFile(std::string("missing.shx"), FindFileHint(1)), "");
  EXPECT_EQ(services.fileSearchesMade() - before, 1u);
  std::ofstream(dir / "fonts/missing.shx") << "x";
  services.fontFolders = {(dir / "fonts").string()};
  EXPECT_EQ(services.findFile(std::string("missing.shx"), FindFileHint(1)), (dir / "fonts/missing.shx").string());
  EXPECT_EQ(services.findFile(std::string("missing.shx"), FindFileHint(0)), "");
  // One search for the thousand misses, one after the folders changed, and one for hint 0, which
  // is remembered apart from hint 1.
  EXPECT_EQ(services.fileSearchesMade() - before, 3u);
  fs::remove_all(dir);
}

TEST_F(AppRuntimeFixture, CleanUpRemovesOnlyThisRunsFiles) {
  const fs::path dir = fs::temp_directory_path() / ("zatest_clean_" + std::to_string(::getpid()));
  fs::create_directories(dir / "fonts");
  std::ofstream(dir / "fonts/old.shx") << "x";
  std::ofstream(dir / "fonts/keep.ttf") << "x";
  std::ofstream(dir / "made.tmp") << "x";
  services.tempFontPath = (dir / "fonts").string();
  // Has to come after the old fonts are in place and before the new ones are made: the clean-up
  // tells this run's fonts from the others by this snapshot.
  services.snapshotTempFontPath();
  std::ofstream(dir / "fonts/new.shx") << "x";
  std::ofstream(dir / "fonts/a.dwfembeddedfont.ttf") << "x";
  services.tempFilesToDelete = {(dir / "made.tmp").string(), (dir / "gone.tmp").string()};
  // The retry list is static and outlives each services object, so entries of other tests would
  // spoil the comparison below.
  CVXPdfExport::files_to_delete_retry.clear();
  services.cleanUp();
  EXPECT_TRUE(fs::exists(dir / "fonts/old.shx"));  // not made by this run
  EXPECT_TRUE(fs::exists(dir / "fonts/keep.ttf"));
  EXPECT_FALSE(fs::exists(dir / "fonts/new.shx"));
  EXPECT_FALSE(fs::exists(dir / "fonts/a.dwfembeddedfont.ttf"));
  EXPECT_FALSE(fs::exists(dir / "made.tmp"));
  // A file that could not be removed, here because it was never there, is put on the retry list
  // instead of being reported as an error.
  EXPECT_EQ(CVXPdfExport::files_to_delete_retry, std::vector<std::string>{(dir / "gone.tmp").string()});
  services.cleanUp();  // a second run finds nothing to do
  CVXPdfExport::files_to_delete_retry.clear();
  fs::remove_all(dir);
}

TEST_F(AppRuntimeFixture, ReportMembersInOrder) {
  out_pipe_data = "AB";
  out_warnings = {"w\"1"};
  layout model;
  model.name = L"Model";
  model.entityCount = 3;
  // Has no entities, so it must not appear among the report's pages.
  layout empty;
  empty.name = L"Layout1";
  services.layoutMap[0] = model;
  services.layoutMap[1] = empty;
  xref node;
  node.name = "plan.dwg";
  // One name needs JSON escaping, its single backslash becoming two; the other is UTF-8 and must
  // pass through as it is.
  node.layers = {"a\\b", "\xD0\x96"};
  services.xrefMap[0] = node;
  EXPECT_EQ(zaAppReportText(services, "dwg", "out \xC3\xA9.pdf", 0),
            R"({"version":"26.4.0.0.251125","extension":"dwg","sheets_path":"","pipe_data":"AB",)"
            R"("pages_data":[{"label":"Model"}],"model_page":0,"intermediate_stream":"out )"
            "\xC3\xA9"
            R"(.pdf","xref-tree-v2":[{"name":"plan.dwg","id":0,"parent":-1,"layers":["a\\b","Ж"]}],)"
            R"("export_warnings":["w\"1"]})");
  // A model page of -1 means there is none, and the member is left out of the report altogether.
  EXPECT_EQ(zaAppReportText(services, "", "", -1).find("model_page"), std::string::npos);
  // These two are globals, and what is left in them would turn up in the results of later tests.
  out_pipe_data.clear();
  out_warnings.clear();
}

// Ignores the format and takes the first argument after it as a wide string, so it suits only
// calls that pass one; another argument type would be undefined behaviour. Text is appended, so
// callers clear g_console themselves.
int captureConsole(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  g_console += va_arg(args, const wchar_t*);
  va_end(args);
  return 0;
}

}  // namespace zatest_AppUnitTest
