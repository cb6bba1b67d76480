// Filers of a graphics device's state and how a device makes them: the
// filer base, the sectioned state filer that devices and layout helpers
// write their state with, and the protocol extension of the device class
// that makes filers over a stream.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"

class ZaStreamBuf;
class ZaDbStub;

/// A filer of a device's state.
class ZaGsFiler : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGsFiler);
};

/// The sectioned state filer. Section writing on a reading filer throws
/// ZaError(eNotOpenForWrite), section reading on a writing one
/// ZaError(eNotOpenForRead).
class ZaGsFilerGSS : public ZaGsFiler {
 public:
  /// Whether the filer writes the section.
  virtual bool isWriteSection(std::uint32_t section) const = 0;
  virtual void wrSectionBegin(std::uint32_t section) = 0;
  virtual void wrSectionEnd(std::uint32_t section) = 0;
  /// The number of the next section read (or the end marker).
  virtual std::uint32_t rdSection() = 0;
  /// The section being read.
  virtual std::uint32_t curSection() const = 0;
  /// Steps back over the section number just read.
  virtual void rdBackSection() = 0;
  /// True at the end marker; otherwise throws ZaError(eInvalidInput).
  virtual bool checkEOF() = 0;
  virtual void wrDbHash(const ZaRxObject* database) = 0;
  virtual bool checkDbHash(const ZaRxObject* database) = 0;
  virtual void wrHandle(ZaDbStub* id) = 0;
  virtual ZaDbStub* rdHandle() = 0;
  virtual void wrUInt32(std::uint32_t value) = 0;
  virtual std::uint32_t rdUInt32() = 0;
  virtual void wrInt(std::int32_t value) = 0;
  virtual std::int32_t rdInt() = 0;
  virtual void wrBool(bool value) = 0;
  virtual bool rdBool() = 0;
  virtual void wrDouble(double value) = 0;
  virtual double rdDouble() = 0;
};

/// Makes filers for a device class (registered with the graphics system).
class ZaGsFilerCreatorPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGsFilerCreatorPE);
  /// A filer over the stream (written when `write`) for the database; null
  /// when no filer takes the stream.
  virtual ZaSmartPtr<ZaGsFiler> createGsFiler(ZaStreamBuf* stream, bool write, ZaRxObject* database) const = 0;
};
