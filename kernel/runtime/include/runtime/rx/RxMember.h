// MINIMAL STAND-IN for the reflection subsystem's members and attributes:
// only what run-time class descriptions need to build, hold and trim their
// member and attribute collections. The property system replaces it.
#pragma once

#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaArray.h"

class ZaRxMemberCollectionImpl;

/// A member of a class (minimal): a name and the object that owns it.
class ZaRxMember : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaRxMember);

  explicit ZaRxMember(const ZaString& name = ZaString::kEmpty) : m_name(name) {}
  ZaString name() const { return m_name; }
  /// The class description (or category) the member belongs to; may be null.
  const ZaRxObject* owner() const { return m_pOwner; }
  void setOwner(const ZaRxObject* owner) { m_pOwner = owner; }

  /// Takes `member` out of its owner: a class description drops it from its
  /// member collection. Null, or a member without an owner, does nothing.
  static void deleteMember(const ZaRxMember* member);

 private:
  ZaString m_name;
  const ZaRxObject* m_pOwner = nullptr;
};

using ZaRxMemberPtr = ZaSmartPtr<ZaRxMember>;

/// Handed to a member constructor: the collection being filled and the
/// class it belongs to.
class ZaRxMemberCollectionBuilder {
 public:
  ZaRxMemberCollectionBuilder(ZaRxMemberCollectionImpl* collection, const ZaRxClass* owner)
      : m_pCollection(collection), m_pOwner(owner) {}
  /// Appends `member` (null is ignored) and makes the class its owner.
  void add(ZaRxMember* member);
  const ZaRxClass* owner() const { return m_pOwner; }

 private:
  ZaRxMemberCollectionImpl* m_pCollection;
  const ZaRxClass* m_pOwner;
};

/// The member collection of a class: counted references to its members,
/// released when the collection is destroyed.
class ZaRxMemberCollectionImpl {
 public:
  int count() const { return static_cast<int>(m_members.length()); }
  /// Throws ZaError_InvalidIndex outside 0..count()-1.
  ZaRxMember* getAt(int index) const { return m_members.getAt(static_cast<unsigned>(index)); }
  /// Runs `construct` with a builder over this collection; null does nothing.
  void collectMembers(const ZaRxClass* owner, ZaRxMemberCollectionConstructorPtr construct,
                      void* userData);
  /// Appends a member with a new reference.
  void append(ZaRxMember* member) { m_members.append(ZaRxMemberPtr(member)); }
  /// Drops `member`, keeping the others in order; false when it is absent.
  bool remove(const ZaRxMember* member);

 private:
  ZaArray<ZaRxMemberPtr> m_members;
};

/// The attributes of a class (minimal): counted references released with
/// the collection.
class ZaRxAttributeCollection {
 public:
  int count() const { return static_cast<int>(m_attributes.length()); }
  /// Throws ZaError_InvalidIndex outside 0..count()-1.
  ZaRxObject* getAt(int index) const { return m_attributes.getAt(static_cast<unsigned>(index)); }
  /// Appends an attribute with a new reference.
  void add(ZaRxObject* attribute) { m_attributes.append(ZaRxObjectPtr(attribute)); }

 private:
  ZaArray<ZaRxObjectPtr> m_attributes;
};
