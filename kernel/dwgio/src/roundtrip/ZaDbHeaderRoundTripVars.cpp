// Header variables kept as dictionary variables: the long list of the
// R2000 round trip and the shorter one of later versions (one table, the
// R2000-only rows marked), written before a save and applied after a load.
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"

#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "dwgio/roundtrip/ZaDbDxfDictVars.h"
#include "dwgio/dxf/ZaDbDxfHeaderConverters.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/database/ZaDbDatabaseConvert.h"
#include "database/database/ZaDbUndoRecordingOff.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "database/object/ZaResBuf.h"

namespace zadb_hdrrtvars {

namespace L = ZaDbFileLiterals;
namespace RT = ZaDbFileLiterals::HeaderRoundTrip;
using VarDict = ZaSmartPtr<ZaDbDictionary>;

struct VarRow;
/// Writes the row's variable from the header; reads it back from `var`.
using WriteFn = void (*)(ZaDbDatabase*, VarDict&, const VarRow&);
using ReadFn = void (*)(ZaDbDatabase*, ZaDbDictionaryVar*);

struct VarRow {
  const wchar_t* name;
  /// Kept by the R2000 round trip only.
  bool r15Only;
  double defaultNumber;
  const wchar_t* defaultText;
  WriteFn write;
  ReadFn read;
};

template <auto Get>
using ValueOf = std::remove_cvref_t<decltype((std::declval<const ZaDbDatabase&>().*Get)())>;

/// Booleans, integers of 8 and 16 bits, reals and 2D points: the text of
/// the typed value, read back through the variable's own reading.
template <auto Get, auto Set, class Stored>
struct Typed {
  static void write(ZaDbDatabase* db, VarDict& vars, const VarRow& row) {
    const Stored value = Stored((db->*Get)());
    createDictVar(db, vars, row.name, value, defaultOf(row));
  }
  static void read(ZaDbDatabase* db, ZaDbDictionaryVar* var) {
    Stored value{};
    if (var->valueAs(value)) (db->*Set)(ValueOf<Get>(value));
  }
  static Stored defaultOf(const VarRow& row) {
    if constexpr (std::is_same_v<Stored, ZaGePoint2d>) return ZaGePoint2d(row.defaultNumber, row.defaultNumber);
    else return Stored(row.defaultNumber);
  }
};

template <auto Get, auto Set>
struct Text {
  static void write(ZaDbDatabase* db, VarDict& vars, const VarRow& row) {
    createDictVar(db, vars, row.name, ZaString((db->*Get)()), ZaString(row.defaultText));
  }
  static void read(ZaDbDatabase* db, ZaDbDictionaryVar* var) { (db->*Set)(var->value()); }
};

/// Values kept through a converter pair; the default is the converted text
/// of the row's default value.
template <auto Get, auto Set, auto From, auto To>
struct Converted {
  static void write(ZaDbDatabase* db, VarDict& vars, const VarRow& row) {
    createDictVar(db, vars, row.name, textOf(db), ZaString(row.defaultText));
  }
  static ZaString textOf(ZaDbDatabase* db) {
    const auto value = (db->*Get)();
    // A null style id is the empty text; asking the converter would only
    // make an empty style dictionary in the drawing.
    if constexpr (std::is_same_v<decltype(value), const ZaDbObjectId>)
      if (value.isNull()) return ZaString();
    return From(value, db);
  }
  static void read(ZaDbDatabase* db, ZaDbDictionaryVar* var) { (db->*Set)(To(var->value(), db)); }
};

void readAnnoScale(ZaDbDatabase* db, ZaDbDictionaryVar* var) {
  db->setCANNOSCALE(convert_to_ZAANNOSCALE(var->value(), db));
}

#define ZA_RTV_ROW(N, r15, number, text, ...) {L"" #N, r15, number, text, &__VA_ARGS__::write, &__VA_ARGS__::read}
#define ZA_RTV_GS(N) &ZaDbDatabase::get##N, &ZaDbDatabase::set##N
#define ZA_RTV_B(N, r15, def) ZA_RTV_ROW(N, r15, def, nullptr, Typed<ZA_RTV_GS(N), bool>)
#define ZA_RTV_I(N, r15, def) ZA_RTV_ROW(N, r15, def, nullptr, Typed<ZA_RTV_GS(N), int>)
#define ZA_RTV_D(N, r15, def) ZA_RTV_ROW(N, r15, def, nullptr, Typed<ZA_RTV_GS(N), double>)
#define ZA_RTV_P(N, r15) ZA_RTV_ROW(N, r15, 0.0, nullptr, Typed<ZA_RTV_GS(N), ZaGePoint2d>)
#define ZA_RTV_S(N, r15, def) ZA_RTV_ROW(N, r15, 0.0, def, Text<ZA_RTV_GS(N)>)
#define ZA_RTV_C(N, def, from, to) ZA_RTV_ROW(N, false, 0.0, def, Converted<ZA_RTV_GS(N), &from, &to>)

// clang-format off
/// In the order both sides visit them; CANNOSCALE is read only here
/// (HeaderAnnoScaleForSave writes it, on its own version rule).
const VarRow kVars[] = {
    ZA_RTV_C(CTABLESTYLE, L"", convert_from_ZATTABLESTYLEID, convert_to_ZATTABLESTYLEID),
    ZA_RTV_C(CMLEADERSTYLE, L"", convert_from_ZATMLEADERSTYLEID, convert_to_ZATMLEADERSTYLEID),
    {L"CANNOSCALE", false, 0.0, nullptr, nullptr, &readAnnoScale},
    ZA_RTV_B(ANNOALLVISIBLE, false, 1), ZA_RTV_I(ANNOTATIVEDWG, false, 0), ZA_RTV_B(MSLTSCALE, false, 1),
    ZA_RTV_I(LAYEREVAL, false, 1), ZA_RTV_I(LAYERNOTIFY, false, 15), ZA_RTV_I(LIGHTINGUNITS, false, 2),
    ZA_RTV_I(LIGHTSINBLOCKS, false, 1), ZA_RTV_I(DBCSTATE, true, 0), ZA_RTV_I(INTERSECTIONCOLOR, true, 257),
    ZA_RTV_B(INTERSECTIONDISPLAY, true, 0), ZA_RTV_I(HALOGAP, true, 0), ZA_RTV_I(OBSCUREDCOLOR, true, 257),
    ZA_RTV_I(OBSCUREDLTYPE, true, 0), ZA_RTV_I(INDEXCTL, true, 0), ZA_RTV_S(PROJECTNAME, true, L""),
    ZA_RTV_I(SORTENTS, true, 127), ZA_RTV_I(DIMASSOC, true, 2), ZA_RTV_B(HIDETEXT, true, 1),
    ZA_RTV_I(DRAWORDERCTL, false, 3), ZA_RTV_B(HPINHERIT, false, 0), ZA_RTV_P(HPORIGIN, false),
    ZA_RTV_I(FIELDEVAL, false, 31), ZA_RTV_D(MSOLESCALE, false, 1.0), ZA_RTV_I(UPDATETHUMBNAIL, false, 15),
    ZA_RTV_D(PSOLWIDTH, true, 0.25), ZA_RTV_D(PSOLHEIGHT, true, 4.0), ZA_RTV_I(DWFFRAME, false, 2),
    ZA_RTV_I(DXEVAL, false, 12), ZA_RTV_I(GEOLATLONGFORMAT, false, 1), ZA_RTV_I(GEOMARKERVISIBILITY, false, 1),
    ZA_RTV_I(PREVIEWTYPE, false, 0), ZA_RTV_I(EXPORTMODELSPACE, false, 0), ZA_RTV_I(EXPORTPAPERSPACE, false, 0),
    ZA_RTV_I(EXPORTPAGESETUP, false, 0), ZA_RTV_I(FRAME, false, 3), ZA_RTV_I(PDFFRAME, false, 1),
    ZA_RTV_I(XCLIPFRAME, false, 2), ZA_RTV_I(MESHTYPE, false, 1), ZA_RTV_I(SKYSTATUS, false, 0),
    ZA_RTV_S(HPLAYER, false, L"."), ZA_RTV_I(MIRRHATCH, false, 0),
    ZA_RTV_C(HPTRANSPARENCY, L".", convert_from_ZATTRANSPARENCYDEF, convert_to_ZATTRANSPARENCYDEF),
    ZA_RTV_C(HPCOLOR, L"NONE", convert_from_ZATCOLORDEF, convert_to_ZATCOLORDEF),
    ZA_RTV_C(HPBACKGROUNDCOLOR, L"NONE", convert_from_ZATCOLORDEF, convert_to_ZATCOLORDEF),
    ZA_RTV_C(CETRANSPARENCY, L"0", convert_from_ZaCmTransparency, convert_to_ZaCmTransparency),
    ZA_RTV_C(CVIEWDETAILSTYLE, L"", convert_from_ZATVIEWDETAILSTYLEID, convert_to_ZATVIEWDETAILSTYLEID),
    ZA_RTV_C(CVIEWSECTIONSTYLE, L"", convert_from_ZATVIEWSECTIONSTYLEID, convert_to_ZATVIEWSECTIONSTYLEID),
    ZA_RTV_I(WIPEOUTFRAME, false, 1), ZA_RTV_I(POINTCLOUDCLIPFRAME, false, 2), ZA_RTV_D(MLEADERSCALE, false, 1.0),
    ZA_RTV_I(VIEWUPDATEAUTO, false, 1), ZA_RTV_D(VSACURVATUREHIGH, false, 1.0),
    ZA_RTV_D(VSACURVATURELOW, false, -1.0), ZA_RTV_I(VSACURVATURETYPE, false, 0),
    ZA_RTV_D(VSADRAFTANGLEHIGH, false, 3.0), ZA_RTV_D(VSADRAFTANGLELOW, false, -3.0),
    ZA_RTV_S(VSAZEBRACOLOR1, false, L"RGB:255,255,255"), ZA_RTV_S(VSAZEBRACOLOR2, false, L"RGB:0,0,0"),
    ZA_RTV_I(VSAZEBRADIRECTION, false, 90), ZA_RTV_I(VSAZEBRASIZE, false, 45), ZA_RTV_I(VSAZEBRATYPE, false, 1),
    ZA_RTV_D(GEOMARKPOSITIONSIZE, false, 1.0), ZA_RTV_I(POINTCLOUDPOINTSIZE, false, 2),
    ZA_RTV_S(DIMLAYER, false, L"."), ZA_RTV_D(SECTIONOFFSETINC, false, 6.0),
    ZA_RTV_D(SECTIONTHICKNESSINC, false, 1.0), ZA_RTV_I(XREFOVERRIDE, false, 0),
    ZA_RTV_S(CENTERCROSSGAP, false, L"0.05x"), ZA_RTV_S(CENTERCROSSSIZE, false, L"0.1x"),
    ZA_RTV_D(CENTEREXE, false, 0.12), ZA_RTV_S(CENTERLAYER, false, L"."), ZA_RTV_D(CENTERLTSCALE, false, 1.0),
    ZA_RTV_S(CENTERLTYPE, false, L"CENTER2"), ZA_RTV_S(CENTERLTYPEFILE, false, RT::kCenterLtypeFileDefault),
    ZA_RTV_B(CENTERMARKEXE, false, 1),
};
// clang-format on
#undef ZA_RTV_B
#undef ZA_RTV_I
#undef ZA_RTV_D
#undef ZA_RTV_P
#undef ZA_RTV_S
#undef ZA_RTV_C
#undef ZA_RTV_GS
#undef ZA_RTV_ROW

bool isCannoscale(const VarRow& row) { return row.write == nullptr; }
bool isMLeaderStyle(const VarRow& row) { return row.write == kVars[1].write; }
bool mleaderStylesKnown() { return ZaDbMLeaderStyle::desc() != nullptr; }

ZaSmartPtr<ZaDbDictionary> asDictionary(const ZaSmartPtr<ZaDbObject>& object) {
  if (!object) return ZaSmartPtr<ZaDbDictionary>();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object.get());
  if (!dict) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbDictionary::desc());
  return dict;
}

/// Runs a resolution step of a load. A damaged file may name an object of
/// another kind where a dictionary belongs: what the step did not reach is
/// left as read, with a warning, and the load goes on.
template <class Step>
void loadTolerant(ZaDbDatabase* db, Step step) {
  try {
    step();
  } catch (const ZaError& e) {
    if (e.code() != eNotThatKindOfClass) throw;
    if (ZaDbBaseHostAppServices* host = db->appServices()) host->warning(e.code());
  }
}

ZaSmartPtr<ZaDbDictionary> openNod(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  return asDictionary(db->getNamedObjectsDictionaryId().safeOpenObject(mode));
}

/// The variable dictionary opened for write, or null.
VarDict openVars(const ZaDbDictionary* nod) {
  return asDictionary(nod->getAt(L::kVariableDictionary, ZaDb::kForWrite));
}

VarDict makeVars(ZaDbDatabase* db, ZaDbDictionary* nod) {
  VarDict vars(new ZaDbDictionary, kZaRxObjAttach);
  nod->upgradeOpen();
  db->addZaDbObject(vars.get(), nod->objectId());
  nod->setAt(L::kVariableDictionary, vars.get());
  nod->downgradeOpen();
  return vars;
}

/// The two variables whose entries carry short names are worked on under
/// their long names; `toLong` false gives the short names back.
void renameShortNamed(ZaDbDictionary* vars, bool toLong) {
  const wchar_t* pairs[2][2] = {{RT::kObscuredColorShort, L"OBSCUREDCOLOR"},
                                {RT::kObscuredLtypeShort, L"OBSCUREDLTYPE"}};
  for (const auto& pair : pairs) {
    const ZaString from = pair[toLong ? 0 : 1], to = pair[toLong ? 1 : 0];
    if (vars->has(from) && !vars->has(to)) vars->setName(from, to);
  }
}

void writeRows(ZaDbDatabase* db, VarDict& vars, bool r15) {
  for (const VarRow& row : kVars)
    if (!isCannoscale(row) && (r15 || !row.r15Only)) row.write(db, vars, row);
}

/// Applies one variable; a value the header refuses is reported and the
/// variable erased.
void applyRow(ZaDbDatabase* db, ZaDbDictionary* vars, const VarRow& row) {
  ZaSmartPtr<ZaDbDictionaryVar> var = ZaDbDictionaryVar::cast(vars->getAt(row.name, ZaDb::kForWrite).get());
  if (!var) return;
  try {
    row.read(db, var.get());
  } catch (const ZaError&) {
    handleInvalidSysvar(db, row.name, var.get(), nullptr);
  }
}

void applyRows(ZaDbDatabase* db, ZaDbDictionary* vars, bool r15) {
  const bool mleaders = mleaderStylesKnown();
  for (const VarRow& row : kVars)
    if ((r15 || !row.r15Only) && (mleaders || !isMLeaderStyle(row))) applyRow(db, vars, row);
}

/// An empty style dictionary made only for the conversion leaves again,
/// with the variable naming its current style.
void dropEmptyStyleDict(ZaDbDictionary* nod, ZaDbDictionary* vars, const wchar_t* key, const wchar_t* var) {
  ZaSmartPtr<ZaDbDictionary> styles = asDictionary(nod->getAt(key, ZaDb::kForWrite));
  if (!styles || styles->numEntries() != 0) return;
  if (vars) vars->remove(ZaString(var));
  nod->upgradeOpen();
  nod->remove(ZaString(key));
  nod->downgradeOpen();
}

/// A variable the file always carries after a round trip.
void ensureVar(ZaDbDatabase* db, VarDict& vars, const wchar_t* name, int value) {
  if (vars->has(ZaString(name))) return;
  getDictionaryVar(db, vars, name, ZaDb::kForWrite)->setValue(value);
}

void writeR15Vars(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbDictionary> nod = openNod(db, ZaDb::kForRead);
  ZaDbUndoRecordingOff undoOff(db);
  VarDict vars = openVars(nod.get());
  if (!vars) vars = makeVars(db, nod.get());
  renameShortNamed(vars.get(), true);
  writeRows(db, vars, true);
  renameShortNamed(vars.get(), false);
  dropEmptyStyleDict(nod.get(), vars.get(), L::kDictTableStyle, L"CTABLESTYLE");
  ensureVar(db, vars, L"DIMASSOC", db->getDIMASSOC());
  ensureVar(db, vars, L"HIDETEXT", db->getHIDETEXT() ? 1 : 0);
  dropEmptyStyleDict(nod.get(), vars.get(), L::kDictDetailViewStyle, L"CVIEWDETAILSTYLE");
  dropEmptyStyleDict(nod.get(), vars.get(), L::kDictSectionViewStyle, L"CVIEWSECTIONSTYLE");
}

ZaDbObjectId openableId(const ZaDbObjectId& id) {
  return !id.isNull() && id.openObject(ZaDb::kForRead) ? id : ZaDbObjectId();
}

/// Whether entry `key` of `roundTrip` is an xrecord holding `id` alone.
bool holdsId(ZaDbDatabase* db, ZaDbDictionary* roundTrip, const wchar_t* key, const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(roundTrip->getAt(key, ZaDb::kForRead).get());
  ZaSmartPtr<ZaResBuf> chain = xrec ? xrec->rbChain(db) : ZaSmartPtr<ZaResBuf>();
  return chain && !chain->next() && chain->restype() == 340 && chain->getObjectId(db) == id;
}

void setIdEntry(ZaDbDatabase* db, ZaDbDictionary* roundTrip, const wchar_t* key, const ZaDbObjectId& id) {
  if (id.isNull()) return;
  // An entry already holding the id keeps its record and handle.
  if (roundTrip->has(ZaString(key))) return;
  ZaSmartPtr<ZaDbXrecord> xrec(new ZaDbXrecord, kZaRxObjAttach);
  db->addZaDbObject(xrec.get(), roundTrip->objectId());
  roundTrip->setAt(key, xrec.get());
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(340);
  rb->setObjectId(id);
  xrec->setFromRbChain(rb.get(), db);
}

/// The ids of the colour and material dictionaries, in the round-trip
/// dictionary.
void writeDictIds(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbDictionary> nod = openNod(db, ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> roundTrip = asDictionary(nod->getAt(RT::kDictionary, ZaDb::kForWrite));
  const ZaDbObjectId color = openableId(db->getColorDictionaryId(false));
  const ZaDbObjectId material = openableId(db->getMaterialDictionaryId(false));
  const bool colorKept = roundTrip && !color.isNull() && holdsId(db, roundTrip.get(), RT::kColorDict, color);
  const bool materialKept =
      roundTrip && !material.isNull() && holdsId(db, roundTrip.get(), RT::kMaterialDict, material);
  if (roundTrip && !(colorKept && materialKept)) {
    // Whole, for the save's undo: entries record none of their own.
    roundTrip->assertWriteEnabled(true, true);
    if (!colorKept) roundTrip->remove(ZaString(RT::kColorDict));
    if (!materialKept) roundTrip->remove(ZaString(RT::kMaterialDict));
  }
  if (color.isNull() && material.isNull()) return;
  if (!roundTrip) {
    roundTrip = ZaSmartPtr<ZaDbDictionary>(new ZaDbDictionary, kZaRxObjAttach);
    nod->upgradeOpen();
    nod->assertWriteEnabled(true, true);
    db->addZaDbObject(roundTrip.get(), nod->objectId());
    nod->setAt(RT::kDictionary, roundTrip.get());
  }
  setIdEntry(db, roundTrip.get(), RT::kColorDict, color);
  setIdEntry(db, roundTrip.get(), RT::kMaterialDict, material);
}

/// The INDEXCTL variable keeps its two low bits.
void cleanIndexCtl(ZaDbDictionary* vars) {
  ZaSmartPtr<ZaDbObject> object = vars->getAt(L"INDEXCTL", ZaDb::kForWrite);
  if (!object) return;
  ZaSmartPtr<ZaDbDictionaryVar> var = ZaDbDictionaryVar::cast(object.get());
  if (!var) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbDictionaryVar::desc());
  int value = 0;
  if (var->valueAs(value)) var->setValue(value & 3);
}

void resolveVars(ZaDbDatabase* db, ZaDbDictionary* nod) {
  // A host without the variable class reads the entries as records kept
  // as read: they stay so, and the header keeps the file's values.
  if (!ZaDbDictionaryVar::desc()) return;
  VarDict vars = openVars(nod);
  if (!vars) return;
  renameShortNamed(vars.get(), true);
  cleanIndexCtl(vars.get());
  applyRows(db, vars.get(), true);
  renameShortNamed(vars.get(), false);
  // Taken into the header: the entries go with their variables, which
  // would otherwise stay in the drawing owned by a dictionary not naming
  // them (and be written so, one more pair at each save).
  for (const wchar_t* name : {L"PSOLHEIGHT", L"PSOLWIDTH", L"CANNOSCALE"}) {
    ZaSmartPtr<ZaDbObject> var = vars->getAt(ZaString(name), ZaDb::kForWrite);
    vars->remove(ZaString(name));
    if (var) var->erase(true);
  }
}

/// A colour or material dictionary lost by the older file made again,
/// empty, under the handle the round-trip dictionary kept.
void rebuildDict(ZaDbDatabase* db, ZaDbDictionary* nod, ZaDbDictionary* roundTrip, const wchar_t* entry,
                 const wchar_t* key) {
  if (nod->has(ZaString(key))) return;
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(roundTrip->getAt(entry, ZaDb::kForWrite).get());
  if (!xrec) return;
  ZaSmartPtr<ZaResBuf> chain = xrec->rbChain(db);
  // Without a kept handle there is nothing to make again.
  if (!chain || chain->getHandle().isNull()) return;
  ZaSmartPtr<ZaDbDictionary> made(new ZaDbDictionary, kZaRxObjAttach);
  try {
    db->addZaDbObject(made.get(), nod->objectId(), chain->getHandle());
  } catch (const ZaError&) {
    return;  // The handle is another object's: nothing is made.
  }
  nod->setAt(key, made.get());
  xrec->erase(true);
}

void resolveDictIds(ZaDbDatabase* db, ZaDbDictionary* nod) {
  ZaSmartPtr<ZaDbDictionary> roundTrip = asDictionary(nod->getAt(RT::kDictionary, ZaDb::kForWrite));
  if (!roundTrip) return;
  rebuildDict(db, nod, roundTrip.get(), RT::kColorDict, L::kDictColor);
  rebuildDict(db, nod, roundTrip.get(), RT::kMaterialDict, L::kDictMaterial);
  // The dictionary stays as the file gave it, so that a save of the file's
  // own version writes its records as read; saves of later versions leave
  // it out (DropHeaderRoundTrip), saves of R2000 and older rewrite it.
}

}  // namespace zadb_hdrrtvars

void HeaderRoundTripForR15(ZaDbDatabase* db) {
  HeaderRoundTripForR15Variables(db);
  HeaderRoundTripForR15Dictionaries(db);
}

void HeaderRoundTripForR15Variables(ZaDbDatabase* db) { zadb_hdrrtvars::writeR15Vars(db); }

void HeaderRoundTripForR15Dictionaries(ZaDbDatabase* db) { zadb_hdrrtvars::writeDictIds(db); }

void ResolveHeaderRoundTripForR15(ZaDbDatabase* db, ZaDb::SaveType) {
  using namespace zadb_hdrrtvars;
  // A drawing without a named-objects dictionary (R12 files) keeps nothing.
  if (!db->getNamedObjectsDictionaryId().openObject(ZaDb::kForRead)) return;
  loadTolerant(db, [db] {
    ZaSmartPtr<ZaDbDictionary> nod = openNod(db, ZaDb::kForWrite);
    resolveVars(db, nod.get());
    resolveDictIds(db, nod.get());
  });
}

void DropHeaderRoundTrip(ZaDbDatabase* db) {
  using namespace zadb_hdrrtvars;
  ZaSmartPtr<ZaDbDictionary> nod = openNod(db, ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> roundTrip = asDictionary(nod->getAt(RT::kDictionary, ZaDb::kForWrite));
  if (!roundTrip) return;
  nod->upgradeOpen();
  nod->assertWriteEnabled(true, true);
  nod->remove(ZaString(RT::kDictionary));
  roundTrip->erase(true);
}

void HeaderForR18(ZaDbDatabase* db) {
  using namespace zadb_hdrrtvars;
  VarDict vars = openVars(openNod(db, ZaDb::kForRead).get());
  ZaDbUndoRecordingOff undoOff(db);
  writeRows(db, vars, false);
}

void HeaderAnnoScaleForSave(ZaDbDatabase* db) {
  using namespace zadb_hdrrtvars;
  // Only a scale the drawing holds: asking for the current one would make
  // the scale list of a drawing that never had one.
  const ZaSmartPtr<ZaDbAnnotationScale> scale = ZaDbDatabaseImpl::getImpl(db)->getCANNOSCALE();
  if (!scale) return;
  VarDict vars = openVars(openNod(db, ZaDb::kForRead).get());
  ZaDbUndoRecordingOff undoOff(db);
  createDictVar(db, vars, L"CANNOSCALE", convert_from_ZAANNOSCALE(scale, db), ZaString());
}

void HeaderOlderDefaultsForSave(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  using namespace zadb_hdrrtvars;
  VarDict vars = openVars(openNod(db, ZaDb::kForRead).get());
  ZaDbUndoRecordingOff undoOff(db);
  if (version <= ZaDb::kDHL_2100a) createDictVar(db, vars, L"MSLTSCALE", db->getMSLTSCALE(), false);
  if (version >= ZaDb::kDHL_1800a && version <= ZaDb::kDHL_2400a && db->getXCLIPFRAME() == 2)
    createDictVar(db, vars, L"XCLIPFRAME", 2, 0);
}

void ResolveHeaderForR18(ZaDbDatabase* db) {
  using namespace zadb_hdrrtvars;
  // A file without a named-objects dictionary (DXF files of entities
  // only) has no variables; it loads all the same.
  loadTolerant(db, [db] {
    ZaSmartPtr<ZaDbObject> object = db->getNamedObjectsDictionaryId().openObject(ZaDb::kForWrite);
    ZaSmartPtr<ZaDbDictionary> nod = asDictionary(object);
    if (VarDict vars = nod ? openVars(nod.get()) : VarDict()) applyRows(db, vars.get(), false);
  });
  zadbTakeTextSizeFromStyle(db);
}

void ClearHeaderForR18(ZaDbDatabase* db) {
  using namespace zadb_hdrrtvars;
  ZaSmartPtr<ZaDbDictionary> nod = openNod(db, ZaDb::kForWrite);
  VarDict vars = openVars(nod.get());
  if (!vars) return;
  // Whole, for the save's undo: the removals record none of their own.
  vars->assertWriteEnabled(true, true);
  const bool mleaders = mleaderStylesKnown();
  for (const VarRow& row : kVars)
    if (!row.r15Only && (mleaders || !isMLeaderStyle(row))) vars->remove(ZaString(row.name));
}
