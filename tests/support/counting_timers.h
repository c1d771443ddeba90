#pragma once

#include "app/core/clock.h"

#include <map>

// Forwards to another TimerSource and counts the timers armed through it, by delay. A test that
// moves hand-driven time past a silence limit first waits for the step that arms that limit (a
// body read that took every byte the server sent and waits for more), where a wall-clock pause
// would not be long enough on a loaded machine.
namespace rarade::test {

class CountingTimers final : public TimerSource {
public:
    explicit CountingTimers(TimerSource &inner)
        : inner_(inner)
    {
    }

    TimerHandle start(Milliseconds delay, std::function<void()> fn) override
    {
        ++armed_[delay];
        return inner_.start(delay, std::move(fn));
    }

    // Timers armed so far with this delay, whether they fired, were cancelled or still run.
    int armed(Milliseconds delay) const
    {
        const auto found = armed_.find(delay);
        return found == armed_.end() ? 0 : found->second;
    }

private:
    TimerSource &inner_;
    std::map<Milliseconds, int> armed_;
};

} // namespace rarade::test
