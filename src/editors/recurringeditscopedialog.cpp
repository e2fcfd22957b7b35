/*
 * Asks in a modal dialog which occurrences of a recurring event a deletion or a time change
 * covers. A scope button stores its number in the shared `scope` field and accepts the dialog, so
 * callers read `scope` after `exec()` and only when it returned Accepted. The deletion helper
 * hands the answer to its caller, while the time-change helper passes it on to the writer and
 * reports a failed write.
 */
#include "editors/recurringeditscopedialog.h"

#include "app/calendarchanges.h"
#include "theme/theme.h"
#include "views/eventdetailspopover.h"

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// `kind` selects the wording alone; the buttons, their object names and the values they store are
// the same for both questions. A kind other than Delete gets the wording for a change.
RecurringEditScopeDialog::RecurringEditScopeDialog(const QString &eventTitle, RecurringEditKind kind, QWidget *parent)
    : QDialog(parent)
{
    const bool deleting = kind == RecurringEditKind::Delete;
    setWindowTitle(deleting ? tr("Delete Recurring Event") : tr("Edit Recurring Event"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *heading = new QLabel(deleting ? tr("Delete \"%1\"").arg(eventTitle) : tr("Edit \"%1\"").arg(eventTitle), this);
    heading->setObjectName(QStringLiteral("recurringEditHeading"));
    // A label left to detect the format itself would render a title such as "<b>Lunch</b>" as
    // markup instead of showing it literally.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    QFont headingFont = heading->font();
    headingFont.setWeight(QFont::Bold);
    headingFont.setPointSize(Theme::fontXl());
    heading->setFont(headingFont);
    layout->addWidget(heading);

    const QString undoKey = QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText);
    auto *explanation = new QLabel(deleting ? tr("This event repeats. Delete (you can undo with %1):").arg(undoKey)
                                            : tr("This event repeats. Apply your changes to:"),
                                   this);
    explanation->setWordWrap(true);
    explanation->setProperty("muted", true);
    layout->addWidget(explanation);
    layout->addSpacing(8);

    // The order of the entries is the order of the buttons from top to bottom.
    const struct
    {
        QString label;
        QString tip;
        RecurringEditScope value;
        const char *name;
    } choices[] = {
        {tr("This event only"),
         deleting ? tr("Only this occurrence is deleted; the rest of the series stays.")
                  : tr("Only this occurrence is changed; the rest of the series stays as it was."),
         RecurringEditScope::ThisEvent, "scopeThisEvent"},
        {tr("This and following events"),
         deleting ? tr("This occurrence and every later one are deleted; earlier ones stay.")
                  : tr("This occurrence and every later one inherit the change. Past occurrences keep their original times."),
         RecurringEditScope::ThisAndFollowing, "scopeThisAndFollowing"},
        {tr("All events in the series"),
         deleting ? tr("The whole series is deleted, past and future occurrences alike.")
                  : tr("The master event shifts; every occurrence — past and future — moves with it."),
         RecurringEditScope::AllEvents, "scopeAllEvents"},
    };
    for (const auto &choice : choices) {
        auto *button = new QPushButton(choice.label, this);
        button->setObjectName(QLatin1String(choice.name));
        button->setToolTip(choice.tip);
        button->setMinimumHeight(40);
        // Push buttons in a QDialog are auto-default, so Enter could otherwise press a scope
        // button that nobody had chosen.
        button->setAutoDefault(false);
        // Copied out for the lambda, because `choice` refers to a local array that is gone by the
        // time a button is clicked.
        const int value = int(choice.value);
        connect(button, &QPushButton::clicked, this, [this, value] {
            // Set before `accept()`, so a slot that reacts to the accepted signal already finds
            // the answer.
            scope = value;
            accept();
        });
        layout->addWidget(button);
    }

    layout->addStretch(1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Escape and closing the window do not pass through this slot; they leave `scope` at its
    // initial 0, so the ways of cancelling agree.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        scope = 0;
        reject();
    });
    layout->addWidget(buttons);
    resize(400, sizeHint().height());
}

RecurringEditScope askRecurringDeleteScope(QWidget *parent, const QString &eventTitle)
{
    RecurringEditScopeDialog dialog(eventTitle, RecurringEditKind::Delete, parent);
    if (dialog.exec() != QDialog::Accepted)
        return RecurringEditScope::Cancel;
    // Within the dialog only the scope buttons accept, so the cast starts from a value of the
    // table and not from 0.
    return RecurringEditScope(dialog.scope);
}

void changeRecurringTimesAskingScope(CalendarChanges *changes, QWidget *parent, const Event &master,
                                     const QDateTime &instanceStart, const QDateTime &newStart,
                                     const std::optional<QDateTime> &newEnd)
{
    // The answer outlives the inner block, which destroys the dialog before the write starts and
    // before a failure is reported.
    int scope = 0;
    {
        RecurringEditScopeDialog dialog(master.title, RecurringEditKind::Change, parent);
        if (dialog.exec() != QDialog::Accepted)
            return;
        scope = dialog.scope;
    }
    if (!changes->changeRecurringTimes(master, instanceStart, newStart, newEnd, RecurringEditScope(scope)))
        reportFailedWrite(parent);
}
