/*
 * Turns the chart panel's view and legend into a PNG, SVG or CSV file, a clipboard picture or a
 * printed page. Each export builds its whole content in memory first and then passes write a
 * callback that puts it on the device. Success and failure are both reported through message, so
 * callers need only the returned bool.
 */
#include "app/analysis/chartoutput.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <cmath>

#include "analysis/curves.h"
#include "app/analysis/chartexport.h"
#include "app/analysis/chartpanel.h"
#include "app/safewrite.h"

namespace brenvik::analysis {

namespace {

constexpr int kPrintDpi = 300;  // a PNG for print

}  // namespace

ChartOutput::ChartOutput(ChartPanel* chart, QWidget* window) : QObject(window), chart_(chart), window_(window) {}

ChartOutput::FileType ChartOutput::fileType(ChartFile file) const
{
    switch (file) {
    case ChartFile::Png:
        return {tr("PNG…"), tr("Save the chart as PNG"), QStringLiteral("iv-analysis.png"),
                pngFilter(0) + QStringLiteral(";;") + pngFilter(kPrintDpi) + QStringLiteral(";;") + pngFilter(2 * kPrintDpi),
                tr("The chart as shown, with its legend, as a smooth PNG picture at the screen's size or at 300 or 600 dpi "
                   "for print")};
    case ChartFile::Svg:
        return {tr("SVG…"), tr("Save the chart as SVG"), QStringLiteral("iv-analysis.svg"), QStringLiteral("SVG (*.svg)"),
                tr("The chart as shown, with its legend, as an SVG drawing")};
    // Csv leaves the switch and is returned below it, so every path through the function returns a
    // value.
    case ChartFile::Csv:
        break;
    }
    return {tr("CSV…"), tr("Save the shown curves as CSV"), QStringLiteral("iv-series.csv"), QStringLiteral("CSV (*.csv)"),
            tr("All shown series as one CSV: series, V [V], I [A]")};
}

bool ChartOutput::save(ChartFile file, const QString& path, const QString& chosenFilter)
{
    switch (file) {
    case ChartFile::Png: {
        int dpi = 0;
        // The filter text is the only carrier of the resolution, so it is compared with what
        // pngFilter gave the dialog. A text that matches neither print size leaves dpi at 0, the
        // screen's size.
        for (int d : {kPrintDpi, 2 * kPrintDpi})
            if (chosenFilter == pngFilter(d)) dpi = d;
        return exportPng(path, dpi);
    }
    case ChartFile::Svg:
        return exportSvg(path);
    case ChartFile::Csv:
        break;
    }
    return exportCsv(path);
}

QString ChartOutput::pngFilter(int dpi) const
{
    return dpi > 0 ? tr("PNG, %1 dpi for print (*.png)").arg(dpi) : tr("PNG, the screen's size (*.png)");
}

bool ChartOutput::write(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    // An empty string from writeSafely means success; otherwise it is the reason shown to the
    // user.
    const QString failure = writeSafely(path, write);
    if (!failure.isEmpty()) {
        emit message(tr("Cannot save '%1': %2").arg(path, failure), true);
        return false;
    }
    emit message(tr("Saved: %1").arg(path), false);
    return true;
}

QImage ChartOutput::picture(double dpi) const
{
    ChartView* view = chart_->view();
    // Written as a negation so that NaN also takes the screen's ratio, like zero and negative
    // values.
    if (!(dpi > 0)) return chartPicture(view, chart_->legendEntries(), chart_->font(), chart_->devicePixelRatioF());
    // The ratio enlarges the pixels but not the layout: 300 dpi on a 96 dpi screen gives 3.125, so
    // a chart 800 px wide becomes 2500 pixels with the same proportions.
    QImage image = chartPicture(view, chart_->legendEntries(), chart_->font(), dpi / chart_->logicalDpiX());
    // PNG stores its resolution per metre, and an inch is 0.0254 m: 300 dpi becomes 11811.
    const int perMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    return image;
}

bool ChartOutput::exportPng(const QString& path, double dpi)
{
    const QImage image = picture(dpi);
    return write(path, [&](QIODevice& out) { return QImageWriter(&out, "png").write(image); });
}

bool ChartOutput::exportSvg(const QString& path)
{
    const QByteArray text =
        chartDrawing(chart_->view(), chart_->legendEntries(), chart_->font(), chart_->logicalDpiX(), window_->windowTitle());
    // chartDrawing returns an empty text when it cannot draw, which counts as a failed write here,
    // as does a short one.
    return write(path, [&](QIODevice& out) { return !text.isEmpty() && out.write(text) == text.size(); });
}

bool ChartOutput::exportCsv(const QString& path)
{
    const std::string text = seriesCsv(chart_->shownSeries());
    return write(path, [&](QIODevice& out) {
        return out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    });
}

void ChartOutput::copyChart()
{
    QGuiApplication::clipboard()->setImage(picture());
    emit message(tr("Copied the chart as a picture"), false);
}

void ChartOutput::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, window_);
    dialog.setWindowTitle(tr("Print the chart"));
    // Cancelling ends without a message; printTo reports its own failure.
    if (dialog.exec() != QDialog::Accepted) return;
    if (printTo(printer)) emit message(tr("Printed the chart"), false);
}

bool ChartOutput::printTo(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        emit message(tr("Cannot print: the printer could not be started"), true);
        return false;
    }
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The painter's origin is already the corner of the printable area, while the rectangle still
    // counts from the paper's edge. Moving it to (0, 0) keeps the margins from being added twice.
    printChart(painter, page.translated(-page.topLeft()), chart_->view(), chart_->legendEntries(), chart_->font());
    painter.end();
    return true;
}

}  // namespace brenvik::analysis
