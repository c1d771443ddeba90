#pragma once

#include "app/calculators/rule_fetcher.h"
#include "app/core/errors.h"

#include <deque>

namespace rarade::test {

inline Task<Json> awaitAnswer(Completion<Json> answer)
{
    co_return co_await answer;
}

// A rule fetcher whose answers the test hands over one by one, oldest call first.
class ScriptedFetcher {
public:
    RuleFetcher fetcher()
    {
        return [this]() -> Task<Json> {
            ++calls;
            pending.emplace_back();
            return awaitAnswer(pending.back());
        };
    }

    void answer(Json value) { take().complete(std::move(value)); }
    void fail() { take().fail(SocketError("Connection refused", 111)); }

    int calls = 0;
    std::deque<Completion<Json>> pending;

private:
    Completion<Json> take()
    {
        Completion<Json> next = pending.front();
        pending.pop_front();
        return next;
    }
};

} // namespace rarade::test
