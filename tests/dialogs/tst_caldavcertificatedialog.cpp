/*
 * Tests the dialog that shows an untrusted server certificate and asks whether to accept it. Each
 * test fills a certificate record by hand, with no server involved, and builds the dialog from it.
 * The checks cover the text of the form's rows, the height given to long values, and which key or
 * button leads to which result. The rows are read from the dialog's form layout, so they are
 * compared in the order shown.
 */
#include "app/fonts.h"
#include "dialogs/caldavcertificatedialog.h"
#include "support/testmain.h"
#include "theme/theme.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSslError>
#include <QTest>

namespace {

// The form's rows as "caption=value".
QStringList formRows(QDialog &dialog)
{
    // Relies on each row having a label in both columns; a row that spans the form or holds
    // another widget would give a null pointer here.
    QStringList rows;
    auto *form = dialog.findChild<QFormLayout *>();
    for (int i = 0; i < form->rowCount(); ++i) {
        auto *caption = qobject_cast<QLabel *>(form->itemAt(i, QFormLayout::LabelRole)->widget());
        auto *value = qobject_cast<QLabel *>(form->itemAt(i, QFormLayout::FieldRole)->widget());
        rows << caption->text() + u'=' + value->text();
    }
    return rows;
}

} // namespace

class TestCalDavCertificateDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsTheCertificate_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("expected");
        // The texts are taken from Qt itself, so the expected rows follow its wording and
        // language.
        const QString mismatch = QSslError(QSslError::HostNameMismatch).errorString();
        const QString selfSigned = QSslError(QSslError::SelfSignedCertificate).errorString();
        // Without errors there is no "Errors" row at all, and the host name counts as matching.
        // The second row shows that the mismatch error turns this to "No", and that errors keep
        // their order, one to a line.
        QTest::newRow("unknown names, no errors")
            << QString() << QStringList()
            << QStringList{"Subject=(unknown)", "Issuer=(unknown)", "Valid from=2026-01-02", "Valid until=2027-01-02",
                           "Name matches host=Yes, issued for dav.local", "SHA-256=AB:12:CD"};
        QTest::newRow("mismatch and markup shown as text")
            << "<b>evil</b>" << QStringList{selfSigned, mismatch}
            << QStringList{"Subject=<b>evil</b>", "Issuer=(unknown)", "Valid from=2026-01-02", "Valid until=2027-01-02",
                           "Name matches host=No, issued for another name", "SHA-256=AB:12:CD",
                           "Errors=" + selfSigned + u'\n' + mismatch};
    }

    void showsTheCertificate()
    {
        QFETCH(QString, subject);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, expected);
        CalDavClient::UntrustedCertInfo info;
        info.host = QStringLiteral("dav.local");
        info.port = 8443;
        info.subject = subject;
        // Noon UTC falls on the same date in zones less than twelve hours away, so the expected
        // days do not shift there.
        info.effectiveDate = QDateTime(QDate(2026, 1, 2), QTime(12, 0), Qt::UTC);
        info.expiryDate = QDateTime(QDate(2027, 1, 2), QTime(12, 0), Qt::UTC);
        // Shown in pairs with colons between them: AB12CD becomes AB:12:CD.
        info.sha256 = QStringLiteral("AB12CD");
        info.errors = errors;
        CalDavCertificateDialog dialog(info, nullptr);
        QCOMPARE(formRows(dialog), expected);
        // A label that guesses its format could render tags found in a certificate's names. Each
        // label must therefore be set to plain text or contain no "<".
        for (QLabel *label : dialog.findChildren<QLabel *>())
            QVERIFY(label->textFormat() == Qt::PlainText || !label->text().contains(u'<'));
    }

    // A full fingerprint and two errors wrap onto several lines; in the application's font none
    // of them is cut off.
    void longRowsAreShownWhole()
    {
        registerEmbeddedFonts();
        const QFont before = QApplication::font();
        QFont font(Theme::uiFontFamily());
        font.setPointSize(Theme::fontBody());
        QApplication::setFont(font);
        // Puts the font back on every way out, also when a check fails and returns early, so the
        // other tests keep the usual one.
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        CalDavClient::UntrustedCertInfo info;
        info.host = QStringLiteral("192.168.1.20");
        info.port = 5232;
        info.subject = QStringLiteral("radicale.home.example.test");
        info.issuer = info.subject;
        // 64 hex digits make 32 pairs, which with 31 colons are 95 characters to fit.
        info.sha256 = QStringLiteral("B5491A2D1B249D702802D47CAA0845C05042512F5D7B0D3E9A61C4F2883B7E10");
        info.errors = {QSslError(QSslError::SelfSignedCertificate).errorString(),
                       QSslError(QSslError::HostNameMismatch).errorString()};
        CalDavCertificateDialog dialog(info, nullptr);
        dialog.show();
        // Heights are compared only once the window is on screen, when the layout has given the
        // labels their sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *form = dialog.findChild<QFormLayout *>();
        for (int i = 0; i < form->rowCount(); ++i) {
            QWidget *value = form->itemAt(i, QFormLayout::FieldRole)->widget();
            // The label needs at least the height its text takes when wrapped at its present
            // width; the message names the value that was cut.
            QVERIFY2(value->height() >= value->heightForWidth(value->width()),
                     qPrintable(qobject_cast<QLabel *>(value)->text()));
        }
    }

    void returnCancelsAndOnlyTrustAccepts()
    {
        CalDavClient::UntrustedCertInfo info;
        info.host = QStringLiteral("127.0.0.1");
        info.port = 443;
        CalDavCertificateDialog dialog(info, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Rejected is also a dialog's result before anything is pressed, so it is the hidden
        // window that shows Return closed it.
        QVERIFY(!dialog.isVisible());

        CalDavCertificateDialog again(info, nullptr);
        QPushButton *trust = nullptr;
        for (QAbstractButton *button : again.findChild<QDialogButtonBox *>()->buttons())
            if (button->text() == u"Trust certificate")
                trust = qobject_cast<QPushButton *>(button);
        // Checks that the button was found before it is used, and that it is not the default one,
        // which Return would press.
        QVERIFY(trust && !trust->isDefault());
        trust->click();
        QCOMPARE(again.result(), int(QDialog::Accepted));
    }
};

CALENDAR_TEST_MAIN(TestCalDavCertificateDialog)
#include "tst_caldavcertificatedialog.moc"
