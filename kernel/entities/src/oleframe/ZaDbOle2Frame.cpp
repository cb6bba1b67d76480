// The OLE frames: registration, the OLE2 frame's fields and accessors, its
// binary record, the drawing's item counter, drawing and transforms.
#include "entities/oleframe/ZaDbOle2Frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/ZaDbEntRx.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "entities/underlay/ZaDbUnderlayReference.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/io/ZaMemoryStream.h"

ZA_NO_CONS_DEFINE_MEMBERS_NAMED(ZaDbFrame, ZaDbEntity, ZaDbFileLiterals::OleFrame::kFrameClassName)
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbOleFrame, ZaDbFrame, 43)
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbOle2Frame, ZaDbOleFrame, 74)

namespace zadb_oleframe {
enum Corner { kUpLeft = 0, kUpRight = 1, kLowRight = 2, kLowLeft = 3 };

double fixDouble(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const std::uint64_t exponent = (bits >> 52) & 0x7FF;
  return exponent == 0 || exponent == 0x7FF ? 0.0 : v;
}

void putDouble(ZaStreamBuf* s, double v) {
  std::uint8_t b[8];
  std::memcpy(b, &v, 8);
  s->putBytes(b, 8);
}

double getDouble(ZaStreamBuf* s) {
  std::uint8_t b[8];
  s->getBytes(b, 8);
  double v;
  std::memcpy(&v, b, 8);
  return fixDouble(v);
}

std::uint16_t getUInt16(ZaStreamBuf* s) {
  std::uint8_t b[2];
  s->getBytes(b, 2);
  return std::uint16_t(b[0] | b[1] << 8);
}

ZaSmartPtr<ZaDbHostAppServices> hostOf(const ZaDbDatabase* db) {
  return db ? ZaDbHostAppServices::cast(db->appServices()) : ZaSmartPtr<ZaDbHostAppServices>();
}

ZaSmartPtr<ZaResBuf> rb(int code) { return ZaResBuf::newRb(code); }
ZaSmartPtr<ZaResBuf> text(int code, const ZaString& value) {
  ZaSmartPtr<ZaResBuf> r = rb(code);
  r->setString(value);
  return r;
}
bool isText(const ZaResBuf* r, const wchar_t* value) {
  return r && r->restype() == 1000 && r->getString() == ZaString(value);
}

/// The counter item of the drawing's extended data, made when missing.
ZaSmartPtr<ZaResBuf> findCounter(const ZaDbDatabase* db, ZaSmartPtr<ZaResBuf>& head) {
  using namespace ZaDbFileLiterals::OleFrame;
  head = db->xData(kAppName);
  if (head.isNull()) {
    head = text(1001, kAppName);
    head->setNext(text(1000, kCounterText).get())->setNext(rb(1071).get());
    return head->next()->next();
  }
  for (ZaSmartPtr<ZaResBuf> r = head; !r.isNull(); r = r->next())
    if (isText(r.get(), kCounterText)) return r->next();
  ZaSmartPtr<ZaResBuf> counter = rb(1071);
  head->last()->setNext(text(1000, kCounterText).get())->setNext(counter.get());
  return counter;
}

void storeCounter(ZaDbDatabase* db, const ZaResBuf* head) {
  db->disableUndoRecording(true);
  db->setXData(head);
  db->disableUndoRecording(false);
}
}  // namespace zadb_oleframe

using namespace zadb_oleframe;

void zabbUpdateOLECounter(ZaDbDatabase* db, std::uint32_t n) {
  ZaSmartPtr<ZaResBuf> head;
  ZaSmartPtr<ZaResBuf> counter = findCounter(db, head);
  if (counter.isNull() || std::uint32_t(counter->getInt32()) >= n) return;
  counter->setInt32(std::int32_t(n));
  storeCounter(db, head.get());
}

std::uint32_t zabbIncrementOLECounter(ZaDbDatabase* db) {
  ZaSmartPtr<ZaResBuf> head;
  ZaSmartPtr<ZaResBuf> counter = findCounter(db, head);
  if (counter.isNull()) return 0;
  const std::uint32_t n = std::uint32_t(counter->getInt32()) + 1;
  counter->setInt32(std::int32_t(n));
  storeCounter(db, head.get());
  return n;
}

std::uint32_t zabbOLECounter(const ZaDbDatabase* db) {
  if (!db) return 0;
  for (ZaSmartPtr<ZaResBuf> r = db->xData(ZaDbFileLiterals::OleFrame::kAppName); !r.isNull(); r = r->next())
    if (isText(r.get(), ZaDbFileLiterals::OleFrame::kCounterText))
      return r->next().isNull() ? 0 : std::uint32_t(r->next()->getInt32());
  return 0;
}

// The frame's undo is recorded whole, never as differences.
ZaDbOle2FrameImpl::ZaDbOle2FrameImpl() {
  m_handler = ZaOleItemHandler::createObject();
  setFlag(kDiffUndoEnabled, false);
}

ZaOleItemHandler* ZaDbOle2FrameImpl::handler() {
  if (m_handler.isNull()) m_handler = ZaOleItemHandler::createObject();
  return m_handler.get();
}

void ZaDbOle2FrameImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  if (version <= ZaDb::kDHL_1009) {
    object->erase(true);
    return;
  }
  ZaDbOleFrameImpl::decomposeForSave(object, saveType, version);
}

std::int32_t ZaDbOle2FrameImpl::modelFlag(const ZaDbObject* frame) {
  ZaDbDatabase* db = frame ? frame->database() : nullptr;
  return db && frame->ownerId() == db->getModelSpaceId() ? 1 : 0;
}

void ZaDbOle2FrameImpl::save(ZaStreamBuf* stream, const ZaDbObject* frame) const {
  const std::uint8_t head[2] = {m_unknown1, m_unknown2};
  stream->putBytes(head, 2);
  for (const ZaGePoint3d& p : m_corners)
    for (double v : {p.x, p.y, p.z}) putDouble(stream, v);
  const std::int32_t model = modelFlag(frame);
  const std::uint8_t tail[8] = {std::uint8_t(m_himetricWidth), std::uint8_t(m_himetricWidth >> 8),
                                std::uint8_t(m_himetricHeight), std::uint8_t(m_himetricHeight >> 8),
                                std::uint8_t(model), 0, 0, 0};
  stream->putBytes(tail, 8);
  m_handler->save(stream);
}

void ZaDbOle2FrameImpl::load(ZaStreamBuf* stream) {
  std::uint8_t head[2];
  stream->getBytes(head, 2);
  m_unknown1 = head[0];
  m_unknown2 = head[1];
  for (ZaGePoint3d& p : m_corners) {
    p.x = getDouble(stream);
    p.y = getDouble(stream);
    p.z = getDouble(stream);
  }
  m_himetricWidth = getUInt16(stream);
  m_himetricHeight = getUInt16(stream);
  std::uint8_t model[4];
  stream->getBytes(model, 4);
  handler()->load(stream);
}

ZaBinaryData ZaDbOle2FrameImpl::savedRecord(const ZaDbObject* frame) const {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(2048);
  save(stream.get(), frame);
  const std::uint32_t n = std::uint32_t(stream->tell());
  stream->rewind();
  ZaBinaryData bytes;
  bytes.resize(n);
  if (n) stream->getBytes(bytes.asArrayPtr(), n);
  return bytes;
}

ZaDbOle2Frame::ZaDbOle2Frame() : ZaDbOleFrame(new ZaDbOle2FrameImpl) {}

std::int32_t ZaDbOle2Frame::getType() const {
  assertReadEnabled();
  const std::int32_t type = frameImpl()->m_handler.isNull() ? 0 : frameImpl()->m_handler->type();
  return type != 0 ? type : frameImpl()->m_type;
}
ZaString ZaDbOle2Frame::getUserType() const {
  assertReadEnabled();
  ZaString type = frameImpl()->m_handler.isNull() ? ZaString() : frameImpl()->m_handler->userType();
  return type.isEmpty() ? frameImpl()->m_userType : type;
}
ZaString ZaDbOle2Frame::getLinkName() const { return assertReadEnabled(), itemHandler()->linkName(); }
ZaString ZaDbOle2Frame::getLinkPath() const { return assertReadEnabled(), itemHandler()->linkPath(); }
ZaDbOle2Frame::PlotQuality ZaDbOle2Frame::outputQuality() const {
  return assertReadEnabled(), PlotQuality(frameImpl()->m_outputQuality);
}
void ZaDbOle2Frame::setOutputQuality(PlotQuality quality) {
  assertWriteEnabled();
  frameImpl()->m_outputQuality = std::uint8_t(quality);
  frameImpl()->handler()->setOutputQuality(quality);
}
void ZaDbOle2Frame::position(ZaRectangle3d& rect) const {
  assertReadEnabled();
  const ZaGePoint3d* c = frameImpl()->m_corners;
  rect = {c[kUpLeft], c[kUpRight], c[kLowLeft], c[kLowRight]};
}
void ZaDbOle2Frame::setPosition(const ZaRectangle3d& rect) {
  assertWriteEnabled();
  ZaGePoint3d* c = frameImpl()->m_corners;
  c[kUpLeft] = rect.upLeft, c[kUpRight] = rect.upRight, c[kLowRight] = rect.lowRight, c[kLowLeft] = rect.lowLeft;
}
ZaGePoint3d ZaDbOle2Frame::getLocation() const { return assertReadEnabled(), frameImpl()->m_corners[kLowLeft]; }
std::uint32_t ZaDbOle2Frame::getCompoundDocumentDataSize() const {
  return assertReadEnabled(), itemHandler()->getCompoundDocumentDataSize();
}
void ZaDbOle2Frame::getCompoundDocument(ZaStreamBuf* stream) const {
  assertReadEnabled();
  itemHandler()->getCompoundDocument(stream);
}
void ZaDbOle2Frame::setCompoundDocument(std::uint32_t size, ZaStreamBuf* stream) {
  assertWriteEnabled();
  frameImpl()->handler()->setCompoundDocument(size, stream);
}
ZaOleItemHandler* ZaDbOle2Frame::getItemHandler() { return assertWriteEnabled(), frameImpl()->handler(); }
const ZaOleItemHandler* ZaDbOle2Frame::itemHandler() const { return assertReadEnabled(), frameImpl()->handler(); }
void* ZaDbOle2Frame::getOleClientItem() const {
  assertReadEnabled();
  return frameImpl()->m_handler.isNull() ? nullptr : frameImpl()->m_handler->getOleClientItem();
}
std::int32_t ZaDbOle2Frame::unhandled_unknown0() const { return assertReadEnabled(), frameImpl()->m_unknown0; }
std::uint8_t ZaDbOle2Frame::unhandled_unknown1() const { return assertReadEnabled(), frameImpl()->m_unknown1; }
std::uint8_t ZaDbOle2Frame::unhandled_unknown2() const { return assertReadEnabled(), frameImpl()->m_unknown2; }
void ZaDbOle2Frame::unhandled_setUnknown(std::int32_t unknown0, std::uint8_t unknown1, std::uint8_t unknown2) {
  assertWriteEnabled();
  frameImpl()->m_unknown0 = unknown0, frameImpl()->m_unknown1 = unknown1, frameImpl()->m_unknown2 = unknown2;
}
std::uint16_t ZaDbOle2Frame::unhandled_himetricWidth() const {
  return assertReadEnabled(), frameImpl()->m_himetricWidth;
}
std::uint16_t ZaDbOle2Frame::unhandled_himetricHeight() const {
  return assertReadEnabled(), frameImpl()->m_himetricHeight;
}
void ZaDbOle2Frame::unhandled_setHimetricSize(std::uint16_t width, std::uint16_t height) {
  assertWriteEnabled();
  frameImpl()->m_himetricWidth = width, frameImpl()->m_himetricHeight = height;
}

ZaResult ZaDbOle2Frame::subGetClassID(void*) const { return eNotImplementedYet; }

void ZaDbOle2Frame::subSetDatabaseDefaults(ZaDbDatabase* db, bool) {
  if (ZaSmartPtr<ZaDbHostAppServices> host = hostOf(db)) setOutputQuality(PlotQuality(host->getOLEQUALITY()));
}

void ZaDbOle2Frame::subClose() {
  ZaDbOleFrame::subClose();
  ZaDbDatabase* db = database();
  if (!isNewObject() || !db || db->isDatabaseLoading()) return;
  if (ZaOleItemHandlerBase* base = ZaOleItemHandlerBase::cast(frameImpl()->m_handler.get()).get())
    base->setItemId(zabbIncrementOLECounter(db));
}

bool ZaDbOle2Frame::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const ZaGePoint3d* c = frameImpl()->m_corners;
  ZaGePoint3d box[2] = {c[kLowLeft], c[kLowLeft]};
  for (int i : {kUpLeft, kUpRight, kLowRight}) {
    box[0] = ZaGePoint3d(std::min(box[0].x, c[i].x), std::min(box[0].y, c[i].y), std::min(box[0].z, c[i].z));
    box[1] = ZaGePoint3d(std::max(box[1].x, c[i].x), std::max(box[1].y, c[i].y), std::max(box[1].z, c[i].z));
  }
  wd->geometry().setExtents(box);
  return wd->regenType() == kZaGiForExtents;
}

namespace zadb_oleframe {
bool contentShown(const ZaDbEntity* frame, ZaGiViewportDraw* vd, const ZaDbDatabase* db) {
  if (vd->isDragging()) return false;
  ZaSmartPtr<ZaDbHostAppServices> host = hostOf(db);
  if (!host) return true;
  switch (host->getOLEHIDE()) {
    case 1: return frame->ownerId() == db->getPaperSpaceId();
    case 2: return frame->ownerId() == db->getModelSpaceId();
    case 3: return false;
    default: return true;
  }
}

bool outlineShown(ZaGiViewportDraw* vd, const ZaDbDatabase* db) {
  int value = 2;
  ZaSmartPtr<ZaDbDictionaryVar> var =
      db ? zaDbGetDictionaryVar(db, ZaDbFileLiterals::OleFrame::kFrameVariable) : ZaSmartPtr<ZaDbDictionaryVar>();
  if (var) {
    int read = 0;
    if (var->valueAs(read)) value = read;
  }
  if (value == 0 || value == 1) return value == 1;
  return !(vd->context() && vd->context()->isPlotGeneration());
}
}  // namespace zadb_oleframe

void ZaDbOle2Frame::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  const ZaGePoint3d* c = frameImpl()->m_corners;
  const ZaDbDatabase* db = vd->context() ? ZaDbDatabase::cast(vd->context()->database()).get() : nullptr;
  if (contentShown(this, vd, db))
    vd->geometry().ownerDrawDc(c[kLowLeft], c[kLowRight] - c[kLowLeft], c[kUpLeft] - c[kLowLeft],
                               frameImpl()->handler(), true, false);
  const ZaGePoint3d outline[5] = {c[kLowLeft], c[kUpLeft], c[kUpRight], c[kLowRight], c[kLowLeft]};
  zadbDrawImageFrame(this, vd->geometry(), vd->subEntityTraits(), vd->regenType(), outline, 5, outlineShown(vd, db), 1);
}

ZaResult ZaDbOle2Frame::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaRectangle3d r;
  position(r);
  const ZaGePoint3d centre = (r.lowLeft + (r.upRight - r.lowLeft) / 2.0).transformBy(m);
  ZaGeVector3d u = r.lowRight - r.lowLeft, v = r.upLeft - r.lowLeft;
  const double su = u.isZeroLength() ? 0.5 : ZaGeVector3d(u).transformBy(m).length() / u.length() / 2.0;
  const double sv = lockAspect() ? su : v.isZeroLength() ? 0.5 : ZaGeVector3d(v).transformBy(m).length() / v.length() / 2.0;
  u *= su;
  v *= sv;
  setPosition({centre - u + v, centre + u + v, centre - u - v, centre + u - v});
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbOle2Frame::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  return ZaDbOleFrame::subGetTransformedCopy(m, copy);
}
