// Reference-attachment level-mask groups (element type 107, subtype 7): a
// complex element whose children are the level masks of one reference
// attachment. The attachment is named by the last item of the group's
// 0x56F1 path linkage; an extended-element-type XAttribute (handler
// 0x56EC0000) tells the element kind.
//
// A stored group, after the 36-byte element header and its child count:
//
//   00 00 00 00            leading value (kept)
//
// with the linkage "0b 10 f1 56 00 00 00 00 03 00 00 00 01 00 00 00 ab 54
// 01 00 00 00 00 00" naming attachment 0x154AB, and the XAttribute payload
// "02 00 6b 00 ff ff ff ff" (type 0x006B0002, flags 0xFFFFFFFF).
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"

class ZaDgReferenceAttachmentLevelMaskGroupImpl : public CDGComplexGeneral {
 public:
  static constexpr std::uint16_t kPathLinkageId = 0x56F1;
  static constexpr std::uint32_t kExtendedTypeHandler = 0x56EC0000;
  static constexpr std::uint32_t kExtendedType = 0x006B0002;
  /// Leading value 1, no attachment, type 107, a non-model component.
  ZaDgReferenceAttachmentLevelMaskGroupImpl();

  /// Makes sure the extended-element-type XAttribute is there (once).
  virtual void dgnOutAttributes();
  virtual std::uint64_t getReferenceAttachmentId() const { return m_attachmentId; }
  virtual void setReferenceAttachmentId(std::uint64_t id) { m_attachmentId = id; }

  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  /// The attachment from the last item of the first path linkage.
  ZaResult dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) override;
  /// A one-item path linkage for a changed, non-zero attachment.
  void dgnOutLinkages(ZaDgRecordWriter& out) const override;
  void setLevelEntryId(std::uint32_t, bool) override {}

 private:
  std::int32_t m_leading = 1;
  std::uint64_t m_attachmentId = 0;
  /// Stored bytes between the fields and the linkages.
  ZaBinaryData m_surplus;
};

class ZaDgReferenceAttachmentLevelMaskGroup : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgReferenceAttachmentLevelMaskGroup);
  explicit ZaDgReferenceAttachmentLevelMaskGroup(ZaDgElementImpl* record) : ZaDgElement(record) {}

  virtual std::uint64_t getReferenceAttachmentId() const { return rec().getReferenceAttachmentId(); }
  virtual void setReferenceAttachmentId(std::uint64_t id);
  /// Adds a level mask as a child (write access needed).
  void add(ZaDgElement* mask);
  ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipErased = true) const {
    return m_pImpl->createIterator(atBeginning, skipErased);
  }

  ZaDgReferenceAttachmentLevelMaskGroupImpl& rec() const {
    return *static_cast<ZaDgReferenceAttachmentLevelMaskGroupImpl*>(m_pImpl);
  }
};
using ZaDgReferenceAttachmentLevelMaskGroupPtr = ZaSmartPtr<ZaDgReferenceAttachmentLevelMaskGroup>;

class ZaDgXAttributeSet;
/// Whether the first extended-element-type XAttribute of the set names a
/// level-mask group.
bool zadgIsLevelMaskGroupType(const ZaDgXAttributeSet* set);

/// The handles of a reference path linkage (0x56F1) as stored, from the
/// master file down: the count at byte 12, the 64-bit items from byte 16.
/// A count beyond the stored bytes keeps the items that are there; a
/// record shorter than 16 bytes gives none.
std::vector<std::uint64_t> zadgReferencePathItems(const ZaBinaryData& linkage);
