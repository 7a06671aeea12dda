// The shading tab's pins and its outputs: the chart saved as PNG or SVG,
// the shown curves and the cells as CSV, the chart copied and printed.
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMenu>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "app/analysis/shadingchart.h"
#include "app/analysis/shadingpanel.h"
#include "app/analysis/translations.h"
#include "app/safewrite.h"

namespace brenvik::analysis {

void ShadingPanel::pin()
{
    // settle() first computes a change that still waits for the timer or runs on the worker.
    // Without it, a press right after a drag would ask for a pin while the model's latest change
    // has no result yet.
    settle();
    const auto pinned = model_.pin(mark_);
    if (!pinned) {
        emit message(messageString(pinned.why()), true);
        return;
    }
    emit message(tr("Pinned: %1").arg(pinName(model_.pins().back())), false);
    showResult();
}

// The size is cast to int before the subtraction: with no pins the index is −1, which the range
// check in unpin() turns into its message, whereas an unsigned 0 − 1 would wrap round.
void ShadingPanel::unpinLast() { unpin(static_cast<int>(model_.pins().size()) - 1); }

void ShadingPanel::unpin(int index)
{
    if (index < 0 || index >= static_cast<int>(model_.pins().size())) {
        emit message(tr("No pinned string to remove"), false);
        return;
    }
    // The name is built while the pin still exists, since the message about it goes out only after
    // the removal.
    const QString name = pinName(model_.pins()[static_cast<std::size_t>(index)]);
    model_.removePin(index);
    emit message(tr("Removed: %1").arg(name), false);
    showResult();
}

void ShadingPanel::fillUnpinMenu(QMenu* menu)
{
    menu->clear();
    const auto& pins = model_.pins();
    // Each entry remembers an index, not a pin, so it is right only for the list as it stood when
    // the menu was filled. Clearing and refilling at every opening keeps the two in step after a
    // removal shifts the later pins down.
    for (std::size_t i = 0; i < pins.size(); ++i)
        menu->addAction(pinName(pins[i]), this, [this, i] { unpin(static_cast<int>(i)); });
    if (pins.empty()) menu->addAction(tr("No pinned string"))->setEnabled(false);
    if (pins.size() > 1) {
        menu->addSeparator();
        menu->addAction(tr("Remove all"), this, [this] {
            model_.clearPins();
            emit message(tr("Removed every pinned string"), false);
            showResult();
        });
    }
}

void ShadingPanel::savePng()
{
    save(tr("Save the string chart as PNG"), QStringLiteral("string.png"), tr("PNG (*.png)"),
         [this](const QString& p) { return exportPng(p); });
}

void ShadingPanel::save(const QString& caption, const QString& suggested, const QString& filter,
                        const std::function<bool(const QString&)>& write)
{
    // An unset chooser counts as a cancelled dialog: the path is empty and nothing is written. The
    // result of the callback is not needed here because the export methods report success and
    // failure themselves.
    const QString path = chooseSaveFile ? chooseSaveFile(caption, suggested, filter) : QString();
    if (!path.isEmpty()) write(path);
}

bool ShadingPanel::write(const QString& path, const QByteArray& bytes)
{
    // Empty bytes, or a device that takes fewer than offered (600 of 1000, say), make the callback
    // return false, so a partial write is not passed off as a complete one.
    const QString failure =
        writeSafely(path, [&](QIODevice& out) { return !bytes.isEmpty() && out.write(bytes) == bytes.size(); });
    if (!failure.isEmpty()) {
        emit message(tr("Cannot save '%1': %2").arg(path, failure), true);
        return false;
    }
    emit message(tr("Saved: %1").arg(path), false);
    return true;
}

bool ShadingPanel::exportPng(const QString& path, double dpi)
{
    settle();
    const QImage image = chart_->picture(dpi);
    // The format is named because the writer gets a device, not a file name whose suffix could
    // tell it.
    const QString failure = writeSafely(path, [&](QIODevice& out) { return QImageWriter(&out, "png").write(image); });
    if (!failure.isEmpty()) {
        emit message(tr("Cannot save '%1': %2").arg(path, failure), true);
        return false;
    }
    emit message(tr("Saved: %1").arg(path), false);
    return true;
}

bool ShadingPanel::exportSvg(const QString& path)
{
    settle();
    return write(path, chart_->drawing(tr("Shaded string")));
}

bool ShadingPanel::exportCsv(const QString& path)
{
    settle();
    return write(path, QByteArray::fromStdString(seriesCsv(chart_->shownSeries())));
}

bool ShadingPanel::exportCellsCsv(const QString& path)
{
    settle();
    // Tested after settle(), which may itself have just computed a string that fails.
    if (!model_.result()) {
        emit message(tr("No cells to save: the string could not be computed"), true);
        return false;
    }
    return write(path, QByteArray::fromStdString(model_.cellsCsv()));
}

void ShadingPanel::copyChart()
{
    settle();
    QGuiApplication::clipboard()->setImage(chart_->picture());
    emit message(tr("Copied the string chart as a picture"), false);
}

void ShadingPanel::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print the string chart"));
    if (dialog.exec() != QDialog::Accepted) return;
    // Settling is left to printTo(), after the dialog: the dialog runs an event loop of its own,
    // in which the string can still change. A failure has been reported by printTo() already, so
    // only success is told here.
    if (printTo(printer)) emit message(tr("Printed the string chart"), false);
}

bool ShadingPanel::printTo(QPrinter& printer)
{
    settle();
    QPainter painter;
    if (!painter.begin(&printer)) {
        emit message(tr("Cannot print: the printer could not be started"), true);
        return false;
    }
    // The paintable rectangle is given relative to the paper, but the painter's origin is already
    // at its corner. A rectangle of 3000 × 2000 at (100, 80) is therefore moved to (0, 0);
    // otherwise the margins would count twice.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    chart_->print(painter, page.translated(-page.topLeft()));
    painter.end();
    return true;
}

}  // namespace brenvik::analysis
