// The managed office servers: the list read and its 30 s timer, the guarded operations with the
// management file, the sync path and the publish, and the cards of what the servers report.
#include "app/platform/managed_offices_page.h"
#include "app/ui/page/record_list_model.h"
#include "tests/platform/platform_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::processUntil;

// Drives the managed offices page against a fake server and a clock the tests move by hand.
// openPage routes the list answer, notes how many reads came before, opens the page and waits for
// its first read. A test then clicks or advances the time and calls settled with the exact number
// of reads expected since the opening, which is 2 after one operation because an operation ends
// with a read. Answers must be routed before the step that asks for them.
constexpr char listPath[] = "/api/v1/platform/managed-offices";
constexpr char publishPath[] = "/api/v1/platform/managed-offices/publish-release";
const QString operationFailure
    = u"Operation incomplete; check the office connection, management file and prepared package"_qs;

// The list is taken by value so that it lives in the coroutine frame; a reference could dangle if
// the caller's list goes before the task runs.
Task<std::vector<PickedFile>> pickedAlready(std::vector<PickedFile> files)
{
    co_return files;
}

// The first office fills every field the card shows, except that its second device has a numeric
// id and no last activity. The second office has no check time, error or status, so its card must
// use the fallbacks.
Json twoOffices()
{
    return Json::parse(R"({"items": [
      {"office_id": "srv-1", "label": "Al Noor Advocates", "last_checked": "2024-03-05T21:10:00Z",
       "last_error": "timeout",
       "status": {"release_version": "R4.1", "devices": [
         {"id": "dev-7", "status": "online", "app_version": "R4.0", "last_activity": "2024-03-05T20:00:00Z"},
         {"id": 12, "status": "offline", "app_version": "R3.9"}]}},
      {"office_id": "srv-2", "label": "Muscat Legal"}]})");
}

class ManagedOffices : public test::PlatformTest {
protected:
    void answerList(const Json &list) { server_->route("GET", listPath, test::jsonReply(list)); }
    // The reads since the page last opened.
    size_t listReads() const { return requestsTo(listPath, "GET").size() - before_; }

    ManagedOfficesPage &openPage(const Json &list = Json { { "items", Json::array() } })
    {
        answerList(list);
        // Counted before the page opens, so the opening read is number 1; a count taken later
        // could already include it.
        before_ = requestsTo(listPath, "GET").size();
        ManagedOfficesPage &page = open<ManagedOfficesPage>();
        EXPECT_TRUE(settled(page, 1));
        return page;
    }

    // Waits until this many reads were answered and nothing runs.
    bool settled(ManagedOfficesPage &page, size_t reads)
    {
        // Too many reads end the wait as well, and the equality below then fails: with 3 reads
        // where 2 were expected the result is false.
        const bool done = processUntil([&] {
            return listReads() >= reads && !page.controller().loading() && !page.controller().busy();
        });
        test::settleWidgets();
        return done && listReads() == reads;
    }

    // The QFile closes as it goes out of scope, so the bytes are written before the path is used.
    // WriteOnly truncates, so a name can be reused.
    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = folder_.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static void pick(ManagedOfficesPage &page, std::vector<PickedFile> files)
    {
        page.controller().setFilePicker([files](QWidget *) { return pickedAlready(files); });
    }

    static QPushButton *button(const ManagedOfficesPage &page, const char *name)
    {
        return page.findChild<QPushButton *>(QLatin1String(name));
    }

    static QString shown(const QWidget &root, const char *name)
    {
        const QLabel *label = test::labelNamed(&root, name);
        return label && label->isVisibleTo(&root) ? label->text() : QString();
    }

    QTemporaryDir folder_;
    size_t before_ = 0;
};

TEST_F(ManagedOffices, TheManagementFileIsSentAsItsJsonValueUnderTheLabel)
{
    // A text of 16,382 letters plus its two quotes makes 16,384 bytes. The trailing space of the
    // next case keeps the JSON valid, so the size alone must cause that refusal.
    const QByteArray atLimit = '"' + QByteArray(16382, 'a') + '"';
    const struct {
        const char *name;
        const char *language;
        QByteArray bytes;
        QString label;
        // Null: refused before any request.
        Json connection;
        // The label expected in the body: trimmed, or the default of the page's language when
        // nothing but spaces is left.
        const char *sentLabel;
    } cases[] = {
        { "16,384 bytes", "en", atLimit, u"  Al Noor  "_qs, Json(std::string(16382, 'a')), "Al Noor" },
        { "16,385 bytes", "en", atLimit + ' ', QString(), Json(), nullptr },
        { "malformed UTF-8", "en", QByteArray("\"\xff\xfe\""), QString(), Json(), nullptr },
        { "not JSON", "en", QByteArray("{"), QString(), Json(), nullptr },
        { "a number", "en", QByteArray("5"), QString(), Json(5), "Law office" },
        { "a text", "ar", QByteArray("\"x\""), u"   "_qs, Json("x"), "مكتب المحاماة" },
    };
    server_->route("POST", listPath, test::jsonReply("{}"));
    // The request log runs through all cases, so the expected total is carried along: a refused
    // file must leave it as it was, a sent one must raise it by one.
    size_t posts = 0;
    for (const auto &c : cases) {
        language_ = c.language;
        ManagedOfficesPage &page = openPage();
        page.labelField()->setText(c.label);
        const QString path = write("office.json", c.bytes);
        pick(page, { PickedFile::onDisk(u"office.json"_qs, path) });
        button(page, "managed-enroll")->click();
        ASSERT_TRUE(settled(page, 2)) << c.name << ": an operation ends with a read";
        const auto sent = requestsTo(listPath, "POST");
        if (c.connection.is_null()) {
            EXPECT_EQ(sent.size(), posts) << c.name;
            EXPECT_EQ(shown(page, "managed-error"),
                language_ == std::string_view("ar")
                    ? u"لم تكتمل العملية؛ تحقق من الاتصال وملف إدارة المكتب والحزمة المجهزة"_qs
                    : operationFailure)
                << c.name;
        } else {
            ASSERT_EQ(sent.size(), ++posts) << c.name;
            // Whole objects are compared, so an extra key fails too. The connection must be the
            // parsed value: a file holding x in quotes arrives as the text x, not as a string that
            // still has the quotes.
            EXPECT_EQ(json::parse(sent.back().body),
                (Json { { "label", c.sentLabel }, { "connection", c.connection } }))
                << c.name;
            EXPECT_FALSE(sent.back().header("Idempotency-Key").has_value()) << c.name;
            EXPECT_EQ(shown(page, "managed-error"), QString()) << c.name;
            EXPECT_EQ(page.labelField()->text(), c.label) << "the label stays";
        }
        closePage();
    }
}

TEST_F(ManagedOffices, ACancelledFileChoiceShowsNothingAndSendsNothing)
{
    ManagedOfficesPage &page = openPage();
    pick(page, {});
    button(page, "managed-enroll")->click();
    // The closing read comes even though nothing was sent.
    ASSERT_TRUE(settled(page, 2));
    EXPECT_TRUE(requestsTo(listPath, "POST").empty());
    EXPECT_EQ(shown(page, "managed-error"), QString());
}

TEST_F(ManagedOffices, APublishSendsAWholeSequenceOnly)
{
    // 1.5 is a number but not a whole one, and an emptied field must not fall back to the 1 the
    // page starts with.
    const struct {
        QString sequence;
        bool sent;
    } cases[] = { { u"1.5"_qs, false }, { QString(), false }, { u"7"_qs, true } };
    server_->route("POST", publishPath, test::jsonReply("{}"));
    for (const auto &c : cases) {
        ManagedOfficesPage &page = openPage();
        EXPECT_EQ(page.versionField()->text(), u"R4.1");
        EXPECT_EQ(page.sequenceField()->text(), u"1");
        page.sequenceField()->setText(c.sequence);
        button(page, "managed-publish")->click();
        ASSERT_TRUE(settled(page, 2)) << c.sequence.toStdString();
        EXPECT_EQ(shown(page, "managed-error"), c.sent ? QString() : operationFailure)
            << c.sequence.toStdString();
        closePage();
    }
    // Counted once over all three openings, so a request from either refused case would show here.
    // The sequence must arrive as the number 7, not as a text.
    const auto sent = requestsTo(publishPath, "POST");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::parse(sent.front().body), (Json { { "version", "R4.1" }, { "sequence", 7 } }));
}

TEST_F(ManagedOffices, ASyncPutsTheOfficeIdIntoThePathAsOneSegment)
{
    // The slash in a/b must become %2F or the id would add a path segment. Encoding does not help
    // with two dots, which URL handling can take as the parent folder, so that id must be refused.
    const struct {
        const char *id;
        // Empty: nothing is sent.
        const char *path;
    } cases[] = {
        { "srv-1", "/api/v1/platform/managed-offices/srv-1/sync" },
        { "a/b", "/api/v1/platform/managed-offices/a%2Fb/sync" },
        { "..", "" },
    };
    for (const auto &c : cases) {
        const Json list
            = { { "items", Json::array({ Json { { "office_id", c.id }, { "label", "Al Noor" } } }) } };
        if (*c.path) {
            server_->route("POST", c.path, test::jsonReply("{}"));
        }
        // The search below starts here and takes any POST, so one sent to a wrong path is found as
        // well.
        const size_t before = server_->requests().size();
        ManagedOfficesPage &page = openPage(list);
        button(page, "managed-sync")->click();
        ASSERT_TRUE(settled(page, 2)) << c.id;
        const auto seen = server_->requests();
        std::vector<QByteArray> posts;
        for (size_t i = before; i < seen.size(); ++i) {
            if (seen[i].method == "POST") {
                posts.push_back(seen[i].path);
            }
        }
        if (*c.path) {
            ASSERT_EQ(posts, std::vector<QByteArray> { c.path }) << c.id;
            EXPECT_EQ(json::parse(requestsTo(c.path).back().body), Json::object());
            EXPECT_EQ(shown(page, "managed-error"), QString()) << c.id;
        } else {
            EXPECT_TRUE(posts.empty()) << c.id;
            EXPECT_EQ(shown(page, "managed-error"), operationFailure) << c.id;
        }
        closePage();
    }
}

TEST_F(ManagedOffices, ACardShowsTheServersStateAndItsDevicesAsPlainText)
{
    ManagedOfficesPage &page = openPage(twoOffices());
    const auto cards = page.findChildren<QWidget *>(u"managed-office"_qs);
    ASSERT_EQ(cards.size(), 2);
    // The error text "timeout" must not appear; a general sentence stands in its place. The
    // numeric id 12 shows as text, and the missing last activity as a dash.
    EXPECT_EQ(test::shownTexts(cards[0]),
        (QStringList { u"Al Noor Advocates"_qs, u"Last checked: 2024-03-05T21:10:00Z"_qs,
            u"Connection or synchronization needs attention"_qs, u"Available version: R4.1"_qs, u"dev-7"_qs,
            u"online • R4.0 • 2024-03-05T20:00:00Z"_qs, u"12"_qs, u"offline • R3.9 • —"_qs }));
    EXPECT_EQ(test::shownTexts(cards[1]),
        (QStringList { u"Muscat Legal"_qs, u"Last checked: —"_qs, u"Available version: —"_qs }));
    // Names and ids come from the server, and a QLabel left on its automatic format could render
    // markup in them.
    for (const QLabel *label : cards[0]->findChildren<QLabel *>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    EXPECT_FALSE(test::labelNamed(&page, "managed-empty")->isVisibleTo(&page));
}

TEST_F(ManagedOffices, WhileAnOperationIsHeldTheButtonsWaitAndTheReadsGoOn)
{
    test::FakeReply held = test::jsonReply("{}");
    held.holdUntilReleased = true;
    server_->route("POST", "/api/v1/platform/managed-offices/srv-1/sync", held);
    ManagedOfficesPage &page = openPage(twoOffices());
    button(page, "managed-sync")->click();
    // settled cannot be used here, since it waits for busy to end and the held reply keeps the
    // page busy.
    ASSERT_TRUE(
        processUntil([&] { return !requestsTo("/api/v1/platform/managed-offices/srv-1/sync").empty(); }));
    test::settleWidgets();
    for (const QPushButton *each : page.findChildren<QPushButton *>()) {
        EXPECT_FALSE(each->isEnabled()) << each->text().toStdString();
    }
    // One timer period passes during the held sync, so the second read is the timer's and the
    // third comes after the release.
    time_.advance(30s);
    ASSERT_TRUE(processUntil([&] { return listReads() == 2 && !page.controller().loading(); }));
    EXPECT_TRUE(page.controller().busy());
    server_->releaseAll();
    ASSERT_TRUE(settled(page, 3));
    EXPECT_TRUE(button(page, "managed-publish")->isEnabled());
}

TEST_F(ManagedOffices, AFailedReadKeepsTheListAndAnEmptyOneSaysSo)
{
    ManagedOfficesPage &page = openPage(twoOffices());
    ASSERT_EQ(page.controller().offices().rowCount(), 2);
    // The reply is valid JSON whose item is a number instead of an object, so the failure must
    // come from reading the content.
    server_->route("GET", listPath, test::jsonReply(R"({"items": [1]})"));
    button(page, "managed-refresh")->click();
    ASSERT_TRUE(settled(page, 2));
    EXPECT_EQ(shown(page, "managed-error"), u"Could not load office status");
    EXPECT_EQ(page.findChildren<QWidget *>(u"managed-office"_qs).size(), 2);

    answerList(Json { { "items", Json::array() } });
    time_.advance(30s);
    ASSERT_TRUE(settled(page, 3));
    EXPECT_EQ(shown(page, "managed-error"), QString()) << "a good read clears the text";
    EXPECT_EQ(shown(page, "managed-empty"), u"No office enrolled yet");
    EXPECT_TRUE(page.findChildren<QWidget *>(u"managed-office"_qs).isEmpty());
}

TEST_F(ManagedOffices, NoReadFollowsThePagesClose)
{
    ManagedOfficesPage &page = openPage();
    // The timer is first shown to run, or the silence after the close would prove nothing. The 90
    // s that follow would bring three more reads.
    time_.advance(30s);
    ASSERT_TRUE(settled(page, 2));
    closePage();
    time_.advance(90s);
    test::settleWidgets();
    EXPECT_EQ(listReads(), 2u);
}

TEST_F(ManagedOffices, InArabicThePageReadsRightToLeftWithVersionsAndIdsLeftToRight)
{
    language_ = "ar";
    ManagedOfficesPage &page = openPage(twoOffices());
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    EXPECT_EQ(page.versionField()->layoutDirection(), Qt::LeftToRight);
    const QString version = test::labelNamed(&page, "managed-office-version")->text();
    EXPECT_TRUE(version.startsWith(u"الإصدار المتاح: "_qs));
    // U+2066 is the Unicode left-to-right isolate, which keeps R4.1 in its own order inside the
    // Arabic sentence.
    EXPECT_TRUE(version.contains(QChar(0x2066)) && version.contains(u"R4.1"_qs)) << "an isolated run";
    EXPECT_EQ(shown(page, "managed-title"), u"المكاتب والتحديثات");
}

} // namespace
} // namespace rarade
