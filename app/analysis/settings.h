// What the analysis window remembers between runs (QSettings, the user's
// configuration folder): its place and size, and the folder of the last
// file opened or saved.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

namespace brenvik::analysis {

class AnalysisSettings {
public:
    AnalysisSettings() : s_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("brenvik"), QStringLiteral("analysis")) {}
    QByteArray geometry() const { return s_.value(QStringLiteral("window/geometry")).toByteArray(); }
    void setGeometry(const QByteArray& g) { s_.setValue(QStringLiteral("window/geometry"), g); }
    // "" before any file was chosen.
    QString folder() const { return s_.value(QStringLiteral("files/folder")).toString(); }
    void setFolder(const QString& f) { s_.setValue(QStringLiteral("files/folder"), f); }

private:
    QSettings s_;
};

}  // namespace brenvik::analysis
