#pragma once

#include <QList>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QTimer;

// The row of day headings above the week timeline: a gutter as wide as the timeline's hour
// column, then one word-wrapped label per shown date, the labels sharing the rest of the width
// evenly. It places its labels itself, exactly where a box layout of the gutter and the labels
// (each with a stretch of 1) installed on it would, and it tells the layouts above it of a change
// only when its own size hints differ from what it told them: a heading that now takes another
// line (or a narrow column that wraps, another font) grows the header at once, as before. A
// week's new texts in the same number of lines relay out nothing above the header while the key
// is answered; that they are a little wider or narrower (the width of the header's size hint,
// which places nothing in the view's column of boxes, the stack of pages or the splitter's kept
// sizes) is told once the event loop is idle.
class WeekViewHeader : public QWidget
{
    Q_OBJECT

public:
    explicit WeekViewHeader(int gutterWidth, QWidget *parent = nullptr);
    ~WeekViewHeader() override;

    // Keeps the first `count` labels, adding or removing labels at the end; a new label is
    // centred, plain text, word-wrapped.
    void setLabelCount(int count);
    const QList<QLabel *> &labels() const { return m_labels; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The hints the layouts above the header may still hold, as told since it last asked them to
    // ask again.
    struct ToldHints
    {
        std::optional<QSize> sizeHint;
        std::optional<QSize> minimumSizeHint;
        std::optional<bool> hasHeightForWidth;
        QList<QSize> heightsForWidths;  // width, height
    };

    // The labels' layout with the labels' current hints.
    QHBoxLayout *freshLayout() const;
    // Asks the layouts above to ask again when a hint they may hold has changed; then places the labels.
    void relayout();
    enum class Change { None, PreferredWidth, Geometry };
    // Geometry when a hint the layouts above place the header by has changed: its least size,
    // whether it has a height for a width, its height for its own width. Unless `checksAll`, a
    // change of the other hints (for a preferred size) is not measured: PreferredWidth whenever
    // one of them was told.
    Change toldHintsChange(bool checksAll) const;
    // Tells the layouts above of a new preferred width, when it is still new.
    void tellPreferredWidth();
    void placeLabels();

    std::unique_ptr<QHBoxLayout> m_layout;  // not installed: the header places with it itself
    QList<QLabel *> m_labels;
    mutable ToldHints m_told;
    QTimer *m_tellTimer;
};
