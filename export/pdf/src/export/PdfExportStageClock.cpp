// The stage clock of the benchmark (see PdfExportStageClock.h).
#include "pdf/export/PdfExportStageClock.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

namespace KV_PDF_2D_EXPORT {

namespace pdf_stage_clock_detail {
// The steady clock is unaffected by changes of the system time, so differences cannot turn
// negative.
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Gives 0 where the status file or its VmHWM line is missing; stol stops before the unit.
long highWaterKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}
}  // namespace pdf_stage_clock_detail

PdfExportStageClock& pdfExportStageClock() {
  static PdfExportStageClock clock;
  return clock;
}

// m_on is remembered so that the destructor matches the constructor even if `enabled` changes in
// between.
PdfExportStageTimer::PdfExportStageTimer(PdfExportStage stage) : m_stage(stage), m_on(pdfExportStageClock().enabled) {
  if (!m_on) return;
  // On Linux, writing 5 resets the peak resident size, so the peak read later belongs to this
  // stage.
  std::ofstream("/proc/self/clear_refs") << "5";
  m_start = pdf_stage_clock_detail::now();
}

PdfExportStageTimer::~PdfExportStageTimer() {
  if (!m_on) return;
  PdfExportStageClock& clock = pdfExportStageClock();
  clock.seconds[m_stage] += pdf_stage_clock_detail::now() - m_start;
  clock.peakKiB[m_stage] = std::max(clock.peakKiB[m_stage], pdf_stage_clock_detail::highWaterKiB());
}

}  // namespace KV_PDF_2D_EXPORT
