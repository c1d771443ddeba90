/*
 * Drives the activity history dialog against a fake server, from the permission check through
 * paging to the text of each row. Most tests set a route for the audit path, open the dialog for
 * the "cases" panel, wait until its list has loaded or failed, and then read the visible labels by
 * object name. The route must be in place before the dialog opens, because opening starts the
 * first load. Permission, language and time zone also have to be set beforehand, since they decide
 * what is requested and how it is shown.
 */
#include "app/office_settings/activity_history_controller.h"
#include "app/office_settings/activity_history_dialog.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <ctime>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;

// One path for the routes, the request counts and the held answers, so that they all speak of the
// same requests.
const QByteArray kAudit = QByteArrayLiteral("/api/v1/audit");

// Builds an answer as the server sends it. The total is given apart from the items, so a test can
// claim 16 records and send 15, or name another panel than the one asked for.
QByteArray auditPage(const char *panel, qint64 total, Json items)
{
    Json answer = Json::object();
    answer["panel"] = panel;
    answer["total"] = total;
    answer["items"] = std::move(items);
    return QByteArray::fromStdString(answer.dump());
}

// Items that differ only in actor, numbered from 1: loginItems(2) names "Salma 1" and "Salma 2". A
// title therefore tells which item of the answer a row came from.
Json loginItems(int count)
{
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        Json item = Json::object();
        item["actor_name"] = "Salma " + std::to_string(i + 1);
        item["actor_id"] = i + 1;
        item["action"] = "auth.login";
        item["created_at"] = "2024-03-10T08:30:00Z";
        items.push_back(item);
    }
    return items;
}

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Keeps the order of the list, so comparing it with shown() checks the sequence of the rows as
// well as their texts.
QStringList texts(const std::vector<const char *> &list)
{
    QStringList out;
    for (const char *text : list) {
        out.push_back(utf8(text));
    }
    return out;
}

// Sets the machine's time zone for the life of the object.
class ZoneScope {
public:
    // The old value is read in the initializers, before the body overwrites it. Whether the
    // variable was set is kept apart, as qgetenv alone gives an empty array both for an unset
    // variable and for an empty one.
    explicit ZoneScope(const char *zone)
        : had_(qEnvironmentVariableIsSet("TZ"))
        , old_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Changing the variable is not enough: tzset makes the C library read it again.
        tzset();
    }
    // Puts back the former zone, or removes the variable if there was none, so that later tests do
    // not run in this one's zone.
    ~ZoneScope()
    {
        if (had_) {
            qputenv("TZ", old_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    bool had_;
    QByteArray old_;
};

// Keeps the dialog opened last in dialog_, which the helpers below read. They may be called only
// after open().
class ActivityHistoryDialogTest : public test::PageTest {
protected:
    // audit.read is the single permission granted; the test of missing rights signs in again with
    // others.
    void SetUp() override { signIn(officeUser(Json::array({ "audit.read" }))); }

    // Hides the base's open, hence the qualified call. The language is set first because the
    // dialog is built with it.
    ActivityHistoryDialog &open(const char *language = "en")
    {
        language_ = language;
        dialog_ = &PageTest::open<ActivityHistoryDialog>(QStringLiteral("cases"));
        return *dialog_;
    }
    // True once the load has ended, whether well or badly. A test that needs rows must still check
    // them, and one that expects a failure can wait in the same way.
    bool loaded() const
    {
        const auto status = dialog_->controller().list().state().status;
        return status == PageController::Status::loaded || status == PageController::Status::failed;
    }
    // The raw queries in the order the server got them, so front() is the oldest and back() the
    // latest.
    std::vector<QByteArray> auditQueries() const
    {
        std::vector<QByteArray> out;
        for (const auto &request : requestsTo(kAudit, "GET")) {
            out.push_back(request.query);
        }
        return out;
    }
    template<class W> W *find(const char *name) const
    {
        return dialog_->findChild<W *>(QString::fromLatin1(name));
    }
    // Collects the texts of labels that share a name, leaving out those hidden within the dialog,
    // so a label that exists but is not displayed does not count as shown.
    QStringList shown(const char *name) const
    {
        QStringList out;
        for (QLabel *label : dialog_->findChildren<QLabel *>(QString::fromLatin1(name))) {
            if (label->isVisibleTo(dialog_)) {
                out.push_back(label->text());
            }
        }
        return out;
    }
    // Takes the pager's next button as the sign of the list: it is present with the rows and
    // hidden while the skeleton, an error or the empty text stands in their place.
    bool listShown() const { return find<QPushButton>("next")->isVisibleTo(dialog_); }

    ActivityHistoryDialog *dialog_ = nullptr;
};

// Checks both ways in: showPanelAudit must end without leaving a window, and a dialog built
// directly must stay idle.
TEST_F(ActivityHistoryDialogTest, WithoutAuditReadNothingIsShownOrRequested)
{
    server_->route("GET", kAudit, jsonReply(auditPage("cases", 1, loginItems(1))));
    struct Case {
        const char *name;
        Json permissions;
    };
    // The permission has to match as a whole. "audit.read.all" begins with the right name and
    // still gives no access.
    const std::vector<Case> cases {
        { "no permissions", Json::array() },
        { "another audit permission", Json::array({ "audit.write" }) },
        { "a longer name", Json::array({ "audit.read.all" }) },
    };
    for (const Case &c : cases) {
        signIn(officeUser(c.permissions));
        const int requestsBefore = server_->requestCount(kAudit);
        const int before = int(QApplication::topLevelWidgets().size());
        test::runToEnd(
            showPanelAudit(nullptr, context(), QStringLiteral("cases")), std::chrono::milliseconds(500));
        EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before) << c.name;

        // Built directly, the dialog still asks for the permission before it requests anything.
        ActivityHistoryDialog &dialog = open();
        // Runs events for the full 150 milliseconds, so a request started late would be caught by
        // the checks that follow.
        processUntil([] { return false; }, std::chrono::milliseconds(150));
        EXPECT_EQ(dialog.controller().list().state().status, PageController::Status::idle) << c.name;
        EXPECT_EQ(server_->requestCount(kAudit), requestsBefore) << c.name;
    }
    EXPECT_EQ(server_->requestCount(kAudit), 0);
}

// showPanelAudit ends only when its dialog closes, so the test has to find and close the dialog
// from inside the event loop.
TEST_F(ActivityHistoryDialogTest, ShowPanelAuditShowsTheDialogAndEndsWhenItCloses)
{
    server_->route("GET", kAudit, jsonReply(auditPage("cases", 1, loginItems(1))));
    QPointer<ActivityHistoryDialog> seen;
    // Queued before the call that waits. The timer fires while that call is running events, which
    // is when the dialog is on screen.
    QTimer::singleShot(0, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<ActivityHistoryDialog *>(widget); dialog && dialog->isVisible()) {
                seen = dialog;
            }
        }
        if (seen) {
            // Waits for the rows before closing, so that the audit request is certain to have been
            // made and answered.
            processUntil(
                [&] { return seen->controller().list().state().status == PageController::Status::loaded; });
            QTest::mouseClick(seen->findChild<QPushButton *>(QStringLiteral("close")), Qt::LeftButton);
        }
    });
    test::runToEnd(showPanelAudit(nullptr, context(), QStringLiteral("cases")), std::chrono::seconds(10));
    // The dialog may be deleted some turns after the task ends. The QPointer turns null at that
    // moment, which is what is waited for.
    processUntil([&] { return seen.isNull(); }, std::chrono::seconds(2));
    EXPECT_TRUE(seen.isNull()) << "the closed dialog is deleted";
    EXPECT_EQ(auditQueries(), std::vector<QByteArray> { "panel=cases&page=1&page_size=15" });
}

// Takes the two totals around the edge of a page. 15 records fill page 1 exactly and leave next
// disabled; 16 enable it and put a single record on page 2.
TEST_F(ActivityHistoryDialogTest, PagesFifteenAtATime)
{
    struct Case {
        qint64 total;
        bool next;
    };
    for (const Case c : { Case { 15, false }, Case { 16, true } }) {
        // The total is captured by value because the handler goes on answering after this round's
        // variable is gone.
        server_->route("GET", kAudit, [total = c.total](const FakeRequest &request) {
            // The trailing & keeps the match to page 2 itself; without it page=20 would match too.
            const bool second = request.query.contains("page=2&");
            return jsonReply(auditPage("cases", total, loginItems(second ? 1 : 15)));
        });
        open();
        ASSERT_TRUE(processUntil([&] { return loaded(); }));
        EXPECT_EQ(shown("title").size(), 15) << c.total;
        EXPECT_EQ(find<QLabel>("pageLabel")->text(), QStringLiteral("1")) << c.total;
        EXPECT_FALSE(find<QPushButton>("previous")->isEnabled()) << c.total;
        EXPECT_EQ(find<QPushButton>("next")->isEnabled(), c.next) << c.total;
    }
    EXPECT_EQ(auditQueries().front(), QByteArrayLiteral("panel=cases&page=1&page_size=15"));

    // Goes on with the dialog of the last round, whose total is 16.
    QTest::mouseClick(find<QPushButton>("next"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return loaded(); }));
    EXPECT_EQ(auditQueries().back(), QByteArrayLiteral("panel=cases&page=2&page_size=15"));
    EXPECT_EQ(shown("title"), QStringList { QStringLiteral("Salma 1") });
    EXPECT_EQ(find<QLabel>("pageLabel")->text(), QStringLiteral("2"));
    EXPECT_TRUE(find<QPushButton>("previous")->isEnabled());
    // Two pages cover up to 30 records and there are 16, so there is no third page to go to.
    EXPECT_FALSE(find<QPushButton>("next")->isEnabled());

    QTest::mouseClick(find<QPushButton>("previous"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return loaded(); }));
    EXPECT_EQ(auditQueries().back(), QByteArrayLiteral("panel=cases&page=1&page_size=15"));
    EXPECT_EQ(shown("title").size(), 15);
}

// The page size is asked of the server but kept by the dialog too: an answer of 100000 items must
// be cut to the first fifteen.
TEST_F(ActivityHistoryDialogTest, AServerSendingFarMoreThanAPageShowsItsFirstFifteen)
{
    server_->route("GET", kAudit, jsonReply(auditPage("cases", 100000, loginItems(100000))));
    open();
    // The long limit leaves room for building, sending and parsing an answer of this size.
    ASSERT_TRUE(processUntil([&] { return loaded(); }, std::chrono::minutes(2)));
    EXPECT_TRUE(test::settlesWithoutWaiting([&] { return shown("title").size() == 15; }, 5));
    // The cut is made in the model, not just in the view, so the surplus rows are not kept there
    // either.
    EXPECT_EQ(dialog_->controller().model().rowCount(), 15);
    EXPECT_EQ(shown("title").front(), QStringLiteral("Salma 1"));
    EXPECT_TRUE(find<QPushButton>("next")->isEnabled());
    // Bounds the widgets of the whole dialog. One widget for each item sent would pass 300 many
    // times over.
    EXPECT_LT(dialog_->findChildren<QWidget *>().size(), 300);
}

// Covers the first load and a page change, since the rows of page 1 must give way as well while
// page 2 is on its way.
TEST_F(ActivityHistoryDialogTest, SpinnerReplacesTheListWhileAPageLoads)
{
    FakeReply held = jsonReply(auditPage("cases", 16, loginItems(15)));
    // The flag belongs to the routed reply, so the request for page 2 is held just like the first
    // one.
    held.holdUntilReleased = true;
    server_->route("GET", kAudit, held);
    open();
    // Waits for the request to reach the server, not for an answer, which cannot come before the
    // release.
    ASSERT_TRUE(processUntil([&] { return server_->requestCount(kAudit) == 1; }));
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(find<QWidget>("skeleton")->isVisibleTo(dialog_));
    EXPECT_FALSE(listShown());
    server_->release(kAudit);
    ASSERT_TRUE(processUntil([&] { return loaded(); }));
    EXPECT_FALSE(find<QWidget>("skeleton")->isVisibleTo(dialog_));
    EXPECT_TRUE(listShown());

    QTest::mouseClick(find<QPushButton>("next"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return server_->requestCount(kAudit) == 2; }));
    EXPECT_TRUE(find<QWidget>("skeleton")->isVisibleTo(dialog_));
    EXPECT_FALSE(listShown());

    // Closing while the page is on its way: the late answer reaches nothing.
    closePage();
    server_->releaseAll();
    processUntil([] { return false; }, std::chrono::milliseconds(200));
}

// Whatever goes wrong, the dialog shows one error text, no titles and no pager. The table fixes
// which text belongs to which failure.
TEST_F(ActivityHistoryDialogTest, RefusedAnswersShowTheFailureTextWithoutAPager)
{
    const QString general = QStringLiteral("The request could not be completed.");
    const QString invalid
        = QStringLiteral("The office server returned an invalid response. Refresh or contact support.");
    struct Case {
        const char *name;
        FakeReply reply;
        QString text;
    };
    FakeReply cut = jsonReply(auditPage("cases", 1, loginItems(1)));
    // Ends the body after ten bytes, so the answer is incomplete. It is reported as a connection
    // problem, not as an invalid response.
    cut.dropAfter = 10;
    // The panel is checked along with the shape: an answer for "clients", or one naming no panel,
    // is refused although its items are readable. Items that are no list get the invalid response
    // text, while 403 and 404 have wordings of their own.
    const std::vector<Case> cases {
        { "another panel", jsonReply(auditPage("clients", 1, loginItems(1))), general },
        { "no panel", jsonReply(R"({"total": 1, "items": [{"action": "auth.login"}]})"), general },
        { "not an object", jsonReply(R"([{"panel": "cases"}])"), general },
        { "server failure", jsonReply(R"({"error": {"code": "boom"}})", 500), general },
        { "forbidden", jsonReply(R"({"error": {"code": "forbidden"}})", 403),
            QStringLiteral("You do not have permission for this action.") },
        { "items not a list", jsonReply(R"({"panel": "cases", "total": 1, "items": {"a": 1}})"), invalid },
        { "server failure without a body", jsonReply("", 500), general },
        { "not found", jsonReply(R"({"error": {"code": "not_found"}})", 404),
            QStringLiteral("This record is unavailable or outside your authorized access.") },
        { "cut body", cut,
            QStringLiteral("Unable to reach the office server. Check your connection, then retry.") },
        { "an empty list", jsonReply("[]"), general },
    };
    for (const Case &c : cases) {
        server_->route("GET", kAudit, c.reply);
        open();
        ASSERT_TRUE(processUntil([&] { return loaded(); })) << c.name;
        EXPECT_EQ(shown("errorText"), QStringList { c.text }) << c.name;
        const auto *text = find<QLabel>("errorText");
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(text->alignment(), Qt::AlignCenter) << c.name;
        // Closing and opening the dialog again is the way to retry.
        const auto *retry = find<QPushButton>("retry");
        EXPECT_TRUE(retry == nullptr || !retry->isVisibleTo(dialog_)) << c.name;
        EXPECT_FALSE(listShown()) << c.name;
        EXPECT_TRUE(shown("title").isEmpty()) << c.name;
    }
}

// A failure must not stick. The first dialog is closed, the route mended, and a new dialog has to
// ask again.
TEST_F(ActivityHistoryDialogTest, OpeningAgainAfterAFailureReadsAgain)
{
    server_->route("GET", kAudit, jsonReply("", 500));
    open();
    ASSERT_TRUE(processUntil([&] { return loaded(); }));
    ASSERT_EQ(shown("errorText"), QStringList { QStringLiteral("The request could not be completed.") });
    dialog_->reject();
    server_->route("GET", kAudit, jsonReply(auditPage("cases", 2, loginItems(2))));
    open();
    ASSERT_TRUE(processUntil([&] { return loaded(); }));
    // One query for each opening: the failed load was not repeated on its own, and its result was
    // not reused.
    EXPECT_EQ(auditQueries().size(), 2U);
    EXPECT_EQ(shown("title").size(), 2);
    EXPECT_TRUE(shown("errorText").isEmpty());
}

// A missing list, an empty one, and one without a single usable record all end in the same empty
// text, with the pager hidden.
TEST_F(ActivityHistoryDialogTest, AnEmptyPageSaysSo)
{
    struct Case {
        const char *language;
        QByteArray body;
        QString text;
    };
    // In the Arabic case the list has three elements but no object among them, so no row is left
    // to show.
    const std::vector<Case> cases {
        { "en", R"({"panel": "cases", "total": 0, "items": []})",
            QStringLiteral("No recorded activity for this panel.") },
        { "en", R"({"panel": "cases"})", QStringLiteral("No recorded activity for this panel.") },
        { "ar", R"({"panel": "cases", "items": [3, "x", null]})",
            utf8("لا توجد إجراءات مسجّلة لهذه اللوحة.") },
        // A total that is no count pages as unknown, as a missing one does.
        { "en", R"({"panel": "cases", "total": "16", "items": []})",
            QStringLiteral("No recorded activity for this panel.") },
    };
    for (const Case &c : cases) {
        server_->route("GET", kAudit, jsonReply(c.body));
        open(c.language);
        ASSERT_TRUE(processUntil([&] { return loaded(); })) << c.body.constData();
        EXPECT_EQ(shown("emptyTitle"), QStringList { c.text }) << c.body.constData();
        EXPECT_FALSE(listShown()) << c.body.constData();
    }
}

// Traces how a row is worded when parts of its record are missing, null, empty or of the wrong
// type.
TEST_F(ActivityHistoryDialogTest, RowsNameTheActorAndTheAction)
{
    // Six items give five rows, as the bare string is skipped. A record with a name shows it; one
    // with only an id, such as 9 or "u-2", reads "Name unavailable"; one with neither is put down
    // to the system. An empty name counts as none.
    const QByteArray body = R"({"panel": "cases", "total": 6, "items": [
        {"actor_name": "Salma", "actor_id": 4, "action": "auth.login"},
        {"action": "device.revoked"},
        {"actor_id": 9, "action": "case.updated"},
        "not a record",
        {"actor_name": null, "actor_id": null},
        {"actor_name": "", "actor_id": "u-2", "action": 7}
    ]})";
    server_->route("GET", kAudit, jsonReply(body));
    struct Case {
        const char *language;
        std::vector<const char *> titles;
        std::vector<const char *> actions;
    };
    // "case.updated" has no Arabic wording and stays as it was sent. A missing action, or one that
    // is a number, becomes a dash.
    const std::vector<Case> cases {
        { "en", { "Salma", "System", "Name unavailable", "System", "Name unavailable" },
            { "auth.login", "device.revoked", "case.updated", "—", "—" } },
        { "ar", { "Salma", "النظام", "الاسم غير متاح", "النظام", "الاسم غير متاح" },
            { "تسجيل الدخول", "إلغاء اعتماد جهاز", "case.updated", "—", "—" } },
    };
    for (const Case &c : cases) {
        open(c.language);
        ASSERT_TRUE(processUntil([&] { return loaded(); })) << c.language;
        EXPECT_EQ(shown("title"), texts(c.titles)) << c.language;
        QStringList actions;
        for (const QString &subtitle : shown("subtitle")) {
            // A subtitle has the action on its first line and the time after it. These records
            // carry no created_at, so the second part must be a dash.
            actions.push_back(subtitle.section(QLatin1Char('\n'), 0, 0));
            EXPECT_EQ(subtitle.section(QLatin1Char('\n'), 1), QStringLiteral("—")) << c.language;
        }
        EXPECT_EQ(actions, texts(c.actions)) << c.language;
    }
}

// Checks the time text first by itself and then inside a row of the Arabic dialog.
TEST_F(ActivityHistoryDialogTest, TimesAreShownInTheComputersLocalTime)
{
    // Lives to the end of the test, so the dialog opened further down formats its times in the
    // same zone.
    ZoneScope zone("Asia/Muscat");
    struct Case {
        const char *language;
        const char *value;
        std::vector<const char *> parts; // each must appear in the text
    };
    // Muscat is four hours ahead of UTC, so 08:30Z reads 12:30. 21:30 at -07:00 is 04:30Z on the
    // next day and reads 8:30 on Monday, March 11. A text that is no time, or an empty one, gives
    // a dash.
    const std::vector<Case> cases {
        { "en", "2024-03-10T08:30:00Z", { "Sun, Mar 10", " · ", "12:30" } },
        { "en", "2024-03-10T08:30:00.250Z", { "12:30" } },
        { "en", "2024-03-10T21:30:00-07:00", { "Mon, Mar 11", "8:30" } },
        { "ar", "2024-03-10T08:30:00Z", { "الأحد", "10 مارس", " · ", "12:30" } },
        { "en", "garbage", { "—" } },
        { "ar", "", { "—" } },
    };
    for (const Case &c : cases) {
        const QString text
            = activity::timeText(Strings(QString::fromLatin1(c.language)), QString::fromUtf8(c.value));
        for (const QString &part : texts(c.parts)) {
            EXPECT_TRUE(text.contains(part))
                << c.value << " " << text.toStdString() << " lacks " << part.toStdString();
        }
        // The text leaves out the year, so the day and month stand alone even for an old record.
        EXPECT_FALSE(text.contains(QStringLiteral("2024"))) << text.toStdString();
        for (const QChar ch : text) {
            // U+0660 to U+0669 are the Arabic-Indic digits; Arabic texts must use 0 to 9 as well.
            EXPECT_FALSE(ch.unicode() >= 0x0660 && ch.unicode() <= 0x0669)
                << "Western digits: " << text.toStdString();
        }
    }

    server_->route("GET", kAudit,
        jsonReply(
            R"({"panel": "cases", "total": 1, "items": [{"action": "auth.login", "created_at": "2024-03-10T08:30:00Z"}]})"));
    open("ar");
    ASSERT_TRUE(processUntil([&] { return loaded(); }));
    const QStringList subtitles = shown("subtitle");
    ASSERT_EQ(subtitles.size(), 1);
    // The line break is part of the match, so the translated action must fill the first line by
    // itself and the time must come after it.
    EXPECT_TRUE(subtitles[0].startsWith(utf8("تسجيل الدخول\n"))) << subtitles[0].toStdString();
    EXPECT_TRUE(subtitles[0].contains(QStringLiteral("12:30"))) << subtitles[0].toStdString();
}

// Checks the mirrored layout together with the Arabic texts. A total of 16 gives the pager a
// second page to offer.
TEST_F(ActivityHistoryDialogTest, ArabicDialogLaysOutRightToLeft)
{
    server_->route("GET", kAudit, jsonReply(auditPage("cases", 16, loginItems(15))));
    open("ar");
    ASSERT_TRUE(processUntil([&] { return loaded(); }));
    EXPECT_TRUE(test::laidOutRightToLeft(dialog_));
    EXPECT_EQ(dialog_->windowTitle(), utf8("سجل الإجراءات"));
    EXPECT_EQ(find<QPushButton>("close")->text(), utf8("إغلاق"));
    EXPECT_EQ(find<QPushButton>("previous")->text(), utf8("السابق"));
    EXPECT_EQ(find<QPushButton>("next")->text(), utf8("التالي"));
    // The list keeps this size whatever the language or the length of its rows.
    EXPECT_EQ(find<QWidget>("list")->size(), QSize(600, 360));
    auto *title = find<QLabel>("title");
    QWidget *card = title->parentWidget();
    // Maps the title's right end into the card and expects it beyond the middle, which holds when
    // the text is set against the right side.
    EXPECT_GT(title->mapTo(card, QPoint(title->width(), 0)).x(), card->width() / 2);
    // The first button of the pager sits on the right: previous, since reading starts there.
    EXPECT_TRUE(test::firstColumnOnTheRight(find<QPushButton>("previous"), find<QPushButton>("next")));

    // The close button hides the dialog by itself, without showPanelAudit around it.
    QTest::mouseClick(find<QPushButton>("close"), Qt::LeftButton);
    EXPECT_FALSE(dialog_->isVisible());
}

} // namespace
} // namespace rarade
