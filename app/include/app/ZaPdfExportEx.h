// The converter's job run: `zaPdfExportMain` is the whole life of one
// conversion process (zapdf JOB.json).
#pragma once

#include <string>

class CVXPdfExport;

/// Runs the job named by argv[1]; the result is the process's exit code.
int zaPdfExportMain(int argc, char** argv);

/// "26.4.0.0.251125".
std::string GetVersionString();
/// Writes the JSON report; throws the file service's ZaError when the
/// report cannot be created.
void WriteOutJson(const std::string& reportPath, CVXPdfExport& services, const std::string& inputKind,
                  const std::string& outputPath, int modelPage);
/// The report's text (what WriteOutJson writes).
std::string zaAppReportText(CVXPdfExport& services, const std::string& inputKind, const std::string& outputPath,
                            int modelPage);
