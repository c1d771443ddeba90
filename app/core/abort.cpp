#include "app/core/abort.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace rarade {

struct AbortSignal::State {
    bool aborted = false;
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    // A child keeps its parent alive: a chain holds even when nobody holds its middle signals.
    // Declared before the link, so the link leaves the parent's list before the parent may go.
    std::shared_ptr<State> parent;
    Subscription parentLink;
};

void AbortSignal::Subscription::reset()
{
    if (auto locked = state_.lock()) {
        auto *state = static_cast<AbortSignal::State *>(locked.get());
        std::erase_if(state->callbacks, [this](const auto &entry) { return entry.first == id_; });
    }
    state_.reset();
}

AbortSignal::AbortSignal()
    : state_(std::make_shared<State>())
{
}

AbortSignal AbortSignal::childOf(const AbortSignal &parent)
{
    AbortSignal child;
    child.state_->parent = parent.state_;
    std::weak_ptr<State> weak = child.state_;
    child.state_->parentLink = parent.onAbort([weak] {
        if (auto state = weak.lock()) {
            AbortSignal signal;
            signal.state_ = state;
            signal.abort();
        }
    });
    return child;
}

AbortSignal AbortSignal::childOf(const std::optional<AbortSignal> &parent)
{
    return parent ? childOf(*parent) : AbortSignal();
}

bool AbortSignal::aborted() const
{
    return state_->aborted;
}

void AbortSignal::throwIfAborted() const
{
    if (state_->aborted) {
        throw AbortError();
    }
}

void AbortSignal::abort() const
{
    if (state_->aborted) {
        return;
    }
    state_->aborted = true;
    // Callbacks may drop subscriptions (theirs or others'): each is taken off the live list just
    // before it runs, so one dropped by an earlier callback never runs. The state stays alive
    // meanwhile.
    auto keep = state_;
    while (!keep->callbacks.empty()) {
        auto entry = std::move(keep->callbacks.front());
        keep->callbacks.erase(keep->callbacks.begin());
        entry.second();
    }
}

AbortSignal::Subscription AbortSignal::onAbort(std::function<void()> fn) const
{
    if (state_->aborted) {
        fn();
        return {};
    }
    const std::uint64_t id = state_->nextId++;
    state_->callbacks.emplace_back(id, std::move(fn));
    return Subscription(std::weak_ptr<void>(std::static_pointer_cast<void>(state_)), id);
}

AbortSignal AbortScope::signal()
{
    std::erase_if(signals_, [](const AbortSignal &s) { return s.aborted(); });
    signals_.emplace_back();
    return signals_.back();
}

void AbortScope::abortAll()
{
    auto all = std::exchange(signals_, {});
    for (const auto &s : all) {
        s.abort();
    }
}

} // namespace rarade
