// Fuzz target of the arc-aligned text's record readers: the first byte picks
// DWG of R14, R2000 or 2018 (its reals as text, its strings and flags as the
// DWG bit stream carries them), or DXF groups made from the bytes. What was
// read is then laid out along its arc as a draw lays it out. A read either
// succeeds or ends in a ZaError; the layout never crashes, whatever radius,
// angles or text it is given.
#include <cstdint>
#include <cstring>

#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/object/ZaDxfCode.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "entities/arctext/ZaDbArcAlignedText.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
class ArcTextFuzzStreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
};

constexpr int kArcTextFuzzCodes[] = {1,  2,  3,  10, 40, 41, 42, 43, 44, 45, 46, 50, 51, 70, 71,
                                     72, 73, 74, 75, 76, 77, 78, 79, 90, 210, 280};

template <class T>
T arcTextFuzzTake(const std::uint8_t*& p, const std::uint8_t* end) {
  T v{};
  if (std::size_t(end - p) < sizeof(T)) {
    p = end;
    return v;
  }
  std::memcpy(&v, p, sizeof(T));
  p += sizeof(T);
  return v;
}

// A string group takes as many of the following bytes as the next byte says.
ZaString arcTextFuzzString(const std::uint8_t*& p, const std::uint8_t* end) {
  const std::size_t n = std::min<std::size_t>(arcTextFuzzTake<std::uint8_t>(p, end), std::size_t(end - p));
  ZaString s;
  for (std::size_t i = 0; i < n; ++i) s += wchar_t(p[i] ? p[i] : ' ');
  p += n;
  return s;
}

void arcTextFuzzGroups(TestDxfFiler& f, const std::uint8_t* p, const std::uint8_t* end) {
  f.add(100).setString(ZaDbFileLiterals::ArcAlignedText::kClassName);
  while (p < end) {
    const int code = kArcTextFuzzCodes[*p++ % std::size(kArcTextFuzzCodes)];
    switch (ZaDxfCode::_getType(code)) {
      case ZaDxfCode::kKindInt8: f.add(code).setInt8(arcTextFuzzTake<std::int8_t>(p, end)); break;
      case ZaDxfCode::kKindInt16: f.add(code).setInt16(arcTextFuzzTake<std::int16_t>(p, end)); break;
      case ZaDxfCode::kKindInt32: f.add(code).setInt32(arcTextFuzzTake<std::int32_t>(p, end)); break;
      case ZaDxfCode::kKindPoint: {
        const double x = arcTextFuzzTake<double>(p, end), y = arcTextFuzzTake<double>(p, end);
        if (code == 210) f.add(code).setVector3d(ZaGeVector3d(x, y, 1.0));
        else f.add(code).setPoint3d(ZaGePoint3d(x, y, 0.0));
        break;
      }
      case ZaDxfCode::kKindString: case ZaDxfCode::kKindName: f.add(code).setString(arcTextFuzzString(p, end)); break;
      default: f.add(code).setDouble(arcTextFuzzTake<double>(p, end)); break;
    }
  }
}

void arcTextFuzzClasses() {
  static const bool up = [] {
    ZaDbObject::rxInit();
    ZaDbEntity::rxInit();
    return true;
  }();
  (void)up;
}

// The layout with no font: every character measures empty, as in a drawing
// whose fonts cannot be found.
void arcTextFuzzLayOut(const ZaDbArcAlignedTextImpl& r) {
  GiDrawRecorder rec;
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  ZaGiTextStyle style;
  style.setTextSize(r.m_style.textSize());
  r.layOut(rec.worldDraw().geometry(), style, r.m_style.textSize(), context, CP_ANSI_1252);
  r.layOut(rec.worldDraw().geometry(), style, r.m_style.textSize(), context, CP_ANSI_1252);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  arcTextFuzzClasses();
  if (size < 1) return 0;
  static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1032};
  ZaSmartPtr<ZaDbArcAlignedText> t(new ZaDbArcAlignedText, kZaRxObjAttach);
  try {
    if (data[0] % 4 < 3) {
      ZaBinaryData bytes;
      for (std::size_t i = 1; i < size; ++i) bytes.append(data[i]);
      ZaStaticRxObject<ArcTextFuzzStreamBase> stream;
      stream.version = versions[data[0] % 4];
      stream.openR(&bytes);
      t->arcTextImpl()->dwgInRecord(&stream);
    } else {
      TestDxfFiler filer;
      arcTextFuzzGroups(filer, data + 1, data + size);
      t->arcTextImpl()->dxfInRecord(&filer);
    }
  } catch (const ZaError&) {
    return 0;
  }
  arcTextFuzzLayOut(*t->arcTextImpl());
  return 0;
}
