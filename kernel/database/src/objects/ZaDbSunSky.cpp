// The sun's sky parameters, kept in an xrecord of its extension dictionary.
#include "database/object/ZaCmColor.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbSun.h"
#include "database/objects/ZaDbXrecDxfFiler.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/rx/ZaError.h"
#include "database/gicontext/ZaGiSkyParameters.h"

namespace zadb_sunsky {
/// The extension dictionary open in `mode`; null without one.
ZaSmartPtr<ZaDbDictionary> extDict(const ZaDbObject* sun, ZaDb::OpenMode mode) {
  const ZaDbObjectId id = sun->extensionDictionary();
  if (id.isNull()) return ZaSmartPtr<ZaDbDictionary>();
  ZaSmartPtr<ZaDbObject> object = id.openObject(mode);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object.get());
  // Throws only if an object did open and is something else; if none opened, the result is null.
  if (object && !dict) throw ZaError(eNotThatKindOfClass);
  return dict;
}

// Reads groups in a fixed order and remembers the first failure in `ok`. After that the filer is
// not touched again and the calls return zero values, so the caller can read the whole record and
// test `ok` once at the end.
struct Reader {
  ZaDbDxfFiler* f;
  bool ok = true;
  int next() {
    // The comma expression clears `ok` and returns -1, which matches none of the expected codes.
    if (!ok || f->atEOF()) return ok = false, -1;
    return f->nextItem();
  }
  // The assignment itself yields false, so a mismatch both records the failure and returns it.
  bool expect(int code) { return next() == code || (ok = false); }
  double real(int code) { return expect(code) ? f->rdDouble() : 0.0; }
  bool flag(int code) { return expect(code) && f->rdInt16() != 0; }
  std::int16_t int16(int code) { return expect(code) ? f->rdInt16() : std::int16_t(0); }
  ZaCmColor color(int offset) {
    ZaCmColor c;
    if (ok && (f->atEOF() || !c.dxfInXRec(f, offset))) ok = false;
    return c;
  }
};

/// From the group 70 the filer stands at: false, `out` untouched, when the
/// record breaks off or a group is not the one expected.
bool read(ZaDbDxfFiler* f, ZaGiSkyParameters& out) {
  Reader r{f};
  // Starting from a copy keeps what the record does not hold, such as the sun direction that
  // skyParameters() sets beforehand.
  ZaGiSkyParameters p = out;
  p.setIllumination(r.flag(70));
  p.setIntensityFactor(r.real(40));
  p.setHaze(r.real(41));
  p.setHorizonHeight(r.real(42));
  p.setHorizonBlur(r.real(43));
  // The declarators are evaluated left to right, so ground is read before night, as write() puts
  // them.
  const ZaCmColor ground = r.color(0), night = r.color(1);
  p.setAerialPerspective(r.flag(71));
  p.setVisibilityDistance(r.real(44));
  p.setDiskScale(r.real(45));
  p.setGlowIntensity(r.real(46));
  p.setDiskIntensity(r.real(47));
  p.setSolarDiskSamples(std::uint16_t(r.int16(72)));
  if (!r.ok) return false;
  p.setGroundColor(ground);
  p.setNightColor(night);
  out = p;
  return true;
}

// The order of groups here is the one read() insists on; a change in one needs the same change in
// the other.
void write(ZaDbDxfFiler* f, const ZaGiSkyParameters& p) {
  f->wrInt16(70, p.illumination() ? 1 : 0);
  f->wrDouble(40, p.intensityFactor());
  f->wrDouble(41, p.haze());
  f->wrDouble(42, p.horizonHeight());
  f->wrDouble(43, p.horizonBlur());
  ZaCmColor ground, night;
  p.groundColor(ground);
  p.nightColor(night);
  ground.dxfOutXRec(f, 0);
  night.dxfOutXRec(f, 1);
  f->wrInt16(71, p.aerialPerspective() ? 1 : 0);
  f->wrDouble(44, p.visibilityDistance());
  f->wrDouble(45, p.diskScale());
  f->wrDouble(46, p.glowIntensity());
  f->wrDouble(47, p.diskIntensity());
  // The cast is undone on reading: 40000 is stored as -25536 and comes back through uint16 as
  // 40000.
  f->wrInt16(72, std::int16_t(p.solarDiskSamples()));
}
}  // namespace zadb_sunsky

void ZaDbSun::skyParameters(ZaGiSkyParameters& params) const {
  ZaGiSkyParameters result;
  // The direction is not part of the record; it comes from the sun's position.
  result.setSunDirection(sunDirection());
  ZaSmartPtr<ZaDbDictionary> dict = zadb_sunsky::extDict(this, ZaDb::kForRead);
  ZaSmartPtr<ZaDbXrecord> xrec =
      dict ? ZaDbXrecord::cast(dict->getAt(ZaDbFileLiterals::kSunSkyInfoKey, ZaDb::kForRead).get())
           : ZaSmartPtr<ZaDbXrecord>();
  // Without a record the caller gets default parameters with the current sun direction.
  if (!xrec) {
    params = result;
    return;
  }
  ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(xrec.get(), database());
  ZaSmartPtr<ZaDbDxfFiler> hold(filer, kZaRxObjAttach);
  bool seen70 = false;
  while (!filer->atEOF() && !seen70) seen70 = filer->nextItem() == 70;
  if (!seen70) {
    params = result;
    return;
  }
  // read() expects to meet group 70 itself, so the one just found is put back.
  filer->pushBackItem();
  // If the record breaks off, the caller's parameters stay as they were.
  if (zadb_sunsky::read(filer, result)) params = result;
}

void ZaDbSun::setSkyParameters(const ZaGiSkyParameters& params) {
  assertWriteEnabled();
  // Stored in the sun's position cache, since write() leaves the direction out.
  setSunDirection(params.sunDirection());
  if (ZaSmartPtr<ZaDbDictionary> dict = zadb_sunsky::extDict(this, ZaDb::kForWrite)) {
    const ZaDbObjectId old = dict->remove(ZaDbFileLiterals::kSunSkyInfoKey);
    // Removing the entry only unlinks the old record, so the object is erased as well.
    if (ZaSmartPtr<ZaDbObject> gone = old.isNull() ? nullptr : old.openObject(ZaDb::kForWrite)) gone->erase(true);
    // The dictionary is open for writing and is let go before the sun is asked to release it.
    dict.release();
    releaseExtensionDictionary();
  }
  ZaSmartPtr<ZaDbXrecord> xrec = createXrecord(ZaDbFileLiterals::kSunSkyInfoKey);
  ZaDbXrecDxfFiler* filer = new ZaDbXrecDxfFiler(xrec.get(), database());
  ZaSmartPtr<ZaDbDxfFiler> hold(filer, kZaRxObjAttach);
  zadb_sunsky::write(filer, params);
  filer->push();
}
