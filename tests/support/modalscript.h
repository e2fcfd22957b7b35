#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// Answers modal dialogs while they run: steps tried in order every 20 ms from the event loop
// (also the nested loop of a running exec()), each returning true once it has done its part.
// The script stops after its last step or when it is destroyed.
class ModalScript
{
public:
    using Step = std::function<bool()>;

    ModalScript() = default;
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    ModalScript &then(Step step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }

    void start()
    {
        m_timer = std::make_unique<QTimer>();
        m_timer->setInterval(20);
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
            if (m_next < m_steps.size() && m_steps[m_next]())
                ++m_next;
            if (m_next >= m_steps.size())
                m_timer->stop();
        });
        m_timer->start();
    }

    bool finished() const { return m_next >= m_steps.size(); }
    std::size_t stepsDone() const { return m_next; }

    // The topmost modal dialog when it is a T, else null.
    template <typename T>
    static T *modal()
    {
        return qobject_cast<T *>(QApplication::activeModalWidget());
    }

    // Clicks the child button with exactly this text; false when there is none.
    static bool click(QWidget *parent, const QString &text)
    {
        if (!parent)
            return false;
        for (QAbstractButton *button : parent->findChildren<QAbstractButton *>()) {
            if (button->text() == text && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        return false;
    }

private:
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    std::unique_ptr<QTimer> m_timer;
};
