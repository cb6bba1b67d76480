// The database's multi-threaded modes.
#include <vector>

#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbStub.h"
#include "ZaDbFiler.h"
#include "ZaError.h"

namespace {
/// Lets go of the objects held locked while several threads drew.
void zaDbUnlockHeldObjects(ZaHandleTree& tree) {
  std::vector<ZaDbStub*> held;
  for (ZaHandleTreeIterator it(tree); !it.done(); it.step())
    if (ZaDbStub* stub = it.getCurrentObjectId(); stub && stub->isObjectLocked()) held.push_back(stub);
  // Unlocking may free objects; the walk is done first.
  for (ZaDbStub* stub : held) {
    stub->unlockObject();
    stub->setFlag(0x200, false);
  }
}

/// Threads that draw find every object read: a load still open is finished
/// first. A load that fails leaves the previous mode.
void zaDbCloseInputForRendering(ZaDbDatabaseImpl* impl, ZaDb::MultiThreadedMode previous) {
  auto* controller = dynamic_cast<ZaDbFilerController*>(impl->filerController());
  if (!controller || controller->isInputClosed()) return;
  try {
    ZaSmartPtr<ZaDbFilerController> keep(controller);
    keep->closeInput();
  } catch (const ZaError&) {
    impl->setMultiThreadedMode(previous);
    throw;
  }
}
}  // namespace

ZaDb::MultiThreadedMode ZaDbDatabase::multiThreadedMode() const { return m_pImpl->multiThreadedMode(); }

// TODO-INTEGRATION: the external-reference databases of the block table
// follow modes 0 and 2 once block records hold their attached databases.
void ZaDbDatabase::setMultiThreadedMode(ZaDb::MultiThreadedMode mode) {
  ZaDbDatabaseImpl* r = m_pImpl;
  ZaDb::MultiThreadedMode current = r->multiThreadedMode();
  if (mode == current) {
    if (mode == ZaDb::kMTRendering) ++r->renderingRequests();
    return;
  }
  if (current == ZaDb::kMTRendering && mode == ZaDb::kSTMode && r->renderingRequests() > 1) {
    --r->renderingRequests();
    return;
  }
  r->setMultiThreadedMode(mode);
  if (mode != ZaDb::kSTMode) r->mutexPool().initialize();
  if (mode == ZaDb::kMTRendering) zaDbCloseInputForRendering(r, current);
  if (mode == ZaDb::kMTRendering) ++r->renderingRequests();
  if (mode == ZaDb::kSTMode && current == ZaDb::kMTRendering) {
    --r->renderingRequests();
    r->mutexPool().clear();
    zaDbUnlockHeldObjects(r->handleTree());
  }
}
