#include "dialogs/pdfexportdialog.h"

#include "dialogs/agendapdf.h"
#include "dialogs/dialogmessages.h"
#include "theme/theme.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

PdfExportDialog::PdfExportDialog(const PdfExportParts &parts, QWidget *parent)
    : QDialog(parent)
    , m_parts(parts)
{
    setWindowTitle(tr("Export Agenda PDF"));
    setModal(true);
    const QDate today = m_parts.today ? m_parts.today() : QDate::currentDate();

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_titleEdit = new QLineEdit(tr("Velmora Calendar — Agenda"), this);
    form->addRow(tr("&Title:"), m_titleEdit);
    const auto dateEdit = [this](const QDate &date) {
        auto *edit = new QDateEdit(date, this);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        Theme::applyFirstDayOfWeek(edit, m_parts.firstDayOfWeek);
        return edit;
    };
    m_fromEdit = dateEdit(today);
    m_toEdit = dateEdit(today.addDays(30));
    form->addRow(tr("&From:"), m_fromEdit);
    form->addRow(tr("T&o:"), m_toEdit);
    layout->addLayout(form);
    layout->addSpacing(6);

    auto *note = new QLabel(tr("Events use the active View's calendars, filtered through your current filter rules — "
                               "the PDF mirrors what's on screen."),
                            this);
    note->setWordWrap(true);
    QFont noteFont = note->font();
    if (noteFont.pointSize() > 0)
        noteFont.setPointSize(std::max(noteFont.pointSize() - 1, 8));
    note->setFont(noteFont);
    layout->addWidget(note);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Save PDF…"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PdfExportDialog::exportPdf);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(440, sizeHint().height());
}

PdfExportDialog::~PdfExportDialog() = default;

void PdfExportDialog::exportPdf()
{
    const QDate from = m_fromEdit->date();
    const QDate to = m_toEdit->date();
    if (to < from) {
        DialogMessages::warning(this, tr("Range invalid"), tr("The end date is before the start date."));
        return;
    }
    // Offered in the user's documents folder, not wherever the program was started from.
    const QString name = QStringLiteral("Velmora-Agenda-%1.pdf").arg(from.toString(Qt::ISODate));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = documents.isEmpty() ? name : QDir(documents).filePath(name);
    const QString path = m_parts.choosePath
                             ? m_parts.choosePath(this, suggested)
                             : QFileDialog::getSaveFileName(this, tr("Save Agenda PDF"), suggested,
                                                            tr("PDF Documents (*.pdf)"));
    if (path.isEmpty())
        return;
    int printed = 0;
    const QString failure = exportTo(path, &printed);
    if (!failure.isEmpty()) {
        DialogMessages::warning(this, tr("Couldn't write the PDF"), failure);
        return;
    }
    DialogMessages::information(this, tr("Exported"), tr("Wrote %n event(s) to %1.", nullptr, printed).arg(path));
    accept();
}

QString PdfExportDialog::exportTo(const QString &path, int *printed)
{
    const QDate from = m_fromEdit->date();
    const QDate to = m_toEdit->date();
    AgendaEntries entries = m_parts.occurrences ? agendaEntries(*m_parts.occurrences, from, to) : AgendaEntries{};
    entries.timeFormat = m_parts.timeFormat;

    // The file appears only once it is complete; an existing one stays as it was until then.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    int count = 0;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(m_titleEdit->text());
        writer.setCreator(QStringLiteral("Velmora Calendar"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return tr("The PDF could not be started.");
        }
        painter.setRenderHint(QPainter::Antialiasing);
        PainterCanvas canvas(painter, writer.resolution(), [&writer] { return writer.newPage(); });
        count = renderAgendaPdf(canvas, m_titleEdit->text(), from, to, entries);
        if (!painter.end() || count < 0) {
            file.cancelWriting();
            return tr("The PDF could not be completed.");
        }
    }
    if (!file.commit())
        return file.errorString();
    if (printed)
        *printed = count;
    return QString();
}
