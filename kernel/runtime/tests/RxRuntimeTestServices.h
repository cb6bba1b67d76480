// System services for tests: message 872 as the runtime formats it, and
// every warning collected.
#pragma once

#include <cwchar>
#include <string>

#include "RxSystemServicesStandIn.h"

class RecordingServices : public ZaRxSystemServices {
 public:
  ZaString formatMessage(unsigned int id, va_list* args) override {
    if (id != 872 || !args) return ZaString();
    wchar_t text[512];
    va_list copy;
    va_copy(copy, *args);
    std::vswprintf(text, 512, L"Error unloading module \"%ls\"\nZaError: %ls", copy);
    va_end(copy);
    return ZaString(text);
  }
  void warning(const char*, const ZaString& message) override { warnings += message.c_str(); }

  std::wstring warnings;
};
using StaticRecordingServices = ZaStaticRxObject<RecordingServices>;
