// Tone-operator parameters in the xrecords of views and viewports.
#include "database/gicontext/ZaDbToneOperators.h"

#include "runtime/gi/GiToneOperatorParameters.h"
#include "runtime/gi/GiTraits.h"
#include "runtime/base/ZaCheckedMath.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaDxfCode.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace zadb_toneops {

// An object without an extension dictionary, a missing key and an entry that is not an xrecord all
// give an empty pointer. The dictionary is opened for read even when the record is wanted for
// write.
ZaSmartPtr<ZaDbXrecord> findRecord(const ZaDbObject* object, const wchar_t* key, ZaDb::OpenMode mode) {
  const ZaDbObjectId dictId = object->extensionDictionary();
  if (dictId.isNull()) return ZaSmartPtr<ZaDbXrecord>();
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForRead).get());
  if (!dict) return ZaSmartPtr<ZaDbXrecord>();
  return ZaDbXrecord::cast(dict->getAt(key, mode).get());
}

/// Appends one item to the chain being built.
struct Chain {
  ZaSmartPtr<ZaResBuf> head, tail;
  ZaResBuf& add(int code) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (tail) tail->setNext(rb.get());
    else head = rb;
    tail = rb;
    return *rb;
  }
  void flag(int code, bool on) { add(code).setInt16(on ? 1 : 0); }
  void real(int code, double value) { add(code).setDouble(value); }
};

// The order of 62, 420 and 291 matters: readTone takes the item after 62 as the RGB value, and
// readWhite steps over the one after that. Putting another item between them would lose it on
// reading.
ZaSmartPtr<ZaResBuf> toneChain(const ZaGiToneOperatorParameters& p, double number) {
  Chain c;
  c.flag(70, p.isActive());
  c.real(40, number);
  c.flag(71, p.chromaticAdaptation());
  c.flag(72, p.colorDifferentiation());
  c.add(62).setInt16(p.whiteColor().colorIndex());
  // Only the low 24 bits are stored; readWhite sets the top byte again.
  c.add(420).setInt32(std::int32_t(p.whiteColor().color() & 0x00FFFFFFu));
  c.add(291).setBool(false);
  c.flag(73, p.processBackground());
  c.real(41, p.brightness());
  c.real(42, p.contrast());
  c.real(43, p.midTones());
  c.add(74).setInt16(std::int16_t(p.exteriorDaylight()));
  return c.head;
}

// Code 41 is used twice, first for the brightness and then for the white point. readPhoto tells
// them apart by position alone, so their order must stay.
ZaSmartPtr<ZaResBuf> photoChain(const ZaGiPhotographicExposureParameters& p, const double* pair) {
  Chain c;
  c.flag(70, p.isActive());
  c.real(41, p.brightness());
  c.real(40, p.exposure());
  c.real(41, p.whitePoint());
  c.real(42, pair ? pair[0] : 0.0);
  c.real(43, pair ? pair[1] : 0.0);
  return c.head;
}

void store(ZaDbObject* object, const wchar_t* key, const ZaResBuf* chain) {
  ZaSmartPtr<ZaDbXrecord> xrec = findRecord(object, key, ZaDb::kForWrite);
  // An existing record is refilled; a new one is created only when the key holds none.
  if (!xrec) xrec = object->createXrecord(key, ZaDb::kDrcIgnore);
  xrec->setFromRbChain(chain, nullptr);
}

/// The value of any integer, real or flag item as 32 bits.
std::int32_t asInt32(const ZaResBuf& rb) {
  switch (ZaDxfCode::_getType(rb.restype())) {
    case ZaDxfCode::kKindBool: return rb.getBool() ? 1 : 0;
    case ZaDxfCode::kKindInt8: return rb.getInt8();
    case ZaDxfCode::kKindInt16: return rb.getInt16();
    case ZaDxfCode::kKindInt32: return rb.getInt32();
    case ZaDxfCode::kKindInt64: return std::int32_t(rb.getInt64());
    // A real of any size or NaN saturates instead of converting out of range.
    case ZaDxfCode::kKindReal:
    case ZaDxfCode::kKindAngle: return zaClampToInt<std::int32_t>(rb.getDouble());
    default: return 0;
  }
}
// Keeps the low 16 bits: 70000 becomes 4464.
std::int16_t asInt16(const ZaResBuf& rb) { return std::int16_t(asInt32(rb)); }
double asReal(const ZaResBuf& rb) {
  const ZaDxfCode::Type kind = ZaDxfCode::_getType(rb.restype());
  // Items that are not real go through the integer reading, so a whole number is accepted where a
  // real is expected, and an item of an unlisted kind counts as 0.
  return kind == ZaDxfCode::kKindReal || kind == ZaDxfCode::kKindAngle ? rb.getDouble() : double(asInt32(rb));
}

/// The white colour from the RGB item at `rb`; steps over it and the item
/// after it. Null when the record ends first.
ZaSmartPtr<ZaResBuf> readWhite(ZaSmartPtr<ZaResBuf> rb, ZaCmEntityColor& work, ZaGiToneOperatorParameters& p) {
  if (!rb) return rb;
  work.setColor((std::uint32_t(asInt32(*rb)) & 0x00FFFFFFu) | 0xC2000000u);
  // The colour is set after the step but before the null test, so it is applied even when the RGB
  // item is the last of the record.
  rb = rb->next();
  p.setWhiteColor(work);
  return rb ? rb->next() : rb;
}

void readTone(const ZaResBuf* chain, ZaGiToneOperatorParameters& p, double* number) {
  ZaCmEntityColor work = p.whiteColor();
  // The smart pointer needs a non-const item; the chain is only read.
  ZaSmartPtr<ZaResBuf> rb(const_cast<ZaResBuf*>(chain));
  while (rb) {
    switch (rb->restype()) {
      case 40: if (number) *number = asReal(*rb); break;
      case 41: p.setBrightness(asReal(*rb)); break;
      case 42: p.setContrast(asReal(*rb)); break;
      case 43: p.setMidTones(asReal(*rb)); break;
      case 62:
        // An index outside the colour range is passed over: the RGB item decides.
        if (std::uint16_t(asInt16(*rb)) <= 257) work.setColorIndex(asInt16(*rb));
        rb = readWhite(rb->next(), work, p);
        // readWhite has already moved to the next unread item, so the step at the foot of the loop
        // must be skipped or one item would be lost.
        continue;
      case 420: rb = readWhite(rb, work, p); continue;
      case 291: p.setWhiteColor(work); break;
      case 70: p.setIsActive(asInt16(*rb) != 0); break;
      case 71: p.setChromaticAdaptation(asInt16(*rb) != 0); break;
      case 72: p.setColorDifferentiation(asInt16(*rb) != 0); break;
      case 73: p.setProcessBackground(asInt16(*rb) != 0); break;
      case 74: p.setExteriorDaylight(ZaGiToneOperatorParameters::ExteriorDaylightMode(asInt16(*rb))); break;
      default: break;
    }
    rb = rb->next();
  }
}

// With `haveTone` set, the brightness and the active flag of this record are ignored, because the
// tone record has already supplied them.
void readPhoto(const ZaResBuf* chain, ZaGiPhotographicExposureParameters& p, bool haveTone, double* pair) {
  bool first41 = false;
  for (ZaSmartPtr<ZaResBuf> rb(const_cast<ZaResBuf*>(chain)); rb; rb = rb->next()) {
    switch (rb->restype()) {
      case 40: p.setExposure(asReal(*rb)); break;
      case 41:
        // With 41 = 0.3 followed by 41 = 0.9, the first is the brightness and the second the white
        // point. The first is counted even when `haveTone` discards its value.
        if (first41) p.setWhitePoint(asReal(*rb));
        else if (!haveTone) p.setBrightness(asReal(*rb));
        first41 = true;
        break;
      case 42: if (pair) pair[0] = asReal(*rb); break;
      case 43: if (pair) pair[1] = asReal(*rb); break;
      case 70: if (!haveTone) p.setIsActive(asInt16(*rb) != 0); break;
      default: break;
    }
  }
}
}  // namespace zadb_toneops

void zadbDecomposeToneOperatorsInfoXRecord(ZaDbObject* object, const ZaGiToneOperatorParameters& params,
                                           double toneNumber, const double* photoPair) {
  using namespace zadb_toneops;
  // The temporary chain lives until the call returns, so the raw pointer stays valid while the
  // record is filled.
  store(object, ZaDbFileLiterals::kToneOperatorInfoKey, toneChain(params, toneNumber).get());
  // Photographic parameters fill a second record besides the common one, since the tone record has
  // no place for exposure and white point.
  const auto* photo = dynamic_cast<const ZaGiPhotographicExposureParameters*>(&params);
  if (photo) store(object, ZaDbFileLiterals::kPhotographicToneOperatorInfoKey, photoChain(*photo, photoPair).get());
}

// Returns false and leaves `params` alone when neither record exists. `toneNumber` and `photoPair`
// may be null, and each is written only if its item is found, so callers should preset them.
bool zadbComposeToneOperatorsInfoXRecord(const ZaDbObject* object, ZaSmartPtr<ZaGiToneOperatorParameters>& params,
                                         double* toneNumber, double* photoPair) {
  using namespace zadb_toneops;
  ZaSmartPtr<ZaDbXrecord> tone = findRecord(object, ZaDbFileLiterals::kToneOperatorInfoKey, ZaDb::kForRead);
  ZaSmartPtr<ZaDbXrecord> photo =
      findRecord(object, ZaDbFileLiterals::kPhotographicToneOperatorInfoKey, ZaDb::kForRead);
  if (!tone && !photo) return false;
  // The photographic record alone decides the class of the result, which is what makes the
  // static_cast below valid.
  ZaSmartPtr<ZaGiToneOperatorParameters> made =
      photo ? ZaSmartPtr<ZaGiToneOperatorParameters>(ZaGiPhotographicExposureParameters::createObject())
            : ZaGiToneOperatorParameters::createObject();
  if (!made) throw ZaError(eNotInitializedYet);
  if (tone) readTone(tone->rbChain().get(), *made, toneNumber);
  if (photo)
    readPhoto(photo->rbChain().get(), static_cast<ZaGiPhotographicExposureParameters&>(*made), bool(tone), photoPair);
  params = made;
  return true;
}

void zadbSetToneOperatorParameters(ZaDbObject* object, const ZaGiToneOperatorParameters& params) {
  // The number and the pair are stored as zeros, as this call has no values for them.
  zadbDecomposeToneOperatorsInfoXRecord(object, params, 0.0, nullptr);
}

void zadbGetToneOperatorParameters(const ZaDbObject* object, ZaGiToneOperatorParameters& params) {
  ZaSmartPtr<ZaGiToneOperatorParameters> read;
  if (!zadbComposeToneOperatorsInfoXRecord(object, read, nullptr, nullptr)) {
    const ZaStaticRxObject<ZaGiToneOperatorParameters> defaults;
    // The qualified call copies only the common part, so a photographic target keeps its own
    // exposure fields.
    params.ZaGiToneOperatorParameters::operator=(defaults);
    return;
  }
  auto* target = dynamic_cast<ZaGiPhotographicExposureParameters*>(&params);
  auto* source = dynamic_cast<ZaGiPhotographicExposureParameters*>(read.get());
  // A full copy needs both sides to be photographic; in any other pairing only the common part is
  // carried over.
  if (target && source) *target = *source;
  else params.ZaGiToneOperatorParameters::operator=(*read);
}

void zadbTransmitToneOperatorParameters(const ZaDbObject* object, ZaGiViewportTraits* traits) {
  ZaSmartPtr<ZaGiToneOperatorParameters> read;
  if (zadbComposeToneOperatorsInfoXRecord(object, read, nullptr, nullptr)) {
    traits->setToneOperatorParameters(*read);
    return;
  }
  // Without a record the defaults are still sent, so the traits receive parameters in either case.
  const ZaStaticRxObject<ZaGiToneOperatorParameters> defaults;
  traits->setToneOperatorParameters(defaults);
}

// The owners: views and tiled viewports, and viewport entities.
void ZaDbAbstractViewTableRecord::toneOperatorParameters(ZaGiToneOperatorParameters& params) const {
  assertReadEnabled();
  zadbGetToneOperatorParameters(this, params);
}
void ZaDbAbstractViewTableRecord::setToneOperatorParameters(const ZaGiToneOperatorParameters& params) {
  assertWriteEnabled();
  zadbSetToneOperatorParameters(this, params);
}
void ZaDbViewport::toneOperatorParameters(ZaGiToneOperatorParameters& params) const {
  assertReadEnabled();
  zadbGetToneOperatorParameters(this, params);
}
void ZaDbViewport::setToneOperatorParameters(const ZaGiToneOperatorParameters& params) {
  assertWriteEnabled();
  zadbSetToneOperatorParameters(this, params);
}

namespace zadb_toneops {
// Throws eNotThatKindOfClass for an object of another class and also for null, since the cast of a
// null pointer is null. The const is dropped so that reading and writing can share this helper.
ZaDbObject* viewObject(const ZaRxObject* view) {
  auto* object = dynamic_cast<ZaDbObject*>(const_cast<ZaRxObject*>(view));
  if (!object) throw ZaError(eNotThatKindOfClass);
  return object;
}
}  // namespace zadb_toneops

void ZaDbAbstractViewportData::toneOperatorParameters(const ZaRxObject* view, ZaGiToneOperatorParameters& params) const {
  zadbGetToneOperatorParameters(zadb_toneops::viewObject(view), params);
}
void ZaDbAbstractViewportData::setToneOperatorParameters(ZaRxObject* view,
                                                         const ZaGiToneOperatorParameters& params) const {
  zadbSetToneOperatorParameters(zadb_toneops::viewObject(view), params);
}
