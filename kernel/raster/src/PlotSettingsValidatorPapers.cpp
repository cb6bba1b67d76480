// The papers of the two built-in plot devices, by display name; sizes and
// margins follow from the name.
#include "raster/PlotSettingsValidatorModule.h"

#include <cmath>
#include <cwchar>

namespace zapsv_papers {
// The names are the only data: paperOf reads size, unit and margins out of the text. A new entry
// therefore needs the form "(width x height MM)" or "(width x height Inches)" at its end, and the
// exact words "full bleed" or "expand" where those margins apply. The order here is the order of
// both device lists. The two default names returned by getDefaultMedia must remain among the
// entries.
const wchar_t* const kNames[] = {
    L"ISO full bleed B5 (250.00 x 176.00 MM)",
    L"ISO full bleed B5 (176.00 x 250.00 MM)",
    L"ISO full bleed B4 (353.00 x 250.00 MM)",
    L"ISO full bleed B4 (250.00 x 353.00 MM)",
    L"ISO full bleed B3 (500.00 x 353.00 MM)",
    L"ISO full bleed B3 (353.00 x 500.00 MM)",
    L"ISO full bleed B2 (707.00 x 500.00 MM)",
    L"ISO full bleed B2 (500.00 x 707.00 MM)",
    L"ISO full bleed B1 (1000.00 x 707.00 MM)",
    L"ISO full bleed B1 (707.00 x 1000.00 MM)",
    L"ISO full bleed B0 (1414.00 x 1000.00 MM)",
    L"ISO full bleed B0 (1000.00 x 1414.00 MM)",
    L"ISO full bleed A5 (210.00 x 148.00 MM)",
    L"ISO full bleed A5 (148.00 x 210.00 MM)",
    L"ISO full bleed 2A0 (1189.00 x 1682.00 MM)",
    L"ISO full bleed 4A0 (1682.00 x 2378.00 MM)",
    L"ISO full bleed A4 (297.00 x 210.00 MM)",
    L"ISO full bleed A4 (210.00 x 297.00 MM)",
    L"ISO full bleed A3 (420.00 x 297.00 MM)",
    L"ISO full bleed A3 (297.00 x 420.00 MM)",
    L"ISO full bleed A2 (594.00 x 420.00 MM)",
    L"ISO full bleed A2 (420.00 x 594.00 MM)",
    L"ISO full bleed A1 (841.00 x 594.00 MM)",
    L"ISO full bleed A1 (594.00 x 841.00 MM)",
    L"ISO full bleed A0 (841.00 x 1189.00 MM)",
    L"ARCH full bleed E1 (30.00 x 42.00 Inches)",
    L"ARCH full bleed E (36.00 x 48.00 Inches)",
    L"ARCH full bleed D (36.00 x 24.00 Inches)",
    L"ARCH full bleed D (24.00 x 36.00 Inches)",
    L"ARCH full bleed C (24.00 x 18.00 Inches)",
    L"ARCH full bleed C (18.00 x 24.00 Inches)",
    L"ARCH full bleed B (18.00 x 12.00 Inches)",
    L"ARCH full bleed B (12.00 x 18.00 Inches)",
    L"ARCH full bleed A (12.00 x 9.00 Inches)",
    L"ARCH full bleed A (9.00 x 12.00 Inches)",
    L"ANSI full bleed F (28.00 x 40.00 Inches)",
    L"ANSI full bleed E (34.00 x 44.00 Inches)",
    L"ANSI full bleed D (34.00 x 22.00 Inches)",
    L"ANSI full bleed D (22.00 x 34.00 Inches)",
    L"ANSI full bleed C (22.00 x 17.00 Inches)",
    L"ANSI full bleed C (17.00 x 22.00 Inches)",
    L"ANSI full bleed B (17.00 x 11.00 Inches)",
    L"ANSI full bleed B (11.00 x 17.00 Inches)",
    L"ANSI full bleed A (11.00 x 8.50 Inches)",
    L"ANSI full bleed A (8.50 x 11.00 Inches)",
    L"ISO expand A0 (841.00 x 1189.00 MM)",
    L"ISO A0 (841.00 x 1189.00 MM)",
    L"ISO expand A1 (841.00 x 594.00 MM)",
    L"ISO expand A1 (594.00 x 841.00 MM)",
    L"ISO A1 (841.00 x 594.00 MM)",
    L"ISO A1 (594.00 x 841.00 MM)",
    L"ISO expand A2 (594.00 x 420.00 MM)",
    L"ISO expand A2 (420.00 x 594.00 MM)",
    L"ISO A2 (594.00 x 420.00 MM)",
    L"ISO A2 (420.00 x 594.00 MM)",
    L"ISO expand A3 (420.00 x 297.00 MM)",
    L"ISO expand A3 (297.00 x 420.00 MM)",
    L"ISO A3 (420.00 x 297.00 MM)",
    L"ISO A3 (297.00 x 420.00 MM)",
    L"ISO expand A4 (297.00 x 210.00 MM)",
    L"ISO expand A4 (210.00 x 297.00 MM)",
    L"ISO A4 (297.00 x 210.00 MM)",
    L"ISO A4 (210.00 x 297.00 MM)",
    L"ARCH expand E1 (30.00 x 42.00 Inches)",
    L"ARCH E1 (30.00 x 42.00 Inches)",
    L"ARCH expand E (36.00 x 48.00 Inches)",
    L"ARCH E (36.00 x 48.00 Inches)",
    L"ARCH expand D (36.00 x 24.00 Inches)",
    L"ARCH expand D (24.00 x 36.00 Inches)",
    L"ARCH D (36.00 x 24.00 Inches)",
    L"ARCH D (24.00 x 36.00 Inches)",
    L"ARCH expand C (24.00 x 18.00 Inches)",
    L"ARCH expand C (18.00 x 24.00 Inches)",
    L"ARCH C (24.00 x 18.00 Inches)",
    L"ARCH C (18.00 x 24.00 Inches)",
    L"ANSI expand E (34.00 x 44.00 Inches)",
    L"ANSI E (34.00 x 44.00 Inches)",
    L"ANSI expand D (34.00 x 22.00 Inches)",
    L"ANSI expand D (22.00 x 34.00 Inches)",
    L"ANSI D (34.00 x 22.00 Inches)",
    L"ANSI D (22.00 x 34.00 Inches)",
    L"ANSI expand C (22.00 x 17.00 Inches)",
    L"ANSI expand C (17.00 x 22.00 Inches)",
    L"ANSI C (22.00 x 17.00 Inches)",
    L"ANSI C (17.00 x 22.00 Inches)",
    L"ANSI expand B (17.00 x 11.00 Inches)",
    L"ANSI expand B (11.00 x 17.00 Inches)",
    L"ANSI B (17.00 x 11.00 Inches)",
    L"ANSI B (11.00 x 17.00 Inches)",
    L"ANSI expand A (11.00 x 8.50 Inches)",
    L"ANSI expand A (8.50 x 11.00 Inches)",
    L"ANSI A (11.00 x 8.50 Inches)",
    L"ANSI A (8.50 x 11.00 Inches)",
};

/// Millimetres of a size in the name: inches are kept as single-precision
/// millimetres to six decimals.
double toMillimetres(double value, bool inches) {
  if (!inches) return value;
  // The detour through float changes the value on purpose of matching single precision: 8.5 inches
  // is 215.9, the nearest float is about 215.8999939, and the result is 215.899994. Code that
  // compares sizes with the exact product needs a tolerance.
  return std::round(double(float(value * 25.4)) * 1e6) / 1e6;
}

// Builds a full paper record from a display name. "ISO A4 (210.00 x 297.00 MM)" becomes canonical
// name "ISO_A4_(210.00_x_297.00_MM)", 210 by 297 millimetres, side margins of 5 and top and bottom
// margins of 17.
ZaDbPlotPaperInfo paperOf(const wchar_t* name) {
  ZaDbPlotPaperInfo info;
  info.localeName = ZaString(name);
  // Works on a copy, because the display name must keep its spaces.
  std::wstring canonical(name);
  for (wchar_t& c : canonical)
    if (c == L' ') c = L'_';
  info.canonicalName = ZaString(canonical.c_str());
  // Searches from the end, since the size is the last bracketed part of a name.
  const wchar_t* open = std::wcsrchr(name, L'(');
  // The zeros remain as the size if the name has no bracket or no number can be read.
  double w = 0.0, h = 0.0;
  if (open) std::swscanf(open, L"(%lf x %lf", &w, &h);
  // A name without the word "Inches" is taken to be in millimetres.
  const bool inches = std::wcsstr(name, L"Inches") != nullptr;
  info.width = toMillimetres(w, inches);
  info.height = toMillimetres(h, inches);
  // Millimetres also hold for names in inches, because both sizes were converted just above.
  info.units = ZaDbPlotSettings::kMillimeters;
  const bool bleed = std::wcsstr(name, L"full bleed") != nullptr;
  // The spaces on both sides make this match the separate word only.
  const bool expand = std::wcsstr(name, L" expand ") != nullptr;
  // Side margins depend on full bleed alone, so an "expand" paper keeps the same 5 as a plain one.
  info.leftMargin = info.rightMargin = bleed ? 0.0 : 5.0;
  // Full bleed is tested first and gives 0. Otherwise "ISO expand A4" gets 10 and "ISO A4" gets 17
  // at the top and bottom.
  info.topMargin = info.bottomMargin = bleed ? 0.0 : (expand ? 10.0 : 17.0);
  return info;
}

// Appends without clearing, so a second call on the same vector lists the papers twice. Each call
// parses the names afresh, and the records belong to the caller.
void appendAll(std::vector<ZaDbPlotPaperInfo>& papers) {
  for (const wchar_t* name : kNames) papers.push_back(paperOf(name));
}
}  // namespace zapsv_papers

// Both devices offer the same papers in the same order; a paper meant for one of them alone would
// need a table of its own.
void getPDFMediaList(std::vector<ZaDbPlotPaperInfo>& papers) { zapsv_papers::appendAll(papers); }
void getDWFMediaList(std::vector<ZaDbPlotPaperInfo>& papers) { zapsv_papers::appendAll(papers); }
