/*
 * Builds the keyboard reference from one made-up section and reads its labels back, to show that
 * markup characters in a key or a description reach the user as typed.
 */
#include "dialogs/keyboardhelpdialog.h"
#include "support/testmain.h"

#include <QLabel>
#include <QTest>

// The keyboard reference shows key names as text, whatever characters they hold, and names the
// palette's key in the quick-add section.
class TestKeyboardHelpDialog : public QObject
{
    Q_OBJECT

private slots:
    void keyTextsAreNotMarkup()
    {
        const QString odd = QStringLiteral("<i>Ctrl</i>+&amp;");
        KeyboardHelpDialog dialog({{QStringLiteral("Actions"), {{odd, QStringLiteral("<b>Odd</b>"), {}}}}},
                                  QStringLiteral("Ctrl+K"), nullptr);
        QLabel *keyLabel = nullptr;
        QLabel *descriptionLabel = nullptr;
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            // Accepts the raw and the escaped form, so a label that was not escaped is still found
            // and fails at the exact comparison below.
            if (label->text().contains(QStringLiteral("Ctrl</i>")) || label->text().contains(QStringLiteral("&lt;i&gt;")))
                keyLabel = label;
            if (label->text() == QStringLiteral("<b>Odd</b>"))
                descriptionLabel = label;
        }
        QVERIFY(keyLabel);
        // The key's own "&amp;" has to come out as "&amp;amp;", since rich text turns one level
        // back.
        QCOMPARE(keyLabel->text(), QStringLiteral("<tt><b>&lt;i&gt;Ctrl&lt;/i&gt;+&amp;amp;</b></tt>"));
        QVERIFY(descriptionLabel);
        QCOMPARE(descriptionLabel->textFormat(), Qt::PlainText);

        // One section went in and three come out; the other two are added by the dialog.
        const QList<KeyboardHelpSection> &sections = dialog.sections();
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections.at(1).title, QStringLiteral("Inside grids"));
        QCOMPARE(sections.at(2).title, QStringLiteral("Quick-add (tray + Ctrl+K \"new\")"));
        QVERIFY(dialog.width() >= 480);
    }
};

CALENDAR_TEST_MAIN(TestKeyboardHelpDialog)
#include "tst_keyboardhelpdialog.moc"
