#pragma once

#include "support/testenvironment.h"

#include <QApplication>
#include <QTest>

// Like QTEST_MAIN, but every test binary runs with its own temporary data, config, cache and
// runtime folders (see TestEnvironment), so no test sees another's files or the user's.
#define CALENDAR_TEST_MAIN(TestClass)                                    \
    int main(int argc, char **argv)                                      \
    {                                                                    \
        TestEnvironment environment;                                     \
        QApplication app(argc, argv);                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                         \
        TestClass test;                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                       \
        return QTest::qExec(&test, argc, argv);                          \
    }

// Like CALENDAR_TEST_MAIN, on one offscreen screen of WIDTH x HEIGHT pixels instead of the
// platform's default 800 x 600: for what must fit a laptop's screen. Another platform is kept.
#define CALENDAR_TEST_MAIN_ON_SCREEN(TestClass, width, height)           \
    int main(int argc, char **argv)                                      \
    {                                                                    \
        TestEnvironment environment;                                     \
        environment.useOffscreenScreen(QSize(width, height));           \
        QApplication app(argc, argv);                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                         \
        TestClass test;                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                       \
        return QTest::qExec(&test, argc, argv);                          \
    }
