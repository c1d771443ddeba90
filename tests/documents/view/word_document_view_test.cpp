/*
 * Checks the Word view against a real autosave manager and a HeldOpener that stands in for the
 * desktop. A test signs in, opens a view through openView or openedView, and reads the outcome
 * from the paths the opener was given, the manager's entry for "d1", and the labels and buttons
 * found by object name. Setting hold on the opener stops an opening halfway until release, which
 * lets a test examine the state in between. view_ points at the view opened last and must not be
 * used after closePage, while the manager belongs to the session and can still be asked.
 */
#include "app/documents/view/word_document_view.h"
#include "app/documents/view/word_document_view_controller.h"
#include "app/native/desktop_open.h"
#include "app/offline/word_autosave.h"
#include "app/offline/word_document.h"
#include "tests/documents/word_view_fixtures.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <vector>

namespace rarade::test {
namespace {

using native::DesktopOpenResult;

// Starts with the ZIP signature that a .docx file has. The space after \x04 also ends the escape,
// which would otherwise take in a following hex digit such as the "a".
const QByteArray wordBytes = QByteArrayLiteral("PK\x03\x04 a lease in Word");

// Keys in extra replace those of the base record: an extra with "name" set to "Lease 2/3" still
// gives id "d1" and version 4.
Json lease(Json extra = Json::object())
{
    Json record { { "id", "d1" }, { "name", "Lease.docx" }, { "version", 4 } };
    record.update(extra);
    return record;
}

class WordDocumentViewTest : public PageTest {
protected:
    void SetUp() override { signInAs(Json::array({ "documents.read", "documents.write" })); }

    // A session with these permissions whose autosave opens through the test's desktop.
    void signInAs(Json permissions)
    {
        // signIn comes first because openWordThrough sets up the autosave of the session it is
        // handed. A test that signs in again with other permissions needs both steps, which is why
        // it calls signInAs and not signIn.
        signIn(officeUser(std::move(permissions)));
        openWordThrough(*session_, folder_, opener_, time_);
    }
    offline::WordAutoSaveManager &manager() const { return offline::wordAutoSaveFor(*session_); }

    // Returns without waiting, so a test can look at the view or disturb it before its first
    // opening has ended.
    WordDocumentView &openView(Json record = lease(), bool writable = true, QByteArray bytes = wordBytes,
        QString name = QStringLiteral("Lease.docx"))
    {
        view_ = &open<WordDocumentView>(std::move(bytes), std::move(name), writable, std::move(record));
        return *view_;
    }
    // Opens the view and waits for its first opening to end.
    WordDocumentView &openedView(Json record = lease(), bool writable = true, QByteArray bytes = wordBytes,
        QString name = QStringLiteral("Lease.docx"))
    {
        openView(std::move(record), writable, std::move(bytes), std::move(name));
        // Both halves are needed: the opener notes the path before it answers, so a path alone may
        // mean an opening still under way. Tests that count the paths of several views clear the
        // list between them. An opening that fails before the desktop is asked never meets this
        // condition; such tests use openView and wait for the error.
        EXPECT_TRUE(processUntil([this] { return !opener_->opened.isEmpty() && !busy(); }));
        return *view_;
    }
    bool busy() const { return view_->controller().busy(); }

    QPushButton *openButton() const
    {
        return view_->findChild<QPushButton *>(QStringLiteral("open-word-document"));
    }
    // The stop button while it is shown.
    QPushButton *stopButton() const
    {
        auto *button = view_->findChild<QPushButton *>(QStringLiteral("word-stop-following"));
        // isVisibleTo leaves out whether the window itself is on screen. A missing button and a
        // hidden one both come back as null.
        return button && button->isVisibleTo(view_) ? button : nullptr;
    }
    QLabel *label(const char *name) const { return view_->findChild<QLabel *>(QLatin1String(name)); }
    // For an editable view only: a reading copy has no such label, and label() then returns null.
    QString stateLine() const { return label("word-autosave-state")->text(); }
    // The error line, "" while there is none.
    QString error() const
    {
        QLabel *line = label("word-document-error");
        // This label is expected in both kinds of view and is hidden while there is no error, so
        // it is read without a null check.
        return line->isVisibleTo(view_) ? line->text() : QString();
    }
    // Null means that the document is not followed, which the tests use as an answer. The search
    // goes by id because the manager may follow other documents too, as in the tracking limit
    // test.
    std::shared_ptr<offline::WordAutoSaveEntry> entry() const
    {
        for (const auto &followed : manager().entries()) {
            if (followed->id == u"d1") {
                return followed;
            }
        }
        return nullptr;
    }
    void setState(const char *state)
    {
        // Needs a followed document. The field is written behind the manager's back, so the signal
        // has to be sent by hand before the view shows the new state.
        entry()->state = QLatin1String(state);
        Q_EMIT manager().changed();
    }
    // Edits the followed copy as Word would save it.
    void editCopy()
    {
        // The handle is the path of the local copy. The new bytes differ from wordBytes, which is
        // what makes them unsaved edits, and the file is closed on return, before a test goes on
        // to press stop.
        QFile copy(entry()->handle);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(QByteArrayLiteral("PK\x03\x04 the lease, edited"));
    }
    QDialog *question() const
    {
        // Searched from the window, so the dialog is found even if it is not a child of the view.
        // A closed dialog that still exists counts as no question.
        QDialog *dialog = view_->window()->findChild<QDialog *>(QStringLiteral("word-let-go"));
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
    void answer(const char *button)
    {
        // A failed ASSERT here leaves this helper only; the calling test goes on and its own
        // checks still run.
        ASSERT_TRUE(processUntil([this] { return question() != nullptr; }));
        question()->findChild<QPushButton *>(QLatin1String(button))->click();
        ASSERT_TRUE(processUntil([this] { return !busy(); }));
    }

    QTemporaryDir folder_;
    std::shared_ptr<HeldOpener> opener_ = std::make_shared<HeldOpener>();
    WordDocumentView *view_ = nullptr;
};

// One reason for a reading copy. The name becomes part of the test's name, so it must be unique
// and hold no spaces.
struct ReadingCase {
    const char *name;
    Json permissions;
    Json extra;
    bool writable;
};

class WordReadingCopy : public WordDocumentViewTest, public ::testing::WithParamInterface<ReadingCase> { };

TEST_P(WordReadingCopy, OpensAPlainCopyNobodyFollows)
{
    const ReadingCase &c = GetParam();
    signInAs(c.permissions);
    openedView(lease(c.extra), c.writable);
    ASSERT_EQ(opener_->opened.size(), 1);
    // The reading copy gets a "document-" prefix, and it is still on disk with unchanged bytes
    // after the opening has ended.
    EXPECT_EQ(QFileInfo(opener_->opened.front()).fileName(), QStringLiteral("document-Lease.docx"));
    QFile copy(opener_->opened.front());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), wordBytes);
    EXPECT_TRUE(manager().entries().empty());
    EXPECT_FALSE(view_->controller().editable());
    ASSERT_TRUE(label("word-reading-copy"));
    EXPECT_EQ(label("word-reading-copy")->text(), QStringLiteral("A local reading copy opens."));
    // Null here means that the labels were never made, which is stricter than being hidden.
    EXPECT_FALSE(label("word-autosave-state"));
    EXPECT_FALSE(label("word-autosave-note"));
    EXPECT_FALSE(stopButton());
    EXPECT_EQ(error(), QString());
    EXPECT_TRUE(openButton()->isEnabled());
}

// Each row breaks one condition and keeps the others: the shared flag, the attachment source, the
// missing write permission, or writable set to false. One of them is enough to turn an editable
// document into a reading copy.
INSTANTIATE_TEST_SUITE_P(Documents, WordReadingCopy,
    ::testing::Values(ReadingCase { "sharedReadOnly", Json::array({ "documents.write" }),
                          Json { { "shared_read_only", true } }, true },
        ReadingCase {
            "attachment", Json::array({ "documents.write" }), Json { { "source", "attachment" } }, true },
        ReadingCase { "withoutWritePermission", Json::array({ "documents.read" }), Json::object(), true },
        ReadingCase { "notWritable", Json::array({ "documents.write" }), Json::object(), false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WordDocumentViewTest, AnEditableDocumentShowsTheRecordsVersionUntilItIsFollowed)
{
    // Holds the opener at its gate, so the checks up to release() see a view that is still
    // opening.
    opener_->hold = true;
    // The flag is present but false: its value decides, not its presence, and the document stays
    // editable.
    openView(lease(Json { { "version", 4 }, { "shared_read_only", false } }));
    ASSERT_TRUE(processUntil([this] { return !opener_->gates.empty(); }));
    EXPECT_TRUE(busy());
    EXPECT_FALSE(openButton()->isEnabled());
    EXPECT_EQ(stateLine(), QStringLiteral("Automatic saving enabled — version 4"));
    EXPECT_EQ(label("word-autosave-note")->text(),
        QStringLiteral("Save normally in Word; edits sync automatically, then the previous version is "
                       "permanently removed."));
    // There is nothing to stop until the opening has succeeded and the document is followed.
    EXPECT_FALSE(stopButton());
    EXPECT_FALSE(label("word-reading-copy"));

    opener_->release();
    ASSERT_TRUE(processUntil([this] { return !busy(); }));
    ASSERT_TRUE(entry());
    // The desktop was given the very file that the manager follows, so what Word saves there is
    // what gets noticed.
    EXPECT_EQ(opener_->opened, QStringList { entry()->handle });
    ASSERT_TRUE(stopButton());
    EXPECT_TRUE(stopButton()->isEnabled());
    EXPECT_TRUE(openButton()->isEnabled());
    // The line now follows the entry's version, not the record's.
    entry()->version = 6;
    // The record still says 4, so a 6 in the line can only have come from the entry.
    Q_EMIT manager().changed();
    EXPECT_EQ(stateLine(), QStringLiteral("Automatic saving enabled — version 6"));
}

TEST_F(WordDocumentViewTest, EachAutosaveStateShowsItsLineAndMayBeStopped)
{
    struct Case {
        const char *state;
        const char *line;
    };
    // The state is a plain string on the entry, and each row pairs one value with its line. The
    // "saved" line reads the same as the one shown before the document is followed.
    const std::vector<Case> cases {
        { "saved", "Automatic saving enabled — version 4" },
        { "checking", "Checking the last local save…" },
        { "local", "Local edits; waiting for Word to finish saving." },
        { "saving", "Saving a new case version…" },
        { "offline", "Saved locally; will sync automatically when connected." },
        { "conflict",
            "A newer server version exists. Your local edits are retained without overwriting it." },
        { "blocked", "Saving paused: check sign-in and document access. Local edits are retained." },
        { "too_large",
            "Edited file exceeds 20 MB. The previous version is retained; reduce its size and save again." },
        { "invalid",
            "The edited Word file could not be validated. Save it again; the previous version is retained." },
        { "server_rejected",
            "The server could not accept the save. Check storage capacity or policy; both copies are "
            "retained "
            "until it succeeds." },
    };
    openedView();
    ASSERT_TRUE(entry());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        setState(c.state);
        // The lines hold a dash and an ellipsis outside ASCII, so they are read as UTF-8; Latin-1
        // would garble them and no row with one would match.
        EXPECT_EQ(stateLine(), QString::fromUtf8(c.line));
        ASSERT_TRUE(stopButton());
        EXPECT_TRUE(stopButton()->isEnabled()) << "a followed document can be let go in every state";
    }
}

// One way for an opening to fail. result is the desktop's answer, while bytes other than wordBytes
// fail whatever the desktop would say, and also choose the shorter path at the end of the test.
struct FailureCase {
    const char *name;
    bool writable;
    DesktopOpenResult result;
    QByteArray bytes;
    const char *text;
};

class WordOpenFailure : public WordDocumentViewTest, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(WordOpenFailure, ShowsItsTextUntilTheNextAttempt)
{
    const FailureCase &c = GetParam();
    // Set before the view exists, because the view starts its first opening by itself.
    opener_->result = c.result;
    openView(lease(), c.writable, c.bytes);
    ASSERT_TRUE(processUntil([this] { return !error().isEmpty(); }));
    EXPECT_EQ(error(), QString::fromUtf8(c.text));
    // This holds for the writable rows too: a document is followed only once the desktop has
    // opened it.
    EXPECT_FALSE(entry()) << "nothing opened is followed";
    EXPECT_TRUE(openButton()->isEnabled());
    if (c.writable) {
        EXPECT_EQ(stateLine(), QStringLiteral("Automatic saving enabled — version 4"));
        EXPECT_FALSE(stopButton());
    }

    // The view never tries again by itself; the button does, and clears the text while it runs.
    settleWidgets();
    // Counted here because the retry is judged by the difference, whatever the first attempt
    // added.
    const qsizetype tries = opener_->opened.size();
    opener_->result = DesktopOpenResult::Opened;
    // Bad bytes are as bad the second time. The desktop would now answer Opened, yet the count
    // stays the same, so the content is refused before the desktop is asked.
    if (c.bytes != wordBytes) {
        openButton()->click();
        ASSERT_TRUE(processUntil([this] { return !busy(); }));
        EXPECT_EQ(error(), QString::fromUtf8(c.text));
        EXPECT_EQ(opener_->opened.size(), tries);
        return;
    }
    // Held, so the empty error line is seen while the retry is still running and not merely after
    // it has succeeded.
    opener_->hold = true;
    openButton()->click();
    ASSERT_TRUE(processUntil([this] { return !opener_->gates.empty(); }));
    EXPECT_EQ(error(), QString());
    opener_->release();
    ASSERT_TRUE(processUntil([this] { return !busy(); }));
    EXPECT_EQ(opener_->opened.size(), tries + 1);
    EXPECT_EQ(error(), QString());
    // A successful retry ends as a first opening would: the writable document is followed and the
    // reading copy is not.
    EXPECT_EQ(entry() != nullptr, c.writable);
}

const char noApp[] = "No compatible Word application is installed. Save a copy or install a document editor.";
const char openFailed[] = "Could not open the document editor. Retry or save a copy.";
// Covers failures that come before the desktop is reached: unusable bytes and, in the test further
// down, a full list of followed documents.
const char unopened[] = "Could not open the document. Save a copy and retry.";

// Each failure comes once as a tracked document and once as a reading copy, with the same text for
// both. The rows with invalid bytes let the desktop answer Opened, so only the content can be at
// fault; "PK" is just the first half of the four-byte signature.
INSTANTIATE_TEST_SUITE_P(Openings, WordOpenFailure,
    ::testing::Values(
        FailureCase { "trackedWithoutApplication", true, DesktopOpenResult::NoProgram, wordBytes, noApp },
        FailureCase { "readingWithoutApplication", false, DesktopOpenResult::NoProgram, wordBytes, noApp },
        FailureCase { "trackedEditorFailed", true, DesktopOpenResult::Failed, wordBytes, openFailed },
        FailureCase { "readingEditorFailed", false, DesktopOpenResult::Failed, wordBytes, openFailed },
        FailureCase { "trackedInvalidBytes", true, DesktopOpenResult::Opened, QByteArrayLiteral("not a docx"),
            unopened },
        FailureCase {
            "readingInvalidBytes", false, DesktopOpenResult::Opened, QByteArrayLiteral("PK"), unopened }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WordDocumentViewTest, TheTrackingLimitIsAFailureToOpen)
{
    // Fills the list exactly: ids run from "other-0" to one below maxFollowed, which makes "d1"
    // the first document too many.
    for (int i = 0; i < offline::WordAutoSaveManager::maxFollowed; ++i) {
        runToEnd(manager().open(
            Json { { "id", "other-" + std::to_string(i) }, { "name", "O.docx" }, { "version", 1 } },
            wordBytes));
    }
    // Drops what filling the list may have opened, so the empty list checked at the end speaks for
    // this view alone.
    opener_->opened.clear();
    openView();
    ASSERT_TRUE(processUntil([this] { return !error().isEmpty(); }));
    EXPECT_EQ(error(), QString::fromUtf8(unopened));
    EXPECT_TRUE(opener_->opened.isEmpty());
}

TEST_F(WordDocumentViewTest, OpensOnceWhateverIsPressedWhileItOpens)
{
    opener_->hold = true;
    openView();
    ASSERT_TRUE(processUntil([this] { return !opener_->gates.empty(); }));
    // The button is disabled while the view is busy, so this click does nothing by itself. The
    // direct call after it goes past the button and meets the controller's own guard.
    openButton()->click();
    view_->controller().open();
    settleWidgets();
    opener_->release();
    ASSERT_TRUE(processUntil([this] { return !busy(); }));
    EXPECT_EQ(opener_->opened.size(), 1) << "the first opening, once";

    // Two quick presses: the second comes while the first is still opening.
    openButton()->click();
    openButton()->click();
    view_->controller().open();
    // hold is still set from the top of the test, so this opening stops at a gate as well;
    // settling lets it get there before release() completes the gates.
    settleWidgets();
    opener_->release();
    ASSERT_TRUE(processUntil([this] { return !busy(); }));
    EXPECT_EQ(opener_->opened.size(), 2);
    EXPECT_EQ(opener_->opened[1], entry()->handle) << "a followed document comes up from its copy";
    EXPECT_EQ(manager().entries().size(), 1u);
}

TEST_F(WordDocumentViewTest, AViewHiddenBeforeItSettlesOpensNothing)
{
    openView();
    // The view puts its first opening off until the event loop runs, and hiding it before then
    // cancels that opening for good. The button still works afterwards.
    view_->hide();
    settleWidgets();
    view_->show();
    settleWidgets();
    EXPECT_TRUE(opener_->opened.isEmpty()) << "only the first showing opens, and only while shown";
    openButton()->click();
    ASSERT_TRUE(processUntil([this] { return !opener_->opened.isEmpty() && !busy(); }));
}

TEST_F(WordDocumentViewTest, AViewClosedWhileOpeningChangesNothing)
{
    for (const bool writable : { true, false }) {
        SCOPED_TRACE(writable);
        opener_->hold = true;
        opener_->opened.clear();
        openView(lease(), writable);
        ASSERT_TRUE(processUntil([this] { return !opener_->gates.empty(); }));
        // The opening is still at its gate when the view goes away. From here on the test asks the
        // opener and the manager, not view_.
        closePage();
        opener_->release();
        settleWidgets();
        EXPECT_EQ(opener_->opened.size(), 1);
        // The manager outlives the view: what it began it finishes, and it keeps following.
        EXPECT_EQ(entry() != nullptr, writable);
        if (entry()) {
            // The next pass opens the same id as a reading copy and expects no entry, so the one
            // kept by the manager has to go first.
            runToEnd(manager().stopFollowing(QStringLiteral("d1")));
        }
    }
}

TEST_F(WordDocumentViewTest, StoppingLetsASavedDocumentGoAndAsksFirstAboutUnsavedEdits)
{
    // One press of the stop button; followed says whether the document is still followed
    // afterwards.
    struct Case {
        const char *what;
        const char *state; // null: as the manager left it
        bool edited;
        const char *answer; // null: no question
        bool followed;
    };
    // The last two rows differ in the copy alone: both are in conflict, but the question appears
    // only where the bytes were edited. The state by itself does not cause it.
    const std::vector<Case> cases {
        { "saved", nullptr, false, nullptr, false },
        { "unsaved edits kept", nullptr, true, "word-let-go-keep", true },
        { "unsaved edits let go", nullptr, true, "word-let-go-stop", false },
        { "conflict let go", "conflict", true, "word-let-go-stop", false },
        { "conflict with the server's bytes", "conflict", false, nullptr, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        opener_->opened.clear();
        openedView();
        ASSERT_TRUE(entry());
        if (c.edited) {
            editCopy();
        }
        if (c.state) {
            setState(c.state);
        }
        stopButton()->click();
        if (c.answer) {
            ASSERT_TRUE(processUntil([this] { return question() != nullptr; }));
            EXPECT_FALSE(openButton()->isEnabled()) << "busy while the question is open";
            EXPECT_EQ(question()->findChild<QLabel *>(QStringLiteral("word-let-go-text"))->text(),
                QStringLiteral(
                    "This file has edits that are not on the server yet. If you stop following it, "
                    "they are not uploaded and stay only in the local copy on this device."));
            answer(c.answer);
        } else {
            // With no question there is nothing to answer, so the end of the work is awaited first
            // and only then is the dialog's absence checked.
            ASSERT_TRUE(processUntil([this] { return !busy(); }));
            EXPECT_FALSE(question());
        }
        EXPECT_EQ(entry() != nullptr, c.followed);
        EXPECT_EQ(stopButton() != nullptr, c.followed);
        EXPECT_EQ(error(), QString());
        // For the conflict that was let go, this shows that the line drops the entry's state and
        // returns to the record's version.
        EXPECT_EQ(stateLine(), QStringLiteral("Automatic saving enabled — version 4"));
        if (entry()) {
            // Only the row that kept its edits gets here. Its copy still differs from the
            // server's, so the second argument is true, and the next row starts without an entry.
            runToEnd(manager().stopFollowing(QStringLiteral("d1"), true));
        }
        closePage();
    }
}

TEST_F(WordDocumentViewTest, AReadingCopyOpensUnderAPlainName)
{
    struct Case {
        const char *name;
        const char *file;
    };
    // A slash becomes an underscore, a missing extension is added, an upper-case one is replaced
    // by ".docx", and an empty name falls back to "document".
    const std::vector<Case> cases {
        { "Lease", "document-Lease.docx" },
        { "Lease 2/3.docx", "document-Lease 2_3.docx" },
        { "", "document-document.docx" },
        { "Contract.DOCX", "document-Contract.docx" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opener_->opened.clear();
        openedView(lease(), false, wordBytes, QString::fromUtf8(c.name));
        ASSERT_EQ(opener_->opened.size(), 1);
        EXPECT_EQ(QFileInfo(opener_->opened.front()).fileName(), QString::fromUtf8(c.file));
        EXPECT_EQ(error(), QString());
    }
}

TEST_F(WordDocumentViewTest, ATrackedCopyOpensUnderThePlainFormOfTheRecordsName)
{
    // The view's own name differs from the record's on purpose: for a tracked copy the record's
    // name is used, both for the file and for the entry.
    openedView(lease(Json { { "name", "Lease 2/3" } }), true, wordBytes, QStringLiteral("ignored.docx"));
    ASSERT_TRUE(entry());
    EXPECT_EQ(QFileInfo(entry()->handle).fileName(), QStringLiteral("document-Lease 2_3.docx"));
    EXPECT_EQ(entry()->name, QStringLiteral("Lease 2/3")) << "versions go up under the document's own name";
    EXPECT_EQ(error(), QString());
}

TEST_F(WordDocumentViewTest, TwoViewsOfOneDocumentFollowTheSameChange)
{
    openedView();
    // Never shown, so it starts no opening of its own; it finds the entry through the shared
    // manager by the record's id.
    WordDocumentView other(context(), wordBytes, QStringLiteral("Lease.docx"), true, lease());
    setState("conflict");
    const QString conflict = QStringLiteral(
        "A newer server version exists. Your local edits are retained without overwriting it.");
    EXPECT_EQ(stateLine(), conflict);
    EXPECT_EQ(other.findChild<QLabel *>(QStringLiteral("word-autosave-state"))->text(), conflict);
    EXPECT_EQ(other.controller().entry(), view_->controller().entry());
}

TEST_F(WordDocumentViewTest, InArabicTheViewReadsRightToLeft)
{
    for (const bool writable : { true, false }) {
        SCOPED_TRACE(writable);
        // Set before the view is opened, since its texts and direction are checked as soon as the
        // opening has ended.
        language_ = "ar";
        openedView(lease(), writable);
        EXPECT_TRUE(laidOutRightToLeft(view_));
        EXPECT_EQ(label("word-document-heading")->text(), QStringLiteral("مستند Word"));
        EXPECT_EQ(openButton()->text(), QStringLiteral("فتح في Word أو محرر المستندات"));
        if (writable) {
            EXPECT_EQ(stateLine(), QStringLiteral("الحفظ التلقائي مفعّل — الإصدار 4"));
            EXPECT_EQ(stopButton()->text(), QStringLiteral("إيقاف المتابعة لهذا الملف"));
            runToEnd(manager().stopFollowing(QStringLiteral("d1")));
        } else {
            EXPECT_EQ(label("word-reading-copy")->text(), QStringLiteral("تُفتح نسخة محلية للقراءة."));
        }
        closePage();
    }
}

} // namespace
} // namespace rarade::test
