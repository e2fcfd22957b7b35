// test-env: QT_SCALE_FACTOR=1.5
#include "scaledpictures.h"
#include "support/testmain.h"

// Runs the tests TestScaledPictures declares at a scale factor of 1.5.
CALENDAR_TEST_MAIN(TestScaledPictures)
#include "moc_scaledpictures.cpp"
