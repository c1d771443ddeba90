/*
 * Runs the upload flow from the question where a document comes from down to the answer its caller
 * gets, with real widgets over scripted replies. A flow test signs a role in, launches the flow as
 * a coroutine over a host widget, clicks through the windows that appear and waits until runFlow
 * has stored a result or a failure code. The result slot and the phone log live as long as the
 * fixture, so a table test has to reset what it reads before the next round. The last test needs
 * no page: it checks how named JSON arguments turn into options.
 */
#include "app/documents/upload/document_upload.h"
#include "app/documents/upload/document_upload_dialog.h"
#include "app/net/api/api_failure.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/page/page_controller.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::NavigationRequest;
using test::processUntil;

// Arabic literals are UTF-8 bytes here, and a Latin-1 conversion would make one wrong character
// out of each byte.
QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// What the phone road was asked.
struct PhoneCall {
    // Stays nullopt when the flow had no case link, so a test can tell a missing link from an
    // empty one.
    std::optional<QString> caseId;
    std::optional<QString> clientId;
    QString documentType;
};

// The parameters are taken by value because a coroutine keeps its own copies of them in its frame,
// while references could dangle after the first suspension. The call is logged before the refusal
// is thrown, so a refused request leaves a trace as well.
Task<std::optional<bool>> phoneAnswers(
    std::shared_ptr<std::vector<PhoneCall>> calls, PhoneCall call, bool refuse)
{
    calls->push_back(std::move(call));
    if (refuse) {
        // Thrown inside the coroutine body, so it comes out where the task is awaited and not at
        // the call that created the task.
        throw ApiFailure(QStringLiteral("forbidden"), { .status = 403 });
    }
    co_return true;
}

// The flow as the page's own (on a controller the page owns) or as opened by name over the page.
Task<> runFlow(PageContext context, DocumentUploadOptions options, QWidget *parent, bool byName,
    std::shared_ptr<std::optional<std::optional<bool>>> result, std::shared_ptr<QString> failure)
{
    // A finished flow fills the result and leaves the failure empty, and a refused one does the
    // reverse, which is why ended() looks at both. Other exception types are not caught here and
    // pass on to the launcher.
    try {
        if (byName) {
            // Here the flow gets just the parent widget and no controller, so the parent may be
            // destroyed while this await is pending; the test of a closed page does exactly that.
            auto answer = co_await showUploadOver(parent, std::move(context), std::move(options));
            *result = answer;
        } else {
            // The host is the controller's parent and deletes it with itself. This covers the
            // refused flow, where the exception skips the deleteLater() below.
            auto *page = new PageController(std::move(context), parent);
            auto answer = co_await showUpload(*page, std::move(options));
            *result = answer;
            // Deleted from the event loop and not at once, so that code further up the stack that
            // still uses the page can return first.
            page->deleteLater();
        }
    } catch (const ApiFailure &refused) {
        *failure = refused.code();
    }
}

// Fixture that starts flows and finds their windows. A test calls signIn(), sets language_ if it
// matters, then start(), and after that pumps events through waitForChoice(), pick() and ended().
class DocumentUploadFlowTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        server_->route("GET", "/api/v1/office/document-types", jsonReply(R"({"items":[]})"));
        // The one case the record picker can offer. Its id is a number, while the flow is expected
        // to pass it on as the string "5".
        server_->route(
            "GET", "/api/v1/cases", jsonReply(R"({"items":[{"id":5,"case_number":"2024/17"}],"total":1})"));
        host_ = std::make_unique<QWidget>();
        // A child that is not a window reports isVisible() only while its ancestors are visible,
        // so the host has to be shown.
        host_->show();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test body early with its dialogs still open, and shownWindow()
        // in the next test would then find them. topLevelWidgets() returns its list by value, so
        // closing windows does not disturb the loop.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(window) && window->isVisible()) {
                window->close();
            }
        }
        // The host and the flow widgets under it go before the base fixture, whose context they
        // were opened with.
        host_.reset();
        PageTest::TearDown();
    }
    void signIn(const char *role)
    {
        PageTest::signIn(test::userPrincipal(7, role, Json::array({ "documents.write", "cases.read" })));
    }
    // Gives the flow a phone function that logs into phoneCalls_. The lambda holds a copy of the
    // shared pointer and not the fixture, so a late call still has a valid log to write to.
    DocumentUploadOptions withPhone(DocumentUploadOptions options, bool refuse = false)
    {
        options.seams.phone = [calls = phoneCalls_, refuse](QWidget *, PageContext,
                                  std::optional<QString> caseId, std::optional<QString> clientId,
                                  QString type) {
            // The braces fill PhoneCall in field order: case, client, type. Swapping the two ids
            // would still compile, since both have the same type.
            return phoneAnswers(calls, { std::move(caseId), std::move(clientId), std::move(type) }, refuse);
        };
        return options;
    }
    // Starts the flow without waiting for its end. It is tied to qApp and not to host_, because
    // one test destroys the host while the flow is running. The failure handler is empty because
    // runFlow already turns an ApiFailure into a code.
    void start(DocumentUploadOptions options, bool byName = false)
    {
        launch(qApp, runFlow(context(), std::move(options), host_.get(), byName, result_, failure_),
            [](const ApiFailure &) {});
    }
    // Name, visibility and type must all match. Visibility counts because a closed dialog can
    // still exist until the event loop deletes it, and in a table test it carries the same name as
    // the next one.
    template<class W> W *shownWindow(const char *name) const
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String(name) && window->isVisible()) {
                if (auto *typed = qobject_cast<W *>(window)) {
                    return typed;
                }
            }
        }
        return nullptr;
    }
    // The wait condition assigns the pointer as a side effect, so a timeout yields null and
    // callers have to check it.
    QDialog *waitForChoice()
    {
        QDialog *choice = nullptr;
        processUntil([&] { return (choice = shownWindow<QDialog>("documentSource")) != nullptr; });
        return choice;
    }
    // ASSERT_TRUE returns from this helper alone and not from the test, which goes on to its next
    // wait and fails there. The macro also needs the function to return void.
    void pick(const char *row)
    {
        QDialog *choice = waitForChoice();
        ASSERT_TRUE(choice);
        QTest::mouseClick(choice->findChild<QPushButton *>(QString::fromLatin1(row)), Qt::LeftButton);
    }
    // Looks at the outer optional alone, so a flow that finished without an answer counts as ended
    // too. The return value tells whether the end came before the wait ran out.
    bool ended()
    {
        return processUntil([this] { return result_->has_value() || !failure_->isEmpty(); });
    }

    std::unique_ptr<QWidget> host_;
    std::shared_ptr<std::vector<PhoneCall>> phoneCalls_ = std::make_shared<std::vector<PhoneCall>>();
    // The outer optional says whether the flow has ended, the inner one is its answer. An empty
    // outer value means still running, a filled outer with an empty inner means ended with no
    // answer, and true or false inside is the answer itself.
    std::shared_ptr<std::optional<std::optional<bool>>> result_
        = std::make_shared<std::optional<std::optional<bool>>>();
    // Holds the code of the ApiFailure that ended the flow and is empty otherwise.
    std::shared_ptr<QString> failure_ = std::make_shared<QString>();
};

// The question appears for a lawyer, an office owner or a platform owner who adds a document
// without scanning, without an existing document, and with no preset or the power of attorney
// preset. The rows expecting no question break one of these conditions each: role, scan, document,
// preset.
TEST_F(DocumentUploadFlowTest, OnlyALawyerOrOwnerAddingAPlainDocumentOrPowerOfAttorneyIsAskedTheSource)
{
    struct Case {
        const char *what;
        const char *role;
        bool scan;
        bool document;
        const char *preset;
        bool asked;
    };
    const Case cases[] = {
        { "secretary", "SECRETARY", false, false, nullptr, false },
        { "scan", "LAWYER", true, false, nullptr, false },
        { "new version", "OFFICE_OWNER", false, true, nullptr, false },
        { "other preset", "LAWYER", false, false, "عقد", false },
        { "power of attorney", "LAWYER", false, false, "وكالة", true },
        { "owner, no preset", "OFFICE_OWNER", false, false, nullptr, true },
        { "platform owner", "PLATFORM_OWNER", false, false, nullptr, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        signIn(c.role);
        // Built anew in each round, so the scan flag or document of one row cannot leak into the
        // next.
        DocumentUploadOptions options;
        options.caseId = QStringLiteral("c1");
        options.scan = c.scan;
        if (c.document) {
            options.document = Json::parse(R"({"id":"d1","version":2})");
        }
        if (c.preset) {
            options.presetDocumentType = utf8(c.preset);
        }
        *result_ = std::nullopt;
        start(options);
        if (c.asked) {
            QDialog *choice = waitForChoice();
            ASSERT_TRUE(choice);
            QStringList rows;
            // findChildren() returns the buttons in child order, so the joined string checks the
            // order of the sources as well as their names. The prefix filter keeps the cancel
            // button out.
            for (QPushButton *row : choice->findChildren<QPushButton *>()) {
                if (row->objectName().startsWith(QStringLiteral("document-source-"))) {
                    rows << row->objectName();
                }
            }
            EXPECT_EQ(rows.join(QLatin1Char(' ')),
                QStringLiteral("document-source-device document-source-phone document-source-template"));
            QTest::mouseClick(choice->findChild<QPushButton *>(QStringLiteral("cancel")), Qt::LeftButton);
            ASSERT_TRUE(ended());
            // The inner value is spelled out as std::optional<bool>() because a bare std::nullopt
            // would compare as a flow that has not ended.
            EXPECT_EQ(*result_, std::optional<std::optional<bool>>(std::optional<bool>()));
        } else {
            DocumentUploadDialog *dialog = nullptr;
            ASSERT_TRUE(
                processUntil([&] { return (dialog = shownWindow<DocumentUploadDialog>("uploadDialog")); }));
            // The upload dialog alone would not prove that the question was skipped, so its
            // absence is checked too.
            EXPECT_FALSE(shownWindow<QDialog>("documentSource"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancel")), Qt::LeftButton);
            ASSERT_TRUE(ended());
            // Cancelling in the upload dialog answers false, while cancelling at the source
            // question above answers nothing.
            EXPECT_EQ(*result_, std::optional<std::optional<bool>>(false));
        }
    }
}

// A preset goes to the phone unchanged, so the Arabic preset stays Arabic under "en". Without a
// preset the fallback word follows the language. A client link alone is enough to go on without
// asking for a case.
TEST_F(DocumentUploadFlowTest, ThePhoneRoadPassesThePresetOrTheWordDocumentInTheLanguage)
{
    struct Case {
        const char *language;
        const char *preset;
        const char *expected;
    };
    const Case cases[] = {
        { "en", "وكالة", "وكالة" },
        { "en", nullptr, "Document" },
        { "ar", nullptr, "مستند" },
    };
    signIn("LAWYER");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // Has to come before start(), which builds the page context for the flow.
        language_ = c.language;
        DocumentUploadOptions options;
        options.clientId = QStringLiteral("k9");
        if (c.preset) {
            options.presetDocumentType = utf8(c.preset);
        }
        *result_ = std::nullopt;
        phoneCalls_->clear();
        start(withPhone(options));
        pick("document-source-phone");
        ASSERT_TRUE(ended());
        EXPECT_EQ(*result_, std::optional<std::optional<bool>>(true));
        // Stops the test before front() would be called on an empty vector.
        ASSERT_EQ(phoneCalls_->size(), 1u);
        EXPECT_EQ(phoneCalls_->front().documentType, utf8(c.expected));
        EXPECT_EQ(phoneCalls_->front().clientId, QStringLiteral("k9"));
        EXPECT_EQ(phoneCalls_->front().caseId, std::nullopt);
    }
}

// The phone function throws 403, the flow lets the failure through, and runFlow stores its code.
// The flow neither swallows it nor turns it into an empty answer.
TEST_F(DocumentUploadFlowTest, ARefusedPhoneRequestReachesTheCaller)
{
    signIn("LAWYER");
    DocumentUploadOptions options;
    options.caseId = QStringLiteral("c1");
    start(withPhone(options, true));
    pick("document-source-phone");
    ASSERT_TRUE(ended());
    EXPECT_EQ(*failure_, QStringLiteral("forbidden"));
}

// Empty options carry neither case nor client, so both sources have to put the record picker in
// between. Each source runs twice, first with the picker cancelled and then with a case picked.
TEST_F(DocumentUploadFlowTest, PhoneOrTemplatesWithoutALinkAskForACaseFirst)
{
    for (const char *row : { "document-source-phone", "document-source-template" }) {
        SCOPED_TRACE(row);
        signIn("LAWYER");
        navigator_.requests.clear();
        // The templates page answers true here, which becomes the result of the template round
        // once a case is picked.
        navigator_.answers[QStringLiteral("ManualWordTemplatesPage")] = Json(true);
        phoneCalls_->clear();
        // Cancelled: nothing is sent and the flow gives none.
        *result_ = std::nullopt;
        start(withPhone({}));
        pick(row);
        RecordPicker *picker = nullptr;
        // The picker is looked for below host_, and the assignment inside the condition leaves the
        // pointer set for the lines after the wait.
        ASSERT_TRUE(processUntil(
            [&] { return (picker = host_->findChild<RecordPicker *>()) && picker->isVisible(); }));
        picker->reject();
        ASSERT_TRUE(ended());
        EXPECT_EQ(*result_, std::optional<std::optional<bool>>(std::optional<bool>()));
        EXPECT_TRUE(phoneCalls_->empty());
        // The templates page has an answer ready, so an empty list shows that the flow stopped at
        // the picker and did not just get no reply.
        EXPECT_TRUE(navigator_.requests.empty());
        EXPECT_TRUE(requestsTo("/api/v1/mobile-uploads").empty());
        // Gives the cancelled picker time to go before the next flow opens another one under the
        // same host.
        test::settleWidgets(std::chrono::milliseconds(5));

        // Picked: the case goes on.
        *result_ = std::nullopt;
        start(withPhone({}));
        pick(row);
        ASSERT_TRUE(processUntil([&] {
            // Goes through every picker below the host because the cancelled one may still be a
            // child, and findChild() could return that one.
            for (RecordPicker *shown : host_->findChildren<RecordPicker *>()) {
                // The picker is visible before its list has arrived. A row title has to exist as
                // well, or there would be nothing to click.
                if (shown->isVisible() && !shown->controller().loading()
                    && shown->findChild<QLabel *>(QStringLiteral("rowTitle"))) {
                    picker = shown;
                    return true;
                }
            }
            return false;
        }));
        // The click is sent to the widget two levels above the title label, so this line depends
        // on how deep the label sits in its row.
        QTest::mouseClick(
            picker->findChild<QLabel *>(QStringLiteral("rowTitle"))->parentWidget()->parentWidget(),
            Qt::LeftButton);
        ASSERT_TRUE(ended());
        EXPECT_EQ(*result_, std::optional<std::optional<bool>>(true));
        if (QByteArray(row) == "document-source-phone") {
            ASSERT_EQ(phoneCalls_->size(), 1u);
            EXPECT_EQ(phoneCalls_->front().caseId, QStringLiteral("5"));
        } else {
            ASSERT_EQ(navigator_.requests.size(), 1u);
            EXPECT_EQ(navigator_.requests.front().target, QStringLiteral("ManualWordTemplatesPage"));
            // The number 5 from the server arrives as a string, and an unset client leaves its key
            // out instead of sending null.
            EXPECT_EQ(navigator_.requests.front().args, Json::parse(R"({"case_id":"5"})"));
        }
        test::settleWidgets(std::chrono::milliseconds(5));
    }
}

// The answer of the templates page is handed through unchanged. JSON true and false become true
// and false, and JSON null becomes an ended flow without an answer.
TEST_F(DocumentUploadFlowTest, TheTemplatesAnswerIsTheFlowsAnswer)
{
    signIn("OFFICE_OWNER");
    for (const Json &answer : { Json(true), Json(false), Json() }) {
        SCOPED_TRACE(answer.dump());
        navigator_.requests.clear();
        navigator_.answers[QStringLiteral("ManualWordTemplatesPage")] = answer;
        DocumentUploadOptions options;
        options.caseId = QStringLiteral("c1");
        options.clientId = QStringLiteral("k2");
        *result_ = std::nullopt;
        start(options);
        pick("document-source-template");
        ASSERT_TRUE(ended());
        // Json() is null and not a boolean, so it takes the nullopt side, and get<bool>() is
        // called on real booleans alone.
        const std::optional<bool> expected
            = answer.is_boolean() ? std::optional<bool>(answer.get<bool>()) : std::nullopt;
        EXPECT_EQ(*result_, std::optional<std::optional<bool>>(expected));
        ASSERT_EQ(navigator_.requests.size(), 1u);
        // With a link already given no picker comes in between, and both ids are passed on.
        EXPECT_EQ(navigator_.requests.front().args, Json::parse(R"({"case_id":"c1","client_id":"k2"})"));
    }
}

// With no phone function in the seams the flow pushes a page by name instead. The first run has no
// answer registered for that name and ends with none, and the second registers true and gets true
// back.
TEST_F(DocumentUploadFlowTest, WithoutAPhoneFunctionThePhoneRoadOpensTheMissingPage)
{
    signIn("LAWYER");
    DocumentUploadOptions options;
    options.caseId = QStringLiteral("c1");
    start(options);
    pick("document-source-phone");
    ASSERT_TRUE(ended());
    EXPECT_EQ(*result_, std::optional<std::optional<bool>>(std::optional<bool>()));
    ASSERT_EQ(navigator_.requests.size(), 1u);
    EXPECT_EQ(navigator_.requests.front().kind, NavigationRequest::Kind::pushNamed);
    EXPECT_EQ(navigator_.requests.front().target, QStringLiteral("mobile_uploads.requestPhoneUpload"));
    // The document type falls back to the same word as on the phone road, and the client key is
    // missing because no client was given.
    EXPECT_EQ(
        navigator_.requests.front().args, Json::parse(R"({"case_id":"c1","document_type":"Document"})"));

    // A page registered under the name answers for the phone.
    navigator_.requests.clear();
    navigator_.answers[QStringLiteral("mobile_uploads.requestPhoneUpload")] = Json(true);
    *result_ = std::nullopt;
    // start() took the options by value, so the same object can start a second flow.
    start(options);
    pick("document-source-phone");
    ASSERT_TRUE(ended());
    EXPECT_EQ(*result_, std::optional<std::optional<bool>>(true));
}

// Without a case or client in the options the dialog shows both link pickers and also offers the
// phone.
TEST_F(DocumentUploadFlowTest, FromDeviceOpensTheDialogWithBothPickers)
{
    signIn("OFFICE_OWNER");
    start({});
    pick("document-source-device");
    DocumentUploadDialog *dialog = nullptr;
    ASSERT_TRUE(processUntil([&] { return (dialog = shownWindow<DocumentUploadDialog>("uploadDialog")); }));
    // isVisibleTo(dialog) asks whether the widget would show inside the dialog, whatever the state
    // of the dialog's own window.
    for (const char *name : { "pickCase", "pickClient", "upload-from-phone" }) {
        EXPECT_TRUE(dialog->findChild<QWidget *>(QString::fromLatin1(name))->isVisibleTo(dialog)) << name;
    }
    dialog->reject();
    ASSERT_TRUE(ended());
    EXPECT_EQ(*result_, std::optional<std::optional<bool>>(false));
}

TEST_F(DocumentUploadFlowTest, InArabicTheChoiceLaysOutRightToLeft)
{
    signIn("LAWYER");
    language_ = "ar";
    start({});
    QDialog *choice = waitForChoice();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->windowTitle(), utf8("إضافة مستند"));
    EXPECT_TRUE(test::laidOutRightToLeft(choice));
    const auto labels = choice->findChildren<QLabel *>(QStringLiteral("sourceText"));
    // Asserted and not just expected, because the next line indexes into the list.
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[0]->text(), utf8("من الجهاز"));
    // Ends the flow inside the test, so its coroutine does not stay suspended into TearDown.
    choice->reject();
    ASSERT_TRUE(ended());
}

// The host is destroyed at three different waits of the flow. At each of them the suspended
// coroutine has to end with no answer and no failure, and must not open its next window.
TEST_F(DocumentUploadFlowTest, APageClosedMidUploadEndsTheFlowQuietly)
{
    // Where the page goes: at the source choice, at the case picker, in the upload dialog.
    enum class At { choice, picker, dialog };
    struct Case {
        const char *what;
        const char *role;
        At at;
    };
    // The secretary is never asked for the source, so that row reaches the upload dialog directly.
    const Case cases[] = {
        { "source choice", "LAWYER", At::choice },
        { "case picker", "LAWYER", At::picker },
        { "upload dialog", "SECRETARY", At::dialog },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        signIn(c.role);
        navigator_.requests.clear();
        *result_ = std::nullopt;
        // Opened by name, so the flow stands on host_ itself and not on a controller made by
        // runFlow.
        start({}, true);
        switch (c.at) {
        case At::choice:
            ASSERT_TRUE(waitForChoice());
            break;
        case At::picker:
            // No case is linked, so choosing templates stops at the case picker, the step this row
            // needs.
            pick("document-source-template");
            ASSERT_TRUE(processUntil([&] {
                RecordPicker *picker = host_->findChild<RecordPicker *>();
                return picker && picker->isVisible();
            }));
            break;
        case At::dialog:
            ASSERT_TRUE(processUntil([&] { return shownWindow<DocumentUploadDialog>("uploadDialog"); }));
            break;
        }
        // Takes the flow's open window away while the coroutine is suspended on it.
        host_.reset();
        ASSERT_TRUE(ended());
        // No answer, also at the upload dialog, where a user's cancel would have given false. A
        // caller can thus tell a vanished page from a refusal by hand.
        EXPECT_EQ(*result_, std::optional<std::optional<bool>>(std::optional<bool>()));
        EXPECT_TRUE(failure_->isEmpty());
        // Nothing more opens once the page has gone.
        test::settleWidgets(std::chrono::milliseconds(5));
        EXPECT_FALSE(shownWindow<QDialog>("documentSource"));
        EXPECT_FALSE(shownWindow<DocumentUploadDialog>("uploadDialog"));
        // Matters most in the picker row: a flow that took the vanished picker for a choice would
        // push the templates page now.
        EXPECT_TRUE(navigator_.requests.empty());
        // The next round needs a parent for its flow again.
        host_ = std::make_unique<QWidget>();
        host_->show();
    }
}

// A null in a row means that the option must stay unset. The number 7 becomes the string "7", a
// document counts only as an object, and the string "yes" does not switch scanning on.
TEST(DocumentUploadArgs, TheNamedArgumentsBecomeTheFlowsOptions)
{
    struct Case {
        const char *args;
        const char *caseId;
        const char *clientId;
        const char *preset;
        bool document;
        bool scan;
    };
    const Case cases[] = {
        { R"({})", nullptr, nullptr, nullptr, false, false },
        { R"({"case_id":"c1","preset_document_type":"وكالة"})", "c1", nullptr, "وكالة", false, false },
        { R"({"client_id":"k2","scan":true})", nullptr, "k2", nullptr, false, true },
        { R"({"case_id":7,"document":{"id":"d1","version":3}})", "7", nullptr, nullptr, true, false },
        // A document that is no record is no new version.
        { R"({"document":"d1","scan":"yes"})", nullptr, nullptr, nullptr, false, false },
    };
    // Keeps a null pointer apart from a text, so a missing argument is compared with nullopt and
    // not with an empty string.
    auto optional = [](const char *text) { return text ? std::optional<QString>(utf8(text)) : std::nullopt; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        const DocumentUploadOptions options = document_upload::optionsFromArgs(Json::parse(c.args));
        EXPECT_EQ(options.caseId, optional(c.caseId));
        EXPECT_EQ(options.clientId, optional(c.clientId));
        EXPECT_EQ(options.presetDocumentType, optional(c.preset));
        EXPECT_EQ(options.document.has_value(), c.document);
        EXPECT_EQ(options.scan, c.scan);
    }
}

} // namespace
} // namespace rarade
