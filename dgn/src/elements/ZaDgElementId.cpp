// Element id comparison, redirection and opening; binding elements to stubs.
#include "dgn/elements/ZaDgElementId.h"

#include "dgn/elements/ZaDgElement.h"
#include "runtime/rx/ZaError.h"

const ZaDgElementId ZaDgElementId::kNull;

namespace {
const ZaDbHandle& zadgIdNullHandle() {
  static const ZaDbHandle nullHandle;
  return nullHandle;
}

ZaDbStub* zadgIdTarget(ZaDbStub* stub) {
  return stub->hasFlag(ZaDbStub::kStubRedirected) ? stub->redirectTarget() : stub;
}
}  // namespace

bool ZaDgElementId::isErased() const { return !m_id || m_id->hasFlag(ZaDbStub::kStubAnyErased); }

ZaRxObject* ZaDgElementId::database() const {
  if (!m_id) return nullptr;
  ZaDbStub* target = zadgIdTarget(m_id);
  return target ? target->database() : nullptr;
}

const ZaDbHandle& ZaDgElementId::getNonForwardedHandle() const {
  return m_id ? m_id->handle() : zadgIdNullHandle();
}

const ZaDbHandle& ZaDgElementId::getHandle() const {
  if (!m_id) return zadgIdNullHandle();
  ZaDbStub* target = zadgIdTarget(m_id);
  return target ? target->handle() : zadgIdNullHandle();
}

ZaDgElementId ZaDgElementId::convertToRedirectedId() const {
  if (!m_id || !m_id->hasFlag(ZaDbStub::kStubRedirected)) return *this;
  return ZaDgElementId(m_id->redirectTarget());
}

std::pair<const ZaDbStub*, const ZaDbStub*> ZaDgElementId::comparedStubs(const ZaDgElementId& o) const {
  if (m_id && o.m_id && m_id->database() != o.m_id->database())
    return {convertToRedirectedId().m_id, o.convertToRedirectedId().m_id};
  return {m_id, o.m_id};
}

bool ZaDgElementId::operator==(const ZaDgElementId& o) const {
  auto [a, b] = comparedStubs(o);
  return a == b;
}

bool ZaDgElementId::operator<(const ZaDgElementId& o) const {
  auto [a, b] = comparedStubs(o);
  return std::less<const ZaDbStub*>()(a, b);
}

ZaResult ZaDgElementId::openObject(ZaSmartPtr<ZaDgElement>& result, ZaDg::OpenMode mode, bool openErased) const {
  result.release();
  if (!m_id) return eNullObjectId;
  if (m_id->hasFlag(ZaDbStub::kStubRedirected)) {
    ZaDbStub* target = m_id->redirectTarget();
    if (target != m_id) return ZaDgElementId(target).openObject(result, mode, openErased);
  }
  if (!openErased && isErased()) return eWasErased;
  ZaResult r = zaDgOpenObject(m_id, result, mode, openErased);
  if (m_id->hasFlag(ZaDbStub::kStubLeftOnDisk)) {
    result.release();
    return eLoadFailed;
  }
  return r;
}

ZaSmartPtr<ZaDgElement> ZaDgElementId::openObject(ZaDg::OpenMode mode, bool openErased) const {
  ZaSmartPtr<ZaDgElement> element;
  openObject(element, mode, openErased);
  return element;
}

ZaSmartPtr<ZaDgElement> ZaDgElementId::safeOpenObject(ZaDg::OpenMode mode, bool openErased) const {
  ZaSmartPtr<ZaDgElement> element;
  ZaResult r = openObject(element, mode, openErased);
  if (r != eOk) throw ZaError(r);
  return element;
}

ZaResult zaDgOpenObject(ZaDbStub* stub, ZaSmartPtr<ZaDgElement>& result, ZaDg::OpenMode mode, bool,
                        ZaDg::OpenMode* prevMode) {
  result = ZaDgElement::cast(stub->object());
  if (result.isNull()) {
    stub->setFlag(ZaDbStub::kStubPermanentlyErased, true);
    ZaRxObject* held = stub->takeObject();
    if (held) held->release();
    return eOk;
  }
  ZaDgElementImpl* record = result->impl();
  ZaDg::OpenMode before = record->getOpenMode();
  if (prevMode) *prevMode = before;
  if (before == ZaDg::kNotOpen)
    record->setFlag(ZaDgElementFlags::kErasedAtOpen, stub->hasFlag(ZaDbStub::kStubAnyErased));
  record->setOpenMode(mode);
  ZaResult r = result->subOpen(mode);
  if (r != eOk) {
    result.release();
    return r;
  }
  if (stub->object() != result.get()) stub->setObject(result.get());
  return eOk;
}

void ZaDgStub::bindObject(ZaDgElement* element) {
  setObject(element);
  setFlag(kStubAnyErased, false);
  if (!element) return;
  ZaDgElementImpl* record = element->impl();
  record->setElementId(ZaDgElementId(this));
  if (record->elementId().database() && !record->elementId().getHandle().isNull()) record->setOwnDatabase(nullptr);
}

void ZaDgStub::detachObject() {
  ZaRxObject* held = object();
  if (!held || held->numRefs() <= 1 || hasFlag(kStubHoldsResolver)) return;
  ZaSmartPtr<ZaDgElement> element = ZaDgElement::cast(held);
  if (element.isNull()) return;
  ZaDgElementImpl* record = element->impl();
  if (record->elementId().stub() == this) {
    record->setElementId(ZaDgElementId());
    record->setOwnDatabase(nullptr);
  }
  element.release();
  if (ZaRxObject* taken = takeObject()) taken->release();
}

void ZaDgStub::erasePermanently() {
  setFlag(kStubPermanentlyErased, true);
  detachObject();
}

ZaDbStub* ZaDgStubFactory::createStub(ZaRxObject* database, const ZaDbHandle& handle) {
  return new ZaDgStub(database, handle);
}

void ZaDgStubFactory::freeStub(ZaDbStub* stub) {
  if (auto* dgStub = dynamic_cast<ZaDgStub*>(stub)) dgStub->detachObject();
  delete stub;
}
