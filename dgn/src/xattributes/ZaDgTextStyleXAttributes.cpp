// The text style data XAttribute (payload with a presence word) and the
// default text style XAttribute (a whole text style record).
#include "dgn/xattributes/ZaDgTextStyleXAttributes.h"

#include <cmath>
#include <cstring>

#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/rx/ZaError.h"

// Turns text style settings into binary payloads and back. The first class copies its settings
// from a style record in initFromTextStyle, and writeData then stores the fields that differ from
// zero behind a presence word, which tells readData what follows. Writer and reader walk the same
// fields in the same order with the same widths, so a change on one side needs its twin on the
// other. The second class holds a whole style record, leaves its serialization to dgnOut and
// zadgElementFromRecord, and cuts off or puts back four leading bytes.
ZA_DEFINE_MEMBERS_EX(ZaDgTextStyleDataXAttribute, ZaDgXAttribute, L"ZaDgTextStyleDataXAttribute",
                     ::zaRxNewObject<ZaDgTextStyleDataXAttributeImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgDefaultTextStyleXAttribute, ZaDgXAttribute, L"ZaDgDefaultTextStyleXAttribute",
                     ::zaRxNewObject<ZaDgDefaultTextStyleXAttributeImpl>)

namespace {
// Measures this close to zero count as unset: 1e-12 is left out of the payload, 0.001 is written.
constexpr double kXAttrZero = 1e-10;
// Both comparisons are false for a NaN, so it counts as zero and is not written.
bool nonZero(double v) { return v > kXAttrZero || v < -kXAttrZero; }
// One nonzero coordinate is enough: (0, 5) counts as present, and writeData then stores both
// numbers.
bool nonZero(const ZaGePoint2d& p) { return nonZero(p.x) || nonZero(p.y); }

// A stored double whose exponent bits are all 0 or all 1 reads as 0.
double cleanDouble(ZaDgRecordReader& in) {
  // The value is read as an integer so that its exponent can be tested before the bits are used as
  // a double. An exponent of 0 means zero or a subnormal number, and 0x7FF means an infinity or a
  // NaN.
  const std::uint64_t bits = in.rdUInt64();
  const std::uint64_t exponent = (bits >> 52) & 0x7FF;
  if (exponent == 0 || exponent == 0x7FF) return 0.0;
  double v;
  // Copying the bytes keeps the bit pattern and respects the aliasing rules, which a pointer cast
  // would break.
  std::memcpy(&v, &bits, 8);
  return v;
}

ZaGePoint2d cleanPoint(ZaDgRecordReader& in) {
  // x needs its own statement: the order in which constructor arguments are evaluated is not
  // fixed, so two reads inside the call could swap the coordinates.
  const double x = cleanDouble(in);
  return ZaGePoint2d(x, cleanDouble(in));
}

// These are the margin forms of the justification codes. setMarginJustificationFlag pairs 3 to 5
// with 0 to 2, and 9 to 11 with 12 to 14.
bool isMargin(std::uint32_t j) { return (j >= 3 && j <= 5) || (j >= 9 && j <= 11); }
}  // namespace

// Derives m_margin from the code, so the two agree after this call: 4 sets the flag, 7 clears it.
void ZaDgTextStyleDataXAttributeImpl::setTextJustification(const std::uint32_t& value) {
  m_textJustification = value;
  m_margin = isMargin(value);
}

// Moves the code between its plain and margin forms. Turning the flag on makes 1 into 4 and 13
// into 10; turning it off makes 4 into 1 and 10 into 13. A code already in the wanted form, or in
// neither group, such as 7, stays as it is, though m_margin still takes the new value.
void ZaDgTextStyleDataXAttributeImpl::setMarginJustificationFlag(bool on) {
  m_margin = on;
  std::uint32_t& j = m_textJustification;
  if (on && j <= 2) j += 3;
  else if (on && j >= 12 && j <= 14) j -= 3;
  else if (!on && j >= 3 && j <= 5) j -= 3;
  else if (!on && j >= 9 && j <= 11) j += 3;
}

// Setting superscript clears subscript, and setSubScriptFlag does the reverse. Clearing either one
// leaves the other alone.
void ZaDgTextStyleDataXAttributeImpl::setSuperScriptFlag(bool on) {
  m_superscript = on;
  if (on) m_subscript = false;
}

void ZaDgTextStyleDataXAttributeImpl::setSubScriptFlag(bool on) {
  m_subscript = on;
  if (on) m_superscript = false;
}

// The flag at index i goes to bit i + 1, so vertical alone gives 0x4 and bit 0 is not touched.
// Bits are added but not cleared, so the caller must start from 0.
void ZaDgTextStyleDataXAttributeImpl::formTextDirectionFlags(std::uint16_t& word) const {
  const bool flags[] = {m_japanese, m_vertical, m_rightToLeft, m_upsideDown, m_backwards};
  for (unsigned i = 0; i < 5; ++i)
    if (flags[i]) word = std::uint16_t(word | (1u << (i + 1)));
}

// The order of the array is the stored bit layout, shared with setFormat: bold, at index 3, gives
// 0x8. Moving an entry changes the meaning of payloads already written.
void ZaDgTextStyleDataXAttributeImpl::formTextFormatFlags(std::uint16_t& word) const {
  const bool flags[] = {m_underline, m_overline, m_italic, m_bold, m_superscript, m_subscript, m_background,
                        m_overlineStyleFlag, m_underlineStyleFlag, m_fixedSpacing, m_fraction, m_textColorFlag,
                        m_zevu, m_fullJustification};
  for (unsigned i = 0; i < 14; ++i)
    if (flags[i]) word = std::uint16_t(word | (1u << i));
  // The line spacing type takes the top two bits. The mask keeps it within 0 to 3, and type 2 adds
  // 0x8000.
  word = std::uint16_t(word | ((m_lineSpacingType & 3u) << 14));
}

void ZaDgTextStyleDataXAttributeImpl::setDirection(std::uint16_t w) {
  m_japanese = w & 0x2;
  m_vertical = w & 0x4;
  m_rightToLeft = w & 0x8;
  m_upsideDown = w & 0x10;
  m_backwards = w & 0x20;
}

void ZaDgTextStyleDataXAttributeImpl::setFormat(std::uint16_t w) {
  bool* flags[] = {&m_underline, &m_overline, &m_italic, &m_bold, &m_superscript, &m_subscript, &m_background,
                   &m_overlineStyleFlag, &m_underlineStyleFlag, &m_fixedSpacing, &m_fraction, &m_textColorFlag,
                   &m_zevu, &m_fullJustification};
  // Each flag is overwritten, set or clear, so nothing of the earlier format survives. The
  // pointers must stand in the order used by formTextFormatFlags.
  for (unsigned i = 0; i < 14; ++i) *flags[i] = (w >> i) & 1u;
  m_lineSpacingType = getLineSpacingTypeData(w);
}

void ZaDgTextStyleDataXAttributeImpl::formXAttrDataFlags(std::uint32_t& word, std::uint16_t direction,
                                                         std::uint16_t format) const {
  // An entry's place in this list is its bit number. The two constant false entries keep places 26
  // and 28, so that format stays at bit 27 and the text colour at bit 29.
  const bool present[30] = {m_fontId != 0, m_bigFontId != 0, nonZero(m_textWidth), nonZero(m_textHeight),
                            nonZero(m_slantAngle), nonZero(m_lineSpacing), nonZero(m_intercharSpacing),
                            nonZero(m_underlineOffset), nonZero(m_overlineOffset), m_codePage != 0,
                            nonZero(m_lineOffset), m_textNodeJustification != 0, m_textJustification != 0,
                            m_lineLength != 0, direction != 0, m_backgroundStyle != 0, m_backgroundWeight != 0,
                            m_backgroundColor != 0, m_backgroundFillColor != 0, nonZero(m_backgroundBorder),
                            m_underlineStyle != 0, m_underlineWeight != 0, m_underlineColor != 0,
                            m_overlineStyle != 0, m_overlineWeight != 0, m_overlineColor != 0, false,
                            format != 0, false, m_textColor != 0};
  for (unsigned i = 0; i < 30; ++i)
    if (present[i]) word |= 1u << i;
}

void ZaDgTextStyleDataXAttributeImpl::writeData(ZaBinaryData& payload) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_textStyleIndex);
  // Both flag words are built before the presence word because bits 14 and 27 depend on whether
  // they came out nonzero.
  std::uint16_t direction = 0, format = 0;
  formTextDirectionFlags(direction);
  formTextFormatFlags(format);
  std::uint32_t present = 0;
  formXAttrDataFlags(present, direction, format);
  // With no bit set the payload ends after the four bytes of the style index, and readData
  // recognises this by finding nothing left to read.
  if (present) {
    out.wrUInt32(present);
    out.wrUInt32(0);
    auto has = [present](unsigned bit) { return (present >> bit) & 1u; };
    if (has(0)) out.wrUInt32(m_fontId);
    if (has(1)) out.wrUInt32(m_bigFontId);
    const double doubles[] = {m_textWidth, m_textHeight, m_slantAngle, m_lineSpacing, m_intercharSpacing,
                              m_underlineOffset, m_overlineOffset};
    // Index 0 answers to bit 2, so the slant angle, at index 2, is written when bit 4 is set.
    for (unsigned i = 0; i < 7; ++i)
      if (has(2 + i)) out.wrDouble(doubles[i]);
    if (has(9)) out.wrUInt32(m_codePage);
    if (has(10)) out.wrDouble(m_lineOffset.x), out.wrDouble(m_lineOffset.y);
    // The low 16 bits are stored and readData widens them with their sign, so 0xFFFFFFFF goes out
    // as 0xFFFF and comes back unchanged.
    if (has(11)) out.wrUInt16(std::uint16_t(m_textNodeJustification));
    if (has(12)) out.wrUInt16(std::uint16_t(m_textJustification));
    if (has(13)) out.wrUInt16(m_lineLength);
    if (has(14)) out.wrUInt16(direction);
    const std::uint32_t background[] = {m_backgroundStyle, m_backgroundWeight, m_backgroundColor, m_backgroundFillColor};
    for (unsigned i = 0; i < 4; ++i)
      if (has(15 + i)) out.wrUInt32(background[i]);
    if (has(19)) out.wrDouble(m_backgroundBorder.x), out.wrDouble(m_backgroundBorder.y);
    const std::uint32_t lines[] = {m_underlineStyle, m_underlineWeight, m_underlineColor,
                                   m_overlineStyle, m_overlineWeight, m_overlineColor};
    for (unsigned i = 0; i < 6; ++i)
      if (has(20 + i)) out.wrUInt32(lines[i]);
    // Two zero bytes follow the format word to fill four bytes; readData steps over them.
    if (has(27)) out.wrUInt16(format), out.wrUInt16(0);
    if (has(29)) out.wrUInt32(m_textColor);
    static const std::uint8_t zeros[8] = {};
    // Pads to a multiple of 8. A font id and a code page give 4 + 4 + 4 + 4 + 4 = 20 bytes, so 4
    // zeros bring the payload to 24.
    if (out.tell() % 8) out.wrBytes(zeros, 8 - out.tell() % 8);
  }
  payload = out.data();
}

// A field whose presence bit is clear keeps the value the object already had; nothing is reset to
// zero first. The trailing padding is left unread.
void ZaDgTextStyleDataXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject*) {
  ZaDgRecordReader in(payload.getPtr(), payload.length());
  m_textStyleIndex = in.rdUInt32();
  if (in.remaining() == 0) return;
  const std::uint32_t present = in.rdUInt32();
  // Steps over the word that writeData fills with zero; without this read the fields after it
  // would shift by four bytes.
  in.rdUInt32();
  auto has = [present](unsigned bit) { return (present >> bit) & 1u; };
  if (has(0)) m_fontId = in.rdUInt32();
  if (has(1)) m_bigFontId = in.rdUInt32();
  double* doubles[] = {&m_textWidth, &m_textHeight, &m_slantAngle, &m_lineSpacing, &m_intercharSpacing,
                       &m_underlineOffset, &m_overlineOffset};
  for (unsigned i = 0; i < 7; ++i)
    if (has(2 + i)) *doubles[i] = cleanDouble(in);
  if (has(9)) m_codePage = in.rdUInt32();
  if (has(10)) m_lineOffset = cleanPoint(in);
  if (has(11)) m_textNodeJustification = std::uint32_t(std::int32_t(in.rdInt16()));
  if (has(12)) m_textJustification = std::uint32_t(std::int32_t(in.rdInt16()));
  if (has(13)) m_lineLength = in.rdUInt16();
  if (has(14)) setDirection(in.rdUInt16());
  std::uint32_t* background[] = {&m_backgroundStyle, &m_backgroundWeight, &m_backgroundColor, &m_backgroundFillColor};
  for (unsigned i = 0; i < 4; ++i)
    if (has(15 + i)) *background[i] = in.rdUInt32();
  if (has(19)) m_backgroundBorder = cleanPoint(in);
  std::uint32_t* lines[] = {&m_underlineStyle, &m_underlineWeight, &m_underlineColor,
                            &m_overlineStyle, &m_overlineWeight, &m_overlineColor};
  for (unsigned i = 0; i < 6; ++i)
    if (has(20 + i)) *lines[i] = in.rdUInt32();
  if (has(27)) {
    setFormat(in.rdUInt16());
    in.rdUInt16();
  }
  if (has(29)) m_textColor = in.rdUInt32();
}

// A null style leaves the object as it was.
void ZaDgTextStyleDataXAttributeImpl::initFromTextStyle(const ZaDgTextStyleTableRecordPtr& s) {
  if (s.isNull()) return;
  m_textStyleIndex = s->getEntryId();
  m_fontId = s->getFontEntryId();
  m_bigFontId = s->getShxBigFontId();
  m_textWidth = s->getTextWidth();
  m_textHeight = s->getTextHeight();
  m_slantAngle = s->getSlant();
  m_lineSpacing = s->getLineSpacing();
  m_intercharSpacing = s->getInterCharacter();
  m_underlineOffset = s->getUnderlineOffset();
  m_overlineOffset = s->getOverlineOffset();
  m_lineOffset = s->getLineOffset();
  m_textNodeJustification = s->getTextNodeJustification();
  // Goes through the setter so that m_margin follows the justification.
  setTextJustification(s->getJustification());
  // Just 16 bits are kept, so a length of 70000 would become 4464.
  m_lineLength = std::uint16_t(s->getLineLength());
  setDirection(std::uint16_t(s->getTextDirection()));
  m_backgroundStyle = s->getBackgroundLineStyleEntryId();
  m_backgroundWeight = s->getBackgroundLineWeight();
  m_backgroundColor = s->getBackgroundColorIndex();
  m_backgroundFillColor = s->getBackgroundFillColorIndex();
  m_backgroundBorder = s->getBackgroundBorder();
  m_underlineColor = s->getUnderlineColorIndex();
  m_underlineStyle = s->getUnderlineLineStyleEntryId();
  m_underlineWeight = s->getUnderlineLineWeight();
  m_overlineColor = s->getOverlineColorIndex();
  m_overlineStyle = s->getOverlineLineStyleEntryId();
  m_overlineWeight = s->getOverlineLineWeight();
  m_textColor = s->getColorIndex();
  m_underline = s->getUnderlineFlag();
  m_overline = s->getOverlineFlag();
  m_italic = s->getItalicsFlag();
  m_bold = s->getBoldFlag();
  // The setters exclude one another, so if the style has both flags set, subscript wins because it
  // is applied second.
  setSuperScriptFlag(s->getSuperscriptFlag());
  setSubScriptFlag(s->getSubscriptFlag());
  m_background = s->getBackgroundFlag();
  m_overlineStyleFlag = s->getOverlineStyleFlag();
  m_underlineStyleFlag = s->getUnderlineStyleFlag();
  m_fixedSpacing = s->getFixedSpacingFlag();
  m_fraction = s->getFractionsFlag();
  m_textColorFlag = s->getColorFlag();
  m_zevu = s->getZevuIntercharSpacingFlag();
  m_lineSpacingType = s->getLineSpacingType();
}

// ----- The default text style -----
void ZaDgDefaultTextStyleXAttributeImpl::setDefaultTextStyle(const ZaDgTextStyleTableRecordPtr& style) {
  // A non-null style is held through the result of zadgCopyTextStyleRecord, not through the
  // caller's pointer. A null style drops the held one.
  m_style = style.isNull() ? ZaDgTextStyleTableRecordPtr() : zadgCopyTextStyleRecord(*style);
}

void ZaDgDefaultTextStyleXAttributeImpl::writeData(ZaBinaryData& payload) const {
  // With no style held, the caller's payload is left untouched, not emptied.
  if (m_style.isNull()) return;
  ZaDgRecordWriter out;
  m_style->dgnOut(out);
  const ZaBinaryData& record = out.data();
  // A record of 100 bytes gives a payload of 96. The length test keeps the unsigned subtraction
  // from wrapping when the record has four bytes or fewer.
  payload.resize(record.length() > 4 ? record.length() - 4 : 0);
  if (payload.length()) std::memcpy(payload.asArrayPtr(), record.getPtr() + 4, payload.length());
}

void ZaDgDefaultTextStyleXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject* database) {
  ZaBinaryData record;
  record.resize(payload.length() + 4);
  // Zeros take the place of the four bytes writeData cut off, so the rest sits at its original
  // offset in the record.
  std::memset(record.asArrayPtr(), 0, 4);
  if (payload.length()) std::memcpy(record.asArrayPtr() + 4, payload.getPtr(), payload.length());
  try {
    ZaDgElementPtr element = zadgElementFromRecord(record.getPtr(), record.length(), ZaDg::kFileFiler, 3);
    ZaDgTextStyleTableRecordPtr style = ZaDgTextStyleTableRecord::cast(element.get());
    // An element of another class also leaves the held style in place.
    if (style.isNull()) return;
    // The database is set before the style is stored, so m_style does not receive a record from
    // here without it.
    style->impl()->setOwnDatabase(database);
    m_style = style;
  } catch (const ZaError&) {
    // A record that does not read leaves the held one.
  }
}
