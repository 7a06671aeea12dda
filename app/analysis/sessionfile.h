// A saved session of the analysis window as a JSON file (Qt JSON): its
// format name and version, the pins' field texts, the family's range and
// base cell (numbers as the field parser's exact texts) and the measured
// points [V, I, line].
#pragma once

#include <QByteArray>
#include <QString>

#include "analysis/session.h"
#include "core/result.h"

namespace brenvik::analysis {

inline constexpr char kSessionFormat[] = "brenvik-analysis-session";
inline constexpr int kSessionVersion = 1;

QByteArray sessionJson(const Session& session);
// The session in `json`, or why it is none (translated words): not JSON,
// another program's file, a newer version, a missing or wrong entry.
Result<Session, QString> readSessionJson(const QByteArray& json);

}  // namespace brenvik::analysis
