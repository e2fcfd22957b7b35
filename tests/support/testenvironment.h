#pragma once

#include <QSize>
#include <QString>
#include <QTemporaryDir>

// Points CALENDAR_DATA_DIR, HOME and the XDG folders at a fresh temporary folder for the
// lifetime of the object, and switches QStandardPaths into test mode.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return m_root.path(); }
    // On the offscreen platform: one screen of `size` pixels (96 dpi) for the application made
    // after this call. Call it before the application exists.
    void useOffscreenScreen(const QSize &size);
    QString dataDir() const;

private:
    QTemporaryDir m_root;
};
