#include "theme/screenfit.h"

#include "theme/formscrollarea.h"

#include <QDialog>
#include <QLayout>
#include <QScreen>

#include <algorithm>
#include <limits>

QScreen *openingScreen(const QWidget *window)
{
    if (const QWidget *parent = window->parentWidget())
        return parent->window()->screen();
    return window->screen();
}

int usableWindowHeight(const QScreen *screen)
{
    if (!screen)
        return std::numeric_limits<int>::max();
    return std::max(0, screen->availableGeometry().height() - windowFrameAllowance);
}

void resizeWithinScreen(QDialog *dialog, int width)
{
    // The dialog's layout keeps the size hint a scroll area gave it; the fields inside may have
    // changed since (rows shown or hidden), so each area is asked again.
    for (FormScrollArea *area : dialog->findChildren<FormScrollArea *>())
        area->updateGeometry();
    if (QLayout *layout = dialog->layout())
        layout->activate();
    const int height = std::min(dialog->sizeHint().height(), usableWindowHeight(openingScreen(dialog)));
    dialog->resize(width, std::max(height, dialog->minimumSizeHint().height()));
}
