// The WhatsApp assistant page: its seven reads awaited together, a failed policy or billing read,
// answers of the wrong shape, Refresh while a load runs, the return to the foreground, Meta's
// capacity and the hero's counts, the message views' labels, dates and short lists, the reply form
// and its key, and the settings panels handed new templates without loading again.
#include "tests/whatsapp/whatsapp_settings_test.h"

#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/assistant_messages.h"
#include "app/whatsapp/assistant_views.h"
#include "app/whatsapp/whatsapp_assistant.h"
#include "app/whatsapp/whatsapp_reply_controls.h"
#include "tests/modules/act_form_driving.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;

const QByteArray api = "/api/v1";

// Dates are read on a device in Oman.
const bool inMuscat = [] {
    // Runs while the file's constants are initialised, ahead of the tests, so the zone is in place
    // before a date is converted; tzset() makes the C library read TZ again. Muscat is four hours
    // ahead of UTC all year, which the expected times below rely on.
    qputenv("TZ", "Asia/Muscat");
    tzset();
    return true;
}();
// Already holds the full path, so it must not go through apiPath(), which would put the prefix on
// twice.
const QByteArray replySettings = "/api/v1/channels/whatsapp/assistant/reply-settings";

QByteArray apiPath(const char *path)
{
    return api + path;
}

// Builds an outbox record named after its status, so entry("pending") is shown as "Message
// pending". Fields in "more" are written last and replace a default of the same name.
Json entry(const char *status, Json more = Json::object())
{
    Json record = Json { { "display_name", std::string("Message ") + status }, { "status", status } };
    for (auto &[key, value] : more.items()) {
        record[key] = value;
    }
    return record;
}

// Each test starts from a server that answers every read well, changes the answers it cares about,
// and then opens the page with show(). Routes and sign-in have to come before show(), because
// opening the page starts the load.
class AssistantTest : public test::PageTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(inMuscat);
        test::PageTest::SetUp();
        serveDefaults();
    }
    // Sets a good, nearly empty answer for the seven reads and for the panels' own requests. A
    // later route for the same path takes over, which is how a test changes one answer and how a
    // second call here undoes such changes.
    void serveDefaults()
    {
        serve(0, Json::object());
        serve(1, Json { { "ready", true }, { "configured", true } });
        serve(2, Json { { "items", Json::array() } });
        serve(3, Json { { "items", Json::array() } });
        serve(4, Json { { "items", Json::array() } });
        serve(5, Json { { "available", false } });
        serve(6, Json::object());
        server_->route("GET", replySettings,
            jsonReply(
                Json { { "version", 1 }, { "manual_enabled", false }, { "automatic_enabled", false } }));
        for (const char *path : { "/channels/whatsapp/assistant/manual/rules",
                 "/channels/whatsapp/assistant/rules", "/channels/whatsapp/assistant/manual/tasks" }) {
            server_->route("GET", apiPath(path), jsonReply(R"({"items":[]})"));
        }
    }
    // The read is an index into loadPaths(), so the numbers used throughout follow that list's
    // order. An index outside it is not checked.
    void serve(int read, const Json &answer, int status = 200)
    {
        server_->route(
            "GET", apiPath(WhatsAppAssistantState::loadPaths()[size_t(read)]), jsonReply(answer, status));
    }
    // Sends the body exactly as written, for answers whose outer shape is what the test is about.
    void serveRaw(int read, const char *body, int status = 200)
    {
        server_->route(
            "GET", apiPath(WhatsAppAssistantState::loadPaths()[size_t(read)]), jsonReply(body, status));
    }
    void as(const char *role, Json permissions) { signIn(officeUser(std::move(permissions), role)); }
    // Opens the page and returns once its first load is over, so it can't be used while an answer
    // is held back. The reference is good only until closePage().
    WhatsAppAssistant &show()
    {
        WhatsAppAssistantOptions options;
        // Password questions are answered with yes at once, so no dialog waits for input.
        options.confirmPassword = [](QWidget *, PageContext) -> Task<bool> { return confirmed(); };
        // Keeps the page's listener instead of connecting it to the application, so a test can
        // play the state changes itself. It belongs to the page opened last through show().
        options.lifecycle = [this](QObject *, std::function<void(Qt::ApplicationState)> listen) {
            lifecycle_ = std::move(listen);
        };
        auto &page = open<WhatsAppAssistant>(std::move(options));
        settled(page);
        return page;
    }
    static Task<bool> confirmed() { co_return true; }
    // A load requests the first path once, so the requests for that one path give the number of
    // loads since the test began, across all pages opened.
    int loads() const { return server_->requestCount(apiPath(WhatsAppAssistantState::loadPaths()[0])); }
    // Waits for the state first and the widgets second, because labels are filled from the
    // finished state. With nothing running the wait ends at once, so the load has to be started
    // before this is called.
    static void settled(WhatsAppAssistant &page)
    {
        EXPECT_TRUE(processUntil([&] { return !page.state().busy(); }));
        test::settleWidgets();
    }
    // Searches the whole tree below the given widget and returns null when nothing has that name
    // and type.
    template<class W = QLabel> static W *find(QWidget &page, const char *name)
    {
        return page.findChild<W *>(QLatin1String(name));
    }
    static QString text(QWidget &page, const char *name)
    {
        auto *label = find(page, name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    static QStringList texts(QWidget &page, const char *name)
    {
        QStringList out;
        for (QLabel *label : page.findChildren<QLabel *>(QLatin1String(name))) {
            out << label->text();
        }
        return out;
    }
    std::function<void(Qt::ApplicationState)> lifecycle_;
};

// Holding back the first answer shows whether the reads are sent together: if they were sent one
// after another, the other six would never reach the server and the wait would run out.
TEST_F(AssistantTest, AllSevenReadsStartBeforeTheFirstAnswers)
{
    FakeReply held = jsonReply("{}");
    held.holdUntilReleased = true;
    server_->route("GET", apiPath(WhatsAppAssistantState::loadPaths()[0]), held);
    // Opened directly, since show() would wait for a load that can't finish while the answer is
    // held.
    auto &page = open<WhatsAppAssistant>(WhatsAppAssistantOptions {});
    const auto seen = [&](const char *path) {
        for (const FakeRequest &request : server_->requests()) {
            if (request.path == apiPath(path)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(processUntil([&] {
        return std::all_of(
            WhatsAppAssistantState::loadPaths().begin(), WhatsAppAssistantState::loadPaths().end(), seen);
    })) << "every read goes out while the first is held";
    EXPECT_TRUE(page.state().busy());
    EXPECT_FALSE(find<QPushButton>(page, "wa-refresh")->isEnabled()) << "Refresh waits for the held load";
    // click() on a disabled button does nothing in Qt, so the count of 1 below comes from the
    // button being off during the load.
    find<QPushButton>(page, "wa-refresh")->click();
    server_->releaseAll();
    settled(page);
    EXPECT_EQ(loads(), 1) << "a load asked for while one runs is dropped";
    EXPECT_TRUE(find<QPushButton>(page, "wa-refresh")->isEnabled());
}

// The reads don't weigh the same. A 404 on read 6 only leaves the capacity at its waiting text,
// while a 503 on read 0 fails the load as a whole and none of its records are taken over.
TEST_F(AssistantTest, AFailedPolicyReadStillLoadsAndAFailedBillingReadKeepsTheRecords)
{
    serve(6, Json { { "error", "missing" } }, 404);
    serve(3, Json { { "items", Json::array({ entry("pending") }) } });
    auto &page = show();
    EXPECT_FALSE(page.state().error());
    EXPECT_EQ(text(page, "wa-capacity"), QStringLiteral("Awaiting account connection and Meta verification"));
    EXPECT_EQ(text(page, "wa-count-scheduled"), QStringLiteral("1"));

    serve(0, Json { { "error", "down" } }, 503);
    // The outbox answers well but empty here. A row count still at 1 then shows that a failed load
    // doesn't apply the parts that did arrive.
    serve(3, Json { { "items", Json::array() } });
    find<QPushButton>(page, "wa-refresh")->click();
    settled(page);
    EXPECT_EQ(text(page, "wa-error"),
        QStringLiteral("Could not load WhatsApp. Check connection and server update."));
    EXPECT_TRUE(find(page, "wa-error")->isVisible());
    EXPECT_EQ(page.state().outbox().rowCount(), 1) << "the earlier records stay";
    EXPECT_EQ(text(page, "wa-count-scheduled"), QStringLiteral("1"));

    // Only read 0 is mended; read 6 still answers 404, and the load counts as good all the same.
    serve(0, Json::object());
    find<QPushButton>(page, "wa-refresh")->click();
    settled(page);
    EXPECT_FALSE(find(page, "wa-error")->isVisible()) << "the next good load clears the text";
}

// A list read needs an object, and its "items" must be an array if present. A bare array fails
// even with a proper template inside, and so does an object under "items", but an object without
// "items" is simply an empty list.
TEST_F(AssistantTest, AnswersOfTheWrongShapeFailTheLoad)
{
    const struct {
        int read;
        const char *body;
        bool fails;
    } cases[] = {
        { 2, R"([{"template_key":"a","status":"approved"}])", true },
        { 2, R"({"items":{"a":1}})", true },
        { 2, R"({"other":[]})", false },
        { 1, R"([])", true },
        { 0, R"("billing")", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        // Clears the bad answer of the case before. Without it the last case would fail on the []
        // still served for read 1, whatever read 0 did.
        serveDefaults();
        serveRaw(c.read, c.body);
        auto &page = show();
        EXPECT_EQ(page.state().error().has_value(), c.fails);
        // Holds for the failing cases too: the approved template in the first body must not slip
        // into the state.
        EXPECT_TRUE(page.state().templates().empty());
        closePage();
    }
}

// Becoming active isn't enough for a reload; the application must have been hidden before.
// Inactive then active leaves the count at 1, hidden then active brings it to 2.
TEST_F(AssistantTest, TheReturnToTheForegroundLoadsAgain)
{
    show();
    ASSERT_TRUE(lifecycle_);
    ASSERT_EQ(loads(), 1);
    lifecycle_(Qt::ApplicationInactive);
    lifecycle_(Qt::ApplicationActive);
    // Gives a wrongly started load the chance to send its request before the count is checked.
    test::settleWidgets();
    EXPECT_EQ(loads(), 1) << "a window that only lost the focus stays";
    lifecycle_(Qt::ApplicationHidden);
    lifecycle_(Qt::ApplicationActive);
    EXPECT_TRUE(processUntil([&] { return loads() == 2; }));
}

// Verification comes first and the tier second: TIER_2K reads "2,000" when verified but the
// waiting text when not. A verified tier without a label of its own still says it is verified, and
// a limit that isn't an object is treated as unverified.
TEST_F(AssistantTest, MetaCapacityByTierAndVerification)
{
    const struct {
        const char *language;
        Json limit;
        const char *shown;
    } cases[] = {
        { "en", Json { { "verified", true }, { "tier", "TIER_2K" } }, "2,000" },
        { "ar", Json { { "verified", true }, { "tier", "TIER_UNLIMITED" } }, "غير محدود" },
        { "en", Json { { "verified", true }, { "tier", "TIER_NEW" } }, "Verified by Meta" },
        { "en", Json { { "verified", false }, { "tier", "TIER_2K" } },
            "Awaiting account connection and Meta verification" },
        { "en", Json("verified"), "Awaiting account connection and Meta verification" },
    };
    for (const auto &c : cases) {
        // The language is compared as a std::string, because comparing two char pointers would
        // compare addresses. capacityLabel() takes the whole answer of the read, so the limit is
        // wrapped under its key.
        EXPECT_EQ(
            assistant::capacityLabel(Json { { "provider_limit", c.limit } }, c.language == std::string("ar")),
            QString::fromUtf8(c.shown))
            << c.limit.dump();
    }
}

// Five outbox entries give 1 in each of the three counts, so not every status is counted. Of the
// four templates only two are approved: the draft is left out, and so is "APPROVED", as the status
// is compared with its case.
TEST_F(AssistantTest, TheHeroCountsOverTheLoadedLists)
{
    serve(1, Json { { "ready", false } });
    serve(2,
        Json { { "items",
            Json::array({ test::templateRecord("a", "A", "approved", "utility"),
                test::templateRecord("b", "B", "draft", "utility"),
                test::templateRecord("c", "C", "approved", "utility"),
                test::templateRecord("d", "D", "APPROVED", "utility") }) } });
    serve(3,
        Json { { "items",
            Json::array({ entry("sending"), entry("needs_decision"), entry("read"), entry("sent"),
                entry("cancelled") }) } });
    auto &page = show();
    EXPECT_EQ(text(page, "wa-count-scheduled"), QStringLiteral("1"));
    EXPECT_EQ(text(page, "wa-count-held"), QStringLiteral("1"));
    EXPECT_EQ(text(page, "wa-count-delivered"), QStringLiteral("1"));
    EXPECT_EQ(text(page, "wa-count-approved"), QStringLiteral("2"));
    // Only the end is compared, since the label may have something in front of the text. It
    // follows "ready" from read 1 and changes with the next load.
    EXPECT_TRUE(text(page, "wa-status").endsWith(QStringLiteral("Awaiting connection")));

    serve(1, Json { { "ready", true } });
    find<QPushButton>(page, "wa-refresh")->click();
    settled(page);
    EXPECT_TRUE(text(page, "wa-status").endsWith(QStringLiteral("Office WhatsApp connected")));
}

// An unknown code is shown as it came and a missing status as a dash. Reasons differ: a missing
// one and "ready" both give an empty text, so that nothing is added to the sender in the log.
TEST_F(AssistantTest, StatusReasonAndLanguageLabels)
{
    using assistant::languageLabel;
    using assistant::reasonLabel;
    using assistant::statusLabel;
    EXPECT_EQ(statusLabel(QStringLiteral("sending"), false), QStringLiteral("sending"));
    EXPECT_EQ(statusLabel(QStringLiteral("odd"), true), QStringLiteral("odd"));
    EXPECT_EQ(statusLabel(std::nullopt, false), QStringLiteral("—"));
    EXPECT_EQ(statusLabel(QStringLiteral("read"), true), QStringLiteral("مقروءة"));
    EXPECT_EQ(reasonLabel(QStringLiteral("ready"), false), QString());
    EXPECT_EQ(reasonLabel(std::nullopt, false), QString());
    EXPECT_EQ(reasonLabel(QStringLiteral("quiet_hours"), false), QStringLiteral("Outside sending hours"));
    // U+202E would turn the direction of the text after it, so it is removed even from a reason
    // that has no label.
    EXPECT_EQ(reasonLabel(QStringLiteral("x\u202Ey"), false), QStringLiteral("xy")) << "no hidden marks";
    EXPECT_EQ(languageLabel(QStringLiteral("zh_CN")), QStringLiteral("中文"));
    EXPECT_EQ(languageLabel(QStringLiteral("de")), QStringLiteral("—"));
    // The name falls back in steps: without a display_name the template_key is used, and without
    // either a general word in the page's language.
    EXPECT_EQ(assistant::messageName(Json { { "template_key", "k" } }, false), QStringLiteral("k"));
    EXPECT_EQ(assistant::messageName(Json::object(), true), QStringLiteral("رسالة"));
}

// A time without an offset is read as UTC, so 06:07 with or without the Z is 10:07 in Muscat,
// while 06:07+04:00 is already local and stays. The date moves along with the hour: 21:30 UTC on
// 31 December becomes 01:30 on 1 January. Unreadable and missing texts give a dash.
TEST_F(AssistantTest, ShortDatesAreLocalWithServerTimesInUtc)
{
    const struct {
        std::optional<QString> text;
        const char *shown;
    } cases[] = {
        { QStringLiteral("2026-03-05T06:07:00Z"), "5/3 · 10:07" },
        { QStringLiteral("2026-03-05T06:07:00"), "5/3 · 10:07" },
        { QStringLiteral("2026-03-05T06:07:00+04:00"), "5/3 · 06:07" },
        { QStringLiteral("2026-12-31T21:30:00.250Z"), "1/1 · 01:30" },
        { QStringLiteral("x"), "—" },
        { std::nullopt, "—" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(assistant::shortDate(c.text), QString::fromUtf8(c.shown))
            << c.text.value_or(u"none"_qs).toStdString();
    }
}

// One outbox feeds three places: the schedule takes the queued entries, the decision cards take
// needs_decision, and the log keeps all seven.
TEST_F(AssistantTest, TheLogScheduleAndDecisions)
{
    // The order matters, as the checks below address log rows by position: 1 is the "sending"
    // entry, 5 the one needing a decision and 6 the read one.
    serve(3,
        Json { { "items",
            Json::array({
                entry("pending", { { "send_at", "2026-03-05T06:07:00Z" }, { "sender_name", "Huda" } }),
                entry("sending", { { "reason", "ready" }, { "sender_name", "Office" } }),
                entry("scheduled"),
                entry("deferred", { { "language", "ur" } }),
                entry("manual_due"),
                entry("needs_decision", { { "reason", "no_consent" }, { "language", "fr" } }),
                entry("read", { { "created_at", "2026-03-05T06:07:00" } }),
            }) } });
    auto &page = show();
    EXPECT_EQ(texts(page, "wa-scheduled-name"),
        (QStringList {
            u"Message pending"_qs, u"Message sending"_qs, u"Message scheduled"_qs, u"Message deferred"_qs }))
        << "the first four queued, in list order";
    EXPECT_EQ(texts(page, "wa-scheduled-at").first(), QStringLiteral("5/3 · 10:07"));
    EXPECT_EQ(texts(page, "wa-decision-reason"), QStringList { u"No WhatsApp consent"_qs });
    auto *decision = find<QWidget>(page, "wa-decision");
    ASSERT_NE(decision, nullptr);
    // The search starts at the card, so language tags elsewhere on the page don't count.
    EXPECT_EQ(texts(*decision, "wa-tag"), QStringList { u"Français"_qs });

    const RecordListModel &log = page.state().outbox();
    ASSERT_EQ(log.rowCount(), 7);
    EXPECT_EQ(log.cell(1, 2).toString(), QStringLiteral("sending"));
    // Sender and reason share one text with a separator between them. In row 1 the reason "ready"
    // has an empty label, so "Office" stands alone; row 5 has a reason but no sender, so a dash
    // takes the sender's place.
    EXPECT_EQ(log.value(1, "sender").toString(), QStringLiteral("Office")) << "no reason, no \" · \"";
    EXPECT_EQ(log.value(5, "sender").toString(), QStringLiteral("— · No WhatsApp consent"));
    EXPECT_EQ(log.cell(6, 3).toString(), QStringLiteral("5/3 · 10:07")) << "created_at without send_at";
    EXPECT_TRUE(log.value(6, "good").toBool());
    EXPECT_FALSE(log.value(0, "good").toBool());

    find<QPushButton>(page, "wa-review-log")->click();
    EXPECT_EQ(page.state().view(), WhatsAppAssistantState::messageLog);
    test::settleWidgets();
    EXPECT_TRUE(page.messageLog()->isVisible());
}

// The overview shows at most three conversations, and the button to the rest appears only when
// there are more: with 4 it exists, with 3 it is absent rather than disabled. Senders come from
// client_name, then from "from", then a dash.
TEST_F(AssistantTest, ThreeConversationsOnTheOverviewAndAllInTheirView)
{
    const Json all = Json::array({ Json { { "id", 1 }, { "client_name", "Salim" }, { "text", "Hello" } },
        Json { { "id", 2 }, { "from", "+96891234567" } }, Json { { "id", 3 } },
        Json { { "id", 4 }, { "text", "Four" } } });
    const struct {
        int count;
        bool button;
    } cases[] = { { 4, true }, { 3, false } };
    for (const auto &c : cases) {
        Json items = Json::array();
        for (int i = 0; i < c.count; ++i) {
            items.push_back(all[size_t(i)]);
        }
        serve(4, Json { { "items", items } });
        auto &page = show();
        EXPECT_EQ(
            texts(page, "wa-incoming-sender"), (QStringList { u"Salim"_qs, u"+96891234567"_qs, u"—"_qs }));
        auto *button = find<QPushButton>(page, "wa-all-conversations");
        EXPECT_EQ(button != nullptr, c.button);
        // Null is the expected result in the second case, so the click is made only where the
        // button exists.
        if (button) {
            button->click();
            test::settleWidgets();
            EXPECT_EQ(page.state().view(), WhatsAppAssistantState::conversations);
            EXPECT_TRUE(page.conversations()->isVisible());
            EXPECT_EQ(page.conversations()->model()->rowCount(), 4);
        }
        closePage();
    }
}

// Both users have the same permissions, so the difference comes from the role: the secretary has
// no reply button at all, the lawyer has one that stays disabled until manual replies are enabled.
// The overview's buttons and the conversation list must agree at each step.
TEST_F(AssistantTest, ReplyButtonsFollowTheRoleAndTheReplyControls)
{
    serve(4, Json { { "items", Json::array({ Json { { "id", "m1" }, { "client_name", "Salim" } } }) } });
    as("SECRETARY", Json::array({ "messages.read", "messages.write" }));
    {
        // The page is kept in its own block because closePage() ends it and the reference must not
        // be used afterwards.
        auto &page = show();
        EXPECT_EQ(find<QPushButton>(page, "wa-reply"), nullptr);
        EXPECT_FALSE(page.conversations()->replyShown());
        closePage();
    }
    as("LAWYER", Json::array({ "messages.read", "messages.write" }));
    auto &page = show();
    ASSERT_NE(find<QPushButton>(page, "wa-reply"), nullptr);
    EXPECT_FALSE(find<QPushButton>(page, "wa-reply")->isEnabled());
    EXPECT_TRUE(page.conversations()->replyShown());
    EXPECT_FALSE(page.conversations()->replyEnabled());
    // Sets directly what the reply controls otherwise report; the default settings have manual
    // replies off.
    page.state().setManualRepliesEnabled(true);
    test::settleWidgets();
    EXPECT_TRUE(find<QPushButton>(page, "wa-reply")->isEnabled());
    EXPECT_TRUE(page.conversations()->replyEnabled());
}

// The first POST is refused and the second accepted, both from the same open form. The id belongs
// to the form, so a retry carries the one already sent and can be recognised as the same reply.
TEST_F(AssistantTest, TheReplyKeepsItsRequestIdAcrossARefusal)
{
    serve(4, Json { { "items", Json::array({ Json { { "id", 41 }, { "client_name", "Salim" } } }) } });
    // Manual replies are on in the served settings, so the controls themselves must pass this to
    // the page before a reply can be opened.
    server_->route("GET", replySettings,
        jsonReply(Json { { "version", 1 }, { "manual_enabled", true }, { "automatic_enabled", false } }));
    const QByteArray replies = apiPath(WhatsAppAssistantState::repliesPath);
    server_->route("POST", replies, jsonReply(R"({"error":{"code":"provider_down"}})", 503));
    as("LAWYER", Json::array({ "messages.read", "messages.write" }));
    auto &page = show();
    ASSERT_TRUE(processUntil([&] { return page.state().manualRepliesEnabled(); }))
        << "the reply controls told the page";
    test::settleWidgets();
    // Taken before the form opens, so the reload after the save shows as exactly one more.
    const int before = loads();

    // Through the conversation list's own button.
    page.state().setView(WhatsAppAssistantState::conversations);
    test::settleWidgets();
    // The button is an area inside the list's viewport, not a widget, so the click is sent to the
    // viewport at that rectangle. The rectangle is empty until the list is shown and laid out,
    // hence the settling above.
    const QRect button = page.conversations()->replyRect(0);
    ASSERT_FALSE(button.isEmpty());
    QTest::mouseClick(page.conversations()->viewport(), Qt::LeftButton, {}, button.center());
    auto *form = test::shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    // The spaces around the text are there to be trimmed; the body checked below holds "On my
    // way".
    EXPECT_FALSE(test::saveForm(form, { { u"text"_qs, u"  On my way  "_qs } })) << "a refusal keeps the form";
    server_->route("POST", replies, jsonReply("{}"));
    // No fields are filled in again: the text has to survive the refusal inside the form.
    EXPECT_TRUE(test::saveForm(form, {}));

    const auto posts = requestsTo(replies, "POST");
    ASSERT_EQ(posts.size(), 2u);
    const Json first = test::bodyOf(posts[0]);
    std::vector<std::string> keys;
    for (const auto &item : first.items()) {
        keys.push_back(item.key());
    }
    // The comparison covers the order as well as the set of names; sorted keys would start with
    // message_id.
    EXPECT_EQ(keys, (std::vector<std::string> { "request_id", "message_id", "text" }));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{48}$"))
                    .match(QString::fromStdString(first["request_id"].get<std::string>()))
                    .hasMatch());
    // The id stays a number as it came from the inbox and isn't turned into the text "41".
    EXPECT_EQ(first["message_id"], Json(41));
    EXPECT_EQ(first["text"], Json("On my way"));
    EXPECT_EQ(test::bodyOf(posts[1])["request_id"], first["request_id"]) << "the retry is the same request";
    EXPECT_TRUE(processUntil([&] { return loads() == before + 1; }))
        << "the page reloads when the form closes";
}

// The panels get the new templates from the page's state. Their own settings and rules are read
// once when the page opens, so the request counts must not move on Refresh.
TEST_F(AssistantTest, AReloadHandsThePanelsTheNewTemplatesWithoutLoadingThemAgain)
{
    auto &page = show();
    // The panels load apart from the page, so their reads must be over before the counts are
    // taken, or a late first read would look like a second one.
    ASSERT_TRUE(processUntil([&] { return page.replyControls()->controller().loaded(); }));
    const int settingsReads = server_->requestCount(replySettings);
    const int rulesReads = server_->requestCount(apiPath("/channels/whatsapp/assistant/rules"));
    serve(
        2, Json { { "items", Json::array({ test::templateRecord("ack", "Ack", "approved", "utility") }) } });
    find<QPushButton>(page, "wa-refresh")->click();
    settled(page);
    ASSERT_EQ(page.state().templates().size(), 1u);
    EXPECT_EQ(server_->requestCount(replySettings), settingsReads);
    EXPECT_EQ(server_->requestCount(apiPath("/channels/whatsapp/assistant/rules")), rulesReads);
    // The single panel shows that the reload doesn't add another set of controls beside the first.
    EXPECT_EQ(page.findChildren<WhatsAppReplyControls *>().size(), 1);
}

// Counts a run and then fails as a refused request would. The co_return is never reached but makes
// the function a coroutine, so the exception travels through the task. The counter has to outlive
// the task.
Task<> failingOperation(int *runs)
{
    ++*runs;
    throw ApiFailure(QStringLiteral("conflict"), { .status = 409 });
    co_return;
}

// Actions and loads share the busy state. Of the two actions and one load asked for in a row only
// the first action runs, and it ends with one reload even though it failed: 1 load from opening
// plus 1 makes 2.
TEST_F(AssistantTest, AnActionRunsAloneThenReloadsAndShowsOneFixedTextWhenItFailed)
{
    auto &page = show();
    int runs = 0;
    const auto op = [&runs] { return failingOperation(&runs); };
    page.state().action(op);
    page.state().action(op);
    page.state().load();
    settled(page);
    EXPECT_EQ(runs, 1) << "a second action while one runs is dropped";
    EXPECT_EQ(loads(), 2) << "one reload after the action, none of its own for the load asked meanwhile";
    // The reload itself succeeds, yet the failure's text must remain after it. The wording is the
    // page's own; neither "conflict" nor the 409 is shown.
    EXPECT_EQ(text(page, "wa-error"), QStringLiteral("Operation incomplete; check input and connection."));
}

// Two ways to close at a bad moment: with a request still unanswered, and with a reply form open
// whose closing would otherwise reload the page.
TEST_F(AssistantTest, ClosingThePageEndsItsHeldLoadAndItsOpenReply)
{
    FakeReply held = jsonReply(R"({"items":[]})");
    held.holdUntilReleased = true;
    server_->route("GET", apiPath(WhatsAppAssistantState::loadPaths()[3]), held);
    open<WhatsAppAssistant>(WhatsAppAssistantOptions {});
    // Waits until the request has reached the server, so the page is closed in the middle of the
    // load and not before it.
    ASSERT_TRUE(processUntil(
        [&] { return server_->requestCount(apiPath(WhatsAppAssistantState::loadPaths()[3])) == 1; }));
    closePage();
    // The answer comes only now, when the page it was meant for is closed; settling gives anything
    // still waiting for it a chance to run.
    server_->releaseAll();
    test::settleWidgets();

    // Replaces the held route; otherwise the next show() would wait on it.
    serve(3, Json { { "items", Json::array() } });
    serve(4, Json { { "items", Json::array({ Json { { "id", "m1" }, { "client_name", "Salim" } } }) } });
    as("LAWYER", Json::array({ "messages.read", "messages.write" }));
    auto &page = show();
    page.state().setManualRepliesEnabled(true);
    // Opens the form for the first inbox record without going through a button.
    page.state().replyTo(0);
    ASSERT_NE(test::shownWindow<EditDialog>(), nullptr);
    const int before = loads();
    closePage();
    test::settleWidgets();
    // In the reply test, closing the form adds one load. Here the form closes along with its page,
    // so the count has to stay as it was.
    EXPECT_EQ(loads(), before) << "nothing reloads for a closed page";
}

// The language is set before show(), as the page takes its direction when it is built. The log is
// checked separately because the order of its columns has to be mirrored too, with the first one
// on the right.
TEST_F(AssistantTest, ArabicLaysOutRightToLeft)
{
    language_ = "ar";
    serve(3, Json { { "items", Json::array({ entry("pending"), entry("read") }) } });
    auto &page = show();
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    EXPECT_EQ(text(page, "wa-title"), QStringLiteral("WhatsApp"));
    page.state().setView(WhatsAppAssistantState::messageLog);
    test::settleWidgets();
    EXPECT_TRUE(test::firstColumnOnTheRight(page.messageLog()));
}

} // namespace
} // namespace rarade
