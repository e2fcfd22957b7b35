/*
 * Stands in for a real page canvas and keeps the drawing calls in memory instead of painting.
 * Lines and dot colours pile up in call order, and the page counter that newPage raises stamps
 * each line. The two filters then pick texts out of that list by weight and point size.
 */
#pragma once

#include "dialogs/agendapdf.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// Records what the agenda draws: every line with its page, and the page breaks.
class RecordingCanvas : public AgendaCanvas
{
public:
    struct Line
    {
        int page = 0;
        QRect rect;
        int points = 0;
        bool bold = false;
        QColor color;
        QString text;
    };

    QRect pageRect() const override { return {0, 0, 9921, 14031}; }  // A4 at 1200 dpi
    int resolution() const override { return 1200; }
    QFont baseFont() const override { return QFont(); }
    // Depends on the point size alone, so layouts don't vary with installed fonts: 10 pt gives 10
    // * 1200 * 12 / 720 = 200 pixels, 1.2 times the type size.
    int lineHeight(const QFont &font) const override { return font.pointSize() * 1200 * 12 / (72 * 10); }
    void drawLine(const QRect &rect, const QFont &font, const QColor &color, const QString &text) override
    {
        lines.append({page, rect, font.pointSize(), font.bold(), color, text});
    }
    void drawDot(const QPointF &, int, const QColor &color) override { dots.append(color); }
    bool newPage() override
    {
        ++page;
        return true;
    }

    QStringList headers() const
    {
        QStringList result;
        for (const Line &line : lines) {
            if (line.bold && line.points == 11)
                result.append(line.text);
        }
        return result;
    }
    QStringList eventLines() const
    {
        QStringList result;
        for (const Line &line : lines) {
            if (!line.bold && line.points == 10)
                result.append(line.text);
        }
        return result;
    }

    int page = 0;
    QList<Line> lines;
    QList<QColor> dots;
};
