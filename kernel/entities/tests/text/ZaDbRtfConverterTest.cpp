// RTF to MText: the codes each RTF input gives, the result codes of broken
// documents, and the output kept on failure.
#include <gtest/gtest.h>

#include <string>

#include "entities/text/ZaDbRtfConverter.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_ZaDbRtfConverterTest {
const wchar_t* const kHead = L"{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\\f0\\fs24 ";
const std::wstring kFont = L"\\fArial|b0|i0|c0|p32;";

std::wstring convert(const std::wstring& rtf, int expectResult = 0, unsigned base = 2) {
  ZaString out;
  EXPECT_EQ(zaDbConvertRtfToMText(out, rtf.c_str(), base), expectResult);
  return out.c_str();
}

// Each row: the body after the Arial head (or a whole document), and the
// MText it must give; pending codes go out in a fixed order (spacing,
// indents, font, underline, strike, colour, height). Catches codes written too
// early, twice or not at all, wrong relative heights, lost escapes, text of
// skipped destinations leaking out, and wrong code-page decoding.
TEST(ZaDbRtfConverter, CodesForRtfInputs) {
  struct Row {
    const wchar_t* rtf;
    std::wstring mtext;
  } rows[] = {
      {L"Hello\\par World}", L"{" + kFont + L"Hello\\PWorld}"},
      {L"{\\rtf1 }", L"{}"},
      {L"\\b Hello\\b0}", L"{\\fArial|b1|i0|c0|p32;Hello}"},
      {L"\\b Hello\\b0 World}", L"{\\fArial|b1|i0|c0|p32;Hello\\fArial|b0|i0|c0|p32;World}"},
      {L"\\i it}", L"{\\fArial|b0|i1|c0|p32;it}"},
      {L"\\ul text\\ulnone}", L"{" + kFont + L"\\Ltext}"},
      {L"\\ul text\\ulnone more}", L"{" + kFont + L"\\Ltext\\lmore}"},
      {L"\\strike s\\strike0 t}", L"{" + kFont + L"\\Ks\\kt}"},
      {L"\\fs36 a\\fs24 b}", L"{" + kFont + L"\\H1.50000x;a\\H0.66667x;b}"},
      {L"a\\plain b}", L"{" + kFont + L"a\\H0.50000x;b}"},
      {L"\\'e9\\u233?}", L"{" + kFont + L"\u00e9\u00e9}"},
      {L"\\u-3913?x}", L"{" + kFont + L"\uf0b7x}"},
      {L"{\\*\\unknownword text}{\\unknownword shown}}", L"{" + kFont + L"shown}"},
      {L"{\\xe index}{\\header page}x}", L"{" + kFont + L"x}"},
      {L"\\\\ \\{ \\}}", L"{" + kFont + L"\\\\ \\{ \\}}"},
      {L"\\pard\\li720\\fi-360 text}", L"{\\pi-1.50000,l3.00000;" + kFont + L"text}"},
      {L"\\pard\\li720\\fi-360 text\\qc more}", L"{\\pi-1.50000,l3.00000;" + kFont + L"text\\pqc;more}"},
      {L"\\sb240\\sa120 text}", L"{\\pxb1.00000,a0.50000;" + kFont + L"text}"},
      {L"\\sl360\\slmult1 text}", L"{\\pxsm1.50000;" + kFont + L"text}"},
      {L"{\\listtext 1.\\tab}item}", L"{" + kFont + L"{1.\t}item}"},
      {L"a\r\nb\nc\\par d}", L"{" + kFont + L"abc\\Pd}"},
      {L"\\ldblquote q\\rdblquote\\tab x}", L"{" + kFont + L"\u201cq\u201d\tx}"},
      {L"\\u8364?\\u20320?}", L"{" + kFont + L"\u20ac\u4f60}"},
      {L"{\\b nested {\\i deeper} back} plain}",
       L"{\\fArial|b1|i0|c0|p32;nested \\fArial|b1|i1|c0|p32;deeper\\fArial|b1|i0|c0|p32; back" + kFont + L" plain}"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    const std::wstring rtf = std::wstring(row.rtf).rfind(L"{\\rtf", 0) == 0 ? std::wstring(row.rtf) : kHead + std::wstring(row.rtf);
    EXPECT_EQ(convert(rtf), row.mtext);
  }
}

// Colours: a palette colour by its index, any other by its RGB number, black
// as by layer (written only when another colour was in force); an index
// outside the table fails without touching the output.
TEST(ZaDbRtfConverter, Colours) {
  const std::wstring head = std::wstring(kHead, std::wcslen(kHead) - 1) +
                            L"{\\colortbl;\\red255\\green0\\blue0;\\red1\\green2\\blue3;}";
  EXPECT_EQ(convert(head + L"\\cf1 r\\cf2 o\\cf0 b}"), L"{" + kFont + L"\\C1;r\\c197121;o\\C256;b}");
  EXPECT_EQ(convert(head + L"\\cf0 b}"), L"{" + kFont + L"b}");
  ZaString out(L"kept");
  EXPECT_EQ(zaDbConvertRtfToMText(out, (head + L"a\\cf9 b}").c_str(), 2), eInvalidIndex);
  EXPECT_EQ(out, ZaString(L"kept"));
}

// Height base 4 halves every size; a size of 0 writes no code (it would make
// every later factor infinite).
TEST(ZaDbRtfConverter, HeightBase) {
  EXPECT_EQ(convert(L"{\\rtf1\\fs48 a\\fs96 b}", 0, 4), L"{a\\H2.00000x;b}");
  EXPECT_EQ(convert(L"{\\rtf1\\fs0 a\\fs48 b}", 0, 2), L"{a\\H2.00000x;b}");
}

// Broken documents give their code and keep what was written up to there.
TEST(ZaDbRtfConverter, BrokenDocuments) {
  struct Row {
    const wchar_t* rtf;
    int result;
    const wchar_t* mtext;
  } rows[] = {
      {L"{\\rtf1 a", eOutOfRange, L"{a}"},
      {L"{\\rtf1 a}}b", eOutOfRange, L"{ab}"},
      {L"{\\rtf1 a\\", eEndOfFile, L"{"},
      {L"{\\rtf1 a\\fi-", eEndOfFile, L"{"},
      {L"{\\rtf1 a\\'4x}", eInvalidIndex, L"{"},
      {L"{\\rtf1 a\\'zz}", eInvalidIndex, L"{"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tableRow(rows, row));
    EXPECT_EQ(convert(row.rtf, row.result), row.mtext);
  }
}

// Hostile keywords: a control word of thousands of letters, parameters past
// the int range, binary data, a zero character, a deep nest, and stray
// surrogates (which once swallowed the backslash after them, letting RTF
// text through as MText codes, or a terminating zero).
TEST(ZaDbRtfConverter, HostileKeywords) {
  EXPECT_EQ(convert(L"{\\rtf1 a\xDEDE\\fs36 b\xD801}"), L"{a\xDEDE\\H1.50000x;b\xD801}");
  EXPECT_EQ(convert(L"{\\rtf1 \xD83D\xDE00}"), L"{\xD83D\xDE00}");
  EXPECT_EQ(convert(L"{\\rtf1 \\" + std::wstring(5000, L'x') + L"99999999999999999999 a}"), L"{a}");
  EXPECT_EQ(convert(L"{\\rtf1 a\\bin3 \\}{b}"), L"{ab}");
  EXPECT_EQ(convert(L"{\\rtf1 a\\u0 \\'00b}"), L"{ab}");
  EXPECT_EQ(convert(L"{\\rtf1 " + std::wstring(20000, L'{') + L"x" + std::wstring(20000, L'}') + L"}"), L"{x}");
}
}  // namespace zatest_ZaDbRtfConverterTest
