// The assistant's manual campaign on screen: the panel's choices, buttons, preview bubble and width
// rule; the client selection's count, ticks, paging and searches; and the flow's two requests, its
// refusals, its cancels and a confirmation that meets a running load.
#include "tests/whatsapp/whatsapp_settings_test.h"

#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/flow_grid.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/campaign_clients.h"
#include "app/whatsapp/campaign_panel.h"
#include "app/whatsapp/whatsapp_assistant.h"
#include "app/whatsapp/whatsapp_campaign.h"
#include "app/whatsapp/whatsapp_template_editor.h"
#include "tests/modules/act_form_driving.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;

// Drives the assistant page and its campaign dialogs through their widgets and checks both what
// they show and what reaches a fake server. The fixture routes a working answer for each step and
// signs in a user who may send. Tests then replace single routes, open the page and go through
// client selection, form and preview with the shared helpers. A replaced route counts only for
// requests made after it, so it must be set before the page opens, reloads or submits. The server
// keeps its requests for the whole test, so checks compare counts or take the latest body.
const QByteArray clientsPath = "/api/v1/clients";
const QByteArray previewPath = "/api/v1/channels/whatsapp/assistant/campaigns/preview";
const QByteArray sendPath = "/api/v1/channels/whatsapp/assistant/campaigns";

// Makes an approved Arabic template record. Several records may share a key, which the revision
// test uses.
Json arabic(const char *key, int revision, const char *name, const char *body)
{
    return Json { { "template_key", key }, { "language", "ar" }, { "revision", revision },
        { "display_name", name }, { "status", "approved" }, { "body", body } };
}

// Makes records with consecutive ids from first on: clientItems(21, 20) gives 21 to 40. Odd ids
// prefer English and even ids carry the unknown code "xx", so any two neighbouring rows cover both
// cases.
Json clientItems(int first, int count)
{
    Json items = Json::array();
    for (int id = first; id < first + count; ++id) {
        items.push_back(Json { { "id", id }, { "name", "Client " + std::to_string(id) },
            { "preferred_language", id % 2 ? "en" : "xx" }, { "phone", "+968 9000 " + std::to_string(id) } });
    }
    return items;
}

// Reads the page number from the raw query. The prefix includes the equals sign, so "page_size=20"
// does not match, and "page=2&page_size=20" gives 2. Without a page the result is 0, which the
// paging handlers here would turn into ids starting at -19.
int pageOf(const FakeRequest &request)
{
    for (const QByteArray &pair : request.query.split('&')) {
        if (pair.startsWith("page=")) {
            return pair.mid(5).toInt();
        }
    }
    return 0;
}

class CampaignTest : public test::PageTest {
protected:
    // The base set-up runs first because the routes need its server. Signing in comes last, and a
    // test may sign in again with another role before it opens a page.
    void SetUp() override
    {
        test::PageTest::SetUp();
        for (const char *path : WhatsAppAssistantState::loadPaths()) {
            server_->route("GET", QByteArray("/api/v1") + path, jsonReply(R"({"items":[]})"));
        }
        server_->route(
            "GET", "/api/v1/channels/whatsapp/assistant/connection", jsonReply(R"({"ready":true})"));
        for (const char *path : { "/api/v1/channels/whatsapp/assistant/reply-settings",
                 "/api/v1/channels/whatsapp/assistant/manual/rules",
                 "/api/v1/channels/whatsapp/assistant/rules",
                 "/api/v1/channels/whatsapp/assistant/manual/tasks" }) {
            server_->route("GET", path, jsonReply(R"({"items":[]})"));
        }
        templates(
            { arabic("hearing", 1, "Hearing", "Dear {{1}}"), arabic("payment", 1, "Payment", "Due {{1}}") });
        // Three clients with a total of three make a single page, enough for the helpers that tick
        // the first two.
        clients(clientItems(1, 3), 3);
        server_->route("POST", previewPath,
            jsonReply(
                R"({"languages":{"en":{"eligible":3,"blocked":1}},"items":[{"language":"en","reason":"ready",
                "body":"Dear Client 1"}],"template_revisions":{"hearing":{"en":2}}})"));
        server_->route("POST", sendPath, jsonReply("{}"));
        signIn(officeUser(Json::array({ "messages.read", "messages.write" }), "LAWYER"));
    }
    // Replaces the template list on the server. A page that is already open shows the new list
    // only after a reload.
    void templates(std::vector<Json> records)
    {
        Json items = Json::array();
        for (Json &record : records) {
            items.push_back(std::move(record));
        }
        server_->route(
            "GET", "/api/v1/channels/whatsapp/assistant/templates", jsonReply(Json { { "items", items } }));
    }
    // The total is optional JSON rather than a number, so a test can leave the key out or send a
    // text, a negative or a fraction.
    void clients(Json items, std::optional<Json> total)
    {
        Json answer { { "items", std::move(items) } };
        if (total) {
            answer["total"] = *total;
        }
        server_->route("GET", clientsPath, jsonReply(answer));
    }
    // Opens the page and returns it once its first load has settled. The page's application state
    // listener is kept in lifecycle_, so a test can play a return to the foreground. Each call
    // overwrites the listener of the page before.
    WhatsAppAssistant &show(int width = 1280)
    {
        WhatsAppAssistantOptions options;
        options.lifecycle = [this](QObject *, std::function<void(Qt::ApplicationState)> listen) {
            lifecycle_ = std::move(listen);
        };
        auto &page = open<WhatsAppAssistant>(std::move(options));
        page.window()->resize(width, 1400);
        settled(page);
        return page;
    }
    static void settled(WhatsAppAssistant &page) { test::assistantSettled(page); }
    void reload(WhatsAppAssistant &page) { test::assistantReloaded(page); }
    // Finds the first descendant with that object name and type, or null. Rows repeat their names,
    // so tests that need a later row use findChildren instead.
    template<class W = QWidget> static W *named(QWidget &within, const char *name)
    {
        return within.findChild<W *>(QLatin1String(name));
    }
    static QString bubble(WhatsAppAssistant &page)
    {
        return named<QLabel>(page, "wa-campaign-bubble")->text();
    }

    // Waits for the client fetch before returning, so callers can use the rows at once. The result
    // is null when no such dialog is shown.
    static CampaignClientsDialog *clientsDialog()
    {
        auto *dialog = test::shownWindow<CampaignClientsDialog>();
        if (dialog) {
            loaded(*dialog);
        }
        return dialog;
    }
    // A timeout here is recorded as a failure but does not stop the test.
    static void loaded(CampaignClientsDialog &dialog)
    {
        EXPECT_TRUE(processUntil([&] { return !dialog.controller().loading(); }));
        test::settleWidgets();
    }
    // Looks the boxes up afresh on every call, because a page turn or a search changes the rows.
    // An index counts within the rows on display, not over all clients.
    static QList<QCheckBox *> ticks(CampaignClientsDialog &dialog)
    {
        return dialog.findChildren<QCheckBox *>(u"wa-client-tick"_qs);
    }
    static void turnPage(CampaignClientsDialog &dialog, const char *button)
    {
        named<QPushButton>(dialog, button)->click();
        loaded(dialog);
    }
    // Setting the text does not emit returnPressed, so the signal is sent by hand. The helper does
    // not wait for the answer, which lets a test start a second search while the first is still
    // open.
    static void search(CampaignClientsDialog &dialog, const QString &text)
    {
        auto *field = named<QLineEdit>(dialog, "wa-clients-search");
        field->setText(text);
        Q_EMIT field->returnPressed();
    }
    // Gives the position of a key in the form, as the controller reads its texts by index, or -1
    // when the form has no such key.
    static int field(EditDialog &form, const char *key)
    {
        const auto &fields = form.controller().fields();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].key == QLatin1String(key)) {
                return int(i);
            }
        }
        return -1;
    }
    // From the panel's button: the first two clients, then the form as the test fills it.
    EditDialog *toForm(WhatsAppAssistant &page, const char *button = "wa-campaign-start")
    {
        named<QPushButton>(page, button)->click();
        CampaignClientsDialog *dialog = clientsDialog();
        if (!dialog) {
            return nullptr;
        }
        // The second client is ticked before the first on purpose. The request must then carry the
        // ids as "2", "1", which tells the order of ticking from the order of the rows.
        ticks(*dialog)[1]->click();
        ticks(*dialog)[0]->click();
        dialog->continueButton()->click();
        return test::shownWindow<EditDialog>();
    }
    // Goes from the panel's button to the open preview and submits the form with the typed values.
    // It returns null when the form did not open or its submit was refused, so callers assert on
    // the result before using it.
    CampaignPreviewDialog *toPreview(
        WhatsAppAssistant &page, std::vector<std::pair<QString, QString>> typed = {})
    {
        EditDialog *form = toForm(page);
        if (!form || !test::saveForm(form, std::move(typed))) {
            return nullptr;
        }
        return test::shownWindow<CampaignPreviewDialog>();
    }
    // Parses the bodies of the POST requests to one path, gathered over the whole test. The GET
    // requests to the same path are left out.
    std::vector<Json> bodies(const QByteArray &path) const
    {
        std::vector<Json> out;
        for (const FakeRequest &request : requestsTo(path, "POST")) {
            out.push_back(test::bodyOf(request));
        }
        return out;
    }
    // Holds the listener of the page opened last; it is empty until show() has run.
    std::function<void(Qt::ApplicationState)> lifecycle_;
};

// An empty list and a list with only an English template must look the same, since the panel's
// choices come from Arabic templates. Adding a template stays possible, as it is the way out of
// this state.
TEST_F(CampaignTest, WithoutAnArabicTemplateThePanelOffersNothingToSend)
{
    for (const std::vector<Json> &records : { std::vector<Json> {},
             std::vector<Json> { Json { { "template_key", "e" }, { "language", "en" } } } }) {
        templates(records);
        auto &page = show();
        auto *choice = named<QComboBox>(page, "wa-campaign-template");
        EXPECT_FALSE(choice->isEnabled());
        EXPECT_EQ(choice->count(), 0);
        EXPECT_EQ(choice->placeholderText(), u"Add a template first"_qs);
        EXPECT_FALSE(named(page, "wa-campaign-start")->isEnabled());
        EXPECT_TRUE(named(page, "wa-campaign-add-template")->isEnabled());
        EXPECT_EQ(bubble(page), u"Choose a template to preview its message"_qs);
        closePage();
    }
}

// A reload keeps the chosen template while its key is still offered and falls back to the first
// choice when it is gone. The category is kept as well.
TEST_F(CampaignTest, TheChosenKeyOutlivesAReloadWhileOfferedAndTheLaterEqualRevisionPreviews)
{
    auto &page = show();
    auto *choice = named<QComboBox>(page, "wa-campaign-template");
    ASSERT_EQ(choice->count(), 2);
    EXPECT_EQ(bubble(page), u"Dear {{1}}"_qs) << "the first choice, placeholders as stored";
    choice->setCurrentIndex(1);
    // QComboBox emits activated only when a user picks an entry, not when code sets the index, so
    // the test sends it itself.
    Q_EMIT choice->activated(1);
    EXPECT_EQ(page.state().campaignTemplateKey(), u"payment"_qs);
    EXPECT_EQ(bubble(page), u"Due {{1}}"_qs);
    auto *category = named<QComboBox>(page, "wa-campaign-category");
    category->setCurrentIndex(1);
    Q_EMIT category->activated(1);

    reload(page);
    // The combo box is looked up again after the reload, so the check does not rest on a pointer
    // from before it.
    EXPECT_EQ(named<QComboBox>(page, "wa-campaign-template")->currentData(), u"payment"_qs);
    EXPECT_EQ(page.state().campaignCategory(), u"marketing"_qs);
    EXPECT_EQ(named<QComboBox>(page, "wa-campaign-category")->currentData(), u"marketing"_qs);

    // Three records with one key must give one choice. Revision 2 beats revision 1 although the
    // older record comes last, and of the two records with revision 2 the later one, "second", is
    // previewed.
    templates({ arabic("notice", 2, "Notice", "first"), arabic("notice", 2, "Notice", "second"),
        arabic("notice", 1, "Notice", "older") });
    reload(page);
    choice = named<QComboBox>(page, "wa-campaign-template");
    ASSERT_EQ(choice->count(), 1);
    EXPECT_EQ(choice->currentData(), u"notice"_qs) << "the remembered key is gone: the first choice";
    EXPECT_EQ(bubble(page), u"second"_qs);
    EXPECT_TRUE(named(page, "wa-campaign-start")->isEnabled());
}

// The buttons need both a fitting role and the write permission: a secretary with the permission
// is refused, and so is a lawyer who may only read. For the allowed roles the test also holds a
// load open to see the buttons go off meanwhile.
TEST_F(CampaignTest, OnlyAManagerWithMessagesWriteMayStartOrAddAndNeverWhileBusy)
{
    const struct {
        const char *role;
        Json permissions;
        bool may;
    } cases[] = {
        { "LAWYER", Json::array({ "messages.read", "messages.write" }), true },
        { "OFFICE_OWNER", Json::array({ "messages.read", "messages.write" }), true },
        { "SECRETARY", Json::array({ "messages.read", "messages.write" }), false },
        { "LAWYER", Json::array({ "messages.read" }), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.role) + " " + c.permissions.dump());
        signIn(officeUser(c.permissions, c.role));
        auto &page = show();
        for (const char *button :
            { "wa-campaign-start", "wa-campaign-add-template", "wa-send-through-meta" }) {
            EXPECT_EQ(named(page, button)->isEnabled(), c.may) << button;
        }
        if (c.may) {
            // The billing answer is held back, so the refresh stays unfinished and the page stays
            // busy for as long as the checks need.
            server_->route("GET", "/api/v1/channels/whatsapp/assistant/billing",
                FakeReply { .body = "{}", .holdUntilReleased = true });
            page.findChild<QPushButton *>(u"wa-refresh"_qs)->click();
            ASSERT_TRUE(page.state().busy());
            for (const char *button :
                { "wa-campaign-start", "wa-campaign-add-template", "wa-send-through-meta" }) {
                EXPECT_FALSE(named(page, button)->isEnabled()) << button << " while busy";
            }
            // The plain answer is routed before the release, so that a billing request made
            // afterwards is not held as well.
            server_->route("GET", "/api/v1/channels/whatsapp/assistant/billing", jsonReply("{}"));
            server_->releaseAll();
            settled(page);
        }
        closePage();
    }
}

// The empty name field shows that the editor opened for a new template and not for the one chosen
// in the panel.
TEST_F(CampaignTest, AddTemplateOpensTheEditorForANewTemplate)
{
    auto &page = show();
    named<QPushButton>(page, "wa-campaign-add-template")->click();
    auto *editor = test::shownWindow<WhatsAppTemplateEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(named<QLineEdit>(*editor, "wa-template-name")->text().isEmpty());
    editor->reject();
    test::settleWidgets();
}

TEST_F(CampaignTest, TheCardIsSideBySideFrom720AndStackedBelow)
{
    auto &page = show();
    FlowGrid *grid = page.campaignPanel()->grid();
    // The card's width is the grid's and the card's inner spacing of 12 on both sides.
    EXPECT_EQ(grid->columnsFor(720 - 24), 2);
    // A card of 719 leaves the grid 695 after the two margins of 12, one less than the 696 that
    // still gives two columns.
    EXPECT_EQ(grid->columnsFor(719 - 24), 1);
    const struct {
        int window;
        bool beside;
    } cases[] = { { 1280, true }, { 700, false } };
    for (const auto &c : cases) {
        page.window()->resize(c.window, 1400);
        test::settleWidgets();
        QWidget *form = named(page, "wa-campaign-form");
        QWidget *box = named(page, "wa-campaign-preview-box");
        // Equal tops mean side by side. The next check adds that a stacked preview starts at or
        // below the bottom edge of the form, so the two cannot overlap.
        EXPECT_EQ(form->y() == box->y(), c.beside) << c.window;
        EXPECT_EQ(box->y() >= form->y() + form->height(), !c.beside) << c.window;
    }
}

// Tests both ends of the allowed range: 0 and 501 clients turn the button off, 500 leaves it on.
// The label shows the true count even when it is over the limit.
TEST_F(CampaignTest, ContinueCountsTheSelectionAndTakesOneTo500)
{
    // Each page holds twenty consecutive ids, so page 2 starts at (2 - 1) * 20 + 1 = 21. The total
    // of 600 leaves pages beyond the limit.
    server_->route("GET", clientsPath, [](const FakeRequest &request) {
        const int page = pageOf(request);
        return jsonReply(Json { { "items", clientItems((page - 1) * 20 + 1, 20) }, { "total", 600 } });
    });
    auto &page = show();
    named<QPushButton>(page, "wa-send-through-meta")->click();
    CampaignClientsDialog *dialog = clientsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->continueButton()->text(), u"Continue (0)"_qs);
    EXPECT_FALSE(dialog->continueButton()->isEnabled());
    // Twenty-five pages of twenty make 500 clients. The last turn of the loop also moves on to
    // page 26, so the first box there is client 501, not yet ticked.
    for (int turn = 0; turn < 25; ++turn) {
        named<QPushButton>(*dialog, "wa-clients-select-displayed")->click();
        turnPage(*dialog, "wa-clients-next");
    }
    EXPECT_EQ(dialog->continueButton()->text(), u"Continue (500)"_qs);
    EXPECT_TRUE(dialog->continueButton()->isEnabled());
    ticks(*dialog)[0]->click();
    EXPECT_EQ(dialog->continueButton()->text(), u"Continue (501)"_qs);
    EXPECT_FALSE(dialog->continueButton()->isEnabled());
    // The selection keeps the order in which clients were added, across all pages.
    EXPECT_EQ(dialog->controller().selection().first(), u"1"_qs);
    EXPECT_EQ(dialog->controller().selection().last(), u"501"_qs);
    dialog->reject();
    test::settleWidgets();
}

// The selection belongs to the dialog and not to the rows on display, so page turns and searches
// must neither lose nor repeat a client.
TEST_F(CampaignTest, TicksSurvivePagingAndSearchingAndSelectDisplayedOnlyAdds)
{
    server_->route("GET", clientsPath, [](const FakeRequest &request) {
        const int page = pageOf(request);
        const bool searched = request.query.contains("q=x");
        // A search answers with ids 2 to 21, so client 2 moves from the second row to the first. A
        // tick bound to the row position instead of the id would show up here.
        return jsonReply(
            Json { { "items", clientItems(searched ? 2 : (page - 1) * 20 + 1, 20) }, { "total", 40 } });
    });
    auto &page = show();
    named<QPushButton>(page, "wa-send-through-meta")->click();
    CampaignClientsDialog *dialog = clientsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(named<QLabel>(*dialog, "wa-client-line")->text(),
        isolatedRun(u"English"_qs) + u" · "_qs + isolatedLeftToRight(u"+968 9000 1"_qs));
    EXPECT_EQ(dialog->findChildren<QLabel *>(u"wa-client-line"_qs)[1]->text(),
        isolatedRun(u"العربية"_qs) + u" · "_qs + isolatedLeftToRight(u"+968 9000 2"_qs))
        << "an unknown language reads as Arabic";
    EXPECT_FALSE(named(*dialog, "wa-clients-previous")->isEnabled());
    // Clients 3 and 2 are ticked in this order, against the order of the rows.
    ticks(*dialog)[2]->click();
    ticks(*dialog)[1]->click();
    turnPage(*dialog, "wa-clients-next");
    EXPECT_FALSE(named(*dialog, "wa-clients-next")->isEnabled()) << "40 of 40 shown";
    ticks(*dialog)[0]->click();
    // Client 21 is already ticked, so selecting the twenty rows of page 2 adds nineteen: 3 + 19 =
    // 22. A count of 23 would mean a duplicate, and a smaller one could mean that the selection
    // was replaced.
    named<QPushButton>(*dialog, "wa-clients-select-displayed")->click();
    EXPECT_EQ(dialog->controller().selection().size(), 22);
    // The sixth row of page 2 is client 26. Unticking it leaves 21 clients, and selecting the
    // displayed rows again brings only this one back.
    ticks(*dialog)[5]->click();
    EXPECT_EQ(dialog->controller().selection().size(), 21) << "unticking removes";
    named<QPushButton>(*dialog, "wa-clients-select-displayed")->click();
    EXPECT_EQ(dialog->controller().selection().size(), 22);
    // The earliest ticks keep their places at the front, whatever is added or removed after them.
    EXPECT_EQ(dialog->controller().selection().mid(0, 3), (QStringList { u"3"_qs, u"2"_qs, u"21"_qs }));
    turnPage(*dialog, "wa-clients-previous");
    EXPECT_TRUE(ticks(*dialog)[1]->isChecked());
    EXPECT_TRUE(ticks(*dialog)[2]->isChecked());
    EXPECT_FALSE(ticks(*dialog)[0]->isChecked());
    search(*dialog, u"x"_qs);
    loaded(*dialog);
    EXPECT_EQ(dialog->controller().page(), 1);
    // The box is in the first row now, but its tick follows the client's id. The count below shows
    // that the search dropped no client that is off the screen.
    EXPECT_TRUE(ticks(*dialog)[0]->isChecked()) << "client 2 after a search";
    EXPECT_EQ(dialog->controller().selection().size(), 22);
    dialog->reject();
    test::settleWidgets();
}

// A total that is missing or not a whole number of zero or more must not promise another page,
// even when the page is full with twenty rows. Only the valid total of 45 turns the next button
// on.
TEST_F(CampaignTest, AnUnknownTotalPagesAsTheRowsShown)
{
    const struct {
        const char *name;
        std::optional<Json> total;
        bool next;
    } cases[] = {
        { "missing", std::nullopt, false },
        { "a text", Json("12"), false },
        { "negative", Json(-1), false },
        { "a fraction", Json(1.5), false },
        { "more than shown", Json(45), true },
    };
    auto &page = show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog fetches its clients on opening, so the route is replaced first and a new
        // dialog is opened for each case.
        clients(clientItems(1, 20), c.total);
        named<QPushButton>(page, "wa-send-through-meta")->click();
        CampaignClientsDialog *dialog = clientsDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(named(*dialog, "wa-clients-next")->isEnabled(), c.next);
        dialog->reject();
        test::settleWidgets();
    }
}

// After a failed fetch the three old rows stay under the message. After two overlapping searches
// only the newer one may fill the list, even when the older answer arrives last.
TEST_F(CampaignTest, AFailedFetchKeepsTheRowsAndAnOvertakenSearchIsDropped)
{
    auto &page = show();
    named<QPushButton>(page, "wa-send-through-meta")->click();
    CampaignClientsDialog *dialog = clientsDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(ticks(*dialog).size(), 3);

    server_->route("GET", clientsPath, jsonReply(R"({"error":{"code":"down"}})", 503));
    search(*dialog, u"z"_qs);
    loaded(*dialog);
    EXPECT_EQ(named<QLabel>(*dialog, "wa-clients-failure")->text(), u"Could not load clients"_qs);
    EXPECT_TRUE(named(*dialog, "wa-clients-failure")->isVisible());
    EXPECT_EQ(ticks(*dialog).size(), 3);

    // Only the search for "a b" is held, and it would bring client 100. Any other query is
    // answered at once with client 200, so the row on display tells which answer won.
    server_->route("GET", clientsPath, [](const FakeRequest &request) {
        FakeReply reply
            = jsonReply(Json { { "items", clientItems(request.query.contains("q=a%20b") ? 100 : 200, 1) } });
        reply.holdUntilReleased = request.query.contains("q=a%20b");
        return reply;
    });
    search(*dialog, u"a b"_qs);
    // The first load, the failed search and this one make three requests. Waiting for the third
    // makes sure the older search has reached the server before the newer one overtakes it.
    ASSERT_TRUE(processUntil([&] { return server_->requestCount(clientsPath) == 3; }));
    search(*dialog, u"c"_qs);
    loaded(*dialog);
    server_->release(clientsPath);
    // Waits until every request has its answer, so the late one has been sent before the rows are
    // checked. Without this the check could pass before the old answer had a chance to do harm.
    ASSERT_TRUE(processUntil([&] { return server_->answerTimes().size() == server_->requests().size(); }));
    test::settleWidgets();
    ASSERT_EQ(ticks(*dialog).size(), 1);
    EXPECT_EQ(ticks(*dialog)[0]->text(), u"Client 200"_qs) << "the older answer came last and was dropped";
    EXPECT_FALSE(named(*dialog, "wa-clients-failure")->isVisible());
    const auto fetched = requestsTo(clientsPath, "GET");
    // The third request is the held search. Its space must travel as %20, and a new search asks
    // for page 1.
    EXPECT_EQ(fetched[2].query, QByteArray("page=1&page_size=20&q=a%20b"));
    dialog->reject();
    test::settleWidgets();
}

// The preview and the send must describe the same campaign: same id, same clients and same values,
// with the previewed revisions as the one addition. The second case leaves the revisions out of
// the preview's answer and expects the key to be sent with null.
TEST_F(CampaignTest, PreviewAndSendCarryOneRequestInOrderWithTheRevisionsAsGiven)
{
    const struct {
        const char *name;
        const char *revisions;
        Json sent;
    } cases[] = {
        { "given", R"(,"template_revisions":{"hearing":{"en":2}})", Json::parse(R"({"hearing":{"en":2}})") },
        { "absent", "", Json() },
    };
    // The form of a random UUID in lower case: the third group starts with 4 and the fourth with
    // 8, 9, a or b.
    const QRegularExpression uuid(
        u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_qs);
    auto &page = show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server_->route("POST", previewPath,
            jsonReply(Json::parse(std::string(R"({"languages":{"en":{"eligible":3,"blocked":1}},"items":[])")
                + c.revisions + "}")));
        // Both counts are taken before the flow, because requests and loads from the previous case
        // are still included in them.
        const size_t before = bodies(sendPath).size();
        const int loads = page.state().loads();
        // The amount is typed before the date, but the values are expected with the date first, so
        // their order comes from the form and not from the typing. Fields left blank do not appear
        // in the values.
        CampaignPreviewDialog *dialog = toPreview(page,
            { { u"amount"_qs, u"12.500"_qs }, { u"date"_qs, u"2026-03-01"_qs },
                { u"secure_link"_qs, u"https://s"_qs } });
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(named<QLabel>(*dialog, "wa-campaign-language-line")->text(),
            QChar(0x200E) + isolatedRun(u"English"_qs) + u": 3 eligible / 1 blocked"_qs);
        dialog->confirmButton()->click();
        // A confirmation ends with a reload of the page. Waiting for a higher load count makes
        // sure that the send is over too.
        ASSERT_TRUE(processUntil([&] { return page.state().loads() > loads && !page.state().busy(); }));
        const Json preview = bodies(previewPath).back();
        ASSERT_EQ(bodies(sendPath).size(), before + 1);
        const Json sent = bodies(sendPath).back();
        std::vector<std::string> keys;
        // The keys are compared as a list, so their order in the body counts as well as their
        // presence.
        for (const auto &item : sent.items()) {
            keys.push_back(item.key());
        }
        EXPECT_EQ(keys,
            (std::vector<std::string> {
                "request_id", "template_key", "category", "client_ids", "values", "template_revisions" }));
        EXPECT_TRUE(uuid.match(QString::fromStdString(sent["request_id"].get<std::string>())).hasMatch());
        Json withoutRevisions = sent;
        withoutRevisions.erase("template_revisions");
        // Compares the serialised text, so a changed order of keys would fail here as a changed
        // value would.
        EXPECT_EQ(preview.dump(), withoutRevisions.dump()) << "the same request, the same id";
        EXPECT_EQ(sent["template_key"], Json("hearing"));
        EXPECT_EQ(sent["category"], Json("utility"));
        EXPECT_EQ(sent["client_ids"], Json::parse(R"(["2","1"])")) << "in the order ticked";
        EXPECT_EQ(
            sent["values"].dump(), R"({"date":"2026-03-01","amount":"12.500","secure_link":"https://s"})");
        EXPECT_EQ(sent["template_revisions"], c.sent);
        // The id of the preview travels in the body only.
        EXPECT_FALSE(requestsTo(previewPath, "POST").back().header("Idempotency-Key").has_value());
        EXPECT_FALSE(page.state().error()) << "no message on success";
        test::settleWidgets();
    }
}

// A refused submit leaves the form open with a message, and the same form can be submitted again.
// The second try gets an id of its own, so the server does not take it for a repeat of the first.
TEST_F(CampaignTest, ARefusedPreviewKeepsTheFormAndTheNextSubmitIsANewRequest)
{
    server_->route("POST", previewPath, jsonReply(R"({"error":{"code":"template_not_approved"}})", 422));
    auto &page = show();
    EditDialog *form = toForm(page);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(test::saveForm(form, {}));
    ASSERT_TRUE(form->controller().error().has_value());
    EXPECT_FALSE(form->controller().error()->isEmpty());
    server_->route("POST", previewPath, jsonReply(R"({"languages":{},"items":[]})"));
    EXPECT_TRUE(test::saveForm(form, {}));
    auto *dialog = test::shownWindow<CampaignPreviewDialog>();
    ASSERT_NE(dialog, nullptr);
    const auto sent = bodies(previewPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0]["request_id"], sent[1]["request_id"]);
    // With nothing typed the values are still sent, as an empty object.
    EXPECT_EQ(sent[0]["values"], Json::object());
    dialog->reject();
    test::settleWidgets();
    // Two previews, one refused and one rejected by the user, must not lead to a send.
    EXPECT_TRUE(bodies(sendPath).empty());
}

// Both buttons lead to the same form with different starting values. The panel's button takes over
// the template and category chosen there, while the header's button starts with no template and
// the utility category, even though the panel's choices are still set.
TEST_F(CampaignTest, ThePanelStartsAtItsChoicesAndTheHeaderAtNone)
{
    auto &page = show();
    auto *category = named<QComboBox>(page, "wa-campaign-category");
    category->setCurrentIndex(1);
    Q_EMIT category->activated(1);
    auto *choice = named<QComboBox>(page, "wa-campaign-template");
    choice->setCurrentIndex(1);
    Q_EMIT choice->activated(1);
    const struct {
        const char *button;
        QString key, category;
    } cases[] = {
        { "wa-campaign-start", u"payment"_qs, u"marketing"_qs },
        { "wa-send-through-meta", QString(), u"utility"_qs },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        EditDialog *form = toForm(page, c.button);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->controller().text(field(*form, "template_key")), c.key);
        EXPECT_EQ(form->controller().text(field(*form, "category")), c.category);
        EXPECT_EQ(form->controller().fields().size(), 7u);
        EXPECT_EQ(form->controller().fields()[6].label, u"secure_link"_qs);
        // The form is closed before the next case starts a new flow from the same page, and so no
        // preview may have been requested at the end.
        form->reject();
        test::settleWidgets();
    }
    EXPECT_TRUE(bodies(previewPath).empty());
}

// Leaves the flow at the client selection, then at the preview by its button and by closing the
// window. None of these may send or leave an error on the page.
TEST_F(CampaignTest, CancellingAnyStepSendsNothing)
{
    auto &page = show();
    named<QPushButton>(page, "wa-campaign-start")->click();
    CampaignClientsDialog *clients = clientsDialog();
    ASSERT_NE(clients, nullptr);
    ticks(*clients)[0]->click();
    named<QPushButton>(*clients, "wa-clients-cancel")->click();
    test::settleWidgets();
    // The list of top-level widgets also holds hidden windows, so a form counts only when it is
    // visible.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<EditDialog *>(window) && window->isVisible()) << "no form after a cancel";
    }
    for (const bool button : { true, false }) {
        CampaignPreviewDialog *dialog = toPreview(page);
        ASSERT_NE(dialog, nullptr);
        if (button) {
            named<QPushButton>(*dialog, "wa-campaign-cancel")->click();
        } else {
            dialog->close();
        }
        test::settleWidgets();
    }
    // The two previews come from the two rounds above; the cancelled client selection asked for
    // none.
    EXPECT_EQ(bodies(previewPath).size(), 2u);
    EXPECT_TRUE(bodies(sendPath).empty());
    EXPECT_FALSE(page.state().error());
}

// The flow can fail after the preview in two ways: the page is busy with a load when the user
// confirms, or the server refuses the send. Both must end with the same message, the first without
// any request to the send path.
TEST_F(CampaignTest, AConfirmationMeetingALoadOrARefusalSaysTheSendDidNotGo)
{
    auto &page = show();
    CampaignPreviewDialog *dialog = toPreview(page);
    ASSERT_NE(dialog, nullptr);
    // The return to the foreground starts a load while the preview is open.
    server_->route("GET", "/api/v1/channels/whatsapp/assistant/billing",
        FakeReply { .body = "{}", .holdUntilReleased = true });
    // Going to the background and back is what makes the page load again. The held billing answer
    // then keeps it busy under the open preview.
    lifecycle_(Qt::ApplicationHidden);
    lifecycle_(Qt::ApplicationActive);
    ASSERT_TRUE(processUntil([&] { return page.state().busy(); }));
    dialog->confirmButton()->click();
    test::settleWidgets();
    // Routed before the release for the load that follows, which must be able to finish for the
    // page to leave its busy state.
    server_->route("GET", "/api/v1/channels/whatsapp/assistant/billing", jsonReply("{}"));
    server_->releaseAll();
    // The message has to be there once the page is idle, so the end of the running load must not
    // wipe it out.
    ASSERT_TRUE(processUntil([&] { return !page.state().busy() && page.state().error(); }));
    EXPECT_EQ(page.state().error(), u"Operation incomplete; check input and connection."_qs);
    EXPECT_TRUE(bodies(sendPath).empty());

    server_->route("POST", sendPath, jsonReply(R"({"error":{"code":"meta_down"}})", 502));
    test::settleWidgets();
    dialog = toPreview(page);
    ASSERT_NE(dialog, nullptr);
    const int loads = page.state().loads();
    dialog->confirmButton()->click();
    // A refused send is followed by a reload too, and the message must outlast it.
    ASSERT_TRUE(processUntil([&] { return page.state().loads() > loads && !page.state().busy(); }));
    // Exactly one send over the whole test: the refused one. The confirmation during the load
    // added nothing, not even later.
    EXPECT_EQ(bodies(sendPath).size(), 1u);
    EXPECT_EQ(page.state().error(), u"Operation incomplete; check input and connection."_qs);
    EXPECT_EQ(
        named<QLabel>(page, "wa-error")->text(), u"Operation incomplete; check input and connection."_qs);
}

// The page and the dialogs follow the interface language, but each message follows its own. An
// English message must therefore read left to right inside an Arabic page.
TEST_F(CampaignTest, ArabicRunsRightToLeftAndTheBubbleByItsLanguage)
{
    language_ = "ar";
    auto &page = show();
    EXPECT_TRUE(test::laidOutRightToLeft(page.campaignPanel()));
    EXPECT_EQ(named(page, "wa-campaign-bubble")->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(named<QPushButton>(page, "wa-campaign-language-ar")->text(), u"العربية"_qs);
    EXPECT_TRUE(named<QPushButton>(page, "wa-campaign-language-ar")->isChecked());
    // Changing the preview language turns the bubble alone; it is set back to Arabic before the
    // flow starts.
    page.state().setPreviewLanguage(u"en"_qs);
    EXPECT_EQ(named(page, "wa-campaign-bubble")->layoutDirection(), Qt::LeftToRight);
    page.state().setPreviewLanguage(u"ar"_qs);
    server_->route("POST", previewPath,
        jsonReply(R"({"languages":{"en":{"eligible":3,"blocked":1}},"items":[{"language":"ar","body":"مرحباً"},
            {"language":"en","body":"Hello"}]})"));
    CampaignPreviewDialog *dialog = toPreview(page);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
    // The line opens with a right-to-left mark, where the English interface uses the left-to-right
    // one. The language name is isolated, so its Latin letters do not reorder the counts next to
    // it.
    EXPECT_EQ(named<QLabel>(*dialog, "wa-campaign-language-line")->text(),
        QChar(0x200F) + isolatedRun(u"English"_qs) + u": 3 مؤهل / 1 متوقف"_qs);
    const auto items = dialog->findChildren<QWidget *>(u"wa-campaign-item"_qs);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(items[1]->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(dialog->findChild<PagedResultRows *>()->pageCount(), 1);
    dialog->reject();
    test::settleWidgets();
}

} // namespace
} // namespace rarade
