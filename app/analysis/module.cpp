/*
 * Exports one factory function under an unmangled name, so that the launcher can find it in the
 * loaded library.
 */
#include "app/analysis/analysiswindow.h"

// The module's entry point (see analysisapi.h).
extern "C" Q_DECL_EXPORT brenvik::AnalysisWindowHandle* brenvikCreateAnalysisWindow(brenvik::AnalysisHost* host,
                                                                                     int apiVersion)
{
    // Checked before the host is used, since its interface may differ between versions.
    if (apiVersion != brenvik::kAnalysisApiVersion) return nullptr;
    return new brenvik::analysis::AnalysisWindow(host);
}
