/*
 * Exercises the smaller parts the library page is built from, mostly as plain functions and
 * widgets made on the stack: the jurisdiction notice, the publisher posters, the reference grid's
 * geometry and counts, and the drawn shelf. Most expectations are exact numbers at both sides of a
 * threshold, so moving a threshold by one pixel fails a row. The book card alone runs on the page
 * fixture, because it downloads covers and its requests are counted on the fake server.
 */
#include "app/library/library_index_figures.h"
#include "app/library/library_reference_grid.h"
#include "app/library/publisher_posters.h"
#include "app/library/zeziv_book_card.h"
#include "app/library/zeziv_jurisdiction_notice.h"
#include "app/ui/theme.h"
#include "app/ui/theme_library.h"
#include "tests/library/library_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace rarade::library {
namespace {

using test::processUntil;

TEST(JurisdictionNotice, TellsHowFarAnEntryBindsInOman)
{
    // Country is decided before kind: a country other than OM makes the entry comparative, even
    // for a book or with no kind at all. Otherwise book, journal_article and reference get the
    // reference wording, while a law and an empty entry get the reminder to verify currency. The
    // kind "reference" is paired here with the Arabic wording, the other two with the English.
    const struct {
        Json entry;
        bool arabic;
        const char *text;
        bool comparative;
    } rows[] = {
        { Json { { "country", "EG" }, { "kind", "book" } }, false,
            "Comparative reference from EG; not Omani legislation. Check applicability against current Omani "
            "law.",
            true },
        { Json { { "country", "EG" } }, true,
            "مرجع مقارن من EG — ليس تشريعًا عُمانيًا. تُراجع ملاءمته للمسألة والنص العُماني النافذ.", true },
        { Json { { "kind", "book" } }, false,
            "Zeziv reference; application requires checking current Omani legislation.", false },
        { Json { { "country", "OM" }, { "kind", "journal_article" } }, false,
            "Zeziv reference; application requires checking current Omani legislation.", false },
        { Json { { "kind", "reference" } }, true,
            "مرجع فقهي أو قضائي — يُرجع إلى التشريع العُماني النافذ عند التطبيق.", false },
        { Json { { "country", "OM" }, { "kind", "law" } }, false,
            "Verify legal currency and amendments against the official source.", false },
        { Json::object(), false, "Verify legal currency and amendments against the official source.", false },
    };
    for (const auto &row : rows) {
        const JurisdictionNoticeText notice = jurisdictionNotice(row.entry, row.arabic);
        EXPECT_EQ(notice.text, QString::fromUtf8(row.text)) << row.entry.dump();
        EXPECT_EQ(notice.comparative, row.comparative) << row.entry.dump();
        const ZezivJurisdictionNotice label(notice);
        const LibraryColours colours = libraryColours(Theme::application());
        // The colour follows the comparative flag and not the wording, so the flag must travel
        // with the text into the label.
        EXPECT_EQ(
            label.palette().color(QPalette::WindowText), row.comparative ? colours.warning : colours.muted);
    }
}

TEST(PublisherPosters, EveryPublisherHasItsArtworkAndAStrangerTheScales)
{
    // The size is pinned because the strip below must show one poster for each entry of this table
    // plus one more, 35 + 1 = 36. Adding a publisher means changing both numbers.
    ASSERT_EQ(publisherArtwork().size(), 35u);
    Json all = Json::object();
    for (const auto &[name, key] : publisherArtwork()) {
        EXPECT_EQ(posterArtworkKey(QString::fromUtf8(name)), QLatin1String(key));
        all[name] = 1;
    }
    // This name is not in the artwork table, so its poster falls back to the scales. It has the
    // higher count, 2 against 1, and is still expected last.
    all["مكتب غير مدرج"] = 2;
    const PublisherPosters strip(all, 1200, {});
    ASSERT_EQ(strip.posters().size(), 36u);
    for (const PublisherPoster *poster : strip.posters()) {
        EXPECT_TRUE(poster->hasArtwork()) << poster->artworkKey().toStdString();
    }
    EXPECT_EQ(strip.posters().back()->artworkKey(), u"i-scales"_qs);
    EXPECT_EQ(strip.height(), 254);
    EXPECT_EQ(strip.posters().front()->width(), 188);
    // The same publishers in a narrower window: at 700 the strip is 220 high, against 254 at 1200.
    EXPECT_EQ(PublisherPosters(all, 700, {}).height(), 220);
    for (const LibrarySection &section : librarySections()) {
        // Each section needs both a plain and a night picture among the compiled resources. A null
        // QImage means the path is missing or its format could not be decoded, so a forgotten
        // resource entry shows up here.
        for (const char *form : { ".webp", "-night.webp" }) {
            const QString path
                = u":/assets/library/section-"_qs + QLatin1String(section.key) + QLatin1String(form);
            EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
        }
    }
    EXPECT_FALSE(QImage(u":/assets/library/justice.jpg"_qs).isNull());
}

TEST(ReferenceGridLayout, TheBlockStandsBesideTheFeatureCardOnlyAbove780)
{
    // The two widths steer different things. The window width picks the gap and the small height:
    // 700 gives 10 and 150, 701 already gives 12 and 160. The available width alone decides
    // whether the block stands beside the feature card: 781 does, 780 does not, whatever the
    // window is.
    const struct {
        double window, available;
        bool beside;
        double gap, smallHeight;
    } rows[] = {
        { 1200, 781, true, 12, 160 },
        { 1200, 780, false, 12, 160 },
        { 700, 781, true, 10, 150 },
        { 701, 400, false, 12, 160 },
    };
    for (const auto &row : rows) {
        const ReferenceGridLayout layout = referenceGridLayout(row.window, row.available);
        const auto &cards = layout.cards;
        EXPECT_EQ(cards[1].top() == 0, row.beside) << row.available;
        EXPECT_EQ(cards[1].left() > cards[0].right(), row.beside) << row.available;
        EXPECT_DOUBLE_EQ(cards[1].height(), row.smallHeight) << row.available;
        // The feature card is as tall as two small rows with their gap: 160 * 2 + 12 = 332, or 150
        // * 2 + 10 = 310 in the narrow window.
        EXPECT_DOUBLE_EQ(cards[0].height(), row.smallHeight * 2 + row.gap) << row.available;
        EXPECT_DOUBLE_EQ(cards[5].width(), row.available) << row.available;
        // The last card starts one gap below whichever ends lower, the feature card or the block,
        // so one check serves both arrangements.
        EXPECT_DOUBLE_EQ(cards[5].top(), std::max(cards[0].bottom(), cards[4].bottom()) + row.gap)
            << row.available;
        EXPECT_DOUBLE_EQ(cards[2].left() - cards[1].right(), row.gap) << row.available;
        EXPECT_DOUBLE_EQ(cards[4].right(), row.available) << row.available;
    }
    // 460 is the last width that still counts as compact.
    EXPECT_TRUE(referenceGridLayout(1200, 460).compact);
    EXPECT_FALSE(referenceGridLayout(1200, 461).compact);
}

TEST(ReferenceGrid, CountsChipsAndTheShelf)
{
    // Counts come as loose JSON, so the rows cover odd values. Index 1 is royal_decree, which has
    // no count here and reads 0; the double 2.0 reads as 2 at index 4; index 5 adds book and
    // reference, 5 + 7 = 12.
    const Json counts { { "law", 12 }, { "book", 5 }, { "reference", 7 }, { "judgment", "many" },
        { "gazette", 2.0 } };
    const struct {
        int index;
        qint64 count;
    } rows[] = { { 0, 12 }, { 1, 0 }, { 3, 0 }, { 4, 2 }, { 5, 12 } };
    for (const auto &row : rows) {
        EXPECT_EQ(sectionCount(counts, row.index), row.count) << row.index;
    }
    QStringList recent;
    for (int i = 0; i < 5; ++i) {
        recent.append(u"قانون "_qs + QString::number(i));
    }
    // The counts are passed in although showCounts is off, which proves that the dash comes from
    // the switch and not from missing data. Of the five recent titles the first three become
    // chips.
    const LibraryReferenceGrid hidden({ .arabic = false,
        .showCounts = false,
        .counts = sectionCounts(counts),
        .recent = recent,
        .onOpen = {} });
    EXPECT_EQ(hidden.countText(5), u"—"_qs);
    EXPECT_EQ(hidden.chipTitles(), (QStringList { u"قانون 0"_qs, u"قانون 1"_qs, u"قانون 2"_qs }));
    QString opened;
    const LibraryReferenceGrid shown({ .arabic = false,
        .showCounts = true,
        .counts = sectionCounts(counts),
        .recent = {},
        .onOpen = [&opened](const QString &key) { opened = key; } });
    EXPECT_EQ(shown.countText(5), u"12"_qs);
    EXPECT_TRUE(shown.chipTitles().isEmpty());
    // The callback receives the section's key and not its index.
    shown.open(1);
    EXPECT_EQ(opened, u"royal_decree"_qs);

    const std::vector<ShelfSpine> spines = shelfSpines(QRectF(0, 0, 400, 120));
    ASSERT_GE(spines.size(), 3u);
    const struct {
        int width, percent;
        ShelfColour colour;
    } first[] = { { 20, 92, ShelfColour::paleGrey }, { 13, 60, ShelfColour::brightRed },
        { 14, 65, ShelfColour::silverGrey } };
    // Spines are laid from the right edge leftwards with 5 between them. Their right edges are
    // 400, then 400 - 20 - 5 = 375, then 375 - 13 - 5 = 357. They all stand on 117, which is 3
    // above the bottom of the 120 high area.
    double right = 400;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(spines[i].width, first[i].width) << i;
        EXPECT_EQ(spines[i].heightPercent, first[i].percent) << i;
        EXPECT_EQ(spines[i].colour, int(first[i].colour)) << i;
        EXPECT_DOUBLE_EQ(spines[i].rect.right(), right) << i;
        EXPECT_DOUBLE_EQ(spines[i].rect.bottom(), 117) << i;
        right -= spines[i].width + 5;
    }
    // The shelf must come out alike on each call for the same area. A very wide area stops at 34
    // spines at most, and in a narrower one the last spine may not cross the left edge.
    EXPECT_EQ(shelfSpines(QRectF(0, 0, 400, 120)).size(), spines.size());
    EXPECT_LE(shelfSpines(QRectF(0, 0, 100000, 120)).size(), 34u);
    EXPECT_GE(spines.back().rect.left(), 0);
}

class BookCardTest : public test::PageTest { };

TEST_F(BookCardTest, OneCoverDownloadPerEntryAndAThirdLineOfWhatIsPresent)
{
    // The covers have empty bodies because the test counts requests and never looks at the
    // picture.
    for (const char *id : { "b1", "b2" }) {
        server_->route("GET", QByteArray("/api/v1/zeziv/collected-library/") + id + "/cover",
            test::FakeReply { .headers = { { "Content-Type", "image/png" } }, .body = {} });
    }
    const Json book { { "id", "b1" }, { "title", "الوسيط في شرح قانون العمل العُماني" },
        { "author", "د. سالم" }, { "cover_sha256", "ab" } };
    QList<Json> read;
    auto &card = open<ZezivBookCard>(book, [&read](const Json &entry) { read.append(entry); });
    ASSERT_TRUE(processUntil(
        [this] { return server_->requestCount("/api/v1/zeziv/collected-library/b1/cover") == 1; }));
    EXPECT_EQ(card.detailsLine(), QString());
    EXPECT_EQ(card.findChild<QLabel *>(u"book-byline"_qs)->text(), u"د. سالم"_qs);
    // Setting the same entry again must not fetch its cover a second time; the count of 1 for b1
    // near the end checks this.
    card.setEntry(book);
    Json second = book;
    second["id"] = "b2";
    second["country"] = "EG";
    second["edition"] = 3;
    card.setEntry(second);
    ASSERT_TRUE(processUntil(
        [this] { return server_->requestCount("/api/v1/zeziv/collected-library/b2/cover") == 1; }));
    // The line joins just the fields that are present, here the country and the numeric edition.
    // The first book had neither, so its line was empty.
    EXPECT_EQ(card.detailsLine(), u"EG • 3"_qs);
    // Without an author the byline falls back to the publishing authority, and without
    // cover_sha256 no cover is requested.
    Json bare { { "id", "b3" }, { "publishing_authority", "وزارة العدل والشؤون القانونية" } };
    card.setEntry(bare);
    EXPECT_EQ(card.findChild<QLabel *>(u"book-byline"_qs)->text(), u"وزارة العدل والشؤون القانونية"_qs);
    card.findChild<QPushButton *>(u"book-read"_qs)->click();
    ASSERT_EQ(read.size(), 1);
    // The button hands over the entry the card holds now, not the one it was built with.
    EXPECT_EQ(read.front(), bare);
    // The condition is never true, so this runs the event loop for the full 100 ms. A stray cover
    // request would arrive in that time and spoil the counts below.
    processUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(server_->requestCount("/api/v1/zeziv/collected-library/b1/cover"), 1);
    EXPECT_EQ(server_->requestCount("/api/v1/zeziv/collected-library/b3/cover"), 0);
}

} // namespace
} // namespace rarade::library
