#pragma once

#include "views/formsport.h"

#include <QMessageBox>
#include <QStringList>

// Answers every question asked through the forms port with one answer while in scope, and keeps
// each question asked as "title|text".
class PortQuestions
{
public:
    explicit PortQuestions(QMessageBox::StandardButton answer)
    {
        formsPort().question = [this, answer](QWidget *, const QString &title, const QString &text,
                                              QMessageBox::StandardButtons, QMessageBox::StandardButton) {
            asked.append(title + u'|' + text);
            return answer;
        };
    }
    ~PortQuestions() { formsPort().question = nullptr; }
    PortQuestions(const PortQuestions &) = delete;
    PortQuestions &operator=(const PortQuestions &) = delete;

    QStringList asked;
};
