// The byte layout of extended data (R15 with 8-bit text, R21 with UTF-16
// text) and the iterator that reads and writes its items in place.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "database/object/ZaBinaryData.h"
#include "database/root/ZaDbHandle.h"
#include "database/object/ZaDxfCode.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/text/ZaString.h"

class ZaByteReader;
class ZaResBuf;
class ZaDbDxfFiler;
class ZaXDataIterator;

/// Reads a little-endian double at `cursor` and advances it by 8; zero,
/// subnormal, infinite and NaN values read as 0.0.
double getValidDouble(const std::uint8_t*& cursor);

/// The R15 layout, and the walk over a buffer of items shared by all
/// layouts. A buffer is items back to back, no header: one byte code - 1000,
/// then the data of the code's kind, little-endian except handles (most
/// significant byte first). Examples: 1070 holding -2 is 46 FE FF; 1005 for
/// handle 1A2B is 05 00 00 00 00 00 00 1A 2B; 1000 "AB" in R15 is
/// 00 02 00 <code page> 41 42.
///
/// Every read checks the bytes that remain: decoding past the end of the
/// buffer, a length that does not fit, or a code without a kind throws
/// ZaError(eInvalidGroupCode); a position at or past the end when the code
/// is read or set throws ZaError_InvalidIndex.
class ZaXDataIteratorImpl {
 public:
  ZaXDataIteratorImpl() = default;
  virtual ~ZaXDataIteratorImpl() = default;
  ZaXDataIteratorImpl(const ZaXDataIteratorImpl&) = delete;
  ZaXDataIteratorImpl& operator=(const ZaXDataIteratorImpl&) = delete;

  /// Walks `data` (owned by the caller) from `start`; the current
  /// application's data ends at `end`.
  void init(ZaBinaryData* data, unsigned start, unsigned end);
  void setTreatLayerNameAsHandle(bool treat) { m_treatLayerNameAsHandle = treat; }
  bool isTreatLayerNameAsHandle() const { return m_treatLayerNameAsHandle; }
  static ZaXDataIteratorImpl* getImpl(ZaXDataIterator* iterator);

  void start();
  void next();
  ZaDxfCode::Type type();
  /// The address of the current item's data; checked by `need`.
  const std::uint8_t* data() const;
  /// The data of the current item when `count` bytes of it remain before
  /// the end of the buffer and of the application; else throws
  /// ZaError(eInvalidGroupCode).
  const std::uint8_t* need(unsigned count) const;
  /// A bounded reader of the first `count` data bytes, checked by `need`.
  ZaByteReader itemBytes(unsigned count) const;

  ZaBinaryData* buffer() const { return m_pData; }
  unsigned position() const { return m_position; }
  void setPosition(unsigned position);
  unsigned end() const { return m_end; }
  unsigned bufferSize() const { return m_pData ? unsigned(m_pData->size()) : 0; }

  virtual int restypeSize() const { return 1; }
  virtual unsigned dataSize();
  virtual int curRestype() const;
  virtual void setRestype(int code);
  /// Makes room for `newDataSize` bytes of data at the current position
  /// (appending at the end, or resizing the current item in place) and
  /// returns their address.
  virtual std::uint8_t* beforeWriteItem(unsigned newDataSize);
  virtual ZaString getString();
  virtual void setString(int code, const ZaString& text);
  virtual ZaDbHandle getHandle();
  virtual void setHandle(int code, const ZaDbHandle& handle);

 protected:
  /// Text size of the current item from its head: 3 + n in this layout.
  virtual unsigned textDataSize();
  void clearCaches() {
    m_sizeCache = 0;
    m_typeCache = 0;
  }

  ZaBinaryData* m_pData = nullptr;
  unsigned m_position = 0;
  unsigned m_end = 0;
  int m_sizeCache = 0;
  int m_typeCache = 0;
  bool m_treatLayerNameAsHandle = false;
};

/// The R21 layout: text is a 16-bit count of UTF-16 units and the units,
/// so 1000 "AB" is 00 02 00 41 00 42 00. Everything else is as in R15.
class ZaXDataR21IteratorImpl : public ZaXDataIteratorImpl {
 public:
  ZaString getString() override;
  void setString(int code, const ZaString& text) override;

 protected:
  unsigned textDataSize() override;
};

/// Walks, reads and writes the items of one extended-data buffer, and turns
/// items into result buffers and DXF groups and back. The buffer outlives
/// the iterator; the iterator owns its layout implementation.
class ZaXDataIterator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaXDataIterator);

  /// An iterator of the R15 layout.
  ZaXDataIterator();
  /// Owns `impl`.
  explicit ZaXDataIterator(ZaXDataIteratorImpl* impl);
  ~ZaXDataIterator() override;
  ZaXDataIterator(const ZaXDataIterator&) = delete;
  ZaXDataIterator& operator=(const ZaXDataIterator&) = delete;

  /// The current item as a new result buffer, then steps on. An item of no
  /// kind ends the walk (position to the end) and comes back valueless.
  /// `database` is null or a ZaDbDatabase (else ZaError_NotThatKindOfClass).
  virtual ZaSmartPtr<ZaResBuf> readItem(ZaRxObject* database);
  /// Writes the node as an item at the current position, then steps on;
  /// a node of no kind writes nothing.
  virtual void writeItem(const ZaResBuf* rb, ZaRxObject* database);

  void start() { m_pImpl->start(); }
  void next() { m_pImpl->next(); }
  bool done() const;
  bool atEndOfApp() const;
  int curRestype() const { return m_pImpl->curRestype(); }
  unsigned position() const { return m_pImpl->position(); }
  void setPosition(unsigned position) { m_pImpl->setPosition(position); }
  /// Steps (from the start when asked) until an item of `code` is current.
  bool seek(int code, bool fromStart);
  /// Like seek(code), until a text item equal to `text` ignoring case.
  bool seek(int code, const ZaString& text, bool fromStart);
  /// Removes the bytes from keepUpTo to resumeAt and sets the position to
  /// keepUpTo. Throws ZaError_InvalidIndex for a range outside the buffer.
  void cut(unsigned keepUpTo, unsigned resumeAt);

  bool getBool() const;
  std::int8_t getInt8() const;
  std::int16_t getInt16() const;
  std::int32_t getInt32() const;
  std::int64_t getInt64() const;
  double getDouble() const;
  double getAngle() const { return getDouble(); }
  void getPoint3d(ZaGePoint3d& point) const;
  void getBinaryChunk(ZaBinaryData& bytes) const;
  ZaString getString() const { return m_pImpl->getString(); }
  ZaDbHandle getHandle() const { return m_pImpl->getHandle(); }

  void setBool(int code, bool value) { setInt8(code, value ? 1 : 0); }
  void setInt8(int code, std::int8_t value);
  void setInt16(int code, std::int16_t value);
  void setInt32(int code, std::int32_t value);
  void setInt64(int code, std::int64_t value);
  void setDouble(int code, double value);
  void setAngle(int code, double value) { setDouble(code, value); }
  void setPoint3d(int code, const ZaGePoint3d& point);
  /// Throws ZaError(eInvalidInput) for more than 255 bytes.
  void setBinaryChunk(int code, const ZaBinaryData& bytes);
  /// Throws ZaError(eInvalidInput) for a text that does not fit the 16-bit
  /// length field.
  void setString(int code, const ZaString& text) { m_pImpl->setString(code, text); }
  void setHandle(int code, const ZaDbHandle& handle) { m_pImpl->setHandle(code, handle); }

  /// Reads one group from the filer into an item, then steps on; false for
  /// a code below 1000, a code of no kind or an object reference kind.
  bool dxfInItem(ZaDbDxfFiler* filer);
  /// Writes the current item as a group, then steps on; false for an item
  /// of no kind or an object reference kind.
  bool dxfOutItem(ZaDbDxfFiler* filer);

 protected:
  ZaXDataIteratorImpl* m_pImpl;

 private:
  friend class ZaXDataIteratorImpl;
  template <class T>
  void setRaw(int code, T value);
};
