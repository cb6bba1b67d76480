// Table styles: registration, the standard cell styles, accessors by row
// type, naming in the style dictionary and the database's default style.
#include "database/objects/ZaDbTableStyle.h"

#include <string_view>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

// Manages table styles, each with a list of named cell styles and one separate table-level cell
// style. The constructor creates the data, title and header styles, and row types are mapped to
// them by name, not by position. A table style does not store its own name: getName() and
// setName() work on the dictionary that owns it, so the style has to be posted to a database
// first. zadbVerifyDefTableStyle() ties this together, making sure the database has a usable
// current style and building and posting a standard one if the dictionary is empty.
ZA_DEFINE_RX_COMMON_MEMBERS(ZaDbTableStyle, ZaDbObject)
ZaRxObjectPtr ZaDbTableStyle::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbTableStyle, kZaRxObjAttach); }
void ZaDbTableStyle::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // Registering twice is an error, as it would replace the descriptor in use.
  if (g_pZaDbTableStyleDesc) throw ZaError(eExtendedError);
  g_pZaDbTableStyleDesc = newZaRxClass(ZaDbFileLiterals::kTableStyleClassName, ZaDbObject::desc(),
                                          &pseudoConstructor, ZaDb::kDHL_1800, 0, 4095,
                                          ZaDbFileLiterals::kTableStyleDxfName,
                                          ZaDbFileLiterals::kTableStyleAppName, appNameChangeFunc, 384);
}

ZaCellStyle::ZaCellStyle() {
  // Each line's type is a single bit given by its index: 1, 2, 4, 8, 16, 32. The lookups below and
  // the masks of the by-name setters rely on this.
  for (int i = 0; i < 6; ++i) gridLines[i].gridLineType = 1 << i;
}

// Accepts exactly one bit: 4 gives index 2, while a combination such as 3, or 0, gives -1.
int ZaCellStyle::getGridIndexByType(std::int32_t type) {
  for (int i = 0; i < 6; ++i)
    if (type == 1 << i) return i;
  return -1;
}

// Returns a pointer into this style's own array, or null if the type is not one of the six single
// bits.
ZaTableGridLine* ZaCellStyle::getGridLine(std::int32_t type) {
  const int i = getGridIndexByType(type);
  return i < 0 ? nullptr : &gridLines[i];
}

namespace zadb_tablestyle {
// Builds a cell style from the values the standard styles share; the constructor below then
// adjusts the few that differ.
ZaCellStyle standardStyle(const wchar_t* name, std::int32_t id, std::int32_t cellClass) {
  ZaCellStyle s;
  s.name = name;
  s.cellStyleId = id;
  s.cellClass = cellClass;
  s.hasFormatData = 1;
  s.dataType = 4;
  s.formatKind = 5;
  for (ZaTableGridLine& line : s.gridLines) line.isSet = true;
  return s;
}
}  // namespace zadb_tablestyle

ZaDbTableStyleImpl::ZaDbTableStyleImpl() {
  using namespace zadb_tablestyle;
  namespace L = ZaDbFileLiterals;
  // The order matters: data, title and header take indices 0, 1 and 2, although their ids are 3, 1
  // and 2. The adjustments below and setDatabaseDefaults() address them by index.
  cellStyles.append(standardStyle(L::kCellStyleData, 3, 2));
  cellStyles.append(standardStyle(L::kCellStyleTitle, 1, 1));
  cellStyles.append(standardStyle(L::kCellStyleHeader, 2, 1));
  cellStyles[0].alignment = 2;
  cellStyles[1].textHeight = 0.25;
  // This is the bit isMergeAllEnabled() tests, so only the title starts out with its cells merged.
  cellStyles[1].cellFlags = 0x8000;
  // Kept outside the list, so findStyle() and numCellStyles() do not see it.
  tableCellStyle = standardStyle(L::kCellStyleTable, 4, 2);
}

// Returns the index of the first style with this name, or -1. The table-level style is not
// searched.
int ZaDbTableStyleImpl::findStyle(const ZaString& name) const {
  for (unsigned i = 0; i < cellStyles.length(); ++i)
    if (cellStyles[i].name.compare(name) == 0) return int(i);
  return -1;
}

// Looks the style up by name, so a reordered list still works. The result is -1 for an unknown row
// type and also if the list has no style of that name, so callers have to check it.
int ZaDbTableStyleImpl::rowIndex(int rowType) const {
  namespace L = ZaDbFileLiterals;
  switch (rowType) {
    case ZaDbTableStyle::kDataRow: return findStyle(L::kCellStyleData);
    case ZaDbTableStyle::kTitleRow: return findStyle(L::kCellStyleTitle);
    case ZaDbTableStyle::kHeaderRow: return findStyle(L::kCellStyleHeader);
    default: return -1;
  }
}

// An empty name means the table-level style, as does its own name. Other names are looked up in
// the list, and an unknown one gives null. The pointer refers to the style's own data, so writes
// through it take effect directly.
ZaCellStyle* ZaDbTableStyleImpl::getCellStyle(const ZaString& name) {
  if (name.isEmpty() || name.compare(ZaDbFileLiterals::kCellStyleTable) == 0) return &tableCellStyle;
  const int i = findStyle(name);
  return i < 0 ? nullptr : &cellStyles[unsigned(i)];
}

ZaDbTableStyle::ZaDbTableStyle() : ZaDbObject(new ZaDbTableStyleImpl) {}

namespace zadb_tablestyle {

// Opens the dictionary that holds the style. A style without an owner and an owner that is no
// dictionary raise different errors, so the result is not null.
ZaSmartPtr<ZaDbDictionary> ownerDictionary(const ZaDbTableStyle* style, ZaDb::OpenMode mode) {
  if (style->ownerId().isNull()) throw ZaError(eOwnerNotSet);
  ZaSmartPtr<ZaDbObject> owner;
  style->ownerId().openObject(owner, mode);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner.get());
  if (!dict) throw ZaError(eInvalidOwnerObject);
  return dict;
}

// Allows 1 to 254 characters, none of them from the list below.
bool validName(const ZaString& name) {
  if (name.isEmpty() || name.getLength() >= 255) return false;
  // The view carries the length explicitly, so every character up to it is tested.
  for (const wchar_t c : std::wstring_view(name.c_str(), std::size_t(name.getLength())))
    if (std::wstring_view(L"<>/\\\":;*+?|,").find(c) != std::wstring_view::npos) return false;
  return true;
}

}  // namespace zadb_tablestyle

ZaString ZaDbTableStyle::getName() const {
  assertReadEnabled();
  return zadb_tablestyle::ownerDictionary(this, ZaDb::kForRead)->nameAt(objectId());
}

void ZaDbTableStyle::setName(const ZaString& name) {
  // The name is tested before anything is opened, so a bad one changes nothing.
  if (!zadb_tablestyle::validName(name)) throw ZaError(eInvalidInput);
  // Read access to the style is enough, because the name is an entry of the dictionary, and that
  // is what gets opened for writing.
  assertReadEnabled();
  ZaSmartPtr<ZaDbDictionary> dict = zadb_tablestyle::ownerDictionary(this, ZaDb::kForWrite);
  // A name already in use is refused, and this includes the style's present one.
  if (dict->has(name)) throw ZaError(eInvalidInput);
  if (!dict->setName(dict->nameAt(objectId()), name)) throw ZaError(eInvalidInput);
}

ZaString ZaDbTableStyle::description() const { return assertReadEnabled(), styleImpl()->description; }
void ZaDbTableStyle::setDescription(const ZaString& text) {
  // A description of exactly 255 characters still passes. The test comes before the write check,
  // so a rejected text leaves the object as it was.
  if (text.getLength() > 255) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  styleImpl()->description = text;
}
std::uint32_t ZaDbTableStyle::bitFlags() const { return assertReadEnabled(), styleImpl()->bitFlags; }
void ZaDbTableStyle::setBitFlags(std::uint32_t flags) {
  // Only the four lowest bits may be set, so the cast to 16 bits below loses nothing.
  if (flags > 15) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  styleImpl()->bitFlags = std::uint16_t(flags);
}
int ZaDbTableStyle::flowDirection() const { return assertReadEnabled(), styleImpl()->flowDirection; }
void ZaDbTableStyle::setFlowDirection(int direction) {
  // The direction is either 0 or 1; other values are refused before the style is modified.
  if (direction < 0 || direction > 1) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  styleImpl()->flowDirection = direction;
}
bool ZaDbTableStyle::isTitleSuppressed() const { return assertReadEnabled(), styleImpl()->titleSuppressed; }
void ZaDbTableStyle::suppressTitleRow(bool on) { assertWriteEnabled(), styleImpl()->titleSuppressed = on; }
bool ZaDbTableStyle::isHeaderSuppressed() const { return assertReadEnabled(), styleImpl()->headerSuppressed; }
void ZaDbTableStyle::suppressHeaderRow(bool on) { assertWriteEnabled(), styleImpl()->headerSuppressed = on; }
// Entry 1 stands for both horizontal margins and entry 0 for both vertical ones, since
// setMargins() writes them in pairs. Values set singly on another cell style do not show here.
double ZaDbTableStyle::horzCellMargin() const { return assertReadEnabled(), styleImpl()->tableCellStyle.margins[1]; }
double ZaDbTableStyle::vertCellMargin() const { return assertReadEnabled(), styleImpl()->tableCellStyle.margins[0]; }

namespace zadb_tablestyle {
/// The legacy margin and entries `first` and `first` + 2 of the table-level
/// and standard styles.
void setMargins(ZaDbTableStyleImpl* s, int first, double margin) {
  (first == 1 ? s->legacyHorzMargin : s->legacyVertMargin) = margin;
  // Index 1 also sets 3, and index 0 also sets 2. A horizontal margin of 0.06 therefore lands in
  // entries 1 and 3 of each style touched.
  s->tableCellStyle.margins[first] = s->tableCellStyle.margins[first + 2] = margin;
  // Only the three standard styles follow the table-level margin; cell styles under other names
  // keep theirs.
  for (const wchar_t* name : {ZaDbFileLiterals::kCellStyleTitle, ZaDbFileLiterals::kCellStyleHeader,
                              ZaDbFileLiterals::kCellStyleData}) {
    const int i = s->findStyle(name);
    // A standard style missing from the list is passed over.
    if (i >= 0) s->cellStyles[unsigned(i)].margins[first] = s->cellStyles[unsigned(i)].margins[first + 2] = margin;
  }
}
}  // namespace zadb_tablestyle

void ZaDbTableStyle::setHorzCellMargin(double margin) {
  // The check has to come before setMargins(), which makes none of its own.
  assertWriteEnabled();
  zadb_tablestyle::setMargins(styleImpl(), 1, margin);
}
void ZaDbTableStyle::setVertCellMargin(double margin) {
  assertWriteEnabled();
  zadb_tablestyle::setMargins(styleImpl(), 0, margin);
}

int ZaDbTableStyle::numCellStyles() const { return assertReadEnabled(), int(styleImpl()->cellStyles.length()); }

ZaDbObjectId ZaDbTableStyle::postTableStyleToDb(ZaDbDatabase* db, const ZaString& name) {
  if (name.isEmpty()) throw ZaError(eInvalidInput);
  // A style that already belongs to a database is not posted again: its present id is returned and
  // `name` is ignored.
  if (database()) return objectId();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject(ZaDb::kForWrite).get());
  if (!dict) throw ZaError(eInvalidOwnerObject);
  // The style must be in the database before it can be entered in the dictionary, and the
  // dictionary becomes its owner. getName() later depends on that link.
  db->addZaDbObject(this, dict->objectId());
  return dict->setAt(name, this);
}

namespace zadb_tablestyle {
ZaDbObjectId standardTextStyle(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> styles =
      ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject(ZaDb::kForRead).get());
  // Gives a null id if the text style table cannot be had.
  return styles ? styles->getAt(ZaDbFileLiterals::kTextStyleStandard) : ZaDbObjectId();
}

// Sets the values common to all row types, in metric or English sizes. Title height and data
// alignment differ and are corrected by setDatabaseDefaults() afterwards.
void rowDefaults(ZaCellStyle& s, ZaDbDatabase* db, bool metric) {
  s.textStyleId = standardTextStyle(db);
  s.textHeight = metric ? 4.5 : 0.18;
  s.alignment = 5;
  s.contentColor = ZaCmColor(ZaCmEntityColor::kByBlock);
  s.backgroundColor = ZaCmColor(ZaCmEntityColor::kNone);
  s.backgroundFill = false;
  for (int i = 0; i < 6; ++i) {
    ZaTableGridLine& line = s.gridLines[i];
    // Restores the type bit to match the index, so lookups by type still find the right line.
    line.lineWeight = -2, line.visibility = 0, line.gridLineType = 1 << i;
    line.color = ZaCmColor(ZaCmEntityColor::kByBlock);
    line.linetypeId = ZaDbDatabaseImpl::getImpl(db)->dbIds().linetypeByBlock;
  }
  // Marks the margins as set on this cell style itself; setMargin() does the same.
  s.hasMargins = 1;
  for (double& m : s.margins) m = metric ? 1.5 : 0.06;
}
}  // namespace zadb_tablestyle

void ZaDbTableStyle::setDatabaseDefaults(ZaDbDatabase* db) {
  // A null argument means the style's own database. A new style has none yet, so its caller has to
  // pass one.
  if (!db) db = database();
  if (!db) throw ZaError(eNoDatabase);
  assertWriteEnabled();
  ZaDbTableStyleImpl* s = styleImpl();
  // Anything other than the English setting counts as metric.
  const bool metric = ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() != ZaDb::kEnglish;
  s->flowDirection = 0, s->bitFlags = 0, s->titleSuppressed = s->headerSuppressed = false;
  s->legacyHorzMargin = s->legacyVertMargin = metric ? 1.5 : 0.06;
  // Resets at most the first three cell styles, by position; later ones keep their values. The
  // second condition covers a shorter list.
  for (unsigned i = 0; i < 3 && i < s->cellStyles.length(); ++i)
    zadb_tablestyle::rowDefaults(s->cellStyles[i], db, metric);
  // Has to follow the loop, which gave each row the same height and alignment. In a metric drawing
  // the title goes from 4.5 to 6.0, in an English one from 0.18 to 0.25.
  if (s->cellStyles.length() > 1) s->cellStyles[1].textHeight = metric ? 6.0 : 0.25;
  if (!s->cellStyles.isEmpty()) s->cellStyles[0].alignment = 2;
}

// Makes sure the database's current table style is valid. The present one is kept if it opens,
// otherwise the first in the dictionary is taken, and only an empty dictionary leads to a new
// standard style.
void zadbVerifyDefTableStyle(ZaDbDatabase* db) {
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaSmartPtr<ZaDbObject> current;
  const ZaDbObjectId id = impl->getCTABLESTYLE();
  // An id that is null or no longer opens is not an error; a replacement is chosen below.
  if (!id.isNull() && id.openObject(current, ZaDb::kForRead) == eOk) {
    if (ZaDbTableStyle::cast(current.get())) return;
    // An object of another class does raise an error, so a wrong reference is not silently
    // replaced.
    throw ZaError_NotThatKindOfClass(current->isA(), ZaDbTableStyle::desc());
  }
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbDictionaryIterator> it = dict ? dict->newIterator(ZaRx::kDictIdOrder) : nullptr;
  if (it && !it->done()) {
    impl->setCTABLESTYLE(it->objectId());
    return;
  }
  // The dictionary is open for reading here and postTableStyleToDb() opens it for writing, so this
  // hold on it is dropped first.
  dict.release();
  // createObject() needs the class descriptor, so a missing registration is reported here.
  if (!ZaDbTableStyle::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::createObject();
  style->setDescription(ZaDbFileLiterals::kTableStyleStandard);
  // The database is passed explicitly because the style is not posted until the next line.
  style->setDatabaseDefaults(db);
  impl->setCTABLESTYLE(style->postTableStyleToDb(db, ZaDbFileLiterals::kTableStyleStandard));
}
