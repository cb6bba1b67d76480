// The id translation filer of the references of a block whose entities
// were replaced: it also queues the objects each translated object owns,
// so that they are translated in turn.
#pragma once

#include <deque>
#include <unordered_set>

#include "database/filing/ZaDbXlateFilerImpl.h"

/// Translates like ZaDbXlateFilerImpl; every owned id it writes (soft or
/// hard ownership) joins a first-in first-out queue, each id once.
class ZaDbBlockRefXlateFiler : public ZaDbXlateFilerImpl {
 public:
  using ZaDbXlateFilerImpl::ZaDbXlateFilerImpl;
  void wrSoftOwnershipId(const ZaDbObjectId& id) override {
    ZaDbXlateFilerImpl::wrSoftOwnershipId(id);
    queue(id);
  }
  void wrHardOwnershipId(const ZaDbObjectId& id) override {
    ZaDbXlateFilerImpl::wrHardOwnershipId(id);
    queue(id);
  }
  /// Takes the first queued id off; false when none is left.
  bool takeOwned(ZaDbObjectId& id) {
    if (m_owned.empty()) return false;
    id = m_owned.front();
    m_owned.pop_front();
    return true;
  }

 private:
  // An id met again (an ownership cycle in damaged data) is not queued
  // twice, so the walk ends.
  void queue(const ZaDbObjectId& id) {
    if (!id.isNull() && m_seen.insert(static_cast<ZaDbStub*>(id)).second) m_owned.push_back(id);
  }
  std::deque<ZaDbObjectId> m_owned;
  std::unordered_set<const ZaDbStub*> m_seen;
};
