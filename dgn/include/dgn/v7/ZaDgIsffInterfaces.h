// The faces the records of a V7 design file show the conversion and other
// users: one abstract interface per kind of file-level record (colour
// table, level names, level symbology, line style names, application data,
// store components) and the cell records (library cells, cells, shared
// cell definitions and instances). A record hands out its
// face through `CRecHeader::GetEntityItf`; records of other kinds give null.
#pragma once

#include <cstdint>

#include "database/object/ZaBinaryData.h"
#include "dgn/v7/ZaDgIsffAssocPoint.h"
#include "dgn/v7/ZaDgIsffStream.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/text/ZaString.h"

/// The common base of the record faces.
class I_dgEntity {
 public:
  virtual ~I_dgEntity() = default;
};

class CAttribData;
class CIsffRecordsList;
class CRecHeader;
class I_dgElemHeader;
class I_dgDispElemHeader;

/// The header word of every record (type, level, deleted and complex bits)
/// and the element id the loader gave it.
class I_dgRecHeader {
 public:
  virtual ~I_dgRecHeader() = default;
  virtual CIsffRecordsList* GetSubRecordsList() = 0;
  virtual bool IsKnownRecordType() const = 0;
  virtual I_dgEntity* GetEntityItf() = 0;
  /// The range face; null for a record without a range box.
  virtual I_dgElemHeader* GetElemHeaderItf() = 0;
  virtual unsigned GetLevel() const = 0;
  virtual void SetDeleted(bool deleted) = 0;
  /// Keeps the low six bits of the level.
  virtual void SetLevel(unsigned level) = 0;
  virtual unsigned GetType() const = 0;
  virtual bool IsDeleted() const = 0;
  virtual std::uint32_t getRecordIndex() const = 0;
  virtual void setRecordIndex(std::uint32_t index) = 0;
  virtual bool getFixedElementIdFlag() const = 0;
  virtual void setFixedElementIdFlag(bool fixed) = 0;
};

/// The range box of a record, low and high corners in units of resolution.
class I_dgElemHeader {
 public:
  virtual ~I_dgElemHeader() = default;
  virtual void GetRange(VN_VERTEX& low, VN_VERTEX& high) const = 0;
  virtual void SetRange(const VN_VERTEX& low, const VN_VERTEX& high) = 0;
  /// The display header face; null for a record without one.
  virtual I_dgDispElemHeader* GetDispElemHeaderItf() = 0;
};

/// The display header of a graphic record: graphic group, properties,
/// symbology and the linkages with their association id and fill colour.
class I_dgDispElemHeader {
 public:
  virtual ~I_dgDispElemHeader() = default;
  /// 0 without an association linkage.
  virtual std::uint32_t GetAssocID() const = 0;
  /// -1 without a fill linkage.
  virtual int GetFillColor() const = 0;
  /// Colour in the high byte, weight in bits 3 to 7, style in bits 0 to 2.
  virtual std::uint16_t GetLineSymb() const = 0;
  virtual void SetProperties(std::uint16_t properties) = 0;
  virtual std::uint16_t GetProperties() const = 0;
  /// Replaces the association linkage's id, or appends one; the record then
  /// has linkages (properties bit 11).
  virtual void SetAssocID(std::uint32_t id) = 0;
  /// Replaces the fill linkage's colour (low 8 bits), or appends one.
  virtual void SetFillColor(int color) = 0;
  virtual void SetLineSymb(std::uint16_t symbology) = 0;
  virtual std::uint16_t GetGGroup() const = 0;
  virtual void SetGGroup(std::uint16_t group) = 0;
  virtual CAttribData& getAttribData() = 0;
};

/// The 256 colours of a colour table record; entry 0 is the background.
class I_dgColorMap : public I_dgEntity {
 public:
  struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0;
  };
  virtual const PaletteEntry* GetBackground() const = 0;
  virtual const PaletteEntry* GetColors() const = 0;
  /// Copies `count` entries from `first` on when the range lies inside the
  /// table; a range that does not changes nothing. Returns 0 either way.
  virtual int SetColors(int first, int count, const PaletteEntry* entries) = 0;
};

/// The level names, comments and groups of the named level records.
/// Indexes outside the definitions throw ZaError_InvalidIndex.
class I_dgNamedLevel : public I_dgEntity {
 public:
  virtual int GetLevelsCount() const = 0;
  virtual std::uint16_t GetLevelNumberAt(int index) const = 0;
  virtual std::uint16_t GetGroupIDOfLevelAt(int index) const = 0;
  virtual ZaString GetNameOfLevelAt(int index) const = 0;
  virtual ZaString GetCommentOfLevelAt(int index) const = 0;
  virtual int GetGroupsCount() const = 0;
  virtual ZaString GetNameOfGroupAt(int index) const = 0;
  virtual std::uint16_t GetGroupIDOfGroupAt(int index) const = 0;
  virtual std::uint16_t GetParentIDOfGroupAt(int index) const = 0;
  /// A negative count throws ZaError_InvalidIndex; new entries are empty.
  virtual void SetLevelsCount(int count) = 0;
  virtual void SetLevelNumberAt(int index, std::uint16_t number) = 0;
  virtual void SetGroupIDOfLevelAt(int index, std::uint16_t id) = 0;
  virtual void SetNameOfLevelAt(int index, const ZaString& name) = 0;
  virtual void SetCommentOfLevelAt(int index, const ZaString& comment) = 0;
  virtual void SetGroupsCount(int count) = 0;
  virtual void SetNameOfGroupAt(int index, const ZaString& name) = 0;
  virtual void SetGroupIDOfGroupAt(int index, std::uint16_t id) = 0;
  virtual void SetParentIDOfGroupAt(int index, std::uint16_t id) = 0;
};

/// The override symbology of the 64 levels and which parts of it apply.
class I_dgLevelSymbology : public I_dgEntity {
 public:
  virtual bool IsColorOverridden() const = 0;
  virtual bool IsStyleOverridden() const = 0;
  virtual bool IsWeightOverridden() const = 0;
  virtual bool IsModified() const = 0;
  /// The symbology word of level number 1 to 64 (colour in the high byte,
  /// weight in bits 3 to 7, style in bits 0 to 2); level 0, a negative
  /// level or one past 64 throws ZaError_InvalidIndex.
  virtual std::uint16_t GetLevelSymbAt(int level) const = 0;
  /// Stores the word of level number 1 to 64; another level throws
  /// ZaError_InvalidIndex and changes nothing.
  virtual void SetLevelSymbAt(int level, std::uint16_t symbology) = 0;
  virtual void SetColorOverridden(bool on) = 0;
  virtual void SetStyleOverridden(bool on) = 0;
  virtual void SetWeightOverridden(bool on) = 0;
  virtual void SetModified(bool on) = 0;
};

/// The custom line style numbers of a file paired with their names.
class I_dgCustLineStyles : public I_dgEntity {
 public:
  struct ACCORDANCE {
    std::int64_t number = 0;
    ZaString name;
  };
  virtual int GetAccordancesCount() const = 0;
  virtual void SetAccordancesCount(int count) = 0;
  /// The entry copied into the record's one result value, valid until the
  /// next call on the same record; ZaError_InvalidIndex outside.
  virtual const ACCORDANCE* GetAccordanceAt(int index) const = 0;
  virtual void SetAccordanceAt(int index, const ACCORDANCE& accordance) = 0;
};

/// The vertices of a line, line string, shape or curve.
class I_dgShape : public I_dgEntity {
 public:
  /// ZaError_InvalidIndex outside the vertices.
  virtual VN_VERTEX GetPointAt(std::size_t index) const = 0;
  virtual std::size_t GetPointsCount() const = 0;
  virtual void SetPointAt(std::size_t index, const VN_VERTEX& point) = 0;
  /// New vertices are 0; a line keeps two whatever the count.
  virtual void SetPointsCount(std::size_t count) = 0;
};

/// An ellipse or arc: centre, semi-axes, rotation, and the start and sweep
/// angles in radians (stored in 1/360000 degree, the sweep as a sign bit
/// and a magnitude).
class I_dgArc : public I_dgEntity {
 public:
  virtual VN_VERTEX GetCenter() const = 0;
  /// The point of the ellipse in the direction of the angle (radians) from
  /// its major axis, in the plane of the centre turned by the in-plane
  /// rotation.
  virtual VN_VERTEX GetPointByAngle(double angle) const = 0;
  virtual double GetRadiusMajor() const = 0;
  virtual double GetRadiusMinor() const = 0;
  virtual const CMatrix33* GetRotationMatrix() const = 0;
  virtual double GetStartAngle() const = 0;
  /// A sweep not 0 but within 1e-7 is 1e-7 with its sign.
  virtual double GetSweepAngle() const = 0;
  virtual void SetCenter(const VN_VERTEX& center) = 0;
  virtual void SetRadiusMajor(double radius) = 0;
  virtual void SetRadiusMinor(double radius) = 0;
  virtual void SetRotationMatrix(const CMatrix33* rotation) = 0;
  /// Stored truncated toward zero.
  virtual void SetStartAngle(double angle) = 0;
  virtual void SetSweepAngle(double angle) = 0;
};

/// A record kept as its bytes after the words to follow.
class I_dgUnknownRecord : public I_dgEntity {
 public:
  /// ZaError_InvalidIndex for a record without bytes.
  virtual const std::uint8_t* GetEntityData(std::uint32_t& count) const = 0;
};

/// An application's signature and its opaque bytes.
class I_dgAppDataRecord : public I_dgEntity {
 public:
  virtual std::uint16_t GetSignature() const = 0;
  virtual ZaBinaryData GetEntityData() const = 0;
};

/// One part of a stored block of application data.
class I_dgDgnStoreComponent : public I_dgEntity {
 public:
  virtual std::uint32_t getPartSize() const = 0;
  virtual void setPartSize(std::uint32_t size) = 0;
  virtual std::uint32_t getSequenceNumber() const = 0;
  virtual void setSequenceNumber(std::uint32_t number) = 0;
  virtual std::uint32_t getDgnStoreId() const = 0;
  virtual void setDgnStoreId(std::uint32_t id) = 0;
  virtual std::uint32_t getAppStoreId() const = 0;
  virtual void setAppStoreId(std::uint32_t id) = 0;
  virtual std::uint32_t getTotalSize() const = 0;
  virtual void setTotalSize(std::uint32_t size) = 0;
  virtual std::uint32_t getZeroPartSize() const = 0;
  virtual void setZeroPartSize(std::uint32_t size) = 0;
  virtual std::uint32_t getXORCheckSum() const = 0;
  virtual void setXORCheckSum(std::uint32_t sum) = 0;
  virtual const ZaBinaryData& getData() const = 0;
  virtual void setData(const ZaBinaryData& data) = 0;
  virtual const ZaBinaryData& getDataEx() const = 0;
  virtual void setDataEx(const ZaBinaryData& data) = 0;
};

/// A cell library's header of one cell (type 1): its RAD50 name and
/// description; the cell's records are the record's sub-records.
class I_dgCellHeader : public I_dgEntity {
 public:
  /// The 27 characters of the description without the spaces at the end.
  virtual ZaString GetDescription() const = 0;
  /// The six RAD50 characters, padded with spaces.
  virtual ZaString GetName() const = 0;
  /// Keeps the first 27 characters.
  virtual void SetDescription(const ZaString& description) = 0;
  /// Up to six RAD50 characters; a longer name changes nothing.
  virtual void SetName(const ZaString& name) = 0;
};

/// A cell (type 2): its name, the levels its components use (bit n - 1 for
/// level n), range, transformation and origin; the components are the
/// record's sub-records.
class I_dgCellInst : public I_dgEntity {
 public:
  virtual void GetCellRange(VN_VERTEX& low, VN_VERTEX& high) const = 0;
  virtual std::uint64_t GetLevelsUsed() const = 0;
  /// The six RAD50 characters, padded with spaces.
  virtual ZaString GetName() const = 0;
  virtual VN_VERTEX GetOrigin() const = 0;
  /// The stored matrix itself.
  virtual const CMatrix33* GetTransformMatrix() const = 0;
  virtual void SetCellRange(const VN_VERTEX& low, const VN_VERTEX& high) = 0;
  virtual void SetLevelsUsed(const std::uint64_t& levels) = 0;
  /// Up to six RAD50 characters; a longer name changes nothing.
  virtual void SetName(const ZaString& name) = 0;
  virtual void SetOrigin(const VN_VERTEX& origin) = 0;
  /// Copies the nine values; null changes nothing.
  virtual void SetTransformMatrix(const CMatrix33* transformation) = 0;
};

/// A shared cell definition (type 34): the components once, with the name
/// and unique id by which its instances find it.
class I_dgSharedCellDef : public I_dgEntity {
 public:
  virtual ZaString GetName() const = 0;
  virtual VN_VERTEX GetOrigin() const = 0;
  virtual void GetCellRange(VN_VERTEX& low, VN_VERTEX& high) const = 0;
  virtual std::uint64_t GetLevelsUsed() const = 0;
  /// The stored matrix itself.
  virtual const CMatrix33* GetRotationMatrix() const = 0;
  virtual void SetCellRange(const VN_VERTEX& low, const VN_VERTEX& high) = 0;
  virtual void SetLevelsUsed(const std::uint64_t& levels) = 0;
  /// Stores the name whole; six characters is a limit of the file only.
  virtual void SetName(const ZaString& name) = 0;
  /// Copies the nine values; null changes nothing.
  virtual void SetRotationMatrix(const CMatrix33* rotation) = 0;
  virtual void SetOrigin(const VN_VERTEX& origin) = 0;
  virtual ZaString GetUniqueID() const = 0;
};

/// How a point is given: 0 plain coordinates, 1 an association.
using VN_COORD_MODE = int;

/// A placement of a shared cell definition, found by its name.
class I_dgSharedCellInst : public I_dgEntity {
 public:
  /// The override flags: bit 0 level, 1 relative, 2 class, 3 colour, 4
  /// weight, 5 style, 6 the origin is an association.
  enum : std::uint16_t {
    kLevelOverride = 0x01,
    kRelativeOverride = 0x02,
    kClassOverride = 0x04,
    kColorOverride = 0x08,
    kWeightOverride = 0x10,
    kStyleOverride = 0x20,
    kAssocOrigin = 0x40,
  };
  /// The origin held in the record; `mode` is set to 1 for an association.
  virtual const VN_VERTEX_A* GetOrigin(VN_COORD_MODE& mode) const = 0;
  virtual ZaString GetName() const = 0;
  virtual void GetCellRange(VN_VERTEX& low, VN_VERTEX& high) const = 0;
  virtual std::uint16_t GetCLSMap() const = 0;
  virtual void SetCLSMap(std::uint16_t map) = 0;
  virtual std::uint64_t GetLevelsUsed() const = 0;
  virtual const CMatrix33& GetRotationMatrix() const = 0;
  virtual bool IsColorOverridden() const = 0;
  virtual bool IsLevelOverridden() const = 0;
  virtual bool IsLStyleOverridden() const = 0;
  virtual bool IsLWeightOverridden() const = 0;
  virtual bool IsClassOverriden() const = 0;
  virtual bool IsRelativeOverriden() const = 0;
  virtual bool IsAssocPointOverriden() const = 0;
  /// Mode 1 marks the origin as an association, any other clears the mark.
  virtual void SetOrigin(const VN_VERTEX_A& origin, VN_COORD_MODE mode) = 0;
  /// Stores the name whole; six characters is a limit of the file only.
  virtual void SetName(const ZaString& name) = 0;
  virtual void SetCellRange(const VN_VERTEX& low, const VN_VERTEX& high) = 0;
  virtual void SetLevelsUsed(std::uint64_t levels) = 0;
  virtual void SetRotationMatrix(const CMatrix33& rotation) = 0;
  virtual void SetLevelOverridden(bool on) = 0;
  virtual void SetColorOverridden(bool on) = 0;
  virtual void SetLStyleOverridden(bool on) = 0;
  virtual void SetLWeightOverridden(bool on) = 0;
  virtual ZaString GetUniqueID() const = 0;
};

/// The records of a loaded design file (or of a complex record) in file
/// order, with the file-level records found while loading.
class I_dgRecordsList {
 public:
  virtual ~I_dgRecordsList() = default;
  /// Deletes the list with its records.
  virtual void Release() = 0;
  virtual CRecHeader* GetColorMap() const = 0;
  virtual CRecHeader* GetFileSettings() const = 0;
  /// The level symbology record; a list without one makes it (type 10)
  /// and keeps it for later calls.
  virtual CRecHeader* GetLevelSymbology() = 0;
  virtual CRecHeader* GetMicroStationTCB() const = 0;
  virtual std::uint32_t GetNamedViewCount() const = 0;
  virtual CRecHeader* GetNamedView(std::uint32_t index) const = 0;
  /// A new record of the class of the type and level (the low six bits),
  /// appended to the list; an unknown kind gives a record kept as bytes.
  virtual CRecHeader* Create(unsigned type, unsigned level) = 0;
  /// Appends a shared cell definition record, which the list then owns.
  virtual void AddSharedCellDefinition(CRecHeader* definition) = 0;
  virtual CRecHeader* GetRecordAt(std::uint32_t index) const = 0;
  virtual std::uint32_t GetCount() const = 0;
  virtual std::uint32_t getHighestElementId() const = 0;
  virtual std::uint32_t getLastDbElementId() const = 0;
  virtual CRecHeader* GetElementByAssocID(std::uint32_t id) const = 0;
  virtual bool HasSubRecordsList() const = 0;
};

/// One saved view: flags, levels shown (bit n - 1 for level n), the view
/// volume's origin and size, its rotation and the active Z. Views live by
/// value in their records and are never deleted through this face.
class I_dgViewInfo {
 public:
  using FLAGS = std::uint16_t;
  virtual std::int32_t GetActiveZ() const = 0;
  virtual std::uint64_t GetLevelsDisplayed() const = 0;
  virtual void SetLevelsDisplayed(const std::uint64_t& levels) = 0;
  virtual VN_VERTEX GetViewDelta() const = 0;
  virtual VN_VERTEX GetViewOrigin() const = 0;
  /// The stored matrix itself.
  virtual CMatrix33* GetRotationMatrix() = 0;
  virtual void SetActiveZ(std::int32_t z) = 0;
  virtual void SetViewDelta(const VN_VERTEX& delta) = 0;
  virtual void SetViewOrigin(const VN_VERTEX& origin) = 0;
  /// Copies the nine values; null changes nothing.
  virtual void SetRotationMatrix(const CMatrix33* rotation) = 0;
  virtual void SetFlags(FLAGS flags) = 0;
  virtual FLAGS GetFlags() const = 0;

 protected:
  ~I_dgViewInfo() = default;
};

/// The design-file header: dimension, working units, global origin, the
/// eight views, the grid and the settings block.
class I_dgSettings : public I_dgEntity {
 public:
  /// The settings block (bytes 1124 to 1263 of the record) in stored order,
  /// with the word after the element header, the two settings points, the
  /// global origin and 32-bit copies of the first raw byte and of the
  /// record's last byte (sign-extended). What the values mean beyond the
  /// points and the origin is not used here; they are carried unchanged.
  struct SETTINGS {
    double doubles[6] = {};
    std::int32_t ints[3] = {};
    std::uint8_t bytes1[4] = {};
    std::uint16_t word = 0;
    std::uint8_t bytes2[4] = {};
    double value = 0.0;
    std::uint8_t raw[8] = {};
    std::uint16_t words[3] = {};
    std::uint16_t headerWord = 0;
    VN_VERTEX point1, point2, globalOrigin;
    std::int32_t rawFirstByte = 0;
    std::int32_t lastByte = 0;
  };
  struct UNITS {
    ZaString masterName, subName;
    std::int64_t subPerMaster = 0, uorPerSub = 0;
    double unitsReal = 0.0;
  };
  struct GRID_CONFIG {
    std::int32_t value = 0;
    std::uint16_t word = 0;
  };
  virtual void Set3D(bool is3d) = 0;
  virtual bool Is3D() const = 0;
  virtual VN_VERTEX GetGlobalOrigin() const = 0;
  virtual void GetUnits(UNITS& units) const = 0;
  /// Counts are kept to 32 bits.
  virtual void SetUnits(const UNITS& units) = 0;
  virtual int GetViewInfoCount() const = 0;
  /// View 0 to 7; another index gives null.
  virtual I_dgViewInfo* GetViewInfo(std::uint16_t index) = 0;
  virtual void SetGlobalOrigin(const VN_VERTEX& origin) = 0;
  virtual void GetGrigConfig(GRID_CONFIG& grid) const = 0;
  virtual void SetGrigConfig(const GRID_CONFIG& grid) = 0;
  /// The block with the record's own two points and global origin in it.
  virtual void GetSettings(SETTINGS& settings) const = 0;
  /// Takes the block whole; the first raw byte becomes the low byte of its
  /// 32-bit copy, and the points and origin become the record's own.
  virtual void SetSettings(const SETTINGS& settings) = 0;
};

/// An extended view of the MicroStation control block (120 bytes): the flag
/// word (bit 22: the view uses a camera), two words, the camera's lens
/// angle, focal length and position.
struct CExtViewInfo {
  static constexpr std::size_t kSize = 120;
  std::uint32_t flags = 0;
  std::uint16_t word1 = 0, word2 = 0;
  double lensAngle = 0.0, focalLength = 0.0;
  VN_VERTEX position;
  bool usesCamera() const { return (flags & 1u << 22) != 0; }
  void read(CIsffStream& in);
  void write(CIsffOutStream& out) const;
};

/// The MicroStation control block (type 66, level 9): the cameras of the
/// eight views and the values, names and text around them.
class I_dgMicroStationTCB : public I_dgEntity {
 public:
  /// The block in stored order, its four RAD50 names as text.
  struct MSTCB {
    double value1 = 0.0, value2 = 0.0;
    CExtViewInfo views[8];
    std::uint32_t value3 = 0;
    ZaString name1;
    double value4 = 0.0;
    ZaString name2;
    std::int32_t value5 = 0;
    double value6 = 0.0, value7 = 0.0;
    std::int32_t value8 = 0;
    ZaString name3;
    double value9 = 0.0;
    ZaString name4;
    std::uint16_t words[4] = {};
    ZaString text;
    std::uint16_t words2[2] = {};
  };
  virtual void GetMSTCB(MSTCB& block) const = 0;
  /// Stores every field; a name of more than six characters leaves that
  /// stored name as it was.
  virtual void SetMSTCB(const MSTCB& block) = 0;
};

/// The screen layout of MicroStation's view windows (type 66, level 7):
/// the work space and one rectangle per window, four signed 16-bit values
/// each as stored.
class I_dgMSViewsLayout : public I_dgEntity {
 public:
  struct RECT {
    std::int16_t v[4] = {0, 0, 0, 0};
  };
  /// The stored rectangle itself.
  virtual const RECT* GetWorkSpaceRect() const = 0;
  /// Window 0 to 7; another index gives null.
  virtual const RECT* GetViewRectAt(int window) const = 0;
  virtual void SetWorkSpaceRect(const RECT& rect) = 0;
  /// Window 0 to 7; another index changes nothing.
  virtual void SetViewRectAt(int window, const RECT& rect) = 0;
};

/// A named view or an auxiliary coordinate system (type 5, level 3). The
/// view operations act on the saved view (zero in a coordinate system's
/// record but for its identity rotation); a coordinate system's origin is
/// the low corner of the record's range and its type the line style part
/// of the symbology.
class I_dgNamedViewInfo : public I_dgEntity {
 public:
  virtual std::int32_t GetActiveZ() const = 0;
  virtual std::uint64_t GetLevelsDisplayed() const = 0;
  virtual void SetLevelsDisplayed(const std::uint64_t& levels) = 0;
  virtual VN_VERTEX GetViewDelta() const = 0;
  virtual VN_VERTEX GetViewOrigin() const = 0;
  /// The stored matrix itself.
  virtual CMatrix33* GetRotationMatrix() = 0;
  virtual void SetActiveZ(std::int32_t z) = 0;
  virtual void SetViewDelta(const VN_VERTEX& delta) = 0;
  virtual void SetViewOrigin(const VN_VERTEX& origin) = 0;
  /// Copies the nine values; null changes nothing.
  virtual void SetRotationMatrix(const CMatrix33* rotation) = 0;
  virtual void SetFlags(I_dgViewInfo::FLAGS flags) = 0;
  virtual I_dgViewInfo::FLAGS GetFlags() const = 0;
  /// Empty without a linkage 22.
  virtual ZaString getName() const = 0;
  virtual ZaString getDescription() const = 0;
  virtual bool isNamedView() const = 0;
  /// The nine stored values column by column in the upper-left 3x3; the
  /// identity when none were read.
  virtual ZaGeMatrix3d getACSRotation3d() const = 0;
  /// The identity with the first four stored values in its upper-left 2x2,
  /// column by column.
  virtual ZaGeMatrix3d getACSRotation2d() const = 0;
  virtual VN_VERTEX getACSOrigin() const = 0;
  /// 0 to 7.
  virtual unsigned getACSType() const = 0;
};
