// The converter program run as a subprocess on a table of jobs: standard
// output, exit code and report.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "AppJobFixture.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_AppJobRunTest {

namespace fs = std::filesystem;

// The code-page data "voruvo.dat" is built beside the program, so runs
// print nothing about it.
const char* const kVoruvo = "";

using RunResult = zatest_support::CommandOutput;

/// Runs the program with `args` (already quoted) in `folder`, environment
/// `env` ("NAME=value ..." prefix, may be empty).
RunResult runProgram(const fs::path& folder, const std::string& args, const std::string& env = "") {
  // The folder becomes the working directory, so relative names in a job, such as tmp or a.pdf,
  // resolve inside it. `env` stands right before the program, so it may be an assignment or a
  // command prefix such as "env -u NAME"; when empty it leaves only an extra blank. The folder is
  // put in single quotes and so must not contain one itself. Standard error is not redirected, so
  // the result holds standard output alone.
  const std::string command = "cd '" + folder.string() + "' && " + env + " '" ZA_APP_PROGRAM "' " + args;
  return zatest_support::runCommand(command);
}

std::string readText(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, so a missing report or PDF shows up as
  // a failed text check in the test and not as an exception.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test a scratch folder of its own, which serves as the program's working directory and
// holds the job, its inputs and what the run writes.
class JobRunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders. What an earlier process with the same id left there is removed before the folder is
    // made anew.
    dir = fs::temp_directory_path() / ("zapdf_job_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // The jobs name this folder as their Temp-path. Several tests check that it is empty after the
    // run.
    fs::create_directories(dir / "tmp");
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary that closes at the end of the statement, so the whole job is on disk
  // before the program starts. A second call replaces the first job.
  void writeJob(const std::string& text) { std::ofstream(dir / "job.json", std::ios::binary) << text; }
  fs::path dir;
};

// One job file and what the run must print, return and report.
struct JobRow {
  const char* job;             // text of job.json; null: no file at all
  const char* expectedOut;     // the whole standard output
  int exitCode;
  const char* reportContains;  // null: no report may be written
};

// The end of a job text that stops right after the Output-file value. It closes the Input-options
// object but not the outer one, so the caller adds "}" or, as the broken-layout test does, more
// members and then "}".
constexpr const char* kTail = R"(,"Output-json":"report.json","Temp-path":"tmp"})";

// The first four rows show that an empty file, cut-off JSON, an array and an object without
// Input-options all end in the same message. A number as Input-file counts as no path, and a
// missing Output-json is answered with the same words as a missing Temp-path. A missing
// Output-file does not stop the checks, so that row prints two messages. The last row names a
// drawing that is not there and still gets a report, with its extension in lower case.
const JobRow kRows[] = {
    {"", "Config file missing input options.\n\n", 0, nullptr},
    {"{\"Input-options\": {", "Config file missing input options.\n\n", 0, nullptr},
    {"[1,2]", "Config file missing input options.\n\n", 0, nullptr},
    {R"({"User-options":{}})", "Config file missing input options.\n\n", 0, nullptr},
    {R"({"Input-options":{"Output-json":"report.json","Temp-path":"tmp"}})", "Config file missing input file path.\n\n",
     0, nullptr},
    {R"({"Input-options":{"Input-file":7,"Output-json":"report.json","Temp-path":"tmp"}})",
     "Config file missing input file path.\n\n", 0, nullptr},
    {R"({"Input-options":{"Input-file":"a.rvt","Output-file":"a.pdf","Temp-path":"tmp"}})",
     "Temp path not defined in config json.\n\n", 0, nullptr},
    {R"({"Input-options":{"Input-file":"a.rvt","Output-file":"a.pdf","Output-json":"report.json"}})",
     "Temp path not defined in config json.\n\n", 0, nullptr},
    {R"({"Input-options":{"Input-file":"a.rvt","Output-json":"report.json"}})",
     "Config file missing output file path.\n\nTemp path not defined in config json.\n\n", 0, nullptr},
    {R"({"Input-options":{"Input-file":"PLAN.RVT","Output-file":"a.pdf","Output-json":"report.json","Temp-path":"tmp"}})",
     kVoruvo, 0,
     R"({"version":"26.4.0.0.251125","extension":"rvt","sheets_path":"","pipe_data":"","pages_data":[],"intermediate_stream":"a.pdf","xref-tree-v2":[],"export_warnings":[]})"},
};

TEST_F(JobRunFixture, TableOfJobs) {
  for (const JobRow& row : kRows) {
    SCOPED_TRACE(tableRow(kRows, row));
    // The rows share one folder, so a report from an earlier row would otherwise be taken for this
    // row's.
    fs::remove(dir / "report.json");
    writeJob(row.job);
    const RunResult r = runProgram(dir, "job.json");
    EXPECT_EQ(r.out, row.expectedOut);
    EXPECT_EQ(r.exitCode, row.exitCode);
    if (row.reportContains) {
      // The whole report is compared, byte for byte, so a new key, another key order or a changed
      // version text in the program means changing the row as well.
      EXPECT_EQ(readText(dir / "report.json"), row.reportContains);
    } else {
      EXPECT_FALSE(fs::exists(dir / "report.json"));
    }
    // Holds for the last row too: its run succeeds and reports a.pdf as intermediate_stream, yet
    // writes no such file.
    EXPECT_FALSE(fs::exists(dir / "a.pdf"));
  }
}

TEST_F(JobRunFixture, NoArgumentAndMissingJobFile) {
  RunResult r = runProgram(dir, "");
  EXPECT_EQ(r.out, "Path to config JSON not found\n");
  EXPECT_EQ(r.exitCode, 0);
  r = runProgram(dir, "missing.json");
  // The run does not end at the file error; it goes on as if the job were empty and adds the
  // message that an empty job gives.
  EXPECT_EQ(r.out, "Morvik Error: Can't open file: \"missing.json\". \n\nConfig file missing input options.\n\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST_F(JobRunFixture, DollarPathsExpandOnlyWellFormedSetVariables) {
  // The variables are written into the job file as they stand. The shell never sees them, so it is
  // the program that replaces them.
  writeJob(R"({"Input-options":{"Input-file":"${ZATEST_JOB_DIR}/x.rvt","Output-file":"${ZATEST_JOB_DIR}/x.pdf")"
           R"(,"Output-json":"${ZATEST_JOB_DIR}/out/report.json","Temp-path":"tmp"}})");
  fs::create_directories(dir / "out");
  RunResult r = runProgram(dir, "job.json", "ZATEST_JOB_DIR='" + dir.string() + "'");
  EXPECT_EQ(r.exitCode, 0);
  // The closing quote of the value is left out of the search, so this checks that the reported
  // path begins with the expanded one.
  EXPECT_NE(readText(dir / "out/report.json").find("\"intermediate_stream\":\"" + (dir / "x.pdf").string()),
            std::string::npos);
  // An unset variable is not replaced by nothing: the path stays as written
  // and the report cannot be created there.
  writeJob(R"({"Input-options":{"Input-file":"x.rvt","Output-file":"x.pdf")"
           R"(,"Output-json":"${ZATEST_UNSET_VARIABLE}/report.json","Temp-path":"tmp"}})");
  // The variable is taken out of the environment explicitly, since the test process might have
  // inherited one of that name.
  r = runProgram(dir, "job.json", "env -u ZATEST_UNSET_VARIABLE");
  EXPECT_EQ(r.exitCode, 48);  // eCantOpenFile
  // The message repeats the path with the variable still in it, which shows that it was not
  // replaced by an empty text; that would have given "/report.json".
  EXPECT_NE(r.out.find("Error: Can't open file: \"${ZATEST_UNSET_VARIABLE}/report.json\""), std::string::npos);
}

TEST_F(JobRunFixture, ProgramWithoutItsDataFilesSaysSoAndGoesOn) {
  fs::create_directories(dir / "bin");
  // The copy stands in a folder without the program's data files. The run starts from the folder
  // above, yet the expected message names bin/fonts, so the files are looked for beside the
  // executable and not in the working directory.
  fs::copy_file(ZA_APP_PROGRAM, dir / "bin/zapdf");
  writeJob(R"({"Input-options":{"Input-file":"x.rvt","Output-file":"x.pdf")" + std::string(kTail) + "}");
  // The command is put together here because runProgram starts the built program, which has its
  // data files beside it.
  const std::string command = "cd '" + dir.string() + "' && ./bin/zapdf job.json";
  const zatest_support::CommandOutput run = zatest_support::runCommand(command);
  const std::string& out = run.out;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(out, "Error while reading font substitution config file: Can't open file: \"" +
                     (dir / "bin/fonts/substitution.json").string() +
                     "\". \n\nvoruvo.dat not found. Multibyte character streams may render incorrectly\n");
  // The closing quote is part of the search, so pipe_data must hold this one message; the font
  // file's message goes to standard output only.
  EXPECT_NE(readText(dir / "report.json").find(R"("pipe_data":"voruvo.dat not found.")"), std::string::npos);
}

TEST_F(JobRunFixture, DrawingWithoutOutputFileFailsWithNoFilename) {
  // The smallest drawing that serves here: one ENTITIES section with nothing in it.
  std::ofstream(dir / "in.dxf") << "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
  writeJob(R"({"Input-options":{"Input-file":"in.dxf","Output-json":"report.json","Temp-path":"tmp"}})");
  const RunResult r = runProgram(dir, "job.json");
  EXPECT_EQ(r.exitCode, 51);  // eNoFileName
  // The missing path is announced while the job is checked, but the run goes on to the drawing and
  // fails there, which gives the second message and the exit code. Job errors that end the run
  // earlier exit with 0.
  EXPECT_EQ(r.out, std::string("Config file missing output file path.\n\n") + kVoruvo + "Morvik Error: No filename\n\n");
  const std::string report = readText(dir / "report.json");
  // A DXF input is reported under the extension "dwg".
  EXPECT_NE(report.find(R"("extension":"dwg")"), std::string::npos);
  EXPECT_EQ(report.find("model_page"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));  // the re-encoded copy is gone
}

TEST_F(JobRunFixture, ExampleDrawingBecomesAPdf) {
  const fs::path example = fs::path(ZA_APP_SOURCE_DIR) / "../examples/drawing.dxf";
  if (!fs::exists(example)) GTEST_SKIP() << "no example drawing";
  fs::copy_file(example, dir / "drawing.dxf");
  writeJob(R"({"Input-options":{"Input-file":"drawing.dxf","Output-file":"drawing.pdf")" + std::string(kTail) + "}");
  const RunResult r = runProgram(dir, "job.json");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, std::string(kVoruvo));
  const std::string report = readText(dir / "report.json");
  EXPECT_NE(report.find(R"("pages_data":[{"label":"Model"}],"model_page":0)"), std::string::npos);
  EXPECT_NE(report.find(R"("layers":["OUTLINE","NOTES"])"), std::string::npos);
  // rfind with position 0 can match only at the very start, so this asks whether the file begins
  // with the PDF signature. A missing file reads as empty and fails.
  EXPECT_EQ(readText(dir / "drawing.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

// A shape-file style whose file is nowhere to be found is named in the
// report, as missing image files are; a shape file beside the drawing is
// found and not named, nor are the built-in linetype shapes.
TEST_F(JobRunFixture, MissingShapeFileIsNamedInTheReport) {
  // Flag 1 in group 70 marks a STYLE record as a shape file entry, which has no name, and group 3
  // gives the file. The three entries are one that exists nowhere, one written beside the drawing
  // below, and the built-in linetype shapes.
  std::ofstream(dir / "in.dxf") << "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nSTYLE\n 70\n2\n"
                                   "  0\nSTYLE\n  2\n\n 70\n1\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n0\n 42\n1.0\n  3\nzanoshapes\n  4\n\n"
                                   "  0\nSTYLE\n  2\n\n 70\n1\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n0\n 42\n1.0\n  3\nbeside.shx\n  4\n\n"
                                   "  0\nSTYLE\n  2\n\n 70\n1\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n0\n 42\n1.0\n  3\nLTYPESHP\n  4\n\n"
                                   "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                                   "  0\nSHAPE\n  8\n0\n 10\n1.0\n 20\n1.0\n 40\n1.0\n  2\nDIODE\n"
                                   "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n5.0\n 21\n5.0\n  0\nENDSEC\n  0\nEOF\n";
  // The signature line alone, without any shapes, is enough for the file to count as found.
  std::ofstream(dir / "beside.shx") << "AutoCAD-86 shapes 1.0\r\n\x1a";
  writeJob(R"({"Input-options":{"Input-file":"in.dxf","Output-file":"in.pdf")" + std::string(kTail) + "}");
  const RunResult r = runProgram(dir, "job.json");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  const std::string report = readText(dir / "report.json");
  // The drawing names the file without an extension; the warning adds ".shx".
  EXPECT_NE(report.find("Warning: Shape file 'zanoshapes.shx' was not found."), std::string::npos) << report;
  EXPECT_EQ(report.find("beside.shx"), std::string::npos) << report;
  EXPECT_EQ(report.find("LTYPESHP"), std::string::npos) << report;
}

// A plot style file beside the input that yields no styles (its table file
// is missing) is named in a warning; the drawing still converts.
TEST_F(JobRunFixture, UnusablePlotStyleFileBesideTheInputWarns) {
  const fs::path example = fs::path(ZA_APP_SOURCE_DIR) / "../examples/drawing.dxf";
  if (!fs::exists(example)) GTEST_SKIP() << "no example drawing";
  fs::copy_file(example, dir / "drawing.dxf");
  // The job does not mention this file: the program picks it up from the folder of the input
  // drawing.
  std::ofstream(dir / "cadstyle.json") << R"({"Plot-styles":{"Input-stb-file":"/no/such/table.stb"}})";
  writeJob(R"({"Input-options":{"Input-file":")" + (dir / "drawing.dxf").string() +
           R"(","Output-file":"drawing.pdf")" + std::string(kTail) + "}");
  const RunResult r = runProgram(dir, "job.json");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, std::string("Warning: Unable to use the provided plot style JSON file\n\n") + kVoruvo);
  // The report carries a shorter text than standard output does, so the two are checked
  // separately.
  EXPECT_NE(readText(dir / "report.json").find(R"("pipe_data":"Warning: not using plot styles")"), std::string::npos);
  EXPECT_EQ(readText(dir / "drawing.pdf").rfind("%PDF-", 0), 0u);
  // The same job without the style file prints nothing, which ties the warning to that file and
  // not to the drawing or the job.
  fs::remove(dir / "cadstyle.json");
  EXPECT_EQ(runProgram(dir, "job.json").out, std::string(kVoruvo));
}

// Named styles of the job file become a table in the temporary folder for
// the run; the clean-up removes it, and the drawing converts.
TEST_F(JobRunFixture, NamedPlotStylesOfTheJobLeaveNoTableBehind) {
  const fs::path example = fs::path(ZA_APP_SOURCE_DIR) / "../examples/drawing.dxf";
  if (!fs::exists(example)) GTEST_SKIP() << "no example drawing";
  fs::copy_file(example, dir / "drawing.dxf");
  // Here the styles stand in the job itself, as a member beside Input-options.
  writeJob(R"({"Plot-styles":{"Named-styles":{"Styles":{"Red":{"ColorRGBVal":"FF0000"}}}},)"
           R"("Input-options":{"Input-file":")" + (dir / "drawing.dxf").string() +
           R"(","Output-file":"drawing.pdf")" + std::string(kTail) + "}");
  const RunResult r = runProgram(dir, "job.json");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(readText(dir / "drawing.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

/// DXF group-code and value lines of `pairs`.
std::string dxfTags(std::initializer_list<std::pair<int, const char*>> pairs) {
  std::string out;
  // The pair {0, "SECTION"} becomes the two lines "0" and "SECTION". Codes are not padded with
  // blanks.
  for (const auto& [code, value] : pairs) out += std::to_string(code) + "\n" + value + "\n";
  return out;
}

/// A layout record of a DXF whose block link is `block`.
std::string dxfLayout(const char* handle, const char* name, const char* tab, const char* block) {
  // The order of the groups matters, because a code means something else after each subclass
  // marker: group 1 is the page setup's name after AcDbPlotSettings and the layout's name after
  // AcDbLayout. Likewise the first 330 is the owner, dictionary D of the drawing below, and the
  // last one is the link to the block record.
  return dxfTags({{0, "LAYOUT"}, {5, handle}, {330, "D"}, {100, "AcDbPlotSettings"}, {1, ""}, {2, "none"},
                  {4, ""}, {6, ""}, {40, "0"}, {41, "0"}, {42, "0"}, {43, "0"}, {44, "0"}, {45, "0"}, {46, "0"},
                  {47, "0"}, {48, "0"}, {49, "0"}, {140, "0"}, {141, "0"}, {142, "1"}, {143, "1"}, {70, "688"},
                  {72, "0"}, {73, "0"}, {74, "5"}, {7, ""}, {75, "16"}, {147, "1"}, {148, "0"}, {149, "0"},
                  {100, "AcDbLayout"}, {1, name}, {70, "1"}, {71, tab}, {10, "0"}, {20, "0"}, {11, "420"},
                  {21, "297"}, {12, "0"}, {22, "0"}, {32, "0"}, {14, "0"}, {24, "0"}, {34, "0"}, {15, "0"},
                  {25, "0"}, {35, "0"}, {146, "0"}, {13, "0"}, {23, "0"}, {33, "0"}, {16, "1"}, {26, "0"},
                  {36, "0"}, {17, "0"}, {27, "1"}, {37, "0"}, {76, "0"}, {330, block}});
}

/// An R2000 DXF of one model-space line whose two layout records link to
/// block records that do not exist (handles FFFA and FFFB).
std::string brokenLayoutLinksDxf() {
  // The handle seed, hexadecimal 100, lies above every handle given to an object in this drawing,
  // the highest being 40.
  std::string s = dxfTags({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$HANDSEED"},
                           {5, "100"}, {0, "ENDSEC"}});
  // The block records link to their layouts properly, 17 to 1A and 1B to 1E. Only the way back,
  // from layout to block record, is broken.
  s += dxfTags({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "9"}, {330, "0"},
                {100, "AcDbSymbolTable"}, {70, "2"}, {0, "BLOCK_RECORD"}, {5, "17"}, {330, "9"},
                {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"}, {2, "*Model_Space"}, {340, "1A"},
                {0, "BLOCK_RECORD"}, {5, "1B"}, {330, "9"}, {100, "AcDbSymbolTableRecord"},
                {100, "AcDbBlockTableRecord"}, {2, "*Paper_Space"}, {340, "1E"}, {0, "ENDTAB"}, {0, "ENDSEC"}});
  s += dxfTags({{0, "SECTION"}, {2, "BLOCKS"}});
  // Each row gives the handles of BLOCK and ENDBLK, the block record that owns both, and the name
  // of the space. The literals become const char* in the deduced tuples, so both rows have the
  // same type, as the list requires.
  for (const auto& [begin, end, owner, space] : {std::tuple{"18", "19", "17", "*Model_Space"},
                                                 std::tuple{"1C", "1D", "1B", "*Paper_Space"}}) {
    s += dxfTags({{0, "BLOCK"}, {5, begin}, {330, owner}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
                  {2, space}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, space}, {1, ""}, {0, "ENDBLK"},
                  {5, end}, {330, owner}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}});
  }
  // The line runs from (0,0) to (100,50) and belongs to block record 17, the model space.
  s += dxfTags({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {5, "40"}, {330, "17"},
                {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "100"},
                {21, "50"}, {31, "0"}, {0, "ENDSEC"}});
  // The root dictionary C leads to the layout dictionary D, which lists the layouts under the
  // handles 1A and 1E. These must stay the same as in the block records above and the layout
  // records below, or more than the block links would be broken.
  s += dxfTags({{0, "SECTION"}, {2, "OBJECTS"}, {0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {100, "AcDbDictionary"},
                {3, "ACAD_LAYOUT"}, {350, "D"}, {0, "DICTIONARY"}, {5, "D"}, {330, "C"}, {100, "AcDbDictionary"},
                {3, "Layout1"}, {350, "1E"}, {3, "Model"}, {350, "1A"}});
  s += dxfLayout("1A", "Model", "0", "FFFA") + dxfLayout("1E", "Layout1", "1", "FFFB");
  return s + dxfTags({{0, "ENDSEC"}, {0, "EOF"}});
}

// Layout records whose block links are broken are made anew for their
// spaces: the run ends with success and a PDF of the model's line (it
// ended with success and no PDF, the export failing on the erased layout).
TEST_F(JobRunFixture, BrokenLayoutLinksStillGiveTheModelPage) {
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  std::ofstream(dir / "broken.dxf", std::ios::binary) << brokenLayoutLinksDxf();
  // Zooming to the extents makes the short line fill the page, which the pixel count at the end
  // relies on.
  writeJob(R"({"Input-options":{"Input-file":"broken.dxf","Output-file":"broken.pdf")" + std::string(kTail) +
           R"(,"User-options":{"ZoomToExtents":true}})");
  const RunResult r = runProgram(dir, "job.json");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(readText(dir / "report.json").find(R"("pages_data":[{"label":"Model"}])"), std::string::npos);
  ASSERT_TRUE(fs::exists(dir / "broken.pdf")) << r.out;
  // With -singlefile the image is named page.pgm, without a page number.
  ASSERT_EQ(std::system(("cd '" + dir.string() + "' && pdftoppm -r 72 -gray -singlefile broken.pdf page").c_str()), 0);
  const std::string pgm = readText(dir / "page.pgm");
  std::istringstream header(pgm);
  std::string magic;
  int w = 0, h = 0, maxValue = 0;
  header >> magic >> w >> h >> maxValue;
  // The pixels are the last w times h bytes, one byte for each, so the start is counted back from
  // the end and the header's length need not be known. For a 600 by 800 page that is the last
  // 480000 bytes. Without a readable image both sizes stay 0, nothing is counted, and the check
  // below fails.
  const std::size_t start = pgm.size() - std::size_t(w) * std::size_t(h);
  // The cast matters where char is signed: white, 255, would be -1 there and count as ink. The
  // limit of 200 lets the grey edge pixels of a smoothed line count too.
  const auto ink = std::count_if(pgm.begin() + std::ptrdiff_t(start), pgm.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 200; });
  // At 72 dots per inch a pixel is one point, so a thin line must be some hundreds of points long
  // to pass; a few stray marks do not reach this count.
  EXPECT_GT(ink, 400) << "the line across the page";
}

}  // namespace zatest_AppJobRunTest
