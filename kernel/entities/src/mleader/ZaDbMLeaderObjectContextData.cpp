// The multileader's per-scale data object: registration and the copy
// from another data object or from a multileader's default context.
#include "database/root/ZaDbFileLiterals.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Registers the per-scale data class with the runtime and fills one such object from another. The
// class descriptor is made once by rxInit, which hands it pseudoConstructor as the factory.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbMLeaderObjectContextData, ZaDbAnnotScaleObjectContextData)
ZaRxObjectPtr ZaDbMLeaderObjectContextData::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbMLeaderObjectContextData, kZaRxObjAttach);
}
void ZaDbMLeaderObjectContextData::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // The descriptor doubles as the sign of registration, so a second call throws before replacing
  // it.
  if (g_pZaDbMLeaderObjectContextDataDesc) throw ZaError(eExtendedError);
  g_pZaDbMLeaderObjectContextDataDesc = newZaRxClass(
      ZaDbFileLiterals::kMLeaderContextDataClassName, ZaDbAnnotScaleObjectContextData::desc(), &pseudoConstructor,
      ZaDb::kDHL_1021, 0, 0x481, ZaDbFileLiterals::kMLeaderContextDataDxfName, ZaDbFileLiterals::kObjectDbxClasses,
      appNameChangeFunc, 0x180);
}

void ZaDbMLeaderObjectContextData::copyFrom(const ZaRxObject* source) {
  if (!source) return;
  // A source of the same class takes the generic copy; a multileader gives its default context.
  // Another kind of source changes nothing.
  if (source->isA() == isA()) return ZaDbObject::copyFrom(source);
  ZaSmartPtr<ZaDbMLeader> leader = ZaDbMLeader::cast(source);
  if (leader) getImpl(this)->copyFrom(leader->mleaderImpl()->m_defaultContext);
}
