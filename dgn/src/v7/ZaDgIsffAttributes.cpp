// The attribute linkage objects: decoding of their stored bodies, their
// lengths in words and the vertex fractions.
#include "dgn/v7/ZaDgIsffAttributes.h"

#include <algorithm>

#include "runtime/rx/ZaError.h"

namespace {
constexpr std::uint16_t kAttribFill = 65;
constexpr std::uint16_t kAttribVertex = 20905;
constexpr std::uint16_t kAttribCustomStyle = 31225;
constexpr std::uint16_t kAttribPattern = 32040;
constexpr std::uint16_t kAttribAssoc = 32047;
constexpr std::uint16_t kAttribText = 32980;
constexpr double kAttribRotationUnit = 2147483647.0;
constexpr double kVertexFractionUnit = 32767.0;

unsigned bit(std::uint32_t flags, unsigned n) { return flags >> n & 1u; }

/// Reads the body's values in order; once a value does not fit, every
/// later read gives zero and `ok` stays false.
struct BodyCursor {
  const std::vector<std::uint8_t>& b;
  std::size_t at = 0;
  bool ok = true;
  bool fits(std::size_t n) {
    ok = ok && at + n <= b.size();
    return ok;
  }
  std::uint16_t word() {
    if (!fits(2)) return 0;
    at += 2;
    return std::uint16_t(b[at - 2] | b[at - 1] << 8);
  }
  std::uint8_t byte() {
    if (!fits(1)) return 0;
    return b[at++];
  }
  std::int32_t integer() {
    if (!fits(4)) return 0;
    at += 4;
    return ZaDgIsff::decodeInt(b.data() + at - 4);
  }
  std::uint32_t unsignedInt() {
    if (!fits(4)) return 0;
    at += 4;
    return ZaDgIsff::decodeUnsigned(b.data() + at - 4);
  }
  std::int32_t native() {
    if (!fits(4)) return 0;
    at += 4;
    const std::uint8_t* p = b.data() + at - 4;
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
  }
  double vax() {
    if (!fits(8)) return 0.0;
    at += 8;
    return ZaDgIsff::decodeVaxDouble(b.data() + at - 8);
  }
};

/// The stored custom style flags with their halves exchanged.
std::uint32_t memoryStyleFlags(std::uint32_t stored) {
  std::uint32_t out = bit(stored, 16);
  for (unsigned n : {3u, 4u, 5u, 6u, 7u}) out |= bit(stored, n + 16) << n;
  const unsigned low[] = {0, 3, 4, 5, 6};
  for (unsigned k = 0; k < 5; ++k) out |= bit(stored, low[k]) << (16 + k);
  out |= bit(stored, 14) << 30 | bit(stored, 15) << 31;
  return out;
}

std::unique_ptr<CBaseAttrib> decodeUserAttrib(const CIsffLinkage& link, bool is3d, double scale) {
  switch (link.userId) {
    case kAttribFill: {
      auto fill = std::make_unique<CFillAttrib>(link);
      fill->fillColor = link.body.size() >= 6 ? link.body[4] : 0;
      return fill;
    }
    case kAttribAssoc: {
      auto assoc = std::make_unique<CAssocAttrib>(link);
      BodyCursor in{link.body};
      assoc->AssociationId = std::uint32_t(in.native());
      return assoc;
    }
    case kAttribCustomStyle: {
      auto style = std::make_unique<CCustStyleAttrib>(link);
      style->decode(link, scale);
      return style;
    }
    case kAttribPattern: {
      auto pattern = std::make_unique<CPatternAttrib>(link);
      pattern->decode(link, is3d, scale);
      return pattern;
    }
    default: break;
  }
  auto unknown = std::make_unique<CUnknownAttrib>(link);
  unknown->data = link.body;
  return unknown;
}
}  // namespace

std::unique_ptr<CBaseAttrib> decodeIsffAttrib(const CIsffLinkage& link, bool is3d, double scale) {
  if (!link.isUserData()) {
    auto dmrs = std::make_unique<CDMRSAttrib>(link);
    BodyCursor in{link.body};
    dmrs->words[0] = in.word();
    dmrs->words[1] = in.word();
    return dmrs;
  }
  if (link.userId == kAttribText) {
    auto text = std::make_unique<CTextAttrib>(link);
    static_cast<DG_TEXT_OPTIONS&>(*text) = decodeIsffTextOptions(link, scale);
    return text;
  }
  if (link.userId == kAttribVertex) {
    auto vertex = std::make_unique<CVertexAttrib>(link);
    BodyCursor in{link.body};
    const std::int16_t count = std::int16_t(in.word());
    vertex->secondWord = in.word();
    for (std::int16_t i = 0; i < count && in.fits(2); ++i) vertex->raw.push_back(in.word());
    vertex->is3D = is3d;
    return vertex;
  }
  return decodeUserAttrib(link, is3d, scale);
}

DG_TEXT_OPTIONS decodeIsffTextOptions(const CIsffLinkage& link, double scale) {
  // Stored text sizes count 1/0.006 of a unit of resolution.
  constexpr double kTextSizeUnit = 0.006;
  DG_TEXT_OPTIONS options;
  BodyCursor in{link.body};
  options.flags = in.word();
  if (!in.ok) return DG_TEXT_OPTIONS();
  if (options.flags & 1) {
    const double v = in.integer();
    if (in.ok) (options.flags & 2 ? options.fixedWidthSpacing : options.interCharSpacing) = v / scale * kTextSizeUnit;
  }
  if ((options.flags & 8) && in.ok) {
    const double v = in.integer();
    if (in.ok) options.slant = v / 360000.0 > 90.0 ? v / 360000.0 - 360.0 : v / 360000.0;
  }
  // An underline spacing is stored only in a linkage of more than six
  // words to follow.
  if ((options.flags & 4) && !(options.flags & 0x10)) {
    const double v = link.wordsToFollow > 6 ? in.integer() : 0.0;
    if (link.wordsToFollow > 6 && in.ok) options.underlineSpacing = v / scale * kTextSizeUnit;
    else options.flags = std::uint16_t(options.flags & ~4u);
  }
  return options;
}

unsigned CTextAttrib::GetActualLengthInWords() const {
  const std::uint16_t f = DG_TEXT_OPTIONS::flags;
  const unsigned n = 1 + bit(f, 0) + bit(f, 1) + bit(f, 3) + (bit(f, 2) && !bit(f, 4) ? 1 : 0);
  return 2 * n + 1;
}

unsigned CCustStyleAttrib::GetActualLengthInWords() const {
  const unsigned n = bit(m_flags, 0) + bit(m_flags, 3) + bit(m_flags, 4) + (bit(m_flags, 5) || bit(m_flags, 6) ? 1 : 0);
  return n > 0 ? 4 * n + 6 : 4;
}

void CCustStyleAttrib::decode(const CIsffLinkage& link, double scale) {
  BodyCursor in{link.body};
  m_styleId = in.unsignedInt();
  if (link.wordsToFollow == 3) return;
  const std::uint32_t stored = in.unsignedInt();
  if (!in.ok) return;
  m_flags = memoryStyleFlags(stored);
  // The doubles, then the same values as integers in units of resolution.
  if (bit(stored, 16)) m_scale = in.vax();
  if (bit(stored, 19)) m_originWidth = in.vax();
  if (bit(stored, 20)) m_endWidth = in.vax();
  if (bit(stored, 21) || bit(stored, 22)) m_shift = in.vax();
  if (bit(stored, 0)) fileScale = in.integer() / scale;
  if (bit(stored, 3)) fileOriginWidth = in.integer() / scale;
  if (bit(stored, 4)) fileEndWidth = in.integer() / scale;
  if (bit(stored, 5) || bit(stored, 6)) fileShift = in.integer() / scale;
}

unsigned CPatternAttrib::GetActualLengthInWords() const {
  unsigned words = 4;
  for (unsigned n = 0; n <= 4; ++n) words += 4 * bit(m_flags, n);
  words += 2 * bit(m_flags, 5) + 2 * bit(m_flags, 6);
  if (m_flags & 0x0380) words += 1;
  return words + 8 * bit(m_flags, 11) + 6 * bit(m_flags, 12);
}

ZaString CPatternAttrib::GetCellName() const {
  if (m_cell.value == 0) return ZaString();
  // A short name may stand in either half: the blanks around it are none
  // of it.
  std::wstring name = m_cell.GetString().c_str();
  while (!name.empty() && name.back() == L' ') name.pop_back();
  const std::size_t first = name.find_first_not_of(L' ');
  return ZaString(first == std::wstring::npos ? L"" : name.c_str() + first);
}

void CPatternAttrib::decode(const CIsffLinkage& link, bool is3d, double scale) {
  BodyCursor in{link.body};
  m_flags = in.word();
  m_flags2 = in.word();
  double* values[] = {&m_space1, &m_angle1, &m_space2, &m_angle2, &m_scale};
  for (unsigned n = 0; n < 5; ++n)
    if (bit(m_flags, n)) *values[n] = in.vax();
  if (bit(m_flags, 5)) m_cell.value = std::uint32_t(in.integer());
  if (bit(m_flags, 6)) m_tolerance = in.native() / scale;
  // Colour alone is one byte (the high byte), style or weight without
  // colour one byte (the low byte), both a word.
  if ((m_flags & 0x0380) == 0x0200) m_symbology = std::uint16_t(in.byte() << 8);
  else if ((m_flags & 0x0380) && (m_flags & 0x0200)) m_symbology = in.word();
  else if (m_flags & 0x0180) m_symbology = in.byte();
  if (bit(m_flags, 11)) {
    double q[4];
    for (double& v : q) v = in.native() / kAttribRotationUnit;
    if (is3d) {
      m_rotation.TranslateFromQuat(q[0], q[1], q[2], q[3]);
    } else {
      m_rotation = CMatrix33();
      m_rotation.m[0][0] = q[0], m_rotation.m[0][1] = q[1], m_rotation.m[1][0] = q[2], m_rotation.m[1][1] = q[3];
      m_rotation.m[2][2] = 0.0;
    }
  }
  if (bit(m_flags, 12)) {
    m_offset.x = in.native() / scale;
    m_offset.y = in.native() / scale;
    m_offset.z = in.native() / scale;
  }
  if (bit(m_flags, 13)) m_holeStyle = in.word();
  if (bit(m_flags2, 1)) m_pixelSize = in.vax();
  if (bit(m_flags2, 2)) m_islandStyle = in.word();
}

void CVertexAttrib::loadData(unsigned count) {
  const std::size_t w = raw.size();
  if (count == w / 3) is3D = true;
  else if (count == w / 2) is3D = false;
  const std::size_t per = is3D ? 3 : 2;
  offsetCount = std::int16_t(w / per);
  offsets.assign(w / per, VN_VERTEX_ATTR());
  for (std::size_t i = 0; i < offsets.size(); ++i)
    for (std::size_t k = 0; k < per; ++k) offsets[i].v[k] = raw[per * i + k];
}

VN_VERTEX CVertexAttrib::GetPointAdding(int index, bool relative) const {
  auto at = [this](int i) {
    if (i < 0 || std::size_t(i) >= offsets.size()) throw ZaError_InvalidIndex();
    return offsets[std::size_t(i)];
  };
  auto part = [](std::uint16_t v) { return std::int16_t(v) / kVertexFractionUnit; };
  if (index > 0 && relative) {
    const VN_VERTEX_ATTR a = at(index), o = at(0);
    return {part(a.v[0]) - part(o.v[0]), part(a.v[1]) - part(o.v[1]), part(a.v[2]) - part(o.v[2])};
  }
  if (index < 0) throw ZaError_InvalidIndex();
  if (index >= offsetCount || std::size_t(index) >= offsets.size()) return {};
  const VN_VERTEX_ATTR a = offsets[std::size_t(index)];
  return {part(a.v[0]), part(a.v[1]), part(a.v[2])};
}

void CVertexAttrib::convert2dTo3d() {
  if (is3D) return;
  std::vector<std::uint16_t> flat;
  for (const VN_VERTEX_ATTR& a : offsets) {
    flat.push_back(a.v[0]);
    flat.push_back(a.v[1]);
  }
  offsets.clear();
  for (std::size_t j = 0; j < flat.size(); j += 3) {
    VN_VERTEX_ATTR a;
    for (std::size_t k = 0; k < 3; ++k) a.v[k] = j + k < flat.size() ? flat[j + k] : 0;
    offsets.push_back(a);
  }
}
