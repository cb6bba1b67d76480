// The element object: counting in the record, closing on release, the open
// state, erasing, the record filing driver and the element's linkages and
// XAttributes.
#include "dgn/elements/ZaDgElement.h"

#include <cstring>

#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgElementReactor.h"
#include "dgn/elements/ZaDgElementXDataPE.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/linkage/ZaDgAttributeLinkage.h"
#include "dgn/xattributes/ZaDgXAttribute.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/rx/ZaError.h"

// Implements the element object in front of a ZaDgElementImpl record, which holds the reference
// count, open state, ids, reactors, linkages and XAttributes. Changes pass through
// assertWriteEnabled(), which throws unless the element is open for write and can mark the record
// as modified. Releasing a pointer may close the element, and the last release tells the transient
// reactors and deletes it. Database elements are reached through stubs, so handOverTo() and
// swapIdWith() move identity by pointing ids and stubs at other elements.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgElement, ZaGiDrawable)

ZaDgElement::ZaDgElement() : m_pImpl(new ZaDgElementImpl()) {}

// Takes ownership of the record: the destructor deletes it, so it must not be shared with another
// element.
ZaDgElement::ZaDgElement(ZaDgElementImpl* record) : m_pImpl(record) {}

ZaDgElement::~ZaDgElement() { delete m_pImpl; }

void ZaDgElement::addRef() { m_pImpl->refs().fetch_add(1); }

int ZaDgElement::numRefs() const { return m_pImpl->numRefs(); }

void ZaDgElement::closeOnRelease() {
  int closeAt = m_pImpl->numRefsToClose();
  // Runs before the count drops, so the count still includes the pointer being released. A
  // negative limit means that a release does not close the element.
  if (m_pImpl->numRefs() != closeAt || closeAt < 0) return;
  if (!isDBRO() && !m_pImpl->isDBROEmulation()) return;
  // A failing close still leaves the element closed; release runs from
  // destructors of holding pointers, so the error goes no further.
  try {
    downgradeOpen();
  } catch (const ZaError&) {
  }
  m_pImpl->setFlag(ZaDgElementFlags::kNewObject, false);
  m_pImpl->setOpenMode(ZaDg::kNotOpen);
}

void ZaDgElement::release() {
  closeOnRelease();
  // fetch_sub() returns the count before the subtraction, so 1 means that this was the last
  // reference.
  if (m_pImpl->refs().fetch_sub(1) != 1) return;
  // Opened for read so that a reactor can still query the element during its goodbye.
  m_pImpl->setOpenMode(ZaDg::kForRead);
  sayGoodbye();
  m_pImpl->setOpenMode(ZaDg::kNotOpen);
  delete this;
}

void ZaDgElement::sayGoodbye() {
  if (m_pImpl->transientReactors().isEmpty()) return;
  // A reactor may detach others while it is told: each is told only while
  // it is still attached. A throwing reactor ends the telling, not the
  // release (it runs from destructors of holding pointers).
  ZaArray<ZaDgElementReactorPtr> snapshot = m_pImpl->transientReactors();
  m_pImpl->setFlag(ZaDgElementFlags::kNotifying, true);
  try {
    for (const ZaDgElementReactorPtr& reactor : snapshot)
      if (m_pImpl->transientReactors().contains(reactor)) reactor->goodbye(this);
  } catch (const ZaError&) {
  }
  m_pImpl->setFlag(ZaDgElementFlags::kNotifying, false);
}

// A reactor added twice is held twice, and removeReactor() takes off one entry per call.
void ZaDgElement::addReactor(ZaDgElementReactor* reactor) const {
  if (reactor) m_pImpl->transientReactors().append(ZaDgElementReactorPtr(reactor));
}

void ZaDgElement::removeReactor(ZaDgElementReactor* reactor) const {
  auto& reactors = m_pImpl->transientReactors();
  for (std::uint32_t i = 0; i < reactors.length(); ++i)
    if (reactors[i].get() == reactor) {
      reactors.removeAt(i);
      return;
    }
}

void ZaDgElement::getTransientReactors(ZaArray<ZaSmartPtr<ZaDgElementReactor>>& out) const {
  out = m_pImpl->transientReactors();
}

void ZaDgElement::addPersistentReactor(const ZaDgElementId& id) {
  // The graphics flag is saved before the write check marks the record as modified, and restored
  // at the end. A change of reactors thus does not count as a change of the drawing.
  bool graphics = isModifiedGraphics();
  assertWriteEnabled(true, true);
  m_pImpl->persistentReactors().append(id);
  m_pImpl->setFlag(ZaDgElementFlags::kModifiedGraphics, graphics);
}

void ZaDgElement::removePersistentReactor(const ZaDgElementId& id) {
  bool graphics = isModifiedGraphics();
  assertWriteEnabled(true, true);
  m_pImpl->persistentReactors().remove(id);
  m_pImpl->setFlag(ZaDgElementFlags::kModifiedGraphics, graphics);
}

ZaResult ZaDgElement::getGeomExtents(ZaGeExtents3d& extents) const {
  // An inside-out box, with its minimum above its maximum, stands for no extent; the first point
  // added to it would set both corners.
  extents.set(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  return eNotApplicable;
}

ZaDgElementId ZaDgElement::ownerId() const { return m_pImpl->ownerId(); }

void ZaDgElement::setOwnerId(const ZaDgElementId& owner) {
  assertWriteEnabled(true, true);
  bool graphics = isModifiedGraphics();
  m_pImpl->setOwnerId(owner);
  m_pImpl->setFlag(ZaDgElementFlags::kModifiedGraphics, graphics);
}

void ZaDgElement::setLockedFlag(bool locked) {
  assertWriteEnabled(true, true);
  m_pImpl->setLockedFlag(locked);
}

void ZaDgElement::assertReadEnabled() const {
  if (!isReadEnabled()) throw ZaError(eNotOpenForRead);
}

void ZaDgElement::assertWriteEnabled(bool, bool recordModified) {
  if (!isWriteEnabled()) throw ZaError(eNotOpenForWrite);
  // With recordModified false this just checks the open state, as swapIdWith() needs before its
  // hook runs.
  if (recordModified) m_pImpl->setModified(true);
}

void ZaDgElement::upgradeOpen() {
  if (isWriteEnabled()) return;
  // The second argument lets an erased element be opened too.
  elementId().openObject(ZaDg::kForWrite, true);
}

void ZaDgElement::downgradeOpen() {
  if (!isDBRO() && !m_pImpl->isDBROEmulation()) return;
  // subClose() runs while the element is still enabled for writing, so a subclass can finish its
  // changes; the flag goes off afterwards.
  subClose();
  m_pImpl->setFlag(ZaDgElementFlags::kWriteEnabled, false);
}

ZaRxObject* ZaDgElement::database() const {
  // An element in a database takes the answer from its id, any other from the database it was
  // assigned.
  return isDBRO() ? m_pImpl->elementId().database() : m_pImpl->ownDatabase();
}

ZaResult ZaDgElement::erase(bool erasing) {
  ZaDgElementId id = elementId();
  if (id.isNull()) return eNoDatabase;
  if (isErased() == erasing) return eOk;
  // The subclass goes first and can refuse; its error comes back with the erased flag still
  // unchanged.
  if (ZaResult r = subErase(erasing); r != eOk) return r;
  assertWriteEnabled(false, true);
  id.stub()->setFlag(ZaDbStub::kStubErased, erasing);
  // Bringing an element back, working inside a transaction, or a refusal by the record ends here,
  // with just the stub's flag changed.
  if (!erasing || m_pImpl->hasFlag(ZaDgElementFlags::kInTransaction) || !m_pImpl->subErasePermanently())
    return eOk;
  // No undo recording exists yet: an erase is permanent.
  downgradeOpen();
  // The mask is 0x1FFF, so the lower 13 flags are cleared and the top three keep their state.
  m_pImpl->setFlag(std::uint16_t(~0xE000u), false);
  m_pImpl->setFlag(ZaDgElementFlags::kInitial, true);
  // The element loses its id here, so the local copy taken at the start is what still leads to the
  // stub below.
  m_pImpl->setElementId(ZaDgElementId());
  if (auto* stub = dynamic_cast<ZaDgStub*>(id.stub())) stub->erasePermanently();
  id.stub()->setFlag(ZaDbStub::kStubSameOnDisk, false);
  return eOk;
}

// The header holds sizes that are known only after the rest is written, so it is written twice. If
// the element starts at 100, its linkages at 160 and its end is 180, updateHeader() gets 60 and
// 80. The final seek puts the writer behind the element for whatever follows.
void ZaDgElement::dgnOut(ZaDgRecordWriter& out) const {
  std::uint32_t start = out.tell();
  m_pImpl->dgnOutHeader(out);
  m_pImpl->dgnOutFields(out);
  std::uint32_t linkageStart = out.tell();
  m_pImpl->dgnOutLinkages(out);
  std::uint32_t end = out.tell();
  m_pImpl->updateHeader(linkageStart - start, end - start);
  out.seek(start);
  m_pImpl->dgnOutHeader(out);
  out.seek(end);
}

ZaResult ZaDgElement::dgnIn(ZaDgRecordReader& in) {
  assertWriteEnabled(true, true);
  std::uint32_t start = in.tell();
  ZaResult r = m_pImpl->dgnInHeader(in);
  if (r != eOk) return r;
  if ((r = m_pImpl->dgnInFields(in)) != eOk) return r;
  // Linkages begin at an even offset, so a reader standing at 61 skips one byte to 62.
  if (in.tell() & 1) in.rdUInt8();
  return m_pImpl->dgnInLinkages(in, start);
}

void ZaDgElement::addLinkage(std::uint16_t linkageId, const std::uint8_t* bytes, std::uint32_t size, bool update) {
  assertWriteEnabled(true, true);
  m_pImpl->addLinkage(linkageId, bytes, size, update);
}

void ZaDgElement::removeLinkages(std::uint16_t linkageId, bool update) {
  assertWriteEnabled(true, true);
  m_pImpl->removeLinkages(linkageId, update);
}

void ZaDgElement::addLinkage(std::uint16_t linkageId, const ZaRxObjectPtr& linkage, bool update) {
  assertWriteEnabled(true, true);
  ZaDgAttributeLinkagePtr typed(linkage.get());
  ZaBinaryData data;
  typed->getData(data);
  ZaDgAttributeLinkageHeader header = typed->getLinkageHeader(false);
  // The data begins after 4 bytes when there is a linkage id and after 2 when there is none.
  std::uint32_t extra = linkageId ? 4u : 2u;
  header.setLinkageDataSize(data.length() + extra);
  header.setModifiedFlag(true);
  // With an id the length is read back from the header, which may hold a different size from the
  // one set. Bytes beyond the data stay 0 from the resize.
  std::uint32_t length = linkageId ? header.getLinkageDataSize() : data.length() + extra;
  // Protects both writes below: the record must hold the data and the 4 header bytes. Without an
  // id, 1 byte of data gives a length of 3 and is refused, while 2 bytes give 4 and pass.
  if (length < data.length() + extra || length < 4) throw ZaError(eInvalidInput);
  ZaBinaryData record;
  record.resize(length, 0);
  zadgStore32(record.asArrayPtr(), header.getLinkageHeaderValue());
  // Has to follow the header write: without an id the data starts at offset 2 and replaces the
  // last two of the four bytes just stored.
  if (data.length()) std::memcpy(record.asArrayPtr() + extra, data.getPtr(), data.length());
  m_pImpl->linkages().addItem(record.getPtr(), length);
  m_pImpl->setFlag(ZaDgElementFlags::kLinkagesModified, true);
  if (linkageId && update) m_pImpl->updateLinkageBasedData(linkageId, true);
}

void ZaDgElement::addLinkage(std::uint16_t linkageId, const ZaBinaryData& data, bool update) {
  assertWriteEnabled(true, true);
  m_pImpl->addLinkageData(linkageId, data);
  if (update) m_pImpl->updateLinkageBasedData(linkageId, true);
}

void ZaDgElement::setLinkages(std::uint16_t linkageId, const ZaArray<ZaRxObjectPtr>& linkages, bool update) {
  // A copy first: the objects may be the element's own answer.
  const ZaArray<ZaRxObjectPtr> keep = linkages;
  // The old linkages with this id go first, so an empty array simply removes them.
  removeLinkages(linkageId, update);
  for (const ZaRxObjectPtr& linkage : keep) addLinkage(linkageId, linkage, update);
}

namespace {
ZaDgElementXDataPE* xDataPE(const ZaDgElement* element) {
  // The XData extension is optional. Without it reading gives null and setXDataLinkage() returns
  // before any write check.
  if (!ZaDgElementXDataPE::desc()) return nullptr;
  return static_cast<ZaDgElementXDataPE*>(element->queryX(ZaDgElementXDataPE::desc()));
}
}  // namespace

ZaRxObjectPtr ZaDgElement::getXDataLinkage(const ZaString& appName) const {
  if (!m_pImpl->hasLinkages(ZaDgElementXDataPE::kXDataLinkageId)) return ZaRxObjectPtr();
  ZaDgElementXDataPE* pe = xDataPE(this);
  return pe ? pe->getXData(this, appName) : ZaRxObjectPtr();
}

void ZaDgElement::setXDataLinkage(const ZaRxObjectPtr& data) {
  ZaDgElementXDataPE* pe = xDataPE(this);
  if (!pe) return;
  assertWriteEnabled(true, true);
  pe->setXData(this, data);
}

void ZaDgElement::collect(ZaDgLinkageData::const_iterator first, ZaDgLinkageData::const_iterator last,
                          ZaArray<ZaRxObjectPtr>& out) const {
  ZaDgLinkageFactory* factory = zadgGetLinkageFactory();
  for (; first != last; ++first)
    out.append(ZaRxObjectPtr(factory->createObject(first->first, first->second.data.getPtr(),
                                                   first->second.data.length()).get()));
}

void ZaDgElement::getLinkages(ZaArray<ZaRxObjectPtr>& linkages) const {
  linkages.clear();
  const auto& items = m_pImpl->linkages().items();
  collect(items.begin(), items.end(), linkages);
}

void ZaDgElement::getLinkages(std::uint16_t linkageId, ZaArray<ZaRxObjectPtr>& linkages) const {
  linkages.clear();
  // Several linkages may share one id, so a whole range is collected.
  auto range = m_pImpl->linkages().items().equal_range(linkageId);
  collect(range.first, range.second, linkages);
}

void ZaDgElement::getXAttributes(ZaArray<ZaRxObjectPtr>& xAttributes) const {
  xAttributes.clear();
  const ZaDgXAttributeSet* set = m_pImpl->xAttributeSet();
  if (!set) return;
  for (const ZaDgXAttributeData& block : set->blocks())
    xAttributes.append(zadgGetXAttributeFactory()->createObject(block.m_handlerId, block.m_xAttrId, block.m_data,
                                                                database()));
}

void ZaDgElement::getXAttributes(std::uint32_t handlerId, ZaArray<ZaRxObjectPtr>& xAttributes) const {
  xAttributes.clear();
  const ZaDgXAttributeSet* set = m_pImpl->xAttributeSet();
  if (!set) return;
  for (const ZaDgXAttributeData& block : set->blocks())
    if (block.m_handlerId == handlerId)
      xAttributes.append(zadgGetXAttributeFactory()->createObject(block.m_handlerId, block.m_xAttrId,
                                                                  block.m_data, database()));
}

void ZaDgElement::addXAttribute(std::uint32_t handlerId, const ZaRxObjectPtr& xAttribute) {
  if (xAttribute.isNull()) return;
  ZaDgXAttributePtr typed(xAttribute.get());
  assertWriteEnabled(true, true);
  ZaDgXAttributeSet* set = m_pImpl->xAttributeSetForWrite();
  ZaDgXAttributeData block;
  block.m_handlerId = handlerId;
  block.m_xAttrId = typed->getXAttrId();
  typed->writeData(block.m_data);
  set->addXAttributeData(block);
  // A set without an element handle gets this element's; a handle already there is kept.
  if (set->elementHandle() == 0) set->setElementHandle(std::uint64_t(elementId().getHandle()));
}

void ZaDgElement::removeXAttributes(std::uint32_t handlerId) {
  assertWriteEnabled(true, true);
  if (ZaDgXAttributeSet* set = m_pImpl->xAttributeSet()) set->removeXAttributeData(handlerId);
}

void ZaDgElement::setXAttributes(std::uint32_t handlerId, const ZaArray<ZaRxObjectPtr>& xAttributes) {
  // Holds the objects first, since the caller's array may be one that the removal affects.
  const ZaArray<ZaRxObjectPtr> keep = xAttributes;
  removeXAttributes(handlerId);
  for (const ZaRxObjectPtr& xAttribute : keep) addXAttribute(handlerId, xAttribute);
}

void ZaDgElement::handOverTo(ZaDgElement* newElement) {
  // The new element must be outside a database, and this one must have an id to give away.
  if (!newElement || elementId().isNull() || newElement->isDBRO()) throw ZaError(eIllegalReplacement);
  if (isDBRO()) assertWriteEnabled(false, true);
  subHandOverTo(newElement);
  ZaDgElementImpl* target = newElement->impl();
  target->persistentReactors().append(m_pImpl->persistentReactors());
  m_pImpl->persistentReactors().clear();
  target->transientReactors().append(m_pImpl->transientReactors());
  m_pImpl->transientReactors().clear();
  // Tested again because the subclass hook above has run in the meantime and may have filed the
  // new element.
  if (target->isDBRO()) throw ZaError(eAlreadyInDb);
  // Identity moves: the stub holds the new element, the new element's former
  // stub (if any) holds this one.
  ZaDgElementPtr keepThis(this), keepNew(newElement);
  // Both ids are read before either is changed, since the next steps overwrite them.
  ZaDgElementId mine = m_pImpl->elementId(), former = target->elementId();
  target->setOwnDatabase(m_pImpl->ownDatabase());
  target->setElementId(mine);
  m_pImpl->setElementId(former);
  mine.stub()->setObject(newElement);
  if (former.isValid()) former.stub()->setObject(this);
  using namespace ZaDgElementFlags;
  for (std::uint16_t bit : {kNewObject, kUndoing, kErasedAtOpen}) target->setFlag(bit, m_pImpl->hasFlag(bit));
  newElement->assertWriteEnabled(false, true);
  target->setTransactionContext(m_pImpl->transactionContext(0), m_pImpl->transactionContext(1));
  // The transaction context now belongs to the new element, so this one gives it up along with its
  // transaction flag below.
  m_pImpl->setTransactionContext(0, 0);
  target->makeDbroList();
  m_pImpl->makeNonDbroList();
  target->setUniqueId(std::uint64_t(mine.getHandle()));
  m_pImpl->setFlag(kInTransaction, false);
  m_pImpl->setFlag(kNewObject, true);
  target->handOverToComplete();
}

void ZaDgElement::swapIdWith(const ZaDgElementId& otherId) {
  ZaDgElementPtr other = otherId.openObject(ZaDg::kForWrite, true);
  // The other element is opened for write even if erased, which lets a text style trade places
  // with an erased one. Both must be in a database.
  if (other.isNull() || !isDBRO() || !other->isDBRO()) throw ZaError(eNoDatabase);
  if (otherId.database() != elementId().database()) throw ZaError(eWrongDatabase);
  assertWriteEnabled(false, false);
  subSwapIdWith(otherId);
  ZaDgElementPtr keepThis(this);
  assertWriteEnabled(false, true);
  other->assertWriteEnabled(false, false);
  other->impl()->setModified(true);
  // The stubs keep their flags, erased state included; only the elements move.
  ZaDgElementId mine = elementId(), theirs = other->elementId();
  // Each element takes the other's id, and each stub then points at its new element. If this
  // element had handle 0x40 and the other 0x52, a lookup of 0x52 now finds this one. The unique
  // ids follow the handles.
  m_pImpl->setElementId(theirs);
  other->impl()->setElementId(mine);
  theirs.stub()->setObject(this);
  mine.stub()->setObject(other.get());
  m_pImpl->makeDbroList();
  other->impl()->makeDbroList();
  m_pImpl->setUniqueId(std::uint64_t(theirs.getHandle()));
  other->impl()->setUniqueId(std::uint64_t(mine.getHandle()));
  other->impl()->swapIdsComplete();
}

void ZaDgElement::setDatabaseDefaults(ZaRxObject* database, bool doSubElements) {
  assertWriteEnabled(true, true);
  ZaRxObject* own = this->database();
  if (!own && !database) throw ZaError(eNoDatabase);
  if (own && database && own != database) throw ZaError(eWrongDatabase);
  // The element's own database wins, and null is accepted when it has one. Two different databases
  // have already been refused above.
  ZaRxObject* chosen = own ? own : database;
  // For this record class the database is also stored in the record, which is refused when the
  // element is already in a database.
  if (dynamic_cast<CDGElementGeneral*>(m_pImpl)) {
    if (isDBRO()) throw ZaError(eAlreadyInDb);
    m_pImpl->setOwnDatabase(chosen);
  }
  subSetDatabaseDefaults(chosen, doSubElements);
}
