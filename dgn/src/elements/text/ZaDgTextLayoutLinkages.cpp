// The indentation and white space linkages of texts and text nodes, and
// the move between them and the layout members.
#include "dgn/elements/text/ZaDgTextLayoutLinkages.h"

#include <cmath>

#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/elements/text/ZaDgTextAttributes.h"
#include "runtime/rx/ZaError.h"

using namespace ZaDgTextLinkageIds;

namespace {
// The second word of a white space record: read refuses a record with any other value, and write
// puts this one in.
constexpr std::uint32_t kWhiteSpaceMask = 6;

/// Writes `w`'s bytes as a record of `id` whose header keeps the other
/// bits of `stored` (and its size fields when the size is the same).
void zadgFinishRecord(ZaDgRecordWriter& w, std::uint16_t id, std::uint32_t stored, ZaBinaryData& record) {
  // The caller must have written a four-byte placeholder first, because the finished header is
  // written over the start of the record.
  ZaDgAttributeLinkageHeader header;
  header.setLinkageHeaderValue(stored);
  header.setPrimaryId(id);
  // If the header reports more bytes than were written, the loop below fills up with zeros so that
  // record and header agree on the length.
  if (header.getLinkageDataSize() != w.tell()) header.setLinkageDataSize(w.tell());
  while (w.tell() < header.getLinkageDataSize()) w.wrUInt8(0);
  w.seek(0);
  w.wrUInt32(header.getLinkageHeaderValue());
  record = w.data();
}

// The records are copied before the erase, which destroys the stored items. They come back in
// their stored order, and the list is empty when the id has none.
std::vector<ZaBinaryData> zadgTakeAll(ZaDgLinkageData& linkages, std::uint16_t id) {
  std::vector<ZaBinaryData> out;
  auto range = linkages.items().equal_range(id);
  for (auto it = range.first; it != range.second; ++it) out.push_back(it->second.data);
  linkages.items().erase(range.first, range.second);
  return out;
}

void zadgAdd(ZaDgLinkageData& linkages, const ZaBinaryData& record) {
  linkages.addItem(record.getPtr(), record.length());
}
}  // namespace

// ----- Indentation linkage -----
bool ZaDgTextIndentation::read(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  try {
    header = in.rdUInt32();
    leading = in.rdUInt32();
    firstLine = in.rdDouble();
    paragraph = in.rdDouble();
    std::uint32_t n = in.rdUInt32();
    tabWord = in.rdUInt32();
    // Each tab takes 8 bytes, so 24 remaining bytes allow at most 3. Checking before the resize
    // stops a corrupt count from asking for huge memory, and dividing avoids the overflow that n *
    // 8 could give.
    if (n > in.remaining() / 8) return false;
    tabs.resize(n);
    for (double& t : tabs) t = in.rdDouble();
    // Kept so that a record that is written back stays as it was.
    if (n == 0 && in.remaining() >= 8) noTab = in.rdDouble();
  } catch (const ZaError&) {
    // Fields read before the failure keep their new values, so callers must drop the object when
    // read returns false.
    return false;
  }
  return true;
}

// The fixed part takes 32 bytes and each tab 8. Without tabs noTab fills one slot, so records with
// no tab and with one tab both have 40 bytes, and only the count tells them apart.
void ZaDgTextIndentation::write(ZaBinaryData& record) const {
  ZaDgRecordWriter w;
  w.wrUInt32(0);
  w.wrUInt32(leading);
  w.wrDouble(firstLine);
  w.wrDouble(paragraph);
  w.wrUInt32(std::uint32_t(tabs.size()));
  w.wrUInt32(tabWord);
  for (double t : tabs) w.wrDouble(t);
  if (tabs.empty()) w.wrDouble(noTab);
  zadgFinishRecord(w, kIndentation, header, record);
}

// ----- White space linkage -----
bool ZaDgTextWhiteSpace::read(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  symbols.clear();
  try {
    header = in.rdUInt32();
    if (in.rdUInt32() != kWhiteSpaceMask) return false;
    std::int32_t bits = in.rdInt32();
    std::uint32_t words = in.rdUInt32();
    // A count that the packed bytes cannot hold describes no list.
    if (bits < 0 || words > in.remaining() / 2 || std::uint32_t(bits / 2) > 8u * words) return false;
    // The loop reads through a raw pointer, so the check above is its only bound. A word is two
    // bytes and holds eight 2-bit symbols: 20 bits are 10 symbols and need at least 2 words.
    const std::uint8_t* packed = in.here();
    // Symbols are packed from the low bits up, four to a byte: symbol 5 sits in byte 1, shifted by
    // 2.
    for (std::int32_t i = 0; i < bits / 2; ++i) symbols.push_back((packed[i / 4] >> (2 * (i % 4))) & 3u);
  } catch (const ZaError&) {
    return false;
  }
  return true;
}

void ZaDgTextWhiteSpace::write(ZaBinaryData& record) const {
  using enum ZaDgTextExtendedProperties::ZaDgSpecialSymbol;
  ZaDgRecordWriter w;
  w.wrUInt32(0);
  w.wrUInt32(kWhiteSpaceMask);
  // For 10 symbols this gives 20 bits, 2 words and 3 packed bytes, which the loop further down
  // pads to 8. read accepts the padding because it only requires the words to fit in what remains.
  std::uint32_t n = std::uint32_t(symbols.size());
  w.wrUInt32(2 * n);
  w.wrUInt32((n + 7) / 8);
  std::vector<std::uint8_t> packed((n + 3) / 4, 0);
  for (std::uint32_t i = 0; i < n; ++i) {
    // Anything other than a paragraph or a new line is written as 0.
    std::uint32_t code = symbols[i] == kParagraph ? 1 : symbols[i] == kNewLine ? 2 : 0;
    packed[i / 4] = std::uint8_t(packed[i / 4] | (code << (2 * (i % 4))));
  }
  while (packed.size() % 8) packed.push_back(0);
  w.wrBytes(packed.data(), std::uint32_t(packed.size()));
  zadgFinishRecord(w, kWhiteSpace, header, record);
}

// Produces visible escapes, a backslash and a letter for each symbol, not the control characters
// themselves. Values that match none of the three symbols add nothing.
ZaString ZaDgTextWhiteSpace::createString() const {
  using enum ZaDgTextExtendedProperties::ZaDgSpecialSymbol;
  std::wstring s;
  for (std::uint32_t symbol : symbols) {
    if (symbol == kTab) s += L"\\t";
    if (symbol == kNewLine) s += L"\\n";
    if (symbol == kParagraph) s += L"\\p";
  }
  return ZaString(s.c_str(), int(s.size()));
}

// ----- Layout members -----
void ZaDgTextLayoutData::readLayout(const ZaDgLinkageData& linkages) {
  m_tabStops.clear();
  auto range = linkages.items().equal_range(kIndentation);
  for (auto it = range.first; it != range.second; ++it) {
    ZaDgTextIndentation ind;
    // Unreadable records are skipped and the first readable one wins. If there is none, the
    // indents and the override flag keep the values they had.
    if (!ind.read(it->second.data.getPtr(), it->second.data.length())) continue;
    m_indentationOverride = true;
    m_firstLineIndentation = ind.firstLine;
    m_paragraphIndentation = ind.paragraph;
    m_tabStops = ind.tabs;
    break;
  }
  m_specialSymbols.clear();
  range = linkages.items().equal_range(kWhiteSpace);
  for (auto it = range.first; it != range.second; ++it) {
    ZaDgTextWhiteSpace ws;
    if (!ws.read(it->second.data.getPtr(), it->second.data.length())) continue;
    m_specialSymbols = ws.symbols;
    break;
  }
  // This snapshot is what saveLayout compares against, so it has to be taken after both linkages
  // have been read.
  m_readFirst = m_firstLineIndentation;
  m_readParagraph = m_paragraphIndentation;
  m_readTabs = m_tabStops;
  m_readOverride = m_indentationOverride;
  m_readSymbols = m_specialSymbols;
}

// Exact comparison of doubles is intended here: an untouched member still holds the very value
// that was copied. The symbols are compared separately.
bool ZaDgTextLayoutData::sameAsRead() const {
  return m_firstLineIndentation == m_readFirst && m_paragraphIndentation == m_readParagraph &&
         m_tabStops == m_readTabs && m_indentationOverride == m_readOverride;
}

void ZaDgTextLayoutData::saveLayout(ZaDgLinkageData& linkages) const {
  // Unchanged members leave their linkages as stored.
  if (!sameAsRead()) {
    // All indentation records are taken out, so at most one goes back, and none when there is
    // nothing to hold or neither flag below allows it.
    std::vector<ZaBinaryData> old = zadgTakeAll(linkages, kIndentation);
    bool holds = std::fabs(m_firstLineIndentation) > 1e-10 || std::fabs(m_paragraphIndentation) > 1e-10 ||
                 !m_tabStops.empty();
    if ((m_nodeLayout || m_indentationOverride) && holds) {
      ZaDgTextIndentation ind;
      // Reading the old record first carries over its header and the other fields that have no
      // layout member. A failed read may have filled some of them, so the object is reset.
      if (!old.empty() && !ind.read(old.front().getPtr(), old.front().length())) ind = ZaDgTextIndentation();
      ind.firstLine = m_firstLineIndentation;
      ind.paragraph = m_paragraphIndentation;
      ind.tabs = m_tabStops;
      ZaBinaryData record;
      ind.write(record);
      zadgAdd(linkages, record);
    }
  }
  if (sameSymbolsAsRead()) return;
  std::vector<ZaBinaryData> kept = zadgTakeAll(linkages, kWhiteSpace);
  // kept.size() stands for no readable record; otherwise first is the index of the first one that
  // reads as a symbol list.
  std::size_t first = kept.size();
  for (std::size_t i = 0; i < kept.size() && first == kept.size(); ++i) {
    ZaDgTextWhiteSpace probe;
    if (probe.read(kept[i].getPtr(), kept[i].length())) first = i;
  }
  ZaDgTextWhiteSpace ws;
  ws.symbols = m_specialSymbols;
  // A new list is added if no readable record exists, else it replaces that record in its place;
  // an empty list removes it. Other records of this id, readable or not, are put back below.
  if (!m_specialSymbols.empty() && first == kept.size()) {
    ZaBinaryData record;
    ws.write(record);
    zadgAdd(linkages, record);
  } else if (!m_specialSymbols.empty()) {
    ws.write(kept[first]);
  } else if (first != kept.size()) {
    kept.erase(kept.begin() + std::ptrdiff_t(first));
  }
  for (const ZaBinaryData& record : kept) zadgAdd(linkages, record);
}

void ZaDgTextLayoutData::refreshLayout(const ZaDgLinkageData& linkages, std::uint16_t id, bool present,
                                       double scale) {
  if (id == kIndentation) {
    m_tabStops.clear();
    // With the linkage gone the indents return to zero. The override flag is cleared only outside
    // node layout, where this function leaves it alone.
    if (!present) {
      if (!m_nodeLayout) m_indentationOverride = false;
      m_firstLineIndentation = m_paragraphIndentation = 0.0;
      return;
    }
    auto range = linkages.items().equal_range(kIndentation);
    for (auto it = range.first; it != range.second; ++it) {
      ZaDgTextIndentation ind;
      if (!ind.read(it->second.data.getPtr(), it->second.data.length())) continue;
      if (!m_nodeLayout) m_indentationOverride = true;
      // Distances are multiplied by scale, tabs included: a stored 2.0 with scale 0.5 becomes 1.0.
      // The snapshot from readLayout is not updated, so saveLayout still compares with the values
      // first read.
      m_firstLineIndentation = ind.firstLine * scale;
      m_paragraphIndentation = ind.paragraph * scale;
      for (double t : ind.tabs) m_tabStops.push_back(t * scale);
      return;
    }
    return;
  }
  // Other linkage ids do not concern the layout. The symbols are codes and not distances, so scale
  // plays no part from here on.
  if (id != kWhiteSpace) return;
  m_specialSymbols.clear();
  if (!present) return;
  auto range = linkages.items().equal_range(kWhiteSpace);
  for (auto it = range.first; it != range.second; ++it) {
    ZaDgTextWhiteSpace ws;
    if (!ws.read(it->second.data.getPtr(), it->second.data.length())) continue;
    m_specialSymbols = ws.symbols;
    return;
  }
}
