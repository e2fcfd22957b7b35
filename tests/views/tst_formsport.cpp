#include "support/testmain.h"
#include "views/formsport.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace {

// The text label of the message box on screen, read as it opens; the box is then closed.
struct OpenBox
{
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    bool seen = false;

    void readWhenShown()
    {
        QTimer::singleShot(0, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (!box || !box->isVisible())
                    continue;
                if (const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                    text = label->text();
                    format = label->textFormat();
                    seen = true;
                }
                box->done(QMessageBox::No);
            }
        });
    }
};

} // namespace

// The port's own boxes, used where no form layer replaced them.
class TestFormsPort : public QObject
{
    Q_OBJECT

private slots:
    // A title from outside holding markup is shown as the characters it holds.
    void boxesShowPlainText_data()
    {
        QTest::addColumn<bool>("question");
        QTest::newRow("question") << true;
        QTest::newRow("information") << false;
    }

    void boxesShowPlainText()
    {
        QFETCH(bool, question);
        const QString text = QStringLiteral("Delete \"<b>Budget</b> <img src=x>\"?");
        OpenBox box;
        box.readWhenShown();
        if (question)
            askQuestion(nullptr, QStringLiteral("Delete event?"), text);
        else
            showInformation(nullptr, QStringLiteral("Deleted"), text);
        QVERIFY(box.seen);
        QCOMPARE(box.text, text);
        QCOMPARE(box.format, Qt::PlainText);
    }
};

CALENDAR_TEST_MAIN(TestFormsPort)
#include "tst_formsport.moc"
