/*
 * Turns the window's actions into the rows of the keyboard help. keyboardReference hands the
 * actions to one Rows object section by section, and take() cuts off the rows gathered so far at
 * the end of each section. The set of covered actions lives on across these cuts, so the last step
 * can find the window's remaining actions that have keys and list them under their own texts. Keys
 * are read from the actions at the moment of the call, so the result is a snapshot.
 */
#include "mainwindow/keyboardreference.h"

#include "mainwindow/windowactions.h"

#include <QAction>
#include <QCoreApplication>
#include <QSet>

#include <utility>

namespace {

// The context here has to match the one in the QT_TRANSLATE_NOOP marks below; with another one the
// lookup finds nothing and the English source is shown.
QString text(const char *source)
{
    return QCoreApplication::translate("KeyboardHelpDialog", source);
}

QString native(const QKeySequence &keys)
{
    return keys.toString(QKeySequence::NativeText);
}

// Flattens the shortcuts in the order of the actions. Null and hidden actions add nothing and an
// action with two shortcuts adds two, so the size of the result tells pair() and range() whether
// their short form fits.
QList<QKeySequence> keysOf(const QList<QAction *> &actions)
{
    QList<QKeySequence> keys;
    for (const QAction *action : actions) {
        if (action && action->isVisible())
            keys += action->shortcuts();
    }
    return keys;
}

// Builds the rows and keeps count of the actions they cover.
class Rows
{
public:
    // The set is held by reference and has to outlive this object.
    explicit Rows(QSet<const QAction *> &covered)
        : m_covered(covered)
    {
    }

    // One action, all of its keys ("Ctrl+F / F3 / /").
    void single(QAction *action, const QString &description)
    {
        QStringList shown;
        for (const QKeySequence &keys : keysOf({action}))
            shown.append(native(keys));
        // An action without keys gives an empty string here; add() then makes no row but still
        // marks the action as covered.
        add({action}, shown.join(QStringLiteral(" / ")), description);
    }
    // Two actions, "first / second".
    void pair(QAction *first, QAction *second, const QString &description)
    {
        const QList<QKeySequence> a = keysOf({first});
        const QList<QKeySequence> b = keysOf({second});
        // The short form has room for one key per action. If either action has none or several,
        // both get a row of their own under the same description, and one without keys drops out.
        if (a.size() != 1 || b.size() != 1) {
            single(first, description);
            single(second, description);
            return;
        }
        add({first, second}, QStringLiteral("%1 / %2").arg(native(a.first()), native(b.first())), description);
    }
    // A run of actions, "first – last".
    void range(const QList<QAction *> &actions, const QString &description)
    {
        const QList<QKeySequence> keys = keysOf(actions);
        // Nine actions with one key each give nine keys and a single row from the first key to the
        // last. If one of them is hidden, eight keys stand against nine actions and each gets its
        // own row.
        if (keys.size() != actions.size() || keys.isEmpty()) {
            for (QAction *action : actions)
                single(action, description);
            return;
        }
        add(actions, QStringLiteral("%1 – %2").arg(native(keys.first()), native(keys.last())), description);
    }

    // Leaves the row list empty for the next section, while the covered set keeps what it has.
    QList<KeyboardHelpRow> take() { return std::exchange(m_rows, {}); }

private:
    void add(const QList<QAction *> &actions, const QString &shown, const QString &description)
    {
        const QList<QKeySequence> keys = keysOf(actions);
        for (const QAction *action : actions)
            m_covered.insert(action);
        if (!keys.isEmpty())
            m_rows.append({shown, description, keys});
    }

    QSet<const QAction *> &m_covered;
    QList<KeyboardHelpRow> m_rows;
};

} // namespace

QList<KeyboardHelpSection> keyboardReference(const WindowActions &actions)
{
    const WindowActions &a = actions;
    QSet<const QAction *> covered;
    Rows rows(covered);

    rows.single(a.goToday, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Today")));
    rows.pair(a.nextPeriod, a.previousPeriod, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Next / previous (one mode-stride)")));
    rows.pair(a.previousWeek, a.nextWeek, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Previous / next week")));
    rows.pair(a.nextMonth, a.previousMonth, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Next / previous month")));
    rows.range(a.viewModes, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Day / Days / Week / Grid / Month / Year")));
    rows.range(a.horizons, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Days timeline: 3 / 5 / 7 / 10 / 14 days")));
    rows.pair(a.back, a.forward, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Back / forward through view + date history")));
    // The calls above this line decide both the content and the order of the section; a line moved
    // below a take() lands in the next section.
    const QList<KeyboardHelpRow> navigation = rows.take();

    rows.range(a.groups, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Activate calendar group 1 – 9")));
    rows.pair(a.previousGroup, a.nextGroup, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Previous / next calendar group")));
    const QList<KeyboardHelpRow> groups = rows.take();

    rows.single(a.newEvent, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "New event")));
    rows.single(a.syncNow, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Sync now")));
    rows.single(a.commandPalette, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Command palette")));
    rows.single(a.findEvents, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Find events")));
    rows.single(a.preferences, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Preferences…")));
    rows.single(a.showEmptyDays, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Toggle empty days in sidebar agenda")));
    rows.single(a.toggleSidebar, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Show / hide sidebar")));
    rows.single(a.toggleTasksPane, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Show / hide tasks pane")));
    rows.single(a.toggleRemindersPane, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Show / hide reminders pane")));
    rows.single(a.undo, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Undo (drag/resize/delete)")));
    rows.single(a.keyboardShortcuts, text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "This dialog")));
    // Every other key the window holds, by its command's name.
    for (QAction *action : actions.findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
        // An action text such as "New &Task" is listed as "New Task", since the ampersand only
        // marks the menu's mnemonic.
        if (!covered.contains(action) && !keysOf({action}).isEmpty())
            rows.single(action, action->text().remove(QLatin1Char('&')));
    }
    const QList<KeyboardHelpRow> commands = rows.take();

    return {{text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Navigation")), navigation}, {text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Calendar groups")), groups}, {text(QT_TRANSLATE_NOOP("KeyboardHelpDialog", "Actions")), commands}};
}
