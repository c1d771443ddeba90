// The certificates panel over the fake office server: the read of each mode and the buttons it
// offers, the pager, adding, attaching and saving a file through the scripted picker and desktop,
// the failures shown and the actions cut short by a sign-in elsewhere.
#include "app/administration/employee_certificates.h"
#include "app/ui/kit/pager.h"
#include "app/ui/page/record_list_model.h"
#include "tests/administration/employee_file_test_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace rarade {
namespace {

using test::achievement;
using test::achievementsPath;
using test::FakeReply;
using test::jsonReply;
using test::processUntil;

// Opened without an employee the panel offers adding and attaching; with one it offers saving
// alone. Tests pick the mode by the argument of loaded(), and set what the picker and the desktop
// will answer in picked_ and desktop_ before the click.
class EmployeeCertificatesTest : public test::EmployeeFileTest {
protected:
    EmployeeAchievementsPanel &loaded(std::optional<QString> employee = std::nullopt)
    {
        auto &panel = open<EmployeeAchievementsPanel>(std::move(employee));
        EXPECT_TRUE(settled(panel));
        return panel;
    }
    // Does the waiting itself, for the read and for a running action as well. Idle does not count
    // as settled, so a panel whose read has not begun cannot pass.
    static bool settled(EmployeeAchievementsPanel &panel)
    {
        return processUntil([&] {
            const auto status = panel.controller().state().status;
            return status != PageController::Status::loading && status != PageController::Status::idle
                && !panel.controller().busy();
        });
    }
    // In the order sent and over the whole test, so back() is the newest read and sizes are
    // compared with an earlier count.
    std::vector<QString> pagesRead() const
    {
        std::vector<QString> pages;
        for (const auto &request : requestsTo(achievementsPath, "GET")) {
            pages.push_back(test::queryOf(request).queryItemValue(QStringLiteral("page")));
        }
        return pages;
    }
    static std::vector<QAbstractButton *> actionButtons(EmployeeAchievementsPanel &panel)
    {
        std::vector<QAbstractButton *> buttons;
        // Null when the panel is opened for a given employee.
        if (panel.addButton()) {
            buttons.push_back(panel.addButton());
        }
        for (QToolButton *button : panel.attachButtons()) {
            buttons.push_back(button);
        }
        for (QToolButton *button : panel.saveButtons()) {
            buttons.push_back(button);
        }
        return buttons;
    }
    // With false this asks that every button is disabled, not that some are. A panel without
    // buttons passes either way, so it proves something only where the buttons are known to be
    // there.
    static bool allEnabled(EmployeeAchievementsPanel &panel, bool enabled)
    {
        for (QAbstractButton *button : actionButtons(panel)) {
            if (button->isEnabled() != enabled) {
                return false;
            }
        }
        return true;
    }
    // The third argument says whether a file is attached, so there is one save button, for c1,
    // while both items can take an upload.
    Json twoItems() const
    {
        return Json::array(
            { achievement("c1", "Bar admission", true), achievement("c2", "Arbitration diploma", false) });
    }
};

TEST_F(EmployeeCertificatesTest, EachModeReadsItsQueryAndOffersItsButtons)
{
    serveAchievements(twoItems(), false);
    const struct {
        std::optional<QString> employee;
        QStringList query;
        bool add;
        size_t attach;
    } cases[] = {
        { std::nullopt, { QStringLiteral("page=1") }, true, 2 },
        { QStringLiteral("e 1"), { QStringLiteral("page=1"), QStringLiteral("employee_id=e 1") }, false, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.add);
        closePage();
        const size_t before = requestsTo(achievementsPath, "GET").size();
        auto &panel = loaded(c.employee);
        const auto reads = requestsTo(achievementsPath, "GET");
        ASSERT_EQ(reads.size(), before + 1);
        QStringList query;
        // Fully decoded, so that the space in "e 1" comes back as a space; the case shows that an
        // id with such a character survives the trip.
        for (const auto &[name, value] : test::queryOf(reads.back()).queryItems(QUrl::FullyDecoded)) {
            query.append(name + QLatin1Char('=') + value);
        }
        EXPECT_EQ(query, c.query);
        EXPECT_EQ(panel.titles(),
            (QStringList { QStringLiteral("Bar admission"), QStringLiteral("Arbitration diploma") }));
        EXPECT_EQ(panel.addButton() != nullptr, c.add);
        EXPECT_EQ(panel.attachButtons().size(), c.attach);
        ASSERT_EQ(panel.saveButtons().size(), 1u);
        EXPECT_EQ(panel.saveButtons().front()->toolTip(), QStringLiteral("Save attachment"));
    }
}

// A missing has_more counts as no more pages. From page 2 on the pager stays, even when the page
// is empty, since it is the way back; on page 1 it shows only when has_more is true.
TEST_F(EmployeeCertificatesTest, ThePagerShowsFromPageTwoOrWhileMoreFollow)
{
    const struct {
        const char *what;
        int page;
        Json items;
        std::optional<bool> hasMore;
        bool pager, previous, next, empty;
    } cases[] = {
        { "page 1 without has_more", 1, Json::array({ achievement("c1", "A", false) }), std::nullopt, false,
            false, false, false },
        { "page 1 with more", 1, Json::array({ achievement("c1", "A", false) }), true, true, false, true,
            false },
        { "page 2 without has_more", 2, Json::array({ achievement("c1", "A", false) }), std::nullopt, true,
            true, false, false },
        { "an empty page 2", 2, Json::array(), false, true, true, false, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        closePage();
        serveAchievements(c.items, c.hasMore);
        auto &panel = loaded();
        // The panel opens on page 1, so a later page takes a second read.
        if (c.page != 1) {
            panel.controller().refresh(c.page);
            ASSERT_TRUE(settled(panel));
        }
        EXPECT_EQ(pagesRead().back(), QString::number(c.page));
        EXPECT_EQ(panel.pager()->isVisible(), c.pager);
        EXPECT_EQ(panel.emptyLabel()->isVisible(), c.empty);
        if (c.pager) {
            EXPECT_EQ(panel.pager()->text(), QString::number(c.page));
            EXPECT_EQ(panel.pager()->previousButton()->isEnabled(), c.previous);
            EXPECT_EQ(panel.pager()->nextButton()->isEnabled(), c.next);
        }
    }
    // Previous reads the page before.
    auto &panel = *qobject_cast<EmployeeAchievementsPanel *>(openedPage());
    // The last case leaves an empty page 2 open, so the step back must ask for page 1.
    panel.pager()->previousButton()->click();
    ASSERT_TRUE(settled(panel));
    EXPECT_EQ(pagesRead().back(), QStringLiteral("1"));
}

TEST_F(EmployeeCertificatesTest, AddPostsTheTitleAndTodayUnderTheDialogKeyThenReadsPageOne)
{
    serveAchievements(twoItems(), true);
    server_->route("POST", achievementsPath, jsonReply(R"({"id": "c9"})"));
    auto &panel = loaded();
    // Starting from page 2 makes the read of page 1 after saving a real return and not just a
    // repeat of the page shown.
    panel.controller().refresh(2);
    ASSERT_TRUE(settled(panel));
    panel.addButton()->click();
    EditDialog *form = test::shownWindow<EditDialog>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(allEnabled(panel, false));
    // The form fills in the date of the test clock in the machine's time zone, so the expected
    // date is worked out the same way and not written out.
    const QString today = time_.nowUtc().toLocalTime().date().toString(Qt::ISODate);
    EXPECT_EQ(test::fieldText(form, "attained_on"), today);
    // Read before saving, so the check on the request does not touch the form afterwards.
    const QString key = form->controller().idempotencyKey();
    ASSERT_TRUE(test::saveForm(form, { { QStringLiteral("title"), QStringLiteral("Contract drafting") } }));
    ASSERT_TRUE(settled(panel));
    const auto posts = requestsTo(achievementsPath, "POST");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(test::bodyOf(posts.front()),
        (Json { { "title", "Contract drafting" }, { "attained_on", today.toStdString() } }));
    EXPECT_EQ(test::keyOf(posts.front()), key);
    EXPECT_EQ(pagesRead().back(), QStringLiteral("1"));
    EXPECT_TRUE(allEnabled(panel, true));
}

TEST_F(EmployeeCertificatesTest, AnUploadSendsThePickedFileAndReadsTheSamePageWithTheButtonsHeld)
{
    serveAchievements(twoItems(), true);
    const QByteArray upload = test::attachmentPathOf("c2");
    // The held answer keeps the upload under way long enough to see the buttons disabled; once
    // released, it lets the list be read again.
    server_->route("POST", upload, FakeReply { .body = "{}", .holdUntilReleased = true });
    picked_->next = file("%PDF-1.7 certificate");
    auto &panel = loaded();
    panel.controller().refresh(2);
    ASSERT_TRUE(settled(panel));
    const size_t reads = pagesRead().size();
    // Index 1 is c2, whose path the upload above is routed to.
    panel.attachButtons()[1]->click();
    ASSERT_TRUE(processUntil([&] { return !requestsTo(upload, "POST").empty(); }));
    EXPECT_TRUE(allEnabled(panel, false));
    server_->releaseAll();
    // Waits first for the new read to be sent, as settled() alone could pass on a state from
    // before it.
    ASSERT_TRUE(processUntil([&] { return pagesRead().size() > reads; }));
    ASSERT_TRUE(settled(panel));
    const auto posts = requestsTo(upload, "POST");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(posts.front().header("Content-Type").value_or("").startsWith("multipart/form-data"));
    EXPECT_TRUE(posts.front().body.contains("%PDF-1.7 certificate"));
    EXPECT_TRUE(posts.front().body.contains("diploma.pdf"));
    // An upload changes an item in place, so page 2 is read again, where adding goes to page 1.
    EXPECT_EQ(pagesRead().back(), QStringLiteral("2"));
    EXPECT_TRUE(allEnabled(panel, true));
}

TEST_F(EmployeeCertificatesTest, NothingIsSentForACancelledPickerOrAnEmptyFile)
{
    serveAchievements(twoItems(), false);
    auto &panel = loaded();
    // No choice at all, and a file of no bytes. Both end quietly, with no request, no read and no
    // error line.
    const std::optional<PickedFile> choices[] = { std::nullopt, file(QByteArray()) };
    for (const auto &choice : choices) {
        SCOPED_TRACE(choice.has_value());
        picked_->next = choice;
        // Nothing is sent in either case, so the count of picker calls is the sign that the click
        // was dealt with; busy() alone is false before it too.
        const int asked = picked_->asked;
        const size_t reads = pagesRead().size();
        panel.attachButtons()[0]->click();
        ASSERT_TRUE(processUntil([&] { return picked_->asked > asked && !panel.controller().busy(); }));
        EXPECT_TRUE(requestsTo(test::attachmentPathOf("c1"), "POST").empty());
        EXPECT_EQ(pagesRead().size(), reads);
        EXPECT_FALSE(panel.errorLabel()->isVisible());
        EXPECT_TRUE(allEnabled(panel, true));
    }
}

TEST_F(EmployeeCertificatesTest, APickedFileThatCannotBeReadSaysSoAndSendsNothing)
{
    serveAchievements(twoItems(), false);
    // The folder exists but the file is never made in it, so the pick succeeds and reading the
    // file fails.
    QTemporaryDir folder;
    picked_->next
        = PickedFile::onDisk(QStringLiteral("gone.pdf"), folder.filePath(QStringLiteral("gone.pdf")));
    auto &panel = loaded();
    panel.attachButtons()[0]->click();
    ASSERT_TRUE(processUntil([&] { return picked_->asked > 0 && !panel.controller().busy(); }));
    EXPECT_TRUE(panel.errorLabel()->isVisible());
    EXPECT_EQ(panel.errorLabel()->text(), QStringLiteral("The request could not be completed."));
    EXPECT_TRUE(requestsTo(test::attachmentPathOf("c1"), "POST").empty());
    EXPECT_TRUE(allEnabled(panel, true));
}

// The byte 0x89 gives png, a percent sign gives pdf and 0xff gives jpg. The four bytes of %PDF
// alone fall to jpg, though they start as a PDF does: the content has to be longer than that for
// its first byte to count.
TEST_F(EmployeeCertificatesTest, TheSavedNameFollowsTheFirstByteAndTheBytesAreWritten)
{
    serveAchievements(twoItems(), false);
    QTemporaryDir folder;
    const struct {
        QByteArray bytes;
        const char *name;
        const char *extension;
    } cases[] = {
        { QByteArray("%PDF-1.4"), "achievement.pdf", "pdf" },
        { QByteArray("\x89PNG\r\n", 6), "achievement.png", "png" },
        { QByteArray("%PDF", 4), "achievement.jpg", "jpg" },
        { QByteArray("\xff\xd8\xff\xe0JFIF", 8), "achievement.jpg", "jpg" },
    };
    auto &panel = loaded(QStringLiteral("e1"));
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(attachmentExtension(c.bytes), QLatin1String(c.extension));
        server_->route("GET", test::attachmentPathOf("c1"), FakeReply { .body = c.bytes });
        // A new target each round, so a file left by the case before cannot pass for this one.
        const QString target = folder.filePath(QStringLiteral("saved-%1").arg(++n));
        desktop_.saveAs = target;
        const auto asked = desktop_.asked.size();
        panel.saveButtons().front()->click();
        ASSERT_TRUE(
            processUntil([&] { return desktop_.asked.size() > asked && !panel.controller().busy(); }));
        // The name proposed does not use the certificate's title, and the file lands where the
        // desktop says, which here is saved-1 and so on.
        EXPECT_EQ(desktop_.asked.back().name, QLatin1String(c.name));
        EXPECT_EQ(desktop_.asked.back().extension, QLatin1String(c.extension));
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), c.bytes);
    }
}

TEST_F(EmployeeCertificatesTest, ACancelledSaveWritesNothingAndAFailedWriteSaysSo)
{
    serveAchievements(twoItems(), false);
    server_->route("GET", test::attachmentPathOf("c1"), FakeReply { .body = "%PDF-1.4 body" });
    QTemporaryDir folder;
    // A folder that cannot be written to: its parent is a file.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    // Opening for writing is enough to create the empty file. A path below a plain file cannot be
    // created, whatever rights the tests run with, unlike one in a read-only folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        std::optional<QString> target;
        bool error;
    } cases[]
        = { { std::nullopt, false }, { blocker.fileName() + QStringLiteral("/achievement.pdf"), true } };
    auto &panel = loaded(QStringLiteral("e1"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        desktop_.saveAs = c.target;
        const auto asked = desktop_.asked.size();
        panel.saveButtons().front()->click();
        ASSERT_TRUE(
            processUntil([&] { return desktop_.asked.size() > asked && !panel.controller().busy(); }));
        EXPECT_EQ(panel.errorLabel()->isVisible(), c.error);
        if (c.error) {
            EXPECT_EQ(panel.errorLabel()->text(), context().strings()(QStringLiteral("saveCopyUnavailable")));
        }
        // The folder still holds the blocker alone, so neither a cancelled nor a failed save
        // leaves a partial file.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("blocker") });
        EXPECT_TRUE(allEnabled(panel, true));
    }
}

TEST_F(EmployeeCertificatesTest, ARefusedDownloadShowsItsTextAboveTheUnchangedList)
{
    serveAchievements(twoItems(), false);
    server_->route(
        "GET", test::attachmentPathOf("c1"), jsonReply(R"({"error": {"code": "forbidden"}})", 403));
    auto &panel = loaded(QStringLiteral("e1"));
    const size_t reads = pagesRead().size();
    panel.saveButtons().front()->click();
    ASSERT_TRUE(processUntil([&] { return panel.errorLabel()->isVisible(); }));
    EXPECT_EQ(panel.errorLabel()->text(), QStringLiteral("You do not have permission for this action."));
    EXPECT_EQ(panel.titles().size(), 2);
    EXPECT_EQ(pagesRead().size(), reads);
    // The bytes are fetched before the desktop is asked for a place, so a refusal ends without a
    // save dialog.
    EXPECT_TRUE(desktop_.asked.isEmpty());
    EXPECT_TRUE(allEnabled(panel, true));
}

TEST_F(EmployeeCertificatesTest, ASignInElsewhereDuringAnUploadWritesAndReadsNothingMore)
{
    serveAchievements(twoItems(), false);
    server_->route(
        "POST", test::attachmentPathOf("c1"), FakeReply { .body = "{}", .holdUntilReleased = true });
    picked_->next = file("%PDF-1.7");
    auto &panel = loaded();
    const size_t reads = pagesRead().size();
    panel.attachButtons()[0]->click();
    ASSERT_TRUE(processUntil([&] { return !requestsTo(test::attachmentPathOf("c1"), "POST").empty(); }));
    test::runToEnd(
        session_->api().configure(QString::fromLatin1(server_->baseUrl()), QStringLiteral("54321")));
    server_->releaseAll();
    // The rest of the action is dropped, but busy() must still clear, or this wait would run out.
    ASSERT_TRUE(processUntil([&] { return !panel.controller().busy(); }));
    // Runs its full time, as the condition is false, so that a read or an error started late would
    // be seen.
    test::settlesWithoutWaiting([] { return false; });
    EXPECT_EQ(pagesRead().size(), reads);
    EXPECT_FALSE(panel.errorLabel()->isVisible());
    EXPECT_EQ(panel.titles().size(), 2);
}

TEST_F(EmployeeCertificatesTest, AFailedReadOffersARetryOfTheSamePage)
{
    // A body that is a list, or an items field that is an object, counts as a failed read and not
    // as an empty page.
    const struct {
        const char *what;
        FakeReply answer;
    } cases[] = {
        { "a server fault", jsonReply(R"({"error": {"code": "internal"}})", 500) },
        { "a list", jsonReply("[]") },
        { "items not a list", jsonReply(R"({"items": {}})") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        closePage();
        server_->route("GET", achievementsPath, c.answer);
        auto &panel = loaded();
        // The opening read of page 1 fails as well. Going on to page 3 shows that the retry asks
        // for the page that failed last and does not start again from 1.
        panel.controller().refresh(3);
        ASSERT_TRUE(settled(panel));
        EXPECT_TRUE(panel.retryButton()->isVisible());
        EXPECT_EQ(panel.retryButton()->text(), QStringLiteral("Could not load certificates. Retry."));
        EXPECT_TRUE(panel.titles().isEmpty());
        serveAchievements(twoItems(), false);
        panel.retryButton()->click();
        ASSERT_TRUE(settled(panel));
        EXPECT_EQ(pagesRead().back(), QStringLiteral("3"));
        EXPECT_FALSE(panel.retryButton()->isVisible());
        EXPECT_EQ(panel.titles().size(), 2);
    }
}

} // namespace
} // namespace rarade
