// The fuzz targets of one library share one program: each target's
// LLVMFuzzerTestOneInput is compiled under a name of its own and enters
// itself here, and the program runs the target its name (argv[0], a link
// named after the target) selects. One program per library instead of one
// per target keeps the sanitized build to a fraction of its size on disk.
//
// With libFuzzer (ZA_FUZZ_LIBFUZZER) this file gives libFuzzer its entry
// points. Without it, it replays saved inputs, so the ordinary build and its
// tests run every seed and every former crash:
//
//   <library>_fuzz_<name>_replay <folder or file>...
//
// Each regular file is read whole and passed to the target once. A target
// that crashes ends the run (the sanitizer build reports it); a missing path
// or a folder without inputs is an error, as it would otherwise pass while
// testing nothing.
#include "fuzz_dispatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;
  ZaFuzzEntry entry;
};

std::vector<Target>& targets() {
  static std::vector<Target> all;
  return all;
}

ZaFuzzEntry selected = nullptr;

// The target named by the program's file name, "_replay" left out; ends the
// program with the list of targets when none matches.
void selectTarget(const char* argv0) {
  std::string name = fs::path(argv0).filename().string();
  constexpr std::string_view kReplay = "_replay";
  if (name.size() > kReplay.size() && name.compare(name.size() - kReplay.size(), kReplay.size(), kReplay) == 0) {
    name.resize(name.size() - kReplay.size());
  }
  for (const Target& t : targets()) {
    if (name == t.name) {
      selected = t.entry;
      return;
    }
  }
  std::fprintf(stderr, "%s: no fuzz target of that name; run it through the link of one of:\n", argv0);
  for (const Target& t : targets()) std::fprintf(stderr, "  %s\n", t.name);
  std::exit(2);
}

}  // namespace

bool zaRegisterFuzzTarget(const char* name, ZaFuzzEntry entry) {
  targets().push_back({name, entry});
  return true;
}

#ifdef ZA_FUZZ_LIBFUZZER

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv) {
  selectTarget((*argv)[0]);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return selected(data, size);
}

#else

namespace {

void replayFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A fresh copy of exactly the file's size, so reads past the end are seen.
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  selected(data.empty() ? nullptr : data.data(), data.size());
}

// The regular files of a folder in name order, or the path itself.
std::vector<fs::path> inputsOf(const fs::path& path) {
  std::vector<fs::path> files;
  if (fs::is_directory(path)) {
    for (const fs::directory_entry& e : fs::directory_iterator(path)) {
      if (e.is_regular_file()) files.push_back(e.path());
    }
  } else if (fs::is_regular_file(path)) {
    files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  selectTarget(argv[0]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder or file>...\n", argv[0]);
    return 2;
  }
  std::size_t count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::vector<fs::path> files = inputsOf(argv[i]);
    if (files.empty()) {
      std::fprintf(stderr, "%s: no inputs in %s\n", argv[0], argv[i]);
      return 1;
    }
    for (const fs::path& f : files) {
      replayFile(f);
      ++count;
    }
  }
  std::printf("replayed %zu inputs\n", count);
  return 0;
}

#endif
