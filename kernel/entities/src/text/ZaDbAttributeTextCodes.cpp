// Text code conversions between MText contents and single-line text.
#include "entities/text/ZaDbAttributeTextCodes.h"

#include <cmath>
#include <string>

#include "runtime/text/ZaDToStr.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbMTextLayout.h"

namespace ZaDbAttributeTextCodesDetail {
/// The conversion of MText contents to single-line text.
class ToText {
 public:
  ToText(const ZaString& s, bool keep, bool field) : m_s(s.c_str(), std::size_t(s.getLength())), m_keep(keep), m_field(field) {}
  std::wstring run();

 private:
  // Reading past the end gives 0, so a look-ahead such as at(m_j + 1) needs no bounds check.
  wchar_t at(std::size_t j) const { return j < m_s.size() ? m_s[j] : 0; }
  void closeGroup();
  bool backslash();
  void paragraph();
  bool stack();
  void switchCode();
  void plain();

  std::wstring m_s, m_out;
  // m_u and m_o tell whether underline and overline are on at m_j. m_l records a \L met since the
  // last closing brace, and m_stacked holds from \S until the brace that closes its group.
  bool m_keep, m_field, m_u = false, m_o = false, m_l = false, m_stacked = false;
  // Counts plain characters. An opening brace and some mark codes set it back to 0, so the tests
  // against it ask whether text has been copied since then.
  int m_since = 0;
  std::size_t m_j = 0;
};

std::wstring ToText::run() {
  m_out.reserve(m_s.size() * 3);
  while (m_j < m_s.size()) {
    const wchar_t c = m_s[m_j];
    if (c == L'{') m_since = 0, ++m_j;
    else if (c == L'}') closeGroup(), ++m_j;
    else if (c == L'\\' && m_j + 1 < m_s.size()) {
      if (!backslash()) break;
    } else plain(), ++m_j;
  }
  return m_out;
}

void ToText::closeGroup() {
  if (m_field && m_u) ZaDbAttributeTextCodes::appendU(m_out);
  else if (m_field && m_o) ZaDbAttributeTextCodes::appendO(m_out);
  m_u = m_o = m_l = false;
  if (!m_stacked) return;
  m_stacked = false;
  // Text after a stack needs a break of its own, but nothing is added when the brace ends the
  // contents. {\S1/2;}x gives \P1\P2\Px.
  if (m_j + 1 < m_s.size()) m_out += L"\\P";
}

/// A backslash code at m_j; false when the text ended inside a stack.
bool ToText::backslash() {
  const wchar_t c = m_s[m_j + 1];
  // True once text has been copied with a mark on; \L and \O then write the pair and leave m_since
  // running. \Oab\Lcd gives %%Oab%%U%%Ocd.
  const bool both = m_since > 0 && (m_u || m_o);
  switch (c) {
    case L'L':
      m_out += both ? L"%%U%%O" : L"%%U";
      if (!both) m_since = 0;
      m_l = true, m_u = !m_u, m_j += 2;
      return true;
    case L'l':
      if (!m_l) m_out += L"%%U", m_u = !m_u;
      m_j += 2;
      return true;
    case L'O':
      m_out += both ? L"%%U%%O" : L"%%O";
      if (!both) m_since = 0;
      m_o = !m_o, m_j += 2;
      return true;
    case L'o': m_out += L"%%O", m_o = !m_o, m_j += 2; return true;
    default: break;
  }
  if (c == L'P' && !m_field) return paragraph(), true;
  if (c == L'S' && m_j + 2 < m_s.size()) return stack();
  if (ZaDbAttributeTextCodes::isMTextSwitch(c)) return switchCode(), true;
  // The backslash is kept and run() reads the next character afresh, which is how \P passes
  // through unchanged in field mode.
  m_out += L'\\', ++m_j;
  return true;
}

void ToText::paragraph() {
  if (m_keep) m_out += L"\\P";
  m_j += 2;
  if (at(m_j) == L'\\' && (at(m_j + 1) == L'l' || at(m_j + 1) == L'u')) m_u = m_o = false, m_since = 0;
  // Marks that already cover text are written again after the break: with m_keep on, \Lab\Pcd
  // gives %%Uab\P%%Ucd.
  if (m_since > 0 && m_u) ZaDbAttributeTextCodes::appendU(m_out);
  if (m_since > 0 && m_o) ZaDbAttributeTextCodes::appendO(m_out);
}

bool ToText::stack() {
  m_out += L"\\P";
  m_stacked = true;
  for (m_j += 2; m_j < m_s.size(); ++m_j) {
    const wchar_t c = m_s[m_j];
    // Stops on the brace without consuming it, because run() must still call closeGroup() there. A
    // semicolon anywhere else is copied as text.
    if (c == L'}' || (c == L';' && at(m_j + 1) == L'}')) {
      if (c == L';') ++m_j;
      return true;
    }
    if (c == L'^' || c == L'#' || c == L'/' || c == L'~') m_out += L"\\P";
    else m_out += c;
  }
  return false;
}

void ToText::switchCode() {
  if (m_since > 0 && m_o) ZaDbAttributeTextCodes::appendO(m_out);
  const std::size_t semi = m_s.find(L';', m_j), brace = m_s.find(L'}', m_j);
  if (semi == std::wstring::npos && brace == std::wstring::npos) {
    ++m_j;  // only the backslash is dropped
    return;
  }
  // npos is the largest value, so a missing semicolon loses to a brace that was found. \H2.5;ab
  // goes on at the a, while \C1} stops on the brace so that the group still gets closed.
  m_j = semi < brace ? semi + 1 : brace;
}

void ToText::plain() {
  const wchar_t c = m_s[m_j];
  ++m_since;
  // A field is written %<...>%, so a percent sign before < or after > stays single. Otherwise 50%
  // becomes 50%%%, which convertToMText() turns back into 50%.
  const bool fieldMark = at(m_j + 1) == L'<' || (m_j > 0 && m_s[m_j - 1] == L'>');
  if (c == L'%' && !fieldMark) m_out += L"%%%";
  else m_out += c;
}
}  // namespace ZaDbAttributeTextCodesDetail

void ZaDbAttributeTextCodes::appendU(std::wstring& buffer) { buffer += L"%%U"; }
void ZaDbAttributeTextCodes::appendO(std::wstring& buffer) { buffer += L"%%O"; }

bool ZaDbAttributeTextCodes::isMTextSwitch(wchar_t c) {
  switch (c) {
    case L'A': case L'C': case L'F': case L'H': case L'Q': case L'T': case L'W':
    case L'a': case L'c': case L'f': case L'h': case L'q': case L't': case L'w': return true;
    default: return false;
  }
}

ZaString ZaDbAttributeTextCodes::convertToText(const ZaString& contents, bool keepParagraphs, bool fieldMode) {
  return ZaString(ZaDbAttributeTextCodesDetail::ToText(contents, keepParagraphs, fieldMode).run().c_str());
}

ZaString ZaDbAttributeTextCodes::convertToMText(const ZaString& text, bool fieldMode) {
  const std::wstring t(text.c_str(), std::size_t(text.getLength()));
  std::wstring out;
  bool u = false, o = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const bool pp = t[i] == L'%' && i + 2 < t.size() && t[i + 1] == L'%';
    const wchar_t code = pp ? t[i + 2] : 0;
    // The first mark to come on opens a group and the last to go off closes it; in between, the
    // single codes switch. %%Uab%%Ocd%%Ue%%O gives {\Lab\Ocd\le}. The loop's own increment skips
    // the third character.
    if (code == L'U') out += u ? (o ? L"\\l" : L"}") : (o ? L"\\L" : L"{\\L"), u = !u, i += 2;
    else if (code == L'O') out += o ? (u ? L"\\o" : L"}") : (u ? L"\\O" : L"{\\O"), o = !o, i += 2;
    else if (code == L'%') {
      out += L'%';
      // In field mode a percent sign after > ends a field and is consumed alone. In >%%%U the
      // first one is copied, and the next pass reads %%U as a code.
      if (!(fieldMode && i > 0 && t[i - 1] == L'>')) i += 2;
    } else out += t[i];
  }
  return ZaString(out.c_str());
}

ZaString ZaDbAttributeTextCodes::textCorrectPosition(const ZaString& contents) {
  const std::wstring s(contents.c_str(), std::size_t(contents.getLength()));
  std::wstring out;
  std::size_t pos = 0;
  bool removed = false;
  for (;;) {
    const std::size_t code = s.find(L"\\px", pos);
    // A missing code leaves semi at npos too, so one test ends the loop both then and when a code
    // has no semicolon; the rest of the text is kept.
    const std::size_t semi = code == std::wstring::npos ? code : s.find(L';', code);
    if (semi == std::wstring::npos) break;
    out += s.substr(pos, code - pos);
    pos = semi + 1;
    removed = true;
  }
  // An empty result tells the caller that there was nothing to remove; a\pxqc;b gives ab.
  if (!removed) return ZaString();
  out += s.substr(pos);
  return ZaString(out.c_str());
}

int ZaDbAttributeTextCodes::calculateMTextAttachment(int h, int v) {
  if (h < 0 || h > 2 || v == 0) return 1;
  // Rows count down from the top, v 3 being the first, with three attachments to a row: h = 1, v =
  // 2 gives 1 * 3 + 1 + 1 = 5.
  const int row = v == 3 ? 0 : v == 2 ? 1 : v == 1 ? 2 : 0;
  return row * 3 + h + 1;
}

bool ZaDbAttributeTextCodes::applyWidthFactor(ZaString& text, double widthFactor) {
  bool changed = false;
  if (text.getLength() >= 2 && text.getAt(0) == L'\\' && text.getAt(1) == L'W') {
    changed = true;
    // Only a width code at the very start is replaced. With a factor of 1, \W0.8;abc becomes abc
    // and the result is true.
    const int semi = text.find(L';');
    if (semi > 0) text = text.mid(semi + 1);
  }
  if (std::fabs(widthFactor - 1.0) <= 1e-10) return changed;
  text = ZaString(L"\\W") + zaDToStr(widthFactor, 'f', 5, 0) + ZaString(L";") + text;
  return true;
}

namespace ZaDbAttributeTextCodesDetail {
/// The codes that switch the marks of `before` (null: none on) to those of
/// `f`: what goes off first (lower case), then what comes on (upper case).
ZaString decorationCodes(const ZaMTextFragmentData* before, const ZaMTextFragmentData& f) {
  const bool u0 = before && before->hasUnderline, o0 = before && before->hasOverline;
  ZaString codes;
  // From underline only to overline only this gives %%u%%O.
  if (u0 && !f.hasUnderline) codes += L"%%u";
  if (o0 && !f.hasOverline) codes += L"%%o";
  if (!u0 && f.hasUnderline) codes += L"%%U";
  if (!o0 && f.hasOverline) codes += L"%%O";
  return codes;
}
}  // namespace ZaDbAttributeTextCodesDetail

void ZaDbAttributeImpl::MTextEnumParams::appendFragment(ZaString& lineText, const ZaMTextFragmentData& f,
                                                        bool newLine) {
  // The caller keeps previousFragment up to date; nothing here stores f for the next call.
  const ZaMTextFragmentData* before = hasPreviousFragment ? &previousFragment : nullptr;
  if (f.stackTop && f.hasUnderline) {
    // The top of a fraction is underlined for its bar, which is no
    // underline of the text: only the marks of the fragment before end.
    if (before && before->hasUnderline) lineText += L"%%u";
    if (before && before->hasOverline) lineText += L"%%o";
    newLine = true;
  } else {
    lineText += ZaDbAttributeTextCodesDetail::decorationCodes(before, f);
  }
  lineText += f.text;
  // lineText now holds the codes and the text. It starts a new entry or extends the last one, and
  // back() needs the list not to be empty.
  if (newLine || lineTexts.empty()) lineTexts.push_back(lineText);
  else lineTexts.back() += lineText;
}
