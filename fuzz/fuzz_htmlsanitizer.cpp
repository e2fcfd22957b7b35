// libFuzzer target for the description sanitiser: any bytes, read as UTF-8, must sanitise
// without a crash or a hang, and the result must not keep an image or script element.
#include "model/htmlsanitizer.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString clean = sanitizeHtml(input);
    if (clean.contains(QLatin1String("<img"), Qt::CaseInsensitive)
        || clean.contains(QLatin1String("<script"), Qt::CaseInsensitive))
        std::abort();
    return 0;
}
