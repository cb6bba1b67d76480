// The layout linkages of texts and text nodes: the indentation linkage
// (0x5810: first-line and paragraph indentations, tab stops) and the white
// space linkage (0x56D3 with bit mask id 6: tabs, paragraph ends and new
// lines, two bits each), and the members of a text or node that hold them.
//
// A white space linkage of a tab, a new line and a paragraph end:
//   D3 56 ..    header word        06 00 00 00  bit mask id
//   06 00 00 00 bit count (2 × 3)  01 00 00 00  16-bit words of symbols
//   18 00 00 00 00 00 00 00        codes 0, 2, 1 packed from the low bits
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/elements/text/ZaDgTextExtendedProperties.h"
#include "dgn/linkage/ZaDgLinkageData.h"
#include "runtime/text/ZaString.h"


/// The indentation linkage's values; the leading and tab-list words are
/// kept as read, the no-tab value (written when there is no tab stop) too.
struct ZaDgTextIndentation {
  /// The header word as read (its flags stay on writing).
  std::uint32_t header = 0;
  std::uint32_t leading = 0, tabWord = 0;
  double firstLine = 0.0, paragraph = 0.0, noTab = 1.0;
  std::vector<double> tabs;

  double getFirstLineIndentation() const { return firstLine; }
  void setFirstLineIndentation(double v) { firstLine = v; }
  double getParagraphIndentation() const { return paragraph; }
  void setParagraphIndentation(double v) { paragraph = v; }
  /// The tab stops; an index outside them reads 0 and changes nothing.
  std::uint32_t getTabCount() const { return std::uint32_t(tabs.size()); }
  double getTabValue(std::uint32_t index) const { return index < tabs.size() ? tabs[index] : 0.0; }
  void setTabValue(std::uint32_t index, double v) {
    if (index < tabs.size()) tabs[index] = v;
  }
  void addTabValue(double v) { tabs.push_back(v); }
  /// The later stops move down.
  void deleteTabValue(std::uint32_t index) {
    if (index < tabs.size()) tabs.erase(tabs.begin() + std::ptrdiff_t(index));
  }
  /// A whole record; false when it is too short for what it states.
  bool read(const std::uint8_t* record, std::uint32_t size);
  void write(ZaBinaryData& record) const;
};

/// The white space linkage's symbols (a stored code 3 is kept as 3).
struct ZaDgTextWhiteSpace {
  std::uint32_t header = 0;
  std::vector<std::uint32_t> symbols;

  /// The symbols; an index outside them reads kTab and changes nothing.
  std::uint32_t getSymbolCount() const { return std::uint32_t(symbols.size()); }
  std::uint32_t getSymbol(std::uint32_t index) const { return index < symbols.size() ? symbols[index] : 0; }
  void setSymbol(std::uint32_t symbol, std::uint32_t index) {
    if (index < symbols.size()) symbols[index] = symbol;
  }
  void addSymbol(std::uint32_t symbol) { symbols.push_back(symbol); }
  /// The later symbols move down.
  void deleteSymbol(std::uint32_t index) {
    if (index < symbols.size()) symbols.erase(symbols.begin() + std::ptrdiff_t(index));
  }
  /// A whole record of bit mask id 6; false for another id or a record too
  /// short for what it states (a count beyond the packed bytes included).
  bool read(const std::uint8_t* record, std::uint32_t size);
  void write(ZaBinaryData& record) const;
  /// "\t", "\p" and "\n" (backslash and letter) for the symbols in order.
  ZaString createString() const;
};

/// The layout members of a text (its suffix symbols: the white space that
/// follows it) or a text node (its prefix symbols: the white space before
/// its first text).
class ZaDgTextLayoutData {
 public:
  /// The first indentation and white space linkages that read.
  void readLayout(const ZaDgLinkageData& linkages);
  /// Rewrites the two linkages from the members when these changed since
  /// they were read: the indentation linkage only with the override flag
  /// and a value to hold, the white space linkage only with symbols (the
  /// others of its id stay behind it).
  void saveLayout(ZaDgLinkageData& linkages) const;
  /// After a linkage of `id` was added (`present`) or removed: the members
  /// follow it, lengths times `scale`.
  void refreshLayout(const ZaDgLinkageData& linkages, std::uint16_t id, bool present, double scale);

  /// Linkages to members after a load, members to linkages before a save.
  void readIndentationsAndSpecialSymbols(const ZaDgLinkageData& linkages) { readLayout(linkages); }
  void saveIndentationsAndSpecialSymbols(ZaDgLinkageData& linkages) const { saveLayout(linkages); }

  /// A text's setters mark its indentations as its own (the override
  /// flag); a node's indentations are its own anyway.
  double getFirstLineIndentation() const { return m_firstLineIndentation; }
  void setFirstLineIndentation(double v) { m_firstLineIndentation = v, markOwnIndentation(); }
  double getParagraphIndentation() const { return m_paragraphIndentation; }
  void setParagraphIndentation(double v) { m_paragraphIndentation = v, markOwnIndentation(); }
  const std::vector<double>& getTabStopArray() const { return m_tabStops; }
  void setTabStopArray(const std::vector<double>& tabs) { m_tabStops = tabs, markOwnIndentation(); }
  bool getIndentationOverrideFlag() const { return m_indentationOverride; }
  void setIndentationOverrideFlag(bool on) { m_indentationOverride = on; }
  /// The white space after a text, before a node's first text.
  const std::vector<std::uint32_t>& getSuffixSpecialSymbols() const { return m_specialSymbols; }
  void setSuffixSpecialSymbols(const std::vector<std::uint32_t>& symbols) { m_specialSymbols = symbols; }
  const std::vector<std::uint32_t>& getPtefixSpecialSymbols() const { return m_specialSymbols; }
  void setPtefixSpecialSymbols(const std::vector<std::uint32_t>& symbols) { m_specialSymbols = symbols; }

  double m_firstLineIndentation = 0.0, m_paragraphIndentation = 0.0;
  std::vector<double> m_tabStops;
  bool m_indentationOverride = false;
  std::vector<std::uint32_t> m_specialSymbols;
  /// A text node's layout: its indentations need no override flag.
  bool m_nodeLayout = false;

 private:
  void markOwnIndentation() {
    if (!m_nodeLayout) m_indentationOverride = true;
  }
  bool sameAsRead() const;
  bool sameSymbolsAsRead() const { return m_specialSymbols == m_readSymbols; }

  double m_readFirst = 0.0, m_readParagraph = 0.0;
  std::vector<double> m_readTabs;
  bool m_readOverride = false;
  std::vector<std::uint32_t> m_readSymbols;
};
