// The printer papers by printer paper number, and the two lookups a device
// driver makes with them.
#include "raster/PlotSettingsValidatorPrinterPapers.h"

namespace PE_PAPER {
namespace {
// Units are held as plain 32-bit integers in the table, and getUnitsForDevice casts them back to
// the enumeration.
constexpr std::int32_t kIn = ZaDbPlotSettings::kInches;
constexpr std::int32_t kMm = ZaDbPlotSettings::kMillimeters;
}  // namespace

// The position of an entry is its paper number, as the trailing numbers show, so entries must not
// be sorted, removed or inserted in the middle. Entry 0 keeps the rest aligned: number 1 is
// "Letter" and number 9 is "A4". Numbers 48 and 49 hold their places with reserved names for the
// same reason. The unit is set per entry and can't be inferred from the name: "A4" at 9 is in
// millimetres, but "A4 Extra" at 53 is in inches.
const PaperInfo predefinedPaperInfo[kPredefinedPaperCount] = {
    {kIn, L""},  // 0
    {kIn, L"Letter"},  // 1
    {kIn, L"Letter Small"},  // 2
    {kIn, L"Tabloid"},  // 3
    {kIn, L"Ledger"},  // 4
    {kIn, L"Legal"},  // 5
    {kIn, L"Statement"},  // 6
    {kIn, L"Executive"},  // 7
    {kMm, L"A3"},  // 8
    {kMm, L"A4"},  // 9
    {kMm, L"A4 Small"},  // 10
    {kMm, L"A5"},  // 11
    {kMm, L"B4 (JIS)"},  // 12
    {kMm, L"B5 (JIS)"},  // 13
    {kIn, L"Folio"},  // 14
    {kMm, L"Quarto"},  // 15
    {kIn, L"10x14"},  // 16
    {kIn, L"11x17"},  // 17
    {kIn, L"Note"},  // 18
    {kIn, L"Envelope #9"},  // 19
    {kIn, L"Envelope #10"},  // 20
    {kIn, L"Envelope #11"},  // 21
    {kIn, L"Envelope #12"},  // 22
    {kIn, L"Envelope #14"},  // 23
    {kIn, L"C size sheet"},  // 24
    {kIn, L"D size sheet"},  // 25
    {kIn, L"E size sheet"},  // 26
    {kMm, L"Envelope DL"},  // 27
    {kMm, L"Envelope C5"},  // 28
    {kMm, L"Envelope C3"},  // 29
    {kMm, L"Envelope C4"},  // 30
    {kMm, L"Envelope C6"},  // 31
    {kMm, L"Envelope C65"},  // 32
    {kMm, L"Envelope B4"},  // 33
    {kMm, L"Envelope B5"},  // 34
    {kMm, L"Envelope B6"},  // 35
    {kMm, L"Envelope"},  // 36
    {kIn, L"Envelope Monarch"},  // 37
    {kIn, L"6 3/4 Envelope"},  // 38
    {kIn, L"US Std Fanfold"},  // 39
    {kIn, L"German Std Fanfold"},  // 40
    {kIn, L"German Legal Fanfold"},  // 41
    {kMm, L"B4 (ISO)"},  // 42
    {kMm, L"Japanese Postcard"},  // 43
    {kIn, L"9x11"},  // 44
    {kIn, L"10x11"},  // 45
    {kIn, L"15x11"},  // 46
    {kMm, L"Envelope Invite"},  // 47
    {kIn, L"Reserved48"},  // 48
    {kIn, L"Reserved49"},  // 49
    {kIn, L"Letter Extra"},  // 50
    {kIn, L"Legal Extra"},  // 51
    {kIn, L"Tabloid Extra"},  // 52
    {kIn, L"A4 Extra"},  // 53
    {kIn, L"Letter Transverse"},  // 54
    {kMm, L"A4 Transverse"},  // 55
    {kIn, L"Letter Extra Transverse"},  // 56
    {kMm, L"Super A"},  // 57
    {kMm, L"Super B"},  // 58
    {kIn, L"Letter Plus"},  // 59
    {kMm, L"A4 Plus"},  // 60
    {kMm, L"A5 Transverse"},  // 61
    {kMm, L"B5 (JIS) Transverse"},  // 62
    {kMm, L"A3 Extra"},  // 63
    {kMm, L"A5 Extra"},  // 64
    {kMm, L"B5 (ISO) Extra"},  // 65
    {kMm, L"A2"},  // 66
    {kMm, L"A3 Transverse"},  // 67
    {kMm, L"A3 Extra Transverse"},  // 68
    {kMm, L"Japanese Double Postcard"},  // 69
    {kMm, L"A6"},  // 70
    {kIn, L"Japanese Envelope Kaku #2"},  // 71
    {kIn, L"Japanese Envelope Kaku #3"},  // 72
    {kIn, L"Japanese Envelope Chou #3"},  // 73
    {kIn, L"Japanese Envelope Chou #4"},  // 74
    {kIn, L"Letter Rotated"},  // 75
    {kMm, L"A3 Rotated"},  // 76
    {kMm, L"A4 Rotated"},  // 77
    {kMm, L"A5 Rotated"},  // 78
    {kMm, L"B4 (JIS) Rotated"},  // 79
    {kMm, L"B5 (JIS) Rotated"},  // 80
    {kMm, L"Japanese Postcard Rotated"},  // 81
    {kMm, L"Double Japan Postcard Rotated"},  // 82
    {kMm, L"A6 Rotated"},  // 83
    {kIn, L"Japan Envelope Kaku #2 Rotated"},  // 84
    {kIn, L"Japan Envelope Kaku #3 Rotated"},  // 85
    {kIn, L"Japan Envelope Chou #3 Rotated"},  // 86
    {kIn, L"Japan Envelope Chou #4 Rotated"},  // 87
    {kMm, L"B6 (JIS)"},  // 88
    {kMm, L"B6 (JIS) Rotated"},  // 89
    {kIn, L"12x11"},  // 90
    {kIn, L"Japan Envelope You #4"},  // 91
    {kIn, L"Japan Envelope You #4 Rotated"},  // 92
    {kMm, L"PRC 16K"},  // 93
    {kMm, L"PRC 32K"},  // 94
    {kMm, L"PRC 32K(Big)"},  // 95
    {kMm, L"PRC Envelope #1"},  // 96
    {kMm, L"PRC Envelope #2"},  // 97
    {kMm, L"PRC Envelope #3"},  // 98
    {kMm, L"PRC Envelope #4"},  // 99
    {kMm, L"PRC Envelope #5"},  // 100
    {kMm, L"PRC Envelope #6"},  // 101
    {kMm, L"PRC Envelope #7"},  // 102
    {kMm, L"PRC Envelope #8"},  // 103
    {kMm, L"PRC Envelope #9"},  // 104
    {kMm, L"PRC Envelope #10"},  // 105
    {kMm, L"PRC 16K Rotated"},  // 106
    {kMm, L"PRC 32K Rotated"},  // 107
    {kMm, L"PRC 32K(Big) Rotated"},  // 108
    {kMm, L"PRC Envelope #1 Rotated"},  // 109
    {kMm, L"PRC Envelope #2 Rotated"},  // 110
    {kMm, L"PRC Envelope #3 Rotated"},  // 111
    {kMm, L"PRC Envelope #4 Rotated"},  // 112
    {kMm, L"PRC Envelope #5 Rotated"},  // 113
    {kMm, L"PRC Envelope #6 Rotated"},  // 114
    {kMm, L"PRC Envelope #7 Rotated"},  // 115
    {kMm, L"PRC Envelope #8 Rotated"},  // 116
    {kMm, L"PRC Envelope #9 Rotated"},  // 117
    {kMm, L"PRC Envelope #10 Rotated"},  // 118
};

// Picks the name by paper type: the table's name for a predefined paper, a generated one for a
// user-defined paper, and otherwise the name passed in. Number 9 thus gives "A4" as a predefined
// paper but "USER9" as a user-defined one.
ZaString getCanonicalNameForDevice(std::uint16_t number, kPaperType type, ZaString name) {
  // The number is unsigned, so the upper bound is the only check the index needs. A predefined
  // number at or above the count skips both cases and falls back to the caller's name.
  if (type == kPredefined && number < kPredefinedPaperCount) return ZaString(predefinedPaperInfo[number].name);
  // User-defined numbers are not checked against the table, so the full 16-bit range is accepted:
  // 300 gives "USER300".
  if (type == kUserDefined) return ZaString().format(L"USER%d", int(number));
  // The fallback returns the caller's text unchanged, including for a type that is neither of the
  // two above.
  return name;
}

// Looks at the number alone, without the paper type. A user-defined paper whose number is below
// the count therefore gets the unit of the predefined paper with that number: 1 gives inches and 9
// gives millimetres.
ZaDbPlotSettings::PlotPaperUnits getUnitsForDevice(std::uint16_t number) {
  if (number < kPredefinedPaperCount) return ZaDbPlotSettings::PlotPaperUnits(predefinedPaperInfo[number].units);
  // Numbers outside the table have no unit of their own and are reported in millimetres.
  return ZaDbPlotSettings::kMillimeters;
}
}  // namespace PE_PAPER
