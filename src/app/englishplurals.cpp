/*
 * Makes English singulars and plurals by rewriting the "(s)" in source texts, for Qt's translation
 * lookup and for direct calls.
 */
#include "app/englishplurals.h"

QString englishPlural(const QString &sourceText, int n)
{
    if (n < 0 || !sourceText.contains(QLatin1String("(s)")))
        return sourceText;
    QString text = sourceText;
    // "%n result(s)" becomes "%n result" for 1 and "%n results" for 0 or 5; "%n" itself stays.
    text.replace(QLatin1String("(s)"), n == 1 ? QString() : QStringLiteral("s"));
    return text;
}

QString EnglishPluralTranslator::translate(const char *, const char *sourceText, const char *, int n) const
{
    if (n < 0 || !sourceText)
        return QString();
    const QString source = QString::fromUtf8(sourceText);
    const QString plural = englishPlural(source, n);
    // An empty answer lets Qt keep the source text as it stands.
    return plural == source ? QString() : plural;
}
