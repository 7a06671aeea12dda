// The analysis window's languages: Japanese under a Japanese locale (its
// own texts, the toolkit-free layers' message templates and Qt's own
// dialogs), the English of the sources under any other.
#pragma once

#include <QLocale>
#include <QString>

#include "text/message.h"

namespace brenvik::analysis {

// Installs (once per locale; a later call for another locale replaces
// them) the translators for `locale` into the application.  True when the
// window is translated, false for the English face.
bool installTranslations(const QLocale& locale);

// A message in the window's language: its template translated in the
// context kMessageContext, then filled with its arguments.
QString messageString(const Message& m);

}  // namespace brenvik::analysis
