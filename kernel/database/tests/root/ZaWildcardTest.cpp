#include "database/root/ZaWildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace zatest_ZaWildcardTest {

struct MatchCase {
  const wchar_t* pattern;
  const wchar_t* text;
  bool matches;
};

std::wstring ws(const ZaString& s) { return s.c_str(); }

// Catches wrong answers of the pattern language, case-sensitive.
TEST(ZaWildcard, WholeTextMatchTable) {
  const MatchCase cases[] = {
      {L"*", L"", true},          {L"", L"", true},            {L"", L"a", false},
      {L"~", L"abc", true},       {L"~", L"", false},          {L"*.DWG", L"plan.dwg", false},
      {L"*.shx", L"romans.shx", true}, {L"*.shx", L"romans-shx", true},
      {L"*`.shx", L"romans-shx", false}, {L"*`.shx", L"romans.shx", true},
      {L"A*B", L"AB", true},      {L"A*B", L"AxxB", true},     {L"A*B", L"AxxBx", false},
      {L"*#", L"ab1c", false},    {L"*#", L"ab1c7", true},
      {L"a  b", L"a  b", true},   {L"a  b", L"a   b", true},   {L"a  b", L"a b", false},
      {L"#", L"7", true},         {L"#", L"\uFF17", false},    {L"@", L"q", true},
      {L"@", L"1", false},        {L".", L"-", true},          {L".", L" ", true},
      {L".", L"x", false},        {L"@", L"\u4E00", false},    {L".", L"\u4E00", true},
      {L"[a-c]x", L"bx", true},   {L"[~a-c]x", L"dx", true},   {L"[~a-c]x", L"bx", false},
      {L"[~~a]", L"b", true},     {L"[~~a]", L"a", false},     {L"[-a]", L"-", true},
      {L"[a-]", L"-", true},      {L"[z-a]", L"z", true},      {L"[z-a]", L"m", false},
      {L"[z-a]", L"a", false},    {L"[]]", L"]", true},        {L"[]]x", L"]x", true},
      {L"[ab", L"a", true},       {L"[ab", L"c", false},       {L"[`]", L"`", true},
      {L"a,b", L"a", true},       {L"a,b", L"b", true},        {L"a,b", L"c", false},
      {L"a`,b", L"a,b", true},    {L"a`,b", L"a", false},      {L"[a,b]", L"a", true},
      {L"[a,b]", L"b]", true},    {L"[a,b]", L"b", false},     {L"[a,b]", L",", false},
      {L"~a,b", L"a", false},     {L"~a,b", L"b", true},       {L"~a,b", L"zz", true},
      {L",a", L"", true},         {L"a,", L"", true},          {L"a**b", L"axyb", true},
      {L"a**b", L"axy", false},   {L"`**", L"*abc", true},     {L"`**", L"abc", false},
      {L"a`", L"a", false},       {L"a`", L"a`", false},       {L"*?", L"", false},
      {L"?*?", L"ab", true},      {L"*a*b", L"xaxxb", true},   {L"*a*b", L"xbxxa", false},
      {L"* *", L"a b", true},     {L"a~b", L"a~b", true},      {L"*[0-9]", L"ab5", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zautWcMatch(c.text, c.pattern), c.matches)
        << "pattern '" << std::wstring(c.pattern).size() << "' case index "
        << (&c - cases);
}

// Catches case folding missing in no-case mode or leaking into case-sensitive mode.
TEST(ZaWildcard, NoCase) {
  EXPECT_TRUE(zautWcMatchNoCase(L"plan.dwg", L"*.DWG"));
  EXPECT_TRUE(zautWcMatchNoCase(L"PLAN.DWG", L"plan*"));
  EXPECT_TRUE(zautWcMatchNoCase(L"B", L"[a-c]"));
  EXPECT_TRUE(zautWcMatchNoCase(L"LAYER1", L"layer#,x"));
  EXPECT_FALSE(zautWcMatch(L"PLAN.DWG", L"plan*"));
}

// Catches wrong remainders and prefix mode leaking past a star.
TEST(ZaWildcard, PrefixModeWithRemainder) {
  ZaString rest(L"untouched");
  EXPECT_TRUE(zautWcMatch(L"abcd", ZaString(L"ab"), &rest));
  EXPECT_EQ(ws(rest), L"cd");
  EXPECT_TRUE(zautWcMatch(L"abcd", ZaString(L"a*"), &rest));
  EXPECT_EQ(ws(rest), L"");
  EXPECT_FALSE(zautWcMatch(L"abcd", ZaString(L"a*b"), nullptr));
  EXPECT_TRUE(zautWcMatch(L"abcd", ZaString(L"a?"), &rest));
  EXPECT_EQ(ws(rest), L"cd");
}

// Catches exponential backtracking: a naive matcher needs minutes here.
TEST(ZaWildcard, PathologicalPatternsFinish) {
  const std::wstring as(20000, L'a');
  EXPECT_FALSE(zautWcMatch(as.c_str(), L"*a*a*a*a*b"));
  EXPECT_TRUE(zautWcMatch((as + L"b").c_str(), L"*a*a*a*a*b"));
  std::wstring manyStars;
  for (int i = 0; i < 40; ++i) manyStars += L"*a?";
  manyStars += L"*b";
  EXPECT_FALSE(zautWcMatch(as.c_str(), manyStars.c_str()));
  EXPECT_FALSE(zautWcMatchNoCase(std::wstring(5000, L' ').c_str(), L"* * * * * *x"));
}

// Catches replacement mistakes: alignment on the matched pattern and literal copies.
TEST(ZaWildcard, Replace) {
  struct Case {
    const wchar_t* name;
    const wchar_t* matched;
    const wchar_t* target;
    const wchar_t* result;
  };
  const Case cases[] = {
      {L"A123", L"A*", L"B*", L"B123"},
      {L"LAYER-01", L"LAYER-##", L"NEW-##", L"NEW-01"},
      {L"AxByz", L"A?B*", L"C?D*", L"CxDz"},
      {L"whatever", L"w*", L"PLAIN", L"PLAIN"},
      {L"ab", L"a??????", L"x??????", L"xb"},
      {L"ab", L"ab", L"x`?*", L"x?ab"},
      {L"ab", L"*", L"[*]", L"[ab]"},
      {L"ab", L"abcdefgh*", L"q*", L"q"},
  };
  for (const auto& c : cases) {
    ZaString result;
    EXPECT_TRUE(zautWcReplace(c.name, c.matched, c.target, result));
    EXPECT_EQ(ws(result), c.result) << ws(c.target);
  }
  ZaString kept(L"kept");
  EXPECT_FALSE(zautWcReplace(L"a", L"a", L"x,y", kept));
  EXPECT_EQ(ws(kept), L"kept");
  ZaString appended(L"pre-");
  EXPECT_TRUE(zautWcReplace(L"A1", L"A?", L"B?", appended));
  EXPECT_EQ(ws(appended), L"pre-B1");
}

}  // namespace zatest_ZaWildcardTest
