// A multileader in files of older versions: R13 and older get the pieces
// it explodes into, R14 keeps it as it is (DWG) or as a proxy entity
// (DXF), and R2000 to R2010 files keep what their record cannot hold in
// the round-trip xrecord of its extension dictionary, which a load reads
// back and erases. Files up to R2007 know no vertical attachment: the
// save approximates it and the load undoes the approximation.
#include <cmath>
#include <cwchar>

#include "database/database/ZaDbDatabaseConvert.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/filing/ZaDbIOModule.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaDbStub.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "ZaDbMLeaderGeometry.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbMLeaderRoundTripDetail {
namespace L = ZaDbFileLiterals;
using Rb = ZaSmartPtr<ZaResBuf>;
constexpr std::int16_t kNoAttachment = ZaDbMLeaderStyle::kAttachmentCenter;  // 9: nothing to keep
// The value both vertical-attachment conversions test: without it on the top or bottom, they leave
// the content base point alone.
constexpr std::int16_t kLinedCenter = ZaDbMLeaderStyle::kAttachmentLinedCenter;

bool saveRoundTrip(const ZaDbObject* object) { return zadbSaveRoundTrip(object->database()); }

/// Builds a result-buffer chain item by item.
struct Chain {
  // The head keeps the chain alive and the tail makes appending direct. Pointers returned by add
  // belong to the chain and serve only to set the value.
  Rb head, tail;
  ZaResBuf* add(int code) {
    Rb rb = ZaResBuf::newRb(code);
    if (tail) tail->setNext(rb.get());
    else head = rb;
    tail = rb;
    return rb.get();
  }
  void name(const ZaString& text) { add(102)->setString(text); }
  void i16(int code, std::int16_t v) { add(code)->setInt16(v); }
  void i32(int code, std::int32_t v) { add(code)->setInt32(v); }
  void real(int code, double v) { add(code)->setDouble(v); }
  void id(int code, const ZaDbObjectId& v) { add(code)->setObjectId(v); }
  /// Drops the last item when it is a block name with nothing after it.
  void dropBareName() {
    // Leaves no block name without data at the end. A chain holding just that name becomes empty,
    // which keepRoundTrip takes as nothing to store. Links run forwards only, so finding the item
    // before the tail means walking from the head.
    if (!tail || tail->restype() != 102) return;
    if (head == tail) {
      head = tail = Rb();
      return;
    }
    Rb rb = head;
    while (rb->next() != tail) rb = rb->next();
    rb->setNext(nullptr);
    tail = rb;
  }
};

/// What the vertical-attachment conversions measure of the text.
struct Box {
  // The corner order differs from the one in the text recompute: p[2] lies directly below p[0]
  // here, not diagonal to it, and both v and bottom() depend on that.
  ZaGePoint3d p[4];
  ZaGeVector3d w, v;  // along the top edge and down the left edge, unit
  double width = 0.0, height = 0.0, gap = 0.0;
  ZaGePoint3d top() const { return p[0] + w * (0.5 * width); }
  ZaGePoint3d bottom() const { return p[2] + w * (0.5 * width); }
};

// The height is the context's text height, not that of the box, and the gap is a tenth of it, so a
// height of 2 gives 0.2. The width is taken before w is normalized. Text without width keeps a
// zero w, which makes top() fall on p[0]. False means there is no text to measure, and the callers
// then stop.
bool measure(const ZaDbMLeaderImpl* m, ZaDbMLeaderAnnotContextImpl* ctx, Box& b) {
  ZaSmartPtr<ZaDbMText> text = m->mtext(nullptr, ctx, true, false);
  if (!text) return false;
  ZaDbMLeaderGeometry::laidOutBox(*text, b.p);
  b.height = ctx->m_textHeight;
  b.gap = 0.1 * b.height;
  b.w = b.p[1] - b.p[0];
  b.v = b.p[2] - b.p[0];
  if (!b.w.isZeroLength()) {
    b.width = b.w.length();
    b.w.normalize();
  }
  if (!b.v.isZeroLength()) b.v.normalize();
  return true;
}

/// No leader connects nearer the bottom middle than the top middle.
bool allNearerTop(const ZaDbMLeaderAnnotContextImpl* ctx, const Box& b) {
  // A leader equally far from both middles counts as nearer the top, and a context without leaders
  // answers true.
  for (const ML_LeaderRoot& r : ctx->m_leaderRoots)
    if (r.m_lastLeaderPoint.distanceTo(b.bottom()) < r.m_lastLeaderPoint.distanceTo(b.top())) return false;
  return true;
}

// Written only when the flag is set; the reader touches the flag only when it meets item 295.
void add2012Block(Chain& c, const ZaDbMLeaderImpl* m) {
  if (!m->m_extendLeaderToText) return;
  c.name(L::kMLeaderRoundTrip2012);
  c.add(295)->setBool(true);
}

// The first leader's direction stands for the whole context; on load, the stored value is given to
// every leader.
bool needsContextBlock(const ZaDbMLeaderAnnotContextImpl& d) {
  return !d.m_leaderRoots.isEmpty() && d.m_leaderRoots[0].m_attachmentDirection != 0;
}

// Needs at least one leader, which needsContextBlock has checked. Each landing distance follows
// its leader's number, 91 then 40, and has to be stored before decomposeToR21 sets it to zero.
void addContextBlock(Chain& c, const ZaDbMLeaderAnnotContextImpl& d) {
  c.name(L::kMLeaderRoundTripContext);
  c.i16(272, d.m_leaderRoots[0].m_attachmentDirection);
  c.i16(174, d.m_textLeftAttachmentType);
  c.i16(175, d.m_textRightAttachmentType);
  if (d.m_textTopAttachmentType != kNoAttachment) c.i16(273, d.m_textTopAttachmentType);
  if (d.m_textBottomAttachmentType != kNoAttachment) c.i16(274, d.m_textBottomAttachmentType);
  for (unsigned i = 0; i < d.m_leaderRoots.length(); ++i) {
    c.i32(91, std::int32_t(i));
    c.real(40, d.m_leaderRoots[i].m_landingDistance);
  }
}

void addLineBlocks(Chain& c, const ZaDbMLeaderAnnotContextImpl& d) {
  int k = 0;
  std::int32_t n = 0;
  for (const ML_LeaderRoot& r : d.m_leaderRoots)
    for (const ML_Leader& l : r.m_leaderLines) {
      // Positions count the lines of all leaders in sequence, including those without overrides,
      // while the number in the block name counts just the blocks written. With leaders of 2 and 3
      // lines, an override on the second line of the second leader is stored under position 3. If
      // no earlier line has one, its block name ends in 0.
      const std::int32_t position = n++;
      if (l.m_overrideFlags == 0) continue;
      c.name(ZaString().format(L"%ls%d", L::kMLeaderRoundTripLine, k++));
      // The position has to come straight after the name, because the reader gives up on a line
      // block that starts with anything else.
      c.i32(91, position);
      if (l.isOverride(ML_Leader::kOverrideLeaderType)) c.i16(170, l.m_leaderType);
      if (l.isOverride(ML_Leader::kOverrideLineColor)) c.i32(92, std::int32_t(l.m_lineColor.color()));
      if (l.isOverride(ML_Leader::kOverrideLineTypeId)) c.id(340, l.m_lineTypeId);
      if (l.isOverride(ML_Leader::kOverrideLineWeight)) c.i16(171, std::int16_t(l.m_lineWeight));
      if (l.isOverride(ML_Leader::kOverrideArrowSize)) c.real(40, l.m_arrowSize);
      if (l.isOverride(ML_Leader::kOverrideArrowSymbolId)) c.id(341, l.m_arrowSymbolId);
      c.i32(93, std::int32_t(l.m_overrideFlags));
    }
}

/// The entity's attachment values as they were before the save's
/// conversion changed them.
struct Attachment2010 {
  std::int16_t direction, left, right, top, bottom;
  double doglegLength;
};

// Codes 273 and 274 mean bottom and top here but top and bottom in the context block, and left and
// right use 173 and 174 instead of 174 and 175. Each reader has to follow its own writer.
void add2010Block(Chain& c, const Attachment2010& a) {
  c.name(L::kMLeaderRoundTrip2010);
  if (a.direction != 0) {
    c.i16(272, a.direction);
    c.i16(173, a.left);
    c.i16(174, a.right);
    c.real(41, a.doglegLength);
  }
  if (a.bottom != kNoAttachment) c.i16(273, a.bottom);
  if (a.top != kNoAttachment) c.i16(274, a.top);
  // With a horizontal direction and both vertical attachments at 9, nothing follows the name, so
  // the name is taken off again.
  c.dropBareName();
}

/// The proxy entity of the I/O module standing for the multileader in
/// files of `version`.
ZaSmartPtr<ZaDbEntity> proxyOf(const ZaDbEntity* entity, ZaDb::DwgVersion version) {
  ZaRxModulePtr module = zarxSafeLoadApp(L"KV_DbIO");
  auto* io = dynamic_cast<ZaDbIOModule*>(module.get());
  // A module that failed to load and one of another class both end up null here and raise the same
  // error.
  if (!io) throw ZaError(eNotThatKindOfClass);
  return io->EntityToProxy(entity, version, ZaDb::MaintReleaseVer(0));
}
}  // namespace ZaDbMLeaderRoundTripDetail

ZaSmartPtr<ZaDbObject> ZaDbMLeader::decomposeForSave(ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                                     ZaDbObjectId& replaceId, bool& exchangeXData) {
  // The base class goes first, and whatever replacement or replacement id it supplies is kept. A
  // proxy is made only for the two R14 version values, outside DWG, with round-trip saving on.
  ZaSmartPtr<ZaDbObject> kept = ZaDbEntity::decomposeForSave(saveType, version, replaceId, exchangeXData);
  if (kept || !replaceId.isNull()) return kept;
  const bool r14 = version == ZaDb::kDHL_1013 || version == ZaDb::kDHL_1014;
  if (!r14 || saveType == ZaDb::kDwg || !ZaDbMLeaderRoundTripDetail::saveRoundTrip(this)) return kept;
  return ZaDbMLeaderRoundTripDetail::proxyOf(this, version);
}

void ZaDbMLeaderImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace ZaDbMLeaderRoundTripDetail;
  auto* entity = static_cast<ZaDbEntity*>(object);
  // The oldest formats leave at once with the exploded pieces, so none of the round-trip steps
  // below apply to them.
  if (version <= ZaDb::kDHL_1012) {
    BreakToBlock(ZaSmartPtr<ZaDbEntity>(entity), version, true);
    return;
  }
  // Recorded whole before its marker changes, so that the save's undo
  // takes the marker back also where a proxy takes the multileader's place.
  if (object->database() && isWriteEnabled()) {
    const bool wasModified = hasFlag(kModifiedItself);
    object->assertWriteEnabled(true, true);
    // Opening the object for writing would mark it as modified, so the mark is cleared again
    // unless it was already there.
    if (!wasModified) setFlag(kModifiedItself, false);
  }
  if (version <= ZaDb::kDHL_1021) ZaDbMLeaderStyleImpl::fixVersionXData(object);
  const bool roundTrip = saveRoundTrip(object);
  if (version == ZaDb::kDHL_1013 || version == ZaDb::kDHL_1014) {
    // Without round-trip saving, an R14 file gets nothing for this entity and the object is
    // erased. With it, DWG keeps the multileader and falls through to the end of the function,
    // while other save types get the proxy.
    if (!roundTrip) {
      object->erase(true);
      return;
    }
    if (saveType != ZaDb::kDwg) return saveAsProxy(entity, saveType, version);
  } else if (version <= ZaDb::kDHL_1024 && roundTrip) {
    // The base conversion runs before the round-trip data is collected. An object without an id
    // stops here, before an xrecord is created for it.
    ZaDbEntityImpl::decomposeForSave(object, saveType, version);
    if (object->objectId().isNull()) return;
    keepRoundTrip(object, version);
  }
  setFlag(kModifiedGraphics, false);
}

// The proxy takes the multileader's identity with its extended data and
// extension dictionary, then converts itself.
void ZaDbMLeaderImpl::saveAsProxy(ZaDbEntity* entity, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbEntity> proxy = ZaDbMLeaderRoundTripDetail::proxyOf(entity, version);
  if (!proxy) return;
  entity->handOverTo(proxy.get(), true, true);
  if (ZaDbStub* stub = proxy->objectId()) stub->setFlag(ZaDbStub::kStubSaveReached, false);
  ZaDbSystemInternals::getImpl(proxy.get())->decomposeForSave(proxy.get(), saveType, version);
  ZaDbSystemInternals::getImpl(proxy.get())->setFlag(kModifiedGraphics, false);
}

void ZaDbMLeaderImpl::keepRoundTrip(ZaDbObject* object, ZaDb::DwgVersion version) {
  using namespace ZaDbMLeaderRoundTripDetail;
  ZaDbMLeaderAnnotContextImpl& d = m_defaultContext;
  // Taken before decomposeToR21 overwrites the left and right attachments and sets the landing
  // length to zero; add2010Block later stores these original values.
  const Attachment2010 before{m_textAttachmentDirection, d.m_textLeftAttachmentType, d.m_textRightAttachmentType,
                              d.m_textTopAttachmentType, d.m_textBottomAttachmentType, m_doglegLength};
  Chain c;
  // This block has to lead the chain, because has2012Block stops searching at the first item that
  // is not a block name.
  add2012Block(c, this);
  if (version <= ZaDb::kDHL_1021) {
    if (needsContextBlock(d)) {
      addContextBlock(c, d);
      // The conversion changes the entity's own context, so write access comes first. The context
      // block has already been added by then and holds the values from before.
      object->assertWriteEnabled();
      decomposeToR21(object, &d);
    }
    addLineBlocks(c, d);
    add2010Block(c, before);
  }
  if (!c.head) return;
  ZaSmartPtr<ZaDbXrecord> xrec = object->createXrecord(L::kRoundTripXrecord, ZaDb::kDrcIgnore);
  if (xrec) xrec->setFromRbChain(c.head.get(), object->database());
}

void ZaDbMLeaderImpl::decomposeToR21(const ZaDbObject*, ZaDbMLeaderAnnotContextImpl* ctx) {
  using namespace ZaDbMLeaderRoundTripDetail;
  for (ML_LeaderRoot& r : ctx->m_leaderRoots) {
    // Folds the landing into the connection point: a point at x = 5 with a landing of 2 along
    // (1,0,0) moves to x = 7 and the distance becomes 0.
    r.m_lastLeaderPoint += r.m_doglegDirection * r.m_landingDistance;
    r.m_landingDistance = 0.0;
  }
  Box b;
  if (!measure(this, ctx, b)) return;
  // The two vertical attachments are carried by the horizontal ones: left takes over the bottom
  // and right the top. A lined center attachment maps to a value different from the plain one, so
  // the line under or over the text is still expressed.
  ctx->m_textLeftAttachmentType = ctx->m_textBottomAttachmentType == kLinedCenter
                                      ? ZaDbMLeaderStyle::kAttachmentBottomLine
                                      : ZaDbMLeaderStyle::kAttachmentBottomOfBottom;
  ctx->m_textRightAttachmentType = ZaDbMLeaderStyle::kAttachmentTopOfTop;
  // The nearness test runs on the points after the landing was folded in. Those are the points the
  // file holds, so composeFromR21 reaches the same answer on load.
  if (ctx->m_textTopAttachmentType == kLinedCenter && allNearerTop(ctx, b))
    ctx->m_textRightAttachmentType = ZaDbMLeaderStyle::kAttachmentBottomOfTopLine;
  m_overrideFlags |= 0x2001000u;
  m_doglegLength = 0.0;
  if (ctx->m_textBottomAttachmentType != kLinedCenter && ctx->m_textTopAttachmentType != kLinedCenter) return;
  // Moves the base point from the middle of the text to a landing gap before its left edge: with a
  // gap of 0.5 and a width of 10, it goes back 5.5 along the top edge. If the leaders attach at
  // the top, it also rises by two gaps and the text height, so a height of 2 with a gap of 0.2
  // gives 2.4.
  ctx->m_contentBasePoint -= b.w * (ctx->m_landingGap + 0.5 * b.width);
  if (ctx->m_textRightAttachmentType == ZaDbMLeaderStyle::kAttachmentBottomOfTopLine)
    ctx->m_contentBasePoint -= b.v * (2.0 * b.gap + b.height);
}

// Adds back exactly what decomposeToR21 subtracted from the base point, under the same conditions.
// It relies on the top and bottom attachments, so the context block must have been read first.
void ZaDbMLeaderImpl::composeFromR21(const ZaDbObject*, ZaDbMLeaderAnnotContextImpl* ctx) {
  using namespace ZaDbMLeaderRoundTripDetail;
  if (ctx->m_textBottomAttachmentType != kLinedCenter && ctx->m_textTopAttachmentType != kLinedCenter) return;
  Box b;
  if (!measure(this, ctx, b)) return;
  ctx->m_contentBasePoint += b.w * (ctx->m_landingGap + 0.5 * b.width);
  if (ctx->m_textTopAttachmentType == kLinedCenter && allNearerTop(ctx, b))
    ctx->m_contentBasePoint += b.v * (2.0 * b.gap + b.height);
}

// Reverses the numbering of addLineBlocks. With leaders of 2 and 3 lines, position 3 passes the
// first leader, becomes 1 and picks the second line of the second. The subtraction cannot wrap,
// since n is at least the length by then. A negative number from the file turns into a huge one
// and ends in null.
ML_Leader* ZaDbMLeaderImpl::getLeaderLineForComposeForLoad(ZaDbMLeaderAnnotContextImpl* ctx, std::uint32_t n) {
  for (ML_LeaderRoot& r : ctx->m_leaderRoots) {
    if (n < r.m_leaderLines.length()) return &r.m_leaderLines[n];
    n -= r.m_leaderLines.length();
  }
  return nullptr;
}

namespace ZaDbMLeaderRoundTripDetail {
/// The items of one block: from the one after its name up to the next
/// block name or the end.
template <typename F>
Rb eachItem(Rb rb, F&& take) {
  // Stops on the next name without consuming it, so the caller's loop can go on from the returned
  // item.
  for (; rb && rb->restype() != 102; rb = rb->next()) take(*rb);
  return rb;
}

Rb readContextBlock(ZaDbMLeaderAnnotContextImpl* ctx, Rb rb) {
  // Item 91 selects the leader for the distances after it; until one appears, leader 0 is meant.
  // Numbers outside the leader array are ignored.
  std::int32_t root = 0;
  return eachItem(rb, [&](const ZaResBuf& item) {
    switch (item.restype()) {
      case 40:
        if (root >= 0 && unsigned(root) < ctx->m_leaderRoots.length())
          ctx->m_leaderRoots[unsigned(root)].m_landingDistance = item.getDouble();
        break;
      case 91: root = item.getInt32(); break;
      case 174: ctx->m_textLeftAttachmentType = item.getInt16(); break;
      case 175: ctx->m_textRightAttachmentType = item.getInt16(); break;
      case 272:
        for (ML_LeaderRoot& r : ctx->m_leaderRoots) r.m_attachmentDirection = item.getInt16();
        break;
      case 273: ctx->m_textTopAttachmentType = item.getInt16(); break;
      case 274: ctx->m_textBottomAttachmentType = item.getInt16(); break;
      default: break;
    }
  });
}

void readLineItem(ML_Leader& line, const ZaResBuf& item, ZaDbDatabase* db) {
  switch (item.restype()) {
    case 40: line.m_arrowSize = item.getDouble(); break;
    case 92: line.m_lineColor.setColor(std::uint32_t(item.getInt32())); break;
    // Replaces the whole flags word, so the line ends up with exactly the overrides it was saved
    // with.
    case 93: line.m_overrideFlags = std::uint32_t(item.getInt32()); break;
    case 170: line.m_leaderType = item.getInt16(); break;
    case 171: line.m_lineWeight = item.getInt16(); break;
    case 340: line.m_lineTypeId = item.getObjectId(db); break;
    case 341: line.m_arrowSymbolId = item.getObjectId(db); break;
    default: break;
  }
}

void read2010Item(ZaDbMLeaderImpl* m, ZaDbMLeaderAnnotContextImpl* ctx, const ZaResBuf& item) {
  switch (item.restype()) {
    case 41: m->m_doglegLength = item.getDouble(); break;
    case 173: ctx->m_textLeftAttachmentType = item.getInt16(); break;
    case 174: ctx->m_textRightAttachmentType = item.getInt16(); break;
    // The direction goes to the entity here, whereas the context block's 272 goes to the leaders.
    case 272: m->m_textAttachmentDirection = item.getInt16(); break;
    case 273: ctx->m_textBottomAttachmentType = item.getInt16(); break;
    case 274: ctx->m_textTopAttachmentType = item.getInt16(); break;
    default: break;
  }
}

/// The records of the multileader's per-scale data.
template <typename F>
void eachScaleContext(ZaDbMLeaderImpl* m, F&& visit) {
  ZaDbObjectContextDataManager* manager = m->contextDataManager();
  ZaDbContextDataSubManager* store =
      manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  if (!store) return;
  for (ZaDbObjectContextDataIterator it(store); !it.done(); it.next()) {
    ZaSmartPtr<ZaDbMLeaderObjectContextData> data = ZaDbMLeaderObjectContextData::cast(it.contextData().get());
    if (data) visit(ZaDbMLeaderObjectContextData::getImpl(data.get()));
  }
}

/// Whether the xrecord's leading block names hold the 2012 one.
bool has2012Block(const ZaDbObject* object) {
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbXrecord> xrec =
      dict ? ZaDbXrecord::cast(dict->getAt(L::kRoundTripXrecord, ZaDb::kForRead).get()) : ZaSmartPtr<ZaDbXrecord>();
  if (!xrec) return false;
  // Looks at names only as long as they follow one another, so the block is found when it leads
  // the chain. A chain that starts with the context block's name stops at that block's first value
  // and answers false.
  for (Rb rb = xrec->rbChain(object->database()); rb && rb->restype() == 102; rb = rb->next()) {
    const ZaString name = rb->getString();
    if (!name.isEmpty() && name[0] == L'A' && name == L::kMLeaderRoundTrip2012) return true;
  }
  return false;
}

bool same(double a, double b) { return std::fabs(a - b) <= 1e-10; }

/// A per-scale record whose text sits where the default one's did: it
/// takes the default context's leader and content, scaled about the
/// connection point.
void alignScaledText(ZaDbMLeaderAnnotContextImpl* c, const ZaDbMLeaderAnnotContextImpl& d) {
  // Both contexts must have a leader at index 0, which composeForLoad checks before calling.
  ML_LeaderRoot& r = c->m_leaderRoots[0];
  const ML_LeaderRoot& q = d.m_leaderRoots[0];
  // Nothing changes if the connection points already agree, the default scale is 0 and cannot
  // divide, the line counts differ, or either side has no content.
  if (r.m_lastLeaderPoint == q.m_lastLeaderPoint || same(d.m_scale, 0.0) ||
      r.m_leaderLines.length() != q.m_leaderLines.length() || !d.getContent() || !c->getContent())
    return;
  const ZaGePoint3d at = q.m_lastLeaderPoint;
  const double ratio = c->m_scale / d.m_scale;
  r.m_lastLeaderPoint = at;
  // Distances from the connection point grow with the scale ratio. With the point at x = 10,
  // default text at x = 14 and scales 1 and 2, the ratio is 2 and the text lands at x = 18.
  c->getContent()->m_location = at + (d.getContent()->m_location - at) * ratio;
  c->m_contentBasePoint = at + (d.m_contentBasePoint - at) * ratio;
  // Vertices are copied unscaled, and only between lines that have the same number of them.
  for (unsigned i = 0; i < q.m_leaderLines.length(); ++i)
    if (r.m_leaderLines[i].m_points.length() == q.m_leaderLines[i].m_points.length())
      r.m_leaderLines[i].m_points = q.m_leaderLines[i].m_points;
}

/// Block content of an R2000 file whose single straight line ends the
/// landing: the block moves along the landing by its offset from the
/// content base point.
void placeOldBlock(ZaDbMLeaderAnnotContextImpl* c, const ZaDbMLeaderImpl* m) {
  const ML_LeaderRoot& r = c->m_leaderRoots[0];
  if (m->m_enableDogleg || !m->m_extendLeaderToText || r.m_leaderLines.length() != 1) return;
  const ML_Leader& line = r.m_leaderLines[0];
  if (line.m_leaderType != ZaDbMLeaderStyle::kStraightLeader || !same(line.m_doglegLength, 0.0)) return;
  CMLContent* block = c->getContent(ZaDbMLeaderStyle::kBlockContent);
  // Only x is compared. With the base point at x = 10 and the block at x = 7, d is 3: a landing
  // towards +x moves the block to 10, one towards -x to 4. A landing without an x part leaves it
  // in place.
  const double d = c->m_contentBasePoint.x - block->m_location.x;
  if (same(d, 0.0)) return;
  if (r.m_doglegDirection.x > 0.0) block->m_location.x += d;
  else if (r.m_doglegDirection.x < 0.0) block->m_location.x -= d;
}
}  // namespace ZaDbMLeaderRoundTripDetail

void ZaDbMLeaderAnnotContextImpl::composeForLoad(ZaDbMLeader* mleader, ZaDb::SaveType saveType,
                                                 ZaDb::DwgVersion version) {
  using namespace ZaDbMLeaderRoundTripDetail;
  // The load adjustments apply to DWG files and to contexts with exactly one leader, which also
  // makes index 0 valid in both helpers.
  if (saveType != ZaDb::kDwg || m_leaderRoots.length() != 1 || !mleader) return;
  ZaDbMLeaderImpl* m = mleader->mleaderImpl();
  const ZaDbMLeaderAnnotContextImpl& d = m->m_defaultContext;
  const bool text = getContent(ZaDbMLeaderStyle::kMTextContent) != nullptr;
  // Scaled text records are compared with the entity's default context, so that context itself is
  // excluded here.
  if (version <= ZaDb::kDHL_1021 && text && m->m_extendLeaderToText && m->m_enableAnnotationScale && this != &d) {
    if (!d.m_leaderRoots.isEmpty() && has2012Block(mleader)) alignScaledText(this, d);
    return;
  }
  if (version <= ZaDb::kDHL_1015 && getContent(ZaDbMLeaderStyle::kBlockContent)) placeOldBlock(this, m);
}

// Reads the chain block by block and dispatches on the first letter of each name before comparing
// the full name. Each block is applied as it is met, so the order in which the save wrote them
// matters: the context block's values are in place before the base point is converted back.
void ZaDbMLeaderImpl::composeForLoadXrec(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                         ZaDbMLeaderAnnotContextImpl* ctx, ZaDbXrecord* xrec) {
  using namespace ZaDbMLeaderRoundTripDetail;
  ZaDbDatabase* db = object->database();
  Rb rb = xrec->rbChain(db);
  bool composed = false;
  while (rb && rb->restype() == 102) {
    const ZaString name = rb->getString();
    rb = rb->next();
    const wchar_t first = name.isEmpty() ? L'\0' : name[0];
    if (first == L'R' && name == L::kMLeaderRoundTripContext) {
      rb = readContextBlock(ctx, rb);
      composeFromR21(object, ctx);
    } else if (first == L'L' && std::wcsncmp(name.c_str(), L::kMLeaderRoundTripLine, 10) == 0) {
      // Leaving here with rb on something other than a name fails the loop's condition. Reading
      // then ends and the xrecord is dropped as usual.
      if (!rb || rb->restype() != 91) continue;  // abandoned
      ML_Leader* line = getLeaderLineForComposeForLoad(ctx, std::uint32_t(rb->getInt32()));
      rb = rb->next();
      if (!line) continue;  // abandoned
      rb = eachItem(rb, [&](const ZaResBuf& item) { readLineItem(*line, item, db); });
    } else if (first == L'A' && (name == L::kMLeaderRoundTrip2010 || name == L::kMLeaderRoundTrip2012)) {
      const bool is2010 = name == L::kMLeaderRoundTrip2010;
      rb = eachItem(rb, [&](const ZaResBuf& item) {
        if (is2010) read2010Item(this, ctx, item);
        else if (item.restype() == 295) m_extendLeaderToText = item.getBool();
      });
      // Once per read: the block fix-up is no repeatable step.
      if (composed) continue;
      composed = true;
      auto* mleader = ZaDbMLeader::cast(object).get();
      // With annotation scaling, the adjustment visits each per-scale record; without it, just the
      // context passed in. It follows whichever of the 2010 and 2012 blocks comes first, after
      // that block's items have been applied.
      if (m_enableAnnotationScale)
        eachScaleContext(this, [&](ZaDbMLeaderAnnotContextImpl* c) { c->composeForLoad(mleader, saveType, version); });
      else
        ctx->composeForLoad(mleader, saveType, version);
    } else if (first == L'A') {
      return;  // a block of a later release: the xrecord stays
    } else {
      // Blocks with other unknown names are skipped whole, and reading goes on with the next name.
      rb = eachItem(rb, [](const ZaResBuf&) {});
    }
  }
  dropRoundTrip(object, xrec);
}

// The xrecord goes once read, and the extension dictionary with it when
// nothing else is left in it.
void ZaDbMLeaderImpl::dropRoundTrip(ZaDbObject* object, ZaDbXrecord* xrec) {
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject(ZaDb::kForWrite).get());
  // The entry leaves the dictionary before the xrecord is erased, so the dictionary does not go on
  // listing an erased object. Without a dictionary, the xrecord is still erased.
  if (dict) dict->remove(ZaDbFileLiterals::kRoundTripXrecord);
  xrec->erase(true);
  // The dictionary was opened for writing and has to be let go before the object can release it.
  dict.release();
  object->releaseExtensionDictionary();
}
