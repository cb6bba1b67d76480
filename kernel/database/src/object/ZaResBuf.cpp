// Result-buffer nodes: storage families of the value slot, re-tagging,
// chain links and chain destruction.
#include "database/object/ZaResBuf.h"

#include <new>

#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDxfCode.h"
#include "object/ZaResBufCodes.h"
#include "runtime/ed/ZaSelectionSet.h"

namespace {
using namespace zaresbuf;
/// Makes and frees the value of one storage family in a node's slot.
class type_factory {
 public:
  virtual void construct(ZaResBuf::Data* data) const = 0;
  virtual void destroy(ZaResBuf::Data* data) const = 0;

 protected:
  ~type_factory() = default;
};

/// Raw bytes: integers, booleans, doubles and handles.
class mem_factory final : public type_factory {
 public:
  void construct(ZaResBuf::Data* data) const override { *data = ZaResBuf::Data{}; }
  void destroy(ZaResBuf::Data*) const override {}
};

/// A T placed in the slot itself.
template <class T>
class factory_for final : public type_factory {
  static_assert(sizeof(T) <= sizeof(ZaResBuf::Data) && alignof(T) <= 8);

 public:
  void construct(ZaResBuf::Data* data) const override { new (data->bytes) T(); }
  void destroy(ZaResBuf::Data* data) const override { std::launder(reinterpret_cast<T*>(data->bytes))->~T(); }
};

/// A pointer to a T of its own on the heap.
template <class T>
class ptr_factory_for final : public type_factory {
 public:
  void construct(ZaResBuf::Data* data) const override { new (data->bytes) T*(new T()); }
  void destroy(ZaResBuf::Data* data) const override { delete *std::launder(reinterpret_cast<T**>(data->bytes)); }
};

const mem_factory _mem_factory;
const factory_for<ZaString> _string_factory;
const factory_for<ZaBinaryData> _binarychunk_factory;
const ptr_factory_for<ZaGePoint3d> _point_factory;
const ptr_factory_for<ZaCmColor> _color_factory;
const factory_for<ZaRxObjectPtr> _object_factory;
const factory_for<ZaDbObjectId> _objectId_factory;


const type_factory* factory(int code) {
  if (isIdCode(code)) return &_objectId_factory;
  if (isObjectCode(code)) return &_object_factory;
  if (code == 5011) return &_color_factory;
  ZaDxfCode::Type kind = ZaDxfCode::_getType(code);
  if (ZaDxfCode::isTextKind(kind)) return &_string_factory;
  if (kind == ZaDxfCode::kKindPoint) return &_point_factory;
  if (kind == ZaDxfCode::kKindBinaryChunk) return &_binarychunk_factory;
  return &_mem_factory;
}
}  // namespace

ZA_DEFINE_MEMBERS_EX(ZaResBuf, ZaRxObject, L"ZaResBuf", ::zaRxNewObject<ZaResBuf>)

ZaResBuf::ZaResBuf() { factory(m_restype)->construct(&m_data); }

ZaResBuf::~ZaResBuf() {
  factory(m_restype)->destroy(&m_data);
  // Walk the successors this node alone keeps, so each is destroyed after
  // its link was taken over and no destructor recurses.
  ZaSmartPtr<ZaResBuf> holder = std::move(m_next);
  while (!holder.isNull() && holder->numRefs() == 1) holder = ZaSmartPtr<ZaResBuf>(std::move(holder->m_next));
}

ZaSmartPtr<ZaResBuf> ZaResBuf::newRb(int restype) {
  ZaSmartPtr<ZaResBuf> rb = createObject();
  rb->setRestype(restype);
  return rb;
}

void ZaResBuf::setRestype(int code) {
  const type_factory* oldFamily = factory(m_restype);
  const type_factory* newFamily = factory(code);
  if (oldFamily != newFamily) {
    oldFamily->destroy(&m_data);
    m_restype = 5000;  // a mem_factory code while the slot is being rebuilt
    m_data = Data{};
    newFamily->construct(&m_data);
  }
  m_restype = code;
}

ZaSmartPtr<ZaResBuf> ZaResBuf::setNext(ZaResBuf* rb) {
  m_next = rb;
  return m_next;
}

ZaSmartPtr<ZaResBuf> ZaResBuf::last() const {
  const ZaResBuf* node = this;
  while (!node->m_next.isNull()) node = node->m_next.get();
  return ZaSmartPtr<ZaResBuf>(node);
}

ZaSmartPtr<ZaResBuf> ZaResBuf::insert(ZaResBuf* rb) {
  if (!rb) return ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaResBuf> keep(rb);
  rb->last()->m_next = std::move(m_next);
  m_next = keep;
  return keep;
}

void ZaResBuf::check(bool ok) const {
  if (!ok) throw ZaError_InvalidResBuf();
}
