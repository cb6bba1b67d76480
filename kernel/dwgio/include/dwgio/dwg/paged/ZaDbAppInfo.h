// The application information that DWG files of 2004 and later carry: who
// saved the drawing last, as its own section.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/text/ZaString.h"

class ZaDbBaseHostAppServices;

/// The application-information record of a save, made from the host
/// services (their product and company names), else from the library's.
struct ZaDbAppInfo {
  explicit ZaDbAppInfo(ZaDbBaseHostAppServices* host = nullptr);

  std::uint32_t firstNumber = 2;
  ZaString name;
  std::uint32_t secondNumber = 3;
  std::array<std::uint8_t, 16> versionChecksum{};
  ZaString version;
  std::array<std::uint8_t, 16> commentChecksum{};
  ZaString comment;
  std::array<std::uint8_t, 16> productChecksum{};
  ZaString product;
};

/// The section body of `info` for a file of `version`: in 2004 files the
/// name, the first number, "4001", the product and the version line as
/// 8-bit texts; from 2007 on every field as 16-bit texts.
std::vector<std::uint8_t> zadwgAppInfoSection(const ZaDbAppInfo& info, int version);
