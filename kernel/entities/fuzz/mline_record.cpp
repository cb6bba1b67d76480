// Fuzz target of the multiline record readers and the shape's DWG reader:
// the first byte picks the reader (top bit: the shape; else its low bit:
// DWG bit stream or DXF items, see FuzzDxfItems.h) and the DWG file
// version; the rest is the record's own fields. A read
// either succeeds or ends in a ZaError; vertex and element counts never
// reserve memory before their data is read, and what is read then goes
// through the vertex geometry of a style with the element count read.
#include <cstdint>

#include "database/objects/ZaDbMlineStyle.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "entities/mline/ZaDbMline.h"
#include "entities/shape/ZaDbShape.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
class MlineFuzzStreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
};

/// Runs the vertex geometry over what was read, with a style of as many
/// elements as the record claims (at most the 8-bit count).
void mlineFuzzRecalculate(ZaDbMlineImpl& r) {
  ZaSmartPtr<ZaDbMlineStyle> style(new ZaDbMlineStyle, kZaRxObjAttach);
  for (int k = 0; k < r.m_elementCount; ++k) style->addElement(0.5 - k, ZaCmColor(), ZaDbObjectId(), false);
  r.m_zeroOffset = 0.0;
  if (r.calculateProperties(style.get())) r.calculateSegments(style.get());
  zafuzz::check(r.m_vertices.isEmpty() || int(r.m_vertices.first().segments.length()) == r.m_elementCount,
                "a recalculated vertex lacks element records");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 1) return 0;
  ZaDbMlineImpl r;
  try {
    if (data[0] & 0x80) {
      ZaBinaryData bytes;
      for (std::size_t i = 1; i < size; ++i) bytes.append(data[i]);
      ZaStaticRxObject<MlineFuzzStreamBase> stream;
      stream.openR(&bytes);
      ZaDbShapeImpl shape;
      shape.dwgInShape(&stream, ZaDbObjectId());
      zafuzz::check(shape.m_name.isEmpty(), "a shape read from DWG has a name");
      return 0;
    }
    if (data[0] & 1) {
      ZaStaticRxObject<zafuzz_db::FuzzDxfItemsBase> filer;
      filer.decode(data + 1, size - 1);
      r.dxfInMline(&filer, ZaDbObjectId());
    } else {
      static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1024};
      ZaBinaryData bytes;
      for (std::size_t i = 1; i < size; ++i) bytes.append(data[i]);
      ZaStaticRxObject<MlineFuzzStreamBase> stream;
      stream.version = versions[(data[0] >> 1) % 3];
      stream.openR(&bytes);
      r.dwgInMline(&stream);
    }
    mlineFuzzRecalculate(r);
  } catch (const ZaError&) {
  }
  return 0;
}
