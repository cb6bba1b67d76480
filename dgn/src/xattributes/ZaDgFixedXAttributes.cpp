// The annotation cell, ACS, template header, template id, extended element
// type and KML placemark XAttributes.
#include "dgn/xattributes/ZaDgFixedXAttributes.h"

#include <cstring>

#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/rx/ZaError.h"

// Reads and writes the XAttributes stored as plain, uncompressed records, and ties their classes
// to handler ids. Each writeData() lays the fields out in the order its readData() takes them, so
// the two must be changed together. Words without a meaning here are either kept and written back
// or passed over and written as 0. The two clip volume attributes share one region block, which
// the reference variant follows with ids and presentation data. Setting the handlers asks each
// class for its descriptor, so the classes must be initialised before.
ZA_DEFINE_MEMBERS_EX(ZaDgAnnotationCellXAttribute, ZaDgXAttribute, L"ZaDgAnnotationCellXAttribute",
                     ::zaRxNewObject<ZaDgAnnotationCellXAttributeImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgAcsXAttribute, ZaDgXAttribute, L"ZaDgAcsXAttribute", ::zaRxNewObject<ZaDgAcsXAttributeImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgTemplateHeaderXAttribute, ZaDgXAttribute, L"ZaDgTemplateHeaderXAttribute",
                     ::zaRxNewObject<ZaDgTemplateHeaderXAttributeImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgTemplateIdXAttribute, ZaDgXAttribute, L"ZaDgTemplateIdXAttribute",
                     ::zaRxNewObject<ZaDgTemplateIdXAttributeImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgExtendedElementTypeXAttribute, ZaDgXAttribute, L"ZaDgExtendedElementTypeXAttribute",
                     ::zaRxNewObject<ZaDgExtendedElementTypeXAttributeImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgClipVolumeSettingsXAttribute, ZaDgXAttribute, L"ZaDgClipVolumeSettingsXAttribute",
                     ::zaRxNewObject<ZaDgClipVolumeSettingsXAttributeImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgXRefClipVolumeSettingsXAttribute, ZaDgXAttribute, L"ZaDgXRefClipVolumeSettingsXAttribute",
                     ::zaRxNewObject<ZaDgXRefClipVolumeSettingsXAttributeImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgKMLPlacemarkXAttribute, ZaDgXAttribute, L"ZaDgKMLPlacemarkXAttribute",
                     ::zaRxNewObject<ZaDgKMLPlacemarkXAttributeImpl>)

namespace {
// Stands where a standard record has its reserved word, written as 0, so the first word alone
// tells the two layouts apart.
constexpr std::uint32_t kAcsMilitaryGridMarker = 0x03271957u;
constexpr std::uint32_t kWgs84GridFlag = 0x100;

ZaDgRecordReader readerOf(const ZaBinaryData& payload) { return ZaDgRecordReader(payload.getPtr(), payload.length()); }

bool isMilitaryGrid(ZaDgModel::AcsType type) {
  return type == ZaDgModel::kMilitaryGrid || type == ZaDgModel::kMilitaryGridWGS84;
}
}  // namespace

// ----- Annotation cell -----
void ZaDgAnnotationCellXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject*) {
  ZaDgRecordReader in = readerOf(payload);
  m_scale = in.rdDouble();
}

void ZaDgAnnotationCellXAttributeImpl::writeData(ZaBinaryData& payload) const {
  ZaDgRecordWriter out;
  out.wrDouble(m_scale);
  payload = out.data();
}

// ----- Auxiliary coordinate system -----
ZaDgAcsXAttributeImpl::ZaDgAcsXAttributeImpl() {
  // Gives a geographic system that was never read a block of full size to write, since writeData()
  // stores the extra data for that type even when none was read.
  m_extraData.resize(kExtraDataSize);
  std::memset(m_extraData.asArrayPtr(), 0, kExtraDataSize);
  m_extraData.asArrayPtr()[16] = 0x0A;
  m_extraData.asArrayPtr()[38] = 0xF0;
  m_extraData.asArrayPtr()[39] = 0x3F;
}

// A military grid record is the marker, its grid flags and then the whole
// standard record, reserved word included, as it is written.
void ZaDgAcsXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject*) {
  ZaDgRecordReader in = readerOf(payload);
  const std::uint32_t first = in.rdUInt32();
  // A payload that holds only the first word leaves the fields as they are.
  if (!in.remaining()) return;
  if (first == kAcsMilitaryGridMarker) {
    // This type lasts only if the payload ends after the flags; otherwise the type inside the
    // standard record replaces it below.
    m_type = (in.rdUInt32() & kWgs84GridFlag) ? ZaDgModel::kMilitaryGridWGS84 : ZaDgModel::kMilitaryGrid;
    if (!in.remaining()) return;
    // Passes over the reserved word of the embedded standard record. In a record without the
    // marker that word was already taken as the first one, so both layouts meet at the type.
    in.rdUInt32();
  }
  m_type = ZaDgModel::AcsType(in.rdUInt32());
  // Only a positive value counts as true; 0 and negative values read as false.
  m_viewIndependent = in.rdInt32() > 0;
  m_origin.x = in.rdDouble();
  m_origin.y = in.rdDouble();
  m_origin.z = in.rdDouble();
  m_scale = in.rdDouble();
  m_rotation.setToIdentity();
  for (unsigned row = 0; row < 3; ++row)
    for (unsigned column = 0; column < 3; ++column) m_rotation[row][column] = in.rdDouble();
  m_elementId = in.rdUInt64();
  m_hasExtraData = false;
  // The extra data is optional and taken whole or not at all; a shorter rest is ignored and
  // m_hasExtraData stays false.
  if (in.remaining() < kExtraDataSize) return;
  m_extraData.resize(kExtraDataSize);
  in.rdBytes(m_extraData.asArrayPtr(), kExtraDataSize);
  m_hasExtraData = true;
  // Extra data marks a geographic system, which is stored as type 0 or 1;
  // another stored type keeps its own kind along with the extra data.
  if (m_type == ZaDgModel::kGeographic || m_type == ZaDgModel::kRectangular) m_type = ZaDgModel::kGeographic;
}

void ZaDgAcsXAttributeImpl::writeData(ZaBinaryData& payload) const {
  ZaDgRecordWriter out;
  if (isMilitaryGrid(m_type)) {
    out.wrUInt32(kAcsMilitaryGridMarker);
    // The grid flags tell the WGS84 variant from the plain one; the full standard record still
    // follows, its own type included.
    out.wrUInt32(m_type == ZaDgModel::kMilitaryGridWGS84 ? kWgs84GridFlag : 0);
  }
  out.wrUInt32(0);
  // A geographic system goes out as type 1 and is recognised on reading by the extra data behind
  // it, so the two must stay together.
  out.wrUInt32(m_type == ZaDgModel::kGeographic ? 1u : std::uint32_t(m_type));
  out.wrUInt32(m_viewIndependent ? 1 : 0);
  for (double v : {m_origin.x, m_origin.y, m_origin.z, m_scale}) out.wrDouble(v);
  for (unsigned row = 0; row < 3; ++row)
    for (unsigned column = 0; column < 3; ++column) out.wrDouble(m_rotation[row][column]);
  out.wrUInt64(m_elementId);
  // Other types write the block only if they were read with one, which keeps their records at the
  // length they had.
  if ((m_hasExtraData || m_type == ZaDgModel::kGeographic) && m_extraData.length())
    out.wrBytes(m_extraData.getPtr(), m_extraData.length());
  payload = out.data();
}

// ----- Template header and id -----
void ZaDgTemplateHeaderXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject*) {
  ZaDgRecordReader in = readerOf(payload);
  m_words[0] = in.rdUInt32();
  m_words[1] = in.rdUInt32();
  m_order = in.rdUInt32();
  m_type = ZaDgTemplateHeaderType(in.rdUInt32());
  const std::uint32_t length = in.rdUInt32();
  // The length counts 16-bit characters. Halving what remains, instead of doubling the length,
  // avoids overflow: 0x80000001 doubled would wrap to 2 and pass.
  if (length > in.remaining() / 2) throw ZaError(eEndOfFile);
  m_name = ZaString();
  // Each 16-bit unit becomes one wchar_t; surrogate pairs are not joined.
  for (std::uint32_t i = 0; i < length; ++i) m_name += wchar_t(in.rdUInt16());
  m_marker = in.rdUInt8();
  // The parent id is optional on reading, and a record that ends after the marker byte gives 0.
  // The writer stores it every time, so such a record grows by four bytes.
  m_parentId = in.remaining() >= 4 ? in.rdUInt32() : 0;
}

void ZaDgTemplateHeaderXAttributeImpl::writeData(ZaBinaryData& payload) const {
  ZaDgRecordWriter out;
  // The name length is written in characters, not bytes, to match the check in readData().
  for (std::uint32_t v : {m_words[0], m_words[1], m_order, std::uint32_t(m_type), std::uint32_t(m_name.getLength())})
    out.wrUInt32(v);
  for (int i = 0; i < m_name.getLength(); ++i) out.wrUInt16(std::uint16_t(m_name.getAt(i)));
  out.wrUInt8(m_marker);
  out.wrUInt32(m_parentId);
  payload = out.data();
}

void ZaDgTemplateIdXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject*) {
  ZaDgRecordReader in = readerOf(payload);
  // The prefix is not interpreted, only held so that writeData() can put the same bytes back in
  // front of the id.
  in.rdBytes(m_prefix, sizeof m_prefix);
  m_id = in.rdUInt32();
}

void ZaDgTemplateIdXAttributeImpl::writeData(ZaBinaryData& payload) const {
  ZaDgRecordWriter out;
  out.wrBytes(m_prefix, sizeof m_prefix);
  out.wrUInt32(m_id);
  payload = out.data();
}

// ----- Extended element type and KML placemark -----
void ZaDgExtendedElementTypeXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject*) {
  ZaDgRecordReader in = readerOf(payload);
  m_type = ZaDgExtendedElementType(in.rdUInt32());
  // All 32 flag bits are held as one word, so a read followed by a write does not lose any.
  m_flags = in.rdUInt32();
}

void ZaDgExtendedElementTypeXAttributeImpl::writeData(ZaBinaryData& payload) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_type);
  out.wrUInt32(m_flags);
  payload = out.data();
}

void ZaDgKMLPlacemarkXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject*) {
  ZaDgRecordReader in = readerOf(payload);
  m_leadingWord = in.rdUInt32();
  // Any value other than 0 means active, but it goes out as 1: a stored 5 comes back as 1. The
  // leading word is returned unchanged.
  m_active = in.rdUInt32() != 0;
}

void ZaDgKMLPlacemarkXAttributeImpl::writeData(ZaBinaryData& payload) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_leadingWord);
  out.wrUInt32(m_active ? 1 : 0);
  payload = out.data();
}

// ----- Clip volume regions -----
ZaDgClipRegions::ZaDgClipRegions() {
  m_regions[kCut].display = false;
  // Outside the clip volume nothing is displayed, snapped to or located by default; write() turns
  // this into a flag word of 0 + 2 + 4 = 6.
  m_regions[kOutside] = ZaDgClipRegion{false, false, false, 0xFFFFFFFFu};
}

void ZaDgClipRegions::read(ZaDgRecordReader& in) {
  // The leading word is not kept; write() puts 0 in its place.
  in.rdUInt32();
  // The records carry no region number, so a region is known only by its position and the array
  // order is part of the format.
  for (ZaDgClipRegion& region : m_regions) {
    const std::uint32_t flags = in.rdUInt32();
    region.displayStyle = in.rdUInt32();
    region.display = (flags & 1) != 0;
    // Snap and locate are stored inverted, unlike display: a flag word of 1 turns all three on and
    // 6 turns all three off. Higher bits are not kept.
    region.snap = (flags & 2) == 0;
    region.locate = (flags & 4) == 0;
  }
}

void ZaDgClipRegions::write(ZaDgRecordWriter& out) const {
  out.wrUInt32(0);
  for (const ZaDgClipRegion& region : m_regions) {
    out.wrUInt32((region.display ? 1u : 0u) | (region.snap ? 0u : 2u) | (region.locate ? 0u : 4u));
    out.wrUInt32(region.displayStyle);
  }
}

void ZaDgClipVolumeSettingsXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject*) {
  ZaDgRecordReader in = readerOf(payload);
  m_regions.read(in);
}

void ZaDgClipVolumeSettingsXAttributeImpl::writeData(ZaBinaryData& payload) const {
  ZaDgRecordWriter out;
  m_regions.write(out);
  payload = out.data();
}

void ZaDgXRefClipVolumeSettingsXAttributeImpl::readData(const ZaBinaryData& payload, ZaRxObject*) {
  ZaDgRecordReader in = readerOf(payload);
  // The region block must be read first, as it moves the shared reader to the fields that follow
  // it.
  m_regions.read(in);
  // Passed over and not kept; writeData() stores 0 here to hold the position of the two 64-bit
  // ids.
  in.rdUInt32();
  m_boundaryId = in.rdUInt64();
  m_maskId = in.rdUInt64();
  m_presentationStyle = in.rdUInt32();
  m_presentationFlags = in.rdUInt32();
}

void ZaDgXRefClipVolumeSettingsXAttributeImpl::writeData(ZaBinaryData& payload) const {
  ZaDgRecordWriter out;
  m_regions.write(out);
  out.wrUInt32(0);
  out.wrUInt64(m_boundaryId);
  out.wrUInt64(m_maskId);
  out.wrUInt32(m_presentationStyle);
  out.wrUInt32(m_presentationFlags);
  payload = out.data();
}

namespace {
struct FixedHandler {
  std::uint32_t handlerId;
  // A function and not a class pointer, so the table can exist before the classes are initialised.
  ZaRxClass* (*desc)();
};
// Must cover the same ids for setting and removing; both loops below run over this one table, so a
// new class needs a single entry.
const FixedHandler kFixedHandlers[] = {
    {ZaDgKMLPlacemarkXAttribute::kHandlerId, &ZaDgKMLPlacemarkXAttribute::desc},
    {ZaDgAcsXAttribute::kHandlerId, &ZaDgAcsXAttribute::desc},
    {ZaDgAnnotationCellXAttribute::kHandlerId, &ZaDgAnnotationCellXAttribute::desc},
    {ZaDgTemplateHeaderXAttribute::kHandlerId, &ZaDgTemplateHeaderXAttribute::desc},
    {ZaDgTemplateIdXAttribute::kHandlerId, &ZaDgTemplateIdXAttribute::desc},
    {ZaDgExtendedElementTypeXAttribute::kHandlerId, &ZaDgExtendedElementTypeXAttribute::desc},
    {ZaDgClipVolumeSettingsXAttribute::kHandlerId, &ZaDgClipVolumeSettingsXAttribute::desc},
    {ZaDgXRefClipVolumeSettingsXAttribute::kHandlerId, &ZaDgXRefClipVolumeSettingsXAttribute::desc},
};
}  // namespace

void zadgSetFixedXAttributeHandlers() {
  // desc() is called here, so this has to run after the rxInit() of each listed class. The two
  // clip volume classes get theirs in zadgInitDisplayStyleXAttributeClasses().
  for (const FixedHandler& h : kFixedHandlers) zadgSetXAttributeHandler(h.handlerId, h.desc());
}

void zadgRemoveFixedXAttributeHandlers() {
  // Only the ids are used, no descriptor is asked for; a null class takes the entry away.
  for (const FixedHandler& h : kFixedHandlers) zadgSetXAttributeHandler(h.handlerId, nullptr);
}
