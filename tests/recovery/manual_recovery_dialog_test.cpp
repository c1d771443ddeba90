/*
 * Drives the manual recovery dialog through real widgets against a fake server, a vault that can
 * be held shut and a recovery queue in a temporary directory. A test signs in, builds options over
 * that directory, opens the dialog and waits until its controller is no longer busy. Files enter
 * through a substituted picker, the Qt file dialog, a drop or the controller itself; a submit
 * moves them into the queue and then uploads them. Most checks read the visible texts, and others
 * compare the controller, the queue and the requests received. Signing in has to come first,
 * because both the queue and the dialog are tied to the session.
 */
#include "app/net/api/api_failure.h"
#include "app/offline/recovery_queue.h"
#include "app/recovery/manual_recovery_dialog.h"
#include "app/ui/fonts.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/theme.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;
using test::runToEnd;

const QByteArray manualPath = QByteArrayLiteral("/api/v1/documents/manual/raw");

// For expected texts outside Latin-1, such as the ellipsis in "Loading…" or Arabic titles, which
// fromLatin1 would garble.
QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The shown one among the children of that type and name; those closed wait for their deletion.
template<class W> W *shownChild(const QObject *parent, const char *name = nullptr)
{
    // Collects the matches in the whole tree, not the first one only, since a closed dialog of the
    // same name can come before the open one.
    const auto children
        = name ? parent->findChildren<W *>(QString::fromLatin1(name)) : parent->findChildren<W *>();
    for (W *child : children) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

// Sets only the name and the bytes. A test that needs a reported size or a file on disk sets size
// itself or uses PickedFile::onDisk.
PickedFile picked(const char *name, QByteArray bytes)
{
    PickedFile file;
    file.name = QString::fromLatin1(name);
    file.bytes = std::move(bytes);
    return file;
}

// The picker of the tests: hands over a copy of the files as if the user had picked them.
Task<std::vector<PickedFile>> handOver(std::shared_ptr<const std::vector<PickedFile>> files)
{
    // Copies the files, so the shared list stays whole if the picker is asked again. The coroutine
    // holds its own shared pointer, which keeps the list alive until it has run.
    co_return std::vector<PickedFile>(*files);
}

// Keeps the dialog opened last in dialog_, and the helpers below look only into that one. They
// need open() or opened() to have been called first.
class ManualRecoveryDialogTest : public test::PageTest {
protected:
    void SetUp() override
    {
        // Fonts and theme are set up before any dialog is built, so its widgets are created with
        // them.
        ASSERT_TRUE(registerApplicationFonts());
        Theme::setApplication(withOfficeDepth(Theme::plain(DesktopPalette {})));
        // The vault is kept as a member so that a test can hold it back and release it after
        // signing in with it.
        vault_ = std::make_shared<test::GatedVault>(test::startedVault(*server_));
    }

    // Hides the base method of the same name in order to pass the gated vault along. The default
    // is a lawyer who may read clients.
    void signIn(const char *role = "LAWYER", Json permissions = Json::array({ "clients.read" }))
    {
        PageTest::signIn(test::userPrincipal(7, role, std::move(permissions)), vault_);
    }
    ManualRecoveryOptions options() const
    {
        // Every call gives a store over the same directory, so what a test puts in the queue
        // beforehand is there when the dialog opens.
        ManualRecoveryOptions options;
        options.store = offline::RecoveryStore(native::PosixFiles::system(), dir_.path());
        return options;
    }
    ManualRecoveryDialog &open(ManualRecoveryOptions options, const char *language = "en")
    {
        // The language is set before the dialog is built, and dialog_ moves on to the new dialog.
        language_ = language;
        dialog_ = &PageTest::open<ManualRecoveryDialog>(std::move(options));
        return *dialog_;
    }
    // Opens the dialog and waits for its queue to load. Tests that examine the loading itself use
    // open() instead.
    ManualRecoveryDialog &opened(ManualRecoveryOptions options, const char *language = "en")
    {
        ManualRecoveryDialog &dialog = open(std::move(options), language);
        EXPECT_TRUE(settled());
        return dialog;
    }
    bool settled()
    {
        // Gives false when the wait runs out, so callers assert on the result.
        return processUntil([this] { return !dialog_->controller().busy(); });
    }
    template<class W> W *find(const char *name) const
    {
        // Finds hidden widgets too and gives null for an unknown name; visibility has to be
        // checked separately.
        return dialog_->findChild<W *>(QString::fromLatin1(name));
    }
    QStringList shown(const char *name) const
    {
        QStringList out;
        for (QLabel *label : dialog_->findChildren<QLabel *>(QString::fromLatin1(name))) {
            if (label->isVisibleTo(dialog_)) {
                out << label->text();
            }
        }
        return out;
    }
    QString message() const
    {
        // A hidden message label reads as empty, so comparing with QString() means that no message
        // is shown.
        QLabel *label = find<QLabel>("message");
        return label->isVisibleTo(dialog_) ? label->text() : QString();
    }
    void choose(std::vector<PickedFile> files)
    {
        // The picker callback captures the shared list by value, so the files outlive this call.
        auto shared = std::make_shared<const std::vector<PickedFile>>(std::move(files));
        dialog_->setFilePicker([shared](QWidget *) { return handOver(shared); });
        QTest::mouseClick(find<QPushButton>("chooseFiles"), Qt::LeftButton);
        // The condition is never true, so this only runs the event loop for 10 ms. That serves
        // files whose bytes are in memory; a test with a file on disk waits for its result itself.
        processUntil([] { return false; }, std::chrono::milliseconds(10));
    }
    // The file is closed and its bytes written out when the QFile leaves scope, before the caller
    // uses the path.
    QString writeFile(const char *name, const QByteArray &bytes) const
    {
        const QString path = dir_.path() + QLatin1Char('/') + QString::fromLatin1(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    std::shared_ptr<test::GatedVault> vault_;
    QTemporaryDir dir_;
    // Points at the dialog opened last. Some tests set it to null before opening the next one, so
    // that no helper reads the earlier dialog in between.
    ManualRecoveryDialog *dialog_ = nullptr;
};

TEST_F(ManualRecoveryDialogTest, OpensBusyUntilTheQueueHasLoaded)
{
    signIn();
    // Held before the dialog opens, because the queue starts loading right away and needs the
    // vault. The dialog stays busy until release().
    vault_->hold();
    ManualRecoveryOptions given = options();
    given.initialName = QStringLiteral("scan.tiff");
    given.initialBytes = QByteArray("tiff");
    given.initialTitle = QStringLiteral("Scanned contract");
    ManualRecoveryDialog &dialog = open(std::move(given));
    // Gives the load time to end wrongly; the dialog must still be busy after it.
    processUntil([] { return false; }, std::chrono::milliseconds(30));
    EXPECT_TRUE(dialog.controller().busy());
    QPushButton *submit = find<QPushButton>("submit");
    EXPECT_EQ(submit->text(), utf8("Loading…"));
    EXPECT_FALSE(submit->isEnabled());
    for (const char *name : { "chooseFiles", "caseButton", "clientButton", "close", "documentType" }) {
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
    }
    // Escape does nothing while busy.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());

    vault_->release();
    ASSERT_TRUE(settled());
    EXPECT_EQ(submit->text(), QStringLiteral("Queue and upload safely"));
    EXPECT_TRUE(submit->isEnabled());
    EXPECT_TRUE(find<QWidget>("chooseFiles")->isEnabled());
    EXPECT_EQ(message(), QString());
    // The preselected file is taken as it came, with its title.
    ASSERT_EQ(dialog.controller().files().size(), 1u);
    EXPECT_EQ(find<QLineEdit>("fileTitle")->text(), QStringLiteral("Scanned contract"));
    EXPECT_EQ(shown("fileName"), QStringList { QStringLiteral("scan.tiff") });
    // The date starts as today's local date by the test clock, not as the UTC date, which can be a
    // day off.
    EXPECT_EQ(
        find<QLineEdit>("documentDate")->text(), time_.nowUtc().toLocalTime().date().toString(Qt::ISODate));
}

TEST_F(ManualRecoveryDialogTest, AQueueThatCannotBeLoadedShowsQueueLockedAndTheDialogStaysUsable)
{
    signIn();
    // The queue object is made only to learn the file name that the store uses for this session.
    auto queue = offline::RecoveryQueue::of(*session_, *options().store);
    QFile file(dir_.path() + QLatin1Char('/') + queue->namespace_() + QStringLiteral(".queue"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file that exists but holds no valid queue is not the same as a missing one: it has to be
    // reported and not taken as an empty queue.
    file.write("{}");
    // Closed before the dialog opens, so that the load reads the written bytes and not an empty
    // file.
    file.close();
    opened(options());
    EXPECT_EQ(message(),
        QStringLiteral("The protected queue is unavailable. Existing queued data was preserved. Check secure "
                       "storage and keep your originals."));
    EXPECT_TRUE(find<QWidget>("chooseFiles")->isEnabled());
}

TEST_F(ManualRecoveryDialogTest, ChoosingFilesChecksNamesSizesAndTheEightFileLimit)
{
    signIn();
    opened(options());
    const QString full
        = QStringLiteral("Local queue is full: 8 files / 24 MiB. Resume or remove pending items first.");
    const QString refused = QStringLiteral("Use PDF, DOCX, PNG or JPEG, up to 16 MiB per manual file.");
    EXPECT_EQ(find<QFileDialog>("filePicker"), nullptr);

    std::vector<PickedFile> nine;
    // One file more than the limit, each with different bytes. The first eight are kept and the
    // ninth brings the message, so a selection that is too large is not refused as a whole.
    for (int i = 1; i <= 9; ++i) {
        nine.push_back(picked("doc.pdf", QByteArray::number(i)));
    }
    // The extension counts in capitals too, and the name is shown as it was given.
    nine[0].name = QStringLiteral("UPPER.PDF");
    choose(nine);
    EXPECT_EQ(dialog_->controller().files().size(), 8u);
    EXPECT_EQ(dialog_->findChildren<QLineEdit *>(QStringLiteral("fileTitle")).size(), 8);
    EXPECT_EQ(shown("fileName").first(), QStringLiteral("UPPER.PDF"));
    EXPECT_EQ(message(), full);

    std::vector<PickedFile> files;
    files.push_back(picked("scan.tiff", "tiff"));
    files.push_back(picked("empty.pdf", ""));
    files.push_back(picked("big.pdf", "x"));
    // 16 MiB is 16 × 1048576 = 16777216 bytes, so this is one byte over. The bytes themselves are
    // a single "x", which shows that the reported size is enough for a refusal.
    files.back().size = 16'777'217;
    // Carries a path instead of bytes, so the dialog has to read the file after it was picked.
    files.push_back(PickedFile::onDisk(QStringLiteral("disk.docx"), writeFile("disk.docx", "docx")));
    files.push_back(picked("photo.JpEg", "jpeg"));
    struct Case {
        const char *what;
        size_t file;
        QString message;
        bool added;
    };
    // Each case names one entry of the list above by its index, with the message and the outcome
    // it must bring.
    const Case cases[] = {
        { "a TIFF image", 0, refused, false },
        { "an empty file", 1, refused, false },
        { "over 16 MiB as the picker reports", 2, refused, false },
        { "read from its path", 3, QString(), true },
        { "jpeg in any case", 4, QString(), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, so the file count starts at zero and no message is left from
        // the case before.
        dialog_ = nullptr;
        opened(options());
        choose(std::vector<PickedFile>(1, files[c.file]));
        if (c.added) {
            // The file on disk arrives only after it has been read, so the count is awaited here.
            // Refused files have nothing to wait for.
            ASSERT_TRUE(processUntil([&] { return dialog_->controller().files().size() == 1; }));
        }
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(dialog_->controller().files().size(), c.added ? 1u : 0u);
    }
    // The dialog still open is that of the last case, so its one file is the photo.
    EXPECT_EQ(dialog_->controller().files()[0].bytes, QByteArray("jpeg"));

    // A file that cannot be read ends the picker's loop with "error".
    std::vector<PickedFile> unreadable;
    unreadable.push_back(
        PickedFile::onDisk(QStringLiteral("gone.pdf"), dir_.path() + QStringLiteral("/gone.pdf")));
    unreadable.push_back(picked("next.pdf", "n"));
    choose(std::move(unreadable));
    ASSERT_TRUE(
        processUntil([&] { return message() == QStringLiteral("The request could not be completed."); }));
    // Allows time for "next.pdf" to turn up if the loop had gone on. The count stays at 1, the
    // photo from before.
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(dialog_->controller().files().size(), 1u);
}

TEST_F(ManualRecoveryDialogTest, ThePlatformPickerOffersTheManualFileTypes)
{
    signIn();
    opened(options());
    const QString path = writeFile("brief.pdf", "%PDF");
    // No picker was substituted in this test, so the button opens the dialog's own QFileDialog.
    QTest::mouseClick(find<QPushButton>("chooseFiles"), Qt::LeftButton);
    QFileDialog *picker = nullptr;
    ASSERT_TRUE(
        processUntil([&] { return (picker = shownChild<QFileDialog>(dialog_, "filePicker")) != nullptr; }));
    // ExistingFiles allows several files to be chosen at once.
    EXPECT_EQ(picker->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(picker->nameFilters(),
        QStringList { QStringLiteral("PDF, DOCX, PNG, JPEG (*.pdf *.docx *.png *.jpg *.jpeg)") });
    picker->setDirectory(dir_.path());
    picker->selectFile(path);
    // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
    QMetaObject::invokeMethod(picker, "accept");
    ASSERT_TRUE(processUntil([&] { return dialog_->controller().files().size() == 1; }));
    EXPECT_EQ(dialog_->controller().files()[0].name, QStringLiteral("brief.pdf"));
    EXPECT_EQ(dialog_->controller().files()[0].bytes, QByteArray("%PDF"));
}

TEST_F(ManualRecoveryDialogTest, DroppedFilesAreCheckedOneByOne)
{
    signIn();
    opened(options());
    QWidget *area = find<QWidget>("dropArea");
    QMimeData data;
    // Two files to take, one that does not exist and one of a refused type. Unlike in the picker's
    // loop, the missing file does not stop those after it: b.png is still added.
    data.setUrls({ QUrl::fromLocalFile(writeFile("a.pdf", "a")),
        QUrl::fromLocalFile(dir_.path() + QStringLiteral("/missing.png")),
        QUrl::fromLocalFile(writeFile("b.png", "b")), QUrl::fromLocalFile(writeFile("c.tiff", "c")) });
    // The drag events are built by hand and sent straight to the drop area, since a test has no
    // real drag to start.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(dialog_->controller().dragging());
    QDragLeaveEvent leave;
    QApplication::sendEvent(area, &leave);
    EXPECT_FALSE(dialog_->controller().dragging());

    // Enters again, as the leave event above ended the first drag; the drop must then clear the
    // dragging state too.
    QApplication::sendEvent(area, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    EXPECT_FALSE(dialog_->controller().dragging());
    // Each file is read on a worker in turn; the last one's refusal shows when the drop is through.
    const QString refused = QStringLiteral("Use PDF, DOCX, PNG or JPEG, up to 16 MiB per manual file.");
    // The TIFF comes last in the list, so its refusal also marks the point where the files before
    // it have been handled.
    EXPECT_TRUE(processUntil([&] { return message() == refused; })) << message().toStdString();
    ASSERT_EQ(dialog_->controller().files().size(), 2u);
    EXPECT_EQ(dialog_->controller().files()[1].name, QStringLiteral("b.png"));
}

TEST_F(ManualRecoveryDialogTest, SubmittingTwoFilesOfflineQueuesBoth)
{
    signIn();
    ManualRecoveryOptions given = options();
    // With a case given, the case button is disabled and the client button hidden, so the link
    // cannot be changed.
    given.caseId = QStringLiteral("42");
    opened(std::move(given));
    EXPECT_FALSE(find<QPushButton>("caseButton")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("clientButton")->isVisibleTo(dialog_));
    choose({ picked("first.pdf", "1"), picked("second.docx", "2") });
    // The outer spaces are there on purpose: the field keeps them after the submit, while the
    // queued record holds "Contract".
    find<QLineEdit>("documentType")->setText(QStringLiteral("  Contract "));
    // Takes the server away, so the upload cannot connect and fails as "offline". Nothing after
    // this line may use server_.
    server_.reset();

    QTest::mouseClick(find<QPushButton>("submit"), Qt::LeftButton);
    EXPECT_TRUE(dialog_->controller().busy());
    ASSERT_TRUE(settled());
    EXPECT_EQ(message(),
        utf8("Pending locally — office storage has not confirmed these files. Resume after reconnecting."));
    EXPECT_TRUE(dialog_->controller().files().empty());
    EXPECT_TRUE(dialog_->findChildren<QLineEdit *>(QStringLiteral("fileTitle")).isEmpty());
    EXPECT_EQ(find<QLineEdit>("documentType")->text(), QStringLiteral("  Contract "));
    EXPECT_EQ(shown("queueHeading"), QStringList { QStringLiteral("Pending manual files (2)") });
    EXPECT_EQ(
        shown("queueTitle"), (QStringList { QStringLiteral("first.pdf"), QStringLiteral("second.docx") }));
    // Both files are in the queue, but the two states differ: the first was tried and failed, and
    // the second is still waiting because the run stopped there.
    EXPECT_EQ(shown("queueState"),
        (QStringList { QStringLiteral("Retry required; not saved yet"), QStringLiteral("Pending locally") }));
    EXPECT_FALSE(dialog_->controller().done());

    const auto items = dialog_->controller().queuedItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].failure, QStringLiteral("offline"));
    Json expected = Json::object();
    expected["case_id"] = "42";
    expected["title"] = "first.pdf";
    expected["document_type"] = "Contract";
    expected["document_date"] = json::toStd(time_.nowUtc().toLocalTime().date().toString(Qt::ISODate));
    expected["notes"] = "";
    expected["access_scope"] = "case";
    // The dumps are compared as text, so a case_id sent as the number 42 instead of the text "42"
    // would fail.
    EXPECT_EQ(items[0].fields.dump(), expected.dump());
}

TEST_F(ManualRecoveryDialogTest, SubmitStopsAtValidateInput)
{
    const QString validate
        = QStringLiteral("Review the required fields, dates and amount precision, then try again.");
    // Without permissions this role starts with the scope "finance", for which the box has no
    // entry. Its index is therefore -1, and the submit is refused although a client and a file are
    // present.
    signIn("FINANCE", Json::array());
    ManualRecoveryOptions withClient = options();
    withClient.clientId = QStringLiteral("9");
    opened(withClient);
    EXPECT_EQ(dialog_->controller().accessScope(), QStringLiteral("finance"));
    EXPECT_EQ(find<QComboBox>("accessScope")->currentIndex(), -1);
    choose({ picked("a.pdf", "a") });
    QTest::mouseClick(find<QPushButton>("submit"), Qt::LeftButton);
    EXPECT_EQ(message(), validate);
    EXPECT_FALSE(dialog_->controller().busy());

    // Another scope chosen, but the title emptied.
    QComboBox *scope = find<QComboBox>("accessScope");
    scope->setCurrentIndex(0);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the test emits it to reach the controller.
    Q_EMIT scope->activated(0);
    EXPECT_EQ(dialog_->controller().accessScope(), QStringLiteral("case"));
    QLineEdit *title = find<QLineEdit>("fileTitle");
    title->clear();
    // A title of spaces only counts as empty. The scope is valid by now, so the title alone causes
    // this refusal.
    QTest::keyClicks(title, QStringLiteral("   "));
    QTest::mouseClick(find<QPushButton>("submit"), Qt::LeftButton);
    EXPECT_EQ(message(), validate);

    // Neither a case nor a client.
    dialog_ = nullptr;
    opened(options());
    choose({ picked("a.pdf", "a") });
    QTest::mouseClick(find<QPushButton>("submit"), Qt::LeftButton);
    EXPECT_EQ(message(), validate);
    // Covers all three refusals: none of them got as far as an upload.
    EXPECT_EQ(server_->requestCount(manualPath), 0);
}

TEST_F(ManualRecoveryDialogTest, ASubmitThatEmptiesTheQueueClosesWithTrueAndCloseTellsDone)
{
    signIn();
    server_->route("POST", manualPath, jsonReply(R"({"id":"d-1","source":"manual"})"));
    QWidget parent;
    // The outer optional tells whether the dialog has ended and the inner one holds its answer.
    // That keeps "still open" apart from "dismissed without an answer".
    auto outcome = std::make_shared<std::optional<std::optional<bool>>>();
    // The coroutine captures nothing and takes its arguments by value, so they live in its frame
    // for as long as the dialog is open.
    auto run = [](std::shared_ptr<std::optional<std::optional<bool>>> out, QWidget *over, PageContext context,
                   ManualRecoveryOptions options) -> Task<> {
        auto result = co_await manualRecovery(over, std::move(context), std::move(options));
        *out = result;
    };
    // Looks the dialog up anew each time and gives null while none is visible.
    const auto dialogOf = [&parent] { return shownChild<ManualRecoveryDialog>(&parent); };

    struct Case {
        const char *what;
        bool submit;
        std::optional<bool> result;
    };
    const Case cases[] = {
        { "a submit that empties the queue", true, true },
        { "close after doing nothing", false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        outcome->reset();
        ManualRecoveryOptions given = options();
        given.caseId = QStringLiteral("42");
        // Launched without waiting, since manualRecovery returns only once the dialog is closed
        // and the test still has to press its buttons.
        launch(&parent, run(outcome, &parent, context(), given), [](const ApiFailure &) {});
        ASSERT_TRUE(processUntil([&] { return dialogOf() && !dialogOf()->controller().busy(); }));
        ManualRecoveryDialog *dialog = dialogOf();
        EXPECT_TRUE(dialog->isModal());
        if (c.submit) {
            // Adds the file through the controller, as choosing files is tested elsewhere.
            dialog->controller().add(QStringLiteral("a.pdf"), "a");
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("submit")), Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("close")), Qt::LeftButton);
        }
        ASSERT_TRUE(processUntil([&] { return outcome->has_value(); }));
        // The first star opens the outer optional and the second gives the answer: true after the
        // submit, false for Close with nothing done.
        EXPECT_EQ(**outcome, c.result);
        // Waits until the closed dialog is gone from view, so the next round cannot find it in
        // place of its own.
        processUntil([&] { return !dialogOf(); });
    }
    // One upload in total, from the submit case; closing sent nothing.
    EXPECT_EQ(server_->requestCount(manualPath), 1);

    // Escape dismisses an idle dialog with no answer.
    outcome->reset();
    launch(&parent, run(outcome, &parent, context(), options()), [](const ApiFailure &) {});
    ASSERT_TRUE(processUntil([&] { return dialogOf() && !dialogOf()->controller().busy(); }));
    QTest::keyClick(dialogOf(), Qt::Key_Escape);
    ASSERT_TRUE(processUntil([&] { return outcome->has_value(); }));
    // Escape gives no answer at all, which callers can tell from the false that Close gives.
    EXPECT_EQ(**outcome, std::nullopt);
}

TEST_F(ManualRecoveryDialogTest, ResumeAndRemoveOfPendingCopies)
{
    signIn();
    auto queue = offline::RecoveryQueue::of(*session_, *options().store);
    // The first copy has a title in its fields and the second has none, so the second row falls
    // back to its file name.
    const auto first = runToEnd(queue->add(QStringLiteral("a.pdf"), "a", Json { { "title", "Lease" } }));
    (void)runToEnd(queue->add(QStringLiteral("b.pdf"), "b", Json::object()));
    opened(options());
    EXPECT_EQ(shown("queueTitle"), (QStringList { QStringLiteral("Lease"), QStringLiteral("b.pdf") }));

    // Index 0 is the row "Lease", as the rows stand in the order in which the copies were added.
    QTest::mouseClick(dialog_->findChildren<QToolButton *>(QStringLiteral("discard"))[0], Qt::LeftButton);
    QDialog *confirm = nullptr;
    ASSERT_TRUE(
        processUntil([&] { return (confirm = shownChild<QDialog>(dialog_, "discardConfirm")) != nullptr; }));
    EXPECT_EQ(confirm->windowTitle(), QStringLiteral("Remove pending copy"));
    QTest::mouseClick(confirm->findChild<QPushButton *>(QStringLiteral("cancel")), Qt::LeftButton);
    // Gives a wrong removal time to happen after Cancel; both copies must remain.
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(queue->items().size(), 2u);

    QTest::mouseClick(dialog_->findChildren<QToolButton *>(QStringLiteral("discard"))[0], Qt::LeftButton);
    // The cancelled question may still exist while it waits for deletion, so only a visible one is
    // accepted.
    ASSERT_TRUE(
        processUntil([&] { return (confirm = shownChild<QDialog>(dialog_, "discardConfirm")) != nullptr; }));
    QTest::mouseClick(confirm->findChild<QPushButton *>(QStringLiteral("confirm")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return queue->items().size() == 1; }));
    // The rows are redrawn after the queue has changed, so they are awaited separately.
    EXPECT_TRUE(processUntil([&] { return shown("queueTitle") == QStringList { QStringLiteral("b.pdf") }; }))
        << shown("queueTitle").join(u' ').toStdString();
    // The operation identifies a copy; the one that remains must not be the one confirmed for
    // removal.
    EXPECT_NE(queue->items()[0].operation, first.operation);

    // A resume that empties the queue says so; Close then answers true.
    server_->route("POST", manualPath, jsonReply(R"({"id":"d-1","duplicate":true})"));
    // The server answers that it already has the file, and this counts as saved, so the copy
    // leaves the queue.
    QTest::mouseClick(find<QPushButton>("resumeUploads"), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_EQ(message(), QStringLiteral("Saved successfully"));
    EXPECT_TRUE(shown("queueTitle").isEmpty());
    QTest::mouseClick(find<QPushButton>("close"), Qt::LeftButton);
    // The resume emptied the queue, so Close answers true here, not the false it gives when
    // nothing was done.
    EXPECT_EQ(dialog_->outcome(), true);
}

TEST_F(ManualRecoveryDialogTest, TheDateFieldOffersDatesFrom1950To2100)
{
    signIn();
    opened(options());
    QLineEdit *field = find<QLineEdit>("documentDate");
    EXPECT_TRUE(field->isReadOnly());
    // The field is read-only, so a click opens the calendar and no date can be typed.
    QTest::mouseClick(field, Qt::LeftButton);
    QCalendarWidget *calendar = nullptr;
    ASSERT_TRUE(processUntil(
        [&] { return (calendar = shownChild<QCalendarWidget>(dialog_, "calendar")) != nullptr; }));
    EXPECT_EQ(calendar->minimumDate(), QDate(1950, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
    EXPECT_EQ(calendar->selectedDate(), time_.nowUtc().toLocalTime().date());
    // A date before the minimum is moved to the nearest one allowed: 1 June 1949 becomes 1 January
    // 1950.
    calendar->setSelectedDate(QDate(1949, 6, 1));
    EXPECT_EQ(calendar->selectedDate(), QDate(1950, 1, 1));
    calendar->setSelectedDate(QDate(1987, 3, 4));
    // Setting the date in code does not send clicked, which is what hands the date to the field,
    // so it is emitted as a user's click would do.
    Q_EMIT calendar->clicked(QDate(1987, 3, 4));
    ASSERT_TRUE(processUntil([&] { return field->text() == QStringLiteral("1987-03-04"); }));
    EXPECT_EQ(dialog_->controller().documentDate(), QStringLiteral("1987-03-04"));
}

TEST_F(ManualRecoveryDialogTest, ArabicLaysOutRightToLeft)
{
    signIn();
    // Queued once before the loop, so the dialog of either language has a queue row to measure.
    auto queue = offline::RecoveryQueue::of(*session_, *options().store);
    (void)runToEnd(queue->add(QStringLiteral("a.pdf"), "a", Json { { "title", "Lease" } }));
    for (const char *language : { "ar", "en" }) {
        SCOPED_TRACE(language);
        dialog_ = nullptr;
        opened(options(), language);
        // A fixed size gives both languages the same room, and the wait below lets the layout
        // settle before positions are read.
        dialog_->resize(700, 700);
        dialog_->controller().add(QStringLiteral("a.pdf"), "a");
        processUntil([] { return false; }, std::chrono::milliseconds(20));
        const bool arabic = std::string(language) == "ar";
        EXPECT_EQ(dialog_->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        if (arabic) {
            EXPECT_TRUE(test::laidOutRightToLeft(dialog_));
        }
        EXPECT_EQ(
            dialog_->windowTitle(), arabic ? utf8("إضافة ملف يدويًا") : QStringLiteral("Add a file manually"));
        // The remove button ends a queue row: on the left in Arabic, on the right in English.
        QToolButton *remove = find<QToolButton>("discard");
        QWidget *row = remove->parentWidget();
        // Takes the middle of the button in the row's own coordinates, so the check tells which
        // half of the row it stands in, whatever its width.
        const int middle = remove->mapTo(row, QPoint(remove->width() / 2, 0)).x();
        EXPECT_EQ(middle < row->width() / 2, arabic);
        // Latin names are held to the start side of either language.
        for (const char *name : { "fileName", "queueTitle" }) {
            EXPECT_EQ(bool(find<QLabel>(name)->alignment() & Qt::AlignRight), arabic) << name;
        }
    }
}

TEST_F(ManualRecoveryDialogTest, SubmittingIntoAFullQueueShowsTheLimitAndKeepsTheSelection)
{
    signIn();
    auto queue = offline::RecoveryQueue::of(*session_, *options().store);
    // Fills the queue to its limit of eight with copies of different bytes under one name.
    for (int i = 0; i < 8; ++i) {
        (void)runToEnd(queue->add(QStringLiteral("old.pdf"), QByteArray::number(i), Json::object()));
    }
    ManualRecoveryOptions given = options();
    given.caseId = QStringLiteral("42");
    opened(std::move(given));
    EXPECT_EQ(shown("queueHeading"), QStringList { QStringLiteral("Pending manual files (8)") });
    // A full queue does not stop a file from being chosen; the limit is met only at the submit.
    choose({ picked("new.pdf", "new") });
    QTest::mouseClick(find<QPushButton>("submit"), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_EQ(message(),
        QStringLiteral("Local queue is full: 8 files / 24 MiB. Resume or remove pending items first."));
    // The refused file stays in the selection with its title, so the user can make room and submit
    // again without picking it anew.
    ASSERT_EQ(dialog_->controller().files().size(), 1u);
    EXPECT_EQ(find<QLineEdit>("fileTitle")->text(), QStringLiteral("new.pdf"));
    EXPECT_EQ(queue->items().size(), 8u);
    EXPECT_EQ(server_->requestCount(manualPath), 0);
}

TEST_F(ManualRecoveryDialogTest, APickedCaseGoesWithTheGivenClient)
{
    signIn();
    // The one record that the case picker will list; its number becomes the button's text and its
    // id the link.
    server_->route(
        "GET", "/api/v1/cases", jsonReply(R"({"items":[{"id":5,"case_number":"2024/17"}],"total":1})"));
    server_->route("POST", manualPath, jsonReply(R"({"id":"d-1","source":"manual"})"));
    ManualRecoveryOptions given = options();
    // A given client alone leaves the case open to choose, so both links can go into the same
    // upload.
    given.clientId = QStringLiteral("9");
    opened(std::move(given));
    QPushButton *caseButton = find<QPushButton>("caseButton");
    EXPECT_EQ(caseButton->text(), QStringLiteral("Find a case"));
    EXPECT_EQ(find<QPushButton>("clientButton")->text(), QStringLiteral("Client linked"));

    QTest::mouseClick(caseButton, Qt::LeftButton);
    RecordPicker *picker = nullptr;
    // Waits for the picker to be visible, its loading to be over and a row to exist, since a click
    // before that would find nothing.
    ASSERT_TRUE(processUntil([&] {
        picker = shownChild<RecordPicker>(dialog_);
        return picker && !picker->controller().loading()
            && picker->findChild<QLabel *>(QStringLiteral("rowTitle"));
    }));
    // The click goes to the widget two levels above the title label, which stands for the whole
    // row.
    QTest::mouseClick(picker->findChild<QLabel *>(QStringLiteral("rowTitle"))->parentWidget()->parentWidget(),
        Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return caseButton->text() == QStringLiteral("2024/17"); }));
    // The id arrives as the number 5 and is held as the text "5", which is also how the upload
    // sends it.
    EXPECT_EQ(dialog_->controller().linkedCaseId(), QStringLiteral("5"));

    choose({ picked("a.pdf", "a") });
    QTest::mouseClick(find<QPushButton>("submit"), Qt::LeftButton);
    // The upload empties the queue, so the dialog closes by itself with an answer and no click on
    // Close is needed.
    ASSERT_TRUE(processUntil([&] { return dialog_->outcome().has_value(); }));
    EXPECT_EQ(dialog_->outcome(), true);
    const auto requests = server_->requests();
    // The list of cases was requested as well, so the upload is looked up by its path and not by
    // its position.
    const auto upload = std::find_if(
        requests.begin(), requests.end(), [](const test::FakeRequest &r) { return r.path == manualPath; });
    // Checked before use, because the end iterator must not be dereferenced.
    ASSERT_NE(upload, requests.end());
    const Json body = Json::parse(upload->body.toStdString());
    EXPECT_EQ(body.at("case_id"), "5");
    EXPECT_EQ(body.at("client_id"), "9");
}

} // namespace
} // namespace rarade
