// The records and versions of the leader_readers fuzz target and its seed
// maker: the classic leader in the DWG file versions where its record
// changes, and in DXF.
#pragma once

#include <sstream>
#include <string>

#include "database/object/ZaDxfCode.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaResBuf.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "dimension_dwg.h"
#include "entities/leaders/ZaDbLeader.h"

namespace zafuzz_leader_readers {
using zafuzz_dimension_dwg::StreamBase;

/// First input byte below this picks a DWG version; at or above it the
/// rest is DXF text.
constexpr std::uint8_t kDxfMode = 0x80;
constexpr ZaDb::DwgVersion kVersions[] = {ZaDb::kDHL_1012, ZaDb::kDHL_1014, ZaDb::kDHL_1015,
                                          ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032};
constexpr int kVersionCount = 6;

/// One DXF item from its code and value text; false for a kind the
/// targets do not take.
inline bool addItem(TestDxfFiler& f, int code, const std::string& v) {
  try {
    switch (ZaDxfCode::_getType(code)) {
      case ZaDxfCode::kKindName:
      case ZaDxfCode::kKindString: f.add(code).setString(ZaString(v.c_str())); return true;
      case ZaDxfCode::kKindBool: f.add(code).setBool(std::stol(v) != 0); return true;
      case ZaDxfCode::kKindInt16: f.add(code).setInt16(std::int16_t(std::stol(v))); return true;
      case ZaDxfCode::kKindInt32: f.add(code).setInt32(std::int32_t(std::stoll(v))); return true;
      case ZaDxfCode::kKindReal: f.add(code).setDouble(std::stod(v)); return true;
      case ZaDxfCode::kKindPoint: {
        std::istringstream in(v);
        double x = 0, y = 0, z = 0;
        in >> x >> y >> z;
        f.add(code).setPoint3d(ZaGePoint3d(x, y, z));
        return true;
      }
      case ZaDxfCode::kKindObjectId:
      case ZaDxfCode::kKindSoftPointerId:
      case ZaDxfCode::kKindHardPointerId:
      case ZaDxfCode::kKindSoftOwnershipId:
      case ZaDxfCode::kKindHardOwnershipId: f.add(code).setObjectId(ZaDbObjectId()); return true;
      default: return false;
    }
  } catch (const std::exception&) {
    return false;
  }
}

/// The code and value lines of `data` as items, up to the first bad one.
inline void readItems(TestDxfFiler& f, const std::uint8_t* data, std::size_t size) {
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

inline void classesUp() {
  static const bool up = [] {
    zafuzz_dimension_records::classesUp();
    ZaDbCurve::rxInit();
    ZaDbLeader::rxInit();
    return true;
  }();
  (void)up;
}
}  // namespace zafuzz_leader_readers
