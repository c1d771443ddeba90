#include "app/core/pdf_thread.h"

#include <QCoreApplication>

namespace rarade {

namespace {

void waitForPdfThread()
{
    pdfThread().waitForDone();
}

} // namespace

QThreadPool &pdfThread()
{
    // Left to the process's end: a pool destroyed after the application would wait on nothing, and
    // its thread ending would free font faces after the font database.
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        // Post routines run first in the application's destructor, while its fonts still stand.
        qAddPostRoutine(waitForPdfThread);
        return made;
    }();
    return *pool;
}

} // namespace rarade
