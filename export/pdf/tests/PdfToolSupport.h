// Helpers of the PDF tests that check output with outside tools: running a
// command line in a folder, reading files back and probing rendered pixels.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace pdftest {

/// Output of one tool run.
struct ToolRun {
  int status;
  std::string out, err;
};

/// The whole content of a file (empty when it cannot be read).
inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Whether the shell finds `tool`.
inline bool have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

/// Runs the command line in `dir` with stdout and stderr captured apart
/// (through "out.txt" and "err.txt" of that folder).
inline ToolRun runIn(const std::filesystem::path& dir, const std::string& command) {
  std::filesystem::path out = dir / "out.txt", err = dir / "err.txt";
  std::string line = "cd '" + dir.string() + "' && " + command + " > '" + out.string() + "' 2> '" + err.string() + "'";
  ToolRun r{std::system(line.c_str()), "", ""};
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

/// Packed RGB of the pixel of a binary PPM ("P6") image; -1 when outside.
inline long pixelAt(const std::string& ppm, int x, int y) {
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  std::size_t data = std::size_t(in.tellg()) + 1;
  if (magic != "P6" || maxValue != 255 || x < 0 || y < 0 || x >= width || y >= height) return -1;
  std::size_t at = data + 3 * (std::size_t(y) * width + x);
  if (at + 2 >= ppm.size()) return -1;
  return long(std::uint8_t(ppm[at])) << 16 | long(std::uint8_t(ppm[at + 1])) << 8 | std::uint8_t(ppm[at + 2]);
}

}  // namespace pdftest
