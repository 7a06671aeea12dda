// Under the chart: the data cursor's readout with the axes' own controls
// beside it (log |I|, Axes…), and a hint at the chart's mouse and keys.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace brenvik::analysis {

class ReadoutBar : public QWidget {
    Q_OBJECT
public:
    explicit ReadoutBar(QWidget* parent = nullptr);

    void setReadout(const QString& text);
    // A control beside the readout, before log |I| and Axes… (in the order added).
    void addControl(QWidget* control);

signals:
    void logCurrentToggled(bool on);
    void limitsClicked();

private:
    QLabel* readout_;
    QHBoxLayout* row_;
    int added_ = 0;
};

}  // namespace brenvik::analysis
