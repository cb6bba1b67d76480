// The proxy graphics player: sub-entity traits and text records.
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "geometry/basics/ZaGeContext.h"
#include "proxy/ZaGiProxyGraphicsPlayerImpl.h"

namespace zagi_proxy_traits {
/// The record at `position` of a symbol table, redirected; null when the
/// table is shorter or there is no drawing.
ZaDbObjectId recordAt(const ZaDbObjectId& tableId, std::int64_t position) {
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(tableId.openObject(ZaDb::kForRead).get());
  if (!table || position < 0) return ZaDbObjectId();
  auto it = table->newIterator();
  // Steps the iterator position times, so position 2 lands on the third record. A record is
  // addressed by its place in iteration order, not by a name or handle.
  for (; !it->done() && position > 0; it->step()) --position;
  if (it->done()) return ZaDbObjectId();
  ZaDbObjectId id = it->getRecordId();
  id.convertToRedirectedId();
  return id;
}
}  // namespace zagi_proxy_traits

void GrDataDrawer::Impl::color() {
  const std::int32_t v = i32();
  // Only the low 16 bits of the stored value form the colour index.
  if (!bad()) traits().setColor(std::uint16_t(v & 0xFFFF));
}

void GrDataDrawer::Impl::layer() {
  const std::int32_t position = i32();
  if (bad() || !database()) return;
  const ZaDbObjectId id = zagi_proxy_traits::recordAt(database()->getLayerTableId(), position);
  // A null id is dropped, so a position outside the table leaves the layer in force. linetype()
  // differs here and passes the null id on.
  if (!id.isNull()) traits().setLayer(id);
}

void GrDataDrawer::Impl::linetype() {
  // The mask keeps the low 15 bits, so the position cannot be negative: a stored -1 becomes 32767.
  const std::int32_t position = i32() & 0x7FFF;
  if (bad() || !database()) return;
  traits().setLineType(zagi_proxy_traits::recordAt(database()->getLinetypeTableId(), position));
}

void GrDataDrawer::Impl::marker() {
  const std::int32_t v = i32();
  if (!bad()) traits().setSelectionMarker(std::int64_t(v));
}

void GrDataDrawer::Impl::fillOn() {
  const std::int32_t v = i32();
  if (!bad()) traits().setFillType(ZaGiFillType(v));
}

void GrDataDrawer::Impl::trueColor() {
  // Blue is stored first and the method last, so all four bytes are read before it is known what
  // the first three mean.
  const std::uint8_t blue = r.u8(), green = r.u8(), red = r.u8(), method = r.u8();
  if (bad()) return;
  switch (method) {
    // These methods carry no colour components, so the other three bytes are ignored.
    case ZaCmEntityColor::kByLayer:
    case ZaCmEntityColor::kByBlock:
    case ZaCmEntityColor::kForeground:
      return traits().setTrueColor(ZaCmEntityColor(ZaCmEntityColor::ColorMethod(method)));
    case ZaCmEntityColor::kByColor:
      return traits().setTrueColor(ZaCmEntityColor(red, green, blue));
    case ZaCmEntityColor::kByACI:
      // The index is split over two bytes with blue as the low one: blue 7 and green 1 give 1 *
      // 256 + 7 = 263. Red plays no part.
      return traits().setColor(std::uint16_t(green * 256 + blue));
    // A method not listed above leaves the current colour as it is.
    default:
      return;
  }
}

void GrDataDrawer::Impl::lineWeight() {
  const std::int32_t v = i32();
  // The low 16 bits are taken as a signed number, so negative values survive: 0xFFFF becomes -1.
  if (!bad()) traits().setLineWeight(ZaDb::LineWeight(std::int16_t(v & 0xFFFF)));
}

void GrDataDrawer::Impl::ltScale() {
  const double v = dbl();
  if (!bad()) traits().setLineTypeScale(v);
}

void GrDataDrawer::Impl::thickness() {
  const double v = dbl();
  if (!bad()) traits().setThickness(v);
}

void GrDataDrawer::Impl::plotStyleName() {
  const std::int32_t type = i32(), position = i32();
  if (bad()) return;
  // Stays null when there is no database or no dictionary, or when neither an entry nor a default
  // is found. The traits are set in those cases too, with the stored type.
  ZaDbObjectId id;
  ZaSmartPtr<ZaDbDictionary> dict;
  if (database())
    dict = ZaDbDictionary::cast(database()->getPlotStyleNameDictionaryId(false).openObject(ZaDb::kForRead).get());
  bool found = false;
  auto it = dict ? dict->newIterator() : ZaSmartPtr<ZaDbDictionaryIterator>();
  // Counts entries in iteration order until i meets position; a negative position matches none.
  // found is kept apart from id, so an entry whose id is null is not taken for a miss.
  for (std::int32_t i = 0; it && !it->done() && !found; it->next(), ++i)
    if (i == position) id = it->objectId(), found = true;
  // A position past the entries takes the dictionary's default.
  auto* withDefault = dynamic_cast<ZaDbDictionaryWithDefault*>(dict.get());
  if (!found && withDefault) id = withDefault->defaultId();
  traits().setPlotStyleName(ZaDb::PlotStyleNameType(type), id);
}

void GrDataDrawer::Impl::material() {
  const std::uint64_t handle = r.u64le();
  if (bad()) return;
  // The material is stored by handle, not by position as layers and linetypes are. Without a
  // database there is nothing to look it up in, and the null id is set.
  traits().setMaterial(database() ? database()->getZaDbObjectId(ZaDbHandle(handle), false) : ZaDbObjectId());
}

void GrDataDrawer::Impl::mapper() {
  // Projection, tiling and automatic transform with the mapper's matrix;
  // no mapper object of the geometry interface takes them yet.
  for (int i = 0; i < 6; ++i) i32();
  matrix();
}

void GrDataDrawer::Impl::transparency() {
  const std::uint32_t v = r.u32le();
  if (bad()) return;
  ZaCmTransparency t;
  t.serializeIn(v);
  traits().setTransparency(t);
}

// ----- Text -----

namespace zagi_proxy_traits {
// A vector of zero length has no direction to normalise, so it is returned unchanged.
ZaGeVector3d unit(const ZaGeVector3d& v) { return v.isZeroLength() ? v : v.normal(ZaGeContext::gTol); }

// Tells text2() whether a byte count and a character count may differ. CP_UNDEFINED is not listed,
// so without a database this test is false.
bool isDoubleByte(ZaCodePageId cp) {
  switch (cp) {
    case CP_DOS932: case CP_BIG5: case CP_KSC5601: case CP_JOHAB: case CP_GB2312:
    case CP_ANSI_932: case CP_ANSI_936: case CP_ANSI_949: case CP_ANSI_950: case CP_ANSI_1361:
      return true;
    default:
      return false;
  }
}

/// The fields shared by both styled text records.
struct StyledHead {
  ZaGePoint3d position;
  ZaGeVector3d normal, direction;
  std::int32_t length = 0;
  bool raw = false;
};

// Both callers use this at the point where the style values lie in their records. The two names
// passed to set() are empty here, and the callers fill in the fonts they read further on.
void readStyle(GrDataDrawer::Impl& rec, ZaGiTextStyle& style) {
  const double size = rec.dbl(), xScale = rec.dbl(), oblique = rec.dbl(), tracking = rec.dbl();
  const bool backward = rec.i32() != 0, upsideDown = rec.i32() != 0, vertical = rec.i32() != 0;
  const bool underlined = rec.i32() != 0, overlined = rec.i32() != 0;
  // The record holds underlined before overlined, while set() takes overlined first, so the
  // arguments are not in reading order.
  style.set(ZaString(), ZaString(), size, xScale, oblique, tracking, backward, upsideDown, vertical, overlined,
            underlined);
}
}  // namespace zagi_proxy_traits

ZaString GrDataDrawer::Impl::decode8(const std::string& bytes) const {
  const ZaCodePageId cp = database() ? database()->dwgCodePage() : CP_UNDEFINED;
  // The size is passed along with the pointer, so the length comes from the record's string and
  // not from a search for a terminating zero.
  return ZaString(bytes.c_str(), int(bytes.size()), cp);
}

void GrDataDrawer::Impl::text() {
  const ZaGePoint3d position = point();
  const ZaGeVector3d normal = vector(), direction = vector();
  const double height = dbl(), width = dbl(), oblique = dbl();
  const std::string msg = string8();
  // The whole record is read before this single test, so a text with missing fields is not drawn
  // at all.
  if (bad()) return;
  geometry().text(position, zagi_proxy_traits::unit(normal), zagi_proxy_traits::unit(direction), height, width,
                  oblique, decode8(msg));
}

void GrDataDrawer::Impl::unicodeText() {
  const ZaGePoint3d position = point();
  const ZaGeVector3d normal = vector(), direction = vector();
  const double height = dbl(), width = dbl(), oblique = dbl();
  const std::u16string msg = string16();
  if (bad()) return;
  // Copies the text unit by unit, one 16-bit unit to one wide character. The string made from
  // c_str() then ends at the first zero.
  const std::wstring wide(msg.begin(), msg.end());
  geometry().text(position, zagi_proxy_traits::unit(normal), zagi_proxy_traits::unit(direction), height, width,
                  oblique, ZaString(wide.c_str()));
}

void GrDataDrawer::Impl::text2() {
  const ZaGePoint3d position = point();
  const ZaGeVector3d normal = vector(), direction = vector();
  const std::string msg = string8();
  std::int32_t length = i32();
  const bool raw = i32() != 0;
  ZaGiTextStyle style;
  zagi_proxy_traits::readStyle(*this, style);
  const std::string font = string8(), bigFont = string8();
  if (bad()) return;
  const ZaCodePageId cp = database() ? database()->dwgCodePage() : CP_UNDEFINED;
  style.setCodePage(cp);
  // Both names are set as soon as one of them is present; if both are empty, the style keeps what
  // readStyle() gave it.
  if (!font.empty() || !bigFont.empty()) {
    style.setFileName(ZaString(font.c_str()));
    style.setBigFontFileName(ZaString(bigFont.c_str()));
  }
  // Comes after the names and the code page, so the style is loaded with its fields already in
  // place.
  if (database()) style.loadStyleRec(database());
  const std::int32_t total = std::int32_t(msg.size());
  // A length outside the message means all of it. In a double-byte code page the length may count
  // characters: for two 2-byte characters, 4 bytes with length 2, the first 2 bytes decode to 1
  // character, and since 1 is not 2 all 4 bytes are used. The exception is a length of exactly
  // half the bytes with \P right behind it: one 2-byte character followed by \P keeps its length
  // of 2.
  if (length < 0 || length > total) length = total;
  else if (zagi_proxy_traits::isDoubleByte(cp) && ZaString(msg.c_str(), length, cp).getLength() != length &&
           !(2 * length == total && msg.compare(std::size_t(length), 2, "\\P") == 0))
    length = total;
  const ZaString text(msg.c_str(), length, cp);
  // The length passed on is counted after decoding, so it can be smaller than the byte count used
  // above.
  geometry().text(position, zagi_proxy_traits::unit(normal), zagi_proxy_traits::unit(direction), text.c_str(),
                  text.getLength(), raw, &style);
}

void GrDataDrawer::Impl::unicodeText2() {
  const ZaGePoint3d position = point();
  const ZaGeVector3d normal = vector(), direction = vector();
  const std::u16string msg = string16();
  // The stored length is passed over and the whole string is drawn, so no adjustment like the one
  // in text2() takes place.
  i32();
  const bool raw = i32() != 0;
  ZaGiTextStyle style;
  zagi_proxy_traits::readStyle(*this, style);
  const bool bold = i32() != 0, italic = i32() != 0;
  const std::int32_t charset = i32(), pitch = i32();
  const std::u16string typeface = string16(), font = string16(), bigFont = string16();
  if (bad()) return;
  const auto wide = [](const std::u16string& s) { return ZaString(std::wstring(s.begin(), s.end()).c_str()); };
  // Only the low bytes of charset and pitch are used. The file names below are set even when
  // empty, unlike in text2().
  style.setFont(wide(typeface), bold, italic, charset & 0xFF, pitch & 0xFF);
  style.setFileName(wide(font));
  style.setBigFontFileName(wide(bigFont));
  style.setCodePage(database() ? database()->dwgCodePage() : CP_UNDEFINED);
  if (database()) style.loadStyleRec(database());
  const ZaString text = wide(msg);
  geometry().text(position, zagi_proxy_traits::unit(normal), zagi_proxy_traits::unit(direction), text.c_str(),
                  text.getLength(), raw, &style);
}
