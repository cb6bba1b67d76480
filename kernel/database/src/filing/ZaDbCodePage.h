// The code page of 8-bit text that the drawing database writes.
#pragma once

#include "runtime/io/RxSystemServices.h"
#include "runtime/text/ZaCharMapper.h"

/// The system services' code page, or the character mapper's when no
/// services are installed.
inline ZaCodePageId zaDbSystemCodePage() {
  ZaRxSystemServices* services = zarxSystemServices();
  return services ? services->systemCodePage() : ZaCharMapper::systemCodePage();
}
