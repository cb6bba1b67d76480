// The record behind every run-time class description.
//
// Kept visible so that the overrule and reflection code can reach the lists
// a description owns; other code goes through ZaRxClass.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxMember.h"

class ZaRxOverrule;

/// The data of one class description: extension list, module, parent,
/// overrule lists, names, versions, flags, member constructor and the member
/// and attribute collections. Destroying it releases every extension entry,
/// frees the overrule nodes (not the overrules) and the member collection.
class ZaRxClassImpl {
 public:
  /// One protocol extension: counted references to its class and object.
  struct XEntry {
    ZaRxClassPtr xClass;
    ZaRxObjectPtr xObject;
    XEntry* next = nullptr;
  };
  /// One node of an overrule list.
  struct OverruleNode {
    ZaRxOverrule* overrule = nullptr;
    OverruleNode* next = nullptr;
  };
  static constexpr int kOverruleListCount = 10;

  ZaRxClassImpl() = default;
  ~ZaRxClassImpl();
  ZaRxClassImpl(const ZaRxClassImpl&) = delete;
  ZaRxClassImpl& operator=(const ZaRxClassImpl&) = delete;

  /// The record of `cls`; `cls` must not be null.
  static ZaRxClassImpl* getImpl(const ZaRxClass* cls) { return cls->m_pImpl; }
  /// The default pseudo-constructor: creates nothing.
  static ZaRxObjectPtr emptyConstructor();

  /// Removes `member` from the member collection, keeping the order of the
  /// others; an emptied collection is destroyed. Absent members are ignored.
  void deleteMember(const ZaRxMember* member);
  /// Builds the member collection when needed (see ZaRxClass::members).
  ZaRxMemberCollectionImpl* members(const ZaRxClass* owner);

  /// The entry for `xClass` on this record, or null.
  XEntry* findX(const ZaRxClass* xClass) const;
  /// Unlinks and frees the entry for `xClass`; returns its object or null.
  ZaRxObjectPtr unlinkX(const ZaRxClass* xClass);

  XEntry* m_pFirstX = nullptr;
  ZaRxModule* m_pModule = nullptr;
  ZaRxClass* m_pParent = nullptr;
  OverruleNode* m_pOverrules[kOverruleListCount] = {};
  ZaString m_name;
  ZaPseudoConstructor m_pseudoConstructor = &emptyConstructor;
  ZaString m_dxfName;
  ZaString m_appName;
  AppNameChangeFuncPtr m_appNameChangeFunc = nullptr;
  std::uint32_t m_proxyFlags = 0;
  std::uint32_t m_customFlags = 0;
  std::uint16_t m_maintVer = 0;
  std::uint16_t m_dwgVer = 0;
  ZaRxMemberCollectionConstructorPtr m_memberConstruct = nullptr;
  void* m_memberConstructData = nullptr;
  ZaRxMemberCollectionImpl* m_pMembers = nullptr;
  ZaRxAttributeCollection m_attributes;
};
