#pragma once

#include "../app/statefixture.h"
#include "mainwindow/mainwindow.h"
#include "views/formsport.h"

#include <QStringList>

#include <memory>

// A main window over a temporary database, with a recording tray and question seam.
struct WindowFixture
{
    StateFixture folder;
    AppState *state = nullptr;
    std::unique_ptr<MainWindow> window;
    bool trayVisible = true;
    QStringList balloons;
    QList<QMessageBox::StandardButton> answers; // given in order; No once they run out
    QStringList questions;

    WindowFixture()
    {
        formsPort().question = [this](QWidget *, const QString &title, const QString &,
                                      QMessageBox::StandardButtons, QMessageBox::StandardButton) {
            questions.append(title);
            return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
        };
    }
    ~WindowFixture()
    {
        window.reset();
        formsPort().question = nullptr;
    }

    MainWindow *open()
    {
        window.reset();
        state = folder.open();
        window = std::make_unique<MainWindow>(state);
        window->setTrayPort({[this] { return trayVisible; },
                             [this](const QString &, const QString &text, int) { balloons.append(text); }});
        return window.get();
    }

    // A restart: the window and state go, new ones come up over the same file.
    MainWindow *reopen() { return open(); }
};
