/*
 * Drives the template draft editor through its widgets against a fake server and checks what it
 * shows, what it sends and when it reports that it is finished. The fixture signs in, routes the
 * wordings of two revisions and keeps one current editor, on which its helpers act. Most tests
 * open the editor, type or click, wait until the controller is no longer busy, then look at the
 * recorded requests and the message line. Cards and the helpers' slots count from 1, while the
 * controller's indexes count from 0. A route has to be in place before the step that triggers its
 * request, and opening an existing type already triggers one.
 */
#include "app/templates/template_draft_editor.h"
#include "app/templates/template_draft_editor_controller.h"
#include "tests/support/page_test.h"
#include "tests/templates/template_library_test_support.h"
#include "tests/templates/word_text_extraction_fixtures.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace rarade::test {
namespace {

using templates::TemplateDraftEditor;

// These English texts are compared in full with the message line, so a change to the editor's
// wording has to be made here too.
const char missingFields[] = "Enter the type and a title/body for every template.";
const char notSaved[] = "Not saved. Check fields/connection; reload if another device created a revision.";
const char notLoaded[] = "Could not load current wording.";
const char extracted[]
    = "Text extracted locally. Remove personal data and review wording before saving. No AI "
      "analysis or source file upload occurred.";
const char notExtracted[] = "Could not extract batch. Use smaller Word files or paste redacted text (30,000 "
                            "characters per template).";

// "t1" with slot 1 at revision 4 and slot 2 at revision 7; slot 3 has none yet.
Json notice()
{
    return templateType("t1", "Notice",
        Json::array({ templateSlot(1, revisionSummary("r1", 4, true), nullptr),
            templateSlot(2, revisionSummary("r2", 7, false), nullptr), templateSlot(3, nullptr, nullptr) }));
}

// Carries no revision number, so the number a save sends as expected_revision can only come from
// the type's own slot summaries.
Json revisionAnswer(const char *title, const char *body)
{
    return Json { { "id", "x" }, { "title", title }, { "body", body } };
}

class TemplateDraftEditorTest : public PageTest {
protected:
    void SetUp() override
    {
        signIn(officeUser(Json::array({ "documents.read", "documents.write" })));
        // A test overrides one of these answers by routing the same path again before the editor
        // opens.
        server_->route("GET", "/api/v1/document-templates/revisions/r1",
            jsonReply(revisionAnswer("Notice one", "Body one")));
        server_->route("GET", "/api/v1/document-templates/revisions/r2",
            jsonReply(revisionAnswer("Notice two", "Body two")));
    }

    TemplateDraftEditor &openEditor(std::optional<Json> type = std::nullopt,
        std::optional<Json> revision = std::nullopt, std::optional<qint64> slot = std::nullopt)
    {
        // Counted before opening, so a fetch made by the opening itself also makes
        // serverUntouched() false.
        signInRequests_ = server_->requests().size();
        editor_ = &open<TemplateDraftEditor>(std::move(type), std::move(revision), slot);
        // finished_ is not cleared here, so a test that opens two editors collects the results of
        // both.
        editor_->watchFinish([this](const Json &result) { finished_.push_back(result); });
        EXPECT_TRUE(idle());
        return *editor_;
    }
    templates::TemplateDraftEditorController &editor() const { return editor_->controller(); }
    // False when the wait runs out. It reads editor_, so an editor has to be open first.
    bool idle() const
    {
        return processUntil([this] { return !editor_->controller().busy(); });
    }

    // Slot 1 here is index 0 in the controller: wording(1) shows what editor().setWording(0, ...)
    // sets.
    QWidget *card(int slot) const
    {
        return editor_->findChild<QWidget *>(QStringLiteral("template-draft-card-") + QString::number(slot));
    }
    // The search starts at the card because names such as template-title are the same on all three
    // cards; from the editor it could find another slot's widget.
    template<class W> W *inCard(int slot, const QString &name) const
    {
        return card(slot)->findChild<W *>(name);
    }
    QPlainTextEdit *wording(int slot) const
    {
        return inCard<QPlainTextEdit>(slot, QStringLiteral("template-wording"));
    }
    QComboBox *selector() const
    {
        return editor_->findChild<QComboBox *>(QStringLiteral("template-slot-selector"));
    }
    // An empty result stands for a hidden line, whatever text the label still holds. isVisibleTo()
    // asks about the label relative to the editor, so the answer does not depend on the window
    // itself being shown.
    QString message() const
    {
        auto *line = editor_->findChild<QLabel *>(QStringLiteral("template-draft-message"));
        return line->isVisibleTo(editor_) ? line->text() : QString();
    }
    void click(QWidget *button) const { QTest::mouseClick(button, Qt::LeftButton); }

    // Types into the fields as a user does; slot is 1-based.
    void typeName(const QString &name) const
    {
        QTest::keyClicks(editor_->findChild<QLineEdit *>(QStringLiteral("template-type-name")), name);
    }
    // The title is typed key by key and so adds to what the field already holds, while the body
    // replaces the whole wording.
    void typeTemplate(int slot, const QString &title, const QString &body) const
    {
        QTest::keyClicks(inCard<QLineEdit>(slot, QStringLiteral("template-title")), title);
        wording(slot)->setPlainText(body);
    }
    // Chooses the slot in the selector by keyboard, as a user does, each step's load awaited.
    void chooseSlot(int slot) const
    {
        QComboBox *box = selector();
        // Going from slot 1 to slot 3 passes slot 2 and loads it on the way. The selector is
        // disabled during a load, so without the wait the next key would be lost. The bound of
        // three steps ends the loop if a key does not move the selection.
        for (int step = 0; step < 3 && box->currentIndex() != slot - 1; ++step) {
            QTest::keyClick(box, box->currentIndex() < slot - 1 ? Qt::Key_Down : Qt::Key_Up);
            idle();
        }
        EXPECT_EQ(box->currentIndex(), slot - 1);
    }
    void save() const
    {
        // The result of the wait is dropped here; a save that hangs shows up in the checks that
        // follow the call.
        click(editor_->findChild<QPushButton *>(QStringLiteral("save-template-drafts")));
        idle();
    }
    // Whether the server saw nothing since the session signed in.
    bool serverUntouched() const { return server_->requests().size() == signInRequests_; }
    // Goes through everything the server recorded, not just what came after openEditor(), and
    // keeps the order of arrival.
    std::vector<FakeRequest> posts() const
    {
        std::vector<FakeRequest> out;
        for (const FakeRequest &request : server_->requests()) {
            if (request.method == "POST") {
                out.push_back(request);
            }
        }
        return out;
    }

    // Null until a test opens an editor, and the helpers do not check for that. Each opening
    // replaces it.
    TemplateDraftEditor *editor_ = nullptr;
    std::vector<Json> finished_;
    size_t signInRequests_ = 0;
};

TEST_F(TemplateDraftEditorTest, ANewTypeNeedsAllThreeTemplatesAndSendsNothingWithoutThem)
{
    openEditor();
    EXPECT_EQ(editor_->windowTitle(), QStringLiteral("Template drafts"));
    EXPECT_FALSE(selector());
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_TRUE(card(slot)->isVisibleTo(editor_)) << slot;
    }
    typeName(QStringLiteral("Lease"));
    typeTemplate(1, QStringLiteral("One"), QStringLiteral("Body one"));
    typeTemplate(2, QStringLiteral("Two"), QStringLiteral("Body two"));
    QTest::keyClicks(inCard<QLineEdit>(3, QStringLiteral("template-title")), QStringLiteral("Three"));
    // Spaces and a line break count as an empty wording, so this one card is enough to stop the
    // whole save before any request.
    wording(3)->setPlainText(QStringLiteral("  \n "));
    save();
    EXPECT_EQ(message(), QLatin1String(missingFields));
    EXPECT_TRUE(posts().empty());
    EXPECT_TRUE(finished_.empty());
}

TEST_F(TemplateDraftEditorTest, ANewTypePostsItsNameAndThreeVariantsInSlotOrderThenCloses)
{
    openEditor();
    // The name and titles are sent trimmed and the bodies exactly as typed: "  One " becomes
    // "One", while "\n  Body one\n" keeps its indent and line breaks.
    typeName(QStringLiteral("  Lease  "));
    typeTemplate(1, QStringLiteral("  One "), QStringLiteral("\n  Body one\n"));
    typeTemplate(2, QStringLiteral("Two"), QStringLiteral("Body {{client_name}}"));
    typeTemplate(3, QStringLiteral(" Three"), QStringLiteral("Body three  "));
    server_->route("POST", "/api/v1/document-templates", jsonReply(R"({"id": "t9"})"));
    save();
    const auto sent = requestsTo("/api/v1/document-templates", "POST");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Json::parse(sent.front().body.toStdString()),
        Json::parse(R"({"name": "Lease", "variants": [{"title": "One", "body": "\n  Body one\n"},
            {"title": "Two", "body": "Body {{client_name}}"}, {"title": "Three", "body": "Body three  "}]})"));
    // The key sent has to be the controller's own, which is what lets a retry repeat it.
    EXPECT_EQ(sent.front().header("Idempotency-Key"), editor().saveKey().toLatin1());
    EXPECT_EQ(finished_.size(), 1u);
}

TEST_F(TemplateDraftEditorTest, AnExistingTypeSendsOnlyItsCurrentSlotAfterTheTypesLatestRevision)
{
    openEditor(notice());
    EXPECT_EQ(editor_->windowTitle(), QStringLiteral("Template drafts"));
    EXPECT_EQ(inCard<QLineEdit>(1, QStringLiteral("template-title"))->text(), QStringLiteral("Notice one"));
    chooseSlot(2);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(card(1)->isVisibleTo(editor_));
    EXPECT_TRUE(card(2)->isVisibleTo(editor_));
    EXPECT_EQ(wording(2)->toPlainText(), QStringLiteral("Body two"));
    wording(2)->setPlainText(QStringLiteral("Body two, amended"));
    server_->route("POST", "/api/v1/document-templates/types/t1/slots/2/revisions", jsonReply("{}"));
    save();
    const auto sent = posts();
    // Slot 1 was loaded as well, but only the slot now selected is sent.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().path, "/api/v1/document-templates/types/t1/slots/2/revisions");
    // The 7 is the revision number of r2 in notice(). The title was not touched, so it goes back
    // as it was loaded.
    EXPECT_EQ(Json::parse(sent.front().body.toStdString()),
        Json::parse(R"({"title": "Notice two", "body": "Body two, amended", "expected_revision": 7})"));
    EXPECT_EQ(finished_.size(), 1u);
}

TEST_F(TemplateDraftEditorTest, ASlotWithoutALatestRevisionCanBeNeitherLoadedNorSaved)
{
    openEditor(notice());
    // With no latest revision there is no id to fetch and no number to send as expected_revision,
    // so both the load and the later save end in a message without a POST.
    chooseSlot(3);
    ASSERT_TRUE(idle());
    EXPECT_EQ(message(), QLatin1String(notLoaded));
    typeTemplate(3, QStringLiteral("Three"), QStringLiteral("Body three"));
    save();
    EXPECT_EQ(message(), QLatin1String(notSaved));
    EXPECT_TRUE(posts().empty());
    // The refused save must not cost the user the text already typed.
    EXPECT_EQ(wording(3)->toPlainText(), QStringLiteral("Body three"));
    EXPECT_TRUE(finished_.empty());
}

TEST_F(TemplateDraftEditorTest, AFailedLoadShowsItsTextAndKeepsTheSlotEditable)
{
    // Has to come before openEditor(), which fetches slot 1 at once.
    server_->route("GET", "/api/v1/document-templates/revisions/r1", jsonReply("{}", 500));
    openEditor(notice());
    EXPECT_EQ(message(), QLatin1String(notLoaded));
    // The fields are disabled during a load, so this checks that a failed one enables them again.
    EXPECT_TRUE(wording(1)->isEnabled());
}

TEST_F(TemplateDraftEditorTest, ARefusedSaveKeepsTheTextsAndTheRetrySendsTheSameKey)
{
    openEditor();
    typeName(QStringLiteral("Lease"));
    for (int slot = 1; slot <= 3; ++slot) {
        typeTemplate(slot, QStringLiteral("Title"), QStringLiteral("Body"));
    }
    server_->route("POST", "/api/v1/document-templates", jsonReply(R"({"code": "conflict"})", 409));
    save();
    EXPECT_EQ(message(), QLatin1String(notSaved));
    EXPECT_TRUE(finished_.empty());
    EXPECT_EQ(wording(3)->toPlainText(), QStringLiteral("Body"));
    // Replaces the 409 answer, so the second click on the same editor succeeds.
    server_->route("POST", "/api/v1/document-templates", jsonReply("{}"));
    save();
    const auto sent = posts();
    ASSERT_EQ(sent.size(), 2u);
    // Two missing headers would also compare equal, so the key has to be shown present before the
    // comparison below means anything.
    EXPECT_TRUE(sent[0].header("Idempotency-Key").has_value());
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
    EXPECT_EQ(finished_.size(), 1u);
}

TEST_F(TemplateDraftEditorTest, GoingBackToASlotKeepsItsEditsAndFetchesEachSlotOnce)
{
    openEditor(notice());
    // Changed after r1 has loaded; fetching r1 again on the way back would put "Body one" in its
    // place.
    wording(1)->setPlainText(QStringLiteral("Edited one"));
    chooseSlot(2);
    ASSERT_TRUE(idle());
    chooseSlot(1);
    ASSERT_TRUE(idle());
    EXPECT_EQ(wording(1)->toPlainText(), QStringLiteral("Edited one"));
    chooseSlot(2);
    ASSERT_TRUE(idle());
    // The slots were visited in the order 1, 2, 1, 2, so a count of one shows that the second
    // visit used what was already there.
    EXPECT_EQ(requestsTo("/api/v1/document-templates/revisions/r1").size(), 1u);
    EXPECT_EQ(requestsTo("/api/v1/document-templates/revisions/r2").size(), 1u);
}

TEST_F(TemplateDraftEditorTest, ALoadKeepsEverythingDisabledAndTheSaveButtonSaying)
{
    // The held answer keeps the load running for as long as the checks need. The test calls open()
    // directly because openEditor() waits for the editor to become idle, which cannot happen
    // before releaseAll().
    server_->route("GET", "/api/v1/document-templates/revisions/r1",
        FakeReply {
            .body = json::compact(revisionAnswer("Notice one", "Body one")), .holdUntilReleased = true });
    editor_ = &open<TemplateDraftEditor>(notice(), std::nullopt, std::nullopt);
    ASSERT_TRUE(
        processUntil([this] { return requestsTo("/api/v1/document-templates/revisions/r1").size() == 1; }));
    auto *button = editor_->findChild<QPushButton *>(QStringLiteral("save-template-drafts"));
    // The label follows the busy state, so it reads like this during a load too, although nothing
    // is being saved.
    EXPECT_EQ(button->text(), QStringLiteral("Saving…"));
    // The element type is spelled out because the pointers have different classes and no common
    // type could be deduced from them.
    for (QWidget *control : std::initializer_list<QWidget *> { button, selector(), wording(1),
             inCard<QPushButton>(1, QStringLiteral("import-word-text")),
             inCard<QPushButton>(1, QStringLiteral("template-field-court")) }) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    server_->releaseAll();
    ASSERT_TRUE(idle());
    EXPECT_EQ(button->text(), QStringLiteral("Save drafts for review"));
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(TemplateDraftEditorTest, AStartingRevisionOpensItsSlotWithoutSelectorOrFetch)
{
    const Json revision
        = Json { { "id", "r2" }, { "slot", 2 }, { "title", "Draft two" }, { "body", "Body 2" } };
    // Done by hand because openEditor() waits for idle and would hide a short fetch from the busy
    // check below. The count has to be taken before opening for serverUntouched() to work.
    signInRequests_ = server_->requests().size();
    editor_ = &open<TemplateDraftEditor>(notice(), revision, 2);
    editor_->watchFinish([this](const Json &result) { finished_.push_back(result); });
    // A fetch would have made the editor busy as it started.
    EXPECT_FALSE(editor().busy());
    EXPECT_FALSE(selector());
    EXPECT_TRUE(card(2)->isVisibleTo(editor_));
    EXPECT_FALSE(card(1)->isVisibleTo(editor_));
    EXPECT_EQ(inCard<QLineEdit>(2, QStringLiteral("template-title"))->text(), QStringLiteral("Draft two"));
    EXPECT_EQ(wording(2)->toPlainText(), QStringLiteral("Body 2"));
    EXPECT_TRUE(serverUntouched());
    // Routed only now, after the check that opening sent nothing. The save still goes to the path
    // of the type and slot, although the wording came from the revision passed in.
    server_->route("POST", "/api/v1/document-templates/types/t1/slots/2/revisions", jsonReply("{}"));
    save();
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts().front().path, "/api/v1/document-templates/types/t1/slots/2/revisions");
}

// Where a field button puts its placeholder in the wording "Dear client".
struct FieldCase {
    const char *name;
    // The caret the user places (anchor, position), if any, before the presses.
    std::optional<std::pair<int, int>> caret;
    int presses;
    const char *wording;
};

// GoogleTest finds this overload through the argument's type and prints the row's name instead of
// its raw bytes.
void PrintTo(const FieldCase &row, std::ostream *out)
{
    *out << row.name;
}

class FieldButtons : public TemplateDraftEditorTest, public ::testing::WithParamInterface<FieldCase> { };

TEST_P(FieldButtons, GoAtThePlacedCaretOnceElseAtTheEnd)
{
    const FieldCase &row = GetParam();
    openEditor();
    // As a load gives it: no caret placed yet.
    editor().setWording(0, QStringLiteral("Dear client"));
    QPlainTextEdit *field = wording(1);
    if (row.caret) {
        // Gives the field focus as a user's click does. Where the click lands does not matter,
        // since the caret is set explicitly right after it.
        QTest::mouseClick(field->viewport(), Qt::LeftButton);
        QTextCursor cursor = field->textCursor();
        // The first call moves anchor and position together, the second moves only the position.
        // For the pair 7, 2 this selects "ar cl" backwards, with the anchor before "ient".
        cursor.setPosition(row.caret->first);
        cursor.setPosition(row.caret->second, QTextCursor::KeepAnchor);
        field->setTextCursor(cursor);
    }
    for (int press = 0; press < row.presses; ++press) {
        // The first press uses up the placed caret. With the caret at 5 it gives "Dear
        // {{court}}client", and a second press adds its placeholder at the end instead of at 5
        // again.
        click(inCard<QPushButton>(1, QStringLiteral("template-field-court")));
    }
    // The controller's text and the field's text are checked separately, as an insertion has to
    // reach both.
    EXPECT_EQ(editor().wording(0), QString::fromUtf8(row.wording));
    EXPECT_EQ(field->toPlainText(), QString::fromUtf8(row.wording));
    // Typing goes on after the new text.
    EXPECT_EQ(field->textCursor().position(), field->toPlainText().size());
}

// The row's name becomes part of the test's name, so it has to be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Presses, FieldButtons,
    ::testing::Values(FieldCase { "no_caret_appends", std::nullopt, 1, "Dear client{{court}}" },
        FieldCase { "caret_at_5", std::pair { 5, 5 }, 1, "Dear {{court}}client" },
        // The range "ar cl" selected from its end: the placeholder goes at the anchor, the range stays.
        FieldCase { "range_inserts_at_its_anchor", std::pair { 7, 2 }, 1, "Dear cl{{court}}ient" },
        FieldCase { "second_press_appends", std::pair { 5, 5 }, 2, "Dear {{court}}client{{court}}" }),
    [](const ::testing::TestParamInfo<FieldCase> &info) { return std::string(info.param.name); });

TEST_F(TemplateDraftEditorTest, FieldButtonsShowTheArabicLabelOrTheKey)
{
    openEditor();
    EXPECT_EQ(inCard<QPushButton>(2, QStringLiteral("template-field-client_name"))->text(),
        QStringLiteral("client_name"));
    // The anchored pattern counts only names that begin with the field prefix and so leaves out
    // the card's import button.
    EXPECT_EQ(
        card(2)->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^template-field-"))).size(),
        16);
    // Set before the second opening, which builds a new editor with the Arabic labels; the checks
    // after it read that one.
    language_ = "ar";
    openEditor();
    EXPECT_EQ(inCard<QPushButton>(2, QStringLiteral("template-field-client_name"))->text(),
        QStringLiteral("اسم الموكل"));
}

// One import into the first template's wording.
struct ImportRow {
    // Also used as part of the test's name, like the names of the field button rows.
    const char *name;
    const char *wording;
    // The texts of the picked files; none: the picker was cancelled.
    std::vector<QByteArray> texts;
    const char *result;
    // Empty when the message line is expected to stay hidden.
    const char *message;
};

void PrintTo(const ImportRow &row, std::ostream *out)
{
    *out << row.name;
}

class WordImport : public TemplateDraftEditorTest, public ::testing::WithParamInterface<ImportRow> { };

TEST_P(WordImport, AddsTheExtractedTextsOrLeavesTheWording)
{
    const ImportRow &row = GetParam();
    // Declared first so that the files still exist when the import reads them.
    QTemporaryDir folder;
    std::vector<QByteArray> files;
    for (const QByteArray &text : row.texts) {
        files.push_back(docxOf(documentXml(text)));
    }
    const std::vector<PickedFile> picked = filesOnDisk(folder, files);
    openEditor();
    // Stands in for the file dialog. The list is captured by value, so the picker does not depend
    // on the local variable.
    editor().setWordFilePicker([picked](QWidget *) { return pickedFiles(picked); });
    // Sets the second card's wording directly, so the result shows whether the import adds to it
    // or leaves it alone.
    wording(2)->setPlainText(QString::fromUtf8(row.wording));
    click(inCard<QPushButton>(2, QStringLiteral("import-word-text")));
    ASSERT_TRUE(processUntil([&] { return message() == QLatin1String(row.message); }));
    EXPECT_EQ(wording(2)->toPlainText(), QString::fromUtf8(row.result));
    // Importing on the second card also makes it the current one, index 1 counted from zero.
    EXPECT_EQ(editor().current(), 1);
    // The text is extracted on this device, so even a successful import sends no request.
    EXPECT_TRUE(serverUntouched());
}

// One character more than the 30,000 that the failure message allows per template.
const QByteArray tooLong(30'001, 'c');

// Texts are joined by a blank line and empty ones are skipped: "W" with "A", "" and "B" gives
// "W\n\nA\n\nB". An empty wording gets no blank line in front. A batch that fails leaves "W" as it
// was.
INSTANTIATE_TEST_SUITE_P(Files, WordImport,
    ::testing::Values(ImportRow { "after_a_wording", "W", { "A", "", "B" }, "W\n\nA\n\nB", extracted },
        ImportRow { "into_an_empty_wording", "", { "A", "", "B" }, "A\n\nB", extracted },
        ImportRow { "a_batch_too_long", "W", { tooLong }, "W", notExtracted },
        ImportRow { "a_cancelled_picker", "W", {}, "W", "" }),
    [](const ::testing::TestParamInfo<ImportRow> &info) { return std::string(info.param.name); });

TEST_F(TemplateDraftEditorTest, TypingStopsAtTheWordingLimitButAnImportMayPassIt)
{
    openEditor();
    // Exactly at the limit, so the very first typed character is already too many.
    const QString full(30'000, u'w');
    editor().setWording(0, full);
    QPlainTextEdit *field = wording(1);
    QTest::mouseClick(field->viewport(), Qt::LeftButton);
    // The click may put the caret anywhere; at the end, a character that got through would show up
    // as a longer text.
    field->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, QStringLiteral("xy"));
    EXPECT_EQ(editor().wording(0), full);
    EXPECT_EQ(field->toPlainText(), full);

    QTemporaryDir folder;
    const std::vector<PickedFile> picked = filesOnDisk(folder, { docxOf(documentXml("A")) });
    editor().setWordFilePicker([picked](QWidget *) { return pickedFiles(picked); });
    click(inCard<QPushButton>(1, QStringLiteral("import-word-text")));
    ASSERT_TRUE(processUntil([&] { return message() == QLatin1String(extracted); }));
    // Two line breaks and "A" bring the wording to 30,003 characters. The field has to take them
    // uncut, so its typing limit must not apply to text set by an import.
    EXPECT_EQ(field->toPlainText(), full + QStringLiteral("\n\nA"));
}

TEST_F(TemplateDraftEditorTest, EachStateLaysOutRightToLeftInArabicUnderItsTitle)
{
    language_ = "ar";
    openEditor();
    EXPECT_EQ(editor_->windowTitle(), QStringLiteral("إنشاء قالب ذكي"));
    EXPECT_TRUE(laidOutRightToLeft(editor_));
    // Replaces editor_, so the checks on the new type's window have to come before this.
    openEditor(notice());
    // In Arabic a new and an existing type have different titles, while in English both windows
    // are called "Template drafts".
    EXPECT_EQ(editor_->windowTitle(), QStringLiteral("تحسين القوالب"));
    EXPECT_TRUE(laidOutRightToLeft(editor_));
    // Slot 3 has no revision to load, which brings up the message line, so the layout is checked
    // with that line showing as well.
    chooseSlot(3);
    ASSERT_TRUE(idle());
    EXPECT_EQ(message(), QStringLiteral("تعذر تحميل صيغة القالب الحالية."));
    EXPECT_TRUE(laidOutRightToLeft(editor_));
}

} // namespace
} // namespace rarade::test
