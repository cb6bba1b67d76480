// The readers and accessors of the colour table, named level, level
// symbology, line style name, application data and DGN store records.
#include "dgn/v7/ZaDgIsffTableRecords.h"

#include <algorithm>
#include <cstring>

#include "runtime/rx/ZaError.h"

namespace {
/// The end of the record being read, never past the stream.
std::uint64_t recordEnd(const CIsffStream& in) { return std::min<std::uint64_t>(in.m_nextPos, in.length()); }

std::uint64_t bytesLeft(const CIsffStream& in) {
  const std::uint64_t end = recordEnd(in);
  return end > in.tell() ? end - in.tell() : 0;
}

/// Throws ZaError(eEndOfFile) before anything is sized by a count of
/// entries the record cannot hold.
void checkEntries(const CIsffStream& in, std::uint64_t count, std::uint64_t size) {
  if (count * size > bytesLeft(in)) throw ZaError(eEndOfFile);
}

/// Bytes as characters of the same codes.
ZaString recordText(const std::string& text) { return isffText(text); }

template <class T>
T& entryAt(std::vector<T>& list, int index) {
  if (unsigned(index) >= list.size()) throw ZaError_InvalidIndex();
  return list[std::size_t(index)];
}

template <class T>
void resizeTo(std::vector<T>& list, int count) {
  if (count < 0) throw ZaError_InvalidIndex();
  list.resize(std::size_t(count));
}
}  // namespace

ZaBinaryData isffBinary(const std::vector<std::uint8_t>& bytes) {
  ZaBinaryData out;
  if (bytes.empty()) return out;
  out.resize(ZaBinaryData::size_type(bytes.size()));
  std::memcpy(out.asArrayPtr(), bytes.data(), bytes.size());
  return out;
}

void CIsffColorMap::read(CIsffStream& in) {
  readDisplayHeader(in);
  m_screen = in.readWord();
  std::uint8_t rgb[256 * 3];
  in.readBytes(rgb, sizeof rgb);
  std::array<PaletteEntry, 256> colors;
  for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  SetColors(0, 256, colors.data());
  // A table that ends after its colours has an empty name.
  m_nameLength = bytesLeft(in) >= 2 ? in.readWord() : 0;
  // A name longer than the record keeps the bytes there are.
  const std::vector<std::uint8_t> name = in.readBytes(std::min<std::uint64_t>(m_nameLength, bytesLeft(in)));
  std::wstring text;
  for (std::uint8_t c : name)
    if (c) text += wchar_t(c);
  if (m_nameLength < 64) text.append(64 - m_nameLength, L' ');
  m_name = ZaString(text.c_str());
}

void CIsffColorMap::initAttachedFromDialog() {
  std::wstring name = L"user attached from dialog";
  m_nameLength = std::uint16_t(name.size());
  name.resize(64, L' ');
  m_name = ZaString(name.c_str());
  m_screen = 0;
  m_colors.fill(PaletteEntry());
}

int CIsffColorMap::SetColors(int first, int count, const PaletteEntry* entries) {
  if (first < 0 || count <= 0 || first + count > 256 || !entries) return 0;
  std::copy(entries, entries + count, m_colors.begin() + first);
  return 0;
}

void CIsffNamedLevel::read(CIsffStream& in) {
  // The first record's display header is the one kept.
  CDispHeader later(m_headerWord);
  (m_displayRead ? later : m_display).readDisplayHeader(in);
  m_displayRead = true;
  (void)in.readWord();
  const std::uint16_t flags = in.readWord();
  const std::uint16_t count = in.readWord();
  if (flags & 1) readGroups(in, count);
  else readLevels(in, count);
}

void CIsffNamedLevel::readGroups(CIsffStream& in, std::uint16_t count) {
  constexpr std::uint64_t kGroupEntry = 38;
  checkEntries(in, count, kGroupEntry);
  for (std::uint16_t k = 0; k < count; ++k) {
    GroupDefinition group;
    group.name = recordText(in.readLimitedString(34));
    group.groupId = in.readWord();
    group.parentId = in.readWord();
    m_groups.push_back(group);
  }
}

void CIsffNamedLevel::readLevels(CIsffStream& in, std::uint16_t count) {
  constexpr std::uint64_t kLevelEntry = 104;
  checkEntries(in, count, kLevelEntry);
  std::vector<std::uint16_t> seen;
  for (std::uint16_t k = 0; k < count; ++k) {
    LevelDefinition entry;
    entry.number = in.readWord();
    entry.name = recordText(in.readLimitedString(34));
    entry.comment = recordText(in.readLimitedString(66));
    entry.groupId = in.readWord();
    if (std::find(seen.begin(), seen.end(), entry.number) != seen.end()) continue;
    seen.push_back(entry.number);
    auto known = std::find_if(m_levels.begin(), m_levels.end(),
                              [&](const LevelDefinition& d) { return d.number == entry.number; });
    if (known == m_levels.end()) m_levels.push_back(entry);
    else *known = entry;
  }
}

const CIsffNamedLevel::LevelDefinition& CIsffNamedLevel::level(int index) const {
  return entryAt(const_cast<std::vector<LevelDefinition>&>(m_levels), index);
}
CIsffNamedLevel::LevelDefinition& CIsffNamedLevel::level(int index) { return entryAt(m_levels, index); }
const CIsffNamedLevel::GroupDefinition& CIsffNamedLevel::group(int index) const {
  return entryAt(const_cast<std::vector<GroupDefinition>&>(m_groups), index);
}
CIsffNamedLevel::GroupDefinition& CIsffNamedLevel::group(int index) { return entryAt(m_groups, index); }
void CIsffNamedLevel::SetLevelsCount(int count) { resizeTo(m_levels, count); }
void CIsffNamedLevel::SetGroupsCount(int count) { resizeTo(m_groups, count); }

void CIsffLevelSymbology::read(CIsffStream& in) {
  in.skip(20);
  m_flags = in.readUnsigned();
  for (std::uint16_t& word : m_symbology) word = in.readWord();
}

// Level n is entry n - 1; level 0 wraps to a huge unsigned index and is
// refused with the levels past 64.
std::uint16_t CIsffLevelSymbology::GetLevelSymbAt(int level) const {
  const unsigned entry = unsigned(level) - 1u;
  if (entry >= m_symbology.size()) throw ZaError_InvalidIndex();
  return m_symbology[entry];
}

void CIsffLevelSymbology::SetLevelSymbAt(int level, std::uint16_t symbology) {
  const unsigned entry = unsigned(level) - 1u;
  if (entry >= m_symbology.size()) throw ZaError_InvalidIndex();
  m_symbology[entry] = symbology;
}

void CIsffCustLineStyleDef::read(CIsffStream& in) {
  m_display.readDisplayHeader(in);
  if (bytesLeft(in) < 4) return;
  (void)in.readInt();
  // Each entry: a number (high word first) and a zero-ended name; an empty
  // name ends the list, and so does a name the record cuts off.
  while (bytesLeft(in) > 4) {
    const std::int32_t number = in.readInt();
    std::string name;
    bool ended = false;
    while (bytesLeft(in) > 0 && !ended) {
      const std::uint8_t c = in.readByte();
      ended = c == 0;
      if (!ended) name += char(c);
    }
    if (name.empty() || !ended) return;
    m_definitions.push_back({number, recordText(name)});
  }
}

void CIsffCustLineStyleDef::SetAccordancesCount(int count) { resizeTo(m_definitions, count); }

const I_dgCustLineStyles::ACCORDANCE* CIsffCustLineStyleDef::GetAccordanceAt(int index) const {
  const DEFINITION& d = entryAt(const_cast<std::vector<DEFINITION>&>(m_definitions), index);
  m_result.number = d.number;
  m_result.name = d.name;
  return &m_result;
}

void CIsffCustLineStyleDef::SetAccordanceAt(int index, const ACCORDANCE& accordance) {
  DEFINITION& d = entryAt(m_definitions, index);
  d.number = std::int32_t(std::uint32_t(std::uint64_t(accordance.number)));
  d.name = accordance.name;
}

void CIsffAppData::read(CIsffStream& in) {
  readDisplayHeader(in);
  m_signature = in.readWord();
  std::uint64_t end = recordEnd(in);
  // The linkages start at the attribute index, counted in words from the
  // properties word at byte 32 of the record.
  if ((GetProperties() & 0x0800) && attributeIndex() != 0)
    end = std::min<std::uint64_t>(end, in.m_bodyPos - 4 + 32 + 2ull * attributeIndex());
  if (end > in.tell()) m_data = isffBinary(in.readBytes(end - in.tell()));
}

void CIsffDgnStoreComponent::read(CIsffStream& in) {
  CDispHeader dropped(m_headerWord);
  dropped.readDisplayHeader(in);
  in.skip(4);
  m_partSize = std::uint32_t(in.readNativeInt());
  m_dgnStoreId = std::uint32_t(in.readNativeInt());
  m_appStoreId = std::uint32_t(in.readNativeInt());
  m_sequence = std::uint32_t(in.readNativeInt());
  if (m_sequence == 0) {
    m_totalSize = std::uint32_t(in.readNativeInt());
    m_zeroPartSize = std::uint32_t(in.readNativeInt());
    m_checkSum = std::uint32_t(in.readNativeInt());
  }
  if (m_partSize == 0) return;
  const std::uint64_t left = bytesLeft(in);
  m_data = isffBinary(in.readBytes(std::min<std::uint64_t>(left, m_partSize)));
  if (left > m_partSize) m_dataEx = isffBinary(in.readBytes(left - m_partSize));
}
