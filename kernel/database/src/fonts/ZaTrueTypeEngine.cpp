// The TrueType engine and the run-time classes of the TrueType fonts.
#include "database/fonts/ZaTrueTypeEngine.h"

#include "runtime/rx/RxInit.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaFileModes.h"
#include "database/fonts/ZaTrueTypeFont.h"

// Registers the run-time classes of the TrueType engine and its fonts, and creates a font from a
// file path and a descriptor. createFont answers an empty pointer when the file cannot be accessed
// or initialized.
ZA_NO_CONS_DEFINE_MEMBERS(ZaTrueTypeEngine, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaTrueTypeEngineFT, ZaTrueTypeEngine)
ZA_NO_CONS_DEFINE_MEMBERS(ZaTrueTypeFontBase, ZaFont)
ZA_NO_CONS_DEFINE_MEMBERS(ZaTrueTypeFont, ZaTrueTypeFontBase)
ZA_CONS_DEFINE_MEMBERS(ZaTrueTypeFontFT, ZaTrueTypeFont)

ZaSmartPtr<ZaTrueTypeFont> ZaTrueTypeEngineFT::createFont(const ZaString& path, const ZaTtfDescriptor& descriptor) {
  ZaRxSystemServices* services = zarxSystemServices();
  if (!services || !services->accessFile(path, int(Zav::kFileRead))) return {};
  ZaSmartPtr<ZaTrueTypeFontFT> font = ZaTrueTypeFontFT::createObject();
  if (!font) return {};
  try {
    // Failure can come as a result code or as a ZaError; both end as an empty pointer.
    if (font->initialize(path, descriptor) != eOk) return {};
  } catch (const ZaError&) {
    return {};  // an unreadable or damaged file is a missing font
  }
  ZaTtfDescriptor faceDescriptor;
  // The raw flags come from the loaded face, not from the requested descriptor, so this must
  // follow initialize.
  font->getDescriptor(faceDescriptor);
  font->setRawTTFlags(faceDescriptor.getTtfFlags());
  ZaSmartPtr<ZaTrueTypeFont> result = ZaTrueTypeFont::cast(font.get());
  if (!result) throw ZaError_NotThatKindOfClass(font->isA(), ZaTrueTypeFont::desc());
  return result;
}
