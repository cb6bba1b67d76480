// The raster image definition: its file names, the picture read on demand
// through the host's file search and the raster services module, its size
// and resolution taken from the picture, and its DWG and DXF records.
#include "database/images/ZaDbRasterImageDef.h"

#include <cmath>
#include <filesystem>

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbEntity.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaMutexPool.h"
#include "database/root/ZaAuditInfo.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zadb_imagedef {
namespace lit = ZaDbFileLiterals::RasterImage;

// The path where `name` is found for `db` (the name itself outside a
// database); empty when it is not.
ZaString foundPath(const ZaString& name, ZaDbDatabase* db) {
  // An empty name returns before any search, so callers have a single case to test: an empty
  // result means there is nothing to open.
  if (name.isEmpty()) return {};
  ZaDbBaseHostAppServices* host = db ? db->appServices() : nullptr;
  if (host) return host->findFile(name, db, kEmbeddedImageFile);
  // The error code overload reports a file system error through `ec` instead of throwing, and such
  // an error ends up as "not found" here.
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(name.c_str()), ec) ? name : ZaString();
}

// The DXF read loops test this before each nextItem(), so that they stop at the end of the object
// or at its extended data instead of consuming groups that belong to what follows.
bool inSubclass(ZaDbDxfFiler* filer) {
  return !filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData();
}

// The result is null when there is no linker, when the linker gives no module, or when the module
// does not implement the services interface. load() then ends without a picture and returns
// eInvalidInput.
ZaRxRasterServices* rasterServices() {
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  ZaRxModulePtr module = linker ? linker->loadModule(ZaDbFileLiterals::kRasterServicesModuleName, true)
                                : ZaRxModulePtr();
  return dynamic_cast<ZaRxRasterServices*>(module.get());
}
}  // namespace zadb_imagedef

// The unit code is the index into the table. Entry 0 holds 0.0, so a caller has to rule out code 0
// before using the result as a factor, as setImage() and ZaDbRasterImage::scale() do.
double zadbRasterUnitMillimetres(int units) {
  static constexpr double kMillimetres[] = {0.0,
                                            1.0,
                                            10.0,
                                            1000.0,
                                            1000000.0,
                                            25.4,
                                            304.79999999999995,
                                            914.3999999999999,
                                            1609343.9999999998,
                                            0.000025399999999999997,
                                            0.0254,
                                            1.0000000000000001e-7,
                                            1e-6,
                                            0.001,
                                            100.0,
                                            10000.0,
                                            100000.0,
                                            1e12,
                                            1.495978707e14,
                                            9.4607304725808e18,
                                            3.08567758146719e19};
  // The table has 21 entries. A code outside them, such as -1 or 21, counts as one millimetre, so
  // lengths multiplied by the result stay as they are.
  if (units < 0 || units > 20) return 1.0;
  return kMillimetres[units];
}

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbRasterImageDef, ZaDbObject)
ZaRxObjectPtr ZaDbRasterImageDef::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbRasterImageDef, kZaRxObjAttach);
}
void ZaDbRasterImageDef::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace lit = ZaDbFileLiterals::RasterImage;
  // The class descriptor is a global that is filled once. Calling this again while it is set
  // throws instead of registering the class twice.
  if (g_pZaDbRasterImageDefDesc) throw ZaError(eExtendedError);
  g_pZaDbRasterImageDefDesc = newZaRxClass(lit::kDefClassName, ZaDbObject::desc(), &pseudoConstructor,
                                           ZaDb::kDHL_1014, 0, 0x8000, lit::kDefDxfName, lit::kAppName,
                                           appNameChangeFunc, 0x180);
}

ZaDbRasterImageDef::ZaDbRasterImageDef() : ZaDbObject(new ZaDbRasterImageDefImpl) {}

// ----- The picture -----

void ZaDbRasterImageDefImpl::setImage(const ZaSmartPtr<ZaGiRasterImage>& image) {
  // This returns early just when both pictures are null. Passing the picture already held goes on
  // to the code below, which dwgInFields() relies on to work out size and resolution again.
  if (image.get() == m_image.get() && image.isNull()) return;
  m_image = image;
  // A null picture drops the one held but leaves the loaded flag, size and resolution alone, so
  // geometry that depends on them still has numbers to work with.
  if (image.isNull()) return;
  m_loaded = true;
  m_size = ZaGeVector2d(image->pixelWidth(), image->pixelHeight());
  double x = 0.0, y = 0.0;
  const int units = int(image->defaultResolution(x, y));
  m_resolutionUnits = std::uint8_t(units);
  // Both counts must be positive, which also keeps zero out of the divisions. With units 5 and 300
  // pixels per unit, a pixel measures 25.4 / 300, about 0.0847 mm.
  if (units != 0 && x > 0.0 && y > 0.0) {
    const double mm = zadbRasterUnitMillimetres(units);
    m_resolutionMMPerPixel = ZaGeVector2d(mm / x, mm / y);
    return;
  }
  // Without a usable resolution, both axes get one over the pixel width, so the picture is one
  // unit wide and keeps its proportions. 640 x 480 pixels give 1 / 640 = 0.0015625, hence 1 by
  // 0.75. A zero width gives 0.0 instead of a division by zero.
  const double perPixel = std::fabs(m_size.x) > 1e-10 ? 1.0 / m_size.x : 0.0;
  m_resolutionMMPerPixel = ZaGeVector2d(perPixel, perPixel);
}

ZaResult ZaDbRasterImageDefImpl::load(ZaDbObject* self) {
  using namespace zadb_imagedef;
  // A picture already held makes this a no-op. The file is read again after unload() or a new
  // active path has dropped the picture.
  if (!m_image.isNull()) return eOk;
  // The flag is set before the search, so it records that a load was asked for, not that it
  // worked. The outcome is kept in m_loadFailed.
  m_loaded = true;
  // The active path takes precedence over the source name. The search result then overwrites it,
  // so after a failed search it is empty and the next load starts again from the source name.
  const ZaString path = m_activeFileName.isEmpty() ? m_sourceFileName : m_activeFileName;
  m_activeFileName = foundPath(path, self->database());
  if (m_activeFileName.isEmpty()) {
    m_loadFailed = true;
    return eFileNotFound;
  }
  try {
    if (ZaRxRasterServices* services = rasterServices()) {
      ZaSmartPtr<ZaGiRasterImage> picture = services->loadRasterImage(m_activeFileName, nullptr);
      if (!picture.isNull()) setImage(picture->changeImageSource(ZaGiRasterImage::ImageSource(0), nullptr));
    }
  } catch (const ZaError& error) {
    // A ZaError from the module becomes a result code here. Recording the failure keeps image()
    // from trying the same file again on each call.
    m_loadFailed = true;
    return error.code();
  }
  // This is also reached when there were no services or they returned no picture, and both count
  // as failures. A successful load clears the mark of an earlier one.
  m_loadFailed = m_image.isNull();
  return m_loadFailed ? eInvalidInput : eOk;
}

ZaString ZaDbRasterImageDef::sourceFileName() const {
  assertReadEnabled();
  return defImpl()->m_sourceFileName;
}

// The name is stored even when no file is found for it. eFileAccessErr tells the caller that no
// active path could be set, not that the call had no effect.
ZaResult ZaDbRasterImageDef::setSourceFileName(const ZaString& name) {
  assertWriteEnabled();
  ZaDbRasterImageDefImpl* d = defImpl();
  bool failed = false;
  // In a database the host's search turns the name into a path. Outside one there is no search,
  // and setActiveFileName() checks the name as given.
  if (database()) {
    const ZaString path = zadb_imagedef::foundPath(name, database());
    if (path.isEmpty()) d->m_activeFileName = ZaString(), failed = true;
    else failed = setActiveFileName(path) != eOk;
  } else {
    failed = setActiveFileName(name) != eOk;
  }
  // A new name clears the failure mark, so that image() will try again. Setting the same name once
  // more leaves the mark as it was.
  if (name != d->m_sourceFileName) d->m_sourceFileName = name, d->m_loadFailed = false;
  d->m_dependency.setFileName(name, database(), true);
  return failed ? eFileAccessErr : eOk;
}

ZaString ZaDbRasterImageDef::activeFileName() const {
  assertReadEnabled();
  return defImpl()->m_activeFileName;
}

// The path must exist on disk, otherwise nothing changes and eInvalidInput is returned. Write
// access is demanded once the definition belongs to a database.
ZaResult ZaDbRasterImageDef::setActiveFileName(const ZaString& path) {
  std::error_code ec;
  if (path.isEmpty() || !std::filesystem::exists(std::filesystem::path(path.c_str()), ec)) return eInvalidInput;
  if (database()) assertWriteEnabled();
  ZaDbRasterImageDefImpl* d = defImpl();
  // The same path keeps the picture already read. A different one drops it below, because it came
  // from another file, and the next load reads the new one.
  if (path == d->m_activeFileName) return eOk;
  d->m_activeFileName = path;
  d->m_image = ZaSmartPtr<ZaGiRasterImage>();
  return eOk;
}

// `modify` just selects which access check applies. image() passes false, since it has to load
// through a definition that is open for read.
ZaResult ZaDbRasterImageDef::load(bool modify) {
  if (modify) assertWriteEnabled();
  else assertReadEnabled();
  return defImpl()->load(this);
}

void ZaDbRasterImageDef::unload(bool modify) {
  assertReadEnabled();
  ZaDbRasterImageDefImpl* d = defImpl();
  // With no loaded flag and no picture there is nothing to undo, so the call returns before it
  // asks for write access.
  if (!d->m_loaded && d->m_image.isNull()) return;
  if (modify) assertWriteEnabled();
  // Clearing m_loaded also stops image() from fetching the picture on demand until load() is
  // called again. Both file names are kept, so that load finds the same file.
  d->m_loaded = false, d->m_loadFailed = false;
  d->m_image = ZaSmartPtr<ZaGiRasterImage>();
}

bool ZaDbRasterImageDef::isLoaded() const {
  assertReadEnabled();
  ZaMutexAutoLockPtr lock(this, database());
  // The flag stays true after a failed load, so a caller that needs pixels must also check that
  // image() returns a picture.
  return defImpl()->m_loaded;
}

ZaSmartPtr<ZaGiRasterImage> ZaDbRasterImageDef::image(bool load) const {
  assertReadEnabled();
  // One thread reads the picture; the others wait and share it.
  ZaMutexAutoLockPtr lock(this, database());
  ZaDbRasterImageDefImpl* d = defImpl();
  // The picture is read here on first use, for instance after a file was opened with the loaded
  // flag set. The failure mark prevents a new search for a missing file at each redraw.
  if (load && d->m_loaded && !d->m_loadFailed && d->m_image.isNull())
    const_cast<ZaDbRasterImageDef*>(this)->load(false);
  return d->m_image;
}

void ZaDbRasterImageDef::setImage(const ZaSmartPtr<ZaGiRasterImage>& image, bool modify) {
  if (modify) assertWriteEnabled();
  else assertReadEnabled();
  defImpl()->setImage(image);
}

ZaGeVector2d ZaDbRasterImageDef::size() const {
  assertReadEnabled();
  return defImpl()->m_size;
}
ZaGeVector2d ZaDbRasterImageDef::resolutionMMPerPixel() const {
  assertReadEnabled();
  return defImpl()->m_resolutionMMPerPixel;
}
ZaResult ZaDbRasterImageDef::setResolutionMMPerPixel(const ZaGeVector2d& value) {
  assertWriteEnabled();
  defImpl()->m_resolutionMMPerPixel = value;
  return eOk;
}
ZaGiRasterImage::Units ZaDbRasterImageDef::resolutionUnits() const {
  assertReadEnabled();
  return ZaGiRasterImage::Units(defImpl()->m_resolutionUnits);
}
void ZaDbRasterImageDef::setResolutionUnits(ZaGiRasterImage::Units units) {
  assertWriteEnabled();
  defImpl()->m_resolutionUnits = std::uint8_t(units);
}

// The images are counted through their reactors on this definition. Persistent reactors of other
// kinds, erased ones and null ids are passed over.
int ZaDbRasterImageDef::entityCount() const {
  assertReadEnabled();
  int count = 0;
  for (const ZaDbObjectId& id : getPersistentReactors()) {
    if (id.isNull() || id.isErased()) continue;
    if (!ZaDbRasterImageDefReactor::cast(id.openObject(ZaDb::kForRead).get()).isNull()) ++count;
  }
  return count;
}

void ZaDbRasterImageDef::updateEntities() const {
  // modified() is called directly on each reactor, which marks its owning entity for redraw
  // without any change to the definition itself.
  for (const ZaDbObjectId& id : getPersistentReactors()) {
    ZaSmartPtr<ZaDbRasterImageDefReactor> reactor = ZaDbRasterImageDefReactor::cast(id.openObject(ZaDb::kForRead).get());
    if (!reactor.isNull()) reactor->modified(this);
  }
}

// ----- Filing -----

ZaResult ZaDbRasterImageDefImpl::dwgInFields(ZaDbDwgFiler* filer) {
  m_classVersion = filer->rdInt32();
  m_size = filer->rdVector2d();
  m_sourceFileName = filer->rdString();
  // Undo data carries the active path as well, so undoing restores the path that had been found.
  // Other filers hold just the source name, and the search starts from there.
  if (filer->filerType() == ZaDb::kUndoFiler) m_activeFileName = filer->rdString();
  else m_activeFileName = m_sourceFileName;
  m_loaded = filer->rdBool();
  m_resolutionUnits = filer->rdUInt8();
  m_resolutionMMPerPixel = filer->rdVector2d();
  // A picture that is already in memory takes precedence over the values just read. Setting it
  // again recomputes size and resolution from it and turns the loaded flag back on.
  if (!m_image.isNull()) setImage(ZaSmartPtr<ZaGiRasterImage>(m_image));
  return eOk;
}

void ZaDbRasterImageDefImpl::dwgOutFields(ZaDbDwgFiler* filer) const {
  // The values carry no tags, so their order and types are the format. A change here needs the
  // same change at the same place in dwgInFields(), or the fields after it are misread.
  filer->wrInt32(m_classVersion);
  filer->wrVector2d(m_size);
  filer->wrString(m_sourceFileName);
  if (filer->filerType() == ZaDb::kUndoFiler) filer->wrString(m_activeFileName);
  filer->wrBool(m_loaded);
  filer->wrUInt8(m_resolutionUnits);
  filer->wrVector2d(m_resolutionMMPerPixel);
}

ZaResult ZaDbRasterImageDef::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbRasterImageDefImpl* d = defImpl();
  const ZaResult read = d->dwgInFields(filer);
  // This has to follow the read, since it uses the source name just filled in. The last argument
  // is true for a file filer and false for others such as undo.
  d->m_dependency.setFileName(d->m_sourceFileName, database(), filer->filerType() == ZaDb::kFileFiler);
  return read;
}

void ZaDbRasterImageDef::subClose() {
  defImpl()->m_dependency.subClose(database());
  ZaDbObject::subClose();
}

ZaResult ZaDbRasterImageDef::subErase(bool erasing) {
  const ZaResult result = ZaDbObject::subErase(erasing);
  // The dependency follows the object in both directions, erasing and unerasing, but just when the
  // base class accepted the change. Otherwise the two would disagree.
  if (result == eOk) defImpl()->m_dependency.subErase(erasing, database());
  return result;
}

ZaResult ZaDbRasterImageDef::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  defImpl()->dwgOutFields(filer);
  // A copied definition takes its dictionary along.
  if (filer->filerType() == ZaDb::kWblockCloneFiler) filer->addReference(ownerId(), ZaDb::kHardPointerRef);
  return eOk;
}

ZaResult ZaDbRasterImageDef::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  // A record without this subclass marker is accepted, and the definition keeps the values it had.
  if (!filer->atSubclassData(ZaDbFileLiterals::RasterImage::kDefClassName)) return eOk;
  ZaDbRasterImageDefImpl* d = defImpl();
  while (zadb_imagedef::inSubclass(filer)) {
    switch (filer->nextItem()) {
      // DXF holds the source name alone, so the active path restarts from it and is resolved at
      // the next load.
      case 1: filer->rdString(d->m_sourceFileName), d->m_activeFileName = d->m_sourceFileName; break;
      case 10: filer->rdVector2d(d->m_size); break;
      case 11: filer->rdVector2d(d->m_resolutionMMPerPixel); break;
      case 90: d->m_classVersion = filer->rdInt32(); break;
      case 280: d->m_loaded = filer->rdInt8() != 0; break;
      case 281: d->m_resolutionUnits = std::uint8_t(filer->rdInt8()); break;
      default: break;
    }
  }
  d->m_dependency.setFileName(d->m_sourceFileName, database(), filer->filerType() == ZaDb::kFileFiler);
  return eOk;
}

ZaResult ZaDbRasterImageDef::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbRasterImageDefImpl* d = defImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::RasterImage::kDefClassName);
  filer->wrInt32(90, d->m_classVersion);
  filer->wrString(1, d->m_sourceFileName);
  filer->wrVector2d(10, d->m_size);
  filer->wrVector2d(11, d->m_resolutionMMPerPixel);
  filer->wrInt8(280, std::int8_t(d->m_loaded ? 1 : 0));
  filer->wrInt8(281, std::int8_t(d->m_resolutionUnits));
  return eOk;
}

// ----- Audit and copies -----

void ZaDbRasterImageDefImpl::audit(ZaAuditInfo* info) {
  ZaDbObjectImpl::audit(info);
  // Class versions up to 127 pass: 127 is accepted, 128 is reported. The value is reset to 0 just
  // when the audit is allowed to fix, and the fixed count rises with it.
  if (m_classVersion <= 127) return;
  info->errorsFound(1);
  ZaString value, fix;
  value.format(L"Class version %d", int(m_classVersion));
  fix.format(L"Set to %d", 0);
  info->printError(objectId().openObject(ZaDb::kForRead).get(), value, L"Invalid", fix);
  if (!info->fixErrors()) return;
  m_classVersion = 0;
  info->errorsFixed(1);
}

namespace zadb_imagedef {
/// The destination's image dictionary, made when missing.
ZaDbObjectId destinationImageDictionary(ZaDbDatabase* dest) {
  // The named objects dictionary is opened for write because a new entry may be added to it. If it
  // cannot be had, there is nowhere to put the images and the clone is given up with an exception.
  ZaSmartPtr<ZaDbDictionary> nod =
      ZaDbDictionary::cast(dest->getNamedObjectsDictionaryId().openObject(ZaDb::kForWrite).get());
  if (!nod) throw ZaError(eNoDatabase);
  const ZaDbObjectId found = nod->getAt(lit::kImageDictKey);
  if (!found.isNull()) return found;
  ZaSmartPtr<ZaDbDictionary> dict(new ZaDbDictionary, kZaRxObjAttach);
  // The new dictionary joins the database with the named objects dictionary as its owner before it
  // is entered under the image key.
  dest->addZaDbObject(dict.get(), nod->objectId());
  return nod->setAt(lit::kImageDictKey, dict.get());
}
}  // namespace zadb_imagedef

ZaSmartPtr<ZaDbObject> ZaDbRasterImageDef::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner,
                                                           bool primary) const {
  // The definition's owner is its image dictionary. A translation counts as usable just when it
  // exists, is not null and is not erased.
  ZaDbIdPair pair(ownerId());
  const bool placed = mapping.compute(pair) && !pair.value().isNull() && !pair.value().isErased();
  if (!placed) {
    ZaDbDatabase* dest = mapping.destDb();
    if (!dest) throw ZaError(eNoDatabase);
    // The source dictionary is mapped to the destination's own before the base class clones, so
    // that the owner id already has a translation by then. Definitions from the same dictionary
    // that are cloned later find this entry and skip the step.
    mapping.assign(ZaDbIdPair(ownerId(), zadb_imagedef::destinationImageDictionary(dest), false));
  }
  return ZaDbObject::subWblockClone(mapping, owner, primary);
}

// ----- The reactor -----

ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbRasterImageDefReactor, ZaDbObject)
ZaRxObjectPtr ZaDbRasterImageDefReactor::pseudoConstructor() {
  return ZaRxObjectPtr(new ZaDbRasterImageDefReactor, kZaRxObjAttach);
}
void ZaDbRasterImageDefReactor::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  namespace lit = ZaDbFileLiterals::RasterImage;
  if (g_pZaDbRasterImageDefReactorDesc) throw ZaError(eExtendedError);
  g_pZaDbRasterImageDefReactorDesc =
      newZaRxClass(lit::kReactorClassName, ZaDbObject::desc(), &pseudoConstructor, ZaDb::kDHL_1014, 0, 0x8001,
                   lit::kReactorDxfName, lit::kAppName, appNameChangeFunc, 0x180);
}

ZaDbRasterImageDefReactor::ZaDbRasterImageDefReactor() : ZaDbObject(new ZaDbRasterImageDefReactorImpl) {}

void ZaDbRasterImageDefReactor::modified(const ZaDbObject*) {
  // The reactor is owned by the image entity, so ownerId() leads from a changed definition to the
  // entity that must be redrawn. An owner that is missing or not an entity is ignored.
  ZaSmartPtr<ZaDbEntity> owner = ZaDbEntity::cast(ownerId().openObject(ZaDb::kForWrite).get());
  if (!owner.isNull()) owner->recordGraphicsModified(true);
}

ZaResult ZaDbRasterImageDefReactor::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  if (result != eOk) return result;
  reactorImpl()->m_classVersion = filer->rdInt32();
  return eOk;
}

ZaResult ZaDbRasterImageDefReactor::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  if (result != eOk) return result;
  filer->wrInt32(reactorImpl()->m_classVersion);
  return eOk;
}

ZaResult ZaDbRasterImageDefReactor::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::RasterImage::kReactorClassName)) return eOk;
  while (zadb_imagedef::inSubclass(filer)) {
    const int code = filer->nextItem();
    if (code == 90) reactorImpl()->m_classVersion = filer->rdInt32();
    if (code != 330) continue;
    const ZaDbObjectId owner = filer->rdObjectId();
    // Group 330 sets the owner just for a reactor that is in a database and has none yet. An owner
    // already set is kept, though the id is still read to move past the group.
    if (ownerId().isNull() && !objectId().isNull()) setOwnerId(owner);
  }
  return eOk;
}

ZaResult ZaDbRasterImageDefReactor::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::RasterImage::kReactorClassName);
  filer->wrInt32(90, reactorImpl()->m_classVersion);
  // The owner is written inside the subclass data, where dxfInFields() looks for it.
  filer->wrObjectId(330, ownerId());
  return eOk;
}

ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaDbRasterImageDefTransReactor, ZaDbObjectReactor,
                                ZaDbFileLiterals::RasterImage::kTransReactorClassName)
