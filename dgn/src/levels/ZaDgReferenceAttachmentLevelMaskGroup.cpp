// Reference-attachment level-mask groups: the stored record, the
// attachment in the path linkage and the extended-element-type XAttribute.
#include "dgn/levels/ZaDgReferenceAttachmentLevelMaskGroup.h"

#include <algorithm>
#include <vector>

#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/linkage/ZaDgLinkageData.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/rx/ZaError.h"

// Reads, edits and writes a group element tied to one reference attachment. dgnInFields keeps the
// leading value and the remaining fixed bytes, and dgnInLinkages takes the attachment id from the
// last item of the path linkage. A new id stays in m_attachmentId until dgnOutLinkages compares it
// with the stored path and rewrites that path if they differ. dgnOutAttributes adds the XAttribute
// that zadgIsLevelMaskGroupType looks for, so both must agree on the handler id and the first
// word.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgReferenceAttachmentLevelMaskGroup, ZaDgElement, 107, 7,
                             (&zadgNewObjectWithImpl<ZaDgReferenceAttachmentLevelMaskGroup,
                                                     ZaDgReferenceAttachmentLevelMaskGroupImpl>))

namespace {
using Group = ZaDgReferenceAttachmentLevelMaskGroupImpl;

/// The last item of a stored path linkage: header word, two values, the
/// item count, then 64-bit items. 0 for an empty path; a count past the
/// linkage's bytes is cut to what they hold.
std::uint64_t lastPathItem(const ZaBinaryData& bytes) {
  const std::vector<std::uint64_t> items = zadgReferencePathItems(bytes);
  return items.empty() ? 0 : items.back();
}

/// A path linkage of one item.
std::vector<std::uint8_t> onePath(std::uint64_t id) {
  ZaDgAttributeLinkageHeader header(Group::kPathLinkageId, 0);
  // The 24 bytes are the whole record written below: four 4-byte words and one 8-byte id. The size
  // must change if a word or an item is added.
  header.setLinkageDataSize(24);
  ZaDgRecordWriter out;
  out.wrUInt32(header.getLinkageHeaderValue());
  out.wrUInt32(0);
  out.wrUInt32(1);
  out.wrUInt32(1);
  out.wrUInt64(id);
  const ZaBinaryData& data = out.data();
  return std::vector<std::uint8_t>(data.getPtr(), data.getPtr() + data.length());
}
}  // namespace

std::vector<std::uint64_t> zadgReferencePathItems(const ZaBinaryData& linkage) {
  std::vector<std::uint64_t> items;
  // The header and three words take 16 bytes, with the count at offset 12, where onePath writes
  // it. A shorter linkage gives an empty list, which lastPathItem turns into 0.
  if (linkage.length() < 16) return items;
  ZaDgRecordReader in(linkage.getPtr(), std::uint32_t(linkage.length()));
  in.seek(12);
  const std::uint32_t count = std::min(in.rdUInt32(), in.remaining() / 8);
  items.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) items.push_back(in.rdUInt64());
  return items;
}

ZaDgReferenceAttachmentLevelMaskGroupImpl::ZaDgReferenceAttachmentLevelMaskGroupImpl() {
  Dgn8::SElementHeader& head = m_header.header();
  head.type = 107;
  head.level = 0;
  head.flags = std::uint16_t((head.flags & ~Dgn8::kHdrDisplayHeader) | Dgn8::kHdrNonModel | Dgn8::kHdrComplexComponent);
}

ZaResult ZaDgReferenceAttachmentLevelMaskGroupImpl::dgnInFields(ZaDgRecordReader& in) {
  m_leading = in.rdInt32();
  // An attributeOffset of 20 ends the fixed part at byte 44, or sooner if the record is shorter.
  // Whatever lies between m_leading and that end is kept, so that dgnOutFields can write it back
  // unchanged.
  const std::uint32_t end = std::min(2u * std::uint32_t(m_header.header().attributeOffset) + 4, in.size());
  m_surplus.resize(end > in.tell() ? end - in.tell() : 0);
  if (m_surplus.length()) in.rdBytes(m_surplus.asArrayPtr(), m_surplus.length());
  return eOk;
}

void ZaDgReferenceAttachmentLevelMaskGroupImpl::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrInt32(m_leading);
  if (m_surplus.length()) out.wrBytes(m_surplus.getPtr(), m_surplus.length());
}

ZaResult ZaDgReferenceAttachmentLevelMaskGroupImpl::dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) {
  const ZaResult r = CDGComplexGeneral::dgnInLinkages(in, elementStart);
  // A record without a path linkage leaves m_attachmentId as it was.
  const auto path = linkages().items().find(kPathLinkageId);
  if (path != linkages().items().end()) m_attachmentId = lastPathItem(path->second.data);
  return r;
}

void ZaDgReferenceAttachmentLevelMaskGroupImpl::dgnOutLinkages(ZaDgRecordWriter& out) const {
  ZaDgLinkageData& all = const_cast<Group*>(this)->linkages();
  const auto path = all.items().find(kPathLinkageId);
  // A longer stored path survives while its last item is still the attachment: items 5 and 9 stay
  // for id 9, but id 7 replaces them with a path of the single item 7.
  const bool kept = path != all.items().end() && lastPathItem(path->second.data) == m_attachmentId;
  // Without an attachment the stored path stays as it is.
  if (!kept && m_attachmentId != 0) {
    all.items().erase(kPathLinkageId);
    const std::vector<std::uint8_t> record = onePath(m_attachmentId);
    all.addItem(record.data(), std::uint32_t(record.size()));
  }
  CDGComplexGeneral::dgnOutLinkages(out);
}

void ZaDgReferenceAttachmentLevelMaskGroupImpl::dgnOutAttributes() {
  // An existing block of this handler is left alone, so a second save does not add another.
  if (hasXAttributes(kExtendedTypeHandler)) return;
  ZaDgXAttributeSet* set = xAttributeSetForWrite();
  ZaDgRecordWriter payload;
  payload.wrUInt32(kExtendedType);
  payload.wrUInt32(0xFFFFFFFFu);
  set->addXAttributeData(
      ZaDgXAttributeData(kExtendedTypeHandler, set->getAvailableAttributeId(kExtendedTypeHandler), payload.data()));
}

void ZaDgReferenceAttachmentLevelMaskGroup::setReferenceAttachmentId(std::uint64_t id) {
  assertWriteEnabled();
  rec().setReferenceAttachmentId(id);
}

void ZaDgReferenceAttachmentLevelMaskGroup::add(ZaDgElement* mask) {
  assertWriteEnabled(false, true);
  m_pImpl->add(mask);
}

bool zadgIsLevelMaskGroupType(const ZaDgXAttributeSet* set) {
  if (!set) return false;
  for (const ZaDgXAttributeData& block : set->blocks()) {
    if (block.m_handlerId != Group::kExtendedTypeHandler) continue;
    // The first block of this handler decides the answer, and one too short for the type word
    // counts as no match.
    if (block.m_data.length() < 4) return false;
    ZaDgRecordReader in(block.m_data.getPtr(), std::uint32_t(block.m_data.length()));
    return in.rdUInt32() == Group::kExtendedType;
  }
  return false;
}
