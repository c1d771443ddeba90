#include "app/ui/page/view_flow.h"

#include <QWidget>

#include <exception>

namespace rarade {

ViewFlowController::ViewFlowController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

Task<> runOverView(QWidget *view, PageContext context, std::function<Task<>(PageController &)> flow)
{
    auto *owner = new ViewFlowController(std::move(context), view);
    // Fires as the controller goes with the view: a flow may still end without seeing it.
    const AbortSignal closed = owner->abortSignal();
    std::exception_ptr failure;
    try {
        Task<> running = flow(*owner);
        co_await std::move(running);
    } catch (const AbortError &) {
        // The view went, and the controller with it: the flow is over, as it would be had it seen
        // the view go itself.
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!closed.aborted()) {
        owner->deleteLater();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace rarade

#include "moc_view_flow.cpp"
