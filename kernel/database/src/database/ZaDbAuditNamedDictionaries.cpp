// The audit's table of the named-objects dictionary: each standard entry
// must be of its class, and each standard sub-dictionary must hold entries
// of its class only. A missing entry is no finding here; the required
// objects are the database's own audit.
#include "database/database/ZaDbAuditController.h"

#include "database/annotation/ZaDbScale.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbEntitiesServices.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/objects/ZaDbColor.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zadb_auditnamed {

// Checks the standard entries of the named-objects dictionary against a table of keys and expected
// classes, then hands the whole dictionary to the general ownership walk. Rows are worked through
// in table order. An entry row tests the object under the key, while a sub-dictionary row tests
// the dictionary itself and then what it holds. Two rows have no key and stand for actions that
// must happen at that point of the sequence. Wrong objects are reported in either mode and erased
// only when errors are to be fixed.
constexpr unsigned kMsgNamedEntry = 520;
constexpr unsigned kMsgRemoved = 582;
constexpr unsigned kMsgEntryObject = 757;
constexpr unsigned kMsgClassOfKey = 843;
constexpr unsigned kMsgCannotCast = 873;

using ClassOf = ZaRxClass* (*)();
// The last two kinds are steps, not entries. Their rows carry a null key and a null class
// function, so they have to be handled before either is used.
enum class Kind { kEntry, kSubDictionary, kVerifyMLeaderStyle, kInitializeScales };

struct Row {
  const wchar_t* key;
  Kind kind;
  // A function and not a class pointer, because the table is set up before the classes need be
  // registered; the class is asked for when the row is reached.
  ClassOf cls;
  // Set where the sub-dictionary itself must be a ZaDbDictionaryWithDefault, as for plot style
  // names.
  bool withDefault = false;
  // Set for raster image definitions, whose entries may also be proxies.
  bool allowProxies = false;
};

// Used for classes that are known here by name alone. A null result makes auditNamedDictionaries
// skip the row, so entries of an unregistered class are not judged and not erased.
ZaRxClass* byName(const wchar_t* name) { return ZaRxClass::cast(zarxClassDictionary()->getAt(name).get()).get(); }

template <class C>
ZaRxClass* classOf() {
  return C::desc();
}

namespace lit = ZaDbFileLiterals;

// clang-format off
const Row kRows[] = {
    {lit::FrameVariables::kRasterKey, Kind::kEntry, [] { return byName(lit::FrameVariables::kRasterClassName); }},
    {lit::kDictSectionManager, Kind::kEntry, [] { return byName(lit::Section::kManagerClassName); }},
    {lit::kFieldListKey, Kind::kEntry, classOf<ZaDbFieldList>},
    {lit::FrameVariables::kWipeoutKey, Kind::kEntry, [] { return byName(lit::FrameVariables::kWipeoutClassName); }},
    {lit::kDwgPropsEntry, Kind::kEntry, classOf<ZaDbXrecord>},
    {lit::HeaderRoundTrip::kDictionary, Kind::kEntry, classOf<ZaDbDictionary>},
    {lit::kDictVbaProject, Kind::kSubDictionary, [] { return byName(lit::AuditNamed::kVbaProjectClassName); }},
    {lit::AuditNamed::kDictBackground, Kind::kSubDictionary, [] { return byName(lit::AuditNamed::kBackgroundClassName); }},
    {lit::kVariableDictionary, Kind::kSubDictionary, classOf<ZaDbDictionaryVar>},
    {lit::RasterImage::kImageDictKey, Kind::kSubDictionary, [] { return byName(lit::RasterImage::kDefClassName); }, false, true},
    {lit::kDictLayout, Kind::kSubDictionary, classOf<ZaDbLayout>},
    {lit::kDictPlotSettings, Kind::kSubDictionary, classOf<ZaDbPlotSettings>},
    {lit::kDictColor, Kind::kSubDictionary, classOf<ZaDbColor>},
    {lit::kDictMaterial, Kind::kSubDictionary, classOf<ZaDbMaterial>},
    {lit::kDictVisualStyle, Kind::kSubDictionary, classOf<ZaDbVisualStyle>},
    {lit::kDictTableStyle, Kind::kSubDictionary, classOf<ZaDbTableStyle>},
    {nullptr, Kind::kVerifyMLeaderStyle, nullptr},
    {lit::kDictMleaderStyle, Kind::kSubDictionary, classOf<ZaDbMLeaderStyle>},
    {lit::kDictPlotStyleName, Kind::kSubDictionary, classOf<ZaDbPlaceHolder>, true},
    {lit::kDictGroup, Kind::kSubDictionary, [] { return byName(lit::AuditNamed::kGroupClassName); }},
    {lit::kDictMlineStyle, Kind::kSubDictionary, classOf<ZaDbMlineStyle>},
    {lit::kDictScaleList, Kind::kSubDictionary, classOf<ZaDbScale>},
    {nullptr, Kind::kInitializeScales, nullptr},
    {lit::HeaderRoundTrip::kR2007DimVars, Kind::kSubDictionary, classOf<ZaDbXrecord>},
};
// clang-format on

ZaString hostText(ZaDbDatabase* db, unsigned number, const wchar_t* fallback, const wchar_t* arg) {
  ZaString text = zadbHostMessage(db, number, arg);
  if (text.isEmpty()) text.format(fallback, arg);
  return text;
}

ZaString classNameOf(const ZaRxObject* object) { return object->isA() ? object->isA()->name() : ZaString(); }

/// The entities module's check of the default multileader style; a host
/// without multileader styles has none to check.
void verifyMLeaderStyle(ZaDbDatabase* db, ZaAuditInfo* info) {
  // Both tests come before the module is loaded, so a core-only host never tries to load it.
  if (db->usingCoreOnly() || !ZaDbMLeaderStyle::desc()) return;
  ZaRxModulePtr module = zarxSafeLoadApp(L"KV_DbEntities");
  auto* services = dynamic_cast<ZaDbEntitiesServices*>(module.get());
  // This error is not caught in the table loop. It leaves auditNamedDictionaries and ends the
  // whole audit through the cleanup in auditDatabase.
  if (!services) throw ZaError(eNotThatKindOfClass);
  services->VerifyDefMLeaderStyle(db, info);
}

}  // namespace zadb_auditnamed

// True means that the entry is there and of the expected class. A missing entry and a wrong one
// both give false, so a caller that goes on to read the entry needs no other test.
bool auditNamedDictionaryEntry(const ZaString& key, ZaRxClass* expected, ZaDbDictionary* dict, ZaAuditInfo* info) {
  using namespace zadb_auditnamed;
  const bool fix = info->fixErrors();
  // Opened for write when fixing, since a wrong object is erased through this same pointer.
  ZaSmartPtr<ZaDbObject> object = dict->getAt(key, fix ? ZaDb::kForWrite : ZaDb::kForRead);
  if (!object) return false;
  if (object->isKindOf(expected)) return true;
  ZaDbDatabase* db = dict->database();
  info->errorsFound(1);
  info->printError(object.get(), zadbHostMessage(db, kMsgClassOfKey, classNameOf(object.get()).c_str(), key.c_str()),
                   expected->name(), zadbHostMessage(db, kMsgRemoved));
  if (fix) {
    object->erase();
    info->errorsFixed(1);
  }
  return false;
}

bool auditNamedDictionaryEntry(const ZaString& key, const ZaString& expected, ZaDbDictionary* dict,
                               ZaAuditInfo* info) {
  ZaRxClass* cls = zadb_auditnamed::byName(expected.c_str());
  // With no such class registered there is nothing to compare with, and the entry counts as right.
  return !cls || auditNamedDictionaryEntry(key, cls, dict, info);
}

// The iterator steps on before a repair, so erasing the entry it stood on
// leaves the walk over the others alone.
void auditNamedSubDictionary(const ZaString& key, ZaRxClass* entryClass, ZaDbDictionary* dict, ZaAuditInfo* info,
                             bool withDefault, bool allowProxies) {
  using namespace zadb_auditnamed;
  ZaRxClass* dictClass = withDefault ? ZaDbDictionaryWithDefault::desc() : ZaDbDictionary::desc();
  // A dictionary of the wrong class has been reported by this call, and erased when fixing, so its
  // contents are not looked at.
  if (!dictClass || !auditNamedDictionaryEntry(key, dictClass, dict, info)) return;
  const bool fix = info->fixErrors();
  ZaSmartPtr<ZaDbDictionary> sub = ZaDbDictionary::cast(dict->getAt(key, fix ? ZaDb::kForWrite : ZaDb::kForRead).get());
  if (!sub) return;
  // Stays null unless the row allows proxies, which switches off the proxy test in the loop.
  ZaRxClass* proxy = allowProxies ? byName(ZaDbFileLiterals::Proxy::kObjectMarker) : nullptr;
  ZaDbDatabase* db = dict->database();
  for (auto it = sub->newIterator(ZaRx::kDictIdOrder); !it->done();) {
    ZaSmartPtr<ZaDbObject> entry = it->getObject(ZaDb::kForRead);
    const ZaString name = it->name();
    it->next();
    // An entry that does not open is passed over without a finding. Derived classes pass through
    // isKindOf, while a proxy must be of exactly the marker class.
    if (!entry || entry->isKindOf(entryClass) || (proxy && entry->isA() == proxy)) continue;
    info->errorsFound(1);
    info->printError(hostText(db, kMsgNamedEntry, L"%ls Dictionary", key.c_str()),
                     zadbHostMessage(db, kMsgEntryObject, name.c_str()),
                     zadbHostMessage(db, kMsgCannotCast, classNameOf(entry.get()).c_str(), entryClass->name().c_str()),
                     zadbHostMessage(db, kMsgRemoved));
    if (!fix) continue;
    // Entries are opened for read during the walk, so the write access needed to erase is asked
    // for just here. Entries that pass are never opened for write.
    entry->upgradeOpen();
    entry->erase();
    info->errorsFixed(1);
  }
}

void ZaDbAuditController::auditNamedDictionaries(const ZaDbObjectId& id, ZaAuditInfo* info, ZaDbAuditFiler& filer) {
  using namespace zadb_auditnamed;
  ZaSmartPtr<ZaDbObject> opened;
  // Without a dictionary to open, the method returns quietly and the branch walk at the end is
  // skipped too. An object that opens but is no dictionary throws instead.
  if (id.isNull() || id.openObject(opened, info->fixErrors() ? ZaDb::kForWrite : ZaDb::kForRead) != eOk) return;
  ZaSmartPtr<ZaDbDictionary> named = ZaDbDictionary::cast(opened.get());
  if (!named) throw ZaError(eNotThatKindOfClass);
  ZaDbDatabase* db = named->database();
  for (const Row& row : kRows) {
    // This row stands just before the multileader style dictionary, so the default style is dealt
    // with before that dictionary's entries are judged. The scales row likewise follows the check
    // of the scale list, whose wrong entries are then already gone when fixing.
    if (row.kind == Kind::kVerifyMLeaderStyle) {
      verifyMLeaderStyle(db, info);
      continue;
    }
    if (row.kind == Kind::kInitializeScales) {
      // A host without scales cannot fill the list.
      if (ZaDbScale::desc()) zadbInitializeAnnotationScales(db);
      continue;
    }
    ZaRxClass* cls = row.cls();
    if (!cls) continue;  // the class's module is not loaded
    if (row.kind == Kind::kEntry)
      auditNamedDictionaryEntry(row.key, cls, named.get(), info);
    else
      auditNamedSubDictionary(row.key, cls, named.get(), info, row.withDefault, row.allowProxies);
  }
  // Both pointers hold the same dictionary, so both must let go before auditBranch opens it again.
  // If that open failed, auditOne would return false and the whole branch would go unwalked.
  opened = ZaSmartPtr<ZaDbObject>();
  named = ZaSmartPtr<ZaDbDictionary>();
  auditBranch(id, info, filer);
}
