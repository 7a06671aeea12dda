// The analysis window's session commands: files dropped on the window and
// saved sessions.
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include "app/analysis/analysiswindow.h"
#include "app/analysis/describe.h"
#include "app/analysis/familypanel.h"
#include "app/analysis/measuredpanel.h"
#include "app/analysis/sessionfile.h"
#include "app/analysis/settings.h"
#include "app/analysis/shadingpanel.h"
#include "app/analysis/translations.h"
#include "text/readers.h"

namespace brenvik::analysis {

namespace {
// A saved session is small; anything far larger is not one.
constexpr qint64 kMaxSessionBytes = 64 * 1024 * 1024;
}  // namespace

// Only the last suffix decides, in any case: "run.JSON" goes to the session reader, while a name
// without a suffix is taken as measured data.
void AnalysisWindow::openDroppedFile(const QString& path)
{
    if (QFileInfo(path).suffix().compare(QStringLiteral("json"), Qt::CaseInsensitive) == 0)
        openSessionFile(path);
    else
        openMeasuredFile(path);
}

QString AnalysisWindow::sessionFilter() const { return tr("Saved session (*.json);;All files (*)"); }

QWidget* AnalysisWindow::sessionButton()
{
    // Has no parent yet, so the caller must place it in a widget that owns it.
    auto* button = new QToolButton;
    button->setText(tr("Session"));
    button->setPopupMode(QToolButton::InstantPopup);
    describe(button, tr("Session"), tr("Save the pins, the family and the measured data to a file, or open them again"));
    // setMenu() does not take ownership; the button as parent is what deletes the menu.
    auto* menu = new QMenu(button);
    menu->addAction(tr("Save session…"), this, [this] { saveSession(); });
    menu->addAction(tr("Open session…"), this, [this] { openSession(); });
    button->setMenu(menu);
    return button;
}

void AnalysisWindow::saveSession()
{
    const QString path = saveTarget(tr("Save the session"), QStringLiteral("iv-session.json"), sessionFilter());
    // An empty path means that no target was chosen, and nothing is written.
    if (!path.isEmpty()) saveSessionFile(path);
}

bool AnalysisWindow::saveSessionFile(const QString& path)
{
    const QByteArray json = sessionJson(sessionOf(model_, &shading_->model()));
    // The JSON is complete before the output is opened for it. The callback succeeds only if the
    // device took every byte, so a short write counts as a failure.
    return output_->write(path, [&](QIODevice& out) { return out.write(json) == json.size(); });
}

void AnalysisWindow::openSession()
{
    // chooseOpenFile is a callable that may be unset; that ends like a cancelled choice, with an
    // empty path.
    const QString path = chooseOpenFile ? chooseOpenFile(tr("Open a saved session"), sessionFilter()) : QString();
    if (path.isEmpty()) return;
    // The folder is remembered before the file is read, so it stays even if the session is
    // refused.
    AnalysisSettings().setFolder(QFileInfo(path).absolutePath());
    openSessionFile(path);
}

// Reads and checks the file first, then restores the model, and only then brings the panels into
// line with it. Each failure shows its message and returns before any panel is touched.
void AnalysisWindow::openSessionFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Both arguments go in with one arg() call, so a path that itself contains "%2" is not
        // filled with the error text.
        showMessage(tr("Cannot open '%1': %2").arg(path, file.errorString()), true);
        return;
    }
    if (file.size() > kMaxSessionBytes) {
        showMessage(tr("'%1' is too large for a saved session").arg(path), true);
        return;
    }
    // Read to one byte past the limit: a device or pipe has no size to check first.
    const QByteArray bytes = file.read(kMaxSessionBytes + 1);
    if (bytes.size() > kMaxSessionBytes) {
        showMessage(tr("'%1' is too large for a saved session").arg(path), true);
        return;
    }
    // A failed read can still return some bytes, so the error is checked before they are parsed.
    if (file.error() != QFileDevice::NoError) {
        showMessage(tr("Cannot read '%1': %2").arg(path, file.errorString()), true);
        return;
    }
    const auto session = readSessionJson(bytes);
    if (!session) {
        showMessage(tr("Cannot open the session '%1': %2").arg(path, session.why()), true);
        return;
    }
    // The shaded string checked on a copy first: a refusal changes nothing.
    if (const auto& sh = session->shading) {
        ShadingModel trial = shading_->model();
        if (const auto fits = trial.restore(sh->layout, sh->irradiance, sh->Tc, decimalMark()); !fits) {
            showMessage(tr("Cannot open the session '%1': %2").arg(path, messageString(fits.why())), true);
            return;
        }
    }
    // The shading panel still holds its old string here, so a refusal by the model leaves that
    // panel as it was.
    if (const auto restored = model_.restore(session.value()); !restored) {
        showMessage(tr("Cannot open the session '%1': %2").arg(path, messageString(restored.why())), true);
        return;
    }
    // From here on the panels follow what model_ now holds, not the session data: an empty family
    // or measurement clears its panel, so nothing of the previous session stays on show.
    if (model_.familyCurves().empty()) {
        chart_->setSliderActive(false);
        family_->clearFamily();
    } else {
        family_->setRangeTexts(model_.familyRange(), decimalMark());
        family_->showFamily(model_.familyRange());
        // The slider position is asked for only after the family panel has been given the restored
        // range.
        chart_->setSliderActive(true, family_->sliderPosition());
    }
    family_->setStale(model_.familyStale());
    if (model_.measuredPoints().empty())
        measured_->clearMeasured();
    else
        measured_->showMeasured(QString::fromStdString(model_.measuredName()),
                                static_cast<int>(model_.measuredPoints().size()));
    // Takes the same layout, irradiance and Tc that the trial copy accepted above.
    if (const auto& sh = session->shading) shading_->restore(sh->layout, sh->irradiance, sh->Tc);
    // Comes after the model and all three panels are set, so the window is not refreshed from a
    // half-restored session.
    refresh();
    // tr() fills %n from the pin count and picks the plural form; the file name goes in
    // afterwards, so a "%n" in it stays as it is.
    showMessage(tr("Opened the session '%1': %n pin(s)", nullptr, static_cast<int>(model_.pins().size()))
                    .arg(QFileInfo(path).fileName()),
                false);
}

}  // namespace brenvik::analysis
