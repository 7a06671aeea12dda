// The analysis window's exports: PNG and SVG of the chart as the screen
// shows it (curves cut at the plot area, hidden series left out) with the
// legend beside it, and the shown series as CSV.
#include <QBuffer>
#include <QChart>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <vector>

#include "app/analysis/analysiswindow.h"
#include "app/safewrite.h"

namespace brenvik::analysis {

QSize AnalysisWindow::exportSize() const
{
    const QSize chart = view_->viewport()->size();
    std::vector<LegendEntry> shown;
    for (const LegendEntry& e : legend_)
        if (e.series->isVisible()) shown.push_back(e);
    return {chart.width() + legendWidth(font(), shown, chart.height()), chart.height()};
}

void AnalysisWindow::paintExport(QPainter& painter, bool vector)
{
    const QSize chartSize = view_->viewport()->size();
    painter.fillRect(QRect(QPoint(0, 0), exportSize()), Qt::white);
    std::vector<LegendEntry> shown;
    for (const LegendEntry& e : legend_)
        if (e.series->isVisible()) shown.push_back(e);
    if (vector) {
        // Axes, grid and titles from the chart itself; the curves drawn here,
        // cut to the plot area (the SVG writer ignores clipping).
        for (const LegendEntry& e : shown) e.series->setVisible(false);
        view_->render(&painter, QRectF(QPointF(0, 0), QSizeF(chartSize)), view_->viewport()->rect());
        for (const LegendEntry& e : shown) e.series->setVisible(true);
        paintSeriesClipped(painter, view_);
    } else {
        view_->render(&painter, QRectF(QPointF(0, 0), QSizeF(chartSize)), view_->viewport()->rect());
    }
    paintLegend(painter, QRect(chartSize.width(), 0, exportSize().width() - chartSize.width(), chartSize.height()),
                font(), shown);
}

bool AnalysisWindow::writeExport(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    const QString failure = writeSafely(path, write);
    if (!failure.isEmpty()) {
        showMessage(tr("Cannot save '%1': %2").arg(path, failure), true);
        return false;
    }
    showMessage(tr("Saved: %1").arg(path), false);
    return true;
}

bool AnalysisWindow::exportPng(const QString& path)
{
    const qreal ratio = devicePixelRatioF();
    QImage image(exportSize() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    view_->hideCrosshair();
    paintExport(painter, false);
    painter.end();
    view_->refreshCrosshair();
    return writeExport(path, [&](QIODevice& out) { return QImageWriter(&out, "png").write(image); });
}

bool AnalysisWindow::exportSvg(const QString& path)
{
    view_->hideCrosshair();
    QBuffer drawing;
    drawing.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&drawing);
    svg.setSize(exportSize());
    svg.setViewBox(QRect(QPoint(0, 0), exportSize()));
    // Text sizes in the same unit as the screen's, so that a viewer sets the
    // words at the widths the chart measured.
    svg.setResolution(logicalDpiX());
    svg.setTitle(windowTitle());
    QPainter painter;
    const bool drawn = painter.begin(&svg);
    if (drawn) {
        paintExport(painter, true);
        painter.end();
    }
    view_->refreshCrosshair();
    // Qt names its own family aliases ("Sans Serif"), which a browser does
    // not know: each family falls back to the generic sans-serif there.
    QString svgText = QString::fromUtf8(drawing.data());
    svgText.replace(QRegularExpression(QStringLiteral("font-family=\"([^\",]*)\"")),
                    QStringLiteral("font-family=\"\\1, sans-serif\""));
    const QByteArray text = svgText.toUtf8();
    return writeExport(path, [&](QIODevice& out) { return drawn && out.write(text) == text.size(); });
}

bool AnalysisWindow::exportCsv(const QString& path)
{
    const std::string text = seriesCsv(shownSeries());
    return writeExport(path, [&](QIODevice& out) {
        return out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    });
}

}  // namespace brenvik::analysis
