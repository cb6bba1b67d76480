// Number forms and the dimension text frame, as tables of worked cases:
// each row names its inputs and the exact text a dimension shows.
#include <gtest/gtest.h>

#include <string>

#include "annotation/recompute/ZaAlignedDimRecomputor.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "dwgio/testsupport/DxfTestSupport.h"

namespace zatest_ZaDimRecomputorFormatTest {
using Recomputor = ZaRxObjectImpl<ZaAlignedDimRecomputor>;

// Keeps one char per wide character, which is exact only for ASCII. The expected texts stay within
// that because plus-minus is written as the code %%p and stacks as backslash codes.
std::string narrow(const ZaString& s) {
  std::string out;
  for (const wchar_t* p = s.c_str(); *p; ++p) out += char(*p);
  return out;
}

// Rows are filled by position, so a field moved or inserted here silently shifts the values of
// every row below.
struct NumberRow {
  const char* name;
  double value;
  // The unit picks the form: 1 scientific, 2 decimal, 3 engineering, 4 architectural, 5
  // fractional. Precision counts decimals, but for fractions it is a power of two: at 4, 0.4
  // becomes 6.4 sixteenths, rounds to 6/16 and reduces to 3/8.
  short unit, precision;
  // Rounding step, with 0 for none. The value is divided by the step, rounded to a whole count and
  // multiplied back: 1.3 / 0.5 = 2.6 gives 3 steps, 1.50. Half counts go to the even one, so 0.25
  // (0.5 steps) gives 0.00 and 0.75 (1.5 steps) gives 1.00.
  double rnd;
  // For decimals, 4 drops the leading zero, 8 the trailing ones and 12 both. For feet and inches,
  // 0 drops a zero part, 1 keeps zero feet and zero inches, 2 keeps zero feet and 3 keeps zero
  // inches.
  short zin;
  wchar_t sep;
  // Form of a fraction: 0 stacks it with a slash, 1 stacks it diagonally with a #, 2 writes it in
  // line with the whole number.
  short frac;
  // Goes into the \H factor in front of a stacked fraction, so it shows only in rows that stack; a
  // whole result such as 2.0 has no stack and no factor.
  double height;
  const char* expected;
};

// Catches wrong rounding (ties, the 1e-10 nudge, signed zero), zero
// suppression, separators, fraction stacking and the feet-and-inches forms.
TEST(ZaDimRecomputorNumbers, FormsOfOneNumber) {
  // The double nearest to 1.005 lies slightly below it, so plain rounding to two places would give
  // 1.00; the small nudge beforehand gives 1.01. The sign is settled after rounding: -0.004
  // becomes 0.00, while -0.006 becomes -0.01.
  const NumberRow rows[] = {
      {"plain", 0.5, 2, 2, 0, 0, L'.', 0, 1, "0.50"},
      {"leading zero off", 0.5, 2, 2, 0, 4, L'.', 0, 1, ".50"},
      {"trailing zeros off", 0.5, 2, 2, 0, 8, L'.', 0, 1, "0.5"},
      {"zero, both off", 0, 2, 3, 0, 12, L'.', 0, 1, "0"},
      {"whole, trailing off", 2, 2, 2, 0, 8, L'.', 0, 1, "2"},
      {"negative keeps zero", -0.5, 2, 2, 0, 4, L'.', 0, 1, "-0.50"},
      {"nudge before half-up", 1.005, 2, 2, 0, 0, L'.', 0, 1, "1.01"},
      {"rounds to zero loses sign", -0.004, 2, 2, 0, 0, L'.', 0, 1, "0.00"},
      {"rounds away", -0.006, 2, 2, 0, 0, L'.', 0, 1, "-0.01"},
      {"tiny, both off", 0.0004, 2, 3, 0, 12, L'.', 0, 1, "0"},
      {"tie to even 0.25", 0.25, 2, 2, 0.5, 0, L'.', 0, 1, "0.00"},
      {"tie to even 0.75", 0.75, 2, 2, 0.5, 0, L'.', 0, 1, "1.00"},
      {"tie to even 1.25", 1.25, 2, 2, 0.5, 0, L'.', 0, 1, "1.00"},
      {"step 0.5 of 1.3", 1.3, 2, 2, 0.5, 0, L'.', 0, 1, "1.50"},
      {"comma", 12.5, 2, 2, 0, 0, L',', 0, 1, "12,50"},
      {"fraction stacked", 1.5, 5, 4, 0, 0, L'.', 0, 1, "1{\\H1.000000x;\\S1/2;}"},
      {"fraction diagonal", 0.375, 5, 4, 0, 0, L'.', 1, 0.7, "{\\H0.700000x;\\S3#8;}"},
      {"fraction whole", 2.0, 5, 4, 0, 0, L'.', 0, 1, "2"},
      {"fraction unstacked", 0.4, 5, 4, 0, 0, L'.', 2, 1, "3/8"},
      {"architectural zero", 0, 4, 4, 0, 0, L'.', 2, 1, "0\""},
      {"architectural feet", 24, 4, 4, 0, 0, L'.', 2, 1, "2'"},
      {"architectural feet, inches shown", 24, 4, 4, 0, 1, L'.', 2, 1, "2'-0\""},
      {"architectural feet, zin 3", 24, 4, 4, 0, 3, L'.', 2, 1, "2'-0\""},
      {"architectural mixed", 30.5, 4, 4, 0, 0, L'.', 2, 1, "2'-6 1/2\""},
      {"architectural half inch", 0.5, 4, 4, 0, 0, L'.', 2, 1, "1/2\""},
      {"architectural half inch, zin 1", 0.5, 4, 4, 0, 1, L'.', 2, 1, "0'-0 1/2\""},
      {"engineering", 30.5, 3, 2, 0, 0, L'.', 0, 1, "2'-6.50\""},
      {"engineering feet", 24, 3, 2, 0, 0, L'.', 0, 1, "2'"},
      {"engineering feet, inches shown", 24, 3, 2, 0, 1, L'.', 0, 1, "2'-0.00\""},
      {"engineering inches", 6.25, 3, 2, 0, 0, L'.', 0, 1, "6.25\""},
      {"engineering zero feet kept", 6.25, 3, 2, 0, 2, L'.', 0, 1, "0'-6.25\""},
      {"scientific", 150, 1, 2, 0, 0, L'.', 0, 1, "1.50E+02"},
      {"scientific small", 0.00123, 1, 3, 0, 0, L'.', 0, 1, "1.230E-03"},
      {"unknown unit", 1, 9, 2, 0, 0, L'.', 0, 1, ""},
  };
  Recomputor r;
  for (const NumberRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts non-empty so that the unknown unit row, which expects an empty text, fails if the
    // formatter returns without clearing its output.
    ZaString text(L"old");
    r.formatDimStr(text, row.value, row.unit, row.precision, row.rnd, row.zin, row.sep, row.frac, false, false,
                   row.height);
    EXPECT_EQ(narrow(text), row.expected);
  }
}

// Catches a negative fraction below one unit written without its sign.
TEST(ZaDimRecomputorNumbers, NegativeFractionsKeepTheirSign) {
  Recomputor r;
  ZaString text;
  // The whole part is 0 and is not written, so it cannot carry the minus; the sign has to go in
  // front of the fraction itself.
  r.formatDimStr(text, -0.5, 5, 4, 0, 0, L'.', 2, false, false, 1);
  EXPECT_EQ(narrow(text), "-1/2");
  r.formatDimStr(text, -1.5, 5, 4, 0, 0, L'.', 2, false, false, 1);
  EXPECT_EQ(narrow(text), "-1 1/2");
  // 30.5 inches is 2 x 12 + 6.5. The sign is written once, before the feet, and not repeated on
  // the inches.
  r.formatDimStr(text, -30.5, 4, 4, 0, 0, L'.', 2, false, false, 1);
  EXPECT_EQ(narrow(text), "-2'-6 1/2\"");
}

/// The style of the measurement table: DIMLUNIT 2, DIMDEC 2, DIMZIN 0,
/// point separator, DIMTOLJ 0, text height 2.5, DIMTFAC 1.
struct TextCase {
  const char* name;
  // A plain function pointer, so the lambdas in the tables cannot capture anything. It runs after
  // the measurement is set to 12.5, which lets a row replace that value as well as the style's.
  void (*setup)(ZaDimensionInfo& v, Recomputor& r);
  const char* expected;
};

// Builds a new style on each call, so what one row's setup changes cannot reach the next row. No
// database is needed: the variables are set directly on the style's implementation.
ZaSmartPtr<ZaDbDimStyleTableRecord> baseStyle() {
  ZaSmartPtr<ZaDbDimStyleTableRecord> style(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
  ZaDimensionInfo& v = style->dimStyleImpl()->m_vars;
  v.setDimlunit(2);
  v.setDimdec(2);
  v.setDimzin(0);
  v.setDimrnd(0);
  v.setDimdsep(L'.');
  v.setDimtolj(0);
  v.setDimalt(false);
  v.setDimtxt(2.5);
  v.setDimtfac(1.0);
  v.setDimscale(1.0);
  return style;
}

void tolerance(ZaDimensionInfo& v) {
  v.setDimtol(true);
  v.setDimtp(0.1);
  // Given as a positive size; the formatter adds the minus, giving -0.05.
  v.setDimtm(0.05);
  v.setDimtdec(2);
  v.setDimtfac(0.7);
}

// Alternate value in decimal form with two places: a measurement of 1 shows as 25.40 and one of
// 12.5 as 317.50.
void alternate(ZaDimensionInfo& v) {
  v.setDimalt(true);
  v.setDimaltf(25.4);
  v.setDimaltu(2);
  v.setDimaltd(2);
}

// Below one unit the value is multiplied by 100 and takes the suffix cm in place of the DIMPOST
// text: 0.5 gives 50cm, with the trailing zeros dropped by DIMZIN 8.
void subUnits(ZaDimensionInfo& v) {
  v.setDimmzs(L"cm");
  v.setDimmzf(100);
  v.setDimzin(8);
  v.setDimpost(L"<> m");
}

// Catches wrong tolerance and limit stacks, prefix and suffix handling,
// sub-units, alternate units and the text templates.
TEST(ZaDimRecomputorText, MeasurementTexts) {
  const TextCase rows[] = {
      {"plain", [](ZaDimensionInfo&, Recomputor&) {}, "12.50"},
      {"tolerance", [](ZaDimensionInfo& v, Recomputor&) { tolerance(v); }, "12.50{\\H1.750000;\\S+0.10^-0.05;}"},
      {"equal tolerance",
       [](ZaDimensionInfo& v, Recomputor&) {
         tolerance(v);
         // Once both deviations are equal the stack collapses into a single value behind %%p,
         // still at the reduced height.
         v.setDimtm(0.1);
       },
       "12.50{\\H1.750000;%%p0.10}"},
      {"tolerance full height",
       [](ZaDimensionInfo& v, Recomputor&) {
         tolerance(v);
         // At a factor of 1 the stack has the height of the main text, so the height code and the
         // braces around it are left out.
         v.setDimtfac(1);
       },
       "12.50\\S+0.10^-0.05;"},
      {"limits",
       [](ZaDimensionInfo& v, Recomputor&) {
         tolerance(v);
         // Limits replace the measurement instead of following it: 12.5 + 0.1 = 12.60 on top and
         // 12.5 - 0.05 = 12.45 below.
         v.setDimtol(false);
         v.setDimlim(true);
       },
       "{\\H1.750000;\\S12.60^12.45;}"},
      {"zero tolerance, imperial",
       [](ZaDimensionInfo& v, Recomputor&) {
         tolerance(v);
         // This row gives the recomputor no database to read units from, and the zero deviation is
         // expected with a plus.
         v.setDimtp(0);
         v.setDimtfac(1);
       },
       "12.50\\S+0.00^-0.05;"},
      {"post with placeholder", [](ZaDimensionInfo& v, Recomputor&) { v.setDimpost(L"<> mm"); }, "12.50 mm"},
      {"post without placeholder", [](ZaDimensionInfo& v, Recomputor&) { v.setDimpost(L"mm"); }, "12.50mm"},
      {"post and tolerance",
       [](ZaDimensionInfo& v, Recomputor&) {
         tolerance(v);
         // Without a placeholder the text is a suffix, and it is added to each deviation as well
         // as to the main value.
         v.setDimpost(L"mm");
       },
       "12.50mm{\\H1.750000;\\S+0.10mm^-0.05mm;}"},
      {"sub-units",
       [](ZaDimensionInfo& v, Recomputor& r) {
         subUnits(v);
         r.m_measurement = 0.5;
       },
       "50cm"},
      {"sub-units not below one",
       [](ZaDimensionInfo& v, Recomputor& r) {
         subUnits(v);
         r.m_measurement = 1.5;
       },
       "1.5 m"},
      {"sub-units need zero suppression",
       [](ZaDimensionInfo& v, Recomputor& r) {
         subUnits(v);
         // Must follow subUnits, which sets 8. With no zeros suppressed the sub-unit is not used,
         // even though 0.5 is below one.
         v.setDimzin(0);
         r.m_measurement = 0.5;
       },
       "0.50 m"},
      {"alternate",
       [](ZaDimensionInfo& v, Recomputor& r) {
         alternate(v);
         r.m_measurement = 1;
       },
       "1.00 [25.40]"},
      {"template", [](ZaDimensionInfo&, Recomputor& r) { r.m_dimensionText = L"<> TYP"; }, "12.50 TYP"},
      {"replacing text", [](ZaDimensionInfo&, Recomputor& r) { r.m_dimensionText = L"ABC"; }, "ABC"},
      {"replacing text, justified",
       [](ZaDimensionInfo& v, Recomputor& r) {
         r.m_dimensionText = L"ABC";
         // The alignment code is written ahead of the text even when that text replaces the
         // measurement entirely.
         v.setDimtolj(1);
       },
       "\\A1;ABC"},
      {"template with alternate slot",
       [](ZaDimensionInfo& v, Recomputor& r) {
         alternate(v);
         r.m_measurement = 1;
         // The [] slot receives the alternate value together with its leading space and brackets,
         // so B is followed by " [25.40]" and then C.
         r.m_dimensionText = L"A<>B[]C";
       },
       "A1.00B [25.40]C"},
      {"post with \\X, no alternate", [](ZaDimensionInfo& v, Recomputor&) { v.setDimpost(L"<>\\X"); }, "12.50"},
      {"post with \\X, alternate",
       [](ZaDimensionInfo& v, Recomputor&) {
         // The \X break is written only when an alternate value follows it; with none, as in the
         // row above, it is dropped from the text.
         v.setDimpost(L"<>\\X");
         alternate(v);
       },
       "12.50\\X [317.50]"},
  };
  for (const TextCase& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> style = baseStyle();
    Recomputor r;
    r.m_measurement = 12.5;
    row.setup(style->dimStyleImpl()->m_vars, r);
    ZaString text;
    r.formatMeasurement(text, style.get());
    EXPECT_EQ(narrow(text), row.expected);
  }
}

// The alternate value through each DIMALTU (1 at 25.4 per unit, DIMALTD
// 2, DIMFRAC 0): scientific, engineering, fractional stacked by DIMFRAC
// (5) or never (7), architectural never stacked (6), a code of no form
// (nothing between the brackets); DIMAPOST around the value; brackets two
// lines high (2.5 x 2.4 x 0.7) beside unequal tolerances, which the
// alternate value scales; stacks aligned on the separator for DIMTALN.
// Catches a wrong unit map, stacking taken from DIMFRAC where the map
// says not stacked, unscaled alternate tolerances and signs kept for
// aligned stacks.
TEST(ZaDimRecomputorText, AlternateFormsAndAlignedStacks) {
  const TextCase rows[] = {
      {"scientific",
       [](ZaDimensionInfo& v, Recomputor& r) {
         alternate(v);
         v.setDimaltu(1);
         r.m_measurement = 1;
       },
       "1.00 [2.54E+01]"},
      {"engineering",
       [](ZaDimensionInfo& v, Recomputor& r) {
         alternate(v);
         // 25.4 is 2 x 12 + 1.4, hence 2 feet and 1.40 inches.
         v.setDimaltu(3);
         r.m_measurement = 1;
       },
       "1.00 [2'-1.40\"]"},
      {"fractional, stacked by DIMFRAC",
       [](ZaDimensionInfo& v, Recomputor& r) {
         alternate(v);
         // With two places the fraction is counted in quarters: 25.4 x 4 = 101.6 rounds to 102,
         // which is 25 2/4 and reduces to 25 1/2.
         v.setDimaltu(5);
         v.setDimfrac(0);
         r.m_measurement = 1;
       },
       "1.00 [25{\\H1.000000x;\\S1/2;}]"},
      {"fractional, not stacked",
       [](ZaDimensionInfo& v, Recomputor& r) {
         alternate(v);
         v.setDimaltu(7);
         v.setDimfrac(0);
         r.m_measurement = 1;
       },
       "1.00 [25 1/2]"},
      {"architectural, not stacked",
       [](ZaDimensionInfo& v, Recomputor& r) {
         alternate(v);
         v.setDimaltu(6);
         v.setDimfrac(0);
         r.m_measurement = 1;
       },
       "1.00 [2'-1 1/2\"]"},
      {"no form",
       [](ZaDimensionInfo& v, Recomputor& r) {
         alternate(v);
         v.setDimaltu(9);
         r.m_measurement = 1;
       },
       "1.00 []"},
      {"alternate post",
       [](ZaDimensionInfo& v, Recomputor& r) {
         alternate(v);
         // The [] here marks where the value goes, so the suffix ends up inside the brackets of
         // the finished text.
         v.setDimapost(L"[] mm");
         r.m_measurement = 1;
       },
       "1.00 [25.40 mm]"},
      {"tall brackets",
       [](ZaDimensionInfo& v, Recomputor&) {
         tolerance(v);
         alternate(v);
         // The alternate deviations have their own precision, separate from the DIMTDEC set by
         // tolerance: 0.1 x 25.4 = 2.54 and 0.05 x 25.4 = 1.27 need two places.
         v.setDimalttd(2);
         v.setDimalttz(0);
       },
       "12.50{\\H1.750000;\\S+0.10^-0.05;} {\\o\\l\\H4.200000;[}317.50{\\H1.750000;\\S+2.54^-1.27;}"
       "{\\o\\l\\H4.200000;]}"},
      {"aligned tolerance",
       [](ZaDimensionInfo& v, Recomputor& r) {
         tolerance(v);
         // Set on the recomputor, not on the style. In the stack code ~ and the separator then
         // take the place of the ^ between the two values.
         r.m_dimtaln = true;
       },
       "12.50{\\H1.750000;\\S+0.10~.-0.05;}"},
      {"aligned limits",
       [](ZaDimensionInfo& v, Recomputor& r) {
         tolerance(v);
         v.setDimtol(false);
         v.setDimlim(true);
         r.m_dimtaln = true;
       },
       "{\\H1.750000;\\S12.60~.12.45;}"},
  };
  for (const TextCase& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbDimStyleTableRecord> style = baseStyle();
    Recomputor r;
    r.m_measurement = 12.5;
    row.setup(style->dimStyleImpl()->m_vars, r);
    ZaString text;
    r.formatMeasurement(text, style.get());
    EXPECT_EQ(narrow(text), row.expected);
  }
}
// A zero tolerance stands without a sign in a metric drawing and with a
// plus in an imperial one. Catches the sign rule read from the wrong
// setting, or a plus written whatever the drawing's units.
TEST(ZaDimRecomputorText, ZeroToleranceSignFollowsTheDrawingsUnits) {
  DxfRuntime rt;
  // The metric text has a space where the imperial one has the plus.
  const std::pair<ZaDb::MeasurementValue, const char*> rows[] = {{ZaDb::kMetric, "12.50\\S 0.00^-0.05;"},
                                                                  {ZaDb::kEnglish, "12.50\\S+0.00^-0.05;"}};
  for (const auto& [units, expected] : rows) {
    SCOPED_TRACE(expected);
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    db->initialize(units);
    ZaSmartPtr<ZaDbDimStyleTableRecord> style = baseStyle();
    tolerance(style->dimStyleImpl()->m_vars);
    // Must come after tolerance, which sets 0.1 and a factor of 0.7; the factor of 1 on the next
    // line keeps the height code out of the expected text.
    style->dimStyleImpl()->m_vars.setDimtp(0);
    style->dimStyleImpl()->m_vars.setDimtfac(1);
    Recomputor r;
    // A raw pointer taken from the smart pointer above. The database is declared before the
    // recomputor, so it is still there when the recomputor is destroyed.
    r.m_database = db.get();
    r.m_measurement = 12.5;
    ZaString text;
    r.formatMeasurement(text, style.get());
    EXPECT_EQ(narrow(text), expected);
  }
}
}  // namespace zatest_ZaDimRecomputorFormatTest
