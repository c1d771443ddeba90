#include "app/library/library_anchor.h"
#include "app/library/library_pdf.h"
#include "app/net/api/api_failure.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade::library {
namespace {

TEST(LibraryResultAnchor, FindsTheSourceEntryAndItsPage)
{
    const struct {
        const char *name;
        Json entry;
        int page;
        const char *source;
    } rows[] = {
        { "page suffix", Json { { "id", "k12~p45" } }, 45, "k12" },
        { "dotted page suffix", Json { { "id", "k12.p7" } }, 7, "k12" },
        { "judgment span with sequence", Json { { "id", "j7.j12-14-2" } }, 12, "j7" },
        { "session span", Json { { "id", "j7~s3-9" } }, 3, "j7" },
        { "article suffix takes the page keys", Json { { "id", "b9~a3" }, { "page_number", 300 } }, 300,
            "b9" },
        { "a page past the limit is cut but not used", Json { { "id", "k12~p200000" } }, 1, "k12" },
        { "a page never starts with 0", Json { { "id", "x~p0" } }, 1, "x~p0" },
        { "a page number as text", Json { { "id", "e1" }, { "page_number", "12" } }, 12, "e1" },
        { "a fraction counts its whole part", Json { { "id", "e1" }, { "page", 7.9 } }, 7, "e1" },
        { "0 falls through to start_page", Json { { "id", "e1" }, { "page_number", 0 }, { "start_page", 8 } },
            8, "e1" },
        { "then page", Json { { "id", "e1" }, { "page_number", 0 }, { "start_page", "x" }, { "page", "9" } },
            9, "e1" },
        { "then the first citation with a page",
            Json { { "id", "e1" }, { "page_number", 0 },
                { "source_citations",
                    Json::array({ "not a record", Json { { "page", "0" } }, Json { { "page", 33 } },
                        Json { { "page", 44 } } }) } },
            33, "e1" },
        { "a given source wins over the suffix", Json { { "id", "k12~p45" }, { "source_entry_id", "src-1" } },
            45, "src-1" },
        { "an empty given source cuts the article",
            Json { { "id", "law-3~a7" }, { "source_entry_id", "" }, { "start_page", 4 } }, 4, "law-3" },
        { "a numeric id", Json { { "id", 1234 } }, 1, "1234" },
        { "no id at all", Json::object(), 1, "" },
        { "a page above the limit in the keys", Json { { "id", "e1" }, { "page_number", 100001 } }, 1, "e1" },
        { "the highest page", Json { { "id", "e1" }, { "page_number", 100000 } }, 100000, "e1" },
    };
    for (const auto &row : rows) {
        const LibraryAnchor anchor = libraryResultAnchor(row.entry);
        EXPECT_EQ(anchor.page, row.page) << row.name;
        EXPECT_EQ(anchor.source, QString::fromUtf8(row.source)) << row.name;
    }
}

TEST(LibrarySourceEntry, ReplacesTheIdAndPageAndKeepsTheRest)
{
    const Json entry { { "id", "k12~p45" }, { "title", "قانون العمل" }, { "page_number", "3" },
        { "kind", "law" } };
    const Json source = librarySourceEntry(entry);
    EXPECT_EQ(source,
        (Json { { "id", "k12" }, { "title", "قانون العمل" }, { "page_number", 45 }, { "kind", "law" } }));
    // The PDF keeps the hit's own id in its name while its path names the source.
    EXPECT_EQ(libraryPdfFileName(entry), QStringLiteral("zeziv-k12~p45.pdf"));
    EXPECT_EQ(entryPath(libraryResultAnchor(entry).source, "file"),
        QStringLiteral("/zeziv/collected-library/k12/file"));
}

TEST(LibraryPaths, AnIdIsOneSegmentAndADottedOneIsRefused)
{
    EXPECT_EQ(entryPath(QStringLiteral("a/b c"), "text"),
        QStringLiteral("/zeziv/collected-library/a%2Fb%20c/text"));
    for (const char *id : { "", ".", ".." }) {
        EXPECT_THROW(entryPath(QString::fromUtf8(id), "file"), ApiFailure) << id;
    }
    EXPECT_EQ(libraryPdfFileName(Json { { "id", "a/b" } }), QStringLiteral("zeziv-a_b.pdf"));
}

TEST(LibraryPdfDetails, JoinsThePresentLinesWithTheArabicPageAndBookNote)
{
    const Json entry { { "title", "شرح قانون المعاملات المدنية" }, { "publishing_authority", "" },
        { "identifier", "ISBN 978-9948" }, { "kind", "book" },
        { "source_citations",
            Json::array({ Json { { "title", "الجزء الأول" }, { "author", "د. سالم" }, { "page", 12 } },
                "skip", Json { { "author", "مجهول" } } }) } };
    EXPECT_EQ(libraryPdfDetails(entry),
        QStringLiteral(
            "شرح قانون المعاملات المدنية\nISBN 978-9948\nالجزء الأول — د. سالم — الصفحة: 12\nمجهول\n"
            "المرجع الأصلي الكامل. يبدأ العرض من صفحة التطابق؛ التطابق داخل مرجع لا يثبت وحده بداية "
            "الحكم أو نهايته."));
    EXPECT_EQ(libraryPdfDetails(
                  Json { { "title", "T" }, { "source_url", "https://qanoon.om/p/1" }, { "kind", "law" } }),
        QStringLiteral("T\nhttps://qanoon.om/p/1"));
}

} // namespace
} // namespace rarade::library
