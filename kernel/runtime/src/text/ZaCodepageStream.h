// The character mapper's only contact with the system: the data file is
// opened through the system services' `createFile` and read as a
// `ZaStreamBuf`; the system code page comes from the installed services.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/text/ZaCodePageId.h"
#include "runtime/text/ZaString.h"

// A read-only byte stream over the data file ("voruvo.dat").
class ZaCodepageStream {
 public:
  virtual ~ZaCodepageStream() = default;
  // The next byte; throws ZaError(eEndOfFile) at the end.
  virtual std::uint8_t getByte() = 0;
  // Fills `buffer`; throws ZaError(eEndOfFile) when fewer bytes remain.
  virtual void getBytes(void* buffer, std::uint32_t count) = 0;
  // Moves to an absolute offset; throws ZaError(eEndOfFile) past the end.
  virtual void seek(std::uint64_t offset) = 0;
  // The file's size in bytes.
  virtual std::uint64_t length() const = 0;
};

// Opens the data file for reading (through the installed services, or a read
// file buffer when none are installed); null when it is missing, is not a
// regular file or cannot be read. Never throws for an unopenable file, so a
// missing data file only leaves the double-byte code pages unloaded.
std::unique_ptr<ZaCodepageStream> openCodepageFile(const ZaString& path);

// The installed system services' code page; 45 (UTF-8) when none are
// installed or they answer with no real code page.
ZaCodePageId sysCodePage();

// Little-endian helpers over a stream; they throw as the stream does.
std::uint16_t getUShort(ZaCodepageStream& stream);
std::uint32_t getUInt32(ZaCodepageStream& stream);
