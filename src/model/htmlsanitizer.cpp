#include "model/htmlsanitizer.h"

#include <QSet>
#include <QStringView>

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u':';
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

const QSet<QString> &keptTags()
{
    static const QSet<QString> tags = {
        QStringLiteral("p"),  QStringLiteral("br"),     QStringLiteral("div"),        QStringLiteral("span"),
        QStringLiteral("b"),  QStringLiteral("strong"), QStringLiteral("i"),          QStringLiteral("em"),
        QStringLiteral("u"),  QStringLiteral("s"),      QStringLiteral("ul"),         QStringLiteral("ol"),
        QStringLiteral("li"), QStringLiteral("pre"),    QStringLiteral("blockquote"), QStringLiteral("code"),
        QStringLiteral("h1"), QStringLiteral("h2"),     QStringLiteral("h3"),         QStringLiteral("h4"),
        QStringLiteral("h5"), QStringLiteral("h6")};
    return tags;
}

const QSet<QString> &droppedWithContent()
{
    static const QSet<QString> tags = {QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("head"),
                                       QStringLiteral("title"),  QStringLiteral("iframe"), QStringLiteral("object"),
                                       QStringLiteral("svg")};
    return tags;
}

// Appends a character of decoded text, escaped as QString::toHtmlEscaped would.
void appendEscapedChar(QString &out, QChar c)
{
    switch (c.unicode()) {
    case u'<':
        out.append(QLatin1String("&lt;"));
        break;
    case u'>':
        out.append(QLatin1String("&gt;"));
        break;
    case u'&':
        out.append(QLatin1String("&amp;"));
        break;
    case u'"':
        out.append(QLatin1String("&quot;"));
        break;
    default:
        out.append(c);
    }
}

// Reads the character reference at `text[i]` (an '&'): the common named ones and numeric ones.
// Returns the index after its ';' and sets `decoded`, or returns `i` when it is unknown or
// broken (it then stays as typed).
qsizetype readEntity(QStringView text, qsizetype i, QString &decoded)
{
    qsizetype end = i + 1;
    while (end < text.size() && end - i <= 10 && text[end] != u';' && text[end] != u'&' && !isSpace(text[end]))
        ++end;
    if (end >= text.size() || text[end] != u';')
        return i;
    const QStringView name = text.mid(i + 1, end - i - 1);
    if (name.size() > 1 && name[0] == u'#') {
        bool ok = false;
        uint code = 0;
        if (name[1] == u'x' || name[1] == u'X')
            code = name.mid(2).toUInt(&ok, 16);
        else
            code = name.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        decoded = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        return end + 1;
    }
    static constexpr struct
    {
        const char16_t *name;
        char16_t character;
    } named[] = {{u"amp", u'&'},   {u"lt", u'<'},     {u"gt", u'>'},   {u"quot", u'"'},
                 {u"apos", u'\''}, {u"nbsp", 0x00A0}, {u"#39", u'\''}};
    for (const auto &entry : named) {
        if (name == QStringView(entry.name)) {
            decoded = QChar(entry.character);
            return end + 1;
        }
    }
    return i;
}

// Appends a text run with its character references decoded and the result escaped again, NUL
// characters dropped. Runs without anything to change are copied whole.
void appendEscaped(QString &out, QStringView text)
{
    QString decoded;
    qsizetype plainStart = 0;
    qsizetype i = 0;
    const auto flushPlain = [&](qsizetype upTo) {
        if (upTo > plainStart)
            out.append(text.mid(plainStart, upTo - plainStart));
    };
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'&' && c != u'<' && c != u'>' && c != u'"' && c != QChar(0)) {
            ++i;
            continue;
        }
        flushPlain(i);
        if (c == u'&') {
            const qsizetype next = readEntity(text, i, decoded);
            if (next > i) {
                for (const QChar d : std::as_const(decoded))
                    appendEscapedChar(out, d);
                i = plainStart = next;
                continue;
            }
        }
        if (c != QChar(0))
            appendEscapedChar(out, c);
        plainStart = ++i;
    }
    flushPlain(text.size());
}

// Decodes the character references of a value (an anchor's href), as appendEscaped does for
// text but without escaping.
QString decodeEntities(QStringView text)
{
    QString out;
    out.reserve(text.size());
    QString decoded;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'&') {
            const qsizetype next = readEntity(text, i, decoded);
            if (next > i) {
                out.append(decoded);
                i = next;
                continue;
            }
        }
        if (c != QChar(0))
            out.append(c);
        ++i;
    }
    return out;
}

// The href of an anchor when its scheme is http, https or mailto; else empty.
QString acceptedHref(const QString &value)
{
    const QString href = value.trimmed();
    const QString lower = href.left(8).toLower();
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://"))
        || lower.startsWith(QLatin1String("mailto:")))
        return href;
    return QString();
}

struct Tag
{
    QString name;  // lower case
    bool closing = false;
    QString href;  // decoded; anchors only
    qsizetype end = 0;  // index after '>'
};

// Reads a tag starting at `start` (the '<'); nullopt-like (empty name) when it is not a tag.
// `complete` is false when the input ends before the tag's '>'.
Tag readTag(QStringView html, qsizetype start, bool &complete)
{
    Tag tag;
    complete = false;
    qsizetype i = start + 1;
    if (i < html.size() && html[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < html.size() && isNameChar(html[i]))
        ++i;
    tag.name = html.mid(nameStart, i - nameStart).toString().toLower();
    // Attributes, up to the '>' outside quotes.
    while (i < html.size()) {
        const QChar c = html[i];
        if (c == u'>') {
            tag.end = i + 1;
            complete = true;
            return tag;
        }
        if (isSpace(c) || c == u'/') {
            ++i;
            continue;
        }
        const qsizetype attrStart = i;
        while (i < html.size() && !isSpace(html[i]) && html[i] != u'=' && html[i] != u'>' && html[i] != u'/')
            ++i;
        const QStringView attrName = html.mid(attrStart, i - attrStart);
        while (i < html.size() && isSpace(html[i]))
            ++i;
        QStringView value;
        if (i < html.size() && html[i] == u'=') {
            ++i;
            while (i < html.size() && isSpace(html[i]))
                ++i;
            if (i < html.size() && (html[i] == u'"' || html[i] == u'\'')) {
                const QChar quote = html[i];
                const qsizetype valueStart = ++i;
                while (i < html.size() && html[i] != quote)
                    ++i;
                value = html.mid(valueStart, i - valueStart);
                if (i < html.size())
                    ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < html.size() && !isSpace(html[i]) && html[i] != u'>')
                    ++i;
                value = html.mid(valueStart, i - valueStart);
            }
        }
        if (tag.name == u"a" && attrName.compare(u"href", Qt::CaseInsensitive) == 0)
            tag.href = decodeEntities(value);
        if (attrStart == i)
            ++i;  // a stray character; never stall
    }
    return tag;
}

// Index of the end of the closing tag of `name` from `from`, or the input's end.
qsizetype skipElement(QStringView html, qsizetype from, const QString &name)
{
    const QString closing = QStringLiteral("</") + name;
    qsizetype i = from;
    while (true) {
        const qsizetype found = html.indexOf(closing, i, Qt::CaseInsensitive);
        if (found < 0)
            return html.size();
        const qsizetype after = found + closing.size();
        if (after >= html.size() || !isNameChar(html[after])) {
            const qsizetype close = html.indexOf(u'>', after);
            return close < 0 ? html.size() : close + 1;
        }
        i = after;
    }
}

} // namespace

QString sanitizeHtml(const QString &input)
{
    const QStringView html(input);
    QString out;
    out.reserve(input.size());
    QList<bool> anchorKept;  // one entry per open anchor: whether its tags are written
    qsizetype textStart = 0;
    qsizetype i = 0;
    auto flushText = [&](qsizetype upTo) {
        if (upTo > textStart)
            appendEscaped(out, html.mid(textStart, upTo - textStart));
    };

    while (i < html.size()) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0)
            break;
        i = lt;
        if (lt + 1 >= html.size()) {
            ++i;
            continue;  // a lone '<' at the end is text
        }
        const QChar next = html[lt + 1];
        if (next == u'!' || next == u'?') {
            // Comments, declarations and processing instructions go.
            flushText(lt);
            qsizetype end;
            if (html.mid(lt, 4) == u"<!--") {
                const qsizetype close = html.indexOf(u"-->", lt + 4);
                end = close < 0 ? html.size() : close + 3;
            } else {
                const qsizetype close = html.indexOf(u'>', lt + 2);
                end = close < 0 ? html.size() : close + 1;
            }
            i = textStart = end;
            continue;
        }
        if (!isAsciiLetter(next) && !(next == u'/' && lt + 2 < html.size() && isAsciiLetter(html[lt + 2]))) {
            ++i;  // "a < b" stays text
            continue;
        }
        bool complete = false;
        const Tag tag = readTag(html, lt, complete);
        flushText(lt);
        if (!complete) {
            // An unclosed tag at the end of the input goes with the rest of it.
            textStart = i = html.size();
            break;
        }
        i = textStart = tag.end;
        if (!tag.closing && droppedWithContent().contains(tag.name)) {
            i = textStart = skipElement(html, tag.end, tag.name);
            continue;
        }
        if (tag.name == u"a") {
            if (tag.closing) {
                if (!anchorKept.isEmpty() && anchorKept.takeLast())
                    out.append(QStringLiteral("</a>"));
            } else {
                const QString href = acceptedHref(tag.href);
                anchorKept.append(!href.isEmpty());
                if (!href.isEmpty())
                    out.append(QStringLiteral("<a href=\"") + href.toHtmlEscaped() + QStringLiteral("\">"));
            }
            continue;
        }
        if (keptTags().contains(tag.name)) {
            if (tag.name == u"br") {
                if (!tag.closing)
                    out.append(QStringLiteral("<br>"));
            } else {
                out.append(tag.closing ? QStringLiteral("</") : QStringLiteral("<"));
                out.append(tag.name);
                out.append(u'>');
            }
        }
    }
    flushText(html.size());
    while (!anchorKept.isEmpty()) {
        if (anchorKept.takeLast())
            out.append(QStringLiteral("</a>"));
    }
    return out;
}
