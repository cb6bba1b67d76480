// The OLE2 frame's extended-data record of display settings (between
// "OLEBEGIN" and "OLEEND" under the frame's application data) and the
// frame's size, scale, rotation and aspect operations built on it.
#include <cmath>

#include "database/root/ZaDbFileLiterals.h"
#include "entities/oleframe/ZaDbOle2Frame.h"
#include "runtime/rx/ZaError.h"

namespace zadb_olexdata {
using namespace ZaDbFileLiterals::OleFrame;

// Accepts null, so callers can test an item without first checking for the end of the chain.
bool isText(const ZaResBuf* r, const wchar_t* value) {
  return r && r->restype() == 1000 && r->getString() == ZaString(value);
}

// Steps to an item that must exist. The loops that look for the end marker rely on the throw to
// stop on a record that breaks off.
ZaSmartPtr<ZaResBuf> nextOf(const ZaResBuf* r) {
  ZaSmartPtr<ZaResBuf> n = r->next();
  if (n.isNull()) throw ZaError(eInvalidResBuf);
  return n;
}

// Returns the first begin marker, or null when the chain is empty or has none. The application's
// own data may stand ahead of it.
ZaSmartPtr<ZaResBuf> findBegin(const ZaSmartPtr<ZaResBuf>& head) {
  for (ZaSmartPtr<ZaResBuf> r = head; !r.isNull(); r = r->next())
    if (isText(r.get(), kXDataBegin)) return r;
  return {};
}

ZaSmartPtr<ZaResBuf> item(int code) { return ZaResBuf::newRb(code); }

void store(ZaDbOle2Frame* frame, const ZaResBuf* head) {
  frame->disableUndoRecording(true);
  frame->setXData(head);
  frame->disableUndoRecording(false);
}

/// The twelve pairs in record order: key, value code and the member.
struct Field {
  // Stored in the record as a 1070 item ahead of the value. It is a tag inside the record, not the
  // item's own type code: key 40 is followed by an item of code 1040.
  std::int16_t key;
  int code;
};
constexpr Field kFields[] = {{70, 1070}, {71, 1070}, {40, 1040}, {41, 1040}, {42, 1040}, {72, 1070},
                             {3, 1000},  {90, 1071}, {43, 1040}, {4, 1000},  {91, 1071}, {44, 1040}};

// The default case serves key 44, the last of kFields. A key added to that table needs its own
// case here, or it would be written with real2.
void putValue(ZaResBuf* r, std::int16_t key, const ZaDbOle2FrameOLEXData& d) {
  switch (key) {
    case 70: r->setInt16(d.autoOutputQuality); break;
    case 71: r->setInt16(d.lockAspect); break;
    case 40: r->setDouble(d.rotation); break;
    case 41: r->setDouble(d.baseWidth); break;
    case 42: r->setDouble(d.baseHeight); break;
    case 72: r->setInt16(d.int16Value); break;
    case 3: r->setString(d.text1); break;
    case 90: r->setInt32(d.int32Value1); break;
    case 43: r->setDouble(d.real1); break;
    case 4: r->setString(d.text2); break;
    case 91: r->setInt32(d.int32Value2); break;
    default: r->setDouble(d.real2); break;
  }
}

// Unknown keys are ignored. They are therefore lost when zadbOLEXDataGet4Set rebuilds the record
// from the twelve known fields.
void takeValue(const ZaResBuf* r, std::int16_t key, ZaDbOle2FrameOLEXData& d) {
  switch (key) {
    case 70: d.autoOutputQuality = r->getInt16(); break;
    case 71: d.lockAspect = r->getInt16(); break;
    case 40: d.rotation = r->getDouble(); break;
    case 41: d.baseWidth = r->getDouble(); break;
    case 42: d.baseHeight = r->getDouble(); break;
    case 72: d.int16Value = r->getInt16(); break;
    case 3: d.text1 = r->getString(); break;
    case 90: d.int32Value1 = r->getInt32(); break;
    case 43: d.real1 = r->getDouble(); break;
    case 4: d.text2 = r->getString(); break;
    case 91: d.int32Value2 = r->getInt32(); break;
    case 44: d.real2 = r->getDouble(); break;
    default: break;
  }
}

/// The value item of `key` of the expected code; null when the key is missing.
ZaSmartPtr<ZaResBuf> valueOf(const ZaDbOle2Frame* frame, std::int16_t key, int code) {
  ZaSmartPtr<ZaResBuf> head, value;
  if (!zadbOLEXDataGet(frame, head, value, key, nullptr)) return {};
  // An item of another type is an error and not a missing key, so callers do not fall back to
  // their defaults for it.
  if (value->restype() != code) throw ZaError(eInvalidResBuf);
  return value;
}

// The value item is part of the chain that starts at head, so changing it in place and storing
// head writes the new value along with everything else in the chain.
void setValue(ZaDbOle2Frame* frame, std::int16_t key, double real, std::int16_t flag, bool isReal) {
  ZaSmartPtr<ZaResBuf> head, value;
  zadbOLEXDataGet4Set(frame, head, value, key);
  if (isReal) value->setDouble(real);
  else value->setInt16(flag);
  zadbOLEXDataSet(frame, head.get());
}
}  // namespace zadb_olexdata

using namespace zadb_olexdata;

// Finds the value item of a key and reports through `flags` how far the search got: 1 for data of
// the application, 2 for the begin marker, 4 for the end marker reached without the key, 8 for the
// value. A found key gives 1 + 2 + 8 = 11, a complete record without it 1 + 2 + 4 = 7.
bool zadbOLEXDataGet(const ZaDbOle2Frame* frame, ZaSmartPtr<ZaResBuf>& head, ZaSmartPtr<ZaResBuf>& item,
                     std::int16_t key, std::uint32_t* flags) {
  std::uint32_t met = 0;
  struct Report {
    std::uint32_t& met;
    std::uint32_t* flags;
    // The destructor hands over the flags on each way out, including an exception from nextOf.
    ~Report() {
      if (flags) *flags = met;
    }
  } report{met, flags};
  head = frame->xData(kAppName);
  if (head.isNull()) return false;
  met |= 1;
  ZaSmartPtr<ZaResBuf> r = findBegin(head);
  if (r.isNull()) return false;
  met |= 2;
  for (;;) {
    r = nextOf(r.get());
    if (r->restype() == 1070) {
      const bool found = r->getInt16() == key;
      // The value is stepped over whether or not the key matched. Otherwise a 1070 value that
      // happens to equal 40 would be taken for the key 40.
      r = nextOf(r.get());
      if (found) {
        item = r;
        met |= 8;
        return true;
      }
    }
    if (isText(r.get(), kXDataEnd)) {
      met |= 4;
      return false;
    }
  }
}

// Without a frame both base sizes are 0, for which percentOf reports a scale of 0.
void zadbOLEXDataInitDefault(const ZaDbOle2Frame* frame, ZaDbOle2FrameOLEXData& data) {
  data = ZaDbOle2FrameOLEXData();
  data.baseWidth = frame ? frame->wcsWidth() : 0.0;
  data.baseHeight = frame ? frame->wcsHeight() : 0.0;
}

// Overwrites just the fields that the record holds and leaves `data` alone when there is no
// record, so the caller sets the defaults first.
void zadbOLEXDataFill(const ZaDbOle2Frame* frame, ZaDbOle2FrameOLEXData& data) {
  ZaSmartPtr<ZaResBuf> r = findBegin(frame->xData(kAppName));
  if (r.isNull()) return;
  for (r = nextOf(r.get()); !isText(r.get(), kXDataEnd); r = nextOf(r.get())) {
    if (r->restype() != 1070) continue;
    const std::int16_t key = r->getInt16();
    r = nextOf(r.get());
    takeValue(r.get(), key, data);
  }
}

// Cuts the record out and keeps the application's other items: 1001, X, begin…end, Y becomes 1001,
// X, Y.
void zadbOLEXDataRemove(ZaDbOle2Frame* frame) {
  ZaSmartPtr<ZaResBuf> head = frame->xData(kAppName);
  ZaSmartPtr<ZaResBuf> before;
  for (ZaSmartPtr<ZaResBuf> r = head; !r.isNull() && !isText(r.get(), kXDataBegin); r = r->next()) before = r;
  // If no begin marker was found, `before` is the last item and has no successor, so nothing is
  // stored.
  if (before.isNull() || before->next().isNull()) return;
  ZaSmartPtr<ZaResBuf> after = before->next();
  while (!after.isNull() && !isText(after.get(), kXDataEnd)) after = after->next();
  // When the end marker is missing, everything from the begin marker on is dropped.
  before->setNext(after.isNull() ? nullptr : after->next().get());
  store(frame, head.get());
}

// Inserts a complete record directly behind the 1001 item, creating that item if needed. It does
// not look for an existing record, so callers remove one first.
void zadbOLEXDataAdd(ZaDbOle2Frame* frame, const ZaDbOle2FrameOLEXData& data) {
  ZaSmartPtr<ZaResBuf> head = frame->xData(kAppName);
  if (head.isNull()) {
    head = item(1001);
    head->setString(kAppName);
  }
  // Held here before setNext relinks the head, so that the remaining items can be attached again
  // behind the end marker.
  ZaSmartPtr<ZaResBuf> rest = head->next();
  ZaSmartPtr<ZaResBuf> tail = head->setNext(item(1000).get());
  tail->setString(kXDataBegin);
  for (const Field& f : kFields) {
    tail = tail->setNext(item(1070).get());
    tail->setInt16(f.key);
    tail = tail->setNext(item(f.code).get());
    putValue(tail.get(), f.key, data);
  }
  tail = tail->setNext(item(1000).get());
  tail->setString(kXDataEnd);
  tail->setNext(rest.get());
  store(frame, head.get());
}

// Like zadbOLEXDataGet, but makes sure that the key exists, which can mean writing the record to
// the frame before the caller has set anything.
void zadbOLEXDataGet4Set(ZaDbOle2Frame* frame, ZaSmartPtr<ZaResBuf>& head, ZaSmartPtr<ZaResBuf>& item,
                         std::int16_t key) {
  std::uint32_t flags = 0;
  if (zadbOLEXDataGet(frame, head, item, key, &flags)) return;
  ZaDbOle2FrameOLEXData data;
  zadbOLEXDataInitDefault(frame, data);
  // The record exists but lacks the key. Its known values are read over the defaults before it is
  // removed, so the new complete record keeps them.
  if (flags & 2) {
    zadbOLEXDataFill(frame, data);
    zadbOLEXDataRemove(frame);
  }
  zadbOLEXDataAdd(frame, data);
  // The search is repeated because head and item must point into the chain that now includes the
  // new record.
  if (!zadbOLEXDataGet(frame, head, item, key, nullptr)) throw ZaError(eInvalidResBuf);
}

void zadbOLEXDataSet(ZaDbOle2Frame* frame, const ZaResBuf* head) { store(frame, head); }

// Measured as a distance between corners, so it holds for a turned frame as well.
double ZaDbOle2Frame::wcsWidth() const {
  assertReadEnabled();
  return (frameImpl()->m_corners[2] - frameImpl()->m_corners[3]).length();
}
double ZaDbOle2Frame::wcsHeight() const {
  assertReadEnabled();
  return (frameImpl()->m_corners[0] - frameImpl()->m_corners[3]).length();
}

namespace zadb_olexdata {
/// Scales the edges from the upper-left corner: u always when `byWidth`,
/// v always otherwise, the other one too when the aspect is locked.
void resize(ZaDbOle2Frame* frame, double size, bool byWidth) {
  ZaRectangle3d r;
  frame->position(r);
  ZaGeVector3d u = r.upRight - r.upLeft, v = r.lowLeft - r.upLeft;
  const double edge = (byWidth ? u : v).length();
  // An edge of length 0 has no direction to scale, and dividing by it would fail; the frame stays
  // unchanged.
  if (edge == 0.0) return;
  const double k = size / edge;
  const bool both = frame->lockAspect();
  // For a frame of 4 by 2, a new width of 8 gives k = 2: the result is 8 by 4 with the aspect
  // locked and 8 by 2 without. Scaling the edge vectors keeps their directions.
  if (byWidth || both) u *= k;
  if (!byWidth || both) v *= k;
  frame->setPosition({r.upLeft, r.upLeft + u, r.upLeft + v, r.upLeft + u + v});
}

// A size of 10 on a base of 5 gives 200. A missing or practically zero base gives 0 instead of a
// division.
double percentOf(const ZaDbOle2Frame* frame, std::int16_t key, double size) {
  ZaSmartPtr<ZaResBuf> base = valueOf(frame, key, 1040);
  if (base.isNull() || std::fabs(base->getDouble()) <= 1e-10) return 0.0;
  return size / base->getDouble() * 100.0;
}

// Here a missing base is an error, unlike in percentOf, because no size can be computed from it.
double baseOf(const ZaDbOle2Frame* frame, std::int16_t key) {
  ZaSmartPtr<ZaResBuf> head, value;
  if (!zadbOLEXDataGet(frame, head, value, key, nullptr)) throw ZaError(eInvalidInput);
  return value->getDouble();
}
}  // namespace zadb_olexdata

void ZaDbOle2Frame::setWcsWidth(double width) { assertWriteEnabled(), resize(this, width, true); }
void ZaDbOle2Frame::setWcsHeight(double height) { assertWriteEnabled(), resize(this, height, false); }
double ZaDbOle2Frame::scaleWidth() const { return assertReadEnabled(), percentOf(this, 41, wcsWidth()); }
double ZaDbOle2Frame::scaleHeight() const { return assertReadEnabled(), percentOf(this, 42, wcsHeight()); }
void ZaDbOle2Frame::setScaleWidth(double percent) {
  assertWriteEnabled();
  // For 50 percent of a base width of 8 the new width is 4. With the aspect locked, the height
  // changes too; the stored base does not.
  setWcsWidth(percent / 100.0 * baseOf(this, 41));
}
void ZaDbOle2Frame::setScaleHeight(double percent) {
  assertWriteEnabled();
  setWcsHeight(percent / 100.0 * baseOf(this, 42));
}
double ZaDbOle2Frame::rotation() const {
  assertReadEnabled();
  ZaSmartPtr<ZaResBuf> value = valueOf(this, 40, 1040);
  return value.isNull() ? 0.0 : value->getDouble();
}
// Stores the angle in the record; the corners are not turned.
void ZaDbOle2Frame::setRotation(double angle) { assertWriteEnabled(), setValue(this, 40, angle, 0, true); }
bool ZaDbOle2Frame::lockAspect() const {
  assertReadEnabled();
  ZaSmartPtr<ZaResBuf> value = valueOf(this, 71, 1070);
  // Without a record the aspect counts as locked, so resize scales both edges.
  return value.isNull() || value->getInt16() != 0;
}
void ZaDbOle2Frame::setLockAspect(bool lock) { assertWriteEnabled(), setValue(this, 71, 0.0, lock ? 1 : 0, false); }
bool ZaDbOle2Frame::autoOutputQuality() const {
  assertReadEnabled();
  ZaSmartPtr<ZaResBuf> value = valueOf(this, 70, 1070);
  return value.isNull() || value->getInt16() != 0;
}
void ZaDbOle2Frame::setAutoOutputQuality(bool automatic) {
  assertWriteEnabled(), setValue(this, 70, 0.0, automatic ? 1 : 0, false);
}
void ZaDbOle2Frame::reset(bool useFrameSize) {
  assertWriteEnabled();
  // The old record goes first, since zadbOLEXDataAdd would otherwise insert a second one.
  zadbOLEXDataRemove(this);
  ZaDbOle2FrameOLEXData data;
  zadbOLEXDataInitDefault(useFrameSize ? this : nullptr, data);
  zadbOLEXDataAdd(this, data);
}
