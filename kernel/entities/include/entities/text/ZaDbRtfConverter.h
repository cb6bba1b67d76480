// Rich Text Format to MText: the reader, the parser of groups, keywords and
// characters, the decoder that keeps the RTF state (groups, destinations,
// character and paragraph properties, font and colour tables), and the
// converter that writes MText format codes for what changed.
//
//   {\rtf1\ansi{\fonttbl{\f0\fswiss\fcharset0 Arial;}}\f0\fs24 Hello\par World}
//
// becomes "{\fArial|b0|i0|c0|p32;Hello\PWorld}" with height base 2: the
// font code goes before the first text, a size of 12 points is the MText's
// own height and writes no "\H", "\par" becomes "\P".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/base/ZaResult.h"
#include "runtime/text/ZaString.h"

/// Turns the RTF document `rtf` (null-terminated) into MText contents in
/// `out`. `heightBase` divides the RTF size (half points) before it is
/// taken relative to 12 points. Returns 0, or eEndOfFile (text cut after a
/// backslash or a keyword's "-"), eInvalidIndex (a bad hexadecimal escape)
/// or eOutOfRange (unbalanced braces) with `out` holding what was written
/// up to there; a colour index outside the colour table returns
/// eInvalidIndex with `out` unchanged.
int zaDbConvertRtfToMText(ZaString& out, const wchar_t* rtf, unsigned heightBase);

/// The root of the converter's chain.
class ZaDbRtfVBase {
 public:
  virtual ~ZaDbRtfVBase() = default;
};

/// Reads the characters of a wide text that it does not own.
class ZaDbRtfReader : public ZaDbRtfVBase {
 public:
  /// Starts reading `text` (may be null: no characters) at position 0.
  void setRtfContents(const wchar_t* text);
  /// The next character and its position advanced; false, the position
  /// kept, at the terminating 0. A surrogate unit reports `isSurrogate`;
  /// when `second` is asked for, a high unit followed by a low one brings
  /// that along, and `isSurrogate` then tells whether a pair was read.
  bool readNextChar(wchar_t& c, bool* isSurrogate = nullptr, wchar_t* second = nullptr);
  /// Gives the last character back.
  void readStepBack();

 protected:
  const wchar_t* m_text = nullptr;
  unsigned m_pos = 0;
};

/// Splits RTF into groups, keywords (with their numeric parameters) and
/// characters, including the hexadecimal ("\'e9") and binary ("\binN")
/// states; the decoder above gives them meaning.
class ZaDbRtfParser : public ZaDbRtfReader {
 public:
  enum ParserState { kNormal = 0, kBinary = 1, kHex = 2 };
  enum DestinationState { kDestNormal = 0, kDestSkip = 1, kDestColorTable = 2, kDestFontTable = 3 };

  /// Parses `text` to its end: 0, or the first error (see
  /// zaDbConvertRtfToMText).
  int parse(const wchar_t* text);

 protected:
  virtual void doParseBegin() {}
  virtual void doParseEnd() {}
  virtual void doGroupBegin() {}
  virtual void doGroupEnd() {}
  virtual void doOutputTag(const ZaString& keyword, bool hasParameter, int parameter) = 0;
  virtual void doOutputChar(wchar_t c, const wchar_t* second) = 0;

  void parseBegin();
  void parseEnd();
  void groupBegin();
  void groupEnd();
  /// Enters `state`; the binary state covers the binary length's characters.
  void resetParserState(ParserState state);
  void parseChar(wchar_t c, bool isSurrogate, const wchar_t* second);
  int parseKeyword();
  int parseOther(wchar_t c, bool isSurrogate, const wchar_t* second);

  static bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
  static bool isLowerHex(wchar_t c) { return c >= L'a' && c <= L'f'; }
  static bool isUpperHex(wchar_t c) { return c >= L'A' && c <= L'F'; }
  static bool isKwdAlpha(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

  int m_depth = 0;
  ParserState m_state = kNormal;
  DestinationState m_destination = kDestNormal;
  int m_binaryCount = 0;
  int m_binaryLength = 0;
  int m_hexValue = 0, m_hexDigits = 0;
};

struct DcsCharProps {
  bool m_bBold = false, m_bUnderline = false, m_bItalic = false, m_bStrike = false;
  int m_nColor = 0;      ///< colour table index
  int m_nFont = -1;      ///< font number
  int m_nFontSize = 12;  ///< half points
};

struct DcsParaProps {
  int m_nIdentLeft = 0, m_nIdentRight = 0, m_nIdentFirst = 0;  ///< twips
  std::int32_t m_paraJust = 0;                                  ///< left, right, centre, justified
  bool operator==(const DcsParaProps&) const = default;
};

struct DcsParaExProps {
  int m_nSpcBefore = 0, m_nSpcAfter = 0, m_nSpcBetween = 0;  ///< twips
  bool m_bSpcMult = false;  ///< the line spacing is a multiple of one line
  bool operator==(const DcsParaExProps&) const = default;
};

struct DcsListText {
  bool m_bListState = false;
};

/// The state of one open RTF group.
struct DcsStateGroup {
  DcsCharProps m_charProps;
  DcsParaProps m_paraProps;
  DcsParaExProps m_paraExProps;
  DcsListText m_listText;
  int savedDestination = 0;
  int savedParserState = 0;
};

struct DcsColor {
  std::uint8_t m_redComponent = 0, m_greenComponent = 0, m_blueComponent = 0;
};

enum DceFontFamily : std::int32_t { kFNil, kFRoman, kFSwiss, kFModern, kFScript, kFDecor, kFTech, kFBidi };

struct DcsFont {
  int fontNumber = -1;
  int m_nCharset = 1;
  DceFontFamily m_fontFamily = kFNil;
  int m_nPitch = 0;
  ZaString name;
};

enum DceProperty {
  kPropBold, kPropItalic, kPropUnderline, kPropStrike, kPropColor, kPropFont, kPropFontSize, kPropIdentLeft,
  kPropIdentRight, kPropIdentFirst, kPropJust, kPropSpcBefore, kPropSpcAfter, kPropSpcBetween, kPropSpcMult,
  kPropListText, kPropRed, kPropGreen, kPropBlue, kPropCharset, kPropFontFamily, kPropPitch, kPropCount
};

enum DceKwdFunc { kFuncBin, kFuncHex, kFuncSkipDest, kFuncPlain, kFuncPard, kFuncDeff, kFuncAnsiCpg };

struct DcsKwdAction;
/// One row of the keyword index, ordered by keyword.
struct DcsKwdActionOpt {
  int number;
  const DcsKwdAction* action;
  bool operator<(const DcsKwdActionOpt& other) const;
};

/// Gives RTF keywords and characters their meaning and reports property
/// changes and the characters of the text to the converter.
class ZaDbRtfDecoder : public ZaDbRtfParser {
 public:
  /// The number of known keywords; searchTag answers it for an unknown one.
  static constexpr int s_nKwdActions = 80;

 protected:
  void doParseBegin() override;
  void doParseEnd() override {}
  void doGroupBegin() override;
  void doGroupEnd() override;
  void doOutputTag(const ZaString& keyword, bool hasParameter, int parameter) override;
  void doOutputChar(wchar_t c, const wchar_t* second) override;

  virtual void doPropertyChanged(DceProperty property) = 0;
  virtual void doDecodedCharOutput(wchar_t c, const wchar_t* second) = 0;

  static const std::vector<DcsKwdActionOpt>& computeOptimizedTagsTable();
  static int searchTag(const ZaString& keyword);
  void endGroupAction(DestinationState ended);
  void changeDestination(int index);
  void applyPropChange(DceProperty property, int value);
  void checkPropertyChanges(const DcsStateGroup& ended, const DcsStateGroup& restored);
  void applySpecialKeyword(DceKwdFunc function, int parameter);
  void execPlain();
  void execPard();
  bool execFont(int number);
  void execDeff(int number);
  void execAnsiCpg(int codePage) { m_ansiCodePage = codePage; }
  void applyDeff();

  DcsStateGroup& current() { return m_groups.back(); }
  const DcsStateGroup& current() const { return m_groups.back(); }

  /// The open groups, the root first; the back is the innermost.
  std::vector<DcsStateGroup> m_groups{1};
  bool m_ignorableDestination = false;
  bool m_dropNextChar = false;
  std::vector<DcsColor> m_colors;
  std::vector<DcsFont> m_fonts;
  int m_defaultFont = -1;
  int m_ansiCodePage = 0;

 private:
  bool storeProperty(DceProperty property, int value);
};

/// The converter's output: a growing run of wide characters.
class ZaDbRtfWriter {
 public:
  ZaDbRtfWriter() { m_buffer.reserve(64); }
  void writeChar(wchar_t c) { m_buffer.push_back(c); }
  void writeString(const wchar_t* text);
  void writeString(const ZaString& text) { writeString(text.c_str(), unsigned(text.getLength())); }
  void writeString(const wchar_t* text, unsigned count);
  /// Inserts at `pos` (clamped to the end).
  void writeString(unsigned pos, const ZaString& text) { writeString(pos, text.c_str(), unsigned(text.getLength())); }
  void writeString(unsigned pos, const wchar_t* text, unsigned count);
  unsigned currentCaretPos() const { return unsigned(m_buffer.size()); }
  bool isFinalized() const { return !m_buffer.empty() && m_buffer.back() == 0; }
  /// The characters, with a terminating 0 appended when `finalize` asks
  /// for one; `length` excludes that 0.
  const wchar_t* getBuffer(unsigned* length = nullptr, bool finalize = true);
  void clearBuffer() { std::vector<wchar_t>().swap(m_buffer); }

 private:
  std::vector<wchar_t> m_buffer;
};

/// One run of MText formatting: the code last written and the code to
/// write at the next flush.
struct CtsTagGroup {
  ZaString current, pending;
};

struct CtsHeightGroupSpec {
  double absoluteHeight = 1.0;  ///< relative to the 12-point base
  double heightFactor = 1.0;    ///< pending, relative to absoluteHeight
};

/// The formatting written to the MText and that to be written.
struct CtsState {
  enum { kParaEx, kPara, kFont, kUnderline, kStrike, kColor, kHeight, kGroupCount };
  CtsTagGroup groups[kGroupCount];
  CtsHeightGroupSpec height;
  DcsParaExProps paraEx;
  DcsParaProps para;
};

/// Writes MText codes and text for the decoded RTF; a code goes out only
/// when the formatting in force differs from the RTF's as text follows.
class ZaDbRtfConverter : public ZaDbRtfDecoder {
 public:
  enum CteState { kIdle = 0, kSwitches = 1, kText = 2 };
  enum CteUnit { kUnitHalfPoints = 1, kUnitTwips = 2 };

  ZaDbRtfConverter() : m_states(1) {}
  void setHeightBase(unsigned base) { m_heightBase = base; }
  /// Converts `rtf`; the result as `parse` gives it.
  int convert(const wchar_t* rtf);
  const wchar_t* getOutputBuffer(unsigned* length = nullptr) { return m_writer.getBuffer(length, true); }

 protected:
  void doParseBegin() override;
  void doParseEnd() override;
  void doPropertyChanged(DceProperty property) override;
  void doDecodedCharOutput(wchar_t c, const wchar_t* second) override;

  void appendFontSwitch();
  void appendUnderlineSwitch();
  void appendStrikeSwitch();
  void appendColorSwitch();
  void appendFontSizeHeightSwitch();
  void appendParagraph();
  void appendSpecialSymbol(const ZaString& text);
  void fillParaGroupSwitch(ZaString& text) const;
  void fillParaExGroupSwitch(ZaString& text) const;
  void switchConverterState(CteState state);
  const DcsFont& searchFontInTable(int number);
  static unsigned fontFamilyToPitchNFamily(int pitch, DceFontFamily family);
  static double convertUnits(CteUnit unit, double value);

 private:
  void listTextChanged();
  void flushSwitches();
  void flushText();
  CtsState& top() { return m_states.back(); }

  ZaDbRtfWriter m_writer;
  CteState m_state = kIdle;
  std::vector<CtsState> m_states;
  /// Characters below 256 collected while in the text state.
  std::wstring m_text;
  bool m_paragraphStart = false;
  unsigned m_paragraphStartPos = 0;
  unsigned m_heightBase = 2;
};
