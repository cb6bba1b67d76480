// The container of resource (RSC) files: the file header, the directory of
// resource types and each type's item table, read once so that a user can
// find the offset and size of a resource and read it with its own code.
//
// Bytes to objects: a file whose word at offset 76 is 88, at 80 is 1 and at
// 84 is 1 has one directory entry at offset 88; an entry typed 0x6C734C43
// ("lsLC") with item count 2 and table offset 112 gives two 32-byte items at
// 112 and 144, each with its resource id, data offset and data size.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace ZaDgRsc {
/// One resource of a type: its eight words as stored.
struct Item {
  std::uint32_t words[8] = {};
  std::uint32_t resourceId() const { return words[1]; }
  std::uint32_t dataOffset() const { return words[2]; }
  std::uint32_t dataSize() const { return words[3]; }
};

/// One resource type: its six words and its items in file order.
struct Entry {
  std::uint32_t words[6] = {};
  std::vector<Item> items;
  std::uint32_t typeCode() const { return words[1]; }
  std::uint32_t itemCount() const { return words[2]; }
  std::uint32_t itemTableOffset() const { return words[3]; }
};

/// The directory of one file, read from its bytes (which the File does not
/// keep). Only files of platform codes 1, 10 and 20 are read; any other code
/// leaves the directory empty without an error.
class File {
 public:
  /// Reads the header, the directory and every item table. A directory or
  /// item table that runs past the bytes throws ZaError(eEndOfFile); counts
  /// are checked against the bytes left before anything is allocated.
  void readFile(const std::uint8_t* data, std::uint64_t size);
  /// The entry of a type (the last one listed), null when absent.
  const Entry* find(std::uint32_t typeCode) const;
  const std::vector<Entry>& directory() const { return m_directory; }
  std::uint32_t platformCode() const { return m_words[5]; }
  const std::uint8_t* headerBytes() const { return m_header; }

 private:
  std::uint8_t m_header[64] = {};
  std::uint32_t m_words[6] = {0, 0, 0, 0, 0, 1};
  std::vector<Entry> m_directory;
  std::map<std::uint32_t, std::size_t> m_types;
};
}  // namespace ZaDgRsc
