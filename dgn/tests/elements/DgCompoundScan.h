// A small scan of V8 design files for the tests: lists the compound file's
// streams through the file layer's compound storage, finds the element
// chunks ("$" streams of the element storages) and the XAttribute chunks
// beside them, inflates them and cuts them into
// element records. Only what the tests need; damaged files give no chunks.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dgn/fileio/ZaDgOle2Storage.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgCompoundScan {
using Bytes = std::vector<std::uint8_t>;

inline std::uint32_t le32(const Bytes& b, std::size_t at) {
  return at + 4 > b.size() ? 0 : std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | std::uint32_t(b[at + 3]) << 24;
}

struct DgStream {
  std::wstring path;  // storage names joined by '/'
  Bytes bytes;
};

/// The streams of a compound file, each with its storage path, read through
/// the file layer's compound storage. A file that does not open gives none.
class DgCompoundFile {
 public:
  explicit DgCompoundFile(const std::string& file) {
    ZaSmartPtr<ZaDgOle2Storage> root;
    try {
      root = ZaDgOle2Storage::openFileStorage(ZaString(std::wstring(file.begin(), file.end()).c_str()));
    } catch (const ZaError&) {
      return;
    }
    if (!root.isNull()) walk(root.get(), L"");
  }
  const std::vector<DgStream>& streams() const { return m_streams; }

 private:
  void walk(ZaDgOle2Storage* storage, const std::wstring& path) {
    ZaSmartPtr<ZaRxIterator> it = storage->createIterator();
    for (; !it->done(); it->next()) {
      ZaRxObjectPtr entry = it->object();
      if (ZaSmartPtr<ZaDgOle2Storage> child = ZaDgOle2Storage::cast(entry.get()); !child.isNull()) {
        walk(child.get(), join(path, child->getName()));
      } else if (ZaSmartPtr<ZaDgOle2Stream> stream = ZaDgOle2Stream::cast(entry.get()); !stream.isNull()) {
        Bytes bytes(stream->getSize());
        stream->getBytes(bytes.data(), std::uint32_t(bytes.size()));
        m_streams.push_back({join(path, stream->getName()), std::move(bytes)});
      }
    }
  }
  static std::wstring join(const std::wstring& path, const ZaString& name) {
    std::wstring n(name.c_str());
    return path.empty() ? n : path + L"/" + n;
  }

  std::vector<DgStream> m_streams;
};

/// The 16 header bytes followed by the inflated rest, or nothing.
inline Bytes inflateChunk(const Bytes& raw) {
  if (raw.size() < 16) return {};
  Bytes out(raw.begin(), raw.begin() + 16);
  if (raw.size() == 16) return out;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {};
  z.next_in = const_cast<Bytef*>(raw.data() + 16);
  z.avail_in = uInt(raw.size() - 16);
  std::uint8_t buffer[65536];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    if (out.size() > (64u << 20)) rc = Z_DATA_ERROR;
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : Bytes{};
}

/// The element chunks of a file: "$" streams of "Dgn^G", "Dgn^C" and "Dgn^Nm".
inline bool isElementChunk(const std::wstring& path) {
  std::size_t slash = path.rfind(L'/');
  if (slash == std::wstring::npos || path[slash + 1] != L'$') return false;
  std::wstring storage = path.substr(0, slash);
  std::size_t up = storage.rfind(L'/');
  std::wstring last = up == std::wstring::npos ? storage : storage.substr(up + 1);
  return last == L"Dgn^G" || last == L"Dgn^C" || last == L"Dgn^Nm";
}

/// The element records of an inflated element chunk: (offset, size) of each,
/// walked by their sizes from offset 16 until the count or a non-zero first
/// word ends them.
inline std::vector<std::pair<std::size_t, std::size_t>> chunkRecords(const Bytes& chunk) {
  std::vector<std::pair<std::size_t, std::size_t>> records;
  std::uint32_t count = le32(chunk, 0);
  std::size_t at = 16;
  for (std::uint32_t i = 0; i < count && at + 36 <= chunk.size(); ++i) {
    if (le32(chunk, at) != 0) break;
    std::size_t size = std::size_t(le32(chunk, at + 8)) * 2 + 4;
    if (at + size > chunk.size()) break;
    records.emplace_back(at, size);
    at += size;
  }
  return records;
}

/// The V8 files of the real-world drawings, by the format column of the
/// manifest.
inline std::vector<std::string> realWorldV8Files(const std::string& root) {
  std::vector<std::string> files;
  std::ifstream manifest(root + "/MANIFEST.tsv");
  std::string line;
  while (std::getline(manifest, line)) {
    std::size_t tab = line.find('\t');
    if (tab != std::string::npos && line.size() >= 6 && line.compare(line.size() - 6, 6, "DGN-V8") == 0)
      files.push_back(root + "/" + line.substr(0, tab));
  }
  return files;
}
}  // namespace zatest_DgCompoundScan
