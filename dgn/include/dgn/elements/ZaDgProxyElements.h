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

  // Symbology of the display header. Setters need write access; those
  // with `applyToChildren` set the same value on every graphic element of
  // the subtree of a complex element. Without a display header a getter
  // answers the header's neutral value and a setter changes nothing.
  /// 0xFFFFFFFF: by level; 0xFFFFFFFE: by cell.
  virtual std::uint32_t getColorIndex() const;
  virtual void setColorIndex(std::uint32_t index, bool applyToChildren = true);
  /// The palette word of the colour (by level: the level's colour).
  /// Throws ZaError(eNotApplicable) without a database or for an index
  /// the database has no colour for.
  virtual std::uint32_t getColor() const;
  /// The index of the database's colour holding the word, else of the
  /// nearest palette entry. Throws ZaError(eOwnerNotSet) without a
  /// database.
  virtual void setColor(std::uint32_t rgb, bool applyToChildren = true);
  virtual std::uint32_t getGraphicsGroupEntryId() const;
  virtual void setGraphicsGroupEntryId(std::uint32_t entryId, bool applyToChildren = true);
  virtual Class getClass() const;
  virtual void setClass(Class elementClass, bool applyToChildren = true);
  /// The level; not passed on to the children.
  virtual std::uint32_t getLevelEntryId() const;
  virtual void setLevelEntryId(std::uint32_t entryId, bool flag = true);
  /// The level record of the entry id; null without a database.
  virtual ZaDgElementId getLevelId() const;
  /// A null id gives entry id 0; another id must open to a level record
  /// (ZaError_NotThatKindOfClass otherwise).
  virtual void setLevelId(const ZaDgElementId& levelId, bool flag = true);
  /// 0..7: the standard line codes; 0x7FFFFFFF by level, 0x7FFFFFFE by cell.
  virtual std::uint32_t getLineStyleEntryId() const;
  virtual void setLineStyleEntryId(std::int32_t entryId, bool applyToChildren = true);
  /// 0..31; 0xFFFFFFFF by level, 0xFFFFFFFE by cell. Another value is not
  /// stored.
  virtual std::uint32_t getLineWeight() const;
  virtual void setLineWeight(std::uint32_t weight, bool applyToChildren = true);
  /// The source's colour, line style, weight and level, on this element
  /// only; the level goes by its record when the source has a database,
  /// else by its entry id.
  virtual void copyProperties(const ZaSmartPtr<ZaDgGraphicsElement>& source);
  /// The display priority; 0 without a display header or outside the
  /// valid range of +-10,000,000.
  virtual std::int32_t getPriority() const;
  /// Stored as given, when there is a display header.
  virtual void setPriority(std::int32_t priority);
  /// Through the overrulable sub-entry points below.
  virtual bool getInvisibleFlag() const { return subGetInvisibleFlag(); }
  virtual void setInvisibleFlag(bool invisible, bool applyToChildren = true) {
    subSetInvisibleFlag(invisible, applyToChildren);
  }
  /// True without a display header.
  virtual bool get3dFormatFlag() const;
  virtual bool getViewIndependentFlag() const { return hasProperty(Dgn8::kPropViewIndependent); }
  virtual void setViewIndependentFlag(bool on) { setProperty(Dgn8::kPropViewIndependent, on); }
  virtual bool getNonPlanarFlag() const { return hasProperty(Dgn8::kPropNonPlanar); }
  virtual void setNonPlanarFlag(bool on) { setProperty(Dgn8::kPropNonPlanar, on); }
  virtual bool getNotSnappableFlag() const { return hasProperty(Dgn8::kPropNotSnappable); }
  virtual void setNotSnappableFlag(bool on) { setProperty(Dgn8::kPropNotSnappable, on); }
  virtual bool getHbitFlag() const { return hasProperty(Dgn8::kPropHBit); }
  virtual void setHbitFlag(bool on) { setProperty(Dgn8::kPropHBit, on); }

  using ZaDgElement::getGeomExtents;
  /// The extents of what the element draws in that view (null: no view),
  /// measured through a DGN drawing context of its database.
  /// eInvalidExtents when the element does not show in the view (the
  /// extents untouched) or draws nothing measurable. Flag bit 0x1 counts
  /// invisible drawables; the others are those of checkVisibility.
  ZaResult getGeomExtents(const ZaDgElementId& viewId, ZaGeExtents3d& extents, std::uint32_t flags = 0) const {
    return subGetGeomExtents(viewId, flags, extents);
  }

 protected:
  virtual ZaResult subGetGeomExtents(const ZaDgElementId& viewId, std::uint32_t flags, ZaGeExtents3d& extents) const;
  virtual bool subGetInvisibleFlag() const { return hasProperty(Dgn8::kPropInvisible); }
  virtual void subSetInvisibleFlag(bool invisible, bool applyToChildren);

 private:
  const CDGDispHeader& displayHeader() const;
  CDGDispHeader& displayHeaderForWrite();
  bool hasProperty(std::uint16_t bit) const;
  void setProperty(std::uint16_t bit, bool on);
  /// Calls `set` on every graphic child, each opened for write; children
  /// that do not open and those of other classes are skipped.
  template <class Set>
  void forEachGraphicChild(Set set) const;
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
