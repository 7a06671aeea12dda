// Both windows made as start-up makes them, shown offscreen, with every
// box going to a recording presenter instead of waiting for a user.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>

#include "app/appshell.h"
#include "app/startup.h"

template <class Presenter>
class WindowsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        windows = brenvik::createAppWindows();
        form = windows.form.get();
        about = windows.about.get();
        brenvik::setMessagePresenter(&presenter);
        form->show();
        QApplication::setActiveWindow(form);
        QCoreApplication::processEvents();
    }
    void TearDown() override { brenvik::setMessagePresenter(nullptr); }

    Presenter presenter;
    brenvik::AppWindows windows;
    TForm1* form = nullptr;
    TAboutBox* about = nullptr;
};
