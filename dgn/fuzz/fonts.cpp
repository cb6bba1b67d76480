// Fuzz target of the font and text style readers. The first byte picks the
// reader: 0 a resource (RSC) file (the container directory and the fonts,
// each made a font object that draws every character and answers the
// filled-font test), 1 a record (the next byte is the table subtype it is
// read for: font records, text styles and their tables, written back and
// asked their values), 2 a text style XAttribute payload (the next byte
// picks the data or the default style kind; read and written back). A
// reader may refuse its input only with eEndOfFile, eInvalidInput or, for
// glyph words that do not walk, eInvalidIndex.
#include <cstdint>

#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "dgn/fonts/ZaDgRscFile.h"
#include "dgn/fonts/ZaRscFont.h"
#include "dgn/module/ZaDgnModule.h"
#include "dgn/xattributes/ZaDgTextStyleXAttributes.h"
#include "gi/conveyor/GiEmptyGeometry.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
void moduleUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zarxLoadModuleInternal(L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule);
    return true;
  }();
  (void)up;
}

// Every character of a font drawn both ways, and its answers.
void drawFont(const ZaRscFontDescriptor& descriptor) {
  ZaSmartPtr<ZaRscFont> font = ZaRscFont::cast(ZaRscFont::desc()->create().get());
  font->initialize(descriptor);
  (void)font->isFilledFont();
  wchar_t first = 0, last = 0;
  (void)font->getFractionInterval(first, last);
  ZaTextProperties props;
  ZaGePoint2d advance;
  std::size_t drawn = 0;
  for (const ZaRscFontCharacter& c : font->descriptor().characters) {
    if (++drawn > 512) break;
    props.m_flags = std::uint16_t(drawn % 2 ? 0 : ZaTextProperties::kVertical);
    font->drawCharacter(wchar_t(c.code), advance, &ZaGiEmptyGeometry::kVoid, props);
  }
  font->drawCharacter(L' ', advance, &ZaGiEmptyGeometry::kVoid, props);
  font->drawCharacter(wchar_t(0xFFFF), advance, &ZaGiEmptyGeometry::kVoid, props);
}

void fuzzRsc(const std::uint8_t* data, std::uint32_t size) {
  ZaDgRsc::File file;
  try {
    file.readFile(data, size);
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eEndOfFile});
  }
  std::vector<ZaRscFontDescriptor> fonts;
  ZaRscFontFile::loadRscData(data, size, fonts);
  std::size_t count = 0;
  for (const ZaRscFontDescriptor& font : fonts) {
    if (++count > 8) break;
    try {
      drawFont(font);
    } catch (const ZaError& e) {
      zafuzz::expectCode(e, {eInvalidIndex});
    }
  }
}

void fuzzRecord(std::uint32_t subtype, const std::uint8_t* data, std::uint32_t size) {
  ZaDgElementPtr element = zadgElementFromRecord(data, size, ZaDg::kFileFiler, subtype);
  if (element.isNull()) return;
  ZaDgRecordWriter out;
  element->dgnOut(out);
  if (ZaDgFontTableRecordPtr font = ZaDgFontTableRecord::cast(element.get()); !font.isNull()) {
    (void)font->getName();
    (void)font->getType();
  }
  ZaDgTextStyleTableRecordPtr style = ZaDgTextStyleTableRecord::cast(element.get());
  if (style.isNull()) return;
  // Without a database a style with a parent refuses inherited values.
  try {
    (void)style->getTextHeight();
    (void)style->getLineSpacingType();
    (void)style->getColorIndex();
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eInvalidInput});
  }
  CDGTextStyle& rec = style->rec();
  rec.saveStyleData();
  rec.updateByParentData();
  rec.Scale(2.0);
  rec.restoreStyleData();
  ZaSmartPtr<ZaDgTextStyleDataXAttribute> xa =
      ZaDgTextStyleDataXAttribute::cast(ZaDgTextStyleDataXAttribute::desc()->create().get());
  if (style->getParentTextStyleEntryId() != 0) return;
  xa->initFromTextStyle(style);
  ZaGiTextStyle gi;
  style->getGiTextStyle(gi);
  (void)style->subSetAttributes(nullptr);
}

void fuzzXAttribute(std::uint8_t kind, const std::uint8_t* data, std::uint32_t size) {
  ZaBinaryData payload;
  payload.resize(size);
  if (size) std::memcpy(payload.asArrayPtr(), data, size);
  ZaDgXAttributePtr xa = kind % 2 ? ZaDgXAttributePtr(ZaDgDefaultTextStyleXAttribute::desc()->create().get())
                                  : ZaDgXAttributePtr(ZaDgTextStyleDataXAttribute::desc()->create().get());
  xa->readData(payload, nullptr);
  ZaBinaryData written;
  xa->writeData(written);
  zafuzz::check(written.length() % 8 == 0 || written.length() == 4 || kind % 2, "unpadded payload");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moduleUp();
  if (size < 2 || size > (1u << 22)) return 0;
  const std::uint32_t n = std::uint32_t(size - 2);
  try {
    switch (data[0] % 3) {
      case 0: fuzzRsc(data + 1, std::uint32_t(size - 1)); break;
      case 1: fuzzRecord(data[1] % 2 ? 3 : 2, data + 2, n); break;
      default: fuzzXAttribute(data[1], data + 2, n); break;
    }
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eEndOfFile, eInvalidInput});
  }
  return 0;
}
