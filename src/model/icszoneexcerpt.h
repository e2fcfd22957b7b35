#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// A VTIMEZONE component that lists many onsets (its history, or a hostile list of thousands),
// cut to the part one event needs: the onset in force at the event's first time and those up
// to its last, at most a bound of them, with the observances that hold them and the yearly
// rules that can apply. What each event keeps and sends then stays small whatever the file's
// definition holds; read again, the excerpt gives the same offsets over the event's span.
// The component is read once; a value, any thread.
class IcsZoneExcerpt
{
public:
    // `lines`: the unfolded lines of one VTIMEZONE, its BEGIN and END lines included.
    static IcsZoneExcerpt fromComponent(const QStringList &lines);

    // The component (CR LF line ends) for the times [from, to]; an invalid `to` has no end.
    QString excerpt(const QDateTime &from, const QDateTime &to) const;

private:
    struct Value
    {
        qint64 atMs = 0;   // UTC, read with the observance's TZOFFSETFROM
        int block = 0;
        int line = -1;     // the RDATE line (index into the block's lines) it came from; -1 for DTSTART
        QString text;
    };
    struct Block
    {
        QStringList lines;        // RDATE lines keep their name and parameters, without values
        QList<bool> isRdate;
        bool hasRule = false;
        qint64 ruleEndMs = 0;     // its UNTIL, or the largest value when it has none
        qint64 firstAtMs = 0;
    };

    QStringList m_head;
    QList<Block> m_blocks;
    QList<Value> m_values;  // every DTSTART and RDATE, in time order
};
