#pragma once

#include "app/net/api/api_failure.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <optional>

// How a task of the library tests ended: with its value or with an ApiFailure.
namespace rarade::test {

template<class T> struct Ended {
    std::optional<T> value;
    std::optional<ApiFailure> failure;
};

template<class T> Ended<T> endOf(Task<T> task)
{
    Ended<T> ended;
    try {
        ended.value = runToEnd(std::move(task));
    } catch (const ApiFailure &failure) {
        ended.failure = failure;
    }
    return ended;
}

// The failure of a task that must fail (the test fails otherwise).
template<class T> ApiFailure refusalOf(Task<T> task)
{
    Ended<T> ended = endOf(std::move(task));
    if (!ended.failure) {
        ADD_FAILURE() << "no failure";
        return ApiFailure(QStringLiteral("<none>"));
    }
    return *ended.failure;
}

} // namespace rarade::test
