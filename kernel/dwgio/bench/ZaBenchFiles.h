// The drawings the benchmarks pick by themselves: the largest file under a
// folder that a test accepts, and the test of a DWG file's version.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace zabench_files {

using Versions = std::span<const char* const>;
inline const char* const kOlderVersions[] = {"AC1012", "AC1014", "AC1015"};
inline const char* const kPagedVersions[] = {"AC1018", "AC1021", "AC1024", "AC1027", "AC1032"};

/// True when the file starts with one of the version codes `versions`.
inline bool isOfVersions(const std::filesystem::path& path, Versions versions) {
  char head[7] = {};
  std::ifstream(path, std::ios::binary).read(head, 6);
  for (const char* v : versions)
    if (std::strcmp(head, v) == 0) return true;
  return false;
}

/// The largest regular file under `dir` that `accepts` takes; empty when
/// none does or the folder cannot be read.
template <class Accepts>
std::string largestFile(const char* dir, Accepts accepts) {
  std::string best;
  std::uintmax_t bestSize = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->file_size() <= bestSize || !accepts(it->path())) continue;
    bestSize = it->file_size();
    best = it->path().string();
  }
  return best;
}

/// The largest DWG file under `dir` of one of `versions`.
inline std::string largestOf(const char* dir, Versions versions) {
  return largestFile(dir, [versions](const std::filesystem::path& path) { return isOfVersions(path, versions); });
}

}  // namespace zabench_files
