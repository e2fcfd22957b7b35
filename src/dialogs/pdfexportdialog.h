#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>

class OccurrenceSource;
class QDateEdit;
class QLineEdit;

// What the agenda export reads and where it asks. Nothing is owned.
struct PdfExportParts
{
    // The events the views show: the active group's calendars through the filter rules.
    OccurrenceSource *occurrences = nullptr;
    Qt::DayOfWeek firstDayOfWeek = Qt::Monday;
    // The user's clock pattern of the printed times ("HH:mm" or "h:mm AP").
    QString timeFormat = QStringLiteral("h:mm AP");
    // Asks where to save (empty: cancelled); empty: the standard save dialog.
    std::function<QString(QWidget *parent, const QString &suggestedPath)> choosePath;
    // Today's date for the initial range; empty: the system date.
    std::function<QDate()> today;
};

// "Export Agenda PDF": a title and a date range, written as an A4 agenda of the events the views
// show. The file is written whole or not at all (an existing file stays as it was on a failure,
// which is reported and keeps the dialog open). GUI thread only; the export blocks it.
class PdfExportDialog : public QDialog
{
    Q_OBJECT

public:
    PdfExportDialog(const PdfExportParts &parts, QWidget *parent = nullptr);
    ~PdfExportDialog() override;

    // Writes the agenda to `path`; the reason it could not, empty on success. `printed` gets the
    // number of events written.
    QString exportTo(const QString &path, int *printed);

private:
    void exportPdf();

    PdfExportParts m_parts;
    QLineEdit *m_titleEdit = nullptr;
    QDateEdit *m_fromEdit = nullptr;
    QDateEdit *m_toEdit = nullptr;
};
