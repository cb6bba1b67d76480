// The graphics element base and the proxy elements: elements of kinds this
// library has no class for, which keep their fields as the bytes they were
// read with so that they are written back unchanged.
#pragma once

#include <cstdint>

#include "database/object/ZaBinaryData.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"

/// The element fields of a record kept as bytes: from the end of the
/// headers to the end of the fixed part.
template <class Base>
class CDGUnknownFields : public Base {
 public:
  ZaResult dgnInHeader(ZaDgRecordReader& in) override {
    m_start = in.tell();
    return Base::dgnInHeader(in);
  }
  ZaResult dgnInFields(ZaDgRecordReader& in) override {
    std::uint64_t fixedEnd = m_start + 2ull * std::uint32_t(this->m_header.header().attributeOffset) + 4;
    std::uint32_t end = fixedEnd > in.size() ? in.size() : std::uint32_t(fixedEnd);
    m_fields.resize(end > in.tell() ? end - in.tell() : 0);
    in.rdBytes(m_fields.asArrayPtr(), m_fields.length());
    return eOk;
  }
  void dgnOutFields(ZaDgRecordWriter& out) const override { out.wrBytes(m_fields.getPtr(), m_fields.length()); }
  const ZaBinaryData& fields() const { return m_fields; }

 private:
  std::uint32_t m_start = 0;
  ZaBinaryData m_fields;
};

class CDGElementUnknown : public CDGUnknownFields<CDGElementGeneral> {};
class CDGElementUnknownGraphics : public CDGElementUnknown {};
class CDGElementComplexUnknown : public CDGUnknownFields<CDGComplexGeneral> {};
class CDGElementComplexUnknownGraphics : public CDGElementComplexUnknown {};

/// The base of every element with a display header.
class ZaDgGraphicsElement : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgGraphicsElement);
  /// The element class: the low 4 bits of the display header's properties.
  enum Class {
    kClassPrimary = 0,
    kClassPatternComponent = 1,
    kClassConstruction = 2,
    kClassDimension = 3,
    kClassPrimaryRule = 4,
    kClassLinearPatterned = 5,
    kClassConstructionRule = 6,
  };
  /// A general record of its own.
  ZaDgGraphicsElement();
  explicit ZaDgGraphicsElement(ZaDgElementImpl* record) : ZaDgElement(record) {}
};

/// The stored type and level-or-subtype field of a proxy's record.
#define ZA_DG_PROXY_TYPE_GETTERS                                                                  \
  std::uint32_t getElementType() const override {                                                \
    return std::uint32_t(static_cast<const CDGElementGeneral*>(m_pImpl)->getElementHeader().header().type); \
  }                                                                                               \
  std::uint32_t getElementSubType() const override {                                             \
    return static_cast<const CDGElementGeneral*>(m_pImpl)->getElementHeader().header().level;    \
  }

class ZaDgProxyElement : public ZaDgElement {
 public:
  ZA_DECLARE_MEMBERS(ZaDgProxyElement);
  ZA_DG_PROXY_TYPE_GETTERS
  ZaDgProxyElement() : ZaDgElement(new CDGElementUnknown()) {}
  explicit ZaDgProxyElement(ZaDgElementImpl* record) : ZaDgElement(record) {}
};

class ZaDgProxyGraphicsElement : public ZaDgGraphicsElement {
 public:
  ZA_DECLARE_MEMBERS(ZaDgProxyGraphicsElement);
  ZA_DG_PROXY_TYPE_GETTERS
  ZaDgProxyGraphicsElement() : ZaDgGraphicsElement(new CDGElementUnknownGraphics()) {}
  explicit ZaDgProxyGraphicsElement(ZaDgElementImpl* record) : ZaDgGraphicsElement(record) {}
};

class ZaDgComplexProxyElement : public ZaDgElement {
 public:
  ZA_DECLARE_MEMBERS(ZaDgComplexProxyElement);
  ZA_DG_PROXY_TYPE_GETTERS
  ZaDgComplexProxyElement() : ZaDgElement(new CDGElementComplexUnknown()) {}
  explicit ZaDgComplexProxyElement(ZaDgElementImpl* record) : ZaDgElement(record) {}
};

class ZaDgComplexProxyGraphicsElement : public ZaDgGraphicsElement {
 public:
  ZA_DECLARE_MEMBERS(ZaDgComplexProxyGraphicsElement);
  ZA_DG_PROXY_TYPE_GETTERS
  ZaDgComplexProxyGraphicsElement() : ZaDgGraphicsElement(new CDGElementComplexUnknownGraphics()) {}
  explicit ZaDgComplexProxyGraphicsElement(ZaDgElementImpl* record) : ZaDgGraphicsElement(record) {}
};
