// The display attribute linkages: their payloads, the reader of primary id
// 0x41, the gradient fill and its key correction, and the fill colour an
// element's linkages give.
#include "dgn/linkage/ZaDgDisplayAttributeLinkages.h"
#include "ZaDgLinkageHelpers.h"

#include <cmath>
#include <cstring>

#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/rx/ZaError.h"

// Turns linkage records into typed fill, gradient, material, transparency and display style
// objects, and turns those objects back into payload bytes. readDisplayAttributeLinkage picks the
// class from the type word after the header; some objects then parse the whole record themselves,
// others are filled through setters. The getData methods write what follows the 4-byte header,
// beginning with that same type word. Objects are made through class descriptors, so the init
// functions must run before a record is read. zadgDisplayAttributeFillColor uses the reader to
// find an element's solid fill colour.
ZA_DEFINE_MEMBERS_EX(ZaDgFillColorLinkage, ZaDgAttributeLinkage, L"ZaDgFillColorLinkage",
                     ::zaRxNewObject<ZaDgFillColorLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgGradientFillLinkage, ZaDgAttributeLinkage, L"ZaDgGradientFillLinkage",
                     ::zaRxNewObject<ZaDgGradientFillLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgInternalMaterialLinkage, ZaDgAttributeLinkage, L"ZaDgInternalMaterialLinkage",
                     ::zaRxNewObject<ZaDgInternalMaterialLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgTransparencyLinkage, ZaDgAttributeLinkage, L"ZaDgTransparencyLinkage",
                     ::zaRxNewObject<ZaDgTransparencyLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgDisplayStyleLinkage, ZaDgAttributeLinkage, L"ZaDgDisplayStyleLinkage",
                     ::zaRxNewObject<ZaDgDisplayStyleLinkageImpl>)

namespace {
constexpr std::uint16_t kFillType = 8;
constexpr std::uint16_t kTransparencyType = 9;
constexpr std::uint16_t kMaterialFirstType = 12;
constexpr std::uint16_t kMaterialLastType = 14;
constexpr std::uint16_t kDisplayStyleType = 16;
// Header word, type word, a second word and 8 bytes of value: 4 + 2 + 2 + 8.
constexpr std::uint32_t kShortRecord = 16;
// Slack for key positions: 1e-11 counts as 0 and gets no extra key in front, while 0.001 does.
constexpr double kKeyTolerance = 1e-10;

// A stored double whose exponent bits are all 0 or all 1 reads as 0.
double screened(ZaDgRecordReader& in) {
  const std::uint64_t bits = in.rdUInt64();
  // Bits 52 to 62 are the exponent: 0 means zero or a subnormal, 0x7FF an infinity or a NaN. 1.0
  // has 0x3FF and passes unchanged.
  const std::uint64_t exponent = (bits >> 52) & 0x7FF;
  if (exponent == 0 || exponent == 0x7FF) return 0.0;
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

// Goes through the class descriptor, so the object is of the registered implementation class.
// Without a descriptor it throws eNotInitializedYet.
template <class T>
ZaSmartPtr<T> created() {
  if (!T::desc()) throw ZaError(eNotInitializedYet);
  return T::cast(T::desc()->create().get());
}


// Expects the reader to stand just behind the type word. The next word decides: 1 is a gradient,
// any other value a solid fill.
ZaDgAttributeLinkagePtr readFillOrGradient(const std::uint8_t* record, std::uint32_t size, ZaDgRecordReader& in,
                                           const ZaDgAttributeLinkageHeader& header) {
  if (in.rdUInt16() == 1) {
    try {
      ZaSmartPtr<ZaDgGradientFillLinkage> gradient = created<ZaDgGradientFillLinkage>();
      // The gradient parses the record again from its first byte, so how far the shared reader has
      // moved does not matter here.
      if (!gradient->readData(record, size)) return ZaDgAttributeLinkagePtr();
      gradient->setLinkageHeader(header);
      return ZaDgAttributeLinkagePtr(gradient.get());
    } catch (const ZaError&) {
      // An unregistered gradient class ends as a null linkage, whereas the solid fill below lets
      // the same error out.
      return ZaDgAttributeLinkagePtr();
    }
  }
  ZaSmartPtr<ZaDgFillColorLinkage> fill = created<ZaDgFillColorLinkage>();
  // The colour itself ends at byte 12; the limit of 16 also covers the trailing word that getData
  // writes.
  if (size < kShortRecord) return ZaDgAttributeLinkagePtr();
  fill->setColorIndex(in.rdUInt32());
  fill->setLinkageHeader(header);
  return ZaDgAttributeLinkagePtr(fill.get());
}
}  // namespace

// ----- Gradient fill -----
void ZaDgGradientFill::setWhiteIntensity(double tint) { m_whiteIntensity = tint < 0.0 ? 0.0 : tint > 1.0 ? 1.0 : tint; }

// A number outside kLinear to kHemispherical reads as kLinear, and getData, which asks this
// method, then writes kLinear as well.
ZaDgGradientFill::ZaDgGradientType ZaDgGradientFill::getGradientType() const {
  return m_type >= kLinear && m_type <= kHemispherical ? ZaDgGradientType(m_type) : kLinear;
}

ZaDgGradientKey ZaDgGradientFill::getKey(std::uint16_t index) const {
  if (index >= m_keys.size()) throw ZaError(eInvalidIndex);
  return m_keys[index];
}

void ZaDgGradientFill::setKeyColor(std::uint16_t index, std::uint32_t color) {
  if (index >= m_keys.size()) throw ZaError(eInvalidIndex);
  m_keys[index].color = color;
}

// Later keys move down by one, so a loop that deletes several by index has to run from the back.
void ZaDgGradientFill::deleteKey(std::uint16_t index) {
  if (index >= m_keys.size()) throw ZaError(eInvalidIndex);
  m_keys.erase(m_keys.begin() + index);
}

// All or nothing: the keys are checked before the assignment, so a refused list leaves the old one
// in place. The order of positions is not checked.
bool ZaDgGradientFill::setKeys(const std::vector<ZaDgGradientKey>& keys) {
  if (keys.size() < 2) return false;
  // The test is a negated "inside the range", so that a NaN position is refused too.
  for (const ZaDgGradientKey& k : keys)
    if (!(k.position >= -kKeyTolerance && k.position <= 1.0 + kKeyTolerance)) return false;
  m_keys = keys;
  return true;
}

// ----- Payloads -----
void ZaDgDisplayStyleLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt16(kDisplayStyleType);
  out.wrUInt16(m_word16);
  out.wrUInt32(m_entryId);
  out.wrUInt32(m_word32);
  zadg_linkage::copyOut(out, data);
}

// Unlike the gradient's readData, this one lets a ZaError of the record reader out to the caller.
bool ZaDgDisplayStyleLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  m_header.setLinkageHeaderValue(in.rdUInt32());
  in.rdUInt16();
  m_word16 = in.rdUInt16();
  m_entryId = in.rdUInt32();
  m_word32 = in.rdUInt32();
  return true;
}

void ZaDgFillColorLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt16(kFillType);
  out.wrUInt16(0);
  out.wrUInt32(m_colorIndex);
  // Fills the payload to 12 bytes, 16 with the header, which is the least readFillOrGradient
  // accepts for a solid fill.
  out.wrUInt32(0);
  zadg_linkage::copyOut(out, data);
}

void ZaDgTransparencyLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt16(kTransparencyType);
  out.wrUInt16(1);
  out.wrDouble(m_transparency);
  zadg_linkage::copyOut(out, data);
}

// Codes 12, 13 and 14 stand for types 0, 1 and 2; any other code also gives 2.
ZaDg::ZaDgMaterialType ZaDgInternalMaterialLinkageImpl::getMaterialType() const {
  return m_typeCode == 12 ? 0 : m_typeCode == 13 ? 1 : 2;
}

void ZaDgInternalMaterialLinkageImpl::setMaterialType(ZaDg::ZaDgMaterialType type) {
  m_typeCode = type == 0 ? 12 : type == 1 ? 13 : 14;
}

void ZaDgInternalMaterialLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt16(m_typeCode);
  out.wrUInt16(1);
  out.wrUInt64(m_materialId);
  zadg_linkage::copyOut(out, data);
}

// Key colours are stored red, blue, green.
void ZaDgGradientFillLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt16(kFillType);
  out.wrUInt16(1);
  out.wrDouble(m_fill.getAngle());
  out.wrDouble(m_fill.getWhiteIntensity());
  out.wrDouble(m_fill.getShift());
  out.wrUInt16(m_fill.getKeyCount());
  out.wrUInt16(std::uint16_t(m_fill.getGradientType()));
  // Bit 0 is the invert flag and bit 1 the outline flag, as readData tests them.
  out.wrUInt32((m_fill.getInvertFlag() ? 1u : 0u) | (m_fill.getOutlineFlag() ? 2u : 0u));
  for (std::uint16_t k = 0; k < m_fill.getKeyCount(); ++k) {
    const ZaDgGradientKey key = m_fill.getKey(k);
    out.wrDouble(key.position);
    // A colour 0x332211 is written as the bytes 11 33 22 00, and readData swaps the middle two
    // back.
    const std::uint8_t rbg[4] = {std::uint8_t(key.color), std::uint8_t(key.color >> 16), std::uint8_t(key.color >> 8), 0};
    out.wrBytes(rbg, 4);
    // Brings each key to 16 bytes (8 + 4 + 4), the size by which readData checks the key count.
    out.wrUInt32(0);
  }
  zadg_linkage::copyOut(out, data);
}

// On false the object may be half filled, since angle, tint and flags are set before the keys are
// checked; readFillOrGradient drops it then.
bool ZaDgGradientFillLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  try {
    ZaDgRecordReader in(record, size);
    m_header.setLinkageHeaderValue(in.rdUInt32());
    in.rdUInt16();
    in.rdUInt16();
    m_fill.setAngle(screened(in));
    m_fill.setWhiteIntensity(screened(in));
    m_fill.setShift(screened(in));
    const std::uint16_t count = in.rdUInt16();
    m_fill.setGradientType(in.rdInt16());
    const std::uint32_t flags = in.rdUInt32();
    m_fill.setInvertFlag(flags & 1u);
    m_fill.setOutlineFlag(flags & 2u);
    // Checked before the loop so that a wrong count fails at once: 3 keys need 48 remaining bytes.
    if (std::uint32_t(count) * 16u > in.remaining()) return false;
    std::vector<ZaDgGradientKey> keys;
    for (std::uint16_t k = 0; k < count; ++k) {
      ZaDgGradientKey key;
      key.position = screened(in);
      std::uint8_t c[4];
      in.rdBytes(c, 4);
      key.color = std::uint32_t(c[0]) | std::uint32_t(c[2]) << 8 | std::uint32_t(c[1]) << 16;
      in.rdUInt32();
      keys.push_back(key);
    }
    // Has to come before setKeys, which refuses fewer than two keys, and after setWhiteIntensity,
    // whose value it may use.
    correctKeyData(keys);
    m_fill.setKeys(keys);
    return true;
  } catch (const ZaError&) {
    return false;
  }
}

// Makes the list reach from 0 to 1. An empty list becomes black to white, and a missing end
// repeats the colour of its nearest key: a single key at 0.5 turns into keys at 0, 0.5 and 1 of
// one colour.
void ZaDgGradientFillLinkageImpl::correctKeyData(std::vector<ZaDgGradientKey>& keys) const {
  if (keys.empty()) {
    keys = {{0.0, 0x000000}, {1.0, 0xFFFFFF}};
    return;
  }
  if (std::fabs(keys.front().position) > kKeyTolerance) keys.insert(keys.begin(), {0.0, keys.front().color});
  if (std::fabs(keys.back().position - 1.0) > kKeyTolerance) {
    std::uint32_t color = keys.back().color;
    // Still one key here means it sits at 0, so the far end becomes a grey from the white
    // intensity: 0.5 gives 127 and thus 0x7F7F7F.
    if (keys.size() == 1) {
      const std::uint32_t g = std::uint32_t(std::int64_t(m_fill.getWhiteIntensity() * 255.0)) & 0xFFu;
      color = g | g << 8 | g << 16;
    }
    keys.push_back({1.0, color});
  }
}

// ----- Reader -----
ZaDgAttributeLinkagePtr readDisplayAttributeLinkage(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  ZaDgAttributeLinkageHeader header;
  header.setLinkageHeaderValue(in.rdUInt32());
  const std::uint16_t type = in.rdUInt16();
  // Tested ahead of the size check below. The style reads its own header, so none is set on it
  // here.
  if (type == kDisplayStyleType) {
    ZaSmartPtr<ZaDgDisplayStyleLinkage> style = created<ZaDgDisplayStyleLinkage>();
    style->readData(record, size);
    return ZaDgAttributeLinkagePtr(style.get());
  }
  if (type == kFillType) return readFillOrGradient(record, size, in, header);
  if (size < kShortRecord) return ZaDgAttributeLinkagePtr();
  if (type >= kMaterialFirstType && type <= kMaterialLastType) {
    ZaSmartPtr<ZaDgInternalMaterialLinkage> material = created<ZaDgInternalMaterialLinkage>();
    in.rdUInt16();
    material->setMaterialTableRecordId(in.rdUInt64());
    // Turns the stored code into a type number, 13 into 1, which setMaterialType maps back to 13.
    material->setMaterialType(type - kMaterialFirstType);
    material->setLinkageHeader(header);
    return ZaDgAttributeLinkagePtr(material.get());
  }
  if (type == kTransparencyType) {
    ZaSmartPtr<ZaDgTransparencyLinkage> transparency = created<ZaDgTransparencyLinkage>();
    in.rdUInt16();
    transparency->setTransparency(screened(in));
    transparency->setLinkageHeader(header);
    return ZaDgAttributeLinkagePtr(transparency.get());
  }
  // An unknown type word is no error; the caller gets a null linkage.
  return ZaDgAttributeLinkagePtr();
}

// A damaged record is passed over: drawing must not fail on it.
bool zadgDisplayAttributeFillColor(const ZaDgLinkageData& linkages, std::uint32_t& colorIndex) {
  // An element can hold several records under this id. They are tried in turn, and the first
  // gradient or solid fill decides.
  auto range = linkages.items().equal_range(ZaDgDisplayStyleLinkage::kPrimaryId);
  for (auto it = range.first; it != range.second; ++it) {
    const ZaBinaryData& record = it->second.data;
    ZaDgAttributeLinkagePtr linkage;
    try {
      linkage = readDisplayAttributeLinkage(record.getPtr(), record.length());
    } catch (const ZaError& e) {
      // Only a record that ends too early is skipped. Other errors, such as an unregistered class,
      // go on to the caller.
      if (e.code() != eEndOfFile) throw;
      continue;
    }
    // A gradient has no single colour, so it ends the search even if a solid fill follows.
    if (!ZaDgGradientFillLinkage::cast(linkage.get()).isNull()) return false;
    ZaSmartPtr<ZaDgFillColorLinkage> fill = ZaDgFillColorLinkage::cast(linkage.get());
    if (fill.isNull()) continue;
    colorIndex = fill->getColorIndex();
    return true;
  }
  return false;
}

void zadgInitDisplayAttributeLinkageClasses() {
  ZaDgFillColorLinkage::rxInit();
  ZaDgGradientFillLinkage::rxInit();
  ZaDgInternalMaterialLinkage::rxInit();
  ZaDgTransparencyLinkage::rxInit();
}

// Once the handler is set, records of this id reach the reader, which also needs the classes
// registered by zadgInitDisplayAttributeLinkageClasses.
void zadgInitDisplayStyleLinkageClass() {
  ZaDgDisplayStyleLinkage::rxInit();
  zadgSetLinkageHandler(ZaDgDisplayStyleLinkage::kPrimaryId, &readDisplayAttributeLinkage);
}

void zadgUninitDisplayAttributeLinkageClasses() {
  // The handler goes first, so that no record is sent to the reader while its classes are being
  // removed.
  zadgSetLinkageHandler(ZaDgDisplayStyleLinkage::kPrimaryId, nullptr);
  ZaDgDisplayStyleLinkage::rxUninit();
  ZaDgTransparencyLinkage::rxUninit();
  ZaDgInternalMaterialLinkage::rxUninit();
  ZaDgGradientFillLinkage::rxUninit();
  ZaDgFillColorLinkage::rxUninit();
}
