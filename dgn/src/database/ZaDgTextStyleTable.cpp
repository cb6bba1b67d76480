// Text style records with their inheriting getters and override-marking
// setters, and the text style table with its default style.
#include "dgn/database/ZaDgTextStyleTable.h"

#include <cmath>
#include <set>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "dgn/fonts/ZaRscFontDescriptor.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/GiTraits.h"
#include "runtime/gi/ZaFont.h"
#include "dgn/xattributes/ZaDgTextStyleXAttributes.h"
#include "runtime/rx/ZaError.h"

// Keeps text styles as table records that may inherit from a parent style, plus a table with one
// default style. A read goes through source(), which climbs the parent chain until a style has the
// wanted override bit; a setter stores the record's own value and then marks that bit, so the
// value is no longer inherited. Entry id 0 stands for the default style, which hangs on its own
// stub rather than among the entries and is filled from the file header or an XAttribute. For
// drawing, getGiTextStyle() collects the resolved values and subSetAttributes() passes them to the
// traits.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgTextStyleTableRecord, ZaDgTableRecord, 95, 3,
                             (&zadgNewObjectWithImpl<ZaDgTextStyleTableRecord, CDGTextStyle>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgTextStyleTableRecordEx, ZaDgTextStyleTableRecord, 0xFFFF, 0xFF,
                             (&zadgNewObjectWithImpl<ZaDgTextStyleTableRecordEx, CDGTextStyle>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgTextStyleTable, ZaDgTable, 96, 3,
                             (&zadgNewObjectWithImpl<ZaDgTextStyleTable, CDGTextStyleTable>))

namespace {
constexpr std::uint32_t kStyleTableSubtype = 3;
// A text height within this distance of zero counts as not set: it is replaced by another source
// or kept out of a division.
constexpr double kStyleZero = 1e-10;

// A null answer is a normal case: source() then falls back to the style's own value, and
// setParentTextStyleEntryId() skips its checks.
ZaDgTextStyleTablePtr styleTableOf(ZaRxObject* database) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database);
  return db.isNull() ? ZaDgTextStyleTablePtr() : db->getTextStyleTable();
}

// A null id and an object that does not open both give null, while an object of another class
// throws. Callers therefore have just the null case to handle.
ZaDgTextStyleTableRecordPtr openStyle(const ZaDgElementId& id, bool openErased = false) {
  if (id.isNull()) return ZaDgTextStyleTableRecordPtr();
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead, openErased);
  if (element.isNull()) return ZaDgTextStyleTableRecordPtr();
  ZaDgTextStyleTableRecordPtr style = ZaDgTextStyleTableRecord::cast(element.get());
  if (style.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgTextStyleTableRecord::desc());
  return style;
}

// Ask for kForWrite when the block is going to be changed, as initialize() and setDefaultData()
// do.
ZaSmartPtr<ZaDgDesignFileHeader> headerOf(ZaRxObject* database, ZaDg::OpenMode mode) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database);
  return db.isNull() ? ZaSmartPtr<ZaDgDesignFileHeader>() : db->dbImpl()->getFileHeader(mode);
}

// The header must not be null, so callers test it first. The reference points into the header's
// record and is good while the header is held.
EFileHeader& blockOf(const ZaSmartPtr<ZaDgDesignFileHeader>& header) { return *static_cast<EFileHeader*>(header->impl()); }

// The host's default text size; 0 without a host.
double hostTextSize(ZaRxObject* database) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database);
  ZaDgHostAppServices* host = db.isNull() ? nullptr : db->appServices();
  return host ? host->getVN_TEXTSIZE() : 0.0;
}

void handTextStyleToTraits(ZaGiDrawableTraits* traits, const ZaGiTextStyle& style) {
  if (!traits) return;
  ZaRxObject* found = traits->queryX(ZaGiTextStyleTraits::desc());
  if (!found) return;
  static_cast<ZaGiTextStyleTraits*>(found)->setTextStyle(style);
  // Gives back the reference that queryX() handed out; without this the traits object would stay
  // counted.
  found->release();
}

}  // namespace

// Copies by writing the record in its file form and reading it back, so the copy holds what the
// filing code writes and nothing else. The database link has to be set afterwards, as
// setDefaultTextStyle() does.
ZaDgTextStyleTableRecordPtr zadgCopyTextStyleRecord(const ZaDgTextStyleTableRecord& record) {
  ZaDgRecordWriter out;
  record.dgnOut(out);
  ZaDgElementPtr copy = zadgElementFromRecord(out.data().getPtr(), out.data().length(), ZaDg::kFileFiler,
                                              kStyleTableSubtype);
  ZaDgTextStyleTableRecordPtr style = ZaDgTextStyleTableRecord::cast(copy.get());
  if (style.isNull()) throw ZaError_NotThatKindOfClass(copy.isNull() ? nullptr : copy->isA(), ZaDgTextStyleTableRecord::desc());
  return style;
}

// ----- The record -----
const CDGTextStyle& ZaDgTextStyleTableRecord::source(unsigned bit, ZaDgTextStyleTableRecordPtr& keep) const {
  // A style without a parent, or one that has the bit set itself, answers from its own record and
  // needs no database.
  const CDGTextStyle* style = &rec();
  if (style->GetParentTextStyleID() == 0 || getOverrideFlag(bit)) return *style;
  if (!database()) throw ZaError(eInvalidInput);
  ZaDgTextStyleTablePtr table = styleTableOf(database());
  if (table.isNull()) return *style;
  // The walk stops at a style met twice, so a parent chain that loops
  // answers instead of hanging.
  std::set<const CDGTextStyle*> seen{style};
  // Climbs while the current style has a parent and lacks the bit. Example: style 7 has parent 5,
  // style 5 has parent 0, and neither has bit 40 set. The walk moves from 7 to 5 and ends there,
  // because 5 has no parent, so the value of 5 is used.
  while (style->GetParentTextStyleID() != 0 && !((style->data().overrideFlags >> bit) & 1u)) {
    ZaDgTextStyleTableRecordPtr parent = openStyle(table->getAt(style->GetParentTextStyleID(), false));
    if (parent.isNull() || !seen.insert(&parent->rec()).second) break;
    // The returned reference lies inside the parent's record. The caller's pointer holds that
    // parent after the local one is gone, so it must live as long as the reference is used.
    keep = parent;
    style = &parent->rec();
  }
  return *style;
}

// A style without a parent gets no mark. A value set before the parent is assigned is therefore
// unmarked, and the parent's value wins once the link exists; set the parent first if the value is
// to override it. The limit of 64 keeps the shift inside the flag word.
void ZaDgTextStyleTableRecord::markOverride(unsigned bit) {
  if (bit < 64 && rec().GetParentTextStyleID() != 0) rec().data().overrideFlags |= std::uint64_t(1) << bit;
}

// Common path of the integer setters; setD() and setP() do the same for doubles and points. The
// bit must be the one the matching getter passes to source(), or the stored value would stay
// hidden behind the parent's.
void ZaDgTextStyleTableRecord::setU(unsigned bit, void (CDGTextStyle::*set)(std::uint32_t), std::uint32_t v) {
  assertWriteEnabled(true, true);
  (rec().*set)(v);
  markOverride(bit);
}

void ZaDgTextStyleTableRecord::setD(unsigned bit, void (CDGTextStyle::*set)(double), double v) {
  assertWriteEnabled(true, true);
  (rec().*set)(v);
  markOverride(bit);
}

void ZaDgTextStyleTableRecord::setP(unsigned bit, void (CDGTextStyle::*set)(const ZaGePoint2d&), const ZaGePoint2d& v) {
  assertWriteEnabled(true, true);
  (rec().*set)(v);
  markOverride(bit);
}

// getGiTextStyle() applies the slant just when the italics flag is on, so setting a slant switches
// that flag on too, even for a slant of 0.
void ZaDgTextStyleTableRecord::setSlant(double v) {
  setD(4, &CDGTextStyle::SetSlant, v);
  setItalicsFlag(true);
}

// The colour flag goes on for any index, 0 included, and gets its own override mark through its
// setter.
void ZaDgTextStyleTableRecord::setColorIndex(std::uint32_t v) {
  setU(36, &CDGTextStyle::SetColor, v);
  setColorFlag(true);
}

ZaDgTextExtendedProperties::LineSpacingType ZaDgTextStyleTableRecord::getLineSpacingType() const {
  ZaDgTextStyleTableRecordPtr keep;
  // The type sits in bits 14 and 15 of the flags, so flags of 0x8000 give 2. The local pointer
  // holds an inherited style while its flags are read.
  return ZaDgTextExtendedProperties::LineSpacingType((source(40, keep).data().flags >> 14) & 3u);
}

void ZaDgTextStyleTableRecord::setLineSpacingType(ZaDgTextExtendedProperties::LineSpacingType type) {
  assertWriteEnabled(true, true);
  std::uint32_t& flags = rec().data().flags;
  // Clears the old type before putting in the new one, and leaves the other flags alone. Type 2
  // becomes 0x8000, which the getter reads back as 2.
  flags = (flags & ~ZaDgTextStyleFlags::kLineSpacingType) | ((type & 3u) << 14);
  markOverride(40);
}

// Switching a flag off marks the override as well, so a child style can turn off what its parent
// has on.
void ZaDgTextStyleTableRecord::setFlag(std::uint32_t mask, unsigned overrideBit, bool on) {
  assertWriteEnabled(true, true);
  std::uint32_t& flags = rec().data().flags;
  flags = on ? (flags | mask) : (flags & ~mask);
  markOverride(overrideBit);
}

// Clearing a bit makes the value inherited again, while the style's own value stays stored and
// returns if the bit is set later. Unlike markOverride(), this also works on a style without a
// parent.
void ZaDgTextStyleTableRecord::setOverrideFlag(unsigned bit, bool on) {
  assertWriteEnabled(true, true);
  if (bit >= 64) return;
  std::uint64_t& word = rec().data().overrideFlags;
  word = on ? (word | (std::uint64_t(1) << bit)) : (word & ~(std::uint64_t(1) << bit));
}

// All checks come before the new id is stored, so a refused parent leaves the old link in place.
// Without a table there is nothing to check against and the id is stored as given. Existing
// override bits are not touched.
void ZaDgTextStyleTableRecord::setParentTextStyleEntryId(std::uint32_t entryId) {
  assertWriteEnabled(true, true);
  ZaDgTextStyleTablePtr table = styleTableOf(database());
  if (!table.isNull()) {
    ZaDgTextStyleTableRecordPtr parent = openStyle(table->getAt(entryId, false));
    if (parent.isNull()) throw ZaError(eInvalidInput);
    // A chain that would come back to this style is refused.
    std::set<std::uint32_t> seen{rec().getEntryId()};
    // Follows the new parent up to its root. Example: style 3 has parent 5, and style 5 is now to
    // get parent 3. The walk visits 3, then reaches 5, which is this record, and throws. Entry id
    // 0 removes the parent and skips the walk.
    for (ZaDgTextStyleTableRecordPtr at = parent; !at.isNull() && entryId != 0;) {
      if (&at->rec() == &rec() || !seen.insert(at->getEntryId()).second) throw ZaError(eInvalidInput);
      const std::uint32_t next = at->getParentTextStyleEntryId();
      if (next == 0) break;
      at = openStyle(table->getAt(next, false));
    }
  }
  rec().SetParentTextStyleID(entryId);
}

void ZaDgTextStyleTableRecord::getGiTextStyle(ZaGiTextStyle& style) const {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database());
  ZaDgFontTableRecordPtr font = ZaDgFontTable::getFont(db.get(), getFontEntryId());
  // Without a font record the method returns early, and the style's height, width and flags play
  // no part in the result.
  if (font.isNull()) {
    // The default text style of DGN drawing: the fast font, size and width
    // factor 1, no obliquing, no flags.
    style.set(ZaRscFontFile::kFastFontName, ZaString(), 1.0, 1.0, 0.0, 1.0, false, false, false, false, false);
    return;
  }
  // A TrueType font is chosen by typeface name with bold and italics; other fonts are chosen by
  // file name.
  if (font->getType() == kFontTypeTrueType) style.setFont(font->getName(), getBoldFlag(), getItalicsFlag(), 0, 0);
  else style.setFileName(font->getName());
  const std::uint32_t big = getShxBigFontId();
  ZaDgFontTablePtr fonts = db.isNull() ? ZaDgFontTablePtr() : db->getFontTable();
  // A big font is set when its id is nonzero, lies in the SHX range and is found in the font
  // table. Otherwise the field keeps what the caller's style had.
  if (big != 0 && ZaDgFontTable::isShxRange(big) && !fonts.isNull()) {
    ZaDgFontTableRecordPtr bigFont = fonts->getFont(big);
    if (!bigFont.isNull()) style.setBigFontFileName(bigFont->getName());
  }
  const double height = getTextHeight();
  style.setTextSize(height);
  // The width factor is width over height, so width 3 and height 2 give 1.5. For a height near
  // zero the division is skipped and the incoming factor stays.
  if (std::abs(height) > kStyleZero) style.setXScale(getTextWidth() / height);
  // A flag that is off is not written, so the caller should pass a fresh style, as
  // subSetAttributes() does.
  if (getUnderlineFlag()) style.setUnderlined(true);
  if (getOverlineFlag()) style.setOverlined(true);
  if (getItalicsFlag()) style.setObliquingAngle(getSlant());
  // Only a direction alone sets its flag; a combination sets none.
  const ZaDg::TextDirection direction = getTextDirection();
  style.setBackward(direction == ZaDg::kBackwards);
  style.setUpsideDown(direction == ZaDg::kUpsideDown);
  style.setVertical(direction == ZaDg::kVertical);
  style.setStyleName(rec().getName());
}

std::uint32_t ZaDgTextStyleTableRecord::subSetAttributes(ZaGiDrawableTraits* traits) const {
  assertReadEnabled();
  const std::uint32_t flags = ZaDgTableRecord::subSetAttributes(traits);
  ZaGiTextStyle style;
  getGiTextStyle(style);
  // Loading needs a database; without one the style goes to the traits unloaded.
  if (ZaRxObject* db = database()) style.loadStyleRec(db);
  handTextStyleToTraits(traits, style);
  return flags;
}

// ----- The record with its own font -----
ZaDgTextStyleTableRecordEx::ZaDgTextStyleTableRecordEx(ZaDgElementImpl* record) : ZaDgTextStyleTableRecord(record) {}

ZaDgTextStyleTableRecordEx::~ZaDgTextStyleTableRecordEx() = default;

ZaSmartPtr<ZaFont> ZaDgTextStyleTableRecordEx::getFont() const { return m_font; }

void ZaDgTextStyleTableRecordEx::setFont(const ZaSmartPtr<ZaFont>& font) {
  if (font.get() != m_font.get()) m_font = font;
}

void ZaDgTextStyleTableRecordEx::getGiTextStyle(ZaGiTextStyle& style) const {
  ZaDgTextStyleTableRecord::getGiTextStyle(style);
}

std::uint32_t ZaDgTextStyleTableRecordEx::subSetAttributes(ZaGiDrawableTraits* traits) const {
  assertReadEnabled();
  // Calls the table record's version and skips the direct base, which would load the style and
  // hand it to the traits before the record's own font is in place.
  const std::uint32_t flags = ZaDgTableRecord::subSetAttributes(traits);
  ZaGiTextStyle style;
  getGiTextStyle(style);
  // The font object comes from the record, so it is put in directly and the style is marked as
  // loaded. A style that is already preloaded keeps its fonts.
  if (database() && !style.isPreLoaded()) {
    style.setIsShape(true);
    style.setFontObjects(m_font.get(), style.getBigFont());
    style.setShapeLoaded(true);
    style.setShxFont(true);
    style.setPreLoaded(true);
  }
  handTextStyleToTraits(traits, style);
  return flags;
}

// ----- The table -----
CDGTextStyleTable::CDGTextStyleTable() {
  Dgn8::SElementHeader& head = m_header.header();
  // The level field of the element header carries the table subtype for this element.
  head.level = kStyleTableSubtype;
  head.flags = std::uint16_t(head.flags | 0x400);
}

// The default stub came from m_factory, so it is freed here, while that member still exists.
CDGTextStyleTable::~CDGTextStyleTable() { dropDefault(); }

// Registers the style under its name and entry id, so both must be final before this call.
void CDGTextStyleTable::add(ZaDgElement* record) {
  if (!record) return;
  ETable::add(record);
  ZaDgTextStyleTableRecordPtr style = ZaDgTextStyleTableRecord::cast(record);
  if (!style.isNull()) registerTableRecord(style->getName(), style->getEntryId(), record->elementId());
}

// The database of the element id counts only when the handle is real. A table that has no handle
// yet answers with the database it was assigned.
ZaRxObject* CDGTextStyleTable::tableDatabase() const {
  const ZaDgElementId& id = elementId();
  if (!id.isNull() && id.database() && !id.getHandle().isNull()) return id.database();
  return ownDatabase();
}

// The object is detached before its stub is freed. Setting the pointer to null makes a second call
// harmless, for instance from the destructor.
void CDGTextStyleTable::dropDefault() {
  if (!m_defaultStub) return;
  static_cast<ZaDgStub*>(m_defaultStub)->detachObject();
  m_factory.freeStub(m_defaultStub);
  m_defaultStub = nullptr;
}

ZaDgTextStyleTableRecordPtr CDGTextStyleTable::getDefaultTextStyle(ZaDg::OpenMode mode) const {
  if (!m_defaultStub) return ZaDgTextStyleTableRecordPtr();
  ZaDgElementPtr element = ZaDgElementId(m_defaultStub).openObject(mode);
  ZaDgTextStyleTableRecordPtr style = ZaDgTextStyleTableRecord::cast(element.get());
  if (!element.isNull() && style.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgTextStyleTableRecord::desc());
  return style;
}

// Stores a copy, so later changes to the caller's record do not reach the default. Null removes
// the default.
void CDGTextStyleTable::setDefaultTextStyle(const ZaDgTextStyleTableRecordPtr& record) {
  if (record.isNull()) {
    dropDefault();
    return;
  }
  double height = record->rec().GetTextHeight();
  if (std::abs(height) <= kStyleZero) {
    // The old default's height must be read before dropDefault() removes it. With a new height of
    // 0 and an old one of 2.5, the copy gets 2.5; with no old default it stays 0.
    ZaDgTextStyleTableRecordPtr old = getDefaultTextStyle();
    if (!old.isNull()) height = old->rec().GetTextHeight();
  }
  dropDefault();
  ZaDgTextStyleTableRecordPtr copy = zadgCopyTextStyleRecord(*record);
  copy->rec().SetTextHeight(height);
  copy->rec().setOwnDatabase(tableDatabase());
  // The stub has a null handle, so adoptDatabase() and tableDatabase() do not take such an id as
  // proof of being filed in a database.
  m_defaultStub = m_factory.createStub(tableDatabase(), ZaDbHandle());
  static_cast<ZaDgStub*>(m_defaultStub)->bindObject(copy.get());
}

// Does nothing for a style that already has a database or when the table has none. A style whose
// id has a real handle belongs to a database already and is refused.
void CDGTextStyleTable::adoptDatabase(ZaDgTextStyleTableRecord& style) const {
  ZaRxObject* db = tableDatabase();
  if (style.database() || !db) return;
  const ZaDgElementId& id = style.elementId();
  if (!id.isNull() && id.database() && !id.getHandle().isNull()) throw ZaError(eAlreadyInDb);
  style.rec().setOwnDatabase(db);
}

void CDGTextStyleTable::initialize() {
  ETable::initialize();
  ZaRxObject* db = tableDatabase();
  ZaDgDatabasePtr database = ZaDgDatabase::cast(db);
  if (database.isNull()) return;
  ZaSmartPtr<ZaDgDesignFileHeader> header = headerOf(db, ZaDg::kForWrite);
  if (!header.isNull()) {
    ZaDgTextStyleData data = blockOf(header).textStyleData();
    // The host's size goes into the header first, because correctDefaultTextStyleByDatabase()
    // builds a new default from that same block.
    data.textHeight = data.textWidth = hostTextSize(db);
    blockOf(header).setTextStyleData(data);
  }
  correctDefaultTextStyleByDatabase(database.get());
}

void CDGTextStyleTable::correctDefaultTextStyleByDatabase(ZaDgDatabase*) {
  ZaRxObject* db = tableDatabase();
  const double size = hostTextSize(db);
  if (m_defaultStub) {
    ZaDgTextStyleTableRecordPtr def = getDefaultTextStyle(ZaDg::kForWrite);
    if (def.isNull()) return;
    adoptDatabase(*def);
    // A default with a usable height keeps both its height and its width. Otherwise both take the
    // host's size.
    if (std::abs(def->rec().GetTextHeight()) > kStyleZero) return;
    def->rec().SetTextHeight(size);
    def->rec().SetTextWidth(size);
    return;
  }
  ZaDgTextStyleTableRecordPtr style = ZaDgTextStyleTableRecord::createObject();
  adoptDatabase(*style);
  ZaSmartPtr<ZaDgDesignFileHeader> header = headerOf(db, ZaDg::kForRead);
  // A new default starts from the header's style data; the host's size steps in when the height
  // found there is near zero.
  if (!header.isNull()) style->rec().data() = blockOf(header).textStyleData();
  if (std::abs(style->rec().GetTextHeight()) <= kStyleZero) {
    style->rec().SetTextHeight(size);
    style->rec().SetTextWidth(size);
  }
  setDefaultTextStyle(style);
}

// Replaces the default with the style in the first matching XAttribute. With no attribute, or one
// without a style, the present default stays.
void CDGTextStyleTable::readDefaultFromXAttributes() {
  ZaDgElementPtr self = elementId().isNull() ? ZaDgElementPtr() : elementId().openObject(ZaDg::kForRead);
  if (self.isNull()) return;
  ZaArray<ZaRxObjectPtr> found;
  self->getXAttributes(kZaDgDefaultTextStyleHandlerId, found);
  if (found.isEmpty()) return;
  ZaSmartPtr<ZaDgDefaultTextStyleXAttribute> xa = ZaDgDefaultTextStyleXAttribute::cast(found[0].get());
  if (xa.isNull()) throw ZaError_NotThatKindOfClass(found[0]->isA(), ZaDgDefaultTextStyleXAttribute::desc());
  ZaDgTextStyleTableRecordPtr style = xa->getDefaultTextStyle();
  if (!style.isNull()) setDefaultTextStyle(style);
}

// Table entries come first, so an entry with the same name as the default hides the default here.
ZaDgElementId ZaDgTextStyleTable::getAt(const ZaString& name, bool getErased) const {
  const ZaDgElementId id = ZaDgTable::getAt(name, getErased);
  if (!id.isNull()) return id;
  ZaDgTextStyleTableRecordPtr def = styleTable()->getDefaultTextStyle();
  if (!def.isNull() && def->getName().compare(name) == 0) return styleTable()->defaultId();
  return ZaDgElementId();
}

ZaDgElementId ZaDgTextStyleTable::getAt(std::uint32_t entryId, bool getErased) const {
  if (entryId == 0) return styleTable()->defaultId();
  return ZaDgTable::getAt(entryId, getErased);
}

void ZaDgTextStyleTable::add(const ZaDgTableRecordPtr& record, bool checkData) {
  assertWriteEnabled(false, true);
  ZaDgTextStyleTableRecordPtr style = ZaDgTextStyleTableRecord::cast(record.get());
  if (style.isNull()) throw ZaError_NotThatKindOfClass(record.isNull() ? nullptr : record->isA(), ZaDgTextStyleTableRecord::desc());
  const ZaString name = style->getName();
  if (name.isEmpty()) throw ZaError(eEmptyRecordName);
  // Kept as a lambda because it runs on two paths, in both cases after the duplicate test. A name
  // already in use is thus reported before a bad parent or font.
  auto checks = [&] {
    if (!checkData) return;
    const std::uint32_t parent = style->getParentTextStyleEntryId();
    if (parent != 0 && getAt(parent, false).isNull()) throw ZaError(eInvalidInput);
    const std::uint32_t font = style->rec().GetFontID();
    ZaDgDatabasePtr db = ZaDgDatabase::cast(database());
    ZaDgFontTablePtr fonts = db.isNull() ? ZaDgFontTablePtr() : db->getFontTable();
    // A font id in the resource range is accepted without a font table entry; any other id must be
    // found there.
    if ((fonts.isNull() || fonts->getFont(font).isNull()) && !ZaDgFontTable::isRscRange(font))
      throw ZaError(eInvalidInput);
  };
  // Erased entries are searched too, so that a name that was erased can be taken up again.
  const ZaDgElementId oldId = ZaDgTable::getAt(name, true);
  if (!oldId.isNull() && !oldId.getHandle().isNull()) {
    if (!oldId.isErased()) throw ZaError(eDuplicateRecordName);
    checks();
    ZaDgTextStyleTableRecordPtr old = ZaDgTextStyleTableRecord::cast(oldId.openObject(ZaDg::kForWrite, true).get());
    if (old.isNull()) throw ZaError(eInvalidInput);
    old->erase(false);
    const std::uint32_t entryId = old->getEntryId();
    // A style already in the database trades ids with the old record; one outside it takes over
    // the old record's identity.
    if (style->isDBRO()) old->swapIdWith(style->elementId());
    else old->handOverTo(style.get());
    // The revived name keeps its old entry id. If the erased style had entry 4, the new one gets
    // 4, and child styles that store 4 as their parent still hold a matching number.
    style->rec().setEntryId(entryId);
    return;
  }
  checks();
  // The search starts at 1 because 0 stands for the default style. The id has to be set before the
  // next call, which registers it.
  style->rec().setEntryId(styleTable()->getFirstFreeIndex(1, 0xFFFFFFFFu, true));
  styleTable()->add(style.get());
}

ZaDgTextStyleTableRecordPtr ZaDgTextStyleTable::getDefaultData(ZaDg::OpenMode mode) const {
  return styleTable()->getDefaultTextStyle(mode);
}

// Null is ignored here, while setDefaultTextStyle() on the table record would drop the default.
void ZaDgTextStyleTable::setDefaultData(const ZaDgTextStyleTableRecordPtr& record) {
  if (record.isNull()) return;
  ZaSmartPtr<ZaDgDesignFileHeader> header = headerOf(styleTable()->tableDatabase(), ZaDg::kForWrite);
  if (!header.isNull()) {
    EFileHeader& block = blockOf(header);
    ZaDgTextStyleData data = record->rec().data();
    const double height = record->getTextHeight();
    // A height near zero does not overwrite the header's: with 1.5 in the header and 0 in the
    // record, 1.5 stays.
    data.textHeight = std::abs(height) > kStyleZero ? height : block.textStyleData().textHeight;
    block.setTextStyleData(data);
  }
  styleTable()->setDefaultTextStyle(record);
}

ZaDgTextStyleTablePtr ZaDgDatabase::getTextStyleTable(ZaDg::OpenMode mode) const {
  const ZaSmartPtr<ZaDgTable>& held = dbImpl()->m_textStyleTable;
  if (held.isNull()) return ZaDgTextStyleTablePtr();
  // Opens the table again through its id, so the caller gets it in the requested mode.
  return ZaDgTextStyleTable::cast(held->elementId().openObject(mode).get());
}

// Lets the table pick up its stored default after loading; a table of another class is left alone.
void zadgTextStyleTableLoaded(ZaDgTable* table) {
  ZaDgTextStyleTablePtr styles = ZaDgTextStyleTable::cast(table);
  if (!styles.isNull()) styles->styleTable()->readDefaultFromXAttributes();
}
