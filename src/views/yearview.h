#pragma once

#include <QDate>
#include <QWidget>

class AppState;
class YearGridWidget;

// The year page: one pass over the shown year's occurrences gives the busy days and the colour
// of each day's dot for its grid. A date within the same year changes nothing. While hidden it
// only stores the date and notes changes; it loads once when shown.
class YearView : public QWidget
{
    Q_OBJECT

public:
    explicit YearView(AppState *state, QWidget *parent = nullptr);
    ~YearView() override;

    // Stores the date; loads again only when its year differs from the shown one.
    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    // Loads the year again (at once when visible, else when next shown).
    void reload();

    YearGridWidget *grid() const { return m_grid; }

signals:
    void dayActivated(const QDate &date);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();

    AppState *m_state;
    YearGridWidget *m_grid;
    QDate m_date;
    bool m_stale = true;
};
