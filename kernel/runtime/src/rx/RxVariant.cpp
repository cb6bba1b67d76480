// The variant's factory table, kind changes and assignment, and its
// run-time object form.
#include "runtime/rx/RxVariant.h"

#include "runtime/rx/ZaError.h"

namespace {

using TypeFactory = ZaVariant::TypeFactory;

// Kind "nothing": no content to build or destroy.
class _void_factory final : public TypeFactory {
 public:
  constexpr _void_factory() = default;
  void construct(void*) const override {}
  void destroy(void*) const override {}
};

// Scalar kinds (and every raw pointer): a zeroed 8-byte slot.
template <class T>
class _mem_factory final : public TypeFactory {
 public:
  static_assert(sizeof(T) <= 8);
  constexpr _mem_factory() = default;
  void construct(void* data) const override { std::memset(data, 0, 8); }
  void destroy(void*) const override {}
};

// Object kinds: an empty object built in the slot and destroyed again.
template <class T>
class _obj_factory final : public TypeFactory {
 public:
  constexpr _obj_factory() = default;
  void construct(void* data) const override { ::new (data) T(); }
  void destroy(void* data) const override { std::launder(static_cast<T*>(data))->~T(); }
};

constinit const _void_factory g_voidFactory;
constinit const _obj_factory<ZaString> g_stringFactory;
constinit const _obj_factory<ZaAnsiString> g_ansiStringFactory;
constinit const _obj_factory<ZaRxObjectPtr> g_objectFactory;
constinit const _mem_factory<bool> g_boolFactory;
constinit const _mem_factory<signed char> g_int8Factory;
constinit const _mem_factory<short> g_int16Factory;
constinit const _mem_factory<int> g_int32Factory;
constinit const _mem_factory<std::int64_t> g_int64Factory;
constinit const _mem_factory<double> g_doubleFactory;
constinit const _obj_factory<ZaStringArray> g_stringArrayFactory;
constinit const _obj_factory<ZaAnsiStringArray> g_ansiStringArrayFactory;
constinit const _obj_factory<ZaRxObjectPtrArray> g_objectArrayFactory;
constinit const _obj_factory<ZaBoolArray> g_boolArrayFactory;
constinit const _obj_factory<ZaInt8Array> g_int8ArrayFactory;
constinit const _obj_factory<ZaInt16Array> g_int16ArrayFactory;
constinit const _obj_factory<ZaInt32Array> g_int32ArrayFactory;
constinit const _obj_factory<ZaInt64Array> g_int64ArrayFactory;
constinit const _obj_factory<ZaDoubleArray> g_doubleArrayFactory;

// Indexed by kind (code & 0x3F); null entries have no factory.
const TypeFactory* const kValueFactories[ZaVariant::kNextType] = {
    &g_voidFactory,  &g_stringFactory, &g_boolFactory,   &g_int8Factory, &g_int16Factory,
    &g_int32Factory, &g_int64Factory,  &g_doubleFactory, &g_ansiStringFactory, &g_objectFactory,
};
const TypeFactory* const kArrayFactories[ZaVariant::kNextType] = {
    nullptr,
    &g_stringArrayFactory,
    &g_boolArrayFactory,
    &g_int8ArrayFactory,
    &g_int16ArrayFactory,
    &g_int32ArrayFactory,
    &g_int64ArrayFactory,
    &g_doubleArrayFactory,
    &g_ansiStringArrayFactory,
    &g_objectArrayFactory,
};

constexpr int kKindMask = 0x3F;

bool isObjectKind(int type) {
  const int kind = type & kKindMask;
  return (type & ZaVariant::kArray) != 0 || kind == ZaVariant::kString ||
         kind == ZaVariant::kAnsiString || kind == ZaVariant::kRxObjectPtr;
}

}  // namespace

const ZaVariant::TypeFactory* ZaVariant::typeFactory(int type) {
  const int kind = type & kKindMask;
  const int flags = type & ~kKindMask;
  if (kind == kVoid || kind >= kNextType) {
    return type == kVoid ? &g_voidFactory : nullptr;
  }
  switch (flags) {
    case 0:
      return kValueFactories[kind];
    case kArray:
      return kArrayFactories[kind];
    case kByRef:
    case kByRef | kArray:
      return &g_int64Factory;  // the slot holds a raw pointer
    default:
      return nullptr;
  }
}

void ZaVariant::throwInvalidType() {
  throw ZaError_InvalidVariantType();
}

void ZaVariant::setVarType(Type newType, Type& type, void* data) {
  const TypeFactory* to = ZaVariant::typeFactory(newType);
  if (to == nullptr) {
    throwInvalidType();
  }
  const TypeFactory* from = ZaVariant::typeFactory(type);
  if (from != to) {
    if (from != nullptr) {
      from->destroy(data);
    }
    to->construct(data);
  }
  type = newType;
}

ZaVariant::ZaVariant(const ZaVariant& other) : ZaVariant() { *this = other; }

ZaVariant::~ZaVariant() { ZaVariant::setVarType(kVoid, m_type, m_data); }

ZaVariant& ZaVariant::operator=(const ZaVariant& other) {
  if (this == &other) {
    return *this;
  }
  if (ZaVariant::typeFactory(other.m_type) == nullptr) {
    throwInvalidType();
  }
  if (isObjectKind(other.m_type) && (other.m_type & kByRef) == 0) {
    assignValue(other);
  } else {
    assignPointer(other);
  }
  return *this;
}

// Scalars and raw pointers: the other slot's 8 bytes, whose bytes beyond the
// value's width are zero as a factory change left them.
void ZaVariant::assignPointer(const ZaVariant& other) {
  setVarType(other.m_type, m_type, m_data);
  std::memcpy(m_data, other.m_data, 8);
}

void ZaVariant::assignValue(const ZaVariant& other) {
  switch (static_cast<int>(other.m_type)) {
    case kString: setValue<ZaString>(kString, other.slot<ZaString>()); break;
    case kAnsiString: setValue<ZaAnsiString>(kAnsiString, other.slot<ZaAnsiString>()); break;
    case kRxObjectPtr: setValue<ZaRxObjectPtr>(kRxObjectPtr, other.slot<ZaRxObjectPtr>()); break;
    case kString | kArray: setStringArray(other.slot<ZaStringArray>()); break;
    case kAnsiString | kArray: setAnsiStringArray(other.slot<ZaAnsiStringArray>()); break;
    case kRxObjectPtr | kArray: setRxObjectPtrArray(other.slot<ZaRxObjectPtrArray>()); break;
    case kBool | kArray: setBoolArray(other.slot<ZaBoolArray>()); break;
    case kInt8 | kArray: setInt8Array(other.slot<ZaInt8Array>()); break;
    case kInt16 | kArray: setInt16Array(other.slot<ZaInt16Array>()); break;
    case kInt32 | kArray: setInt32Array(other.slot<ZaInt32Array>()); break;
    case kInt64 | kArray: setInt64Array(other.slot<ZaInt64Array>()); break;
    case kDouble | kArray: setDoubleArray(other.slot<ZaDoubleArray>()); break;
    default: throwInvalidType();
  }
}

ZA_NO_CONS_DEFINE_MEMBERS(ZaRxVariant, ZaRxObject)

ZaRxVariant& ZaRxVariantValue::create() {
  ZaSmartPtr<ZaRxVariant>::operator=(ZaRxObjectImpl<ZaRxVariant>::createObject());
  return *get();
}
