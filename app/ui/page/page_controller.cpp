#include "app/ui/page/page_controller.h"

#include "app/ui/failure_texts.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace rarade {

PageController::PageController(PageContext context, QObject *parent)
    : QObject(parent)
    , context_(std::move(context))
    , abort_(scope_.signal())
{
    watchOwner();
}

PageController::~PageController()
{
    // Reached first only without an owner: the derived controller's members are gone by now, so
    // whatever waits wakes only to end, and nothing it emits may reach the page.
    close();
}

void PageController::watchOwner()
{
    QObject *owner = parent();
    if (owner == watched_) {
        return;
    }
    disconnect(ownerGone_);
    watched_ = owner;
    if (owner) {
        // An owner's destroyed() comes before its children go: the controller is still whole, and the
        // page's own part is already gone.
        ownerGone_ = connect(owner, &QObject::destroyed, this, [this] {
            // A controller handed to another owner since goes on with that one.
            if (parent() == watched_) {
                close();
            } else {
                watchOwner();
            }
        });
    }
}

void PageController::close()
{
    // The controllers it owns (a list inside a page's state) end first, while the state they were
    // given still stands.
    // Held by QPointer: what an abort wakes may delete some of them.
    QList<QPointer<PageController>> ending;
    for (PageController *controller : findChildren<PageController *>()) {
        ending.append(controller);
    }
    ending.append(this);
    for (const QPointer<PageController> &controller : ending) {
        if (controller) {
            // Blocked rather than disconnected one by one: a derived controller's own signals are no
            // longer known to its meta object once it is partly destroyed. Only the destruction
            // unblocks them.
            controller->blockSignals(true);
            controller->scope_.abortAll();
        }
    }
}

QWidget *PageController::host() const
{
    if (hosted_) {
        return host_;
    }
    QObject *owner = parent();
    if (auto *page = qobject_cast<QWidget *>(owner)) {
        return page;
    }
    if (auto *controller = qobject_cast<PageController *>(owner)) {
        return controller->host();
    }
    return nullptr;
}

void PageController::setHost(QWidget *host)
{
    host_ = host;
    hosted_ = host != nullptr;
}

bool PageController::shown() const
{
    const QWidget *page = host();
    return page ? page->isVisible() : !hosted_;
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
