// What the analysis window's tests share: a scratch configuration folder,
// a main window stand-in, and finding a control by its accessible name.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <QWidget>

#include "app/analysis/analysisapi.h"

namespace brenvik::analysis::testing {

// The window's remembered place and folder go to a scratch configuration
// folder; call before anything reads it (a namespace-scope initialiser).
inline bool useScratchConfig()
{
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    return true;
}

// The main window as the analysis window sees it: its last press, its
// decimal mark, and the field texts put into it.
struct FakeHost : AnalysisHost {
    PressRecord record;
    FieldTexts put{};
    int puts = 0;
    char mark = '.';
    const PressRecord& lastPress() const override { return record; }
    char decimalMark() const override { return mark; }
    void putFieldTexts(const FieldTexts& t) override
    {
        put = t;
        ++puts;
    }
};

// The control under `root` of the name assistive technology reads.
template <class Control>
Control* named(const QWidget* root, const QString& name)
{
    for (Control* c : root->findChildren<Control*>())
        if (c->accessibleName() == name) return c;
    ADD_FAILURE() << "no control named " << name.toStdString();
    return nullptr;
}

}  // namespace brenvik::analysis::testing
