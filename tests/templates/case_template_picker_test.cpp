/*
 * Runs the picker against a fake office server and checks the chain behind one choice: fill the
 * template for the case, ask for a name, upload the copy, link it to the case, open it in Word.
 * The fixture's replies let the whole chain succeed, and a test replaces a route before the step
 * that uses it, with an error or with a held reply that stops the chain midway. Clicks go to the
 * page's widgets, while outcomes are read from the controller, the recorded requests, the Word
 * opener and the results the page finished with.
 */
#include "app/net/api/api_client.h"
#include "app/offline/word_autosave.h"
#include "app/templates/case_template_picker.h"
#include "app/templates/case_template_picker_controller.h"
#include "app/templates/manual_word_templates_page.h"
#include "tests/documents/word_view_fixtures.h"
#include "tests/support/multipart_reader.h"
#include "tests/support/page_test.h"
#include "tests/templates/name_dialog_steps.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace rarade::test {
namespace {

using templates::CaseTemplatePicker;
using templates::CaseTemplatePickerController;

// The preview reply carries these bytes as base64, and the upload has to contain them decoded and
// unchanged.
const QByteArray filledWord = QByteArrayLiteral("PK\x03\x04 the lease filled for case c-1");
const QByteArray templatesPath = "/api/v1/document-templates";
// r-2 is the revision in slot 2, so this path and linkPath answer just the template that
// chooseSecond takes.
const QByteArray previewPath = "/api/v1/document-templates/revisions/r-2/case-preview";
const QByteArray linkPath = "/api/v1/document-templates/revisions/r-2/link-document";
const QByteArray documentsPath = "/api/v1/documents";
const QString failedText = QStringLiteral(
    "Could not finish opening Word. Retry; an uploaded copy is reused and saved edits are retained.");

// A template type whose first `approved` slots have an approved revision "r-<slot>".
Json templateType(const char *id, const char *name, int approved)
{
    Json slotList = Json::array();
    for (int slot = 1; slot <= 3; ++slot) {
        // Revisions are slot + 3, so slot 1 has revision 4, a number that cannot be mistaken for
        // the slot's own.
        const Json summary { { "id", "r-" + std::to_string(slot) }, { "revision", slot + 3 },
            { "approved", slot <= approved } };
        slotList.push_back(Json {
            { "slot", slot }, { "latest", summary }, { "approved", slot <= approved ? summary : Json() } });
    }
    return Json { { "id", id }, { "name", name }, { "slots", slotList } };
}

// The client has to hand this object back in the link request exactly as the preview gave it.
const Json proof { { "signature", "s-1" }, { "issued", 7 } };

// The multipart part's file name of an upload.
QString uploadedName(const FakeRequest &request)
{
    const auto match
        = QRegularExpression(QStringLiteral("filename=\"([^\"]*)\"")).match(QString::fromUtf8(request.body));
    // The capture runs up to the next quote; a body without a file name gives an empty string.
    return match.hasMatch() ? match.captured(1) : QString();
}

class CaseTemplatePickerTest : public PageTest {
protected:
    // Sets up everything except the page, so that a test can still change the language, the
    // library or a route before the picker loads.
    void SetUp() override
    {
        signInAs(Json::array({ "documents.read", "documents.write" }));
        library(Json::array({ templateType("t-1", "Lease", 3) }));
        server_->route("POST", previewPath,
            jsonReply(Json { { "title", "Lease for Salim" },
                { "content_base64", filledWord.toBase64().toStdString() }, { "sha256", "ab12" },
                { "generation_proof", proof } }));
        server_->route(
            "POST", documentsPath, jsonReply(R"({"id":"d-1","name":"Lease.docx","version":1})", 201));
        server_->route("POST", linkPath, jsonReply(R"({})"));
        server_->route("POST", "/api/v1/auth/logout", jsonReply(R"({})"));
    }
    void signInAs(Json permissions)
    {
        principal_ = officeUser(std::move(permissions), "LAWYER");
        signIn(principal_);
        // Word launches go to opener_, where a test can see them.
        openWordThrough(*session_, folder_, opener_, time_);
    }
    void library(const Json &types)
    {
        // Replaces the earlier list, but a page reads it when it loads, so call this before
        // openPicker.
        server_->route("GET", templatesPath, jsonReply(Json { { "items", types } }));
    }
    // A reply held until the test releases its path.
    static FakeReply held(FakeReply reply)
    {
        reply.holdUntilReleased = true;
        return reply;
    }

    CaseTemplatePicker &openPicker()
    {
        // picker_ follows the page opened last. controller(), idle(), error() and find() all go
        // through it, so they are not for use after closePage.
        picker_ = &open<CaseTemplatePicker>(QStringLiteral("c-1"));
        // Results are appended rather than overwritten, so a page that finished twice would show
        // as two entries.
        picker_->watchFinish([this](const Json &result) { finished_.push_back(result); });
        EXPECT_TRUE(processUntil([this] { return !controller().loading(); }));
        return *picker_;
    }
    CaseTemplatePickerController &controller() const { return picker_->controller(); }
    template<class W = QWidget> W *find(const QString &name) const { return picker_->findChild<W *>(name); }
    void tap(const QString &name) const
    {
        QWidget *line = find(name);
        ASSERT_TRUE(line) << name.toStdString();
        // The click is sent even if the widget is disabled; Qt then ignores it, which the test of
        // unpickable types relies on.
        QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
    }
    // The list of types, then the second template of type t-1.
    void chooseSecond()
    {
        // On a retry the type is still chosen and its slots are showing, so just the slot is
        // tapped.
        if (!controller().chosenType()) {
            tap(QStringLiteral("case-template-type-t-1"));
        }
        tap(QStringLiteral("case-template-slot-2"));
    }
    bool idle() const { return !controller().busy(); }
    QString error() const { return controller().error().value_or(QString()); }
    int count(const QByteArray &path) const { return int(requestsTo(path, "POST").size()); }
    // Whether the server has written its answer to the request of path.
    bool answered(const QByteArray &path) const
    {
        const auto requests = server_->requests();
        const auto times = server_->answerTimes();
        // Requests and answer times are matched by index; the second bound covers a request that
        // has no answer entry yet.
        for (size_t at = 0; at < requests.size() && at < times.size(); ++at) {
            if (requests[at].path == path && times[at].head) {
                return true;
            }
        }
        return false;
    }
    bool wordOpened() const { return !opener_->opened.isEmpty(); }

    QTemporaryDir folder_;
    std::shared_ptr<HeldOpener> opener_ = std::make_shared<HeldOpener>();
    Json principal_;
    CaseTemplatePicker *picker_ = nullptr;
    std::vector<Json> finished_;
};

// --- the list of types ---

struct TypesCase {
    // Becomes the suffix of the test's name, so it has to be unique in the list and made of
    // letters, digits or underscores.
    const char *name;
    const char *language;
    int approved;
    const char *countText;
    bool pickable;
};

class CaseTemplatePickerTypes : public CaseTemplatePickerTest,
                                public ::testing::WithParamInterface<TypesCase> { };

TEST_P(CaseTemplatePickerTypes, OnlyATypeWithThreeApprovedTemplatesCanBePicked)
{
    const TypesCase &c = GetParam();
    language_ = c.language;
    library(Json::array({ templateType("t-1", "Lease", c.approved) }));
    openPicker();
    EXPECT_EQ(
        find<QLabel>(QStringLiteral("case-template-type-count"))->text(), QString::fromUtf8(c.countText));
    EXPECT_EQ(find(QStringLiteral("case-template-type-t-1"))->isEnabled(), c.pickable);
    // Tapped in every case: on a type with fewer than three approved templates the tap must choose
    // nothing.
    tap(QStringLiteral("case-template-type-t-1"));
    EXPECT_EQ(controller().chosenType().has_value(), c.pickable);
    if (c.pickable) {
        EXPECT_EQ(
            find<QLabel>(QStringLiteral("case-template-picker-type-name"))->text(), QStringLiteral("Lease"));
        for (const char *slot : { "case-template-slot-1", "case-template-slot-2", "case-template-slot-3" }) {
            EXPECT_TRUE(find(QLatin1String(slot))) << slot;
        }
    }
    // Picking a type just shows its slots; filling waits for the choice of a slot.
    EXPECT_TRUE(requestsTo(previewPath).empty());
}

INSTANTIATE_TEST_SUITE_P(Counts, CaseTemplatePickerTypes,
    ::testing::Values(TypesCase { "twoApproved", "en", 2, "2 of 3 templates approved", false },
        TypesCase { "twoApprovedArabic", "ar", 2, "2 من 3 قوالب معتمدة", false },
        TypesCase { "threeApproved", "en", 3, "3 of 3 templates approved", true },
        TypesCase { "noneApproved", "en", 0, "0 of 3 templates approved", false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CaseTemplatePickerTest, AnEmptyLibraryAndAFailedLoadEachSayWhy)
{
    library(Json::array());
    openPicker();
    auto *empty = find<QLabel>(QStringLiteral("case-template-picker-empty"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), QStringLiteral("No templates in this office library yet."));
    EXPECT_FALSE(find<QLabel>(QStringLiteral("case-template-picker-error"))->isVisible());

    server_->route("GET", templatesPath, jsonReply("{}", 500));
    // The types are fetched when a page opens, so the failing route needs a new page to take
    // effect.
    openPicker();
    EXPECT_EQ(error(), QStringLiteral("Could not load templates"));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("case-template-picker-error"))->isVisible());
}

TEST_F(CaseTemplatePickerTest, ArabicLaysOutRightToLeft)
{
    language_ = "ar";
    library(Json::array({ templateType("t-1", "عقد إيجار", 3) }));
    openPicker();
    EXPECT_EQ(picker_->windowTitle(), QStringLiteral("إضافة مستند من القوالب"));
    EXPECT_TRUE(laidOutRightToLeft(picker_));
    tap(QStringLiteral("case-template-type-t-1"));
    // Revision 4 is that of slot 1, from slot + 3 in templateType.
    EXPECT_EQ(
        find<QLabel>(QStringLiteral("case-template-revision"))->text(), QStringLiteral("الإصدار المعتمد 4"));
    // Checked again because a chosen type shows other widgets than the list did.
    EXPECT_TRUE(laidOutRightToLeft(picker_));
}

// --- the back action ---

TEST_F(CaseTemplatePickerTest, BackFromAChosenTypeShowsTheTypesAndWhileBusyDoesNothing)
{
    openPicker();
    EXPECT_TRUE(picker_->canLeave()) << "no type chosen: the page may go";
    tap(QStringLiteral("case-template-type-t-1"));
    // canLeave is more than a query: with a type chosen it refuses and also drops the choice,
    // which is why the next line finds none.
    EXPECT_FALSE(picker_->canLeave());
    EXPECT_FALSE(controller().chosenType());
    EXPECT_TRUE(find(QStringLiteral("case-template-type-t-1"))) << "the types again";

    // Held so that the page stays busy through all the checks up to releaseAll.
    server_->route("POST", previewPath, held(jsonReply(R"({})")));
    chooseSecond();
    ASSERT_TRUE(processUntil([this] { return server_->requestCount(previewPath) == 1; }));
    EXPECT_TRUE(controller().busy());
    EXPECT_FALSE(find(QStringLiteral("case-template-picker-back"))->isEnabled());
    EXPECT_FALSE(find(QStringLiteral("case-template-picker-templates"))->isEnabled());
    EXPECT_TRUE(find(QStringLiteral("case-template-picker-continue"))->isVisible());
    EXPECT_FALSE(picker_->canLeave());
    EXPECT_TRUE(controller().chosenType()) << "busy: back changes nothing";
    // The choice has to end while the page still exists, so the reply is released and idle awaited
    // before the test returns.
    server_->releaseAll();
    ASSERT_TRUE(processUntil([this] { return idle(); }));
}

// --- a choice ---

TEST_F(CaseTemplatePickerTest, AChoiceIsFilledNamedUploadedLinkedAndOpenedInWord)
{
    openPicker();
    chooseSecond();
    EXPECT_EQ(suggestedName(), QStringLiteral("Lease for Salim"));
    EXPECT_FALSE(controller().busy()) << "not busy while the name is asked";
    giveName(QStringLiteral("a/b:c?.docx"));
    // Waiting for a result or an error lets a failed choice end the wait early, and the next line
    // then shows its text.
    ASSERT_TRUE(processUntil([this] { return !finished_.empty() || controller().error(); }));
    EXPECT_EQ(error(), QString());
    EXPECT_EQ(finished_, std::vector<Json> { Json(true) });

    const auto previews = requestsTo(previewPath, "POST");
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(Json::parse(previews[0].body), (Json { { "case_id", "c-1" } }));
    // The fill is sent without an idempotency key; the upload and the link below each carry one.
    EXPECT_FALSE(previews[0].header("Idempotency-Key"));

    const auto uploads = requestsTo(documentsPath, "POST");
    ASSERT_EQ(uploads.size(), 1u);
    // The slash, colon and question mark each become an underscore, giving a_b_c_.docx, and the
    // extension is added although the name already ends in it.
    EXPECT_EQ(uploadedName(uploads[0]), QStringLiteral("a_b_c_.docx.docx"));
    auto fields = multipartFields(uploads[0]);
    EXPECT_EQ(fields.at("file"), filledWord);
    // With the file part taken out, comparing the whole map also proves that no other field was
    // sent. The document type is the template type's name, Lease, and not the title Lease for
    // Salim.
    fields.erase("file");
    EXPECT_EQ(fields,
        (std::map<QByteArray, QByteArray> {
            { "access_scope", "case" }, { "case_id", "c-1" }, { "document_type", "Lease" } }));
    const auto key = uploads[0].header("Idempotency-Key");
    ASSERT_TRUE(key);

    const auto links = requestsTo(linkPath, "POST");
    ASSERT_EQ(links.size(), 1u);
    // The document id comes from the upload's reply, while the hash and the proof come from the
    // preview's, so the link joins the results of both steps.
    EXPECT_EQ(Json::parse(links[0].body),
        (Json { { "case_id", "c-1" }, { "document_id", "d-1" }, { "generated_sha256", "ab12" },
            { "generation_proof", proof } }));
    // The link's key is derived from the upload's, so a retry of either step can repeat its key.
    EXPECT_EQ(links[0].header("Idempotency-Key"), *key + "-link");

    const auto &entries = offline::wordAutoSaveFor(*session_).entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front()->id, QStringLiteral("d-1"));
    ASSERT_EQ(opener_->opened.size(), 1);
}

TEST(CaseTemplateFileNames, EveryForbiddenCharacterGoesAndDocxIsAlwaysAdded)
{
    // In the second name the backslash and < become one underscore each, and the last five
    // characters, control character 0x1f included, give five more. Spaces and Arabic letters stay.
    // The 170 letters are cut to 160 before the extension is added, so that file name has 165
    // characters.
    const std::vector<std::pair<QString, QString>> cases {
        { QStringLiteral("a/b:c?.docx"), QStringLiteral("a_b_c_.docx.docx") },
        { QStringLiteral("x\\y<z>\"|*") + QChar(0x1f), QStringLiteral("x_y_z_____.docx") },
        { QStringLiteral("عقد 2024/1"), QStringLiteral("عقد 2024_1.docx") },
        { QString(170, u'n'), QString(160, u'n') + QStringLiteral(".docx") },
    };
    for (const auto &[name, file] : cases) {
        // documentFileName is static, so this test needs neither a page nor a server.
        EXPECT_EQ(CaseTemplatePickerController::documentFileName(name), file) << name.toStdString();
    }
}

TEST_F(CaseTemplatePickerTest, AfterAFailedLinkARetrySendsOnlyTheLinkUnderTheSameKey)
{
    server_->route("POST", linkPath, jsonReply("{}", 500));
    openPicker();
    chooseSecond();
    giveName(QStringLiteral("Lease"));
    ASSERT_TRUE(processUntil([this] { return controller().error().has_value(); }));
    EXPECT_EQ(error(), failedText);
    EXPECT_TRUE(idle());
    EXPECT_TRUE(find(QStringLiteral("case-template-picker-templates"))->isEnabled()) << "ready for a retry";
    EXPECT_TRUE(finished_.empty());

    server_->route("POST", linkPath, jsonReply(R"({})"));
    // The uploaded document is kept from the first try, so this choice goes straight to the link.
    chooseSecond();
    // The second condition ends the wait if the repeated link fails too, leaving the expectations
    // below to tell what went wrong.
    ASSERT_TRUE(processUntil([this] { return !finished_.empty() || (count(linkPath) == 2 && idle()); }));
    EXPECT_FALSE(topDialog("case-document-name")) << "no name asked again";
    EXPECT_EQ(finished_, std::vector<Json> { Json(true) });
    EXPECT_EQ(count(previewPath), 1);
    const auto uploads = requestsTo(documentsPath, "POST");
    ASSERT_EQ(uploads.size(), 1u);
    const auto links = requestsTo(linkPath, "POST");
    ASSERT_EQ(links.size(), 2u);
    // The same key lets a server recognise the second link as a repeat of the first.
    EXPECT_EQ(links[0].header("Idempotency-Key"), links[1].header("Idempotency-Key"));
    EXPECT_EQ(links[1].header("Idempotency-Key"), *uploads[0].header("Idempotency-Key") + "-link");
    EXPECT_EQ(error(), QString()) << "a new choice clears the error line";
}

TEST_F(CaseTemplatePickerTest, AfterAFailedUploadARetryFillsNothingAndSuggestsTheNameGiven)
{
    server_->route("POST", documentsPath, jsonReply("{}", 500));
    openPicker();
    chooseSecond();
    giveName(QStringLiteral("My lease"));
    ASSERT_TRUE(processUntil([this] { return controller().error().has_value(); }));
    EXPECT_EQ(error(), failedText);
    EXPECT_TRUE(idle());
    // The link needs the id from the upload's reply, so a failed upload must end the chain before
    // it.
    EXPECT_EQ(count(linkPath), 0);

    server_->route("POST", documentsPath, jsonReply(R"({"id":"d-1","name":"Lease.docx","version":1})", 201));
    chooseSecond();
    // Unlike after a failed link, the name is asked again, now starting from the one the user gave
    // instead of the server's title.
    EXPECT_EQ(suggestedName(), QStringLiteral("My lease"));
    giveName(QStringLiteral("My lease"));
    ASSERT_TRUE(processUntil([this] { return !finished_.empty() || (count(documentsPath) == 2 && idle()); }));
    EXPECT_EQ(finished_, std::vector<Json> { Json(true) });
    EXPECT_EQ(count(previewPath), 1) << "the preview is reused";
    const auto uploads = requestsTo(documentsPath, "POST");
    ASSERT_EQ(uploads.size(), 2u);
    // Two missing headers would also compare equal, so the key's presence is checked first.
    ASSERT_TRUE(uploads[0].header("Idempotency-Key"));
    EXPECT_EQ(uploads[0].header("Idempotency-Key"), uploads[1].header("Idempotency-Key"));
}

TEST_F(CaseTemplatePickerTest, ACancelledNameUploadsAndKeepsNothing)
{
    openPicker();
    chooseSecond();
    ASSERT_EQ(suggestedName(), QStringLiteral("Lease for Salim"));
    QTest::mouseClick(topDialog("case-document-name")
                          ->findChild<QPushButton *>(QStringLiteral("case-document-name-cancel")),
        Qt::LeftButton);
    // Busy is already false while the name is asked, so idle() alone would pass at once; the
    // dialog has to be gone first.
    ASSERT_TRUE(processUntil([] { return topDialog("case-document-name") == nullptr; }));
    ASSERT_TRUE(processUntil([this] { return idle(); }));
    EXPECT_EQ(error(), QString());
    EXPECT_EQ(count(documentsPath), 0);
    EXPECT_TRUE(finished_.empty());

    chooseSecond();
    EXPECT_EQ(suggestedName(), QStringLiteral("Lease for Salim")) << "the server's title, not a kept one";
    EXPECT_EQ(count(previewPath), 2) << "nothing was kept: the template is filled again";
}

// --- a choice that must not go on ---

struct StopCase {
    // Also the suffix of the test's name.
    const char *name;
    std::function<void(CaseTemplatePickerTest &, FakeOfficeServer &, AppSession &)> change;
};

// Each case changes the session while the fill is under way. The changes are public static
// functions, so the list of cases outside the class can take their addresses, and they are handed
// the server and session they act on.
class CaseTemplatePickerStops : public CaseTemplatePickerTest,
                                public ::testing::WithParamInterface<StopCase> {
public:
    static void signOut(CaseTemplatePickerTest &, FakeOfficeServer &, AppSession &session)
    {
        runToEnd(session.logout());
    }
    static void otherOffice(CaseTemplatePickerTest &, FakeOfficeServer &, AppSession &session)
    {
        ApiClient &api = session.api();
        // Replaces just the middle part of the address; the server and device key stay, and so
        // does the sign-in.
        api.setInProcessAddress(api.server(), QStringLiteral("54321"), api.deviceKey());
    }
    static void lostPermission(CaseTemplatePickerTest &, FakeOfficeServer &server, AppSession &session)
    {
        // The route has to change before restore, which then brings the reduced permissions into
        // the session.
        server.route(
            "GET", "/api/v1/auth/me", jsonReply(officeUser(Json::array({ "documents.read" }), "LAWYER")));
        runToEnd(session.restore());
        // Confirms that the permission is gone before the held fill is released; otherwise the
        // test would prove nothing.
        EXPECT_FALSE(session.can(QStringLiteral("documents.write")));
    }
};

TEST_P(CaseTemplatePickerStops, AChangeWhileTheFillWaitsStopsBeforeAnyUploadSilently)
{
    // The held reply is complete and valid, so if nothing is uploaded it is the change that
    // stopped the chain, not a bad answer.
    server_->route("POST", previewPath,
        held(jsonReply(Json { { "title", "Lease" }, { "content_base64", filledWord.toBase64().toStdString() },
            { "sha256", "ab12" }, { "generation_proof", proof } })));
    openPicker();
    chooseSecond();
    // The change has to come after the request has reached the server and before its answer, hence
    // this wait.
    ASSERT_TRUE(processUntil([this] { return server_->requestCount(previewPath) == 1; }));
    GetParam().change(*this, *server_, *session_);
    server_->releaseAll();
    ASSERT_TRUE(processUntil([this] { return idle(); })) << "the choice has ended";
    EXPECT_FALSE(topDialog("case-document-name"));
    EXPECT_EQ(count(documentsPath), 0);
    EXPECT_EQ(count(linkPath), 0);
    EXPECT_FALSE(wordOpened());
    // The chain stops silently: no error line, no notice and no result for the page.
    EXPECT_EQ(error(), QString());
    EXPECT_TRUE(notices_.isEmpty());
    EXPECT_TRUE(finished_.empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, CaseTemplatePickerStops,
    ::testing::Values(StopCase { "signOut", &CaseTemplatePickerStops::signOut },
        StopCase { "otherOffice", &CaseTemplatePickerStops::otherOffice },
        StopCase { "lostPermission", &CaseTemplatePickerStops::lostPermission }),
    [](const auto &info) { return std::string(info.param.name); });

// --- continuing in the background ---

TEST_F(CaseTemplatePickerTest, ContinuingDuringTheFillEndsWithNothingUploaded)
{
    server_->route("POST", previewPath,
        held(jsonReply(Json { { "title", "Lease" }, { "content_base64", filledWord.toBase64().toStdString() },
            { "sha256", "ab12" }, { "generation_proof", proof } })));
    openPicker();
    chooseSecond();
    ASSERT_TRUE(processUntil([this] { return server_->requestCount(previewPath) == 1; }));
    auto *continueButton = find<QPushButton>(QStringLiteral("case-template-picker-continue"));
    EXPECT_EQ(continueButton->text(), QStringLiteral("Continue working during preparation or preview"));
    QTest::mouseClick(continueButton, Qt::LeftButton);
    // A null result means the page was left without an outcome, while true means that a document
    // was opened in Word.
    EXPECT_EQ(finished_, std::vector<Json> { Json() }) << "the page closes with no result";
    // Closed before the release, so the answer arrives when there is no page left to ask for a
    // name.
    closePage();
    server_->releaseAll();
    // The page is gone, so idle() cannot be used; the server's own record tells when the answer
    // went out.
    ASSERT_TRUE(processUntil([this] { return answered(previewPath); }));
    // What the answer leads to follows without further I/O.
    settleWidgets();
    EXPECT_FALSE(topDialog("case-document-name")) << "the name is asked only on the page";
    EXPECT_EQ(count(documentsPath), 0);
    EXPECT_EQ(count(linkPath), 0);
    EXPECT_FALSE(wordOpened());
}

TEST_F(CaseTemplatePickerTest, ContinuingAfterTheUploadStillLinksAndOpensWord)
{
    // Holding the link stops the chain after the name and the upload, when nothing that remains
    // needs the page.
    server_->route("POST", linkPath, held(jsonReply(R"({})")));
    openPicker();
    chooseSecond();
    giveName(QStringLiteral("Lease"));
    ASSERT_TRUE(processUntil([this] { return server_->requestCount(linkPath) == 1; }));
    QTest::mouseClick(find<QPushButton>(QStringLiteral("case-template-picker-continue")), Qt::LeftButton);
    EXPECT_EQ(finished_, std::vector<Json> { Json() });
    closePage();
    server_->releaseAll();
    const auto &entries = offline::wordAutoSaveFor(*session_).entries();
    // The entries belong to the session and not to the picker, so they can be watched after the
    // page has closed.
    ASSERT_TRUE(processUntil([&entries] { return entries.size() == 1; }));
    EXPECT_TRUE(wordOpened());
    EXPECT_EQ(entries.front()->id, QStringLiteral("d-1"));
    EXPECT_EQ(count(documentsPath), 1);
    // The null from the continue button stays the single result, although the link and Word came
    // later.
    EXPECT_EQ(finished_, std::vector<Json> { Json() }) << "nothing more reaches the page";
    EXPECT_TRUE(notices_.isEmpty());
}

// --- from the manual Word templates page ---

TEST_F(CaseTemplatePickerTest, TheManualTemplatesPageClosesWithTrueWhenThePickerDid)
{
    // Pushed pages are kept in navigator_.pushedPages, where the test picks up each picker.
    navigator_.holdPushes = true;
    server_->route("GET", "/api/v1/manual-word-templates", jsonReply(Json { { "items", Json::array() } }));
    auto &manual = open<templates::ManualWordTemplatesPage>(QStringLiteral("c-1"), std::nullopt);
    std::vector<Json> manualFinished;
    manual.watchFinish([&manualFinished](const Json &result) { manualFinished.push_back(result); });
    auto *chooseExisting = manual.findChild<QPushButton *>(QStringLiteral("choose-existing-template"));
    ASSERT_TRUE(chooseExisting);
    EXPECT_EQ(chooseExisting->text(), QStringLiteral("Choose an existing template"));

    // Left without a document: the manual page stays.
    QTest::mouseClick(chooseExisting, Qt::LeftButton);
    ASSERT_EQ(navigator_.pushedPages.size(), 1u);
    EXPECT_EQ(navigator_.requests.back().kind, NavigationRequest::Kind::pushPage);
    // A QPointer turns null when its object is destroyed, which is how the test sees below that
    // the picker is really gone.
    QPointer<CaseTemplatePicker> first = qobject_cast<CaseTemplatePicker *>(navigator_.pushedPages[0].get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->controller().caseId(), QStringLiteral("c-1"));
    ASSERT_TRUE(processUntil([&first] { return !first->controller().loading(); }));
    // No type is chosen, so canLeave agrees and a single back closes the picker.
    EXPECT_TRUE(navigator_.back(first));
    ASSERT_TRUE(processUntil([&first] { return first.isNull(); }));
    EXPECT_TRUE(manualFinished.empty());

    // A document opened in Word: the picker answers true, and so does the manual page.
    QTest::mouseClick(chooseExisting, Qt::LeftButton);
    ASSERT_EQ(navigator_.pushedPages.size(), 2u);
    // Pointing picker_ at the pushed page lets chooseSecond and controller() work on it. finished_
    // is not connected here; the result is seen through the manual page.
    picker_ = qobject_cast<CaseTemplatePicker *>(navigator_.pushedPages[1].get());
    ASSERT_TRUE(picker_);
    // Shown by the test itself so that the taps land on a visible page.
    picker_->show();
    ASSERT_TRUE(processUntil([this] { return !controller().loading(); }));
    chooseSecond();
    giveName(QStringLiteral("Lease"));
    ASSERT_TRUE(processUntil([&manualFinished] { return !manualFinished.empty(); }));
    EXPECT_EQ(manualFinished, std::vector<Json> { Json(true) });
    EXPECT_TRUE(wordOpened());
}

} // namespace
} // namespace rarade::test
