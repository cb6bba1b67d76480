// The embedded raster image and its definition: run-time classes, the
// definition's loading from the drawing's image data, and their records.
#include "database/embimage/AECIDbEmbeddedRasterImage.h"

#include "database/database/ZaDbDatabase.h"
#include "database/embimage/AECIDbEmbeddedImageData.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// ----- The entity -----

ZA_DEFINE_RX_COMMON_MEMBERS(AECIDbEmbeddedRasterImage, ZaDbRasterImage)
ZaRxObjectPtr AECIDbEmbeddedRasterImage::pseudoConstructor() {
  return ZaRxObjectPtr(new AECIDbEmbeddedRasterImage, kZaRxObjAttach);
}
void AECIDbEmbeddedRasterImage::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace lit = ZaDbFileLiterals::EmbeddedImage;
  if (g_pAECIDbEmbeddedRasterImageDesc) throw ZaError(eExtendedError);
  g_pAECIDbEmbeddedRasterImageDesc =
      newZaRxClass(lit::kImageClassName, ZaDbRasterImage::desc(), &pseudoConstructor, ZaDb::kDHL_1021,
                   ZaDb::MaintReleaseVer(1), 0x87F, lit::kImageDxfName, lit::kAppName, appNameChangeFunc, 0x183);
}

// The entity adds nothing but a version number to the base record. A number above the current one
// asks for a proxy.
ZaResult AECIDbEmbeddedRasterImage::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbRasterImage::dwgInFields(filer);
  if (result != eOk) return result;
  return filer->rdInt32() > kCurrentClassVersion ? eMakeMeProxy : eOk;
}

// The version goes directly behind the base class's data, where dwgInFields expects it, and is
// left out when the base class fails.
ZaResult AECIDbEmbeddedRasterImage::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbRasterImage::dwgOutFields(filer);
  if (result != eOk) return result;
  filer->wrInt32(kCurrentClassVersion);
  return eOk;
}

// An entity in a database goes out as a proxy; one without an id or database is written by the
// base class.
void AECIDbEmbeddedRasterImage::dxfOut(ZaDbDxfFiler* filer) const {
  if (!zadbDxfOutAsProxy(this, filer)) ZaDbRasterImage::dxfOut(filer);
}

// ----- The definition -----

ZA_DEFINE_RX_COMMON_MEMBERS(AECIDbEmbeddedRasterImageDef, ZaDbRasterImageDef)
ZaRxObjectPtr AECIDbEmbeddedRasterImageDef::pseudoConstructor() {
  return ZaRxObjectPtr(new AECIDbEmbeddedRasterImageDef, kZaRxObjAttach);
}
void AECIDbEmbeddedRasterImageDef::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace lit = ZaDbFileLiterals::EmbeddedImage;
  if (g_pAECIDbEmbeddedRasterImageDefDesc) throw ZaError(eExtendedError);
  g_pAECIDbEmbeddedRasterImageDefDesc =
      newZaRxClass(lit::kDefClassName, ZaDbRasterImageDef::desc(), &pseudoConstructor, ZaDb::kDHL_1021,
                   ZaDb::MaintReleaseVer(1), 0x87F, lit::kDefDxfName, lit::kAppName, appNameChangeFunc, 0x180);
}

ZaString AECIDbEmbeddedRasterImageDef::getEmbeddedObjectName() const {
  assertReadEnabled();
  return m_embeddedObjectName;
}
// The name is the key under which getRasterImage looks in the drawing's image data dictionary.
// Setting it does not load a picture or change m_loadedFlag.
void AECIDbEmbeddedRasterImageDef::setEmbeddedObjectName(const ZaString& name) {
  assertWriteEnabled();
  m_embeddedObjectName = name;
}
// Gives the flag that is filed with the definition; it does not look whether a picture is present.
bool AECIDbEmbeddedRasterImageDef::isLoaded() const {
  assertReadEnabled();
  return m_loadedFlag;
}

namespace zadb_embimage_def {
// The dictionary under `key` of `owner`, null when missing;
// ZaError_NotThatKindOfClass when the entry is no dictionary.
ZaSmartPtr<ZaDbDictionary> dictionaryAt(const ZaDbObjectId& id) {
  if (id.isNull()) return {};
  ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
  // An id that cannot be opened for read counts as a missing dictionary, not as an error.
  if (object.isNull()) return {};
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object.get());
  if (dict.isNull()) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbDictionary::desc());
  return dict;
}
}  // namespace zadb_embimage_def

// Follows the names from the named objects dictionary to the image data dictionary and on to the
// entry called m_embeddedObjectName, whose data object builds the TIFF stream. A missing link
// gives null, while an entry that should be a dictionary and is not throws.
ZaSmartPtr<ZaStreamBuf> AECIDbEmbeddedRasterImageDef::getRasterImage() const {
  using zadb_embimage_def::dictionaryAt;
  assertReadEnabled();
  ZaDbDatabase* db = database();
  if (!db) return {};
  ZaSmartPtr<ZaDbObject> nodObject = db->getNamedObjectsDictionaryId().safeOpenObject();
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(nodObject.get());
  if (nod.isNull()) throw ZaError_NotThatKindOfClass(nodObject->isA(), ZaDbDictionary::desc());
  ZaSmartPtr<ZaDbDictionary> data = dictionaryAt(nod->getAt(ZaDbFileLiterals::EmbeddedImage::kDataDictKey));
  if (data.isNull()) return {};
  const ZaDbObjectId entry = data->getAt(m_embeddedObjectName);
  if (entry.isNull()) return {};
  // Unlike the dictionaries above, an entry of another class does not throw here: the cast gives
  // null and so does the method.
  ZaSmartPtr<AECIDbEmbeddedImageData> image =
      AECIDbEmbeddedImageData::cast(entry.openObject(ZaDb::kForRead).get());
  return image.isNull() ? ZaSmartPtr<ZaStreamBuf>() : image->getRasterImage();
}

// The filed resolution stays whatever the new picture says.
void AECIDbEmbeddedRasterImageDef::restoreResolution(const ZaGeVector2d& resolution, ZaGiRasterImage::Units units) {
  // Works with the definition open for read or for write. When it has to upgrade, undo recording
  // is switched off first and comes back on only after the downgrade, so the change stays out of
  // the undo record.
  const bool upgraded = !isWriteEnabled();
  if (upgraded) disableUndoRecording(true), upgradeOpen();
  setResolutionMMPerPixel(resolution);
  setResolutionUnits(units);
  if (upgraded) downgradeOpen(), disableUndoRecording(false);
}

// Fetches the picture from the drawing's own image data and sets it as the definition's image. A
// definition that already has an image returns eOk without looking at the data again.
ZaResult AECIDbEmbeddedRasterImageDef::load(bool modify) {
  if (!image(false).isNull()) return eOk;
  // Write access is demanded only when the load counts as a modification, so with modify false the
  // definition may be open for read.
  if (modify) assertWriteEnabled();
  // This call stands outside the try block, so an error it throws reaches the caller as an
  // exception; errors in the block below come back as result codes.
  ZaSmartPtr<ZaStreamBuf> file = getRasterImage();
  if (file.isNull()) return eInvalidInput;
  ZaSmartPtr<ZaGiRasterImage> picture;
  try {
    ZaRxDynamicLinker* linker = zarxDynamicLinker();
    // Without a linker the module pointer is null, which ends the load with eInvalidInput just as
    // a module that fails to load does. A module of the wrong kind throws and is turned into its
    // code below.
    ZaRxModulePtr module =
        linker ? linker->loadModule(ZaDbFileLiterals::kRasterServicesModuleName, true) : ZaRxModulePtr();
    if (module.isNull()) return eInvalidInput;
    auto* services = dynamic_cast<ZaRxRasterServices*>(module.get());
    if (!services) throw ZaError_NotThatKindOfClass(module->isA(), ZaRxRasterServices::desc());
    picture = services->loadRasterImage(file.get(), nullptr);
    // Units and resolution are taken before setImage and put back after it, so the order of these
    // steps matters.
    const ZaGiRasterImage::Units units = resolutionUnits();
    const ZaGeVector2d resolution = resolutionMMPerPixel();
    // A null picture skips the conversion but is still handed to setImage, and the resolution is
    // restored as usual. The last line then reports eInvalidInput.
    if (!picture.isNull()) picture = picture->changeImageSource(ZaGiRasterImage::ImageSource(0), nullptr);
    setImage(picture, modify);
    restoreResolution(resolution, units);
  } catch (const ZaError& error) {
    return error.code();
  }
  return picture.isNull() ? eInvalidInput : eOk;
}

// The version stands before the name and the flag, so a newer record is given up with both fields
// unchanged.
ZaResult AECIDbEmbeddedRasterImageDef::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbRasterImageDef::dwgInFields(filer);
  if (result != eOk) return result;
  if (filer->rdInt32() > kCurrentClassVersion) return eMakeMeProxy;
  m_embeddedObjectName = filer->rdString();
  m_loadedFlag = filer->rdBool();
  return eOk;
}

// Writes version, name and flag in the order in which dwgInFields reads them.
ZaResult AECIDbEmbeddedRasterImageDef::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbRasterImageDef::dwgOutFields(filer);
  if (result != eOk) return result;
  filer->wrInt32(kCurrentClassVersion);
  filer->wrString(m_embeddedObjectName);
  filer->wrBool(m_loadedFlag);
  return eOk;
}

// Uses the same proxy route as the entity, with the definition's base class as the fallback.
void AECIDbEmbeddedRasterImageDef::dxfOut(ZaDbDxfFiler* filer) const {
  if (!zadbDxfOutAsProxy(this, filer)) ZaDbRasterImageDef::dxfOut(filer);
}
