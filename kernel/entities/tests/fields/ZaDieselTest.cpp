// DIESEL: the functions as one table of expressions and results, the
// failure texts, quotes, the output bound and nesting limits.
#include <gtest/gtest.h>

#include <string>

#include "entities/fields/ZaDiesel.h"

namespace zatest_ZaDieselTest {

// Evaluates expressions against a service with fixed answers and compares both the text and the
// return code. eval() makes a new service and a 256-character buffer for each call, so no
// expression can influence the next. Code 0 means success, a positive code a call that failed, and
// -1 a quote left open. The tables hold one expression per row; the last two tests build inputs
// too long or too deep to write out.
class FakeService : public ZaDieselService {
 public:
  bool getSystemVariable(const ZaString& name, ZaString& value) override {
    if (name != L"LUPREC") return false;
    value = L"4";
    return true;
  }
  // Any pointer may be null when the caller does not need that setting. The precision here is 2
  // while the variable LUPREC reads 4, which shows where a result came from: $(rtos,2.5) gives
  // 2.50, and $(getvar,LUPREC) gives 4.
  void getUnits(int* aunits, int* auprec, int* lunits, int* luprec, int* dimzin, int* unitmode) override {
    if (aunits) *aunits = 0;
    if (auprec) *auprec = 0;
    if (lunits) *lunits = 2;
    if (luprec) *luprec = 2;
    if (dimzin) *dimzin = 0;
    if (unitmode) *unitmode = 0;
  }
  bool getEnvironmentVariable(const ZaString& name, ZaString& value) override {
    if (name != L"HOME") return false;
    value = L"/home/u";
    return true;
  }
  bool getDrawingProperty(const ZaString& name, ZaString& value) override {
    if (name != L"TITLE") return false;
    value = L"Plan";
    return true;
  }
};

struct Result {
  std::wstring text;
  int code;
};

Result eval(const std::wstring& in) {
  FakeService service;
  // Left uninitialised, so the evaluator has to end the text itself on every path, failures
  // included.
  wchar_t out[256];
  const int code = ZaDieselEvaluate(in.c_str(), out, &service);
  return {out, code};
}

std::string narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

TEST(ZaDiesel, FunctionTable) {
  // Some rows fix rules that are easy to break. $(index) and $(nth) count from 0, $(substr) from
  // 1. "=" allows a small tolerance but "<" does not, so both hold for 1 and 1.00000000001. $(-,5)
  // is 5, not -5. A function name may itself be computed: $(upper,st) followed by rlen calls
  // strlen. In $(edtime) the fraction counts from midnight: .75 of 24 hours is 18:00, shown as
  // 6:00 PM.
  struct Row {
    const wchar_t* in;
    const wchar_t* out;
  } rows[] = {
      {L"$(+,1,2)", L"3"},
      {L"$(/,1,3)", L"0.333333333333"},
      {L"$(-,5)", L"5"},
      {L"$(*)", L"1"},
      {L"$(+,2.50,0.5)", L"3"},
      {L"$(+,1.25,1)", L"2.25"},
      {L"$(=,1,1.00000000001)", L"1"},
      {L"$(<,1,1.00000000001)", L"1"},
      {L"$(!=,1,2)", L"1"},
      {L"$(>=,2,2)", L"1"},
      {L"$(and)", L"1"},
      {L"$(or)", L"0"},
      {L"$(xor)", L"0"},
      {L"$(AND,12,10)", L"8"},
      {L"$(and,true,3)", L"1"},
      {L"$(or,0x10,1)", L"17"},
      {L"$(if,0,yes)", L""},
      {L"$(if,true,yes,no)", L"yes"},
      {L"$(index,1,\"a,b,c\")", L"b"},
      {L"$(index,5,\"a,b,c\")", L""},
      {L"$(nth,1,a,b,c)", L"b"},
      {L"$(substr,abcdef,2,3)", L"bcd"},
      {L"$(substr,abcdef,0)", L""},
      {L"$(substr,abcdef,3)", L"cdef"},
      {L"$(strfill,ab,3)", L"ababab"},
      {L"$(strlen,\"a,b\")", L"3"},
      {L"\"a\"\"b\"", L"a\"b"},
      {L"$(upper,abc)", L"ABC"},
      {L"$(UpPeR,abc)", L"ABC"},
      {L"$(eq,a,a)$(eq,a,A)", L"10"},
      {L"$(fix,-2.7)", L"-2"},
      {L"$(fix,1e20)", L"-2147483648"},
      {L"$(eval,\"$(+,1,1)\")", L"2"},
      {L"x$(+,1,$(*,2,3))y", L"x7y"},
      {L"$($(upper,st)rlen,abc)", L"3"},
      {L"$(getvar,LUPREC)", L"4"},
      {L"$(getenv,HOME)", L"/home/u"},
      {L"$(getenv,NOPE)", L""},
      {L"$(getprop,TITLE)", L"Plan"},
      {L"$(rtos,2.5)", L"2.50"},
      {L"$(rtos,2.5,2,3)", L"2.500"},
      {L"$(edtime,2458983.5,DD/MO/YYYY)", L"13/05/2020"},
      {L"$(edtime,2458983.75,H:MM AM/PM)", L"6:00 PM"},
      {L"$(edtime,2458983.75,ddd mon d)", L"Wed May 13"},
      {L"\"$(+,1,1)\" quoted", L"$(+,1,1) quoted"},
  };
  for (const Row& r : rows) {
    const Result got = eval(r.in);
    EXPECT_EQ(narrow(got.text), narrow(r.out)) << narrow(r.in);
    EXPECT_EQ(got.code, 0) << narrow(r.in);
  }
}

TEST(ZaDiesel, FailuresStopWithTheirTexts) {
  struct Row {
    const wchar_t* in;
    const wchar_t* out;
  } rows[] = {
      {L"$(nope,1)after", L" $(NOPE)?? "},
      {L"$(+,1", L"$?"},
      {L"$(index,1,a,b,c)", L" $(INDEX,?" L"?) "},
      {L"$(nth,3,a,b,c)", L" $(NTH,?" L"?) "},
      {L"$(if,x,a)", L" $(IF,?" L"?) "},
      {L"$(+,1,2,3,4,5,6,7,8,9,10)", L"$?"},
      {L"$(getvar,NOVAR)", L" $(GETVAR,?" L"?) "},
      {L"$(getprop,NOPE)", L" $(GETPROP,?" L"?) "},
  };
  for (const Row& r : rows) {
    const Result got = eval(r.in);
    EXPECT_EQ(narrow(got.text), narrow(r.out)) << narrow(r.in);
    EXPECT_GT(got.code, 0) << narrow(r.in);
  }
  EXPECT_EQ(eval(L"\"open").code, -1);
}

TEST(ZaDiesel, OutputIsBounded) {
  const Result literal = eval(std::wstring(300, L'x'));
  EXPECT_EQ(literal.code, 0);
  // Plain text is cut at 237 characters and the 6-character marker added, 243 in all, and the code
  // stays 0.
  EXPECT_EQ(literal.text, std::wstring(237, L'x') + L" $(++)");
  // 10 characters times 30 is 300, too many for the result. Nothing of the fill is kept, the call
  // counts as failed, and "tail" is never reached.
  const Result fill = eval(L"$(strfill,abcdefghij,30)tail");
  EXPECT_EQ(fill.text, L" $(++)");
  EXPECT_GT(fill.code, 0);
  // A call longer than its buffer.
  EXPECT_EQ(eval(L"$(strlen," + std::wstring(300, L'a') + L")").text, L"$?");
}

TEST(ZaDiesel, NestingIsBounded) {
  // EVAL of EVAL ... deeper than 32 fails; plain nesting is bounded by the
  // call buffer.
  std::wstring nested = L"1";
  // Each pass adds one EVAL level, so 40 passes go beyond the 32 allowed.
  for (int i = 0; i < 40; ++i) nested = L"$(eval," + nested + L")";
  const Result deep = eval(nested);
  EXPECT_NE(deep.code, 0);
  std::wstring parens;
  for (int i = 0; i < 200; ++i) parens += L"$(+,1,";
  // 200 openings of 6 characters, the 1 and 200 closings make 1401 characters. The outermost call
  // alone overflows the buffer, hence the same "$?" as for an overlong call.
  const Result many = eval(parens + L"1" + std::wstring(200, L')'));
  EXPECT_NE(many.code, 0);
  EXPECT_EQ(many.text, L"$?");
}
}  // namespace zatest_ZaDieselTest
