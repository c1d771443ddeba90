// The template library: which entries a case chip lists, the translation line, the approval
// buttons, installing the ready templates and saving an edited text as a new revision.
#include "tests/whatsapp/sending_workflow_test.h"

#include "app/whatsapp/template_library.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace rarade::test {
namespace {

// A record as the office has it installed, with a revision but without an id or a status.
Json entry(const char *key, const char *name, const char *language = "ar", int revision = 1)
{
    return Json { { "template_key", key }, { "display_name", name }, { "language", language },
        { "revision", revision }, { "category", "utility" }, { "body", "نص" } };
}

Json readyEntry(const char *key, const char *caseKind, const char *name)
{
    Json ready = entry(key, name);
    // A ready template has not been installed, so it has no revision; its case_kind says which
    // chip lists it.
    ready.erase("revision");
    ready["case_kind"] = caseKind;
    return ready;
}

// One answer for every row of the table.
Json library()
{
    // The records overlap on purpose: "custom_key" twice at the same revision, "other_key" in two
    // languages with the English revision higher, and "ready_payment" listed under two cases. Two
    // of the three ready keys are also installed in the office.
    return Json {
        { "office",
            Json::array({ entry("custom_key", "Custom first"), entry("ready_hearing", "Installed hearing"),
                entry("custom_key", "Custom equal"), entry("other_key", "Other v1", "ar", 1),
                entry("other_key", "Other v2", "ar", 2), entry("other_key", "Other EN", "en", 5),
                entry("ready_payment", "Installed payment") }) },
        { "ready",
            Json::array({ readyEntry("ready_hearing", "hearing", "Ready hearing"),
                readyEntry("ready_payment", "payment", "Ready payment"),
                readyEntry("ready_appointment", "appointment", "Ready appointment"),
                readyEntry("ready_payment", "hearing", "Payment under hearing") }) },
        { "cases",
            { { "hearing", "Hearings" }, { "payment", "Payments" }, { "appointment", "Appointments" } } }
    };
}

// The order is kept, so comparing the names also checks the order of the entries.
QStringList names(const std::vector<Json> &entries)
{
    QStringList shown;
    for (const Json &one : entries) {
        shown << json::textOr(one, "display_name");
    }
    return shown;
}

TEST(TemplateLibraryEntries, WhatEachCaseChipLists)
{
    // The ready entries of the case come first, then the office's own keys. For "hearing",
    // ready_hearing and ready_payment match and show as their installed copies, followed by
    // "Custom first" and "Other v2". The English "Other EN" is not listed despite its revision 5.
    // Installed ready templates of other cases are left out too, so "payment" does not show
    // "Installed hearing".
    const struct {
        const char *caseKind;
        QStringList shown;
    } cases[] = {
        // The installed copy takes the ready entry's place; an equal revision keeps the first met.
        { "hearing",
            { u"Installed hearing"_qs, u"Installed payment"_qs, u"Custom first"_qs, u"Other v2"_qs } },
        { "payment", { u"Installed payment"_qs, u"Custom first"_qs, u"Other v2"_qs } },
        { "appointment", { u"Ready appointment"_qs, u"Custom first"_qs, u"Other v2"_qs } },
        { "unknown", { u"Custom first"_qs, u"Other v2"_qs } },
    };
    for (const auto &row : cases) {
        EXPECT_EQ(names(libraryEntries(library(), QString::fromLatin1(row.caseKind))), row.shown)
            << row.caseKind;
    }
    EXPECT_TRUE(libraryEntries(Json::object(), u"hearing"_qs).empty());
}

TEST(TemplateLibraryEntries, TranslationLineAndExpectedRevision)
{
    Json answer = library();
    // Three kinds of status are covered: "stale" has a wording in both languages, "xyz" is unknown
    // and shown as it is, and "broken" is not an object, which gives an empty line.
    answer["translation_status"]
        = { { "custom_key", { { "en", "stale" }, { "fr", "xyz" } } }, { "other_key", "broken" } };
    EXPECT_EQ(translationLine(answer, u"custom_key"_qs, false),
        u"الإنجليزية: Update after Arabic edit · الفرنسية: xyz"_qs);
    EXPECT_EQ(translationLine(answer, u"custom_key"_qs, true),
        u"الإنجليزية: تحتاج تحديثاً بعد تعديل العربي · الفرنسية: xyz"_qs);
    EXPECT_EQ(translationLine(answer, u"other_key"_qs, false), QString());
    EXPECT_EQ(translationLine(library(), u"custom_key"_qs, false), QString());

    // The revision comes from the office's records with the same key and language, not from the
    // entry passed in, which says 1 here. Arabic has revisions 1 and 2, giving 2; English has 5.
    EXPECT_EQ(expectedRevision(answer, entry("other_key", "x")), 2);
    EXPECT_EQ(expectedRevision(answer, entry("other_key", "x", "en")), 5);
    // Nothing is installed under this key, so the first save expects revision 0.
    EXPECT_EQ(expectedRevision(answer, readyEntry("ready_appointment", "appointment", "x")), 0);
}

class TemplateLibraryTest : public WorkflowTest {
protected:
    WhatsAppWorkflowPanel &openLibrary(Json answer, bool ready)
    {
        // The policy does not make the user an owner, so the library tests also show that its
        // actions work without that right.
        serve(Json { { "version", 1 } }, std::move(answer), Json { { "ready", ready } });
        auto &panel = openPanel();
        choose(panel, "workflow-tab-templates");
        settleWidgets();
        return panel;
    }
    static QList<QWidget *> cards(QWidget &panel)
    {
        // Fetch the cards again after an action, because a reload may have built new ones.
        return panel.findChildren<QWidget *>(u"workflow-template-entry"_qs);
    }
};

TEST_F(TemplateLibraryTest, CardsShowTheirLinesAndTheApprovalThatFits)
{
    // The first name carries a direction override and a control character, which must not reach
    // the label: it is expected as "Draft one". The ids are a number, a text with a slash, and
    // none at all.
    Json answer { { "office",
                      Json::array({ { { "id", 11 }, { "template_key", "a" }, { "language", "ar" },
                                        { "status", "draft" }, { "display_name", "Draft\u202e one\u0007" },
                                        { "body", "b" } },
                          { { "id", "x/y" }, { "template_key", "b" }, { "language", "ar" },
                              { "status", "approved" }, { "display_name", "Approved" }, { "body", "b" } },
                          { { "template_key", "c" }, { "language", "ar" }, { "status", "submitted" },
                              { "display_name", "No id" }, { "body", "b" } } }) },
        { "translation_status", { { "a", { { "en", "stale" }, { "fr", "xyz" } } } } } };
    // The status and the id together choose the button. A draft can be submitted and an approved
    // one refreshed, while the third has no id to put in a path and so offers editing alone. Its
    // "submitted" status still reads the same as a draft's.
    const struct {
        const char *name;
        bool translation;
        const char *approvalButton; // null: only the edit button
        const char *approval;
    } rows[] = {
        { "Draft one", true, "workflow-submit", "Ready for manual use; Meta approval needed for automation" },
        { "Approved", false, "workflow-refresh-approval", "Meta approved" },
        { "No id", false, nullptr, "Ready for manual use; Meta approval needed for automation" },
    };
    // The connection's readiness changes one thing on the cards: whether the approval button can
    // be pressed. Editing stays possible in both rounds.
    for (bool ready : { false, true }) {
        auto &panel = openLibrary(answer, ready);
        ASSERT_TRUE(showing(panel, "workflow-compose"));
        const QList<QWidget *> shown = cards(panel);
        ASSERT_EQ(shown.size(), 3);
        for (int at = 0; at < 3; ++at) {
            const auto &row = rows[at];
            SCOPED_TRACE(row.name);
            EXPECT_EQ(label(*shown[at], "workflow-entry-name"), QString::fromUtf8(row.name));
            EXPECT_EQ(showing(*shown[at], "workflow-entry-translation"), row.translation);
            EXPECT_EQ(label(*shown[at], "workflow-entry-approval"), QString::fromUtf8(row.approval));
            EXPECT_TRUE(button(*shown[at], "workflow-edit")->isEnabled());
            // Counting the buttons rules out a second approval button, which looking up the
            // expected one by name would miss.
            EXPECT_EQ(shown[at]->findChildren<QPushButton *>().size(), row.approvalButton ? 2 : 1);
            if (row.approvalButton) {
                EXPECT_EQ(button(*shown[at], row.approvalButton)->isEnabled(), ready);
            }
        }
        closePage();
    }
}

TEST_F(TemplateLibraryTest, ApprovalsAndInstallPostEmptyBodiesToTheirPaths)
{
    const QByteArray templates = "/api/v1/channels/whatsapp/assistant/templates";
    // The slash in "x/y" has to be sent as %2F, or it would split the id into two path segments.
    // The rejected template gets the refresh button, not the submit one.
    Json answer { { "office",
        Json::array({ { { "id", 11 }, { "template_key", "a" }, { "language", "ar" }, { "status", "draft" } },
            { { "id", "x/y" }, { "template_key", "b" }, { "language", "ar" },
                { "status", "rejected" } } }) } };
    server_->route("POST", templates + "/11/submit", jsonReply(R"({})"));
    server_->route("POST", templates + "/x%2Fy/refresh", jsonReply(R"({})"));
    server_->route("POST", libraryPath + "/install", jsonReply(R"({})"));
    auto &panel = openLibrary(answer, true);
    const struct {
        int card; // -1: the install button
        const char *button;
        QByteArray path;
    } steps[] = {
        { 0, "workflow-submit", templates + "/11/submit" },
        { 1, "workflow-refresh-approval", templates + "/x%2Fy/refresh" },
        { -1, "workflow-install-templates", libraryPath + "/install" },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.button);
        // The cards are looked up anew for each step, since the step before it ended in a reload.
        QWidget *in = step.card < 0 ? &panel : cards(panel).at(step.card);
        const int reloads = hostReloads_;
        button(*in, step.button)->click();
        // The host reload closes a successful action, so waiting for it also covers the POST and
        // the panel's own load.
        ASSERT_TRUE(processUntil([&] { return hostReloads_ == reloads + 1; }));
        const auto sent = requestsTo(step.path, "POST");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent.front().body, QByteArray("{}"));
        settleWidgets();
    }
}

TEST_F(TemplateLibraryTest, EditingSavesANewRevisionOverTheGreatestOne)
{
    const QByteArray templates = "/api/v1/channels/whatsapp/assistant/templates";
    server_->route("POST", templates, jsonReply(R"({})"));
    // The Arabic copy is at revision 3 and the English one, added below, at 9. The save must
    // expect 3, as revisions are counted within a language.
    Json installed = entry("ready_hearing", "Installed", "ar", 3);
    installed["variables"] = Json::array({ "client_name", "date" });
    // Without a stored category the save has to fall back to "utility", as the expected body
    // shows.
    installed.erase("category");
    // This gives two cards: the installed Arabic copy in place of its ready entry, then
    // "ready_new", which was never installed. The English copy gets no card of its own.
    Json answer { { "office", Json::array({ installed, entry("ready_hearing", "English", "en", 9) }) },
        { "ready",
            Json::array({ readyEntry("ready_hearing", "hearing", "Ready hearing"),
                readyEntry("ready_new", "hearing", "Never installed") }) } };
    // The cancelled edit runs first on the same card, so the save that follows also shows that the
    // dialog can be opened again. The never installed template is sent with an empty variables
    // list and revision 0.
    const struct {
        int card;
        bool save;
        Json sent; // null: nothing
    } cases[] = {
        { 0, false, nullptr },
        { 0, true,
            { { "template_key", "ready_hearing" }, { "display_name", "Renamed" }, { "language", "ar" },
                { "category", "utility" }, { "body", "line one\nline two" },
                { "variables", Json::array({ "client_name", "date" }) }, { "expected_revision", 3 } } },
        { 1, true,
            { { "template_key", "ready_new" }, { "display_name", "Renamed" }, { "language", "ar" },
                { "category", "utility" }, { "body", "line one\nline two" }, { "variables", Json::array() },
                { "expected_revision", 0 } } },
    };
    // The connection is not ready, which must not stop a text from being edited and saved.
    auto &panel = openLibrary(answer, false);
    for (const auto &row : cases) {
        SCOPED_TRACE(row.card);
        const size_t before = requestsTo(templates, "POST").size();
        button(*cards(panel).at(row.card), "workflow-edit")->click();
        QDialog *dialog = dialogNamed("workflow-revision-dialog");
        ASSERT_TRUE(dialog);
        auto *body = dialog->findChild<QPlainTextEdit *>(u"workflow-revision-body"_qs);
        const int line = body->fontMetrics().lineSpacing();
        // The limits are measured in lines of the current font, so they hold whatever font the
        // machine uses: at least four lines high, and less than ten.
        EXPECT_GE(body->minimumHeight(), 4 * line);
        EXPECT_LT(body->maximumHeight(), 10 * line);
        if (row.card == 0) {
            // Placeholders are numbered from 1 in the order of the variables list, so
            // "client_name" is {{1}} and "date" is {{2}}.
            EXPECT_EQ(label(*dialog, "workflow-revision-variables"), u"{{1}}: client_name · {{2}}: date"_qs);
        }
        dialog->findChild<QLineEdit *>(u"workflow-revision-name"_qs)->setText(u"Renamed"_qs);
        body->setPlainText(u"line one\nline two"_qs);
        press("workflow-revision-dialog", row.save ? "workflow-revision-save" : "workflow-revision-cancel");
        // A cancelled dialog gives nothing to wait for, so the events are left to settle and the
        // count must not have moved.
        if (row.sent.is_null()) {
            settleWidgets();
            EXPECT_EQ(requestsTo(templates, "POST").size(), before);
            continue;
        }
        ASSERT_TRUE(processUntil([&] { return requestsTo(templates, "POST").size() == before + 1; }));
        const Json sent = json::parse(requestsTo(templates, "POST").back().body);
        EXPECT_EQ(sent, row.sent);
        // The keys are collected in the order sent, so a change in their order fails here with a
        // readable list.
        std::vector<std::string> keys;
        for (const auto &[key, value] : sent.items()) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys,
            (std::vector<std::string> { "template_key", "display_name", "language", "category", "body",
                "variables", "expected_revision" }));
        // The save is followed by a new load, and the next row must find its card in the finished
        // list.
        ASSERT_TRUE(processUntil([&] { return !panel.controller().busy(); }));
        settleWidgets();
    }
}

TEST_F(TemplateLibraryTest, ChipsChooseTheCaseAndArabicReadsRightToLeft)
{
    language_ = "ar";
    auto &panel = openLibrary(library(), false);
    // The hearing case is chosen before any chip has been pressed.
    EXPECT_EQ(panel.controller().libraryCase(), u"hearing"_qs);
    choose(panel, "workflow-case-appointment");
    settleWidgets();
    EXPECT_EQ(panel.controller().libraryCase(), u"appointment"_qs);
    ASSERT_FALSE(cards(panel).isEmpty());
    // The appointment template is not installed, so its ready entry heads the list. Its name comes
    // from the data and stays in English in the Arabic panel.
    EXPECT_EQ(label(*cards(panel).front(), "workflow-entry-name"), u"Ready appointment"_qs);
    EXPECT_TRUE(laidOutRightToLeft(&panel));
}

} // namespace
} // namespace rarade::test
