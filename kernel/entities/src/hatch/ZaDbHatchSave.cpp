// Saving a hatch for older file versions: colours for R2000 and older, the
// gradient round-trip record up to the R2004 pre-release, and for R13 and
// older a block reference with the exploded hatch and the hatch data.
#include <cstring>
#include <functional>

#include "database/database/ZaDbDatabaseConvert.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/hatch/ZaDbHatchEdges.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/hatch/ZaDbHatchXDataFiler.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/objects/ZaDbXrecord.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "database/object/ZaResBuf.h"

namespace ZaDbHatchSaveDetail {
// The indexed colour, the gradient record and the block's hatch data all hang on this one answer,
// taken from the database the object lives in.
bool saveRoundTrip(const ZaDbObject* o) { return zadbSaveRoundTrip(o->database()); }

/// Little-endian bytes of the gradient record.
struct Out {
  ZaBinaryData bytes;
  // Goes through an unsigned value so that negative numbers shift by defined rules, and emits the
  // low byte first whatever the host's byte order: 88 becomes 58 00 00 00 in hex.
  void i32(std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.append(std::uint8_t(std::uint32_t(v) >> (8 * i)));
  }
  void f64(double d) {
    std::uint64_t v;
    // Copying the bits avoids reading a double through an integer pointer; the shifts below then
    // fix the byte order.
    std::memcpy(&v, &d, 8);
    for (int i = 0; i < 8; ++i) bytes.append(std::uint8_t(v >> (8 * i)));
  }
  // Overwrites four bytes that are already there, so pos + 3 must lie below the current length. It
  // fills in length fields whose value is known only once the rest has been appended.
  void at(unsigned pos, std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[pos + unsigned(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
  }
  // The length written before the text counts the closing zero, so an empty name files the number
  // 1 and a single zero byte.
  void name(const ZaString& s) {
    const ZaAnsiString narrow(s, ZaCharMapper::systemCodePage());
    // Measured after the conversion, because one character can take several bytes in a multi-byte
    // code page.
    const int n = narrow.getLength();
    i32(n + 1);
    for (int i = 0; i < n; ++i) bytes.append(std::uint8_t(narrow.c_str()[i]));
    bytes.append(0);
  }
};

/// The gradient block: kinds, angle, shift, mode, tint and two colours.
Out gradientBlock(const ZaDbHatchImpl& h) {
  // Needs at least one gradient colour, since length() - 1 below would wrap around on an empty
  // list; the caller tests for that. The first number, 0, holds the place of the length that
  // gradientChain() fills in.
  Out o;
  for (std::int32_t v : {0, 2, 1, 0}) o.i32(v);
  o.f64(h.m_patternAngle);
  o.f64(h.m_gradientShift);
  o.i32(h.m_gradientOneColor ? 1 : 0);
  o.f64(h.m_shadeTint);
  // The true count, 1 for a single colour, although two colour entries follow in either case.
  o.i32(std::int32_t(h.m_gradientColors.length()));
  for (unsigned k = 0; k < 2; ++k) {
    const unsigned c = std::min(k, h.m_gradientColors.length() - 1);  // one colour stands twice
    // A missing value falls back to the index itself: 0 for the first colour and 1 for the second.
    o.f64(k < h.m_gradientValues.length() ? h.m_gradientValues[k] : double(k));
    for (std::int32_t v : {0x18, 1, std::int32_t(h.m_gradientColors[c].color()), 0, 0, 0}) o.i32(v);
  }
  return o;
}

// Either pointer may be null, which leaves that value unset; the same helper thus makes the 102
// name items and the 1004 binary chunks.
ZaSmartPtr<ZaResBuf> item(int code, const ZaString* text, const ZaBinaryData* bytes) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  if (text) rb->setString(*text);
  if (bytes) rb->setBinaryChunk(*bytes);
  return rb;
}

/// The round-trip chain: one chunk, or the block and a name chunk when the
/// name would take the record past 127 bytes.
ZaSmartPtr<ZaResBuf> gradientChain(const ZaDbHatchImpl& h) {
  const ZaString g1(ZaDbFileLiterals::kHatchGradientRoundTrip), g4(ZaDbFileLiterals::kHatchGradientNameRoundTrip);
  Out block = gradientBlock(h);
  ZaSmartPtr<ZaResBuf> head = item(102, &g1, nullptr);
  // The block is 112 bytes long: 48 up to the colour count and 32 for each of two colours. The 5
  // stands for the name's length field and closing zero, so a name of 10 characters gives 127 and
  // stays in one chunk, while 11 gives 128 and is split off.
  if (block.bytes.length() + unsigned(h.m_gradientName.getLength()) + 5 <= 127) {
    block.name(h.m_gradientName);
    // Set only after the name is in, so that the length covers the whole chunk, this field
    // included; a name of 6 single-byte characters gives 123.
    block.at(0, std::int32_t(block.bytes.length()));
    head->setNext(item(1004, nullptr, &block.bytes));
    return head;
  }
  // The split form differs from the single chunk in its first two fields: 88 instead of the
  // chunk's full length, and 3 instead of 2.
  block.at(0, 88);
  block.at(4, 3);
  Out tail;
  // Holds the place of the tail's own length, written below; a name of 11 single-byte characters
  // gives 4 + 4 + 4 + 11 + 1 = 24.
  tail.i32(0);
  tail.i32(4);
  tail.name(h.m_gradientName);
  tail.at(0, std::int32_t(tail.bytes.length()));
  ZaSmartPtr<ZaResBuf> b = item(1004, nullptr, &block.bytes), mark = item(102, &g4, nullptr),
                       c = item(1004, nullptr, &tail.bytes);
  head->setNext(b);
  b->setNext(mark);
  mark->setNext(c);
  return head;
}

/// Appends items to a chain.
struct Writer {
  // Both are null for an empty chain. A writer can also start on an existing chain, with tail at
  // the item to append after, as listInSource() does.
  ZaSmartPtr<ZaResBuf> head, tail;
  ZaResBuf& add(int code) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    // This replaces whatever followed tail, so a caller that appends in the middle of a chain must
    // keep the rest and link it again.
    if (tail) tail->setNext(rb);
    else head = rb;
    tail = rb;
    return *rb;
  }
  void s(int code, const ZaString& v) { add(code).setString(v); }
  void i16(int v) { add(1070).setInt16(std::int16_t(v)); }
  void i32(std::int32_t v) { add(1071).setInt32(v); }
  void d(double v) { add(1040).setDouble(v); }
  void p(int code, double x, double y, double z) { add(code).setPoint3d(ZaGePoint3d(x, y, z)); }
  /// What `write` files through the extended-data filer, appended.
  void through(const std::function<void(HatchXDataFiler&)>& write) {
    // Serves only as a starting point for the filer to append to; the chain takes over what comes
    // after it, so the 5000 item is never filed.
    ZaSmartPtr<ZaResBuf> scratch = ZaResBuf::newRb(5000);
    ZaStaticRxObject<HatchXDataFiler> filer(scratch);
    write(filer);
    // When nothing was written the chain stays as it is. Otherwise tail must already exist, which
    // holds here because writeLoop() adds the loop's flags first.
    if (!scratch->next()) return;
    tail->setNext(scratch->next());
    // Moves on to the filer's current item, so that the next add() continues behind everything it
    // wrote.
    tail = filer.getResBuf();
  }
};

// Besides filing the loop, this detaches the hatch from the loop's source objects, so the database
// is changed while the data is being built.
void writeLoop(Writer& w, const ZaDbHatchImpl::Loop& loop, const ZaDbObjectId& hatchId) {
  w.i32(loop.m_flags);
  if (loop.isPolyline()) {
    if (loop.chain()) w.through([&](HatchXDataFiler& f) { ZaDbHatchEdges::dwgOut(&f, *loop.chain()); });
  } else {
    const ZaArray<ZaGeCurve2d*>* edges = loop.edges();
    w.i32(edges ? std::int32_t(edges->length()) : 0);
    if (edges)
      for (const ZaGeCurve2d* c : *edges) {
        // The code is filed for every edge to keep the count above true; geometry follows only for
        // codes above zero.
        w.i16(ZaDbHatchEdges::codeOf(c));
        if (ZaDbHatchEdges::codeOf(c) > 0) w.through([&](HatchXDataFiler& f) { ZaDbHatchEdges::dwgOutEdge(&f, *c); });
      }
  }
  w.i32(std::int32_t(loop.m_sourceIds.length()));
  for (const ZaDbObjectId& id : loop.m_sourceIds) {
    // Filed before the id is tested, so a null or unopenable source still takes its place in the
    // count.
    w.add(1005).setHandle(id.getHandle());
    ZaSmartPtr<ZaDbObject> source;
    if (!id.isNull() && id.openObject(source, ZaDb::kForWrite) == eOk) source->removePersistentReactor(hatchId);
  }
}

/// Adds the hatch to the "ASC_BOUNDS" section of a source's extended data,
/// before the section's closing brace, or in a new section.
void listInSource(const ZaDbObjectId& sourceId, const ZaDbObjectId& hatchId) {
  ZaSmartPtr<ZaDbObject> source;
  if (sourceId.isNull() || sourceId.openObject(source, ZaDb::kForWrite) != eOk || !ZaDbEntity::cast(source.get()))
    return;
  // `at` is the item to append after and `tail` the closing brace of an existing section. With no
  // data for the application a new chain is begun, and `at` left null means that no complete
  // section was found.
  ZaSmartPtr<ZaResBuf> head = source->xData(ZaDbFileLiterals::kHatchOriginApp), at, tail, found, previous;
  if (!head) {
    head = at = ZaResBuf::newRb(1001);
    head->setString(ZaDbFileLiterals::kHatchOriginApp);
  } else if (ZaDbUtils::FindStartOfSection(head, found, previous, L"ASC_BOUNDS", 1000)) {
    for (ZaSmartPtr<ZaResBuf> rb = found; rb && !tail; rb = rb->next()) {
      // Stops at the first closing brace after the section's start and remembers the item before
      // it, where the new handle goes.
      if (rb->next() && rb->next()->restype() == 1002 && rb->next()->getString() == L"}") tail = rb->next(), at = rb;
    }
  }
  if (!at) {
    at = head;
    while (at->next()) at = at->next();
  }
  Writer w{head, at};
  // Without a brace to insert before, the section is opened here and closed again after the
  // handle.
  if (!tail) {
    w.s(1000, L"ASC_BOUNDS");
    w.s(1002, L"{");
    w.i16(19);
  }
  w.add(1005).setHandle(hatchId.getHandle());
  // Adding the handle cut the brace and all behind it off the chain; linking it back turns "at,
  // brace, rest" into "at, handle, brace, rest".
  if (tail) w.tail->setNext(tail);
  else w.s(1002, L"}");
  source->setXData(head.get());
  if (ZaSmartPtr<ZaDbEntity> ent = ZaDbEntity::cast(source.get())) ent->recordGraphicsModified(false);
}

/// Items of an associative pattern hatch: its loops' sources, the first
/// seed point.
void ascBounds(Writer& w, const ZaDbHatchImpl& h, const ZaDbObjectId& hatchId) {
  // Walks the sources for two purposes at once: their handles go into the hatch's data, and the
  // hatch's handle goes into the extended data of each source that can be opened.
  w.s(1000, L"ASC_BOUNDS");
  w.i16(int(h.m_loops.length()));
  for (const ZaDbHatchImpl::Loop& loop : h.m_loops) {
    w.i16(2);
    w.i16(int(loop.m_sourceIds.length()));
    for (const ZaDbObjectId& id : loop.m_sourceIds) {
      w.add(1005).setHandle(id.getHandle());
      listInSource(id, hatchId);
    }
  }
  w.s(1000, L"ASC_SEEDPOINT");
  const ZaGePoint2d seed = h.m_seedPoints.isEmpty() ? ZaGePoint2d() : h.m_seedPoints[0];
  w.p(1011, seed.x, seed.y, 0.0);
}

/// The hatch data of the block reference that replaces the hatch.
ZaSmartPtr<ZaResBuf> hatchData(const ZaDbHatchImpl& h, const ZaDbObjectId& hatchId) {
  // Builds one flat chain in a fixed order, with the counts ahead of the items they count. Pattern
  // name, scale and angle of a pattern hatch appear twice, in the leading section and again in the
  // hatch data.
  Writer w;
  w.s(1001, ZaDbFileLiterals::kHatchOriginApp);
  // Either branch opens one brace, and the single closing brace at the end of the function serves
  // both.
  if (h.m_solidFill) {
    w.s(1002, L"{");
  } else {
    w.s(1000, L"HATCH");
    w.s(1002, L"{");
    w.i16(19);
    w.s(1000, h.m_patternName);
    w.d(h.m_patternScale);
    w.d(h.m_patternAngle);
    if (h.m_associative) ascBounds(w, h, hatchId);
  }
  w.s(1000, L"R14_HATCH_DATA");
  w.s(1000, hatchId.getHandle().ascii());
  w.p(1011, 1, 0, 0);
  w.p(1011, 0, 1, 0);
  w.p(1011, 0, 0, 1);
  w.d(h.m_elevation);
  w.p(1010, h.m_normal.x, h.m_normal.y, h.m_normal.z);
  w.s(1000, h.m_patternName);
  w.i16(h.m_solidFill ? 1 : 0);
  // Only type 2 is kept here and any other value is filed as 1; the unchanged type follows after
  // the loops.
  w.i16(h.m_patternType == 2 ? 2 : 1);
  w.i32(std::int32_t(h.m_loops.length()));
  // Gathered over all loops, because the pixel size comes after them and is filed only if at least
  // one is derived.
  bool derived = false;
  for (const ZaDbHatchImpl::Loop& loop : h.m_loops) {
    derived = derived || loop.isDerived();
    writeLoop(w, loop, hatchId);
  }
  w.i16(h.m_hatchStyle);
  w.i16(h.m_patternType);
  if (!h.m_solidFill) {
    w.d(h.m_patternAngle);
    w.d(h.m_patternScale);
    w.i16(h.m_patternDouble ? 1 : 0);
    w.i16(int(h.m_patternLines.length()));
    for (const ZaHatchPatternLine& l : h.m_patternLines) {
      for (double v : {l.m_dLineAngle, l.m_basePoint.x, l.m_basePoint.y, l.m_patternOffset.x, l.m_patternOffset.y})
        w.d(v);
      w.i16(int(l.m_dashes.length()));
      for (double dash : l.m_dashes) w.d(dash);
    }
  }
  if (derived) w.d(h.m_pixelSize);
  w.i32(std::int32_t(h.m_seedPoints.length()));
  for (const ZaGePoint2d& p : h.m_seedPoints) {
    w.d(p.x);
    w.d(p.y);
    // Seed points are flat, so a zero third coordinate completes each of them.
    w.d(0.0);
  }
  w.s(1002, L"}");
  return w.head;
}
}  // namespace ZaDbHatchSaveDetail

using namespace ZaDbHatchSaveDetail;

void ZaDbHatchImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  auto* ent = static_cast<ZaDbEntity*>(object);
  if (version <= ZaDb::kDHL_1015 && m_gradient && !m_gradientColors.isEmpty()) {
    object->assertWriteEnabled();
    ent->setColor(m_gradientColors[0]);
  }
  // Read after the gradient step, so a true colour just taken from the gradient can still be
  // turned into an index below.
  const ZaCmColor own = ent->color();
  // Applies only to DWG files above kDHL_1009 and up to kDHL_1015, and only to a colour given by
  // red, green and blue; layer, block and indexed colours stay as they are.
  if (version <= ZaDb::kDHL_1015 && saveType == ZaDb::kDwg && version > ZaDb::kDHL_1009 && saveRoundTrip(object) &&
      own.colorMethod() == ZaCmEntityColor::kByColor) {
    object->assertWriteEnabled();
    ZaCmColor indexed;
    indexed.setColorIndex(ZaCmEntityColor::lookUpACI(own.red(), own.green(), own.blue()));
    ent->setColor(indexed);
  }
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
}

// Does two separate jobs: it stores the gradient record on the hatch itself, then, for kDHL_1013
// and older, builds the block reference to file instead. For later versions the result is null and
// the record is all that remains.
ZaSmartPtr<ZaDbObject> ZaDbHatchImpl::decomposeForSaveHatchDataOnly(ZaDbHatch* hatch, ZaDb::DwgVersion version) {
  // The test for colours also keeps gradientBlock() from being called with an empty list.
  if (version <= ZaDb::kDHL_1800a && m_gradient && !m_gradientColors.isEmpty() && saveRoundTrip(hatch))
    hatch->createXrecord(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kDrcIgnore)
        ->setFromRbChain(gradientChain(*this).get(), hatch->database());
  if (version > ZaDb::kDHL_1013 || !hatch->database()) return {};
  // With the round trip off this stays null, so the block reference carries no hatch data and the
  // source objects are left untouched.
  ZaSmartPtr<ZaResBuf> data = saveRoundTrip(hatch) ? blockHatchData(hatch->objectId()) : ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaDbObject> tableObj = hatch->database()->getBlockTableId().safeOpenObject(ZaDb::kForWrite);
  auto* table = dynamic_cast<ZaDbSymbolTable*>(tableObj.get());
  if (!table) return {};
  ZaSmartPtr<ZaDbBlockTableRecord> block(new ZaDbBlockTableRecord, kZaRxObjAttach);
  // The leading asterisk marks an anonymous block; solid and pattern hatches use different
  // letters.
  block->setName(m_solidFill ? L"*U" : L"*X");
  // The block joins the table before it receives the exploded pieces, and the id gained here is
  // what the reference points to.
  const ZaDbObjectId blockId = table->add(block.get());
  ZaArray<ZaRxObjectPtr> pieces;
  hatch->explode(pieces);
  for (const ZaRxObjectPtr& p : pieces)
    if (ZaSmartPtr<ZaDbEntity> e = ZaDbEntity::cast(p.get())) block->appendZaDbEntity(e.get());
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  ref->setPropertiesFrom(hatch);
  ref->setBlockTableRecord(blockId);
  if (data) ref->setXData(data.get());
  return ref;
}

// Const for the hatch only: building the data opens the source objects for writing and changes
// their reactors and, for associative pattern hatches, their extended data.
ZaSmartPtr<ZaResBuf> ZaDbHatchImpl::blockHatchData(const ZaDbObjectId& hatchId) const {
  return hatchData(*this, hatchId);
}

ZaSmartPtr<ZaDbObject> ZaDbHatch::decomposeForSave(ZaDb::DwgVersion version, ZaDbObjectId& replaceId,
                                                   bool& exchangeXData) {
  // Both outputs are reset up front, so every path returns with a null replacement id and no
  // exchange of extended data.
  exchangeXData = false;
  replaceId.setNull();
  if (version <= ZaDb::kDHL_1013) {
    assertWriteEnabled();
    return hatchImpl()->decomposeForSaveHatchDataOnly(this, version);
  }
  if (version <= ZaDb::kDHL_1800a && hatchImpl()->m_gradient) {
    assertWriteEnabled();
    // The result can be dropped: above kDHL_1013 the call returns null after writing the gradient
    // record.
    hatchImpl()->decomposeForSaveHatchDataOnly(this, version);
  }
  return {};
}
