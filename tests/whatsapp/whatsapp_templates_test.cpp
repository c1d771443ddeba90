// The assistant's templates view: which Arabic revision each card shows, its chips and its sample
// preview, the approval requests and their paths, saving a new template or a revision with its key
// and expected revision, a save dropped after a change of token, the managers' buttons, the grid's
// columns and pages, and the Arabic editor's inserts, preview, legend and checks.
#include "tests/whatsapp/whatsapp_settings_test.h"

#include "app/ui/kit/flow_grid.h"
#include "app/ui/kit/result_lists.h"
#include "app/whatsapp/assistant_templates.h"
#include "app/whatsapp/whatsapp_assistant.h"
#include "app/whatsapp/whatsapp_template_card.h"
#include "app/whatsapp/whatsapp_template_editor.h"
#include "tests/modules/act_form_driving.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

// Used for the GET and POST routes and for counting requests. The approval paths are this one with
// the record's id and an action added.
const QByteArray templatesPath = "/api/v1/channels/whatsapp/assistant/templates";

// A record whose id tells which revision it is: key a, language ar and number 2 give "a-ar-2".
// Without a number the id ends in 0 and the revision field is left out altogether. The body has
// one placeholder and one variable, so the editor can save such a record unchanged.
Json revision(const char *key, const char *language, std::optional<int> number, const char *name = "قالب",
    const char *status = "approved")
{
    Json record = Json { { "id",
                             std::string(key) + "-" + language + "-" + std::to_string(number.value_or(0)) },
        { "template_key", key }, { "display_name", name }, { "language", language }, { "status", status },
        { "body", "مرحباً {{1}}" }, { "variables", Json::array({ "client_name" }) } };
    if (number) {
        record["revision"] = *number;
    }
    return record;
}

// The cards are compared by id, which carries key, language and revision. In the last case b comes
// with revision 1, then a, then b with revision 5: the result is b-ar-5 before a-ar-1, so a
// greater revision takes over the place its key already had.
TEST(TemplateCards, OneArabicRecordPerKeyWithItsGreatestRevision)
{
    const struct {
        const char *name;
        std::vector<Json> templates;
        std::vector<std::string> ids;
    } cases[] = {
        { "revisions 1 then 2", { revision("a", "ar", 1), revision("a", "ar", 2) }, { "a-ar-2" } },
        { "revisions 2 then 1", { revision("a", "ar", 2), revision("a", "ar", 1) }, { "a-ar-2" } },
        { "a missing revision counts as 0", { revision("a", "ar", std::nullopt), revision("a", "ar", 1) },
            { "a-ar-1" } },
        { "equal revisions keep the first",
            { revision("a", "ar", 2, "first"), revision("a", "ar", 2, "second") }, { "a-ar-2" } },
        { "other languages show nothing", { revision("a", "en", 3), revision("b", "fr", 1) }, {} },
        { "keys keep their first order",
            { revision("b", "ar", 1), revision("a", "ar", 1), revision("b", "ar", 5),
                revision("a", "en", 9) },
            { "b-ar-5", "a-ar-1" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> ids;
        for (const whatsapp::TemplateRow &card :
            assistant::templateCards(whatsapp::templateRows(c.templates))) {
            ids.push_back(card.id->written.toStdString());
        }
        EXPECT_EQ(ids, c.ids);
    }
    // Both records have the id a-ar-2, so the table above cannot tell which of them was kept. The
    // display name can.
    const auto equal = assistant::templateCards(
        whatsapp::templateRows({ revision("a", "ar", 2, "first"), revision("a", "ar", 2, "second") }));
    EXPECT_EQ(equal[0].displayName, u"first"_qs);
    // The greatest number within the asked language counts: 3 here, not the English 7, and the
    // record without a number does not disturb it.
    EXPECT_EQ(assistant::expectedRevision(whatsapp::templateRows({ revision("a", "ar", 3),
                                              revision("a", "en", 7), revision("a", "ar", std::nullopt) }),
                  u"a"_qs, u"ar"_qs),
        3);
    // A key with no record in the asked language gives 0, the same number a new template is saved
    // with.
    EXPECT_EQ(
        assistant::expectedRevision(whatsapp::templateRows({ revision("a", "en", 7) }), u"a"_qs, u"ar"_qs),
        0);
}

TEST(TemplateCards, APlaceholderMustNameABoundVariable)
{
    const struct {
        const char *body;
        int variables;
        bool bound;
    } cases[] = {
        { "{{1}} {{2}}", 2, true },
        { "{{0}}", 2, false },
        { "{{3}}", 2, false },
        { "{{01}}", 2, false }, // never filled in, so refused like an unbound number
        { "{{99999999999999999999}}", 2, false },
        { "{{ 1 }} {{x}} {{٣}}", 0, true },
    };
    // With two variables the numbers 1 and 2 are bound, while 0 and 3 fall outside. The twenty
    // nines do not fit in 64 bits and must be refused, not wrapped round to some valid number.
    // Inner spaces, a letter or an Arabic digit make no placeholder at all, so the last case
    // passes with no variables.
    for (const auto &c : cases) {
        EXPECT_EQ(assistant::placeholdersBound(QString::fromUtf8(c.body), c.variables), c.bound) << c.body;
    }
    // The key differs from call to call, so its form is checked and not its value.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^message_[0-9a-f]{32}$"))
                    .match(assistant::newTemplateKey())
                    .hasMatch());
    // A draft is submitted, while a rejected record asks for a refresh. The slash in the id is
    // escaped, since it would otherwise split the path into one more segment; the numeric id below
    // is written as its digits.
    EXPECT_EQ(assistant::approvalPath(whatsapp::templateRow(Json { { "id", "a/b" }, { "status", "draft" } })),
        QStringLiteral("/channels/whatsapp/assistant/templates/a%2Fb/submit"));
    EXPECT_EQ(assistant::approvalPath(whatsapp::templateRow(Json { { "id", 12 }, { "status", "rejected" } })),
        QStringLiteral("/channels/whatsapp/assistant/templates/12/refresh"));
}

// A test sets its routes first and calls show() after, because show() waits for the page's first
// load. The page is then on the templates view with its widgets settled, and requests are counted
// from that load on.
class TemplatesView : public test::PageTest {
protected:
    void SetUp() override
    {
        test::PageTest::SetUp();
        const std::vector<const char *> &paths = WhatsAppAssistantState::loadPaths();
        for (const char *path : paths) {
            // Every load path gets an empty list, so a test needs to replace just the answers it
            // is about. A later route for the same path takes over from the earlier one, which
            // connection() and templates() depend on.
            server_->route("GET", QByteArray("/api/v1") + path, jsonReply(R"({"items":[]})"));
        }
        connection(true);
        for (const char *path : { "/api/v1/channels/whatsapp/assistant/reply-settings",
                 "/api/v1/channels/whatsapp/assistant/manual/rules",
                 "/api/v1/channels/whatsapp/assistant/rules",
                 "/api/v1/channels/whatsapp/assistant/manual/tasks" }) {
            server_->route("GET", path, jsonReply(R"({"items":[]})"));
        }
        // This role with both permissions is what lets the tests below add and edit; the test of
        // the managers' buttons signs in again with less.
        signIn(officeUser(Json::array({ "messages.read", "messages.write" }), "LAWYER"));
    }
    void connection(bool ready)
    {
        server_->route(
            "GET", "/api/v1/channels/whatsapp/assistant/connection", jsonReply(Json { { "ready", ready } }));
    }
    // Replaces the whole list the server gives. A page already open sees it at its next load.
    void templates(std::vector<Json> records)
    {
        Json items = Json::array();
        for (Json &record : records) {
            items.push_back(std::move(record));
        }
        server_->route("GET", templatesPath, jsonReply(Json { { "items", std::move(items) } }));
    }
    WhatsAppAssistant &show(int width = 1280)
    {
        WhatsAppAssistantOptions options;
        // The function does nothing with the callback it is given, so changes of the application's
        // state do not reach the page through it and cannot add loads to the ones counted.
        options.lifecycle = [](QObject *, std::function<void(Qt::ApplicationState)>) {};
        auto &page = open<WhatsAppAssistant>(std::move(options));
        page.window()->resize(width, 900);
        settled(page);
        // The view is chosen after the first load has been stored, and the widgets settle once
        // more before a test looks for cards.
        page.state().setView(WhatsAppAssistantState::templatesView);
        test::settleWidgets();
        return page;
    }
    static void settled(WhatsAppAssistant &page) { test::assistantSettled(page); }
    void reload(WhatsAppAssistant &page) { test::assistantReloaded(page); }
    // findChildren also returns hidden cards, such as those of another results page, so they are
    // left out here. isVisibleTo asks about visibility within the page, whatever the state of the
    // window around it.
    static QList<WhatsAppTemplateCard *> cards(QWidget &page)
    {
        QList<WhatsAppTemplateCard *> shown;
        for (WhatsAppTemplateCard *card : page.findChildren<WhatsAppTemplateCard *>()) {
            if (card->isVisibleTo(&page)) {
                shown << card;
            }
        }
        return shown;
    }
    // A missing label gives a text of its own, so that it is not mistaken for an empty one.
    static QString label(QWidget &within, const char *name)
    {
        auto *found = within.findChild<QLabel *>(QLatin1String(name));
        return found ? found->text() : u"<none>"_qs;
    }
    // One after show(), and one more for each reload, so the tests use it to tell that the page
    // has loaded again.
    int loads() const { return int(requestsTo(templatesPath, "GET").size()); }
    static WhatsAppTemplateEditor *editor() { return test::shownWindow<WhatsAppTemplateEditor>(); }
};

TEST_F(TemplatesView, CardsShowTheirRevisionChipsAndASamplePreviewThatSendsNothing)
{
    // Four records make three cards, as the two revisions of a share one. The last record has no
    // id, status or revision, and must still get its card.
    templates({ revision("a", "ar", 1), revision("a", "ar", 2, "تذكير"), revision("b", "ar", std::nullopt),
        Json { { "template_key", "c" }, { "language", "ar" }, { "body", "{{1}} في {{2}}" },
            { "variables", Json::array({ "x", "date" }) }, { "display_name", "موعد" } } });
    auto &page = show();
    const auto shown = cards(page);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(label(*shown[0], "wa-template-revision"), u"العربية · الإصدار 2"_qs);
    // A record without a number is shown as revision 1, although it counts as 0 when revisions are
    // compared.
    EXPECT_EQ(label(*shown[1], "wa-template-revision"), u"العربية · الإصدار 1"_qs);
    // On the card a variable stands as its label in brackets. The key x has no label and appears
    // as it is, while date has an Arabic one.
    EXPECT_EQ(label(*shown[2], "wa-template-readable"), u"[x] في [التاريخ]"_qs);
    QStringList chips;
    for (QLabel *chip : shown[2]->findChildren<QLabel *>(u"wa-template-chip"_qs)) {
        chips << chip->text();
    }
    EXPECT_EQ(chips, (QStringList { u"x"_qs, u"التاريخ"_qs }));
    EXPECT_TRUE(test::laidOutRightToLeft(shown[2]));

    // Counted before the click, so that opening and closing the preview can be compared with it at
    // the end.
    const size_t requests = server_->requests().size();
    shown[2]->findChild<QPushButton *>(u"wa-template-preview-button"_qs)->click();
    auto *dialog = test::shownWindow<QDialog>("wa-template-preview-dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"موعد"_qs);
    // The sample has a value for date and fills it in; x has none and keeps its brackets.
    EXPECT_EQ(label(*dialog, "wa-template-sample"), u"[x] في 25/11/2026"_qs);
    EXPECT_EQ(
        label(*dialog, "wa-template-sample-note"), u"بيانات توضيحية للمعاينة فقط؛ لم تُرسل أي رسالة."_qs);
    dialog->findChild<QPushButton *>(u"wa-template-preview-close"_qs)->click();
    test::settleWidgets();
    EXPECT_EQ(server_->requests().size(), requests) << "a preview sends nothing";
}

// An English template gives no card, yet it is still a template. The view is then bare but without
// the notice, so the notice cannot depend on the number of cards.
TEST_F(TemplatesView, TheEmptyNoticeOnlyForNoTemplatesAtAll)
{
    const struct {
        std::vector<Json> templates;
        bool notice;
    } cases[] = { { {}, true }, { { revision("a", "en", 1) }, false } };
    for (const auto &c : cases) {
        templates(c.templates);
        auto &page = show();
        auto *empty = page.findChild<QWidget *>(u"wa-templates-empty"_qs);
        EXPECT_EQ(empty->isVisibleTo(&page), c.notice);
        if (c.notice) {
            EXPECT_TRUE(empty->findChild<QLabel *>(u"wa-empty-title"_qs)->text() == u"No templates yet"_qs);
        }
        EXPECT_TRUE(cards(page).isEmpty());
        closePage();
    }
}

// Without a connection the approve button is not there at all, while the edit button stays. Once
// connected, the draft goes to submit and the submitted record to refresh, each followed by a
// reload.
TEST_F(TemplatesView, ApprovalRequestsGoOnlyWhileConnectedToTheirRecordsPath)
{
    templates({ revision("d", "ar", 1, "مسودة", "draft"),
        Json { { "id", "a/b" }, { "template_key", "e" }, { "language", "ar" }, { "status", "submitted" } } });
    connection(false);
    {
        auto &page = show();
        EXPECT_EQ(page.findChild<QPushButton *>(u"wa-template-approve"_qs), nullptr);
        EXPECT_NE(page.findChild<QPushButton *>(u"wa-template-edit"_qs), nullptr) << "a manager still edits";
        closePage();
    }
    connection(true);
    server_->route("POST", templatesPath + "/d-ar-1/submit", jsonReply("{}"));
    // Answers with an error, so the second request goes through the failing path. The escaped
    // slash is part of the routed path.
    server_->route(
        "POST", templatesPath + "/a%2Fb/refresh", jsonReply(R"({"error":{"code":"meta_down"}})", 502));
    auto &page = show();
    auto shown = cards(page);
    ASSERT_EQ(shown.size(), 2);
    const int before = loads();
    shown[0]->findChild<QPushButton *>(u"wa-template-approve"_qs)->click();
    // Waits for the load that follows the request and for the page to be idle, since the error is
    // read right after.
    ASSERT_TRUE(processUntil([&] { return loads() == before + 1 && !page.state().busy(); }));
    const auto submitted = requestsTo(templatesPath + "/d-ar-1/submit", "POST");
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(test::bodyOf(submitted[0]), Json::object());
    EXPECT_FALSE(page.state().error());

    test::settleWidgets();
    // The cards are looked up again, because the reload may have replaced the widgets that the
    // earlier list points to.
    cards(page)[1]->findChild<QPushButton *>(u"wa-template-approve"_qs)->click();
    // A failed request is followed by a reload too, and the error is still there when that load is
    // done.
    ASSERT_TRUE(processUntil([&] { return loads() == before + 2 && !page.state().busy(); }));
    EXPECT_EQ(requestsTo(templatesPath + "/a%2Fb/refresh", "POST").size(), 1u) << "the id stays one segment";
    EXPECT_EQ(page.state().error(), u"Operation incomplete; check input and connection."_qs);
}

TEST_F(TemplatesView, SavingANewTemplateAndARevisionOfOne)
{
    // The greatest Arabic revision comes first, with a lesser one and a higher English one after
    // it. Taking the last record or ignoring the language would save with 1 or 8 in place of 3.
    templates({ revision("k", "ar", 3), revision("k", "ar", 1), revision("k", "en", 8) });
    server_->route("POST", templatesPath, jsonReply("{}"));
    auto &page = show();
    page.findChild<QPushButton *>(u"wa-add-template"_qs)->click();
    WhatsAppTemplateEditor *dialog = editor();
    ASSERT_NE(dialog, nullptr);
    // The spaces around the name are there to be trimmed: the request is expected to hold the bare
    // word.
    dialog->findChild<QLineEdit *>(u"wa-template-name"_qs)->setText(u"  تذكير  "_qs);
    // Inserting the key writes {{1}} into the empty body and binds the variable, which gives the
    // save a body that passes its checks.
    dialog->insert(u"client_name"_qs);
    dialog->save();
    ASSERT_TRUE(processUntil([&] { return requestsTo(templatesPath, "POST").size() == 1; }));
    Json body = test::bodyOf(requestsTo(templatesPath, "POST")[0]);
    std::vector<std::string> keys;
    for (const auto &item : body.items()) {
        keys.push_back(item.key());
    }
    // Comparing vectors checks the order of the fields as well as their names, so the record type
    // must keep the order in which they were added.
    EXPECT_EQ(keys,
        (std::vector<std::string> { "display_name", "body", "category", "language", "variables",
            "template_key", "expected_revision" }));
    EXPECT_EQ(body["display_name"], Json("تذكير"));
    EXPECT_EQ(body["body"], Json("{{1}}"));
    EXPECT_EQ(body["category"], Json("utility"));
    EXPECT_EQ(body["language"], Json("ar"));
    EXPECT_TRUE(QRegularExpression(u"^message_[0-9a-f]{32}$"_qs)
                    .match(QString::fromStdString(body["template_key"].get<std::string>()))
                    .hasMatch());
    // No revision exists yet under the new key, so the server is told to expect 0.
    EXPECT_EQ(body["expected_revision"], Json(0));
    // The first load and the one after the save make two.
    ASSERT_TRUE(processUntil([&] { return !page.state().busy() && loads() == 2; })) << "the page reloads";
    EXPECT_TRUE(notices_.isEmpty());
    test::settleWidgets();

    cards(page)[0]->findChild<QPushButton *>(u"wa-template-edit"_qs)->click();
    dialog = editor();
    ASSERT_NE(dialog, nullptr);
    // Saved without a change: the record's own name, body and variable already pass the checks.
    // The key stays k, and the expected revision is the one the card showed.
    dialog->save();
    ASSERT_TRUE(processUntil([&] { return requestsTo(templatesPath, "POST").size() == 2; }));
    body = test::bodyOf(requestsTo(templatesPath, "POST")[1]);
    EXPECT_EQ(body["template_key"], Json("k"));
    EXPECT_EQ(body["expected_revision"], Json(3));
}

TEST_F(TemplatesView, ARefusedSaveTellsAndReloadsAndAChangedTokenSendsNothing)
{
    // The server refuses the save as a conflict. The template list stays the empty one from SetUp.
    server_->route("POST", templatesPath, jsonReply(R"({"error":{"code":"stale_revision"}})", 409));
    auto &page = show();
    page.findChild<QPushButton *>(u"wa-add-template"_qs)->click();
    WhatsAppTemplateEditor *dialog = editor();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit *>(u"wa-template-name"_qs)->setText(u"اسم"_qs);
    dialog->findChild<QPlainTextEdit *>(u"wa-template-body"_qs)->setPlainText(u"نص"_qs);
    dialog->save();
    // The refused save reloads as a successful one does, so the page shows what the server holds
    // now.
    ASSERT_TRUE(processUntil([&] { return loads() == 2 && !page.state().busy(); }));
    EXPECT_EQ(notices_,
        QStringList { u"Could not save the template. Check connection and permissions, then retry."_qs });

    page.findChild<QPushButton *>(u"wa-add-template"_qs)->click();
    dialog = editor();
    ASSERT_NE(dialog, nullptr);
    // The token changes while the editor is open. Name and body are then filled in properly, so
    // that the editor's own checks cannot be the reason why nothing is sent.
    session_->api().setToken(u"another-token"_qs);
    dialog->findChild<QLineEdit *>(u"wa-template-name"_qs)->setText(u"اسم"_qs);
    dialog->findChild<QPlainTextEdit *>(u"wa-template-body"_qs)->setPlainText(u"نص"_qs);
    dialog->save();
    // There is no request to wait for, so the widgets settle and the counts must stand as they
    // were: one POST, one notice and two loads.
    test::settleWidgets();
    EXPECT_EQ(requestsTo(templatesPath, "POST").size(), 1u);
    EXPECT_EQ(notices_.size(), 1);
    EXPECT_EQ(loads(), 2);
}

TEST_F(TemplatesView, OnlyManagersWhoWriteMessagesEditOrAdd)
{
    templates({ revision("a", "ar", 1) });
    // Each case lacks one of the two conditions: the first has both permissions but not the role,
    // the second has the role but may not write.
    const struct {
        const char *role;
        Json permissions;
    } cases[] = { { "SECRETARY", Json::array({ "messages.read", "messages.write" }) },
        { "LAWYER", Json::array({ "messages.read" }) } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        // Replaces the user from SetUp before the page opens.
        signIn(officeUser(c.permissions, c.role));
        auto &page = show();
        ASSERT_EQ(cards(page).size(), 1);
        QStringList buttons;
        // Listing every button on the card makes an unexpected one fail the test, whatever its
        // name.
        for (QPushButton *button : cards(page)[0]->findChildren<QPushButton *>()) {
            buttons << button->objectName();
        }
        EXPECT_EQ(buttons, QStringList { u"wa-template-preview-button"_qs });
        // The add button is still there for these users, but disabled; on the card the edit button
        // is missing altogether.
        EXPECT_FALSE(page.findChild<QPushButton *>(u"wa-add-template"_qs)->isEnabled());
        closePage();
    }
}

TEST_F(TemplatesView, TheGridsColumnsAndAReloadKeepingItsPage)
{
    std::vector<Json> many;
    for (int i = 0; i < 21; ++i) {
        // The temporary string lives until the end of this statement, by which time the record
        // holds its own copy of the key. The keys differ, so 21 records make 21 cards.
        many.push_back(revision(("t" + std::to_string(i)).c_str(), "ar", 1));
    }
    templates(many);
    auto &page = show();
    auto *grid = page.findChild<FlowGrid *>(u"wa-template-grid"_qs);
    ASSERT_NE(grid, nullptr);
    // Both sides of each limit are tried: three columns start at a width of 1200 and two at 760.
    EXPECT_EQ(grid->columnsFor(1200), 3);
    EXPECT_EQ(grid->columnsFor(1199), 2);
    EXPECT_EQ(grid->columnsFor(760), 2);
    EXPECT_EQ(grid->columnsFor(759), 1);
    LocalResultsPage *pages = page.templatePages();
    ASSERT_TRUE(pages->pagerShown());
    pages->nextButton()->click();
    test::settleWidgets();
    ASSERT_EQ(pages->pageIndex(), 1);
    // The reload must keep the page index although the list is stored anew. One card on this page
    // means the first page took the other twenty.
    reload(page);
    EXPECT_EQ(pages->pageIndex(), 1) << "a reload keeps page 2";
    EXPECT_EQ(cards(page).size(), 1);
}

TEST_F(TemplatesView, TheViewLaysOutRightToLeftInArabic)
{
    // Set before show(), since the page is built in the language of that moment.
    language_ = "ar";
    templates({ revision("a", "ar", 1), revision("b", "ar", 1) });
    auto &page = show(1280);
    auto *pages = page.templatePages();
    ASSERT_TRUE(pages->isVisibleTo(&page));
    EXPECT_TRUE(test::laidOutRightToLeft(pages));
    const auto shown = cards(page);
    ASSERT_EQ(shown.size(), 2);
    // This compares the places of two cards in one row, which is why there are two templates and a
    // wide window.
    EXPECT_TRUE(test::firstColumnOnTheRight(shown[0], shown[1]));
    EXPECT_EQ(page.findChild<QPushButton *>(u"wa-view-2"_qs)->text(), u"القوالب"_qs);
}

// Opens the editor by itself, without the assistant page, so the tests here look at its fields and
// its result and not at requests.
class TemplateEditorTest : public test::PageTest {
protected:
    WhatsAppTemplateEditor &edit(Json record = Json::object())
    {
        // An empty record stands for a new template, and the editor then gets no row at all. The
        // dialog has no parent and deletes itself when closed.
        auto *dialog = new WhatsAppTemplateEditor(
            record.empty() ? std::nullopt : std::optional(whatsapp::templateRow(record)));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        test::settleWidgets();
        // Follows the newest dialog alone. A test that opens several closes the earlier ones
        // itself, as TearDown would not reach them.
        editor_ = dialog;
        return *dialog;
    }
    void TearDown() override
    {
        // The pointer becomes null when the dialog has deleted itself on closing, and deleting
        // null does nothing. A dialog still open is removed here, before the base class cleans up.
        delete editor_.data();
        test::PageTest::TearDown();
    }
    static QPlainTextEdit *body(QWidget &dialog)
    {
        return dialog.findChild<QPlainTextEdit *>(u"wa-template-body"_qs);
    }
    // Gives an empty text for a label that is missing or hidden, so an empty string in the
    // expectations below means that no error is shown.
    static QString label(QWidget &dialog, const char *name)
    {
        auto *line = dialog.findChild<QLabel *>(QLatin1String(name));
        return line && line->isVisibleTo(&dialog) ? line->text() : QString();
    }
    QPointer<WhatsAppTemplateEditor> editor_;
};

TEST_F(TemplateEditorTest, InsertsNumberEachKeyOnceAndGoWhereTheCaretIs)
{
    auto &dialog = edit();
    // The second client_name reuses number 1 and adds no variable, so date becomes number 2.
    for (const char *key : { "client_name", "client_name", "date" }) {
        dialog.findChild<QPushButton *>(u"wa-template-insert-"_qs + QLatin1String(key))->click();
    }
    EXPECT_EQ(body(dialog)->toPlainText(), u"{{1}}{{1}}{{2}}"_qs);
    EXPECT_EQ(dialog.variables(), (QStringList { u"client_name"_qs, u"date"_qs }));
    EXPECT_EQ(label(dialog, "wa-template-legend"), u"{{1}} = اسم الموكل • {{2}} = التاريخ"_qs);
    EXPECT_EQ(label(dialog, "wa-template-preview"), u"أحمدأحمد25/11/2026"_qs)
        << "the preview follows every change";
    dialog.close();

    // The text has no placeholder, but the record already binds one variable. The next key
    // inserted must therefore get number 2, which shows that numbers follow the list of variables
    // and not the body.
    auto &untouched
        = edit(Json { { "body", "موعدك يوم X" }, { "variables", Json::array({ "client_name" }) } });
    untouched.insert(u"date"_qs);
    EXPECT_EQ(body(untouched)->toPlainText(), u"موعدك يوم X{{2}}"_qs)
        << "before any caret the text is appended";
    QTextCursor cursor = body(untouched)->textCursor();
    // Positions 6 to 9 select the second word. The insert replaces it with the five characters of
    // {{1}}, as client_name is already variable 1, and leaves the caret at 6 + 5 = 11.
    cursor.setPosition(6);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    body(untouched)->setTextCursor(cursor);
    untouched.insert(u"client_name"_qs);
    EXPECT_EQ(body(untouched)->toPlainText(), u"موعدك {{1}} X{{2}}"_qs);
    EXPECT_EQ(body(untouched)->textCursor().position(), 11) << "the caret stands after the placeholder";
    EXPECT_TRUE(test::laidOutRightToLeft(&untouched)) << "right to left with the English face";
}

TEST_F(TemplateEditorTest, TheChecksOnSave)
{
    const struct {
        const char *name;
        const char *body;
        int variables;
        const char *nameError;
        const char *bodyError;
    } cases[] = {
        { "n", "{{0}}", 2, "", "أضف البيانات المتغيرة باستخدام الأزرار" },
        { "n", "{{3}}", 2, "", "أضف البيانات المتغيرة باستخدام الأزرار" },
        { "n", "{{01}}", 2, "", "أضف البيانات المتغيرة باستخدام الأزرار" },
        { "n", "{{ 1 }} {{x}} {{٣}}", 0, "", "" },
        { "n", "   ", 0, "", "اكتب نص الرسالة" },
        { "  ", "نص", 0, "أدخل اسم القالب", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        Json variables = Json::array();
        for (int i = 0; i < c.variables; ++i) {
            // The same key is repeated to reach the count, since the checks here depend on how
            // many variables there are.
            variables.push_back("client_name");
        }
        // The language is given as English on purpose, so that the Arabic in the result cannot
        // come from the record.
        auto &dialog = edit(Json { { "display_name", c.name }, { "body", c.body }, { "variables", variables },
            { "language", "en" } });
        dialog.save();
        EXPECT_EQ(label(dialog, "wa-template-name-error"), QString::fromUtf8(c.nameError));
        EXPECT_EQ(label(dialog, "wa-template-body-error"), QString::fromUtf8(c.bodyError));
        // An empty string starts with its closing zero, so this holds when neither error is
        // expected.
        const bool passes = !*c.nameError && !*c.bodyError;
        EXPECT_EQ(dialog.result().has_value(), passes);
        if (passes) {
            EXPECT_EQ((*dialog.result())["language"], Json("ar")) << "always Arabic";
            EXPECT_EQ((*dialog.result())["category"], Json("utility")) << "no category starts at utility";
            // None of the three forms in this body counts as a placeholder, so the preview has
            // nothing to fill in.
            EXPECT_EQ(label(dialog, "wa-template-preview"), QString::fromUtf8(c.body)) << "kept as written";
        } else {
            // A refused save has no result. The dialog is closed here, before the next edit()
            // makes editor_ follow another one.
            dialog.close();
        }
    }
    // Saving refuses a body of blanks, but the preview still treats it as text.
    auto &blanks = edit(Json { { "body", "   " } });
    EXPECT_EQ(label(blanks, "wa-template-preview"), u"   "_qs) << "the blanks, not the empty text";
}

} // namespace
} // namespace rarade
