// The attribute linkages at the end of a V7 display record, decoded by
// kind: fill colour, association id, hatch pattern, custom line style, text
// options, vertex fractions, database links and linkages of other
// applications kept as bytes.
//
// A linkage in the file, e.g. a fill colour:
//   07 10 41 00   7 words follow, user data (0x10), user id 65
//   01 00 02 08   not read
//   05 00 …       the fill colour 5, then zero bytes
// A linkage whose flag byte has bit 4 clear is a database link of 8 bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dgn/v7/ZaDgIsffInterfaces.h"
#include "dgn/v7/ZaDgIsffStream.h"

/// One attribute linkage as stored: its header and body bytes.
struct CIsffLinkage {
  std::uint8_t wordsToFollow = 0;
  std::uint8_t flags = 0;
  std::uint16_t userId = 0;
  std::vector<std::uint8_t> body;
  bool isUserData() const { return (flags & 0x10) != 0; }
};

/// The text options of a text or text node (linkage 32980). Flags: bit 0 a
/// character spacing is given, bit 1 it is the fixed-width kind (else
/// inter-character), bit 2 underline, bit 3 a slant is given, bit 4
/// vertical text. Spacings are in units of resolution, the slant in degrees.
struct DG_TEXT_OPTIONS {
  std::uint16_t flags = 0;
  double interCharSpacing = 0.0, fixedWidthSpacing = 0.0, underlineSpacing = 0.0, slant = 0.0;
};

/// The modifiers of a custom line style on an element.
class I_dgCustStyleAttrib {
 public:
  /// Bit 0 scale, 3 origin width, 4 end width, 5 and 6 shift, 7 a further
  /// modifier; bits 16 to 20 those of bits 0, 3, 4, 5, 6 given in file
  /// units; bits 30 and 31 kept for writing.
  using FLAGS = std::uint32_t;
  virtual ~I_dgCustStyleAttrib() = default;
  virtual std::uint32_t GetCustLineStyleID() const = 0;
  virtual void SetCustLineStyleID(std::uint32_t id) = 0;
  virtual FLAGS GetFlags() const = 0;
  virtual void SetFlags(FLAGS flags) = 0;
  virtual const double& GetOriginWidth() const = 0;
  virtual void SetOriginWidth(const double& width) = 0;
  virtual const double& GetEndWidth() const = 0;
  virtual void SetEndWidth(const double& width) = 0;
  virtual const double& GetScaleFactor() const = 0;
  virtual void SetScaleFactor(const double& scale) = 0;
  virtual const double& GetShift() const = 0;
  virtual void SetShift(const double& shift) = 0;
};

/// A hatch, cross hatch or symbol pattern on an element.
class I_dgPatternAttrib {
 public:
  /// Bit 0 first spacing, 1 first angle, 2 second spacing, 3 second angle,
  /// 4 scale, 5 symbol cell, 6 tolerance, 7-9 symbology (style, weight,
  /// colour), 10 snappable, 11 rotation, 12 offset, 13 hole style, 15 bound
  /// to multiline lines.
  using FLAGS = std::uint16_t;
  virtual ~I_dgPatternAttrib() = default;
  virtual FLAGS GetFlags() const = 0;
  virtual void SetFlags(FLAGS flags) = 0;
  virtual VN_VERTEX GetOffset() const = 0;
  virtual double GetSpace1() const = 0;
  virtual double GetAngle1() const = 0;
  virtual double GetSpace2() const = 0;
  virtual double GetAngle2() const = 0;
  virtual std::uint16_t GetLineSymb() const = 0;
  virtual void SetLineSymb(std::uint16_t symbology) = 0;
  virtual void SetSpace1(double space) = 0;
  virtual void SetAngle1(double angle) = 0;
  virtual void SetSpace2(double space) = 0;
  virtual void SetAngle2(double angle) = 0;
  virtual void SetScale(double scale) = 0;
  /// Up to six RAD50 characters; a longer name changes nothing.
  virtual void SetCellName(const ZaString& name) = 0;
  virtual ZaString GetCellName() const = 0;
  virtual void SetRotation(const CMatrix33& rotation) = 0;
  virtual const CMatrix33& GetRotation() const = 0;
  virtual double GetScale() const = 0;
  virtual void SetTolerance(double tolerance) = 0;
  virtual double GetTolerance() const = 0;
  virtual void SetOffset(const VN_VERTEX& offset) = 0;
  virtual bool GetTrueScale() const = 0;
  virtual void SetTrueScale(bool on) = 0;
  /// The low line index in the low byte, the high one in the high byte;
  /// the stored linkage gives none, so 0.
  virtual std::uint16_t GetBoundLines() const = 0;
};

/// The common header of every linkage. `GetActualLengthInWords` is the
/// length the linkage needs, its two header words included, before the
/// writer rounds it up to a multiple of four.
class CBaseAttrib {
 public:
  CBaseAttrib() = default;
  explicit CBaseAttrib(const CIsffLinkage& header)
      : m_flags(header.flags), m_wordsToFollow(header.wordsToFollow), m_userId(header.userId),
        m_counted(header.isUserData()) {}
  virtual ~CBaseAttrib() = default;
  virtual bool IsDMRSLinkage() const { return false; }
  virtual unsigned GetActualLengthInWords() const { return m_counted ? m_wordsToFollow : 1; }
  virtual bool IsUnknown() const { return false; }
  std::uint8_t flags() const { return m_flags; }
  std::uint8_t wordsToFollow() const { return m_wordsToFollow; }
  std::uint16_t userId() const { return m_userId; }
  bool isUserLinkage() const { return m_counted; }

 private:
  std::uint8_t m_flags = 0;
  std::uint8_t m_wordsToFollow = 0;
  std::uint16_t m_userId = 0;
  bool m_counted = false;
};

/// A linkage of another application: its body as read.
class CUnknownAttrib : public CBaseAttrib {
 public:
  using CBaseAttrib::CBaseAttrib;
  bool IsUnknown() const override { return true; }
  std::vector<std::uint8_t> data;
};

class CFillAttrib : public CBaseAttrib {
 public:
  using CBaseAttrib::CBaseAttrib;
  unsigned GetActualLengthInWords() const override { return 5; }
  std::uint8_t fillColor = 0;
};

class CAssocAttrib : public CBaseAttrib {
 public:
  using CBaseAttrib::CBaseAttrib;
  unsigned GetActualLengthInWords() const override { return 4; }
  std::uint32_t AssociationId = 0;
};

/// A database link: two words after the header's.
class CDMRSAttrib : public CBaseAttrib {
 public:
  using CBaseAttrib::CBaseAttrib;
  bool IsDMRSLinkage() const override { return true; }
  unsigned GetActualLengthInWords() const override { return 4; }
  std::uint16_t words[2] = {0, 0};
};

class CTextAttrib : public CBaseAttrib, public DG_TEXT_OPTIONS {
 public:
  using CBaseAttrib::CBaseAttrib;
  unsigned GetActualLengthInWords() const override;
};

/// A custom line style with its modifiers; the values in file units are
/// kept beside those the interface gives out.
class CCustStyleAttrib : public CBaseAttrib, public I_dgCustStyleAttrib {
 public:
  using CBaseAttrib::CBaseAttrib;
  unsigned GetActualLengthInWords() const override;
  std::uint32_t GetCustLineStyleID() const override { return m_styleId; }
  void SetCustLineStyleID(std::uint32_t id) override { m_styleId = id; }
  FLAGS GetFlags() const override { return m_flags; }
  void SetFlags(FLAGS flags) override { m_flags = flags; }
  const double& GetOriginWidth() const override { return m_originWidth; }
  void SetOriginWidth(const double& width) override { m_originWidth = width; }
  const double& GetEndWidth() const override { return m_endWidth; }
  void SetEndWidth(const double& width) override { m_endWidth = width; }
  const double& GetScaleFactor() const override { return m_scale; }
  void SetScaleFactor(const double& scale) override { m_scale = scale; }
  const double& GetShift() const override { return m_shift; }
  void SetShift(const double& shift) override { m_shift = shift; }
  /// Reads the body: the style id, then (unless the linkage holds the id
  /// alone) the stored flags and the values they announce; values the
  /// body does not hold keep their defaults.
  void decode(const CIsffLinkage& link, double scale);
  double fileScale = 1.0, fileOriginWidth = 0.0, fileEndWidth = 0.0, fileShift = 0.0;

 private:
  std::uint32_t m_styleId = 0;
  FLAGS m_flags = 0;
  double m_originWidth = 0.0, m_endWidth = 0.0, m_scale = 1.0, m_shift = 0.0;
};

/// A hatch pattern. A new one has all values 0, the identity rotation and
/// no cell name.
class CPatternAttrib : public CBaseAttrib, public I_dgPatternAttrib {
 public:
  using CBaseAttrib::CBaseAttrib;
  unsigned GetActualLengthInWords() const override;
  FLAGS GetFlags() const override { return m_flags; }
  void SetFlags(FLAGS flags) override { m_flags = flags; }
  VN_VERTEX GetOffset() const override { return m_offset; }
  double GetSpace1() const override { return m_space1; }
  double GetAngle1() const override { return m_angle1; }
  double GetSpace2() const override { return m_space2; }
  double GetAngle2() const override { return m_angle2; }
  std::uint16_t GetLineSymb() const override { return m_symbology; }
  void SetLineSymb(std::uint16_t symbology) override { m_symbology = symbology; }
  void SetSpace1(double space) override { m_space1 = space; }
  void SetAngle1(double angle) override { m_angle1 = angle; }
  void SetSpace2(double space) override { m_space2 = space; }
  void SetAngle2(double angle) override { m_angle2 = angle; }
  void SetScale(double scale) override { m_scale = scale; }
  void SetCellName(const ZaString& name) override { m_cell.SetString(name); }
  ZaString GetCellName() const override;
  void SetRotation(const CMatrix33& rotation) override { m_rotation = rotation; }
  const CMatrix33& GetRotation() const override { return m_rotation; }
  double GetScale() const override { return m_scale; }
  void SetTolerance(double tolerance) override { m_tolerance = tolerance; }
  double GetTolerance() const override { return m_tolerance; }
  void SetOffset(const VN_VERTEX& offset) override { m_offset = offset; }
  bool GetTrueScale() const override { return m_trueScale; }
  void SetTrueScale(bool on) override { m_trueScale = on; }
  std::uint16_t GetBoundLines() const override { return 0; }
  std::uint16_t GetSecondFlags() const { return m_flags2; }
  double GetPixelSize() const { return m_pixelSize; }
  std::uint16_t GetIslandStyle() const { return m_islandStyle; }
  std::uint16_t GetHoleStyle() const { return m_holeStyle; }
  /// Reads the fields the flags announce, in stored order; a body that
  /// ends early leaves the rest at their defaults.
  void decode(const CIsffLinkage& link, bool is3d, double scale);

 private:
  FLAGS m_flags = 0;
  std::uint16_t m_flags2 = 0;
  double m_space1 = 0.0, m_angle1 = 0.0, m_space2 = 0.0, m_angle2 = 0.0, m_scale = 0.0;
  CIsffRad50 m_cell;
  double m_tolerance = 0.0;
  std::uint16_t m_symbology = 0;
  CMatrix33 m_rotation;
  VN_VERTEX m_offset;
  bool m_trueScale = false;
  double m_pixelSize = 0.0;
  std::uint16_t m_islandStyle = 0, m_holeStyle = 0;
};

/// The fractions of an element's vertices in 1/32767 of a unit: the raw
/// words as stored, then, after `loadData`, one offset per vertex.
class CVertexAttrib : public CBaseAttrib {
 public:
  using CBaseAttrib::CBaseAttrib;
  /// Triples when the words give `count` of them, else pairs when they give
  /// `count` pairs, else by the 3D flag; surplus words are ignored.
  void loadData(unsigned count);
  /// The offset of vertex `index` in units; relative to the first vertex
  /// when `relative` and index > 0. Past the offsets (0, 0, 0), unless
  /// relative, which throws ZaError_InvalidIndex, as a negative index does.
  VN_VERTEX GetPointAdding(int index, bool relative) const;
  /// Offsets decoded as pairs read again as triples of the same words.
  void convert2dTo3d();
  std::vector<VN_VERTEX_ATTR> offsets;
  std::vector<std::uint16_t> raw;
  bool is3D = false;
  std::int16_t offsetCount = 0;
  std::uint16_t secondWord = 0;
};

/// Accepts a linkage of the id, or with `dmrsToo` any database link.
struct CAttribCompare {
  std::uint16_t id;
  bool dmrsToo;
  bool operator()(const CBaseAttrib& a) const { return a.userId() == id || (dmrsToo && a.IsDMRSLinkage()); }
};

/// The text options of a text options linkage; sizes are divided by
/// `scale`. A flag whose value the body does not hold reads nothing (an
/// underline without its spacing loses its flag).
DG_TEXT_OPTIONS decodeIsffTextOptions(const CIsffLinkage& link, double scale);

/// The linkage object of a stored linkage, by its kind.
std::unique_ptr<CBaseAttrib> decodeIsffAttrib(const CIsffLinkage& link, bool is3d, double scale);
