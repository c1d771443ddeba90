/*
 * Calls the library functions directly with query URLs and checks the JSON they return. The first
 * test supplies a shelf of five entries, small enough to work out each count by hand. The other
 * two use the built-in office shelf, naming an entry by id and choosing a window or page through
 * the query.
 */
#include "app/net/demo/demo_library.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QUrl>

#include <set>

namespace rarade::demo {
namespace {

// Keeps the order of the answer, so comparing the result checks sorting as well as membership.
// at() throws when a key is missing.
std::vector<std::string> ids(const Json &answer)
{
    std::vector<std::string> out;
    for (const Json &item : answer.at("items")) {
        out.push_back(item.at("id").get<std::string>());
    }
    return out;
}

// Entries e0 to e4 split differently by each field: e1 and e3 are laws, e0 to e2 share a title, e4
// alone has the second authority, and e0 alone has no text. Changing one shifts the expected
// counts below.
Json shelf()
{
    Json entries = Json::array();
    for (int i = 0; i < 5; ++i) {
        entries.push_back(Json { { "id", "e" + std::to_string(i) },
            { "title", i < 3 ? "قانون العمل" : "لائحة" }, { "kind", i % 2 ? "law" : "book" },
            { "publishing_authority", i < 4 ? "وزارة العمل" : "وزارة الصحة" }, { "country", "OM" },
            { "text_available", i != 0 } });
    }
    return entries;
}

TEST(DemoLibrary, PagesAndFiltersAsTheOfficeServerDoesAndCountsTheWholeShelf)
{
    // total counts the matches before paging: limit=2&offset=2 lists two entries but reports 5,
    // and an offset past the end lists none and still reports 5. The q row has encoded spaces
    // around its word and an empty kind, and neither may narrow the result.
    const struct {
        const char *query;
        std::vector<std::string> ids;
        qint64 total;
    } rows[] = {
        { "limit=20&offset=0", { "e0", "e1", "e2", "e3", "e4" }, 5 },
        { "limit=2&offset=2", { "e2", "e3" }, 5 },
        { "limit=2&offset=9", {}, 5 },
        { "kind=law&limit=20&offset=0", { "e1", "e3" }, 2 },
        { "q=%20%D9%82%D8%A7%D9%86%D9%88%D9%86%20&kind=&limit=20&offset=0", { "e0", "e1", "e2" }, 3 },
        { "authority=%D9%88%D8%B2%D8%A7%D8%B1%D8%A9%20%D8%A7%D9%84%D8%B5%D8%AD%D8%A9", { "e4" }, 1 },
        { "country=EG", {}, 0 },
    };
    for (const auto &row : rows) {
        const Json answer = libraryAnswer(shelf(),
            QUrl(QStringLiteral("https://demo/api/v1/zeziv/collected-library?") + QLatin1String(row.query)));
        EXPECT_EQ(ids(answer), row.ids) << row.query;
        EXPECT_EQ(answer.at("total").get<qint64>(), row.total) << row.query;
        // recent and summary ignore the filters: even country=EG, which matches nothing, must
        // return all five entries and the counts of the full shelf.
        EXPECT_EQ(answer.at("recent").size(), 5u) << row.query;
        // Compared as compact bytes, so the order of the keys matters as well as the numbers.
        EXPECT_EQ(json::compact(answer.at("summary")),
            QByteArray(R"({"total":5,"text_available":4,"by_kind":{"book":3,"law":2},)"
                       R"("by_publisher":{"وزارة العمل":4,"وزارة الصحة":1}})"))
            << row.query;
    }
}

TEST(DemoLibrary, TheOfficeShelfHoldsEverySectionAndItsTextReadsInWindows)
{
    std::set<std::string> kinds;
    for (const Json &entry : officeLibrary()) {
        kinds.insert(entry.at("kind").get<std::string>());
    }
    // Checks that these kinds are present; further kinds on the shelf do not fail the test.
    for (const char *kind :
        { "law", "royal_decree", "ministerial_decision", "judgment", "gazette", "book" }) {
        EXPECT_TRUE(kinds.count(kind)) << kind;
    }
    const QUrl first(QStringLiteral("https://demo/x?limit=20&offset=0"));
    const Json window = libraryText(QStringLiteral("om-law-labour-2023"), first);
    const qint64 total = window.at("total").get<qint64>();
    EXPECT_GT(total, 0);
    EXPECT_EQ(window.at("status"), "ready");
    const QString text = QString::fromStdString(window.at("text").get<std::string>());
    // This opening is longer than 20 characters although the window was asked for with limit=20,
    // so limit does not count characters.
    EXPECT_TRUE(text.startsWith(QStringLiteral("قانون العمل الصادر بالمرسوم السلطاني رقم 53/2023")));
    // Starts five past the reported total, to show that reading beyond the end still answers and
    // leaves total unchanged.
    const Json past = libraryText(QStringLiteral("om-law-labour-2023"),
        QUrl(QStringLiteral("https://demo/x?offset=") + QString::number(total + 5)));
    EXPECT_EQ(past.at("text"), "");
    EXPECT_EQ(past.at("total").get<qint64>(), total);
}

TEST(DemoLibrary, UnitsReadAJudgmentWholeAndAnyOtherSourcePageByPage)
{
    // An empty Json() means no neighbouring page. Without a page in the query, the book opens at
    // page 1 with 2 as next; page=12 lies between 11 and 13; the id ending in .p24 selects page
    // 24, the last. The judgment has no neighbours, yet still reports page 3.
    const struct {
        const char *id;
        const char *query;
        const char *display;
        Json previous, next;
        qint64 page;
    } rows[] = {
        { "om-sc-2022-118", "", "complete_judgment", Json(), Json(), 3 },
        { "om-book-labour", "page=12", "source_text_pages", 11, 13, 12 },
        { "om-book-labour", "", "source_text_pages", Json(), 2, 1 },
        { "om-book-labour.p24", "", "source_text_pages", 23, Json(), 24 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.id) + "?" + row.query);
        const Json unit = libraryUnit(
            QString::fromLatin1(row.id), QUrl(QStringLiteral("https://demo/x?") + QLatin1String(row.query)));
        EXPECT_EQ(unit.at("display"), row.display);
        // value() falls back to Json() when the key is absent, so a missing key and an explicit
        // null both pass as no neighbour.
        EXPECT_EQ(unit.value("previous_page", Json()), row.previous);
        EXPECT_EQ(unit.value("next_page", Json()), row.next);
        EXPECT_EQ(unit.at("page_number").get<qint64>(), row.page);
        EXPECT_FALSE(unit.at("text").get<std::string>().empty());
        const Json &item = unit.at("item");
        EXPECT_EQ(item.at("file_sha256").get<std::string>().size(), 64u);
        // Cuts the page suffix: "om-book-labour.p24" gives "om-book-labour". Where ".p" does not
        // occur, find() returns npos and substr() keeps the whole id.
        EXPECT_EQ(item.at("source_entry_id"), std::string(row.id).substr(0, std::string(row.id).find(".p")));
    }
}

} // namespace
} // namespace rarade::demo
