// The element record's defaults, open state, identity, attached data and
// plot-style stack.
#include "dgn/elements/ZaDgElementImpl.h"

#include <cstring>

#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/rx/ZaError.h"

ZaDgElementImpl::~ZaDgElementImpl() = default;

ZaDgElementImpl* zadgImpl(const ZaDgElement* element) { return element ? element->impl() : nullptr; }

void ZaDgElementImpl::setRangeModifiedFlag(bool flag) {
  m_rangeModified = flag;
  if (!flag) return;
  ZaDbStub* owner = m_elementId.isValid() ? m_elementId.stub()->owner() : nullptr;
  ZaRxObject* object = owner ? owner->object() : nullptr;
  // Only a loaded owner takes the flag: a placeholder is a bare run-time object.
  if (!object || owner->hasFlag(ZaDbStub::kStubHoldsResolver) || !ZaDgElement::desc()) return;
  ZaSmartPtr<ZaDgElement> ownerElement = ZaDgElement::cast(object);
  if (!ownerElement.isNull() && ownerElement->impl() != this) ownerElement->impl()->setRangeModifiedFlag(true);
}

void ZaDgElementImpl::setModified(bool modified) {
  if (modified && !hasFlag(ZaDgElementFlags::kModified)) setRangeModifiedFlag(true);
  setFlag(ZaDgElementFlags::kModified, modified);
}

ZaSmartPtr<ZaDgElementIterator> ZaDgElementImpl::createIterator(bool, bool) const { return {}; }

void ZaDgElementImpl::setLastModifiedTime(double) { throw ZaError(eNotImplementedYet); }

void ZaDgElementImpl::setOpenMode(ZaDg::OpenMode mode) {
  using namespace ZaDgElementFlags;
  switch (mode) {
    case ZaDg::kForNotify:
      m_flags |= kNotifyEnabled | kWriteEnabled | kReadEnabled;
      break;
    case ZaDg::kForWrite:
      m_flags |= kWriteEnabled | kReadEnabled;
      break;
    case ZaDg::kForRead:
      m_flags |= kReadEnabled;
      break;
    default:
      m_flags &= kKeptOnClose;
      m_transaction[0] = m_transaction[1] = -1;
      m_marker = 0;
      break;
  }
}

ZaDg::OpenMode ZaDgElementImpl::getOpenMode() const {
  using namespace ZaDgElementFlags;
  if (hasFlag(kWriteEnabled)) return ZaDg::kForWrite;
  if (hasFlag(kReadEnabled)) return ZaDg::kForRead;
  if (hasFlag(kNotifyEnabled)) return ZaDg::kForNotify;
  return ZaDg::kNotOpen;
}

bool ZaDgElementImpl::isDBRO() const {
  return m_elementId.isValid() && m_elementId.database() && !m_elementId.getHandle().isNull();
}

void ZaDgElementImpl::setOwnerId(const ZaDgElementId& owner) {
  if (m_elementId.isNull()) throw ZaError(eNotInDatabase);
  m_elementId.stub()->setOwner(owner.stub());
  setOwnerIdEvent();
}

ZaDgElementId ZaDgElementImpl::ownerId() const {
  return isDBRO() ? ZaDgElementId(m_elementId.stub()->owner()) : ZaDgElementId();
}

void ZaDgElementImpl::addLinkage(std::uint16_t linkageId, const std::uint8_t* bytes, std::uint32_t size,
                                 bool update) {
  // A record without primary id is always 8 bytes: 6 data bytes over the id.
  if (linkageId == 0 && size != 6) throw ZaError(eInvalidInput);
  ZaDgAttributeLinkageHeader header;
  header.set(linkageId, size + (linkageId ? 4u : 2u));
  header.setModifiedFlag(true);
  std::uint32_t length = linkageId ? header.getLinkageDataSize() : size + 2u;
  std::uint32_t offset = linkageId ? 4u : 2u;
  if (size > length - offset) throw ZaError(eInvalidInput);
  ZaBinaryData record;
  record.resize(length, 0);
  zadgStore32(record.asArrayPtr(), header.getLinkageHeaderValue());
  if (size) std::memcpy(record.asArrayPtr() + offset, bytes, size);
  m_linkages.addItem(record.getPtr(), length);
  setFlag(ZaDgElementFlags::kLinkagesModified, true);
  if (linkageId && update) updateLinkageBasedData(linkageId, true);
}

void ZaDgElementImpl::removeLinkages(std::uint16_t linkageId, bool update) {
  auto range = m_linkages.items().equal_range(linkageId);
  bool removed = range.first != range.second;
  m_linkages.items().erase(range.first, range.second);
  if (removed && update) updateLinkageBasedData(linkageId, false);
}

void ZaDgElementImpl::copyRecordDataFrom(const ZaDgElementImpl& source) {
  m_levelId = source.m_levelId;
  m_lineStyleId = source.m_lineStyleId;
  // Through the stored form, so that the copy owns its bytes.
  m_linkages = ZaDgLinkageData();
  if (!source.m_linkages.isEmpty()) {
    ZaBinaryData area;
    source.m_linkages.writeData(area, false);
    m_linkages.readData(area.getPtr(), area.length());
  }
  m_pXAttributes = ZaDgXAttributeSetPtr();
  if (source.m_pXAttributes.isNull()) return;
  if (!ZaDgXAttributeSet::desc()) throw ZaError(eNotInitializedYet);
  ZaDgXAttributeSetPtr set = ZaDgXAttributeSet::createObject();
  ZaDgRecordWriter out(ZaDg::kCopyFiler);
  source.m_pXAttributes->write(out);
  ZaDgRecordReader in(out.data().getPtr(), out.data().length(), ZaDg::kCopyFiler);
  set->read(in);
  m_pXAttributes = set;
}

ZaDgXAttributeSet* ZaDgElementImpl::xAttributeSetForWrite() {
  if (m_pXAttributes.isNull()) {
    if (!ZaDgXAttributeSet::desc()) throw ZaError(eNotInitializedYet);
    m_pXAttributes = ZaDgXAttributeSet::createObject();
    m_pXAttributes->setElementHandle(std::uint64_t(m_elementId.getHandle()));
  }
  return m_pXAttributes.get();
}

bool ZaDgElementImpl::hasXAttributes(std::uint32_t handlerId) const {
  return !m_pXAttributes.isNull() && m_pXAttributes->hasHandler(handlerId);
}

bool ZaDgPsPlotStyleSectionOutputData::isEmpty() const {
  if (m_dontPlot) return false;
  for (int i = 0; i < kBasicMacro; ++i)
    if (m_use[i]) return false;
  return true;
}

void ZaDgElementImpl::pushPlotStyleData(const ZaDgPlotStyleData& entry) {
  const ZaDgPlotStyleData copy = entry;
  m_plotStyleStack.append(copy);
  m_plotStyleDataOff = copy.changesNothing();
}

void ZaDgElementImpl::popPlotStyleData() {
  if (!m_plotStyleStack.isEmpty()) m_plotStyleStack.removeLast();
  m_plotStyleDataOff = m_plotStyleStack.isEmpty() || m_plotStyleStack.last().changesNothing();
}

ZaDgPlotStyleData ZaDgElementImpl::getPlotStyleData() const {
  return m_plotStyleStack.isEmpty() ? ZaDgPlotStyleData() : m_plotStyleStack.last();
}
