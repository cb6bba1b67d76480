// Minimal members and member collections of run-time classes.
#include "runtime/rx/RxMember.h"

#include "runtime/rx/RxClassImpl.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaRxMember, ZaRxObject)

void ZaRxMember::deleteMember(const ZaRxMember* member) {
  if (!member || !member->owner()) return;
  // Owners are class descriptions until categories exist.
  if (auto* cls = dynamic_cast<const ZaRxClass*>(member->owner())) {
    ZaRxClassImpl::getImpl(cls)->deleteMember(member);
  }
}

void ZaRxMemberCollectionBuilder::add(ZaRxMember* member) {
  if (!member) return;
  member->setOwner(m_pOwner);
  m_pCollection->append(member);
}

void ZaRxMemberCollectionImpl::collectMembers(const ZaRxClass* owner,
                                              ZaRxMemberCollectionConstructorPtr construct,
                                              void* userData) {
  if (!construct) return;
  ZaRxMemberCollectionBuilder builder(this, owner);
  construct(builder, userData);
}

bool ZaRxMemberCollectionImpl::remove(const ZaRxMember* member) {
  for (unsigned i = 0; i < m_members.length(); ++i) {
    if (m_members[i].get() != member) continue;
    m_members.removeAt(i);
    return true;
  }
  return false;
}
