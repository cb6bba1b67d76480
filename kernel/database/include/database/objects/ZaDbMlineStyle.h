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

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbMlineStyleImpl* styleImpl() const {
    return static_cast<ZaDbMlineStyleImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

namespace ZaDbUtils {
/// The style "Standard" of a new drawing: elements at 0.5 and -0.5, both
/// by layer with the given linetype, not yet in a database.
ZaSmartPtr<ZaDbMlineStyle> createDefaultMlineStyle(const ZaDbObjectId& byLayerLinetype);
}  // namespace ZaDbUtils
