// The security parameters a database keeps for saving (password
// protection and signing); only stored and copied here.
#pragma once

#include <cstdint>

#include "runtime/text/ZaString.h"

struct ZaSecurityParams {
  std::uint32_t nFlags = 0;
  ZaString password;
  std::uint32_t nProvType = 0;
  ZaString provName;
  std::uint32_t nAlgId = 0x6801;
  std::uint32_t nKeyLength = 40;
  ZaString sCertSubject;
  ZaString sCertIssuer;
  ZaString sCertSerialNum;
  ZaString sComment;
  ZaString sTimeServer;
};
