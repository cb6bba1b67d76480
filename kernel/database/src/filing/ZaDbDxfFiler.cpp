// Base behaviour of DXF filers: refusals, result-buffer items, item copies,
// markers and the optional writers.
#include "database/filing/ZaDbDxfFiler.h"

#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDxfCode.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "database/object/ZaResBuf.h"

namespace {
using K = ZaDxfCode;

[[noreturn]] void notApplicable() { throw ZaError(eNotApplicable); }
}  // namespace

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDxfFiler, ZaDbFiler)

void ZaDbDxfFiler::seek(std::int64_t, ZaDb::FilerSeekType) { notApplicable(); }
std::int64_t ZaDbDxfFiler::tell() const { notApplicable(); }
int ZaDbDxfFiler::precision() const { notApplicable(); }
void ZaDbDxfFiler::setPrecision(int) { notApplicable(); }
void ZaDbDxfFiler::writeXDataStart() {}
bool ZaDbDxfFiler::includesDefaultValues() const { return false; }
bool ZaDbDxfFiler::atEOF() { notApplicable(); }
bool ZaDbDxfFiler::atEndOfObject() { notApplicable(); }
bool ZaDbDxfFiler::atExtendedData() { notApplicable(); }
bool ZaDbDxfFiler::atSubclassData(const ZaString&) { notApplicable(); }
bool ZaDbDxfFiler::atEmbeddedObjectStart() { notApplicable(); }
int ZaDbDxfFiler::nextItem() { notApplicable(); }
void ZaDbDxfFiler::pushBackItem() { notApplicable(); }

ZaSmartPtr<ZaResBuf> ZaDbDxfFiler::nextRb() {
  int code = nextItem();
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  ZaDxfCode::Type kind = ZaDxfCode::_getType(code);
  if (K::isTextKind(kind)) {
    rb->setString(rdString());
  } else if (K::isObjectIdKind(kind)) {
    rb->setHandle(rdObjectId().getHandle());
  } else {
    switch (kind) {
      case K::kKindBool: rb->setBool(rdBool()); break;
      case K::kKindInt8: rb->setInt8(rdInt8()); break;
      case K::kKindInt16: rb->setInt16(rdInt16()); break;
      case K::kKindInt32: rb->setInt32(rdInt32()); break;
      case K::kKindInt64: rb->setInt64(rdInt64()); break;
      case K::kKindReal: rb->setDouble(rdDouble()); break;
      case K::kKindAngle: rb->setDouble(rdAngle()); break;
      case K::kKindPoint: {
        ZaGePoint3d p;
        rdPoint3d(p);
        rb->setPoint3d(p);
        break;
      }
      case K::kKindBinaryChunk: {
        ZaBinaryData bytes;
        rdBinaryChunk(bytes);
        rb->setBinaryChunk(bytes);
        break;
      }
      default: break;
    }
  }
  return rb;
}

void ZaDbDxfFiler::writeRb(const ZaResBuf* rb) {
  int code = rb->restype();
  ZaDxfCode::Type kind = ZaDxfCode::_getType(code);
  if (K::isTextKind(kind)) return wrString(code, rb->getString());
  if (K::isObjectIdKind(kind)) return wrObjectId(code, rb->getObjectId(database()));
  switch (kind) {
    case K::kKindBool: return wrBool(code, rb->getBool());
    case K::kKindInt8: return wrInt8(code, rb->getInt8());
    case K::kKindInt16: return wrInt16(code, rb->getInt16());
    case K::kKindInt32: return wrInt32(code, rb->getInt32());
    case K::kKindInt64: return wrInt64(code, rb->getInt64());
    case K::kKindReal: return wrDouble(code, rb->getDouble(), -1);
    case K::kKindAngle: return wrAngle(code, rb->getDouble(), -1);
    case K::kKindPoint: return wrPoint3d(code, rb->getPoint3d(), -1);
    case K::kKindBinaryChunk: return wrBinaryChunk(code, rb->getBinaryChunk());
    default: return;
  }
}

void ZaDbDxfFiler::copyItem(ZaDbDxfFiler* source) {
  int code = source->nextItem();
  ZaDxfCode::Type kind = ZaDxfCode::_getType(code);
  if (K::isTextKind(kind)) return wrString(code, source->rdString());
  if (K::isObjectIdKind(kind)) return wrObjectId(code, source->rdObjectId());
  switch (kind) {
    case K::kKindBool: return wrBool(code, source->rdBool());
    case K::kKindInt8: return wrInt8(code, source->rdInt8());
    case K::kKindInt16: return wrInt16(code, source->rdInt16());
    case K::kKindInt32: return wrInt32(code, source->rdInt32());
    case K::kKindInt64: return wrInt64(code, source->rdInt64());
    case K::kKindReal: return wrDouble(code, source->rdDouble(), -1);
    case K::kKindAngle: return wrAngle(code, source->rdAngle(), -1);
    case K::kKindPoint: {
      ZaGePoint3d p;
      source->rdPoint3d(p);
      return wrPoint3d(code, p, -1);
    }
    case K::kKindBinaryChunk: {
      ZaBinaryData bytes;
      source->rdBinaryChunk(bytes);
      return wrBinaryChunk(code, bytes);
    }
    default: return;
  }
}

ZaString ZaDbDxfFiler::rdString() {
  ZaString value;
  rdString(value);
  return value;
}

void ZaDbDxfFiler::wrBinaryChunk(int code, const ZaBinaryData& bytes) {
  wrBinaryChunk(code, bytes.data(), std::uint32_t(bytes.size()));
}

void ZaDbDxfFiler::wrSubclassMarker(const ZaString& className) { wrString(100, className); }

void ZaDbDxfFiler::wrEmbeddedObjectStart() { wrString(101, L"Embedded Object"); }

void ZaDbDxfFiler::wrStringOpt(int code, const ZaString& value) {
  if (wanted(!value.isEmpty())) wrString(code, value);
}

void ZaDbDxfFiler::wrBoolOpt(int code, bool value, bool defaultValue) {
  if (wanted(value != defaultValue)) wrBool(code, value);
}

void ZaDbDxfFiler::wrInt8Opt(int code, std::int8_t value, std::int8_t defaultValue) {
  if (wanted(value != defaultValue)) wrInt8(code, value);
}

void ZaDbDxfFiler::wrUInt8Opt(int code, std::uint8_t value, std::uint8_t defaultValue) {
  if (wanted(value != defaultValue)) wrUInt8(code, value);
}

void ZaDbDxfFiler::wrInt16Opt(int code, std::int16_t value, std::int16_t defaultValue) {
  if (wanted(value != defaultValue)) wrInt16(code, value);
}

void ZaDbDxfFiler::wrUInt16Opt(int code, std::uint16_t value, std::uint16_t defaultValue) {
  if (wanted(value != defaultValue)) wrUInt16(code, value);
}

void ZaDbDxfFiler::wrInt32Opt(int code, std::int32_t value, std::int32_t defaultValue) {
  if (wanted(value != defaultValue)) wrInt32(code, value);
}

void ZaDbDxfFiler::wrUInt32Opt(int code, std::uint32_t value, std::uint32_t defaultValue) {
  if (wanted(value != defaultValue)) wrUInt32(code, value);
}

void ZaDbDxfFiler::wrInt64Opt(int code, std::int64_t value, std::int64_t defaultValue) {
  if (wanted(value != defaultValue)) wrInt64(code, value);
}

void ZaDbDxfFiler::wrUInt64Opt(int code, std::uint64_t value, std::uint64_t defaultValue) {
  if (wanted(value != defaultValue)) wrUInt64(code, value);
}

void ZaDbDxfFiler::wrAngleOpt(int code, double value, double defaultValue, int precision) {
  // `!=` is true for a NaN on either side, as wanted.
  if (wanted(value != defaultValue)) wrAngle(code, value, precision);
}

void ZaDbDxfFiler::wrDoubleOpt(int code, double value, double defaultValue, int precision) {
  if (wanted(value != defaultValue)) wrDouble(code, value, precision);
}

void ZaDbDxfFiler::wrPoint2dOpt(int code, const ZaGePoint2d& value, const ZaGePoint2d& defaultValue, int precision) {
  if (wanted(!value.isEqualTo(defaultValue, ZaGeContext::gTol))) wrPoint2d(code, value, precision);
}

void ZaDbDxfFiler::wrPoint3dOpt(int code, const ZaGePoint3d& value, const ZaGePoint3d& defaultValue, int precision) {
  if (wanted(!value.isEqualTo(defaultValue, ZaGeContext::gTol))) wrPoint3d(code, value, precision);
}

void ZaDbDxfFiler::wrVector2dOpt(int code, const ZaGeVector2d& value, const ZaGeVector2d& defaultValue,
                                 int precision) {
  if (wanted(!value.isEqualTo(defaultValue, ZaGeContext::gTol))) wrVector2d(code, value, precision);
}

void ZaDbDxfFiler::wrVector3dOpt(int code, const ZaGeVector3d& value, const ZaGeVector3d& defaultValue,
                                 int precision) {
  if (wanted(!value.isEqualTo(defaultValue, ZaGeContext::gTol))) wrVector3d(code, value, precision);
}

void ZaDbDxfFiler::wrObjectIdOpt(int code, const ZaDbObjectId& value) {
  if (wanted(!value.isNull())) wrObjectId(code, value);
}
