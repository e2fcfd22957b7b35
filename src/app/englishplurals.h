#pragma once

#include <QTranslator>

// The English forms of the plural texts ("%n result(s).") that no catalogue answers: the "(s)"
// of the source goes for one and becomes "s" for any other count. Installed before the
// catalogues, it is asked only after them, so a catalogue's own forms always win.
class EnglishPluralTranslator : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
};

// The English form of a plural source text for the count `n`; the text itself when it has no
// "(s)" or n is negative.
QString englishPlural(const QString &sourceText, int n);
