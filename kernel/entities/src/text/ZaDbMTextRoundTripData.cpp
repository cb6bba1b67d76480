// The MText's round-trip sections and text xrecords: writers, readers and
// the text record's checksum test.
#include "entities/text/ZaDbMTextRoundTrip.h"

#include <cmath>
#include <string>

#include "database/database/ZaDbDatabase.h"
#include "database/fonts/ZaTextIterator.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaCharMapper.h"

namespace ZaDbMTextRoundTripDetail {
namespace L = ZaDbFileLiterals;

// Checks the item kind before the text, so getString() is asked of a string item alone. A null
// item is no marker, which lets callers pass the end of a chain.
bool isMarker(const ZaResBuf* rb, const wchar_t* marker) {
  return rb && rb->restype() == 1000 && rb->getString() == ZaString(marker);
}

// Drops the \K and \k codes and keeps the text between them: "\Kab\k" becomes "ab". The scan takes
// two characters at a time after a backslash, and a lone backslash at the very end is copied as it
// is.
ZaString withoutStrikeCodes(const ZaString& contents) {
  const std::wstring t(contents.c_str(), std::size_t(contents.getLength()));
  std::wstring out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // The escaped backslash has to be tested first and copied as a pair. Otherwise the second
    // backslash of "\\K" would be taken with the K as a strike code, and literal text would be
    // lost.
    if (t[i] == L'\\' && i + 1 < t.size() && t[i + 1] == L'\\') out += L"\\\\", ++i;
    else if (t[i] == L'\\' && i + 1 < t.size() && (t[i + 1] == L'K' || t[i + 1] == L'k')) ++i;
    else out += t[i];
  }
  return ZaString(out.c_str());
}

/// Appends items to a chain, each new item the next append point.
class Appender {
 public:
  // Needs a real item: append() links the new one onto it without a null test.
  explicit Appender(ZaSmartPtr<ZaResBuf> last) : m_last(std::move(last)) {}
  void add(int code, const ZaString& s) { append(code)->setString(s); }
  void add16(int code, int v) { append(code)->setInt16(std::int16_t(v)); }
  // Unsigned bits go out as a signed 32-bit value. The background reader casts them back, so a
  // value such as 0xC3000000 survives the trip.
  void add32(int code, std::uint32_t v) { append(code)->setInt32(std::int32_t(v)); }
  void addReal(int code, double v) { append(code)->setDouble(v); }
  void addHandle(const ZaDbObjectId& id) { append(1005)->setHandle(id.getHandle()); }
  /// A tag item and its 16-bit value.
  void tag16(int tag, int v) { add16(1070, tag), add16(1070, v); }
  // The tag is a 1070 item even though its value is a 1040. Readers tell tags from values by
  // position, so the two must stay next to each other.
  void tagReal(int tag, double v) { add16(1070, tag), addReal(1040, v); }

 private:
  ZaSmartPtr<ZaResBuf> append(int code) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    // The old tail gets its link before m_last moves on; the other way round the new item would
    // never join the chain.
    m_last->setNext(rb.get());
    m_last = rb;
    return rb;
  }
  ZaSmartPtr<ZaResBuf> m_last;
};

/// The append point of a section: `chain` made from the entity's own data,
/// else a new application item, when it is null.
Appender appenderOf(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain) {
  // The chain is the caller's own variable. The first writer fills it and later writers find it
  // set, so several sections can follow one another under a single application item.
  if (chain.isNull()) chain = impl->xData(ZaString(L::kRegAppAcad), false);
  if (chain.isNull()) {
    chain = ZaResBuf::newRb(1001);
    chain->setString(ZaString(L::kRegAppAcad));
  }
  // Starting from the last item keeps whatever the chain already holds in front of the new
  // section.
  return Appender(chain->last());
}

[[noreturn]] void malformed() { throw ZaError_InvalidResBuf(); }

/// Reads one section with `apply` on: tags and their values until the end
/// marker. `value(code)` moves to the tag's value and checks its kind.
class SectionReader {
 public:
  // Holds the caller's cursor by reference, so reading moves it for the caller too. The cursor
  // must not be null, and it should stand on the item before the first tag, since next() steps
  // before it looks.
  SectionReader(ZaSmartPtr<ZaResBuf>& cursor, const wchar_t* end) : m_cur(cursor), m_end(end) {}
  /// Moves to the next item: false at the end of the chain or past the
  /// end marker (the cursor then after it).
  bool next() {
    // After a false return the cursor may be null, so neither next() nor the item methods may be
    // called again on this reader without a test.
    m_cur = m_cur->next();
    if (m_cur.isNull()) return false;
    if (!isMarker(m_cur.get(), m_end)) return true;
    // Stepping over the end marker here leaves the caller at the first item after the section, the
    // same place skipSection() stops.
    m_cur = m_cur->next();
    return false;
  }
  const ZaResBuf& item() const { return *m_cur; }
  bool isTag() const { return m_cur->restype() == 1070; }
  int tag() const { return m_cur->getInt16(); }
  // The kind is tested before the cursor moves. A missing value or one of another kind throws
  // InvalidResBuf, so a tag cannot take an item of the wrong type.
  const ZaResBuf& value(int code) {
    ZaSmartPtr<ZaResBuf> v = m_cur->next();
    if (v.isNull() || v->restype() != code) malformed();
    m_cur = v;
    return *m_cur;
  }
  /// An unknown tag's value is passed; a tag without one is malformed.
  void skipValue() {
    // Unlike value(), this accepts an item of whatever kind, because the kind that belongs to an
    // unknown tag is not known here.
    if (m_cur->next().isNull()) malformed();
    m_cur = m_cur->next();
  }

 private:
  ZaSmartPtr<ZaResBuf>& m_cur;
  const wchar_t* m_end;
};

/// Passes a section with `apply` off: to the item after its end marker.
void skipSection(ZaSmartPtr<ZaResBuf>& cursor, const wchar_t* end) {
  while (!cursor.isNull() && !isMarker(cursor.get(), end)) cursor = cursor->next();
  if (!cursor.isNull()) cursor = cursor->next();
}

// Turns a stored handle into an id of the entity's database. An entity without a database gets a
// null id, which both eraseBorder() and the columns reader pass over.
ZaDbObjectId idOf(ZaDbMTextImpl* impl, const ZaResBuf& rb) {
  ZaDbDatabase* db = impl->database();
  return db ? db->getZaDbObjectId(rb.getHandle()) : ZaDbObjectId();
}

// Null and already erased ids are ignored, so a handle listed twice does no harm. Anything else
// must be a polyline: the class is tested before the erase, and another kind of object throws and
// stays as it was.
void eraseBorder(const ZaDbObjectId& id) {
  if (id.isNull() || id.isErased()) return;
  ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForWrite);
  if (!ZaDbPolyline::cast(object.get())) throw ZaError(eNotThatKindOfClass);
  object->erase(true);
}

// Reads a count and then that many bare reals with no tags between them. With a count of 3 it
// takes three 1040 items; if the third is missing, value() throws. A count of zero or less reads
// none. The heights are added after those already in the array.
void readColumnHeights(SectionReader& r, ZaColumnsData& columns) {
  const int k = r.value(1070).getInt16();
  for (int i = 0; i < k; ++i) columns.heights.append(r.value(1040).getDouble());
}
}  // namespace ZaDbMTextRoundTripDetail


// ----- Writers -----

void saveLineSpacingRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain) {
  using namespace ZaDbMTextRoundTripDetail;
  Appender a = appenderOf(impl, chain);
  const ZaMTextRendererData& r = impl->renderData;
  a.add(1000, ZaString(L::kMTextLineSpacingBegin));
  // Values equal to the defaults, style 1 and factor 1.0, are left out, so a default entity gets
  // just the two markers. The reader leaves a field untouched when its tag is absent.
  if (r.lineSpacingStyle != 1) a.tag16(73, r.lineSpacingStyle);
  if (r.lineSpacingFactor != 1.0) a.tagReal(44, r.lineSpacingFactor);
  a.add(1000, ZaString(L::kMTextLineSpacingEnd));
}

void saveTextBorderRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain, ZaArray<ZaDbObjectId> borders) {
  using namespace ZaDbMTextRoundTripDetail;
  Appender a = appenderOf(impl, chain);
  a.add(1000, ZaString(L::kMTextBordersBegin));
  // Tag 80 must come before tag 46: the reader takes the scale factor only if bit 0x10 of the
  // flags is already set when it gets there.
  a.tag16(80, impl->background.flags);
  a.tagReal(46, impl->background.scaleFactor);
  a.tag16(81, int(borders.length()));
  // Each handle has its own tag 5. The reader finds borders by that tag and does not use the count
  // written under 81.
  for (const ZaDbObjectId& id : borders) a.add16(1070, 5), a.addHandle(id);
  a.add(1000, ZaString(L::kMTextBordersEnd));
}

void saveBackgroundRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain) {
  using namespace ZaDbMTextRoundTripDetail;
  Appender a = appenderOf(impl, chain);
  const ZaBackgroundData& b = impl->background;
  a.add(1000, ZaString(L::kMTextBackgroundBegin));
  // The value here is a 1071 item, not the 1070 that tag16() writes, and the reader insists on
  // that kind.
  a.add16(1070, 91), a.add32(1071, b.flags);
  a.tagReal(46, b.scaleFactor);
  a.add16(1070, 64), a.add32(1071, b.color.color());
  // The names are written even when empty, so tags 65 and 66 have a string value in every case.
  a.add16(1070, 65), a.add(1000, b.color.colorName());
  a.add16(1070, 66), a.add(1000, b.color.bookName());
  a.add16(1070, 442), a.add32(1071, b.transparency.serializeOut());
  a.add(1000, ZaString(L::kMTextBackgroundEnd));
}

void saveColumnsInfoRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain) {
  using namespace ZaDbMTextRoundTripDetail;
  Appender a = appenderOf(impl, chain);
  const ZaColumnsData& c = impl->columns;
  a.add(1000, ZaString(L::kMTextColumnInfoBegin));
  a.tag16(75, c.type);
  // Flags go out as 1 or 0, and the reader counts nothing but 1 as true.
  a.tag16(79, c.autoHeight ? 1 : 0);
  a.tag16(76, c.count);
  a.tag16(78, c.flowReversed ? 1 : 0);
  a.tagReal(48, c.width);
  a.tagReal(49, c.gutter);
  // The count is taken once, in the 16-bit form it is stored in, so the number written and the
  // number of reals after it agree.
  const std::int16_t k = std::int16_t(c.heights.length());
  // Heights are written just for a set column type without automatic height. Two heights give tag
  // 50, the count 2 and then two 1040 items, the layout readColumnHeights() expects.
  if (c.type != 0 && !c.autoHeight && k != 0) {
    a.tag16(50, k);
    for (int i = 0; i < k; ++i) a.addReal(1040, c.heights[unsigned(i)]);
  }
  a.add(1000, ZaString(L::kMTextColumnInfoEnd));
}

void saveColumnsRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain) {
  using namespace ZaDbMTextRoundTripDetail;
  Appender a = appenderOf(impl, chain);
  const ZaArray<ZaDbObjectId>& ids = impl->columns.columnEntityIds;
  a.add(1000, ZaString(L::kMTextColumnsBegin));
  // The count is one more than the number of ids: two linked columns are stored as 3.
  a.tag16(47, int(ids.length()) + 1);
  // These handles have no tag of their own; the reader knows them by their 1005 kind.
  for (const ZaDbObjectId& id : ids) a.addHandle(id);
  a.add(1000, ZaString(L::kMTextColumnsEnd));
}

void saveHeightRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain) {
  using namespace ZaDbMTextRoundTripDetail;
  Appender a = appenderOf(impl, chain);
  a.add(1000, ZaString(L::kMTextDefinedHeightBegin));
  a.tagReal(46, impl->renderData.definedHeight);
  a.add(1000, ZaString(L::kMTextDefinedHeightEnd));
}

// ----- Readers -----

void processLineSpacingRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& cursor, bool apply) {
  using namespace ZaDbMTextRoundTripDetail;
  // With apply off the entity stays unchanged, but the cursor still has to pass the section so
  // that the caller can go on with what follows.
  if (!apply) return skipSection(cursor, L::kMTextLineSpacingEnd);
  SectionReader r(cursor, L::kMTextLineSpacingEnd);
  // The end of the chain closes the section as well as the marker does, so a missing end marker is
  // not an error.
  while (r.next()) {
    if (!r.isTag()) malformed();
    const int tag = r.tag();
    if (tag == 73) impl->renderData.lineSpacingStyle = r.value(1070).getInt16();
    else if (tag == 74) r.value(1070);
    else if (tag == 44) impl->renderData.lineSpacingFactor = r.value(1040).getDouble();
    else r.skipValue();
  }
}

// Stricter than the other readers: a tag it does not know is malformed instead of being skipped.
// Reading has an effect beyond this entity, since each border polyline listed is erased from the
// database.
void processTextBordersRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& cursor, bool apply) {
  using namespace ZaDbMTextRoundTripDetail;
  if (!apply) return skipSection(cursor, L::kMTextBordersEnd);
  SectionReader r(cursor, L::kMTextBordersEnd);
  std::uint8_t& flags = impl->background.flags;
  while (r.next()) {
    if (!r.isTag()) malformed();
    const int tag = r.tag();
    // Bit 0x10 alone is taken from the record; the entity's other flags stay. Flags of 0x03 with a
    // stored 0x11 become 0x13, and with a stored 0x01 they remain 0x03.
    if (tag == 80) flags = std::uint8_t((r.value(1070).getInt16() & 0x10) ? flags | 0x10 : flags & ~0x10);
    else if (tag == 46) {
      const double factor = r.value(1040).getDouble();
      // The factor has been read by now even if it is not wanted, as the cursor must move past it.
      if (flags & 0x10) impl->background.scaleFactor = factor;
    } else if (tag == 81) r.value(1070);
    else if (tag == 5) eraseBorder(idOf(impl, r.value(1005)));
    else malformed();
  }
}

void processBackgroundRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& cursor, bool apply) {
  using namespace ZaDbMTextRoundTripDetail;
  if (!apply) return skipSection(cursor, L::kMTextBackgroundEnd);
  ZaBackgroundData& b = impl->background;
  ZaString name, book;
  SectionReader r(cursor, L::kMTextBackgroundEnd);
  while (r.next()) {
    if (!r.isTag()) malformed();
    const int tag = r.tag();
    // The writer widened the flags to 32 bits; the low eight are what the field holds.
    if (tag == 91) b.flags = std::uint8_t(r.value(1071).getInt32() & 0xFF);
    else if (tag == 46) b.scaleFactor = r.value(1040).getDouble();
    else if (tag == 64) b.color.setColor(std::uint32_t(r.value(1071).getInt32()));
    else if (tag == 65) name = r.value(1000).getString();
    else if (tag == 66) book = r.value(1000).getString();
    else if (tag == 442) b.transparency.serializeIn(std::uint32_t(r.value(1071).getInt32()));
    else r.skipValue();
  }
  // The names are set together once the loop is over, so their place in the section does not
  // matter. One that was absent goes in as an empty string.
  b.color.setNames(name, book);
}

void processColumnsInfoRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& cursor, bool apply) {
  using namespace ZaDbMTextRoundTripDetail;
  if (!apply) return skipSection(cursor, L::kMTextColumnInfoEnd);
  ZaColumnsData& c = impl->columns;
  SectionReader r(cursor, L::kMTextColumnInfoEnd);
  while (r.next()) {
    // Loose strings are passed over. The end marker is a string too, but next() has already
    // stopped on it.
    if (r.item().restype() == 1000) continue;
    if (!r.isTag()) malformed();
    const int tag = r.tag();
    if (tag == 75) c.type = r.value(1070).getInt16();
    else if (tag == 76) c.count = r.value(1070).getInt16();
    else if (tag == 78) c.flowReversed = r.value(1070).getInt16() == 1;
    else if (tag == 79) c.autoHeight = r.value(1070).getInt16() == 1;
    else if (tag == 48) c.width = r.value(1040).getDouble();
    else if (tag == 49) c.gutter = r.value(1040).getDouble();
    else if (tag == 50) readColumnHeights(r, c);
    else r.skipValue();
  }
}

void processColumnsRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& cursor, bool apply) {
  using namespace ZaDbMTextRoundTripDetail;
  if (!apply) return skipSection(cursor, L::kMTextColumnsEnd);
  SectionReader r(cursor, L::kMTextColumnsEnd);
  while (r.next()) {
    if (r.item().restype() == 1005) {
      const ZaDbObjectId id = idOf(impl, r.item());
      // Handles that resolve to no object id are dropped, so the list can be shorter than the
      // stored count, which is read and not used.
      if (!id.isNull()) impl->columns.columnEntityIds.append(id);
      continue;
    }
    if (!r.isTag()) malformed();
    if (r.tag() == 47) r.value(1070);
    else r.skipValue();
  }
}

void processHeightRoundTripXData(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& cursor, bool apply) {
  using namespace ZaDbMTextRoundTripDetail;
  if (!apply) return skipSection(cursor, L::kMTextDefinedHeightEnd);
  SectionReader r(cursor, L::kMTextDefinedHeightEnd);
  while (r.next()) {
    if (!r.isTag()) malformed();
    // An unknown tag that is the last item of the chain is accepted here, where the other readers
    // would throw; the following next() then ends the loop.
    if (r.tag() == 46) impl->renderData.definedHeight = r.value(1040).getDouble();
    else if (!r.item().next().isNull()) r.skipValue();
  }
}

// ----- Text xrecords -----

void addRoundTripXRecord(ZaDbObject* object, const ZaString& key, const ZaString& text, double checksum) {
  using namespace ZaDbMTextRoundTripDetail;
  // The checksum leads the record as a 40 item and the text follows in one or more 1 items, which
  // readTextRecord() joins again in order.
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(40);
  head->setDouble(checksum);
  Appender a(head);
  // Up to 249 characters fit in one item. An empty text still gets its single empty item.
  if (text.getLength() <= 249) {
    a.add(1, text);
  } else {
    ZaDbDatabase* db = object->database();
    ZaTextIterator it(text.c_str(), text.getLength(), false, db ? db->dwgCodePage() : ZaCharMapper::systemCodePage(),
                      nullptr, nullptr);
    ZaString piece;
    // breakSafely() is asked for a piece ahead of each test, and a return of 0 ends the loop
    // without writing that piece.
    for (int more = it.breakSafely(250, piece); more != 0; more = it.breakSafely(250, piece)) a.add(1, piece);
  }
  object->createXrecord(key, ZaDb::kDrcIgnore)->setFromRbChain(head.get());
}

namespace ZaDbMTextRoundTripDetail {
/// The record's checksum and text; a text field item becomes the entity's
/// "TEXT" field.
void readTextRecord(ZaDbMTextImpl* impl, ZaDbObject* entity, ZaResBuf* rb, double& checksum, std::wstring& text) {
  // Items may come in mixed order, and codes not listed are ignored. Without a 40 item the
  // caller's checksum keeps its starting value.
  for (; rb; rb = rb->next().get()) {
    const int code = rb->restype();
    if (code == 40) checksum = rb->getDouble();
    else if (code == 1) {
      text += rb->getString().c_str();
      while (!text.empty() && text.back() == L'\0') text.pop_back();
    } else if (code == 360) {
      ZaSmartPtr<ZaDbObject> object = rb->getObjectId(impl->database()).safeOpenObject(ZaDb::kForWrite);
      ZaSmartPtr<ZaDbField> field = ZaDbField::cast(object.get());
      if (!field || !field->isTextField()) continue;
      // The caller's entity is used when there is one; otherwise the MText is opened for writing
      // through its id.
      ZaSmartPtr<ZaDbObject> opened = entity ? ZaSmartPtr<ZaDbObject>(entity) : impl->objectId().safeOpenObject(ZaDb::kForWrite);
      // The old field is removed first, so the one from the record replaces it.
      opened->removeField(ZaString(L::kTextFieldName));
      opened->setField(ZaString(L::kTextFieldName), field.get());
    } else if (code == 340) {
      // The referenced object is only tested: if it is not an entity the read fails, and nothing
      // is stored from it.
      ZaSmartPtr<ZaDbObject> object = rb->getObjectId(impl->database()).safeOpenObject(ZaDb::kForWrite);
      if (!ZaDbEntity::cast(object.get())) throw ZaError(eNotThatKindOfClass);
    }
  }
}

/// The ANSI checksum of the contents as loaded: the one the read kept,
/// else that of the contents in the drawing's code page.
double ansiChecksum(ZaDbMTextImpl* impl) {
  // A kept checksum within 1e-10 of zero counts as not set.
  if (std::fabs(impl->renderData.contentsChecksum) > 1e-10) return impl->renderData.contentsChecksum;
  ZaDbDatabase* db = impl->database();
  const ZaCodePageId cp = db ? db->dwgCodePage() : ZaCharMapper::systemCodePage();
  return ZaCharMapper::getCheckSumAnsi(ZaAnsiString(impl->renderData.contents, cp));
}
}  // namespace ZaDbMTextRoundTripDetail

// The result tells whether the record was dealt with, not whether its text was used: that is what
// `applied` says. A true result with `applied` false means the contents were left alone.
bool processRoundTripText(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& chain, int version, int saveType,
                          bool& applied, ZaDbObject* entity) {
  using namespace ZaDbMTextRoundTripDetail;
  applied = false;
  if (version > ZaDb::kDHL_1024 && saveType == ZaDb::kDxf && impl->database()) {
    ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
    impl->database()->originalFileVersion(&maint);
    // For this maintenance version the record is reported as handled without being read, so
    // neither its text nor its field reaches the entity.
    if (int(maint) == 105) return true;
  }
  if (chain.isNull()) return false;
  double checksum = 0.0;
  std::wstring text;
  readTextRecord(impl, entity, chain.get(), checksum, text);
  const double a = ansiChecksum(impl), u = ZaCharMapper::getCheckSumUnicode(impl->renderData.contents);
  // The recorded checksum must match the present contents in either form, ANSI or Unicode. With
  // 5120 recorded, sums of 5120 and 7340 pass; if the contents have changed and neither sum
  // agrees, the record's text is ignored.
  if (!text.empty() && (std::fabs(checksum - a) <= 1e-10 || std::fabs(checksum - u) <= 1e-10)) {
    // The loaded contents must be saved before the next line overwrites them.
    impl->lowVersionContents = impl->renderData.contents;
    impl->renderData.contents = ZaString(text.c_str());
    applied = true;
  }
  return true;
}
