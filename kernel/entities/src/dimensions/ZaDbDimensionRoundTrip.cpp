// Dimension properties that R2000 and R2004 records have no field for: on
// saving to those versions each one that differs from the style goes into
// extended data of an application of its own; on loading a file of R2004
// or older the items are read back into the dimension and removed.
#include <cstring>

#include "database/object/ZaCmColor.h"
#include "database/database/ZaDbDatabase.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "database/root/ZaDbFileLiterals.h"
#include "text/ZaDbTextAnnotation.h"
#include "database/object/ZaResBuf.h"

namespace ZaDbDimRoundTripDetail {
namespace L = ZaDbFileLiterals;

/// One property filed as a marker and one value group.
struct Item {
  // Application name that heads the item's chain of extended data. No two items share one, so an
  // item can be replaced or taken off without touching the others.
  const wchar_t* app;
  // Stands as a 1070 group right after the application name; readItem accepts the value behind it
  // only when this number matches.
  int marker;
  int code;       // the dimension variable
  int valueType;  // 1070, 1040 or 1005
};
// Item lists the application, marker, dimension variable and value group in that order. For
// kArcSymbol a value of 1 is filed as 1001 with the name, 1070 with 379, 1070 with 1. Changing a
// marker here makes readItem discard the values of drawings already saved.
constexpr Item kArcSymbol{L::kRtArcSymbolApp, 379, 90, 1070};
constexpr Item kJogAngle{L::kRtJogAngleApp, 384, 50, 1040};
constexpr Item kExtFixed{L::kRtExtFixedApp, 383, 290, 1070};
constexpr Item kExtLength{L::kRtExtLengthApp, 378, 49, 1040};
// The three linetype items hold object ids in memory and handles (1005) in the file, so reading
// them needs a database to turn the handle back into an id.
constexpr Item kDimLinetype{L::kRtDimLinetypeApp, 380, 345, 1005};
constexpr Item kExt1Linetype{L::kRtExt1LinetypeApp, 381, 346, 1005};
constexpr Item kExt2Linetype{L::kRtExt2LinetypeApp, 382, 347, 1005};
// The fill mode and its colour share one application, so their chain can hold two marker and value
// pairs and does not fit Item.
constexpr int kFillCode = 69, kFillColorCode = 70, kFillMarker = 376, kFillColorMarker = 377;
// The flips are fields of the dimension rather than dimension variables, and they take two
// applications with a marker for each.
constexpr int kFlipMarker = 385, kFlipWhichMarker = 386;

ZaSmartPtr<ZaResBuf> group(int code) { return ZaResBuf::newRb(code); }
// Narrows to the 16 bits a 1070 group holds; the markers, 376 to 386, fit.
ZaSmartPtr<ZaResBuf> shortGroup(int value) {
  ZaSmartPtr<ZaResBuf> rb = group(1070);
  rb->setInt16(std::int16_t(value));
  return rb;
}

/// The chain of `app` with the groups after its name; registers the
/// application and replaces the object's data of it.
void writeChain(ZaDbDimension* dim, const wchar_t* app, std::initializer_list<ZaSmartPtr<ZaResBuf>> groups) {
  // Used unchecked: writeRoundTripItems has already returned for a dimension without a database.
  ZaDbDatabase* db = dim->database();
  // Extended data has to name an application found in the drawing's table of registered
  // applications, so the name is added before setXData uses it.
  if (db->regAppIdOf(app).isNull()) db->addRegApp(app);
  ZaSmartPtr<ZaResBuf> head = group(1001), tail = head;
  head->setString(app);
  // The tail moves along as the groups are linked in argument order, while the head keeps the
  // whole chain. The order matters, since readItem finds marker and value by position.
  for (const ZaSmartPtr<ZaResBuf>& rb : groups) {
    tail->setNext(rb.get());
    tail = rb;
  }
  dim->setXData(head.get());
}

/// Takes the data of `app` off the object.
void removeChain(ZaDbDimension* dim, const wchar_t* app) {
  ZaSmartPtr<ZaResBuf> head = group(1001);
  head->setString(app);
  // A chain of just the 1001 name, with no groups behind it, tells setXData to delete that
  // application's data.
  dim->setXData(head.get());
}

/// The style's value of `code`; false when the style does not open.
bool styleValue(const ZaDbDimension* dim, int code, ZaDbDimVarValue& value) {
  ZaSmartPtr<ZaDbObject> obj;
  // Each early return leaves `value` as it was, so callers may use it only after true. An object
  // that is not a dimension style, or a code without a descriptor, gives false as well.
  if (dim->dimensionStyle().openObject(obj, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbDimStyleTableRecord> style = ZaDbDimStyleTableRecord::cast(obj.get());
  const ZaDbDimVarDesc* desc = zaDbDimVarByCode(code);
  if (!style || !desc) return false;
  value = desc->get(style->dimensionInfo());
  return true;
}

// Compares the one member that the item's value type selects, as the others carry nothing for it.
// Reals are compared exactly, so even a tiny difference from the style gets the item written.
bool sameValue(const Item& item, const ZaDbDimVarValue& a, const ZaDbDimVarValue& b) {
  if (item.valueType == 1040) return a.d == b.d;
  if (item.valueType == 1005) return a.id == b.id;
  return a.i == b.i;
}

// Builds the group that readItem decodes by the same value type. A linetype goes out as its
// handle, because an object id has no meaning outside the session, and the fixed length switch is
// reduced to 0 or 1.
ZaSmartPtr<ZaResBuf> valueGroup(const Item& item, const ZaDbDimVarValue& v) {
  ZaSmartPtr<ZaResBuf> rb = group(item.valueType);
  if (item.valueType == 1040) rb->setDouble(v.d);
  else if (item.valueType == 1005) rb->setHandle(v.id.getHandle());
  else rb->setInt16(std::int16_t(item.code == kExtFixed.code ? (v.i != 0) : v.i));
  return rb;
}

/// Writes the item when the dimension's value differs from its style's
/// (always when the style does not open).
void writeItem(ZaDbDimension* dim, const Item& item) {
  // With a jog angle of 0.5 on the dimension and 0.75 in the style, the values differ and the
  // chain becomes 1001 with the name, 1070 with 384, 1040 with 0.5. With 0.5 in both, nothing is
  // written.
  const ZaDbDimVarValue mine = dim->dimVar(item.code);
  ZaDbDimVarValue theirs;
  const bool styled = styleValue(dim, item.code, theirs);
  // A fixed extension line length has no effect while its switch (290) is off, so it is left out
  // even when it differs from the style's. If the style did not open, this test is passed over and
  // the length is written.
  if (item.code == kExtLength.code && styled && dim->dimVar(kExtFixed.code).i == 0) return;
  if (styled && sameValue(item, mine, theirs)) return;
  writeChain(dim, item.app, {shortGroup(item.marker), valueGroup(item, mine)});
}

// Packs six 32-bit words, lowest byte first whatever the byte order of the machine, into 24 bytes.
// The colour is the third word and fills bytes 8 to 11, where blockColor looks for it; a word
// 0x01020304 would be stored as 04 03 02 01.
ZaBinaryData colorBlock(int colorIndex) {
  ZaCmColor color;
  color.setColorIndex(std::int16_t(colorIndex));
  const std::int32_t words[6] = {24, 1, std::int32_t(color.color()), 0, 0, 0};
  ZaBinaryData bytes;
  for (std::int32_t w : words)
    for (int i = 0; i < 4; ++i) bytes.append(std::uint8_t(std::uint32_t(w) >> (8 * i)));
  return bytes;
}

// Treats mode and colour as one property: a difference in either from the style writes the chain.
// The style counts as known only when both of its values could be read.
void writeTextFill(ZaDbDimension* dim) {
  const int fill = dim->dimVar(kFillCode).i, fillColor = dim->dimVar(kFillColorCode).i;
  ZaDbDimVarValue styleFill, styleColor;
  const bool styled = styleValue(dim, kFillCode, styleFill) && styleValue(dim, kFillColorCode, styleColor);
  if (styled && fill == styleFill.i && fillColor == styleColor.i) return;
  // Only mode 2 takes its colour from variable 70, so for the other modes the chain ends after the
  // mode.
  if (fill != 2) {
    writeChain(dim, L::kRtTextFillApp, {shortGroup(kFillMarker), shortGroup(fill)});
    return;
  }
  // For mode 2 the chain reads 1070 with 376, 1070 with 2, 1070 with 377, then 1004 with the
  // colour block.
  ZaSmartPtr<ZaResBuf> block = group(1004);
  block->setBinaryChunk(colorBlock(fillColor));
  writeChain(dim, L::kRtTextFillApp,
             {shortGroup(kFillMarker), shortGroup(fill), shortGroup(kFillColorMarker), block});
}

// Files the dimension's own flips, not those of an annotation scale, as a bit mask: 1 for the
// first arrow, 2 for the second, 3 for both. Without a flip nothing is written, which on loading
// leaves the fields as they are.
void writeFlips(ZaDbDimension* dim) {
  const ZaDbDimensionImpl* own = static_cast<const ZaDbDimensionImpl*>(ZaDbSystemInternals::getImpl(dim));
  const int bits = (own->m_flipArrow1 ? 1 : 0) | (own->m_flipArrow2 ? 2 : 0);
  if (bits == 0) return;
  writeChain(dim, L::kRtFlipArrowApp, {shortGroup(kFlipMarker), shortGroup(0)});
  // This second chain carries the mask, and it is the one readFlips takes the flips from.
  writeChain(dim, L::kRtFlipArrowWhichApp, {shortGroup(kFlipWhichMarker), shortGroup(bits)});
}

void setOverride(ZaDbDimension* dim, int code, const ZaDbDimVarValue& value) { dim->setDimVarOverride(code, value); }

/// Reads the item by position into its override, then removes the data.
void readItem(ZaDbDimension* dim, const Item& item) {
  ZaSmartPtr<ZaResBuf> head = dim->xData(item.app);
  if (!head) return;
  // The head is the 1001 group with the name; marker and value are expected directly behind it,
  // and a shorter chain gives null pointers that the test below rejects.
  ZaSmartPtr<ZaResBuf> marker = head->next();
  ZaSmartPtr<ZaResBuf> value = marker ? marker->next() : ZaSmartPtr<ZaResBuf>();
  const bool usable = item.valueType != 1005 || dim->database();
  // Both group types and the marker number must match before the value is decoded, since reading a
  // group as the wrong type would give a meaningless override.
  if (usable && marker && marker->restype() == 1070 && marker->getInt16() == item.marker && value &&
      value->restype() == item.valueType) {
    ZaDbDimVarValue v;
    if (item.valueType == 1040) v.d = value->getDouble();
    else if (item.valueType == 1005) v.id = dim->database()->getZaDbObjectId(value->getHandle());
    else v.i = item.code == kExtFixed.code ? (value->getInt16() != 0) : value->getInt16();
    setOverride(dim, item.code, v);
  }
  // Runs for a chain that did not match too. After a successful read the override holds the value,
  // and data left behind would be a second, ageing copy of it.
  removeChain(dim, item.app);
}

/// The packed colour of a colour block: its third 32-bit word.
bool blockColor(const ZaBinaryData& bytes, int& colorIndex) {
  // The colour ends at byte 11, so a shorter block cannot contain it; `colorIndex` is then left
  // unchanged and the caller sets no override.
  if (bytes.length() < 12) return false;
  std::uint32_t packed = 0;
  // Reverses the byte order of colorBlock: bytes 04 03 02 01 give 0x01020304 again.
  for (int i = 0; i < 4; ++i) packed |= std::uint32_t(bytes[8 + i]) << (8 * i);
  ZaCmColor color;
  color.setColor(packed);
  colorIndex = color.colorIndex();
  return true;
}

// Searches for the markers instead of relying on fixed positions, because the colour pair is there
// only for some modes. Each value found becomes an override of its own, so a chain with the mode
// alone leaves the colour untouched.
void readTextFill(ZaDbDimension* dim) {
  ZaSmartPtr<ZaResBuf> head = dim->xData(L::kRtTextFillApp);
  if (!head) return;
  for (ZaSmartPtr<ZaResBuf> rb = head->next(); rb; rb = rb->next()) {
    if (rb->restype() != 1070 || (rb->getInt16() != kFillMarker && rb->getInt16() != kFillColorMarker)) continue;
    const int marker = rb->getInt16();
    // Steps onto the value, so that the loop's own step continues behind the pair and a value is
    // not taken for a marker.
    rb = rb->next();
    if (!rb) return;  // a marker without its value stays where it is
    ZaDbDimVarValue v;
    if (marker == kFillMarker && rb->restype() == 1070) {
      v.i = rb->getInt16();
      setOverride(dim, kFillCode, v);
    } else if (marker == kFillColorMarker && rb->restype() == 1004 && blockColor(rb->getBinaryChunk(), v.i)) {
      setOverride(dim, kFillColorCode, v);
    }
  }
  removeChain(dim, L::kRtTextFillApp);
}

// Takes the flips from the mask chain alone. When that chain is missing or does not match, both
// fields keep their values.
void readFlips(ZaDbDimension* dim) {
  ZaSmartPtr<ZaResBuf> head = dim->xData(L::kRtFlipArrowWhichApp);
  ZaSmartPtr<ZaResBuf> marker = head ? head->next() : ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaResBuf> value = marker ? marker->next() : ZaSmartPtr<ZaResBuf>();
  if (marker && marker->restype() == 1070 && marker->getInt16() == kFlipWhichMarker && value &&
      value->restype() == 1070) {
    // The dimension's own flips: the per-scale data has its own.
    auto* own = static_cast<ZaDbDimensionImpl*>(ZaDbSystemInternals::getImpl(dim));
    // Bit 1 is the first arrow and bit 2 the second, as writeFlips packed them: a mask of 2 clears
    // the first flip and sets the second.
    own->m_flipArrow1 = (value->getInt16() & 1) != 0;
    own->m_flipArrow2 = (value->getInt16() & 2) != 0;
  }
  if (head) removeChain(dim, L::kRtFlipArrowWhichApp);
  // Tested separately because either chain can occur without the other; nothing is read from this
  // one.
  if (dim->xData(L::kRtFlipArrowApp)) removeChain(dim, L::kRtFlipArrowApp);
}
}  // namespace ZaDbDimRoundTripDetail

// Needs the database, both to register the applications and to file the data. Every item has its
// own application and compares itself with the style, so the order of the calls does not affect
// the result.
void ZaDbDimensionImpl::writeRoundTripItems(ZaDbDimension* dim) {
  using namespace ZaDbDimRoundTripDetail;
  if (!dim->database()) return;
  writeItem(dim, kArcSymbol);
  writeItem(dim, kJogAngle);
  writeTextFill(dim);
  writeItem(dim, kExtFixed);
  writeItem(dim, kExtLength);
  writeItem(dim, kDimLinetype);
  writeItem(dim, kExt1Linetype);
  writeItem(dim, kExt2Linetype);
  writeFlips(dim);
}

// Counterpart of writeRoundTripItems and must cover the same items: one written but not read here
// would stay on the dimension as extended data and never get back into its variable. Items without
// data change nothing.
void ZaDbDimensionImpl::readRoundTripItems(ZaDbDimension* dim) {
  using namespace ZaDbDimRoundTripDetail;
  readItem(dim, kArcSymbol);
  readItem(dim, kJogAngle);
  readTextFill(dim);
  readItem(dim, kExtFixed);
  readItem(dim, kExtLength);
  readItem(dim, kDimLinetype);
  readItem(dim, kExt1Linetype);
  readItem(dim, kExt2Linetype);
  readFlips(dim);
}

void ZaDbDimensionImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  // The items go into the drawing's own dimension: recorded first, they
  // leave it again with the undo after the write, as the applications
  // they register do. Once per save pass, like the rest of the conversion.
  const ZaDbStub* stub = objectId();
  // A dimension without a stub counts as not reached yet, so its items are still considered.
  const bool reached = stub && stub->hasFlag(ZaDbStub::kStubSaveReached);
  if (!reached && version >= ZaDb::kDHL_1500 && version <= ZaDb::kDHL_1800)
    if (ZaDbDimension* dim = ZaDbDimension::cast(object).get()) {
      // Has to come before writeRoundTripItems: what is recorded is the state without the items,
      // and that is what the undo brings back.
      recordBeforeConversion(object);
      writeRoundTripItems(dim);
    }
  // Runs for every version and for objects already reached; only the round trip items depend on
  // the tests above.
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
}

// Under a scale other than the default only that scale's data changes. Under the default scale
// both the data and the dimension's field change, and without such data just the field, which is
// the one writeFlips files.
void ZaDbDimension::setArrowFirstIsFlipped(bool flipped) {
  assertWriteEnabled();
  bool own = true;
  ZaSmartPtr<ZaDbDimensionObjectContextData> data =
      ZaDbDimensionObjectContextData::cast(ZaDbTextAnnotation::currentContextData(this).get());
  if (data) data->setArrowFirstIsFlipped(flipped), own = data->isDefaultContextData();
  if (own) dimImpl()->m_flipArrow1 = flipped;
}
void ZaDbDimension::setArrowSecondIsFlipped(bool flipped) {
  assertWriteEnabled();
  bool own = true;
  ZaSmartPtr<ZaDbDimensionObjectContextData> data =
      ZaDbDimensionObjectContextData::cast(ZaDbTextAnnotation::currentContextData(this).get());
  if (data) data->setArrowSecondIsFlipped(flipped), own = data->isDefaultContextData();
  if (own) dimImpl()->m_flipArrow2 = flipped;
}

// Hands back two variables at once: the colour of variable 70 through the argument and the fill
// mode of variable 69 as the result.
std::int16_t ZaDbDimension::getBgrndTxtColor(ZaCmColor& color) const {
  color.setColorIndex(std::int16_t(dimVar(70).i));
  return std::int16_t(dimVar(69).i);
}
// Sets both overrides even when they equal the style's values; writeTextFill compares values, so
// such overrides are not filed. Of the colour only its index is kept.
void ZaDbDimension::setBgrndTxtColor(const ZaCmColor& color, std::uint16_t fill) {
  ZaDbDimVarValue v;
  v.i = fill;
  setDimVarOverride(69, v);
  v.i = color.colorIndex();
  setDimVarOverride(70, v);
}

namespace ZaDbDimRoundTripDetail {
void setVar(ZaDbDimension* dim, int code, ZaDbDimVarValue v) { dim->setDimVarOverride(code, v); }
// Fills only the integer member, the one read back for switches such as 290.
ZaDbDimVarValue intValue(int i) {
  ZaDbDimVarValue v;
  v.i = i;
  return v;
}
}  // namespace ZaDbDimRoundTripDetail

bool ZaDbDimension::getExtLineFixLenEnable() const { return dimVar(290).i != 0; }
void ZaDbDimension::setExtLineFixLenEnable(bool on) { ZaDbDimRoundTripDetail::setVar(this, 290, ZaDbDimRoundTripDetail::intValue(on)); }
double ZaDbDimension::getExtLineFixLen() const { return dimVar(49).d; }
// Does not touch the switch 290. A length set while the switch is off is stored here, but
// writeItem leaves it out when saving to the older versions, provided the style opens.
void ZaDbDimension::setExtLineFixLen(double length) {
  ZaDbDimVarValue v;
  v.d = length;
  ZaDbDimRoundTripDetail::setVar(this, 49, v);
}
ZaDbObjectId ZaDbDimension::getDimLinetype() const { return dimVar(345).id; }
ZaDbObjectId ZaDbDimension::getDimExt1Linetype() const { return dimVar(346).id; }
ZaDbObjectId ZaDbDimension::getDimExt2Linetype() const { return dimVar(347).id; }
// This setter and the two below fill the id member of variables 345, 346 and 347, the codes that
// the linetype items compare with the style and file as handles.
void ZaDbDimension::setDimLinetype(const ZaDbObjectId& id) {
  ZaDbDimVarValue v;
  v.id = id;
  ZaDbDimRoundTripDetail::setVar(this, 345, v);
}
void ZaDbDimension::setDimExt1Linetype(const ZaDbObjectId& id) {
  ZaDbDimVarValue v;
  v.id = id;
  ZaDbDimRoundTripDetail::setVar(this, 346, v);
}
void ZaDbDimension::setDimExt2Linetype(const ZaDbObjectId& id) {
  ZaDbDimVarValue v;
  v.id = id;
  ZaDbDimRoundTripDetail::setVar(this, 347, v);
}
