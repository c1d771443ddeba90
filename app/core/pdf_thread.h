#pragma once

#include "app/core/task.h"

#include <QThreadPool>

// The one PDF thread: every Qt PDF document and every PDF the program writes with text is made,
// used and deleted on it. Qt PDF serialises its documents behind one lock, and Qt 6.4 keeps a
// thread's font faces until that thread ends, which for a pooled worker is after the application's
// font database is gone: a crash at exit. This thread never ends, and the application's teardown
// waits for its work before the fonts go.
namespace rarade {

QThreadPool &pdfThread();

// Runs fn on the PDF thread and completes on the event thread with its result or its exception.
template<class Fn> auto onPdfThread(Fn fn) -> Task<std::invoke_result_t<Fn>>
{
    return runOnWorker(std::move(fn), &pdfThread());
}

} // namespace rarade
