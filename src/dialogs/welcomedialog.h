#pragma once

#include <QDialog>

// "Welcome": the greeting of a first start. Accepted means the user chose "Add Account…";
// "Get Started", Escape and closing reject. It reads and writes nothing.
class WelcomeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WelcomeDialog(QWidget *parent = nullptr);
    ~WelcomeDialog() override;
};
