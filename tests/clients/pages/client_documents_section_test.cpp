/*
 * Drives a client's profile page against a fake HTTP server and checks its two document lists: the
 * identity documents, reached as section(true), and the list reached as section(false), which
 * shows powers of attorney, all documents or cases. Most tests put canned replies on the server,
 * call show() to open the page, then click or type as a reader would. After each action they wait
 * with settled() or processUntil(), because reads finish asynchronously, and then look at the
 * recorded requests, the widgets found by object name and the controllers. A reply has to be in
 * place before the action that reads it. The request log grows for the whole test, so counts are
 * taken before an action and compared afterwards.
 */
#include "app/documents/view/document_preview.h"
#include "app/net/demo/demo_office_session.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/pager.h"
#include "tests/clients/pages/client_sections_fixture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;
using test::queryValue;

// Needed for the Arabic document types, which are also part of some widget names, and for the
// curly apostrophe. Reading those bytes as Latin-1 would give other characters and find nothing.
QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// With the defaults the record is a small PNG, which an identity row shows as a picture. Tests
// that want no picture download pass a PDF type instead. The document type is a passport even when
// the record is served in the powers of attorney list.
Json document(const char *id, const char *media = "image/png", qint64 size = 1000)
{
    // The std::string makes the plus sign join text; two plain char pointers cannot be added.
    return Json { { "id", id }, { "name", std::string("Passport ") + id }, { "document_type", "جواز سفر" },
        { "version", 2 }, { "title", "Main passport" }, { "document_date", "2024-03-01" },
        { "media_type", media }, { "size_bytes", size } };
}

class ClientDocumentsSectionTest : public test::ClientSectionsTest {
protected:
    // Both sections read this path, so a freshly opened page adds two entries. Tests that expect
    // one section to reload look for exactly one more.
    std::vector<test::FakeRequest> listReads() const { return requestsTo("/api/v1/documents", "GET"); }
    QString label(const QString &name) const
    {
        auto *found = find<QLabel>(name);
        return found ? found->text() : QStringLiteral("<none>");
    }
    // The label of this name inside the row of this key.
    QString rowLabel(const QString &row, const char *name) const
    {
        QWidget *found = find(row);
        auto *inner = found ? found->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
        return inner ? inner->text() : QStringLiteral("<none>");
    }
    // The id goes into the path as it is. An id that needs escaping, such as "a/b", must have its
    // route written out by hand. Calling this again for the same id changes the answer that later
    // reads get.
    void serveExpiry(const char *id, test::FakeReply reply)
    {
        server_->route("GET", QByteArray("/api/v1/administration/document-expiry/") + id, std::move(reply));
    }
    // The content type says PNG whatever the bytes are, so a test can serve a broken picture. With
    // hold set, the answer waits until the test releases this path, which lets it decide which of
    // two downloads finishes last.
    void servePicture(const char *id, QByteArray bytes, bool hold = false)
    {
        test::FakeReply reply;
        reply.headers = { { "Content-Type", "image/png" } };
        reply.body = std::move(bytes);
        reply.holdUntilReleased = hold;
        server_->route("GET", QByteArray("/api/v1/documents/") + id + "/content", std::move(reply));
    }
    // Looks the section up at each call, so it follows the page that is open now.
    const detail::ClientDocumentsController &identityState() const { return section(true)->controller(); }
};

TEST_F(ClientDocumentsSectionTest, WhereTheSectionsStandAndWhoSeesWhat)
{
    // The shared flag goes into the overview reply, while the permissions go to show(). The last
    // three fields are what must be visible; "adds" stands for the add buttons of both sections
    // together.
    struct Case {
        const char *name;
        Json permissions;
        bool shared;
        bool panel, documents, adds;
    };
    // Sharing beats permissions: a shared client hides the consent panel and the add buttons even
    // from a reader who holds everything. Without documents.read the add buttons go too, although
    // documents.write is held.
    const Case cases[] = {
        { "all permissions", allPermissions(), false, true, true, true },
        { "a shared read-only client", allPermissions(), true, false, true, false },
        { "no messages.write", Json::array({ "documents.read", "documents.write", "cases.read" }), false,
            false, true, true },
        { "no documents.read", Json::array({ "documents.write", "messages.write" }), false, true, false,
            false },
        { "no documents.write", Json::array({ "documents.read", "messages.write" }), false, true, true,
            false },
    };
    serveLists(Json::array(), Json::array());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Whether the client is shared comes from the server, so the overview is routed again for
        // each case before the page opens.
        server_->route("GET", "/api/v1/clients/k1/overview", jsonReply(test::clientOverview(c.shared)));
        const size_t reads = listReads().size();
        show(c.permissions);
        EXPECT_EQ(shown(QStringLiteral("client-consent-panel")), c.panel);
        EXPECT_EQ(shown(QStringLiteral("client-documents-section")), c.documents);
        EXPECT_EQ(shown(QStringLiteral("client-identity-section")), c.documents);
        EXPECT_EQ(find(utf8("client-documents-add-وكالة")) != nullptr, c.adds);
        EXPECT_EQ(find(QStringLiteral("client-documents-add-document")) != nullptr, c.adds);
        EXPECT_EQ(find(utf8("client-identity-add-جواز سفر")) != nullptr, c.adds);
        // Positions are compared only when both parts are on the page, since top() uses what
        // find() returns without a null check.
        if (c.panel && c.documents) {
            // The panel first, the documents before the details, the identity documents after them.
            const auto top = [&](const char *name) {
                // The widgets have different parents, so their own y values cannot be compared.
                // Mapping each origin to the page puts them on one scale.
                return find(QString::fromLatin1(name))->mapTo(page_, QPoint()).y();
            };
            EXPECT_LT(top("client-consent-panel"), top("client-documents-section"));
            EXPECT_LT(top("client-documents-section"), top("detailSection"));
            EXPECT_LT(top("detailSection"), top("client-identity-section"));
        }
        // Hiding the sections is not enough: without the permission no list request may be sent at
        // all.
        if (!c.documents) {
            EXPECT_EQ(listReads().size(), reads);
        }
        closePage();
    }
}

TEST_F(ClientDocumentsSectionTest, WhatTheListReadsAsk)
{
    serveLists(Json::array(), Json::array());
    show();
    // Takes the newest request on the path, so it is only meaningful once the page has settled
    // after the last action.
    const auto lastQuery = [&](const char *path) { return test::queryItems(requestsTo(path, "GET").back()); };
    using Items = std::vector<std::pair<QString, QString>>;
    // These are ordered pairs, so comparing them checks the order of the parameters as well as
    // their values, and an extra parameter fails too.
    const Items identity { { u"client_id"_qs, u"k1"_qs }, { u"page"_qs, u"1"_qs },
        { u"page_size"_qs, u"20"_qs }, { u"document_category"_qs, u"identity"_qs } };
    const Items powers { { u"client_id"_qs, u"k1"_qs }, { u"page"_qs, u"1"_qs },
        { u"page_size"_qs, u"20"_qs }, { u"document_type"_qs, utf8("وكالة") } };
    // The two sections read independently and their requests may arrive in either order, so each
    // one is matched against both expected queries.
    ASSERT_EQ(listReads().size(), 2u);
    for (const auto &read : listReads()) {
        const Items items = test::queryItems(read);
        EXPECT_TRUE(items == identity || items == powers) << read.query.toStdString();
    }

    // The search is sent trimmed, and only when not blank.
    auto *search = find<QLineEdit>(QStringLiteral("client-documents-search"));
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->placeholderText(), utf8("Search this client’s documents"));
    // The blanks on both sides must not reach the server: "  lease  " becomes q=lease, placed
    // after the document type.
    QTest::keyClicks(search, QStringLiteral("  lease  "));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(settled());
    Items searched = powers;
    searched.emplace_back(u"q"_qs, u"lease"_qs);
    EXPECT_EQ(lastQuery("/api/v1/documents"), searched);
    search->clear();
    // Three blanks trim to nothing. The query must then have no q at all, not an empty one, so it
    // equals the unsearched query again.
    QTest::keyClicks(search, QStringLiteral("   "));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastQuery("/api/v1/documents"), powers);

    // "All documents" drops the type; "Cases" reads the cases and clears the search.
    clickAndSettle(find(QStringLiteral("client-all-documents-filter")));
    // Dropping the last pair leaves client_id=k1, page=1 and page_size=20. The cases read further
    // down asks for the same three.
    EXPECT_EQ(lastQuery("/api/v1/documents"), (Items(powers.begin(), powers.end() - 1)));
    QTest::keyClicks(search, QStringLiteral("x"));
    clickAndSettle(find(QStringLiteral("client-cases-filter")));
    // The "x" typed just before must not be carried into the cases read, so no q is expected here.
    EXPECT_EQ(lastQuery("/api/v1/cases"), (Items(powers.begin(), powers.end() - 1)));
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Search client cases"));
    // With no cases the state line is the catalog's, not the power-of-attorney message.
    EXPECT_EQ(label(QStringLiteral("client-documents-empty")), QStringLiteral("No matching records"));
    // Going back to the powers of attorney must also bring back their own empty message, since the
    // state line depends on the chosen list.
    clickAndSettle(find(QStringLiteral("client-poa-filter")));
    EXPECT_EQ(label(QStringLiteral("client-documents-empty")),
        QStringLiteral("No powers of attorney are available for this client within your permissions."));
    EXPECT_EQ(label(QStringLiteral("client-identity-empty")),
        QStringLiteral("No identity documents are available within your permissions."));

    // A total of 0 is page 1 of 1, both arrows off.
    auto *pager = find<Pager>(QStringLiteral("client-identity-pager"));
    ASSERT_NE(pager, nullptr);
    // The text is page, page count and total. No records divided by 20 would make zero pages, but
    // the count never drops below one here.
    EXPECT_EQ(pager->text(), QStringLiteral("1 / 1 · 0"));
    EXPECT_FALSE(find(QStringLiteral("client-identity-previous"))->isEnabled());
    EXPECT_FALSE(find(QStringLiteral("client-identity-next"))->isEnabled());
}

TEST_F(ClientDocumentsSectionTest, TheSectionsOutliveTheProfilesRedrawAndShowAFailedRead)
{
    // The answer is readable JSON, but "items" is an object where a list is expected, so the read
    // has to fail on its shape and not on its syntax.
    server_->route("GET", "/api/v1/documents", jsonReply(R"({"items":{"id":"d1"}})"));
    show();
    // Kept to compare addresses after the redraw. An equal pointer shows that the section was kept
    // and not replaced by a new one that looks the same.
    auto *before = section(false);
    auto *error = find<ErrorCard>(QStringLiteral("client-documents-error"));
    ASSERT_NE(error, nullptr);
    QStringList texts;
    // Gathers every label of the card, so the check does not depend on which of them carries the
    // message.
    for (const QLabel *label : error->findChildren<QLabel *>()) {
        texts << label->text();
    }
    EXPECT_TRUE(texts.contains(
        QStringLiteral("The office server returned an invalid response. Refresh or contact support.")));
    // The text is typed without pressing Return. It exists only in the field, so a rebuilt section
    // would lose it.
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("client-documents-search")), QStringLiteral("lease"));
    const size_t reads = listReads().size();
    // The profile reads its overview again and redraws: the sections stay as they were.
    page_->controller().reload();
    ASSERT_TRUE(settled());
    EXPECT_EQ(section(false), before);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("client-documents-search"))->text(), QStringLiteral("lease"));
    // A redraw of the profile must not read the lists again either, even though the last read
    // failed.
    EXPECT_EQ(listReads().size(), reads);
}

// Each row opens a page whose first load succeeds, makes the search fail, mends the server and
// retries. The retry must send the same search text, whichever control starts it.
TEST_F(ClientDocumentsSectionTest, AFailedSearchIsTriedAgainUnderTheSameText)
{
    const struct {
        const char *name;
        bool cases;
        bool typed; // else put in the field whole, as a completion or a paste does
        const char *retry; // the control that reads again
    } rows[] = {
        { "documents, the error card", false, true, "retry" },
        { "documents put in whole, the error card", false, false, "retry" },
        { "cases, the error card", true, true, "retry" },
        { "cases, their chip again", true, true, "client-cases-filter" },
        { "cases put in whole, their chip again", true, false, "client-cases-filter" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        serveLists(Json::array(), Json::array());
        show();
        if (row.cases) {
            clickAndSettle(find(QStringLiteral("client-cases-filter")));
        }
        const char *path = row.cases ? "/api/v1/cases" : "/api/v1/documents";
        // Replaced only after the page has loaded, so it is the search that fails and not the
        // opening read.
        server_->route("GET", path, jsonReply(R"({"error":"boom"})", 500));
        auto *search = find<QLineEdit>(QStringLiteral("client-documents-search"));
        if (row.typed) {
            QTest::keyClicks(search, QStringLiteral("lease"));
        } else {
            // Unlike typed keys, setText() does not emit textEdited. Code that listened to that
            // signal alone would miss text put in this way.
            search->setText(QStringLiteral("lease"));
        }
        QTest::keyClick(search, Qt::Key_Return);
        ASSERT_TRUE(settled());
        auto *error = find<ErrorCard>(QStringLiteral("client-documents-error"));
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(queryValue(requestsTo(path, "GET").back(), "q"), QStringLiteral("lease"));

        // The working lists must be back before the retry, and the count is taken before it as
        // well, so that one click can be held to exactly one read.
        serveLists(Json::array(), Json::array());
        const size_t reads = requestsTo(path, "GET").size();
        // QLatin1String compares the characters; comparing the two char pointers would compare
        // addresses. The retry button is looked up inside the error card, the chip by its name on
        // the page.
        QWidget *retry = QLatin1String(row.retry) == QLatin1String("retry")
            ? error->findChild<QPushButton *>(QStringLiteral("retry"))
            : find(QString::fromLatin1(row.retry));
        clickAndSettle(retry);
        ASSERT_EQ(requestsTo(path, "GET").size(), reads + 1);
        // Choosing "Cases" from another list clears the search, but pressing the chip of the list
        // already shown is a retry and must keep it.
        EXPECT_EQ(queryValue(requestsTo(path, "GET").back(), "q"), QStringLiteral("lease"));
        EXPECT_EQ(
            find<QLineEdit>(QStringLiteral("client-documents-search"))->text(), QStringLiteral("lease"));
        EXPECT_EQ(find<ErrorCard>(QStringLiteral("client-documents-error")), nullptr);
        closePage();
    }
}

TEST_F(ClientDocumentsSectionTest, PagesAndCasesLeadOn)
{
    Json many = Json::array();
    many.push_back(document("d1"));
    // The last argument is the total the server reports, although only one document is sent. At 20
    // to a page, 45 records make 3 pages, hence "1 / 3 · 45" below.
    serveLists(many, Json::array(),
        Json::array({ Json { { "id", "c9" }, { "file_number", "F-7" }, { "number", "55/2026" },
            { "court", "Primary Court" }, { "status", "open" } } }),
        45);
    show();
    auto *pager = find<Pager>(QStringLiteral("client-identity-pager"));
    EXPECT_EQ(pager->text(), QStringLiteral("1 / 3 · 45"));
    clickAndSettle(find(QStringLiteral("client-identity-next")));
    EXPECT_EQ(queryValue(listReads().back(), "page"), QStringLiteral("2"));
    // Page 2 has a page before it, so the back arrow must have come alive.
    EXPECT_TRUE(find(QStringLiteral("client-identity-previous"))->isEnabled());

    clickAndSettle(find(QStringLiteral("client-cases-filter")));
    EXPECT_EQ(
        rowLabel(QStringLiteral("client-documents-case-c9"), "caseTitle"), QStringLiteral("F-7 · 55/2026"));
    // Counted before the click, because opening the case is followed by one more read of the
    // cases. The wait below needs the exact difference.
    const size_t reads = requestsTo("/api/v1/cases").size();
    click(find(QStringLiteral("client-documents-case-c9")));
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/cases").size() == reads + 1; }));
    ASSERT_FALSE(navigator_.requests.empty());
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("CasePage"));
    EXPECT_EQ(navigator_.requests.back().args, (Json { { "case_id", "c9" } }));
}

// Choosing another list of the section, or the profile reading its overview again, leaves the
// reader where they were on the profile.
TEST_F(ClientDocumentsSectionTest, ChoosingAListKeepsThePlaceOnTheProfile)
{
    // Twelve rows in each list make the profile taller than its window; without that there would
    // be nothing to scroll.
    Json many = Json::array();
    for (int i = 1; i <= 12; ++i) {
        many.push_back(document(("d" + std::to_string(i)).c_str()));
    }
    Json cases = Json::array();
    for (int i = 1; i <= 12; ++i) {
        cases.push_back(Json { { "id", "c" + std::to_string(i) }, { "number", std::to_string(i) + "/2026" },
            { "court", "Primary Court" }, { "status", "open" } });
    }
    serveLists(many, many, cases);
    show();
    auto *bar = page_->findChild<QScrollArea *>(QStringLiteral("profileScroll"))->verticalScrollBar();
    QWidget *chips = find(QStringLiteral("client-documents-filters"));
    ASSERT_NE(chips, nullptr);
    // A scroll bar limits setValue() to its range. Setting the place before the layout has given
    // it one would leave the page at the top.
    ASSERT_TRUE(processUntil([&] { return bar->maximum() > 400; }));
    // The chips stand at the top of the view, the page scrolled down to them.
    const int place = chips->mapTo(find(QStringLiteral("profileBody")), QPoint(0, 0)).y() - 8;
    // The place is the chips' y in the scrolled body less 8, so chips at 620 would give 612 and
    // stand 8 pixels below the top edge. It must be above zero, or a page that jumped to the top
    // would pass unnoticed.
    ASSERT_GT(place, 0);
    bar->setValue(place);
    // The first three change the list of the section; "refresh" makes the profile itself read
    // again.
    const struct {
        const char *control;
    } steps[] = { { "client-cases-filter" }, { "client-all-documents-filter" }, { "client-poa-filter" },
        { "refresh" } };
    for (const auto &step : steps) {
        QWidget *control = find(QString::fromLatin1(step.control));
        ASSERT_NE(control, nullptr) << step.control;
        QTest::mouseClick(control, Qt::LeftButton);
        // The load must be seen to start before waiting for its end. Otherwise the page could
        // count as settled while still unchanged, and the check would prove nothing. Either
        // controller may be the one loading, depending on the control.
        ASSERT_TRUE(processUntil([&] {
            return page_->controller().loading() || section(false)->controller().loading();
        })) << step.control;
        ASSERT_TRUE(settled()) << step.control;
        // Lets the new rows take their final sizes, since a late layout change could still move
        // the bar.
        test::settleWidgets();
        EXPECT_EQ(bar->value(), place) << step.control;
    }
}

// A picture needs three things together: the identity section, an image type and a size within the
// limit. The expiry date is read for every opened row, picture or not.
TEST_F(ClientDocumentsSectionTest, WhichRowsShowAPicture)
{
    struct Case {
        const char *name;
        bool identity;
        const char *media;
        qint64 size;
        bool picture;
    };
    // The limit includes its own value: 5 × 1024 × 1024 = 5,242,880 bytes is still shown, and
    // 5,242,881 is not. The last case is small and an image, so only its list rules it out.
    const Case cases[] = {
        { "a 5 MiB identity picture", true, "image/png", 5'242'880, true },
        { "one byte more", true, "image/png", 5'242'881, false },
        { "an identity PDF", true, "application/pdf", 1000, false },
        { "a picture among the powers of attorney", false, "image/png", 1000, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Json record = document("d1", c.media, c.size);
        serveLists(c.identity ? Json::array({ record }) : Json::array(),
            c.identity ? Json::array() : Json::array({ record }));
        serveExpiry("d1", jsonReply(R"({"expires_on":"2027-05-01"})"));
        servePicture("d1", test::pngOf(60, 40));
        show();
        const QString row = QString::fromLatin1(c.identity ? "client-identity-d1" : "client-documents-d1");
        // Earlier cases used the same paths, so both counts start from what is already in the log.
        const size_t expiries = requestsTo("/api/v1/administration/document-expiry/d1").size();
        const size_t downloads = requestsTo("/api/v1/documents/d1/content").size();
        tapRow(row);
        ASSERT_TRUE(processUntil([&] { return rowLabel(row, "expiry") != u"<none>"_qs; }));
        EXPECT_EQ(rowLabel(row, "expiry"), QStringLiteral("Expiry date: 2027-05-01"));
        EXPECT_EQ(requestsTo("/api/v1/administration/document-expiry/d1").size(), expiries + 1);
        if (c.picture) {
            // The picture and the expiry are separate requests, so the expiry being there says
            // nothing about the picture.
            ASSERT_TRUE(
                processUntil([&] { return find(QStringLiteral("client-identity-photo")) != nullptr; }));
            // The 60 × 40 picture is enlarged to a fixed height of 180.
            EXPECT_EQ(find<QLabel>(QStringLiteral("client-identity-photo"))->pixmap().height(), 180);
        } else {
            EXPECT_EQ(find(QStringLiteral("client-identity-photo")), nullptr);
        }
        // A row without a picture must not download the file at all, not merely leave it undrawn.
        EXPECT_EQ(requestsTo("/api/v1/documents/d1/content").size(), downloads + (c.picture ? 1 : 0));
        // The Arabic type stands between U+2068 and U+2069, which isolate its direction. Without
        // them it could reorder the separator and the version number beside it.
        EXPECT_EQ(rowLabel(row, "documentSubtitle"),
            QChar(0x2068) + utf8("جواز سفر") + QChar(0x2069) + u" · Version 2"_qs);
        EXPECT_EQ(rowLabel(row, "documentDate"), QStringLiteral("Document date: 2024-03-01"));
        closePage();
    }
}

TEST_F(ClientDocumentsSectionTest, OnlyTheLastOpenedPictureShows)
{
    serveLists(Json::array({ document("a"), document("b") }), Json::array());
    serveExpiry("a", jsonReply(R"({})"));
    serveExpiry("b", jsonReply(R"({})"));
    // Held back, so that the picture asked for first arrives last.
    servePicture("a", test::pngOf(40, 40), true);
    servePicture("b", test::pngOf(80, 40));
    show();
    tapRow(QStringLiteral("client-identity-a"));
    // The first download must be on its way before the second row opens, or there would be no late
    // answer to ignore.
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/documents/a/content").size() == 1; }));
    tapRow(QStringLiteral("client-identity-b"));
    ASSERT_TRUE(processUntil([&] { return find(QStringLiteral("client-identity-photo")) != nullptr; }));
    server_->release("/api/v1/documents/a/content");
    // The count includes the read that was overtaken. Waiting for 2 makes sure the late bytes have
    // been handled before the checks, which would otherwise pass too early.
    ASSERT_TRUE(processUntil([&] { return identityState().finishedPhotoReads() == 2; }));
    ASSERT_TRUE(settled());
    // Asks for all labels of this name, as a search for one could not show that a second picture
    // exists.
    const auto pictures = page_->findChildren<QLabel *>(QStringLiteral("client-identity-photo"));
    ASSERT_EQ(pictures.size(), 1);
    // At 180 high, the 80 × 40 picture is 360 wide, while the square one of the other row would be
    // 180.
    EXPECT_EQ(pictures[0]->pixmap().width(), 360) << "b's picture, twice as wide as high";
    EXPECT_TRUE(find(QStringLiteral("client-identity-b"))->isAncestorOf(pictures[0]));
    EXPECT_EQ(identityState().photoDocument(), QStringLiteral("b"));
    // No expiry of an empty answer: "No expiry date recorded".
    EXPECT_EQ(
        rowLabel(QStringLiteral("client-identity-a"), "expiry"), QStringLiteral("No expiry date recorded"));
}

TEST_F(ClientDocumentsSectionTest, AReopenedRowDownloadsAgainButReadsNoSecondExpiry)
{
    serveLists(Json::array({ document("d1") }), Json::array());
    serveExpiry("d1", jsonReply(R"({"expires_on":null})"));
    // These bytes cannot be decoded as an image, so the download succeeds and the row still has to
    // report the picture as unavailable.
    servePicture("d1", QByteArray("not a picture"));
    show();
    const QString row = QStringLiteral("client-identity-d1");
    tapRow(row);
    ASSERT_TRUE(processUntil([&] { return rowLabel(row, "photoUnavailable") != u"<none>"_qs; }));
    EXPECT_EQ(
        rowLabel(row, "photoUnavailable"), QStringLiteral("Image unavailable; open the document to review."));
    ASSERT_TRUE(processUntil([&] { return rowLabel(row, "expiry") != u"<none>"_qs; }));
    EXPECT_EQ(rowLabel(row, "expiry"), QStringLiteral("No expiry date recorded"));
    // The second tap closes the row. The controller must let go of the picture at once, so the
    // checks follow without a wait.
    tapRow(row);
    EXPECT_FALSE(identityState().photoDocument().has_value()) << "closing the row drops the picture";
    EXPECT_FALSE(identityState().photoBytes().has_value());
    tapRow(row);
    ASSERT_TRUE(processUntil([&] { return identityState().finishedPhotoReads() == 2; }));
    // The picture was dropped on closing and is fetched a second time. The expiry was kept, even
    // though its answer was null, and is not.
    EXPECT_EQ(requestsTo("/api/v1/documents/d1/content").size(), 2u);
    EXPECT_EQ(requestsTo("/api/v1/administration/document-expiry/d1").size(), 1u);
    // A list load forgets the expiries: the row reads it again once opened.
    clickAndSettle(find(QStringLiteral("client-identity-refresh")));
    // The refresh also closes the row, so the single tap that follows opens it.
    EXPECT_FALSE(identityState().photoDocument().has_value());
    tapRow(row);
    ASSERT_TRUE(
        processUntil([&] { return requestsTo("/api/v1/administration/document-expiry/d1").size() == 2; }));
}

TEST_F(ClientDocumentsSectionTest, AFailedExpiryStaysInItsRow)
{
    // PDFs, so no picture request mixes with the expiry reads.
    serveLists(
        Json::array({ document("d1", "application/pdf"), document("d2", "application/pdf") }), Json::array());
    serveExpiry("d1", jsonReply(R"({"expires_on":"2026-12-31"})"));
    serveExpiry("d2", jsonReply(R"({"detail":"down"})", 503));
    show();
    tapRow(QStringLiteral("client-identity-d1"));
    tapRow(QStringLiteral("client-identity-d2"));
    // Waits for both outcomes, the retry button in one row and the date in the other, since the
    // two answers may come in either order.
    ASSERT_TRUE(processUntil([&] {
        return find(QStringLiteral("client-identity-d2"))
                   ->findChild<QPushButton *>(QStringLiteral("expiryRetry"))
            && rowLabel(u"client-identity-d1"_qs, "expiry") != u"<none>"_qs;
    }));
    EXPECT_EQ(
        find(QStringLiteral("client-identity-d1"))->findChild<QPushButton *>(QStringLiteral("expiryRetry")),
        nullptr);
    EXPECT_EQ(
        rowLabel(QStringLiteral("client-identity-d1"), "expiry"), QStringLiteral("Expiry date: 2026-12-31"));

    // The good answer must be in place before the retry is clicked.
    serveExpiry("d2", jsonReply(R"({"expires_on":"2028-01-01"})"));
    click(
        find(QStringLiteral("client-identity-d2"))->findChild<QPushButton *>(QStringLiteral("expiryRetry")));
    ASSERT_TRUE(processUntil([&] { return rowLabel(u"client-identity-d2"_qs, "expiry") != u"<none>"_qs; }));
    EXPECT_EQ(
        rowLabel(QStringLiteral("client-identity-d2"), "expiry"), QStringLiteral("Expiry date: 2028-01-01"));
    // Retrying one row must not read the other row's date again.
    EXPECT_EQ(requestsTo("/api/v1/administration/document-expiry/d1").size(), 1u);
}

TEST_F(ClientDocumentsSectionTest, IdsAreOneSegmentOfEachPath)
{
    // The slash in "a/b" has to travel as %2F, or it would split the id into two path segments.
    // Escaping does not help with "..", because dots are left as they are and the segment means
    // one level up.
    serveLists(Json::array({ document("a/b"), document("..", "application/pdf") }), Json::array());
    server_->route("GET", "/api/v1/administration/document-expiry/a%2Fb", jsonReply(R"({})"));
    test::FakeReply picture;
    picture.body = test::pngOf(20, 20);
    server_->route("GET", "/api/v1/documents/a%2Fb/content", picture);
    show();
    tapRow(QStringLiteral("client-identity-a/b"));
    ASSERT_TRUE(processUntil([&] { return find(QStringLiteral("client-identity-photo")) != nullptr; }));
    EXPECT_EQ(requestsTo("/api/v1/administration/document-expiry/a%2Fb").size(), 1u);
    // Widget names use the id as it is; only the request path is escaped.
    EXPECT_NE(find(QStringLiteral("client-identity-preview-a/b")), nullptr);
    // An id that would climb out of the path is refused before anything is sent.
    const size_t before = server_->requests().size();
    // The refused row still gets its retry button, so the reader sees a failure although the
    // request log has not grown. Its PDF type keeps a picture download out of the test.
    tapRow(QStringLiteral("client-identity-.."));
    ASSERT_TRUE(processUntil([&] {
        return find(QStringLiteral("client-identity-.."))
            ->findChild<QPushButton *>(QStringLiteral("expiryRetry"));
    }));
    EXPECT_EQ(server_->requests().size(), before);
}

TEST_F(ClientDocumentsSectionTest, AnAddedDocumentSetsTheFilterByItsType)
{
    serveLists(Json::array(), Json::array());
    // The owner is asked where the document comes from; the phone brings it.
    navigator_.answers[QStringLiteral("mobile_uploads.requestPhoneUpload")] = true;
    show();
    // Starts from "All documents", so that adding a power of attorney visibly has to change the
    // filter.
    clickAndSettle(find(QStringLiteral("client-all-documents-filter")));
    // Presses an add button, picks the phone in the dialog and waits for the list to be read once
    // more. The failing checks inside only leave the lambda, not the test.
    const auto addFromPhone = [&](const QString &key) {
        const size_t reads = listReads().size();
        click(find(key));
        QDialog *choice = nullptr;
        // The assignment inside the condition keeps the dialog once it is shown, for the click
        // that follows.
        ASSERT_TRUE(processUntil([&] { return (choice = shownDialog("documentSource")) != nullptr; }));
        QTest::mouseClick(
            choice->findChild<QPushButton *>(QStringLiteral("document-source-phone")), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return listReads().size() == reads + 1; }));
        ASSERT_TRUE(settled());
    };
    addFromPhone(utf8("client-documents-add-وكالة"));
    EXPECT_EQ(
        navigator_.requests.back().args, (Json { { "client_id", "k1" }, { "document_type", "وكالة" } }));
    EXPECT_EQ(queryValue(listReads().back(), "document_type"), utf8("وكالة"));
    EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("client-poa-filter"))->isChecked());

    addFromPhone(QStringLiteral("client-documents-add-document"));
    // A plain document has no type to filter by, so the parameter is left out and reads as an
    // empty string here.
    EXPECT_EQ(queryValue(listReads().back(), "document_type"), QString());
    EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("client-all-documents-filter"))->isChecked());
    EXPECT_EQ(queryValue(listReads().back(), "page"), QStringLiteral("1"));
}

TEST_F(ClientDocumentsSectionTest, TheControlsCarryTheirKeys)
{
    serveLists(Json::array({ document("d1", "application/pdf") }), Json::array());
    // Without cases.read the cases chip has to be missing, while all the other controls stay.
    show(Json::array({ "documents.read", "documents.write" }));
    for (const char *key : { "client-poa-filter", "client-all-documents-filter", "client-documents-add-وكالة",
             "client-documents-add-document", "client-documents-search", "client-documents-previous",
             "client-documents-next", "client-documents-refresh", "client-identity-add-جواز سفر",
             "client-identity-add-إقامة", "client-identity-add-بطاقة شخصية", "client-identity-search",
             "client-identity-d1" }) {
        // Some keys hold Arabic text, so they must be read as UTF-8.
        EXPECT_NE(find(utf8(key)), nullptr) << key;
    }
    EXPECT_EQ(find(QStringLiteral("client-cases-filter")), nullptr) << "no cases.read";
    tapRow(QStringLiteral("client-identity-d1"));
    EXPECT_NE(find(QStringLiteral("client-identity-preview-d1")), nullptr);
}

TEST_F(ClientDocumentsSectionTest, ViewDocumentOpensThePreviewAndReadsTheSamePageAgain)
{
    // A total of 30 gives two pages of 20, so the next arrow works.
    serveLists(Json::array({ document("d1", "application/pdf") }), Json::array(), Json::array(), 30);
    serveExpiry("d1", jsonReply(R"({})"));
    show();
    clickAndSettle(find(QStringLiteral("client-identity-next")));
    tapRow(QStringLiteral("client-identity-d1"));
    const size_t reads = listReads().size();
    clickNamed(QStringLiteral("client-identity-preview-d1"));
    QDialog *preview = nullptr;
    ASSERT_TRUE(processUntil([&] { return (preview = shownDialog("document-preview")) != nullptr; }));
    // The dialog was found by its name alone, and the cast relies on that name belonging to this
    // class. The preview must hold the complete record from the list.
    EXPECT_EQ(static_cast<DocumentPreviewDialog *>(preview)->controller().record(),
        document("d1", "application/pdf"));
    // Closing without accepting is enough to reload the list. It must stay on page 2, whereas an
    // added document starts again at page 1.
    preview->reject();
    ASSERT_TRUE(processUntil([&] { return listReads().size() == reads + 1; }));
    EXPECT_EQ(queryValue(listReads().back(), "page"), QStringLiteral("2"));
    EXPECT_EQ(queryValue(listReads().back(), "document_category"), QStringLiteral("identity"));
}

TEST_F(ClientDocumentsSectionTest, ArabicReadsRightToLeftWithDatesLeftToRight)
{
    // Has to be set before the page is opened.
    language_ = "ar";
    serveLists(Json::array({ document("d1", "application/pdf") }), Json::array());
    serveExpiry("d1", jsonReply(R"({"expires_on":"2027-05-01"})"));
    show();
    tapRow(QStringLiteral("client-identity-d1"));
    ASSERT_TRUE(processUntil([&] { return rowLabel(u"client-identity-d1"_qs, "expiry") != u"<none>"_qs; }));
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    // In Arabic the date stands between U+2066 and U+2069, which keep it left to right; otherwise
    // its parts could be reordered. The English text has no such marks.
    EXPECT_EQ(rowLabel(QStringLiteral("client-identity-d1"), "expiry"),
        utf8("تاريخ الانتهاء: ") + QChar(0x2066) + QStringLiteral("2027-05-01") + QChar(0x2069));
    EXPECT_TRUE(test::firstColumnOnTheRight(
        find(utf8("client-documents-add-وكالة")), find(QStringLiteral("client-documents-add-document"))));
}

// The demo office's clients: their own powers of attorney and passports only.
TEST_F(ClientDocumentsSectionTest, ADemoClientsSectionsHoldOnlyItsOwnDocuments)
{
    // Returns the ids in row order, so comparing the vectors also checks the order and finds any
    // extra row.
    const auto ids = [](const RecordListModel &records) {
        std::vector<QString> out;
        for (int row = 0; row < records.rowCount(); ++row) {
            out.push_back(records.value(row, "id").toString());
        }
        return out;
    };
    // The second client has no identity document, so its empty list shows that nothing leaks in
    // from the first.
    const struct {
        const char *client;
        std::vector<QString> documents, identity;
    } rows[] = {
        { "demo-client-0", { u"demo-document-0"_qs }, { u"demo-document-1"_qs } },
        { "demo-client-1", { u"demo-document-3"_qs }, {} },
    };
    // The session is replaced before a page is opened, so these lists come from the demo office
    // and not from routed replies. One test object serves as both clock and timers.
    session_ = std::make_unique<PublicDemoOfficeSession>([]() -> Task<> { co_return; },
        PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
    for (const auto &row : rows) {
        SCOPED_TRACE(row.client);
        // Opened directly, because the client changes with each row.
        page_ = &open<ClientProfilePage>(QString::fromLatin1(row.client));
        ASSERT_TRUE(settled());
        EXPECT_EQ(ids(section(false)->controller().records()), row.documents);
        EXPECT_EQ(ids(section(true)->controller().records()), row.identity);
        closePage();
    }
}

} // namespace
} // namespace rarade
