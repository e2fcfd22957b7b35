#include "theme/themefollower.h"

#include <QColor>
#include <QEvent>
#include <QWidget>

ThemeFollower::ThemeFollower(QWidget *widget, std::function<void()> apply)
    : QObject(widget), m_apply(std::move(apply))
{
    widget->installEventFilter(this);
}

void ThemeFollower::follow(QWidget *widget, std::function<void()> apply)
{
    auto *follower = new ThemeFollower(widget, std::move(apply));
    follower->m_apply();
}

void ThemeFollower::setStyleSheet(QWidget *widget, std::function<QString()> styleSheet)
{
    follow(widget, [widget, styleSheet = std::move(styleSheet)] {
        const QString sheet = styleSheet();
        if (widget->styleSheet() != sheet)
            widget->setStyleSheet(sheet);
    });
}

void ThemeFollower::setTextColor(QWidget *widget, std::function<QColor()> color)
{
    setStyleSheet(widget, [color = std::move(color)] { return QStringLiteral("color: %1;").arg(color().name()); });
}

bool ThemeFollower::eventFilter(QObject *watched, QEvent *event)
{
    // Setting a style sheet or palette in `apply` sends these events again: they are its own.
    const QEvent::Type type = event->type();
    if (!m_applying
        && (type == QEvent::StyleChange || type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange)) {
        m_applying = true;
        m_apply();
        m_applying = false;
    }
    return QObject::eventFilter(watched, event);
}
