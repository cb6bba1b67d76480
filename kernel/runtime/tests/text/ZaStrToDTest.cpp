#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "runtime/text/ZaDToStr.h"
#include "runtime/text/ZaStrToD.h"

namespace zatest_ZaStrToDTest {

std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

std::wstring wide(const std::string& s) {
  std::wstring w;
  for (unsigned char c : s) w += static_cast<wchar_t>(c);
  return w;
}

// The exact midpoint between 0 and the smallest subnormal, 2^-1075, all 752
// significant digits (python3: decimal.Decimal(2) ** -1075).
const std::string kHalfSubnormalDigits =
    "2470328229206232720882843964341106861825299013071623822127928412503377536351"
    "0437593264991818081799618989828234772285886546332835517796989819938739800539"
    "0939063150356595155702263922908583924491051844359318028499365361525003193704"
    "5767824921936562366986365848075700158576926990370631192827955855133292783433"
    "8409351978015531246597263579574622766465272827220056374006485499977096599470"
    "4540208281662262378573934507363390079677619305775067401763246736009689513405"
    "3553745851666113422376667860416215968046191446729184030053005753084904876539"
    "1711386591646239524912623653881879636239373280423891018672348497668235089863"
    "3885879256283027559956575244555072551893136908362547791869486679949683240497"
    "05821028513185451396213837722826145437693412532098591327667236328125";

std::string halfSubnormalThen(const std::string& tail) {
  return "0." + std::string(323, '0') + kHalfSubnormalDigits + tail;
}

struct Parse {
  std::string text;
  double value;
  int end;
};

// Parses with the narrow and the wide form and checks value bits and end.
void expectParse(const Parse& p) {
  SCOPED_TRACE("text \"" + p.text.substr(0, 40) + "\"");
  const char* end = nullptr;
  EXPECT_EQ(bitsOf(zaStrToD(p.text.c_str(), &end)), bitsOf(p.value));
  EXPECT_EQ(end - p.text.c_str(), p.end);
  std::wstring w = wide(p.text);
  const wchar_t* wend = nullptr;
  EXPECT_EQ(bitsOf(zaStrToD(w.c_str(), &wend)), bitsOf(p.value));
  EXPECT_EQ(wend - w.c_str(), p.end);
}

// Catches accepted syntax drifting: white space, signs, points, dangling
// exponent letters, words and hexadecimal forms, locale commas, and wrong end
// positions for any of them.
TEST(ZaStrToD, SyntaxAndEndPositions) {
  const double inf = HUGE_VAL;
  const Parse cases[] = {
      {"  -12.5e1x", -125.0, 9},  {"1e", 1.0, 1},          {"1e+", 1.0, 1},
      {"1E-x", 1.0, 1},           {"-0", -0.0, 2},         {"-", 0.0, 0},
      {"- 1", 0.0, 0},            {"", 0.0, 0},            {"   ", 0.0, 0},
      {"\t\n\v\f\r 7", 7.0, 7},   {"0.1", 0.1, 3},         {"1e400", inf, 5},
      {"-1e400", -inf, 6},        {"1e-400", 0.0, 6},      {"-1e-400", -0.0, 7},
      {"1e99999999999", inf, 13}, {"-1e-99999999999", -0.0, 15},
      {"inf", 0.0, 0},            {"nan", 0.0, 0},         {"-infinity", 0.0, 0},
      {"0x1A", 0.0, 1},           {"00012", 12.0, 5},      {"000", 0.0, 3},
      {".", 0.0, 0},              {".e5", 0.0, 0},         {"-.e5", 0.0, 0},
      {"e5", 0.0, 0},             {"5.", 5.0, 2},          {".5", 0.5, 2},
      {"-0.000e", -0.0, 6},       {"0e5", 0.0, 3},         {"1,5", 1.0, 1},
      {"+.5e-1", 0.05, 6},        {"1e000000000000000000001", 10.0, 23},
      {"1e0000000019999", inf, 15},
  };
  for (const Parse& p : cases) expectParse(p);
}

// Catches a full-width digit being read as a digit by the wide form.
TEST(ZaStrToD, WideFormReadsOnlyAsciiDigits) {
  const wchar_t* end = nullptr;
  EXPECT_EQ(zaStrToD(L"\xFF11", &end), 0.0);
  EXPECT_STREQ(end, L"\xFF11");
  EXPECT_EQ(zaStrToD(L"1\xFF12", &end), 1.0);
  EXPECT_STREQ(end, L"\xFF12");
  EXPECT_EQ(zaStrToD(ZaString(L" 2.5e2")), 250.0);
}

// Catches rounding that is not correct at the hard boundaries: the largest
// subnormal, a tie in the 54th bit, 1e23, and subnormals down to the exact
// midpoint below the smallest one, also when the deciding digit lies beyond
// 800 digits. Bit patterns from python3's float().
TEST(ZaStrToD, HardCasesRoundCorrectly) {
  const Parse cases[] = {
      {"2.2250738585072011e-308", std::bit_cast<double>(0x000FFFFFFFFFFFFFull), 23},
      {"9007199254740993", 9007199254740992.0, 16},
      {"9007199254740993." + std::string(900, '0') + "1", 9007199254740994.0, 918},
      {"1e23", std::bit_cast<double>(0x44B52D02C7E14AF6ull), 4},
      {"4.9406564584124654e-324", std::bit_cast<double>(1ull), 23},
      {"2.4703282292062328e-324", std::bit_cast<double>(1ull), 23},
      {"2.4703282292062327e-324", 0.0, 23},
      {halfSubnormalThen(""), 0.0, 1077},
      {halfSubnormalThen("1"), std::bit_cast<double>(1ull), 1078},
      {halfSubnormalThen(std::string(100, '0')), 0.0, 1177},
      {halfSubnormalThen(std::string(100, '0').append("1")), std::bit_cast<double>(1ull), 1178},
      {"0." + std::string(1000, '0') + "1e1001", 1.0, 1008},
      {"1" + std::string(400, '0'), HUGE_VAL, 401},
  };
  for (const Parse& p : cases) expectParse(p);
}

// Catches the platform error variable being set on overflow or underflow.
TEST(ZaStrToD, LeavesErrnoAlone) {
  errno = 0;
  zaStrToD("1e400");
  zaStrToD("1e-400");
  zaStrToD("4e-320");
  EXPECT_EQ(errno, 0);
}

// Catches any double that does not survive writing and reading back: one
// million random bit patterns (fixed seed), every finite one compared bit for
// bit after 'g' with 17 digits.
TEST(ZaStrToD, ReadsBackEveryWrittenDouble) {
  std::mt19937_64 random(20240611);
  char text[64];
  int failures = 0;
  for (int i = 0; i < 1000000 && failures < 10; ++i) {
    double v = std::bit_cast<double>(random());
    if (!std::isfinite(v)) continue;
    zaDToStr(text, v, 'g', 17, 0);
    if (bitsOf(zaStrToD(text)) != bitsOf(v)) {
      ++failures;
      ADD_FAILURE() << text;
    }
  }
}

// Catches a decimal comma or other locale effect in writing or reading under a
// German or French numeric locale; skipped when none is installed.
TEST(ZaStrToD, SameResultsUnderCommaLocale) {
  std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* found = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "fr_FR"})
    if ((found = std::setlocale(LC_ALL, name))) break;
  if (!found) GTEST_SKIP() << "no German or French locale installed";
  char text[64];
  EXPECT_STREQ(zaDToStr(text, 1234.5678, 'f', 2, 0), "1234.57");
  EXPECT_STREQ(zaDToStr(text, 1234.5678, 'g', 6, 0), "1234.57");
  EXPECT_STREQ(zaDToStr(text, -0.015625, 'e', 3, 0), "-1.562e-002");
  EXPECT_EQ(zaStrToD("1234.5678"), 1234.5678);
  EXPECT_EQ(zaStrToD(L"-1.5e-3"), -0.0015);
  const char* end = nullptr;
  EXPECT_EQ(zaStrToD("3,25", &end), 3.0);
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace zatest_ZaStrToDTest
