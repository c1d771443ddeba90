#include "app/ui/page/page_controller.h"

#include "app/ui/failure_texts.h"

namespace rarade {

PageController::PageController(PageContext context, QObject *parent)
    : QObject(parent)
    , context_(std::move(context))
    , abort_(scope_.signal())
{
}

PageController::~PageController()
{
    // The derived controller's members are gone by now: whatever waits wakes only to end.
    scope_.abortAll();
}

bool PageController::retryMakesSense(const ApiFailure &failure)
{
    if (failure.contextChanged()) {
        return false;
    }
    const auto status = failure.status();
    return !status || *status == 408 || *status == 429 || *status >= 500;
}

void PageController::setState(State state)
{
    if (state == state_) {
        return;
    }
    state_ = std::move(state);
    Q_EMIT changed();
}

PageController::State PageController::failedState(const ApiFailure &failure) const
{
    return State::failed(forms::failureText(context_.strings(), failure), retryMakesSense(failure));
}

void PageController::run(Task<> task)
{
    run(std::move(task), [this](const ApiFailure &failure) { setState(failedState(failure)); });
}

} // namespace rarade

#include "moc_page_controller.cpp"
