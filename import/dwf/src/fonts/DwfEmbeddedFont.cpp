// The EOT header checks and the call into libeot. The library's
// MicroType Express decompressor does not survive damaged data (it reads
// and writes past its buffers), so it runs in a child process of its own:
// a child that crashes, hangs or answers nonsense only refuses the font.
#include "dwf/fonts/DwfEmbeddedFont.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

// The library's header declares C functions without saying so.
extern "C" {
#include <libeot/libeot.h>
}

#include "runtime/base/ZaSharedLibrary.h"

namespace cvx::Filters {
namespace dwfembeddedfont {

/// libeot's decoder, opened on first use (only DWF files with embedded
/// fonts need it); null when it cannot be opened.
using DecodeFunction = decltype(&::EOT2ttf_buffer);
DecodeFunction eotDecoder() {
  static const DecodeFunction decode = [] {
    DecodeFunction f = nullptr;
    void* handle = zaOpenSharedLibrary(ZA_LIBEOT_SONAME, ZA_LIBEOT_PATH);
    return handle && zaResolveEntry(handle, "EOT2ttf_buffer", f) ? f : nullptr;
  }();
  return decode;
}

std::uint32_t u32At(const std::vector<std::uint8_t>& d, std::size_t at) {
  return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 | std::uint32_t(d[at + 2]) << 16 |
         std::uint32_t(d[at + 3]) << 24;
}

/// A TrueType file starts with version 1.0 or "true"; OpenType with
/// outlines in CFF ("OTTO") is not what the host can register here.
bool looksTrueType(const std::vector<std::uint8_t>& f) {
  if (f.size() < 12) return false;
  const std::uint32_t tag = std::uint32_t(f[0]) << 24 | f[1] << 16 | f[2] << 8 | f[3];
  return tag == 0x00010000 || tag == 0x74727565;
}

constexpr std::size_t kMaxFontBytes = 64u << 20;

bool writeAll(int fd, const void* data, std::size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n) {
    const ssize_t k = ::write(fd, p, n);
    if (k <= 0) return false;
    p += k, n -= std::size_t(k);
  }
  return true;
}

/// The child's side: decode and send the status, the family name (UTF-16
/// units) and the TrueType bytes down the pipe.
[[noreturn]] void decodeAndSend(DecodeFunction decode, const std::vector<std::uint8_t>& eot, int fd) {
  // A fault in the library ends this process plainly, without the
  // parent's handlers (sanitizers, fuzzers) taking it for their own.
  for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) signal(sig, SIG_DFL);
  const rlimit cpu{10, 10};
  setrlimit(RLIMIT_CPU, &cpu);
  EOTMetadata meta{};
  std::uint8_t* ttf = nullptr;
  unsigned ttfSize = 0;
  const std::uint32_t status = std::uint32_t(decode(eot.data(), unsigned(eot.size()), &meta, &ttf, &ttfSize));
  const std::uint32_t units = meta.familyName ? meta.familyNameSize / 2u : 0;
  const std::uint32_t size = ttf ? ttfSize : 0;
  const bool ok = writeAll(fd, &status, 4) && writeAll(fd, &units, 4) &&
                  writeAll(fd, meta.familyName, units * 2u) && writeAll(fd, &size, 4) && writeAll(fd, ttf, size);
  _exit(ok ? 0 : 1);
}

/// Reads the pipe to its end, at most `limit` bytes; false past it.
bool readAll(int fd, std::vector<std::uint8_t>& out, std::size_t limit) {
  std::uint8_t buf[65536];
  for (ssize_t k; (k = ::read(fd, buf, sizeof buf)) != 0;) {
    if (k < 0) return false;
    out.insert(out.end(), buf, buf + k);
    if (out.size() > limit) return false;
  }
  return true;
}

std::uint32_t u32In(const std::vector<std::uint8_t>& d, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, d.data() + at, 4);
  return v;
}

/// Runs the decoder in a child; false with the reason when it fails.
bool decodeIsolated(const std::vector<std::uint8_t>& eot, std::vector<std::uint8_t>& ttf, std::wstring& family,
                    std::string& error) {
  // Opened here, before the fork: the child only calls it.
  const DecodeFunction decode = eotDecoder();
  if (!decode) return error = "embedded font: the decoder (libeot) cannot be opened", false;
  int fds[2];
  if (pipe(fds) != 0) return error = "embedded font: no pipe for the decoder", false;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]), close(fds[1]);
    return error = "embedded font: the decoder could not start", false;
  }
  if (child == 0) {
    close(fds[0]);
    decodeAndSend(decode, eot, fds[1]);
  }
  close(fds[1]);
  std::vector<std::uint8_t> reply;
  const bool complete = readAll(fds[0], reply, kMaxFontBytes);
  close(fds[0]);
  if (!complete) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || reply.size() < 8)
    return error = "embedded font data damaged: the decoder failed", false;
  const std::uint32_t code = u32In(reply, 0), units = u32In(reply, 4);
  if (code != EOT_SUCCESS) return error = "embedded font refused by the decoder (code " + std::to_string(code) + ")", false;
  if (reply.size() < 12 + std::size_t(units) * 2) return error = "embedded font: short answer of the decoder", false;
  for (std::uint32_t i = 0; i < units; ++i) {
    const std::uint16_t u = std::uint16_t(reply[8 + 2 * i] | reply[9 + 2 * i] << 8);
    if (u) family.push_back(wchar_t(u));
  }
  const std::size_t at = 8 + std::size_t(units) * 2;
  const std::uint32_t size = u32In(reply, at);
  if (reply.size() != at + 4 + size) return error = "embedded font: short answer of the decoder", false;
  ttf.assign(reply.begin() + std::ptrdiff_t(at + 4), reply.end());
  return true;
}

}  // namespace dwfembeddedfont

bool EmbeddedOpenTypeDecode::headerPlausible() {
  // The fixed part of the header ends at byte 82 (after the padding).
  if (m_data.size() < 82 || m_data.size() > 0x7FFFFFFF) return m_error = "embedded font too short or too long", false;
  const std::uint32_t total = dwfembeddedfont::u32At(m_data, 0), fontSize = dwfembeddedfont::u32At(m_data, 4);
  if (total != m_data.size() || fontSize == 0 || fontSize > m_data.size() - 82)
    return m_error = "embedded font sizes disagree with its data", false;
  if (m_data[34] != 0x4C || m_data[35] != 0x50) return m_error = "embedded font lacks its magic number", false;
  return true;
}

void EmbeddedOpenTypeDecode::Process() {
  m_ok = false;
  m_font.clear();
  m_family.clear();
  if (!headerPlausible()) return;
  if (!dwfembeddedfont::decodeIsolated(m_data, m_font, m_family, m_error)) return;
  m_ok = dwfembeddedfont::looksTrueType(m_font);
  if (!m_ok) m_error = "decoded embedded font is no TrueType file";
}

}  // namespace cvx::Filters
