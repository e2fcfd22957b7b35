// test-env: QT_SCALE_FACTOR=1.25
#include "scaledpictures.h"
#include "support/testmain.h"

// The week timeline and the month grid stepped to what they prepared ahead, at a scale factor of 1.25.
class TestScaledPictures : public QObject
{
    Q_OBJECT

private slots:
    void preparedWeekPaintsAsAFreshOne_data() { rows(); }
    void preparedWeekPaintsAsAFreshOne()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, drawsAhead);
        ScaledPictures::preparedWeekPaintsAsAFreshOne(offset, drawsAhead);
    }
    void preparedMonthPaintsAsAFreshOne_data() { rows(); }
    void preparedMonthPaintsAsAFreshOne()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, drawsAhead);
        ScaledPictures::preparedMonthPaintsAsAFreshOne(offset, drawsAhead);
    }

private:
    static void rows()
    {
        QTest::addColumn<QPoint>("offset");  // of the view in its window
        QTest::addColumn<bool>("drawsAhead");
        QTest::newRow("at a fraction of a device pixel") << QPoint(3, 5) << false;
        QTest::newRow("on whole device pixels") << QPoint(4, 8) << true;
    }
};

CALENDAR_TEST_MAIN(TestScaledPictures)
#include "tst_scaledpictures_125.moc"
