// The printer papers by their printer paper number (the numbers of the
// Windows printing interface), with the units each is measured in.
#pragma once

#include <cstdint>

#include "database/layout/ZaDbPlotSettings.h"
#include "runtime/text/ZaString.h"

namespace PE_PAPER {
/// How a device names a paper: by a predefined printer paper number, or as
/// a user-defined paper.
enum kPaperType { kPredefined = 0, kUserDefined = 1 };

/// One predefined printer paper.
struct PaperInfo {
  std::int32_t units;  // ZaDbPlotSettings::PlotPaperUnits: 0 inches, 1 millimetres
  const wchar_t* name;
};

/// Number of predefined papers (numbers 0 to 118; 0 has the empty name).
constexpr std::uint16_t kPredefinedPaperCount = 119;
extern const PaperInfo predefinedPaperInfo[kPredefinedPaperCount];

/// The name of a paper: the predefined name of `number`, "USER<number>"
/// for a user-defined paper, otherwise `name` as given.
ZaString getCanonicalNameForDevice(std::uint16_t number, kPaperType type, ZaString name);

/// The units of a predefined paper; millimetres for an unknown number.
ZaDbPlotSettings::PlotPaperUnits getUnitsForDevice(std::uint16_t number);
}  // namespace PE_PAPER
