// The text iterator that walks drawing text one character at a time: it
// decodes the "\U+" and "\M+" escapes and the "%%" codes, maps characters
// to the codes of the text font or the big font, and reports each
// character's properties (toggles, last character, big font, Asian).
#pragma once

#include <cstdint>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaCodePageId.h"
#include "runtime/text/ZaString.h"

class ZaFont;
class ZaShxBigFont;

/// The properties of the character read last.
struct ZaTextCharProperties {
  bool underlined = false;    ///< "%%u" toggle
  bool overlined = false;     ///< "%%o" toggle
  bool struckThrough = false; ///< "%%k" toggle
  bool lastChar = false;      ///< nothing follows; stays set
  bool inBigFont = false;     ///< a code of the big font
  bool asian = false;         ///< counts as an Asian character
  bool valid = false;         ///< a character has been produced
  std::int32_t sourceChar = 0;///< the character as the text gave it
};

/// Walks one text forward. It keeps plain pointers to the text and the
/// fonts, which the caller keeps alive. It never reads past the text's
/// terminating zero nor past `length` characters when a length is given:
/// an escape or code cut short there is read as plain characters.
///
///   "a%%ub%%uc" reads 'a', 'b' (underlined), 'c'; "%%d" reads the font's
///   degree code; "\U+00B0" the same with sourceChar U+00B0.
class ZaTextIterator {
 public:
  /// `length` -1 reads up to the terminating zero; `raw` leaves the "%%"
  /// codes undecoded (escapes are always decoded).
  ZaTextIterator(const wchar_t* text, int length, bool raw, ZaCodePageId codePage, ZaFont* font, ZaFont* bigFont);
  virtual ~ZaTextIterator() = default;

  /// The next character as written, without decoding; 0 at the end.
  virtual int nextCharAsIs();
  /// The next decoded character; 0 at the end.
  int nextChar();
  /// The character read last (the first one when none was read yet).
  int operator*();
  const wchar_t* currPos() const { return m_pos; }
  const ZaTextCharProperties& currProperties() const { return m_props; }
  void setProcessToleranceDivider(bool on) { m_processToleranceDivider = on; }
  /// Off: the \U+XXXX and \M+NXXXX escapes are read as plain characters.
  void setProcessEscapes(bool on) { m_processEscapes = on; }
  /// The read last met a tolerance divider ("%%v" with the option on).
  bool toleranceDividerMet() const { return m_toleranceDividerMet; }
  int appendDigits(int count, bool hex);
  int countDigits();
  /// The read of one plain character through the fonts.
  int defaultNextChar();

  // Reading the rest of the text at once (ZaTextIteratorPieces.cpp).
  /// Cuts the next piece of at least maxLen source characters that ends
  /// on no escape or code: 3 when more follows, 1 for the last, 0 when
  /// nothing is left.
  int breakSafely(int maxLen, ZaString& piece);
  /// Appends the decoded characters and, with a text font, their style
  /// words (0x4, 0x8, 0x200); false once the font misses one character.
  bool getTextAsDByte(ZaArray<wchar_t>& chars, ZaArray<unsigned short>* flags);
  /// The text as written in 8-bit form of `target`, with "\U+XXXX" for
  /// each character the code page cannot hold; `second` is not used.
  ZaAnsiString convertToCodePage(ZaCodePageId target, ZaCodePageId second);

 protected:
  void setDoParsePercentPercent(bool on) { m_doParsePercentPercent = on; }
  bool inText(const wchar_t* p) const { return (m_length < 0 || p < m_text + m_length) && *p != 0; }

 private:
  enum class Step { kDone, kAgain };
  bool readEscapeM();
  bool readEscapeU();
  Step readPercentCode();
  bool readBigFontPair(wchar_t ch, wchar_t out, bool ruleA, ZaShxBigFont& big, int& code);
  ZaCodePageId bigFontCodePage(ZaShxBigFont& big);
  int lastResort(wchar_t ch, wchar_t sym, bool special);

  const wchar_t* m_text;
  int m_length;
  ZaTextCharProperties m_props;
  ZaCodePageId m_codePage;
  ZaCodePageId m_bigFontCodePage = CP_UNDEFINED;
  int m_curChar = 0;
  bool m_charRead = false;
  bool m_toleranceDividerMet = false;
  ZaFont* m_bigFont;
  ZaFont* m_font;
  const wchar_t* m_pos;
  bool m_doParsePercentPercent;
  bool m_processToleranceDivider = false;
  bool m_processEscapes = true;
};

/// The codes at which a font draws the degree, plus-minus and diameter
/// signs (256, 257 and 258 without a font).
std::uint16_t degree_symbol(ZaFont* font);
std::uint16_t plus_minus_symbol(ZaFont* font);
std::uint16_t diameter_symbol(ZaFont* font);
/// The code to draw for `ch`, and whether it is one of those signs.
int checkSpecialSymbol(ZaFont* font, wchar_t ch, bool& isSpecial);
/// The Asian test of the iterator; `narrow` leaves out U+3000.
bool zaIsAsianChar(std::uint32_t ch, bool narrow = false);

/// The line statistics of an MText line with the default line-spacing
/// rules; the MText line replaces both.
class LineStats {
 public:
  virtual ~LineStats() = default;
  /// Mode 1: the largest of maxCharHeight, maxStackHeight and
  /// extraTextHeight; otherwise maxTextHeight.
  virtual double getHeightForAligned(int mode);
  /// The extra space of the line for the line-spacing factor.
  virtual double caclulateLineSpace(double factor);

  double maxStackHeight = 0.0;
  double maxCharHeight = 0.0;
  double extraTextHeight = 0.0;
  double tallestRunTextHeight = 0.0;
  double maxTextHeight = 0.0;
};
