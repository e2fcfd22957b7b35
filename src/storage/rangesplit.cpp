#include "storage/rangesplit.h"

#include <QThread>

#include <algorithm>

int RangeSplit::partCount() const
{
    // At most this many parts unless the split asks for more.
    constexpr int maxRangeParts = 4;
    return parts > 0 ? parts : std::min(maxRangeParts, QThread::idealThreadCount());
}
