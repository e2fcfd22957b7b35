/*
 * Turns typed text into an event or a task. Each change of the text is parsed for the preview, and
 * Return or Enter, caught by the event filter on the edit, parses it again and stores the plan.
 * Both paths give planQuickAdd the simplified text and the current time, but only the commit
 * passes the calendars. A refused or failed commit leaves the dialog open with a message in the
 * preview; showing the dialog again starts it empty. Changes to the preview or the edit's height
 * end in refitWindow, which fits the window to them.
 */
#include "editors/quickadddialog.h"

#include "app/calendarchanges.h"
#include "app/clockformat.h"
#include "app/quickadd.h"
#include "model/datetexts.h"
#include "model/walltime.h"
#include "storage/calendarrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QShowEvent>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The date of the preview, as the language writes it without the year.
QString previewDatePattern()
{
    return localDatePattern(WeekdayForm::Short, MonthForm::Short, false);
}
// The longest title the preview shows whole; a longer one is cut with an ellipsis so the window
// stays a few lines high (the item keeps the whole title).
constexpr qsizetype kPreviewTitleLength = 160;

} // namespace

QuickAddDialog::QuickAddDialog(const QuickAddParts &parts, QWidget *parent)
    : QDialog(parent)
    , parts(parts)
{
    setWindowTitle(tr("Quick Add"));
    setModal(false);
    // refitWindow relies on this: with the width constant, only the height has to follow the
    // wrapped text.
    setFixedWidth(360);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);

    auto *intro = new QLabel(tr("Type an event or reminder in plain English."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    edit = new QPlainTextEdit(this);
    edit->setObjectName(QStringLiteral("quickAddEdit"));
    edit->setPlaceholderText(tr("e.g. \"lunch Thursday 1pm\""));
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit->setTabChangesFocus(true);
    edit->installEventFilter(this);
    layout->addWidget(edit);
    layout->addSpacing(6);

    preview = new QLabel(this);
    preview->setObjectName(QStringLiteral("quickAddPreview"));
    preview->setWordWrap(true);
    preview->setTextFormat(Qt::RichText);
    QFont previewFont = preview->font();
    // One point smaller than the label's font but at least 8: 13 gives 12, 8 stays 8. A font sized
    // in pixels reports -1, which also ends up as 8.
    previewFont.setPointSize(std::max(8, previewFont.pointSize() - 1));
    preview->setFont(previewFont);
    ThemeFollower::follow(preview, [this] {
        QPalette palette = preview->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::WindowText, Theme::textMuted());
        preview->setPalette(palette);
    });
    layout->addWidget(preview);

    // Slots run in the order they were connected, so the text has been cut to its limit before
    // refitHeight counts its lines.
    connect(edit, &QPlainTextEdit::textChanged, this, &QuickAddDialog::onTextChanged);
    connect(edit, &QPlainTextEdit::textChanged, this, &QuickAddDialog::refitHeight);
    refitHeight();
}

QuickAddDialog::~QuickAddDialog() = default;

QDateTime QuickAddDialog::currentTime() const
{
    return parts.now ? parts.now() : QDateTime::currentDateTime();
}

void QuickAddDialog::refitHeight()
{
    // An empty edit counts one line but still gets two rows; from the sixth line on the height
    // stays at five and the edit scrolls.
    const int rows = std::clamp(edit->document()->lineCount(), 2, 5);
    const int margins = 2 * (edit->frameWidth() + int(edit->document()->documentMargin()));
    // With a line spacing of 16, a frame of 1 and a document margin of 4, three rows take 48 + 10
    // + 4 = 62 pixels.
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * rows + margins + 4);
    refitWindow();
}

void QuickAddDialog::setPreview(const QString &richText)
{
    preview->setText(richText);
    refitWindow();
}

void QuickAddDialog::refitWindow()
{
    // A top-level window does not follow the height its wrapped preview needs by itself.
    layout()->activate();
    // Measured after activate(), so that the layout has taken in the latest text and edit height.
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > 0 && needed != height()) {
        // The minimum is set before the size, since a resize cannot go below it: shrinking from
        // 200 to 150 would otherwise stop at the old 200.
        setMinimumHeight(needed);
        resize(width(), needed);
    }
}

void QuickAddDialog::onTextChanged()
{
    // characterCount() includes the final paragraph separator, so an empty document counts 1.
    if (edit->document()->characterCount() - 1 > QuickAddMaxLength) {
        // Typed or pasted past the limit: the rest is dropped, as a line edit's maximum does.
        QString kept = edit->toPlainText();
        kept.truncate(QuickAddMaxLength);
        // setPlainText would emit textChanged and enter this method again.
        const QSignalBlocker blocker(edit);
        edit->setPlainText(kept);
        // setPlainText leaves the cursor at the start, where further typing would go in front of
        // the text.
        edit->moveCursor(QTextCursor::End);
    }
    // Line breaks and runs of spaces become single spaces, so "lunch  Thursday" with "1pm" on the
    // next line is parsed as "lunch Thursday 1pm".
    const QString text = edit->toPlainText().simplified();
    if (text.isEmpty()) {
        setPreview(QString());
        return;
    }
    const QDateTime now = currentTime();
    // The same parse and builders as Return; the calendar is chosen only then, so that a
    // keystroke reads nothing from the database (the preview does not name the calendar).
    const QuickAddPlan plan = planQuickAdd(nullptr, text, QString(), now);
    if (plan.refusal == QuickAddRefusal::ImpossibleTime) {
        setPreview(tr("Couldn't read the date or time.").toHtmlEscaped());
        return;
    }
    // The preview reads the record that Return stores: timed values are the stored instants
    // in local time, date-only values their dates.
    const QLocale locale;
    const QString timePattern = settingsTimeFormatPattern(parts.settings);
    QString kind;
    QString when;
    QString title;
    if (plan.kind == QuickAddPlan::Kind::Task) {
        const Task &task = plan.task;
        title = task.title;
        const bool isReminder = task.itemType == QLatin1String("reminder");
        kind = isReminder ? tr("Reminder") : tr("To-do");
        if (!task.dueDate || !task.dueDate->isValid())
            when = tr("No due date");
        else if (task.dueIsDateOnly)
            when = locale.toString(task.dueDate->date(), previewDatePattern());
        else
            when = localWallDateTimeText(*task.dueDate, previewDatePattern(), timePattern, locale);
    } else {
        const Event &event = plan.event;
        title = event.title;
        kind = tr("Event");
        // An all-day event shows its date as stored, with no conversion to local time that could
        // move it to another day.
        if (event.isAllDay) {
            when = locale.toString(event.startTime.date(), previewDatePattern()) + QStringLiteral("  \u2012  ") + tr("All-day");
        } else {
            // Only the start carries the date. A valid end adds its time after a dash; without one
            // the start stands alone.
            when = localWallDateTimeText(event.startTime, previewDatePattern(), timePattern, locale);
            if (event.endTime && event.endTime->isValid())
                when += QStringLiteral(" \u2013 ") + localWallTimeText(*event.endTime, timePattern, locale);
        }
    }
    // A title of 161 characters keeps 159 and gains the ellipsis, 160 in all. The cut comes before
    // the HTML escaping, so it cannot split an entity.
    if (title.size() > kPreviewTitleLength)
        title = title.left(kPreviewTitleLength - 1) + QStringLiteral("\u2026");
    QString detail = when;
    if (!title.isEmpty())
        detail += QStringLiteral("  \u00B7  ") + title;
    // The label shows rich text, so the typed title must be escaped. All three values go into one
    // arg() call, so a "%1" in a title is not replaced.
    setPreview(QStringLiteral("<span style=\"color:%1; font-weight:600\">%2</span>&nbsp;&nbsp;\u00B7&nbsp;&nbsp;%3")
                         .arg(Theme::accent().name(), kind.toHtmlEscaped(), detail.toHtmlEscaped()));
}

void QuickAddDialog::onCommit()
{
    const QString text = edit->toPlainText().simplified();
    if (text.isEmpty())
        return;
    // With no store or no calendar there is nowhere to put the item, so the main window is asked
    // for instead. accept() here only closes the dialog; nothing was stored.
    if (!parts.changes || parts.changes->calendars()->getAll().isEmpty()) {
        emit openMainWindow();
        accept();
        return;
    }
    // Parsed anew rather than taken from the preview, so relative times count from the moment of
    // Return, not from the last keystroke.
    const QuickAddPlan plan = planQuickAdd(parts.changes->calendars(), text, QString(), currentTime());
    if (plan.refusal == QuickAddRefusal::ImpossibleTime) {
        setPreview(tr("Couldn't read the date or time.").toHtmlEscaped());
        return;
    }
    // An empty id means nothing was stored; the text stays in the edit for another try.
    if (storeQuickAddPlan(parts.changes, plan).id.isEmpty()) {
        setPreview(tr("Couldn't save event").toHtmlEscaped());
        return;
    }
    accept();
}

bool QuickAddDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+Return passes through and starts a new line. Only Shift is tested, so Enter on the
        // keypad commits despite its keypad modifier.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            onCommit();
            // Consumes the key, so the edit does not insert a line break as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void QuickAddDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    edit->clear();
    // Emptied directly, so that an earlier message goes even if clear() had no text to remove.
    setPreview(QString());
    edit->setFocus(Qt::OtherFocusReason);
}
