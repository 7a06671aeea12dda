// Files dropped on a widget: one local file at a time is taken (the drag
// is refused otherwise) and its path given by fileDropped.
#pragma once

#include <QObject>

class QMimeData;

namespace brenvik::analysis {

class FileDrop : public QObject {
    Q_OBJECT
public:
    // Accepts drops on `target` (and filters its drag events).
    explicit FileDrop(QWidget* target);
    // The one local file of a drag, or "".
    static QString droppedFile(const QMimeData* data);

signals:
    void fileDropped(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brenvik::analysis
