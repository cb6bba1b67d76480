// The RTF decoder: the keyword table, groups and destinations, the
// property records and the font and colour tables.
#include <algorithm>

#include "entities/text/ZaDbRtfConverter.h"

/// What a keyword does.
struct DcsKwdAction {
  // The kind decides how `index` is read: as a character code, a destination, a DceProperty or a
  // DceKwdFunc.
  enum Kind { kChar, kDest, kProp, kSpec };
  const wchar_t* keyword;
  // Used when the keyword comes without a number; with `alwaysDefault` it is used even when there
  // is one.
  int defaultValue;
  bool alwaysDefault;
  Kind kind;
  int index;
};

namespace {
using K = DcsKwdAction;
// The `index` values of the kDest rows, read by changeDestination. A destination that is to be
// read needs a value of its own here and a case there.
constexpr int kSkipped = 0, kColorTable = 1, kFontTable = 2;

// The rows may stand in any order, as lookups go through a sorted index. Their number must match
// s_nKwdActions: a row left unfilled would have a null keyword, which the sort would compare. Each
// keyword should stand here once, since a search finds a single row.
const DcsKwdAction s_KwdActionsTable[ZaDbRtfDecoder::s_nKwdActions] = {
    {L"b", 1, false, K::kProp, kPropBold},
    {L"ul", 1, false, K::kProp, kPropUnderline},
    {L"ulnone", 0, true, K::kProp, kPropUnderline},
    {L"i", 1, false, K::kProp, kPropItalic},
    {L"strike", 1, false, K::kProp, kPropStrike},
    {L"li", 0, false, K::kProp, kPropIdentLeft},
    {L"ri", 0, false, K::kProp, kPropIdentRight},
    {L"fi", 0, false, K::kProp, kPropIdentFirst},
    {L"qc", 2, true, K::kProp, kPropJust},
    {L"ql", 0, true, K::kProp, kPropJust},
    {L"qr", 1, true, K::kProp, kPropJust},
    {L"qj", 3, true, K::kProp, kPropJust},
    {L"par", 0, true, K::kChar, 10},
    {L"tab", 0, true, K::kChar, 9},
    {L"ldblquote", 0, true, K::kChar, 8220},
    {L"rdblquote", 0, true, K::kChar, 8221},
    {L"bin", 0, false, K::kSpec, kFuncBin},
    {L"*", 0, false, K::kSpec, kFuncSkipDest},
    {L"'", 0, false, K::kSpec, kFuncHex},
    {L"{", 0, true, K::kChar, 123},
    {L"}", 0, true, K::kChar, 125},
    {L"\\", 0, true, K::kChar, 92},
    {L"u", 0, false, K::kChar, 0},
    {L"plain", 0, false, K::kSpec, kFuncPlain},
    {L"pard", 0, false, K::kSpec, kFuncPard},
    {L"cf", 0, false, K::kProp, kPropColor},
    {L"f", 0, false, K::kProp, kPropFont},
    {L"fs", 0, false, K::kProp, kPropFontSize},
    {L"sb", 0, false, K::kProp, kPropSpcBefore},
    {L"sa", 0, false, K::kProp, kPropSpcAfter},
    {L"sl", 0, false, K::kProp, kPropSpcBetween},
    {L"slmult", 0, false, K::kProp, kPropSpcMult},
    {L"listtext", 1, true, K::kProp, kPropListText},
    {L"colortbl", 0, false, K::kDest, kColorTable},
    {L"red", 0, false, K::kProp, kPropRed},
    {L"green", 0, false, K::kProp, kPropGreen},
    {L"blue", 0, false, K::kProp, kPropBlue},
    {L"fonttbl", 0, false, K::kDest, kFontTable},
    {L"fcharset", 0, false, K::kProp, kPropCharset},
    {L"fnil", 0, true, K::kProp, kPropFontFamily},
    {L"froman", 1, true, K::kProp, kPropFontFamily},
    {L"fswiss", 2, true, K::kProp, kPropFontFamily},
    {L"fmodern", 3, true, K::kProp, kPropFontFamily},
    {L"fscript", 4, true, K::kProp, kPropFontFamily},
    {L"fdecor", 5, true, K::kProp, kPropFontFamily},
    {L"ftech", 6, true, K::kProp, kPropFontFamily},
    {L"fbidi", 7, true, K::kProp, kPropFontFamily},
    {L"fprq", 0, false, K::kProp, kPropPitch},
    {L"deff", 0, false, K::kSpec, kFuncDeff},
    {L"ansicpg", 0, false, K::kSpec, kFuncAnsiCpg},
    {L"author", 0, false, K::kDest, kSkipped},
    {L"buptim", 0, false, K::kDest, kSkipped},
    {L"comment", 0, false, K::kDest, kSkipped},
    {L"creatim", 0, false, K::kDest, kSkipped},
    {L"doccomm", 0, false, K::kDest, kSkipped},
    {L"footer", 0, false, K::kDest, kSkipped},
    {L"footerf", 0, false, K::kDest, kSkipped},
    {L"footerl", 0, false, K::kDest, kSkipped},
    {L"footerr", 0, false, K::kDest, kSkipped},
    {L"footnote", 0, false, K::kDest, kSkipped},
    {L"ftncn", 0, false, K::kDest, kSkipped},
    {L"ftnsep", 0, false, K::kDest, kSkipped},
    {L"ftnsepc", 0, false, K::kDest, kSkipped},
    {L"header", 0, false, K::kDest, kSkipped},
    {L"headerf", 0, false, K::kDest, kSkipped},
    {L"headerl", 0, false, K::kDest, kSkipped},
    {L"headerr", 0, false, K::kDest, kSkipped},
    {L"info", 0, false, K::kDest, kSkipped},
    {L"keywords", 0, false, K::kDest, kSkipped},
    {L"operator", 0, false, K::kDest, kSkipped},
    {L"pict", 0, false, K::kDest, kSkipped},
    {L"printim", 0, false, K::kDest, kSkipped},
    {L"private1", 0, false, K::kDest, kSkipped},
    {L"revtim", 0, false, K::kDest, kSkipped},
    {L"rxe", 0, false, K::kDest, kSkipped},
    {L"stylesheet", 0, false, K::kDest, kSkipped},
    {L"tc", 0, false, K::kDest, kSkipped},
    {L"title", 0, false, K::kDest, kSkipped},
    {L"txe", 0, false, K::kDest, kSkipped},
    {L"xe", 0, false, K::kDest, kSkipped},
};
}  // namespace

// Compares by character code, so case counts. searchTag must compare in the same way, or its
// binary search would miss rows.
bool DcsKwdActionOpt::operator<(const DcsKwdActionOpt& other) const {
  return std::wcscmp(action->keyword, other.action->keyword) < 0;
}

const std::vector<DcsKwdActionOpt>& ZaDbRtfDecoder::computeOptimizedTagsTable() {
  // Built once, on the first call, and shared by all decoders.
  static const std::vector<DcsKwdActionOpt> index = [] {
    std::vector<DcsKwdActionOpt> v;
    // Sorting moves the entries, so each keeps its row number in the keyword table.
    for (int i = 0; i < s_nKwdActions; ++i) v.push_back({i, &s_KwdActionsTable[i]});
    std::sort(v.begin(), v.end());
    return v;
  }();
  return index;
}

// Returns the row in the keyword table, not the place in the sorted index; s_nKwdActions, one past
// the last row, means not found.
int ZaDbRtfDecoder::searchTag(const ZaString& keyword) {
  const std::vector<DcsKwdActionOpt>& index = computeOptimizedTagsTable();
  const auto it = std::lower_bound(index.begin(), index.end(), keyword,
                                   [](const DcsKwdActionOpt& row, const ZaString& k) {
                                     return std::wcscmp(row.action->keyword, k.c_str()) < 0;
                                   });
  // lower_bound gives the first keyword that is not smaller, which may be a different one, hence
  // the second comparison.
  return it != index.end() && std::wcscmp(it->action->keyword, keyword.c_str()) == 0 ? it->number
                                                                                    : s_nKwdActions;
}

// ----- Groups and destinations -----

void ZaDbRtfDecoder::doParseBegin() {
  // One base group is there from the start, so current() has a record to work on before the first
  // brace.
  m_groups.assign(1, DcsStateGroup());
  m_ignorableDestination = m_dropNextChar = false;
  // The last entry is the one being filled: red, green and blue write to it and each semicolon
  // opens the next. A table that begins with a semicolon therefore leaves entry 0 at its defaults.
  m_colors.assign(1, DcsColor());
  m_fonts.clear();
  // -1 stands for no font chosen, here as in the group records.
  m_defaultFont = -1;
  m_ansiCodePage = 0;
}

void ZaDbRtfDecoder::doGroupBegin() {
  DcsStateGroup next;
  // The new group starts with the outer group's format; what changes inside it is undone by going
  // back to the outer record.
  next.m_charProps = current().m_charProps;
  next.m_paraProps = current().m_paraProps;
  next.m_paraExProps = current().m_paraExProps;
  next.m_listText = current().m_listText;
  // Saved in the outer group, which is still current here; after the push, current() would be the
  // new one. The destination itself is not changed, so the inner group goes on in it.
  current().savedDestination = m_destination;
  current().savedParserState = m_state;
  m_groups.push_back(next);
}

void ZaDbRtfDecoder::doGroupEnd() {
  // The base group stays, so a closing brace too many does nothing.
  if (m_groups.size() < 2) return;
  const DcsStateGroup& parent = m_groups[m_groups.size() - 2];
  // True only for the group in which the destination was changed. In {\fonttbl{\f0 Arial;}} the
  // inner brace ends nothing, while the outer one ends the font table.
  if (parent.savedDestination != m_destination) endGroupAction(m_destination);
  // A copy, because the pop destroys the record that checkPropertyChanges still has to compare.
  const DcsStateGroup ended = m_groups.back();
  m_groups.pop_back();
  m_state = ParserState(current().savedParserState);
  // Must be set back before the comparison, which reports nothing while the destination is a
  // skipped one.
  m_destination = DestinationState(current().savedDestination);
  checkPropertyChanges(ended, current());
}

void ZaDbRtfDecoder::endGroupAction(DestinationState ended) {
  // The default font is usually named before the font table, so it is applied when the table is
  // complete.
  if (ended == kDestFontTable) applyDeff();
}

void ZaDbRtfDecoder::changeDestination(int index) {
  // Skipping holds until the group ends: a destination keyword inside a skipped group cannot start
  // reading again.
  if (m_destination == kDestSkip) return;
  m_destination = index == kColorTable ? kDestColorTable : index == kFontTable ? kDestFontTable : kDestSkip;
}

// ----- Keywords -----

void ZaDbRtfDecoder::doOutputTag(const ZaString& keyword, bool hasParameter, int parameter) {
  const int row = searchTag(keyword);
  if (row == s_nKwdActions) {
    // An unknown keyword right after \* makes the rest of its group skipped. Without \* only the
    // keyword itself is passed over and the text after it stays.
    if (m_ignorableDestination) m_destination = kDestSkip;
    m_ignorableDestination = false;
    return;
  }
  // Cleared before the switch, since \* is itself a known keyword and sets the flag again below.
  m_ignorableDestination = false;
  const DcsKwdAction& a = s_KwdActionsTable[row];
  switch (a.kind) {
    case K::kChar:
      // Characters that stand for themselves or a fixed symbol ignore any number given.
      if (a.alwaysDefault) return parseChar(wchar_t(a.index), false, nullptr);
      // "\uN": the value's low 16 bits are the UTF-16 unit, so negative
      // values count from 65536; the fallback character after it goes.
      // A zero unit would end the MText text, so it gives nothing.
      if (const wchar_t u = wchar_t(unsigned(parameter) & 0xFFFF)) parseChar(u, false, nullptr);
      if (m_destination != kDestSkip) m_dropNextChar = true;
      return;
    case K::kDest:
      return changeDestination(a.index);
    case K::kProp:
      return applyPropChange(DceProperty(a.index), a.alwaysDefault || !hasParameter ? a.defaultValue : parameter);
    case K::kSpec:
      return applySpecialKeyword(DceKwdFunc(a.index), parameter);
  }
}

void ZaDbRtfDecoder::applySpecialKeyword(DceKwdFunc function, int parameter) {
  // Even in a skipped group \bin has to act, because its data may hold braces that are no group
  // marks.
  if (m_destination == kDestSkip && function != kFuncBin) return;
  switch (function) {
    case kFuncBin: return resetParserState(kBinary);
    case kFuncHex: return resetParserState(kHex);
    // Only remembered here; the next keyword decides in doOutputTag whether the group is skipped.
    case kFuncSkipDest: m_ignorableDestination = true; return;
    case kFuncPlain: return execPlain();
    case kFuncPard: return execPard();
    case kFuncDeff: return execDeff(parameter);
    case kFuncAnsiCpg: return execAnsiCpg(parameter);
  }
}

// ----- Properties -----

bool ZaDbRtfDecoder::storeProperty(DceProperty p, int value) {
  // Stores the value and tells whether it was new, so that applyPropChange can keep quiet about
  // repeats.
  auto set = [](auto& member, auto v) {
    const bool changed = member != v;
    member = v;
    return changed;
  };
  if (p >= kPropRed && p <= kPropBlue) {
    // Outside the colour table these keywords have no entry to fill and are ignored.
    if (m_destination != kDestColorTable) return false;
    DcsColor& c = m_colors.back();
    std::uint8_t& m = p == kPropRed ? c.m_redComponent : p == kPropGreen ? c.m_greenComponent : c.m_blueComponent;
    // Only the low eight bits are kept, so 256 becomes 0.
    return set(m, std::uint8_t(value & 0xFF));
  }
  // This test relies on the charset, family and pitch properties being the last DceProperty
  // values, after the ones held in the group.
  if (p >= kPropCharset) {
    // An entry must have been opened by \f in the font table before its charset, pitch or family
    // can be stored.
    if (m_destination != kDestFontTable || m_fonts.empty()) return false;
    DcsFont& f = m_fonts.back();
    if (p == kPropCharset) return set(f.m_nCharset, value);
    if (p == kPropPitch) return set(f.m_nPitch, value);
    return set(f.m_fontFamily, DceFontFamily(value));
  }
  // The remaining properties belong to the current group only, and its closing brace takes them
  // back.
  DcsStateGroup& g = current();
  switch (p) {
    case kPropBold: return set(g.m_charProps.m_bBold, value != 0);
    case kPropItalic: return set(g.m_charProps.m_bItalic, value != 0);
    case kPropUnderline: return set(g.m_charProps.m_bUnderline, value != 0);
    case kPropStrike: return set(g.m_charProps.m_bStrike, value != 0);
    case kPropColor: return set(g.m_charProps.m_nColor, value);
    case kPropFontSize: return set(g.m_charProps.m_nFontSize, value);
    case kPropIdentLeft: return set(g.m_paraProps.m_nIdentLeft, value);
    case kPropIdentRight: return set(g.m_paraProps.m_nIdentRight, value);
    case kPropIdentFirst: return set(g.m_paraProps.m_nIdentFirst, value);
    case kPropJust: return set(g.m_paraProps.m_paraJust, std::int32_t(value));
    case kPropSpcBefore: return set(g.m_paraExProps.m_nSpcBefore, value);
    case kPropSpcAfter: return set(g.m_paraExProps.m_nSpcAfter, value);
    case kPropSpcBetween: return set(g.m_paraExProps.m_nSpcBetween, value);
    case kPropSpcMult: return set(g.m_paraExProps.m_bSpcMult, value != 0);
    case kPropListText: return set(g.m_listText.m_bListState, value != 0);
    default: return false;
  }
}

void ZaDbRtfDecoder::applyPropChange(DceProperty property, int value) {
  if (m_destination == kDestSkip) return;
  // The font goes its own way because its keyword also opens entries in the font table.
  const bool changed = property == kPropFont ? execFont(value) : storeProperty(property, value);
  // Changes made while a table is being read are stored but not reported, so they give no output.
  if (changed && m_destination == kDestNormal) doPropertyChanged(property);
}

// Closing a group has no keyword of its own for the format that returns, so each property that
// differs is reported as if it had been set. By now current() is the restored record, which the
// handlers read.
void ZaDbRtfDecoder::checkPropertyChanges(const DcsStateGroup& ended, const DcsStateGroup& restored) {
  if (m_destination == kDestSkip) return;
  const DcsCharProps &a = ended.m_charProps, &b = restored.m_charProps;
  const DcsParaProps &p = ended.m_paraProps, &q = restored.m_paraProps;
  const DcsParaExProps &x = ended.m_paraExProps, &y = restored.m_paraExProps;
  // The order must match the DceProperty values from 0, as the loop turns the index into the
  // property. A font of -1 in the ended group counts as changed even if both are -1.
  const bool changed[16] = {a.m_bBold != b.m_bBold,
                            a.m_bItalic != b.m_bItalic,
                            a.m_bUnderline != b.m_bUnderline,
                            a.m_bStrike != b.m_bStrike,
                            a.m_nColor != b.m_nColor,
                            a.m_nFont == -1 || a.m_nFont != b.m_nFont,
                            a.m_nFontSize != b.m_nFontSize,
                            p.m_nIdentLeft != q.m_nIdentLeft,
                            p.m_nIdentRight != q.m_nIdentRight,
                            p.m_nIdentFirst != q.m_nIdentFirst,
                            p.m_paraJust != q.m_paraJust,
                            x.m_nSpcBefore != y.m_nSpcBefore,
                            x.m_nSpcAfter != y.m_nSpcAfter,
                            x.m_nSpcBetween != y.m_nSpcBetween,
                            x.m_bSpcMult != y.m_bSpcMult,
                            ended.m_listText.m_bListState != restored.m_listText.m_bListState};
  // List text is reported last, so the codes that the other properties leave pending are dropped
  // when the list group closes.
  for (int i = 0; i < 16; ++i)
    if (changed[i]) doPropertyChanged(DceProperty(i));
}

// Each reset goes through applyPropChange, so only values that really change are reported.
// Paragraph properties are not touched.
void ZaDbRtfDecoder::execPlain() {
  applyPropChange(kPropBold, 0);
  applyPropChange(kPropUnderline, 0);
  applyPropChange(kPropItalic, 0);
  applyPropChange(kPropStrike, 0);
  applyPropChange(kPropColor, 0);
  // With no default font this is -1, which appendFontSwitch turns into font 0.
  applyPropChange(kPropFont, m_defaultFont);
  // With a height base of 1 this size gives 12 / 12 = 1, the height at the start of the text.
  applyPropChange(kPropFontSize, 12);
}

void ZaDbRtfDecoder::execPard() {
  // Zero means no indent and, for the alignment, left, as for \ql.
  for (DceProperty p : {kPropIdentLeft, kPropIdentRight, kPropIdentFirst, kPropJust}) applyPropChange(p, 0);
}

bool ZaDbRtfDecoder::execFont(int number) {
  // In the font table \f opens a new entry, which the name, charset, pitch and family after it
  // fill. False is returned because the text's own font has not changed.
  if (m_destination == kDestFontTable) {
    DcsFont f;
    f.fontNumber = number;
    m_fonts.push_back(f);
    return false;
  }
  const bool changed = current().m_charProps.m_nFont != number;
  // The number is not checked against the table here; searchFontInTable deals with unknown ones.
  current().m_charProps.m_nFont = number;
  return changed;
}

void ZaDbRtfDecoder::execDeff(int number) {
  m_defaultFont = number;
  // With no fonts read yet, the number waits for the end of the font table.
  if (!m_fonts.empty()) applyDeff();
}

void ZaDbRtfDecoder::applyDeff() {
  if (m_defaultFont == -1) return;
  m_groups.front().m_charProps.m_nFont = m_defaultFont;
  // Goes from the outer groups inwards and stops at the first that has a font of its own, so a
  // font already chosen is kept.
  for (std::size_t i = 1; i < m_groups.size() && m_groups[i].m_charProps.m_nFont == -1; ++i)
    m_groups[i].m_charProps.m_nFont = m_defaultFont;
}

// ----- Characters -----

void ZaDbRtfDecoder::doOutputChar(wchar_t c, const wchar_t* second) {
  if (m_dropNextChar) {
    m_dropNextChar = false;
    return;
  }
  if (m_destination == kDestColorTable) {
    // The semicolon ends a colour; other characters in the table mean nothing.
    if (c == L';') m_colors.push_back(DcsColor());
  } else if (m_destination == kDestFontTable) {
    // The semicolon ends the name and is not part of it. Characters before the first \f have no
    // entry to go to and are dropped.
    if (c == L';' || m_fonts.empty()) return;
    // The name arrives one character at a time and grows in the last entry.
    m_fonts.back().name += c;
    if (second) m_fonts.back().name += *second;
  } else if (m_destination == kDestNormal) {
    doDecodedCharOutput(c, second);
  }
}
