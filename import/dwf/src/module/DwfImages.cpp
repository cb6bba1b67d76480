// The picture of an embedded image decoded once, kept by its definition
// (no file behind it), and shown by a raster image entity.
#include "DwfImages.h"

#include "database/images/ZaDbRasterImage.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace KV_DWF_IMPORT {
namespace dwfimages {

/// The picture, or null without the raster services or for bytes they
/// cannot read.
ZaSmartPtr<ZaGiRasterImage> decodePicture(const std::uint8_t* file, std::size_t size) {
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  // An empty file, or one whose size does not fit in 32 bits, is turned away before the raster
  // module is loaded.
  if (!linker || size == 0 || size > 0xFFFFFFFFu) return ZaSmartPtr<ZaGiRasterImage>();
  ZaRxModulePtr module;
  try {
    module = linker->loadModule(ZaDbFileLiterals::kRasterServicesModuleName, true);
  } catch (const ZaError&) {
    return ZaSmartPtr<ZaGiRasterImage>();
  }
  // A module that loads but does not offer the raster services gives null here and counts as
  // having none.
  auto* services = dynamic_cast<ZaRxRasterServices*>(module.get());
  if (!services) return ZaSmartPtr<ZaGiRasterImage>();
  try {
    ZaSmartPtr<ZaGiRasterImage> picture =
        services->loadRasterImage(ZaFlatMemStream::createNew(const_cast<std::uint8_t*>(file), size).get(), nullptr);
    // A picture without columns or rows counts as unreadable: with perPixel its size is the pixel
    // counts times the vectors, so a zero would flatten the image.
    if (picture.isNull() || picture->pixelWidth() == 0 || picture->pixelHeight() == 0)
      return ZaSmartPtr<ZaGiRasterImage>();
    // The caller gets the picture this call returns, not the loaded one; a ZaError thrown here
    // still ends as null.
    return picture->changeImageSource(ZaGiRasterImage::ImageSource(0), nullptr);
  } catch (const ZaError&) {
    return ZaSmartPtr<ZaGiRasterImage>();
  }
}

/// The drawing's image dictionary, made when missing.
ZaSmartPtr<ZaDbDictionary> imageDictionary(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbDictionary> nod =
      ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(ZaDb::kForWrite).get());
  if (!nod) return ZaSmartPtr<ZaDbDictionary>();
  const ZaDbObjectId found = nod->getAt(ZaDbFileLiterals::RasterImage::kImageDictKey);
  // An entry under the key that is no dictionary casts to null, which addDefinition answers with a
  // null id.
  if (!found.isNull()) return ZaDbDictionary::cast(found.openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbDictionary> dict(new ZaDbDictionary, kZaRxObjAttach);
  db->addZaDbObject(dict.get(), nod->objectId());
  nod->setAt(ZaDbFileLiterals::RasterImage::kImageDictKey, dict.get());
  return dict;
}

/// The definition of `picture` under the first free name of the base.
ZaDbObjectId addDefinition(ZaDbDatabase* db, const ZaSmartPtr<ZaGiRasterImage>& picture, const ZaString& base) {
  ZaSmartPtr<ZaDbDictionary> dict = imageDictionary(db);
  if (!dict) return ZaDbObjectId();
  ZaString name;
  // Counts up from 1 to the first gap: with base "A" and A_1, A_2 and A_4 held, the name is A_3.
  // No existing entry is replaced, and the same picture embedded twice gets two definitions.
  for (int n = 1;; ++n) {
    name = base + ZaString(L"_") + ZaString(std::to_wstring(n).c_str());
    if (!dict->has(name)) break;
  }
  ZaSmartPtr<ZaDbRasterImageDef> def(new ZaDbRasterImageDef, kZaRxObjAttach);
  db->addZaDbObject(def.get(), dict->objectId());
  def->setImage(picture);
  return dict->setAt(name, def.get());
}

}  // namespace dwfimages

ZaSmartPtr<ZaGiRasterImage> decodeDwfPicture(const std::uint8_t* file, std::size_t size) {
  return dwfimages::decodePicture(file, size);
}

bool addEmbeddedImage(ZaDbDatabase* db, ZaDbBlockTableRecord& block, const std::uint8_t* file, std::size_t size,
                      const DwfImagePlace& place, const ZaString& baseName) {
  // Tested before any decoding, so that without the image classes the drawing stays untouched.
  if (!ZaDbRasterImage::desc() || !ZaDbRasterImageDef::desc()) return false;
  ZaSmartPtr<ZaGiRasterImage> picture = dwfimages::decodePicture(file, size);
  if (picture.isNull()) return false;
  // Comes after the decoding because it may create the image dictionary; unreadable bytes
  // therefore leave no empty dictionary behind.
  const ZaDbObjectId defId = dwfimages::addDefinition(db, picture, baseName);
  if (defId.isNull()) return false;
  ZaSmartPtr<ZaDbRasterImage> image(new ZaDbRasterImage, kZaRxObjAttach);
  image->setDatabaseDefaults(db);
  image->setImageDefId(defId);
  // With perPixel, 200 columns and a width vector of (0.5, 0, 0) give u = (100, 0, 0); otherwise
  // the vectors already span the whole picture and the factor is 1.
  const double columns = place.perPixel ? double(picture->pixelWidth()) : 1.0;
  const double rows = place.perPixel ? double(picture->pixelHeight()) : 1.0;
  const ZaGeVector3d u = place.width * columns, v = place.height * rows;
  ZaGePoint3d origin = place.origin;
  // On paper of 297 x 210 a picture of 100 x 50 moves by (98.5, 80). A picture larger than the
  // paper moves the other way, and only u.x and v.y enter, so the vectors are taken to lie along
  // the axes.
  if (place.centre) origin += ZaGeVector3d((place.paperWidth - u.x) * 0.5, (place.paperHeight - v.y) * 0.5, 0.0);
  image->setOrientation(origin, u, v);
  image->setDisplayOpt(ZaDbRasterImage::kDisplayImage, true);
  image->setDisplayOpt(ZaDbRasterImage::kDisplayWhenNotAligned, true);
  block.appendZaDbEntity(image.get());
  return true;
}

}  // namespace KV_DWF_IMPORT
