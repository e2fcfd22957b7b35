#include "network/bodytext.h"

#include <QList>
#include <QStringDecoder>

#include <array>
#include <optional>

namespace {

// The characters of Windows-1252 at 0x80..0x9F, where ISO-8859-1 has control codes; the five
// bytes it leaves unassigned keep their ISO-8859-1 meaning.
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(const QByteArray &body)
{
    QString text(body.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const auto byte = static_cast<unsigned char>(body.at(i));
        out[i] = byte >= 0x80 && byte <= 0x9F ? windows1252High[byte - 0x80] : char16_t(byte);
    }
    return text;
}

// The text when the bytes are whole, valid UTF-8.
std::optional<QString> strictUtf8(const QByteArray &body)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QByteArray contentTypeCharset(const QByteArray &contentType)
{
    const QList<QByteArray> parameters = contentType.split(';');
    for (qsizetype i = 1; i < parameters.size(); ++i) {
        const QByteArray parameter = parameters.at(i).trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).trimmed();
        return value.toLower();
    }
    return QByteArray();
}

QString bodyText(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = contentTypeCharset(contentType);
    if (charset.isEmpty() || charset == "utf-8" || charset == "utf8" || charset == "us-ascii")
        return QString::fromUtf8(body);
    if (charset == "windows-1252" || charset == "cp1252" || charset == "x-cp1252")
        return fromWindows1252(body);
    // Qt's own decoders: UTF-16 and UTF-32 in either byte order, and ISO-8859-1. The machine's
    // own charset, which Qt also names, is never one a server can mean.
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForName(charset.constData());
    if (encoding && *encoding != QStringConverter::System) {
        QStringDecoder decoder(*encoding);
        return decoder.decode(body);
    }
    if (const std::optional<QString> text = strictUtf8(body))
        return *text;
    return fromWindows1252(body);
}
