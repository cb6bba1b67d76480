// zapdf JOB.json: converts the drawing named in the job to PDF and writes
// the job's JSON report.
#include "app/ZaPdfExportEx.h"

int main(int argc, char** argv) { return zaPdfExportMain(argc, argv); }
