// Fuzz target of the hatch readers: the first byte picks the reader. 0..2:
// the hatch's own DWG fields (after the entity's) over the bit stream of a file of one of three
// versions; 3: the hatch's DXF groups, each made from the input as a group
// code index (one byte into the table below) and a value of the code's
// kind; 4: the gradient round-trip record of older files, the input cut
// into a first and a second binary chunk at the position the second byte
// gives; 5: the DWG record of the per-scale data of annotative hatches.
// A read either succeeds or ends in a ZaError; whatever was read is then
// checked for duplicate loops, flattened, measured, stroked under a small
// density limit (from the rings and over the loop list), and, for a
// gradient, coloured by every gradient kind.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "database/root/ZaDbFileLiterals.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchGradientMesh.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/hatch/ZaDbHatchScaleContextData.h"
#include "entities/hatch/ZaDbHatchRings.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "database/object/ZaDxfCode.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
class HatchFuzzStreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
};

constexpr int kHatchFuzzCodes[] = {2,  10, 11, 12, 13, 40, 41, 42, 43, 44, 45, 46, 47, 49, 50, 51, 52, 53,
                                   70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 91, 92, 93, 94, 95, 96, 97, 98,
                                   210, 450, 452, 453, 460, 461, 462, 463, 470};

template <class T>
T hatchFuzzTake(const std::uint8_t*& p, const std::uint8_t* end) {
  T v{};
  if (std::size_t(end - p) < sizeof(T)) {
    p = end;
    return v;
  }
  std::memcpy(&v, p, sizeof(T));
  p += sizeof(T);
  return v;
}

void hatchFuzzGroups(TestDxfFiler& f, const std::uint8_t* p, const std::uint8_t* end) {
  f.add(100).setString(ZaDbFileLiterals::kHatchClassName);
  while (p < end) {
    const int code = kHatchFuzzCodes[*p++ % std::size(kHatchFuzzCodes)];
    switch (ZaDxfCode::_getType(code)) {
      case ZaDxfCode::kKindInt16: f.add(code).setInt16(hatchFuzzTake<std::int16_t>(p, end)); break;
      case ZaDxfCode::kKindInt32: f.add(code).setInt32(hatchFuzzTake<std::int32_t>(p, end)); break;
      case ZaDxfCode::kKindPoint: {
        const double x = hatchFuzzTake<double>(p, end), y = hatchFuzzTake<double>(p, end);
        if (code == 210) f.add(code).setVector3d(ZaGeVector3d(x, y, 1.0));
        else f.add(code).setPoint3d(ZaGePoint3d(x, y, 0.0));
        break;
      }
      case ZaDxfCode::kKindString: case ZaDxfCode::kKindName: f.add(code).setString(L"X"); break;
      default: f.add(code).setDouble(hatchFuzzTake<double>(p, end)); break;
    }
  }
}

/// The record's chain: 102, the first chunk, 102, the second chunk.
void hatchFuzzGradientRecord(ZaDbHatchImpl& impl, const std::uint8_t* p, const std::uint8_t* end) {
  std::size_t cut = 0;
  if (p < end) cut = *p++;
  ZaBinaryData first, second;
  for (std::size_t i = 0; p + i < end; ++i) (i < cut ? first : second).append(p[i]);
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(102), a = ZaResBuf::newRb(1004), mark = ZaResBuf::newRb(102),
                       b = ZaResBuf::newRb(1004);
  head->setString(ZaDbFileLiterals::kHatchGradientRoundTrip);
  a->setBinaryChunk(first);
  mark->setString(ZaDbFileLiterals::kHatchGradientNameRoundTrip);
  b->setBinaryChunk(second);
  head->setNext(a);
  a->setNext(mark);
  mark->setNext(b);
  impl.readGradientRoundTrip(head.get());
}

/// Each ring as a fan of triangles, coloured by every kind of gradient.
void hatchFuzzGradients(const std::vector<ZaDbHatchRings::Ring>& rings) {
  ZaSharedPtr<ZaGeShellData> fan(new ZaGeShellData);
  for (const ZaDbHatchRings::Ring& r : rings) {
    const auto first = std::int32_t(fan->points.size());
    for (const ZaGePoint2d& p : r.points) fan->points.emplace_back(p.x, p.y, 0.0);
    for (std::int32_t i = 1; i + 1 < std::int32_t(r.points.size()); ++i) {
      fan->faces.insert(fan->faces.end(), {3, first, first + i, first + i + 1});
      fan->edgeVisibility.insert(fan->edgeVisibility.end(), {1, 0, 1});
    }
  }
  for (const wchar_t* name : {L"LINEAR", L"CYLINDER", L"INVSPHERICAL", L"HEMISPHERICAL", L"CURVED"}) {
    ZaSharedPtr<ZaGeShellData> shell(new ZaGeShellData(*fan));
    processGradientHatch(shell, ZaString(name), 0.3, 0.7, 255, 0, 0, 0, 0, 255);
    zafuzz::check(shell->trueColors.size() == shell->points.size(), "a vertex without its colour");
  }
}

void hatchFuzzUse(ZaDbHatch* hatch) {
  ZaDbHatchImpl& impl = *static_cast<ZaDbHatchImpl*>(ZaDbSystemInternals::getImpl(hatch));
  impl.markDuplicateLoops();
  std::vector<ZaDbHatchRings::Ring> rings =
      ZaDbHatchRings::selectByStyle(ZaDbHatchRings::flatten(impl, ZaDbHatchRings::defaultDeviation(impl)), 0);
  ZaArray<ZaGePoint2d> starts, ends;
  ZaDbHatchRings::strokes(rings, impl.m_patternLines, 1000, starts, ends);
  zafuzz::check(starts.length() <= 1000 && starts.length() == ends.length(), "strokes past the density limit");
  // The pattern over the loop list as the line-data queries evaluate it: a
  // too dense one gets the sweep's solid fill instead of its dashes.
  if (!impl.m_patternLines.isEmpty()) {
    impl.evaluatePatternLoops(100, nullptr);
    zafuzz::check(impl.m_strokeStarts.length() <= 1000 && impl.m_strokeStarts.length() == impl.m_strokeEnds.length(),
                  "dashes past ten times the density limit");
  }
  double area = 0.0;
  hatch->getArea(area);
  if (impl.m_gradient) hatchFuzzGradients(rings);
}

void hatchFuzzScaleData(const std::uint8_t* p, std::size_t size) {
  ZaBinaryData bytes;
  for (std::size_t i = 0; i < size; ++i) bytes.append(p[i]);
  ZaStaticRxObject<HatchFuzzStreamBase> stream;
  stream.version = ZaDb::kDHL_1032;
  stream.openR(&bytes);
  ZaSmartPtr<ZaDbHatchScaleContextData> data(new ZaDbHatchScaleContextData, kZaRxObjAttach);
  auto* impl = static_cast<ZaDbHatchScaleContextDataImpl*>(ZaDbSystemInternals::getImpl(data.get()));
  impl->dwgInContextData(&stream);
  data->transformBy(ZaGeMatrix2d::rotation(0.5));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 1) return 0;
  static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1032};
  ZaSmartPtr<ZaDbHatch> hatch(new ZaDbHatch, kZaRxObjAttach);
  const int which = data[0] % 6;
  try {
    if (which < 3) {
      ZaBinaryData bytes;
      for (std::size_t i = 1; i < size; ++i) bytes.append(data[i]);
      ZaStaticRxObject<HatchFuzzStreamBase> stream;
      stream.version = versions[which];
      stream.openR(&bytes);
      static_cast<ZaDbHatchImpl*>(ZaDbSystemInternals::getImpl(hatch.get()))->dwgInFields(&stream, ZaDbObjectId());
    } else if (which == 5) {
      hatchFuzzScaleData(data + 1, size - 1);
    } else if (which == 4) {
      hatchFuzzGradientRecord(*static_cast<ZaDbHatchImpl*>(ZaDbSystemInternals::getImpl(hatch.get())), data + 1,
                              data + size);
    } else {
      TestDxfFiler filer;
      hatchFuzzGroups(filer, data + 1, data + size);
      hatch->dxfInFields(&filer);
    }
  } catch (const ZaError&) {
  }
  try {
    hatchFuzzUse(hatch.get());
  } catch (const ZaError&) {
  }
  return 0;
}
