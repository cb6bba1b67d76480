// Fuzz target of the reactive text's record readers: the first byte picks
// DWG of R14, R2000 or 2018 (the DWG bit stream), or DXF groups made from
// the bytes. What was read then produces its text (no drawing: a file name
// gives the error text, an expression is evaluated with its list macros)
// and is laid out as a draw lays it out. A read either succeeds or ends in
// a ZaError; producing and laying out never crash, whatever was read.
#include <cstdint>
#include <cstring>

#include "database/object/ZaDxfCode.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "entities/rtext/RText.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
class RTextFuzzStreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
};

constexpr int kRTextFuzzCodes[] = {1, 3, 10, 40, 50, 70, 210, 1001};

template <class T>
T rtextFuzzTake(const std::uint8_t*& p, const std::uint8_t* end) {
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
ZaString rtextFuzzString(const std::uint8_t*& p, const std::uint8_t* end) {
  const std::size_t n = std::min<std::size_t>(rtextFuzzTake<std::uint8_t>(p, end), std::size_t(end - p));
  ZaString s;
  for (std::size_t i = 0; i < n; ++i) s += wchar_t(p[i] ? p[i] : ' ');
  p += n;
  return s;
}

void rtextFuzzGroups(TestDxfFiler& f, const std::uint8_t* p, const std::uint8_t* end) {
  f.add(100).setString(ZaDbFileLiterals::RText::kClassName);
  while (p < end) {
    const int code = kRTextFuzzCodes[*p++ % std::size(kRTextFuzzCodes)];
    switch (ZaDxfCode::_getType(code)) {
      case ZaDxfCode::kKindInt16: f.add(code).setInt16(rtextFuzzTake<std::int16_t>(p, end)); break;
      case ZaDxfCode::kKindPoint: {
        const double x = rtextFuzzTake<double>(p, end), y = rtextFuzzTake<double>(p, end);
        if (code == 210) f.add(code).setVector3d(ZaGeVector3d(x, y, 1.0));
        else f.add(code).setPoint3d(ZaGePoint3d(x, y, 0.0));
        break;
      }
      case ZaDxfCode::kKindString: case ZaDxfCode::kKindName: f.add(code).setString(rtextFuzzString(p, end)); break;
      default: f.add(code).setDouble(rtextFuzzTake<double>(p, end)); break;
    }
  }
}

void rtextFuzzClasses() {
  static const bool up = [] {
    ZaDbObject::rxInit();
    ZaDbEntity::rxInit();
    ZaDbMText::rxInit();
    return true;
  }();
  (void)up;
}

// Produces the text and lays it out with no drawing and no fonts; a normal
// without a direction is refused as the layout refuses it.
void rtextFuzzLayOut(RTextImpl& r) {
  (void)r.loadString(nullptr);
  try {
    r.makeFragments(nullptr);
  } catch (const ZaError& e) {
    if (e.code() != eInvalidInput) throw;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  rtextFuzzClasses();
  if (size < 1) return 0;
  static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1032};
  ZaSmartPtr<RText> t(new RText, kZaRxObjAttach);
  try {
    if (data[0] % 4 < 3) {
      ZaBinaryData bytes;
      for (std::size_t i = 1; i < size; ++i) bytes.append(data[i]);
      ZaStaticRxObject<RTextFuzzStreamBase> stream;
      stream.version = versions[data[0] % 4];
      stream.openR(&bytes);
      t->rtextImpl()->dwgInRecord(&stream);
    } else {
      TestDxfFiler filer;
      rtextFuzzGroups(filer, data + 1, data + size);
      t->rtextImpl()->dxfInRecord(&filer);
    }
  } catch (const ZaError&) {
    return 0;
  }
  rtextFuzzLayOut(*t->rtextImpl());
  return 0;
}
