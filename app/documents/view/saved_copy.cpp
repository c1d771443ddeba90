/*
 * Fetches the bytes of a copy, asks where to save it and writes it there, turning a failure on the
 * way into a notice over the given widget.
 */
#include "app/documents/view/saved_copy.h"

#include "app/offline/local_files_io.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/page/page_controller.h"

namespace rarade {

Task<> saveCopyOrNotice(const PageController &controller, QWidget *over, ReportDesktop &desktop,
    SavedCopy copy, std::function<Task<QByteArray>()> bytes)
{
    bool failed = false;
    try {
        // Loaded first, so a failed load gives the notice before a place is asked.
        QByteArray content = co_await bytes();
        auto path = co_await controller.untilClosed(desktop.pickSaveFile(
            over, std::move(copy.title), std::move(copy.name), std::move(copy.extension)));
        if (path) {
            co_await controller.untilClosed(offline::writeLocalFile(*path, std::move(content)));
        }
    } catch (const AbortError &) {
        // An abort goes on to the caller without a notice.
        throw;
    } catch (const std::exception &) {
        failed = true;
    }
    if (failed) {
        controller.context().notice(
            over, controller.context().strings()(QStringLiteral("saveCopyUnavailable")));
    }
}

} // namespace rarade
