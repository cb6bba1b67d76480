// The reader and accessors of the shared cell instance record.
#include "dgn/v7/ZaDgIsffSharedCellInst.h"

#include <algorithm>

namespace {
constexpr std::uint16_t kInstanceVertexLinkage = 20905;

std::int16_t signedWordAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  return at + 2 > b.size() ? 0 : std::int16_t(b[at] | b[at + 1] << 8);
}

/// The characters up to a zero byte; a record that ends first ends the id.
ZaString readUniqueId(CIsffStream& in) {
  const std::uint64_t end = std::min<std::uint64_t>(in.m_nextPos, in.length());
  std::string id;
  while (in.tell() < end) {
    const std::uint8_t c = in.readByte();
    if (c == 0) break;
    id += char(c);
  }
  return isffText(id);
}
}  // namespace

void CIsffSharedCellInst::read(CIsffStream& in) {
  readDisplayHeader(in);
  m_overrides = in.readWord();
  m_rad50.value = std::uint32_t(in.readInt());
  m_classMap = in.readWord();
  std::uint8_t levels[8];
  in.readBytes(levels, 8);
  m_levels = 0;
  for (int i = 7; i >= 0; --i) m_levels = m_levels << 8 | levels[i];
  for (VN_VERTEX* corner : {&m_rangeLow, &m_rangeHigh}) {
    corner->x = in.readInt() / in.m_scale;
    corner->y = in.readInt() / in.m_scale;
    corner->z = in.readInt() / in.m_scale;
  }
  m_rotation = in.readTransformation3D();
  CAssocPoint origin;
  origin.read(in);
  m_elementId = std::uint32_t(in.readNativeInt());
  takeElementId(in);
  origin.Fill_VN_VERTEX_A(m_origin, flag(kAssocOrigin), in.m_scale);
  m_name = isffText(in.readLimitedString(6));
  m_uniqueId = readUniqueId(in);
  correctOrigin();
}

void CIsffSharedCellInst::takeElementId(CIsffStream& in) {
  if (m_elementId == 0) return;
  // The fixed id replaces the number the loader gave the record.
  if (getRecordIndex() != 0 && !in.m_insideSharedCellDef) --in.m_nextRecordIndex;
  setFixedElementIdFlag(true);
  setRecordIndex(m_elementId);
  in.m_highestFixedId = std::max(in.m_highestFixedId, m_elementId);
}

void CIsffSharedCellInst::correctOrigin() {
  // The vertex linkage of an instance holds one entry: the fractions of
  // the origin's three coordinates.
  const CIsffLinkage* link = getAttribData().FindAttribute(kInstanceVertexLinkage);
  if (!link || signedWordAt(link->body, 0) != 3 || link->body.size() < 10) return;
  m_origin.x += signedWordAt(link->body, 4) / 32767.0;
  m_origin.y += signedWordAt(link->body, 6) / 32767.0;
  m_origin.z += signedWordAt(link->body, 8) / 32767.0;
}

const VN_VERTEX_A* CIsffSharedCellInst::GetOrigin(VN_COORD_MODE& mode) const {
  mode = flag(kAssocOrigin) ? 1 : 0;
  return &m_origin;
}

void CIsffSharedCellInst::SetOrigin(const VN_VERTEX_A& origin, VN_COORD_MODE mode) {
  setFlag(kAssocOrigin, mode == 1);
  m_origin = origin;
}

ZaString CIsffSharedCellInst::GetName() const { return m_name; }

void CIsffSharedCellInst::SetName(const ZaString& name) { m_name = name; }

ZaString CIsffSharedCellInst::GetUniqueID() const { return m_uniqueId; }

void CIsffSharedCellInst::GetCellRange(VN_VERTEX& low, VN_VERTEX& high) const {
  low = m_rangeLow;
  high = m_rangeHigh;
}

void CIsffSharedCellInst::SetCellRange(const VN_VERTEX& low, const VN_VERTEX& high) {
  m_rangeLow = low;
  m_rangeHigh = high;
}
