// Pages of twenty over scripted server pages: which server pages are read, in what order, and what
// the joined answer holds; and the failures, each before or instead of a partial answer.
#include "app/administration/twenty_result_page.h"
#include "app/core/errors.h"
#include "app/net/api/api_failure.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace rarade {
namespace {

using test::runToEnd;

// Takes the answer by value, so it lives in the coroutine frame however late the task is awaited.
Task<Json> answered(Json answer)
{
    co_return answer;
}

// The co_return is never reached, but it makes this function a coroutine. Without it the throw
// would happen at the call instead of coming out of the awaited task.
Task<Json> refused()
{
    throw ApiFailure(QStringLiteral("offline"));
    co_return Json();
}

// A server of `total` records paged by `size`, reporting `reported` as its "page_size" (nothing
// when null); its items name their server page and place in it. `shortPage` holds only ten.
struct ScriptedServer {
    qint64 total = 100;
    qint64 size = 25;
    Json reported;
    // Replaces the "total" that is reported, while `total` still decides how many items exist.
    // This lets a case report 1e308 or 45.7 over an ordinary list.
    Json totalValue;
    // Zero means no short page, since server pages count from 1.
    qint64 shortPage = 0;
    std::vector<url::QueryItems> queries;

    Json page(qint64 number) const
    {
        Json items = Json::array();
        const qint64 first = (number - 1) * size;
        // The clamp gives a partial last page and empty pages after it. With 45 records by 25,
        // page 2 holds 45 - 25 = 20 items, and page 3 gets -5, which becomes 0.
        qint64 count = std::clamp(total - first, qint64(0), size);
        if (number == shortPage) {
            count = std::min(count, qint64(10));
        }
        for (qint64 i = 0; i < count; ++i) {
            items.push_back(Json { { "page", number }, { "at", i } });
        }
        Json answer = Json::object();
        answer["items"] = std::move(items);
        answer["total"] = totalValue.is_null() ? Json(total) : totalValue;
        if (!reported.is_null()) {
            answer["page_size"] = reported;
        }
        // Tells which server page an answer came from, so a test can see whose remaining fields
        // ended up in the joined result.
        answer["served"] = number;
        return answer;
    }

    // The returned function keeps a pointer to this server, so the server must outlive the read.
    // It takes the page number from the first query entry, whatever that entry is called.
    ServerPageFetch fetch()
    {
        return [this](url::QueryItems query) {
            queries.push_back(query);
            return answered(page(query.at(0).second.toLongLong()));
        };
    }

    std::vector<qint64> pagesRead() const
    {
        std::vector<qint64> pages;
        for (const auto &query : queries) {
            pages.push_back(query.at(0).second.toLongLong());
        }
        return pages;
    }
};

using Places = std::vector<std::pair<qint64, std::pair<qint64, qint64>>>;

// The (server page, first at, last at) runs of a joined list.
Places runsOf(const Json &items)
{
    Places runs;
    for (const Json &item : items) {
        const qint64 page = item.at("page").get<qint64>();
        const qint64 at = item.at("at").get<qint64>();
        // A run grows only while the page stays the same and the place goes up by one. A skipped,
        // repeated or misplaced item therefore starts a new run and shows in the comparison.
        if (!runs.empty() && runs.back().first == page && runs.back().second.second + 1 == at) {
            runs.back().second.second = at;
        } else {
            runs.push_back({ page, { at, at } });
        }
    }
    return runs;
}

TEST(TwentyResultPage, JoinsTheServerPagesThatHoldTheWantedTwenty)
{
    const qint64 huge = std::numeric_limits<qint64>::max();
    struct Case {
        const char *what;
        qint64 total, size;
        Json reported, totalValue;
        int page;
        std::vector<qint64> reads;
        Places runs;
        qint64 resultTotal;
    };
    // Wanted page p starts at offset (p - 1) * 20, and the expected first read is offset / 25 + 1.
    // Page 2 by 25 starts at 20: places 20 to 24 of server page 1, then 0 to 14 of page 2. If
    // another usable size is reported, reading starts again with it: by 10, page 1 is read first,
    // then pages 3 and 4. Sizes 0, -5, 101, 1e308 and text count as 25, and 20.9 counts as 20. A
    // total of 1e308 is capped at the largest qint64.
    const Case cases[] = {
        { "by 25, page 1", 100, 25, Json(), Json(), 1, { 1 }, { { 1, { 0, 19 } } }, 100 },
        { "by 25, straddling", 100, 25, Json(25), Json(), 2, { 1, 2 },
            { { 1, { 20, 24 } }, { 2, { 0, 14 } } }, 100 },
        { "honours 20", 100, 20, Json(20), Json(), 3, { 2, 3 }, { { 3, { 0, 19 } } }, 100 },
        { "by 10", 100, 10, Json(10), Json(), 2, { 1, 3, 4 }, { { 3, { 0, 9 } }, { 4, { 0, 9 } } }, 100 },
        { "total 45, page 3", 45, 25, Json(), Json(), 3, { 2 }, { { 2, { 15, 19 } } }, 45 },
        { "total 30, page 3", 30, 25, Json(), Json(), 3, { 2 }, {}, 30 },
        { "size 0", 100, 25, Json(0), Json(), 1, { 1 }, { { 1, { 0, 19 } } }, 100 },
        { "size -5", 100, 25, Json(-5), Json(), 1, { 1 }, { { 1, { 0, 19 } } }, 100 },
        { "size 101", 100, 25, Json(101), Json(), 1, { 1 }, { { 1, { 0, 19 } } }, 100 },
        { "size 1e308", 100, 25, Json(1e308), Json(), 1, { 1 }, { { 1, { 0, 19 } } }, 100 },
        { "size text", 100, 25, Json("10"), Json(), 1, { 1 }, { { 1, { 0, 19 } } }, 100 },
        { "size 100", 250, 100, Json(100), Json(), 2, { 1, 1 }, { { 1, { 20, 39 } } }, 250 },
        { "size 20.9", 100, 20, Json(20.9), Json(), 3, { 2, 3 }, { { 3, { 0, 19 } } }, 100 },
        { "size 1, a full page", 100, 1, Json(1), Json(), 1,
            { 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 }, {}, 100 },
        { "total 1e308", 1000, 25, Json(), Json(1e308), 1, { 1 }, { { 1, { 0, 19 } } }, huge },
        { "total 45.7", 45, 25, Json(), Json(45.7), 3, { 2 }, { { 2, { 15, 19 } } }, 45 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer server {
            .total = c.total, .size = c.size, .reported = c.reported, .totalValue = c.totalValue
        };
        const Json result = runToEnd(readTwentyResultPage(c.page, server.fetch()));
        EXPECT_EQ(server.pagesRead(), c.reads);
        // Each request asks for twenty, even after the server has shown that it pages by another
        // size.
        for (const auto &query : server.queries) {
            ASSERT_EQ(query.size(), 2u);
            EXPECT_EQ(query[0].first, QStringLiteral("page"));
            EXPECT_EQ(query[1], std::make_pair(QStringLiteral("page_size"), QStringLiteral("20")));
        }
        // By size 1 the result would be twenty runs of one item, so the case leaves its runs empty
        // and checks the count and the last item's page instead.
        if (c.size == 1) {
            ASSERT_EQ(result.at("items").size(), 20u);
            EXPECT_EQ(result.at("items").back().at("page"), 20);
        } else {
            EXPECT_EQ(runsOf(result.at("items")), c.runs);
        }
        EXPECT_EQ(result.at("total"), c.resultTotal);
        EXPECT_EQ(result.at("page"), c.page);
        EXPECT_EQ(result.at("page_size"), 20);
        // The rest is the last answer's, in its order.
        EXPECT_EQ(result.at("served"), c.reads.back());
        // The joined list must take the place of the old "items", which the scripted server writes
        // first, and not be added at the end.
        EXPECT_EQ(result.begin().key(), "items");
    }
}

TEST(TwentyResultPage, FailsWithoutAPartialAnswer)
{
    // Returns the exception of a failed read, or null if the read succeeded. `reads` is filled
    // only on failure, which is enough because the caller stops on null.
    const auto failure = [](int page, const std::function<Json(Json)> &alter, qint64 shortPage,
                             std::vector<qint64> *reads) -> std::exception_ptr {
        ScriptedServer server { .shortPage = shortPage };
        // Holding the server by reference works because the read is run to its end inside this
        // function, before the server is destroyed.
        ServerPageFetch fetch = [&server, alter](url::QueryItems query) {
            server.queries.push_back(query);
            return answered(alter(server.page(query.at(0).second.toLongLong())));
        };
        try {
            runToEnd(readTwentyResultPage(page, std::move(fetch)));
        } catch (...) {
            *reads = server.pagesRead();
            // The exception_ptr keeps the exception alive after the catch block, so the test can
            // throw it again to look at its type and text.
            return std::current_exception();
        }
        return nullptr;
    };
    const auto same = [](Json answer) { return answer; };
    struct Case {
        const char *what;
        int page;
        std::function<Json(Json)> alter;
        qint64 shortPage;
        const char *message;
        size_t reads;
    };
    // In the short-page cases page 2 wants records 20 to 39 by 25. If server page 1 holds ten
    // items, place 20 is missing and the read fails after one request. If page 2 is the short one,
    // 5 + 10 = 15 of the twenty are found, and the read fails after two instead of returning
    // fifteen.
    const Case cases[] = {
        { "a short page before the end", 2, same, 1, "Incomplete result page", 1 },
        { "a short second page", 2, same, 2, "Incomplete result page", 2 },
        { "not an object", 1, [](Json) { return Json::array(); }, 0, "Result page answer is not an object",
            1 },
        { "no total", 1,
            [](Json answer) {
                answer.erase("total");
                return answer;
            },
            0, "Result page total is missing or not a number", 1 },
        { "a total as text", 1,
            [](Json answer) {
                answer["total"] = "100";
                return answer;
            },
            0, "Result page total is missing or not a number", 1 },
        { "items not a list", 1,
            [](Json answer) {
                answer["items"] = "x";
                return answer;
            },
            0, "Result page items are not a list", 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<qint64> reads;
        const std::exception_ptr error = failure(c.page, c.alter, c.shortPage, &reads);
        // Has to stop the test here, because rethrowing a null exception_ptr is undefined
        // behaviour.
        ASSERT_TRUE(error);
        EXPECT_EQ(reads.size(), c.reads);
        try {
            std::rethrow_exception(error);
        } catch (const StateError &state) {
            EXPECT_STREQ(state.what(), c.message);
        } catch (const FormatError &format) {
            EXPECT_STREQ(format.what(), c.message);
        } catch (...) {
            ADD_FAILURE() << "another failure";
        }
    }
}

TEST(TwentyResultPage, APageBelowOneIsRefusedBeforeAnyRead)
{
    // Zero is the nearest page below the valid range, and -1 stands for the negative ones.
    for (const int page : { 0, -1 }) {
        int reads = 0;
        ServerPageFetch fetch = [&reads](url::QueryItems) {
            ++reads;
            return answered(Json::object());
        };
        try {
            runToEnd(readTwentyResultPage(page, std::move(fetch)));
            ADD_FAILURE() << "read page " << page;
        } catch (const std::invalid_argument &refusal) {
            // Looks only for the word "page" in the message, so the rest of its wording may
            // change.
            EXPECT_NE(std::string(refusal.what()).find("page"), std::string::npos);
        }
        // The counter goes up as soon as the fetch is called, so zero shows that the page was
        // checked before the first request was made.
        EXPECT_EQ(reads, 0);
    }
}

TEST(TwentyResultPage, TheFetchFailurePassesThrough)
{
    ServerPageFetch fetch = [](url::QueryItems) { return refused(); };
    try {
        runToEnd(readTwentyResultPage(1, std::move(fetch)));
        ADD_FAILURE() << "no failure";
    } catch (const ApiFailure &failure) {
        // The code must still be the one refused() threw, so the reader may not wrap the failure
        // or replace it with an error of its own.
        EXPECT_EQ(failure.code(), QStringLiteral("offline"));
    }
}

} // namespace
} // namespace rarade
