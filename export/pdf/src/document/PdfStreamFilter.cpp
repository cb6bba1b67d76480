/*
 * Turns stream content into ASCIIHex or Flate form and back, with the same stream object as source
 * and target: the content is taken out, the stream emptied and the result written back. Flate
 * encoding normally works on whole-stream buffers and switches to small pieces read from a parked
 * copy when those buffers cannot be allocated. Data that is already compressed is marked in the
 * decode parameters, and the Flate encoder then leaves it alone.
 */
#include "pdf/document/PdfStreamFilter.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <vector>

#include "pdf/document/PdfIStream.h"
#include "runtime/rx/ZaError.h"

namespace KV_PDF {

namespace {
/// The whole content of a stream.
std::vector<std::uint8_t> readAll(PDFIStream* stream) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream->length()));
  stream->rewind();
  if (!bytes.empty()) stream->getBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

/// Replaces the content of a stream.
void replaceAll(PDFIStream* stream, const std::uint8_t* data, std::size_t count) {
  stream->rewind();
  stream->truncate();
  stream->putBytes(data, static_cast<std::uint32_t>(count));
}

char hexDigit(unsigned d) { return static_cast<char>(d < 10 ? '0' + d : 'A' + (d - 10)); }
// Inverse of hexDigit for 0-9 and A-F: '7' is 55 - 48 = 7 and 'C' is 67 - 55 = 12.
unsigned hexValue(std::uint8_t c) { return c < 'A' ? c - 48u : c - 55u; }
}  // namespace

// Consumes the flag: a true one is removed as it is read, so it does not reach the exported
// dictionary and a second call reports false. A flag that is not a boolean throws.
bool pdfAlreadyEncoded(const PDFSmartPtr<PDFDecodeParametersDictionary>& params) {
  if (params.isNull() || !params->HasItem("TmpAlreadyEncoded")) return false;
  PDFSmartPtr<PDFObject> flag = params->Find("TmpAlreadyEncoded");
  if (flag.isNull() || !flag->isKindOf(kPDFBoolean)) throw PdfException(6);
  if (!static_cast<PDFBoolean*>(flag.get())->value()) return false;
  params->RemoveItem("TmpAlreadyEncoded");
  return true;
}

// --- ASCIIHex ------------------------------------------------------------------

PDFSmartPtr<PDFDCTDecodeFilter> PDFDCTDecodeFilter::createObject() {
  return PDFSmartPtr<PDFDCTDecodeFilter>(new PDFDCTDecodeFilter());
}

PDFSmartPtr<PDFASCIIHexDecodeFilter> PDFASCIIHexDecodeFilter::createObject() {
  return PDFSmartPtr<PDFASCIIHexDecodeFilter>(new PDFASCIIHexDecodeFilter());
}

bool PDFASCIIHexDecodeFilter::EncodeStream(PDFIStream* stream, const PDFSmartPtr<PDFDecodeParametersDictionary>&) {
  if (stream == nullptr) return false;
  std::vector<std::uint8_t> bytes = readAll(stream);
  std::size_t n = bytes.size();
  // Two digits for a byte plus the end marker: a single 0x4F becomes the three characters 4F>.
  bytes.resize(2 * n + 1);
  // Backwards, so no byte is overwritten before it is converted.
  for (std::size_t i = n; i-- > 0;) {
    std::uint8_t b = bytes[i];
    bytes[2 * i + 1] = static_cast<std::uint8_t>(hexDigit(b & 0x0F));
    bytes[2 * i] = static_cast<std::uint8_t>(hexDigit(b >> 4));
  }
  bytes[2 * n] = '>';
  replaceAll(stream, bytes.data(), bytes.size());
  return true;
}

bool PDFASCIIHexDecodeFilter::DecodeStream(PDFIStream* stream, const PDFSmartPtr<PDFDecodeParametersDictionary>&) {
  if (stream == nullptr) return false;
  std::vector<std::uint8_t> bytes = readAll(stream);
  if (!bytes.empty()) bytes.pop_back();  // the end marker '>'
  if (bytes.size() % 2 != 0) throw ZaError_InvalidIndex();
  std::size_t count = bytes.size() / 2;
  // Works in place going forward, as the write position j does not pass the read position 2 * j.
  // The pair 4F gives 16 * 4 + 15 = 79.
  for (std::size_t j = 0; j < count; ++j) {
    bytes[j] = static_cast<std::uint8_t>(16 * hexValue(bytes[2 * j]) + hexValue(bytes[2 * j + 1]));
  }
  replaceAll(stream, bytes.data(), count);
  return true;
}

// --- Flate ---------------------------------------------------------------------

PDFSmartPtr<PDFFlateDecodeFilter> PDFFlateDecodeFilter::createObject() {
  return PDFSmartPtr<PDFFlateDecodeFilter>(new PDFFlateDecodeFilter());
}

bool PDFFlateDecodeFilter::EncodeStream(PDFIStream* stream, const PDFSmartPtr<PDFDecodeParametersDictionary>& params) {
  if (stream == nullptr) return false;
  if (pdfAlreadyEncoded(params)) return true;
  auto length = static_cast<std::uint32_t>(stream->length());
  std::vector<std::uint8_t> input;
  std::vector<std::uint8_t> output;
  // Both buffers are claimed before the stream is changed, so the fallback still finds the full
  // content in it.
  try {
    input.resize(length);
    output.resize(compressBound(length));
  } catch (const std::bad_alloc&) {
    return encodeInScratch(stream, length);
  }
  stream->rewind();
  if (length != 0) stream->getBytes(input.data(), length);
  stream->rewind();
  stream->truncate();
  uLongf produced = static_cast<uLongf>(output.size());
  int rc = compress2(output.data(), &produced, input.data(), length, m_Level);
  if (rc != Z_OK) return false;
  stream->putBytes(output.data(), static_cast<std::uint32_t>(produced));
  return true;
}

bool PDFFlateDecodeFilter::encodeInScratch(PDFIStream* stream, std::uint32_t length) {
  // Without memory for whole-stream buffers only two small ones are used.
  if (m_TmpStream == nullptr) throw ZaError(eOutOfMemory);
  PDFSmartPtr<PDFTmpStream> parked = PDFTmpStream::createObject();
  parked->setStreamBuf(ZaSmartPtr<ZaStreamBuf>(m_TmpStream));
  parked->rewind();
  // The source has to be copied away, because the compressed output goes into the same stream.
  stream->copyDataTo(parked.get(), 0, length);
  stream->rewind();
  stream->truncate();
  z_stream zs{};
  if (deflateInit(&zs, m_Level) != Z_OK) return false;
  std::vector<std::uint8_t> in(16384);
  std::vector<std::uint8_t> out(16384);
  int rc = Z_OK;
  for (std::uint32_t done = 0; rc == Z_OK;) {
    std::uint32_t piece = std::min<std::uint32_t>(static_cast<std::uint32_t>(in.size()), length - done);
    parked->rewind();
    parked->seek(static_cast<std::int64_t>(done), ZaDb::kSeekFromCurrent);
    if (piece != 0) parked->getBytes(in.data(), piece);
    done += piece;
    zs.next_in = in.data();
    zs.avail_in = piece;
    // The last piece asks zlib to finish. A length of 40000 is read as 16384, 16384 and 7232
    // bytes; a length of 0 finishes at once with an empty piece.
    int flush = done == length ? Z_FINISH : Z_NO_FLUSH;
    // A full output buffer means deflate may hold more for this piece, so it is called again until
    // space is left over.
    do {
      zs.next_out = out.data();
      zs.avail_out = static_cast<uInt>(out.size());
      rc = deflate(&zs, flush);
      if (rc == Z_BUF_ERROR) rc = Z_OK;  // nothing left to do with this piece
      stream->putBytes(out.data(), static_cast<std::uint32_t>(out.size() - zs.avail_out));
    } while (rc == Z_OK && zs.avail_out == 0);
  }
  bool ended = rc == Z_STREAM_END;
  return deflateEnd(&zs) == Z_OK && ended;
}

bool PDFFlateDecodeFilter::DecodeStream(PDFIStream* stream, const PDFSmartPtr<PDFDecodeParametersDictionary>&) {
  if (stream == nullptr) return false;
  std::vector<std::uint8_t> input = readAll(stream);
  // Half the input size is only a first guess; the loop doubles it when full, so 1000 input bytes
  // start with 500, then 1000, then 2000.
  std::vector<std::uint8_t> output(input.size() / 2);
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = input.data();
  zs.avail_in = static_cast<uInt>(input.size());
  zs.next_out = output.empty() ? nullptr : output.data();
  zs.avail_out = static_cast<uInt>(output.size());
  for (;;) {
    int rc = inflate(&zs, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK) {
      inflateEnd(&zs);
      return false;
    }
    if (zs.avail_out != 0) break;  // input ran out before the end: keep what came
    std::size_t size = output.size();
    std::size_t grown = size == 0 ? 1 : 2 * size;
    output.resize(grown);
    // Resizing can move the buffer, so the output pointer is set again, just after the bytes
    // already produced.
    zs.next_out = output.data() + size;
    zs.avail_out = static_cast<uInt>(grown - size);
  }
  // total_out counts the bytes produced; the buffer itself can be longer. Up to here the stream
  // was only read, so a failed inflate leaves its content in place.
  replaceAll(stream, output.data(), zs.total_out);
  return inflateEnd(&zs) == Z_OK;
}

}  // namespace KV_PDF
