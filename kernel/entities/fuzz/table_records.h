// Shared by the table fuzz targets, their seed maker and the table tests: the DWG versions the
// first byte picks, and DXF items as code and value text lines.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "database/object/ZaDxfCode.h"
#include "database/testsupport/ZaDbTestFilers.h"

namespace zafuzz_table {
inline constexpr ZaDb::DwgVersion kVersions[] = {ZaDb::kDHL_1800, ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032};

/// One item from a code and its value text (a point or vector from its
/// x); false when the value does not parse as the code's type.
inline bool addItem(TestDxfFilerBase& f, int code, const std::string& v) {
  try {
    switch (ZaDxfCode::_getType(code)) {
      case ZaDxfCode::kKindName:
      case ZaDxfCode::kKindString:
      case ZaDxfCode::kKindLayerName: f.add(code).setString(ZaString(v.c_str())); return true;
      case ZaDxfCode::kKindBool: f.add(code).setBool(std::stoi(v) != 0); return true;
      case ZaDxfCode::kKindInt8: f.add(code).setInt8(std::int8_t(std::stoi(v))); return true;
      case ZaDxfCode::kKindInt16: f.add(code).setInt16(std::int16_t(std::stol(v))); return true;
      case ZaDxfCode::kKindInt32: f.add(code).setInt32(std::int32_t(std::stoll(v))); return true;
      case ZaDxfCode::kKindReal:
      case ZaDxfCode::kKindAngle: f.add(code).setDouble(std::stod(v)); return true;
      case ZaDxfCode::kKindPoint: f.add(code).setPoint3d(ZaGePoint3d(std::stod(v), 0, 0)); return true;
      case ZaDxfCode::kKindHandle:
      case ZaDxfCode::kKindObjectId:
      case ZaDxfCode::kKindSoftPointerId:
      case ZaDxfCode::kKindHardPointerId:
      case ZaDxfCode::kKindSoftOwnershipId:
      case ZaDxfCode::kKindHardOwnershipId: f.add(code).setHandle(ZaDbHandle(std::stoull(v, nullptr, 16))); return true;
      default: return false;
    }
  } catch (const std::exception&) {
    return false;
  }
}

inline void decodeItems(TestDxfFilerBase& f, const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    try {
      if (!addItem(f, std::stoi(code), value)) return;
    } catch (const std::exception&) {
      return;
    }
  }
}
}  // namespace zafuzz_table
