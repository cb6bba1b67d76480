// The page setup: registration, accessors and the setters that need no
// device knowledge.
#include "database/layout/ZaDbPlotSettings.h"

#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

// Holds the page setup values of a plot and gives checked access to them. Readers and setters
// reach the implementation through impl and writeImpl, which assert read or write access first, so
// new accessors should do the same. Most values are plain fields, while plot transparency is kept
// as extended data on the object. copyFrom transfers both kinds from another page setup.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbPlotSettings, ZaDbObject)

ZaRxObjectPtr ZaDbPlotSettings::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbPlotSettings, kZaRxObjAttach); }

void ZaDbPlotSettings::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // The class may be registered only once, and a second call throws before the existing descriptor
  // is replaced.
  if (g_pZaDbPlotSettingsDesc) throw ZaError(eExtendedError);
  g_pZaDbPlotSettingsDesc = newZaRxClass(ZaDbFileLiterals::kPlotSettingsClassName, ZaDbObject::desc(),
                                         &pseudoConstructor, ZaDb::kDHL_1500, 42, 0x8000,
                                         ZaDbFileLiterals::kPlotSettingsDxfName, ZaDbFileLiterals::kObjectDbxClasses,
                                         appNameChangeFunc, 0x180);
}

// The implementation object created here is what makes the static cast in getImpl valid.
ZaDbPlotSettings::ZaDbPlotSettings() : ZaDbObject(new ZaDbPlotSettingsImpl) {}

ZaDbPlotSettingsImpl* ZaDbPlotSettingsImpl::getImpl(const ZaDbPlotSettings* pageSetup) {
  return static_cast<ZaDbPlotSettingsImpl*>(ZaDbSystemInternals::getImpl(pageSetup));
}

bool ZaDbPlotSettingsImpl::isModelLayout() const { return (m_plotFlags & ZaDbPlotSettings::kModelType) != 0; }

ZaDbPlotSettingsImpl* ZaDbPlotSettings::impl(bool forRead) const {
  // With forRead false, the implementation is returned without any access check.
  if (forRead) assertReadEnabled();
  return ZaDbPlotSettingsImpl::getImpl(this);
}

ZaDbPlotSettingsImpl* ZaDbPlotSettings::writeImpl() {
  assertWriteEnabled();
  return ZaDbPlotSettingsImpl::getImpl(this);
}

ZaString ZaDbPlotSettings::getPlotSettingsName() const { return impl(true)->m_name; }
void ZaDbPlotSettings::setPlotSettingsName(const ZaString& name) { writeImpl()->m_name = name; }

ZaString ZaDbPlotSettings::getPlotCfgName() const {
  const ZaString& name = impl(true)->m_plotCfgName;
  // The stored name is matched without regard to case, and callers get one fixed spelling for no
  // device.
  return name.iCompare(ZaDbFileLiterals::kNoneDevice) == 0 ? ZaString(L"None") : name;
}

ZaString ZaDbPlotSettings::getCanonicalMediaName() const { return impl(true)->m_canonicalMediaName; }

void ZaDbPlotSettings::getPlotPaperSize(double& width, double& height) const {
  const ZaDbPlotSettingsImpl* d = impl(true);
  // The size is returned as stored, with neither plot rotation nor scale applied.
  width = d->m_paperWidth;
  height = d->m_paperHeight;
}

void ZaDbPlotSettings::getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const {
  const ZaDbPlotSettingsImpl* d = impl(true);
  left = d->m_leftMargin;
  bottom = d->m_bottomMargin;
  right = d->m_rightMargin;
  top = d->m_topMargin;
}

void ZaDbPlotSettings::getPlotOrigin(double& x, double& y) const {
  const ZaGePoint2d& origin = impl(true)->m_plotOrigin;
  x = origin.x;
  y = origin.y;
}

void ZaDbPlotSettings::getPlotWindowArea(double& xmin, double& ymin, double& xmax, double& ymax) const {
  const ZaDbPlotSettingsImpl* d = impl(true);
  xmin = d->m_windowMin.x;
  ymin = d->m_windowMin.y;
  xmax = d->m_windowMax.x;
  ymax = d->m_windowMax.y;
}

void ZaDbPlotSettings::getCustomPrintScale(double& numerator, double& denominator) const {
  const ZaDbPlotSettingsImpl* d = impl(true);
  numerator = d->m_customPaperUnits;
  denominator = d->m_customDrawingUnits;
}

ZaString ZaDbPlotSettings::getCurrentStyleSheet() const { return impl(true)->m_styleSheet; }
void ZaDbPlotSettings::setPaperImageOrigin(const ZaGePoint2d& origin) { writeImpl()->m_paperImageOrigin = origin; }
bool ZaDbPlotSettings::modelType() const { return impl(true)->isModelLayout(); }

void ZaDbPlotSettings::setFlag(std::uint16_t bit, bool on) {
  std::uint16_t& flags = writeImpl()->m_plotFlags;
  // The flags share one 16-bit word, so only the given bit changes.
  flags = on ? std::uint16_t(flags | bit) : std::uint16_t(flags & ~bit);
}

namespace zadb_plotsettings {
bool needsObject(ZaDbPlotSettings::ShadePlotType type) {
  return type == ZaDbPlotSettings::kVisualStyle || type == ZaDbPlotSettings::kRenderPreset;
}
}  // namespace zadb_plotsettings

ZaResult ZaDbPlotSettings::setShadePlot(ShadePlotType type) {
  // These types refer to an object, so they are accepted only by the overload that takes an id.
  if (zadb_plotsettings::needsObject(type)) return eInvalidInput;
  return setShadePlot(type, ZaDbObjectId());
}

ZaResult ZaDbPlotSettings::setShadePlot(ShadePlotType type, const ZaDbObjectId& id) {
  ZaDbPlotSettingsImpl* d = writeImpl();
  d->m_shadePlot = std::int16_t(type);
  // Types that need no object get a null id, so a reference from an earlier setting does not
  // linger.
  d->m_shadePlotId = zadb_plotsettings::needsObject(type) ? id : ZaDbObjectId();
  return eOk;
}

void ZaDbPlotSettings::setShadePlotResLevel(ShadePlotResLevel level) {
  writeImpl()->m_shadePlotResLevel = std::int16_t(level);
}

void ZaDbPlotSettings::setShadePlotCustomDPI(std::int16_t dpi) {
  ZaDbPlotSettingsImpl* d = writeImpl();
  // The resolution level has to be set to custom before this call. Values below 100 are refused:
  // 99 throws and 100 is stored.
  if (d->m_shadePlotResLevel != kCustom) throw ZaError(eNotApplicable);
  if (dpi < 100) throw ZaError(eInvalidInput);
  d->m_shadePlotCustomDPI = dpi;
}

bool ZaDbPlotSettings::plotTransparency() const {
  ZaSmartPtr<ZaResBuf> chain = xData(ZaDbFileLiterals::kPlotTransparencyApp);
  // The first item holds the application name and the second the value. A missing chain or value
  // reads as off, as does any number other than 1.
  ZaSmartPtr<ZaResBuf> value = chain ? chain->next() : ZaSmartPtr<ZaResBuf>();
  return value && value->getInt32() == 1;
}

void ZaDbPlotSettings::setPlotTransparency(bool on) {
  // Nothing is written when the setting already matches, so switching off an object that has no
  // such data adds none.
  if (plotTransparency() == on) return;
  // In extended data, group 1001 carries the application name and must come first. Group 1071
  // carries a 32-bit integer.
  ZaSmartPtr<ZaResBuf> chain = ZaResBuf::newRb(1001);
  chain->setString(ZaDbFileLiterals::kPlotTransparencyApp);
  ZaSmartPtr<ZaResBuf> value = ZaResBuf::newRb(1071);
  value->setInt32(on ? 1 : 0);
  chain->setNext(value.get());
  // Extended data belongs to a registered application, so the name is added to the database before
  // the data is attached.
  if (ZaDbDatabase* db = database()) db->addRegApp(ZaDbFileLiterals::kPlotTransparencyApp);
  setXData(chain.get());
}

void ZaDbPlotSettings::addToPlotSettingsDict(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> object = db->getPlotSettingsDictionaryId(true).safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object.get());
  // The entry is stored under the current name, so the name has to be set before this call.
  if (dict) dict->setAt(getPlotSettingsName(), this);
}

void ZaDbPlotSettings::copyFrom(const ZaRxObject* source) {
  if (!source) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaDbPlotSettings> from = ZaDbPlotSettings::cast(source);
  if (!from) throw ZaError(eWrongObjectType);
  // Copying into the plain data type takes only the page setup values, even when the source is a
  // derived object with more state.
  const ZaDbPlotSettingsData values = *from->impl(true);
  ZaSmartPtr<ZaResBuf> xdata = from->xData();
  // The cast limits the assignment to the page setup part, so the rest of this object's
  // implementation keeps its own values.
  static_cast<ZaDbPlotSettingsData&>(*writeImpl()) = values;
  // A source without extended data leaves this object's own in place.
  if (xdata) setXData(xdata.get());
}
