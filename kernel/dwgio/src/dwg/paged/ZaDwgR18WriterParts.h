// Parts of the R2000 writer that the paged writers share: the bodies of
// R2004 header and classes, object records and the object map.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class ZaDbDatabase;
class ZaDbDwgFiler;
class ZaDwgFileLoader;

namespace zadwg_writer {

using Bytes = std::vector<std::uint8_t>;

/// Start sentinel, 32-bit size, data, CRC-16 over size and data, end sentinel.
void putFramed(Bytes& out, const std::uint8_t* sentinel, const Bytes& data);
/// The bit-coded header variables (before R2007).
Bytes headerData(ZaDbDatabase* db, const ZaDwgFileLoader& loader);
/// The class records `classes` in the form of R2004 and later files: the
/// highest class number (32-bit) and the bool true, then per record its
/// number, proxy flags, application, class and DXF names, was-a-proxy,
/// item class id, object count, class version, maintenance release and two
/// reserved zeros (32-bit each).
void writeClassRecordsR18(ZaDbDwgFiler& s, const std::vector<ZaDwgClassRecord>& classes);
/// Those records as the body of an R2004 file's classes section.
Bytes classesDataR18(const ZaDwgFileLoader& loader, const std::vector<ZaDwgClassRecord>& classes);
/// A record before 2010: modular size, the bytes, CRC-16.
void putRecord(Bytes& out, const Bytes& data);
void putModular(Bytes& out, std::uint64_t value);
/// The aux header of version code `code` and release `maint` (longs from
/// 2018 on), raising the drawing's save counters.
void putAuxHeader(Bytes& out, std::uint16_t code, std::uint32_t maint, ZaDbDatabase* db);
/// The object map: handle and offset pairs, in chunks, and the empty chunk.
void putObjectMap(Bytes& out, std::vector<std::pair<std::uint64_t, std::uint32_t>> entries);

}  // namespace zadwg_writer
