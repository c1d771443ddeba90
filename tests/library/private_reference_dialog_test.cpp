// A private reference read in windows of its retained text: paging, the search window the server
// chooses, a search while a window loads, the buttons a record offers, ids as one segment, and the
// failure texts.
#include "app/library/private_reference_dialog.h"
#include "tests/library/oracle_pdf_book.h"
#include "tests/library/private_library_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Checks the dialog that reads a reference's text in windows of 12000 characters. A test routes
// the reply for a window, opens the dialog or clicks a button, and waits until the controller is
// no longer busy. It then compares the offset and search text that were sent with the offset the
// controller took from the answer. Routes must be set before the step that uses them, since
// opening the dialog already asks for the first window.
const QByteArray windowPath = "/api/v1/platform/private-library/r1";

// The id is a Json so that a test can pass null as well as text. The media type and source address
// are left out, and tests about the file or the link add them.
Json record(Json id = "r1")
{
    return Json { { "id", std::move(id) }, { "title", "قانون المعاملات المدنية" },
        { "identifier", "29/2013" }, { "source_date", "2013-05-06" }, { "notes", "النص الكامل" } };
}

// The text is the same at every offset, so tests tell windows apart by the offset. The total is a
// Json because it may be null.
Json window(qint64 offset, Json total)
{
    return Json { { "text", "المادة (1)" }, { "offset", offset }, { "total_characters", std::move(total) } };
}

// Full decoding lets Arabic search text compare as typed. A missing key and an empty value both
// come back empty, so a test that cares about the difference has to ask hasQueryItem().
QString queryValue(const test::FakeRequest &request, const char *key)
{
    return QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

class PrivateReferenceDialogTest : public test::PageTest {
protected:
    PrivateReferenceDialog &openDialog(Json shown = record())
    {
        auto &dialog = open<PrivateReferenceDialog>(std::move(shown), test::scriptedOptions(script_));
        settle(dialog);
        return dialog;
    }
    // Also returns when no request was ever sent, which the refused ids rely on.
    static void settle(PrivateReferenceDialog &dialog)
    {
        ASSERT_TRUE(processUntil([&] { return !dialog.controller().busy(); }));
    }
    // Null when the record offers no such button; the file and link tests use that to check for
    // absence.
    static QPushButton *button(PrivateReferenceDialog &dialog, const char *name)
    {
        return dialog.findChild<QPushButton *>(QLatin1String(name));
    }
    std::shared_ptr<test::PrivateScript> script_ = std::make_shared<test::PrivateScript>();
};

// Next is enabled when the offset plus 12000 is below the total. From offset 0, a total of 12000
// leaves nothing more, while 12001 leaves one character and so a second window at 12000. A null or
// zero total offers no next window.
TEST_F(PrivateReferenceDialogTest, NextIsOfferedOnlyWhileTextRemainsAndAsksTheNextWindow)
{
    struct Case {
        Json total;
        bool next;
    };
    const Case cases[] = { { 12000, false }, { 12001, true }, { nullptr, false }, { 0, false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.total.dump());
        server_->route("GET", windowPath, jsonReply(window(0, c.total)));
        // Requests from earlier cases stay recorded, so each case counts from where it began.
        const size_t before = requestsTo(windowPath).size();
        auto &dialog = openDialog();
        QPushButton *next = button(dialog, "private-reference-next");
        EXPECT_EQ(next->isEnabled(), c.next);
        EXPECT_FALSE(button(dialog, "private-reference-previous")->isEnabled());
        const auto sent = requestsTo(windowPath);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(queryValue(sent.back(), "offset"), u"0"_qs);
        EXPECT_EQ(queryValue(sent.back(), "limit"), u"12000"_qs);
        // The search key is sent even when nothing is searched for; its empty value alone would
        // not show that.
        EXPECT_TRUE(QUrlQuery(QString::fromUtf8(sent.back().query)).hasQueryItem(u"q"_qs));
        if (c.next) {
            server_->route("GET", windowPath, jsonReply(window(12000, c.total)));
            QTest::mouseClick(next, Qt::LeftButton);
            settle(dialog);
            EXPECT_EQ(queryValue(requestsTo(windowPath).back(), "offset"), u"12000"_qs);
            EXPECT_EQ(dialog.controller().offset(), 12000);
            EXPECT_EQ(
                dialog.findChild<QLabel *>(u"private-reference-position"_qs)->text(), u"12000 / 12001"_qs);
        }
        closePage();
    }
}

// A search is sent with offset 0, and the server decides where the window starts: its answer of
// 5000 becomes the dialog's offset. Paging then drops the search, so the next request has an empty
// q and the field is cleared.
TEST_F(PrivateReferenceDialogTest, ASearchTakesTheServersWindowAndPagingForgetsTheSearch)
{
    server_->route("GET", windowPath, jsonReply(window(0, 90000)));
    auto &dialog = openDialog();
    server_->route("GET", windowPath, jsonReply(window(5000, 90000)));
    auto *field = dialog.findChild<QLineEdit *>(u"private-reference-search"_qs);
    field->setText(u"التعويض"_qs);
    QTest::keyClick(field, Qt::Key_Return);
    settle(dialog);
    const test::FakeRequest searched = requestsTo(windowPath).back();
    EXPECT_EQ(queryValue(searched, "offset"), u"0"_qs);
    EXPECT_EQ(queryValue(searched, "q"), u"التعويض"_qs);
    EXPECT_EQ(dialog.controller().offset(), 5000);

    server_->route("GET", windowPath, jsonReply(window(0, 90000)));
    // One window back from 5000 would be -7000, so the request has to stop at 0.
    QTest::mouseClick(button(dialog, "private-reference-previous"), Qt::LeftButton);
    settle(dialog);
    const test::FakeRequest back = requestsTo(windowPath).back();
    EXPECT_EQ(queryValue(back, "offset"), u"0"_qs);
    EXPECT_EQ(queryValue(back, "q"), QString());
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(dialog.controller().offset(), 0);
}

// A search entered during a load is dropped, not queued: after the held reply is released there is
// still one request, and its window is the one shown.
TEST_F(PrivateReferenceDialogTest, ASearchWhileAWindowLoadsSendsNothing)
{
    test::FakeReply held = jsonReply(window(24000, 90000));
    held.holdUntilReleased = true;
    server_->route("GET", windowPath, held);
    // Opened directly, because openDialog() waits for the load to end and this reply is held back
    // until releaseAll().
    auto &dialog = open<PrivateReferenceDialog>(record(), test::scriptedOptions(script_));
    ASSERT_TRUE(processUntil([&] { return requestsTo(windowPath).size() == 1; }));
    auto *field = dialog.findChild<QLineEdit *>(u"private-reference-search"_qs);
    QTest::keyClicks(field, u"x"_qs);
    QTest::keyClick(field, Qt::Key_Return);
    server_->releaseAll();
    settle(dialog);
    EXPECT_EQ(requestsTo(windowPath).size(), 1u);
    // The running load's answer is shown and sets the offset.
    EXPECT_EQ(dialog.controller().offset(), 24000);
    EXPECT_EQ(dialog.controller().text(), u"المادة (1)"_qs);
}

TEST_F(PrivateReferenceDialogTest, TheFileAndSourceButtonsFollowTheRecord)
{
    struct Case {
        const char *mediaType;
        const char *source;
        bool file;
        bool link;
    };
    const Case cases[] = {
        { "application/pdf", "https://qanoon.om/p/1", true, true },
        { "text/html", "http://qanoon.om/p/1", false, false },
        { "", "HTTPS://qanoon.om", false, false },
        { "application/pdf", "", true, false },
    };
    server_->route("GET", windowPath, jsonReply(window(0, 10)));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mediaType) + " " + c.source);
        Json shown = record();
        shown["media_type"] = c.mediaType;
        shown["source_url"] = c.source;
        auto &dialog = openDialog(shown);
        EXPECT_EQ(button(dialog, "private-reference-file") != nullptr, c.file);
        QPushButton *link = button(dialog, "private-reference-source-link");
        EXPECT_EQ(link != nullptr, c.link);
        if (link) {
            QTest::mouseClick(link, Qt::LeftButton);
            // The list of opened links is not cleared between cases. Only the first case has a
            // link, so no earlier entry can satisfy this wait.
            ASSERT_TRUE(processUntil([&] { return !script_->opened.empty(); }));
            EXPECT_EQ(script_->opened.back(), QUrl(QString::fromUtf8(c.source)));
        }
        EXPECT_TRUE(button(dialog, "private-reference-close"));
        closePage();
    }
}

// Slashes in an id are sent as %2F, so "a/../b" stays one path segment and cannot climb to another
// address. An id of "..", an empty one and null are refused before anything is sent, with the
// usual error text.
TEST_F(PrivateReferenceDialogTest, AnIdGoesAsOneSegmentOrNotAtAll)
{
    server_->route("GET", "/api/v1/platform/private-library/a%2F..%2Fb", jsonReply(window(0, 10)));
    auto &kept = openDialog(record("a/../b"));
    EXPECT_EQ(server_->requestCount("/api/v1/platform/private-library/a%2F..%2Fb"), 1);
    EXPECT_FALSE(kept.controller().errorText());
    closePage();
    for (const Json &id : { Json(".."), Json(""), Json(nullptr) }) {
        SCOPED_TRACE(id.dump());
        // Counts requests to all addresses, so one sent to an unexpected path would be noticed
        // too.
        const int before = int(server_->requests().size());
        auto &refused = openDialog(record(id));
        EXPECT_EQ(int(server_->requests().size()), before);
        EXPECT_EQ(refused.controller().errorText(), u"Could not open this section"_qs);
        closePage();
    }
}

// A failed window changes the error but not the text already shown. A failed file has its own
// message, and a later successful click opens the preview.
TEST_F(PrivateReferenceDialogTest, FailuresShowTheirTextsAndKeepTheWindow)
{
    server_->route("GET", windowPath, jsonReply(window(0, 30000)));
    server_->route(
        "GET", "/api/v1/platform/private-library/r1/file", jsonReply(R"({"detail": "gone"})", 404));
    Json shown = record();
    shown["media_type"] = "application/pdf";
    auto &dialog = openDialog(shown);
    server_->route("GET", windowPath, jsonReply(R"({"detail": "drive"})", 503));
    // Possible because 12000 is below the total of 30000, so next is enabled after the first
    // window.
    QTest::mouseClick(button(dialog, "private-reference-next"), Qt::LeftButton);
    settle(dialog);
    EXPECT_EQ(dialog.controller().errorText(), u"Could not open this section"_qs);
    EXPECT_EQ(dialog.controller().text(), u"المادة (1)"_qs);
    QTest::mouseClick(button(dialog, "private-reference-file"), Qt::LeftButton);
    // Waits for this exact text, since the error left by the failed window is already set.
    ASSERT_TRUE(processUntil(
        [&] { return dialog.controller().errorText() == u"Could not open retained original"_qs; }));

    server_->route("GET", "/api/v1/platform/private-library/r1/file",
        test::FakeReply {
            .headers = { { "Content-Type", "application/pdf" } }, .body = test::bookPdf(2, 8) });
    QTest::mouseClick(button(dialog, "private-reference-file"), Qt::LeftButton);
    // Found by name, because the reference dialog is itself a QDialog and the type alone would not
    // tell the two apart.
    auto *preview = test::shownDialog<QDialog>("private-pdf-dialog");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->size(), QSize(1100, 800));
    EXPECT_EQ(preview->findChild<QLabel *>(u"private-pdf-title"_qs)->text(), u"قانون المعاملات المدنية"_qs);
    preview->findChild<QPushButton *>(u"private-pdf-close"_qs)->click();
}

// The language is chosen before the dialog opens, and the translated label of the next button is
// read afterwards.
TEST_F(PrivateReferenceDialogTest, ArabicLaysOutRightToLeft)
{
    language_ = "ar";
    server_->route("GET", windowPath, jsonReply(window(0, 30000)));
    auto &dialog = openDialog();
    EXPECT_TRUE(test::laidOutRightToLeft(&dialog));
    EXPECT_EQ(button(dialog, "private-reference-next")->text(), u"التالي"_qs);
}

} // namespace
} // namespace rarade
