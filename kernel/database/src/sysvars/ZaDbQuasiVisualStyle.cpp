// The visual-style quasi variables (VS...): reads go to the current
// viewport's visual style, writes to its private anonymous copy.
#include "sysvars/ZaDbQuasiVisualStyle.h"

#include <algorithm>
#include <cmath>

#include "database/object/ZaCmColor.h"
#include "database/root/ZaDbBaseUnitsFormatter.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "sysvars/ZaDbQuasiViewport.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/sysvars/ZaDbSysVarErrors.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace zadb_qvstyle {

using Style = ZaSmartPtr<ZaDbVisualStyle>;
using P = ZaGiVisualStyleProperties::Property;
using VS = ZaGiVisualStyleProperties::Property;
// Stored codes 0, 2 and 3 are what VSFACESTYLE shows as 0, 1 and 2. Code 1 also occurs, written by
// vsObscuredOnOff, and reads as 0.
constexpr VS kLighting = ZaGiVisualStyleProperties::kFaceLightingModel;
constexpr VS kQuality = ZaGiVisualStyleProperties::kFaceLightingQuality;
// VSFACECOLORMODE maps its 0 to 3 onto the codes 1, 3, 4 and 5. Codes 0 and 2 also read as 0, and
// vsObscuredOnOff relies on telling these apart.
constexpr VS kColorMode = ZaGiVisualStyleProperties::kFaceColorMode;
// Bit 1 switches the opacity and bit 2 the highlight; the amounts sit in kOpacity and kSpecular.
constexpr VS kFaceMods = ZaGiVisualStyleProperties::kFaceModifiers;
// Held as a fraction, while VSFACEOPACITY speaks in percent; 60 is stored as 0.6.
constexpr VS kOpacity = ZaGiVisualStyleProperties::kFaceOpacity;
constexpr VS kSpecular = ZaGiVisualStyleProperties::kFaceSpecular;
constexpr VS kMono = ZaGiVisualStyleProperties::kFaceMonoColor;
constexpr VS kEdgeModel = ZaGiVisualStyleProperties::kEdgeModel;
// Bit 2 is for silhouette edges, 4 for obscured edges and 8 for intersection edges.
constexpr VS kEdgeStyles = ZaGiVisualStyleProperties::kEdgeStyles;
constexpr VS kIntersectionColor = ZaGiVisualStyleProperties::kEdgeIntersectionColor;
constexpr VS kObscuredColor = ZaGiVisualStyleProperties::kEdgeObscuredColor;
constexpr VS kObscuredLtype = ZaGiVisualStyleProperties::kEdgeObscuredLinetype;
constexpr VS kIntersectionLtype = ZaGiVisualStyleProperties::kEdgeIntersectionLinetype;
constexpr VS kCrease = ZaGiVisualStyleProperties::kEdgeCreaseAngle;
// Used here as bit 1 for overhang, 2 for jitter, 8 for the edge colour, 16 for the halo gap and 64
// for VSISOONTOP. The variables share this one integer, so a write must keep the other bits, which
// setBit does.
constexpr VS kEdgeMods = ZaGiVisualStyleProperties::kEdgeModifiers;
constexpr VS kEdgeColor = ZaGiVisualStyleProperties::kEdgeColor;
constexpr VS kOverhang = ZaGiVisualStyleProperties::kEdgeOverhang;
constexpr VS kJitter = ZaGiVisualStyleProperties::kEdgeJitterAmount;
constexpr VS kSilhWidth = ZaGiVisualStyleProperties::kEdgeSilhouetteWidth;
constexpr VS kHaloGap = ZaGiVisualStyleProperties::kEdgeHaloGap;
// Bit 1 is the background switch, and bits 4 and 8 together hold the material mode.
constexpr VS kDisplay = ZaGiVisualStyleProperties::kDisplayStyleSettings;
constexpr VS kShadow = ZaGiVisualStyleProperties::kDisplayShadowType;

// Throws when the object has no viewport protocol, so callers need no null test.
ZaDbAbstractViewportData* viewportData(const ZaRxObject* object) {
  ZaSmartPtr<ZaDbAbstractViewportData> pe =
      ZaDbAbstractViewportData::cast(object);
  if (!pe) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbAbstractViewportData::desc());
  return pe.get();  // the protocol objects are static
}

// Opens `id` as a visual style; null for a null, erased or unopenable id,
// ZaError_NotThatKindOfClass for another class.
Style openStyle(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  // A style that cannot be opened is reported as empty instead of thrown, which lets
  // getCurrentVisualStyle move on to its fallback.
  if (id.isNull() || id.openObject(object, mode) != eOk || !object) return {};
  Style style = ZaDbVisualStyle::cast(object.get());
  if (!style) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbVisualStyle::desc());
  return style;
}

// Returns empty when the dictionary is absent, does not open or is of another class; each caller
// decides whether that is an error. The mode matters, since adding a style needs the dictionary
// open for write.
ZaSmartPtr<ZaDbDictionary> styleDictionary(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> object;
  const ZaDbObjectId id = db->getVisualStyleDictionaryId(true);
  if (id.isNull() || id.openObject(object, mode) != eOk) return {};
  return ZaDbDictionary::cast(object.get());
}

int valueOf(const ZaDbVisualStyle* s, P p) { return s->trait(p)->asInt(); }
double realOf(const ZaDbVisualStyle* s, P p) { return s->trait(p)->asDouble(); }
bool bitOf(const ZaDbVisualStyle* s, P p, int bit) { return (valueOf(s, p) & bit) != 0; }
ZaCmEntityColor colorOf(const ZaDbVisualStyle* s, P p) { return s->trait(p)->asColor(); }

// Half upward, narrowed to 16 bits.
int rounded(double x) {
  // Subtracting the floor makes negative halves go up as well: 2.5 gives 3 and -2.5 gives -2.
  // Rounding matters for values such as 0.29 * 100, which falls just below 29 in binary and would
  // be cut to 28.
  const double f = std::floor(x);
  return std::int16_t(x - f >= 0.5 ? f + 1 : f);
}

// Reads the whole integer, changes the one bit and writes it back, so switches sharing the trait
// survive. The style must already be open for write, as setCurrentVisualStyle returns it.
void setBit(ZaDbVisualStyle* s, P p, int bit, bool on) {
  const int value = valueOf(s, p);
  s->setTrait(p, on ? value | bit : value & ~bit);
}

void checkRange(const wchar_t* name, int value, int low, int high) {
  if (value < low || value > high) throw ZaError_InvalidSysvarValue(name, low, high);
}

ZaSmartPtr<ZaResBuf> vsIntRb(int value) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(5003);
  rb->setInt16(std::int16_t(value));
  return rb;
}

ZaSmartPtr<ZaResBuf> vsTextRb(const ZaString& text) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(5005);
  rb->setString(text);
  return rb;
}

// A signed amount: the amount, negated while its switch bit is clear.
int signedAmount(int amount, bool on) { return on ? amount : -amount; }

// Writes the switch first, then the magnitude through `store`.
template <class Store>
void setSigned(ZaDbDatabase* db, const wchar_t* name, const ZaResBuf* rb, int low, int high, int bit,
               const Store& store) {
  // The sign selects the switch and the absolute value is the amount. For jitter, -2 clears bit 2
  // and stores 2, which signedAmount reads back as -2. Zero clears the switch too.
  const int value = rb->getInt16();
  // The range check comes before setCurrentVisualStyle, because that call may add a private style
  // to the database; a refused value must not leave one behind.
  checkRange(name, value, low, high);
  Style s = zadb_quasivars::setCurrentVisualStyle(db);
  setBit(s.get(), ZaGiVisualStyleProperties::kEdgeModifiers, bit, value > 0);
  store(s.get(), std::abs(value));
}

// A 0..1 switch of a bit.
void setSwitch(ZaDbDatabase* db, const wchar_t* name, const ZaResBuf* rb, P p, int bit) {
  const int value = rb->getInt16();
  checkRange(name, value, 0, 1);
  // The temporary smart pointer lives to the end of the statement, so the style stays open while
  // setBit works on it.
  setBit(zadb_quasivars::setCurrentVisualStyle(db).get(), p, bit, value == 1);
}

// A value stored unchanged after its range check.
void setPlain(ZaDbDatabase* db, const wchar_t* name, const ZaResBuf* rb, P p, int low, int high) {
  const int value = rb->getInt16();
  checkRange(name, value, low, high);
  zadb_quasivars::setCurrentVisualStyle(db)->setTrait(p, value);
}

// A value mapped through `codes` (index: the variable's value).
void setMapped(ZaDbDatabase* db, const wchar_t* name, const ZaResBuf* rb, P p, std::initializer_list<int> codes) {
  const int value = rb->getInt16();
  // The upper limit follows from the length of the list, so the index below stays inside it. With
  // {1, 3, 4, 5} the accepted values are 0 to 3, and 2 stores 4.
  checkRange(name, value, 0, int(codes.size()) - 1);
  zadb_quasivars::setCurrentVisualStyle(db)->setTrait(p, codes.begin()[value]);
}

// The inverse of setMapped, so a variable's getter and setter must be given the same list. With
// {0, 2, 3}, a stored 3 gives 2, and a stored 1, which is not in the list, gives 0.
int mappedRead(int stored, std::initializer_list<int> codes) {
  int index = 0;
  for (int code : codes) {
    // A match at index 0 needs no early return, since falling through gives 0 as well.
    if (code == stored && index > 0) return index;
    ++index;
  }
  return 0;
}

void setColorVar(ZaDbDatabase* db, const wchar_t* name, const ZaResBuf* rb, P p, bool obscured) {
  // The text is parsed first, so a bad colour throws before a private copy of the style is made.
  const ZaCmColor color = zadb_quasivars::unformatVSColor(rb->getString(), name);
  Style s = zadb_quasivars::setCurrentVisualStyle(db);
  s->setTrait(p, &color);
  // The obscured colour also adjusts the face settings: a real colour counts as on, and BYENTITY
  // as off.
  if (obscured) zadb_quasivars::vsObscuredOnOff(s.get(), color.colorMethod() != ZaCmEntityColor::kNone);
}

// The coupled face style and edge model: neither may change while the
// other reads 0.
void checkCoupled(const ZaDbDatabase* db, const wchar_t* name, P other) {
  // Reads the current style without making a private copy, so a refused change leaves the database
  // untouched.
  const int value = valueOf(zadb_quasivars::getCurrentVisualStyle(db).get(), other);
  // The lighting model is compared as VSFACESTYLE would show it, so a stored 1 counts as 0 and
  // blocks VSEDGES. The edge model needs no mapping.
  const int reads = other == ZaGiVisualStyleProperties::kFaceLightingModel ? mappedRead(value, {0, 2, 3}) : value;
  if (reads == 0) throw ZaError_InvalidSysvarValue(name);
}

}  // namespace zadb_qvstyle

namespace zadb_quasivars {

using namespace zadb_qvstyle;

ZaSmartPtr<ZaDbVisualStyle> getCurrentVisualStyle(const ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> vp = cvport(db);
  // The viewport may name no style, or one that has been erased; openStyle then returns empty and
  // the dictionary's 2D wireframe stands in for it.
  Style style = openStyle(ZaDbObjectId(viewportData(vp.get())->visualStyle(vp.get())), ZaDb::kForRead);
  if (!style) {
    ZaSmartPtr<ZaDbDictionary> dict = styleDictionary(const_cast<ZaDbDatabase*>(db), ZaDb::kForRead);
    if (dict) style = openStyle(dict->getAt(ZaDbFileLiterals::kVisualStyle2dWireframe), ZaDb::kForRead);
  }
  // Callers may rely on a non-null result: with neither the viewport's style nor the fallback
  // available, the read fails here.
  if (!style) throw ZaError(eNullObjectPointer);
  return style;
}

}  // namespace zadb_quasivars

// Decides in setCurrentVisualStyle whether a style is edited in place or copied first. The length
// test keeps getAt(0) off an empty name.
bool isAnonimousVisualStyle(const ZaDbVisualStyle* style) {
  ZaString name;
  style->name(name);
  return name.getLength() > 0 && name.getAt(0) == L'*';
}

namespace zadb_quasivars {

// Setters must take the style from here and not from getCurrentVisualStyle: a named style can be
// shared by other viewports, and writing to it would change them too. The returned style is
// writable and is the one the viewport uses. Calling this counts as a change, since it can create
// a style and reassign the viewport, so checks belong before it.
ZaSmartPtr<ZaDbVisualStyle> setCurrentVisualStyle(ZaDbDatabase* db) {
  Style current = getCurrentVisualStyle(db);
  if (isAnonimousVisualStyle(current.get())) {
    // Already private from an earlier write, so it is reused; a series of VS settings does not
    // pile up copies.
    current->upgradeOpen();
    return current;
  }
  ZaSmartPtr<ZaDbObject> vp = cvport(db);
  ZaDbAbstractViewportData* data = viewportData(vp.get());
  Style copy = ZaDbVisualStyle::createObject();
  // Copies the property set itself, so the new style starts out looking the same as the one it
  // replaces.
  copy->styleImpl()->m_style = current->styleImpl()->m_style;
  copy->styleImpl()->m_internalUseOnly = current->styleImpl()->m_internalUseOnly;
  ZaSmartPtr<ZaDbDictionary> dict = styleDictionary(db, ZaDb::kForWrite);
  // Checked before the viewport is upgraded and before the copy joins the database, so a missing
  // dictionary leaves both unchanged.
  if (!dict) throw ZaError(eNullObjectPointer);
  vp->upgradeOpen();
  // The copy is given its place in the database, with the dictionary as owner, before it is
  // entered in the dictionary and referred to by the viewport.
  db->addZaDbObject(copy.get(), dict->objectId());
  // Nested on purpose: setAt enters the copy and returns the id that the viewport is then pointed
  // at.
  data->setVisualStyle(vp.get(), dict->setAt(L"*", copy.get()));
  copy->setDescription(L"*");
  // Must be read before storeType overwrites the type with kCustom two steps below; afterwards the
  // wireframe origin could no longer be told.
  const bool wireframe = copy->type() == ZaGiVisualStyle::k2DWireframe;
  copy->styleImpl()->m_style.storeType(ZaGiVisualStyle::kCustom);
  if (!wireframe) return copy;
  // A copy of the 2D wireframe gets explicit values for a few traits; copies of other styles have
  // already been returned. Lighting code 2 reads as 1 through VSFACESTYLE, so checkCoupled does
  // not block VSEDGES on this account.
  copy->setTrait(kLighting, 2);
  // Bit 8 makes VSEDGECOLOR report the stored colour; with it clear the variable reads BYENTITY.
  copy->setTraitFlag(kEdgeMods, 8, true);
  // A stored colour of kNone would still read BYENTITY despite the bit, so it is replaced by the
  // foreground colour, which reads as 7.
  if (colorOf(copy.get(), kEdgeColor).colorMethod() == ZaCmEntityColor::kNone) {
    const ZaCmColor foreground(ZaCmEntityColor::kForeground);
    copy->setTrait(kEdgeColor, &foreground);
  }
  copy->setTrait(kSilhWidth, 5);
  return copy;
}


}  // namespace zadb_quasivars

// Looks through the viewport and view tables first, then through the viewports and the shade plot
// setting of each layout, and stops at the first match. Objects that do not open are passed over
// and do not count as references. References from elsewhere, such as other dictionaries, are not
// searched.
bool doesVisualStyleHaveReferences(ZaDbDatabase* db, const ZaDbObjectId& styleId) {
  for (const ZaDbObjectId& tableId : {db->getViewportTableId(), db->getViewTableId()}) {
    ZaSmartPtr<ZaDbObject> tableObj;
    if (tableId.isNull() || tableId.openObject(tableObj, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableObj.get());
    // A table that fails the cast gives a null iterator, and the loop then ends at once.
    for (auto it = table ? table->newIterator() : nullptr; it && !it->done(); it->step()) {
      ZaSmartPtr<ZaDbObject> record;
      if (it->getRecordId().openObject(record, ZaDb::kForRead) != eOk) continue;
      ZaSmartPtr<ZaDbAbstractViewTableRecord> view = ZaDbAbstractViewTableRecord::cast(record.get());
      if (view && view->visualStyle() == styleId) return true;
    }
  }
  const ZaDbObjectId layoutsId = db->getLayoutDictionaryId(false);
  ZaSmartPtr<ZaDbObject> layoutsObj;
  // Both tables have been searched by now, so without a layout dictionary the answer is no.
  if (layoutsId.isNull() || layoutsId.openObject(layoutsObj, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbDictionary> layouts = ZaDbDictionary::cast(layoutsObj.get());
  for (auto it = layouts ? layouts->newIterator() : nullptr; it && !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> object;
    if (it->objectId().openObject(object, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbLayout> layout = ZaDbLayout::cast(object.get());
    if (!layout) continue;
    for (const ZaDbObjectId& vpId : layout->getViewportArray()) {
      ZaSmartPtr<ZaDbObject> vpObj;
      if (vpId.openObject(vpObj, ZaDb::kForRead) != eOk) continue;
      ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(vpObj.get());
      if (vp && vp->visualStyle() == styleId) return true;
    }
    // A layout can name the style for shaded plotting even when none of its viewports uses it.
    if (layout->shadePlotId() == styleId) return true;
  }
  return false;
}

namespace zadb_quasivars {

// kNone appears as BYENTITY and a true colour as, for example, RGB:255,0,0. The foreground colour
// and colour index 7 both give 7, so the text does not tell them apart. A method not listed gives
// an empty string.
ZaString formatVSColor(const ZaCmEntityColor& color) {
  ZaString text;
  switch (color.colorMethod()) {
    case ZaCmEntityColor::kNone: return L"BYENTITY";
    case ZaCmEntityColor::kByLayer: return L"BYLAYER";
    case ZaCmEntityColor::kByBlock: return L"BYBLOCK";
    case ZaCmEntityColor::kByColor: text.format(L"RGB:%d,%d,%d", color.red(), color.green(), color.blue()); return text;
    case ZaCmEntityColor::kForeground: return L"7";
    case ZaCmEntityColor::kByACI: text.format(L"%d", int(color.colorIndex())); return text;
    default: return text;
  }
}

ZaCmColor unformatVSColor(const ZaString& text, const wchar_t* varName) {
  // Quotes are stripped and letters raised on a copy, which serves the keyword tests below; the
  // original text goes to the formatter.
  ZaString upper = text;
  while (upper.getLength() > 0 && upper.getAt(0) == L'"') upper = upper.mid(1);
  while (upper.getLength() > 0 && upper.getAt(upper.getLength() - 1) == L'"') upper = upper.left(upper.getLength() - 1);
  upper.makeUpper();
  // The number 257 is accepted for BYENTITY, and 256 below for BYLAYER, so these two never reach
  // the formatter in plain or quoted form.
  if (upper == ZaString(L"BYENTITY") || upper == ZaString(L"257")) return ZaCmColor(ZaCmEntityColor::kNone);
  if (upper == ZaString(L"BYLAYER") || upper == ZaString(L"256")) return ZaCmColor(ZaCmEntityColor::kByLayer);
  ZaCmColor color;
  try {
    ZaDbBaseUnitsFormatter::unformatTo(text, color, 0);
  } catch (const ZaError&) {
    // Parsing errors are replaced by one that names the variable being set, which is the sole use
    // of varName.
    throw ZaError_InvalidSysvarValue(varName);
  }
  // By-layer is accepted through the two spellings above; a by-layer result from the formatter is
  // refused.
  if (color.colorMethod() == ZaCmEntityColor::kByLayer) throw ZaError_InvalidSysvarValue(varName);
  return color;
}

// Moves the stored face codes between values that look alike from outside: lighting 0 and 1 both
// read 0 through VSFACESTYLE, and colour modes 0, 1 and 2 all read 0 through VSFACECOLORMODE. The
// style must be open for write.
void vsObscuredOnOff(ZaDbVisualStyle* s, bool on) {
  if (on) {
    // Only a value of 0 is raised, so a face style or colour mode already chosen is kept.
    if (valueOf(s, kLighting) == 0) s->setTrait(kLighting, 1);
    if (valueOf(s, kColorMode) == 0) s->setTrait(kColorMode, 2);
    return;
  }
  // The off case does nothing while the obscured-edge bit is clear, so a caller that also sets
  // this bit has to do so first.
  if (!bitOf(s, kEdgeStyles, 4)) return;
  // Lighting goes back to 0 only from 1, and only while an edge model is set, so faces and edges
  // do not both end up at 0 here.
  if (valueOf(s, kLighting) == 1 && valueOf(s, kEdgeModel) != 0) s->setTrait(kLighting, 0);
  if (valueOf(s, kColorMode) == 2) s->setTrait(kColorMode, 1);
}

// ----- The variables -----

#define ZA_DB_QVS_STYLE getCurrentVisualStyle(db).get()

ZaSmartPtr<ZaResBuf> getQVar_VSBACKGROUNDS(const ZaDbDatabase* db) { return vsIntRb(bitOf(ZA_DB_QVS_STYLE, kDisplay, 1)); }
void setQVar_VSBACKGROUNDS(ZaDbDatabase* db, const ZaResBuf* rb) { setSwitch(db, L"VSBACKGROUNDS", rb, kDisplay, 1); }

ZaSmartPtr<ZaResBuf> getQVar_VSEDGECOLOR(const ZaDbDatabase* db) {
  Style s = getCurrentVisualStyle(db);
  // The switch bit outranks the stored colour: with bit 8 clear the answer is BYENTITY whatever
  // kEdgeColor holds.
  return vsTextRb(bitOf(s.get(), kEdgeMods, 8) ? formatVSColor(colorOf(s.get(), kEdgeColor)) : ZaString(L"BYENTITY"));
}
void setQVar_VSEDGECOLOR(ZaDbDatabase* db, const ZaResBuf* rb) {
  const ZaCmColor color = unformatVSColor(rb->getString(), L"VSEDGECOLOR");
  Style s = setCurrentVisualStyle(db);
  // Bit and colour are written together; setting the colour alone would leave the getter answering
  // BYENTITY if the bit was clear.
  setBit(s.get(), kEdgeMods, 8, color.colorMethod() != ZaCmEntityColor::kNone);
  s->setTrait(kEdgeColor, &color);
}

ZaSmartPtr<ZaResBuf> getQVar_VSEDGEJITTER(const ZaDbDatabase* db) {
  Style s = getCurrentVisualStyle(db);
  return vsIntRb(signedAmount(valueOf(s.get(), kJitter), bitOf(s.get(), kEdgeMods, 2)));
}
void setQVar_VSEDGEJITTER(ZaDbDatabase* db, const ZaResBuf* rb) {
  setSigned(db, L"VSEDGEJITTER", rb, -3, 3, 2, [](ZaDbVisualStyle* s, int v) { s->setTrait(kJitter, v); });
}

ZaSmartPtr<ZaResBuf> getQVar_VSEDGEOVERHANG(const ZaDbDatabase* db) {
  Style s = getCurrentVisualStyle(db);
  // With an overhang of 6 stored, the variable reads 6 while bit 1 is set and -6 while it is
  // clear, so the amount survives being switched off.
  return vsIntRb(signedAmount(valueOf(s.get(), kOverhang), bitOf(s.get(), kEdgeMods, 1)));
}
void setQVar_VSEDGEOVERHANG(ZaDbDatabase* db, const ZaResBuf* rb) {
  setSigned(db, L"VSEDGEOVERHANG", rb, -100, 100, 1, [](ZaDbVisualStyle* s, int v) { s->setTrait(kOverhang, v); });
}
ZaSmartPtr<ZaResBuf> getQVar_VSEDGELEX(const ZaDbDatabase* db) { return getQVar_VSEDGEOVERHANG(db); }
void setQVar_VSEDGELEX(ZaDbDatabase* db, const ZaResBuf* rb) {
  // VSEDGELEX shares the trait and bit of VSEDGEOVERHANG, so writing either changes both. It has
  // its own call so that a range error carries the right name.
  setSigned(db, L"VSEDGELEX", rb, -100, 100, 1, [](ZaDbVisualStyle* s, int v) { s->setTrait(kOverhang, v); });
}

ZaSmartPtr<ZaResBuf> getQVar_VSEDGES(const ZaDbDatabase* db) { return vsIntRb(valueOf(ZA_DB_QVS_STYLE, kEdgeModel)); }
void setQVar_VSEDGES(ZaDbDatabase* db, const ZaResBuf* rb) {
  // Checked here as well as in setPlain, so an out-of-range value is reported with its limits
  // before the coupling with the face style is considered.
  checkRange(L"VSEDGES", rb->getInt16(), 0, 2);
  checkCoupled(db, L"VSEDGES", kLighting);
  setPlain(db, L"VSEDGES", rb, kEdgeModel, 0, 2);
}

// The crease angle is a double in the style but an integer in the variable, so a style holding
// 40.5 reads as 41.
ZaSmartPtr<ZaResBuf> getQVar_VSEDGESMOOTH(const ZaDbDatabase* db) { return vsIntRb(rounded(realOf(ZA_DB_QVS_STYLE, kCrease))); }
void setQVar_VSEDGESMOOTH(ZaDbDatabase* db, const ZaResBuf* rb) {
  const int value = rb->getInt16();
  checkRange(L"VSEDGESMOOTH", value, 0, 180);
  setCurrentVisualStyle(db)->setTrait(kCrease, double(value));
}

ZaSmartPtr<ZaResBuf> getQVar_VSFACECOLORMODE(const ZaDbDatabase* db) {
  return vsIntRb(mappedRead(valueOf(ZA_DB_QVS_STYLE, kColorMode), {1, 3, 4, 5}));
}
void setQVar_VSFACECOLORMODE(ZaDbDatabase* db, const ZaResBuf* rb) {
  // The list must match the one in the getter, or values would read back changed.
  setMapped(db, L"VSFACECOLORMODE", rb, kColorMode, {1, 3, 4, 5});
}

ZaSmartPtr<ZaResBuf> getQVar_VSFACEHIGHLIGHT(const ZaDbDatabase* db) {
  Style s = getCurrentVisualStyle(db);
  return vsIntRb(signedAmount(rounded(realOf(s.get(), kSpecular)), bitOf(s.get(), kFaceMods, 2)));
}
void setQVar_VSFACEHIGHLIGHT(ZaDbDatabase* db, const ZaResBuf* rb) {
  const int value = rb->getInt16();
  checkRange(L"VSFACEHIGHLIGHT", value, -100, 100);
  Style s = setCurrentVisualStyle(db);
  // The sign goes to the switch bit and the amount is stored positive, as in setSigned; written
  // out here because the trait is a double.
  setBit(s.get(), kFaceMods, 2, value > 0);
  s->setTrait(kSpecular, double(std::abs(value)));
}

ZaSmartPtr<ZaResBuf> getQVar_VSFACEOPACITY(const ZaDbDatabase* db) {
  Style s = getCurrentVisualStyle(db);
  // Scaled to percent before rounding: 0.6 reads as 60, or as -60 while bit 1 is clear.
  return vsIntRb(signedAmount(rounded(realOf(s.get(), kOpacity) * 100.0), bitOf(s.get(), kFaceMods, 1)));
}
void setQVar_VSFACEOPACITY(ZaDbDatabase* db, const ZaResBuf* rb) {
  const int value = rb->getInt16();
  checkRange(L"VSFACEOPACITY", value, -100, 100);
  Style s = setCurrentVisualStyle(db);
  setBit(s.get(), kFaceMods, 1, value > 0);
  // Dividing by 100.0 forces floating-point division; integer division would turn everything below
  // 100 into 0.
  s->setTrait(kOpacity, std::abs(value) / 100.0);
}

ZaSmartPtr<ZaResBuf> getQVar_VSFACESTYLE(const ZaDbDatabase* db) {
  return vsIntRb(mappedRead(valueOf(ZA_DB_QVS_STYLE, kLighting), {0, 2, 3}));
}
void setQVar_VSFACESTYLE(ZaDbDatabase* db, const ZaResBuf* rb) {
  checkRange(L"VSFACESTYLE", rb->getInt16(), 0, 2);
  // The mirror of the test in VSEDGES: the face style cannot be changed while the edge model is 0.
  checkCoupled(db, L"VSFACESTYLE", kEdgeModel);
  setMapped(db, L"VSFACESTYLE", rb, kLighting, {0, 2, 3});
}

ZaSmartPtr<ZaResBuf> getQVar_VSHALOGAP(const ZaDbDatabase* db) {
  Style s = getCurrentVisualStyle(db);
  // A gap stored in the style but switched off reads as 0, not as a negative amount as with the
  // overhang.
  return vsIntRb(bitOf(s.get(), kEdgeMods, 16) ? valueOf(s.get(), kHaloGap) : 0);
}
void setQVar_VSHALOGAP(ZaDbDatabase* db, const ZaResBuf* rb) {
  const int value = rb->getInt16();
  checkRange(L"VSHALOGAP", value, 0, 100);
  Style s = setCurrentVisualStyle(db);
  // Zero clears the switch and is stored too, so both forms of "no gap" agree.
  setBit(s.get(), kEdgeMods, 16, value > 0);
  s->setTrait(kHaloGap, value);
}

ZaSmartPtr<ZaResBuf> getQVar_VSINTERSECTIONCOLOR(const ZaDbDatabase* db) {
  return vsTextRb(formatVSColor(colorOf(ZA_DB_QVS_STYLE, kIntersectionColor)));
}
void setQVar_VSINTERSECTIONCOLOR(ZaDbDatabase* db, const ZaResBuf* rb) {
  setColorVar(db, L"VSINTERSECTIONCOLOR", rb, kIntersectionColor, false);
}

ZaSmartPtr<ZaResBuf> getQVar_VSINTERSECTIONEDGES(const ZaDbDatabase* db) { return vsIntRb(bitOf(ZA_DB_QVS_STYLE, kEdgeStyles, 8)); }
void setQVar_VSINTERSECTIONEDGES(ZaDbDatabase* db, const ZaResBuf* rb) {
  setSwitch(db, L"VSINTERSECTIONEDGES", rb, kEdgeStyles, 8);
}

ZaSmartPtr<ZaResBuf> getQVar_VSINTERSECTIONLTYPE(const ZaDbDatabase* db) {
  return vsIntRb(valueOf(ZA_DB_QVS_STYLE, kIntersectionLtype));
}
void setQVar_VSINTERSECTIONLTYPE(ZaDbDatabase* db, const ZaResBuf* rb) {
  setPlain(db, L"VSINTERSECTIONLTYPE", rb, kIntersectionLtype, 1, 11);
}

ZaSmartPtr<ZaResBuf> getQVar_VSISOONTOP(const ZaDbDatabase* db) { return vsIntRb(bitOf(ZA_DB_QVS_STYLE, kEdgeMods, 64)); }
void setQVar_VSISOONTOP(ZaDbDatabase* db, const ZaResBuf* rb) { setSwitch(db, L"VSISOONTOP", rb, kEdgeMods, 64); }

ZaSmartPtr<ZaResBuf> getQVar_VSLIGHTINGQUALITY(const ZaDbDatabase* db) {
  return vsIntRb(mappedRead(valueOf(ZA_DB_QVS_STYLE, kQuality), {1, 2, 3}));
}
void setQVar_VSLIGHTINGQUALITY(ZaDbDatabase* db, const ZaResBuf* rb) {
  setMapped(db, L"VSLIGHTINGQUALITY", rb, kQuality, {1, 2, 3});
}

ZaSmartPtr<ZaResBuf> getQVar_VSMATERIALMODE(const ZaDbDatabase* db) {
  const int bits = valueOf(ZA_DB_QVS_STYLE, kDisplay) & 12;
  // The mode is read from bits 4 and 8 together: 4 gives 1 and 12 gives 2. Bit 8 without bit 4
  // counts as 0.
  return vsIntRb(bits == 4 ? 1 : bits == 12 ? 2 : 0);
}
void setQVar_VSMATERIALMODE(ZaDbDatabase* db, const ZaResBuf* rb) {
  const int value = rb->getInt16();
  checkRange(L"VSMATERIALMODE", value, 0, 2);
  Style s = setCurrentVisualStyle(db);
  // Mode 2 sets both bits, mode 1 sets 4 and clears 8, and mode 0 clears both, so no bit of the
  // earlier mode is left.
  setBit(s.get(), kDisplay, 4, value >= 1);
  setBit(s.get(), kDisplay, 8, value == 2);
}

ZaSmartPtr<ZaResBuf> getQVar_VSMONOCOLOR(const ZaDbDatabase* db) { return vsTextRb(formatVSColor(colorOf(ZA_DB_QVS_STYLE, kMono))); }
void setQVar_VSMONOCOLOR(ZaDbDatabase* db, const ZaResBuf* rb) { setColorVar(db, L"VSMONOCOLOR", rb, kMono, false); }

ZaSmartPtr<ZaResBuf> getQVar_VSOBSCUREDCOLOR(const ZaDbDatabase* db) {
  return vsTextRb(formatVSColor(colorOf(ZA_DB_QVS_STYLE, kObscuredColor)));
}
void setQVar_VSOBSCUREDCOLOR(ZaDbDatabase* db, const ZaResBuf* rb) {
  setColorVar(db, L"VSOBSCUREDCOLOR", rb, kObscuredColor, true);
}
ZaSmartPtr<ZaResBuf> getQVar_VSOCCLUDEDCOLOR(const ZaDbDatabase* db) { return getQVar_VSOBSCUREDCOLOR(db); }
void setQVar_VSOCCLUDEDCOLOR(ZaDbDatabase* db, const ZaResBuf* rb) {
  setColorVar(db, L"VSOCCLUDEDCOLOR", rb, kObscuredColor, true);
}

ZaSmartPtr<ZaResBuf> getQVar_VSOBSCUREDEDGES(const ZaDbDatabase* db) { return vsIntRb(bitOf(ZA_DB_QVS_STYLE, kEdgeStyles, 4)); }
void setQVar_VSOBSCUREDEDGES(ZaDbDatabase* db, const ZaResBuf* rb) {
  // The bit must be stored before vsObscuredOnOff runs, since its off branch looks at this same
  // bit.
  setSwitch(db, L"VSOBSCUREDEDGES", rb, kEdgeStyles, 4);
  vsObscuredOnOff(setCurrentVisualStyle(db).get(), rb->getInt16() == 0);
}
ZaSmartPtr<ZaResBuf> getQVar_VSOCCLUDEDEDGES(const ZaDbDatabase* db) { return getQVar_VSOBSCUREDEDGES(db); }
void setQVar_VSOCCLUDEDEDGES(ZaDbDatabase* db, const ZaResBuf* rb) {
  setSwitch(db, L"VSOCCLUDEDEDGES", rb, kEdgeStyles, 4);
  vsObscuredOnOff(setCurrentVisualStyle(db).get(), rb->getInt16() == 0);
}

ZaSmartPtr<ZaResBuf> getQVar_VSOBSCUREDLTYPE(const ZaDbDatabase* db) { return vsIntRb(valueOf(ZA_DB_QVS_STYLE, kObscuredLtype)); }
void setQVar_VSOBSCUREDLTYPE(ZaDbDatabase* db, const ZaResBuf* rb) {
  setPlain(db, L"VSOBSCUREDLTYPE", rb, kObscuredLtype, 1, 11);
  // The linetype has been range-checked and stored by now. Linetype 1 takes the off branch and 2
  // to 11 the on branch; the style is fetched again because setPlain does not return it.
  vsObscuredOnOff(setCurrentVisualStyle(db).get(), rb->getInt16() != 1);
}
ZaSmartPtr<ZaResBuf> getQVar_VSOCCLUDEDLTYPE(const ZaDbDatabase* db) { return getQVar_VSOBSCUREDLTYPE(db); }
void setQVar_VSOCCLUDEDLTYPE(ZaDbDatabase* db, const ZaResBuf* rb) {
  // Writes the same trait as VSOBSCUREDLTYPE; the call is repeated so that a range error names
  // this variable.
  setPlain(db, L"VSOCCLUDEDLTYPE", rb, kObscuredLtype, 1, 11);
  vsObscuredOnOff(setCurrentVisualStyle(db).get(), rb->getInt16() != 1);
}

// Stored shadow codes above 2 are shown as 2, which keeps the value inside the range the setter
// accepts.
ZaSmartPtr<ZaResBuf> getQVar_VSSHADOWS(const ZaDbDatabase* db) { return vsIntRb(std::min(valueOf(ZA_DB_QVS_STYLE, kShadow), 2)); }
void setQVar_VSSHADOWS(ZaDbDatabase* db, const ZaResBuf* rb) { setPlain(db, L"VSSHADOWS", rb, kShadow, 0, 2); }

ZaSmartPtr<ZaResBuf> getQVar_VSSILHEDGES(const ZaDbDatabase* db) { return vsIntRb(bitOf(ZA_DB_QVS_STYLE, kEdgeStyles, 2)); }
void setQVar_VSSILHEDGES(ZaDbDatabase* db, const ZaResBuf* rb) { setSwitch(db, L"VSSILHEDGES", rb, kEdgeStyles, 2); }

ZaSmartPtr<ZaResBuf> getQVar_VSSILHWIDTH(const ZaDbDatabase* db) { return vsIntRb(valueOf(ZA_DB_QVS_STYLE, kSilhWidth)); }
// A width of 0 is refused; silhouettes are turned off through VSSILHEDGES, which has its own bit.
void setQVar_VSSILHWIDTH(ZaDbDatabase* db, const ZaResBuf* rb) { setPlain(db, L"VSSILHWIDTH", rb, kSilhWidth, 1, 25); }

#undef ZA_DB_QVS_STYLE

}  // namespace zadb_quasivars
