// The begin, translation and end notices of a wblock.
#include "database/object/ZaDbWblockCloneEvent.h"

#include "database/root/ZaRxEvent.h"

namespace zadb_wblockevent {
/// The notices of a scope's end: nothing may leave a destructor, and the
/// operation's own error is the one that passes on.
template <class Send>
void quietly(Send send) noexcept {
  try {
    // The smart pointer holds the source while its notices run; a null source skips the send.
    if (ZaSmartPtr<ZaRxEventImpl> source = zaDbEventSource()) send(*source);
  } catch (...) {
  }
}

// Unlike quietly, this lets an exception thrown by a notice reach the caller. Thrown inside one of
// the constructors, it ends the construction, so the destructor does not run and sends no closing
// notices.
template <class Send>
void fire(Send send) {
  if (ZaSmartPtr<ZaRxEventImpl> source = zaDbEventSource()) send(*source);
}
}  // namespace zadb_wblockevent

ZaDbWblockCloneEvent::ZaDbWblockCloneEvent(ZaDbDatabase* destination, ZaDbDatabase* source, ZaDbIdMapping& mapping)
    : m_destination(destination), m_source(source), m_mapping(mapping) {
  zadb_wblockevent::fire([&](ZaRxEventImpl& s) {
    // The deep clone opens before the wblock in all three constructors, which differ just in what
    // the second notice carries: nothing more, a block id or a base point.
    s.fire_beginDeepClone(destination, mapping);
    s.fire_beginWblock(destination, source);
  });
}

ZaDbWblockCloneEvent::ZaDbWblockCloneEvent(ZaDbDatabase* destination, ZaDbDatabase* source, ZaDbIdMapping& mapping,
                                           const ZaDbObjectId& blockId)
    : m_destination(destination), m_source(source), m_mapping(mapping) {
  zadb_wblockevent::fire([&](ZaRxEventImpl& s) {
    s.fire_beginDeepClone(destination, mapping);
    s.fire_beginWblock(destination, source, blockId);
  });
}

ZaDbWblockCloneEvent::ZaDbWblockCloneEvent(ZaDbDatabase* destination, ZaDbDatabase* source, ZaDbIdMapping& mapping,
                                           const ZaGePoint3d& basePoint)
    : m_destination(destination), m_source(source), m_mapping(mapping) {
  zadb_wblockevent::fire([&](ZaRxEventImpl& s) {
    s.fire_beginDeepClone(destination, mapping);
    s.fire_beginWblock(destination, source, basePoint);
  });
}

// Belongs between construction and destruction, once the operation is ready to translate ids. An
// exception leaves the object alive, so its destructor still sends the closing notices.
void ZaDbWblockCloneEvent::beginXlation() {
  zadb_wblockevent::fire([&](ZaRxEventImpl& s) {
    s.fire_otherWblock(m_destination, m_mapping, m_source);
    s.fire_beginDeepCloneXlation(m_mapping);
  });
}

ZaDbWblockCloneEvent::~ZaDbWblockCloneEvent() {
  // Read once, so that both closing notices tell the same outcome.
  const bool abort = aborted();
  zadb_wblockevent::quietly([&](ZaRxEventImpl& s) {
    if (abort) {
      s.fire_abortDeepClone(m_mapping);
      s.fire_abortWblock(m_destination);
    } else {
      s.fire_endDeepClone(m_mapping);
      s.fire_endWblock(m_destination);
    }
  });
}
