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
