/*
 * Keeps the application's translators in step with the requested locale. installTranslations drops
 * the old set before it loads the new one, and messageString looks its templates up through
 * whatever is installed at the time of the call.
 */
#include "app/analysis/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace brenvik::analysis {

namespace {

// The application does not own its translators, so this list keeps them alive while they are
// installed.
std::vector<std::unique_ptr<QTranslator>>& installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

}  // namespace

bool installTranslations(const QLocale& locale)
{
    static QString current;
    const QString name = locale.name();
    // An untranslated locale leaves the list empty, so a repeated call passes this test and
    // returns false further down.
    if (name == current && !installed().empty()) return true;
    for (auto& t : installed()) QCoreApplication::removeTranslator(t.get());
    installed().clear();
    current = name;
    if (locale.language() != QLocale::Japanese) return false;
    // The window's own texts (built into the module), then Qt's own dialogs.
    auto own = std::make_unique<QTranslator>();
    if (own->load(QStringLiteral(":/i18n/brenvik_analysis_ja.qm"))) {
        QCoreApplication::installTranslator(own.get());
        installed().push_back(std::move(own));
    }
    auto qt = std::make_unique<QTranslator>();
    // One catalogue that loads is enough for a true result; one that fails is left out.
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        installed().push_back(std::move(qt));
    }
    return !installed().empty();
}

QString messageString(const Message& m)
{
    // Translated before it is filled, because the lookup needs the template's unchanged text.
    const QString text = QCoreApplication::translate(kMessageContext, m.text);
    return QString::fromStdString(fillMessage(text.toStdString(), m.args));
}

}  // namespace brenvik::analysis
