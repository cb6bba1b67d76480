#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "PdfTestSupport.h"
#include "runtime/io/RxSystemServices.h"

namespace zatest_PdfIStreamTest {

using namespace KV_PDF;
using pdftest::contents;

/// A scratch file in the temporary folder, removed afterwards.
struct ScratchFile {
  std::string path = (std::filesystem::temp_directory_path() / ("pdf_scratch_" + std::to_string(getpid()))).string();
  ZaSmartPtr<ZaStreamBuf> buf;
  ScratchFile() {
    buf = zarxSystemServices()->createFile(ZaString(path.c_str()), Zav::kFileRead | Zav::kFileWrite,
                                           Zav::kShareDenyNo, Zav::kCreateAlways);
  }
  ~ScratchFile() {
    buf = ZaSmartPtr<ZaStreamBuf>();
    std::filesystem::remove(path);
  }
};

std::string narrow(const ZaString& s) { return std::string(static_cast<const char*>(s)); }

// Catches data that stay in memory past the limit, a file missing bytes
// written before the move, and a file left behind.
TEST(PdfTempFileStream, MovesToAFileAtTheLimitAndDeletesIt) {
  pdftest::ScopedDocument d;
  ScratchFile scratch;
  d.doc.setTmpStream(scratch.buf.get());
  std::string path;
  {
    auto s = PDFTempFileStream::createObject(d.doc);
    std::vector<std::uint8_t> block(PDFTempFileStream::m_MaxMemory - 1, 0x5A);
    s->putBytes(block.data(), static_cast<std::uint32_t>(block.size()));
    EXPECT_TRUE(s->tempPath().isEmpty());
    s->putByte(0x41);
    path = narrow(s->tempPath());
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.rfind(scratch.path + ".{", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 5), "}.tmp");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(s->length(), PDFTempFileStream::m_MaxMemory);
    s->seek(-2, ZaDb::kSeekFromEnd);
    EXPECT_EQ(s->getByte(), 0x5A);
    EXPECT_EQ(s->getByte(), 0x41);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Catches a window that leaves its bytes in the scratch buffer or copies from
// the buffer's start instead of the window's.
TEST(PdfTmpStream, WindowRestoresTheScratchBuffer) {
  ScratchFile scratch;
  scratch.buf->putBytes("0123456789", 10);
  scratch.buf->seek(4, ZaDb::kSeekFromStart);
  auto dest = pdftest::memoryOut();
  {
    auto window = PDFTmpStream::createObject();
    window->setStreamBuf(scratch.buf);
    window->rewind();
    window->putBytes("abcdefghijkl", 12);
    window->copyDataTo(dest.get(), 0, 12);
  }
  EXPECT_EQ(contents(dest.get()), "abcdefghijkl");
  EXPECT_EQ(scratch.buf->length(), 10u);
  EXPECT_EQ(scratch.buf->tell(), 4u);
}

}  // namespace zatest_PdfIStreamTest
