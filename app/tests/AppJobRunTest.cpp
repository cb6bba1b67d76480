// The converter program run as a subprocess on a table of jobs: standard
// output, exit code and report.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ZaTestTable.h"

namespace zatest_AppJobRunTest {

namespace fs = std::filesystem;

// The code-page data "voruvo.dat" is built beside the program, so runs
// print nothing about it.
const char* const kVoruvo = "";

struct RunResult {
  std::string out;
  int exitCode = -1;
};

/// Runs the program with `args` (already quoted) in `folder`, environment
/// `env` ("NAME=value ..." prefix, may be empty).
RunResult runProgram(const fs::path& folder, const std::string& args, const std::string& env = "") {
  const std::string command = "cd '" + folder.string() + "' && " + env + " '" ZA_APP_PROGRAM "' " + args;
  RunResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class JobRunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zapdf_job_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "tmp");
  }
  void TearDown() override { fs::remove_all(dir); }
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

constexpr const char* kTail = R"(,"Output-json":"report.json","Temp-path":"tmp"})";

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
    fs::remove(dir / "report.json");
    writeJob(row.job);
    const RunResult r = runProgram(dir, "job.json");
    EXPECT_EQ(r.out, row.expectedOut);
    EXPECT_EQ(r.exitCode, row.exitCode);
    if (row.reportContains) {
      EXPECT_EQ(readText(dir / "report.json"), row.reportContains);
    } else {
      EXPECT_FALSE(fs::exists(dir / "report.json"));
    }
    EXPECT_FALSE(fs::exists(dir / "a.pdf"));
  }
}

TEST_F(JobRunFixture, NoArgumentAndMissingJobFile) {
  RunResult r = runProgram(dir, "");
  EXPECT_EQ(r.out, "Path to config JSON not found\n");
  EXPECT_EQ(r.exitCode, 0);
  r = runProgram(dir, "missing.json");
  EXPECT_EQ(r.out, "Morvik Error: Can't open file: \"missing.json\". \n\nConfig file missing input options.\n\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST_F(JobRunFixture, DollarPathsExpandOnlyWellFormedSetVariables) {
  writeJob(R"({"Input-options":{"Input-file":"${ZATEST_JOB_DIR}/x.rvt","Output-file":"${ZATEST_JOB_DIR}/x.pdf")"
           R"(,"Output-json":"${ZATEST_JOB_DIR}/out/report.json","Temp-path":"tmp"}})");
  fs::create_directories(dir / "out");
  RunResult r = runProgram(dir, "job.json", "ZATEST_JOB_DIR='" + dir.string() + "'");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(readText(dir / "out/report.json").find("\"intermediate_stream\":\"" + (dir / "x.pdf").string()),
            std::string::npos);
  // An unset variable is not replaced by nothing: the path stays as written
  // and the report cannot be created there.
  writeJob(R"({"Input-options":{"Input-file":"x.rvt","Output-file":"x.pdf")"
           R"(,"Output-json":"${ZATEST_UNSET_VARIABLE}/report.json","Temp-path":"tmp"}})");
  r = runProgram(dir, "job.json", "env -u ZATEST_UNSET_VARIABLE");
  EXPECT_EQ(r.exitCode, 48);  // eCantOpenFile
  EXPECT_NE(r.out.find("Error: Can't open file: \"${ZATEST_UNSET_VARIABLE}/report.json\""), std::string::npos);
}

TEST_F(JobRunFixture, ProgramWithoutItsDataFilesSaysSoAndGoesOn) {
  fs::create_directories(dir / "bin");
  fs::copy_file(ZA_APP_PROGRAM, dir / "bin/zapdf");
  writeJob(R"({"Input-options":{"Input-file":"x.rvt","Output-file":"x.pdf")" + std::string(kTail) + "}");
  const std::string command = "cd '" + dir.string() + "' && ./bin/zapdf job.json";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0);
  EXPECT_EQ(out, "Error while reading font substitution config file: Can't open file: \"" +
                     (dir / "bin/fonts/substitution.json").string() +
                     "\". \n\nvoruvo.dat not found. Multibyte character streams may render incorrectly\n");
  EXPECT_NE(readText(dir / "report.json").find(R"("pipe_data":"voruvo.dat not found.")"), std::string::npos);
}

TEST_F(JobRunFixture, DrawingWithoutOutputFileFailsWithNoFilename) {
  std::ofstream(dir / "in.dxf") << "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
  writeJob(R"({"Input-options":{"Input-file":"in.dxf","Output-json":"report.json","Temp-path":"tmp"}})");
  const RunResult r = runProgram(dir, "job.json");
  EXPECT_EQ(r.exitCode, 51);  // eNoFileName
  EXPECT_EQ(r.out, std::string("Config file missing output file path.\n\n") + kVoruvo + "Morvik Error: No filename\n\n");
  const std::string report = readText(dir / "report.json");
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
  EXPECT_EQ(readText(dir / "drawing.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

// A plot style file beside the input that yields no styles (its table file
// is missing) is named in a warning; the drawing still converts.
TEST_F(JobRunFixture, UnusablePlotStyleFileBesideTheInputWarns) {
  const fs::path example = fs::path(ZA_APP_SOURCE_DIR) / "../examples/drawing.dxf";
  if (!fs::exists(example)) GTEST_SKIP() << "no example drawing";
  fs::copy_file(example, dir / "drawing.dxf");
  std::ofstream(dir / "cadstyle.json") << R"({"Plot-styles":{"Input-stb-file":"/no/such/table.stb"}})";
  writeJob(R"({"Input-options":{"Input-file":")" + (dir / "drawing.dxf").string() +
           R"(","Output-file":"drawing.pdf")" + std::string(kTail) + "}");
  const RunResult r = runProgram(dir, "job.json");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, std::string("Warning: Unable to use the provided plot style JSON file\n\n") + kVoruvo);
  EXPECT_NE(readText(dir / "report.json").find(R"("pipe_data":"Warning: not using plot styles")"), std::string::npos);
  EXPECT_EQ(readText(dir / "drawing.pdf").rfind("%PDF-", 0), 0u);
  fs::remove(dir / "cadstyle.json");
  EXPECT_EQ(runProgram(dir, "job.json").out, std::string(kVoruvo));
}

// Named styles of the job file become a table in the temporary folder for
// the run; the clean-up removes it, and the drawing converts.
TEST_F(JobRunFixture, NamedPlotStylesOfTheJobLeaveNoTableBehind) {
  const fs::path example = fs::path(ZA_APP_SOURCE_DIR) / "../examples/drawing.dxf";
  if (!fs::exists(example)) GTEST_SKIP() << "no example drawing";
  fs::copy_file(example, dir / "drawing.dxf");
  writeJob(R"({"Plot-styles":{"Named-styles":{"Styles":{"Red":{"ColorRGBVal":"FF0000"}}}},)"
           R"("Input-options":{"Input-file":")" + (dir / "drawing.dxf").string() +
           R"(","Output-file":"drawing.pdf")" + std::string(kTail) + "}");
  const RunResult r = runProgram(dir, "job.json");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(readText(dir / "drawing.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

}  // namespace zatest_AppJobRunTest
