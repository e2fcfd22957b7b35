/*
 * Makes the window's one .ics import queue on first use and feeds it the files that commands name.
 */
#include "mainwindow/mainwindow.h"

#include "mainwindow/icsimportqueue.h"

IcsImportQueue *MainWindow::importQueue()
{
    if (!icsImports)
        icsImports = new IcsImportQueue(appState, this,
                                        [this](const QString &text, int timeoutMs) { showStatusMessage(text, timeoutMs); });
    return icsImports;
}

QString MainWindow::importIcsFromCommand(const QString &path)
{
    focusWindow();
    // An empty path is not queued, only checked below.
    if (!path.isEmpty())
        importQueue()->enqueue(path);
    return IcsImportQueue::openProblem(path);
}
