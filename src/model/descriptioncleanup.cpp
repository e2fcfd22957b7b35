#include "model/descriptioncleanup.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace {

struct Patterns
{
    const QRegularExpression joinMarker{
        QStringLiteral(R"(Join the meeting now<(https://teams\.microsoft\.com/[^>]+)>)")};
    const QRegularExpression wrappedAddress{QStringLiteral(R"(<(https?://[^>]+)>)")};
    const QRegularExpression underscoreRule{QStringLiteral(R"(^_{3,}\s*$)"),
                                            QRegularExpression::MultilineOption};
    const QRegularExpression productLine{QStringLiteral(R"(^Microsoft Teams\s*$)"),
                                         QRegularExpression::MultilineOption};
    const QRegularExpression helpLine{QStringLiteral(R"(^.*Need help\?.*$)"),
                                      QRegularExpression::MultilineOption};
    const QRegularExpression organizerFooter{QStringLiteral(R"(For organizers:[\s\S]*$)")};
    const QRegularExpression blankRun{QStringLiteral(R"(\n{3,})")};
    const QRegularExpression trailingBlanks{QStringLiteral(R"([\s]+$)")};
    const QRegularExpression webAddress{QStringLiteral(R"((https?://[^\s<>"]+))"),
                                        QRegularExpression::CaseInsensitiveOption};
    const QRegularExpression htmlTag{QStringLiteral(R"(<\s*(html|body|div|p|br|table|style|meta|a)\b)"),
                                     QRegularExpression::CaseInsensitiveOption};
};

const Patterns &patterns()
{
    static const Patterns instance;
    return instance;
}

bool isAlreadyLinked(const QString &text, qsizetype start)
{
    const qsizetype from = std::max<qsizetype>(0, start - 6);
    if (QStringView(text).mid(from, start - from).contains(QLatin1String("href=")))
        return true;
    if (start < 2)
        return false;
    const QStringView before = QStringView(text).mid(start - 2, 2);
    return before == QLatin1String("\">") || before == QLatin1String("'>");
}

} // namespace

QString cleanEventDescription(const QString &description, const QString &joinAddress)
{
    if (!description.contains(QLatin1String("Microsoft Teams")))
        return description;

    const Patterns &p = patterns();
    QString text;
    qsizetype cursor = 0;
    QRegularExpressionMatchIterator markers = p.joinMarker.globalMatch(description);
    while (markers.hasNext()) {
        const QRegularExpressionMatch m = markers.next();
        text += QStringView(description).mid(cursor, m.capturedStart(0) - cursor);
        if (joinAddress.isEmpty()) {
            text += QStringLiteral("<a href=\"%1\">%2</a>\n")
                        .arg(m.captured(1).toHtmlEscaped(),
                             QCoreApplication::translate("QObject", "Join Microsoft Teams Meeting"));
        }
        cursor = m.capturedEnd(0);
    }
    text += QStringView(description).mid(cursor);

    text.replace(p.wrappedAddress, QStringLiteral("\\1"));
    text.remove(p.underscoreRule);
    text.remove(p.productLine);
    text.remove(p.helpLine);
    text.remove(p.organizerFooter);
    text.replace(p.blankRun, QStringLiteral("\n\n"));
    text.remove(p.trailingBlanks);
    return text.trimmed();
}

bool looksLikeHtml(const QString &text)
{
    return patterns().htmlTag.match(text).hasMatch();
}

QString linkifyText(const QString &text, const QString &linkColor)
{
    static const QString trailingPunctuation = QStringLiteral(".,;:!?)");
    const QString style = linkColor.isEmpty() ? QString() : QStringLiteral(" style=\"color:%1;\"").arg(linkColor);

    QString result;
    qsizetype cursor = 0;
    QRegularExpressionMatchIterator matches = patterns().webAddress.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        result += QStringView(text).mid(cursor, m.capturedStart(0) - cursor);
        cursor = m.capturedEnd(0);
        QString address = m.captured(0);
        if (isAlreadyLinked(text, m.capturedStart(0))) {
            result += address;
            continue;
        }
        qsizetype end = address.size();
        while (end > 0 && trailingPunctuation.contains(address.at(end - 1)))
            --end;
        const QString tail = address.mid(end);
        address.truncate(end);
        result += QStringLiteral("<a href=\"%1\"%2>%1</a>").arg(address, style) + tail;
    }
    result += QStringView(text).mid(cursor);
    return result;
}
