#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QTranslator>

// The application's catalogue for a language, installed for as long as this lives; English
// texts are the sources and need none. With `Locale::Too` the language's locale is also the
// default while this lives, so dates and numbers follow it.
class CatalogueScope
{
public:
    enum class Locale { Kept, Too };

    explicit CatalogueScope(const QString &language, Locale locale = Locale::Kept)
        : m_english(language == QLatin1String("en")), m_previousLocale(QLocale())
    {
        if (m_english)
            return;
        if (m_translator.load(QStringLiteral(":/i18n/calendar_%1.qm").arg(language)))
            QCoreApplication::installTranslator(&m_translator);
        if (locale == Locale::Too) {
            QLocale::setDefault(QLocale(language));
            m_setLocale = true;
        }
    }

    ~CatalogueScope()
    {
        QCoreApplication::removeTranslator(&m_translator);
        if (m_setLocale)
            QLocale::setDefault(m_previousLocale);
    }

    CatalogueScope(const CatalogueScope &) = delete;
    CatalogueScope &operator=(const CatalogueScope &) = delete;

    // A catalogue was found and installed.
    bool loaded() const { return !m_translator.isEmpty(); }
    // English, or a language whose catalogue was installed.
    bool ready() const { return m_english || loaded(); }

private:
    const bool m_english;
    const QLocale m_previousLocale;
    bool m_setLocale = false;
    QTranslator m_translator;
};
