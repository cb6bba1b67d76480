// How a file is opened: access bits, share mode and creation disposition.
#pragma once

#include <cstdint>

namespace Zav {
/// Access bits. The two bits below kFileWrite are options of the file
/// buffers: kFileLargeBuffer asks for an 8 MiB platform buffer,
/// kFileDeleteOnClose deletes the file when the buffer object goes.
enum FileAccessMode : std::uint32_t {
  kFileRead = 0x80000000u,
  kFileWrite = 0x40000000u,
  kFileLargeBuffer = 0x20000000u,
  kFileDeleteOnClose = 0x10000000u
};

/// Their bitwise union.
inline FileAccessMode operator|(FileAccessMode a, FileAccessMode b) {
  return static_cast<FileAccessMode>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

/// Only kShareDenyNo (others may read and write) has an effect.
enum FileShareMode : std::uint32_t { kShareDenyNo = 0x40 };

enum FileCreationDisposition : std::uint32_t {
  kCreateNew = 1,
  kCreateAlways = 2,
  kOpenExisting = 3,
  kOpenAlways = 4,
  kTruncateExisting = 5
};

/// kLoginName, or any other value for the descriptive full name.
enum UserNameFormat { kLoginName = 1 };
}  // namespace Zav
