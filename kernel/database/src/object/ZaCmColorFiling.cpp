// DWG and DXF forms of the full colour, and the colour-index checks of
// loading and auditing.
#include "database/root/ZaAuditInfo.h"
#include "database/object/ZaCmColor.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"

namespace {
// Message texts of the colour-index reports (system messages 587, 589, 615).
const wchar_t* const kMsgColorIndex = L"Color index %d";
const wchar_t* const kMsgNotValidIndex = L"Not 1..255, ByBlock, or ByLayer";
const wchar_t* const kMsgSetToByLayer = L"Set to ByLayer";

constexpr std::uint8_t kHasColorName = 1;
constexpr std::uint8_t kHasBookName = 2;
constexpr std::uint32_t kNoTrueColor = 0xFF000000;

ZaString colorIndexText(std::int16_t index) {
  ZaString text;
  return text.format(kMsgColorIndex, int(std::uint16_t(index)));
}

ZaString objectName(ZaDbObject* obj) { return obj ? zaDbGetObjectName(obj) : ZaString(); }

/// The object a read report names: the one given, else the record a DXF
/// load is reading, else none. The record is named from its stub: the load
/// holds it open for write while it reads it.
ZaString loadedObjectName(ZaDbObject* obj, const ZaDbFiler* filer) {
  if (obj) return zaDbGetObjectName(obj);
  const ZaDbFilerController* controller = filer->controller();
  const ZaDbStub* loading = controller ? controller->objectBeingLoading() : nullptr;
  const ZaDbObject* object = loading ? dynamic_cast<const ZaDbObject*>(loading->getObject()) : nullptr;
  return object ? zaDbGetObjectName(object) : ZaString();
}

bool isFileFiler(const ZaDbFiler* filer) { return filer->filerType() == ZaDb::kFileFiler; }
}  // namespace

void fixColorIndex(std::int16_t& index, ZaDbFiler* filer, ZaDbObject* obj) {
  if (index >= 0 && index <= ZaCmColor::MaxColorIndex) return;
  ZaString name = loadedObjectName(obj, filer);
  if (ZaAuditInfo* audit = filer->getAuditInfo()) {
    audit->printError(name, colorIndexText(index), kMsgNotValidIndex, kMsgSetToByLayer);
    audit->errorsFound(1);
    audit->errorsFixed(1);
  } else if (ZaDbDatabase* db = filer->database(); db && db->appServices()) {
    ZaString text = name.isEmpty() ? ZaString() : name + L": ";
    db->appServices()->warning(text + colorIndexText(index));
  }
  index = 256;
}

bool zaDbAuditColorIndex(std::int16_t& index, ZaAuditInfo* info, ZaDbBaseHostAppServices* services, ZaDbObject* obj,
                         unsigned msgId, unsigned msgArg) {
  if (index >= 0 && index <= 256) return true;
  info->errorsFound(1);
  if (services) {
    ZaString name = objectName(obj);
    if (msgId != 0) {
      // formatMessage takes the argument through a va_list.
      name += L": ";
      name += [&](unsigned arg, ...) {
        va_list args;
        va_start(args, arg);
        ZaString text = services->formatMessage(msgId, &args);
        va_end(args);
        return text;
      }(msgArg, msgArg);
    }
    info->printError(name, colorIndexText(index), kMsgNotValidIndex, kMsgSetToByLayer);
  }
  if (info->fixErrors()) {
    index = 256;
    info->errorsFixed(1);
  }
  return false;
}

bool zaDbAuditColor(ZaCmColor& color, ZaAuditInfo* info, ZaDbBaseHostAppServices* services, ZaDbObject* obj,
                    unsigned msgId, unsigned msgArg) {
  if (color.colorMethod() != ZaCmEntityColor::kByACI) return true;
  std::int16_t index = color.colorIndex();
  bool ok = zaDbAuditColorIndex(index, info, services, obj, msgId, msgArg);
  if (!ok && info->fixErrors()) color.setColorMethod(ZaCmEntityColor::kByLayer);
  return ok;
}

void ZaCmColor::dwgOut(ZaDbDwgFiler* filer) const {
  if (filer->dwgVersion() < ZaDb::kDHL_1800a) return filer->wrInt16(colorIndex());
  dwgOutAsTrueColor(filer);
}

// True colours and index colours keep their names through files: a
// colour-book name given to an index colour would be lost otherwise.
namespace zacm_filing {
bool filesNames(const ZaCmColor& color) { return color.isByColor() || color.isByACI(); }
}  // namespace zacm_filing

void ZaCmColor::dwgOutAsTrueColor(ZaDbDwgFiler* filer) const {
  filer->wrInt16(0);
  filer->wrInt32(std::int32_t(color()));
  if (!zacm_filing::filesNames(*this)) return filer->wrUInt8(0);
  std::uint8_t flags = (m_colorName.isEmpty() ? 0 : kHasColorName) | (m_bookName.isEmpty() ? 0 : kHasBookName);
  filer->wrUInt8(flags);
  if (flags & kHasColorName) filer->wrString(m_colorName);
  if (flags & kHasBookName) filer->wrString(m_bookName);
}

void ZaCmColor::dwgIn(ZaDbDwgFiler* filer) {
  if (filer->dwgVersion() < ZaDb::kDHL_1800a) {
    std::int16_t index = filer->rdInt16();
    if (isFileFiler(filer)) fixColorIndex(index, filer, nullptr);
    // Other filers carry what this process wrote: an index no colour has is
    // damaged data, not a bad argument.
    else if (std::uint16_t(index) > ZaCmColor::MaxColorIndex) throw ZaError_DwgObjectImproperlyRead();
    return setColorIndex(index);
  }
  dwgInAsTrueColor(filer);
  if (isFileFiler(filer) && !filer->getAuditInfo() && colorMethod() == ZaCmEntityColor::kByACI) {
    std::int16_t index = colorIndex();
    fixColorIndex(index, filer, nullptr);
    setColorIndex(index);
  }
}

void ZaCmColor::dwgInAsTrueColor(ZaDbDwgFiler* filer) {
  filer->rdInt16();
  m_RGBM = std::uint32_t(filer->rdInt32());
  std::uint8_t flags = filer->rdUInt8();
  ZaString colorName = (flags & kHasColorName) ? filer->rdString() : ZaString();
  ZaString bookName = (flags & kHasBookName) ? filer->rdString() : ZaString();
  m_colorName = colorName;
  m_bookName = bookName;
}

void ZaCmColor::dxfOut(ZaDbDxfFiler* filer, int o) const {
  filer->wrInt16(62 + o, colorIndex());
  if (filer->dwgVersion() <= ZaDb::kDHL_1015 || !zacm_filing::filesNames(*this)) return;
  if (isByColor()) filer->wrInt32(420 + o, std::int32_t(color() & 0xFFFFFF));
  if (!m_colorName.isEmpty()) filer->wrString(430 + o, getDictionaryKey());
}

void ZaCmColor::dxfIn(ZaDbDxfFiler* filer, int o, bool forceTrueColor) {
  if (filer->nextItem() == 62 + o) {
    std::int16_t index = filer->rdInt16();
    fixColorIndex(index, filer, nullptr);
    setColorIndex(index);
  } else {
    filer->pushBackItem();
  }
  if (filer->atEOF()) return;
  if (filer->nextItem() == 420 + o) {
    std::uint32_t value = std::uint32_t(filer->rdInt32());
    m_RGBM = forceTrueColor ? (value & 0xFFFFFF) | 0xC2000000 : value;
  } else {
    filer->pushBackItem();
  }
  if (filer->atEOF()) return;
  if (filer->nextItem() == 430 + o) {
    setNamesFromDictionaryKey(filer->rdString());
  } else {
    setNames(ZaString(), ZaString());
    filer->pushBackItem();
  }
}

void ZaCmColor::keepForegroundOverWhite(std::int16_t index) {
  if (index != 7 || !isByColor() || !m_colorName.isEmpty()) return;
  if (red() == 255 && green() == 255 && blue() == 255) setColorIndex(7);
}

void ZaCmColor::dxfOutXRec(ZaDbDxfFiler* filer, int o) const {
  filer->wrInt16(62 + o, colorIndex());
  filer->wrInt32(420 + o, std::int32_t(isByColor() ? color() : kNoTrueColor));
  ZaString key = getDictionaryKey();
  if (key.isEmpty()) return filer->wrBool(291 + 2 * o, false);
  filer->wrString(430 + o, key);
}

bool ZaCmColor::dxfInXRec(ZaDbDxfFiler* filer, int o) {
  if (filer->nextItem() != 62 + o) return false;
  std::int16_t index = filer->rdInt16();
  if (filer->atEOF()) return false;
  std::uint32_t value = 0;
  int code = filer->nextItem();
  if (code == 420 + o) value = std::uint32_t(filer->rdInt32());
  else if (code == 290 + 2 * o) value = filer->rdBool() ? 1 : 0;
  else return false;
  if (filer->atEOF()) return false;
  code = filer->nextItem();
  ZaString key;
  if (code == 430 + o) key = filer->rdString();
  else if (code != 291 + 2 * o) return false;
  if (value != kNoTrueColor) {
    m_RGBM = (value & 0xFFFFFF) | 0xC2000000;
  } else if (index == ZaCmColor::MaxColorIndex) {
    m_RGBM = std::uint32_t(ZaCmEntityColor::kNone) << 24;
  } else if (std::uint16_t(index) <= 256) {
    setColorIndex(index);
  }
  if (!key.isEmpty()) setNamesFromDictionaryKey(key);
  return true;
}
