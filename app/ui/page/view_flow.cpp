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
    owner->deleteLater();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace rarade

#include "moc_view_flow.cpp"
