// The main window's log of presses: records each press of Start (through
// the press's point and field sinks, so the press computes and draws
// exactly what it would without it) and keeps the last one for the plot
// area's menu and the analysis window.
#pragma once

#include <QObject>
#include <optional>

#include "app/pressobserver.h"
#include "command/pressrecord.h"

class TForm1;

namespace brenvik {

class PressLog : public QObject, public PressObserver {
    Q_OBJECT
public:
    // Watches `form`'s presses until destroyed.
    explicit PressLog(TForm1* form);
    ~PressLog() override;

    // The last press that ended (serial 0 before the first).
    const PressRecord& lastPress() const { return last_; }
    // The result texts of the last press that completed, also after a
    // later press failed.
    const std::optional<ResultTexts>& lastResults() const { return lastResults_; }

    // PressObserver
    void pressStarting(const FieldTexts& texts, char decimalMark, StartOptions& options) override;
    void pressCompleted(const StartResult& result) override;
    void pressFailed(const std::exception& error) override;

signals:
    // A press has ended (completed or failed): lastPress() changed.
    void recorded();

private:
    void pressEnded();

    TForm1* form_;
    PressRecorder pending_;  // the press under way
    PressRecord last_;
    std::optional<ResultTexts> lastResults_;
};

}  // namespace brenvik
