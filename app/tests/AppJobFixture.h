// A scratch folder for each test, in which a DXF drawing written by the test
// is converted by the program (zoomed to its extents, model included).
// The including test file is compiled with ZA_APP_PROGRAM, the program's path.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace zatest_support {

/// What a shell command wrote on its standard output, and its exit code
/// (-1 when it could not run or did not end normally).
struct CommandOutput {
  std::string out;
  int exitCode = -1;
};

inline CommandOutput runCommand(const std::string& command) {
  CommandOutput r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

/// Converts `input` (absolute, or relative to `dir`) into `dir`/out.pdf by
/// the program, with report.json and tmp/ beside it, zoomed to its extents
/// with the model included; std::system's status of the run.
inline int convertInto(const std::filesystem::path& dir, const std::filesystem::path& input) {
  std::ofstream(dir / "job.json", std::ios::binary)
      << R"({"Input-options":{"Input-file":")" << input.string()
      << R"(","Output-file":"out.pdf","Output-json":"report.json","Temp-path":"tmp"},)"
      << R"("User-options":{"ZoomToExtents":true,"IncludeModel":true}})";
  const std::string run = "cd '" + dir.string() + "' && '" ZA_APP_PROGRAM "' job.json > /dev/null 2>&1";
  return std::system(run.c_str());
}

class AppJobFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("zapdf_" + std::string(info->test_suite_name()) + "_" + std::to_string(::getpid()) + "_" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "tmp");
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  /// Writes the drawing as in.dxf with its job and runs the program on it;
  /// true when it wrote out.pdf.
  bool convertDxf(const std::string& dxf) {
    std::ofstream(dir / "in.dxf", std::ios::binary) << dxf;
    return convertInto(dir, "in.dxf") >= 0 && std::filesystem::exists(dir / "out.pdf");
  }

  std::filesystem::path dir;
};

}  // namespace zatest_support
