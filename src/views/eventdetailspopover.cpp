/*
 * Builds the popover with one event's details and holds the helpers for popover frames, placement,
 * texts and links. The constructor closes the popover open before, buildUi makes the labels with
 * the optional ones hidden, and populate shows those the event has a value for. One of the two
 * placing functions then sizes and shows it. While it is shown, an event filter on the whole
 * application closes it on a press outside. Closing deletes the popover, so the button handlers
 * first copy what they still need.
 */
#include "views/eventdetailspopover.h"

#include "app/calendarchanges.h"
#include "app/occurrencesource.h"
#include "app/viewsettings.h"
#include "model/datetexts.h"
#include "model/descriptioncleanup.h"
#include "model/displaytext.h"
#include "model/eventdays.h"
#include "model/htmlsanitizer.h"
#include "model/recurrencetext.h"
#include "model/walltime.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "views/eventactions.h"
#include "views/formsport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int popoverWidth = 400;
constexpr int popoverMargin = 16;
constexpr int popoverMaximumHeight = 560;

// The one popover that may be open, shared by the constructor and closeEventPopover. The QPointer
// turns null by itself when the popover is deleted, so nobody has to reset it.
QPointer<EventDetailsPopover> &currentEventPopover()
{
    static QPointer<EventDetailsPopover> current;
    return current;
}

// The rich description label. A long description costs a full text layout every time QLabel
// answers a size question (and again to restore its own width), which a popover asks many times:
// this label answers them from one document of its own, laid out once per width. It paints from
// that document too, only the part in view, unless QLabel's own text control has something to
// show (a selection, the focus on a link). A text far taller than the popover can show is laid
// out at first only as far as the popover shows it; its height is guessed from that part (the
// popover is at its greatest height either way) and made exact from the event loop, which lays
// out the rest.
class DescriptionLabel : public QLabel
{
public:
    explicit DescriptionLabel(QWidget *parent) : QLabel(parent)
    {
        setWordWrap(true);
        setTextFormat(Qt::RichText);
    }

    void setHtml(const QString &html)
    {
        // The text goes in first because the document is later built from it. Everything measured
        // for the old text is dropped, and with m_guessedWidth at -1 a finishLayout still waiting
        // in the event loop does nothing.
        setText(html);
        m_document.reset();
        m_heights.clear();
        m_guessedWidth = -1;
        m_everLaidOut = false;
        updateGeometry();
    }
    // Where the label's width comes from: the frame's contents less its layout's margins, less
    // the scroll bar when the text is plainly far taller than `scrollHeight`. Reading them when a
    // size is first asked (the frame polished, so its style sheet's border counts) gives the width
    // the layout will use, which spares a second layout of a long text.
    void setHintSource(QWidget *frame, QScrollArea *scroll, int scrollHeight)
    {
        m_frame = frame;
        m_scroll = scroll;
        m_scrollHeight = scrollHeight;
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override
    {
        // Exact and guessed heights are both kept per width, so asking again for a width costs no
        // layout.
        if (const auto found = m_heights.constFind(width); found != m_heights.cend())
            return found.value();
        ensureDocument();
        const QMargins margins = contentsMargins();
        const int extraWidth = margins.left() + margins.right() + 2 * margin();
        const int extraHeight = margins.top() + margins.bottom() + 2 * margin();
        // A guess is tried only on a fresh document, where asking for block rectangles lays out no
        // more than needed. Later widths get their exact height at once.
        const bool firstLayout = !m_everLaidOut;
        m_everLaidOut = true;
        // Kept at 0 or above: QTextDocument takes a negative width as no width at all and wouldn't
        // wrap.
        m_document->setTextWidth(std::max(width - extraWidth, 0));
        if (firstLayout && m_scrollHeight > 0) {
            if (const std::optional<int> guessed = guessedHeight()) {
                const int height = *guessed + extraHeight;
                m_heights.insert(width, height);
                m_guessedWidth = width;
                auto *self = const_cast<DescriptionLabel *>(this);
                // Runs once control is back in the event loop, after the popover's size has been
                // settled with the guess. The label is the timer's context object, so the call is
                // dropped if the label is deleted first.
                QTimer::singleShot(0, self, [self] { self->finishLayout(); });
                return height;
            }
        }
        const int height = qCeil(m_document->size().height()) + extraHeight;
        m_heights.insert(width, height);
        return height;
    }

    QSize sizeHint() const override
    {
        int width = std::max(this->width(), minimumSizeHint().width());
        if (m_frame && m_scroll) {
            // The style sheet's border must be in effect before contentsRect is read, or the width
            // would be too large and the text laid out twice.
            m_frame->ensurePolished();
            const QMargins margins = m_frame->layout() ? m_frame->layout()->contentsMargins() : QMargins();
            width = m_frame->contentsRect().width() - margins.left() - margins.right();
            ensureDocument();
            const QFontMetrics metrics = fontMetrics();
            // Estimates the line count from the average character width, without any layout. 8000
            // characters of 7 pixels in a width of 368 make 152 lines, and at 18 pixels each 2736
            // in all. The 64-bit type keeps the product from overflowing on a huge text.
            const qint64 guessedHeight = qint64(m_document->characterCount()) * metrics.averageCharWidth()
                / std::max(width, 1) * metrics.lineSpacing();
            // The factor of 2 allows for the roughness of the estimate. For a limit of 560 the
            // 2736 above is beyond 1120, so the scroll bar's width is taken off before the height
            // is asked for.
            if (guessedHeight > 2 * qint64(m_scrollHeight))
                width -= m_scroll->verticalScrollBar()->sizeHint().width();
        }
        return QSize(width, heightForWidth(width));
    }

    QSize minimumSizeHint() const override
    {
        // Eight average characters by one line, found from the font alone, so the minimum never
        // triggers a layout.
        const QFontMetrics metrics = fontMetrics();
        return QSize(metrics.averageCharWidth() * 8, metrics.height());
    }

    // Whether the height given for some width is still a guess waiting for the rest of the layout.
    bool isHeightGuessed() const { return m_guessedWidth >= 0; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        if (hasSelectedText() || hasFocus() || area.isEmpty()) {
            QLabel::paintEvent(event);
            return;
        }
        heightForWidth(width());  // makes the document
        // A height answered from m_heights leaves the document at whatever width it was last laid
        // out for, so the width painted is set again here.
        if (m_document->textWidth() != area.width())
            m_document->setTextWidth(area.width());
        QPainter painter(this);
        painter.translate(area.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
        // The painter's origin has moved to the text area, so the exposed rectangle is shifted by
        // the same amount into the document's coordinates.
        context.clip = QRectF(event->rect().translated(-area.topLeft()));
        painter.setClipRect(context.clip);
        // With a clip, the layout goes only as far as the clip's bottom.
        m_document->documentLayout()->draw(&painter, context);
    }

    void changeEvent(QEvent *event) override
    {
        // The document carries the old font and the heights were measured with it, so both go,
        // along with any guess still waiting.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            m_document.reset();
            m_heights.clear();
            m_guessedWidth = -1;
            m_everLaidOut = false;
        }
        QLabel::changeEvent(event);
    }

private:
    void ensureDocument() const
    {
        // Comes before the check for a document: polishing can change the font, and changeEvent
        // then throws the document away.
        ensurePolished();
        if (m_document)
            return;
        m_document = std::make_unique<QTextDocument>();
        m_document->setDefaultFont(font());
        // heightForWidth adds the label's own margins; a document margin would come on top of
        // them.
        m_document->setDocumentMargin(0);
        QTextOption option = m_document->defaultTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        m_document->setDefaultTextOption(option);
        // Built from the label's text, so QLabel's own control and this document show the same
        // content.
        m_document->setHtml(text());
    }

    // Lays the document out (at the width just set, on a document never laid out before) block
    // by block until it is taller than the popover shows. When that is not all of it, a guess
    // of the whole height from the part laid out; else none (the exact height is then at hand).
    std::optional<int> guessedHeight() const
    {
        const QAbstractTextDocumentLayout *layout = m_document->documentLayout();
        qreal laidOutBottom = 0;
        int laidOutEnd = 0;
        QTextBlock block = m_document->begin();
        // Asking for a block's rectangle lays out the blocks up to it, and no further.
        for (; block.isValid() && laidOutBottom <= m_scrollHeight; block = block.next()) {
            laidOutBottom = std::max(laidOutBottom, layout->blockBoundingRect(block).bottom());
            laidOutEnd = block.position() + block.length();
        }
        // The loop stops either past the popover's height or at the end of the text. In the second
        // case nothing is left to guess.
        if (!block.isValid() || laidOutEnd <= 0)
            return std::nullopt;  // all of it is laid out: its height is exact
        // Scales the part laid out to the whole text. 600 pixels for 1500 characters are 0.4 each,
        // so 10000 characters give 4000. The larger of the two values is taken so that the guess
        // isn't below what is already laid out.
        const qreal perCharacter = laidOutBottom / laidOutEnd;
        return qCeil(std::max(laidOutBottom, perCharacter * m_document->characterCount()));
    }

    // The rest of a layout begun by `guessedHeight`: the exact height replaces the guess.
    void finishLayout()
    {
        // The text or font changed after the timer was set, so the guess it was meant to replace
        // is gone.
        if (m_guessedWidth < 0 || !m_document)
            return;
        const int width = m_guessedWidth;
        m_guessedWidth = -1;
        m_heights.remove(width);
        const QMargins margins = contentsMargins();
        const int extraWidth = margins.left() + margins.right() + 2 * margin();
        // The document may have been laid out for another width in the meantime, for example by a
        // paint.
        if (m_document->textWidth() != std::max(width - extraWidth, 0))
            m_document->setTextWidth(std::max(width - extraWidth, 0));
        const int extraHeight = margins.top() + margins.bottom() + 2 * margin();
        // Asking for the size completes the layout.
        m_heights.insert(width, qCeil(m_document->size().height()) + extraHeight);
        // Makes the parent layout ask for the height again; without it the label would stay at the
        // guessed one.
        updateGeometry();
    }

    // Mutable because Qt's size functions are const, yet fill these caches as they answer.
    mutable std::unique_ptr<QTextDocument> m_document;
    mutable QHash<int, int> m_heights;
    mutable int m_guessedWidth = -1;  // the width whose height is a guess, -1 when none is
    mutable bool m_everLaidOut = false;
    QPointer<QWidget> m_frame;
    QPointer<QScrollArea> m_scroll;
    int m_scrollHeight = 0;
};

QLabel *makeLabel(QWidget *parent, bool muted, Qt::TextFormat format)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(format);
    if (muted)
        label->setProperty("muted", true);
    return label;
}

// The calendar line shared by both popovers: a colour square and the calendar's label.
QString calendarLineHtml(CalendarRepository &calendars, AccountRepository &accounts, const QString &ownColor,
                         const QString &calendarId)
{
    const std::optional<Calendar> calendar = calendars.getById(calendarId);
    // The event's own colour wins, then the calendar's, then a fixed blue. An empty or unreadable
    // colour string makes an invalid QColor, which is what passes the choice on.
    QColor color(ownColor);
    if (!color.isValid() && calendar)
        color = QColor(calendar->color);
    if (!color.isValid())
        color = QColor(QStringLiteral("#4285F4"));
    QString name = calendar ? calendar->name : EventDetailsPopover::tr("Unknown calendar");
    if (calendar) {
        const std::optional<Account> account = accounts.getById(calendar->accountId);
        if (account && !account->name.isEmpty())
            name = QStringLiteral("%1 / %2").arg(account->name, calendar->name);
    }
    // The name is escaped because the label reads rich text. Both values are filled in by one arg
    // call, so a "%1" inside a calendar's name stays as it is.
    return QStringLiteral("<span style=\"display:inline-block; width:10px; height:10px; background:%1; "
                          "border-radius:2px; margin-right:6px;\">&nbsp;&nbsp;&nbsp;</span>&nbsp;%2")
        .arg(color.name(), name.toHtmlEscaped());
}

} // namespace

QString popoverCalendarLineHtml(CalendarRepository &calendars, AccountRepository &accounts, const QString &ownColor,
                                const QString &calendarId)
{
    return calendarLineHtml(calendars, accounts, ownColor, calendarId);
}

void setUpPopoverFrame(QFrame *popover, QWidget *parent, const QString &objectName, int width)
{
    // Made a plain child of the window, with no window flags, so it isn't clipped by the view and
    // its position is in the window's coordinates.
    if (parent)
        popover->setParent(parent->window(), Qt::WindowFlags());
    // Closing is therefore final: code that runs after close must not count on the popover still
    // being there.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setObjectName(objectName);
    // The name is captured by value, so the builder stays valid when it is called after this
    // function has returned.
    ThemeFollower::setStyleSheet(popover, [objectName] {
        return QStringLiteral("QFrame#%1 {background: %2;border: 1px solid %3;border-radius: %4px;}")
            .arg(objectName, Theme::surface().name(), Theme::border().name(), QStringLiteral("10"));
    });
    popover->setFixedWidth(width);
    // Lets the popover hold the keyboard focus, which keyPressEvent needs to receive Escape.
    popover->setFocusPolicy(Qt::StrongFocus);
    auto *shadow = new QGraphicsDropShadowEffect(popover);
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, 80));
    popover->setGraphicsEffect(shadow);
}

bool isPressOutsidePopover(QWidget *popover, QObject *watched, const QPointF &globalPos)
{
    // An application-wide filter also sees objects that aren't widgets. Those are passed over, and
    // so are presses in another window, such as a menu or a dialog, which leave the popover open.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget == popover || popover->isAncestorOf(widget) || widget->window() != popover->window())
        return false;
    // The position is checked as well as the receiver: a press within the popover's rectangle
    // doesn't count as outside, even when another widget receives it.
    return !QRect(popover->mapToGlobal(QPoint(0, 0)), popover->size()).contains(globalPos.toPoint());
}

std::optional<Event> liveStoredEvent(EventRepository &events, const QString &eventId)
{
    std::optional<Event> stored = events.getById(eventId);
    // A row marked as deleted is still in the storage but counts as gone here.
    if (stored && stored->deletedAt)
        stored.reset();
    return stored;
}

void reportFailedWrite(QWidget *widget)
{
    if (!widget)
        return;
    showMainWindowMessage(widget,
                          QCoreApplication::translate("EventDetailsPopover", "Couldn't save the change — see log."),
                          5000);
}

void showMainWindowMessage(QWidget *widget, const QString &text, int timeoutMs)
{
    QMainWindow *window = nullptr;
    // Climbs parent by parent, so a widget inside a dialog still finds the main window that the
    // dialog belongs to. Without one the message is dropped.
    for (QWidget *w = widget; w && !window; w = w->parentWidget())
        window = qobject_cast<QMainWindow *>(w);
    // Only a status bar the window already has: asking the window for one would add it.
    if (auto *bar = window ? window->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr)
        bar->showMessage(text, timeoutMs);
}

bool openDescriptionLink(const QString &link)
{
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    // Only web and mail links are handed to the desktop. A "file:" link, or one without a scheme,
    // returns false and opens nothing.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
                           && scheme != QLatin1String("mailto")))
        return false;
    QDesktopServices::openUrl(url);
    return true;
}

QString iconLineHtml(QChar glyph, const QString &text)
{
    // The text is escaped, so a "<" in a location or a recurrence text is shown and not read as a
    // tag.
    return QStringLiteral("<span style=\"font-family:'%1'; font-size:14px;\">%2</span>&nbsp;&nbsp;%3")
        .arg(Theme::iconFontFamily().toHtmlEscaped(), QString(glyph), text.toHtmlEscaped());
}

QString eventDescriptionHtml(const Event &event, const QString &linkColor)
{
    const QString text = cleanEventDescription(displayText(event.description), event.conferenceUrl);
    // HTML is sanitized before links are added, so the sanitizer doesn't see the links made here.
    if (looksLikeHtml(text))
        return linkifyText(sanitizeHtml(text), linkColor);
    // Plain text is escaped first and gets its break tags last; escaping afterwards would show the
    // links and breaks as literal tags.
    QString html = linkifyText(text.toHtmlEscaped(), linkColor);
    html.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return html;
}

QString eventTimeText(const ViewSettings &settings, const Event &event)
{
    const QLocale locale;
    if (event.isAllDay) {
        const EventDays days = eventDays(event);
        if (days.first == days.last)
            return locale.toString(days.first, localDatePattern(WeekdayForm::Long, MonthForm::Long, true))
                + QStringLiteral("  ·  ")
                + EventDetailsPopover::tr("All-day");
        return QStringLiteral("%1 – %2  ·  %3")
            .arg(locale.toString(days.first, localDatePattern(WeekdayForm::Long, MonthForm::Short, false)),
                 locale.toString(days.last, localDatePattern(WeekdayForm::Long, MonthForm::Short, true)),
                 EventDetailsPopover::tr("All-day"));
    }
    const QString clock = settings.timeFormat();
    // Converted before the date is taken, because the date can change with it: 23:30 UTC is 01:30
    // on the next day two hours to the east.
    const QDateTime start = event.startTime.toLocalTime();
    const QString day = locale.toString(start.date(), localDatePattern(WeekdayForm::Long, MonthForm::Long, true));
    const QString startText = localWallTimeText(start, clock, locale);
    if (!event.endTime)
        return QStringLiteral("%1\n%2").arg(day, startText);
    const QDateTime end = event.endTime->toLocalTime();
    // The end repeats its date only when it falls on another day: 22:00 to 01:00 names the second
    // day, 09:00 to 10:00 shows just the two times.
    const QString endText = end.date() == start.date()
        ? localWallTimeText(end, clock, locale)
        : locale.toString(end.date(), localDatePattern(WeekdayForm::Long, MonthForm::Long, true)) + QLatin1Char(' ')
            + localWallTimeText(end, clock, locale);
    return QStringLiteral("%1\n%2 – %3").arg(day, startText, endText);
}

void showPopoverNear(QWidget *popover, const QRect &globalAnchor)
{
    QWidget *host = popover->parentWidget() ? popover->parentWidget() : QApplication::activeWindow();
    if (!host)
        return;
    // The size has to be settled before it is read, as the placing below rests on it.
    popover->adjustSize();
    const int w = popover->width();
    const int h = popover->height();
    // The anchor comes in screen coordinates, while move works in those of the parent.
    const QRect a(host->mapFromGlobal(globalAnchor.topLeft()), globalAnchor.size());
    const QRect hostRect(0, 0, host->width(), host->height());

    int y = a.top();
    // Lines the top up with the anchor and moves up when the bottom would be passed. In a host 600
    // high, an anchor at 400 and a popover of 300 give 599 - 300 - 8 = 291. The top margin is
    // applied last, so it wins for a popover too tall for both.
    if (hostRect.bottom() < y + h + 8)
        y = hostRect.bottom() - h - 8;
    if (y < hostRect.top() + 8)
        y = hostRect.top() + 8;
    int x = 0;
    // The right side is tried first, then the left. In a host 1000 wide with a popover of 400, an
    // anchor ending at 500 puts it at 508. One from 600 to 700 has no room on the right and puts
    // it at 192.
    if (a.right() + w + 8 <= hostRect.right()) {
        x = a.right() + 8;
    } else if (a.left() - w - 8 >= hostRect.left()) {
        x = a.left() - w - 8;
    } else {
        // With no room on either side the popover is centred on the anchor, and y is chosen anew:
        // below it, or above when the space below is too small.
        x = a.center().x() - w / 2;
        if (x < hostRect.left() + 8)
            x = hostRect.left() + 8;
        if (x + w > hostRect.right() - 8)
            x = hostRect.right() - w - 8;
        y = hostRect.bottom() < a.bottom() + h + 8 ? a.top() - h - 8 : a.bottom() + 8;
    }
    popover->move(x, y);
    popover->show();
    popover->raise();
    // Without the focus, Escape would go to the widget that had it before.
    popover->setFocus(Qt::OtherFocusReason);
}

void showPopoverCentered(QWidget *popover)
{
    QWidget *host = popover->parentWidget() ? popover->parentWidget() : QApplication::activeWindow();
    if (!host)
        return;
    popover->adjustSize();
    popover->move((host->width() - popover->width()) / 2, (host->height() - popover->height()) / 2);
    popover->show();
    popover->raise();
    popover->setFocus(Qt::OtherFocusReason);
}

void closeEventPopover()
{
    if (currentEventPopover())
        currentEventPopover()->close();
}

EventDetailsPopover::EventDetailsPopover(const ViewActionContext &context, const Event &event, QWidget *parent)
    : QFrame(nullptr), m_context(context), m_event(event)
{
    // The older popover is closed before the shared pointer moves to this one; afterwards nothing
    // here could reach it.
    QPointer<EventDetailsPopover> &current = currentEventPopover();
    if (current && current != this)
        current->close();
    current = this;
    setUpPopoverFrame(this, parent, QStringLiteral("eventDetailsPopover"), popoverWidth);
    buildUi();
    populate();
}

EventDetailsPopover::~EventDetailsPopover()
{
    // The filter may still be installed when the popover is destroyed without being hidden first.
    // During shutdown the application object can already be gone, hence the check.
    if (qApp)
        qApp->removeEventFilter(this);
}

void EventDetailsPopover::buildUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(popoverMargin, popoverMargin, popoverMargin, popoverMargin);
    outer->setSpacing(12);

    // The details scroll while the buttons sit outside this area, so a long description can't push
    // them out of view.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto *content = new QWidget(scroll);
    content->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_title = makeLabel(content, false, Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(Theme::fontLg());
    titleFont.setWeight(QFont::Bold);
    m_title->setFont(titleFont);
    m_time = makeLabel(content, true, Qt::PlainText);
    m_recurrence = makeLabel(content, true, Qt::RichText);
    m_reminders = makeLabel(content, true, Qt::RichText);
    m_calendar = makeLabel(content, false, Qt::RichText);
    m_location = makeLabel(content, false, Qt::RichText);
    m_location->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *description = new DescriptionLabel(content);
    // The popover itself is the frame whose width the label measures, so this has to be the widget
    // that carries the outer layout and the border.
    description->setHintSource(this, scroll, popoverMaximumHeight);
    m_description = description;
    // The label doesn't open links by itself: they go through openDescriptionLink, which filters
    // them by scheme.
    m_description->setOpenExternalLinks(false);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    connect(m_description, &QLabel::linkActivated, this, [](const QString &link) { openDescriptionLink(link); });
    m_linkedTask = makeLabel(content, true, Qt::RichText);
    m_linkedTask->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so the press is caught in eventFilter.
    m_linkedTask->installEventFilter(this);
    m_organizer = makeLabel(content, true, Qt::PlainText);
    m_readOnly = makeLabel(content, true, Qt::PlainText);
    m_readOnly->setObjectName(QStringLiteral("readOnlyNote"));

    for (QLabel *label : {m_title, m_time, m_recurrence, m_reminders, m_calendar, m_location, m_description,
                          m_linkedTask, m_organizer, m_readOnly})
        column->addWidget(label);
    // populate only ever shows labels, so one that the event has no value for has to start out
    // hidden.
    for (QLabel *label : {m_recurrence, m_reminders, m_location, m_description, m_linkedTask, m_organizer, m_readOnly})
        label->hide();
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    setMaximumHeight(popoverMaximumHeight);

    outer->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_editButton = new QPushButton(tr("Edit…"), this);
    m_editButton->setDefault(true);
    m_duplicateButton = new QPushButton(tr("Duplicate"), this);
    m_deleteButton = new QPushButton(tr("Delete"), this);
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_duplicateButton);
    buttons->addStretch();
    buttons->addWidget(m_deleteButton);
    outer->addLayout(buttons);
    connect(m_editButton, &QPushButton::clicked, this, &EventDetailsPopover::onEdit);
    connect(m_duplicateButton, &QPushButton::clicked, this, &EventDetailsPopover::onDuplicate);
    connect(m_deleteButton, &QPushButton::clicked, this, &EventDetailsPopover::onDelete);
}

void EventDetailsPopover::populate()
{
    const QString accent = Theme::accent().name();
    m_title->setText(m_event.title.isEmpty() ? tr("(Untitled)") : displayLine(m_event.title));
    m_time->setText(eventTimeText(*m_context.settings, m_event));
    m_calendar->setText(calendarLineHtml(*m_context.changes->calendars(), *m_context.changes->accounts(), m_event.color,
                                         m_event.calendarId));
    // Edit opens the form read-only and Delete tells this again: the calendar's next refresh would
    // put any change back.
    const QString readOnly = m_context.changes->readOnlyReason(m_event.calendarId);
    // The buttons stay enabled: deleteEventAsking checks the calendar again and gives the same
    // reason in a message.
    if (!readOnly.isEmpty()) {
        m_readOnly->setText(readOnly);
        m_readOnly->show();
        m_deleteButton->setToolTip(readOnly);
    }

    if (!m_event.recurrenceRule.isEmpty()) {
        m_recurrence->setText(iconLineHtml(QChar(0xE040), describeRecurrence(m_event.recurrenceRule)));
        m_recurrence->show();
    }
    if (!m_event.relatedToUid.isEmpty()) {
        // When the task isn't found, the label stays hidden and m_linkedTaskId isn't set.
        if (const std::optional<Task> task = m_context.changes->tasks()->getByUid(m_event.relatedToUid)) {
            m_linkedTaskId = task->id;
            const QString title = task->title.isEmpty() ? tr("(Untitled task)") : displayLine(task->title);
            // The address in the link is only a placeholder that no slot listens to; eventFilter
            // takes the press and uses m_linkedTaskId.
            m_linkedTask->setText(
                QStringLiteral("<a href=\"open-linked-task\" style=\"color:%1; text-decoration:none;\"><span "
                               "style=\"font-family:'%2'; font-size:14px;\">%3</span>&nbsp;&nbsp;%4 %5</a>")
                    .arg(accent, Theme::iconFontFamily().toHtmlEscaped(), QString(QChar(0xE834)),
                         tr("Linked task:").toHtmlEscaped(), title.toHtmlEscaped()));
            m_linkedTask->show();
        }
    }
    if (!m_event.reminders.isEmpty()) {
        QStringList offsets;
        for (const Reminder &reminder : m_event.reminders)
            offsets.append(reminderOffsetText(reminder.minutesBefore));
        m_reminders->setText(iconLineHtml(QChar(0xE7F4), offsets.join(QStringLiteral(", "))));
        m_reminders->show();
    }
    if (!m_event.location.isEmpty()) {
        m_location->setText(iconLineHtml(QChar(placeGlyph), displayLine(m_event.location)));
        m_location->show();
    }
    if (!m_event.description.isEmpty()) {
        // Called through the real type, because a plain setText would bypass the document and the
        // cached heights. The cast holds as buildUi makes this label a DescriptionLabel.
        static_cast<DescriptionLabel *>(m_description)->setHtml(eventDescriptionHtml(m_event, accent));
        m_description->show();
    }
    if (!m_event.organizerEmail.isEmpty() || !m_event.organizerName.isEmpty()) {
        QString person;
        // With both parts known the line reads "Name <address>", otherwise it is whichever part
        // there is. The label is plain text, so the angle brackets show.
        if (!m_event.organizerName.isEmpty() && !m_event.organizerEmail.isEmpty())
            person = QStringLiteral("%1 <%2>").arg(m_event.organizerName, m_event.organizerEmail);
        else
            person = m_event.organizerName.isEmpty() ? m_event.organizerEmail : m_event.organizerName;
        m_organizer->setText(tr("Organizer: %1").arg(displayLine(person)));
        m_organizer->show();
    }
}

void editEventById(EventRepository &events, QWidget *host, const QString &eventId)
{
    Q_UNUSED(host)
    if (!formsPort().editEvent || !liveStoredEvent(events, eventId))
        return;
    formsPort().editEvent(eventId);
}

void EventDetailsPopover::onEdit()
{
    const QString eventId = m_event.id;
    QWidget *window = this->window();
    EventRepository *events = m_context.changes->events();
    QPointer<EventDetailsPopover> self(this);
    // The form opens from the event loop, once the button's click has been dealt with. The timer
    // hangs on the window and not on the popover, which may be gone by then; if the window goes
    // first, nothing is opened.
    QTimer::singleShot(0, window, [self, events, window, eventId] {
        if (self)
            self->close();
        editEventById(*events, window, eventId);
    });
}

void EventDetailsPopover::onDuplicate()
{
    // Copies the event as shown, so duplicating a series from one of its occurrences starts the
    // copy at that occurrence. The recurrence rule stays, which makes the copy a series as well.
    Event copy = m_event;
    // A copy is an event of its own: its uid differs from the original's and from its row id.
    copy.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    copy.title = tr("%1 (copy)").arg(m_event.title.isEmpty() ? tr("Event") : m_event.title);
    // Cut loose from the original series: with these two set, the copy would still count as one of
    // its overrides.
    copy.recurrenceId.clear();
    copy.masterEventUid.clear();
    // A reminder dismissed on the original must not count as dismissed on the copy.
    for (Reminder &reminder : copy.reminders)
        reminder.acknowledged = false;

    CalendarChanges *changes = m_context.changes;
    // Taken before closing and held weakly, since the window may go away too; reportFailedWrite
    // does nothing on null.
    QPointer<QWidget> window = this->window();
    close();
    if (changes->addEvent(copy).isEmpty())
        reportFailedWrite(window);
}

void EventDetailsPopover::onDelete()
{
    // The popover is gone once closed: what follows works on a copy of its context.
    const ViewActionContext context = m_context;
    // For a series this start is the clicked occurrence's, put there by showEventPopoverFor, and
    // so it names the occurrence to delete.
    const Event shown = m_event;
    QPointer<QWidget> window = this->window();
    close();
    // The selection is cleared only after a deletion; a question answered with no leaves the event
    // selected.
    if (deleteEventAsking(context, window, shown.id, shown.startTime) && context.selectEvent)
        context.selectEvent(QString());
}

bool EventDetailsPopover::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_linkedTask) {
            // Copied because close comes before the call that uses it. The popover stays open when
            // there is no form for tasks.
            const QString taskId = m_linkedTaskId;
            const auto show = formsPort().showTaskDetails;
            if (show && !taskId.isEmpty()) {
                close();
                show(taskId);
            }
            // The press is used up here, whether or not a task was opened.
            return true;
        }
        if (isPressOutsidePopover(this, watched, static_cast<QMouseEvent *>(event)->globalPosition()))
            close();
        // The press goes on to the widget it was meant for, so one click both closes the popover
        // and acts on what lies outside.
        return false;
    }
    return QFrame::eventFilter(watched, event);
}

void EventDetailsPopover::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void EventDetailsPopover::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Installed on the application because a press outside is delivered to other widgets and
    // wouldn't reach this one. hideEvent removes it, so a hidden popover doesn't look at the
    // application's events.
    qApp->installEventFilter(this);
    raise();
}

void EventDetailsPopover::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QFrame::hideEvent(event);
}
