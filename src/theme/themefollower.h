#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Keeps the colours a widget takes from the theme current: runs `apply` at once and again whenever
// a theme switch reaches the widget (a new application palette or style sheet), so nothing keeps
// the old theme's colours until a resize. The follower is a child of the widget. GUI thread only.
class ThemeFollower : public QObject
{
public:
    static void follow(QWidget *widget, std::function<void()> apply);
    // Sets the style sheet `styleSheet` makes from the theme's colours, now and after every switch.
    static void setStyleSheet(QWidget *widget, std::function<QString()> styleSheet);
    // "color: <colour>;" in the theme colour `color` returns, now and after every switch.
    static void setTextColor(QWidget *widget, std::function<QColor()> color);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ThemeFollower(QWidget *widget, std::function<void()> apply);

    std::function<void()> m_apply;
    bool m_applying = false;
};
