/*
 * Lays out the keyboard reference as one scrolling form. The constructor does all the work: it
 * copies the caller's sections, appends the fixed ones for grid gestures and quick-add phrases,
 * then turns `m_sections` into labels. Since the form is built from that same list, `sections()`
 * returns exactly what is on screen.
 */
#include "dialogs/keyboardhelpdialog.h"

#include "theme/screenfit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

KeyboardHelpDialog::KeyboardHelpDialog(const QList<KeyboardHelpSection> &windowKeys, const QString &paletteKeys,
                                       QWidget *parent)
    : QDialog(parent)
    , m_sections(windowKeys)
{
    setWindowTitle(tr("Keyboard Shortcuts"));
    setModal(true);

    m_sections.append({tr("Inside grids"),
                       {{tr("Single click"), tr("Select event + open details popover"), {}},
                        {tr("Double click"), tr("Edit event"), {}},
                        {tr("Right-click"), tr("Edit / Delete menu"), {}},
                        {tr("Drag block"), tr("Reschedule (snap to 15 min)"), {}},
                        {tr("Drag bottom edge"), tr("Resize end time (snap to 15 min)"), {}},
                        {tr("Ctrl+wheel"), tr("Zoom Day / Week timeline"), {}},
                        {tr("Tab / Shift+Tab"), tr("Cycle event selection"), {}},
                        {tr("↑ / ↓"), tr("Cycle event selection"), {}},
                        {tr("Enter"), tr("Open popover for selected event"), {}},
                        {tr("Mouse back / forward"), tr("Back / forward through view history"), {}}}});
    // The phrases are literals outside `tr`, so they read the same in every language, while their
    // descriptions are translated. With `paletteKeys` as "Ctrl+K" the title ends in (tray + Ctrl+K
    // "new").
    m_sections.append({tr("Quick-add (tray + %1 \"new\")").arg(paletteKeys),
                       {{QStringLiteral("today / tomorrow / next monday"), tr("Date phrases"), {}},
                        {QStringLiteral("at 3pm / at 1530"), tr("Time phrases"), {}},
                        {QStringLiteral("from 1 to 3pm"), tr("Time range"), {}},
                        {QStringLiteral("for 30 minutes"), tr("Duration"), {}},
                        {QStringLiteral("in 2 weeks"), tr("Relative date"), {}}}});

    auto *outer = new QVBoxLayout(this);
    // The list is long: it scrolls on small screens.
    auto *scroll = new QScrollArea(this);
    // Lets the content follow the viewport's width; with the horizontal bar switched off there
    // would be no other way to reach a wider part.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // One form for all sections: the keys share one column and every description starts at one x.
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // `as_const` keeps the loop from detaching the shared list and copying it.
    for (const KeyboardHelpSection &section : std::as_const(m_sections)) {
        auto *title = new QLabel(section.title, content);
        title->setTextFormat(Qt::PlainText);
        QFont titleFont = title->font();
        titleFont.setWeight(QFont::Bold);
        // `pointSize()` is -1 for a font sized in pixels; such a title is only made bold.
        if (titleFont.pointSize() > 0)
            titleFont.setPointSize(titleFont.pointSize() + 1);
        title->setFont(titleFont);
        // Extra space above every title but the first, which has no rows before it.
        if (form->rowCount() > 0)
            title->setContentsMargins(0, 8, 0, 0);
        // A row made of a single widget spans both columns.
        form->addRow(title);
        for (const KeyboardHelpRow &row : section.rows) {
            // Key names may hold "<" or "&" (a translation, a native key name): escaped first.
            auto *keys = new QLabel(QStringLiteral("<tt><b>%1</b></tt>").arg(row.keys.toHtmlEscaped()), content);
            keys->setTextFormat(Qt::RichText);
            auto *description = new QLabel(row.description, content);
            description->setTextFormat(Qt::PlainText);
            form->addRow(keys, description);
        }
    }
    layout->addLayout(form);
    layout->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    outer->addWidget(buttons);
    // Measured after all rows are in, since the hint depends on them. A hint of 400 x 1200 opens
    // 480 wide, as 440 is below the minimum, and at most 720 high, or less if the screen's usable
    // height is smaller.
    const QSize wanted = content->sizeHint();
    resize(std::max(480, wanted.width() + 40),
           std::min({wanted.height() + 80, 720, usableWindowHeight(openingScreen(this))}));
}

KeyboardHelpDialog::~KeyboardHelpDialog() = default;
