// Typed values as text: the format-code language over reals, angles,
// points, longs, texts and dates, and the cached formatted text.
#include <cmath>

#include "database/annotation/ZaDbScale.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "entities/fields/ZaValue.h"
#include "entities/text/ZaDbMText.h"
#include "fields/ZaValueFormatCodes.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaStrToD.h"
#include "runtime/units/ZaUnitsFormatter.h"

using namespace ZaValueFormatting;

namespace zavalue_format {
// A plain substring search, so a code is also found inside bracketed text or in front of other
// letters.
bool has(const std::wstring& s, const wchar_t* code) { return s.find(code) != std::wstring::npos; }
bool hasAny(const std::wstring& s, std::initializer_list<const wchar_t*> codes) {
  for (const wchar_t* c : codes)
    if (has(s, c)) return true;
  return false;
}

/// The unit settings a database gives, with the defaults without one.
struct Units {
  // fromDb tells formatA whether an angle base and direction exist to be applied, and formatPoint
  // whether luprec may stand in for a missing "%pr".
  int luprec = 4, lunits = 2, auprec = 0, aunits = 0, angdir = 0;
  double angbase = 0;
  bool fromDb = false;
};
Units unitsOf(ZaDbDatabase* db) {
  Units u;
  // Without a database the defaults above are returned and fromDb stays false.
  if (!db) return u;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  u.luprec = impl->getLUPREC();
  u.lunits = impl->getLUNITS();
  u.auprec = impl->getAUPREC();
  u.aunits = impl->getAUNITS();
  u.angbase = impl->getANGBASE();
  u.angdir = impl->getANGDIR();
  u.fromDb = true;
  return u;
}

/// "%ct": a conversion of `v` before it is laid out.
double convertByCt(std::wstring& fmt, double v) {
  // The code is cut out of fmt only once it has been read completely. An absent number, or a
  // missing bracket after kind 8 or 9, returns v unchanged and leaves fmt as it was.
  const std::size_t at = fmt.find(L"%ct");
  if (at == std::wstring::npos) return v;
  std::size_t end = at + 3;
  while (end < fmt.size() && std::iswdigit(fmt[end])) ++end;
  if (end == at + 3) return v;
  // At most six digits reach stoi, so a long digit run cannot overflow it. The erase below still
  // removes the whole run.
  const int kind = std::stoi(fmt.substr(at + 3, std::min<std::size_t>(end - at - 3, 6)));
  double factor = 1;
  // Kinds 8 and 9 carry their factor in brackets. With v = 10, "%ct8[2.5]" gives 10 * 2.5 = 25 and
  // "%ct9[2.5]" gives 2.5 / 10 = 0.25.
  if (kind == 8 || kind == 9) {
    if (end >= fmt.size() || fmt[end] != L'[') return v;
    const std::size_t close = fmt.find(L']', end);
    if (close == std::wstring::npos) return v;
    factor = zaStrToD(fmt.substr(end + 1, close - end - 1).c_str());
    end = close + 1;
  }
  fmt.erase(at, end - at);
  // The kinds that divide by v leave it alone when it is within 1e-10 of zero, so no infinite or
  // huge number reaches the layout.
  const bool canInvert = std::fabs(v) > 1e-10;
  switch (kind) {
    case 1: case 5: case 7: return canInvert ? 1 / v : v;
    case 2: return v * 12;
    case 3: return canInvert ? 1 / (v * 12) : v;
    case 4: return v / 144;
    case 8: return v * factor;
    case 9: return canInvert ? factor / v : v;
    // An unknown kind keeps the value, but its code is already gone from fmt and will not show up
    // in the text.
    default: return v;
  }
}

/// The separators and digits handed to the units formatter.
struct Layout {
  int zs = 0, pr = 0, units = 2;
  std::wstring ds = L".", th;
};

std::wstring thousands(std::wstring& fmt) {
  // The separator helper turns a number into the character with that code. Number 1 is special and
  // stands for a comma, so "%th1", "%th44" and "%th[,]" all give a comma. An empty result means no
  // grouping.
  std::wstring th = extractFormatSeparator(fmt, L"%th", L"");
  return th == std::wstring(1, wchar_t(1)) ? L"," : th;
}

/// The "%nn" handling of negatives: true when the value is shown in
/// parentheses.
bool negatives(std::wstring& fmt, double& v) {
  // The code leaves fmt whatever the sign of v. For v = -5, "%nn1" changes v to 5 and returns
  // true, while "%nn2" also drops the sign but asks for no parentheses. The caller has to add the
  // parentheses itself.
  const int nn = extractFormatValue(fmt, L"%nn", 0);
  if (v >= 0 || nn < 1) return false;
  v = -v;
  return nn == 1;
}

std::wstring unitsL(double v, const Layout& l) {
  std::wstring out;
  // This switch is set outside the formatter call and must go back to 0 afterwards. The handler
  // below swallows ZaError instead of passing it on, so the reset is reached after a failed format
  // too.
  UnitsProcessingHelper::setFeetInchesProcessing(1);
  try {
    // An empty thousands separator is passed as a null pointer, not as an empty string.
    out = ZaUnitsFormatter::formatL(v, l.units, l.pr, l.zs, 0, l.ds.c_str(), l.th.empty() ? nullptr : l.th.c_str(),
                                    true)
              .c_str();
  } catch (const ZaError&) {
    out.clear();  // the number is left out; the text around it stays
  }
  UnitsProcessingHelper::setFeetInchesProcessing(0);
  return out;
}

/// The expression form's units, precision and zero suppression.
void expressionLayout(Layout& l) {
  // The precision and zero suppression asked for by the format are overridden here. Units 5 are
  // written as units 2, and units 3 and 4 keep their form with settings of their own.
  if (l.units == 5) l.units = 2, l.pr = 16, l.zs = 0;
  else if (l.units == 3 || l.units == 4) l.pr = 15, l.zs = 11;
  else l.pr = 16, l.zs = 0;
  // Fixed separators keep the expression text independent of any "%ds" or "%th" in the format.
  l.ds = L".";
  l.th.clear();
}

/// The "%lu" number, 0 when the code is absent or has no number.
int luNumber(const std::wstring& fmt, const wchar_t* code) {
  // Reads from a copy, so the caller's format keeps the code for the later split. An absent code
  // gives 0 and a code without digits gives -1.
  std::wstring copy = fmt;
  return extractFormatValue(copy, code, has(fmt, code) ? -1 : 0);
}
}  // namespace zavalue_format

namespace zavalue_format {
bool formatL(std::wstring& out, const std::wstring& format, double v, int option, ZaDbDatabase* db) {
  const int lu = luNumber(format, L"%lu");
  // A number outside 1 to 6 is refused before anything is written to out, and formatDatum passes
  // the failure on.
  if (lu < 1 || lu > 6) return false;
  const bool expr = (option & ZaValue::kForExpression) != 0;
  // The prefix and suffix are taken out before the other codes are read, so that text inside their
  // brackets is not mistaken for a code. Each later extract call removes what it reads, and what
  // is left in fmt is literal text.
  std::wstring fmt = formatBackslashes(format), prefix, suffix;
  if (!expr) extractPrefixSuffix(fmt, prefix, suffix);
  out += prefix;
  const Units u = unitsOf(db);
  Layout l;
  l.zs = extractFormatValue(fmt, L"%zs", 0);
  // Runs before the "%ct" conversion, which therefore works on the value with its sign already
  // dropped.
  const bool paren = negatives(fmt, v);
  l.ds = extractFormatSeparator(fmt, L"%ds", L".");
  l.th = thousands(fmt);
  // An explicit "%pr" wins over the database's precision, and the maximum precision option below
  // wins over both.
  l.pr = extractFormatValue(fmt, L"%pr", u.luprec);
  if (option & ZaValue::kUseMaximumPrecision) l.pr = 16;
  if (!expr) {
    v = convertByCt(fmt, v);
    // "%qf" counts as present with or without a number. It changes a zero suppression of 0 to 10,
    // and a nonzero "%zs" is kept.
    if (extractFormatValue(fmt, L"%qf", has(fmt, L"%qf") ? 0 : -1) >= 0 && l.zs == 0) l.zs = 10;
  }
  // The position is noted before the code is erased, because it then marks where the number goes.
  // In "L=%lu2 m" it is 2; fmt becomes "L= m", so "L=" is written before the number and " m" after
  // it.
  const std::size_t luAt = fmt.find(L"%lu");
  l.units = extractFormatValue(fmt, L"%lu", 2);
  // Units 6 mean the database's own linear units, or the default 2 without a database.
  if (l.units == 6) l.units = u.lunits;
  if (!expr) {
    out += fmt.substr(0, luAt);
    // The literal text after the number goes in front of the "%ps" suffix, so the order is number,
    // literal text, suffix.
    suffix.insert(0, fmt.substr(luAt));
    out += unitsL(v, l);
  } else {
    if (lu == 6 && !db) l.units = 2;
    expressionLayout(l);
    // Units 2 bypass the units formatter in an expression and are written by formatDoubleG.
    out += l.units == 2 ? formatDoubleG(v) : unitsL(v, l);
  }
  // The parentheses enclose the prefix, the literal text before the number and the number, but not
  // the suffix. With prefix "$", suffix " m" and "%nn1", a negative value reads "($...) m".
  if (paren) out = L"(" + out + L")";
  if (!expr) out += suffix;
  return true;
}

bool formatA(std::wstring& out, const std::wstring& format, double v, int option, ZaDbDatabase* db) {
  const int au = luNumber(format, L"%au");
  // Zero is a valid unit number here, and luNumber also gives 0 for an absent code, so the
  // presence of "%au" is tested separately.
  if (au < 0 || au > 5 || !has(format, L"%au")) return false;
  const bool expr = (option & ZaValue::kForExpression) != 0;
  std::wstring fmt = format, prefix, suffix;
  if (!expr) extractPrefixSuffix(fmt, prefix, suffix);
  out += prefix;
  const Units u = unitsOf(db);
  // The sign is judged on the stored angle, before the base and direction below are applied.
  const bool paren = negatives(fmt, v);
  int zs = extractFormatValue(fmt, L"%zs", 0);
  std::wstring ds = extractFormatSeparator(fmt, L"%ds", L".");
  int pr = extractFormatValue(fmt, L"%pr", u.auprec);
  if (expr || (option & ZaValue::kUseMaximumPrecision)) pr = 16;
  const std::size_t auAt = fmt.find(L"%au");
  int units = extractFormatValue(fmt, L"%au", 3);
  // An expression takes the database's angle units whatever the code says. Elsewhere just number 5
  // asks for them.
  if (expr || units == 5) units = u.aunits;
  if (expr) ds = L".", zs = 2;
  if (!expr) {
    out += fmt.substr(0, auAt);
    suffix.insert(0, fmt.substr(auAt));
  }
  // The stored angle is made relative to the database's base and then reversed if the direction is
  // set. With base 1 and a nonzero direction, 3 becomes 2 and then -2. Without a database the
  // angle is used as it is.
  if (u.fromDb) {
    v -= u.angbase;
    if (u.angdir) v = -v;
  }
  try {
    out += ZaUnitsFormatter::formatA(v, units, pr, zs, 0, ds.c_str()).c_str();
  } catch (const ZaError&) {
  }
  if (paren) out = L"(" + out + L")";
  if (!expr) out += suffix;
  return true;
}

bool formatPoint(std::wstring& out, const std::wstring& format, const ZaGePoint3d& p, int option, ZaDbDatabase* db,
                 bool is2d) {
  const bool expr = (option & ZaValue::kForExpression) != 0;
  std::wstring fmt = format, prefix, suffix;
  if (!expr) extractPrefixSuffix(fmt, prefix, suffix);
  out += prefix;
  Layout l;
  l.zs = extractFormatValue(fmt, L"%zs", 0);
  l.ds = extractFormatSeparator(fmt, L"%ds", L".");
  l.th = thousands(fmt);
  // The database's precision is used only for a nonempty format. An empty format, or no database,
  // gives 6.
  l.pr = extractFormatValue(fmt, L"%pr", format.empty() ? 6 : unitsOf(db).fromDb ? unitsOf(db).luprec : 6);
  if (option & ZaValue::kUseMaximumPrecision) l.pr = 16;
  // A bit mask of the coordinates to show: 1 for x, 2 for y, 4 for z. "%pt5" shows x and z, and
  // the default 7 shows all three. A 2d point loses bit 4 whatever the format says.
  int shown = extractFormatValue(fmt, L"%pt", 7);
  if (is2d) shown &= ~4;
  const std::wstring ls = extractFormatSeparator(fmt, L"%ls", L",");
  const std::size_t luAt = fmt.find(L"%lu");
  l.units = extractFormatValue(fmt, L"%lu", 2);
  removeUnsupportedFormats(fmt);
  // Codes removed since luAt was found can leave fmt shorter than that position, so the cut is
  // clamped to keep both substr calls in range. Without "%lu" all the literal text goes before the
  // number.
  const std::size_t cut = luAt == std::wstring::npos ? fmt.size() : std::min(luAt, fmt.size());
  const std::wstring before = fmt.substr(0, cut), after = fmt.substr(cut);
  const double xyz[3] = {p.x, p.y, p.z};
  const int count = ((shown & 1) != 0) + ((shown & 2) != 0) + ((shown & 4) != 0);
  if (expr) {
    expressionLayout(l);
    // An expression writes a point as a bracketed list such as [x, y], but a single coordinate as
    // a bare number. The closing bracket below depends on the same count.
    if (count != 1) out += L"[";
  }
  bool first = true;
  for (int i = 0; i < 3; ++i) {
    if (!(shown & (1 << i))) continue;
    if (!first) out += ls + L" ";
    first = false;
    if (expr && l.units == 2) out += formatDoubleG(xyz[i]);
    else out += before + unitsL(xyz[i], l) + after;
  }
  // In an expression the suffix is empty, because the prefix and suffix were not extracted, so a
  // single coordinate gets nothing after it.
  out += (!expr || count == 1) ? suffix : L"]";
  return true;
}
}  // namespace zavalue_format

namespace zavalue_format {
bool formatBytes(std::wstring& out, const std::wstring& fmt, int v) {
  std::wstring copy = fmt;
  const int mode = extractFormatValue(copy, L"%by", -1);
  // The picture is the format without its last four characters, so "%by" and a single digit are
  // expected at its end. "%.1f%by2" with 1536 leaves "%.1f" and prints 1536 / 1024 as "1.5".
  const std::wstring picture = fmt.size() >= 4 ? fmt.substr(0, fmt.size() - 4) : L"";
  // Just one conversion is accepted, since there is one value to print. Mode 1 needs an integer
  // picture, modes 2 and 3 a real one. Anything else leaves out as it was.
  if (mode == 1 && checkPicture(picture, false, L"uxX") == 1) out = printPicture(picture, {double(v)});
  else if ((mode == 2 || mode == 3) && checkPicture(picture, true) == 1)
    out = printPicture(picture, {mode == 2 ? v / 1024.0 : v / 1048576.0});
  return true;
}

void formatStringCase(std::wstring& text, const std::wstring& fmt) {
  // Case 3 writes to text[0], so an empty text must leave here.
  if (text.empty()) return;
  std::wstring copy = fmt;
  const int mode = extractFormatValue(copy, L"%tc", -1);
  switch (mode) {
    case 1: for (wchar_t& c : text) c = wchar_t(std::towupper(c)); break;
    case 2: for (wchar_t& c : text) c = wchar_t(std::towlower(c)); break;
    // Cases 3 and 4 raise letters but lower none. "ab cd" becomes "Ab cd" here and "Ab Cd" in case
    // 4, where only a blank starts a new word.
    case 3: text[0] = wchar_t(std::towupper(text[0])); break;
    case 4:
      for (std::size_t i = 0; i < text.size(); ++i)
        if (i == 0 || text[i - 1] == L' ') text[i] = wchar_t(std::towupper(text[i]));
      break;
    default: break;
  }
}

void formatBool(std::wstring& out, const std::wstring& fmt, bool v) {
  std::wstring copy = fmt;
  const int mode = extractFormatValue(copy, L"%bl", -1);
  if (mode < 0) return;
  static const wchar_t* const kTexts[][2] = {
      {L"1", L"0"}, {L"True", L"False"}, {L"Yes", L"No"}, {L"On", L"Off"}, {L"Enabled", L"Disabled"}};
  // Number 0 and numbers above 4 fall back to the "1" and "0" texts.
  const int row = mode >= 1 && mode <= 4 ? mode : 0;
  out = kTexts[row][v ? 0 : 1];
  // The code is expected last, so the part before it can hold a "%tc" code. "%tc1%bl2" with true
  // picks "Yes" and turns it into "YES".
  formatStringCase(out, fmt.size() >= 4 ? fmt.substr(0, fmt.size() - 4) : L"");
}

void formatLineweight(std::wstring& out, const std::wstring& format, int v) {
  if (v < -3) return out.clear();
  if (v < 0) {
    static const wchar_t* const kNames[] = {L"Default", L"ByBlock", L"ByLayer"};
    // The names are ordered so that -3 gives Default, -2 ByBlock and -1 ByLayer.
    out = kNames[v + 3];
    return;
  }
  std::wstring fmt = format;
  wchar_t unit = 0;
  int codes = 0;
  // Each pass erases one code with the character after it, which is what ends the loop. When there
  // are several codes, the last one's unit counts.
  for (std::size_t at = fmt.find(L"%lw"); at != std::wstring::npos; at = fmt.find(L"%lw")) {
    unit = at + 3 < fmt.size() ? fmt[at + 3] : 0;
    fmt.erase(at, std::min<std::size_t>(4, fmt.size() - at));
    ++codes;
  }
  replaceAll(fmt, L"\\", L"");
  double scaled = v;
  // For v = 50, unit 1 gives 50 / 100 = 0.5 and unit 2 gives 50 / 25.4 / 100, about 0.0197. Any
  // other unit prints the number unscaled.
  if (unit == L'1') scaled = v / 100.0;
  else if (unit == L'2') scaled = v / 25.4 / 100.0;
  const int n = checkPicture(fmt, true);
  if (codes < 1 || codes > 6 || n < 1 || n > 6) {
    out = L"0.00";
    return;
  }
  // The first conversion gets the value and further ones get 0. The five zeros match the limit of
  // six conversions checked above.
  out = printPicture(fmt, {scaled, 0, 0, 0, 0, 0});
}

void formatFileName(std::wstring& text, const std::wstring& fmt) {
  std::wstring copy = fmt;
  const int bits = extractFormatValue(copy, L"%fn", -1);
  if (bits < 0) return;
  // Bit 4 keeps the extension. Without it the last four characters are dropped, or the whole text
  // if it is shorter than that.
  if (!(bits & 4)) text.erase(text.size() >= 4 ? text.size() - 4 : 0);
  const std::size_t sep = text.find_last_of(L"/\\");
  if (sep == std::wstring::npos) return;
  // Bit 2 keeps the name and bit 1 the folder. For "C:/a/b.dwg", "%fn1" gives "C:/a", "%fn2" gives
  // "b" and "%fn6" gives "b.dwg". With both bits set the path stays whole.
  if (!(bits & 2)) text = text.substr(0, sep);
  else if (!(bits & 1)) text = text.substr(sep + 1);
}

/// "%sn": the name of the first annotation scale of the database's scale
/// list whose factor is `v`.
std::wstring scaleName(double v, ZaDbDatabase* db) {
  if (db) {
    const ZaDbObjectId listId = db->getScaleListDictionaryId(false);
    ZaSmartPtr<ZaDbDictionary> list = listId.isValid() ? ZaDbDictionary::cast(listId.openObject().get())
                                                       : ZaSmartPtr<ZaDbDictionary>();
    if (list) {
      for (auto it = list->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
        ZaSmartPtr<ZaDbObject> object = it->getObject();
        if (!object) continue;
        ZaSmartPtr<ZaDbScale> scale = ZaDbScale::cast(object.get());
        // An entry that cannot be opened is skipped, but an object of another class in the list is
        // an error.
        if (!scale) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbScale::desc());
        if (std::fabs(scale->scale() - v) <= 1e-10) return scale->scaleName().c_str();
      }
    }
  }
  // Without a database, a list or a matching scale, the factor itself is shown, so 0.3 reads
  // "0.300000".
  return printPicture(L"%.6f", {v});
}
}  // namespace zavalue_format

namespace zavalue_format {
std::wstring datePicture(const std::wstring& fmt) {
  switch (getLocaleDateOrder()) {
    case 1: return L"%d/%m/%Y";
    case 3: return L"%Y/%m/%d";
    case 4: return L"%Y/%d/%m";
    case 0: case 2: return L"%m/%d/%Y";
    default: return fmt.empty() ? L"" : L"";
  }
}

bool formatLong(std::wstring& out, std::wstring fmt, int v, int option, ZaDbDatabase* db) {
  // The first code found decides the form, so the order of these tests sets which one wins when a
  // format holds several.
  if (has(fmt, L"%by")) return formatBytes(out, fmt, v);
  if (has(fmt, L"%bl")) return formatBool(out, fmt, v != 0), true;
  if (has(fmt, L"%lw")) return formatLineweight(out, fmt, v), true;
  if (has(fmt, L"%x") || has(fmt, L"%X")) {
    // Negative values print as their 32-bit pattern, so -1 gives "ffffffff". A double holds every
    // 32-bit number exactly, so nothing is lost on the way.
    out = printPicture(has(fmt, L"%x") ? L"%x" : L"%X", {double(std::uint32_t(v))});
    return true;
  }
  if (has(fmt, L"%lu")) return formatL(out, fmt, v, option, db);
  if (has(fmt, L"%au")) return formatA(out, fmt, v, option, db);
  // formatL refuses a format without "%lu", so one is added for formats that hold just layout
  // codes. The added "%pr0" keeps whole numbers free of decimals.
  if (hasAny(fmt, {L"%ct", L"%ps", L"%ds", L"%th", L"%zs"})) return formatL(out, fmt + L"%lu2%pr0", v, option, db);
  // A picture that does not hold exactly one integer conversion is ignored and the plain number is
  // printed.
  if (!has(fmt, L"%") || checkPicture(fmt, false) != 1) out = printD(v);
  else out = printPicture(fmt, {double(v)});
  return true;
}

bool formatReal(std::wstring& out, std::wstring fmt, double v, int option, ZaDbDatabase* db) {
  if (has(fmt, L"%lu")) return formatL(out, fmt, v, option, db);
  if (has(fmt, L"%au")) return formatA(out, fmt, v, option, db);
  // An empty format counts as units 2 with precision 6.
  if (fmt.empty() || hasAny(fmt, {L"%ct", L"%ps", L"%ds", L"%th", L"%nn", L"%zs"}))
    return formatL(out, fmt + L"%lu2%pr6", v, option, db);
  if (has(fmt, L"%sn")) out = scaleName(v, db);
  else if (has(fmt, L"%q") || has(fmt, L"%en") || checkPicture(fmt, true) != 1) out = printG(v);
  else out = printPicture(fmt, {v});
  return true;
}

void formatDate(std::wstring& out, std::wstring fmt, const ZaValueImpl* impl) {
  // The default holds none of the letters that convertTimeFormat replaces, so it passes through it
  // unchanged.
  if (fmt.empty()) fmt = L"%#c";
  if (impl->dateBits() == -1) return;
  ZaTimeStamp stamp;
  impl->getDate(stamp);
  ZaString text;
  if (fmt != L"%x") {
    stamp.universalToLocal();
    stamp.strftime(ZaString(convertTimeFormat(fmt).c_str()), text);
  } else {
    const std::wstring picture = datePicture(fmt);
    if (!picture.empty()) stamp.strftime(ZaString(picture.c_str()), text);
  }
  out = text.c_str();
}

/// "%tf[text]": the text put in front, taken out of the format.
std::wstring frontText(std::wstring& fmt) {
  const std::size_t at = fmt.find(L"%tf");
  if (at == std::wstring::npos) return L"";
  // "%tf[abc]%lu2" returns "abc" and leaves "%lu2". Without a closing bracket there is no front
  // text, and up to five characters are erased from the code on.
  const std::size_t close = fmt.find(L']', at);
  if (close == std::wstring::npos) {
    fmt.erase(at, std::min<std::size_t>(5, fmt.size() - at));
    return L"";
  }
  const std::wstring front = at + 4 <= close ? fmt.substr(at + 4, close - at - 4) : L"";
  fmt.erase(at, close + 1 - at);
  return front;
}
}  // namespace zavalue_format

bool ZaValueImpl::formatDatum(ZaString& result, const ZaString& format, ZaValue::FormatOption option,
                              ZaDbDatabase* db) const {
  using namespace zavalue_format;
  result = ZaString();
  // An invalid value counts as formatted, with an empty text.
  if (flags & ZaValue::kValueInvalid) return true;
  std::wstring fmt = format.c_str(), out;
  // Taken out before the switch, because the type handlers do not know this code. It is put back
  // in front at the end, outside any parentheses.
  const std::wstring front = frontText(fmt);
  bool ok = true;
  switch (dataType) {
    case ZaValue::kLong: ok = formatLong(out, fmt, getInt32(), option, db); break;
    case ZaValue::kDouble: ok = formatReal(out, fmt, getDouble(), option, db); break;
    case ZaValue::kString:
    case ZaValue::kGeneral:
      out = varType() == ZaVariant::kString ? getString().c_str() : L"";
      // The file name is cut first, so the case rule applies to what remains of it.
      if (has(fmt, L"%fn")) formatFileName(out, fmt);
      formatStringCase(out, fmt);
      break;
    case ZaValue::kDate: formatDate(out, fmt, this); break;
    case ZaValue::kPoint: {
      const ZaGePoint2d& p = getPoint2d();
      ok = formatPoint(out, fmt, ZaGePoint3d(p.x, p.y, 0), option, db, true);
      break;
    }
    case ZaValue::k3dPoint: ok = formatPoint(out, fmt, getPoint3d(), option, db, false); break;
    case ZaValue::kObjectId: out = getObjectId().getHandle().ascii().c_str(); break;
    default: return false;
  }
  if (!ok) return false;
  result = ZaString((front + out).c_str());
  return true;
}

ZaString ZaValue::format(const ZaString& fmt, FormatOption option, ZaDbDatabase* db) const {
  ZaString out;
  // A failed format comes back as an empty text, so the caller cannot tell it from a value that
  // formats to nothing.
  return m_pImpl->formatDatum(out, fmt, option, db) ? out : ZaString();
}

bool ZaValue::format(const ZaString& fmt, ZaString& out, ZaDbDatabase* db) const {
  // The cached text serves only the value's own format and is returned without a look at db.
  // Another format is worked out anew and not stored.
  if ((m_pImpl->flags & kFormattedValueValid) && fmt == m_pImpl->format) {
    out = m_pImpl->formattedValue;
    return true;
  }
  return m_pImpl->formatDatum(out, fmt, kFormatOptionNone, db);
}

ZaString ZaValue::format(ZaDbDatabase* db) {
  if (!(m_pImpl->flags & kFormattedValueValid)) {
    m_pImpl->formattedValue = ZaString();
    ZaString text;
    // The valid flag is set only on success, so a failed format is tried again at the next call.
    // Once set, later calls return the same text whatever database they pass, until the flag is
    // cleared.
    if (format(m_pImpl->format, text, db)) {
      m_pImpl->formattedValue = text;
      m_pImpl->flags |= kFormattedValueValid;
    }
  }
  return m_pImpl->formattedValue;
}

ZaString ZaValue::format(FormatOption option, ZaDbDatabase* db) {
  m_pImpl->formattedValue = ZaString();
  // A real without a format goes straight to formatL, and units 2 in an expression lead on to
  // formatDoubleG.
  if ((option & kForExpression) && m_pImpl->format.isEmpty() && m_pImpl->dataType == kDouble &&
      isValid()) {
    std::wstring out;
    zavalue_format::formatL(out, L"%lu2", m_pImpl->getDouble(), option, db);
    return m_pImpl->formattedValue = ZaString(out.c_str());
  }
  m_pImpl->formattedValue = format(m_pImpl->format, option, db);
  const ZaString& text = m_pImpl->formattedValue;
  // The option must be exactly this one, not a combination. Text without a backslash or an opening
  // brace holds no MText formatting, so the temporary MText object is spared.
  if (option != kIgnoreMtextFormat || (text.find(L'\\') < 0 && text.find(L'{') < 0)) return text;
  if (!ZaDbMText::desc()) throw ZaError(ZaString(L"ZaDbZaDbMTextis not loaded"));
  ZaRxObjectPtr made = ZaDbMText::desc()->create();
  ZaSmartPtr<ZaDbMText> mtext = ZaDbMText::cast(made.get());
  if (!mtext) throw ZaError_NotThatKindOfClass(made ? made->isA() : nullptr, ZaDbMText::desc());
  mtext->setContents(text);
  // The plain text is returned but not stored; formattedValue keeps the text with its MText codes.
  return mtext->text();
}
