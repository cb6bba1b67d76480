// The header fields of an R12 drawing that name records or describe the
// active view, restated as the DXF header variables of those names.
#include "dwg/r12/ZaDwgR12DxfText.h"

#include <cstring>
#include <numbers>

#include "runtime/io/ZaByteReader.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zadwg_r12_dxfhdr {

namespace R12Lit = ZaDbFileLiterals::DwgR12;

double r12HdrDouble(ZaByteReader& in) {
  std::uint64_t bits = in.u64le();
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace zadwg_r12_dxfhdr

using namespace zadwg_r12_dxfhdr;

bool ZaDwgR12DxfText::headerHas(unsigned offset, unsigned width, int version) const {
  return m_header.version >= version && offset + width <= m_header.size;
}

/// The current linetype: 32766 (255 up to version 13) is BYBLOCK; 32767,
/// 256 up to version 13, a negative value or an index past the table keep
/// the drawing's BYLAYER.
void ZaDwgR12DxfText::headerLinetype() {
  if (!headerHas(R12Lit::kCurrentLinetypeOffset, 2, 0)) return;
  ZaByteReader in(m_file.data(), m_header.size);
  in.seek(R12Lit::kCurrentLinetypeOffset);
  const std::int16_t index = in.i16le();
  const bool old = m_header.version <= 13;
  std::string name = R12Lit::kByLayer;
  if (index == 32766 || (old && index == 255))
    name = R12Lit::kByBlock;
  else if (index >= 0 && index != 32767 && !(old && index == 256) &&
           std::size_t(index) < m_tables[kR12Linetype].size())
    name = usedName(kR12Linetype, std::size_t(index));
  group(9, R12Lit::kCurrentLinetypeVar), group(6, name);
}

/// Records named by index (text style, UCS names, dimension style): only
/// an index of a record the file has.
void ZaDwgR12DxfText::headerIndexes() {
  ZaByteReader in(m_file.data(), m_header.size);
  for (const auto& v : R12Lit::kHeaderIndexes) {
    if (!headerHas(v.offset, 2, v.version) || !in.seek(v.offset)) continue;
    const std::int16_t index = in.i16le();
    const auto type = ZaDwgR12TableRecordType(v.table);
    if (index < 0 || std::size_t(index) >= m_tables[type].size()) continue;
    group(9, v.name), group(v.code, usedName(type, std::size_t(index)));
  }
  for (const auto& v : R12Lit::kHeaderTexts) {
    if (!headerHas(v.offset, v.width, v.version) || !in.seek(v.offset)) continue;
    std::string name;
    for (unsigned i = 0; i < v.width; ++i) name.push_back(char(in.u8()));
    name.resize(std::min(name.find('\0'), name.size()));
    if (!name.empty()) group(9, v.name), group(1, name);
  }
}

/// The view of the active viewport, which the reader gives a new "*Active"
/// record when the viewport table has none.
void ZaDwgR12DxfText::headerView() {
  ZaByteReader in(m_file.data(), m_header.size);
  for (const auto& v : R12Lit::kHeaderView) {
    const unsigned width = v.kind == 0 ? 2 : v.kind == 2 ? 16 : v.kind == 3 ? 24 : 8;
    if (!headerHas(v.offset, width, 0) || !in.seek(v.offset)) continue;
    group(9, v.name);
    switch (v.kind) {
      case 0: integer(70, in.i16le()); break;
      case 1: real(40, r12HdrDouble(in)); break;
      case 2: {
        const double x = r12HdrDouble(in);
        real(10, x), real(20, r12HdrDouble(in));
        break;
      }
      case 3: {
        const double x = r12HdrDouble(in), y = r12HdrDouble(in);
        point(10, x, y, r12HdrDouble(in));
        break;
      }
      default: real(50, r12HdrDouble(in) * 180.0 / std::numbers::pi); break;
    }
  }
}
