#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>

#include <array>
#include <limits>
#include <optional>

// A word-wrapped label that keeps the heights it was asked for at the last few widths until its
// text, font, margins, alignment or format change. Every layout pass asks a wrapped label for its height
// at a width, a scroll area around it asks again on each resize, and each answer is a layout of
// the whole text.
class WrappedLabel : public QLabel
{
public:
    explicit WrappedLabel(QWidget *parent = nullptr);
    explicit WrappedLabel(const QString &text, QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

private:
    struct Measured
    {
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        int frameWidth = 0;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        bool wraps = true;

        bool operator==(const Measured &other) const = default;
    };

    Measured current() const;

    mutable std::optional<Measured> m_measured;
    // Width and height pairs, the newest first; `unused` marks a free one.
    static constexpr int unused = std::numeric_limits<int>::min();
    mutable std::array<std::pair<int, int>, 4> m_heights{};
};
