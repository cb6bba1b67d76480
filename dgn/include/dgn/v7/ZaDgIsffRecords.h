// The records of a loaded V7 design file: the record, element and display
// headers, the attribute linkages, the design-file settings, the linear
// element, text and cell records, records kept as bytes, and the records
// list that holds them in file order (components of complex records in a
// list of their owner's).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dgn/v7/ZaDgIsffAttributes.h"
#include "dgn/v7/ZaDgIsffStream.h"

class CIsffRecordsList;
class CDispHeader;
class I_dgEntity;

/// The header of every record: the header word as stored and the element id
/// given while loading.
class CRecHeader : public I_dgRecHeader {
 public:
  explicit CRecHeader(std::uint16_t headerWord) : m_headerWord(headerWord) {}
  ~CRecHeader() override = default;
  CRecHeader(const CRecHeader&) = delete;
  CRecHeader& operator=(const CRecHeader&) = delete;

  unsigned GetType() const override { return m_headerWord >> 8 & 0x7F; }
  unsigned GetLevel() const override { return m_headerWord & 0x3F; }
  void SetLevel(unsigned level) override {
    m_headerWord = std::uint16_t((m_headerWord & ~0x3Fu) | (level & 0x3F));
  }
  bool IsDeleted() const override { return (m_headerWord & 0x8000) != 0; }
  void SetDeleted(bool deleted) override {
    m_headerWord = std::uint16_t(deleted ? m_headerWord | 0x8000 : m_headerWord & 0x7FFF);
  }
  /// Bit 7: a component of the complex element before it (the 3D flag in the
  /// design-file header).
  bool IsComplexComponent() const { return (m_headerWord & 0x80) != 0; }
  std::uint16_t headerWord() const { return m_headerWord; }
  std::uint32_t getRecordIndex() const override { return m_recordIndex; }
  void setRecordIndex(std::uint32_t index) override { m_recordIndex = index; }
  bool getFixedElementIdFlag() const override { return m_fixedId; }
  void setFixedElementIdFlag(bool fixed) override { m_fixedId = fixed; }
  bool IsKnownRecordType() const override { return true; }
  CIsffRecordsList* GetSubRecordsList() override { return nullptr; }
  virtual CDispHeader* GetDispHeader() { return nullptr; }
  /// The record's interface face (colour table, level names, application
  /// data…); null for records without one.
  I_dgEntity* GetEntityItf() override { return nullptr; }
  I_dgElemHeader* GetElemHeaderItf() override { return nullptr; }

  /// Reads the record from the stream positioned after its words to follow.
  virtual void read(CIsffStream& in);
  /// Writes the whole record, its components included; a kind without a
  /// writer throws ZaError(eNotImplementedYet).
  virtual void write(CIsffOutStream& out) const;

 protected:
  std::uint16_t m_headerWord;

 private:
  std::uint32_t m_recordIndex = 0;
  bool m_fixedId = false;
};

/// A record with the range box (low and high corners, in units of
/// resolution as stored).
class CElHeader : public CRecHeader, public I_dgElemHeader {
 public:
  using CRecHeader::CRecHeader;
  I_dgElemHeader* GetElemHeaderItf() override { return this; }
  I_dgDispElemHeader* GetDispElemHeaderItf() override { return nullptr; }
  void GetRange(VN_VERTEX& low, VN_VERTEX& high) const override {
    low = m_low;
    high = m_high;
  }
  void SetRange(const VN_VERTEX& low, const VN_VERTEX& high) override {
    m_low = low;
    m_high = high;
  }
  void read(CIsffStream& in) override { readElementHeader(in); }
  void readElementHeader(CIsffStream& in);

 private:
  VN_VERTEX m_low, m_high;
};

/// The attribute linkages of a display record: the bytes of the whole
/// attribute area, each linkage as stored, and the same linkages decoded
/// by kind (`attribs`, in the same order).
class CAttribData {
 public:
  std::vector<std::uint8_t> raw;
  std::vector<CIsffLinkage> linkages;
  std::vector<std::unique_ptr<CBaseAttrib>> attribs;

  /// Reads from the stream's position up to `end`; stops at a linkage that
  /// runs past it.
  void read(CIsffStream& in, std::uint64_t end);
  /// The first user-data linkage of the id, or null.
  const CIsffLinkage* FindAttribute(std::uint16_t userId) const;
  /// The first decoded linkage of the id or, with `dmrsToo`, the first
  /// database link if that comes first; null when none matches.
  CBaseAttrib* FindAttribute(std::uint16_t userId, bool dmrsToo);
  const CBaseAttrib* FindAttributeConst(std::uint16_t userId, bool dmrsToo) const;
  /// Drops every linkage.
  void clearAttribData();
  /// Appends an all-zero database link (complex headers carry one).
  CDMRSAttrib* CreateDMRSAttrib();
  /// Replaces the id of the association linkage, or appends one.
  void SetAssocID(std::uint32_t id);
  /// Replaces the colour (low 8 bits) of the fill linkage, or appends one.
  void SetFillColor(int color);
  /// The association id (linkage 32047), 0 when there is none.
  std::uint32_t assocId() const;
  /// The fill colour (linkage 65), -1 when there is none.
  int fillColor() const;
  /// The options of the first text-options linkage, all zero without one;
  /// sizes are divided by `scale`.
  DG_TEXT_OPTIONS textOptions(double scale) const;
  /// Stores the options in the first text-options linkage, appending one
  /// unless the flags are 0; false when nothing was stored.
  bool setTextOptions(const DG_TEXT_OPTIONS& options);

 private:
  /// The decoded linkage of a stored one made again after a change.
  void resyncAttrib(const CIsffLinkage& link);
};

/// A record with the display header: graphic group, attribute index,
/// properties, symbology and the linkages.
class CDispHeader : public CElHeader, public I_dgDispElemHeader {
 public:
  using CElHeader::CElHeader;
  CDispHeader* GetDispHeader() override { return this; }
  I_dgDispElemHeader* GetDispElemHeaderItf() override { return this; }
  void read(CIsffStream& in) override { readDisplayHeader(in); }
  void readDisplayHeader(CIsffStream& in);

  std::uint16_t GetGGroup() const override { return m_graphicGroup; }
  void SetGGroup(std::uint16_t group) override { m_graphicGroup = group; }
  std::uint16_t attributeIndex() const { return m_attributeIndex; }
  std::uint16_t GetProperties() const override { return m_properties; }
  void SetProperties(std::uint16_t properties) override { m_properties = properties; }
  std::uint16_t GetLineSymb() const override { return m_symbology; }
  void SetLineSymb(std::uint16_t symbology) override { m_symbology = symbology; }
  unsigned color() const { return m_symbology >> 8; }
  unsigned weight() const { return m_symbology >> 3 & 0x1F; }
  unsigned style() const { return m_symbology & 7; }
  std::uint32_t GetAssocID() const override { return m_attribs.assocId(); }
  int GetFillColor() const override { return m_attribs.fillColor(); }
  void SetAssocID(std::uint32_t id) override;
  void SetFillColor(int color) override;
  const CAttribData& getAttribData() const { return m_attribs; }
  CAttribData& getAttribData() override { return m_attribs; }

  /// Adds the fractions of the vertex linkage to the first `count` points
  /// when it holds exactly that many.
  void correctVertices(const CIsffStream& in, VN_VERTEX* points, std::size_t count) const;
  /// The points less the fractions the vertex linkage adds to them, as
  /// they are stored in the record.
  std::vector<VN_VERTEX> storedVertices(const CIsffOutStream& out, const VN_VERTEX* points, std::size_t count) const;

 private:
  void ReadAttributes(CIsffStream& in, std::uint64_t end);

  CAttribData m_attribs;
  std::uint16_t m_graphicGroup = 0;
  std::uint16_t m_attributeIndex = 0;
  std::uint16_t m_properties = 0;
  std::uint16_t m_symbology = 0;
};

/// The records of one level, in file order; owns them.
class CIsffRecordsList : public I_dgRecordsList {
 public:
  CIsffRecordsList() = default;
  ~CIsffRecordsList() override = default;
  CIsffRecordsList(const CIsffRecordsList&) = delete;
  CIsffRecordsList& operator=(const CIsffRecordsList&) = delete;

  void Release() override { delete this; }
  std::uint32_t GetCount() const override { return std::uint32_t(m_records.size()); }
  CRecHeader* GetRecordAt(std::uint32_t index) const override {
    return index < m_records.size() ? m_records[index].get() : nullptr;
  }
  /// A new record of the kind with its class's defaults, appended. Made
  /// records are live: none carries the deleted mark. A colour table
  /// becomes the list's, and so does a level symbology when the list has
  /// none (ZaDgIsffRecordFactory.cpp).
  CRecHeader* Create(unsigned type, unsigned level) override;
  void AddSharedCellDefinition(CRecHeader* definition) override;
  void append(std::unique_ptr<CRecHeader> record) { m_records.push_back(std::move(record)); }
  /// Takes the record out of the list (the list no longer owns it).
  std::unique_ptr<CRecHeader> remove(CRecHeader* record);
  /// Empties the list without deleting its records, which another list
  /// owns.
  void detachAll() {
    for (auto& record : m_records) (void)record.release();
    m_records.clear();
  }
  /// The first record at or after `start` of the type (and the level when
  /// it is not 0), looking into sub-lists when `recursive`.
  CRecHeader* Find(unsigned type, unsigned level, bool recursive, std::uint32_t start = 0) const;
  /// The first record, depth first, whose association id is `id`.
  CRecHeader* GetElementByAssocID(std::uint32_t id) const override;
  /// The first record when it is the design-file settings (type 9).
  CRecHeader* GetFileSettings() const override;
  CRecHeader* GetColorMap() const override { return m_pColorMap; }
  CRecHeader* GetLevelSymbology() override { return m_pLevelSymbology ? m_pLevelSymbology : Create(10, 0); }
  /// The level symbology record read, or null: a list seen as const makes
  /// none.
  CRecHeader* GetLevelSymbology() const { return m_pLevelSymbology; }
  CRecHeader* GetMicroStationTCB() const override { return m_pTCB; }
  /// The one record all named level records of the file were read into.
  CRecHeader* GetNamedLevel() const { return m_pNamedLevel; }
  std::uint32_t GetNamedViewCount() const override { return std::uint32_t(m_namedViews.size()); }
  /// The named view of the index; ZaError_InvalidIndex past the count.
  CRecHeader* GetNamedView(std::uint32_t index) const override;
  std::uint32_t getHighestElementId() const override { return m_highestElementId; }
  std::uint32_t getLastDbElementId() const override { return m_lastDbElementId; }
  bool HasSubRecordsList() const override { return true; }
  /// Numbers a graphic record as it is read: the next record index, or,
  /// inside a shared cell definition, one more definition record.
  static void registerGraphicsElement(CRecHeader& record, CIsffStream& in);

  // The file-level references the loader fills (records of the array).
  CRecHeader* m_pColorMap = nullptr;
  std::vector<CRecHeader*> m_tagSets;
  CRecHeader* m_pLevelSymbology = nullptr;
  CRecHeader* m_pTCB = nullptr;
  CRecHeader* m_pNamedLevel = nullptr;
  std::vector<CRecHeader*> m_namedViews;
  std::uint32_t m_highestElementId = 0;
  std::uint32_t m_lastDbElementId = 0;

 private:
  std::vector<std::unique_ptr<CRecHeader>> m_records;
};

/// A record kept as its body bytes.
class CIsffUnknown : public CRecHeader, public I_dgUnknownRecord {
 public:
  using CRecHeader::CRecHeader;
  I_dgEntity* GetEntityItf() override { return this; }
  const std::uint8_t* GetEntityData(std::uint32_t& count) const override;
  bool IsKnownRecordType() const override { return false; }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  std::vector<std::uint8_t> body;
};

/// A display record whose data after the display header is kept as bytes.
class CIsffDispHeaderUnknown : public CDispHeader {
 public:
  using CDispHeader::CDispHeader;
  bool IsKnownRecordType() const override { return false; }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  std::vector<std::uint8_t> data;
};

/// A saved view as the design-file header and the named views hold it
/// (118 bytes): flags, levels displayed (bit n - 1 for level n), origin and
/// delta of the view volume, rotation, a value kept for writing back, and
/// the active Z.
struct CIsffViewInfo : public I_dgViewInfo {
  static constexpr std::size_t kSize = 118;
  std::uint16_t flags = 0;
  std::uint64_t levels = 0;
  VN_VERTEX origin, delta;
  CMatrix33 rotation;
  double value = 0.0;
  std::int32_t activeZ = 0;
  void read(CIsffStream& in);
  void write(CIsffOutStream& out) const;

  std::int32_t GetActiveZ() const override { return activeZ; }
  std::uint64_t GetLevelsDisplayed() const override { return levels; }
  void SetLevelsDisplayed(const std::uint64_t& shown) override { levels = shown; }
  VN_VERTEX GetViewDelta() const override { return delta; }
  VN_VERTEX GetViewOrigin() const override { return origin; }
  CMatrix33* GetRotationMatrix() override { return &rotation; }
  void SetActiveZ(std::int32_t z) override { activeZ = z; }
  void SetViewDelta(const VN_VERTEX& size) override { delta = size; }
  void SetViewOrigin(const VN_VERTEX& corner) override { origin = corner; }
  void SetRotationMatrix(const CMatrix33* matrix) override {
    if (matrix) rotation = *matrix;
  }
  void SetFlags(FLAGS stored) override { flags = stored; }
  FLAGS GetFlags() const override { return flags; }
};

/// The design-file header (type 9): 2D or 3D (bit 7 of the header word),
/// working units, the grid, the nine saved views, the settings block with
/// its two points and the global origin, and the bytes after them. The
/// separate points and origin are the record's own; the block's copies
/// are made from them whenever the block is handed out.
///
///   28 word  30 units real  38 grid (int, word)  44 two bytes
///   46 nine views of 118 bytes  1108 int  1112 sub-units per master
///   1116 UORs per sub-unit  1120 master name (2)  1122 sub name (2)
///   1124 settings block  1216, 1228 points (three ints)  1240 origin
///   (three doubles)  1264 tail bytes up to the last byte of the record
class CIsffSettings : public CElHeader, public I_dgSettings {
 public:
  /// A header made afresh: identity view rotations, everything else zero
  /// but the built-in tail bytes.
  explicit CIsffSettings(std::uint16_t headerWord);
  I_dgEntity* GetEntityItf() override { return this; }
  /// A record that ends before its last field throws ZaError(eEndOfFile).
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  bool Is3D() const override { return (m_headerWord & 0x80) != 0; }
  void Set3D(bool is3d) override {
    m_headerWord = std::uint16_t(is3d ? m_headerWord | 0x80 : m_headerWord & ~0x80u);
  }
  VN_VERTEX GetGlobalOrigin() const override { return globalOrigin; }
  void SetGlobalOrigin(const VN_VERTEX& origin) override {
    globalOrigin = origin;
    m_block.globalOrigin = origin;
  }
  void GetUnits(UNITS& units) const override;
  void SetUnits(const UNITS& units) override;
  int GetViewInfoCount() const override { return 8; }
  I_dgViewInfo* GetViewInfo(std::uint16_t index) override { return index < 8 ? &viewInfos[index] : nullptr; }
  void GetGrigConfig(GRID_CONFIG& grid) const override { grid = m_grid; }
  void SetGrigConfig(const GRID_CONFIG& grid) override { m_grid = grid; }
  void GetSettings(SETTINGS& settings) const override;
  void SetSettings(const SETTINGS& settings) override;
  double unitsDouble = 0.0;
  std::uint8_t bytes[2] = {0, 0};
  /// Views 1 to 8, then a ninth that is only kept.
  std::array<CIsffViewInfo, 9> viewInfos;
  std::int32_t valueC = 0;
  std::int32_t subPerMaster = 0;
  std::int32_t uorPerSub = 0;
  /// The master name as read is trimmed and lower-cased.
  std::string masterName, subName;
  VN_VERTEX point1, point2, globalOrigin;
  /// The bytes after the global origin but the record's last.
  std::vector<std::uint8_t> tail;

 private:
  void readBlock(CIsffStream& in);
  GRID_CONFIG m_grid;
  SETTINGS m_block;
};

/// A named view or an auxiliary coordinate system (type 5, level 3), told
/// apart by the class: 1 a named view with two bytes and its saved view,
/// any other an auxiliary coordinate system with its rotation (nine
/// doubles, column by column), whose origin is the low corner of the range
/// and whose type is the line style of the symbology. The description is
/// the packed text at byte 36, the name that of the linkage 22.
class CIsffNamedViewInfo : public CDispHeader, public I_dgNamedViewInfo {
 public:
  using CDispHeader::CDispHeader;
  I_dgEntity* GetEntityItf() override { return this; }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  std::int32_t GetActiveZ() const override { return m_view.GetActiveZ(); }
  std::uint64_t GetLevelsDisplayed() const override { return m_view.GetLevelsDisplayed(); }
  void SetLevelsDisplayed(const std::uint64_t& levels) override { m_view.SetLevelsDisplayed(levels); }
  VN_VERTEX GetViewDelta() const override { return m_view.GetViewDelta(); }
  VN_VERTEX GetViewOrigin() const override { return m_view.GetViewOrigin(); }
  CMatrix33* GetRotationMatrix() override { return m_view.GetRotationMatrix(); }
  void SetActiveZ(std::int32_t z) override { m_view.SetActiveZ(z); }
  void SetViewDelta(const VN_VERTEX& delta) override { m_view.SetViewDelta(delta); }
  void SetViewOrigin(const VN_VERTEX& origin) override { m_view.SetViewOrigin(origin); }
  void SetRotationMatrix(const CMatrix33* rotation) override { m_view.SetRotationMatrix(rotation); }
  void SetFlags(I_dgViewInfo::FLAGS flags) override { m_view.SetFlags(flags); }
  I_dgViewInfo::FLAGS GetFlags() const override { return m_view.GetFlags(); }
  ZaString getName() const override { return m_name; }
  ZaString getDescription() const override { return m_description; }
  bool isNamedView() const override { return m_namedView; }
  ZaGeMatrix3d getACSRotation3d() const override;
  ZaGeMatrix3d getACSRotation2d() const override;
  VN_VERTEX getACSOrigin() const override;
  unsigned getACSType() const override { return GetLineSymb() & 7; }
  const CIsffViewInfo& view() const { return m_view; }
  std::uint8_t m_bytes[2] = {0, 0};

 private:
  ZaString m_name, m_description;
  CIsffViewInfo m_view;
  /// The nine stored values, column by column.
  double m_stored[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  bool m_namedView = true;
};

/// The MicroStation control block (type 66, level 9): the eight extended
/// views with their cameras, the values and names around them, and the
/// rest of the record kept as bytes.
class CIsffMicroStationTCB : public CDispHeader, public I_dgMicroStationTCB {
 public:
  using CDispHeader::CDispHeader;
  I_dgEntity* GetEntityItf() override { return this; }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  void GetMSTCB(MSTCB& block) const override;
  void SetMSTCB(const MSTCB& block) override;
  double value1 = 0.0, value2 = 0.0;
  std::array<CExtViewInfo, 8> views;
  std::uint32_t value3 = 0;
  CIsffRad50 name1, name2, name3, name4;
  double value4 = 0.0, value6 = 0.0, value7 = 0.0, value9 = 0.0;
  std::int32_t value5 = 0, value8 = 0;
  std::uint16_t words[4] = {0, 0, 0, 0};
  /// The 50-byte field up to its first zero byte.
  ZaString text;
  std::uint16_t words2[2] = {0, 0};
  std::vector<std::uint8_t> tail;
};

/// The screen layout of the view windows (type 66, level 7): the work
/// space rectangle and one rectangle per view window, four 16-bit values
/// each as stored; the data after the display header is kept as bytes.
class CIsffMicroStationViews : public CIsffDispHeaderUnknown, public I_dgMSViewsLayout {
 public:
  using CIsffDispHeaderUnknown::CIsffDispHeaderUnknown;
  I_dgEntity* GetEntityItf() override { return this; }
  /// The rectangles from their stored places (the work space at byte 76,
  /// the windows' 20-byte entries from byte 108: the open word, five words,
  /// the rectangle); a window's rectangle is read only when its open word
  /// is not 0, and a field past the record's bytes stays zero.
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  const RECT* GetWorkSpaceRect() const override { return &m_workSpace; }
  const RECT* GetViewRectAt(int window) const override {
    return window >= 0 && window < 8 ? &m_views[std::size_t(window)] : nullptr;
  }
  void SetWorkSpaceRect(const RECT& rect) override { m_workSpace = rect; }
  void SetViewRectAt(int window, const RECT& rect) override {
    if (window >= 0 && window < 8) m_views[std::size_t(window)] = rect;
  }

 private:
  RECT m_workSpace;
  std::array<RECT, 8> m_views;
};

/// Line strings, shapes and curves (4, 6, 11) and lines (3, two vertices).
class CIsffShape : public CDispHeader, public I_dgShape {
 public:
  using CDispHeader::CDispHeader;
  I_dgEntity* GetEntityItf() override { return this; }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  std::size_t GetPointsCount() const override { return m_vertices.size(); }
  VN_VERTEX GetPointAt(std::size_t i) const override;
  void SetPointAt(std::size_t i, const VN_VERTEX& point) override;
  void SetPointsCount(std::size_t count) override;
  std::vector<VN_VERTEX> m_vertices;
};

class CIsffLine : public CIsffShape {
 public:
  using CIsffShape::CIsffShape;
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  /// A line keeps its two vertices.
  void SetPointsCount(std::size_t) override { m_vertices.resize(2); }
};

/// Point strings (22): vertices and one orientation per vertex (the four
/// ints as stored: a 2x2 matrix in 2D, z, y, x, w of a quaternion in 3D).
class CIsffPointString : public CDispHeader {
 public:
  using CDispHeader::CDispHeader;
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  std::vector<VN_VERTEX> m_vertices;
  std::vector<std::array<double, 4>> m_orientations;
};

/// Ellipses (15) and arcs (16).
class CIsffArc : public CDispHeader, public I_dgArc {
 public:
  using CDispHeader::CDispHeader;
  I_dgEntity* GetEntityItf() override { return this; }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  VN_VERTEX GetCenter() const override { return m_origin; }
  VN_VERTEX GetPointByAngle(double angle) const override;
  double GetRadiusMajor() const override { return m_primary; }
  double GetRadiusMinor() const override { return m_secondary; }
  const CMatrix33* GetRotationMatrix() const override { return &m_rotation; }
  double GetStartAngle() const override;
  double GetSweepAngle() const override;
  void SetCenter(const VN_VERTEX& center) override { m_origin = center; }
  void SetRadiusMajor(double radius) override { m_primary = radius; }
  void SetRadiusMinor(double radius) override { m_secondary = radius; }
  void SetRotationMatrix(const CMatrix33* rotation) override {
    if (rotation) m_rotation = *rotation;
  }
  void SetStartAngle(double angle) override;
  void SetSweepAngle(double angle) override;
  std::int32_t m_startAngle = 0;
  std::uint32_t m_sweepAngle = 0;
  double m_primary = 0.0, m_secondary = 0.0;
  VN_VERTEX m_origin;
  CMatrix33 m_rotation;
  /// The sweep in degrees (bit 31 the sign).
  double sweepDegrees() const;
};

/// A display record that owns component records (complex chains and
/// shapes, cells, text nodes, surfaces, shared cell definitions).
class CIsffComplexRecord : public CDispHeader, public CIsffRecordsList {
 public:
  using CDispHeader::CDispHeader;
  CIsffRecordsList* GetSubRecordsList() override { return this; }
  std::uint16_t m_totalLength = 0;
  std::uint16_t m_componentCount = 0;
};

/// Complex chains (12) and shapes (14): the next N live records.
class CIsffComplexShape : public CIsffComplexRecord {
 public:
  explicit CIsffComplexShape(std::uint16_t headerWord);
  void read(CIsffStream& in) override;
  /// A header read from a file writes the linkages it read, not the one
  /// every header starts with (reading again adds that one back).
  void write(CIsffOutStream& out) const override;

 protected:
  bool m_read = false;
};

/// 3D surfaces and solids (18, 19): the next N records.
class CIsffSurface3D : public CIsffComplexShape {
 public:
  using CIsffComplexShape::CIsffComplexShape;
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  std::uint8_t m_surfaceType = 0, m_boundaryCount = 0;
};

/// B-spline curves (27) with the knots (26), poles (21) and weights (28)
/// of the component records that follow the header, which hold no records
/// of their own. Knots and weights are stored in units of 1/2147483647.
/// A component holds at most what its record's bytes carry.
class CIsffBSplineCurve : public CDispHeader {
 public:
  using CDispHeader::CDispHeader;
  void read(CIsffStream& in) override;
  /// The header, then the knot, pole and (for a rational curve) weight
  /// records as its components, without linkages.
  void write(CIsffOutStream& out) const override;
  /// Bits 0-3 order - 2, bit 4 curve display, bit 5 polygon display, bit 6
  /// rational, bit 7 closed, bits 8-15 the curve type.
  std::uint16_t m_curveWord = 0x0011;
  std::vector<std::int32_t> m_knots;
  std::vector<VN_VERTEX> m_poles;
  std::vector<std::int32_t> m_weights;

  unsigned GetOrder() const { return (m_curveWord & 0xF) + 2u; }
  unsigned GetCurveType() const { return m_curveWord >> 8; }
  bool IsCurveDisplay() const { return (m_curveWord & 0x10) != 0; }
  bool IsPolyDisplay() const { return (m_curveWord & 0x20) != 0; }
  bool IsRational() const { return (m_curveWord & 0x40) != 0; }
  bool IsClosed() const { return (m_curveWord & 0x80) != 0; }
  std::size_t GetPolesCount() const { return m_poles.size(); }
  std::size_t GetKnotsCount() const { return m_knots.size(); }
  std::size_t GetWeightsCount() const { return m_weights.size(); }
  /// ZaError_InvalidIndex outside the arrays.
  VN_VERTEX GetPoleAt(int i) const;
  double GetKnotAt(int i) const;
  double GetWeightAt(int i) const;

 private:
  /// Reads the component records after the header; the first record of
  /// another type is left for the loader.
  void readComponents(CIsffStream& in, std::uint16_t poles, std::uint16_t knots);
};

/// The fields of a text record.
class I_dgText : public I_dgEntity {
 public:
  using JUSTIFICATION = std::uint8_t;
  /// An enter-data field: start position, length and justification.
  using TEXT_ED_FIELD = std::array<std::uint8_t, 3>;
  virtual double GetCharWidth() const = 0;
  virtual std::uint8_t GetFontID() const = 0;
  virtual double GetCharHeight() const = 0;
  virtual JUSTIFICATION GetJustification() const = 0;
  virtual VN_VERTEX GetOrigin() const = 0;
  virtual const CMatrix33* GetRotationMatrix() const = 0;
  virtual ZaString GetText() const = 0;
  virtual void SetFontID(std::uint8_t font) = 0;
  virtual void SetCharHeight(double height) = 0;
  virtual void SetCharWidth(double width) = 0;
  virtual void SetJustification(JUSTIFICATION justification) = 0;
  virtual void SetOrigin(const VN_VERTEX& origin) = 0;
  virtual void SetRotationMatrix(const CMatrix33* rotation) = 0;
  virtual void SetText(const ZaString& text) = 0;
  /// All zero without a text options linkage.
  virtual void GetTextOptions(DG_TEXT_OPTIONS& options) const = 0;
  virtual void SetTextOptions(const DG_TEXT_OPTIONS& options) = 0;
  virtual int GetEdFieldCount() const = 0;
  virtual bool SetEdFieldCount(int count) = 0;
  virtual bool SetEdFieldByIndex(unsigned index, const TEXT_ED_FIELD& field) = 0;
  virtual bool GetEdFieldByIndex(unsigned index, TEXT_ED_FIELD& field) const = 0;
};

/// The fields of a text node record; its texts are its sub-records.
class I_dgTextNode : public I_dgEntity {
 public:
  virtual VN_VERTEX GetOrigin() const = 0;
  virtual std::uint16_t GetTextNodeNumber() const = 0;
  virtual std::uint8_t GetMaxLength() const = 0;
  /// The longest of the node's texts, in characters modulo 256.
  virtual std::uint8_t GetMaxUsedLength() const = 0;
  virtual std::uint8_t GetFontID() const = 0;
  virtual std::uint8_t GetJustification() const = 0;
  virtual std::int32_t GetLineSpacing() const = 0;
  virtual std::int32_t GetLengthMultiplier() const = 0;
  virtual std::int32_t GetHeightMultiplier() const = 0;
  virtual const CMatrix33* GetRotationMatrix() const = 0;
  virtual void SetOrigin(const VN_VERTEX& origin) = 0;
  virtual void SetTextNodeNumber(std::uint16_t number) = 0;
  virtual void SetFontID(std::uint8_t font) = 0;
  virtual void SetJustification(std::uint8_t justification) = 0;
  virtual void SetLineSpacing(std::int32_t spacing) = 0;
  virtual void SetLengthMultiplier(std::int32_t multiplier) = 0;
  virtual void SetHeightMultiplier(std::int32_t multiplier) = 0;
  virtual void SetRotationMatrix(const CMatrix33* rotation) = 0;
  virtual void GetTextOptions(DG_TEXT_OPTIONS& options) const = 0;
  virtual void SetTextOptions(const DG_TEXT_OPTIONS& options) = 0;
  virtual void SetMaxLength(std::uint8_t length) = 0;
};

/// Texts (17).
class CIsffText : public CDispHeader, public I_dgText {
 public:
  using CDispHeader::CDispHeader;
  I_dgEntity* GetEntityItf() override { return this; }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  double GetCharWidth() const override { return m_width; }
  std::uint8_t GetFontID() const override { return m_font; }
  double GetCharHeight() const override { return m_height; }
  JUSTIFICATION GetJustification() const override { return m_justification; }
  VN_VERTEX GetOrigin() const override { return m_origin; }
  const CMatrix33* GetRotationMatrix() const override { return &m_rotation; }
  void SetFontID(std::uint8_t font) override { m_font = font; }
  void SetCharHeight(double height) override { m_height = height; }
  void SetCharWidth(double width) override { m_width = width; }
  void SetJustification(JUSTIFICATION justification) override { m_justification = justification; }
  void SetOrigin(const VN_VERTEX& origin) override { m_origin = origin; }
  void SetRotationMatrix(const CMatrix33* rotation) override {
    if (rotation) m_rotation = *rotation;
  }
  /// One byte per character when every code fits a byte, else the 16-bit
  /// form (FF FD, then units of 16 bits).
  void SetText(const ZaString& text) override;
  void GetTextOptions(DG_TEXT_OPTIONS& options) const override { options = m_textOptions; }
  /// The characters: a 16-bit form (bytes FF FE or FF FD first: units of
  /// 16 bits, or after FF FE 01 00 bytes of the font's code page), else one
  /// character per byte.
  ZaString GetText() const override;
  const DG_TEXT_OPTIONS& GetTextOptions() const { return m_textOptions; }
  /// The properties word stays as it is.
  void SetTextOptions(const DG_TEXT_OPTIONS& options) override {
    if (getAttribData().setTextOptions(options)) m_textOptions = options;
  }
  int GetEdFieldCount() const override { return int(m_edFields.size()); }
  /// False for a negative count; new fields are zero.
  bool SetEdFieldCount(int count) override;
  /// False, the field unchanged, for an index at or past the count.
  bool GetEdFieldByIndex(unsigned index, TEXT_ED_FIELD& field) const override;
  bool SetEdFieldByIndex(unsigned index, const TEXT_ED_FIELD& field) override;
  std::uint8_t m_font = 0, m_justification = 0;
  double m_width = 0.0, m_height = 0.0;
  CMatrix33 m_rotation;
  VN_VERTEX m_origin;
  /// The text bytes as stored.
  std::vector<std::uint8_t> m_text;
  std::vector<std::array<std::uint8_t, 3>> m_edFields;
  DG_TEXT_OPTIONS m_textOptions;
};

/// Text nodes (7): the node's fields and its N component texts.
class CIsffTextNode : public CIsffComplexRecord, public I_dgTextNode {
 public:
  using CIsffComplexRecord::CIsffComplexRecord;
  I_dgEntity* GetEntityItf() override { return this; }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  const DG_TEXT_OPTIONS& GetTextOptions() const { return m_textOptions; }
  void GetTextOptions(DG_TEXT_OPTIONS& options) const override { options = m_textOptions; }
  void SetTextOptions(const DG_TEXT_OPTIONS& options) override {
    if (getAttribData().setTextOptions(options)) m_textOptions = options;
  }
  std::uint8_t GetMaxUsedLength() const override;
  /// The count of component texts as read (0 for a node made afresh).
  std::uint16_t GetStringsCount() const { return m_componentCount; }
  VN_VERTEX GetOrigin() const override { return m_origin; }
  std::uint16_t GetTextNodeNumber() const override { return m_nodeNumber; }
  std::uint8_t GetMaxLength() const override { return m_maxLength; }
  std::uint8_t GetFontID() const override { return m_font; }
  std::uint8_t GetJustification() const override { return m_justification; }
  std::int32_t GetLineSpacing() const override { return m_lineSpacing; }
  std::int32_t GetLengthMultiplier() const override { return m_lengthMult; }
  std::int32_t GetHeightMultiplier() const override { return m_heightMult; }
  const CMatrix33* GetRotationMatrix() const override { return &m_rotation; }
  void SetOrigin(const VN_VERTEX& origin) override { m_origin = origin; }
  void SetTextNodeNumber(std::uint16_t number) override { m_nodeNumber = number; }
  void SetFontID(std::uint8_t font) override { m_font = font; }
  void SetJustification(std::uint8_t justification) override { m_justification = justification; }
  void SetLineSpacing(std::int32_t spacing) override { m_lineSpacing = spacing; }
  void SetLengthMultiplier(std::int32_t multiplier) override { m_lengthMult = multiplier; }
  void SetHeightMultiplier(std::int32_t multiplier) override { m_heightMult = multiplier; }
  void SetRotationMatrix(const CMatrix33* rotation) override {
    if (rotation) m_rotation = *rotation;
  }
  void SetMaxLength(std::uint8_t length) override { m_maxLength = length; }
  std::uint16_t m_nodeNumber = 0;
  std::uint8_t m_maxLength = 255, m_maxUsed = 0, m_font = 0, m_justification = 0;
  std::int32_t m_lineSpacing = 0, m_lengthMult = 1, m_heightMult = 1;
  CMatrix33 m_rotation;
  VN_VERTEX m_origin;
  DG_TEXT_OPTIONS m_textOptions;
};

/// What a cell and a shared cell definition both place: class, levels
/// used, range and origin, answered through the face `Face`.
template <class Face>
class CIsffCellPlacement : public Face {
 public:
  VN_VERTEX GetOrigin() const override { return m_origin; }
  void SetOrigin(const VN_VERTEX& origin) override { m_origin = origin; }
  void GetCellRange(VN_VERTEX& low, VN_VERTEX& high) const override {
    low = m_rangeLow;
    high = m_rangeHigh;
  }
  void SetCellRange(const VN_VERTEX& low, const VN_VERTEX& high) override {
    m_rangeLow = low;
    m_rangeHigh = high;
  }
  std::uint64_t GetLevelsUsed() const override { return m_levels; }
  void SetLevelsUsed(const std::uint64_t& levels) override { m_levels = levels; }
  std::uint16_t GetClass() const { return m_class; }
  void SetClass(std::uint16_t classWord) { m_class = classWord; }

 protected:
  std::uint16_t m_class = 1;
  std::uint64_t m_levels = 1;
  VN_VERTEX m_rangeLow, m_rangeHigh, m_origin;
};

/// Cells (2): name, class, levels, range, transformation, origin and the
/// components up to the end its total length gives. A cell made afresh
/// has properties 0xC200, class 1, level 1 used, a zero range and origin
/// and the identity transformation; the reader replaces them all.
class CIsffCellInst : public CIsffComplexRecord, public CIsffCellPlacement<I_dgCellInst> {
 public:
  explicit CIsffCellInst(std::uint16_t headerWord) : CIsffComplexRecord(headerWord) { SetProperties(0xC200); }
  I_dgEntity* GetEntityItf() override { return static_cast<I_dgCellInst*>(this); }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  ZaString GetName() const override { return m_name.GetString(); }
  void SetName(const ZaString& name) override { m_name.SetString(name); }
  const CMatrix33* GetTransformMatrix() const override { return &m_transformation; }
  void SetTransformMatrix(const CMatrix33* transformation) override {
    if (transformation) m_transformation = *transformation;
  }

 private:
  CIsffRad50 m_name;
  CMatrix33 m_transformation;
};

/// Cell library headers (1): the range, kept words, name, levels and
/// description, then the components.
class CIsffCellHeader : public CElHeader, public I_dgCellHeader, public CIsffRecordsList {
 public:
  using CElHeader::CElHeader;
  CIsffRecordsList* GetSubRecordsList() override { return this; }
  I_dgEntity* GetEntityItf() override { return static_cast<I_dgCellHeader*>(this); }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  ZaString GetName() const override { return m_name.GetString(); }
  void SetName(const ZaString& name) override { m_name.SetString(name); }
  /// The 30 RAD50 characters of the nine description words, without the
  /// spaces at the end.
  ZaString GetDescription() const override;
  /// Keeps the first 27 characters (the last word holds only the high
  /// half of its group).
  void SetDescription(const ZaString& description) override;
  std::uint16_t m_kept[5] = {0, 0, 0, 0, 0};
  CIsffRad50 m_name;
  std::uint16_t m_totalLength = 0;
  std::uint16_t m_levels[4] = {0, 0, 0, 0};
  std::uint16_t m_description[9] = {};
};

/// Shared cell definitions (34): the components once, with the name and
/// unique id its instances give. An association id other than 0 becomes
/// the record's fixed record index as it is read. A definition made
/// afresh has properties 0x0200, class 1, level 1 used, a zero range and
/// origin and the identity rotation.
class CIsffSharedCellDef : public CIsffComplexRecord, public CIsffCellPlacement<I_dgSharedCellDef> {
 public:
  explicit CIsffSharedCellDef(std::uint16_t headerWord) : CIsffComplexRecord(headerWord) { SetProperties(0x0200); }
  I_dgEntity* GetEntityItf() override { return static_cast<I_dgSharedCellDef*>(this); }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  ZaString GetName() const override { return m_name; }
  void SetName(const ZaString& name) override { m_name = name; }
  const CMatrix33* GetRotationMatrix() const override { return &m_rotation; }
  void SetRotationMatrix(const CMatrix33* rotation) override {
    if (rotation) m_rotation = *rotation;
  }
  ZaString GetUniqueID() const override { return m_uniqueId; }
  const CIsffRad50& GetRad50Name() const { return m_storedName; }

 private:
  CIsffRad50 m_storedName;
  CMatrix33 m_rotation;
  std::uint32_t m_assocId = 0;
  ZaString m_name, m_uniqueId;
};
