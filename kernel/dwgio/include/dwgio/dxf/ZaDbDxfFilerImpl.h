// The DXF file filers: the common base and the text and binary filers that
// read and write group-code/value items through their controller's stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/text/ZaCodePageId.h"
#include "database/filing/ZaDbDxfFiler.h"

class ZaStreamBuf;
class ZaAnsiString;
class ZaDbFilerControllerImpl;

/// One item as a text DXF file holds it: the group code and the value line
/// (file units: degrees for angles; file encoding and caret escapes for
/// text). Records whose class is not built keep their items in this form,
/// so that writing them back reproduces what was read.
struct ZaDxfRawItem {
  std::int16_t code = 0;
  std::string value;
};
using ZaDxfRawItems = std::vector<ZaDxfRawItem>;

/// Base of the text and binary DXF filers. It owns no stream: every byte
/// goes through the controller's stream (ZaDbFilerControllerImpl). Without
/// such a controller the filer has no stream and stream access throws
/// ZaError(eNotApplicable).
class ZaDbCommonDxfFilerImpl : public ZaDbDxfFiler {
 public:
  ZA_DECLARE_MEMBERS(ZaDbCommonDxfFilerImpl);

  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  void setController(ZaDbFilerController* controller) override;
  ZaDbFilerController* controller() const override { return m_pController; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override;
  /// The stream position; with an item pending, the position after it.
  std::int64_t tell() const override;

  /// 0 unless the text filer answers.
  virtual std::uint64_t currentLine() const { return 0; }
  virtual void setCurrentLine(std::uint64_t) {}
  /// The code of the next item without consuming it.
  virtual int currentGroupCode() = 0;
  /// Reads the current item (one item of the file; a binary point item of
  /// a later file gives two or three) in its text form.
  virtual void rdRawItems(ZaDxfRawItems& items) = 0;
  /// Writes one item given in its text form.
  virtual void wrRawItem(const ZaDxfRawItem& item) = 0;
  /// For a DXF writer: the object that an ownership item in its file form
  /// names (a record written back as read) joins the pending list.
  void notePendingRawWrite(const ZaDxfRawItem& item);
  /// Items written right after the next record name (group 0), once: the
  /// common data a record made for the save cannot give itself.
  void setAfterRecordName(ZaDxfRawItems items) { m_afterName = std::move(items); }

  /// The code page of strings in files up to R2004: the drawing's
  /// DWGCODEPAGE when it names one, else the filer's own.
  ZaCodePageId drawingCodePage() const;
  /// The filer's own code page, for a filer without a drawing or a
  /// drawing without a code page.
  ZaCodePageId filerCodePage() const { return m_codePage; }
  void setDrawingCodePage(ZaCodePageId cp) { m_codePage = cp; }

  /// The id for a handle read under a reference code: the null id for a
  /// null handle or a filer without database, else the database's id for
  /// the handle (created when missing), made owned by the record being
  /// loaded for ownership codes.
  ZaDbObjectId idForHandle(const ZaDbHandle& handle, int code);

  /// Decodes a value of a version's encoding: UTF-8 for R2007 and later
  /// (invalid bytes are kept in the system code page, with a warning),
  /// else the drawing code page.
  ZaString decodeText(const char* bytes, int length) const;

 protected:
  ZaStreamBuf* stream() const;
  ZaDbFilerControllerImpl* controllerImpl() const;
  /// Appends ownership references to a DXF writer's pending list.
  void notePendingWrite(int code, const ZaDbObjectId& id);
  /// Hands a recovery note to the controller (which counts and caps them).
  void warn(const ZaString& text) const;
  /// The bytes of a text in the version's encoding.
  std::string encodeText(const ZaString& text) const;
  /// Writes the items set by setAfterRecordName after a group 0.
  void writeAfterRecordName(int code);

 private:
  ZaDxfRawItems m_afterName;
  ZaDbFilerController* m_pController = nullptr;
  // The controller as the implementation, cast once when set: every item
  // read asks it for the stream.
  ZaDbFilerControllerImpl* m_pControllerImpl = nullptr;
  ZaCodePageId m_codePage = CP_ANSI_1252;
};

/// The text DXF filer. Each item is two lines, the group code and the value:
///
///     "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n1.5\r\n"
///
/// reads as items (0, "LINE"), (8, "0") and (10, 1.5). Lines end in CR LF,
/// LF, CR or LF CR. A group-code line that does not start with 1 to 5
/// digits throws ZaError(eInvalidGroupCode); the end of the stream at the
/// start of a line throws ZaError(eEndOfFile). Numbers and handles that do
/// not parse read as 0. Comment items (999) are skipped.
class ZaDbAsciiDxfFilerImpl : public ZaDbCommonDxfFilerImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAsciiDxfFilerImpl);
  ZaDbAsciiDxfFilerImpl();

  void seek(std::int64_t offset, ZaDb::FilerSeekType from) override;
  int precision() const override { return m_precision; }
  void setPrecision(int digits) override;
  bool atEOF() override;
  bool atEndOfObject() override;
  bool atExtendedData() override;
  bool atSubclassData(const ZaString& className) override;
  bool atEmbeddedObjectStart() override;
  int nextItem() override;
  void pushBackItem() override;
  int currentGroupCode() override;
  std::uint64_t currentLine() const override { return m_line; }
  void setCurrentLine(std::uint64_t line) override { m_line = line; }
  void rdRawItems(ZaDxfRawItems& items) override;
  void wrRawItem(const ZaDxfRawItem& item) override;
  /// Reads `items`, then a closing (0, "EOF"), in place of the stream, as
  /// if they stood there as text: a record read once is handed to its
  /// class without being written out and parsed again. Past the closing
  /// item: ZaError(eEndOfFile); tell and seek count items. The items must
  /// outlive the reading; null goes back to the stream. Values with a line
  /// break have no such text form: give them as text.
  void readItems(const ZaDxfRawItems* items);
  std::int64_t tell() const override;

  using ZaDbDxfFiler::rdString;
  void rdString(ZaString& value) override;
  void rdAnsiString(ZaAnsiString& value);
  bool rdBool() override;
  std::int8_t rdInt8() override;
  std::int16_t rdInt16() override;
  std::int32_t rdInt32() override;
  std::int64_t rdInt64() override;
  std::uint8_t rdUInt8() override;
  std::uint16_t rdUInt16() override;
  std::uint32_t rdUInt32() override;
  std::uint64_t rdUInt64() override;
  ZaDbHandle rdHandle() override;
  ZaDbObjectId rdObjectId() override;
  double rdAngle() override;
  double rdDouble() override;
  void rdPoint2d(ZaGePoint2d& value) override;
  void rdPoint3d(ZaGePoint3d& value) override;
  void rdVector2d(ZaGeVector2d& value) override;
  void rdVector3d(ZaGeVector3d& value) override;
  void rdScale3d(ZaGeScale3d& value) override;
  void rdBinaryChunk(ZaBinaryData& value) override;

  using ZaDbDxfFiler::wrBinaryChunk;
  void wrName(int code, const ZaString& value) override;
  void wrString(int code, const ZaString& value) override;
  void wrAnsiString(int code, const ZaAnsiString& value);
  void wrBool(int code, bool value) override;
  void wrInt8(int code, std::int8_t value) override;
  void wrUInt8(int code, std::uint8_t value) override;
  void wrInt16(int code, std::int16_t value) override;
  void wrUInt16(int code, std::uint16_t value) override;
  void wrInt32(int code, std::int32_t value) override;
  void wrUInt32(int code, std::uint32_t value) override;
  void wrInt64(int code, std::int64_t value) override;
  void wrUInt64(int code, std::uint64_t value) override;
  void wrHandle(int code, const ZaDbHandle& value) override;
  void wrObjectId(int code, const ZaDbObjectId& value) override;
  void wrAngle(int code, double value, int precision = -1) override;
  void wrDouble(int code, double value, int precision = -1) override;
  void wrPoint2d(int code, const ZaGePoint2d& value, int precision = -1) override;
  void wrPoint3d(int code, const ZaGePoint3d& value, int precision = -1) override;
  void wrVector2d(int code, const ZaGeVector2d& value, int precision = -1) override;
  void wrVector3d(int code, const ZaGeVector3d& value, int precision = -1) override;
  void wrScale3d(int code, const ZaGeScale3d& value, int precision = -1) override;
  void wrBinaryChunk(int code, const std::uint8_t* bytes, std::uint32_t count) override;

  /// The value line of a real as this filer writes it (no line end);
  /// precision -1 takes the filer's.
  std::string formatDouble(double value, int precision) const;
  /// The value line of a vector component (16 significant digits).
  static std::string formatVectorComponent(double value);

 private:
  void readNext();
  void readNextItem();
  std::int64_t valueAsInt64() const;
  double valueAsDouble() const { return valueAsDoubleOf(m_value); }
  static double valueAsDoubleOf(const std::string& text);
  /// Reads the next item when it has code `code`; leaves it pending else.
  bool takeComponent(int code, double& target);
  void writeLine(const char* text, std::size_t length);
  void writeCode(int code);
  void writeItem(int code, const std::string& value);
  void writeDoubleItem(int code, double value, int precision);
  std::string escapedText(const ZaString& value) const;

  bool m_pending = false;
  std::uint64_t m_line = 0;
  const ZaDxfRawItems* m_items = nullptr;
  std::size_t m_itemAt = 0;
  std::int16_t m_code = 0;
  std::string m_value;
  int m_precision = 16;
  double m_zeroTolerance = 5e-17;
};

/// The binary DXF filer. After the 22-byte sentinel every item is a group
/// code (two bytes little-endian, or for older files one byte with 255 as
/// the escape to two) and a value by the code's kind: texts end in a zero
/// byte, integers and doubles are little-endian, chunks are a length byte
/// and the bytes. Reading past the end throws ZaError(eEndOfFile).
///
///     00 00 'S' 'E' 'C' 'T' 'I' 'O' 'N' 00   → (0, "SECTION")
///     28 00 00 00 00 00 00 00 F8 3F          → (40, 1.5)
class ZaDbBinaryDxfFilerImpl : public ZaDbCommonDxfFilerImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBinaryDxfFilerImpl);

  /// The 18 bytes of text at the start of every binary DXF file, and the
  /// four bytes that follow them.
  static const char* sentinel();
  static constexpr int kSentinelLength = 22;

  void setGroupCodeWidth(int width) { m_width = width == 1 ? 1 : 2; }
  int groupCodeWidth() const { return m_width; }

  void seek(std::int64_t offset, ZaDb::FilerSeekType from) override;
  int precision() const override { return -1; }
  void setPrecision(int) override {}
  bool atEOF() override;
  bool atEndOfObject() override;
  bool atExtendedData() override;
  bool atSubclassData(const ZaString& className) override;
  bool atEmbeddedObjectStart() override;
  int nextItem() override;
  void pushBackItem() override;
  int currentGroupCode() override;
  void rdRawItems(ZaDxfRawItems& items) override;
  void wrRawItem(const ZaDxfRawItem& item) override;

  using ZaDbDxfFiler::rdString;
  void rdString(ZaString& value) override;
  bool rdBool() override;
  std::int8_t rdInt8() override;
  std::int16_t rdInt16() override;
  std::int32_t rdInt32() override;
  std::int64_t rdInt64() override;
  std::uint8_t rdUInt8() override;
  std::uint16_t rdUInt16() override;
  std::uint32_t rdUInt32() override;
  std::uint64_t rdUInt64() override;
  ZaDbHandle rdHandle() override;
  ZaDbObjectId rdObjectId() override;
  double rdAngle() override;
  double rdDouble() override;
  void rdPoint2d(ZaGePoint2d& value) override;
  void rdPoint3d(ZaGePoint3d& value) override;
  void rdVector2d(ZaGeVector2d& value) override;
  void rdVector3d(ZaGeVector3d& value) override;
  void rdScale3d(ZaGeScale3d& value) override;
  void rdBinaryChunk(ZaBinaryData& value) override;

  using ZaDbDxfFiler::wrBinaryChunk;
  void wrName(int code, const ZaString& value) override;
  void wrString(int code, const ZaString& value) override;
  void wrBool(int code, bool value) override;
  void wrInt8(int code, std::int8_t value) override;
  void wrUInt8(int code, std::uint8_t value) override;
  void wrInt16(int code, std::int16_t value) override;
  void wrUInt16(int code, std::uint16_t value) override;
  void wrInt32(int code, std::int32_t value) override;
  void wrUInt32(int code, std::uint32_t value) override;
  void wrInt64(int code, std::int64_t value) override;
  void wrUInt64(int code, std::uint64_t value) override;
  void wrHandle(int code, const ZaDbHandle& value) override;
  void wrObjectId(int code, const ZaDbObjectId& value) override;
  void wrAngle(int code, double value, int precision = -1) override;
  void wrDouble(int code, double value, int precision = -1) override;
  void wrPoint2d(int code, const ZaGePoint2d& value, int precision = -1) override;
  void wrPoint3d(int code, const ZaGePoint3d& value, int precision = -1) override;
  void wrVector2d(int code, const ZaGeVector2d& value, int precision = -1) override;
  void wrVector3d(int code, const ZaGeVector3d& value, int precision = -1) override;
  void wrScale3d(int code, const ZaGeScale3d& value, int precision = -1) override;
  void wrBinaryChunk(int code, const std::uint8_t* bytes, std::uint32_t count) override;

  /// Reads one group code in the current width.
  std::int16_t rdGroupCode();
  /// Writes one group code in the form of the file version.
  void wrGroupCode(int code);

 private:
  double readDouble();
  std::string readZeroTerminated();
  void readValue(int kind);
  void readPointValue();
  void writeBytes(const void* bytes, std::size_t count);
  void writeText(int code, const std::string& bytes);
  void writeRealItem(int code, double value);
  void writeInteger(int code, std::uint64_t value, int width);
  bool isR12() const { return dwgVersion() <= ZaDb::kDHL_1009; }
  /// x from the current item and y, z from the following items of an R12
  /// file (each coordinate is its own item there).
  void readR12Components(double* xyz, int count, bool strictCodes);

  std::int64_t m_itemStart = 0;
  std::int16_t m_code = 0;
  int m_width = 2;
  // The decoded value of the current item.
  std::string m_text;
  std::int64_t m_int = 0;
  double m_xyz[3] = {0, 0, 0};
  int m_components = 0;
  std::vector<std::uint8_t> m_chunk;
};

/// The text filer of multiline-style files: texts lose their leading
/// blanks, and the end of the stream counts as the end of the data instead
/// of an error.
class ZaDbMlnDxfFilerImpl : public ZaDbAsciiDxfFilerImpl {
 public:
  using ZaDbDxfFiler::rdString;
  void rdString(ZaString& value) override;
  /// True at the end of the stream; other errors pass through.
  bool atEOF() override;
};
