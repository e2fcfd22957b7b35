#include "views/agendarows.h"

#include "app/appstate.h"
#include "model/tasktree.h"
#include "storage/taskrepository.h"
#include "theme/theme.h"
#include "views/eventdetailspopover.h"
#include "views/taskdetailspopover.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QLabel *mutedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("muted", true);
    return label;
}

QLabel *chevron(QWidget *parent)
{
    QLabel *label = mutedLabel(QString(QChar(0x203A)), parent);
    QFont font = label->font();
    font.setPointSize(font.pointSize() + 4);
    label->setFont(font);
    label->setFixedWidth(14);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel *glyphLabel(ushort glyph, QWidget *parent)
{
    QLabel *label = mutedLabel(QString(QChar(glyph)), parent);
    QFont font(Theme::iconFontFamily());
    font.setPixelSize(14);
    label->setFont(font);
    label->setFixedWidth(16);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *titleLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(40);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

void setUpRow(QWidget *row, const QString &objectName)
{
    row->setObjectName(objectName);
    row->setMouseTracking(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void paintRowBase(QWidget *row, QPainter &painter, bool hovered)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (hovered)
        painter.fillRect(row->rect(), Theme::surfaceMuted());
    painter.setPen(QPen(Theme::border(), 0.5));
    painter.drawLine(QPointF(0, row->height() - 1), QPointF(row->width(), row->height() - 1));
}

QRect globalRect(QWidget *row)
{
    return QRect(row->mapToGlobal(QPoint(0, 0)), row->size());
}

} // namespace

QString agendaColorName(const QString &ownColor, const QString &calendarId, const QHash<QString, QString> &calendarColors)
{
    QColor color(ownColor);
    if (!color.isValid())
        color = QColor(calendarColors.value(calendarId));
    if (!color.isValid())
        color = QColor(QStringLiteral("#4285F4"));
    return color.name();
}

AgendaEventRow::AgendaEventRow(AppState *state, const Event &event, const AgendaRowContext &context, QWidget *parent)
    : QWidget(parent), m_state(state), m_event(event)
{
    setUpRow(this, QStringLiteral("agendaEventRow"));
    m_color = agendaColorName(event.color, event.calendarId, context.calendarColors);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);

    auto *timeColumn = new QWidget(this);
    timeColumn->setObjectName(QStringLiteral("agendaTimeColumn"));
    timeColumn->setFixedWidth(56);
    QFont timeFont = timeColumn->font();
    timeFont.setPointSize(qMax(timeFont.pointSize() - 1, 8));
    timeColumn->setFont(timeFont);
    auto *timeLayout = new QVBoxLayout(timeColumn);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    timeLayout->setSpacing(1);
    if (event.isAllDay) {
        auto *allDay = new QLabel(tr("All-day"), timeColumn);
        allDay->setObjectName(QStringLiteral("agendaStart"));
        QFont font = timeFont;
        font.setWeight(QFont::Bold);
        allDay->setFont(font);
        allDay->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        timeLayout->addStretch();
        timeLayout->addWidget(allDay);
        timeLayout->addStretch();
    } else {
        const QLocale locale;
        const QString pattern = QStringLiteral("h:mm AP");
        auto *start = new QLabel(locale.toString(event.startTime.toLocalTime().time(), pattern), timeColumn);
        start->setObjectName(QStringLiteral("agendaStart"));
        QLabel *end = mutedLabel(event.endTime ? locale.toString(event.endTime->toLocalTime().time(), pattern)
                                               : QString(),
                                 timeColumn);
        end->setObjectName(QStringLiteral("agendaEnd"));
        timeLayout->addWidget(start);
        timeLayout->addWidget(end);
        timeLayout->addStretch();
    }
    layout->addWidget(timeColumn);

    auto *stripe = new QFrame(this);
    stripe->setFixedWidth(3);
    stripe->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(m_color));
    stripe->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    layout->addWidget(stripe);

    auto *textColumn = new QVBoxLayout;
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(2);
    QLabel *title = titleLabel(event.title.isEmpty() ? tr("(Untitled)") : event.title, this);
    title->setObjectName(QStringLiteral("agendaTitle"));
    m_pending = event.syncStatus == QLatin1String("pending") && context.syncableCalendarIds.contains(event.calendarId);
    m_hasReminders = !event.reminders.isEmpty();
    if (m_pending || m_hasReminders) {
        auto *titleRow = new QHBoxLayout;
        titleRow->setContentsMargins(0, 0, 0, 0);
        titleRow->setSpacing(4);
        titleRow->addWidget(title, 1);
        if (m_pending)
            titleRow->addWidget(glyphLabel(0xE2C3, this), 0, Qt::AlignTop);
        if (m_hasReminders)
            titleRow->addWidget(glyphLabel(0xE7F4, this), 0, Qt::AlignTop);
        textColumn->addLayout(titleRow);
    } else {
        textColumn->addWidget(title);
    }
    if (!event.location.isEmpty()) {
        QLabel *location = mutedLabel(QStringLiteral("📍  %1").arg(event.location), this);
        location->setObjectName(QStringLiteral("agendaLocation"));
        location->setWordWrap(true);
        location->setMinimumWidth(40);
        QFont font = location->font();
        font.setPointSize(qMax(font.pointSize() - 1, 8));
        location->setFont(font);
        textColumn->addWidget(location);
    }
    layout->addLayout(textColumn, 1);
    layout->addWidget(chevron(this));
}

AgendaEventRow::~AgendaEventRow() = default;

QStringList AgendaEventRow::shownTexts() const
{
    QStringList texts;
    for (const char *name : {"agendaStart", "agendaEnd", "agendaTitle", "agendaLocation"}) {
        if (auto *label = findChild<QLabel *>(QLatin1String(name)))
            texts.append(label->text());
    }
    return texts;
}

void AgendaEventRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    emit rowSelected(m_event.id, globalRect(this));
    event->accept();
}

void AgendaEventRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    emit rowActivated(m_event.id);
    event->accept();
}

void AgendaEventRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void AgendaEventRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void AgendaEventRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRowBase(this, painter, m_hovered);
}

void AgendaEventRow::contextMenuEvent(QContextMenuEvent *event)
{
    emit rowContextRequested(m_event.id, event->globalPos());
    event->accept();
}

AgendaTaskRow::AgendaTaskRow(AppState *state, const Task &task, const AgendaRowContext &context, QWidget *parent)
    : QWidget(parent), m_state(state), m_task(task)
{
    setUpRow(this, QStringLiteral("agendaTaskRow"));
    m_color = agendaColorName(task.color, task.calendarId, context.calendarColors);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    layout->addSpacing(22);

    auto *textColumn = new QVBoxLayout;
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(2);
    QLabel *title = titleLabel(task.title.isEmpty() ? tr("(Untitled)") : task.title, this);
    title->setObjectName(QStringLiteral("agendaTitle"));
    if (isTaskCompleted(task)) {
        QFont font = title->font();
        font.setStrikeOut(true);
        title->setFont(font);
        QPalette palette = title->palette();
        QColor faded = palette.color(QPalette::WindowText);
        faded.setAlpha(140);
        palette.setColor(QPalette::WindowText, faded);
        title->setPalette(palette);
        // The application style sheet colours labels itself, so the faded colour goes there too.
        QColor fadedText = Theme::textPrimary();
        fadedText.setAlpha(140);
        title->setStyleSheet(QStringLiteral("color: rgba(%1, %2, %3, 140);")
                                 .arg(fadedText.red()).arg(fadedText.green()).arg(fadedText.blue()));
    }
    textColumn->addWidget(title);
    m_overdue = isTaskOverdue(task);
    if (m_overdue) {
        auto *overdue = new QLabel(tr("Overdue"), this);
        overdue->setObjectName(QStringLiteral("agendaOverdue"));
        QPalette palette = overdue->palette();
        palette.setColor(QPalette::WindowText, Theme::danger());
        overdue->setPalette(palette);
        overdue->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::danger().name()));
        QFont font = overdue->font();
        font.setPointSize(qMax(font.pointSize() - 1, 8));
        font.setWeight(QFont::Bold);
        overdue->setFont(font);
        textColumn->addWidget(overdue);
    }
    layout->addLayout(textColumn, 1);
    layout->addWidget(chevron(this));
}

AgendaTaskRow::~AgendaTaskRow() = default;

QString AgendaTaskRow::shownTitle() const
{
    auto *label = findChild<QLabel *>(QStringLiteral("agendaTitle"));
    return label ? label->text() : QString();
}

QRect AgendaTaskRow::checkBoxRect() const
{
    return QRect(12, (height() - 16) / 2, 16, 16);
}

void AgendaTaskRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (checkBoxRect().adjusted(-2, -2, 2, 2).contains(event->position().toPoint())) {
        // The store decides what completing means; the agenda reloads on its change notice.
        AppState *state = m_state;
        QPointer<QWidget> window = this->window();
        if (!state->tasks->setCompleted(m_task.id, !isTaskCompleted(m_task)))
            reportFailedWrite(window);
        return;
    }
    emit rowSelected(m_task.id, globalRect(this));
}

void AgendaTaskRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    if (!checkBoxRect().adjusted(-2, -2, 2, 2).contains(event->position().toPoint()))
        emit rowActivated(m_task.id);
    event->accept();
}

void AgendaTaskRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void AgendaTaskRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void AgendaTaskRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRowBase(this, painter, m_hovered);
    const QRectF box = checkBoxRect();
    const QColor color(m_color);
    if (isTaskCompleted(m_task)) {
        QPainterPath path;
        path.addRoundedRect(box, 3, 3);
        painter.fillPath(path, color);
        painter.setPen(QPen(Qt::white, 1.8));
        const QPointF a(box.left() + 4, box.top() + 8);
        const QPointF b(box.left() + 7, box.top() + 11);
        const QPointF c(box.left() + 12, box.top() + 5);
        painter.drawLine(a, b);
        painter.drawLine(b, c);
    } else {
        painter.setPen(QPen(color, 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 3, 3);
    }
}

void AgendaTaskRow::contextMenuEvent(QContextMenuEvent *event)
{
    emit rowContextRequested(m_task.id, event->globalPos());
    event->accept();
}
