// Version strings of DWG files in both directions.
#include "database/filing/ZaDbDwgVersion.h"

#include <cstring>
#include <iterator>

namespace {
// Strings of the codes 9 to 33, by code - 9; empty where a code writes none.
constexpr const char* kWritten[] = {
    "AC1002", "AC1003", "AC1004", "",       "AC1006", "",       "",       "AC1009", "",
    "",       "AC1012", "AC1013", "AC1014", "AC1500", "AC1015", "AC1018", "AC1018", "AC701a",
    "AC1021", "",       "AC1024", "",       "AC1027", "",       "AC1032",
};
constexpr int kFirstWritten = ZaDb::kDHL_1002;

struct ReadName {
  const char* text;
  ZaDb::DwgVersion version;
};

// Every string a file may carry, in the order they are tried.
constexpr ReadName kRead[] = {
    {"AC1009", ZaDb::kDHL_1009}, {"AC1010", ZaDb::kDHL_1010}, {"AC1011", ZaDb::kDHL_1011},
    {"AC1012", ZaDb::kDHL_1012}, {"AC1013", ZaDb::kDHL_1013}, {"AC1014", ZaDb::kDHL_1014},
    {"AC1015", ZaDb::kDHL_1015}, {"AC1500", ZaDb::kDHL_1500}, {"AC402b", ZaDb::kDHL_1800},
    {"AC1018", ZaDb::kDHL_1800}, {"AC701a", ZaDb::kDHL_2100a}, {"AC1021", ZaDb::kDHL_1021},
    {"AC1024", ZaDb::kDHL_1024}, {"AC1027", ZaDb::kDHL_1027}, {"AC1032", ZaDb::kDHL_1032},
    {"AC1.2", ZaDb::kDHL_MC0_0}, {"AC1.40", ZaDb::kDHL_MC0_0}, {"AC1.50", ZaDb::kDHL_MC0_0},
    {"AC2.10", ZaDb::kDHL_AC2_10}, {"AC2.21", ZaDb::kDHL_AC2_21}, {"AC2.22", ZaDb::kDHL_AC2_22},
    {"AC1001", ZaDb::kDHL_1001}, {"AC1002", ZaDb::kDHL_1002}, {"AC1003", ZaDb::kDHL_1003},
    {"AC1004", ZaDb::kDHL_1004}, {"AC1005", ZaDb::kDHL_1005}, {"AC1006", ZaDb::kDHL_1006},
    {"AC1007", ZaDb::kDHL_1007}, {"AC1008", ZaDb::kDHL_1008},
};
}  // namespace

const char* ZaDb::DwgVersionToStr(DwgVersion version) {
  const int index = int(version) - kFirstWritten;
  if (index < 0 || index >= int(std::size(kWritten))) return "";
  return kWritten[index];
}

ZaDb::DwgVersion ZaDb::DwgVersionFromStr(const char* text) {
  if (!text) return kDHL_Unknown;
  for (const ReadName& name : kRead) {
    if (std::strcmp(name.text, text) == 0) return name.version;
  }
  return kDHL_Unknown;
}
