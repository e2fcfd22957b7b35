#include "theme/wrappedlabel.h"

#include <algorithm>

WrappedLabel::WrappedLabel(QWidget *parent)
    : WrappedLabel(QString(), parent)
{
}

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
    m_heights.fill({unused, 0});
}

WrappedLabel::Measured WrappedLabel::current() const
{
    return {text(), font(), contentsMargins(), margin(), indent(), frameWidth(), alignment(), textFormat(), wordWrap()};
}

int WrappedLabel::heightForWidth(int width) const
{
    Measured now = current();
    if (!m_measured || !(*m_measured == now)) {
        m_measured = std::move(now);
        m_heights.fill({unused, 0});
    }
    const auto found = std::find_if(m_heights.begin(), m_heights.end(),
                                    [width](const std::pair<int, int> &entry) { return entry.first == width; });
    if (found != m_heights.end())
        return found->second;
    const int height = QLabel::heightForWidth(width);
    std::rotate(m_heights.begin(), m_heights.end() - 1, m_heights.end());
    m_heights.front() = {width, height};
    return height;
}
