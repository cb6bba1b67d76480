// Round-trip sections of a viewport: written for older versions, read back
// after a load. Each section is a group 102 marker and its value items.
#include "database/viewport/ZaDbViewportRoundTrip.h"

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace zadb_vp_roundtrip {

namespace L = ZaDbFileLiterals;
using Rb = ZaSmartPtr<ZaResBuf>;
using Vp = ZaDbViewportImpl;

/// A chain built item by item.
struct Builder {
  Rb head, tail;
  ZaResBuf* add(int code) {
    Rb rb = ZaResBuf::newRb(code);
    // The first item becomes both head and tail; later ones are linked behind the tail, which then
    // moves on to them. The chain keeps the item alive, so the raw pointer returned below is good
    // as long as the Builder holds the chain.
    tail = head ? tail->setNext(rb.get()) : (head = rb);
    return rb.get();
  }
  void section(const wchar_t* name) { add(102)->setString(name); }
  void i16(int code, int v) { add(code)->setInt16(std::int16_t(v)); }
  void i8(int code, int v) { add(code)->setInt8(std::int8_t(v)); }
  void real(int code, double v) { add(code)->setDouble(v); }
  void point(const ZaGePoint3d& p) { add(10)->setPoint3d(p); }
  void id(int code, const ZaDbObjectId& id) { add(code)->setObjectId(id); }
  // For an erased id neither marker nor value is written, so the reader never meets a marker
  // without its value. A null name writes the value alone, for ids inside a larger section.
  void idIfLive(const wchar_t* name, int code, const ZaDbObjectId& id) {
    if (id.isErased()) return;
    if (name) section(name);
    this->id(code, id);
  }
};

bool roundTripOn(const ZaDbDatabase* db) {
  // Round trip is on unless a host is found and its setting turns it off; a missing database or
  // host counts as on.
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return !host || host->getSAVEROUNDTRIP();
}

void appendToXrecord(ZaDbViewport* vp, const Builder& b) {
  // An empty chain must not create an xrecord. Saving calls this up to three times with the same
  // key, so the chains follow one another in one record.
  if (!b.head) return;
  ZaSmartPtr<ZaDbXrecord> xr = vp->createXrecord(L::kRoundTripXrecord, ZaDb::kDrcIgnore);
  if (xr) xr->appendRbChain(b.head.get(), vp->database());
}

// The order is fixed, because takeUcsAndView reads item by item: 74, 71, three points, 146, the
// optional 340 and 341, then 79.
void addUcs(Builder& b, const Vp& r) {
  b.section(L::kVpRtUcs);
  b.i16(74, r.m_ucsFlag74 ? 1 : 0);
  b.i16(71, r.m_ucsPerViewport ? 1 : 0);
  // The axes go as vectors, as the reader takes them.
  b.point(r.m_ucsOrigin);
  b.point(ZaGePoint3d::kOrigin + r.m_ucsXAxis);
  b.point(ZaGePoint3d::kOrigin + r.m_ucsYAxis);
  b.real(146, r.m_ucsElevation);
  b.idIfLive(nullptr, 340, r.m_namedUcsId);
  b.idIfLive(nullptr, 341, r.m_baseUcsId);
  b.i16(79, r.m_orthoView);
}

Builder firstChain(const Vp& r, ZaDb::DwgVersion version) {
  Builder b;
  if (version > ZaDb::kDHL_1012) addUcs(b, r);
  // This section has to follow the UCS one directly, as the reader takes the two as a single run.
  b.section(L::kVpRtView);
  b.i8(281, r.m_renderMode);
  if (!r.m_clipEntityId.isNull()) {
    b.section(L::kVpRtNonRectClip);
    b.id(330, r.m_clipEntityId);
  }
  b.section(L::kVpRtNewViewControl);
  // One byte holds three flags: 1 for off, 2 for zoom locking, 4 for kAlways. A viewport that is
  // on and locked, with kAlways set, writes 2 + 4 = 6.
  b.i8(280, (r.isOff() ? 1 : 0) | (r.bit(Vp::kZoomLocking) ? 2 : 0) | (r.bit(Vp::kAlways) ? 4 : 0));
  return b;
}

// Packs four flags into one value that setGridBits unpacks with the same weights. Adaptive and
// follow together give 2 + 8 = 10.
int gridBits(const Vp& r) {
  return (r.bit(Vp::kGridBeyondLimits) ? 1 : 0) | (r.bit(Vp::kGridAdaptive) ? 2 : 0) |
         (r.bit(Vp::kGridSubdivisionAllowed) ? 4 : 0) | (r.bit(Vp::kGridFollow) ? 8 : 0);
}

// These sections are looked up by name on load, so their order is free; each must have its marker
// and value code matched in kValueSections.
Builder lateChain(const Vp& r) {
  Builder b;
  b.idIfLive(L::kVpRtBackground, 330, r.m_backgroundId);
  b.idIfLive(L::kVpRtVisualStyle, 340, r.m_visualStyleId);
  b.section(L::kVpRtGridDisplay);
  b.i16(70, gridBits(r));
  b.section(L::kVpRtGridMajor);
  b.i16(70, r.m_gridMajor);
  b.section(L::kVpRtDefaultLighting);
  b.i8(280, r.m_defaultLightingOn ? 1 : 0);
  b.section(L::kVpRtDefaultLightingType);
  b.i16(70, r.m_defaultLightingType);
  b.section(L::kVpRtBrightness);
  b.real(141, r.m_brightness);
  b.section(L::kVpRtContrast);
  b.real(142, r.m_contrast);
  b.idIfLive(L::kVpRtSunId, 360, r.m_sunId);
  b.idIfLive(L::kVpRtShadePlotId, 330, r.m_shadePlotId);
  return b;
}

// The sun is kept by the xrecord while the file has no place for it.
void reownSun(ZaDbViewport* vp, const ZaDbObjectId& owner) {
  if (ZaSmartPtr<ZaDbObject> sun = Vp::getImpl(vp)->m_sunId.openObject(ZaDb::kForWrite)) sun->setOwnerId(owner);
}

}  // namespace zadb_vp_roundtrip

// The version limits nest: a DWG save at 1014 or older gets all three chains, one at 1015 only the
// shade plot and the late chain, and anything above 1800 nothing. The shade plot is left out when
// it is 0.
void zadbViewportRoundTripSave(ZaDbViewport* vp, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_vp_roundtrip;
  if (!roundTripOn(vp->database())) return;
  const Vp& r = *Vp::getImpl(vp);
  if (version <= ZaDb::kDHL_1014 && saveType == ZaDb::kDwg) appendToXrecord(vp, firstChain(r, version));
  if (version <= ZaDb::kDHL_1015 && r.m_shadePlot != 0) {
    Builder b;
    b.section(L::kVpRtShadePlot);
    b.i16(70, r.m_shadePlot);
    appendToXrecord(vp, b);
  }
  if (version > ZaDb::kDHL_1800) return;
  appendToXrecord(vp, lateChain(r));
  // Asks for the record again only to get its id, which becomes the sun's owner. giveSunBack
  // undoes this on load.
  ZaSmartPtr<ZaDbXrecord> xr = vp->createXrecord(L::kRoundTripXrecord, ZaDb::kDrcIgnore);
  if (xr) reownSun(vp, xr->objectId());
}

namespace zadb_vp_roundtrip {

/// A marker found in a chain, with the item before it (null at the head).
struct Found {
  ZaResBuf* marker = nullptr;
  ZaResBuf* before = nullptr;
};

Found findSection(const Rb& head, const wchar_t* name) {
  Found f;
  // The item before the marker trails one step behind, since the chain links forward only and
  // unlink needs it to close the gap.
  for (ZaResBuf* rb = head.get(); rb; f.before = rb, rb = rb->next().get())
    if (rb->restype() == 102 && rb->getString() == ZaString(name)) return f.marker = rb, f;
  // Returns a fresh result, because f.before points at the last item by now.
  return Found();
}

/// Removes the run from `f.marker` to `last` inclusive.
void unlink(Rb& head, const Found& f, ZaResBuf* last) {
  // Holding the rest in a smart pointer keeps it alive while the link to the run is replaced. In
  // A, marker, value, B the result is A, B; raw pointers into the removed run must not be used
  // afterwards.
  Rb after = last->next();
  if (f.before) f.before->setNext(after.get());
  else head = after;
}

struct Malformed {};

/// The item after `at`, which must carry `code`.
ZaResBuf* need(ZaResBuf* at, int code) {
  ZaResBuf* next = at->next().get();
  if (!next || next->restype() != code) throw Malformed();
  return next;
}

// Unlike need, a different code or the end of the chain is no error here; the caller then stays at
// its current item.
ZaResBuf* optional(ZaResBuf* at, int code) {
  ZaResBuf* next = at->next().get();
  return next && next->restype() == code ? next : nullptr;
}

// The "UCS" section and the "VIEW" section right after it. Values read
// before a malformed item stay; the chain is then cut before the marker.
void takeUcsAndView(Rb& head, Vp& r, ZaDbDatabase* db) {
  const Found f = findSection(head, L::kVpRtUcs);
  if (!f.marker) return;
  try {
    ZaResBuf* at = need(f.marker, 74);
    r.m_ucsFlag74 = at->getInt16() != 0;
    at = need(at, 71), r.m_ucsPerViewport = at->getInt16() != 0;
    at = need(at, 10), r.m_ucsOrigin = at->getPoint3d();
    at = need(at, 10), r.m_ucsXAxis = at->getPoint3d().asVector();
    at = need(at, 10), r.m_ucsYAxis = at->getPoint3d().asVector();
    at = need(at, 146), r.m_ucsElevation = at->getDouble();
    // The position moves on only when the id is there, so the next read starts from the right item
    // whether both, one or neither of the ids was written.
    if (ZaResBuf* named = optional(at, 340)) at = named, r.m_namedUcsId = named->getObjectId(db);
    if (ZaResBuf* base = optional(at, 341)) at = base, r.m_baseUcsId = base->getObjectId(db);
    at = need(at, 79), r.m_orthoView = at->getInt16();
    at = need(at, 102);
    if (at->getString() != ZaString(L::kVpRtView)) throw Malformed();
    at = need(at, 281), r.setRenderModeClamped(std::uint8_t(at->getInt8()));
    unlink(head, f, at);
  } catch (const Malformed&) {
    // Everything from the marker on is dropped, later sections included. If the marker was the
    // head, the chain becomes empty, the remaining steps are skipped and the load erases the
    // record.
    if (f.before) f.before->setNext(nullptr);
    else head = nullptr;
  }
}

void takeNonRectClip(Rb& head, ZaDbViewport* vp) {
  const Found f = findSection(head, L::kVpRtNonRectClip);
  if (!f.marker) return;
  ZaResBuf* value = f.marker->next().get();
  // A value of another type throws out of the load, while a marker at the very end of the chain is
  // simply removed.
  if (value && value->restype() != 330) throw ZaError_InvalidResBuf();
  if (value) {
    vp->setNonRectClipEntityId(value->getObjectId(vp->database()));
    vp->setNonRectClipOn();
  }
  unlink(head, f, value ? value : f.marker);
}

void takeNewViewControl(Rb& head, ZaDbViewport* vp) {
  const Found f = findSection(head, L::kVpRtNewViewControl);
  if (!f.marker) return;
  ZaResBuf* last = f.marker;
  // Runs to the next marker, so items with codes other than 280 are ignored but still removed with
  // the section.
  for (ZaResBuf* at = f.marker->next().get(); at && at->restype() != 102; at = at->next().get()) {
    last = at;
    if (at->restype() != 280) continue;
    const int bits = std::uint8_t(at->getInt8());
    if (bits & 1) vp->setOff();
    if (bits & 2) vp->setLocked();
    // The flags work one way: off and locked are only ever set, and kAlways is only ever cleared.
    // A value of 6 locks the viewport and leaves its other two states as they are.
    if (!(bits & 4)) Vp::getImpl(vp)->setBit(Vp::kAlways, false);
  }
  unlink(head, f, last);
}

void setGridBits(Vp& r, int bits) {
  r.setBit(Vp::kGridBeyondLimits, bits & 1);
  r.setBit(Vp::kGridAdaptive, bits & 2);
  r.setBit(Vp::kGridSubdivisionAllowed, bits & 4);
  r.setBit(Vp::kGridFollow, bits & 8);
}

/// One single-value section: its marker, the value's code (0: any) and how
/// the value is applied.
struct ValueSection {
  const wchar_t* name;
  int code;
  // A plain function pointer, so table entries can be named functions or lambdas without captures.
  void (*apply)(ZaDbViewport* vp, Vp& r, const ZaResBuf& value);
};

ZaDbObjectId idOf(ZaDbViewport* vp, const ZaResBuf& value) { return value.getObjectId(vp->database()); }

void giveSunBack(ZaDbViewport* vp, Vp& r, const ZaResBuf& value) {
  r.m_sunId = idOf(vp, value);
  // The id is kept even when the sun does not open; only the change of owner is skipped then.
  if (ZaSmartPtr<ZaDbObject> sun = r.m_sunId.openObject(ZaDb::kForWrite)) sun->setOwnerId(vp->objectId());
}

const ValueSection kValueSections[] = {
    {L::kVpRtShadePlot, 0, [](ZaDbViewport*, Vp& r, const ZaResBuf& v) { r.m_shadePlot = v.getInt16(); }},
    {L::kVpRtBackground, 330, [](ZaDbViewport* vp, Vp& r, const ZaResBuf& v) { r.m_backgroundId = idOf(vp, v); }},
    {L::kVpRtVisualStyle, 340, [](ZaDbViewport* vp, Vp& r, const ZaResBuf& v) { r.m_visualStyleId = idOf(vp, v); }},
    {L::kVpRtGridDisplay, 70, [](ZaDbViewport*, Vp& r, const ZaResBuf& v) { setGridBits(r, v.getInt16()); }},
    {L::kVpRtGridMajor, 70, [](ZaDbViewport*, Vp& r, const ZaResBuf& v) { r.m_gridMajor = std::uint16_t(v.getInt16()); }},
    {L::kVpRtDefaultLighting, 280, [](ZaDbViewport*, Vp& r, const ZaResBuf& v) { r.m_defaultLightingOn = v.getInt8() != 0; }},
    {L::kVpRtDefaultLightingType, 70,
     [](ZaDbViewport*, Vp& r, const ZaResBuf& v) { r.m_defaultLightingType = std::uint8_t(v.getInt16()); }},
    {L::kVpRtBrightness, 141, [](ZaDbViewport*, Vp& r, const ZaResBuf& v) { r.m_brightness = v.getDouble(); }},
    {L::kVpRtContrast, 142, [](ZaDbViewport*, Vp& r, const ZaResBuf& v) { r.m_contrast = v.getDouble(); }},
    {L::kVpRtSunId, 360, giveSunBack},
    {L::kVpRtShadePlotId, 330, [](ZaDbViewport* vp, Vp& r, const ZaResBuf& v) { r.m_shadePlotId = idOf(vp, v); }},
};

void takeValue(Rb& head, ZaDbViewport* vp, const ValueSection& s) {
  const Found f = findSection(head, s.name);
  if (!f.marker) return;
  ZaResBuf* value = f.marker->next().get();
  const bool fits = value && (s.code == 0 || value->restype() == s.code);
  if (fits) s.apply(vp, *Vp::getImpl(vp), *value);
  // When the value is missing or has another code, only the marker goes. A brightness marker
  // followed directly by the next marker thus does not swallow that next section.
  unlink(head, f, fits ? value : f.marker);
}

void dropStaleFrozenLayers(Vp& r) {
  // Counts down so that removing an entry does not shift those still to be checked. An entry goes
  // when its id no longer opens as a layer record.
  for (int i = int(r.m_frozenLayers.length()) - 1; i >= 0; --i)
    if (!ZaDbLayerTableRecord::cast(r.m_frozenLayers[i].openObject().get())) r.m_frozenLayers.removeAt(i);
}

// Each step removes what it has read, so the chain may run empty at any point; the tests on head
// stop the rest.
void takeSections(Rb& head, ZaDbViewport* vp) {
  if (head) takeUcsAndView(head, *Vp::getImpl(vp), vp->database());
  if (head) takeNonRectClip(head, vp);
  if (head) takeNewViewControl(head, vp);
  for (const ValueSection& s : kValueSections)
    if (head) takeValue(head, vp, s);
}

}  // namespace zadb_vp_roundtrip

void zadbViewportRoundTripLoad(ZaDbViewport* vp) {
  using namespace zadb_vp_roundtrip;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(vp->extensionDictionary().openObject(ZaDb::kForWrite).get());
  if (!dict) return;
  ZaSmartPtr<ZaDbXrecord> xr = ZaDbXrecord::cast(dict->getAt(L::kRoundTripXrecord, ZaDb::kForWrite).get());
  if (!xr) return;
  Rb chain = xr->rbChain(vp->database());
  takeSections(chain, vp);
  // An empty chain means everything was consumed, so the record and its dictionary entry go.
  // Otherwise the leftovers, such as sections with no reader here, are written back and survive
  // the load.
  if (!chain) {
    xr->erase();
    dict->remove(L::kRoundTripXrecord);
  } else {
    xr->setFromRbChain(chain.get(), vp->database());
  }
  // Both objects are let go first, so that neither is still held open for writing when the
  // viewport releases its extension dictionary.
  xr.release();
  dict.release();
  vp->releaseExtensionDictionary();
  dropStaleFrozenLayers(*Vp::getImpl(vp));
}
