// The contents of the multiline text a DGN text node becomes: the tab-stop
// code, the node's leading symbols, then each text's run. A run writes a
// format code only where the text differs from the format in force (font,
// underline, overline, colour, height, oblique angle, width, tracking),
// then its characters (stacked fractions, sub- and superscripts wrapped),
// its line breaks and the symbols after it.
#include "DgnTextContents.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "../module/DgnImportContext.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "dgnimport/module/DgnProperties.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {

namespace dgncontents {

// `kZero` guards the division by height and tells a slant from none. `kFormatTolerance` decides
// whether a size differs enough from the one in force to be written.
constexpr double kZero = 1e-10;
constexpr double kFormatTolerance = 1e-4;

/// "%f" with a point as the decimal separator whatever the locale.
std::wstring number(double v) {
  // The buffer holds any double: the largest needs 309 digits before the point and six after it.
  wchar_t buffer[512];
  std::swprintf(buffer, 512, L"%f", v);
  std::wstring s = buffer;
  std::replace(s.begin(), s.end(), L',', L'.');
  return s;
}

/// A tab position without trailing zeros ("2.5", "10", "0"); empty for a
/// value that formats without a point (not finite).
std::wstring tabNumber(double v) {
  std::wstring s = number(v);
  // The zeros may be stripped only when there is a point to stop at, otherwise 10 would shrink to
  // 1. "10.000000" loses its zeros, then its point, and leaves "10".
  if (s.find(L'.') == std::wstring::npos) return {};
  while (!s.empty() && s.back() == L'0') s.pop_back();
  if (!s.empty() && s.back() == L'.') s.pop_back();
  return s.empty() ? L"0" : s;
}

/// The colour of a run: indexed (by ACI or by layer as 256) or true.
struct RunColor {
  // Decides which of the two values below counts: `rgb` when true, `index` when false.
  bool trueColor = false;
  std::uint32_t index = 0;
  std::uint32_t rgb = 0;
};

RunColor runColor(const ZaDgElement* text) {
  const ZaCmColor c = importedColorOf(text);
  RunColor r;
  // The step through 16 bits keeps a negative index from being extended into a huge 32-bit number.
  if (c.colorMethod() == ZaCmEntityColor::kByACI) r.index = std::uint32_t(std::uint16_t(c.colorIndex()));
  else if (c.colorMethod() == ZaCmEntityColor::kByLayer) r.index = 256;
  else {
    r.trueColor = true;
    // Red sits in the lowest byte, as the `\c` code expects: red 255, green 128 and blue 0 give
    // 255 + 32768 = 33023.
    r.rgb = c.red() + 256u * c.green() + 65536u * c.blue();
  }
  return r;
}

// Only the value that is in use is compared, but all three fields are stored, so the next run is
// measured against exactly this colour. Index 1 gives `\C1;` and by layer gives `\C256;`.
std::wstring colorCode(const RunColor& c, ZaDgTextNodeImportData& state) {
  const bool same = c.trueColor == state.trueColor && (c.trueColor ? c.rgb == state.rgb : c.index == state.colorIndex);
  if (same) return {};
  state.trueColor = c.trueColor;
  state.rgb = c.rgb;
  state.colorIndex = c.index;
  return c.trueColor ? L"\\c" + std::to_wstring(c.rgb) + L";" : L"\\C" + std::to_wstring(c.index) + L";";
}

// Arial in bold with charset 0 gives `\fArial|b1|i0|c000|p0;`.
std::wstring trueTypeSwitch(const std::wstring& name, bool bold, bool italic, std::uint32_t codePage) {
  wchar_t charset[16];
  std::swprintf(charset, 16, L"%03d", codePageToCharset(codePage));
  return L"\\f" + name + (bold ? L"|b1" : L"|b0") + (italic ? L"|i1" : L"|i0") + L"|c" + charset + L"|p0;";
}

/// The font code of a run, and the font it leaves in force.
template <class Text>
std::wstring fontCode(const Text* text, bool& trueType, bool bold, bool italic, ZaDgTextNodeImportData& state) {
  trueType = false;
  ZaString name = getDgnTextFontName(text, trueType);
  // A run whose font has no name stays in the font in force.
  if (name.isEmpty()) name = state.fontName;
  const std::wstring n = name.c_str();
  std::wstring code;
  if (name == state.fontName) {
    // Bold and italic are part of the switch only for TrueType fonts, so a shape font of the same
    // name needs no code when they change.
    if (!trueType || (bold == state.bold && italic == state.italic)) return code;
    code = trueTypeSwitch(n, bold, italic, text->getCodePage());
  } else if (trueType) {
    code = trueTypeSwitch(n, bold, italic, text->getCodePage());
  } else if (currentImportContext()) {
    // A point in fourth place from the end counts as an extension: `txt.shx` stays as it is, while
    // `romans` becomes `romans.shx`.
    const bool hasExtension = n.size() >= 4 && n[n.size() - 4] == L'.';
    code = L"\\F" + n + (hasExtension ? L";" : L".shx;");
  }
  state.fontName = name;
  state.bold = bold;
  state.italic = italic;
  return code;
}

// Each value in `state` moves only when its code is written. Small steps below the tolerance
// therefore add up against the last written value until they exceed it.
std::wstring sizeCodes(double h, double slant, double w, double t, ZaDgTextNodeImportData& state) {
  std::wstring s;
  if (std::fabs(state.height - h) > kFormatTolerance) {
    // The height code is a factor on the height in force, not an absolute size. Going from 1 to
    // 1.5 writes 1.500000x, and going back writes 0.666667x. With a height of zero in force, `h`
    // itself is the factor.
    s += L"\\H" + number(std::fabs(state.height) > 0.0 ? h / state.height : h) + L"x;";
    state.height = h;
  }
  if (std::fabs(state.obliqueAngle - slant) > kFormatTolerance) {
    // The slant is held in radians, while the code takes degrees.
    s += L"\\Q" + number(slant * 180.0 / std::numbers::pi) + L";";
    state.obliqueAngle = slant;
  }
  if (std::fabs(state.widthFactor - w) > kFormatTolerance) {
    s += L"\\W" + number(w) + L";";
    state.widthFactor = w;
  }
  if (std::fabs(state.tracking - t) > kFormatTolerance) {
    s += L"\\T" + number(t) + L";";
    state.tracking = t;
  }
  return s;
}

/// The characters with every backslash doubled.
std::wstring escaped(const std::wstring& text) {
  // A backslash opens a format code in multiline text, so a literal one has to be written twice.
  std::wstring s;
  for (wchar_t c : text) {
    s += c;
    if (c == L'\\') s += L'\\';
  }
  return s;
}

template <class Text>
std::wstring stacked(const Text* text, std::wstring run, std::wstring chars, ZaDgTextNodeImportData& state) {
  // A fraction spans two texts. The first, in section 1, opens the group and ends in a slash, and
  // the next text closes it whatever its own flags are: 3 and 4 give `{\A1;\S3/4;}`.
  // `fractionPending` carries this from one call to the next.
  if (state.fractionPending) {
    state.fractionPending = false;
    return chars + L";}";
  }
  if (text->getStackedFractionSection() == 1) {
    state.fractionPending = true;
    return run + L"{\\A1;\\S" + chars + L"/";
  }
  // The caret separates upper from lower text, so its place makes the difference between super-
  // and subscript. The braces confine the smaller height to this run, which is why `state` does
  // not record it.
  if (text->getSuperscriptFlag()) return run + L"{\\H0.3x;\\A1;\\S" + chars + L"^;}";
  if (text->getSubscriptFlag()) return run + L"{\\H0.3x;\\A1;\\S^" + chars + L";}";
  return run + chars;
}

template <class Node, class Text>
const std::vector<double>* overrideTabs(const Node* node) {
  // The first child of the requested text type with the override flag and a non-empty list
  // decides; later ones are not looked at.
  for (ZaDgElementIteratorPtr it = node->createIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDgElement> e = it->item().openObject(ZaDg::kForRead);
    const auto* text = dynamic_cast<const Text*>(e.get());
    if (text && text->getTextIndentationOverrideFlag() && !text->getTabStopArrayOverride().empty())
      return &text->getTabStopArrayOverride();
  }
  return nullptr;
}

}  // namespace dgncontents

ZaString convertEmptyDataFieldsTo_(const ZaString& text, const ZaDgTextEditField& field) {
  std::wstring s = text.c_str();
  // Positions count from 1, and 0 stands for no position.
  if (field.StartPosition == 0) return text;
  // The end is clamped to the text, so a field reaching beyond it is cut short. In "AB" followed
  // by two spaces, a field at 3 of length 2 gives "AB__".
  const std::size_t start = field.StartPosition - 1u, end = std::min(s.size(), start + field.Length);
  for (std::size_t k = start; k < end; ++k)
    if (s[k] == L' ') s[k] = L'_';
  return ZaString(s.c_str());
}

// With both settings off, the spaces in data fields become underscores. With underlining on, the
// fields are put between `on` and `off` instead. With only the conversion to spaces on, the text
// passes unchanged.
template <class Text>
ZaString withDataFields(const Text* text, const ZaString& chars, bool underlined, const wchar_t* on,
                        const wchar_t* off) {
  const bool toSpaces = ZaDgnImportContext::getConvertEmptyDataFieldsToSpacesFlag();
  const bool underline = ZaDgnImportContext::getUnderlineDataFieldsFlag();
  const std::uint16_t count = text->getTextEditFieldCount();
  if (!toSpaces && !underline) {
    ZaString s = chars;
    for (std::int16_t i = 0; i < std::int16_t(count); ++i) s = convertEmptyDataFieldsTo_(s, text->getTextEditFieldAt(i));
    return s;
  }
  // Text that is already underlined is left alone, since the `off` code after a field would end
  // the underline of the whole run.
  if (underlined || !underline || count == 0) return chars;
  const std::wstring s = chars.c_str();
  std::wstring out;
  // `p` is the first character not yet copied. The loop only moves forward, so the fields are
  // expected in ascending order.
  std::size_t p = 0;
  for (std::int16_t i = 0; i < std::int16_t(count); ++i) {
    const ZaDgTextEditField f = text->getTextEditFieldAt(i);
    if (f.Length == 0 || f.StartPosition == 0) continue;
    const std::size_t start = f.StartPosition - 1u;
    if (start > p) out += s.substr(p, start - p);
    // For "AB--CD" and a field at 3 of length 2, this follows the copied "AB" and the result is
    // `AB\L--\lCD`.
    out += on + (start < s.size() ? s.substr(start, f.Length) : std::wstring());
    p = std::min(s.size(), start + f.Length);
    if (p < s.size()) out += off;
  }
  return ZaString((out + (p < s.size() ? s.substr(p) : std::wstring())).c_str());
}

// Paragraphs and new lines both become `\P`, a tab stays a tab character, and any other symbol is
// dropped.
ZaString createSpecialSymbolString(const std::vector<std::uint32_t>& symbols) {
  std::wstring s;
  for (std::uint32_t c : symbols) {
    if (c == ZaDgTextExtendedProperties::kTab) s += L'\t';
    else if (c == ZaDgTextExtendedProperties::kParagraph || c == ZaDgTextExtendedProperties::kNewLine) s += L"\\P";
  }
  return ZaString(s.c_str());
}

// A text node gives the symbols that stand before its first text, a text those that follow it. Any
// other element gives an empty string.
ZaString addTextNodeSpecialSymbols(const ZaDgElement* element) {
  if (const auto* n3 = dynamic_cast<const ZaDgTextNode3d*>(element))
    return createSpecialSymbolString(n3->getTextNodeStartSpecialSymbols());
  if (const auto* n2 = dynamic_cast<const ZaDgTextNode2d*>(element))
    return createSpecialSymbolString(n2->getTextNodeStartSpecialSymbols());
  if (const auto* t3 = dynamic_cast<const ZaDgText3d*>(element))
    return createSpecialSymbolString(t3->getSpecialSymbolsAfterText());
  if (const auto* t2 = dynamic_cast<const ZaDgText2d*>(element))
    return createSpecialSymbolString(t2->getSpecialSymbolsAfterText());
  return ZaString();
}

template <class Node>
ZaString addTabSpaces(const Node* node) {
  namespace d = dgncontents;
  // The node's own tab stops come first. Overrides on its texts are searched only when it has
  // none, 3D texts before 2D ones.
  std::vector<double> tabs = node->getTabStopArray();
  if (tabs.empty()) {
    const std::vector<double>* found = d::overrideTabs<Node, ZaDgText3d>(node);
    if (!found) found = d::overrideTabs<Node, ZaDgText2d>(node);
    if (found) tabs = *found;
  }
  if (tabs.empty()) return ZaString();
  // Sorting puts the positions in ascending order: 10 and 2.5 give `\pt 2.5,10;`.
  std::stable_sort(tabs.begin(), tabs.end());
  std::wstring s = L"\\pt ";
  for (double t : tabs)
    if (const std::wstring n = d::tabNumber(t); !n.empty()) s += n + L",";
  // Removes the comma after the last number.
  s.pop_back();
  return ZaString((s + L";").c_str());
}

template <class Text>
ZaString addTextItem(const Text* text, ZaDgTextNodeImportData& state) {
  namespace d = dgncontents;
  const double slant = text->getSlant(), h = std::fabs(text->getHeightMultiplier());
  const double l = std::fabs(text->getLengthMultiplier());
  // The width factor is relative to the height: length 3 and height 2 give 1.5. A height of zero
  // would divide by zero, so the factor is then 1.
  const double w = h > d::kZero ? l / h : 1.0;
  double value = 0.0;
  ZaDgTextExtendedProperties::Spacing kind = ZaDgTextExtendedProperties::kInterCharacter;
  text->getSpacing(value, kind);
  const double base = 0.7 * l;
  // Tracking is a ratio to the base width, so spacing is first added to that width: for a base of
  // 7, a spacing of 3.5 gives 10.5 / 7 = 1.5. `kZevuInterCharacter` already holds the ratio, and a
  // zero base gives 1.
  const double t = base == 0.0 ? 1.0 : kind == ZaDgTextExtendedProperties::kZevuInterCharacter ? value : (base + value) / base;
  const bool underline = text->getUnderlineFlag(), overline = text->getOverlineFlag();
  // Italic is used only when there is no slant angle, because an angle is written as `\Q` and the
  // characters would lean twice.
  const bool bold = text->getBoldFlag(), italic = text->getSlantFlag() && std::fabs(slant) <= d::kZero;
  bool trueType = false;
  // Has to run before the characters are converted, because it also sets `trueType`.
  std::wstring run = d::fontCode(text, trueType, bold, italic, state);
  if (underline != state.underline) run += underline ? L"\\L" : L"\\l";
  state.underline = underline;
  if (overline != state.overline) run += overline ? L"\\O" : L"\\o";
  state.overline = overline;
  run += d::colorCode(d::runColor(text), state);
  run += d::sizeCodes(h, slant, w, t, state);
  ZaString chars = text->getText();
  // Only shape fonts need their symbols converted. `known` tells the conversion whether the font
  // entry was found in the table.
  if (!trueType) {
    const auto* dgn = dynamic_cast<const ZaDgDatabase*>(text->database());
    const bool known = dgn && !ZaDgFontTable::getFont(dgn, text->getFontEntryId()).isNull();
    chars = convertTextSymbolsFromRscToShx(dgn, chars, text->getFontEntryId(), known);
  }
  // The backslashes are doubled before the fields are marked, otherwise the `\L` and `\l` codes
  // added here would be doubled too and show up as text.
  chars = withDataFields(text, ZaString(d::escaped(chars.c_str()).c_str()), underline, L"\\L", L"\\l");
  run = d::stacked(text, run, chars.c_str(), state);
  // Only the low byte of the count is used, so at most 255 breaks are written.
  for (int i = 0; i < int(text->getCrCount() & 0xFF); ++i) run += L"\\P";
  return ZaString(run.c_str());
}

// `state` enters with the format the caller has in force and is updated by each run, so the texts
// must be visited in order. Tab stops and leading symbols go ahead of the first run.
template <class Node>
ZaString getMTextContents(const Node* node, ZaDgTextNodeImportData& state) {
  constexpr bool threeD = std::is_same_v<Node, ZaDgTextNode3d>;
  std::wstring s = addTabSpaces(node).c_str();
  s += addTextNodeSpecialSymbols(node).c_str();
  for (ZaDgElementIteratorPtr it = node->createIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDgElement> e = it->item().openObject(ZaDg::kForRead);
    if (e.isNull()) continue;
    if (const auto* t3 = threeD ? dynamic_cast<const ZaDgText3d*>(e.get()) : nullptr) {
      s += addTextItem(t3, state).c_str();
      s += addTextNodeSpecialSymbols(t3).c_str();
    } else if (const auto* t2 = dynamic_cast<const ZaDgText2d*>(e.get())) {
      s += addTextItem(t2, state).c_str();
      s += addTextNodeSpecialSymbols(t2).c_str();
    } else if (!threeD) {
      // A child of a 2D node that is not a 2D text ends the conversion with an exception. In a 3D
      // node, 2D texts are accepted and other children are passed over.
      throw ZaError(eNotThatKindOfClass);
    }
  }
  return ZaString(s.c_str());
}

// The template bodies exist only in this source file, so each type that other sources use must be
// instantiated here, or linking fails.
template ZaString withDataFields(const ZaDgText2d*, const ZaString&, bool, const wchar_t*, const wchar_t*);
template ZaString withDataFields(const ZaDgText3d*, const ZaString&, bool, const wchar_t*, const wchar_t*);
template ZaString addTabSpaces(const ZaDgTextNode2d*);
template ZaString addTabSpaces(const ZaDgTextNode3d*);
template ZaString addTextItem(const ZaDgText2d*, ZaDgTextNodeImportData&);
template ZaString addTextItem(const ZaDgText3d*, ZaDgTextNodeImportData&);
template ZaString getMTextContents(const ZaDgTextNode2d*, ZaDgTextNodeImportData&);
template ZaString getMTextContents(const ZaDgTextNode3d*, ZaDgTextNodeImportData&);

}  // namespace KV_DGN_IMPORT
