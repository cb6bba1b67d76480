// Linkages that tie an element to data kept elsewhere: a row of an outside
// database (one layout under ten primary ids), a member of a level filter,
// a named XML text, and the chain of reference attachments that
// leads to a nested reference.
//
// Example: the database record 20 00 .. .. | 81 0F | 0C 00 | E8 03 00 00 |
// 00 00 00 00 is a link of database type 1 (primary id 0x0020) to table
// entity 12, MS link 1000.
#pragma once

#include <cstdint>

#include "dgn/linkage/ZaDgAttributeLinkage.h"
#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaString.h"

class ZaDgDBLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDBLinkage);
  /// The database kind, 0 to 9; each is stored under a primary id of its
  /// own.
  enum DBType : std::uint32_t { kFirstDBType = 0, kLastDBType = 9 };
  static constexpr std::uint16_t kKnownFlags = 0x0F81;
  virtual DBType getDBType() const = 0;
  virtual std::uint16_t getTableEntityId() const = 0;
  virtual void setTableEntityId(std::uint16_t id) = 0;
  virtual std::uint32_t getMSLink() const = 0;
  /// Throws ZaError(eInvalidInput) for 2^31 or more, changing nothing.
  virtual void setMSLink(std::uint32_t link) = 0;
  /// The only way to make one; ZaError(eIllegalEntityType) above type 9.
  static ZaSmartPtr<ZaDgDBLinkage> createObject(DBType type);
  /// The primary id of a type; ZaError(eIllegalEntityType) above type 9.
  static std::uint16_t primaryIdOf(DBType type);
  /// The type stored under a primary id; false for any other id.
  static bool typeOf(std::uint16_t primaryId, DBType& type);
};

class ZaDgDBLinkageImpl : public ZaDgDBLinkage {
 public:
  explicit ZaDgDBLinkageImpl(DBType type = kFirstDBType);
  std::uint16_t getPrimaryId() const override { return primaryIdOf(m_type); }
  /// 0x0F81, entity, link, link word: 12 bytes.
  void getData(ZaBinaryData& data) const override;
  ZaDgAttributeLinkageHeader getLinkageHeader(bool recompute) const override;
  void setLinkageHeader(const ZaDgAttributeLinkageHeader& header) override;
  DBType getDBType() const override { return m_type; }
  std::uint16_t getTableEntityId() const override { return m_entity; }
  void setTableEntityId(std::uint16_t id) override { m_entity = id; }
  std::uint32_t getMSLink() const override { return m_msLink; }
  void setMSLink(std::uint32_t link) override;
  void setLinkWord(std::uint32_t word) { m_linkWord = word; }

 private:
  DBType m_type;
  std::uint16_t m_entity = 0;
  std::uint32_t m_msLink = 0;
  std::uint32_t m_linkWord = 0;
  ZaDgAttributeLinkageHeader m_header;
};

/// The reader of the ten database ids: null (a proxy then) for another id,
/// a first word other than 0x0F81 or an MS link of 2^31 or more;
/// ZaError(eEndOfFile) for a record shorter than its fields.
ZaDgAttributeLinkagePtr readDBLinkage(const std::uint8_t* record, std::uint32_t size);

class ZaDgFilterMemberLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgFilterMemberLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56DD;
  /// What the values of a filter member are.
  enum ZaDgFilterMemberType : std::int32_t {
    kMemberTypeNull = 0, kMemberTypeShort = 1, kMemberTypeInt = 2, kMemberTypeBool = 3,
    kMemberTypeChar = 4, kMemberTypeWChar = 5, kMemberTypeDouble = 6, kMemberTypeTime = 7,
  };
  virtual std::uint32_t getMemberId() const = 0;
  virtual void setMemberId(std::uint32_t id) = 0;
  virtual ZaDgFilterMemberType getMemberType() const = 0;
  virtual void setMemberType(ZaDgFilterMemberType type) = 0;
  virtual ZaString getNameString() const = 0;
  virtual void setNameString(const ZaString& name) = 0;
  virtual ZaString getExpressionString() const = 0;
  virtual void setExpressionString(const ZaString& expression) = 0;
};

class ZaDgFilterMemberLinkageImpl
    : public ZaDgLinkageImplBase<ZaDgFilterMemberLinkage, ZaDgFilterMemberLinkage::kPrimaryId> {
 public:
  /// The reader: throws ZaError(eInvalidInput) for a record of 4 bytes or
  /// less, ZaError(eEndOfFile) for one shorter than its fixed fields or name.
  static ZaDgAttributeLinkagePtr createObject(const std::uint8_t* record, std::uint32_t size);
  /// Fixed fields, narrow name and expression, zeros up to a multiple of 8.
  void getData(ZaBinaryData& data) const override;
  std::uint32_t getMemberId() const override { return m_memberId; }
  void setMemberId(std::uint32_t id) override { m_memberId = id; }
  ZaDgFilterMemberType getMemberType() const override { return m_type; }
  void setMemberType(ZaDgFilterMemberType type) override { m_type = type; }
  ZaString getNameString() const override { return m_name; }
  void setNameString(const ZaString& name) override { m_name = name; }
  ZaString getExpressionString() const override { return m_expression; }
  void setExpressionString(const ZaString& expression) override { m_expression = expression; }

  bool setItemData(const std::uint8_t* record, std::uint32_t size);
  /// The payload; an expression the stored total does not leave room for is
  /// not read.
  bool setData(const std::uint8_t* payload, std::uint32_t size);

 private:
  std::uint32_t m_memberId = 0;
  ZaDgFilterMemberType m_type = kMemberTypeNull;
  ZaString m_name;
  ZaString m_expression;
};

class ZaDgXmlLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgXmlLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56E3;
  /// Fills the linkage from a whole record; ZaError(eEndOfFile) when a size
  /// promises more bytes than are left.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual ZaString getName() const = 0;
  virtual void setName(const ZaString& name) = 0;
  virtual ZaString getXmlData() const = 0;
  virtual void setXmlData(const ZaString& xml) = 0;
};

class ZaDgXmlLinkageImpl : public ZaDgLinkageImplBase<ZaDgXmlLinkage, ZaDgXmlLinkage::kPrimaryId> {
 public:
  /// Six container words, then name and XML as sized UTF-16 texts, each
  /// with its zero unit counted in its size; zeros up to a multiple of 8.
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  ZaString getName() const override { return m_name; }
  void setName(const ZaString& name) override { m_name = name; }
  ZaString getXmlData() const override { return m_xml; }
  void setXmlData(const ZaString& xml) override { m_xml = xml; }

 private:
  ZaString m_name;
  ZaString m_xml;
};

ZaDgAttributeLinkagePtr readXmlLinkage(const std::uint8_t* record, std::uint32_t size);

class ZaDgReferenceAttachPathLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgReferenceAttachPathLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56F1;
  /// Appends the stored path; ZaError(eEndOfFile) when the record is
  /// shorter than its fields or its path length.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual std::uint32_t getPathLength() const = 0;
  /// 0 for an index past the end.
  virtual std::uint64_t getPathItem(std::uint32_t index) const = 0;
  /// Ignored for an index past the end, as is `deletePathItem`.
  virtual void setPathItem(std::uint64_t id, std::uint32_t index) = 0;
  virtual void deletePathItem(std::uint32_t index) = 0;
  virtual void addPathItem(std::uint64_t id) = 0;
};

class ZaDgReferenceAttachPathLinkageImpl
    : public ZaDgLinkageImplBase<ZaDgReferenceAttachPathLinkage, ZaDgReferenceAttachPathLinkage::kPrimaryId> {
 public:
  /// The two kept words, the length and the element ids.
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  std::uint32_t getPathLength() const override { return std::uint32_t(m_path.length()); }
  std::uint64_t getPathItem(std::uint32_t index) const override;
  void setPathItem(std::uint64_t id, std::uint32_t index) override;
  void deletePathItem(std::uint32_t index) override;
  void addPathItem(std::uint64_t id) override { m_path.append(id); }

 private:
  std::uint32_t m_keptWords[2] = {0, 1};
  ZaArray<std::uint64_t> m_path;
};

/// The reader of id 0x56F1: null (a proxy then) for a record it cannot
/// read, never an error.
ZaDgAttributeLinkagePtr readReferenceAttachPathLinkage(const std::uint8_t* record, std::uint32_t size);
