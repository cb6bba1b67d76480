// The quasi system variables: getters that work their value out, plain
// setters that write it where it lives, and the wrapper that turns a store
// into a full change (compare, check, undo records, notices).
#include "database/sysvars/ZaDbQuasiVars.h"
#include "sysvars/ZaDbQuasiFrames.h"
#include "sysvars/ZaDbQuasiViewport.h"
#include "sysvars/ZaDbQuasiVisualStyle.h"

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/layout/ZaDbLayout.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/object/ZaDxfCode.h"
#include "runtime/io/RxSystemServices.h"
#include "database/database/ZaDbCoreModule.h"
#include "database/filing/ZaDbDate.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "database/editor/ZaEditorImpl.h"
#include "sysvars/ZaDbSysVarValRef.h"
#include "database/sysvars/ZaDbSysVarValidator.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "geometry/basics/ZaGeVector3d.h"

#include <algorithm>
#include <vector>

// withEvent calls this twice, with true before the store and false after it, so the undo stream
// names the variable on both sides of the change.
void writeQVarUndo(ZaDbDatabase* db, const ZaString& name, bool opening) {
  ZaDbDwgFiler* filer = db->undoFiler();
  // Without an undo filer nothing is recorded, and write access is not asserted here either.
  if (!filer) return;
  db->assertWriteEnabled(false, true);
  // The class goes first, then the code, then the name, and a reader must take them in that order.
  // 442 marks the opening record and 441 the closing one.
  zaDbWrUndoClass(filer, ZaDbDatabase::desc());
  filer->wrInt16(opening ? 442 : 441);
  filer->wrString(name);
}

namespace zadb_quasivars {
using RbPtr = ZaSmartPtr<ZaResBuf>;

// The converter is a parameter, so the caller picks how the double is put into the buffer;
// TEXTSIZE passes double_to_resbuf.
RbPtr rbWith(void (*put)(double, ZaResBuf*), double v) {
  RbPtr rb = ZaResBuf::newRb();
  put(v, rb.get());
  return rb;
}
// The value is cut to 16 bits with no range check, so callers must pass one that fits. Flags are
// passed as 0 or 1.
RbPtr int16Rb(int v) {
  RbPtr rb = ZaResBuf::newRb();
  ZaInt16_to_resbuf(std::int16_t(v), rb.get());
  return rb;
}
RbPtr textRb(const ZaString& v) {
  RbPtr rb = ZaResBuf::newRb();
  ZaString_to_resbuf(v, rb.get());
  return rb;
}
// The type code is given at creation because setPoint3d is called directly here, where the other
// helpers hand the buffer to a converter function.
RbPtr point3Rb(const ZaGePoint3d& p) {
  RbPtr rb = ZaResBuf::newRb(5009);
  rb->setPoint3d(p);
  return rb;
}
RbPtr point2Rb(const ZaGePoint2d& p) {
  RbPtr rb = ZaResBuf::newRb();
  ZaGePoint2d_to_resbuf(p, rb.get());
  return rb;
}
RbPtr idRb(const ZaDbObjectId& id) {
  RbPtr rb = ZaResBuf::newRb();
  tablerecord_to_resbuf(id, rb.get());
  return rb;
}

// ----- The drawing's file name and the clock -----
int separatorAt(const ZaString& name) {
  // The backslash is looked for only when the name has no forward slash. A negative result means
  // no separator, and both callers test for it.
  const int slash = name.reverseFind(L'/');
  return slash >= 0 ? slash : name.reverseFind(L'\\');
}
RbPtr getQVar_DWGNAME(const ZaDbDatabase* db) {
  const ZaString name = db->getFilename();
  const int i = separatorAt(name);
  // The separator itself is left out. For C:\dwg\a.dwg the index is 6 and the length 12, so 5
  // characters from position 7 are taken: a.dwg.
  return textRb(i < 0 ? name : name.mid(i + 1, name.getLength() - i - 1));
}
RbPtr getQVar_DWGPREFIX(const ZaDbDatabase* db) {
  const ZaString name = db->getFilename();
  const int i = separatorAt(name);
  return textRb(i < 0 ? name : name.mid(0, i + 1));
}
// A drawing counts as titled once it has a file name.
RbPtr getQVar_DWGTITLED(const ZaDbDatabase* db) { return int16Rb(db->getFilename().isEmpty() ? 0 : 1); }
ZaTimeStamp localNow() {
  // DATE and CDATE both take their time from here, so both give local time, read anew on each
  // call.
  ZaTimeStamp now;
  now.getLocalTime();
  return now;
}
RbPtr getQVar_DATE(const ZaDbDatabase*) {
  RbPtr rb = ZaResBuf::newRb();
  ZaDbDate_to_resbuf(ZaDbDate(localNow()), rb.get());
  return rb;
}
RbPtr getQVar_CDATE(const ZaDbDatabase*) {
  const ZaTimeStamp now = localNow();
  // The clock is read once and then split, so the date and time parts belong to the same moment
  // even around midnight.
  short month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, msec = 0;
  now.getDate(month, day, year);
  now.getTime(hour, minute, second, msec);
  // The date fills the whole part: year times 10000, plus month times 100, plus day. Month 3 and
  // day 5 add 305.
  double value = double(std::int32_t(year) * 10000 + month * 100 + day);
  // The time goes into the fraction, with two digits each for hour, minute and second: 14:07:09
  // adds 0.14, 0.0007 and 0.000009, which makes .140709 before the milliseconds.
  value += hour * 0.01;
  value += minute * 0.0001;
  value += second * 0.000001;
  value += msec * 0.00000001;
  RbPtr rb = ZaResBuf::newRb();
  double_to_resbuf(value, rb.get());
  return rb;
}

// ----- Facts of the drawing computed on each read -----
RbPtr getQVar_DIMANNO(const ZaDbDatabase* db) { return int16Rb(db->getDIMANNO() ? 1 : 0); }
RbPtr getQVar_CGEOCS(const ZaDbDatabase* db) { return textRb(db->getCGEOCS()); }
RbPtr getQVar_STUDENTDRAWING(const ZaDbDatabase* db) { return int16Rb(db->isEMR() ? 1 : 0); }

// ----- Current viewport and space -----
// The handles of the "*Active" viewport records, sorted; `first` takes the
// first of them in table order.
std::vector<std::uint64_t> activeViewports(const ZaDbDatabase* db, ZaDbObjectId* first) {
  std::vector<std::uint64_t> handles;
  const ZaSmartPtr<ZaDbObject> tableObj = db->getViewportTableId().openObject();
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableObj.get());
  // Without a viewport table the list stays empty, and CVPORT then turns to the current layout.
  if (table.isNull()) return handles;
  for (auto it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    const ZaSmartPtr<ZaDbObject> recordObj = it->getRecordId().openObject();
    ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(recordObj.get());
    // Several records can share the name *Active, one for each tile of the model-space screen.
    // Case is ignored, and records with other names are skipped.
    if (record.isNull() || record->getName().iCompare(L"*Active") != 0) continue;
    // The empty list marks the first match, so this has to come before the push_back.
    if (first && handles.empty()) *first = it->getRecordId();
    handles.push_back(std::uint64_t(it->getRecordId().getHandle()));
  }
  // After sorting, a record's position depends on its handle and not on its place in the table;
  // getQVar_CVPORT numbers the viewports by that position.
  std::sort(handles.begin(), handles.end());
  return handles;
}

// Paper space answers the number of the current layout's active viewport;
// a layout without any viewport fails with the open error of a null id.
RbPtr getQVar_CVPORT(const ZaDbDatabase* db) {
  // Tiled model space numbers the active records from 2 in handle order. With handles 2A and 31,
  // and 31 first in the table, the index is 1 and the answer 3.
  if (db->getTILEMODE()) {
    ZaDbObjectId first;
    const std::vector<std::uint64_t> handles = activeViewports(db, &first);
    auto it = std::find(handles.begin(), handles.end(), std::uint64_t(first.getHandle()));
    // When no record is active the search finds nothing, and the layout below gives the answer.
    if (it != handles.end()) return int16Rb(int(it - handles.begin()) + 2);
  }
  auto* self = const_cast<ZaDbDatabase*>(db);
  ZaSmartPtr<ZaDbObject> layoutObj = self->currentLayoutId().safeOpenObject();
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(layoutObj.get());
  if (!layout) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaDbObject> vpObj = layout->activeViewportId().safeOpenObject();
  ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(vpObj.get());
  if (!vp) throw ZaError(eNotThatKindOfClass);
  return int16Rb(vp->number());
}

// Whether the model-space copies of the space-dependent variables are in effect.
bool modelCopies(const ZaDbDatabase* db) { return db->getTILEMODE() || getQVar_CVPORT(db)->getInt32() > 1; }

// With TILEMODE on, the model-space value is taken at once. Otherwise CVPORT decides: a number
// above 1 picks the model-space value, 1 or less the paper-space one with the P prefix. That
// second test opens the layout and its viewport, so an error raised there comes out of this getter
// and the others that call modelCopies.
RbPtr getQVar_EXTMIN(const ZaDbDatabase* db) { return point3Rb(modelCopies(db) ? db->getEXTMIN() : db->getPEXTMIN()); }
RbPtr getQVar_EXTMAX(const ZaDbDatabase* db) { return point3Rb(modelCopies(db) ? db->getEXTMAX() : db->getPEXTMAX()); }
RbPtr getQVar_INSBASE(const ZaDbDatabase* db) {
  return point3Rb(modelCopies(db) ? db->getINSBASE() : db->getPINSBASE());
}
RbPtr getQVar_LIMCHECK(const ZaDbDatabase* db) {
  return int16Rb((modelCopies(db) ? db->getLIMCHECK() : db->getPLIMCHECK()) ? 1 : 0);
}
RbPtr getQVar_LIMMIN(const ZaDbDatabase* db) { return point2Rb(modelCopies(db) ? db->getLIMMIN() : db->getPLIMMIN()); }
RbPtr getQVar_LIMMAX(const ZaDbDatabase* db) { return point2Rb(modelCopies(db) ? db->getLIMMAX() : db->getPLIMMAX()); }
// An orthographic view from 1 to 6 is reported as a number and anything else as a record id, so a
// reader must look at the buffer's type. View 3 gives the integer 3, view 0 gives the id.
RbPtr getQVar_UCSNAME(std::int16_t orthoView, const ZaDbObjectId& id) {
  return orthoView >= 1 && orthoView <= 6 ? int16Rb(orthoView) : idRb(id);
}
RbPtr getQVar_UCSNAME(const ZaDbDatabase* db) {
  // The view and the id are a pair and must come from the same space, so one test picks both.
  return modelCopies(db) ? getQVar_UCSNAME(db->getUCSORTHOVIEW(), db->getUCSNAME())
                         : getQVar_UCSNAME(db->getPUCSORTHOVIEW(), db->getPUCSNAME());
}
RbPtr getQVar_UCSORG(const ZaDbDatabase* db) { return point3Rb(modelCopies(db) ? db->getUCSORG() : db->getPUCSORG()); }
RbPtr getQVar_UCSXDIR(const ZaDbDatabase* db) {
  // point3Rb takes a point, so the direction is turned into the point it reaches from the origin;
  // the coordinates stay the same.
  return point3Rb(ZaGePoint3d::kOrigin + (modelCopies(db) ? db->getUCSXDIR() : db->getPUCSXDIR()));
}
RbPtr getQVar_UCSYDIR(const ZaDbDatabase* db) {
  return point3Rb(ZaGePoint3d::kOrigin + (modelCopies(db) ? db->getUCSYDIR() : db->getPUCSYDIR()));
}
RbPtr getQVar_WORLDUCS(const ZaGePoint3d& origin, const ZaGeVector3d& x, const ZaGeVector3d& y) {
  // The answer is 1 only when the origin and both axes match the world system; a UCS that is
  // merely moved gives 0. The z axis needs no test, as it follows from x and y.
  return int16Rb(origin.isEqualTo(ZaGePoint3d::kOrigin) && x.isEqualTo(ZaGeVector3d::kXAxis) &&
                         y.isEqualTo(ZaGeVector3d::kYAxis)
                     ? 1
                     : 0);
}
RbPtr getQVar_WORLDUCS(const ZaDbDatabase* db) {
  // The space is worked out once and used for the three values, so they cannot come from different
  // spaces and the layout is not opened again for each.
  const bool model = modelCopies(db);
  const ZaGeVector3d y = model ? db->getUCSYDIR() : db->getPUCSYDIR();
  const ZaGeVector3d x = model ? db->getUCSXDIR() : db->getPUCSXDIR();
  return getQVar_WORLDUCS(model ? db->getUCSORG() : db->getPUCSORG(), x, y);
}

void setQVar_LIMCHECK(ZaDbDatabase* db, const ZaResBuf* rb) {
  const bool on = rb->getInt8() != 0;
  // The setters use the same test as the getters, so withEvent compares the new value with the
  // very copy that is about to be written.
  modelCopies(db) ? db->setLIMCHECK(on) : db->setPLIMCHECK(on);
}
void setQVar_LIMMIN(ZaDbDatabase* db, const ZaResBuf* rb) {
  const ZaGePoint2d p = rb->getPoint2d();
  modelCopies(db) ? db->setLIMMIN(p) : db->setPLIMMIN(p);
}
void setQVar_LIMMAX(ZaDbDatabase* db, const ZaResBuf* rb) {
  const ZaGePoint2d p = rb->getPoint2d();
  modelCopies(db) ? db->setLIMMAX(p) : db->setPLIMMAX(p);
}
void setQVar_INSBASE(ZaDbDatabase* db, const ZaResBuf* rb) {
  const ZaGePoint3d p = rb->getPoint3d();
  // The insertion base is a 3D point and keeps its z, unlike the 2D limits.
  modelCopies(db) ? db->setINSBASE(p) : db->setPINSBASE(p);
}

// ----- Annotation, dimension unit and text -----
// In model space the drawing's setting, in paper space the current layout's.
ZaSmartPtr<ZaDbLayout> quasiCurrentLayout(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(db->currentLayoutId().safeOpenObject(mode).get());
  // Callers use the result without a null test, so an object of another class has to throw here.
  if (!layout) throw ZaError(eNotThatKindOfClass);
  return layout;
}
RbPtr getQVar_ANNOALLVISIBLE(const ZaDbDatabase* db) {
  // Only TILEMODE counts here, not modelCopies: while a viewport inside a layout is active, the
  // layout's own flag is still the one used.
  if (db->getTILEMODE()) return int16Rb(db->getANNOALLVISIBLE() ? 1 : 0);
  return int16Rb(quasiCurrentLayout(const_cast<ZaDbDatabase*>(db), ZaDb::kForRead)->annoAllVisible() ? 1 : 0);
}
void setQVar_ANNOALLVISIBLE(ZaDbDatabase* db, const ZaResBuf* rb) {
  const bool on = rb->getInt16() != 0;
  if (db->getTILEMODE()) return db->setANNOALLVISIBLE(on);
  // The layout is opened for writing on this path only; with TILEMODE on it is not touched.
  quasiCurrentLayout(db, ZaDb::kForWrite)->setAnnoAllVisible(on);
}
RbPtr getQVar_DIMUNIT(const ZaDbDatabase* db) {
  // The cast makes the call go to dimunit as declared in ZaDimensionInfo.
  return int16Rb(static_cast<const ZaDimensionInfo&>(*ZaDbDatabaseImpl::getImpl(db)).dimunit());
}
void setQVar_DIMUNIT(ZaDbDatabase* db, const ZaResBuf* rb) {
  const std::int16_t v = rb->getInt16();
  // DIMUNIT is registered with ValidateNone, so its range is enforced here: 8 passes, 9 throws
  // before the store.
  if (v < 0 || v > 8) throw ZaError_InvalidSysvarValue(L"DIMUNIT", 0, 8);
  ZaDbDatabaseImpl::getImpl(db)->setDimunit(v);
}
RbPtr getQVar_TEXTSTYLE(const ZaDbDatabase* db) { return idRb(db->getTEXTSTYLE()); }
// When the call comes through the wrapper, ValidateTextStyle has already been applied to the id.
void setQVar_TEXTSTYLE(ZaDbDatabase* db, const ZaResBuf* rb) { db->setTEXTSTYLE(rb->getObjectId(db)); }
RbPtr getQVar_TEXTSIZE(const ZaDbDatabase* db) { return rbWith(&double_to_resbuf, db->getTEXTSIZE()); }
void setQVar_TEXTSIZE(ZaDbDatabase* db, const ZaResBuf* rb) { db->setTEXTSIZE(rb->getDouble()); }

// ----- Layout, login and code page -----
RbPtr getQVar_CTAB(const ZaDbDatabase* db) {
  // The id stays null when the block of the active layout cannot be opened or is of another class;
  // the getter then returns a null id instead of throwing.
  ZaDbObjectId layout;
  ZaSmartPtr<ZaDbObject> obj;
  auto* self = const_cast<ZaDbDatabase*>(db);
  if (self->getActiveLayoutBTRId().openObject(obj, ZaDb::kForRead) == eOk)
    if (ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(obj.get())) layout = block->getLayoutId();
  RbPtr rb = ZaResBuf::newRb(330);
  rb->setObjectId(layout);
  return rb;
}
void setQVar_CTAB(ZaDbDatabase* db, const ZaResBuf* rb) {
  // The layout may be given by name or by id, and the buffer's type code decides: text kinds and
  // 5005 go by name, handle and id kinds by object id, and the rest throw.
  const ZaDxfCode::Type kind = ZaDxfCode::_getType(rb->restype());
  if (kind == ZaDxfCode::kKindName || kind == ZaDxfCode::kKindString || rb->restype() == 5005)
    return db->setCurrentLayout(rb->getString());
  // This range test relies on the order of the enumerators, so one inserted between these two
  // would be taken as an id as well.
  if (kind >= ZaDxfCode::kKindHandle && kind <= ZaDxfCode::kKindHardOwnershipId)
    return db->setCurrentLayout(rb->getObjectId(db));
  throw ZaError(eInvalidInput);
}
// ----- The current plot style name -----
RbPtr getQVar_CPLOTSTYLE(const ZaDbDatabase* db) {
  // With PSTYLEMODE on the answer is fixed and the stored type is not looked at. A second buffer
  // is chained behind the text in this case alone.
  if (db->getPSTYLEMODE()) {
    RbPtr rb = textRb(L"ByColor");
    rb->setNext(ZaResBuf::newRb(5000).get());
    return rb;
  }
  // The types are 0 for by layer, 1 for by block, 2 for the dictionary's default style and 3 for
  // the style in CEPSNID. setQVar_CPLOTSTYLE and setNamedPlotStyle write the same numbers.
  const int type = db->getCEPSNTYPE();
  if (type == 0) return textRb(L"ByLayer");
  if (type == 1) return textRb(L"ByBlock");
  if (type != 2 && type != 3) throw ZaError(eNotApplicable);
  auto* self = const_cast<ZaDbDatabase*>(db);
  ZaSmartPtr<ZaDbObject> dictObj = self->getPlotStyleNameDictionaryId(true).safeOpenObject();
  ZaSmartPtr<ZaDbDictionaryWithDefault> dict = ZaDbDictionaryWithDefault::cast(dictObj.get());
  if (!dict) throw ZaError_NotThatKindOfClass(dictObj->isA(), ZaDbDictionaryWithDefault::desc());
  // Only an id is stored for a named style, so its name is looked up on each read and a renamed
  // entry shows its new name.
  return textRb(dict->nameAt(type == 2 ? dict->defaultId() : db->getCEPSNID()));
}

/// A named plot style: the default one, else an entry (made when new).
void setNamedPlotStyle(ZaDbDatabase* db, const ZaString& name) {
  // Opened for writing from the start, because a new entry may have to be added below.
  ZaSmartPtr<ZaDbObject> dictObj = db->getPlotStyleNameDictionaryId(true).safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionaryWithDefault> dict = ZaDbDictionaryWithDefault::cast(dictObj.get());
  if (!dict) throw ZaError_NotThatKindOfClass(dictObj->isA(), ZaDbDictionaryWithDefault::desc());
  ZaDbObjectId id = dict->getAt(name);
  // The default style is stored as type 2 with a null id, not as type 3 with its own id. The
  // getter asks the dictionary for the default, so the setting follows if another entry becomes
  // the default.
  if (id == dict->defaultId()) {
    db->setCEPSNTYPE(2);
    db->setCEPSNID(ZaDbObjectId());
    return;
  }
  // A null id means that the name has no entry yet. The placeholder is added to the database with
  // the dictionary as owner, and setAt then supplies the id to store.
  if (id.isNull()) {
    ZaSmartPtr<ZaDbPlaceHolder> holder(new ZaDbPlaceHolder, kZaRxObjAttach);
    db->addZaDbObject(holder.get(), dict->objectId());
    id = dict->setAt(name, holder.get());
  }
  // Type and id belong together: the getter uses CEPSNID for type 3 only.
  db->setCEPSNTYPE(3);
  db->setCEPSNID(id);
}

void setQVar_CPLOTSTYLE(ZaDbDatabase* db, const ZaResBuf* rb) {
  ZaString name = rb->getString();
  // Upper case lets the keyword tests below ignore the case of the input, so ByLayer and BYLAYER
  // are the same.
  name.makeUpper();
  const bool byColor = name == ZaString(L"BYCOLOR");
  // Mode and name must agree: BYCOLOR is accepted only with PSTYLEMODE on, and other names only
  // with it off. By color there is nothing to store, hence the early return.
  if (db->getPSTYLEMODE() != byColor) throw ZaError(eNotApplicable);
  if (byColor) return;
  if (name == ZaString(L"BYLAYER") || name == ZaString(L"BYBLOCK")) {
    db->setCEPSNTYPE(name == ZaString(L"BYLAYER") ? 0 : 1);
    // Clearing the id keeps a formerly chosen named style from staying behind.
    db->setCEPSNID(ZaDbObjectId());
    return;
  }
  setNamedPlotStyle(db, name);
}

/// Never the operating system's user name.
RbPtr getQVar_LOGINNAME(const ZaDbDatabase*) { return textRb(ZaString()); }
RbPtr getQVar_SYSCODEPAGE(const ZaDbDatabase*) {
  return int16Rb(int(zaSystemServices()->systemCodePage()));
}

// ----- The wrapper -----
template <class T>
bool sameValue(const T& a, const T& b) {
  // Doubles are compared exactly, so even the smallest difference counts as a change in withEvent.
  return a == b;
}

// Compares, checks, records the opening undo record, tells the reactors,
// stores through the plain setter, tells them again and closes the record.
template <class T, class Check>
void withEvent(ZaDbDatabase* db, const wchar_t* name, const ZaResBuf* rb, ZaSysVarInfo::GetFn get,
               ZaSysVarInfo::SetFn set, Check check) {
  // The old value comes from the getter, so the comparison is made with what a reader would see
  // now. An error in the getter ends the change before anything is recorded.
  const RbPtr current = get(db);
  const T newValue = ZaVarValRef(rb, db);
  const T oldValue = ZaVarValRef(current.get(), db);
  // Setting the value a variable already has ends here: no check, no undo records, no notices and
  // no store.
  if (sameValue(oldValue, newValue)) return;
  // The check comes before the opening record and the first notice, so a value it throws on leaves
  // neither behind.
  check(ZaSysVarValidator<T>(db, name, newValue));
  const ZaString varName(name);
  writeQVarUndo(db, varName, true);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  // The header notice precedes the editor notice, both before and after the store. Both pairs lie
  // between the two undo records, so what a reactor changes in the database meanwhile falls inside
  // them too.
  impl->fire_headerSysVarWillChange(db, varName);
  zaDbFireEditorSysVarWillChange(db, varName);
  set(db, rb);
  impl->fire_headerSysVarChanged(db, varName);
  zaDbFireEditorSysVarChanged(db, varName);
  // Written after the last notice, so that the closing record ends everything the change has
  // caused.
  writeQVarUndo(db, varName, false);
}

// Puts both function pointers into one ZaSysVarInfo and enters it under the name. g_SysVarDict
// must already exist when this runs.
void put(const wchar_t* name, ZaSysVarInfo::GetFn get, ZaSysVarInfo::SetFn set) {
  ZaSmartPtr<ZaSysVarInfo> info = ZaRxObjectImpl<ZaSysVarInfo>::createObject();
  info->getter = get;
  info->setter = set;
  g_SysVarDict->putAt(name, info.get());
}

// X(NAME, value type, check or nothing): the writable quasi variables here.
#define ZA_DB_QUASI_RW(X)                                                      \
  X(CTAB, ZaDbObjectId, ValidateLayout)                                        \
  X(FRAME, std::int16_t, ValidateNone)                                         \
  X(IMAGEFRAME, std::int16_t, ValidateNone)                                    \
  X(PDFFRAME, std::int16_t, ValidateNone)                                      \
  X(XCLIPFRAME, std::int16_t, ValidateNone)                                    \
  X(POINTCLOUDCLIPFRAME, std::int16_t, ValidateNone)                           \
  X(WIPEOUTFRAME, std::int16_t, ValidateNone)                                  \
  X(DWFFRAME, std::int8_t, ValidateNone)                                       \
  X(DGNFRAME, std::int8_t, ValidateNone)                                       \
  X(OLEFRAME, std::int8_t, ValidateNone)                                       \
  X(LIMCHECK, bool, ValidateNone)                                              \
  X(LIMMAX, ZaGePoint2d, ValidateNone)                                         \
  X(LIMMIN, ZaGePoint2d, ValidateNone)                                         \
  X(INSBASE, ZaGePoint3d, ValidateNone)                                        \
  X(ANNOALLVISIBLE, bool, ValidateNone)                                        \
  X(DIMUNIT, std::int16_t, ValidateNone)                                       \
  X(TEXTSTYLE, ZaDbObjectId, ValidateTextStyle(false))                         \
  X(TEXTSIZE, double, ValidateNone)                                            \
  X(CVPORT, std::int16_t, ValidateNone)                                        \
  X(CPLOTSTYLE, ZaString, ValidateNone)                                        \
  X(ELEVATION, double, ValidateNone)                                           \
  X(GRIDMODE, std::int16_t, ValidateNone)                                      \
  X(GRIDUNIT, ZaGePoint2d, ValidateNone)                                       \
  X(GRIDDISPLAY, std::int16_t, ValidateNone)                                   \
  X(GRIDMAJOR, std::int16_t, ValidateNone)                                     \
  X(SNAPANG, double, ValidateNone)                                             \
  X(SNAPBASE, ZaGePoint2d, ValidateNone)                                       \
  X(SNAPISOPAIR, std::int16_t, ValidateNone)                                   \
  X(SNAPMODE, std::int16_t, ValidateNone)                                      \
  X(SNAPSTYL, std::int16_t, ValidateNone)                                      \
  X(SNAPUNIT, ZaGePoint2d, ValidateNone)                                       \
  X(UCSVP, std::int16_t, ValidateNone)                                         \
  X(UCSICON, std::int16_t, ValidateNone)                                       \
  X(UCSFOLLOW, std::int16_t, ValidateNone)                                     \
  X(PERSPECTIVE, std::int16_t, ValidateNone)                                   \
  X(DEFAULTLIGHTING, std::int16_t, ValidateRange(0, 1))                        \
  X(DEFAULTLIGHTINGTYPE, std::int16_t, ValidateRange(0, 1))                   \
  X(NAVVCUBEDISPLAY, std::int16_t, ValidateRange(0, 3))                       \
  ZA_DB_QUASI_VS(X)

// The visual-style variables check their values themselves.
#define ZA_DB_QUASI_VS(X)                                                      \
  X(VSBACKGROUNDS, std::int16_t, ValidateNone)                                 \
  X(VSEDGECOLOR, ZaString, ValidateNone)                                       \
  X(VSEDGEJITTER, std::int16_t, ValidateNone)                                  \
  X(VSEDGELEX, std::int16_t, ValidateNone)                                     \
  X(VSEDGEOVERHANG, std::int16_t, ValidateNone)                                \
  X(VSEDGES, std::int16_t, ValidateNone)                                       \
  X(VSEDGESMOOTH, std::int16_t, ValidateNone)                                  \
  X(VSFACECOLORMODE, std::int16_t, ValidateNone)                               \
  X(VSFACEHIGHLIGHT, std::int16_t, ValidateNone)                               \
  X(VSFACEOPACITY, std::int16_t, ValidateNone)                                 \
  X(VSFACESTYLE, std::int16_t, ValidateNone)                                   \
  X(VSHALOGAP, std::int16_t, ValidateNone)                                     \
  X(VSINTERSECTIONCOLOR, ZaString, ValidateNone)                               \
  X(VSINTERSECTIONEDGES, std::int16_t, ValidateNone)                           \
  X(VSINTERSECTIONLTYPE, std::int16_t, ValidateNone)                           \
  X(VSISOONTOP, std::int16_t, ValidateNone)                                    \
  X(VSLIGHTINGQUALITY, std::int16_t, ValidateNone)                             \
  X(VSMATERIALMODE, std::int16_t, ValidateNone)                                \
  X(VSMONOCOLOR, ZaString, ValidateNone)                                       \
  X(VSOBSCUREDCOLOR, ZaString, ValidateNone)                                   \
  X(VSOBSCUREDEDGES, std::int16_t, ValidateNone)                               \
  X(VSOBSCUREDLTYPE, std::int16_t, ValidateNone)                               \
  X(VSOCCLUDEDCOLOR, ZaString, ValidateNone)                                   \
  X(VSOCCLUDEDEDGES, std::int16_t, ValidateNone)                               \
  X(VSOCCLUDEDLTYPE, std::int16_t, ValidateNone)                               \
  X(VSSHADOWS, std::int16_t, ValidateNone)                                     \
  X(VSSILHEDGES, std::int16_t, ValidateNone)                                   \
  X(VSSILHWIDTH, std::int16_t, ValidateNone)

// Gives each variable a function of the plain setter shape, because a table row cannot carry the
// value type and the check. FRAME becomes setQVar_FRAME_withEvent, which calls withEvent with
// std::int16_t; the empty wide literal joined to the name makes it L"FRAME".
#define ZA_DB_QUASI_WRAPPER(N, T, Rule)                                                         \
  void setQVar_##N##_withEvent(ZaDbDatabase* db, const ZaResBuf* rb) {                         \
    withEvent<T>(db, L"" #N, rb, &getQVar_##N, &setQVar_##N,                                   \
                 [](const ZaSysVarValidator<T>& v) { ZA_DB_QUASI_CHECK_##Rule; });              \
  }
// The rule named in the list is pasted onto this prefix: ValidateRange(0, 3) becomes
// ZA_DB_QUASI_CHECK_ValidateRange(0, 3) and then v.ValidateRange(0, 3). A new kind of rule
// therefore needs its own macro here.
#define ZA_DB_QUASI_CHECK_ValidateNone v.ValidateNone()
#define ZA_DB_QUASI_CHECK_ValidateLayout v.ValidateLayout()
#define ZA_DB_QUASI_CHECK_ValidateTextStyle(flag) v.ValidateTextStyle(flag)
#define ZA_DB_QUASI_CHECK_ValidateRange(low, high) v.ValidateRange(low, high)
// An entry in the list compiles only if a getter and a plain setter with exactly these names are
// declared before this point, here or in the included headers.
ZA_DB_QUASI_RW(ZA_DB_QUASI_WRAPPER)
#undef ZA_DB_QUASI_WRAPPER
}  // namespace zadb_quasivars

namespace zadb_quasivars {
// Ties a variable's name to its functions; the table of these rows drives both the registration
// and the list of names.
struct QuasiRow {
  const wchar_t* name;
  // UCSNAME and WORLDUCS have overloaded getters, and this pointer type selects the one that takes
  // just the database.
  ZaSysVarInfo::GetFn get;
  ZaSysVarInfo::SetFn set;  // null: read-only
};

// Writable rows hold the wrapped setter, not the plain one, so a store through the dictionary is
// compared, checked and announced.
#define ZA_DB_QRW(N) {L"" #N, &getQVar_##N, &setQVar_##N##_withEvent}
#define ZA_DB_QRO(N) {L"" #N, &getQVar_##N, nullptr}
// Takes three arguments to fit ZA_DB_QUASI_VS but uses only the name. The comma belongs to the
// row, because the list puts nothing between its entries.
#define ZA_DB_QVS_ROW(N, T, Rule) ZA_DB_QRW(N),
// In the order of registration.
const QuasiRow kQuasiRows[] = {
    ZA_DB_QRO(BACKZ), ZA_DB_QRW(CTAB), ZA_DB_QRW(CPLOTSTYLE), ZA_DB_QRW(CVPORT), ZA_DB_QRO(DWGNAME),
    ZA_DB_QRO(DWGPREFIX), ZA_DB_QRO(DWGTITLED), ZA_DB_QRW(ELEVATION), ZA_DB_QRO(EXTMAX), ZA_DB_QRO(EXTMIN),
    ZA_DB_QRO(FRONTZ), ZA_DB_QRW(GRIDMODE), ZA_DB_QRW(GRIDUNIT), ZA_DB_QRW(INSBASE), ZA_DB_QRW(LIMCHECK),
    ZA_DB_QRW(LIMMAX), ZA_DB_QRW(LIMMIN), ZA_DB_QRW(SNAPANG), ZA_DB_QRW(SNAPBASE), ZA_DB_QRW(SNAPISOPAIR),
    ZA_DB_QRW(SNAPMODE), ZA_DB_QRW(SNAPSTYL), ZA_DB_QRW(SNAPUNIT), ZA_DB_QRO(SYSCODEPAGE), ZA_DB_QRO(TARGET),
    ZA_DB_QRW(UCSFOLLOW), ZA_DB_QRW(UCSICON), ZA_DB_QRW(UCSVP), ZA_DB_QRO(UCSNAME), ZA_DB_QRO(UCSORG),
    ZA_DB_QRO(UCSXDIR), ZA_DB_QRO(UCSYDIR), ZA_DB_QRO(VIEWCTR), ZA_DB_QRO(VIEWDIR), ZA_DB_QRO(VIEWMODE),
    ZA_DB_QRO(VIEWSIZE), ZA_DB_QRO(VIEWTWIST), ZA_DB_QRO(WORLDUCS), ZA_DB_QRO(LOGINNAME), ZA_DB_QRO(DATE),
    ZA_DB_QRO(CDATE), {L"CANNOSCALEVALUE", &zaDbGetQVar_CANNOSCALEVALUE, nullptr}, ZA_DB_QRW(ANNOALLVISIBLE),
    ZA_DB_QRO(DIMANNO), ZA_DB_QRW(PERSPECTIVE), ZA_DB_QRW(DIMUNIT), ZA_DB_QRW(IMAGEFRAME), ZA_DB_QRW(FRAME),
    ZA_DB_QRW(PDFFRAME), ZA_DB_QRW(XCLIPFRAME), ZA_DB_QRW(DWFFRAME), ZA_DB_QRW(DGNFRAME), ZA_DB_QRW(OLEFRAME),
    ZA_DB_QRW(WIPEOUTFRAME), ZA_DB_QRW(POINTCLOUDCLIPFRAME), ZA_DB_QRW(TEXTSTYLE), ZA_DB_QRW(TEXTSIZE),
    ZA_DB_QRW(GRIDDISPLAY), ZA_DB_QRW(GRIDMAJOR),
    // The current viewport's visual style.
    ZA_DB_QUASI_VS(ZA_DB_QVS_ROW)
    ZA_DB_QRW(NAVVCUBEDISPLAY), ZA_DB_QRW(DEFAULTLIGHTING), ZA_DB_QRW(DEFAULTLIGHTINGTYPE), ZA_DB_QRO(CGEOCS),
    ZA_DB_QRO(STUDENTDRAWING),
};
#undef ZA_DB_QVS_ROW
#undef ZA_DB_QRO
#undef ZA_DB_QRW
}  // namespace zadb_quasivars

// A variable can be found by name only after its row has been registered here. An entry in
// ZA_DB_QUASI_RW alone makes a wrapper but registers nothing.
void initQuasiVars() {
  for (const zadb_quasivars::QuasiRow& row : zadb_quasivars::kQuasiRows) zadb_quasivars::put(row.name, row.get, row.set);
}

// The names come from the table that initQuasiVars registers, so the two cannot drift apart. The
// pointers refer to string literals and stay valid after the vector is gone.
std::vector<const wchar_t*> zadbQuasiVarNames() {
  std::vector<const wchar_t*> names;
  for (const zadb_quasivars::QuasiRow& row : zadb_quasivars::kQuasiRows) names.push_back(row.name);
  return names;
}
