// The chart out of the window: saved as PNG (at the screen's size or at a
// print resolution), SVG or CSV through a temporary file, copied onto the
// clipboard as a picture, or printed; each says what it did (message).
#pragma once

#include <QObject>
#include <QImage>
#include <QString>
#include <functional>

class QIODevice;
class QPrinter;
class QWidget;

namespace brenvik::analysis {

class ChartPanel;

// The files the chart is saved as, one button each.
enum class ChartFile { Png, Svg, Csv };

class ChartOutput : public QObject {
    Q_OBJECT
public:
    // `window`: the print dialog's parent; its title is the SVG's.
    ChartOutput(ChartPanel* chart, QWidget* window);

    // A file type's button, its save dialog's caption, the file name
    // suggested, the dialog's types and what the button does.
    struct FileType {
        QString button, caption, suggested, filter, description;
    };
    FileType fileType(ChartFile file) const;
    // Saves as `file` into `path`; `chosenFilter` is the type chosen in the
    // save dialog (the PNG's resolution).
    bool save(ChartFile file, const QString& path, const QString& chosenFilter);

    // A PNG at the screen's resolution, or at `dpi` (300: for print).
    bool exportPng(const QString& path, double dpi = 0);
    bool exportSvg(const QString& path);
    bool exportCsv(const QString& path);
    // The chart as shown, with its legend, onto the clipboard as a picture.
    void copyChart();
    // The chart on a printer chosen in the print dialog; printTo draws it
    // onto `printer` as it is set up.
    void print();
    bool printTo(QPrinter& printer);
    // Writes `path` safely (whole or not at all) and says so in a message.
    bool write(const QString& path, const std::function<bool(QIODevice&)>& write);
    // The chart as shown, with its legend, at the screen's resolution or at `dpi`.
    QImage picture(double dpi = 0) const;

signals:
    void message(const QString& text, bool error);

private:
    QString pngFilter(int dpi) const;  // the save dialog's PNG type at dpi (0: the screen's)

    ChartPanel* chart_;
    QWidget* window_;
};

}  // namespace brenvik::analysis
