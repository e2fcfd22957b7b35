#include "theme/wrappedlabel.h"
#include "support/testmain.h"

#include <QFont>
#include <QLabel>

#include <functional>

// A wrapped label's remembered heights are those of a plain wrapped label set up the same way,
// after every change of what the height depends on.
class TestWrappedLabel : public QObject
{
    Q_OBJECT

private slots:
    void heightsFollowEveryChange();
};

void TestWrappedLabel::heightsFollowEveryChange()
{
    const QString longText = QStringLiteral("Add a reminder to get a nudge at the time you set, "
                                            "and another one the day before.");
    WrappedLabel label(QStringLiteral("No reminders yet"));
    QLabel plain(QStringLiteral("No reminders yet"));
    plain.setWordWrap(true);
    QVERIFY(label.wordWrap());

    const auto both = [&](const std::function<void(QLabel &)> &change) {
        change(label);
        change(plain);
    };
    const QList<std::pair<const char *, std::function<void(QLabel &)>>> changes = {
        {"nothing", [](QLabel &) {}},
        {"text", [&](QLabel &l) { l.setText(longText); }},
        {"font", [](QLabel &l) {
             QFont font = l.font();
             font.setPointSize(font.pointSize() + 6);
             l.setFont(font);
         }},
        {"contents margins", [](QLabel &l) { l.setContentsMargins(20, 4, 20, 4); }},
        {"margin", [](QLabel &l) { l.setMargin(9); }},
        {"indent", [](QLabel &l) { l.setIndent(30); }},
        {"frame", [](QLabel &l) { l.setFrameStyle(QFrame::Box | QFrame::Plain); l.setLineWidth(5); }},
        {"rich text", [](QLabel &l) { l.setText(QStringLiteral("<h1>Done</h1> for <b>today</b>, and tomorrow too")); }},
        {"plain text", [](QLabel &l) { l.setTextFormat(Qt::PlainText); }},
        {"no wrapping", [](QLabel &l) { l.setWordWrap(false); }},
        {"shorter text", [](QLabel &l) {
             l.setWordWrap(true);
             l.setText(QStringLiteral("Done"));
         }},
    };
    for (const auto &[what, change] : changes) {
        both(change);
        // More widths than are remembered, each asked twice, the first ones again at the end.
        for (const int width : {40, 80, 120, 200, 320, 600, 40, 80, 40, 80}) {
            QVERIFY2(label.heightForWidth(width) == plain.heightForWidth(width),
                     qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(what)).arg(width)));
        }
    }
}

CALENDAR_TEST_MAIN(TestWrappedLabel)
#include "tst_wrappedlabel.moc"
