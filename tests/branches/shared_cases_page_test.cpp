// The shared cases page as a user meets it: in the offline review over the sample model, and in
// server mode over the connection against the fake office server.
#include "app/branches/shared_case_folder_texts.h"
#include "app/branches/shared_cases_dialogs.h"
#include "app/branches/shared_cases_page.h"
#include "app/branches/shared_cases_rows.h"
#include "app/branches/shared_folder_statistics.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "tests/support/page_test.h"
#include "tests/support/utf8_texts.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rarade::test {
namespace {

namespace text = shared_folder_text;

// Decodes a UTF-8 literal or one of the shared_folder_text constants, so expected Arabic compares
// as QString. Read as Latin-1, each byte of a letter would become a character of its own and no
// comparison would match.
QString ar(const char *arabic)
{
    return QString::fromUtf8(arabic);
}

// The review model is built with this value, and the deletion test types it back. That test first
// tries it with a small first letter, so it has to keep its capital.
const QString password = QStringLiteral("Marsa26!");

// Runs the page in its two modes. The review page reads model_ directly, so a test can change the
// model before opening and read results back from it. The server page reads the model inside
// connection_ and leaves model_ unused.
class SharedCasesPageTest : public PageTest {
protected:
    SharedCaseFolderReviewPage &openReview()
    {
        auto &page = open<SharedCaseFolderReviewPage>(SharedCaseFolderReviewPage::Options { &model_ });
        resize(1000);
        return page;
    }

    // The page takes pointers into connection_, so the connection is made first. A second call
    // destroys the earlier connection, which is why tests that open twice call closePage in
    // between. Routes and sign-in come before this call, and waitLoaded after it, since the list's
    // answer is not awaited here.
    SharedCaseFolderReviewPage &openServer(bool owner = true)
    {
        connection_ = std::make_unique<SharedCaseFolderConnection>(session_->api());
        auto &page = open<SharedCaseFolderReviewPage>(
            SharedCaseFolderReviewPage::Options { &connection_->model(), connection_.get(), owner });
        resize(1000);
        settle();
        return page;
    }

    // The cast is unchecked: it holds only while openReview or openServer has a page open.
    SharedCaseFolderReviewPage &page() const
    {
        return *static_cast<SharedCaseFolderReviewPage *>(openedPage());
    }

    // Sets the width of the window, not of the page, which may get less. A test that needs an
    // exact page width has to add the difference itself.
    void resize(int width) const
    {
        openedPage()->window()->resize(width, 900);
        settle();
    }

    static void settle() { settleWidgets(); }

    // Searches the whole tree under the page by object name and class. isVisibleTo leaves out
    // widgets hidden within the page without depending on the window itself being on screen. The
    // order is that of the object tree, not of screen positions, and tests that index the result
    // or take its last item rely on it.
    template<class W = QWidget> std::vector<W *> all(const char *name) const
    {
        std::vector<W *> found;
        for (W *widget : openedPage()->findChildren<W *>(QLatin1String(name))) {
            if (widget->isVisibleTo(openedPage())) {
                found.push_back(widget);
            }
        }
        return found;
    }
    // Gives null when nothing visible matches, so tests also use it as a yes or no for presence.
    // With several matches it gives the first.
    template<class W = QWidget> W *one(const char *name) const
    {
        const auto found = all<W>(name);
        return found.empty() ? nullptr : found.front();
    }
    QStringList labels(const char *name) const
    {
        QStringList out;
        for (QLabel *label : all<QLabel>(name)) {
            out << label->text();
        }
        return out;
    }
    // The number of case rows shown.
    std::size_t caseRows() const
    {
        // Zero stands for an empty list and for a missing view alike. The count comes from the
        // view's model, so rows scrolled out of sight are included.
        auto *view = one<SharedCaseRowsView>("caseRowsView");
        return view ? std::size_t(view->model()->rowCount()) : 0;
    }
    // Which rows are highlighted.
    std::vector<bool> highlighted() const
    {
        // Reads the mark from the controller's row model rather than from anything painted.
        const RecordListModel &rows = page().controller().entryRows();
        std::vector<bool> out;
        for (int row = 0; row < rows.rowCount(); ++row) {
            out.push_back(rows.value(row, "selected").toBool());
        }
        return out;
    }
    // The counts of the first statistics strip.
    QStringList counts() const { return labels("statisticCount"); }

    void click(const char *name) const
    {
        auto *button = one<QPushButton>(name);
        // A failed assertion leaves only this helper, and the calling test goes on. Callers that
        // need the result check it again.
        ASSERT_TRUE(button) << name;
        button->click();
        settle();
    }
    static void tap(QWidget *widget)
    {
        // Sends a real press and release at the centre, in the widget's own coordinates, for cards
        // that are not buttons and so have no click().
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    void choose(const char *combo, int index) const
    {
        auto *box = one<QComboBox>(combo);
        ASSERT_TRUE(box);
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so it is emitted by hand for the slots that listen to it.
        Q_EMIT box->activated(index);
        settle();
    }

    // Relies on the dialog opening without blocking: the click has to return before the dialog can
    // be looked up as a child of the page. Gives null if it did not open.
    SharedFolderInviteDialog *inviteDialog() const
    {
        click("addOffice");
        return openedPage()->findChild<SharedFolderInviteDialog *>();
    }

    // Invites serial from the page's office through the dialog.
    void invite(const char *serial) const
    {
        SharedFolderInviteDialog *dialog = inviteDialog();
        ASSERT_TRUE(dialog);
        dialog->field()->setText(QLatin1String(serial));
        dialog->action()->click();
        // One button does both steps. The first click looks the number up, and its answer comes
        // through the event loop, so the second click, which sends the invitation, has to wait
        // until the office found is shown.
        ASSERT_TRUE(processUntil([&] { return dialog->found()->isVisibleTo(dialog); }));
        dialog->action()->click();
        settle();
    }

    SharedCaseFolderReviewModel model_ { password };
    std::unique_ptr<SharedCaseFolderConnection> connection_;
};

TEST_F(SharedCasesPageTest, TheReviewShowsTheFoldersOfTheOfficeItActsAs)
{
    openReview();
    EXPECT_EQ(labels("partnerName"), QStringList { ar("مكتب البيان للمحاماة") });
    EXPECT_EQ(labels("partnerSerial"), QStringList { ar("رقم المكتب 00003") });
    EXPECT_EQ(labels("caseCount"), QStringList { ar("1 قضية") });
    EXPECT_EQ(counts(), utf8Texts({ "1", "1", "0", "0" }));

    // The review starts as office 00002 with one folder. The third office in the chooser has two,
    // and the strip and the cards follow the change.
    choose("reviewOffice", 2);
    EXPECT_EQ(all("folderCard").size(), 2u);
    EXPECT_EQ(counts(), utf8Texts({ "2", "2", "0", "0" }));
}

TEST_F(SharedCasesPageTest, AnInvitationIsWaitingOnOneSideAndDecidedOnTheOther)
{
    openReview();
    invite("00001");
    ASSERT_EQ(all("invitationCard").size(), 1u);
    // The accepted partner's name comes first in the tree and the invitation's after it, hence
    // last().
    EXPECT_EQ(labels("partnerName").last(), ar("مكتب الأفق للمحاماة"));
    EXPECT_EQ(labels("invitationState"), QStringList { ar(text::awaitingApproval) });
    EXPECT_FALSE(one("accept") || one("reject"));
    // Only the fourth count moves, from 0 to 1. A pending folder is not added to the other three,
    // which stay at 1, 1 and 0.
    EXPECT_EQ(counts(), utf8Texts({ "1", "1", "0", "1" }));

    choose("reviewOffice", 0);
    EXPECT_EQ(labels("invitationState"), QStringList { ar(text::incoming) });
    EXPECT_TRUE(one("accept") && one("reject"));
    // The second role loses the decision buttons but may still add an office.
    choose("reviewRole", 1);
    EXPECT_FALSE(one("accept") || one("reject"));
    EXPECT_TRUE(one("addOffice"));
    // The accept button exists only in the first role, so the role goes back before the click.
    choose("reviewRole", 0);

    // Accepting opens the new folder at once.
    click("accept");
    ASSERT_TRUE(page().controller().selectedFolder());
    // The sender's number shows that the folder opened is the one just accepted.
    EXPECT_EQ(page().controller().selectedFolder()->fromSerial, QStringLiteral("00002"));
    EXPECT_TRUE(one("caseList"));
}

TEST_F(SharedCasesPageTest, RejectingReturnsToTheOffices)
{
    // Put into the model before the page opens and addressed to 00002, the office the page starts
    // as, so the reject button is there from the first drawing.
    model_.invite(QStringLiteral("00001"), QStringLiteral("00002"));
    openReview();
    click("reject");
    EXPECT_FALSE(page().controller().selectedFolder());
    EXPECT_TRUE(all("invitationCard").empty());
    // Rejecting removes the card but keeps the folder in the model with its new status. It is read
    // from the back because the invitation was added last.
    EXPECT_EQ(model_.folders().back()->status, ReviewInviteStatus::rejected);
}

TEST_F(SharedCasesPageTest, TheInviteDialogChecksFiveDigitsOnly)
{
    openReview();
    SharedFolderInviteDialog *dialog = inviteDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->width(), SharedFolderInviteDialog::fixedWidth);
    // Exactly five digits must remain after trimming: " 00001 " passes, while four digits, six
    // digits or a letter among them do not. Arabic-Indic and Persian digits count as digits too.
    const struct {
        const char *typed;
        bool enabled;
    } rows[] = {
        { "٠٠٠٠١", true },
        { " 00001 ", true },
        { "۰۰۰۰۱", true },
        { "0001", false },
        { "000001", false },
        { "0000a", false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        dialog->field()->setText(QString::fromUtf8(row.typed));
        EXPECT_EQ(dialog->action()->isEnabled(), row.enabled);
        EXPECT_EQ(dialog->action()->text(), ar(text::checkNumber));
    }
    // This is the acting office's own number. It is well formed, so the button is enabled, and
    // only the lookup turns it down.
    dialog->field()->setText(QStringLiteral("00002"));
    dialog->action()->click();
    ASSERT_TRUE(processUntil([&] { return dialog->error()->isVisibleTo(dialog); }));
    EXPECT_EQ(dialog->error()->text(), ar(text::officeUnavailable));
    EXPECT_FALSE(dialog->found()->isVisibleTo(dialog));

    dialog->field()->setText(QStringLiteral("00003"));
    // Editing clears the earlier error at once, before the next check is asked for.
    EXPECT_FALSE(dialog->error()->isVisibleTo(dialog));
    dialog->action()->click();
    ASSERT_TRUE(processUntil([&] { return dialog->found()->isVisibleTo(dialog); }));
    EXPECT_EQ(dialog->found()->text(), ar("مكتب البيان للمحاماة"));
    EXPECT_TRUE(dialog->findChild<QLabel *>(QStringLiteral("approvalSentence"))->isVisibleTo(dialog));
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("foundSerial"))->text(), QStringLiteral("00003"));
    // With an office found, the same button changes from checking the number to confirming.
    EXPECT_EQ(dialog->action()->text(), ar(text::ok));
}

TEST_F(SharedCasesPageTest, TheFolderViewFiltersAndSearchesItsCases)
{
    openReview();
    tap(one("folderCard"));
    // Inside a folder the strip has its own counts. The last is 1 here and falls to 0 below, when
    // the third filter leaves no case.
    EXPECT_EQ(counts(), utf8Texts({ "1", "1", "0", "1" }));

    const auto chips = all<ReferenceChoice>("caseFilter");
    ASSERT_EQ(chips.size(), 3u);
    QTest::mouseClick(chips[2], Qt::LeftButton, {}, chips[2]->rect().center());
    settle();
    EXPECT_EQ(labels("noMatchingCases"), QStringList { ar(text::noMatchingCases) });
    EXPECT_EQ(counts().last(), QStringLiteral("0"));

    // The chips are looked up again, because pointers taken before the last click would dangle if
    // the page had drawn them anew.
    QTest::mouseClick(all<ReferenceChoice>("caseFilter")[0], Qt::LeftButton);
    settle();
    // Each term finds the same single case: Latin digits, Arabic digits with spaces around them,
    // and two Arabic phrases.
    for (const char *term : { "312", " ٣١٢ ", "مراجعة التزامات", "المحكمة الابتدائية بمسقط" }) {
        SCOPED_TRACE(term);
        QLineEdit *search = page().searchField();
        ASSERT_TRUE(search);
        search->setText(QString::fromUtf8(term));
        settle();
        EXPECT_EQ(caseRows(), 1u);
        // The same pointer means the field outlived the new results. A field rebuilt on each
        // change would lose its focus and cursor while the user types.
        EXPECT_EQ(page().searchField(), search) << "the field was drawn again";
    }
    // The field still holds the last term with the cursor at its end, so this appends a letter and
    // makes a text that no case contains.
    QTest::keyClicks(page().searchField(), QStringLiteral("x"));
    settle();
    EXPECT_EQ(caseRows(), 0u);

    // Another office in the chooser returns to the offices; the next folder opens unfiltered.
    QTest::mouseClick(all<ReferenceChoice>("caseFilter")[1], Qt::LeftButton);
    settle();
    // A filter and a search text are both still set here, so the empty search and the all filter
    // checked below can only come from the change of office.
    page().controller().actAs(QStringLiteral("00003"));
    settle();
    EXPECT_FALSE(page().controller().selectedFolder());
    EXPECT_TRUE(page().controller().search().isEmpty());
    EXPECT_EQ(page().controller().caseFilter(), SharedCasesController::CaseFilter::all);
}

TEST_F(SharedCasesPageTest, RowsAreWideFrom850AndATapHighlightsOne)
{
    // A second case is needed for the highlight to have somewhere to move.
    model_.add(QStringLiteral("00002"), model_.folders()[1], QStringLiteral("two-2"));
    openReview();
    tap(one("folderCard"));
    const struct {
        int width;
        bool wide;
    } rows[] = { { 850, true }, { 849, false } };
    // The width the window takes for itself. If the page got 990 of 1000, this is 10, and a window
    // of 860 gives a page of exactly 850.
    const int chrome = openedPage()->window()->width() - page().width();
    std::vector<int> heights;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.width);
        resize(row.width + chrome);
        // Stops the row if the window did not take the size asked for, as the limit between 850
        // and 849 would then go untested.
        ASSERT_EQ(page().width(), row.width);
        EXPECT_EQ(page().wide(), row.wide);
        EXPECT_EQ(bool(one("caseHeading")), row.wide);
        auto *view = one<SharedCaseRowsView>("caseRowsView");
        ASSERT_TRUE(view);
        EXPECT_EQ(view->wide(), row.wide);
        heights.push_back(view->rowHeight());
    }
    // Narrow rows hold two lines.
    EXPECT_GT(heights[1], heights[0]);
    ASSERT_EQ(caseRows(), 2u);
    // The first case is highlighted before anything is tapped.
    EXPECT_EQ(highlighted(), (std::vector<bool> { true, false }));
    auto *view = one<SharedCaseRowsView>("caseRowsView");
    // A scroll area takes its mouse events on the viewport, so the click goes there, at the centre
    // of the second row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->rowRect(1).center());
    settle();
    EXPECT_EQ(highlighted(), (std::vector<bool> { false, true }));
    // The case shown in detail follows the highlight.
    EXPECT_EQ(page().controller().detailedEntry()->sharedCase.id, QStringLiteral("two-2"));
}

TEST_F(SharedCasesPageTest, DeletingInTheReviewTakesThePassword)
{
    openReview();
    tap(one("folderCard"));
    click("deleteFolder");
    auto *dialog = openedPage()->findChild<SharedFolderCloseDialog *>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->width(), SharedFolderCloseDialog::fixedWidth);
    EXPECT_EQ(dialog->field()->echoMode(), QLineEdit::Password);
    // An empty field keeps the button disabled.
    EXPECT_FALSE(dialog->action()->isEnabled());
    // Differs from the right password only in the case of its first letter, so a check that
    // ignored case would let it through.
    dialog->field()->setText(QStringLiteral("marsa26!"));
    dialog->action()->click();
    settle();
    ASSERT_TRUE(dialog->error()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->error()->text(), ar(text::wrongPassword));
    // A wrong password leaves the dialog open, and the right one is typed into the same dialog.
    EXPECT_TRUE(dialog->isVisible());
    dialog->field()->setText(password);
    dialog->action()->click();
    settle();
    EXPECT_FALSE(page().controller().selectedFolder());
    // The folder stays at its place in the model and is marked closed, while the page stops
    // counting it.
    EXPECT_EQ(model_.folders()[1]->status, ReviewInviteStatus::closed);
    EXPECT_EQ(counts(), utf8Texts({ "0", "0", "0", "0" }));

    choose("reviewOffice", 0);
    // In the second role a folder can be opened and left, but there is no button to delete it.
    choose("reviewRole", 1);
    tap(one("folderCard"));
    EXPECT_TRUE(one("backToOffices"));
    EXPECT_FALSE(one("deleteFolder"));
}

TEST_F(SharedCasesPageTest, EnglishChosenTheTextsStayArabicAndPlain)
{
    // Renames the partner of the sample folder to a text with markup. A QLabel left to detect the
    // format itself would show a bold x instead of the characters.
    model_.rememberOffice({ QStringLiteral("00003"), QStringLiteral("<b>x</b>") });
    openReview();
    EXPECT_EQ(page().layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(labels("sectionTitle"), QStringList { ar(text::pageTitle) });
    QLabel *partner = one<QLabel>("partnerName");
    ASSERT_TRUE(partner);
    EXPECT_EQ(partner->textFormat(), Qt::PlainText);
    EXPECT_EQ(partner->text(), QStringLiteral("<b>x</b>"));
    QWidget *content = page().scrollArea()->widget();
    EXPECT_TRUE(laidOutRightToLeft(content));
    // The bar on the right, always shown.
    QScrollBar *bar = page().scrollArea()->verticalScrollBar();
    EXPECT_EQ(page().scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Qt puts the vertical bar of a right-to-left scroll area on the left, so the page has to
    // place it on the other side. The bar's left edge is measured in the scroll area's coordinates
    // and must lie past the middle.
    EXPECT_GT(bar->mapTo(page().scrollArea(), QPoint(0, 0)).x(), page().scrollArea()->width() / 2);
    // The first tile reads first, on the right.
    const auto tiles = one<SharedFolderStatistics>("sharedFolderStatistics")->tiles();
    EXPECT_GT(tiles[0]->x(), tiles[1]->x());
}

// This folding is what lets "312" and " ٣١٢ " mean the same number. Digits change one by one, the
// slash stays, Latin letters become small, and Arabic letters and inner spaces are left alone.
TEST(SharedFolderSearchable, TrimsFoldsCaseAndBothArabicDigitSets)
{
    const struct {
        const char *text;
        const char *searchable;
    } rows[] = {
        { "  ٣١٢/٢٠٢٦ ", "312/2026" },
        { "۱۸۹", "189" },
        { "Lease DISPUTE", "lease dispute" },
        { "نزاع إيجار", "نزاع إيجار" },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(sharedFolderSearchable(QString::fromUtf8(row.text)), QString::fromUtf8(row.searchable))
            << row.text;
    }
}

TEST(SharedFolderPieces, TilesGoFourARowFrom660AndTheHeaderOnOneLineFrom650)
{
    SharedFolderStatistics strip({ { QStringLiteral("a"), 1 }, { QStringLiteral("b"), 2 },
                                     { QStringLiteral("c"), 3 }, { QStringLiteral("d"), 4 } },
        nullptr);
    // A hidden widget gets its resize event only once it is shown, so without this the tiles would
    // not be laid out again for each width.
    strip.show();
    const struct {
        int width;
        int perRow;
    } rows[] = { { 660, 4 }, { 659, 2 }, { 400, 2 } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.width);
        strip.resize(row.width, strip.heightForWidth(row.width));
        settleWidgets();
        // Tiles share what the 12 pixel gaps leave: (660 - 36) / 4 = 156, (659 - 12) / 2 = 323.5,
        // cut to 323, and (400 - 12) / 2 = 194.
        const double tile = (row.width - 12.0 * (row.perRow - 1)) / row.perRow;
        EXPECT_EQ(strip.tiles()[0]->width(), int(tile));
        // The last tile of the first row is level with the first tile.
        EXPECT_EQ(strip.tiles()[std::size_t(row.perRow - 1)]->y(), strip.tiles()[0]->y());
        if (row.perRow == 2) {
            // With two in a row, the third tile opens the second row, one gap below the first.
            EXPECT_EQ(strip.tiles()[2]->y(), strip.tiles()[0]->height() + 12);
        }
    }
    SharedFolderSectionHeader header(
        QStringLiteral("t"), QStringLiteral("s"), { new QPushButton(QStringLiteral("a")) });
    header.show();
    for (const int width : { 650, 649 }) {
        header.resize(width, header.heightForWidth(width));
        settleWidgets();
        EXPECT_EQ(header.oneLine(), width >= 650);
    }
}

// Server mode: the connection against the fake server.
class SharedCasesServerTest : public SharedCasesPageTest {
protected:
    static Json office(const char *serial, const char *name)
    {
        return Json { { "serial", serial }, { "name", name } };
    }
    // Registering the route again changes what the next reload receives, which tests use to let
    // the server's state move on. The acting office is 00002 in each of these replies.
    void serveFolders(Json items)
    {
        server_->route("GET", "/api/v1/shared-case-folders",
            jsonReply(Json { { "office", office("00002", "Server Marsa") }, { "items", std::move(items) } }));
    }
    // By default the folder was sent by the acting office. Passing "00003" and "00002" turns it
    // round into an invitation the acting office can decide.
    static Json folder(
        const char *id, const char *status, const char *from = "00002", const char *to = "00003")
    {
        return Json { { "id", id }, { "from", office(from, "From") }, { "to", office(to, "Bayan server") },
            { "status", status } };
    }
    // A folder's cases have an address of their own, so tests that open a folder register this as
    // well. The entry's id and the case's id differ on purpose of the data: e1 and c1.
    void serveEntries(const char *id)
    {
        server_->route("GET", QByteArray("/api/v1/shared-case-folders/") + id + "/cases",
            jsonReply(Json::array(
                { Json { { "entry_id", "e1" }, { "office", office("00003", "Bayan server") }, { "id", "c1" },
                    { "title", "Lease" }, { "number", "7/2026" }, { "date", "2026-11-24" } } })));
    }
    void waitLoaded() const
    {
        // Waits for the answer over the connection, which settle alone does not promise. If
        // loading had not yet begun, this would return at once, so it is called right after
        // opening or refreshing.
        ASSERT_TRUE(processUntil([&] { return !page().controller().loading(); }));
        settle();
    }
};

TEST_F(SharedCasesServerTest, AFailedListShowsItsTextAndTheLookupFollowsIt)
{
    // The text for a failed lookup depends on the list too. A 404 lookup after a 404 list means
    // the service is not enabled, but after a 500 list it means that no office has the number. The
    // error code is the same throughout, so only the statuses tell the rows apart.
    const struct {
        const char *name;
        int listStatus;
        const char *loadText;
        int lookupStatus;
        const char *lookupText;
    } rows[] = {
        { "no service", 404, text::serviceNotEnabled, 404, text::lookupNeedsService },
        { "a server fault", 500, text::loadFailed, 404, text::noOfficeWithNumber },
        { "a refused lookup", 500, text::loadFailed, 422, text::lookupFailed },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        server_->route(
            "GET", "/api/v1/shared-case-folders", jsonReply(R"({"error":{"code":"x"}})", row.listStatus));
        server_->route("POST", "/api/v1/shared-case-folders/lookup",
            jsonReply(R"({"error":{"code":"x"}})", row.lookupStatus));
        openServer();
        waitLoaded();
        EXPECT_EQ(labels("loadError"), QStringList { ar(row.loadText) });
        EXPECT_TRUE(one("retry"));
        SharedFolderInviteDialog *dialog = inviteDialog();
        ASSERT_TRUE(dialog);
        dialog->field()->setText(QStringLiteral("00001"));
        dialog->action()->click();
        ASSERT_TRUE(processUntil([&] { return dialog->error()->isVisibleTo(dialog); }));
        EXPECT_EQ(dialog->error()->text(), ar(row.lookupText));
        dialog->reject();
        // The next turn replaces connection_, so the page that points into it goes first.
        closePage();
    }
}

TEST_F(SharedCasesServerTest, OneReloadAtATime)
{
    serveFolders(Json::array());
    openServer();
    waitLoaded();
    FakeReply held = jsonReply(Json { { "office", office("00002", "Marsa") }, { "items", Json::array() } });
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/shared-case-folders", held);
    // Opening the page has already asked for the list, so the test counts from here.
    const std::size_t before = requestsTo("/api/v1/shared-case-folders").size();
    page().controller().reload();
    // Comes while the first reload is still unanswered and must not send a request of its own.
    page().controller().reload();
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/shared-case-folders").size() == before + 1; }));
    EXPECT_TRUE(page().controller().loading());
    server_->releaseAll();
    waitLoaded();
    // Counted again after the release, because a second reload that had merely been queued would
    // show only once the first was answered.
    EXPECT_EQ(requestsTo("/api/v1/shared-case-folders").size(), before + 1);
}

TEST_F(SharedCasesServerTest, ALateLookupAnswerIsDropped)
{
    serveFolders(Json::array());
    FakeReply held = jsonReply(office("00001", "Ufuq"));
    held.holdUntilReleased = true;
    server_->route("POST", "/api/v1/shared-case-folders/lookup", held);
    openServer();
    waitLoaded();
    SharedFolderInviteDialog *dialog = inviteDialog();
    dialog->field()->setText(QStringLiteral("00001"));
    dialog->action()->click();
    EXPECT_EQ(dialog->action()->text(), ar(text::checking));
    EXPECT_FALSE(dialog->action()->isEnabled());
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/shared-case-folders/lookup").size() == 1; }));
    // The held answer is for 00001, which the field no longer holds, so showing it would name the
    // wrong office beside 00005.
    dialog->field()->setText(QStringLiteral("00005"));
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return dialog->field()->isEnabled(); }));
    settle();
    EXPECT_FALSE(dialog->found()->isVisibleTo(dialog));
    // The button is back at its first step, ready to check the new number.
    EXPECT_EQ(dialog->action()->text(), ar(text::checkNumber));
}

TEST_F(SharedCasesServerTest, TheOwnerConfirmsEachDecisionAndALawyerHasNone)
{
    serveFolders(Json::array({ folder("p1", "pending", "00003", "00002") }));
    server_->route("POST", "/api/v1/shared-case-folders/p1/decision", jsonReply("{}"));
    // Signs in before opening, as openServer builds the connection from the session's api.
    signIn(officeUser(Json::array({ "cases.read" }), "LAWYER"));
    openServer(false);
    waitLoaded();
    // The name and number come from the office in the list's reply.
    EXPECT_EQ(labels("ownOffice"), QStringList { QStringLiteral("Server Marsa • 00002") });
    EXPECT_FALSE(one("addOffice") || one("accept") || one("reject"));
    closePage();

    openServer(true);
    waitLoaded();
    for (const char *name : { "accept", "reject" }) {
        SCOPED_TRACE(name);
        click(name);
        QDialog *question = nullptr;
        ASSERT_TRUE(processUntil([&] {
            // The question is looked up among the application's windows by its title. The
            // visibility check passes over a question from the turn before that is closed but may
            // not yet be deleted.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible()
                    && dialog->windowTitle()
                        == ar(name == std::string("accept") ? text::acceptTitle : text::rejectTitle)) {
                    question = dialog;
                }
            }
            return question != nullptr;
        }));
        question->reject();
        settle();
    }
    // Turning the question down sends nothing, whichever button raised it. The route is
    // registered, so a request would have been answered and counted.
    EXPECT_TRUE(requestsTo("/api/v1/shared-case-folders/p1/decision").empty());
}

TEST_F(SharedCasesServerTest, AFailedDecisionIsNoticedAndADeleteTakesTheServersAnswer)
{
    serveFolders(Json::array({ folder("f1", "accepted") }));
    serveEntries("f1");
    server_->route(
        "POST", "/api/v1/shared-case-folders/f1/close", jsonReply(R"({"error":{"code":"x"}})", 403));
    openServer();
    waitLoaded();
    tap(one("folderCard"));
    click("deleteFolder");
    auto *dialog = openedPage()->findChild<SharedFolderCloseDialog *>();
    ASSERT_TRUE(dialog);
    dialog->field()->setText(QStringLiteral("whatever"));
    dialog->action()->click();
    ASSERT_TRUE(processUntil([&] { return dialog->error()->isVisibleTo(dialog); }));
    // A refusal with 403 is shown as a wrong password.
    EXPECT_EQ(dialog->error()->text(), ar(text::wrongPassword));
    EXPECT_TRUE(dialog->isVisible());

    server_->route("POST", "/api/v1/shared-case-folders/f1/close", jsonReply("{}"));
    // The list now agrees with the deletion, so a reload after it does not bring the folder back
    // as accepted.
    serveFolders(Json::array({ folder("f1", "closed") }));
    // The dialog stayed open with its text, so a second click is enough to try again.
    dialog->action()->click();
    ASSERT_TRUE(processUntil([&] { return !page().controller().selectedFolder(); }));
    // The refused attempt was recorded too, so the last request is the one read. Its body holds
    // the password and nothing else.
    EXPECT_EQ(json::parse(requestsTo("/api/v1/shared-case-folders/f1/close").back().body),
        (Json { { "password", "whatever" } }));
}

// The deletion's answer comes after its dialog has gone: it reaches neither the dialog nor the page.
TEST_F(SharedCasesServerTest, ADeleteAnsweredAfterItsDialogWentChangesNothing)
{
    serveFolders(Json::array({ folder("f1", "accepted") }));
    serveEntries("f1");
    FakeReply held = jsonReply("{}");
    held.holdUntilReleased = true;
    server_->route("POST", "/api/v1/shared-case-folders/f1/close", held);
    openServer();
    waitLoaded();
    tap(one("folderCard"));
    click("deleteFolder");
    // Becomes null when the dialog is destroyed, which lets the test wait for the deletion itself
    // and not merely for the dialog to hide.
    QPointer<SharedFolderCloseDialog> dialog = openedPage()->findChild<SharedFolderCloseDialog *>();
    ASSERT_TRUE(dialog);
    dialog->field()->setText(QStringLiteral("whatever"));
    dialog->action()->click();
    // The request has to reach the server before the dialog closes, or there would be no late
    // answer to test.
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/shared-case-folders/f1/close").size() == 1; }));
    dialog->reject();
    ASSERT_TRUE(processUntil([&] {
        // Objects given to deleteLater may wait until control returns to an outer event loop.
        // Sending these events by hand destroys the dialog within the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }));
    server_->releaseAll();
    settle();
    EXPECT_TRUE(page().controller().selectedFolder());
    EXPECT_FALSE(openedPage()->findChild<SharedFolderCloseDialog *>());
}

TEST_F(SharedCasesServerTest, RefreshKeepsAnAcceptedFolderOpenUntilTheServerDropsIt)
{
    serveFolders(Json::array({ folder("f1", "accepted") }));
    serveEntries("f1");
    openServer();
    waitLoaded();
    tap(one("folderCard"));
    ASSERT_TRUE(page().controller().selectedFolder());
    // Kept for comparison: the reload brings a new folder object, and the page has to find its
    // open folder again by id, not by identity.
    const SharedFolder before = page().controller().selectedFolder();
    click("refresh");
    waitLoaded();
    ASSERT_TRUE(page().controller().selectedFolder());
    EXPECT_NE(page().controller().selectedFolder(), before);
    EXPECT_EQ(page().controller().selectedFolder()->id, QStringLiteral("f1"));
    EXPECT_EQ(caseRows(), 1u);

    serveFolders(Json::array({ folder("f1", "closed") }));
    click("refresh");
    waitLoaded();
    // Once the list gives the folder as closed, the selection is dropped and the page returns to
    // its offices.
    EXPECT_FALSE(page().controller().selectedFolder());
    EXPECT_TRUE(one("noFolders"));

    // A failed decision is told by its fixed text.
    serveFolders(Json::array({ folder("p1", "pending", "00003", "00002") }));
    server_->route(
        "POST", "/api/v1/shared-case-folders/p1/decision", jsonReply(R"({"error":{"code":"x"}})", 500));
    click("refresh");
    waitLoaded();
    click("accept");
    QDialog *question = nullptr;
    ASSERT_TRUE(processUntil([&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(window);
                dialog && dialog->isVisible() && dialog->windowTitle() == ar(text::acceptTitle)) {
                question = dialog;
            }
        }
        return question != nullptr;
    }));
    // Only the confirmed question sends the decision. The failure then arrives as a notice, which
    // is waited for because the answer comes later.
    question->accept();
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_.last(), ar(text::decisionFailed));
}

} // namespace
} // namespace rarade::test
