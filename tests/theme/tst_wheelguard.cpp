#include "theme/formscrollarea.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

// Rolling the wheel through a form scrolls it; a field under the pointer changes its value only
// while it has the keyboard focus.
class TestWheelGuard : public QObject
{
    Q_OBJECT

private slots:
    void wheelScrollsTheFormOverItsFields_data();
    void wheelScrollsTheFormOverItsFields();
};

namespace {

QWidget *makeField(const QString &kind, QWidget *parent)
{
    if (kind == "combo") {
        auto *combo = new QComboBox(parent);
        combo->addItems({"Personal", "Work", "Home"});
        combo->setCurrentIndex(1);
        return combo;
    }
    if (kind == "spin") {
        auto *spin = new QSpinBox(parent);
        spin->setValue(10);
        return spin;
    }
    if (kind == "date") {
        auto *date = new QDateEdit(QDate(2026, 3, 5), parent);
        date->setCurrentSection(QDateTimeEdit::DaySection);
        return date;
    }
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 100);
    slider->setValue(50);
    return slider;
}

QString valueOf(const QWidget *field)
{
    if (auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentText();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(field))
        return spin->text();
    return QString::number(qobject_cast<const QAbstractSlider *>(field)->value());
}

void roll(QWidget *target)
{
    const QPointF inside(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(inside, target->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

} // namespace

void TestWheelGuard::wheelScrollsTheFormOverItsFields_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("addedLater");

    for (const char *kind : {"combo", "spin", "date", "slider"}) {
        QTest::addRow("%s", kind) << QString(kind) << false << false;
        QTest::addRow("%s focused", kind) << QString(kind) << true << false;
        QTest::addRow("%s added later", kind) << QString(kind) << false << true;
    }
}

void TestWheelGuard::wheelScrollsTheFormOverItsFields()
{
    QFETCH(QString, kind);
    QFETCH(bool, focused);
    QFETCH(bool, addedLater);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *area = new FormScrollArea(&window);
    layout->addWidget(area);
    auto *fields = new QWidget;
    auto *column = new QVBoxLayout(fields);
    column->addSpacing(400);
    QWidget *field = nullptr;
    if (!addedLater) {
        field = makeField(kind, fields);
        column->addWidget(field);
    }
    column->addSpacing(1200);
    area->setWidget(fields);
    window.resize(300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (addedLater) {
        // A row the form adds while open (a reminder, a repeat rule) is guarded as well.
        field = makeField(kind, fields);
        column->insertWidget(1, field);
        field->show();
        QCoreApplication::processEvents();
    }
    area->verticalScrollBar()->setValue(300);
    if (focused) {
        window.activateWindow();
        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());
    }
    const QString before = valueOf(field);

    roll(field);

    if (focused) {
        QVERIFY2(valueOf(field) != before, qPrintable(before));
        QCOMPARE(area->verticalScrollBar()->value(), 300);
    } else {
        QCOMPARE(valueOf(field), before);
        QVERIFY(area->verticalScrollBar()->value() > 300);
        QVERIFY(!field->hasFocus());
    }
}

CALENDAR_TEST_MAIN(TestWheelGuard)
#include "tst_wheelguard.moc"
