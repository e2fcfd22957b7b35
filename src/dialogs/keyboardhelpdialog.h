#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QString>

// One line of the keyboard reference: the keys as shown and what they do. `sequences` holds the
// key combinations the line stands for (none for gestures and phrases).
struct KeyboardHelpRow
{
    QString keys;
    QString description;
    QList<QKeySequence> sequences;
};

struct KeyboardHelpSection
{
    QString title;
    QList<KeyboardHelpRow> rows;
};

// "Keyboard Shortcuts": the window's keys as the window lists them, then the gestures inside the
// grids and the quick-add phrases. It reads and changes nothing.
class KeyboardHelpDialog : public QDialog
{
    Q_OBJECT

public:
    // `windowKeys` are the sections of the window's own keys; `paletteKeys` is the native text of
    // the command palette's key, which the quick-add section names.
    KeyboardHelpDialog(const QList<KeyboardHelpSection> &windowKeys, const QString &paletteKeys,
                       QWidget *parent = nullptr);
    ~KeyboardHelpDialog() override;

    // Every section shown, in order.
    const QList<KeyboardHelpSection> &sections() const { return m_sections; }

private:
    QList<KeyboardHelpSection> m_sections;
};
