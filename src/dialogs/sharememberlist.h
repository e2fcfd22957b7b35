#pragma once

#include <QList>
#include <QListView>
#include <QString>

class QAbstractButton;
class QScrollArea;

namespace VelAccount {

// One list of the share dialog: a row per person with a round avatar holding the initials, the
// name, an optional second line and one action button, Share or remove. Rows are painted, not
// built, and only those in view, so a list of thousands shows as fast as a list of ten. The list
// is as tall as its rows and leaves scrolling to the scroll area around it. The action is taken
// with a click on the button, or with Return, Enter or Space on the current row. Texts are
// plain text. GUI thread only.
class ShareMemberList : public QListView
{
    Q_OBJECT

public:
    enum class Action { Share, Remove };

    struct Row
    {
        QString initials;
        QString name;
        QString secondLine;  // omitted when empty
        QString id;  // handed back with the action
    };

    // `actionText` is the Share button's text, or the remove button's tool tip. The avatar is
    // the window's Highlight colour at `avatarOpacity` (0..1).
    ShareMemberList(Action action, const QString &actionText, qreal avatarOpacity, QWidget *parent);
    ~ShareMemberList() override;

    void setRows(QList<Row> rows);
    const QList<Row> &rows() const;
    // Where the action button of `row` is, in the viewport's coordinates.
    QRect actionRect(int row) const;

    // The list is laid out whole; showing a row scrolls the scroll area the list is in, and a
    // page up or down moves by what that area shows.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    // The action of one row was taken; `id` and `name` are those of its row.
    void actionTriggered(const QString &id, const QString &name);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class RowModel;
    class RowDelegate;

    QSize actionSize() const;
    int rowHeight() const;
    void fitHeight();
    // The scroll area whose contents hold the list, if any.
    QScrollArea *enclosingScrollArea() const;
    // The row whose action button is at `pos` (viewport coordinates), or -1.
    int actionAt(const QPoint &pos) const;
    void setHoveredAction(int row);
    void trigger(int row);

    Action m_action;
    QString m_actionText;
    qreal m_avatarOpacity = 1.0;
    RowModel *m_model = nullptr;
    // Never shown: they give the painted buttons the size and look of real ones.
    QAbstractButton *m_actionPrototype = nullptr;
    int m_hoveredAction = -1;
    int m_pressedAction = -1;
};

} // namespace VelAccount
