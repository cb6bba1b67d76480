// The DGN host services a run makes when it is given none, and the stream
// an OLE frame's data passes through on its way from the DGN OLE object to
// the drawing OLE frame.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "runtime/io/ZaStreamBuf.h"

namespace KV_DGN_IMPORT {

/// The run's own DGN host services: the substitute for missing fonts is
/// the alternate font name when one is set, else the fast font.
class ZaExDgnImportHostAppServices : public ZaDgHostAppServices {
 public:
  ZaString getAlternateFontName() const override {
    return m_alternateFont.isEmpty() ? ZaDgHostAppServices::getAlternateFontName() : m_alternateFont;
  }
  virtual void setAlternateFontName(const ZaString& name) { m_alternateFont = name; }

 private:
  ZaString m_alternateFont;
};

/// Every operation goes to the stream it wraps; it also names the frame
/// the data is for. Lives on the stack of one OLE frame's import.

class _tmpStream : public ZaStreamBuf {
 public:
  _tmpStream(const ZaSmartPtr<ZaStreamBuf>& stream, const ZaDbObjectId& frame) : m_stream(stream), m_frameId(frame) {}
  void addRef() override {}
  void release() override {}

  ZaString fileName() override { return m_stream->fileName(); }
  bool isEof() override { return m_stream->isEof(); }
  std::uint64_t tell() override { return m_stream->tell(); }
  std::uint64_t length() override { return m_stream->length(); }
  void truncate() override { m_stream->truncate(); }
  void rewind() override { m_stream->rewind(); }
  std::uint64_t seek(std::int64_t offset, ZaDb::FilerSeekType seekType) override {
    return m_stream->seek(offset, seekType);
  }
  std::uint8_t getByte() override { return m_stream->getByte(); }
  void getBytes(void* buffer, std::uint32_t numBytes) override { m_stream->getBytes(buffer, numBytes); }
  void putByte(std::uint8_t value) override { m_stream->putByte(value); }
  void putBytes(const void* buffer, std::uint32_t numBytes) override { m_stream->putBytes(buffer, numBytes); }
  void copyDataTo(ZaStreamBuf* dest, std::uint64_t sourceStart = 0, std::uint64_t sourceEnd = 0) override {
    m_stream->copyDataTo(dest, sourceStart, sourceEnd);
  }
  std::uint32_t getShareMode() override { return m_stream->getShareMode(); }
  std::uint32_t getShareMode() const override { return m_stream->getShareMode(); }
  /// The drawing OLE frame the data is for.
  ZaDbObjectId frameId() const { return m_frameId; }

 private:
  ZaSmartPtr<ZaStreamBuf> m_stream;
  ZaDbObjectId m_frameId;
};

}  // namespace KV_DGN_IMPORT
