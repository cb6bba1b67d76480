// The sheet model, sheet annotation scale and sheet model extension
// linkages and their readers.
#include "dgn/linkage/ZaDgSheetLinkages.h"
#include "ZaDgLinkageHelpers.h"

#include <cmath>

#include "dgn/elements/ZaDgRecordStream.h"

// Reads and writes three attribute linkages that describe a sheet, and registers for each
// interface the Impl that gets created for it. A reader function hands the raw record to
// readSheet, which creates the object and fills it through readData. getData goes the other way:
// it writes the members in the order readData takes them, starting after the header word. The
// sheet model reader works in stages and stops early on a short record, while the other two read a
// fixed set of five values.
ZA_DEFINE_MEMBERS_EX(ZaDgSheetModelLinkage, ZaDgAttributeLinkage, L"ZaDgSheetModelLinkage",
                     ::zaRxNewObject<ZaDgSheetModelLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgSheetAnnotationScaleLinkage, ZaDgAttributeLinkage, L"ZaDgSheetAnnotationScaleLinkage",
                     ::zaRxNewObject<ZaDgSheetAnnotationScaleLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgSheetModelExtensionLinkage, ZaDgAttributeLinkage, L"ZaDgSheetModelExtensionLinkage",
                     ::zaRxNewObject<ZaDgSheetModelExtensionLinkageImpl>)

namespace {
// Record lengths at which the sheet model record's stages end.
constexpr std::uint32_t kSheetSizeEnd = 60, kSheetUnitsEnd = 92, kSheetRecord = 316;
// Each label unit takes 16 bits, so the label fills eight bytes of the record.
constexpr int kLabelUnits = 4;

// The tolerance is absolute, so values within 1e-10 of a default count as that default.
bool awayFrom(double v, double from) { return std::fabs(v - from) > 1e-10; }

// Creates the linkage through its interface and lets its own readData parse the record. Nothing is
// caught here, so an error thrown while reading reaches the caller and no linkage is returned.
template <class Interface>
ZaDgAttributeLinkagePtr readSheet(const std::uint8_t* record, std::uint32_t size) {
  ZaSmartPtr<Interface> linkage = zadg_linkage::createThrough<Interface>();
  linkage->readData(record, size);
  return ZaDgAttributeLinkagePtr(linkage.get());
}
}  // namespace

// ----- Sheet model -----
ZaDgSheetModelLinkageImpl::ZaDgSheetModelLinkageImpl() : m_label(L"in") {}

// Older records stop after the size or after the units; what they leave
// out keeps its value.
void ZaDgSheetModelLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  m_header.setLinkageHeaderValue(in.rdUInt32());
  // The header word, two words, five doubles and two more words add up to these 60 bytes. The
  // header value is already set when a shorter record stops here.
  if (size < kSheetSizeEnd) return;
  m_flags = in.rdUInt32();
  m_reserved1 = in.rdUInt32();
  m_offset[0] = in.rdDouble();
  m_offset[1] = in.rdDouble();
  m_rotation = in.rdDouble();
  m_width = in.rdDouble();
  m_height = in.rdDouble();
  m_reserved2 = in.rdUInt32();
  m_reserved3 = in.rdUInt32();
  // The units stage adds two words, two doubles and the label, 32 bytes in all, which takes 60 to
  // 92. A record that stops here keeps the label it had, "in" on a new object.
  if (size < kSheetUnitsEnd) return;
  m_unitsWord = in.rdUInt32();
  m_reserved4 = in.rdUInt32();
  m_numerator = in.rdDouble();
  m_denominator = in.rdDouble();
  wchar_t codes[kLabelUnits];
  for (wchar_t& c : codes) c = wchar_t(in.rdInt16());
  // The old label is dropped before the new one is built. If the first unit is zero the label
  // stays empty; otherwise zero units are skipped rather than ending the text, so m, 0, 0, 0 gives
  // "m".
  m_label = ZaString();
  if (codes[0])
    for (wchar_t c : codes)
      if (c) m_label += c;
  if (size < kSheetRecord) return;
  in.rdBytes(m_block, kReservedBlock);
  for (double& margin : m_margins) margin = in.rdDouble();
  m_sizeScale = in.rdDouble();
}

// All stages are written, even when the linkage was read from a short record. The order must stay
// in step with readData, since nothing in the data marks the fields.
void ZaDgSheetModelLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_flags);
  out.wrUInt32(m_reserved1);
  for (double v : {m_offset[0], m_offset[1], m_rotation, m_width, m_height}) out.wrDouble(v);
  out.wrUInt32(m_reserved2);
  out.wrUInt32(m_reserved3);
  out.wrUInt32(m_unitsWord);
  out.wrUInt32(m_reserved4);
  out.wrDouble(m_numerator);
  out.wrDouble(m_denominator);
  // Three characters at most, then a zero unit.
  for (int i = 0; i < kLabelUnits - 1; ++i) out.wrUInt16(i < m_label.getLength() ? std::uint16_t(m_label.getAt(i)) : 0);
  // This fourth unit completes the eight label bytes; without it the block and the margins would
  // shift by two bytes.
  out.wrUInt16(0);
  out.wrBytes(m_block, kReservedBlock);
  for (double margin : m_margins) out.wrDouble(margin);
  out.wrDouble(m_sizeScale);
  zadg_linkage::copyOut(out, data);
}

// Tells whether anything differs from the default sheet. The units, the label and the reserved
// fields do not count.
bool ZaDgSheetModelLinkageImpl::hasData() const {
  if (m_flags) return true;
  for (double v : {m_offset[0], m_offset[1], m_rotation, m_margins[0], m_margins[1], m_margins[2], m_margins[3]})
    if (awayFrom(v, 0.0)) return true;
  // Both 0 and 2970 pass as an unset width, and the height below is treated the same way with 0
  // and 2100.
  if (awayFrom(m_width, 0.0) && awayFrom(m_width, 2970.0)) return true;
  if (awayFrom(m_height, 0.0) && awayFrom(m_height, 2100.0)) return true;
  return awayFrom(m_sizeScale, 1.0);
}

ZaDgModel::UnitDescription ZaDgSheetModelLinkageImpl::getSheetUnits() const {
  ZaDgModel::UnitDescription units;
  // The low three bits hold the base and the next three the system. A word of 17 is 1 + (2 << 3),
  // so it gives meter and metric; unknown systems come out as custom.
  units.m_base = (m_unitsWord & 7) == 1 ? ZaDgModel::kMeter : ZaDgModel::kNone;
  const std::uint32_t system = (m_unitsWord >> 3) & 7;
  units.m_system = system == 1 ? ZaDgModel::kEnglish : system == 2 ? ZaDgModel::kMetric : ZaDgModel::kCustom;
  units.m_numerator = m_numerator;
  units.m_denominator = m_denominator;
  units.m_name = m_label;
  return units;
}

void ZaDgSheetModelLinkageImpl::setSheetUnits(const ZaDgModel::UnitDescription& units) {
  const std::uint32_t system = units.m_system == ZaDgModel::kEnglish ? 1 : units.m_system == ZaDgModel::kMetric ? 2 : 0;
  // The word is rebuilt from base and system alone, so higher bits read from a record are not
  // kept. An English meter unit gives 1 + (1 << 3) = 9.
  m_unitsWord = (units.m_base == ZaDgModel::kMeter ? 1u : 0u) | system << 3;
  m_numerator = units.m_numerator;
  m_denominator = units.m_denominator;
  m_label = units.m_name;
}

// ----- Annotation scale and extension -----
void ZaDgSheetAnnotationScaleLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  const std::uint32_t word = in.rdUInt32();
  // Values go to locals first and reach the members only after the last read has returned, so a
  // read that throws midway leaves the linkage unchanged.
  double values[5];
  for (double& v : values) v = in.rdDouble();
  m_header.setLinkageHeaderValue(word);
  for (int i = 0; i < 5; ++i) m_values[i] = values[i];
}

void ZaDgSheetAnnotationScaleLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  for (double v : m_values) out.wrDouble(v);
  zadg_linkage::copyOut(out, data);
}

// Only the fourth value decides; the other four may hold anything without counting as data.
bool ZaDgSheetAnnotationScaleLinkageImpl::hasData() const { return awayFrom(m_values[3], 1.0); }

void ZaDgSheetModelExtensionLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  const std::uint32_t word = in.rdUInt32();
  // As with the annotation scale, the words are collected before the header or a member changes.
  std::uint32_t words[5];
  for (std::uint32_t& w : words) w = in.rdUInt32();
  m_header.setLinkageHeaderValue(word);
  for (int i = 0; i < 5; ++i) m_words[i] = words[i];
}

void ZaDgSheetModelExtensionLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  for (std::uint32_t w : m_words) out.wrUInt32(w);
  zadg_linkage::copyOut(out, data);
}

ZaDgAttributeLinkagePtr readSheetModelLinkage(const std::uint8_t* record, std::uint32_t size) {
  return readSheet<ZaDgSheetModelLinkage>(record, size);
}

ZaDgAttributeLinkagePtr readSheetAnnotationScaleLinkage(const std::uint8_t* record, std::uint32_t size) {
  return readSheet<ZaDgSheetAnnotationScaleLinkage>(record, size);
}

ZaDgAttributeLinkagePtr readSheetModelExtensionLinkage(const std::uint8_t* record, std::uint32_t size) {
  return readSheet<ZaDgSheetModelExtensionLinkage>(record, size);
}
