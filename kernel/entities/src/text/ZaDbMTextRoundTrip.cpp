// MText through files of older versions. Before such a save the MText
// keeps what the version cannot hold in round-trip sections and text
// records (the save undoes the change after writing); after loading an
// older file it takes those values back and the carriers go.
#include "entities/text/ZaDbMTextRoundTrip.h"

#include <cmath>
#include <string>
#include <vector>

#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/annotation/ZaDbScale.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaDbField.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaCharMapper.h"
#include "text/ZaDbTextMeasure.h"

namespace ZaDbMTextRoundTripDetail {
namespace L = ZaDbFileLiterals;
// Widths, shifts, scales and heights that differ from their reference by no more than this count
// as equal to it.
constexpr double kTol = 1e-10;

bool contains(const ZaString& s, const wchar_t* part) { return s.find(part) >= 0; }

/// The horizontal mode of an attachment: 1 centred, 2 right, 0 left.
int horizontalMode(int attachment) {
  // Attachments run in rows of three, so 2, 5 and 8 share the middle column and 3, 6 and 9 the
  // right one. Any other value, even one outside 1 to 9, gives 0.
  return attachment == 2 || attachment == 5 || attachment == 8 ? 1 : attachment == 3 || attachment == 6 || attachment == 9 ? 2 : 0;
}

// Null when the object has no context extension or its default data is not of the MText kind, so
// callers test the result before use.
ZaSmartPtr<ZaDbMTextObjectContextData> defaultData(const ZaDbObject* object) {
  ZaDbObjectContextPE* pe = zadbObjectContextPE(object);
  if (!pe) return {};
  return ZaDbMTextObjectContextData::cast(pe->getDefaultContextData(object, ZaString(L::kAnnotationScalesCollection)).get());
}

/// The scale of the MText's `scaleId`, 0 when it names no scale.
double scaleOf(const ZaDbObjectId& id) {
  // Zero doubles as the answer for no scale; callers must test for it before they multiply or
  // divide.
  if (id.isNull()) return 0.0;
  ZaSmartPtr<ZaDbScale> scale = ZaDbScale::cast(id.openObject().get());
  return scale ? scale->scale() : 0.0;
}

/// The extension dictionary of `object` open for write; null without one.
ZaSmartPtr<ZaDbDictionary> extensionDictionary(ZaDbObject* object) {
  const ZaDbObjectId id = object->extensionDictionary();
  return id.isNull() ? ZaSmartPtr<ZaDbDictionary>() : ZaDbDictionary::cast(id.openObject(ZaDb::kForWrite).get());
}

// The record comes back open for write. A caller that goes on to eraseRecord, which opens the same
// record again, lets its own pointer go first.
ZaSmartPtr<ZaDbXrecord> xrecordAt(ZaDbDictionary* dict, const wchar_t* key) {
  const ZaDbObjectId id = dict->getAt(ZaString(key));
  return id.isNull() ? ZaSmartPtr<ZaDbXrecord>() : ZaDbXrecord::cast(id.openObject(ZaDb::kForWrite).get());
}

/// Erases the xrecord `key` and lets the dictionary go when that empties it.
void eraseRecord(ZaDbObject* object, ZaDbDictionary* dict, const wchar_t* key) {
  ZaSmartPtr<ZaDbXrecord> xrec = xrecordAt(dict, key);
  if (!xrec) return;
  dict->remove(ZaString(key));
  xrec->erase(true);
  xrec.release();
  // After this the object may have no extension dictionary left, while the caller still holds a
  // pointer to it. Callers therefore ask the object for its dictionary id again before they touch
  // the next key.
  if (dict->numEntries() == 0) object->releaseExtensionDictionary();
}

/// The objects a strike-through round trip left behind are erased.
void eraseStrikeObjects(ZaDbMTextImpl* impl, ZaDbXrecord* xrec) {
  ZaSmartPtr<ZaResBuf> chain = xrec->rbChain(impl->database());
  // The walk starts behind the first item. Items of group 340 carry object ids; other items and
  // null ids are passed over.
  for (ZaSmartPtr<ZaResBuf> rb = chain ? chain->next() : chain; rb; rb = rb->next()) {
    if (rb->restype() != 340) continue;
    const ZaDbObjectId id = rb->getObjectId(impl->database());
    if (!id.isNull()) id.safeOpenObject(ZaDb::kForWrite)->erase(true);
  }
}

/// Runs the text test on the record `key`; erased when it is done with.
void takeTextRecord(ZaDbMTextImpl* impl, ZaDbObject* object, ZaDbDictionary* dict, const wchar_t* key, int version,
                    int saveType, bool& applied) {
  ZaSmartPtr<ZaDbXrecord> xrec = xrecordAt(dict, key);
  if (!xrec) return;
  ZaSmartPtr<ZaResBuf> chain = xrec->rbChain(impl->database());
  // Let go before the text test, because eraseRecord opens the record anew. The chain stays
  // usable, as it is held by its own pointer.
  xrec.release();
  if (processRoundTripText(impl, chain, version, saveType, applied, object)) eraseRecord(object, dict, key);
}

// The 2013 record has precedence. When it sets `done`, the two older text records are erased
// unread; otherwise they are tried in turn, MText first and 2008 second. The strike-through record
// goes in either case, together with the objects it names.
void composeTextRecords(ZaDbMTextImpl* impl, ZaDbObject* object, int version, int saveType) {
  ZaSmartPtr<ZaDbDictionary> dict = extensionDictionary(object);
  if (!dict) return;
  bool done = false;
  takeTextRecord(impl, object, dict.get(), L::kMText2013RoundTripKey, version, saveType, done);
  if (ZaSmartPtr<ZaDbXrecord> strike = xrecordAt(dict.get(), L::kMTextStrikeRoundTripKey)) {
    eraseStrikeObjects(impl, strike.get());
    strike.release();
    eraseRecord(object, dict.get(), L::kMTextStrikeRoundTripKey);
  }
  // Erasing the records above may have emptied the dictionary and released it, and then there is
  // nothing more to read.
  if (object->extensionDictionary().isNull()) return;
  if (done) {
    eraseRecord(object, dict.get(), L::kMTextRoundTripKey);
    if (!object->extensionDictionary().isNull()) eraseRecord(object, dict.get(), L::kMText2008RoundTripKey);
    return;
  }
  // One flag serves both calls, so the second one learns whether the first has already applied its
  // text.
  bool applied = false;
  takeTextRecord(impl, object, dict.get(), L::kMTextRoundTripKey, version, saveType, applied);
  if (!object->extensionDictionary().isNull())
    takeTextRecord(impl, object, dict.get(), L::kMText2008RoundTripKey, version, saveType, applied);
}

using Reader = void (*)(ZaDbMTextImpl*, ZaSmartPtr<ZaResBuf>&, bool);

/// One section read with `apply`; on an error the rest is passed and
/// `reset` gives the section's property group its defaults.
template <class Reset>
void readSection(ZaDbMTextImpl* impl, Reader reader, ZaSmartPtr<ZaResBuf>& cursor, bool apply, Reset reset) {
  // The reader advances `cursor` through the reference. After an error the cursor may stand inside
  // the section, so a second call with apply false passes the remaining items and the caller goes
  // on behind them.
  try {
    reader(impl, cursor, apply);
  } catch (const ZaError&) {
    if (cursor) reader(impl, cursor, false);
    reset();
  }
}

/// Reads the section that starts at `cursor` when it is one of the six;
/// false when the item starts none.
bool readAnySection(ZaDbMTextImpl* impl, ZaSmartPtr<ZaResBuf>& cursor, int version, bool& firstSpacing,
                    bool& firstBackground) {
  ZaMTextRendererData& r = impl->renderData;
  const ZaResBuf* rb = cursor.get();
  if (isMarker(rb, L::kMTextLineSpacingBegin)) {
    // Kept before reading because the reader writes into the same render data. For versions above
    // R14 they are put back: with 1.0 from the file and 1.5 in the section, the factor ends as
    // 1.0, yet the section is still consumed.
    const std::int16_t style = r.lineSpacingStyle;
    const double factor = r.lineSpacingFactor;
    readSection(impl, processLineSpacingRoundTripXData, cursor, firstSpacing, [&] { r.lineSpacingStyle = 1, r.lineSpacingFactor = 1.0; });
    firstSpacing = false;
    // Files from R2000 on hold the line spacing themselves. R14 and older
    // DXF files have no place for it either, so the section's values stand
    // there as in their DWG files.
    if (version > ZaDb::kDHL_1014) r.lineSpacingStyle = style, r.lineSpacingFactor = factor;
  } else if (isMarker(rb, L::kMTextBackgroundBegin)) {
    readSection(impl, processBackgroundRoundTripXData, cursor, firstBackground, [&] { impl->background = ZaBackgroundData(); });
    firstBackground = false;
  } else if (isMarker(rb, L::kMTextColumnInfoBegin)) {
    readSection(impl, processColumnsInfoRoundTripXData, cursor, true, [&] { impl->columns = ZaColumnsData(); });
  } else if (isMarker(rb, L::kMTextColumnsBegin)) {
    // On an error the id list is emptied, which keeps composeSections from merging columns from a
    // list read halfway.
    readSection(impl, processColumnsRoundTripXData, cursor, true, [&] { impl->columns.columnEntityIds.setLogicalLength(0); });
  } else if (isMarker(rb, L::kMTextDefinedHeightBegin)) {
    // For versions above kDHL_1800 the section is passed over without being applied. The empty
    // reset leaves the height as it stands when reading fails.
    readSection(impl, processHeightRoundTripXData, cursor, version <= ZaDb::kDHL_1800, [] {});
  } else if (isMarker(rb, L::kMTextBordersBegin)) {
    readSection(impl, processTextBordersRoundTripXData, cursor, true, [] {});
  } else {
    return false;
  }
  // True also means that the cursor already stands behind the section, so the caller must not
  // advance it again.
  return true;
}
}  // namespace ZaDbMTextRoundTripDetail


// ----- Loading -----

void ZaDbMTextImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace ZaDbMTextRoundTripDetail;
  // Loading takes one of two paths by version: current files restore columns and height from the
  // default context data, older ones from text records and sections. The base class composes
  // first, and the style is filled in before the split so that both paths work with a style set.
  ZaDbEntityImpl::composeForLoad(object, saveType, version);
  // A record without a style name (DXF leaves out the standard one) has the
  // drawing's standard style.
  if (m_textStyle.isNull()) m_textStyle = ZaDbTextMeasure::styleOrStandard(m_textStyle, database());
  if (version >= ZaDb::kDHL_3200a) composeCurrent(object, saveType, version);
  else composeOlder(object, saveType, version);
  // Both lines come after the composing steps, which change contents, height and location. The
  // restored state is thus not left marked as an edit, and nothing cached from the interim values
  // survives.
  setFlag(kModifiedGraphics, false);
  clearCache();
}

void ZaDbMTextImpl::composeCurrent(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace ZaDbMTextRoundTripDetail;
  syncDefaultAnnotationContextData(object, saveType, version, false);
  if (ZaSmartPtr<ZaDbMTextObjectContextData> data = defaultData(object)) takeColumnsOf(*data);
  // Undoes the multiplication in contextDataOnSave. With a scale of 0.5 a height of 5 is saved as
  // 2.5 and becomes 5 again here; a missing scale gives 0 and leaves the height alone.
  if (const double s = scaleOf(scaleId); std::fabs(s) > kTol) renderData.textHeight /= s;
  ZaDbDatabase* db = database();
  if (!db || !ZaDbDatabaseImpl::getImpl(db)->isRecomposed(object->objectId())) restoreAnnotativeLayer(object, false);
  dropDefinedHeightSection(object);
  // Runs last because it lays out the text again and needs the columns and the unscaled height
  // from the steps above.
  multiColunmDataCorrect(db);
}

void ZaDbMTextImpl::composeOlder(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace ZaDbMTextRoundTripDetail;
  // DXF files of R2004 and older carry the same 8-bit form as their DWG
  // files (each run in its font's code page, as the writer puts it), so
  // their runs are decoded by font as well: otherwise a run under a font of
  // another character set would read back as the drawing code page's
  // letters of its bytes.
  if (version <= ZaDb::kDHL_2100a) {
    ZaDbDatabase* db = database();
    const ZaCodePageId cp = db ? db->dwgCodePage() : ZaCharMapper::systemCodePage();
    // Summed over the text turned back into bytes, before correctTextCoding changes the string.
    // saveContents stores a checksum of the same kind, taken over the narrow text it writes.
    renderData.contentsChecksum = ZaCharMapper::getCheckSumAnsi(ZaAnsiString(renderData.contents, cp));
    correctTextCoding(object);
  }
  composeTextRecords(this, object, version, saveType);
  // Cleared as soon as the text records have been tried. The sections follow only now because
  // mergeColumns starts from the contents, which must already be the restored text.
  renderData.contentsChecksum = 0.0;
  composeSections(object, saveType, version);
  fitDynamicColumnWidth();
  correctUnicodeWithCIF();
  ZaDbDatabase* db = database();
  // A recomposed object skips both the context sync and the layer restore; an MText without a
  // database gets both.
  if (!db || !ZaDbDatabaseImpl::getImpl(db)->isRecomposed(object->objectId())) {
    syncDefaultAnnotationContextData(object, saveType, version, false);
    restoreAnnotativeLayer(object, false);
  }
}

void ZaDbMTextImpl::takeColumnsOf(const ZaDbMTextObjectContextData& data) {
  using namespace ZaDbMTextRoundTripDetail;
  // A type of 0 is taken over as well, but then the other column values stay as they were.
  columns.type = data.columnType();
  if (columns.type == 0) return;
  columns.autoHeight = data.columnAutoHeight();
  columns.count = data.columnCount();
  columns.flowReversed = data.columnFlowReversed();
  columns.gutter = data.columnGutter();
  columns.width = data.columnWidth();
  // Single heights exist just for type 2 with manual heights. The clamp below keeps a negative
  // count from turning into a huge unsigned length, and the loop then runs no round.
  if (columns.autoHeight || columns.type != 2) return;
  columns.heights.setLogicalLength(unsigned(std::max(0, columns.count)));
  for (int i = 0; i < columns.count; ++i) columns.heights[unsigned(i)] = data.columnHeight(i);
}

void ZaDbMTextImpl::dropDefinedHeightSection(ZaDbObject* object) {
  using namespace ZaDbMTextRoundTripDetail;
  ZaSmartPtr<ZaResBuf> chain = xData(ZaString(L::kRegAppAcad), false);
  if (!chain) return;
  // `prev` trails one item behind so that the section can be cut out by relinking. The first item
  // of the chain is not tested.
  for (ZaSmartPtr<ZaResBuf> prev = chain, rb = chain->next(); rb; prev = rb, rb = rb->next()) {
    if (!isMarker(rb.get(), L::kMTextDefinedHeightBegin)) continue;
    // Passing false reads over the section without applying it, and leaves `rb` at the item after
    // it, or null at the end of the chain.
    processHeightRoundTripXData(this, rb, false);
    prev->setNext(rb.get());
    object->setXData(chain.get());
    return;
  }
}

void ZaDbMTextImpl::composeSections(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace ZaDbMTextRoundTripDetail;
  ZaSmartPtr<ZaResBuf> chain = xData(ZaString(L::kRegAppAcad), false);
  if (!chain) return;
  // Later spacing and background sections are consumed without effect, as the first one wins.
  // Above kDHL_1015 the background flag starts out false, so even the first background section is
  // just removed.
  bool removed = false, firstSpacing = true, firstBackground = version <= ZaDb::kDHL_1015;
  ZaSmartPtr<ZaResBuf> prev = chain, rb = chain->next();
  while (rb) {
    if (readAnySection(this, rb, version, firstSpacing, firstBackground)) {
      // `prev` stays in place after a cut, so sections that follow each other all go. With A,
      // spacing, borders, B in the chain, A is linked to borders first and to B after the next
      // round.
      prev->setNext(rb.get());
      removed = true;
    } else {
      prev = rb;
      rb = rb->next();
    }
  }
  // Dynamic columns of manual heights whose first column cannot hold a line
  // of text are no columns.
  if (columns.type != 0 && columns.columnEntityIds.isEmpty() && version <= ZaDb::kDHL_1800 && columns.type == 2 &&
      !columns.autoHeight && (columns.heights.isEmpty() || columns.heights[0] < renderData.textHeight / 2))
    columns.type = 0;
  // Merging waits until the whole chain is read, because type, width, gutter and piece ids come
  // from different sections.
  if (columns.type != 0 && !columns.columnEntityIds.isEmpty()) mergeColumns(object, saveType, version);
  if (removed) object->setXData(chain.get());
}

void ZaDbMTextImpl::fitDynamicColumnWidth() {
  using namespace ZaDbMTextRoundTripDetail;
  if (columns.type != 2 || std::fabs(renderData.definedWidth - columns.width) <= kTol) return;
  // The location moves back against the text direction by the part of the gap that lies before the
  // column. With a defined width of 10 and a column width of 4 the gap is 6: centred text moves by
  // 3, right-aligned by 6, left-aligned not at all.
  const double gap = renderData.definedWidth - columns.width;
  const int mode = horizontalMode(renderData.attachment);
  const double shift = mode == 1 ? gap / 2 : mode == 2 ? gap : 0.0;
  renderData.definedWidth = columns.width;
  if (std::fabs(shift) > kTol) renderData.location -= renderData.direction.normal() * shift;
  multiColunmDataCorrect(database());
}

void ZaDbMTextImpl::multiColunmDataCorrect(ZaDbDatabase* db) {
  using namespace ZaDbMTextRoundTripDetail;
  const int a = renderData.attachment;
  // Left attachments leave at once, as do other column types and automatic heights, so their count
  // and heights stay untouched.
  if (a == 1 || a == 4 || a == 7 || columns.type != 2 || columns.autoHeight) return;
  // The trial layout works on a copy, because the stored count is needed for the comparison.
  ZaColumnsData split = columns;
  decomposeMText(db, renderData, split, ZaDb::kDHL_1032);
  if (columns.count > split.count) {
    // Dropped columns make the block narrower, and its anchor moves with it. From 4 columns down
    // to 2, with width 4 and gutter 1, the step is 10: centred text moves by 5, right-aligned by
    // 10.
    const double step = (columns.count - split.count) * (columns.width + columns.gutter);
    const int mode = horizontalMode(a);
    const double shift = mode == 1 ? step / 2 : mode == 2 ? step : 0.0;
    columns.count = split.count;
    renderData.definedWidth = columns.width;
    if (std::fabs(shift) > kTol) renderData.location += renderData.direction.normal() * shift;
  }
  // Heights beyond the last column are cut off, also when the count was not changed above.
  if (columns.heights.length() > unsigned(std::max(0, columns.count)))
    columns.heights.setLogicalLength(unsigned(std::max(0, columns.count)));
}

namespace ZaDbMTextRoundTripDetail {
// For 2 this gives %<\_FldIdx 2>%; the doubled percent signs are the format's escape. The number
// is the child's position in the field that owns the text.
ZaString placeholder(int k) {
  ZaString s;
  s.format(L"%%<\\_FldIdx %d>%%", k);
  return s;
}

/// `text` with every occurrence of `code` replaced by `by`.
ZaString replaced(const ZaString& text, const ZaString& code, const ZaString& by) {
  // An empty code would be found at every position, so it is turned away before the search.
  if (code.isEmpty()) return text;
  std::wstring t(text.c_str()), c(code.c_str()), b(by.c_str());
  // The search resumes behind the inserted text, so a replacement that itself contains the code is
  // not replaced again and the loop ends.
  for (std::size_t at = t.find(c); at != std::wstring::npos; at = t.find(c, at + b.size())) t.replace(at, c.size(), b);
  return ZaString(t.c_str());
}

// Opened for write because the callers go on to add or remove children and set the code.
ZaSmartPtr<ZaDbField> textField(ZaDbObject* object) {
  if (!object->hasFields()) return {};
  return ZaDbField::cast(object->getField(ZaString(L::kTextFieldName), ZaDb::kForWrite).get());
}

ZaSmartPtr<ZaDbField> childAt(ZaDbField* field, int i) {
  return field->getChild(unsigned(i), ZaDb::kForWrite);
}
/// Column `id` (text `t`) gets a field of its own holding copies of the
/// children of `field` its text shows, each replaced there by its
/// placeholder.
ZaSmartPtr<ZaDbField> newColumnField(ZaDbMText* column);
void splitColumnField(const ZaDbObjectId& id, ZaString t, ZaDbField* field, int k) {
  ZaSmartPtr<ZaDbMText> column = ZaDbMText::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  if (!column) return;
  ZaSmartPtr<ZaDbField> own;
  // Placeholders are numbered within the column and not by the index in the shared field. If the
  // text shows children 1 and 3, they become 0 and 1, in the order in which their copies are
  // added.
  int p = 0;
  for (int j = 0; j < k; ++j) {
    ZaSmartPtr<ZaDbField> child = childAt(field, j);
    const ZaString code = child ? child->getFieldCode(2) : ZaString();
    if (code.isEmpty() || t.find(code.c_str()) < 0) continue;
    t = replaced(t, code, placeholder(p++));
    // Made at the first child found, so a column that shows none stays without a field.
    if (!own) own = newColumnField(column.get());
    // A copy, because the child itself stays in the shared field, where other columns and
    // splitColumnFields still look at it.
    ZaSmartPtr<ZaDbField> copy = ZaDbField::cast(child->clone().get());
    if (!copy) continue;
    copy->setEvaluationOption(63);
    own->setField(ZaString(), copy.get());
  }
  if (own) own->setFieldCode(t, 384);
}
ZaSmartPtr<ZaDbField> newColumnField(ZaDbMText* column) {
  ZaSmartPtr<ZaDbField> made(new ZaDbField, kZaRxObjAttach);
  column->setField(ZaString(L::kTextFieldName), made.get());
  made->setEvaluationOption(63);
  // Setting the field may already have given it an id. It is added to the column's database just
  // when it has none, and a column without a database leaves it outside.
  if (made->objectId().isNull())
    if (ZaDbDatabase* db = column->database()) db->addZaDbObject(made.get());
  return made;
}
}  // namespace ZaDbMTextRoundTripDetail

// Joins the pieces back into this MText, in the order of their ids, with its own text as the first
// piece. `field`, `code` and `j` go by reference through the mergeColumn calls: the field may be
// created on the way, the code grows piece by piece, and `j` is the next free placeholder number.
void ZaDbMTextImpl::mergeColumns(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace ZaDbMTextRoundTripDetail;
  ZaSmartPtr<ZaDbField> field = textField(object);
  int j = 0;
  ZaString code;
  if (field) {
    code = field->getFieldCode(8);
    j = field->childCount();
    for (int k = 0; k < j; ++k)
      if (ZaSmartPtr<ZaDbField> child = childAt(field.get(), k))
        code = replaced(code, child->getFieldCode(8), placeholder(k));
    columns.pieceContents.append(code);
  } else {
    columns.pieceContents.append(renderData.contents);
    code = renderData.contents;
  }
  for (const ZaDbObjectId& id : columns.columnEntityIds) mergeColumn(object, id, saveType, version, field, code, j);
  // Set after all pieces are in, so the code names every placeholder handed out. Without a field
  // here or in a piece, the joined plain contents are all there is.
  if (field) field->setFieldCode(code, 384);
  // Noted before the list is emptied; the ids must go because mergeColumn has erased the pieces.
  const bool had = !columns.columnEntityIds.isEmpty();
  columns.columnEntityIds.setLogicalLength(0);
  const int mode = horizontalMode(renderData.attachment);
  if (!had || mode == 0) return;
  // The location still belongs to the first column and moves to the anchor of the whole. Three
  // columns of width 4 and gutter 1 make 14: centred text moves by 7 - 2 = 5, right-aligned by 14
  // - 4 = 10. This is the opposite of the move in splitIntoColumnPieces.
  const double w = columns.width, g = columns.gutter, c = columns.count, total = (c - 1) * g + c * w;
  renderData.location += renderData.direction.normal() * (mode == 1 ? total / 2 - w / 2 : total - w);
}

void ZaDbMTextImpl::mergeColumn(ZaDbObject* object, const ZaDbObjectId& id, ZaDb::SaveType saveType,
                                ZaDb::DwgVersion version, ZaSmartPtr<ZaDbField>& field, ZaString& code, int& j) {
  using namespace ZaDbMTextRoundTripDetail;
  ZaSmartPtr<ZaDbMText> piece = ZaDbMText::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  // A piece that is not an MText adds neither text nor an entry to pieceContents.
  if (!piece) return;
  ZaDbDatabase* db = database();
  // The piece takes back its own records and sections first, so the contents read next are the
  // restored text and not the form written for the older version.
  piece->composeForLoad(saveType, version, db ? ZaDbDatabaseImpl::getImpl(db)->recoverInfo() : nullptr);
  const ZaString text = piece->contents();
  if (ZaSmartPtr<ZaDbField> own = textField(piece.get())) {
    // The first piece with a field may meet a text without one. The new field goes back through
    // the reference, and `code` already holds the plain text of the earlier columns.
    if (!field) {
      ZaSmartPtr<ZaDbField> made(new ZaDbField, kZaRxObjAttach);
      object->setField(ZaString(L::kTextFieldName), made.get());
      field = made;
    }
    const int c = own->childCount();
    ZaString part = own->getFieldCode(c > 0 ? 8 : 1);
    for (int k = 0; k < c; ++k) {
      // Index 0 each time, because the child is removed below and the next one moves to the front.
      ZaSmartPtr<ZaDbField> child = childAt(own.get(), 0);
      if (!child) break;
      // If the whole text already has 2 children, the first child of this piece becomes
      // placeholder 2. `j` then counts on for the following pieces.
      part = replaced(part, child->getFieldCode(8), placeholder(j++));
      // The child leaves the piece's field before it joins the merged one. It is moved, not
      // copied, since the piece is erased afterwards.
      own->removeField(child->objectId());
      field->setField(ZaString(), child.get());
    }
    code += part;
  } else {
    // A column without a field of its own still belongs to the whole
    // text's field code.
    code += text;
  }
  columns.pieceContents.append(text);
  piece->erase(true);
  renderData.contents += text;
}

// ----- Saving -----

void ZaDbMTextImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace ZaDbMTextRoundTripDetail;
  // Versions up to kDHL_1009 get the MText broken into a block instead, so none of the steps below
  // apply to them.
  if (version <= ZaDb::kDHL_1009) return breakForR12(object, version);
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  // An MText without an object id is not in a database and has no place for pieces or records.
  if (objectId().isNull()) return;
  if (version >= ZaDb::kDHL_3200a) return contextDataOnSave(object, saveType);
  // The sections below add to this one chain, and it is attached in a single call near the end.
  ZaSmartPtr<ZaResBuf> chain;
  // Borders come before the columns are split, as they are measured on the whole text; splitting
  // moves the location and leaves just the first column's contents.
  if (background.flags & 0x10) saveBorders(object, chain);
  // A piece received its field from splitColumnField as a code with copied children, and evaluates
  // it here before its contents are saved.
  if (isColumnPiece)
    if (ZaSmartPtr<ZaDbField> field = textField(object)) field->evaluate(255);
  // Pieces are not split again.
  if (columns.type != 0 && !isColumnPiece) saveColumns(object, chain);
  if (version <= ZaDb::kDHL_1014 && (renderData.lineSpacingFactor != 1.0 || renderData.lineSpacingStyle != 1))
    saveLineSpacingRoundTripXData(this, chain);
  // Follows the column split, so an MText with several columns saves the text of its first column
  // here.
  saveContents(object, version, chain);
  if (std::fabs(renderData.definedHeight) > kTol) saveHeightRoundTripXData(this, chain);
  if (chain) object->setXData(chain.get());
  setFlag(kModifiedGraphics, false);
}

void ZaDbMTextImpl::saveColumns(ZaDbObject* object, ZaSmartPtr<ZaResBuf>& chain) {
  using namespace ZaDbMTextRoundTripDetail;
  // Fills in the column count and the text of each column, on which the rest of the method
  // depends.
  decomposeMText(database(), renderData, columns, ZaDb::kDHL_1032);
  // Written ahead of the early return, so a text that fills a single column keeps its column
  // settings too.
  saveColumnsInfoRoundTripXData(this, chain);
  if (columns.pieceContents.isEmpty() || columns.count <= 1) return;
  splitIntoColumnPieces(object);
  if (ZaSmartPtr<ZaDbField> field = textField(object)) splitColumnFields(object, field.get());
  if (columns.columnEntityIds.isEmpty()) return;
  saveColumnsRoundTripXData(this, chain);
  // The ids now stand in the section; the list is emptied, and the MText is put on the recompose
  // list because its location and contents were changed.
  columns.columnEntityIds.setLogicalLength(0);
  if (ZaDbDatabase* db = database()) ZaDbDatabaseImpl::getImpl(db)->addToRecompose(objectId());
}

/// The first column stays in this MText, moved to where its column starts;
/// every further column becomes an MText of its own beside it, without
/// columns, appended to the same block.
void ZaDbMTextImpl::splitIntoColumnPieces(ZaDbObject* object) {
  using namespace ZaDbMTextRoundTripDetail;
  ZaDbMText* mtext = ZaDbMText::cast(object);
  if (!mtext) return;
  const double w = columns.width, g = columns.gutter, c = columns.count, total = c * w + (c - 1) * g;
  const ZaGeVector3d d = renderData.direction.normal();
  const int mode = horizontalMode(renderData.attachment);
  // Goes from the anchor of the whole to that of the first column. Three columns of width 4 and
  // gutter 1 make 14: centred text moves by 2 - 7 = -5, right-aligned by 4 - 14 = -10,
  // left-aligned by 0.
  ZaGePoint3d p = renderData.location + d * (mode == 1 ? w / 2 - total / 2 : mode == 2 ? w - total : 0.0);
  mtext->setLocation(p);
  const ZaArray<ZaString> pieces = columns.pieceContents;
  // Not through setContents, which would drop the "TEXT" field: the field
  // is split over the columns below.
  renderData.contents = pieces[0];
  correctUnicodeWithCIF();
  // Needed because the contents were written directly, past the setter.
  clearCache();
  ZaSmartPtr<ZaDbBlockTableRecord> owner = ZaDbBlockTableRecord::cast(ownerId().safeOpenObject(ZaDb::kForWrite).get());
  for (unsigned l = 1; l < pieces.length(); ++l) {
    p += d * (w + g);
    ZaSmartPtr<ZaDbMText> piece(new ZaDbMText, kZaRxObjAttach);
    piece->copyFrom(mtext);
    ZaDbMTextImpl* impl = static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(piece.get()));
    // The copy brought the column settings along; with them the piece would count as a text with
    // columns of its own.
    impl->columns.type = 0;
    piece->setLocation(p);
    // saveBorders has already drawn the frame of the whole text as polylines.
    piece->setShowBorders(false);
    impl->isColumnPiece = true;
    // The ids are appended in reading order, which is the order in which mergeColumns joins the
    // texts again.
    columns.columnEntityIds.append(owner->appendZaDbEntity(piece.get()));
    piece->setContents(pieces[l]);
  }
}

/// The children of the "TEXT" field go with the column whose text shows
/// them: each further column gets a field of its own holding copies of
/// the children it names by placeholder; the first column keeps those it
/// names, or loses its field when it names none.
void ZaDbMTextImpl::splitColumnFields(ZaDbObject* object, ZaDbField* field) {
  using namespace ZaDbMTextRoundTripDetail;
  const int k = field->childCount();
  // Piece 0 stays in this MText, so the text at m belongs to the id at m - 1. These columns go
  // first, while the field still has all the children they copy.
  for (unsigned m = 1; m < columns.pieceContents.length() && m <= columns.columnEntityIds.length(); ++m)
    splitColumnField(columns.columnEntityIds[m - 1], columns.pieceContents[m], field, k);
  ZaString r = columns.pieceContents[0];
  int a = 0;
  for (int j = 0; j < k; ++j) {
    ZaSmartPtr<ZaDbField> child = childAt(field, j);
    const ZaString code = child ? child->getFieldCode(2) : ZaString();
    // Stops at the first child the column does not show, so the kept children are the leading ones
    // and each placeholder number equals the child's index.
    if (code.isEmpty() || r.find(code.c_str()) < 0) break;
    r = replaced(r, code, placeholder(j));
    ++a;
  }
  if (a > 0) {
    // Removed from the back, so the indices of the children still to be visited do not shift.
    for (int j = k - 1; j >= a; --j)
      if (ZaSmartPtr<ZaDbField> child = childAt(field, j)) field->removeField(child->objectId());
    field->setFieldCode(r, 384);
    return;
  }
  // The first column shows no child and keeps plain text, so the field goes and the extension
  // dictionary is released after it.
  object->removeField(ZaString(L::kTextFieldName));
  object->releaseExtensionDictionary();
}

void ZaDbMTextImpl::breakForR12(ZaDbObject* object, ZaDb::DwgVersion version) {
  using namespace ZaDbMTextRoundTripDetail;
  // queryX hands over a counted reference; attaching takes it without counting again.
  ZaSmartPtr<ZaRxObject> x(object->queryX(ZaDbAnnotativeObjectPE::desc()), kZaRxObjAttach);
  auto* pe = dynamic_cast<ZaDbAnnotativeObjectPE*>(x.get());
  if (pe && pe->annotative(object)) pe->setAnnotative(object, false);
  // An application name with no data behind it removes that application's extended data from the
  // object.
  ZaSmartPtr<ZaResBuf> app = ZaResBuf::newRb(1001);
  app->setString(ZaString(L::kAnnotativeApp));
  object->setXData(app.get());
  // Comes last, since the annotative state has to be off before the MText is broken up.
  ZaDbEntityImpl::BreakToBlock(ZaSmartPtr<ZaDbEntity>(ZaDbEntity::cast(object)), version, true);
}

void ZaDbMTextImpl::saveBorders(ZaDbObject* object, ZaSmartPtr<ZaResBuf>& chain) {
  using namespace ZaDbMTextRoundTripDetail;
  ZaDbMText* mtext = ZaDbMText::cast(object);
  // The returned height is not used; the call is made for its measuring, ahead of the computation
  // of the border points.
  if (mtext) mtext->actualHeight();
  std::vector<ZaGePoint3d> rects, merged;
  backgroundPoints(background, renderData, columns, rects, merged);
  ZaSmartPtr<ZaDbBlockTableRecord> owner = ZaDbBlockTableRecord::cast(ownerId().safeOpenObject(ZaDb::kForWrite).get());
  ZaArray<ZaDbObjectId> ids;
  auto addPolyline = [&](const ZaGePoint3d* points, std::size_t n) {
    ZaSmartPtr<ZaDbPolyline> p(new ZaDbPolyline, kZaRxObjAttach);
    p->setPropertiesFrom(ZaDbEntity::cast(object), true);
    p->setClosed(true);
    for (std::size_t i = 0; i < n; ++i) p->addVertexAt(unsigned(i), ZaGePoint2d(points[i].x, points[i].y), 0.0, -1.0, -1.0, 0);
    ids.append(owner->appendZaDbEntity(p.get()));
  };
  if (merged.empty()) {
    // Each rectangle takes five points, of which the first four become vertices, as the polyline
    // is closed. Ten points give rounds at 0 and 5; an incomplete group at the end is left out.
    for (std::size_t k = 0; k + 5 <= rects.size(); k += 5) addPolyline(&rects[k], 4);
  } else {
    addPolyline(merged.data(), merged.size());
  }
  // The ids of the polylines go into the section, so they must be in the block by now.
  saveTextBorderRoundTripXData(this, chain, ids);
}

void ZaDbMTextImpl::saveContents(ZaDbObject* object, ZaDb::DwgVersion version, ZaSmartPtr<ZaResBuf>& chain) {
  using namespace ZaDbMTextRoundTripDetail;
  // The full text is kept aside because the records must hold it, while the contents are replaced
  // by what the version can show.
  const ZaString kept = renderData.contents;
  bool strikeRemoved = false, r2004 = false, r2000 = false;
  if (version <= ZaDb::kDHL_1024 && contains(kept, L"\\K")) {
    const ZaString s = withoutStrikeCodes(kept);
    // The search above also hits an escaped backslash followed by K, so the comparison decides
    // whether a strike code was really taken out.
    if (s != kept) {
      // The full text is stored with the checksum of the stripped text, which is the one that goes
      // into the file.
      addRoundTripXRecord(object, ZaString(L::kMText2013RoundTripKey), kept, ZaCharMapper::getCheckSumUnicode(s));
      renderData.contents = s;
      strikeRemoved = true;
    }
  }
  if (version > ZaDb::kDHL_1800) return;
  ZaDbDatabase* db = database();
  if (strikeRemoved || contains(renderData.contents, L"\\px")) {
    // The conversion gets a copy, so the result lands in lowVersionContents and the render data
    // stays as it is.
    ZaMTextRendererData copy = renderData;
    lowVersionContents = getR18String(db, copy);
    r2004 = lowVersionContents != renderData.contents;
  }
  if (version > ZaDb::kDHL_1015) return;
  if (background.flags & 0x01) saveBackgroundRoundTripXData(this, chain);
  // The form for kDHL_1015 and older is derived from the full text, so the strike removal above is
  // undone first.
  renderData.contents = kept;
  ZaAnsiString narrow;
  if (r2004 || contains(kept, L"\\p") || contains(kept, L"\t")) {
    ZaMTextRendererData copy = renderData;
    const ZaString r15 = getR15String(db, copy);
    // A record is needed just when the conversion changed something; otherwise the method ends
    // with the full text in place.
    if (r15 != kept) narrow = convertMTextToDwgCodePage(r15, db, m_textStyle), r2000 = true;
  }
  if (!r2000) return;
  // The checksum covers the narrow bytes, in line with the one composeOlder takes after loading.
  addRoundTripXRecord(object, ZaString(L::kMTextRoundTripKey), kept, ZaCharMapper::getCheckSumAnsi(narrow));
  renderData.contents = ZaString(narrow);
  if (db) ZaDbDatabaseImpl::getImpl(db)->addToRecompose(object->objectId());
}

void ZaDbMTextImpl::contextDataOnSave(ZaDbObject* object, ZaDb::SaveType saveType) {
  using namespace ZaDbMTextRoundTripDetail;
  if (ZaSmartPtr<ZaDbMTextObjectContextData> data = defaultData(object)) {
    // An annotative text hands its columns to the default context data, where composeCurrent finds
    // them again. Any other text may have its height divided first, before the scale is multiplied
    // in below.
    if (isAnnotative()) giveColumnsTo(*data);
    else scaleHeightByCurrentScale(object, saveType, *data);
  }
  if (const double s = scaleOf(scaleId); s != 0.0) renderData.textHeight *= s;
}

void ZaDbMTextImpl::giveColumnsTo(ZaDbMTextObjectContextData& data) const {
  using namespace ZaDbMTextRoundTripDetail;
  data.setColumnType(ZaDbMText::ColumnType(columns.type));
  if (columns.type == 0) return;
  const bool manual = !columns.autoHeight && columns.type == 2;
  data.setColumnAutoHeight(columns.autoHeight);
  // With manual heights the length of the height list is the count, so the loop at the end stays
  // within the list. The count is also set before the heights are given by index.
  const int count = manual ? int(columns.heights.length()) : columns.count;
  data.setColumnCount(count);
  data.setColumnFlowReversed(columns.flowReversed);
  data.setColumnGutter(columns.gutter);
  data.setColumnWidth(columns.width);
  if (manual)
    for (int i = 0; i < count; ++i) data.setColumnHeight(i, columns.heights[unsigned(i)]);
}

void ZaDbMTextImpl::scaleHeightByCurrentScale(ZaDbObject* object, ZaDb::SaveType saveType,
                                              const ZaDbMTextObjectContextData& data) {
  using namespace ZaDbMTextRoundTripDetail;
  ZaDbObjectContextPE* pe = zadbObjectContextPE(object);
  ZaDbDatabase* db = database();
  ZaSmartPtr<ZaDbAnnotationScale> current = db ? db->getCANNOSCALE() : ZaSmartPtr<ZaDbAnnotationScale>();
  const bool found = pe && current && pe->getContextData(object, *current);
  double scale = 0.0;
  // The height is divided only for a DWG save, when there is no data for the current scale and the
  // default data gives a scale away from zero. With 0.5 a height of 2 becomes 4.
  if (saveType == ZaDb::kDwg && !found && data.getScale(scale) == eOk && std::fabs(scale) > kTol)
    renderData.textHeight /= scale;
}
