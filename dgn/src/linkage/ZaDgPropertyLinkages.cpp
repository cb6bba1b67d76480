// The thickness, material and infinite-line linkages and their readers.
#include "dgn/linkage/ZaDgPropertyLinkages.h"
#include "ZaDgLinkageHelpers.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/rx/ZaError.h"

// Converts thickness, material and infinite-line linkages between raw records and typed objects.
// Each reader function creates its object through the registered class, takes the header word and
// then the fields; getData writes the same fields without the header. The record size decides
// which optional parts are read, so the payload lengths written here must match those limits.
ZA_DEFINE_MEMBERS_EX(ZaDgThicknessLinkage, ZaDgAttributeLinkage, L"ZaDgThicknessLinkage",
                     ::zaRxNewObject<ZaDgThicknessLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgMaterialLinkage, ZaDgAttributeLinkage, L"ZaDgMaterialLinkage",
                     ::zaRxNewObject<ZaDgMaterialLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgInfiniteLineLinkage, ZaDgAttributeLinkage, L"ZaDgInfiniteLineLinkage",
                     ::zaRxNewObject<ZaDgInfiniteLineLinkageImpl>)

namespace {
constexpr int kNameBytes = 30;

/// Zero, subnormal, infinite and NaN values read as 0.
double rdSaneDouble(ZaDgRecordReader& in) { return zadg_linkage::saneDouble(in.rdDouble()); }

}  // namespace

void ZaDgThicknessLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_type);
  // Without a direction the payload is 12 bytes, with one 28. Together with the header that makes
  // 16 or 32, which is how the reader tells the two forms apart.
  if (m_direction.isZeroLength()) {
    out.wrDouble(m_thickness);
  } else {
    out.wrDouble(m_thickness * m_direction.x);
    out.wrDouble(m_thickness * m_direction.y);
    out.wrDouble(m_thickness * m_direction.z);
  }
  zadg_linkage::copyOut(out, data);
}

void ZaDgThicknessLinkageImpl::setThicknessDirection(const ZaGeVector3d& direction) {
  // Kept at unit length so that getData can multiply it by the thickness.
  m_direction = direction.isZeroLength() ? direction : direction.normal();
  m_type = 2;
}

ZaDgAttributeLinkagePtr zadgReadThicknessLinkage(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  ZaDgAttributeLinkageHeader header;
  header.setLinkageHeaderValue(in.rdUInt32());
  ZaSmartPtr<ZaDgThicknessLinkage> linkage = zadg_linkage::createThrough<ZaDgThicknessLinkage>();
  // Valid because the registered class creates a ZaDgThicknessLinkageImpl.
  auto* impl = static_cast<ZaDgThicknessLinkageImpl*>(linkage.get());
  impl->setLinkageHeader(header);
  const std::uint32_t type = in.rdUInt32();
  if (size >= 32) {
    ZaGeVector3d v;
    v.x = rdSaneDouble(in);
    v.y = rdSaneDouble(in);
    v.z = rdSaneDouble(in);
    // One vector holds both values: (0, 0, 5) gives thickness 5 and direction (0, 0, 1). A zero
    // vector has no direction, so none is set.
    impl->setThickness(v.length());
    if (!v.isZeroLength()) impl->setThicknessDirection(v.normal());
  } else {
    impl->setThickness(rdSaneDouble(in));
  }
  // Has to come last, because setThicknessDirection sets the type to 2 and would replace the
  // stored one.
  impl->setThicknessType(type);
  return ZaDgAttributeLinkagePtr(linkage.get());
}

void ZaDgMaterialLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt16(std::uint16_t(m_name.getLength()));
  char name[kNameBytes] = {};
  const ZaAnsiString narrow(m_name, CP_CNT);
  // The name field is always 30 bytes: a longer name is cut and a shorter one is followed by
  // zeros.
  std::memcpy(name, narrow.c_str(), std::min<std::size_t>(kNameBytes, std::size_t(narrow.getLength())));
  out.wrBytes(name, kNameBytes);
  out.wrUInt16(m_paletteWord);
  out.wrUInt16(m_paletteIndex);
  out.wrUInt32(m_materialWord1);
  out.wrUInt32(m_materialWord2);
  zadg_linkage::copyOut(out, data);
}

void ZaDgMaterialLinkageImpl::setMaterialName(const ZaString& name) {
  m_name = name.getLength() > kMaxNameLength ? name.left(kMaxNameLength) : name;
}

void ZaDgMaterialLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  m_header.setLinkageHeaderValue(in.rdUInt32());
  // A negative length uses every word of the name.
  const auto count = std::uint32_t(std::int32_t(in.rdInt16()));
  ZaString name;
  for (std::uint32_t k = 0; k < kNameBytes / 2; ++k) {
    const std::uint16_t word = in.rdUInt16();
    // Unused words are still read, so that the reader arrives at the palette words. A length of 5
    // takes words 0 to 2.
    if (count < 2 * k) continue;
    // The low byte comes first. Zero bytes are dropped, and the others become characters of the
    // same value, without a code page.
    for (std::uint8_t byte : {std::uint8_t(word), std::uint8_t(word >> 8)})
      if (byte) name += wchar_t(byte);
  }
  // Header, length and name take 36 bytes, the palette words end at 40 and the material words at
  // 48. Fields that a shorter record lacks keep their values.
  if (size >= 40) {
    m_paletteWord = in.rdUInt16();
    m_paletteIndex = in.rdUInt16();
  }
  if (size >= 48) {
    m_materialWord1 = in.rdUInt32();
    m_materialWord2 = in.rdUInt32();
  }
  setMaterialName(name);
}

ZaDgAttributeLinkagePtr zadgReadMaterialLinkage(const std::uint8_t* record, std::uint32_t size) {
  ZaSmartPtr<ZaDgMaterialLinkage> linkage = zadg_linkage::createThrough<ZaDgMaterialLinkage>();
  linkage->readData(record, size);
  return ZaDgAttributeLinkagePtr(linkage.get());
}

void ZaDgInfiniteLineLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_type);
  zadg_linkage::copyOut(out, data);
}

ZaDgAttributeLinkagePtr zadgReadInfiniteLineLinkage(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  ZaDgAttributeLinkageHeader header;
  header.setLinkageHeaderValue(in.rdUInt32());
  ZaSmartPtr<ZaDgInfiniteLineLinkage> linkage = zadg_linkage::createThrough<ZaDgInfiniteLineLinkage>();
  linkage->setLinkageHeader(header);
  // The number is cast without a range check, so an unknown type is kept as it was stored.
  linkage->setInfiniteLineType(ZaDg::ZaDgInfiniteLineType(in.rdUInt32()));
  return ZaDgAttributeLinkagePtr(linkage.get());
}
