// The DIESEL evaluator: cutting calls out of text, the function table and
// its bounded results, and the drawing's service.
#include "entities/fields/ZaDiesel.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "database/editor/ZaDbUnitsFormatter.h"
#include "database/object/ZaResBuf.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaStrToD.h"
#include "runtime/text/ZaTimeStamp.h"
#include "runtime/units/ZaUnitsFormatter.h"

namespace zadiesel {
// Evaluates macro text: plain characters are copied, and each $(name,arg,...) outside quotes is
// replaced by its result. diesel scans the text, cutCall splits a call into raw strings,
// macrovalue evaluates the name and run picks the function. Functions receive their arguments
// unevaluated and call diesel again through text, rarg or iarg, so nesting is plain recursion and
// an argument that is not read is not run. Function results are 0 for failure, 1 for text and 2
// for text that ends the evaluation. Drawing data and the environment come in through the service,
// which may be null.
constexpr std::size_t kMax = std::size_t(kZaDieselMaxText);
const wchar_t* const kOverflow = L" $(++)";

/// The process-wide EVAL nesting counter.
int g_evalDepth = 0;

using Args = std::vector<std::wstring>;

std::wstring upper(std::wstring s) {
  for (wchar_t& c : s) c = wchar_t(std::towupper(c));
  return s;
}

// Text of white space alone gives an empty string: the first loop brings b up to e and the second
// has nothing left to do.
std::wstring trimLower(const std::wstring& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::iswspace(s[b])) ++b;
  while (e > b && std::iswspace(s[e - 1])) --e;
  std::wstring t = s.substr(b, e - b);
  for (wchar_t& c : t) c = wchar_t(std::towlower(c));
  return t;
}

// Writes 12 decimals and then trims them, so 2.5 goes from 2.500000000000 to 2.5, and 3 goes by
// way of 3.0 to 3. A nested call hands its result on as this text, so the outer call sees no more
// than 12 decimals.
std::wstring number(double v) {
  // The longest fixed form has a sign, 309 digits, a point and 12 decimals, 323 characters in all.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 12);
  std::wstring s(buf, r.ec == std::errc() ? r.ptr : buf);
  // Without a point the zeros belong to the whole number and must stay.
  if (s.find(L'.') != std::wstring::npos) {
    while (s.size() > 1 && s.back() == L'0' && s[s.size() - 2] != L'.') s.pop_back();
  }
  if (s.size() > 2 && s.compare(s.size() - 2, 2, L".0") == 0) s.resize(s.size() - 2);
  return s;
}

std::wstring integer(long long v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::wstring(buf, r.ptr);
}

class Engine {
 public:
  // The service is held as a bare pointer and not released here, so it must outlive the engine.
  explicit Engine(ZaDieselService* service) : m_service(service) {}
  int diesel(const std::wstring& in, std::wstring& out);

 private:
  int macrovalue(const Args& strs, std::wstring& result);
  int run(const std::wstring& name, const Args& a, std::wstring& r);
  bool text(const Args& a, std::size_t i, std::wstring& out);
  bool rarg(const Args& a, std::size_t i, double& v);
  bool iarg(const Args& a, std::size_t i, long long& v);
  int arithmetic(wchar_t op, const Args& a, std::wstring& r);
  int compare(const std::wstring& name, const Args& a, std::wstring& r);
  int bitwise(const std::wstring& name, const Args& a, std::wstring& r);
  int textFunction(const std::wstring& name, const Args& a, std::wstring& r);
  int serviceFunction(const std::wstring& name, const Args& a, std::wstring& r);
  int f_edtime(const Args& a, std::wstring& r);
  int f_rtos(const Args& a, std::wstring& r, bool angle);
  int cutCall(const std::wstring& in, std::size_t& p, Args& strs);

  ZaDieselService* m_service;
};

/// Copies a text result, keeping at most the buffer's text.
int copyResult(const std::wstring& value, std::wstring& r) {
  r = value.substr(0, kMax);
  return 1;
}

/// A value from the service: too long a value stops evaluation.
int serviceResult(const std::wstring& value, std::wstring& r) {
  // A value of exactly kMax characters is already too long here, although copyResult would keep
  // it.
  if (value.size() > kMax - 1) {
    r = kOverflow;
    return 2;
  }
  return copyResult(value, r);
}
}  // namespace zadiesel

namespace zadiesel {
/// Cuts the call after "$(" at `p` into its strings; 0 when closed, 1 for
/// an error that consumed the input up to `p`.
int Engine::cutCall(const std::wstring& in, std::size_t& p, Args& strs) {
  std::wstring cur;
  bool quoted = false;
  // Counts parentheses opened inside the call, so that the commas and the closing mark of a nested
  // $(...) stay in the current string for a later evaluation.
  int depth = 0;
  // Counts kept characters and separating commas over the whole call, not for one string, which
  // bounds the total text held in strs.
  std::size_t stored = 0;
  while (p < in.size()) {
    const wchar_t c = in[p];
    if (c == L'"') {
      // Quotes are dropped here, and a doubled one inside quotes leaves a single one. The argument
      // "$(strlen,""a,b"")" is stored as $(strlen,"a,b"), so the nested call still sees a,b as one
      // argument.
      if (quoted && p + 1 < in.size() && in[p + 1] == L'"') {
        cur += L'"';
        p += 2;
        if (++stored > kMax) return p = in.size(), 1;
        continue;
      }
      quoted = !quoted;
      ++p;
      continue;
    }
    if (c == L')' && !quoted && depth == 0) {
      ++p;
      strs.push_back(cur);
      return 0;
    }
    if (c == L',' && !quoted && depth == 0) {
      strs.push_back(cur);
      cur.clear();
      ++p;
      // Ten strings are the most a call may have, the name and nine arguments; a comma after the
      // tenth fails the call. Setting p to the end makes the caller report the whole input as
      // consumed.
      if (strs.size() > 9) return p = in.size(), 1;
      if (++stored > kMax) return p = in.size(), 1;
      continue;
    }
    if (c == L'(' && !quoted) ++depth;
    if (c == L')' && !quoted) --depth;
    cur += c;
    ++p;
    if (++stored > kMax) return p = in.size(), 1;
  }
  // The input ended before the closing parenthesis, so p already stands at its end.
  return 1;
}

// Returns 0 when the whole text was evaluated, -1 when a quote was left open, and otherwise the
// position in the input just after the call that stopped it. For $(+,1,2) cutCall yields +, 1 and
// 2 and leaves p at 8, macrovalue gives 3, and the result is 0. The output is cleared first, so it
// must not be the same string as the input.
int Engine::diesel(const std::wstring& in, std::wstring& out) {
  out.clear();
  bool quoted = false;
  std::size_t p = 0;
  while (p < in.size()) {
    const wchar_t c = in[p];
    if (c == L'"' && !quoted) {
      quoted = true;
      ++p;
    } else if (c == L'"') {
      // Inside quotes a doubled quote gives one quote character, and a single one closes the
      // quoted part. Since the test for $( needs an unquoted position, quoted calls are copied as
      // text.
      if (p + 1 < in.size() && in[p + 1] == L'"') out += L'"', p += 2;
      else quoted = false, ++p;
    } else if (!quoted && c == L'$' && p + 1 < in.size() && in[p + 1] == L'(') {
      p += 2;
      Args strs;
      // The position is at least 2 here because $( has been passed, so it cannot be mistaken for
      // the 0 of success.
      if (cutCall(in, p, strs) != 0) return out += L"$?", int(p);
      std::wstring result;
      const int answer = macrovalue(strs, result);
      if (answer <= 0) return out += L"$?", int(p);
      // Checked before appending, so an oversized result is replaced by the overflow mark instead
      // of being partly copied.
      if (out.size() + result.size() > kMax) return out += kOverflow, int(p);
      out += result;
      // The text of a stopping result is kept in the output, but the rest of the input is not
      // looked at.
      if (answer == 2) return int(p);
      continue;
    } else {
      out += c;
      ++p;
    }
    // Plain text that grows past the limit ends with the mark and still returns 0, so a caller
    // that tests the result goes on with the text.
    if (out.size() > kMax) {
      out += kOverflow;
      return 0;
    }
  }
  return quoted ? -1 : 0;
}

// Turns the strings of one call into its replacement text. The name is itself evaluated, so it may
// be computed by a nested call, and is put in upper case because the functions compare against
// upper-case names. Answers 0 only when evaluating the name fails; other failures become a visible
// message with answer 2.
int Engine::macrovalue(const Args& strs, std::wstring& result) {
  std::wstring name;
  if (diesel(strs[0], name) != 0) return 0;
  name = upper(name);
  static const wchar_t* const kNames[] = {L"+",      L"-",     L"*",      L"/",      L"=",     L"<",     L">",
                                          L"!=",     L"<=",    L">=",     L"AND",    L"EQ",    L"EVAL",  L"FIX",
                                          L"IF",     L"INDEX", L"NTH",    L"OR",     L"STRFILL", L"STRLEN",
                                          L"SUBSTR", L"UPPER", L"XOR",    L"EDTIME", L"GETENV", L"TIME",
                                          L"GETVAR", L"ANGTOS", L"RTOS",  L"GETPROP"};
  bool known = false;
  for (const wchar_t* n : kNames) known = known || name == n;
  if (!known) {
    result = L" $(" + name + L")?? ";
    return 2;
  }
  const Args args(strs.begin() + 1, strs.end());
  const int answer = run(name, args, result);
  if (answer != 0) return answer;
  result = L" $(" + name + L",?" L"?) ";
  return 2;
}

// Evaluates one argument at the moment a function asks for it. A missing argument counts as empty
// text and succeeds, which lets IF leave out its last branch; functions that need an argument
// check the count themselves.
bool Engine::text(const Args& a, std::size_t i, std::wstring& out) {
  if (i >= a.size()) return out.clear(), true;
  return diesel(a[i], out) == 0;
}

// Reads an argument as a real number, with true and false standing for 1 and 0 in either case of
// letters. Text after the number is ignored, and the read fails only if nothing could be taken as
// a number.
bool Engine::rarg(const Args& a, std::size_t i, double& v) {
  std::wstring t;
  if (!text(a, i, t)) return false;
  t = trimLower(t);
  if (t == L"false" || t == L"true") return v = (t == L"true"), true;
  const wchar_t* end = nullptr;
  v = zaStrToD(t.c_str(), &end);
  return end != t.c_str();
}

bool Engine::iarg(const Args& a, std::size_t i, long long& v) {
  std::wstring t;
  if (!text(a, i, t)) return false;
  t = trimLower(t);
  if (t == L"false" || t == L"true") return v = (t == L"true"), true;
  wchar_t* end = nullptr;
  // Base 0 lets the prefix choose the base: 0x10 is 16 and 010 is 8.
  const long long n = std::wcstoll(t.c_str(), &end, 0);
  if (end == t.c_str()) return false;
  // Keeps the low 32 bits as a signed value, so 4294967295 becomes -1 and 4294967297 becomes 1.
  v = std::int32_t(std::uint32_t(std::uint64_t(n)));
  return true;
}
}  // namespace zadiesel

namespace zadiesel {
// Folds the arguments from left to right and fails on the first one that is not a number. Without
// arguments the starting value is the result: 0 for + and -, 1 for * and /.
int Engine::arithmetic(wchar_t op, const Args& a, std::wstring& r) {
  double acc = (op == L'*' || op == L'/') ? 1 : 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    double v = 0;
    if (!rarg(a, i, v)) return 0;
    // The first argument of - and / is the value to work on, so $(-,10,3,2) goes 10, 7, 5 and does
    // not start from 0.
    if (i == 0 && (op == L'-' || op == L'/')) acc = v;
    else if (op == L'+' || op == L'-') acc = op == L'+' ? acc + v : acc - v;
    else acc = op == L'*' ? acc * v : acc / v;
  }
  r = number(acc);
  return 1;
}

// Needs exactly two numbers and answers 1 or 0. The last branch stands for >=, since run sends no
// other names here.
int Engine::compare(const std::wstring& n, const Args& a, std::wstring& r) {
  double x = 0, y = 0;
  if (a.size() != 2 || !rarg(a, 0, x) || !rarg(a, 1, y)) return 0;
  // Decimal text rarely converts exactly, so = and != allow a difference below 1e-10; the order
  // tests compare the values as they are.
  const bool near = std::fabs(x - y) < 1e-10;
  bool v = false;
  if (n == L"=") v = near;
  else if (n == L"!=") v = !near;
  else if (n == L"<") v = x < y;
  else if (n == L">") v = x > y;
  else if (n == L"<=") v = x <= y;
  else v = x >= y;
  r = integer(v);
  return 1;
}

// Combines the arguments as 32-bit integers: for 12 and 10, AND gives 8, OR 14 and XOR 6.
int Engine::bitwise(const std::wstring& n, const Args& a, std::wstring& r) {
  // AND starts with all bits set, so that the first argument passes through unchanged.
  long long acc = n == L"AND" ? -1 : 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    long long v = 0;
    if (!iarg(a, i, v)) return 0;
    acc = n == L"AND" ? (acc & v) : n == L"OR" ? (acc | v) : (acc ^ v);
  }
  // With no arguments AND answers 1 and not its starting value of -1.
  r = integer(a.empty() ? (n == L"AND" ? 1 : 0) : std::int32_t(acc));
  return 1;
}

/// The numbered item of a comma-separated list.
bool listItem(const std::wstring& list, long long index, std::wstring& item) {
  // Counts from 0: for a,b,c and index 1 the first comma moves start to 2, the next one is at 3,
  // and the item is b. An index past the last item gives an empty item.
  std::size_t start = 0;
  for (long long i = 0; i < index; ++i) {
    start = list.find(L',', start);
    if (start == std::wstring::npos) return item.clear(), true;
    ++start;
  }
  const std::size_t end = list.find(L',', start);
  item = list.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
  return true;
}

// Handles the functions that need no service. Each checks its argument count first, and a name
// without a branch here answers 0.
int Engine::textFunction(const std::wstring& n, const Args& a, std::wstring& r) {
  std::wstring t, u;
  long long i = 0, k = 0;
  if (n == L"EQ") {
    if (a.size() != 2 || !text(a, 0, t) || !text(a, 1, u)) return 0;
    return r = integer(t == u), 1;
  }
  if (n == L"FIX") {
    double v = 0;
    if (a.size() != 1 || !rarg(a, 0, v)) return 0;
    // The bounds are one wider below because truncation goes towards zero: -2147483648.5 still
    // fits. Values outside them, and NaN, give -2147483648.
    const bool fits = v > -2147483649.0 && v < 2147483648.0;
    return r = integer(fits ? (long long)std::trunc(v) : -2147483648LL), 1;
  }
  if (n == L"IF") {
    if ((a.size() != 2 && a.size() != 3) || !iarg(a, 0, i)) return 0;
    // Only the chosen branch is evaluated, so an error in the other one goes unnoticed. The
    // condition is read as an integer, so 0.5 counts as 0 and selects the second branch.
    if (!text(a, i != 0 ? 1 : 2, t)) return 0;
    return copyResult(t, r);
  }
  if (n == L"INDEX") {
    if (a.size() != 2 || !iarg(a, 0, i) || i < 0 || !text(a, 1, t)) return 0;
    listItem(t, i, u);
    return copyResult(u, r);
  }
  if (n == L"NTH") {
    // The choice is counted from 0 among the arguments after the index, so $(nth,1,a,b,c) gives b.
    // An index past the last one fails the call, where INDEX gives empty text.
    if (a.size() < 2 || !iarg(a, 0, i) || i < 0 || std::size_t(i) + 1 >= a.size()) return 0;
    if (!text(a, std::size_t(i) + 1, t)) return 0;
    return copyResult(t, r);
  }
  if (n == L"STRFILL") {
    if (a.size() != 2 || !text(a, 0, t) || !iarg(a, 1, k)) return 0;
    r.clear();
    // A count of zero or less leaves the result empty.
    for (long long c = 0; c < k; ++c) {
      if (r.size() + t.size() > kMax - 1) return r = kOverflow, 2;
      r += t;
      // Empty text can never fill the result, so a large count would only keep the loop running.
      if (t.empty()) break;
    }
    return 1;
  }
  if (n == L"STRLEN") {
    if (a.size() != 1 || !text(a, 0, t)) return 0;
    return r = integer((long long)t.size()), 1;
  }
  if (n == L"SUBSTR") {
    long long len = 257;
    if ((a.size() != 2 && a.size() != 3) || !text(a, 0, t) || !iarg(a, 1, i)) return 0;
    if (a.size() == 3 && !iarg(a, 2, len)) return 0;
    r.clear();
    // Positions count from 1: abcdef with start 2 and length 3 gives bcd. A start outside the text
    // or a length below 1 gives empty text, and a length past the end is cut by substr.
    if (i >= 1 && i <= (long long)t.size() && len >= 1) r = t.substr(std::size_t(i - 1), std::size_t(len));
    return 1;
  }
  if (n == L"UPPER") {
    if (a.size() != 1 || !text(a, 0, t)) return 0;
    return copyResult(upper(t), r);
  }
  return 0;
}
}  // namespace zadiesel

namespace zadiesel {
// Answers the functions that look outside the text. TIME takes no argument and works without a
// service; the others need one of each.
int Engine::serviceFunction(const std::wstring& n, const Args& a, std::wstring& r) {
  std::wstring t;
  ZaString value;
  if (n == L"TIME") {
    if (!a.empty()) return 0;
    ZaTimeStamp now;
    now.getUniversalTime();
    return r = integer(now.packedValue()), 1;
  }
  if (a.size() != 1 || !text(a, 0, t) || !m_service) return 0;
  const ZaString name(t.c_str());
  if (n == L"GETENV") {
    // An unset environment variable is an ordinary empty result, while an unknown system variable
    // or drawing property fails the call.
    if (!m_service->getEnvironmentVariable(name, value)) value = ZaString();
  } else if (n == L"GETVAR") {
    if (!m_service->getSystemVariable(name, value)) return 0;
  } else if (!m_service->getDrawingProperty(name, value)) {
    return 0;
  }
  return serviceResult(value.c_str(), r);
}

// Sends an upper-case name to its group and passes on that group's 0, 1 or 2. What is not matched
// here ends in textFunction.
int Engine::run(const std::wstring& n, const Args& a, std::wstring& r) {
  if (a.size() > 9) return 0;
  // The length test matters because wcschr looks at one character only and would also match the
  // terminating zero of an empty name.
  if (n.size() == 1 && std::wcschr(L"+-*/", n[0])) return arithmetic(n[0], a, r);
  if (n == L"=" || n == L"<" || n == L">" || n == L"!=" || n == L"<=" || n == L">=") return compare(n, a, r);
  if (n == L"AND" || n == L"OR" || n == L"XOR") return bitwise(n, a, r);
  if (n == L"EVAL") {
    std::wstring t;
    // The argument is evaluated once here and its result again below. The limit lets 32 such
    // second passes nest, which ends an expression that keeps evaluating itself.
    if (a.size() != 1 || !text(a, 0, t) || g_evalDepth > 31) return 0;
    ++g_evalDepth;
    const int ok = diesel(t, r);
    --g_evalDepth;
    return ok == 0 ? 1 : 0;
  }
  if (n == L"EDTIME") return f_edtime(a, r);
  if (n == L"RTOS" || n == L"ANGTOS") return f_rtos(a, r, n == L"ANGTOS");
  if (n == L"GETENV" || n == L"TIME" || n == L"GETVAR" || n == L"GETPROP") return serviceFunction(n, a, r);
  return textFunction(n, a, r);
}

// Formats a number as a length or an angle, with optional mode, precision and zero-suppression
// arguments in that order. Those left out come from the drawing, or from the values set here when
// there is no service. An argument that is present but empty fails, because iarg finds no digits
// in it.
int Engine::f_rtos(const Args& a, std::wstring& r, bool angle) {
  if (a.empty() || a.size() > 4) return 0;
  int aunits = 0, auprec = 0, lunits = 2, luprec = 4, dimzin = 0, unitmode = 0;
  if (m_service) m_service->getUnits(&aunits, &auprec, &lunits, &luprec, &dimzin, &unitmode);
  long long mode = angle ? aunits : lunits, prec = angle ? auprec : luprec, zin = dimzin;
  double v = 0;
  if (!rarg(a, 0, v)) return 0;
  if (a.size() > 1 && !iarg(a, 1, mode)) return 0;
  if (a.size() > 2 && !iarg(a, 2, prec)) return 0;
  if (a.size() > 3 && !iarg(a, 3, zin)) return 0;
  // A formatter error becomes a failed call, so that it shows in the text and does not leave the
  // evaluator.
  try {
    const ZaString text = angle ? ZaUnitsFormatter::formatA(v, int(mode), int(prec), int(zin), unitmode)
                                : ZaUnitsFormatter::formatL(v, int(mode), int(prec), int(zin), unitmode, nullptr,
                                                            nullptr, true);
    return copyResult(text.c_str(), r);
  } catch (const ZaError&) {
    return 0;
  }
}

/// The code of an EDTIME picture at `p`, matched without regard to case.
bool at(const std::wstring& pic, std::size_t p, const wchar_t* code) {
  // The code itself must be in upper case, as only the picture's characters are converted.
  const std::size_t n = std::wcslen(code);
  if (p + n > pic.size()) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (wchar_t(std::towupper(pic[p + i])) != code[i]) return false;
  return true;
}

// Pads to at least two digits; longer numbers stay whole, so YYYY can use it as well.
std::wstring two(int v) {
  std::wstring s = integer(v);
  return s.size() < 2 ? L"0" + s : s;
}

// Writes a date by replacing the codes in a picture and copying its other characters. With DD MON
// YYYY, 5 March 2024 gives 05 Mar 2024.
int Engine::f_edtime(const Args& a, std::wstring& r) {
  double when = 0;
  std::wstring pic;
  if (a.size() != 2 || !rarg(a, 0, when) || !text(a, 1, pic)) return 0;
  ZaTimeStamp t;
  // A date of zero means the current local time; another value is taken as a Julian date with a
  // fraction.
  if (std::fabs(when) < 1e-10) {
    t.getUniversalTime();
    t.universalToLocal();
  } else {
    t.setJulianFraction(when);
  }
  static const wchar_t* const kMonths[] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                           L"July",    L"August",   L"September", L"October", L"November", L"December"};
  static const wchar_t* const kDays[] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday",
                                         L"Saturday"};
  const int month = t.month(), day = t.day(), year = t.year(), hour24 = t.hour();
  int hour = hour24;
  // A marker anywhere in the picture switches to 12-hour time, so this is settled before the loop:
  // the hour code usually comes before the marker. Hour 0 becomes 12 and 13 becomes 1.
  for (const wchar_t* marker : {L"AM/PM", L"A/P", L"am/pm", L"a/p"})
    if (pic.find(marker) != std::wstring::npos) hour = hour24 % 12 == 0 ? 12 : hour24 % 12;
  const int weekday = t.weekday();
  r.clear();
  for (std::size_t p = 0; p < pic.size();) {
    if (r.size() > kMax) return r += kOverflow, 2;
    // Tries one code at p and, on a match, adds its text and moves past it. It returns whether it
    // matched, so the chain below stops at the first hit.
    const auto take = [&](const wchar_t* code, const std::wstring& text) {
      if (!at(pic, p, code)) return false;
      r += text;
      p += std::wcslen(code);
      return true;
    };
    const bool ampm = at(pic, p, L"AM/PM"), ap = !ampm && at(pic, p, L"A/P");
    if (ampm || ap) {
      // The first letter of the marker sets the case, so at 13:05 the picture H:MMam/pm gives
      // 1:05pm.
      const bool lower = std::iswlower(pic[p]);
      r += hour24 < 12 ? (lower ? L'a' : L'A') : (lower ? L'p' : L'P');
      if (ampm) r += pic[p + 1];
      p += ampm ? 5 : 3;
      continue;
    }
    const std::wstring mname = month >= 1 && month <= 12 ? kMonths[month - 1] : L"";
    const std::wstring dname = weekday >= 0 && weekday < 7 ? kDays[weekday] : L"";
    // Longer codes must come before the shorter ones they begin with, or MONTH would be read as
    // MON or M. MM stands for minutes, while M and MO stand for the month number.
    if (take(L"MONTH", mname) || take(L"MON", mname.substr(0, 3)) || take(L"DDDD", dname) ||
        take(L"DDD", dname.substr(0, 3)) || take(L"YYYY", two(year)) || take(L"DD", two(day)) ||
        take(L"HH", two(hour)) || take(L"MM", two(t.minute())) || take(L"MO", two(month)) ||
        take(L"SS", two(t.second())) || take(L"YY", two(year % 100)) || take(L"D", integer(day)) ||
        take(L"H", integer(hour)) || take(L"M", integer(month)))
      continue;
    r += pic[p++];
  }
  return 1;
}
}  // namespace zadiesel

// The output must have room for 256 characters, as up to 255 are copied and a zero is added.
// Cutting the text does not change the result, which is that of diesel; null input counts as
// empty.
int ZaDieselEvaluate(const wchar_t* input, wchar_t* output, ZaDieselService* service) {
  std::wstring out;
  zadiesel::Engine engine(service);
  const int result = engine.diesel(input ? std::wstring(input) : std::wstring(), out);
  const std::size_t n = std::min<std::size_t>(out.size(), 255);
  std::wmemcpy(output, out.c_str(), n);
  output[n] = 0;
  return result;
}

// The service lives on the stack for this one call and holds a reference to the drawing until it
// returns.
int ZaDieselEvaluate(const wchar_t* input, wchar_t* output, ZaDbDatabase* db) {
  ZaDbDieselServiceImpl service(db);
  return ZaDieselEvaluate(input, output, &service);
}

// Takes a reference that the destructor gives back, so the drawing stays alive as long as the
// service. A null drawing is accepted, and the methods that need one test for it.
ZaDbDieselServiceImpl::ZaDbDieselServiceImpl(ZaDbDatabase* db) : m_db(db) {
  if (m_db) m_db->addRef();
}
ZaDbDieselServiceImpl::~ZaDbDieselServiceImpl() {
  if (m_db) m_db->release();
}

// Without a drawing nothing is written, so the caller's starting values remain in force. Outputs
// that are null are skipped.
void ZaDbDieselServiceImpl::getUnits(int* aunits, int* auprec, int* lunits, int* luprec, int* dimzin, int* unitmode) {
  if (!m_db) return;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(m_db);
  if (aunits) *aunits = impl->getAUNITS();
  if (auprec) *auprec = impl->getAUPREC();
  if (lunits) *lunits = impl->getLUNITS();
  if (luprec) *luprec = impl->getLUPREC();
  if (dimzin) *dimzin = impl->dimzin() & 0xFF;
  if (unitmode) *unitmode = impl->getUNITMODE();
}

bool ZaDbDieselServiceImpl::getEnvironmentVariable(const ZaString& name, ZaString& value) {
  value = ZaString();
  // The name goes out and the value comes back through code page 1252. The found text is converted
  // at once, because the memory getenv returns may change with later calls.
  const char* found = std::getenv(ZaAnsiString(name, CP_ANSI_1252).c_str());
  if (!found) return false;
  value = ZaString(found, CP_ANSI_1252);
  return true;
}

namespace zadiesel {
/// A dictionary of the system registry; null when there is none, and
/// ZaError_NotThatKindOfClass for an entry of another class.
ZaRxDictionaryPtr registryDictionary(const wchar_t* key) {
  ZaRxDictionary* registry = zarxSysRegistry();
  ZaRxObjectPtr entry = registry ? registry->getAt(key) : ZaRxObjectPtr();
  if (entry.isNull()) return ZaRxDictionaryPtr();
  ZaRxDictionaryPtr dict = ZaRxDictionary::cast(entry.get());
  // Nothing in the evaluator catches this error, so a GETVAR call passes it on to the caller of
  // ZaDieselEvaluate.
  if (dict.isNull()) throw ZaError_NotThatKindOfClass(entry->isA(), ZaRxDictionary::desc());
  return dict;
}

/// A value shown as text: by the set-variable dictionary's formatter of the
/// variable when it has one, else by the drawing's units.
ZaString textOfValue(ZaDbDatabase* db, const ZaString& name, const ZaResBuf* rb) {
  // A value of type 5005 already holds text and needs no formatting.
  if (rb->restype() == 5005) return rb->getString();
  ZaRxDictionaryPtr formats = registryDictionary(L"ZADB_SETVARDICT");
  ZaRxObjectPtr entry = formats.isNull() ? ZaRxObjectPtr() : formats->getAt(name);
  // The cast is unchecked, so the dictionary may hold only entries of this type; a missing entry
  // stays null. The pointer is borrowed from entry.
  const auto* info = static_cast<const ZaSetVarInfo*>(entry.get());  // entries carry no class record
  if (info && info->format) return info->format(db, rb);
  return ZaAutoFormatVariable(db, rb);
}
}  // namespace zadiesel

// Looks the variable up in the registry, fetches its value through the getter and turns it into
// text. Answers false for a missing drawing, entry, getter or value, which GETVAR reports as a
// failed call.
bool ZaDbDieselServiceImpl::getSystemVariable(const ZaString& name, ZaString& value) {
  if (!m_db) return false;
  ZaRxDictionaryPtr vars = zadiesel::registryDictionary(L"ZADB_SYSVARDICT");
  ZaRxObjectPtr entry = vars.isNull() ? ZaRxObjectPtr() : vars->getAt(name);
  const auto* info = static_cast<const ZaSysVarInfo*>(entry.get());  // entries carry no class record
  if (!info || !info->getter) return false;
  ZaSmartPtr<ZaResBuf> rb = info->getter(m_db);
  if (!rb) return false;
  // Runs before the value becomes text, so that a change the mapper makes to the buffer is what
  // gets shown.
  if (info->mapper) info->mapper(m_db, rb.get(), 0);
  value = zadiesel::textOfValue(m_db, name, rb.get());
  return true;
}

bool ZaDbDieselServiceImpl::getDrawingProperty(const ZaString& name, ZaString& value) {
  if (!m_db) return false;
  ZaDbDatabaseSummaryInfoPtr info = zadbGetSummaryInfo(m_db);
  if (!info) return false;
  // A leading percent sign selects a custom property: %Client looks up Client. The length is
  // tested first so that an empty name has no character read from it.
  if (name.getLength() > 0 && name.getAt(0) == L'%') return info->getCustomSummaryInfo(name.mid(1), value);
  if (name == L"TITLE") value = info->getTitle();
  else if (name == L"SUBJECT") value = info->getSubject();
  else if (name == L"AUTHOR") value = info->getAuthor();
  else if (name == L"KEYWORDS") value = info->getKeywords();
  else if (name == L"COMMENTS") value = info->getComments();
  else if (name == L"LASTSAVEDBY") value = info->getLastSavedBy();
  else if (name == L"REVISIONNUMBER") value = info->getRevisionNumber();
  else if (name == L"HYPERLINKBASE") value = info->getHyperlinkBase();
  else return false;
  return true;
}
