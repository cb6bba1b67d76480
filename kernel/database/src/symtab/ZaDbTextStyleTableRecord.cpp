// The text style and registered-application records.
#include "database/symtab/ZaDbTextStyleTableRecord.h"

#include "runtime/gi/GiTraits.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "symtab/ZaDbSymbolTableRx.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

// Stores text styles and registered applications and moves them through DWG and DXF. A text style
// keeps its values in an ZaGiTextStyle inside the implementation object, while shape-file and
// vertical are also flag bits of the record, so code that changes one must change the other. For
// filing, filed copies the values into a ZaDbTextStyleFiled, a visitor reads or writes its fields,
// and setFiled puts them back. Setting a file name discards data of the old font, so typeface and
// flags have to follow the names. subClose keeps the change count and has fonts loaded again.
ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbTextStyleTableRecord, ZaDbSymbolTableRecord, 53)
ZA_DB_SYMTAB_SLOT_MEMBERS(ZaDbRegAppTableRecord, ZaDbSymbolTableRecord, 67)

ZaDbRegAppTableRecord::ZaDbRegAppTableRecord() : ZaDbSymbolTableRecord(new ZaDbRegAppTableRecordImpl) {}

ZaDbTextStyleTableRecord::ZaDbTextStyleTableRecord() : ZaDbSymbolTableRecord(new ZaDbTextStyleTableRecordImpl) {
  styleImpl()->m_style.setTextSize(0.0);
}

ZaString ZaDbTextStyleTableRecord::fileName() const {
  assertReadEnabled();
  return styleImpl()->m_style.ttfdescriptor().fileName();
}
// The order matters: the TTF xdata and the dependency's font name are both worked out from the
// record, so the style must hold the new file name first.
void ZaDbTextStyleTableRecord::setFileName(const ZaString& name) {
  assertWriteEnabled();
  styleImpl()->m_style.setFileName(name);
  styleImpl()->setTTFXData(this);
  styleImpl()->m_fontDependency.setFileName(ZaDb::TextStyleFileDependency::getFontName(this, database()), database(),
                                            true);
}
ZaString ZaDbTextStyleTableRecord::bigFontFileName() const {
  assertReadEnabled();
  return styleImpl()->m_style.bigFontFileName();
}
void ZaDbTextStyleTableRecord::setBigFontFileName(const ZaString& name) {
  assertWriteEnabled();
  styleImpl()->m_style.setBigFontFileName(name);
  styleImpl()->m_bigFontDependency.setFileName(ZaDb::TextStyleFileDependency::getBigFontName(this), database(), true);
}

// Without a typeface the style uses a font file, and its name is completed by dependencyName. With
// one, the host is asked which file holds the typeface; no database, no host or no answer falls
// back to the descriptor's file name.
ZaString ZaDbTextStyleTableRecordImpl::fontDependencyName(ZaDbDatabase* db) const {
  const ZaTtfDescriptor& ttf = m_style.ttfdescriptor();
  if (ttf.typeface().isEmpty()) return dependencyName(ttf.fileName());
  ZaDbBaseHostAppServices* host = db ? db->appServices() : nullptr;
  ZaString found;
  if (host && host->ttfFileNameByDescriptor(ttf, found) && !found.isEmpty()) return found;
  return ttf.fileName();
}

// A dot fourth from the end counts as an extension: txt becomes txt.shx, txt.shx stays, and
// font.v2 becomes font.v2.shx. An empty name stays empty.
ZaString ZaDbTextStyleTableRecordImpl::dependencyName(const ZaString& fileName) {
  const int n = fileName.getLength();
  if (n == 0 || (n >= 4 && fileName.getAt(n - 4) == L'.')) return fileName;
  return fileName + L".shx";
}
double ZaDbTextStyleTableRecord::textSize() const {
  assertReadEnabled();
  return styleImpl()->m_style.textSize();
}
void ZaDbTextStyleTableRecord::setTextSize(double size) {
  if (size < 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  styleImpl()->m_style.setTextSize(size);
}
double ZaDbTextStyleTableRecord::xScale() const {
  assertReadEnabled();
  return styleImpl()->m_style.xScale();
}
void ZaDbTextStyleTableRecord::setXScale(double scale) {
  assertWriteEnabled();
  styleImpl()->m_style.setXScale(scale);
}
double ZaDbTextStyleTableRecord::obliquingAngle() const {
  assertReadEnabled();
  return styleImpl()->m_style.obliquingAngle();
}
void ZaDbTextStyleTableRecord::setObliquingAngle(double angle) {
  assertWriteEnabled();
  styleImpl()->m_style.setObliquingAngle(angle);
}
bool ZaDbTextStyleTableRecord::isShapeFile() const {
  assertReadEnabled();
  return styleImpl()->testFlag(1);
}
// Sets the flag bit and the style together. isShapeFile and the table's add go by the bit, while
// the style object works from its own copy.
void ZaDbTextStyleTableRecord::setIsShapeFile(bool shape) {
  assertWriteEnabled();
  styleImpl()->setFlagBit(1, shape);
  styleImpl()->m_style.setIsShape(shape);
}
bool ZaDbTextStyleTableRecord::isVertical() const {
  assertReadEnabled();
  return styleImpl()->m_style.isVertical();
}
// isVertical and filed read the style, but reading DXF copies the bit over the style, so both must
// agree.
void ZaDbTextStyleTableRecord::setIsVertical(bool vertical) {
  assertWriteEnabled();
  styleImpl()->setFlagBit(4, vertical);
  styleImpl()->m_style.setVertical(vertical);
}
double ZaDbTextStyleTableRecord::priorSize() const {
  assertReadEnabled();
  return styleImpl()->m_priorSize;
}
void ZaDbTextStyleTableRecord::setPriorSize(double size) {
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(size > 0.0)) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  styleImpl()->m_priorSize = size;
}
bool ZaDbTextStyleTableRecord::isBackwards() const {
  assertReadEnabled();
  return styleImpl()->m_style.isBackward();
}
void ZaDbTextStyleTableRecord::setIsBackwards(bool backwards) {
  assertWriteEnabled();
  styleImpl()->m_style.setBackward(backwards);
}
bool ZaDbTextStyleTableRecord::isUpsideDown() const {
  assertReadEnabled();
  return styleImpl()->m_style.isUpsideDown();
}
void ZaDbTextStyleTableRecord::setIsUpsideDown(bool upsideDown) {
  assertWriteEnabled();
  styleImpl()->m_style.setUpsideDown(upsideDown);
}
void ZaDbTextStyleTableRecord::font(ZaString& typeface, bool& bold, bool& italic, int& charset,
                                    int& pitchAndFamily) const {
  assertReadEnabled();
  styleImpl()->m_style.font(typeface, bold, italic, charset, pitchAndFamily);
}
bool ZaDbTextStyleTableRecord::allowsEmptyDxfName() const { return styleImpl()->isShapeFileRecord(); }
// Shape-file records are written to DXF with an empty name, which is why allowsEmptyDxfName
// accepts one for them.
ZaString ZaDbTextStyleTableRecord::getDxfName() const {
  return styleImpl()->isShapeFileRecord() ? ZaString() : getName();
}

ZaGiTextStyle ZaDbTextStyleTableRecord::textStyle() const {
  assertReadEnabled();
  return giTextStyleFromDb(this);
}

std::uint32_t ZaDbTextStyleTableRecord::subSetAttributes(ZaGiDrawableTraits* traits) const {
  assertReadEnabled();
  const std::uint32_t flags = ZaDbSymbolTableRecord::subSetAttributes(traits);
  ZaGiTextStyle& style = styleImpl()->m_style;
  // Loads the fonts and sets the code page before the style is handed to the traits. This changes
  // the shared style although the method is const; without a database the style goes out as it is.
  if (ZaDbDatabase* db = database()) {
    style.loadStyleRec(db);
    style.setCodePage(db->dwgCodePage());
  }
  ZaGiTextStyleTraits* ts =
      traits ? static_cast<ZaGiTextStyleTraits*>(traits->queryX(ZaGiTextStyleTraits::desc())) : nullptr;
  if (!ts) return flags;
  ts->setTextStyle(style);
  // Gives back the reference that queryX added.
  ts->release();
  return flags;
}


// A snapshot for the filers. The shape bit comes from the record's flag and the vertical bit from
// the style; a vertical shape file gives 0x01 | 0x04 = 5.
ZaDbTextStyleFiled ZaDbTextStyleTableRecord::filed() const {
  const ZaDbTextStyleTableRecordImpl* impl = styleImpl();
  const ZaGiTextStyle& style = impl->m_style;
  ZaDbTextStyleFiled f;
  f.flags = std::uint8_t((impl->testFlag(1) ? 0x01 : 0) | (style.isVertical() ? 0x04 : 0));
  f.textSize = style.textSize();
  f.xScale = style.xScale();
  f.obliquingAngle = style.obliquingAngle();
  f.generationFlags = std::uint8_t(impl->getGenerationFlags());
  f.priorSize = impl->m_priorSize;
  f.fileName = style.ttfdescriptor().fileName();
  f.bigFontFileName = style.bigFontFileName();
  f.ttfFlags = std::int32_t(style.ttfdescriptor().getTtfFlags());
  f.typeface = style.ttfdescriptor().typeface();
  return f;
}

// Leaves out the flags, the TTF flags and the typeface, which the caller must apply afterwards.
// With `before` given, an unchanged file name is not set again, because the setter would drop the
// font data that goes with it.
void ZaDbTextStyleTableRecord::setFiled(const ZaDbTextStyleFiled& f, const ZaDbTextStyleFiled* before) {
  ZaDbTextStyleTableRecordImpl* impl = styleImpl();
  ZaGiTextStyle& style = impl->m_style;
  style.setTextSize(f.textSize);
  style.setXScale(f.xScale);
  style.setObliquingAngle(f.obliquingAngle);
  impl->setGenerationFlags(f.generationFlags);
  impl->m_priorSize = f.priorSize;
  if (!before || f.fileName != before->fileName) style.setFileName(f.fileName);
  if (!before || f.bigFontFileName != before->bigFontFileName) style.setBigFontFileName(f.bigFontFileName);
}

ZaResult ZaDbTextStyleTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbTextStyleTableRecordImpl* impl = styleImpl();
  ZaGiTextStyle& style = impl->m_style;
  ZaDbTextStyleFiled f = filed();
  const bool file = filer->filerType() == ZaDb::kFileFiler;
  ZaDbDwgInVisitor v(filer);
  // Filers other than the file filer carry TTF flags and typeface in the stream at this point.
  // dwgOutFields writes them at the same hook in the same order, and the two must stay in step.
  v.onHook = [&](const ZaDbFieldDecl&) {
    if (file) return;
    f.ttfFlags = filer->rdInt32();
    f.typeface = filer->rdString();
  };
  ZaDbTextStyleFiled::fields(f, v);
  // The names always pass the setters, which drop what the old font left.
  setFiled(f, nullptr);
  // setFiled does not touch these bits, so they go to the record's flags and to the style here.
  impl->setFlagBit(1, (f.flags & 0x01) != 0);
  impl->setFlagBit(4, (f.flags & 0x04) != 0);
  style.setIsShape((f.flags & 0x01) != 0);
  style.setVertical((f.flags & 0x04) != 0);
  if (!file) {
    // Has to come after setFiled, whose file name setters would wipe these values. A drawing file
    // takes them from the xdata instead.
    style.ttfdescriptor().setTtfFlags(std::uint32_t(f.ttfFlags));
    style.ttfdescriptor().setTypeFace(f.typeface);
  } else {
    impl->setTtfParams(xData(ZaDbFileLiterals::kRegAppAcad).get());
  }
  return eOk;
}

ZaResult ZaDbTextStyleTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  const ZaDbTextStyleFiled f = filed();
  ZaDbDwgOutVisitor v(filer);
  v.onHook = [&](const ZaDbFieldDecl&) {
    if (filer->filerType() == ZaDb::kFileFiler) return;
    filer->wrInt32(f.ttfFlags);
    filer->wrString(f.typeface);
  };
  ZaDbTextStyleFiled::fields(f, v);
  return eOk;
}

ZaResult ZaDbRegAppTableRecord::subErase(bool erasing) {
  ZaDbDatabase* db = database();
  // This one record cannot be erased while it is in its database; undoing an erase is still passed
  // on.
  if (erasing && db && objectId() == db->getRegAppZevuId()) return eCannotBeErasedByCaller;
  return ZaDbSymbolTableRecord::subErase(erasing);
}

ZaResult ZaDbRegAppTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbSymbolTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  fields(*this, ZaDbDwgInVisitor(filer));
  return eOk;
}

ZaResult ZaDbRegAppTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbSymbolTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  fields(*this, ZaDbDwgOutVisitor(filer));
  return eOk;
}

// Reads up to the next subclass marker and insists on both a name, group 2, and flags, group 70.
// If both are missing the name error is reported. Values read before an error stay in the record.
ZaResult ZaDbRegAppTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kRegAppTableRecordClassName)) return result;
  bool named = false, flagged = false;
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 100) {
      // The marker belongs to the next subclass, so it is put back for that reader.
      filer->pushBackItem();
      break;
    }
    if (code == 2) {
      recordImpl()->setKeyName(filer->rdString());
      named = true;
    } else if (code == 70) {
      setFlags(std::uint8_t(filer->rdInt16()));
      flagged = true;
    } else {
      fields(*this, ZaDbDxfInVisitor(filer, code));
    }
  }
  if (!named) return eInvalidSymbolTableName;
  return flagged ? eOk : eInvalidSymTableFlag;
}

namespace zadb_textstyle {
/// Reads the style's groups of both DXF forms until `next` gives 0.
template <class Next>
void readGroups(ZaDbTextStyleTableRecord* record, ZaDbDxfFiler* filer, Next next) {
  const ZaDbTextStyleFiled before = record->filed();
  ZaDbTextStyleFiled f = before;
  // `next` hands over just the groups that are neither name nor flags; a field missing from the
  // file keeps its value from the snapshot.
  while (int code = next()) {
    ZaDbDxfInVisitor v(filer, code);
    ZaDbTextStyleFiled::fields(f, v);
  }
  record->setFiled(f, &before);
  ZaDbTextStyleTableRecordImpl* impl = record->styleImpl();
  // The flag bits were set while `next` took in the flags group, and setFiled does not pass them
  // on to the style.
  impl->m_style.setIsShape(impl->testFlag(1));
  impl->m_style.setVertical(impl->testFlag(4));
}

void writeGroups(const ZaDbTextStyleTableRecord* record, ZaDbDxfFiler* filer) {
  const ZaDbTextStyleFiled f = record->filed();
  ZaDbDxfOutVisitor v(filer, true);
  ZaDbTextStyleFiled::fields(f, v);
}
}  // namespace zadb_textstyle

ZaResult ZaDbTextStyleTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kTextStyleTableRecordClassName)) return result;
  // Name and flags are used up inside the lambda, so the loop in readGroups never sees them. The
  // end of data or a subclass marker gives 0.
  zadb_textstyle::readGroups(this, filer, [&] {
    while (!filer->atEOF()) {
      const int code = filer->nextItem();
      if (code == 100) {
        filer->pushBackItem();
        return 0;
      }
      if (!dxfInNameAndFlags(filer, code)) return code;
    }
    return 0;
  });
  return eOk;
}

ZaResult ZaDbTextStyleTableRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbSymbolTableRecord::dxfOutFields(filer);
  if (result != eOk) return result;
  zadb_textstyle::writeGroups(this, filer);
  return eOk;
}

void ZaDbTextStyleTableRecord::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbSymbolTableRecord::dxfOutFields_R12(filer);
  zadb_textstyle::writeGroups(this, filer);
}

ZaResult ZaDbTextStyleTableRecord::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  zadb_textstyle::readGroups(this, filer, [&] {
    // The R12 form has no subclass markers to stop at; nextR12Item giving 0 ends the reading.
    int code = nextR12Item(filer);
    while (code && dxfInNameAndFlags(filer, code)) code = nextR12Item(filer);
    return code;
  });
  return eOk;
}

std::uint32_t ZaDbTextStyleTableRecord::changeCount() const { return styleImpl()->m_changeCount; }

void ZaDbTextStyleTableRecord::subClose() {
  ZaDbTextStyleTableRecordImpl* impl = styleImpl();
  ZaDbDatabase* db = database();
  // A record without a database counts as loading, which also keeps the TEXTSIZE lookup below from
  // running with a null database.
  const bool loading = !db || db->isDatabaseLoading();
  if (isWriteEnabled() && !loading && isNewObject() && !impl->hasFlag(ZaDbObjectImpl::kUndoing) && !isErased()) {
    // A newly made style takes its prior size from the drawing's TEXTSIZE; loading, undo and
    // erased records are left out, and a size of zero is ignored.
    const double size = ZaDbDatabaseImpl::getImpl(db)->getTEXTSIZE();
    if (size > 0.0) impl->m_priorSize = size;
  }
  if (isWriteEnabled() && isModified()) {
    // Counts later edits; creating or loading a style does not raise the count.
    if (!loading && !isNewObject()) ++impl->m_changeCount;
    // The fonts are loaded again before the next use.
    impl->m_style.setPreLoaded(false);
  }
  impl->m_fontDependency.subClose(db);
  impl->m_bigFontDependency.subClose(db);
  ZaDbSymbolTableRecord::subClose();
}

// Ordinary styles use the general rule. A shape-file record has no name of its own to build on, so
// it gets a fixed one: SHAPE|REF for clone type 4, the merge context, and SHAPE$2$REF for type 3
// with counter 2. Unmangling sets an empty name again.
bool ZaDbTextStyleTableRecordImpl::mangleName(ZaDbSymbolTableRecord* record, int cloneType, int mode,
                                              const ZaString& name, int counter, const ZaString& xrefName) {
  if (!isShapeFileRecord()) return ZaDbSymbolTableRecordImpl::mangleName(record, cloneType, mode, name, counter, xrefName);
  if (mode == ZaDb::kDrcXrefMangleName && cloneType == 4) setKeyName(L"SHAPE|REF");
  else if (mode == ZaDb::kDrcXrefMangleName && cloneType == 3) setKeyName(ZaString().format(L"SHAPE$%d$REF", counter));
  else if (mode == ZaDb::kDrcUnmangleName) setKeyName(ZaString());
  return true;
}
