/*
 * Counts running editors and remembers holders, so that a restart hand-off and an editor never
 * start while the other is under way.
 */
#include "app/offline/update_restart_barrier.h"

namespace rarade::offline {

UpdateRestartBarrier &UpdateRestartBarrier::officeUpdateRestart()
{
    static UpdateRestartBarrier barrier;
    return barrier;
}

Task<bool> UpdateRestartBarrier::withEditor(std::function<Task<>()> action)
{
    if (handOff_) {
        co_return false;
    }
    ++editors_;
    // The failure is kept until the count is lowered; otherwise a failed action would hold
    // restarts back for good.
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    --editors_;
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return true;
}

Task<bool> UpdateRestartBarrier::handoff(std::function<Task<bool>()> action)
{
    if (!canRestart()) {
        co_return false;
    }
    handOff_ = true;
    std::exception_ptr failure;
    try {
        const bool result = co_await action();
        // A true result leaves handOff_ set, so editors stay shut out afterwards.
        if (!result) {
            handOff_ = false;
        }
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    handOff_ = false;
    std::rethrow_exception(failure);
}

void UpdateRestartBarrier::track(const void *holder, bool active)
{
    // A set makes repeated calls harmless: two activations need one removal.
    if (active) {
        holders_.insert(holder);
    } else {
        holders_.erase(holder);
    }
}

} // namespace rarade::offline
