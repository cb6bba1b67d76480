// Table styles: the properties of one cell style found by its name, the
// comparison of cell styles and their grid lines.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tablebyname {
// Gives access to single properties of a cell style chosen by name, and compares cell styles. Most
// getters and setters are a lambda passed to read() or write(), or to readLine() and writeLines()
// for grid lines; these helpers do the access check and the lookup. An unknown name is no error:
// getters return a fallback and setters change nothing. An empty name mostly means the table-level
// style, but the text style and cell style id look only in the named list. Grid property
// conversion is done by two hooks that must be installed before use.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-10; }

// Goes through getCellStyle(), so an empty name yields the table-level style and an unknown one
// null.
const ZaCellStyle* styleOf(const ZaDbTableStyle* t, const ZaString& name) {
  return t->styleImpl()->getCellStyle(name);
}

/// The named style only, never the table-level one.
const ZaCellStyle* namedStyleOf(const ZaDbTableStyle* t, const ZaString& name) {
  const int i = t->styleImpl()->findStyle(name);
  return i < 0 ? nullptr : &t->styleImpl()->cellStyles[unsigned(i)];
}

// Checks read access, finds the style and lets `get` pick the value. The fallback is returned when
// no style has this name, and a caller cannot tell it from a stored value that is the same.
template <class T, class Get>
T read(const ZaDbTableStyle* t, const ZaString& name, T fallback, Get get) {
  t->assertReadEnabled();
  const ZaCellStyle* s = styleOf(t, name);
  return s ? get(*s) : fallback;
}

// Write access is checked even if the name then turns out to be unknown and nothing is changed.
template <class Set>
void write(ZaDbTableStyle* t, const ZaString& name, Set set) {
  t->assertWriteEnabled();
  if (ZaCellStyle* s = t->styleImpl()->getCellStyle(name)) set(*s);
}

// As read(), but for one grid line. The fallback also covers a type that is not exactly one of the
// six bits, so a combined mask such as 3 reads nothing.
template <class T, class Get>
T readLine(const ZaDbTableStyle* t, std::int32_t type, const ZaString& name, T fallback, Get get) {
  t->assertReadEnabled();
  const ZaTableGridLine* g = t->styleImpl()->getGridLine(type, name);
  return g ? get(*g) : fallback;
}

template <class Set>
void writeLines(ZaDbTableStyle* t, int types, const ZaString& name, Set set) {
  // Six lines give masks from 0 to 63. The test runs before the write check and the lookup, so a
  // bad mask throws for an unknown name too.
  if (types < 0 || types >= 64) throw ZaError(eInvalidInput);
  write(t, name, [&](ZaCellStyle& s) {
    for (int i = 0; i < 6; ++i)
      if (types & (1 << i)) set(s.gridLines[i]);
  });
}
}  // namespace zadb_tablebyname

// The spacing may differ by up to 1e-10; the other fields compared must match exactly. The isSet
// flag is not compared.
bool ZaTableGridLine::isEqualTo(const ZaTableGridLine& o) const {
  return lineWeight == o.lineWeight && visibility == o.visibility && color == o.color &&
         gridLineType == o.gridLineType && lineStyle == o.lineStyle && linetypeId == o.linetypeId &&
         zadb_tablebyname::near(doubleLineSpacing, o.doubleLineSpacing);
}

// Compares id, text, colour, data type and grid lines. Name, format, cell class, flags and margins
// play no part, so two styles that differ only in those count as equal.
bool ZaCellStyle::isEqualTo(const ZaCellStyle& o) const {
  using zadb_tablebyname::near;
  if (cellStyleId != o.cellStyleId || textStyleId != o.textStyleId || textHeight != o.textHeight ||
      alignment != o.alignment || !(contentColor == o.contentColor) || dataType != o.dataType ||
      unitType != o.unitType || !near(rotation, o.rotation) || !near(scale, o.scale) ||
      !(backgroundColor == o.backgroundColor) || backgroundFill != o.backgroundFill)
    return false;
  // Lines are compared index by index, which pairs the same type bits as long as the constructor's
  // numbering is kept.
  for (int i = 0; i < 6; ++i)
    if (!gridLines[i].isEqualTo(o.gridLines[i])) return false;
  return true;
}

// The first match wins if an id occurs twice. The table-level style is not in the list and so is
// not found.
int ZaDbTableStyleImpl::findStyleById(std::int32_t id) const {
  for (unsigned i = 0; i < cellStyles.length(); ++i)
    if (cellStyles[i].cellStyleId == id) return int(i);
  return -1;
}

// Null if the name is unknown or if the type is not a single valid bit. Otherwise the pointer
// leads into the style itself, so writeable callers change it in place.
ZaTableGridLine* ZaDbTableStyleImpl::getGridLine(std::int32_t type, const ZaString& name) {
  ZaCellStyle* s = getCellStyle(name);
  const int i = ZaCellStyle::getGridIndexByType(type);
  return s && i >= 0 ? &s->gridLines[i] : nullptr;
}

int ZaDbTableStyle::getCellStyles(ZaArray<ZaString>& names) const {
  assertReadEnabled();
  // Names are appended, so entries already in the array stay. The return value counts the cell
  // styles, not the array.
  for (const ZaCellStyle& s : styleImpl()->cellStyles) names.append(s.name);
  return int(styleImpl()->cellStyles.length());
}

// Looks in the named list only, so an empty name does not lead to the table-level style. An
// unknown name gives a null id.
ZaDbObjectId ZaDbTableStyle::textStyle(const ZaString& name) const {
  assertReadEnabled();
  const ZaCellStyle* s = zadb_tablebyname::namedStyleOf(this, name);
  return s ? s->textStyleId : ZaDbObjectId();
}
void ZaDbTableStyle::setTextStyle(const ZaDbObjectId& id, const ZaString& name) {
  assertWriteEnabled();
  const int i = styleImpl()->findStyle(name);
  // Unknown names are ignored, and the table-level style cannot be reached from here.
  if (i >= 0) styleImpl()->cellStyles[unsigned(i)].textStyleId = id;
}

// The height that applies, which is not always the one stored. A text style with a fixed size
// overrides the cell style: size 2.5 is returned even if textHeight is 4.5, while size 0 lets the
// 4.5 through.
double ZaDbTableStyle::textHeight(const ZaString& name) const {
  assertReadEnabled();
  const ZaCellStyle* s = zadb_tablebyname::styleOf(this, name);
  if (!s) return 0.0;
  ZaSmartPtr<ZaDbObject> object;
  // If the text style is null, does not open or is of another class, the stored height is used.
  if (!s->textStyleId.isNull() && s->textStyleId.openObject(object, ZaDb::kForRead) == eOk)
    if (ZaSmartPtr<ZaDbTextStyleTableRecord> text = ZaDbTextStyleTableRecord::cast(object.get()))
      if (std::fabs(text->textSize()) > 1e-10) return text->textSize();
  return s->textHeight;
}
// Stores the height in the cell style. textHeight() keeps returning the text style's size as long
// as that is fixed.
void ZaDbTableStyle::setTextHeight(double height, const ZaString& name) {
  zadb_tablebyname::write(this, name, [&](ZaCellStyle& s) { s.textHeight = height; });
}

// An unknown name reads as alignment 1.
int ZaDbTableStyle::alignment(const ZaString& name) const {
  return zadb_tablebyname::read(this, name, 1, [](const ZaCellStyle& s) { return int(s.alignment); });
}
void ZaDbTableStyle::setAlignment(int alignment, const ZaString& name) {
  zadb_tablebyname::write(this, name, [&](ZaCellStyle& s) { s.alignment = alignment; });
}

ZaCmColor ZaDbTableStyle::color(const ZaString& name) const {
  return zadb_tablebyname::read(this, name, ZaCmColor(ZaCmEntityColor::kNone),
                                [](const ZaCellStyle& s) { return s.contentColor; });
}
void ZaDbTableStyle::setColor(const ZaCmColor& color, const ZaString& name) {
  zadb_tablebyname::write(this, name, [&](ZaCellStyle& s) { s.contentColor = color; });
}

ZaCmColor ZaDbTableStyle::backgroundColor(const ZaString& name) const {
  return zadb_tablebyname::read(this, name, ZaCmColor(ZaCmEntityColor::kNone),
                                [](const ZaCellStyle& s) { return s.backgroundColor; });
}
void ZaDbTableStyle::setBackgroundColor(const ZaCmColor& color, const ZaString& name) {
  zadb_tablebyname::write(this, name, [&](ZaCellStyle& s) {
    s.backgroundColor = color;
    // The fill switch follows the colour: kNone turns the fill off, any other colour method turns
    // it on. Callers therefore have no second property to set.
    s.backgroundFill = color.colorMethod() != ZaCmEntityColor::kNone;
  });
}

void ZaDbTableStyle::getDataType(std::int32_t& type, std::int32_t& unit, const ZaString& name) const {
  assertReadEnabled();
  // For an unknown name both outputs keep the caller's values, so they should be set beforehand.
  if (const ZaCellStyle* s = zadb_tablebyname::styleOf(this, name)) type = s->dataType, unit = s->unitType;
}
void ZaDbTableStyle::setDataType(std::int32_t type, std::int32_t unit, const ZaString& name) {
  // Type and unit are written together; a caller changing one has to pass the present value of the
  // other.
  zadb_tablebyname::write(this, name, [&](ZaCellStyle& s) { s.dataType = type, s.unitType = unit; });
}

ZaString ZaDbTableStyle::format(const ZaString& name) const {
  return zadb_tablebyname::read(this, name, ZaString(), [](const ZaCellStyle& s) { return s.format; });
}
void ZaDbTableStyle::setFormat(const ZaString& text, const ZaString& name) {
  zadb_tablebyname::write(this, name, [&](ZaCellStyle& s) { s.format = text; });
}

std::int32_t ZaDbTableStyle::cellClass(const ZaString& name) const {
  return zadb_tablebyname::read(this, name, std::int32_t(0), [](const ZaCellStyle& s) { return s.cellClass; });
}
void ZaDbTableStyle::setCellClass(std::int32_t value, const ZaString& name) {
  zadb_tablebyname::write(this, name, [&](ZaCellStyle& s) { s.cellClass = value; });
}

double ZaDbTableStyle::rotation(const ZaString& name) const {
  return zadb_tablebyname::read(this, name, 0.0, [](const ZaCellStyle& s) { return s.rotation; });
}
void ZaDbTableStyle::setRotation(double angle, const ZaString& name) {
  zadb_tablebyname::write(this, name, [&](ZaCellStyle& s) { s.rotation = angle; });
}

bool ZaDbTableStyle::isMergeAllEnabled(const ZaString& name) const {
  // Merging is one bit of the cell flags; the remaining bits are ignored here.
  return zadb_tablebyname::read(this, name, false, [](const ZaCellStyle& s) { return (s.cellFlags & 0x8000) != 0; });
}
void ZaDbTableStyle::enableMergeAll(bool on, const ZaString& name) {
  // Sets or clears just that bit and keeps the others. With flags 0x8001, switching off leaves
  // 0x0001.
  zadb_tablebyname::write(this, name, [&](ZaCellStyle& s) { s.cellFlags = on ? s.cellFlags | 0x8000 : s.cellFlags & ~0x8000; });
}

// Margins share the bit-to-index rule of the grid lines: bit 4 reads margins[2]. A combination of
// bits has no index and reads as 0.
double ZaDbTableStyle::margin(std::int32_t marginBit, const ZaString& name) const {
  const int i = ZaCellStyle::getGridIndexByType(marginBit);
  return zadb_tablebyname::read(this, name, 0.0, [&](const ZaCellStyle& s) { return i < 0 ? 0.0 : s.margins[i]; });
}
void ZaDbTableStyle::setMargin(std::int32_t margins, double value, const ZaString& name) {
  zadb_tablebyname::write(this, name, [&](ZaCellStyle& s) {
    // Here several bits may be combined: 10 (binary 1010) sets entries 1 and 3. Bits above the
    // sixth have no effect, and hasMargins is set only if at least one entry was written.
    for (int i = 0; i < 6; ++i)
      if (margins & (1 << i)) s.margins[i] = value, s.hasMargins = 1;
  });
}

std::int32_t ZaDbTableStyle::gridLineWeight(GridLineType type, const ZaString& name) const {
  // A weight of -3 is returned when no such line is found.
  return zadb_tablebyname::readLine(this, type, name, std::int32_t(-3),
                                    [](const ZaTableGridLine& g) { return g.lineWeight; });
}
void ZaDbTableStyle::setGridLineWeight(std::int32_t weight, int types, const ZaString& name) {
  zadb_tablebyname::writeLines(this, types, name, [&](ZaTableGridLine& g) { g.lineWeight = weight; });
}

ZaCmColor ZaDbTableStyle::gridColor(GridLineType type, const ZaString& name) const {
  // The fallback is a default-constructed colour.
  return zadb_tablebyname::readLine(this, type, name, ZaCmColor(), [](const ZaTableGridLine& g) { return g.color; });
}
void ZaDbTableStyle::setGridColor(const ZaCmColor& color, int types, const ZaString& name) {
  zadb_tablebyname::writeLines(this, types, name, [&](ZaTableGridLine& g) { g.color = color; });
}

int ZaDbTableStyle::gridVisibility(GridLineType type, const ZaString& name) const {
  return zadb_tablebyname::readLine(this, type, name, 0, [](const ZaTableGridLine& g) { return int(g.visibility); });
}
void ZaDbTableStyle::setGridVisibility(int visibility, int types, const ZaString& name) {
  zadb_tablebyname::writeLines(this, types, name, [&](ZaTableGridLine& g) { g.visibility = visibility; });
}

// Style 1 is returned when the name or the line type is unknown.
int ZaDbTableStyle::gridLineStyle(GridLineType type, const ZaString& name) const {
  return zadb_tablebyname::readLine(this, type, name, 1, [](const ZaTableGridLine& g) { return int(g.lineStyle); });
}
void ZaDbTableStyle::setGridLineStyle(int style, int types, const ZaString& name) {
  zadb_tablebyname::writeLines(this, types, name, [&](ZaTableGridLine& g) { g.lineStyle = style; });
}

ZaDbObjectId ZaDbTableStyle::gridLinetype(GridLineType type, const ZaString& name) const {
  return zadb_tablebyname::readLine(this, type, name, ZaDbObjectId(),
                                    [](const ZaTableGridLine& g) { return g.linetypeId; });
}
void ZaDbTableStyle::setGridLinetype(const ZaDbObjectId& id, int types, const ZaString& name) {
  zadb_tablebyname::writeLines(this, types, name, [&](ZaTableGridLine& g) { g.linetypeId = id; });
}

double ZaDbTableStyle::gridDoubleLineSpacing(GridLineType type, const ZaString& name) const {
  return zadb_tablebyname::readLine(this, type, name, 0.0,
                                    [](const ZaTableGridLine& g) { return g.doubleLineSpacing; });
}
// Also gives a line type to lines that have none, so a spacing is not set on a line without one.
void ZaDbTableStyle::setGridDoubleLineSpacing(double spacing, int types, const ZaString& name) {
  // Looked up once for all lines. A style outside a database has no such id, and a null line type
  // then stays null.
  const ZaDbObjectId byBlock = database() ? database()->getLinetypeByBlockId() : ZaDbObjectId();
  zadb_tablebyname::writeLines(this, types, name, [&](ZaTableGridLine& g) {
    g.doubleLineSpacing = spacing;
    // A line type chosen earlier is kept.
    if (g.linetypeId.isNull()) g.linetypeId = byBlock;
  });
}

namespace zadb_tablebyname {
// Shared by all table styles and null until setGridPropertyHooks() is called.
ZaDbTableStyle::GridPropertyReader g_gridReader = nullptr;
ZaDbTableStyle::GridPropertyWriter g_gridWriter = nullptr;
}  // namespace zadb_tablebyname

// Replaces both hooks at once. Passing null for one makes the matching method below throw again.
void ZaDbTableStyle::setGridPropertyHooks(GridPropertyReader reader, GridPropertyWriter writer) {
  zadb_tablebyname::g_gridReader = reader;
  zadb_tablebyname::g_gridWriter = writer;
}

void ZaDbTableStyle::getGridProperty(ZaGridProperty& property, GridLineType type, const ZaString& name) const {
  // The missing hook is reported before the style is checked or searched.
  if (!zadb_tablebyname::g_gridReader) throw ZaError(eNotInitializedYet);
  assertReadEnabled();
  // If the line is not found the hook is not called and `property` stays as it was.
  if (const ZaTableGridLine* g = styleImpl()->getGridLine(type, name)) zadb_tablebyname::g_gridReader(*g, property);
}

void ZaDbTableStyle::setGridProperty(const ZaGridProperty& property, int types, const ZaString& name) {
  if (!zadb_tablebyname::g_gridWriter) throw ZaError(eNotInitializedYet);
  // The hook runs once for each line selected in the mask, with the same property each time.
  zadb_tablebyname::writeLines(this, types, name,
                               [&](ZaTableGridLine& g) { zadb_tablebyname::g_gridWriter(g, property); });
}

std::int32_t ZaDbTableStyle::cellStyleId(const ZaString& name) const {
  assertReadEnabled();
  const ZaCellStyle* s = zadb_tablebyname::namedStyleOf(this, name);
  // 0 means that the list has no such style. The table-level style's id is not reported here, even
  // under its own name.
  return s ? s->cellStyleId : 0;
}

ZaString ZaDbTableStyle::cellStyleName(std::int32_t id) const {
  assertReadEnabled();
  const int i = styleImpl()->findStyleById(id);
  // An id not in the list gives an empty string. That includes 4, the id the constructor gives the
  // table-level style, unless a listed style uses it as well.
  return i < 0 ? ZaString() : styleImpl()->cellStyles[unsigned(i)].name;
}
