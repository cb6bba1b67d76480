// The RTF converter: pending MText codes filled by property changes and
// written just before the next text, and the text collected in runs.
#include "entities/text/ZaDbRtfConverter.h"

#include <cmath>

#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaCharCase.h"
#include "runtime/text/ZaCharMapper.h"
#include "runtime/text/ZaDToStr.h"

namespace {
ZaString fixed5(double v) { return zaDToStr(v, 'f', 5, 0); }

// The factor multiplies the height in force, so writing the same code twice changes the height
// twice.
ZaString heightCode(double factor) { return ZaString(L"\\H") + fixed5(factor) + ZaString(L"x;"); }

/// A length of the paragraph codes: twips in MText units with five
/// decimals, "0" for none.
ZaString lengthOf(int twips) { return twips == 0 ? ZaString(L"0") : fixed5(twips / 240.0); }

// `first` is shared by the calls for one code, so commas stand only between items.
void appendItem(ZaString& text, bool& first, const wchar_t* name, const ZaString& value) {
  if (!first) text += L",";
  first = false;
  text += name;
  text += value;
}
}  // namespace

// `out` is set whatever result convert returns. A ZaError that arrives here becomes the return
// value and leaves `out` as it was.
int zaDbConvertRtfToMText(ZaString& out, const wchar_t* rtf, unsigned heightBase) {
  try {
    ZaDbRtfConverter converter;
    converter.setHeightBase(heightBase);
    const int result = converter.convert(rtf);
    out = converter.getOutputBuffer();
    return result;
  } catch (const ZaError& e) {
    return e.code();
  }
}

// ----- Writer -----

void ZaDbRtfWriter::writeString(const wchar_t* text) {
  if (text) writeString(text, unsigned(std::wcslen(text)));
}

void ZaDbRtfWriter::writeString(const wchar_t* text, unsigned count) {
  // The closing zero that getBuffer added has to go first, or the new text would stand behind it
  // and be cut off.
  if (isFinalized()) m_buffer.pop_back();
  if (text) m_buffer.insert(m_buffer.end(), text, text + count);
}

void ZaDbRtfWriter::writeString(unsigned pos, const wchar_t* text, unsigned count) {
  if (isFinalized()) m_buffer.pop_back();
  if (!text) return;
  // A position past the end means append.
  const std::size_t at = std::min<std::size_t>(pos, m_buffer.size());
  m_buffer.insert(m_buffer.begin() + std::ptrdiff_t(at), text, text + count);
}

// The length leaves out the closing zero. Without `finalize` the zero may be absent, so the length
// must be used. The next write can make the pointer invalid.
const wchar_t* ZaDbRtfWriter::getBuffer(unsigned* length, bool finalize) {
  if (finalize && !isFinalized()) m_buffer.push_back(0);
  if (length) *length = unsigned(m_buffer.size()) - (isFinalized() ? 1 : 0);
  return m_buffer.empty() ? L"" : m_buffer.data();
}

// ----- Conversion -----

int ZaDbRtfConverter::convert(const wchar_t* rtf) {
  m_writer.clearBuffer();
  return parse(rtf);
}

void ZaDbRtfConverter::doParseBegin() {
  // The base call comes first because it sets up the group stack that current() reads.
  ZaDbRtfDecoder::doParseBegin();
  m_writer.writeChar(L'{');
  m_state = kIdle;
  m_states.assign(1, CtsState());
  CtsState& s = top();
  // These are the codes in force before any switch. Seeding them lets flushSwitches leave out a
  // change that only leads back to the default.
  s.groups[CtsState::kUnderline].current = L"\\l";
  s.groups[CtsState::kStrike].current = L"\\k";
  s.groups[CtsState::kColor].current = L"\\C256;";
  s.groups[CtsState::kHeight].current = heightCode(1.0);
  m_text.clear();
  m_paragraphStart = true;
  // Taken after the opening brace, so that paragraph codes put in here later fall inside the
  // group.
  m_paragraphStartPos = m_writer.currentCaretPos();
}

void ZaDbRtfConverter::doParseEnd() {
  // Going to kSwitches writes text still collected. If the state is kSwitches already, nothing is
  // flushed: codes still pending have no text left to format and are dropped.
  switchConverterState(kSwitches);
  m_writer.writeChar(L'}');
}

void ZaDbRtfConverter::doPropertyChanged(DceProperty property) {
  switch (property) {
    case kPropBold:
    case kPropItalic:
    case kPropFont: return appendFontSwitch();
    case kPropUnderline: return appendUnderlineSwitch();
    case kPropStrike: return appendStrikeSwitch();
    case kPropColor: return appendColorSwitch();
    case kPropFontSize: return appendFontSizeHeightSwitch();
    case kPropListText: return listTextChanged();
    default: break;
  }
  // The two range tests rely on the order of the DceProperty values.
  if (property >= kPropIdentLeft && property <= kPropJust) {
    switchConverterState(kSwitches);
    // Only the head of the code is kept here. flushSwitches adds the values by comparing records,
    // so several paragraph changes in a row end up in one code.
    top().groups[CtsState::kPara].pending = L"\\p";
  } else if (property >= kPropSpcBefore && property <= kPropSpcMult) {
    switchConverterState(kSwitches);
    top().groups[CtsState::kParaEx].pending = L"\\px";
  }
}

void ZaDbRtfConverter::listTextChanged() {
  // The flag already holds its new value, as the decoder stores a property before it reports it.
  if (current().m_listText.m_bListState) {
    const CtsState copy = top();
    m_states.push_back(copy);
    switchConverterState(kIdle);
    m_writer.writeChar(L'{');
    return;
  }
  // The list group's pending codes are dropped: the MText group's closing
  // brace restores all its formatting.
  switchConverterState(kSwitches);
  // Set directly, because leaving kSwitches through switchConverterState would write the pending
  // codes.
  m_state = kIdle;
  m_writer.writeChar(L'}');
  if (m_states.size() > 1) m_states.pop_back();
}

// One MText code holds the font name, bold and italic, so a change of any of the three builds the
// whole code anew.
void ZaDbRtfConverter::appendFontSwitch() {
  DcsCharProps& props = current().m_charProps;
  // No font chosen yet counts as font 0.
  if (props.m_nFont == -1) props.m_nFont = 0;
  // Text collected so far belongs to the old format and must be written before a new code becomes
  // pending; the other append methods start the same way.
  switchConverterState(kSwitches);
  const DcsFont font = searchFontInTable(props.m_nFont);
  if (font.name.isEmpty()) return;
  ZaString code;
  code.format(L"\\f%ls|b%u|i%u|c%u|p%u;", font.name.c_str(), unsigned(props.m_bBold), unsigned(props.m_bItalic),
              unsigned(font.m_nCharset), fontFamilyToPitchNFamily(font.m_nPitch, font.m_fontFamily));
  // The charset in this code is used again: flushText reads it back to choose the code page.
  top().groups[CtsState::kFont].pending = code;
}

void ZaDbRtfConverter::appendUnderlineSwitch() {
  switchConverterState(kSwitches);
  // Underline switched on and off again with no text between leaves the pending code equal to the
  // current one, and flushSwitches writes nothing.
  top().groups[CtsState::kUnderline].pending = current().m_charProps.m_bUnderline ? L"\\L" : L"\\l";
}

void ZaDbRtfConverter::appendStrikeSwitch() {
  switchConverterState(kSwitches);
  top().groups[CtsState::kStrike].pending = current().m_charProps.m_bStrike ? L"\\K" : L"\\k";
}

void ZaDbRtfConverter::appendColorSwitch() {
  switchConverterState(kSwitches);
  const int index = current().m_charProps.m_nColor;
  if (index < 0 || std::size_t(index) >= m_colors.size()) throw ZaError(eInvalidIndex);
  const DcsColor& c = m_colors[std::size_t(index)];
  ZaString& pending = top().groups[CtsState::kColor].pending;
  if (!c.m_redComponent && !c.m_greenComponent && !c.m_blueComponent) {
    pending = L"\\C256;";
    return;
  }
  ZaCmEntityColor color;
  color.setRGB(c.m_redComponent, c.m_greenComponent, c.m_blueComponent);
  const std::int16_t aci = color.colorIndex();
  const std::uint32_t rgb = ZaCmEntityColor::lookUpRGB(std::uint8_t(aci));
  const std::uint32_t want = std::uint32_t(c.m_redComponent) << 16 | std::uint32_t(c.m_greenComponent) << 8 |
                             c.m_blueComponent;
  // The index is used only if the palette gives back exactly the wanted colour; otherwise the true
  // colour is written, with red in the low byte, the reverse of `want`.
  if (rgb == want) pending.format(L"\\C%u;", unsigned(aci));
  else pending.format(L"\\c%u;", unsigned(c.m_redComponent + 256 * c.m_greenComponent + 65536 * c.m_blueComponent));
}

void ZaDbRtfConverter::appendFontSizeHeightSwitch() {
  switchConverterState(kSwitches);
  const unsigned base = m_heightBase ? m_heightBase : 1;
  const double h = convertUnits(kUnitHalfPoints, double(current().m_charProps.m_nFontSize / int(base)));
  // A size that gives no height would make every later factor infinite;
  // it changes nothing.
  if (!(h > 0.0) || !std::isfinite(h)) return;
  CtsState& s = top();
  // The factor is relative to the height last written, not to an earlier pending one. With base 1,
  // size 24 gives height 2; from height 1 the factor is 2, and a later size 12 gives 1 / 2 = 0.5.
  // Two changes before any text do not multiply, since the second replaces the first.
  s.height.heightFactor = h / s.height.absoluteHeight;
  s.groups[CtsState::kHeight].pending = heightCode(s.height.heightFactor);
}

void ZaDbRtfConverter::appendParagraph() {
  // Going to kIdle writes pending codes or text first, so they stay in the paragraph that ends
  // here.
  switchConverterState(kIdle);
  m_writer.writeString(L"\\P");
  m_paragraphStart = true;
  m_paragraphStartPos = m_writer.currentCaretPos();
}

void ZaDbRtfConverter::appendSpecialSymbol(const ZaString& text) {
  switchConverterState(kIdle);
  m_writer.writeString(text);
}

void ZaDbRtfConverter::doDecodedCharOutput(wchar_t c, const wchar_t* second) {
  // A zero ("\'00") would end the MText text where it stands.
  if (!c) return;
  if (c == L'\\') return appendSpecialSymbol(L"\\\\");
  if (c == L'{') return appendSpecialSymbol(L"\\{");
  if (c == L'}') return appendSpecialSymbol(L"\\}");
  if (c == 10) return appendParagraph();
  // These go straight to the writer, because flushText keeps only the low byte of a collected
  // character. Smaller ones are collected as bytes, to be decoded together.
  if (c >= 256) {
    const wchar_t pair[2] = {c, second ? *second : wchar_t(0)};
    return appendSpecialSymbol(ZaString(pair, second ? 2 : 1));
  }
  switchConverterState(kText);
  m_text += c;
  if (second) m_text += *second;
}

// ----- Paragraph codes -----

void ZaDbRtfConverter::fillParaGroupSwitch(ZaString& text) const {
  // Indexed by the values the keyword table gives for ql, qr, qc and qj: 0 to 3. Anything else
  // counts as left.
  static const wchar_t* const letters[] = {L"l", L"r", L"c", L"j"};
  // `was` is the record last written, so only values that differ from it are listed. A first
  // indent of -360 and a left indent of 720 give i with -1.5 and l with 3.
  const DcsParaProps &now = current().m_paraProps, &was = m_states.back().para;
  bool first = true;
  if (now.m_nIdentFirst != was.m_nIdentFirst) appendItem(text, first, L"i", lengthOf(now.m_nIdentFirst));
  if (now.m_nIdentLeft != was.m_nIdentLeft) appendItem(text, first, L"l", lengthOf(now.m_nIdentLeft));
  if (now.m_nIdentRight != was.m_nIdentRight) appendItem(text, first, L"r", lengthOf(now.m_nIdentRight));
  if (now.m_paraJust != was.m_paraJust)
    appendItem(text, first, L"q", letters[now.m_paraJust >= 0 && now.m_paraJust < 4 ? now.m_paraJust : 0]);
  text += L";";
}

void ZaDbRtfConverter::fillParaExGroupSwitch(ZaString& text) const {
  const DcsParaExProps &now = current().m_paraExProps, &was = m_states.back().paraEx;
  bool first = true;
  if (now.m_nSpcBefore != was.m_nSpcBefore) appendItem(text, first, L"b", lengthOf(now.m_nSpcBefore));
  if (now.m_nSpcAfter != was.m_nSpcAfter) appendItem(text, first, L"a", lengthOf(now.m_nSpcAfter));
  // The amount and its meaning go together, so a change of either writes both. 360 twips as a
  // multiple give sm with 1.5.
  if (now.m_nSpcBetween != was.m_nSpcBetween || now.m_bSpcMult != was.m_bSpcMult)
    appendItem(text, first, now.m_bSpcMult ? L"sm" : L"sa", lengthOf(now.m_nSpcBetween));
  text += L";";
}

// ----- State changes -----

void ZaDbRtfConverter::switchConverterState(CteState state) {
  // Staying in a state flushes nothing, which lets several codes or characters gather. Leaving it
  // writes what it gathered, so codes come out before the text they format.
  if (state == m_state) return;
  if (m_state == kSwitches) flushSwitches();
  if (m_state == kText) flushText();
  m_state = state;
}

void ZaDbRtfConverter::flushSwitches() {
  CtsState& s = top();
  const bool list = current().m_listText.m_bListState;
  CtsTagGroup& ex = s.groups[CtsState::kParaEx];
  // Inside list text paragraph codes are not written, and neither is a change that was taken back
  // before any text came.
  if (!ex.pending.isEmpty() && !list && !(current().m_paraExProps == s.paraEx)) {
    ZaString code = ex.pending;
    fillParaExGroupSwitch(code);
    m_writer.writeString(code);
    s.paraEx = current().m_paraExProps;
  }
  ex.pending.empty();
  CtsTagGroup& para = s.groups[CtsState::kPara];
  if (!para.pending.isEmpty() && !list && !(current().m_paraProps == s.para)) {
    ZaString code = para.pending;
    fillParaGroupSwitch(code);
    // The first paragraph code goes in at the paragraph's start, ahead of codes and text already
    // written for it; later ones in the same paragraph go at the end.
    if (m_paragraphStart) m_writer.writeString(m_paragraphStartPos, code), m_paragraphStart = false;
    else m_writer.writeString(code);
    s.para = current().m_paraProps;
  }
  para.pending.empty();
  // Relies on the order of the group indices from kFont to kColor. Each code is complete in
  // itself, so equal text means no change.
  for (int g = CtsState::kFont; g <= CtsState::kColor; ++g) {
    CtsTagGroup& tag = s.groups[g];
    if (!tag.pending.isEmpty() && tag.pending != tag.current) m_writer.writeString(tag.pending), tag.current = tag.pending;
    tag.pending.empty();
  }
  CtsTagGroup& height = s.groups[CtsState::kHeight];
  // Height is tested by its factor and not by its text: a second code with the same factor is a
  // real change.
  if (!height.pending.isEmpty() && std::fabs(s.height.heightFactor - 1.0) > 1e-10) {
    m_writer.writeString(height.pending);
    // Holds the product of all factors written, which the next factor is measured against.
    s.height.absoluteHeight *= s.height.heightFactor;
  }
  s.height.heightFactor = 1.0;
  height.pending.empty();
}

void ZaDbRtfConverter::flushText() {
  if (m_text.empty()) return;
  bool high = false;
  for (wchar_t c : m_text) high = high || c > 127;
  // Characters up to 127 are written as they are, with no code page needed.
  if (!high) {
    m_writer.writeString(m_text.c_str(), unsigned(m_text.size()));
    m_text.clear();
    return;
  }
  const ZaString& font = top().groups[CtsState::kFont].current;
  const int at = font.find(L"|c");
  // A current font code with "|c204|" in it gives charset 204; with no such code the charset is 1.
  const int charset = at > 0 ? Za_strtoint(font.c_str() + at + 2) : 1;
  ZaCodePageId cp = ZaCharMapper::getCodepageByCharset(std::uint16_t(charset));
  // The document's own code page helps out only when the charset leads to none.
  if (cp == CP_UNDEFINED && m_ansiCodePage) cp = ZaCharMapper::ansiCpToZevuCp(unsigned(m_ansiCodePage));
  std::string bytes;
  for (wchar_t c : m_text) bytes += char(c & 0xFF);
  ZaArray<wchar_t> wide;
  ZaCharMapper::multiByteToWideChar(cp, bytes.data(), int(bytes.size()), wide);
  const wchar_t* w = wide.asArrayPtr();
  m_writer.writeString(w, unsigned(w ? std::wcslen(w) : 0));
  m_text.clear();
}

// ----- Helpers -----

const DcsFont& ZaDbRtfConverter::searchFontInTable(int number) {
  // The table gets an entry if it is empty, so there is one to return. An unknown number gives the
  // first font; of several with one number, the first wins.
  if (m_fonts.empty()) m_fonts.push_back(DcsFont());
  for (const DcsFont& f : m_fonts)
    if (f.fontNumber == number) return f;
  return m_fonts.front();
}

unsigned ZaDbRtfConverter::fontFamilyToPitchNFamily(int pitch, DceFontFamily family) {
  // The family goes above the low four bits: pitch 2 with fswiss, which is 2, gives 2 + 16 * 2 =
  // 34. Families outside the range add nothing.
  if (family >= kFRoman && family <= kFDecor) return unsigned(pitch + 16 * int(family));
  return unsigned(pitch);
}

double ZaDbRtfConverter::convertUnits(CteUnit unit, double value) {
  // 24 half points give 2, and so do 480 twips. Any other unit gives 0, which
  // appendFontSizeHeightSwitch ignores.
  return unit == kUnitHalfPoints ? value / 12 : unit == kUnitTwips ? value / 240 : 0.0;
}
