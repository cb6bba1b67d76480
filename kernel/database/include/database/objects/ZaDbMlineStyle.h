// Multiline styles ("MLINESTYLE"): the parallel elements of a multiline
// (offset, colour, linetype), its caps, joints and fill, kept in the
// multiline style dictionary under their name.
//
//   0 MLINESTYLE ... 100 AcDbMlineStyle  2 Standard  70 0  3   62 256
//   51 90.0  52 90.0  71 2  49 0.5  62 256  6 BYLAYER  49 -0.5  62 256  6 BYLAYER
//
// is the default "Standard" style of a new drawing in a DXF file.
#pragma once

#include "runtime/base/ZaArray.h"
#include "database/object/ZaCmColor.h"
#include "database/object/ZaDbObject.h"

class ZaAuditInfo;
class ZaDbDatabase;

class ZaDbMlineStyleImpl : public ZaDbObjectImpl {
 public:
  struct Segment {
    ZaCmColor color;
    ZaDbObjectId linetype;
    double offset = 0.0;
  };
  /// Before the first element of a smaller offset (in front of equal
  /// ones) when `ordered`, else at the end; the new element's index.
  int addElement(double offset, const ZaCmColor& color, const ZaDbObjectId& linetype, bool ordered);
  /// At most 31 characters and no space; the empty name is valid.
  static bool isValidName(const ZaString& name);
  /// An invalid name becomes valid (cut to 31 characters, spaces made
  /// '_') and unique in the owning dictionary, whose entry follows it;
  /// reported on `info` when given, and left alone by an audit that does
  /// not fix errors.
  void fixName(ZaAuditInfo* info);
  /// Angles of the caps, the element list, each element's linetype and
  /// colour, the fill colour and the name.
  void audit(ZaAuditInfo* info) override;

  ZaString m_name;
  ZaString m_description;
  ZaCmColor m_fillColor{ZaCmEntityColor::kByLayer};
  double m_startAngle = 1.5707963267948966;
  double m_endAngle = 1.5707963267948966;
  std::uint16_t m_flags = 0;
  ZaArray<Segment> m_segments;
};

class ZaDbMlineStyle : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMlineStyle);
  ZaDbMlineStyle();

  /// The flag bits (DXF group 70).
  enum Flags : std::uint16_t {
    kFilled = 0x1, kShowMiters = 0x2, kStartSquareCap = 0x10, kStartInnerArcs = 0x20, kStartRoundCap = 0x40,
    kEndSquareCap = 0x100, kEndInnerArcs = 0x200, kEndRoundCap = 0x400
  };

  /// ZaError(eInvalidInput), nothing changed, for more than 31 characters
  /// or a space.
  void setName(const ZaString& name);
  ZaString name() const;
  void setDescription(const ZaString& text);
  ZaString description() const;
  std::uint16_t flags() const;
  void setFlags(std::uint16_t flags);
  bool filled() const { return (flags() & kFilled) != 0; }
  void setFilled(bool on) { setFlag(kFilled, on); }
  bool showMiters() const { return (flags() & kShowMiters) != 0; }
  void setShowMiters(bool on) { setFlag(kShowMiters, on); }
  bool startSquareCap() const { return (flags() & kStartSquareCap) != 0; }
  void setStartSquareCap(bool on) { setFlag(kStartSquareCap, on); }
  bool startInnerArcs() const { return (flags() & kStartInnerArcs) != 0; }
  void setStartInnerArcs(bool on) { setFlag(kStartInnerArcs, on); }
  bool startRoundCap() const { return (flags() & kStartRoundCap) != 0; }
  void setStartRoundCap(bool on) { setFlag(kStartRoundCap, on); }
  bool endSquareCap() const { return (flags() & kEndSquareCap) != 0; }
  void setEndSquareCap(bool on) { setFlag(kEndSquareCap, on); }
  bool endInnerArcs() const { return (flags() & kEndInnerArcs) != 0; }
  void setEndInnerArcs(bool on) { setFlag(kEndInnerArcs, on); }
  bool endRoundCap() const { return (flags() & kEndRoundCap) != 0; }
  void setEndRoundCap(bool on) { setFlag(kEndRoundCap, on); }
  ZaCmColor fillColor() const;
  void setFillColor(const ZaCmColor& color);
  /// Radians.
  double startAngle() const;
  void setStartAngle(double angle);
  double endAngle() const;
  void setEndAngle(double angle);
  int numElements() const;
  /// `index` must lie in 0..numElements() - 1.
  void getElementAt(int index, double& offset, ZaCmColor& color, ZaDbObjectId& linetype) const;
  /// In offset order, largest first; the new element's index.
  int addElement(double offset, const ZaCmColor& color, const ZaDbObjectId& linetype, bool checkIfReferenced = true);
  /// Replaces element `index`, which then takes its place by offset;
  /// ZaError(eInvalidIndex), nothing changed, outside 0..numElements() - 1.
  void setElement(int index, double offset, const ZaCmColor& color, const ZaDbObjectId& linetype);
  /// ZaError(eInvalidIndex), nothing changed, outside 0..numElements() - 1.
  void removeElementAt(int index);
  /// Angles 90 degrees, no flags, description and name, fill colour by
  /// block, no elements.
  void initMlineStyle();
  /// All data of `source`.
  void set(const ZaDbMlineStyle& source, bool checkIfReferenced = true);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// A style bound in from a cross-reference takes the name its entry got
  /// (cut to 31 characters, spaces made '_').
  void appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) override;

  ZaDbMlineStyleImpl* styleImpl() const {
    return static_cast<ZaDbMlineStyleImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 private:
  void setFlag(std::uint16_t bit, bool on) { setFlags(std::uint16_t(on ? flags() | bit : flags() & ~bit)); }
};

namespace ZaDbUtils {
/// The style "Standard" of a new drawing: elements at 0.5 and -0.5, both
/// by layer with the given linetype, not yet in a database.
ZaSmartPtr<ZaDbMlineStyle> createDefaultMlineStyle(const ZaDbObjectId& byLayerLinetype);
}  // namespace ZaDbUtils
