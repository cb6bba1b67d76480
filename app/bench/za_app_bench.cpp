// Benchmark of the converter: converts each given drawing (files, or every
// DWG, DXF, DGN and DWF under given folders) with a default job, each in a
// child process of its own, and prints per file the seconds and the peak
// memory of load, vectorization and PDF writing apart and of the whole run;
// then the ten slowest drawings in seconds per megabyte.
//
//     usage: za_app_bench PATH...
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/export/PdfExportStageClock.h"
#include "app/ZaPdfExportEx.h"

namespace zaapp_bench {
namespace fs = std::filesystem;
using KV_PDF_2D_EXPORT::PdfExportStageClock;

struct Result {
  std::string path;
  double megabytes = 0.0;
  PdfExportStageClock stages;
  double seconds = 0.0;
  long peakKiB = 0;
  int status = 0;
};

bool isDrawing(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".dwg" || ext == ".dxf" || ext == ".dgn" || ext == ".dwf";
}

std::vector<std::string> drawingsUnder(const char* arg) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(arg, ec)) return fs::is_regular_file(arg, ec) ? std::vector<std::string>{arg} : out;
  for (auto it = fs::recursive_directory_iterator(arg, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && isDrawing(it->path())) out.push_back(it->path().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string quoted(const std::string& s) {
  std::string q = "\"";
  for (char c : s) q += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
  return q + "\"";
}

// The child: one default job in a folder of its own; the stage clock goes
// back through the pipe.
[[noreturn]] void convertInChild(const std::string& drawing, const fs::path& work, int pipeOut) {
  fs::create_directories(work / "tmp");
  std::ofstream(work / "job.json") << "{\"Input-options\": {\"Input-file\": " << quoted(fs::absolute(drawing).string())
                                   << ", \"Output-file\": \"out.pdf\", \"Output-json\": \"report.json\", "
                                      "\"Temp-path\": \"tmp\"}}";
  if (chdir(work.c_str()) != 0) _exit(2);
  if (!freopen("/dev/null", "w", stdout)) _exit(2);
  KV_PDF_2D_EXPORT::pdfExportStageClock().enabled = true;
  std::string job = "job.json", program = "zapdf";
  char* argv[] = {program.data(), job.data(), nullptr};
  const int code = zaPdfExportMain(2, argv);
  const PdfExportStageClock& clock = KV_PDF_2D_EXPORT::pdfExportStageClock();
  if (write(pipeOut, &clock, sizeof clock) != ssize_t(sizeof clock)) _exit(3);
  _exit(code == 0 ? 0 : 1);
}

Result convert(const std::string& drawing, const fs::path& work) {
  Result r;
  r.path = drawing;
  std::error_code ec;
  r.megabytes = double(fs::file_size(drawing, ec)) / 1e6;
  int fds[2];
  if (pipe(fds) != 0) return r.status = -1, r;
  std::fflush(stdout);  // the child must not print the parent's buffer again
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    convertInChild(drawing, work, fds[1]);
  }
  close(fds[1]);
  if (read(fds[0], &r.stages, sizeof r.stages) != ssize_t(sizeof r.stages)) r.stages = PdfExportStageClock{};
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peakKiB = usage.ru_maxrss;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  fs::remove_all(work, ec);
  return r;
}

// The path last: names may hold spaces.
void printRow(const Result& r) {
  const PdfExportStageClock& s = r.stages;
  std::printf("%8.3f  %7.3f %6ld  %7.3f %6ld  %7.3f %6ld  %7.3f %6ld  %7.3f %4d  %s\n", r.megabytes, s.seconds[0],
              s.peakKiB[0] / 1024, s.seconds[1], s.peakKiB[1] / 1024, s.seconds[2], s.peakKiB[2] / 1024, r.seconds,
              r.peakKiB / 1024, r.megabytes > 0 ? r.seconds / r.megabytes : 0.0, r.status, r.path.c_str());
  std::fflush(stdout);
}
}  // namespace zaapp_bench

int main(int argc, char** argv) {
  using namespace zaapp_bench;
  if (argc < 2) {
    std::printf("usage: za_app_bench PATH...\n");
    return 0;
  }
  std::vector<std::string> drawings;
  for (int i = 1; i < argc; ++i)
    for (std::string& d : drawingsUnder(argv[i])) drawings.push_back(std::move(d));
  const fs::path work = fs::temp_directory_path() / ("za_app_bench_" + std::to_string(getpid()));
  std::printf("%8s  %7s %6s  %7s %6s  %7s %6s  %7s %6s  %7s %4s  %s\n", "MB", "load s", "MiB", "vect s", "MiB",
              "write s", "MiB", "total s", "MiB", "s/MB", "exit", "drawing");
  std::vector<Result> results;
  for (const std::string& d : drawings) {
    results.push_back(convert(d, work));
    printRow(results.back());
  }
  std::sort(results.begin(), results.end(), [](const Result& a, const Result& b) {
    auto rate = [](const Result& r) { return r.megabytes > 0 ? r.seconds / r.megabytes : 0.0; };
    return rate(a) > rate(b);
  });
  // Below a tenth of a megabyte the start of the process outweighs the drawing.
  for (const double least : {0.0, 0.1}) {
    std::printf("\nslowest in seconds per megabyte, converted drawings of %.1f MB and more:\n", least);
    std::size_t shown = 0;
    for (const Result& r : results)
      if (shown < 10 && r.status == 0 && r.megabytes >= least) printRow(r), ++shown;
  }
  return 0;
}
