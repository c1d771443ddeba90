// Composing one message: installing the ready templates first, the client, case and template
// choices, the consent record, the preview confirmed by its hash, and the reloads once it closes.
#include "tests/whatsapp/sending_workflow_test.h"
#include "tests/whatsapp/whatsapp_settings_test.h"

#include "app/ui/kit/record_picker.h"
#include "app/ui/kit/result_lists.h"
#include "app/whatsapp/whatsapp_compose.h"

#include <QCheckBox>
#include <QLineEdit>

namespace rarade::test {
namespace {

// Installing and previewing each have a path of their own below the library and compose paths; a
// confirmation is posted to the compose path itself.
const QByteArray installPath = libraryPath + "/install";
const QByteArray previewPath = workflowApi + "/compose/preview";
const QByteArray confirmPath = workflowApi + "/compose";

// Takes the record by value and sets its variables, replacing any already there, so the caller's
// template stays as it was.
Json withVariables(Json record, Json variables)
{
    record["variables"] = std::move(variables);
    return record;
}

// Two revisions of the ready template in Arabic (the later one asks for a date), one in English,
// and a custom Arabic template.
Json officeLibrary()
{
    // The mix lets a test see which version was picked by its fields: the first Arabic revision
    // would ask for "time", the second asks for "date", and the English one for "amount".
    return Json { { "office",
        Json::array({ withVariables(officeTemplate("ready_hearing", "Hearing v1", "utility", "ar", 1),
                          Json::array({ "time" })),
            withVariables(officeTemplate("ready_hearing", "Hearing", "utility", "ar", 2),
                Json::array({ "client_name", "date", "office_name" })),
            withVariables(officeTemplate("ready_hearing", "Hearing EN", "utility", "en", 1),
                Json::array({ "client_name", "amount" })),
            withVariables(
                officeTemplate("custom", "Custom", "utility"), Json::array({ "secure_link" })) }) } };
}

// A null language leaves the field out altogether instead of writing an empty one.
Json client(const char *id, const char *name, const char *language)
{
    Json record { { "id", id }, { "name", name } };
    if (language) {
        record["preferred_language"] = language;
    }
    return record;
}

// Fixture for the compose dialog. A test calls startComposing first, which sets panel_; the
// helpers after it reach the dialog through that panel's current composition, so they work only
// while a composition is open. Widgets are looked up again on each call, since the dialog's fields
// change with the client and the template.
class ComposeTest : public WorkflowTest {
protected:
    void SetUp() override
    {
        WorkflowTest::SetUp();
        serve(Json { { "version", 3 } }, officeLibrary());
        // Each client has a purpose: the slash in "a/b" shows whether ids are encoded in paths,
        // "en" picks another version of the template, and "fr" has no version at all.
        serveClients(Json::array(
            { client("a/b", "Salim", "ar"), client("7", "Jane", "en"), client("9", "Pierre", "fr") }));
    }
    void serveClients(Json rows)
    {
        // The count is taken before the rows are moved into the answer, because afterwards rows no
        // longer holds them.
        const size_t count = rows.size();
        server_->route(
            "GET", "/api/v1/clients", jsonReply(Json { { "items", std::move(rows) }, { "total", count } }));
    }
    // Can be called again within a test; the new answer replaces the old one for the previews that
    // follow.
    void answerPreview(Json answer, int status = 200)
    {
        server_->route("POST", previewPath, jsonReply(answer, status));
    }

    // The panel's library tab with the compose dialog opened over it.
    WhatsAppCompose *startComposing(WhatsAppWorkflowPanel *opened = nullptr)
    {
        // A test that needs its own host callbacks passes the panel it opened; otherwise a
        // standard one is opened here.
        auto &panel = opened ? *opened : openPanel();
        panel_ = &panel;
        choose(panel, "workflow-tab-templates");
        QPushButton *compose = button(panel, "workflow-compose");
        // A fatal assertion can be used only in a function returning void, so this one expects,
        // returns null when the button is missing, and leaves the ASSERT to the caller.
        EXPECT_TRUE(compose && compose->isVisibleTo(&panel) && compose->isEnabled());
        if (!compose) {
            return nullptr;
        }
        compose->click();
        EXPECT_TRUE(dialogNamed("workflow-compose-dialog"));
        return panel.controller().composition();
    }
    // Dereferences the composition without a check, so it must not be called once the dialog has
    // closed and the controller has dropped it.
    QDialog &dialog() { return *panel_->controller().composition()->dialog(); }
    // Taps the client line and then the picker's row of this name.
    void pickClient(const QString &name)
    {
        QTest::mouseClick(find<QPushButton>(dialog(), u"compose-client"_qs), Qt::LeftButton);
        RaisedResultRow *row = nullptr;
        ASSERT_TRUE(processUntil([&] {
            // The picker is a window of its own, so it is sought among the application's top-level
            // widgets. Only a visible one counts, which keeps a picker left from an earlier choice
            // from matching. The rows come with the server's answer, hence the search is repeated
            // until a label equals the name.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *picker = qobject_cast<RecordPicker *>(window);
                if (picker && picker->isVisible()) {
                    for (RaisedResultRow *each : picker->findChildren<RaisedResultRow *>()) {
                        for (QLabel *label : each->findChildren<QLabel *>()) {
                            if (label->text() == name) {
                                row = each;
                            }
                        }
                    }
                }
            }
            return row != nullptr;
        })) << qPrintable(name);
        QTest::mouseClick(row, Qt::LeftButton);
        // The client line showing the name is the sign that the dialog took the choice. Going on
        // earlier could act on the template list of the previous client.
        ASSERT_TRUE(
            processUntil([&] { return find<QPushButton>(dialog(), u"compose-client"_qs)->text() == name; }));
    }
    QComboBox *templates()
    {
        const QList<QComboBox *> all = dialog().findChildren<QComboBox *>();
        for (QComboBox *each : all) {
            // Only the start of the name is fixed; the rest is the client's id, as in
            // "compose-template-7", and is empty before a client is chosen.
            if (each->objectName().startsWith(u"compose-template-")) {
                return each;
            }
        }
        return nullptr;
    }
    void chooseTemplate(const char *key)
    {
        QComboBox *list = templates();
        ASSERT_TRUE(list);
        // Searches by the template's key, not by the label shown. findData gives -1 for a key that
        // is not offered, which the next check turns into a failure.
        const int at = list->findData(QString::fromUtf8(key));
        ASSERT_GE(at, 0) << key;
        list->setCurrentIndex(at);
        // setCurrentIndex alone does not emit activated, the signal of a user's choice, so it is
        // emitted by hand. This also makes choosing the entry that is already current count as a
        // choice.
        Q_EMIT list->activated(at);
    }
    // Works like chooseTemplate, with the case's key as the data to find, but does not check that
    // the key is there.
    void chooseCase(const char *key)
    {
        auto *list = find<QComboBox>(dialog(), u"compose-case"_qs);
        const int at = list->findData(QString::fromUtf8(key));
        list->setCurrentIndex(at);
        Q_EMIT list->activated(at);
    }
    void type(const QString &field, const QString &text)
    {
        auto *edit = find<QLineEdit>(dialog(), field);
        ASSERT_TRUE(edit) << qPrintable(field);
        edit->setText(text);
        // Only typing makes Qt emit textEdited; after setText the dialog would not hear of the
        // change.
        Q_EMIT edit->textEdited(text);
    }
    QPushButton *primary() { return find<QPushButton>(dialog(), u"compose-primary"_qs); }
    // Presses the primary button and waits until the press ended.
    void pressPrimary()
    {
        // The pointer is taken before the press and may dangle after it, since a confirmation can
        // close the dialog. The wait therefore asks the controller first whether a composition is
        // left, and reads busy() only if so. The result of the wait is not checked here; the tests
        // check what the press led to.
        WhatsAppCompose *composition = panel_->controller().composition();
        primary()->click();
        processUntil([&] { return !panel_->controller().composition() || !composition->busy(); });
        settleWidgets();
    }
    // Copies the POST requests in the order the server got them. The list spans the whole test, so
    // a test with several rounds has to remember where its round began.
    std::vector<FakeRequest> posts() const
    {
        std::vector<FakeRequest> sent;
        for (const FakeRequest &request : server_->requests()) {
            if (request.method == "POST") {
                sent.push_back(request);
            }
        }
        return sent;
    }

    // Not owned. Set by startComposing or by the test itself, and replaced each time another panel
    // is opened.
    WhatsAppWorkflowPanel *panel_ = nullptr;
};

// Key "b" comes twice: it keeps the place of its first row but takes the name of its last, giving
// "B two" and then "A". The English "c" is left out of the choices. For the ready templates the
// language does not matter, as one in English is enough.
TEST(ComposeChoices, ArabicTemplatesInFirstOrderWithTheLaterName)
{
    const std::vector<whatsapp::TemplateRow> office = whatsapp::templateRows(
        { officeTemplate("b", "B one", "utility"), officeTemplate("a", "A", "utility"),
            officeTemplate("b", "B two", "utility"), officeTemplate("c", "C", "utility", "en") });
    const std::vector<ListOption> choices = composeTemplateChoices(office);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].value, u"b"_qs);
    EXPECT_EQ(choices[0].label, u"B two"_qs);
    EXPECT_EQ(choices[1].value, u"a"_qs);
    EXPECT_FALSE(hasReadyTemplate(office));
    EXPECT_TRUE(
        hasReadyTemplate(whatsapp::templateRows({ officeTemplate("ready_x", "R", "utility", "en") })));
}

// A reason without a text of its own, here "quota", falls back to a general line, while an empty
// reason gives an empty text. A value name without a label is shown as it is.
TEST(ComposeChoices, ReasonsAndLabels)
{
    const struct {
        const char *reason;
        const char *shown;
    } reasons[] = {
        { "", "" },
        { "consent_required", "Documented client consent is required" },
        { "meta_template_approval_required",
            "Approve the client-language template with Meta before automatic sending" },
        { "invalid_phone", "Correct the client phone number" },
        { "quota", "Review message requirements before sending" },
    };
    for (const auto &row : reasons) {
        EXPECT_EQ(composeReasonText(QString::fromUtf8(row.reason), false), QString::fromUtf8(row.shown));
    }
    EXPECT_EQ(composeValueLabel(u"due_date"_qs, true), u"تاريخ الاستحقاق"_qs);
    EXPECT_EQ(composeValueLabel(u"case_no"_qs, false), u"case_no"_qs);
}

// Runs composing twice over a library that has only a custom template. In the first round the
// install brings the ready templates and the dialog opens; in the second the library stays as it
// was, and composing ends after one install without a dialog.
TEST_F(ComposeTest, WithoutReadyTemplatesTheInstallComesFirstAndStillNoneOpensNoDialog)
{
    for (bool installed : { true, false }) {
        SCOPED_TRACE(installed);
        Json before { { "office", Json::array({ officeTemplate("custom", "Custom", "utility") }) } };
        serve(Json { { "version", 3 } }, before);
        // The handler stays with the server after this round, so it copies the flag and the
        // library instead of referring to the loop's variables.
        server_->route("POST", installPath, [this, installed, before](const FakeRequest &) {
            // The next read of the library shows what the install left.
            server_->route("GET", libraryPath, jsonReply(installed ? officeLibrary() : before));
            return jsonReply(Json::object());
        });
        // The server keeps the requests of both rounds, so each round counts from the number it
        // found.
        const size_t installsBefore = requestsTo(installPath, "POST").size();
        auto &panel = openPanel();
        panel_ = &panel;
        if (installed) {
            // Started without waiting for its end, because composing lasts as long as the dialog
            // is open. The other branch can run it to the end, since no dialog holds it there.
            panel.controller().run(panel.controller().compose());
            ASSERT_TRUE(dialogNamed("workflow-compose-dialog"));
            EXPECT_EQ(requestsTo(installPath, "POST").size(), installsBefore + 1);
            EXPECT_EQ(bodyOf(requestsTo(installPath, "POST").back()), Json::object());
            dialog().reject();
            ASSERT_TRUE(processUntil([&] { return !panel.controller().composition(); }));
        } else {
            runToEnd(panel.controller().compose());
            EXPECT_EQ(requestsTo(installPath, "POST").size(), installsBefore + 1);
            EXPECT_FALSE(panel.controller().composition());
        }
        closePage();
    }
}

// Follows one dialog through three clients. Salim gets the Arabic template and its date field,
// Jane the English one with an amount, and Pierre a template that cannot be previewed because it
// has no French version.
TEST_F(ComposeTest, TheClientDecidesTheTemplateLanguageAndItsFields)
{
    ASSERT_TRUE(startComposing());
    WhatsAppCompose &composition = *panel_->controller().composition();
    EXPECT_EQ(dialog().windowTitle(), u"Compose and review a message"_qs);
    EXPECT_TRUE(dialog().isModal());
    EXPECT_EQ(find<QPushButton>(dialog(), u"compose-client"_qs)->text(), u"Choose client"_qs);
    EXPECT_EQ(templates()->objectName(), u"compose-template-"_qs);

    pickClient(u"Salim"_qs);
    EXPECT_EQ(templates()->objectName(), u"compose-template-a/b"_qs);
    chooseTemplate("ready_hearing");
    // The date is still empty here: the button needs a client and a template version in the
    // client's language, not filled values.
    EXPECT_TRUE(primary()->isEnabled());
    const QList<QLineEdit *> values
        = dialog().findChildren<QLineEdit *>(QRegularExpression(u"^compose-value-"_qs));
    ASSERT_EQ(values.size(), 1) << "client_name and office_name are the server's";
    EXPECT_EQ(values[0]->objectName(), u"compose-value-date"_qs);
    const QList<QLabel *> labels = dialog().findChildren<QLabel *>();
    EXPECT_TRUE(
        std::any_of(labels.begin(), labels.end(), [](QLabel *label) { return label->text() == u"Date"; }));

    // The request id belongs to one set of choices, so the next client must get a new one.
    const QString before = composition.requestId();
    pickClient(u"Jane"_qs);
    EXPECT_EQ(templates()->objectName(), u"compose-template-7"_qs);
    EXPECT_EQ(templates()->currentIndex(), -1) << "a new client clears the template";
    EXPECT_FALSE(primary()->isEnabled());
    EXPECT_NE(composition.requestId(), before);
    chooseTemplate("ready_hearing");
    EXPECT_TRUE(find<QLineEdit>(dialog(), u"compose-value-amount"_qs)) << "the English version's variables";

    pickClient(u"Pierre"_qs);
    chooseTemplate("ready_hearing");
    EXPECT_FALSE(primary()->isEnabled()) << "no French version";
}

// Sends one message per row and compares the whole list of POSTs. Where consent is recorded, it
// goes out before the preview and again before the confirmation, making four requests instead of
// two.
TEST_F(ComposeTest, ConsentIsRecordedBeforeThePreviewAndTheConfirmation)
{
    const struct {
        const char *caseKey;
        const char *evidence;
        const char *scope; // null: no consent record
    } cases[] = {
        { "general", "ab", nullptr },
        { "hearing_3d", "  abc ", "utility" },
        { "marketing", "abc", "marketing" },
    };
    // The slash of the id "a/b" has to arrive as %2F, or the server would read it as two parts of
    // the path.
    const QByteArray consentPath = "/api/v1/channels/whatsapp/assistant/clients/a%2Fb/consents";
    server_->route("POST", consentPath, jsonReply(Json::object()));
    server_->route("POST", confirmPath, jsonReply(Json::object()));
    answerPreview(Json { { "body", "Hello" }, { "delivery", "manual" }, { "preview_hash", "h1" } });
    for (const auto &row : cases) {
        SCOPED_TRACE(row.caseKey);
        const size_t before = posts().size();
        const int reloads = hostReloads_;
        ASSERT_TRUE(startComposing());
        pickClient(u"Salim"_qs);
        chooseCase(row.caseKey);
        chooseTemplate("ready_hearing");
        type(u"compose-value-date"_qs, u"2026-01-05"_qs);
        find<QCheckBox>(dialog(), u"compose-consent"_qs)->setChecked(true);
        type(u"compose-evidence"_qs, QString::fromUtf8(row.evidence));
        // Read before the first press, because the preview and the confirmation must both carry
        // this same id.
        const QString requestId = panel_->controller().composition()->requestId();
        pressPrimary();
        EXPECT_EQ(find<QLabel>(dialog(), u"compose-preview-body"_qs)->text(), u"Hello"_qs);
        EXPECT_EQ(primary()->text(), u"Add to manual cards"_qs);
        // The confirmation closes the dialog, so the test waits for the host's reload, the last
        // step after closing.
        primary()->click();
        ASSERT_TRUE(processUntil([&] { return hostReloads_ == reloads + 1; })) << "closing reloads";

        std::vector<FakeRequest> sent = posts();
        // Drops the POSTs of earlier rows, leaving just those this row caused.
        sent.erase(sent.begin(), sent.begin() + before);
        std::vector<QByteArray> paths;
        for (const FakeRequest &request : sent) {
            paths.push_back(request.path);
        }
        const Json body { { "request_id", requestId.toStdString() }, { "client_id", "a/b" },
            { "flow_key", row.caseKey }, { "template_key", "ready_hearing" },
            { "values", { { "date", "2026-01-05" } } } };
        Json confirmation = body;
        // The confirmation is the preview's body plus the hash the preview answered with, which
        // ties it to the text the user saw.
        confirmation["expected_preview_hash"] = "h1";
        if (!row.scope) {
            EXPECT_EQ(paths, (std::vector<QByteArray> { previewPath, confirmPath }));
            ASSERT_EQ(sent.size(), 2u);
            EXPECT_EQ(json::compact(bodyOf(sent[0])), json::compact(body));
            EXPECT_EQ(json::compact(bodyOf(sent[1])), json::compact(confirmation));
        } else {
            EXPECT_EQ(
                paths, (std::vector<QByteArray> { consentPath, previewPath, consentPath, confirmPath }));
            ASSERT_EQ(sent.size(), 4u);
            const Json consent { { "scope", row.scope }, { "status", "granted" }, { "evidence", "abc" } };
            EXPECT_EQ(json::compact(bodyOf(sent[0])), json::compact(consent));
            EXPECT_EQ(json::compact(bodyOf(sent[2])), json::compact(consent));
            EXPECT_EQ(json::compact(bodyOf(sent[1])), json::compact(body));
            EXPECT_EQ(json::compact(bodyOf(sent[3])), json::compact(confirmation));
            EXPECT_FALSE(sent[0].header("Idempotency-Key")) << "the consent goes without a key";
        }
        closePage();
    }
}

// The delivery decides the button's text and the reason decides whether it may confirm: the last
// two rows show the same text, but only the one without a reason is free.
TEST_F(ComposeTest, TheButtonFollowsThePreviewAndAReasonBlocksTheConfirmation)
{
    const struct {
        const char *delivery;
        const char *reason;
        const char *button;
    } cases[] = {
        { "manual", "", "Add to manual cards" },
        { "automatic", nullptr, "Confirm Meta queue" },
        { "automatic", "consent_required", "Confirm Meta queue" },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.delivery);
        Json answer { { "body", "Hello" }, { "delivery", row.delivery }, { "preview_hash", "h" } };
        // A null reason leaves the field out and an empty one sends ""; both must count as no
        // reason.
        if (row.reason) {
            answer["reason"] = row.reason;
        }
        answerPreview(answer);
        ASSERT_TRUE(startComposing());
        pickClient(u"Salim"_qs);
        chooseTemplate("custom");
        EXPECT_EQ(primary()->text(), u"Preview"_qs);
        pressPrimary();
        EXPECT_EQ(primary()->text(), QString::fromUtf8(row.button));
        auto *reason = find<QLabel>(dialog(), u"compose-preview-reason"_qs);
        const bool blocked = row.reason && *row.reason;
        EXPECT_EQ(reason->isVisibleTo(&dialog()), blocked);
        if (blocked) {
            EXPECT_EQ(reason->text(), u"Documented client consent is required"_qs);
            EXPECT_EQ(reason->palette().color(QPalette::WindowText), context().theme().scheme.error);
            // The second press is made on a blocked preview. It must send no confirmation and must
            // leave the dialog open.
            pressPrimary();
            EXPECT_TRUE(requestsTo(confirmPath).empty()) << "a blocked preview cannot be confirmed";
            EXPECT_TRUE(dialog().isVisible());
        }
        closePage();
    }
}

// Each of the three changes must drop the preview and put the button back to "Preview". Only
// typing a value keeps the request id; choosing a case or a template gives a new one, even when
// the same template is chosen again.
TEST_F(ComposeTest, AValueChangeDropsThePreviewAndAChoiceRenewsTheRequest)
{
    answerPreview(Json { { "body", "Hello" }, { "delivery", "manual" }, { "preview_hash", "h" } });
    ASSERT_TRUE(startComposing());
    WhatsAppCompose &composition = *panel_->controller().composition();
    pickClient(u"Salim"_qs);
    chooseTemplate("ready_hearing");
    const std::function<void()> changes[] = {
        [&] { type(u"compose-value-date"_qs, u"x"_qs); },
        [&] { chooseCase("payment_due"); },
        [&] { chooseTemplate("ready_hearing"); },
    };
    for (int at = 0; at < 3; ++at) {
        SCOPED_TRACE(at);
        // Every round needs a fresh preview to lose. That it succeeds after the case change also
        // shows that the template stays chosen.
        pressPrimary();
        ASSERT_TRUE(composition.preview());
        const QString before = composition.requestId();
        changes[at]();
        settleWidgets();
        EXPECT_FALSE(composition.preview());
        EXPECT_FALSE(find<QWidget>(dialog(), u"compose-preview"_qs)->isVisibleTo(&dialog()));
        EXPECT_EQ(primary()->text(), u"Preview"_qs);
        // Compares two truths: the id is unchanged exactly when the change was the first one, the
        // typed value.
        EXPECT_EQ(composition.requestId() == before, at == 0) << "only a value keeps the request";
    }
}

// A 422 on the preview must cost the user nothing: the typed "5" stays, the button can be pressed
// again, and the notice names what to check.
TEST_F(ComposeTest, ARefusedPreviewKeepsTheChoicesAndTellsWhy)
{
    answerPreview(Json { { "detail", "no" } }, 422);
    ASSERT_TRUE(startComposing());
    pickClient(u"Salim"_qs);
    chooseTemplate("ready_hearing");
    type(u"compose-value-date"_qs, u"5"_qs);
    pressPrimary();
    // value() gives an empty string when there is no notice at all, so the comparison fails
    // without reading out of range.
    EXPECT_EQ(notices_.value(notices_.size() - 1),
        u"Message not prepared. Check consent, template language, connection and values."_qs);
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_FALSE(panel_->controller().composition()->preview());
    EXPECT_EQ(find<QLineEdit>(dialog(), u"compose-value-date"_qs)->text(), u"5"_qs);
    EXPECT_TRUE(primary()->isEnabled());
    EXPECT_EQ(primary()->text(), u"Preview"_qs);
}

TEST_F(ComposeTest, ClosingReloadsThePanelThenTheHost)
{
    // Empty until the host's callback runs, so "not called yet" can be told apart from a count.
    // The panel is opened here by hand because the test needs its own callback to note the number
    // of loads at that moment.
    std::optional<size_t> loadsSeenByHost;
    auto &panel = open<WhatsAppWorkflowPanel>(
        [&]() -> Task<> {
            loadsSeenByHost = loads();
            co_return;
        },
        [] {}, seams());
    panel.window()->resize(1280, 900);
    ASSERT_TRUE(processUntil([&] { return !panel.controller().loading(); }));
    ASSERT_TRUE(startComposing(&panel));
    const size_t before = loads();
    find<QPushButton>(dialog(), u"compose-close"_qs)->click();
    ASSERT_TRUE(processUntil([&] { return loadsSeenByHost.has_value(); }));
    // Had the host been called first, it would have seen the count from before closing.
    EXPECT_EQ(*loadsSeenByHost, before + 1) << "the panel reloads before the host";
    EXPECT_TRUE(requestsTo(previewPath).empty()) << "nothing is sent on closing";
}

// The language is set before the panel opens, so the dialog is built in Arabic. The date is left
// empty on purpose of no check here: the preview's answer is fixed, and the button, delivery and
// reason texts are what is compared.
TEST_F(ComposeTest, InArabicTheDialogReadsRightToLeft)
{
    language_ = "ar";
    answerPreview(Json { { "body", "مرحبا" }, { "delivery", "automatic" }, { "reason", "invalid_phone" },
        { "preview_hash", "h" } });
    ASSERT_TRUE(startComposing());
    EXPECT_EQ(dialog().layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(dialog().windowTitle(), u"تجهيز رسالة ومراجعتها"_qs);
    pickClient(u"Salim"_qs);
    chooseTemplate("ready_hearing");
    pressPrimary();
    EXPECT_EQ(primary()->text(), u"تأكيد الإضافة لطابور Meta"_qs);
    EXPECT_EQ(find<QLabel>(dialog(), u"compose-preview-delivery"_qs)->text(), u"طريقة الإرسال: آلي فقط"_qs);
    EXPECT_EQ(find<QLabel>(dialog(), u"compose-preview-reason"_qs)->text(), u"صحّح رقم هاتف الموكل"_qs);
}

} // namespace
} // namespace rarade::test
