// The id functions of the graphics system over the database's id stubs.
#include "gs/GsDbRootLinkage.h"
#include "database/root/ZaDbStub.h"

namespace za_gs_db_ids_detail {
constexpr std::uint32_t kLockingFlag = 0x200;
}  // namespace za_gs_db_ids_detail

ZaRxObject* zagsDbGetDatabase(ZaDbStub* id) { return id ? id->database() : nullptr; }

ZaDbStub* zagsDbGetOwner(ZaDbStub* id) { return id ? id->owner() : nullptr; }

// Follows one redirection only and also overwrites the caller's id with the target. The id must
// not be null.
ZaDbStub* zagsDbRedirectID(ZaDbStub*& id) {
  if (id->hasFlag(ZaDbStub::kStubRedirected)) id = id->redirectTarget();
  return id;
}

bool zagsDbObjectIDRedirected(ZaDbStub* id) { return id && id->hasFlag(ZaDbStub::kStubRedirected); }

void zagsDbObjectIDSetRedirected(ZaDbStub* id, bool redirected) {
  if (id) id->setFlag(ZaDbStub::kStubRedirected, redirected);
}

void zagsDbObjectIDSetLockingFlag(ZaDbStub* id, bool locking) {
  if (id) id->setFlag(za_gs_db_ids_detail::kLockingFlag, locking);
}

ZaRxObject* zagsDbObjectIDRedirectedDatabase(ZaDbStub* id) {
  // id is a by-value parameter here, so the redirection changes only the local copy. It must not
  // be null, though the target may be.
  ZaDbStub* target = zagsDbRedirectID(id);
  return target ? target->database() : nullptr;
}

// A null id and a stub with no object both count as erased.
bool zagsDbObjectIDErased(ZaDbStub* id) {
  return !id || !id->object() || id->hasFlag(ZaDbStub::kStubAnyErased);
}
