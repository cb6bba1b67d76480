// A plain scan of the groups of an ASCII DXF file, outside the readers
// under test: the object records of one name by handle, and the grid a
// table content record states (widths, heights, cell texts). Corpus tests
// take their expected values from it.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zatest_tabledxfscan {

inline std::string trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

using Group = std::pair<int, std::string>;

/// The groups of every object record named `record` of an ASCII DXF
/// file, by handle.
inline std::map<std::string, std::vector<Group>> recordsOf(const std::filesystem::path& path,
                                                           const std::string& record) {
  std::ifstream in(path, std::ios::binary);
  std::string code, value;
  std::map<std::string, std::vector<Group>> out;
  std::vector<Group>* current = nullptr;
  bool inRecord = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    const int c = std::atoi(trim(code).c_str());
    value = trim(value);
    if (c == 0) {
      inRecord = value == record;
      current = nullptr;
      continue;
    }
    if (!inRecord) continue;
    if (c == 5 && !current) current = &out[value];
    else if (current) current->push_back({c, value});
  }
  return out;
}

/// What the groups of a grid say by a plain scan: columns and widths,
/// rows and heights, per cell its contents' texts (group 1 and 2 of a
/// string value inside CELLCONTENT).
struct GridFacts {
  std::vector<double> widths, heights;
  std::vector<std::vector<std::string>> cells;
};

inline GridFacts scanGrid(const std::vector<Group>& groups) {
  GridFacts g;
  std::string block;
  bool inContent = false, isString = false;
  for (const auto& [code, v] : groups) {
    if (code == 100 && v != "AcDbLinkedData" && v != "AcDbLinkedTableData") break;
    if (code == 1 && v.size() > 6 && v.compare(v.size() - 6, 6, "_BEGIN") == 0) block = v;
    if (code == 1 && v == "CELLCONTENT_BEGIN") inContent = true, isString = false;
    if (code == 309 && v == "CELLCONTENT_END") inContent = false;
    if (code == 300 && v == "CELL") g.cells.emplace_back();
    if (code == 302 && v == "CONTENT") g.cells.back().emplace_back();
    if (inContent && code == 90 && block == "CELLCONTENT_BEGIN" && v == "4") isString = true;
    if (inContent && isString && (code == 1 || code == 2)) g.cells.back().back() += v;
    if (code == 40 && block == "TABLECOLUMN_BEGIN") g.widths.push_back(std::stod(v));
    if (code == 40 && block == "TABLEROW_BEGIN") g.heights.push_back(std::stod(v));
  }
  return g;
}

}  // namespace zatest_tabledxfscan
