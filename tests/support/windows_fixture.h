// Both windows made as start-up makes them, shown offscreen, with every
// box going to a recording presenter instead of waiting for a user.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

#include "app/appshell.h"
#include "app/unit1.h"
#include "app/unit2.h"

template <class Presenter>
class WindowsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        about = std::make_unique<TAboutBox>();
        AboutBox = about.get();
        brenvik::setMessagePresenter(&presenter);
        form->show();
        QApplication::setActiveWindow(form.get());
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        brenvik::setMessagePresenter(nullptr);
        AboutBox = nullptr;
        Form1 = nullptr;
    }

    Presenter presenter;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TAboutBox> about;
};
