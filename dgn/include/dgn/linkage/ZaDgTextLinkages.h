// The linkages a text or text node carries for its layout: the white space
// symbols that follow it (tab, paragraph end, new line; a bit mask record
// of id 6, two bits a symbol), its first-line and paragraph indentations
// with its tab stops, and its annotation scale.
//
// A white space linkage of a tab, a new line and a paragraph end:
//   D3 56 ..    header word        06 00 00 00  bit mask id
//   06 00 00 00 bit count (2 × 3)  01 00 00 00  16-bit words of symbols
//   18 00 00 00 00 00 00 00        codes 0, 2, 1 packed from the low bits
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/elements/text/ZaDgTextExtendedProperties.h"
#include "dgn/linkage/ZaDgAttributeLinkage.h"
#include "runtime/text/ZaString.h"

class ZaDgTextWhiteSpaceLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgTextWhiteSpaceLinkage);
  using Symbol = ZaDgTextExtendedProperties::ZaDgSpecialSymbol;
  static constexpr std::uint16_t kPrimaryId = 0x56D3;
  static constexpr std::uint32_t kBitMaskId = 6;
  /// A whole record; ZaError(eEndOfFile) when it ends before its symbols,
  /// ZaError(eInvalidInput) when its bit count is negative or names more
  /// symbols than its packed words hold.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual std::uint32_t getSymbolCount() const = 0;
  /// kTab for an index out of range; a stored code 3 reads as 3.
  virtual Symbol getSymbol(std::uint32_t index) const = 0;
  /// Ignored for an index out of range, as deleteSymbol.
  virtual void setSymbol(Symbol symbol, std::uint32_t index) = 0;
  virtual void deleteSymbol(std::uint32_t index) = 0;
  virtual void addSymbol(Symbol symbol) = 0;
  /// "\t", "\n" and "\p" (backslash and letter) for the symbols in order;
  /// nothing for a code that names no symbol.
  virtual ZaString createString() const = 0;
};

class ZaDgTextWhiteSpaceLinkageImpl
    : public ZaDgLinkageImplBase<ZaDgTextWhiteSpaceLinkage, ZaDgTextWhiteSpaceLinkage::kPrimaryId> {
 public:
  /// Bit mask id 6, 2 × symbols, ⌈symbols / 8⌉ words, the packed codes
  /// zero-filled to a multiple of 8 bytes (a code that names no symbol
  /// written as a tab).
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  std::uint32_t getSymbolCount() const override { return std::uint32_t(m_symbols.size()); }
  Symbol getSymbol(std::uint32_t index) const override;
  void setSymbol(Symbol symbol, std::uint32_t index) override;
  void deleteSymbol(std::uint32_t index) override;
  void addSymbol(Symbol symbol) override { m_symbols.push_back(symbol); }
  ZaString createString() const override;

  /// readData that refuses: false (no symbols) for a list the record
  /// cannot hold or that is no list; ZaError(eEndOfFile) when the four
  /// words do not fit.
  bool readRecord(const std::uint8_t* record, std::uint32_t size);

 private:
  std::vector<Symbol> m_symbols;
};

class ZaDgTextIndentationLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgTextIndentationLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x5810;
  /// A whole record; ZaError(eEndOfFile) when it ends before its last tab
  /// stop.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual double getFirstLineIndentation() const = 0;
  virtual void setFirstLineIndentation(double value) = 0;
  virtual double getParagraphIndentation() const = 0;
  virtual void setParagraphIndentation(double value) = 0;
  virtual std::uint32_t getTabCount() const = 0;
  /// 0.0 for an index out of range.
  virtual double getTabValue(std::uint32_t index) const = 0;
  /// Ignored for an index out of range, as deleteTabValue.
  virtual void setTabValue(std::uint32_t index, double value) = 0;
  virtual void addTabValue(double value) = 0;
  virtual void deleteTabValue(std::uint32_t index) = 0;
};

/// Payload: leading word, first-line and paragraph indentations, tab
/// count n, tab-list word, then the n tab stops, or for none one double
/// (the no-tab value, 1.0) that no read takes back.
class ZaDgTextIndentationLinkageImpl
    : public ZaDgLinkageImplBase<ZaDgTextIndentationLinkage, ZaDgTextIndentationLinkage::kPrimaryId> {
 public:
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  double getFirstLineIndentation() const override { return m_firstLine; }
  void setFirstLineIndentation(double value) override { m_firstLine = value; }
  double getParagraphIndentation() const override { return m_paragraph; }
  void setParagraphIndentation(double value) override { m_paragraph = value; }
  std::uint32_t getTabCount() const override { return std::uint32_t(m_tabs.size()); }
  double getTabValue(std::uint32_t index) const override { return index < m_tabs.size() ? m_tabs[index] : 0.0; }
  void setTabValue(std::uint32_t index, double value) override;
  void addTabValue(double value) override { m_tabs.push_back(value); }
  void deleteTabValue(std::uint32_t index) override;

  /// readData that refuses: false (no tab stops kept) when the tab count
  /// runs past the record; ZaError(eEndOfFile) when the fixed fields do
  /// not fit.
  bool readRecord(const std::uint8_t* record, std::uint32_t size);

 private:
  std::uint32_t m_leading = 0;
  double m_firstLine = 0.0;
  double m_paragraph = 0.0;
  double m_noTab = 1.0;
  std::uint32_t m_tabWord = 0;
  std::vector<double> m_tabs;
};

/// The reader of 0x5810: null (a proxy) when the tab count runs past the
/// record; ZaError(eEndOfFile) for a record too short for its fixed fields,
/// ZaError(eNotInitializedYet) while the class is not registered.
ZaDgAttributeLinkagePtr readTextIndentationLinkage(const std::uint8_t* record, std::uint32_t size);

/// The annotation scale of a text or text node. Its 24-byte record:
///   F3 56 ..    header word        00 00 00 00  reserved word
///   00 00 00 00 00 00 04 40        scale 2.5
///   00 00 00 00 00 00 00 00        reserved double
class ZaDgTextAnnotationLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgTextAnnotationLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56F3;
  /// A whole record; ZaError(eEndOfFile) below 24 bytes.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual double getAnnotationScale() const = 0;
  /// Stored unchecked.
  virtual void setAnnotationScale(double scale) = 0;
};

class ZaDgTextAnnotationLinkageImpl
    : public ZaDgLinkageImplBase<ZaDgTextAnnotationLinkage, ZaDgTextAnnotationLinkage::kPrimaryId> {
 public:
  /// The 20 bytes after the header: reserved word, scale, reserved double.
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  double getAnnotationScale() const override { return m_scale; }
  void setAnnotationScale(double scale) override { m_scale = scale; }

 private:
  std::uint32_t m_reservedWord = 0;
  double m_scale = 1.0;
  double m_reservedDouble = 0.0;
};

/// The reader of 0x56F3: null (a proxy) for a record shorter than 24
/// bytes or while the class is not registered; it never throws.
ZaDgAttributeLinkagePtr readTextAnnotationLinkage(const std::uint8_t* record, std::uint32_t size);
