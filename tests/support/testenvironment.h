#pragma once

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
    QString dataDir() const;

private:
    QTemporaryDir m_root;
};
