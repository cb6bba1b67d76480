// XAttributes with small fixed binary payloads: the annotation scale of an
// annotation cell, an auxiliary coordinate system, a template's header and
// id, the extended type of an element, the active flag of a KML placemark
// and how the regions of a view's or a reference's clip volume show.
//
// Example: the extended element type payload 00 00 6E 00 FF FF FF FF gives
// element type 0x006E0000 with flags 0xFFFFFFFF.
#pragma once

#include <cstdint>

#include "dgn/models/ZaDgModel.h"
#include "dgn/xattributes/ZaDgXAttribute.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/text/ZaString.h"

// Forward declarations are enough because ZaDgClipRegions takes the reader and writer only by
// reference. Code that defines or uses them needs the full types.
class ZaDgRecordReader;
class ZaDgRecordWriter;

/// What every kind here holds besides its fields: the XAttribute id.
template <class Interface, std::uint32_t HandlerId>
class ZaDgFixedXAttributeBase : public Interface {
 public:
  // The handler id is a template argument, so it is fixed for each kind at compile time and takes
  // no room in the object.
  std::uint32_t getHandlerId() const override { return HandlerId; }
  std::uint32_t getXAttrId() const override { return m_xAttrId; }
  // The readData and writeData signatures carry no XAttribute id, so a caller that needs a
  // particular one sets it here, apart from the payload.
  void setXAttrId(std::uint32_t id) override { m_xAttrId = id; }

 private:
  // Private to the base, so the Impl classes reach it only through getXAttrId and setXAttrId. It
  // is 0 until set.
  std::uint32_t m_xAttrId = 0;
};

// Each kind in this header is a pair: an abstract interface that callers program against, and an
// Impl that holds the fields and converts the payload. ZaDgFixedXAttributeBase sits between the
// two and supplies the id methods, so an Impl overrides only readData, writeData and its own
// accessors.
class ZaDgAnnotationCellXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgAnnotationCellXAttribute);
  // The constant belongs to the interface rather than the Impl because the Impl names it in its
  // own base clause, where the Impl itself is not yet a complete type. The other kinds follow the
  // same pattern.
  static constexpr std::uint32_t kHandlerId = 0x57020000u;
  virtual double getAnnotationScale() const = 0;
  /// Ignores a scale of 0 or less.
  virtual void setAnnotationScale(double scale) = 0;
};

class ZaDgAnnotationCellXAttributeImpl
    : public ZaDgFixedXAttributeBase<ZaDgAnnotationCellXAttribute, ZaDgAnnotationCellXAttribute::kHandlerId> {
 public:
  /// ZaError(eEndOfFile) below 8 bytes.
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  double getAnnotationScale() const override { return m_scale; }
  void setAnnotationScale(double scale) override {
    // A refused scale leaves the previous one in place and reports nothing: after 50, a call with
    // -2 still leaves 50. NaN is refused too, since the comparison is false for it.
    if (scale > 0) m_scale = scale;
  }

 private:
  // The start value already meets the setter's rule of being above 0, so a new object has a usable
  // scale without any call.
  double m_scale = 1.0;
};

class ZaDgAcsXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgAcsXAttribute);
  static constexpr std::uint32_t kHandlerId = 0x57170001u;
  static constexpr std::uint32_t kExtraDataSize = 40;
  virtual ZaGePoint3d getOrigin() const = 0;
  virtual void setOrigin(const ZaGePoint3d& origin) = 0;
  /// Only the upper-left 3x3 part is stored.
  virtual ZaGeMatrix3d getRotation() const = 0;
  virtual void setRotation(const ZaGeMatrix3d& rotation) = 0;
  virtual bool getViewIndependentFlag() const = 0;
  virtual void setViewIndependentFlag(bool on) = 0;
  virtual ZaDgModel::AcsType getAcsType() const = 0;
  virtual void setAcsType(const ZaDgModel::AcsType& type) = 0;
  // Kept at its full 64 bits, unlike the parent and template ids further down, which are cut to
  // 32.
  virtual std::uint64_t getAcsElementId() const = 0;
  virtual void setAcsElementId(std::uint64_t id) = 0;
  virtual bool getExtraDataFlag() const = 0;
  virtual void setExtraDataFlag(bool on) = 0;
  virtual ZaBinaryData getExtraData() const = 0;
  virtual void setExtraData(const ZaBinaryData& data) = 0;
  virtual double getScale() const = 0;
  virtual void setScale(double scale) = 0;
};

class ZaDgAcsXAttributeImpl : public ZaDgFixedXAttributeBase<ZaDgAcsXAttribute, ZaDgAcsXAttribute::kHandlerId> {
 public:
  // Defined outside the header, so the member initializers below may not be the whole of a new
  // object's starting state.
  ZaDgAcsXAttributeImpl();
  /// A payload of one word (or the grid prefix alone) changes nothing else;
  /// one ending inside the record throws ZaError(eEndOfFile).
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  /// Military grids first write a marker and their grid flags.
  void writeData(ZaBinaryData& payload) const override;
  ZaGePoint3d getOrigin() const override { return m_origin; }
  void setOrigin(const ZaGePoint3d& origin) override { m_origin = origin; }
  ZaGeMatrix3d getRotation() const override { return m_rotation; }
  void setRotation(const ZaGeMatrix3d& rotation) override { m_rotation = rotation; }
  bool getViewIndependentFlag() const override { return m_viewIndependent; }
  void setViewIndependentFlag(bool on) override { m_viewIndependent = on; }
  ZaDgModel::AcsType getAcsType() const override { return m_type; }
  // The type also decides the form of the payload, because military grids get a prefix before the
  // record. Changing it therefore changes what writeData puts out, not just one field.
  void setAcsType(const ZaDgModel::AcsType& type) override { m_type = type; }
  std::uint64_t getAcsElementId() const override { return m_elementId; }
  void setAcsElementId(std::uint64_t id) override { m_elementId = id; }
  bool getExtraDataFlag() const override { return m_hasExtraData; }
  void setExtraDataFlag(bool on) override { m_hasExtraData = on; }
  ZaBinaryData getExtraData() const override { return m_extraData; }
  // The block and its flag are independent. Storing data does not turn on m_hasExtraData, and
  // clearing the flag leaves the block in place, so a caller who wants them to agree sets both.
  // The length is not compared with kExtraDataSize here.
  void setExtraData(const ZaBinaryData& data) override { m_extraData = data; }
  double getScale() const override { return m_scale; }
  // Stored without the check that the annotation scale has, so zero and negative values are kept
  // as given.
  void setScale(double scale) override { m_scale = scale; }

 private:
  ZaGePoint3d m_origin{0, 0, 0};
  // It has no initializer here, so its first value comes from the constructor or from the matrix
  // type's own default.
  ZaGeMatrix3d m_rotation;
  double m_scale = 1.0;
  bool m_viewIndependent = false;
  // A new object starts as rectangular, so the military grid prefix comes into play only after the
  // type is changed by setAcsType or by a read.
  ZaDgModel::AcsType m_type = ZaDgModel::kRectangular;
  std::uint64_t m_elementId = 0;
  bool m_hasExtraData = false;
  ZaBinaryData m_extraData;
};

class ZaDgTemplateHeaderXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgTemplateHeaderXAttribute);
  static constexpr std::uint32_t kHandlerId = 0x583B0001u;
  // The enum names no values but has a fixed 32-bit underlying type, so any 32-bit code is a valid
  // value and can be held without loss. Callers make one with a cast, as in
  // ZaDgTemplateHeaderType(1).
  enum ZaDgTemplateHeaderType : std::uint32_t {};
  virtual std::uint32_t getTemplateOrder() const = 0;
  virtual void setTemplateOrder(std::uint32_t order) = 0;
  virtual ZaDgTemplateHeaderType getTemplateType() const = 0;
  virtual void setTemplateType(ZaDgTemplateHeaderType type) = 0;
  virtual ZaString getTemplateName() const = 0;
  virtual void setTemplateName(const ZaString& name) = 0;
  virtual std::uint64_t getParentId() const = 0;
  /// Keeps the low 32 bits.
  virtual void setParentId(std::uint64_t id) = 0;
};

class ZaDgTemplateHeaderXAttributeImpl
    : public ZaDgFixedXAttributeBase<ZaDgTemplateHeaderXAttribute, ZaDgTemplateHeaderXAttribute::kHandlerId> {
 public:
  /// A payload ending before the parent id reads it as 0; one ending before
  /// the marker byte throws ZaError(eEndOfFile).
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  std::uint32_t getTemplateOrder() const override { return m_order; }
  void setTemplateOrder(std::uint32_t order) override { m_order = order; }
  ZaDgTemplateHeaderType getTemplateType() const override { return m_type; }
  void setTemplateType(ZaDgTemplateHeaderType type) override { m_type = type; }
  ZaString getTemplateName() const override { return m_name; }
  void setTemplateName(const ZaString& name) override { m_name = name; }
  std::uint64_t getParentId() const override { return m_parentId; }
  // The cast drops the high half without an error: 0x100000005 is stored as 5, and getParentId
  // then returns 5. An id that needs more than 32 bits does not survive a set and get.
  void setParentId(std::uint64_t id) override { m_parentId = std::uint32_t(id); }

 private:
  // Neither these words nor m_marker has an accessor, so users of the interface can neither see
  // nor change them. A new object starts with the values given here.
  std::uint32_t m_words[2] = {1, 0x01010100};
  std::uint32_t m_order = 1;
  // The cast is required because an integer does not convert to an enum implicitly and the enum
  // has no named constant for 1.
  ZaDgTemplateHeaderType m_type = ZaDgTemplateHeaderType(1);
  ZaString m_name;
  std::uint8_t m_marker = 0x15;
  // Only 32 bits wide although the accessors use 64, so getParentId widens it with zeros.
  std::uint32_t m_parentId = 0;
};

class ZaDgTemplateIdXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgTemplateIdXAttribute);
  static constexpr std::uint32_t kHandlerId = 0x583B0004u;
  virtual std::uint64_t getTemplateId() const = 0;
  /// Keeps the low 32 bits.
  virtual void setTemplateId(std::uint64_t id) = 0;
};

class ZaDgTemplateIdXAttributeImpl
    : public ZaDgFixedXAttributeBase<ZaDgTemplateIdXAttribute, ZaDgTemplateIdXAttribute::kHandlerId> {
 public:
  /// Five prefix bytes kept as read, then the id; ZaError(eEndOfFile) below
  /// 9 bytes.
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  std::uint64_t getTemplateId() const override { return m_id; }
  // Cuts the id as setParentId does, so 0x200000007 becomes 7.
  void setTemplateId(std::uint64_t id) override { m_id = std::uint32_t(id); }

 private:
  // These five bytes and the four of m_id make up the nine that readData needs. The values here
  // serve a new object until a read replaces them.
  std::uint8_t m_prefix[5] = {0x00, 0x00, 0x01, 0x01, 0x15};
  std::uint32_t m_id = 0;
};

class ZaDgExtendedElementTypeXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgExtendedElementTypeXAttribute);
  // The same value as kZaDgDisplayStyleMarkerHandlerId in the display style header, so the marker
  // on the display style table shares this handler id. The two constants are written out
  // separately and have to be kept equal.
  static constexpr std::uint32_t kHandlerId = 0x56EC0000u;
  /// The extended type of an element (0x006E0000: a KML placemark).
  enum ZaDgExtendedElementType : std::uint32_t { kNoExtendedType = 0, kKmlPlacemarkType = 0x006E0000u };
  virtual ZaDgExtendedElementType getElementType() const = 0;
  virtual void setElementType(const ZaDgExtendedElementType& type) = 0;
  virtual std::uint32_t getFlags() const = 0;
  virtual void setFlags(std::uint32_t flags) = 0;
};

class ZaDgExtendedElementTypeXAttributeImpl
    : public ZaDgFixedXAttributeBase<ZaDgExtendedElementTypeXAttribute, ZaDgExtendedElementTypeXAttribute::kHandlerId> {
 public:
  /// ZaError(eEndOfFile) below 8 bytes.
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  ZaDgExtendedElementType getElementType() const override { return m_type; }
  // Sets the type alone. Choosing kKmlPlacemarkType leaves m_flags as it was, 0 in a new object,
  // so other flags need their own setFlags call.
  void setElementType(const ZaDgExtendedElementType& type) override { m_type = type; }
  std::uint32_t getFlags() const override { return m_flags; }
  void setFlags(std::uint32_t flags) override { m_flags = flags; }

 private:
  // The enum's underlying type is fixed at 32 bits, so codes other than the two named ones can
  // also be held and returned unchanged.
  ZaDgExtendedElementType m_type = kNoExtendedType;
  std::uint32_t m_flags = 0;
};

class ZaDgKMLPlacemarkXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgKMLPlacemarkXAttribute);
  static constexpr std::uint32_t kHandlerId = 0x57190000u;
  virtual bool getActivePlacemarkFlag() const = 0;
  virtual void setActivePlacemarkFlag(bool on) = 0;
};

class ZaDgKMLPlacemarkXAttributeImpl
    : public ZaDgFixedXAttributeBase<ZaDgKMLPlacemarkXAttribute, ZaDgKMLPlacemarkXAttribute::kHandlerId> {
 public:
  /// ZaError(eEndOfFile) below 8 bytes.
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  bool getActivePlacemarkFlag() const override { return m_active; }
  void setActivePlacemarkFlag(bool on) override { m_active = on; }

 private:
  // It has no accessor, so users of the interface cannot reach it. A new object starts with 1.
  std::uint32_t m_leadingWord = 1;
  bool m_active = false;
};

/// How one region of a clip volume (forward, back, cut, outside) shows.
struct ZaDgClipRegion {
  // In the stored flags word described below, snapping and locating have the opposite sense to
  // these fields: a set bit means not allowed. The defaults therefore correspond to 1, turning
  // snap off gives 3, and turning only display off gives 0.
  bool display = true;
  bool snap = true;
  bool locate = true;
  // An untouched region reports 0xFFFFFFFF, not 0, as its entry id, so code looking for an unset
  // style must not test for zero.
  std::uint32_t displayStyle = 0xFFFFFFFFu;
};

/// The four regions: a flags word (bit 0 displayed, bit 1 no snapping,
/// bit 2 no locating) and a display style entry id each, after a reserved
/// word. Shared by the view and the reference kinds.
class ZaDgClipRegions {
 public:
  // The values index m_regions directly, so they must stay 0 to 3 and in step with the array's
  // size.
  enum Region { kForward = 0, kBack = 1, kCut = 2, kOutside = 3 };
  ZaDgClipRegions();
  // There is no range check, so r must be one of the four enumerators. The result refers into the
  // array, which is what lets the generated setters change a region in place.
  ZaDgClipRegion& operator[](Region r) { return m_regions[r]; }
  const ZaDgClipRegion& operator[](Region r) const { return m_regions[r]; }
  /// ZaError(eEndOfFile) when the payload ends first; regions read before
  /// keep their new values.
  void read(ZaDgRecordReader& in);
  // The size follows from the layout: a reserved word of 4 bytes plus four regions of 8 bytes each
  // gives 36.
  void write(ZaDgRecordWriter& out) const;

 private:
  ZaDgClipRegion m_regions[4];
};

// Expands to eight inline members, a getter and a setter for each field of one region. With
// Forward and kForward, getForwardDisplayFlag reads regions()[ZaDgClipRegions::kForward].display.
// The using class must declare both overloads of regions(), since the getters are const and the
// setters are not. The members are not virtual, so an Impl redirects all of them by overriding
// regions() alone. Uses take no trailing semicolon.
#define ZA_DG_CLIP_REGION_ACCESSORS(Name, Region)                                                          \
  bool get##Name##DisplayFlag() const { return regions()[ZaDgClipRegions::Region].display; }              \
  void set##Name##DisplayFlag(bool on) { regions()[ZaDgClipRegions::Region].display = on; }               \
  bool get##Name##SnapFlag() const { return regions()[ZaDgClipRegions::Region].snap; }                    \
  void set##Name##SnapFlag(bool on) { regions()[ZaDgClipRegions::Region].snap = on; }                     \
  bool get##Name##LocateFlag() const { return regions()[ZaDgClipRegions::Region].locate; }                \
  void set##Name##LocateFlag(bool on) { regions()[ZaDgClipRegions::Region].locate = on; }                 \
  std::uint32_t get##Name##DisplayStyleEntryId() const { return regions()[ZaDgClipRegions::Region].displayStyle; } \
  void set##Name##DisplayStyleEntryId(std::uint32_t id) { regions()[ZaDgClipRegions::Region].displayStyle = id; }

class ZaDgClipVolumeSettingsXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgClipVolumeSettingsXAttribute);
  static constexpr std::uint32_t kHandlerId = 0x58620000u;
  // Hands out the object's own regions, not a copy, so changes through the reference take effect
  // at once. It must not be kept longer than the object lives.
  virtual ZaDgClipRegions& regions() = 0;
  virtual const ZaDgClipRegions& regions() const = 0;
  ZA_DG_CLIP_REGION_ACCESSORS(Forward, kForward)
  ZA_DG_CLIP_REGION_ACCESSORS(Back, kBack)
  ZA_DG_CLIP_REGION_ACCESSORS(Cut, kCut)
  ZA_DG_CLIP_REGION_ACCESSORS(Outside, kOutside)
};

class ZaDgClipVolumeSettingsXAttributeImpl
    : public ZaDgFixedXAttributeBase<ZaDgClipVolumeSettingsXAttribute, ZaDgClipVolumeSettingsXAttribute::kHandlerId> {
 public:
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  /// 36 bytes.
  void writeData(ZaBinaryData& payload) const override;
  // Both overloads return the same member, so values set through the generated setters are the
  // ones the getters see.
  ZaDgClipRegions& regions() override { return m_regions; }
  const ZaDgClipRegions& regions() const override { return m_regions; }

 private:
  ZaDgClipRegions m_regions;
};

// Repeats the region accessors instead of deriving from the view kind, so a pointer to
// ZaDgClipVolumeSettingsXAttribute cannot refer to it. Code meant for both kinds can take the
// ZaDgClipRegions that regions() returns.
class ZaDgXRefClipVolumeSettingsXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgXRefClipVolumeSettingsXAttribute);
  static constexpr std::uint32_t kHandlerId = 0x586C0000u;
  virtual ZaDgClipRegions& regions() = 0;
  virtual const ZaDgClipRegions& regions() const = 0;
  ZA_DG_CLIP_REGION_ACCESSORS(Forward, kForward)
  ZA_DG_CLIP_REGION_ACCESSORS(Back, kBack)
  ZA_DG_CLIP_REGION_ACCESSORS(Cut, kCut)
  ZA_DG_CLIP_REGION_ACCESSORS(Outside, kOutside)
  virtual std::uint64_t getBoundaryId() const = 0;
  virtual void setBoundaryId(std::uint64_t id) = 0;
  virtual std::uint64_t getMaskId() const = 0;
  virtual void setMaskId(std::uint64_t id) = 0;
  virtual std::uint32_t getPresentationDisplayStyleEntryId() const = 0;
  virtual void setPresentationDisplayStyleEntryId(std::uint32_t id) = 0;
  virtual std::uint32_t getPresentationFlags() const = 0;
  virtual void setPresentationFlags(std::uint32_t flags) = 0;
};

class ZaDgXRefClipVolumeSettingsXAttributeImpl
    : public ZaDgFixedXAttributeBase<ZaDgXRefClipVolumeSettingsXAttribute, ZaDgXRefClipVolumeSettingsXAttribute::kHandlerId> {
 public:
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  /// 64 bytes: the regions, a reserved word, the two ids, the presentation
  /// display style and flags.
  void writeData(ZaBinaryData& payload) const override;
  ZaDgClipRegions& regions() override { return m_regions; }
  const ZaDgClipRegions& regions() const override { return m_regions; }
  std::uint64_t getBoundaryId() const override { return m_boundaryId; }
  void setBoundaryId(std::uint64_t id) override { m_boundaryId = id; }
  std::uint64_t getMaskId() const override { return m_maskId; }
  void setMaskId(std::uint64_t id) override { m_maskId = id; }
  std::uint32_t getPresentationDisplayStyleEntryId() const override { return m_presentationStyle; }
  void setPresentationDisplayStyleEntryId(std::uint32_t id) override { m_presentationStyle = id; }
  std::uint32_t getPresentationFlags() const override { return m_presentationFlags; }
  void setPresentationFlags(std::uint32_t flags) override { m_presentationFlags = flags; }

 private:
  // The 64 bytes written add up from these fields: 36 for the regions, 4 for the reserved word, 8
  // for each of the two ids and 4 each for the presentation style and flags. A new field or a
  // wider one would change that size.
  ZaDgClipRegions m_regions;
  std::uint64_t m_boundaryId = 0;
  std::uint64_t m_maskId = 0;
  // Starts with the same value as displayStyle in ZaDgClipRegion, so an unset entry id looks alike
  // in both places.
  std::uint32_t m_presentationStyle = 0xFFFFFFFFu;
  std::uint32_t m_presentationFlags = 0;
};

/// The handlers of these kinds in the XAttribute factory, set and removed
/// together once their classes are registered.
void zadgSetFixedXAttributeHandlers();
// Works on the kinds as one group, and this header offers no call to remove a single handler.
void zadgRemoveFixedXAttributeHandlers();
