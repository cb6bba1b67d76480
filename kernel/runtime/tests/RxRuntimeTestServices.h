// System services for tests: the message table's texts, and every warning
// collected.
#pragma once

#include <string>

#include "RxSystemServicesStandIn.h"
#include "ZaMessages.h"

class RecordingServices : public ZaRxSystemServices {
 public:
  ZaString formatMessage(unsigned int id, va_list* args) override { return zarxFormatMessage(id, args); }
  void warning(const char*, const ZaString& message) override { warnings += message.c_str(); }

  std::wstring warnings;
};
using StaticRecordingServices = ZaStaticRxObject<RecordingServices>;
