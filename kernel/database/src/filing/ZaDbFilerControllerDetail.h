// The state of a filer controller that its header keeps out of sight: the
// reference list and what multi-threaded loading shares between threads.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "database/filing/ZaDbFiler.h"
#include "database/filing/ZaDbObjectIdRefList.h"
#include "database/root/ZaDbStub.h"

struct ZaDbFilerController::Detail {
  ZaDbObjectIdRefList refs;
  /// Guards the controller's state and the stub marks while workers read.
  std::recursive_mutex stateMutex;
  /// Guards the progress meter while workers read.
  std::recursive_mutex progressMutex;
  /// Guards the objects to turn back.
  std::recursive_mutex turnBackMutex;
  std::vector<ZaDbObjectId> turnBack;
  /// One flag per class of the class list: safe for worker threads.
  std::vector<bool> classMTAware;
  bool versionSet = false;
  bool meterFromHost = false;

  /// Changes stub marks; under the state lock while workers read, so that
  /// two threads never lose each other's marks.
  void setStubFlag(ZaDbStub* stub, std::uint32_t bits, bool shared) {
    if (!shared) return stub->setFlag(bits, true);
    std::lock_guard<std::recursive_mutex> lock(stateMutex);
    stub->setFlag(bits, true);
  }
};
