// System services for tests: the message table's texts, and every warning
// collected.
#pragma once

#include <string>

#include "runtime/io/RxSystemServicesImpl.h"
#include "runtime/rx/ZaMessages.h"

class RecordingServices : public RxSystemServicesImpl {
 public:
  void warning(const char*, const ZaString& message) override { warnings += message.c_str(); }

  std::wstring warnings;
};
using StaticRecordingServices = ZaStaticRxObject<RecordingServices>;
