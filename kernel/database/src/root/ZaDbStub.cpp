// The id stub: held reference, pinning and the auxiliary items.
#include "database/root/ZaDbStub.h"

#include <utility>

namespace {
constexpr std::uint32_t kFirstItemBit = ZaDbStub::kStubAuxChangeInfo;
constexpr std::uint32_t kLastItemBit = ZaDbStub::kStubAuxPager;
}  // namespace

ZaDbStub::~ZaDbStub() {
  setObject(nullptr);
  if (!hasFlag(kStubAuxSingle)) {
    for (AuxNode* node = auxHead(); node;) delete std::exchange(node, node->next);
  }
}

void ZaDbStub::setObject(ZaRxObject* object) {
  if (object) object->addRef();
  if (ZaRxObject* old = std::exchange(m_pObject, object)) old->release();
}

void ZaDbStub::lockObject() {
  if (m_pObject) m_pObject->addRef();
  setFlag(kStubLocked, true);
}

void ZaDbStub::unlockObject() {
  setFlag(kStubLocked, false);
  if (m_pObject) m_pObject->release();
}

// In list mode: the link that points at the node of `bit` when `bit` is
// present, else the link where its node is to be inserted.
ZaDbStub::AuxNode** ZaDbStub::auxLink(std::uint32_t bit) {
  AuxNode** link = reinterpret_cast<AuxNode**>(&m_auxData);
  for (std::uint32_t b = kFirstItemBit; b < bit && b <= kLastItemBit; b <<= 1) {
    if (hasFlag(b)) link = &(*link)->next;
  }
  return link;
}

void ZaDbStub::removeNode(std::uint32_t bit) {
  AuxNode** link = auxLink(bit);
  delete std::exchange(*link, (*link)->next);
  setFlag(bit, false);
  if (AuxNode* head = auxHead(); head && !head->next) {
    m_auxData = head->value;
    delete head;
    setFlag(kStubAuxSingle, true);
  }
}

void* ZaDbStub::getData(std::uint32_t bit, bool remove) {
  if (!hasFlag(bit)) return nullptr;
  if (hasFlag(kStubAuxSingle)) {
    void* value = m_auxData;
    if (remove) {
      setFlag(bit | kStubAuxSingle, false);
      m_auxData = nullptr;
    }
    return value;
  }
  void* value = (*auxLink(bit))->value;
  if (remove) removeNode(bit);
  return value;
}

void ZaDbStub::setData(std::uint32_t bit, void* value) {
  if (hasFlag(bit)) {
    if (hasFlag(kStubAuxSingle)) {
      m_auxData = value;
    } else {
      (*auxLink(bit))->value = value;
    }
    return;
  }
  if (!hasFlag(kStubAuxSingle) && !m_auxData) {
    m_auxData = value;
    setFlag(bit | kStubAuxSingle, true);
    return;
  }
  AuxNode* fresh = new AuxNode{value, nullptr};
  if (hasFlag(kStubAuxSingle)) {
    try {
      m_auxData = new AuxNode{m_auxData, nullptr};
    } catch (...) {
      delete fresh;
      throw;
    }
    setFlag(kStubAuxSingle, false);
  }
  AuxNode** link = auxLink(bit);
  fresh->next = *link;
  *link = fresh;
  setFlag(bit, true);
}
