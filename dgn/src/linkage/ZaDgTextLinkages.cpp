// The text white space, text indentation and text annotation linkages,
// and the reader of the bit mask id that the white space linkage shares.
#include "dgn/linkage/ZaDgTextLinkages.h"
#include "ZaDgLinkageHelpers.h"

#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/linkage/ZaDgArrayLinkages.h"
#include "runtime/rx/ZaError.h"

// Reads and writes the white space, indentation and annotation linkages of text, and picks the
// reader for records that share the bit mask id. White space and indentation parse in readRecord,
// which returns false for counts the record cannot hold. Their readData turns that refusal into a
// thrown error, while the reader functions turn it into a null pointer. getData writes the same
// layout back without the header word.
ZA_DEFINE_MEMBERS_EX(ZaDgTextWhiteSpaceLinkage, ZaDgAttributeLinkage, L"ZaDgTextWhiteSpaceLinkage",
                     ::zaRxNewObject<ZaDgTextWhiteSpaceLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgTextIndentationLinkage, ZaDgAttributeLinkage, L"ZaDgTextIndentationLinkage",
                     ::zaRxNewObject<ZaDgTextIndentationLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgTextAnnotationLinkage, ZaDgAttributeLinkage, L"ZaDgTextAnnotationLinkage",
                     ::zaRxNewObject<ZaDgTextAnnotationLinkageImpl>)

namespace {
using Symbol = ZaDgTextWhiteSpaceLinkage::Symbol;

// Gives the two-bit code that getData packs: 1 for a paragraph, 2 for a new line and 0 for
// anything else. readRecord casts codes straight to Symbol, so the enum values must agree with
// these for a list to survive a round trip.
std::uint32_t codeOf(Symbol symbol) {
  return symbol == ZaDgTextExtendedProperties::kParagraph ? 1 : symbol == ZaDgTextExtendedProperties::kNewLine ? 2 : 0;
}

template <class Vector>
void eraseAt(Vector& items, std::uint32_t index) {
  // An index past the end is ignored, which makes deleting from an empty list harmless.
  if (index < items.size()) items.erase(items.begin() + std::ptrdiff_t(index));
}

/// A linkage of `Interface` read by its Impl's readRecord; null when that
/// refuses the record.
template <class Interface, class Impl>
ZaDgAttributeLinkagePtr readRefusing(const std::uint8_t* record, std::uint32_t size) {
  ZaSmartPtr<Interface> linkage = zadg_linkage::createThrough<Interface>();
  // The cast relies on createThrough returning the Impl registered for Interface, because
  // readRecord is called on the Impl and not through the interface.
  if (!static_cast<Impl*>(linkage.get())->readRecord(record, size)) return ZaDgAttributeLinkagePtr();
  return ZaDgAttributeLinkagePtr(linkage.get());
}
}  // namespace

// ----- White space -----
bool ZaDgTextWhiteSpaceLinkageImpl::readRecord(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  // The old list goes first, so a refused record leaves the linkage with no symbols.
  m_symbols.clear();
  const std::uint32_t header = in.rdUInt32();
  // This word is the id that readBitMaskLinkage has already looked at; it is skipped to reach the
  // counts.
  in.rdUInt32();
  const std::int32_t bits = in.rdInt32();
  const std::uint32_t words = in.rdUInt32();
  // Counts are checked against the bytes before anything is kept; a list
  // longer than its packed words, or of negative length, is none.
  const std::uint32_t count = bits < 0 ? 0 : std::uint32_t(bits / 2);
  // A word is 16 bits and holds eight two-bit symbols. Five symbols are 10 bits and need one word;
  // nine need two. The 64-bit product keeps a large word count from wrapping.
  if (bits < 0 || words > in.remaining() / 2 || count > 8ull * words) return false;
  m_header.setLinkageHeaderValue(header);
  const std::uint8_t* packed = in.here();
  // Four symbols share a byte, lowest bits first. Symbol 5 is in byte 1, shifted right by 2.
  for (std::uint32_t i = 0; i < count; ++i) m_symbols.push_back(Symbol((packed[i / 4] >> (2 * (i % 4))) & 3u));
  return true;
}

void ZaDgTextWhiteSpaceLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  if (readRecord(record, size)) return;
  // Past the four words: a word count beyond the record, or no list.
  ZaDgRecordReader in(record, size);
  // The header, the id and the bit count take 12 bytes, so the next word is the word count that
  // tells the two errors apart.
  in.seek(12);
  throw ZaError(in.rdUInt32() > in.remaining() / 2 ? eEndOfFile : eInvalidInput);
}

void ZaDgTextWhiteSpaceLinkageImpl::getData(ZaBinaryData& data) const {
  const auto n = std::uint32_t(m_symbols.size());
  std::vector<std::uint8_t> packed((n + 3) / 4, 0);
  // A paragraph followed by a new line packs to 1 | (2 << 2) = 9.
  for (std::uint32_t i = 0; i < n; ++i) packed[i / 4] = std::uint8_t(packed[i / 4] | (codeOf(m_symbols[i]) << (2 * (i % 4))));
  // The bytes are padded with zeros to a multiple of eight, but the word count written below
  // covers only the words in use. Five symbols take two bytes, are padded to eight and are counted
  // as one word.
  packed.resize((packed.size() + 7) / 8 * 8, 0);
  ZaDgRecordWriter out;
  out.wrUInt32(kBitMaskId);
  out.wrUInt32(2 * n);
  out.wrUInt32((n + 7) / 8);
  // An empty list writes just the three words, with both counts zero.
  if (!packed.empty()) out.wrBytes(packed.data(), std::uint32_t(packed.size()));
  zadg_linkage::copyOut(out, data);
}

// An index past the end gives a tab, so the result alone does not show whether the symbol exists.
ZaDgTextWhiteSpaceLinkage::Symbol ZaDgTextWhiteSpaceLinkageImpl::getSymbol(std::uint32_t index) const {
  return index < m_symbols.size() ? m_symbols[index] : ZaDgTextExtendedProperties::kTab;
}

// Replaces an existing symbol only; an index past the end does not extend the list.
void ZaDgTextWhiteSpaceLinkageImpl::setSymbol(Symbol symbol, std::uint32_t index) {
  if (index < m_symbols.size()) m_symbols[index] = symbol;
}

void ZaDgTextWhiteSpaceLinkageImpl::deleteSymbol(std::uint32_t index) { eraseAt(m_symbols, index); }

// Spells each symbol as a backslash and a letter, not as the control character, so a tab and a new
// line give four characters. A value other than the three known symbols adds nothing.
ZaString ZaDgTextWhiteSpaceLinkageImpl::createString() const {
  std::wstring s;
  for (Symbol symbol : m_symbols) {
    if (symbol == ZaDgTextExtendedProperties::kTab) s += L"\\t";
    if (symbol == ZaDgTextExtendedProperties::kNewLine) s += L"\\n";
    if (symbol == ZaDgTextExtendedProperties::kParagraph) s += L"\\p";
  }
  return ZaString(s.c_str(), int(s.size()));
}

// ----- Indentation -----
bool ZaDgTextIndentationLinkageImpl::readRecord(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  // The tab stops are cleared before the count is checked, so a refused record leaves none, though
  // the header, indents and tab word are already replaced.
  m_tabs.clear();
  m_header.setLinkageHeaderValue(in.rdUInt32());
  m_leading = in.rdUInt32();
  m_firstLine = in.rdDouble();
  m_paragraph = in.rdDouble();
  const std::uint32_t count = in.rdUInt32();
  m_tabWord = in.rdUInt32();
  // Dividing the remaining bytes by eight, rather than multiplying the count, keeps a huge count
  // from overflowing and stops it before the loop.
  if (count > in.remaining() / 8) return false;
  // With no tab stop the no-tab value follows; it is not read back.
  for (std::uint32_t i = 0; i < count; ++i) m_tabs.push_back(in.rdDouble());
  return true;
}

void ZaDgTextIndentationLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  if (!readRecord(record, size)) throw ZaError(eEndOfFile);
}

void ZaDgTextIndentationLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_leading);
  out.wrDouble(m_firstLine);
  out.wrDouble(m_paragraph);
  out.wrUInt32(std::uint32_t(m_tabs.size()));
  out.wrUInt32(m_tabWord);
  for (double tab : m_tabs) out.wrDouble(tab);
  // Without tab stops the count is 0 but one double still follows. It comes from the member, not
  // from the record that was read.
  if (m_tabs.empty()) out.wrDouble(m_noTab);
  zadg_linkage::copyOut(out, data);
}

// Changes an existing tab stop; an index past the end is ignored.
void ZaDgTextIndentationLinkageImpl::setTabValue(std::uint32_t index, double value) {
  if (index < m_tabs.size()) m_tabs[index] = value;
}

void ZaDgTextIndentationLinkageImpl::deleteTabValue(std::uint32_t index) { eraseAt(m_tabs, index); }

// ----- Annotation scale -----
void ZaDgTextAnnotationLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  m_header.setLinkageHeaderValue(in.rdUInt32());
  m_reservedWord = in.rdUInt32();
  m_scale = in.rdDouble();
  m_reservedDouble = in.rdDouble();
}

void ZaDgTextAnnotationLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_reservedWord);
  out.wrDouble(m_scale);
  out.wrDouble(m_reservedDouble);
  zadg_linkage::copyOut(out, data);
}

// ----- Readers -----
ZaDgAttributeLinkagePtr readTextIndentationLinkage(const std::uint8_t* record, std::uint32_t size) {
  return readRefusing<ZaDgTextIndentationLinkage, ZaDgTextIndentationLinkageImpl>(record, size);
}

ZaDgAttributeLinkagePtr readBitMaskLinkage(const std::uint8_t* record, std::uint32_t size) {
  // Byte 4 is the first byte after the header word, so the record needs at least five bytes before
  // it can be looked at.
  if (!record || size <= 4) return ZaDgAttributeLinkagePtr();
  // The id decides between a white space list and a plain bit mask; both go through readRecord and
  // give null when it refuses.
  if (record[4] == ZaDgTextWhiteSpaceLinkage::kBitMaskId)
    return readRefusing<ZaDgTextWhiteSpaceLinkage, ZaDgTextWhiteSpaceLinkageImpl>(record, size);
  return readRefusing<ZaDgBitMaskLinkage, ZaDgBitMaskLinkageImpl>(record, size);
}

ZaDgAttributeLinkagePtr readTextAnnotationLinkage(const std::uint8_t* record, std::uint32_t size) {
  // A record this reader cannot take stays a proxy, whatever went wrong.
  try {
    ZaSmartPtr<ZaDgTextAnnotationLinkage> linkage = zadg_linkage::createThrough<ZaDgTextAnnotationLinkage>();
    // This readData assigns members as it goes, but a half-filled object is dropped when it
    // throws.
    linkage->readData(record, size);
    return ZaDgAttributeLinkagePtr(linkage.get());
  } catch (const ZaError&) {
    return ZaDgAttributeLinkagePtr();
  }
}
