// Saving a file so that a failure never leaves a half-written one.
#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <functional>

namespace brenvik {

// Writes through a temporary file that replaces the target only when all
// was written; "" on success, else the reason.
inline QString writeSafely(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (!write(file)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason.isEmpty() ? QStringLiteral("書き込めませんでした") : reason;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace brenvik
