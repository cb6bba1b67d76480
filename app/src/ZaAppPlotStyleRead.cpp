// Reading the "Plot-styles" of a job document (see ZaAppPlotStyles.h).
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "ZaAppJson.h"
#include "app/ZaAppPlotStyles.h"

namespace zaapp_psread {
// The standard lineweights (hundredths of a millimetre) by position.
constexpr int kLineweights[24] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                  53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
// DGN line weight 0..31 → position in the standard list.
constexpr std::uint16_t kDgnWeights[32] = {0,  3,  8,  10, 12, 14, 15, 17, 18, 19, 20, 21, 21, 21, 22, 23,
                                           23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23};
// DGN colour index → drawing colour index.
constexpr std::uint8_t kDgnColors[256] = {
    7,   5,   3,   1,   2,   6,   30,  4,   250, 9,   230, 62,  120, 204, 253, 4,   7,   5,   3,   1,   2,   6,
    30,  4,   7,   5,   3,   1,   2,   6,   30,  132, 254, 172, 92,  12,  52,  212, 32,  132, 254, 172, 92,  12,
    52,  212, 32,  132, 254, 172, 92,  12,  52,  212, 32,  132, 254, 172, 92,  12,  52,  212, 32,  132, 9,   172,
    92,  12,  52,  212, 32,  132, 9,   172, 92,  12,  52,  212, 32,  132, 253, 172, 92,  12,  52,  212, 32,  132,
    253, 172, 92,  12,  52,  212, 32,  134, 253, 174, 94,  14,  54,  214, 44,  134, 253, 174, 94,  14,  54,  214,
    44,  134, 252, 174, 94,  14,  54,  214, 34,  134, 252, 174, 94,  14,  54,  214, 34,  136, 252, 176, 96,  16,
    56,  216, 46,  136, 252, 176, 96,  16,  56,  216, 46,  136, 8,   176, 96,  16,  56,  216, 46,  136, 8,   176,
    96,  16,  56,  216, 46,  126, 251, 176, 96,  16,  46,  206, 36,  126, 251, 176, 96,  16,  46,  206, 36,  138,
    251, 178, 98,  18,  58,  218, 58,  138, 251, 178, 98,  18,  58,  218, 58,  138, 251, 178, 98,  18,  58,  218,
    58,  138, 251, 178, 98,  18,  58,  218, 58,  128, 250, 178, 98,  18,  48,  208, 68,  128, 250, 178, 98,  18,
    48,  208, 68,  118, 250, 178, 98,  18,  38,  198, 78,  118, 250, 178, 98,  18,  38,  198, 78,  118, 250, 178,
    98,  18,  38,  198, 78,  118, 250, 178, 98,  18,  38,  198, 9,   18};

// One row of the lookup tables below, which pair a word from the job document with its number.
struct NamedValue {
  const char* name;
  int value;
};
// The number is read from the row and not from its position, so rows may be reordered but their
// numbers must stay. Names match exactly, case included.
constexpr NamedValue kLinetypes[] = {
    {"solid", 0},
    {"dashed", 1},
    {"dotted", 2},
    {"dash-dot", 3},
    {"short-dash", 4},
    {"medium-dash", 5},
    {"long-dash", 6},
    {"short-dash-x2", 7},
    {"medium-dash-x2", 8},
    {"long-dash-x2", 9},
    {"medium-long-dash", 10},
    {"medium-dash-short-dash-short-dash", 11},
    {"long-dash-short-dash", 12},
    {"long-dash-dot-dot", 13},
    {"long-dash-dot", 14},
    {"medium-dash-short-dash-dot", 15},
    {"sparse-dot", 16},
    {"iso-dash", 17},
    {"iso-dash-space", 18},
    {"iso-long-dash-dot", 19},
    {"iso-long-dash-double-dot", 20},
    {"iso-long-dash-triple-dot", 21},
    {"iso-dot", 22},
    {"iso-long-dash-short-dash", 23},
    {"iso-long-dash-double-short-dash", 24},
    {"iso-dash-dot", 25},
    {"iso-double-dash-dot", 26},
    {"iso-dash-double-dot", 27},
    {"iso-double-dash-double-dot", 28},
    {"iso-dash-triple-dot", 29},
    {"iso-double-dash-triple-dot", 30},
};
constexpr NamedValue kLineEnds[] = {{"butt", 0}, {"square", 1}, {"round", 2}, {"diamond", 3}};
// Shares some words with kLineEnds but not all, so the two tables cannot stand in for each other:
// 1 is "bevel" here and "square" there.
constexpr NamedValue kLineJoins[] = {{"miter", 0}, {"bevel", 1}, {"round", 2}, {"diamond", 3}};
constexpr NamedValue kFills[] = {{"solid", 64},          {"checkerboard", 65}, {"crosshatch", 66},
                                 {"diamonds", 67},       {"horizontal-bars", 68}, {"slant-left", 69},
                                 {"slant-right", 70},    {"square-dots", 71},  {"vertical-bars", 72}};

// The array is taken by reference so that its length is deduced and a new row needs no count. An
// unknown name returns current, which lets a caller keep the setting it already has.
template <std::size_t N>
int valueOf(const NamedValue (&table)[N], const std::string& name, int current) {
  for (const NamedValue& v : table)
    if (name == v.name) return v.value;
  return current;
}

/// The decimal number of a member name's leading digits; 0 without any.
long long indexOf(const std::string& name) {
  long long n = 0;
  for (char c : name) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    // Stops taking digits once n reaches 1000000000, so n stays below 10000000000 and cannot
    // overflow. Such a number is still far above the limits of 23, 31 and 255 used below, so it is
    // rejected and not wrapped into range. "12-red" gives 12.
    if (n < 1000000000) n = n * 10 + (c - '0');
  }
  return n;
}

// A bound of -1 means that there is no limit on that side.
bool inRange(long long n, int lowest, int highest) {
  return !(lowest != -1 && n < lowest) && !(highest != -1 && n > highest);
}

/// A width in millimetres: a number, or an object with "mm" or "in".
bool readWidth(const nlohmann::ordered_json& value, double& mm) {
  // A plain number is taken as millimetres. In an object "mm" wins over "in", and "in" is tried
  // only if "mm" is absent or not a number.
  if (value.is_number()) {
    mm = value.get<double>();
  } else if (const nlohmann::ordered_json* m = zaAppMember(value, "mm"); m && m->is_number()) {
    mm = m->get<double>();
  } else if (const nlohmann::ordered_json* in = zaAppMember(value, "in"); in && in->is_number()) {
    // An inch is 25.4 mm, so 0.01 in gives 0.254 mm, which mapMmToLineWeight then rounds to 25.
    mm = in->get<double>() * 25.4;
  } else {
    return false;
  }
  return !(mm < 0.0);
}
}  // namespace zaapp_psread

// Finds the nearest standard lineweight, in hundredths of a millimetre. The search climbs the list
// while each entry is closer than the one before and stops at the first that is not, which works
// only because kLineweights ascends. For 0.27 mm, 25 is off by 0.02 and 30 by 0.03, so 25 is kept.
// Negative widths give 0 and widths above 2.11 mm give 211.
int mapMmToLineWeight(double mm) {
  using zaapp_psread::kLineweights;
  // Infinity and NaN have no nearest entry and give -1.
  if (!std::isfinite(mm)) return -1;
  int kept = 0;
  for (int i = 1; i < 24; ++i) {
    if (!(std::fabs(kLineweights[i] / 100.0 - mm) < std::fabs(kLineweights[kept] / 100.0 - mm))) break;
    kept = i;
  }
  return kLineweights[kept];
}

// Finds exact entries only: 25 gives 7, while 26 gives -1. lineweightOverride relies on that -1 to
// leave an unlisted weight alone.
int mapLineWeightToIndex(int lineweight) {
  for (int i = 0; i < 24; ++i)
    if (zaapp_psread::kLineweights[i] == lineweight) return i;
  return -1;
}

int get_linetype(const std::string& name, int current) { return zaapp_psread::valueOf(zaapp_psread::kLinetypes, name, current); }
int get_line_end(const std::string& name, int current) { return zaapp_psread::valueOf(zaapp_psread::kLineEnds, name, current); }
int get_line_join(const std::string& name, int current) { return zaapp_psread::valueOf(zaapp_psread::kLineJoins, name, current); }
int get_fill(const std::string& name, int current) { return zaapp_psread::valueOf(zaapp_psread::kFills, name, current); }

// Accepts an integer or a string of hexadecimal digits, both read as 0xRRGGBB: "FF8000" sets red
// 255, green 128 and blue 0. When it returns false, color is unchanged.
bool read_color_helper(const nlohmann::ordered_json& value, ZaCmColor& color) {
  long long v = -1;
  if (value.is_number_integer()) {
    v = value.get<long long>();
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    char* end = nullptr;
    v = std::strtoll(text.c_str(), &end, 16);
    // No digit was read, as with an empty string or one that starts with '#'.
    if (end == text.c_str()) return false;
  } else {
    return false;
  }
  if (v < 0) return false;
  // The casts keep 8 bits each, so bits above the lowest 24 are dropped.
  color.setRGB(std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v));
  return true;
}

// Calls use for each member whose number is in range and whose width can be read, in the order of
// the object; other members are skipped without ending the loop.
void read_lineweights_helper(const nlohmann::ordered_json& object, int lowest, int highest,
                             const std::function<void(int, double)>& use) {
  if (!object.is_object()) return;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const long long n = zaapp_psread::indexOf(it.key());
    double mm = 0.0;
    if (zaapp_psread::inRange(n, lowest, highest) && zaapp_psread::readWidth(it.value(), mm)) use(int(n), mm);
  }
}

void read_colors_helper(const nlohmann::ordered_json& object, int lowest, int highest,
                        const std::function<void(int, const ZaCmColor&)>& use) {
  if (!object.is_object()) return;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const long long n = zaapp_psread::indexOf(it.key());
    ZaCmColor color;
    if (zaapp_psread::inRange(n, lowest, highest) && read_color_helper(it.value(), color)) use(int(n), color);
  }
}

// o.dgnInput has to be set before the call, as it selects the ranges and the index tables. True
// means that at least one override was stored. Without a "Direct-overrides" member o is left
// untouched, and earlier entries in its maps are not cleared in either case.
bool load_plotstyles_direct_overrides_from_settings(const nlohmann::ordered_json& document,
                                                    PlotStyleDirectOverrides& o) {
  const nlohmann::ordered_json* styles = zaAppMember(document, "Plot-styles");
  const nlohmann::ordered_json* direct = styles ? zaAppMember(*styles, "Direct-overrides") : nullptr;
  if (!direct) return false;
  o.changed = false;
  const bool dgn = o.dgnInput;
  if (const nlohmann::ordered_json* lw = zaAppMember(*direct, "Lineweights")) {
    // The upper limit keeps n inside the 32 entries of kDgnWeights, or the 24 standard positions
    // for a drawing.
    read_lineweights_helper(*lw, 0, dgn ? 31 : 23, [&](int n, double mm) {
      // The key is a position in kLineweights and the value a lineweight. DGN weight 5 with 0.5 mm
      // stores 50 at position 14, so lines of weight 70 become 50. DGN weights 11, 12 and 13 share
      // position 21, where the last one read wins.
      o.lineweights[dgn ? zaapp_psread::kDgnWeights[n] : std::uint16_t(n)] = mapMmToLineWeight(mm);
      o.changed = true;
    });
  }
  if (const nlohmann::ordered_json* colors = zaAppMember(*direct, "Colors")) {
    // DGN colours start at 0, the first entry of kDgnColors. Drawing colours start at 1, which
    // also rejects member names without leading digits, since indexOf gives 0 for them.
    read_colors_helper(*colors, dgn ? 0 : 1, 255, [&](int n, const ZaCmColor& c) {
      o.colors[dgn ? zaapp_psread::kDgnColors[n] : std::uint16_t(n)] = c;
      o.changed = true;
    });
  }
  return o.changed;
}
