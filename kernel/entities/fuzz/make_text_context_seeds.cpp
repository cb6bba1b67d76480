// Writes the starting seeds of the text_context_data fuzz target: text,
// MText (dynamic columns with heights) and multiline attribute data, each
// as a flat DWG record of a copy and an undo filer and as DXF items.
//
//   za_entities_fuzz_make_text_context_seeds <seeds/text_context_data>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "database/testsupport/FuzzFlatIdFiler.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "entities/dimensions/ZaDbFcfObjectContextData.h"
#include "entities/leaders/ZaDbLeaderObjectContextData.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "database/object/ZaDxfCode.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "database/object/ZaResBuf.h"

namespace {
// A seed starts with two bytes: type is 0 for DXF, or 1 or 2 for the copy or undo filer; form
// packs the kind of data with the version or the DXF bit.
void textCtxSeedWrite(const std::string& path, std::uint8_t type, std::uint8_t form,
                      const std::vector<std::uint8_t>& body) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  const std::uint8_t head[2] = {type, form};
  std::fwrite(head, 1, 2, f);
  // An empty vector may return a null data pointer, so the body is written only when it has bytes;
  // the seed is then just its two head bytes.
  if (!body.empty()) std::fwrite(body.data(), 1, body.size(), f);
  std::fclose(f);
}

// Appends the value's bytes as they lie in memory, so the width comes from the deduced type: 2 for
// an std::int16_t, 8 for a double. Pass a variable or cast of the exact width the encoding needs,
// and only plain types without pointers.
template <class T>
void textCtxSeedPut(std::vector<std::uint8_t>& out, const T& value) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

/// The items in the fuzz DXF encoding: 16-bit code, then the value.
std::vector<std::uint8_t> textCtxSeedDxf(const ZaDbObjectContextData* data) {
  ZaStaticRxObject<TestDxfFilerBase> filer;
  data->dxfOutFields(&filer);
  std::vector<std::uint8_t> out;
  using K = ZaDxfCode;
  for (const auto& rb : filer.items) {
    // Narrowed before it is appended, since the type decides that the code takes two bytes.
    const std::int16_t code = std::int16_t(rb->restype());
    textCtxSeedPut(out, code);
    const K::Type kind = K::_getType(code);
    if (K::isTextKind(kind)) {
      std::string text;
      for (wchar_t c : std::wstring(rb->getString().c_str())) text += char(c);
      // Text is a length byte and then one byte for each character, with no terminator: "ab"
      // becomes 2, 'a', 'b'.
      out.push_back(std::uint8_t(text.size()));
      out.insert(out.end(), text.begin(), text.end());
    } else if (kind == K::kKindBool) {
      out.push_back(rb->getBool() ? 1 : 0);
    } else if (kind == K::kKindInt16) {
      textCtxSeedPut(out, rb->getInt16());
    } else if (kind == K::kKindInt32) {
      textCtxSeedPut(out, rb->getInt32());
    } else if (kind == K::kKindReal || kind == K::kKindAngle) {
      textCtxSeedPut(out, rb->getDouble());
    } else if (kind == K::kKindPoint) {
      const ZaGePoint3d p = rb->getPoint3d();
      // A point takes three doubles, 24 bytes, after its single code.
      textCtxSeedPut(out, p.x), textCtxSeedPut(out, p.y), textCtxSeedPut(out, p.z);
    } else {
      // Kinds without a branch above still get eight zero bytes, so that a value follows each code
      // and the next code doesn't slide into its place.
      textCtxSeedPut(out, std::uint64_t(0));
    }
  }
  return out;
}

// Makes five seeds from one object: two filer types times two versions as DWG, and one as DXF. The
// kind may use bits 0, 1, 5 and 6 of the form byte; bit 2 is the DXF mark and bits 3 and 4 hold
// the version index, so a kind that used those would change the meaning of the others.
void textCtxSeeds(const std::string& folder, const std::string& name, int kind, const ZaDbObjectContextData* data) {
  const ZaDb::FilerType types[] = {ZaDb::kCopyFiler, ZaDb::kUndoFiler};
  // Counts from 1 because type byte 0 stands for DXF; hence the t - 1 when the filer type is
  // looked up.
  for (std::uint8_t t = 1; t <= 2; ++t)
    for (std::uint8_t v = 0; v < 4; v += 3) {
      // The step of 3 leaves only v = 0 and v = 3, the two versions chosen here.
      const ZaDb::DwgVersion version = v == 0 ? ZaDb::kDHL_1021 : ZaDb::kDHL_1032;
      // For MText, kind 1, with the undo filer and v = 3, the file is dwg-mtext-2-3 with type 2
      // and form 1 | 24 = 25.
      textCtxSeedWrite(folder + "/dwg-" + name + "-" + std::to_string(t) + "-" + std::to_string(v), t,
                       std::uint8_t(kind | (v << 3)), zafuzz_db::flatDwgOut(data, types[t - 1], version));
    }
  // The DXF seed has no version in its form byte: kind 1 gives 1 | 4 = 5.
  textCtxSeedWrite(folder + "/dxf-" + name, 0, std::uint8_t(kind | 4), textCtxSeedDxf(data));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  zafuzz::runtimeUp();
  // The classes are registered before the first createObject and before a filer makes its items.
  zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                             ZaDbObjectContextData, ZaDbAnnotScaleObjectContextData, ZaDbTextObjectContextData,
                             ZaDbMTextAttributeObjectContextData, ZaDbMTextObjectContextData,
                             ZaDbDimensionObjectContextData, ZaDbRadialDimensionObjectContextData,
                             ZaDbRadialDimensionLargeObjectContextData, ZaDbFcfObjectContextData,
                             ZaDbLeaderObjectContextData>();
  const std::string folder = argv[1];
  ZaSmartPtr<ZaDbTextObjectContextData> text = ZaDbTextObjectContextData::createObject();
  text->setRotation(0.5), text->setPositionInEcs(ZaGePoint2d(1, 2)), text->setHorizontalMode(ZaDb::kTextRight);
  textCtxSeeds(folder, "text", 0, text.get());
  ZaSmartPtr<ZaDbMTextObjectContextData> mtext = ZaDbMTextObjectContextData::createObject();
  mtext->setLocation(ZaGePoint3d(1, 2, 3)), mtext->setDefinedHeight(5);
  mtext->setColumnType(ZaDbMText::kDynamicColumns), mtext->setColumnCount(3);
  // Of the three columns only indices 0 and 1 are given a height; index 2 is left as it was.
  mtext->setColumnHeight(0, 1), mtext->setColumnHeight(1, 2);
  textCtxSeeds(folder, "mtext", 1, mtext.get());
  ZaSmartPtr<ZaDbMTextAttributeObjectContextData> attr = ZaDbMTextAttributeObjectContextData::createObject();
  // The attribute data takes in the MText data, so mtext has to be filled before this point.
  attr->setMTextObjectContextData(mtext.get());
  textCtxSeeds(folder, "attribute", 2, attr.get());
  // The object is made with new, and kZaRxObjAttach lets the smart pointer take over that first
  // reference instead of adding another.
  ZaSmartPtr<ZaDbRadialDimensionLargeObjectContextData> dim(new ZaDbRadialDimensionLargeObjectContextData,
                                                            kZaRxObjAttach);
  dim->setTextLocation(ZaGePoint2d(1, 2)), dim->setDimatfit(3), dim->setJogPoint(ZaGePoint3d(4, 5, 6));
  dim->setArrowSecondIsFlipped(true), dim->setOverride(ZaDbDimensionObjectContextData::kDimtix, true);
  // Kind 32 leaves the two low bits at 0; its form bytes are 32 and 56 for DWG and 36 for DXF.
  textCtxSeeds(folder, "dimension", 1 << 5, dim.get());
  ZaSmartPtr<ZaDbFcfObjectContextData> fcf(new ZaDbFcfObjectContextData, kZaRxObjAttach);
  fcf->setLocation(ZaGePoint3d(1, 2, 3)), fcf->setHorizontal(ZaGeVector3d(0, 1, 0));
  // Kind 96 sets bits 5 and 6, giving forms 96, 120 and 100.
  textCtxSeeds(folder, "fcf", 3 << 5, fcf.get());
  ZaSmartPtr<ZaDbLeaderObjectContextData> leader(new ZaDbLeaderObjectContextData, kZaRxObjAttach);
  // The last segment runs from (5, 5) to (8, 5), along the horizontal direction set next, so the
  // points agree with the hook line flag.
  leader->addLast(ZaGePoint3d(0, 0, 0)), leader->addLast(ZaGePoint3d(5, 5, 0)), leader->addLast(ZaGePoint3d(8, 5, 0));
  leader->setHorizontal(ZaGeVector3d(1, 0, 0)), leader->setHookLineDirSameAsHorizon(true);
  leader->setAnnotationOffset(ZaGeVector3d(1, 2, 0)), leader->setBlockInsertOffset(ZaGeVector3d(0, 0, 1));
  // Kind 3 fills both low bits, giving forms 3, 27 and 7.
  textCtxSeeds(folder, "leader", 3, leader.get());
  return 0;
}
