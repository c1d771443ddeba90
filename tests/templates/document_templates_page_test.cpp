/*
 * Runs the document templates page and its helper functions against a fake HTTP server, and checks
 * the widgets shown, the requests sent and the pages pushed. A test first routes its answers, then
 * opens the page, because opening it starts a load. It then taps cards or clicks buttons found by
 * object name and waits for the effect. Tests of a reload read the request count before the click,
 * so that the request it causes counts as new. Held replies let a test fix the order in which
 * answers arrive. The fixture's server, page, navigator, notices and language are the state that
 * the steps of a test share.
 */
#include "app/templates/document_templates_controller.h"
#include "app/templates/document_templates_page.h"
#include "app/templates/template_revision_review.h"
#include "app/templates/template_revision_rows.h"
#include "app/templates/template_revisions_page.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "tests/templates/template_library_test_support.h"

#include <QApplication>
#include <QDialog>

#include <QDialog>
#include <atomic>
#include <memory>

namespace rarade::test {
namespace {

using templates::DocumentTemplatesPage;

// Three types; the second has a newer draft in its first slot over approved revision 3.
Json threeTypes()
{
    // The first slot has two ids: r-t2-1b is the latest revision (4, a draft) and r-t2-1 the
    // approved one (3). Tests below tell the two apart by which id is requested.
    Json pending = templateType("t2", "Memo",
        Json::array(
            { templateSlot(1, revisionSummary("r-t2-1b", 4, false), revisionSummary("r-t2-1", 3, true)),
                approvedSlot("t2", 2, 3), approvedSlot("t2", 3) }));
    return Json::array({ completeType("t1", "Notice"), std::move(pending), completeType("t3", "Lease") });
}

// --- load ---------------------------------------------------------------------------------------

class TemplateLibraryLoad : public TemplateLibraryTest { };

// The order read from the wrapped answer becomes the expectation for the bare array, so the two
// forms are compared with each other and not only with a fixed list.
TEST_F(TemplateLibraryLoad, ItemsAndABareListShowTheSameLibrary)
{
    routeLibrary(libraryAnswer(threeTypes()));
    openLibrary();
    const QStringList fromItems = cardOrder();
    EXPECT_EQ(fromItems, names({ "t1", "t2", "t3" }));
    EXPECT_TRUE(library().canManage());
    // The page is closed before the route changes, so the second order comes from a page that has
    // loaded only the bare array.
    closePage();
    routeLibrary(threeTypes());
    openLibrary();
    EXPECT_EQ(cardOrder(), fromItems);
    EXPECT_NE(card("t3"), nullptr);
    EXPECT_FALSE(library().canManage()) << "a bare list carries no can_manage";
}

// Both kinds of failure must look the same to the user: a list that holds something other than a
// type, and an error status. The old cards and the right to manage stay in both cases.
TEST_F(TemplateLibraryLoad, AFailedReloadKeepsTheCardsUnderTheErrorUntilTheNextSuccess)
{
    routeLibrary(libraryAnswer(threeTypes()));
    openLibrary();
    const struct {
        const char *name;
        FakeReply reply;
    } failures[] = {
        { "numberAmongTheTypes", jsonReply(libraryAnswer(Json::array({ completeType("t9", "Other"), 7 }))) },
        { "serverFault", jsonReply(Json { { "error", "boom" } }, 500) },
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.name);
        server_->route("GET", "/api/v1/document-templates", failure.reply);
        // Read before the click, so that the request it causes counts as new.
        const int before = libraryReads();
        button(QStringLiteral("refresh-templates"))->click();
        ASSERT_TRUE(reloaded(before));
        EXPECT_EQ(
            text(QStringLiteral("templates-error")), QStringLiteral("Could not load templates. Retry."));
        EXPECT_TRUE(shown(QStringLiteral("templates-error")));
        EXPECT_EQ(cardOrder(), names({ "t1", "t2", "t3" }));
        EXPECT_TRUE(shown(QStringLiteral("template-type-t2")));
        // t9 is well formed and stands before the bad entry 7. Its absence shows that an answer is
        // taken whole or not at all.
        EXPECT_FALSE(card("t9"));
        EXPECT_TRUE(library().canManage());
    }
    // The error line is cleared by a load that succeeds, not merely by one that starts.
    routeLibrary(libraryAnswer(threeTypes()));
    const int before = libraryReads();
    button(QStringLiteral("refresh-templates"))->click();
    ASSERT_TRUE(reloaded(before));
    EXPECT_FALSE(shown(QStringLiteral("templates-error")));
}

// A refresh during a slow load: the earlier answer, arriving last, must not replace the newer one.
TEST_F(TemplateLibraryLoad, AnAnswerOvertakenByALaterLoadIsDropped)
{
    const Json older = libraryAnswer(Json::array({ completeType("old", "Old") }));
    const Json newer = libraryAnswer(threeTypes());
    // The handler captures by copy and its call operator is const, so a plain int could not be
    // counted up in it. The pointer is copied and the counter behind it stays shared.
    auto asked = std::make_shared<std::atomic<int>>(0);
    server_->route("GET", "/api/v1/document-templates", [=](const FakeRequest &) {
        // Request 1 raises the counter to 1, gets the old library and is held. Request 2 finds it
        // at 2 and gets the new library at once.
        FakeReply reply = jsonReply(++*asked == 1 ? older : newer);
        reply.holdUntilReleased = *asked == 1;
        return reply;
    });
    // Opened directly, since the first load cannot end while its reply is held; page_ is therefore
    // set by hand.
    auto &page = open<DocumentTemplatesPage>();
    page_ = &page;
    // The first request must have reached the server before the refresh, or it would not be
    // certain which of the two gets the older answer.
    ASSERT_TRUE(processUntil([&] { return libraryReads() == 1; }));
    button(QStringLiteral("refresh-templates"))->click();
    // The first reply is still held here, so the later load alone ends the loading state.
    ASSERT_TRUE(processUntil([&] { return !library().loading(); }));
    EXPECT_EQ(cardOrder(), names({ "t1", "t2", "t3" }));
    server_->release("/api/v1/document-templates");
    // A dropped answer leaves no sign to wait for, so the test gives it time to arrive and then
    // checks that nothing changed.
    settleWidgets(std::chrono::milliseconds(100));
    EXPECT_EQ(cardOrder(), names({ "t1", "t2", "t3" }));
    EXPECT_FALSE(card("old"));
    EXPECT_FALSE(library().loading());
}

// The reply is released only after the page is gone. The late answer must then neither reach the
// closed page nor bring one back.
TEST_F(TemplateLibraryLoad, APageClosedDuringItsLoadTakesNoAnswer)
{
    FakeReply held = jsonReply(libraryAnswer(threeTypes()));
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/document-templates", held);
    open<DocumentTemplatesPage>();
    // Without this wait the page could close before its request went out, and there would be no
    // load to abandon.
    ASSERT_TRUE(processUntil([&] { return libraryReads() == 1; }));
    closePage();
    server_->release("/api/v1/document-templates");
    settleWidgets(std::chrono::milliseconds(100));
    EXPECT_EQ(openedPage(), nullptr);
}

// --- what the library shows ---------------------------------------------------------------------

struct ManageCase {
    const char *name;
    // This is what the server's answer says; mayWrite decides whether the session holds
    // documents.write, and canManage is the result expected from the two together.
    bool answerManages;
    bool mayWrite;
    bool canManage;
};

class TemplateLibraryManagement : public TemplateLibraryTest,
                                  public ::testing::WithParamInterface<ManageCase> { };

// Managing needs both the server's word and the session's permission.
TEST_P(TemplateLibraryManagement, ActionsFollowTheAnswerAndThePermission)
{
    const ManageCase &c = GetParam();
    // The session is set before the page opens, so the page is built and loaded under these
    // permissions.
    signIn(officeUser(c.mayWrite ? Json::array({ "documents.read", "documents.write" })
                                 : Json::array({ "documents.read" })));
    routeLibrary(libraryAnswer(threeTypes(), c.answerManages));
    openLibrary();
    EXPECT_EQ(library().canManage(), c.canManage);
    tapCard("t2");
    // The history can be read in every case, also by a session that may not manage.
    EXPECT_TRUE(shown<QPushButton>(QStringLiteral("template-revisions-t2")));
    // These four are not shown at all without the right to manage, while the create button below
    // stays in the page and is only disabled.
    for (const char *action : { "cleanup-template-sources-t2", "edit-template-t2", "move-template-up-t2",
             "move-template-down-t2" }) {
        EXPECT_EQ(shown<QPushButton>(QLatin1String(action)) != nullptr, c.canManage) << action;
    }
    EXPECT_EQ(button(QStringLiteral("create-template-type"))->isEnabled(), c.canManage);
}

INSTANTIATE_TEST_SUITE_P(Sessions, TemplateLibraryManagement,
    ::testing::Values(ManageCase { "both", true, true, true },
        ManageCase { "answerWithoutPermission", true, false, false },
        ManageCase { "permissionWithoutAnswer", false, true, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TemplateLibraryTest, AnEmptyLibraryShowsItsTextAndCanStillCreateAType)
{
    // An empty list is a successful answer: it has its own text in place of the gallery, and
    // creating the first type must remain possible.
    routeLibrary(libraryAnswer(Json::array()));
    openLibrary();
    EXPECT_EQ(text(QStringLiteral("templates-empty")),
        QStringLiteral("No document types yet. Create three drafts, review and approve them."));
    EXPECT_TRUE(shown(QStringLiteral("templates-empty")));
    EXPECT_FALSE(shown(QStringLiteral("templates-gallery")));
    // The pattern matches the common prefix of the cards' names, so a card left over for any type
    // id would be found.
    EXPECT_TRUE(
        page_->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^template-type-"))).isEmpty());
    EXPECT_TRUE(button(QStringLiteral("create-template-type"))->isEnabled());
}

TEST_F(TemplateLibraryTest, TheGalleryHoldsEveryApprovedSlotInTypeThenSlotOrder)
{
    // The three types give 3 × 3 = 9 gallery cards. The added t4 has one slot with only a draft
    // and one with no revision, so it must add none.
    Json types = threeTypes();
    // A slot with nothing approved has no gallery card.
    types.push_back(templateType("t4", "Draft only",
        Json::array({ templateSlot(1, revisionSummary("r-t4-1", 1, false), nullptr),
            templateSlot(2, nullptr, nullptr) })));
    routeLibrary(libraryAnswer(types));
    openLibrary();
    auto *gallery = shown<WrappingRow>(QStringLiteral("templates-gallery"));
    ASSERT_TRUE(gallery);
    QStringList cards;
    for (QWidget *piece : gallery->pieces()) {
        cards << piece->objectName();
        EXPECT_EQ(piece->width(), 174);
    }
    EXPECT_EQ(cards,
        names({ "template-gallery-t1-1", "template-gallery-t1-2", "template-gallery-t1-3",
            "template-gallery-t2-1", "template-gallery-t2-2", "template-gallery-t2-3",
            "template-gallery-t3-1", "template-gallery-t3-2", "template-gallery-t3-3" }));
    // Indexes 0 to 2 belong to t1, so index 4 is t2's second slot, whose approved revision is 3.
    EXPECT_EQ(gallery->pieces()[4]->findChild<QLabel *>(QStringLiteral("template-gallery-line"))->text(),
        QStringLiteral("Template 2 · Rev. 3"));
    // The card of t2's first slot opens its approved revision, not the newer draft.
    server_->route(
        "GET", "/api/v1/document-templates/revisions/r-t2-1", jsonReply(Json { { "id", "r-t2-1" } }));
    // Index 3 is t2's first slot. The wait below looks for r-t2-1, so a click that opened the
    // draft r-t2-1b instead would fail the test.
    QTest::mouseClick(gallery->pieces()[3], Qt::LeftButton, {}, gallery->pieces()[3]->rect().center());
    EXPECT_TRUE(
        processUntil([&] { return requestsTo("/api/v1/document-templates/revisions/r-t2-1").size() == 1; }));
}

// One slot with the line and buttons expected for it. Two suites share the type: one checks the
// text function in both languages, the other the widgets on the page.
struct SlotCase {
    const char *name;
    Json slot;
    const char *english;
    const char *arabic;
    // A separate button for the approved revision is needed only where the latest revision is a
    // newer draft; otherwise the review button already leads to it. reviewButton is false only for
    // a slot without a latest revision.
    bool approvedButton;
    bool reviewButton;
};

class TemplateSlotLine : public ::testing::TestWithParam<SlotCase> { };

TEST_P(TemplateSlotLine, SaysWhatIsApprovedAndWhatIsPending)
{
    const SlotCase &c = GetParam();
    // The first argument selects Arabic.
    EXPECT_EQ(templates::slotSubtitle(false, c.slot), QString::fromUtf8(c.english));
    EXPECT_EQ(templates::slotSubtitle(true, c.slot), QString::fromUtf8(c.arabic));
}

// In newerDraft the latest revision is 4 and the approved one 3, so the line names 3 and adds that
// an improvement is pending. A slot with only a draft reads the same as an empty one.
INSTANTIATE_TEST_SUITE_P(Slots, TemplateSlotLine,
    ::testing::Values(SlotCase { "latestApproved", approvedSlot("t", 1, 3), "Approved — revision 3",
                          "معتمد — الإصدار 3", false, true },
        SlotCase { "newerDraft",
            templateSlot(1, revisionSummary("r2", 4, false), revisionSummary("r1", 3, true)),
            "Approved — revision 3 · improvement pending", "معتمد — الإصدار 3 · مسودة تحسين قيد المراجعة",
            true, true },
        SlotCase { "nothingApproved", templateSlot(1, revisionSummary("r1", 1, false), nullptr),
            "Not approved", "لم يعتمد بعد", false, true },
        SlotCase {
            "empty", templateSlot(1, nullptr, nullptr), "Not approved", "لم يعتمد بعد", false, false }),
    [](const auto &info) { return std::string(info.param.name); });

class TemplateSlotButtons : public TemplateLibraryTest, public ::testing::WithParamInterface<SlotCase> { };

TEST_P(TemplateSlotButtons, ApprovedOnlyBesideANewerDraftAndReviewWithALatest)
{
    const SlotCase &c = GetParam();
    // The type has the id t and this single slot, numbered 1, so its buttons end in t-1.
    routeLibrary(libraryAnswer(Json::array({ templateType("t", "Notice", Json::array({ c.slot })) })));
    openLibrary();
    tapCard("t");
    EXPECT_EQ(shown<QLabel>(QStringLiteral("template-slot-subtitle"))->text(), QString::fromUtf8(c.english));
    EXPECT_EQ(shown<QPushButton>(QStringLiteral("template-approved-t-1")) != nullptr, c.approvedButton);
    EXPECT_EQ(shown<QPushButton>(QStringLiteral("template-review-t-1")) != nullptr, c.reviewButton);
    // The icon follows the slot's approved entry alone. A missing entry and a null one both mean
    // that nothing is approved, and the missing one must be ruled out before it is dereferenced.
    EXPECT_EQ(shown(QStringLiteral("template-slot-approved-icon")) != nullptr,
        json::find(c.slot, "approved") && !json::find(c.slot, "approved")->is_null());
}

// The Arabic texts are empty because this suite compares only the English line.
INSTANTIATE_TEST_SUITE_P(Slots, TemplateSlotButtons,
    ::testing::Values(
        SlotCase { "latestApproved", approvedSlot("t", 1, 3), "Approved — revision 3", "", false, true },
        SlotCase { "newerDraft",
            templateSlot(1, revisionSummary("r2", 4, false), revisionSummary("r1", 3, true)),
            "Approved — revision 3 · improvement pending", "", true, true },
        SlotCase { "empty", templateSlot(1, nullptr, nullptr), "Not approved", "", false, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TemplateGalleryLine, NamesTheSlotAndTheApprovedRevisionInBothLanguages)
{
    // Latest is 4 and approved is 3: the gallery line must name 3, as the gallery shows approved
    // revisions.
    const Json slot = templateSlot(2, revisionSummary("r2", 4, false), revisionSummary("r1", 3, true));
    EXPECT_EQ(templates::galleryLine(false, slot), QStringLiteral("Template 2 · Rev. 3"));
    EXPECT_EQ(templates::galleryLine(true, slot), QStringLiteral("القالب 2 · إصدار 3"));
}

// The expanded state belongs to the type's id and not to its place in the list. t3 moves from the
// last place to the first and stays open, while t1 takes the last place and must not inherit the
// open state.
TEST_F(TemplateLibraryTest, ACardKeepsItsExpandedStateThroughAReloadThatMovedIt)
{
    routeLibrary(libraryAnswer(threeTypes()));
    openLibrary();
    EXPECT_FALSE(expanded("t3"));
    tapCard("t3");
    EXPECT_TRUE(expanded("t3"));
    EXPECT_FALSE(expanded("t1"));
    Json moved = threeTypes();
    std::swap(moved[0], moved[2]);
    routeLibrary(libraryAnswer(moved));
    const int before = libraryReads();
    button(QStringLiteral("refresh-templates"))->click();
    ASSERT_TRUE(reloaded(before));
    settleWidgets();
    EXPECT_EQ(cardOrder(), names({ "t3", "t2", "t1" }));
    EXPECT_TRUE(expanded("t3"));
    EXPECT_FALSE(expanded("t1"));
    // The position label is counted from 1 and follows the new order: t3 is now at index 0 and
    // shows 1.
    EXPECT_EQ(card("t3")->findChild<QLabel *>(QStringLiteral("template-type-position"))->text(),
        QStringLiteral("1"));
    // The moved card must still react to a tap, which now closes it.
    tapCard("t3");
    EXPECT_FALSE(expanded("t3"));
}

// --- reorder ------------------------------------------------------------------------------------

class TemplateLibraryMove : public TemplateLibraryTest {
protected:
    // The order that a PUT carried, taken from its body.
    Json ids(const FakeRequest &request) const { return *json::find(json::parse(request.body), "ids"); }
    std::vector<FakeRequest> puts() const { return requestsTo("/api/v1/document-templates/order", "PUT"); }
};

TEST_F(TemplateLibraryMove, MovesSendTheWholeOrderAndReload)
{
    routeLibrary(libraryAnswer(threeTypes()));
    server_->route("PUT", "/api/v1/document-templates/order", jsonReply(Json::object()));
    openLibrary();
    tapCard("t1");
    tapCard("t3");
    // The first row cannot go up and the last cannot go down; both cards are opened above so that
    // their buttons can be checked.
    EXPECT_FALSE(button(QStringLiteral("move-template-up-t1"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("move-template-down-t1"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("move-template-up-t3"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("move-template-down-t3"))->isEnabled());
    // Outside the list nothing moves and nothing is sent.
    library().move(0, -1);
    // The arguments are the index to move from and the one to move to. With three rows the last
    // index is 2, so 3 lies outside, as does -1 above. These direct calls test the controller's
    // own check, which the disabled buttons would hide.
    library().move(2, 3);
    // Gives a request sent by mistake time to reach the server before the list of PUTs is checked.
    settleWidgets();
    EXPECT_TRUE(puts().empty());

    const int before = libraryReads();
    tapCard("t2");
    // t2 goes from index 1 to 0, so the whole order t2, t1, t3 is sent. The GET route still
    // answers t1, t2, t3, which is why the cards return to that order after the reload.
    button(QStringLiteral("move-template-up-t2"))->click();
    ASSERT_TRUE(reloaded(before));
    ASSERT_EQ(puts().size(), 1u);
    EXPECT_EQ(ids(puts().front()), Json::array({ "t2", "t1", "t3" }));
    EXPECT_EQ(cardOrder(), names({ "t1", "t2", "t3" })) << "the order shown is the server's";
}

// A refusal shows an error and sends no new GET. The rows keep their order and the move buttons
// are enabled again.
TEST_F(TemplateLibraryMove, ARefusedMoveKeepsTheOldOrder)
{
    routeLibrary(libraryAnswer(threeTypes()));
    server_->route(
        "PUT", "/api/v1/document-templates/order", jsonReply(Json { { "error", "conflict" } }, 409));
    openLibrary();
    const int before = libraryReads();
    tapCard("t1");
    button(QStringLiteral("move-template-down-t1"))->click();
    ASSERT_TRUE(processUntil([&] { return shown(QStringLiteral("templates-error")) != nullptr; }));
    EXPECT_EQ(text(QStringLiteral("templates-error")), QStringLiteral("Could not reorder. Reload."));
    EXPECT_EQ(libraryReads(), before);
    EXPECT_EQ(cardOrder(), names({ "t1", "t2", "t3" }));
    EXPECT_TRUE(button(QStringLiteral("move-template-down-t1"))->isEnabled())
        << "the next move may try again";
}

// Both moves would be computed from the rows shown before the first one's reload: the second PUT
// would send t1 back to the top.
TEST_F(TemplateLibraryMove, ASecondMoveWaitsForTheFirstOnesReload)
{
    // With four types t3 is neither first nor last, so its two move buttons can be disabled only
    // because a move is under way.
    routeLibrary(libraryAnswer(Json::array({ completeType("t1", "A"), completeType("t2", "B"),
        completeType("t3", "C"), completeType("t4", "D") })));
    // While this reply is held, the first move stays unfinished.
    FakeReply held = jsonReply(Json::object());
    held.holdUntilReleased = true;
    server_->route("PUT", "/api/v1/document-templates/order", held);
    openLibrary();
    tapCard("t1");
    tapCard("t3");
    button(QStringLiteral("move-template-down-t1"))->click();
    ASSERT_TRUE(processUntil([&] { return puts().size() == 1; }));
    settleWidgets();
    EXPECT_TRUE(library().reordering());
    EXPECT_FALSE(button(QStringLiteral("move-template-down-t3"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("move-template-up-t3"))->isEnabled());
    // Qt ignores click() on a disabled button, so the direct call on the next line is what tests
    // the controller's own lock.
    button(QStringLiteral("move-template-down-t3"))->click();
    // With four rows index 3 exists, so this move is valid in itself and only the lock can stop
    // it.
    library().move(2, 3);
    // The reload after the PUT is held too: the lock lasts until it ends.
    FakeReply reload = jsonReply(libraryAnswer(Json::array({ completeType("t2", "B"), completeType("t1", "A"),
        completeType("t3", "C"), completeType("t4", "D") })));
    reload.holdUntilReleased = true;
    // The held GET is routed before the PUT is released, because the reload follows as soon as the
    // PUT ends.
    server_->route("GET", "/api/v1/document-templates", reload);
    const int before = libraryReads();
    server_->release("/api/v1/document-templates/order");
    ASSERT_TRUE(processUntil([&] { return libraryReads() > before; }));
    settleWidgets();
    // The PUT has been answered but the rows shown are still the old ones, so a further move must
    // wait.
    EXPECT_TRUE(library().reordering());
    library().move(2, 3);
    server_->release("/api/v1/document-templates");
    ASSERT_TRUE(processUntil([&] { return !library().loading(); }));
    settleWidgets();
    // The click and both direct calls sent nothing. Computed from the old rows, moving t3 down
    // would have sent t1, t2, t4, t3 and so undone the first move.
    EXPECT_EQ(puts().size(), 1u);
    EXPECT_EQ(ids(puts().front()), Json::array({ "t2", "t1", "t3", "t4" }));
    EXPECT_FALSE(library().reordering());
    EXPECT_TRUE(button(QStringLiteral("move-template-down-t3"))->isEnabled());
}

// --- release of learning sources ----------------------------------------------------------------

struct ReleaseCase {
    // One type and whether its learning sources may be released.
    const char *name;
    Json type;
    bool enabled;
};

class TemplateReleaseEnabled : public TemplateLibraryTest,
                               public ::testing::WithParamInterface<ReleaseCase> { };

TEST_P(TemplateReleaseEnabled, OnlyWithThreeSlotsWhoseNewestRevisionsAreApproved)
{
    routeLibrary(libraryAnswer(Json::array({ GetParam().type })));
    openLibrary();
    tapCard("t");
    QPushButton *release = button(QStringLiteral("cleanup-template-sources-t"));
    ASSERT_TRUE(release);
    EXPECT_EQ(release->isEnabled(), GetParam().enabled);
    // The button and the controller's static rule are checked against the same expectation, so the
    // two cannot drift apart unnoticed.
    EXPECT_EQ(templates::DocumentTemplatesController::canCleanup(GetParam().type), GetParam().enabled);
}

// Each refused type breaks one condition: a newer draft over an approved revision, a missing third
// slot, or a third slot without any revision.
INSTANTIATE_TEST_SUITE_P(Types, TemplateReleaseEnabled,
    ::testing::Values(ReleaseCase { "threeApproved", completeType("t", "Notice"), true },
        ReleaseCase { "olderApprovedUnderANewerDraft",
            templateType("t", "Notice",
                Json::array({ approvedSlot("t", 1),
                    templateSlot(2, revisionSummary("r-new", 2, false), revisionSummary("r-old", 1, true)),
                    approvedSlot("t", 3) })),
            false },
        ReleaseCase { "twoSlots",
            templateType("t", "Notice", Json::array({ approvedSlot("t", 1), approvedSlot("t", 2) })), false },
        ReleaseCase { "slotWithoutRevision",
            templateType("t", "Notice",
                Json::array(
                    { approvedSlot("t", 1), approvedSlot("t", 2), templateSlot(3, nullptr, nullptr) })),
            false }),
    [](const auto &info) { return std::string(info.param.name); });

// Releasing takes two requests to one path: a GET fetches the plan that the dialog describes, and
// a POST carries it out after confirmation.
class TemplateRelease : public TemplateLibraryTest {
protected:
    static constexpr char planPath[] = "/api/v1/document-intelligence/types/t1/source-cleanup";

    void SetUp() override
    {
        // The base set-up comes first, and the routes are added to server_ after it. The POST
        // succeeds by default; a test that needs a refusal routes its own answer over it.
        TemplateLibraryTest::SetUp();
        routeLibrary(libraryAnswer(Json::array({ completeType("t1", "Notice") })));
        server_->route("POST", planPath, jsonReply(Json::object()));
    }
    void routePlan(const Json &plan) { server_->route("GET", planPath, jsonReply(plan)); }
    // Ends with the click. The dialog appears only after the plan has arrived, so a test must wait
    // for it.
    void startRelease()
    {
        openLibrary();
        tapCard("t1");
        button(QStringLiteral("cleanup-template-sources-t1"))->click();
    }
    static QDialog *dialog()
    {
        // The dialog is a window of its own, so it is sought among the top-level widgets. One that
        // is hidden but not yet deleted counts as closed.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == u"template-source-release" && window->isVisible()) {
                return qobject_cast<QDialog *>(window);
            }
        }
        return nullptr;
    }
    // Builds a plan with the given numbers of made-up ids: plan(2, 1) has s0 and s1 as eligible,
    // p0 as protected, and the same digest as every other plan.
    static Json plan(int eligible, int kept)
    {
        Json ids = Json::array(), protectedIds = Json::array();
        for (int i = 0; i < eligible; ++i) {
            ids.push_back("s" + std::to_string(i));
        }
        for (int i = 0; i < kept; ++i) {
            protectedIds.push_back("p" + std::to_string(i));
        }
        return Json { { "eligible", ids }, { "protected", protectedIds }, { "plan_sha256", "ab12" } };
    }
};

TEST_F(TemplateRelease, ConfirmingSendsThePlansDigestAndSaysSoWithoutAReload)
{
    routePlan(plan(2, 1));
    startRelease();
    ASSERT_TRUE(processUntil([] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Release this type’s learning sources"));
    // The two numbers in the text are the lengths of the plan's lists: 2 eligible and 1 protected.
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("template-source-release-text"))->text(),
        QStringLiteral(
            "Remove 2 live sources and their review copies. Keep 1 shared or unfinished sources. Approved "
            "templates, case attachments and retained backups remain available."));
    const int reads = libraryReads();
    dialog()->findChild<QPushButton *>(QStringLiteral("template-source-release-confirm"))->click();
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_,
        QStringList { QStringLiteral("Sources released; eligible live copies queued for cleanup.") });
    const auto posts = requestsTo(planPath, "POST");
    ASSERT_EQ(posts.size(), 1u);
    // Only the confirmation and the digest are sent, the digest exactly as the GET gave it. The
    // ids from the plan are not repeated.
    EXPECT_EQ(json::parse(posts.front().body), (Json { { "confirmed", true }, { "plan_sha256", "ab12" } }));
    // A reload would start after the notice, so the test lets the event loop run before it
    // compares the count.
    settleWidgets();
    EXPECT_EQ(libraryReads(), reads);
    EXPECT_FALSE(shown(QStringLiteral("templates-error")));
}

TEST_F(TemplateRelease, CancelSendsNothing)
{
    // Nothing is eligible here, and the dialog still opens.
    routePlan(plan(0, 3));
    startRelease();
    ASSERT_TRUE(processUntil([] { return dialog() != nullptr; }));
    dialog()->findChild<QPushButton *>(QStringLiteral("template-source-release-cancel"))->click();
    ASSERT_TRUE(processUntil([] { return dialog() == nullptr; }));
    settleWidgets();
    EXPECT_TRUE(requestsTo(planPath, "POST").empty());
    EXPECT_TRUE(notices_.isEmpty());
    EXPECT_FALSE(shown(QStringLiteral("templates-error")));
}

// A plan that cannot be used fails before the dialog, and a refused POST fails after it. Both end
// in the same error line and neither gives a notice of success.
TEST_F(TemplateRelease, AnIncompletePlanOrARefusalEndsInTheErrorLine)
{
    const char *expected = "Could not release sources. Approve all three latest templates and retry.";
    // This plan has no protected list, so the dialog could not say how many sources are kept; it
    // must not open.
    routePlan(Json { { "eligible", Json::array({ "s1" }) }, { "plan_sha256", "ab12" } });
    startRelease();
    ASSERT_TRUE(processUntil([&] { return shown(QStringLiteral("templates-error")) != nullptr; }));
    EXPECT_EQ(text(QStringLiteral("templates-error")), QString::fromUtf8(expected));
    EXPECT_EQ(dialog(), nullptr);

    routePlan(plan(1, 0));
    server_->route("POST", planPath, jsonReply(Json { { "error", "forbidden" } }, 403));
    // The refresh clears the first error. Without it, the last wait for the error line would be
    // met at once by the old text and would prove nothing about the refusal.
    button(QStringLiteral("refresh-templates"))->click();
    ASSERT_TRUE(
        processUntil([&] { return !library().loading() && !shown(QStringLiteral("templates-error")); }));
    settleWidgets();
    tapCard("t1");
    button(QStringLiteral("cleanup-template-sources-t1"))->click();
    ASSERT_TRUE(processUntil([] { return dialog() != nullptr; }));
    dialog()->findChild<QPushButton *>(QStringLiteral("template-source-release-confirm"))->click();
    ASSERT_TRUE(processUntil([&] { return shown(QStringLiteral("templates-error")) != nullptr; }));
    EXPECT_EQ(text(QStringLiteral("templates-error")), QString::fromUtf8(expected));
    EXPECT_TRUE(notices_.isEmpty());
}

// --- history, inspect and the editor ------------------------------------------------------------

TEST_F(TemplateLibraryTest, TheHistoryListsRevisionsAndItsFailureHasItsOwnLine)
{
    routeLibrary(libraryAnswer(threeTypes()));
    // The newest revision comes first. One row is a draft and one is approved, so both endings of
    // the subtitle are covered.
    const Json rows = Json::array({ Json { { "id", "h2" }, { "slot", 1 }, { "revision", 2 },
                                        { "created_at", "2026-12-01T08:00:00Z" }, { "approved", false } },
        Json { { "id", "h1" }, { "slot", 1 }, { "revision", 1 }, { "created_at", "2026-11-20T08:00:00Z" },
            { "approved", true } } });
    server_->route(
        "GET", "/api/v1/document-templates/types/t2/history", jsonReply(Json { { "items", rows } }));
    openLibrary();
    tapCard("t2");
    const int reads = libraryReads();
    button(QStringLiteral("template-revisions-t2"))->click();
    ASSERT_TRUE(processUntil([&] { return navigator_.pushedPages.size() == 1; }));
    // The title of the pushed page is recorded by the navigator together with the page itself.
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("Template revisions"));
    auto *revisions = qobject_cast<templates::TemplateRevisionsPage *>(navigator_.pushedPages.back().get());
    ASSERT_TRUE(revisions);
    EXPECT_EQ(revisions->rows()->findChildren<RaisedResultRow *>().size(), 2);
    EXPECT_EQ(templates::revisionTitle(false, rows[0]), QStringLiteral("Template 1 · Revision 2"));
    EXPECT_EQ(templates::revisionSubtitle(false, rows[0]), QStringLiteral("2026-12-01T08:00:00Z · Draft"));
    // In Arabic the timestamp stands between U+2066 and U+2069, a left-to-right isolate and its
    // end, so that its parts keep their order inside right-to-left text.
    EXPECT_EQ(templates::revisionSubtitle(true, rows[1]),
        QChar(0x2066) + QStringLiteral("2026-11-20T08:00:00Z") + QChar(0x2069) + QStringLiteral(" · معتمد"));
    settleWidgets();
    EXPECT_EQ(libraryReads(), reads) << "nothing reloads after the revisions page";
    // Tapping a row opens that revision.
    server_->route(
        "GET", "/api/v1/document-templates/revisions/h1", jsonReply(Json { { "id", "h1" }, { "slot", 1 } }));
    QWidget *oldest = revisions->findChild<QWidget *>(QStringLiteral("template-revision-h1"));
    ASSERT_TRUE(oldest);
    QTest::mouseClick(oldest, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(
        processUntil([&] { return requestsTo("/api/v1/document-templates/revisions/h1").size() == 1; }));

    // The same route now fails. The message appears on the library page, with a text that differs
    // from that of a failed library load.
    server_->route(
        "GET", "/api/v1/document-templates/types/t2/history", jsonReply(Json { { "error", "x" } }, 500));
    button(QStringLiteral("template-revisions-t2"))->click();
    ASSERT_TRUE(processUntil([&] { return shown(QStringLiteral("templates-error")) != nullptr; }));
    EXPECT_EQ(text(QStringLiteral("templates-error")), QStringLiteral("Could not load revisions."));
}

TEST_F(TemplateLibraryTest, ARevisionOpensInTheReviewAndTheLibraryReloadsAfterIt)
{
    routeLibrary(libraryAnswer(threeTypes()));
    server_->route("GET", "/api/v1/document-templates/revisions/r-t2-1b",
        jsonReply(Json { { "id", "r-t2-1b" }, { "slot", 1 }, { "revision", 4 }, { "title", "Memo" },
            { "approved", false } }));
    openLibrary();
    tapCard("t2");
    const int reads = libraryReads();
    button(QStringLiteral("template-review-t2-1"))->click();
    // Unlike the revisions page, the review is followed by a reload, since a revision can be
    // approved there.
    ASSERT_TRUE(reloaded(reads));
    ASSERT_EQ(navigator_.pushedPages.size(), 1u);
    // The target is made of the revision's title and its number, here Memo and 4.
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("Memo · 4"));
    EXPECT_NE(
        qobject_cast<templates::TemplateRevisionReview *>(navigator_.pushedPages.back().get()), nullptr);

    // The approved button asks for r-t2-1 and not for the draft. Its 404 must end in the error
    // line.
    server_->route(
        "GET", "/api/v1/document-templates/revisions/r-t2-1", jsonReply(Json { { "error", "x" } }, 404));
    settleWidgets();
    tapCard("t2");
    button(QStringLiteral("template-approved-t2-1"))->click();
    ASSERT_TRUE(processUntil([&] { return shown(QStringLiteral("templates-error")) != nullptr; }));
    EXPECT_EQ(text(QStringLiteral("templates-error")), QStringLiteral("Could not open revision."));
}

TEST_F(TemplateLibraryTest, TheEditorOpensByNameWithWhatItStartsFromAndTheLibraryReloadsAfter)
{
    routeLibrary(libraryAnswer(threeTypes()));
    const Json revision = Json { { "id", "r-t2-1b" }, { "slot", 1 }, { "revision", 4 }, { "title", "Memo" },
        { "approved", false } };
    server_->route("GET", "/api/v1/document-templates/revisions/r-t2-1b", jsonReply(revision));
    openLibrary();
    // The editor must receive the type exactly as the server sent it, so the expected value is
    // taken from the same data as the answer.
    const Json memo = threeTypes()[1];

    int reads = libraryReads();
    // Creating starts from nothing, so the arguments are an empty object; editing a type below
    // passes only the type.
    button(QStringLiteral("create-template-type"))->click();
    ASSERT_TRUE(reloaded(reads));
    EXPECT_EQ(navigator_.requests.back(),
        (NavigationRequest {
            NavigationRequest::Kind::pushNamed, QStringLiteral("TemplateDraftEditor"), Json::object() }));

    tapCard("t2");
    reads = libraryReads();
    button(QStringLiteral("edit-template-t2"))->click();
    ASSERT_TRUE(reloaded(reads));
    EXPECT_EQ(navigator_.requests.back(),
        (NavigationRequest { NavigationRequest::Kind::pushNamed, QStringLiteral("TemplateDraftEditor"),
            Json { { "type", memo } } }));

    // From the review: the type, the full revision and its slot.
    settleWidgets();
    tapCard("t2");
    reads = libraryReads();
    button(QStringLiteral("template-review-t2-1"))->click();
    ASSERT_TRUE(reloaded(reads));
    auto *review = qobject_cast<templates::TemplateRevisionReview *>(navigator_.pushedPages.back().get());
    ASSERT_TRUE(review);
    // Counted afresh, because opening the review has already caused a reload of its own.
    reads = libraryReads();
    review->findChild<QPushButton *>(QStringLiteral("edit-template-revision"))->click();
    ASSERT_TRUE(reloaded(reads));
    // The revision is the full answer of its GET and not the summary in the type's slot.
    EXPECT_EQ(navigator_.requests.back(),
        (NavigationRequest { NavigationRequest::Kind::pushNamed, QStringLiteral("TemplateDraftEditor"),
            Json { { "type", memo }, { "revision", revision }, { "slot", 1 } } }));
}

// --- Arabic -------------------------------------------------------------------------------------

TEST_F(TemplateLibraryTest, TheLibraryLaysOutRightToLeftInArabic)
{
    // The language is set before the page opens, so the page is built in Arabic from the start.
    language_ = "ar";
    routeLibrary(libraryAnswer(threeTypes()));
    openLibrary();
    tapCard("t2");
    ASSERT_TRUE(expanded("t2"));
    EXPECT_TRUE(laidOutRightToLeft(page_));
    EXPECT_EQ(page_->windowTitle(), QStringLiteral("قوالب المستندات"));
    EXPECT_EQ(button(QStringLiteral("template-review-t2-1"))->text(), QStringLiteral("عرض ومراجعة"));
    // The slot's icon starts the line, on the right; its buttons end it, on the left.
    QWidget *line = shown(QStringLiteral("template-slot-t2-1"));
    ASSERT_TRUE(line);
    // The two checks form a chain: icon right of subtitle, then subtitle right of button.
    EXPECT_TRUE(
        firstColumnOnTheRight(line->findChild<QWidget *>(QStringLiteral("template-slot-approved-icon")),
            line->findChild<QLabel *>(QStringLiteral("template-slot-subtitle"))));
    EXPECT_TRUE(firstColumnOnTheRight(line->findChild<QLabel *>(QStringLiteral("template-slot-subtitle")),
        button(QStringLiteral("template-review-t2-1"))));
}

TEST_F(TemplateLibraryTest, TheRevisionsPageLaysOutRightToLeftInArabic)
{
    language_ = "ar";
    const std::vector<Json> rows { Json { { "id", "h1" }, { "slot", 2 }, { "revision", 1 },
        { "created_at", "2026-11-20T08:00:00Z" }, { "approved", true } } };
    const Json type = templateType("t2", "مذكرة", Json::array());
    // The page is built from finished rows and a callback for opening one, without any request.
    // The callback is empty because no row is tapped here.
    auto &revisions = open<templates::TemplateRevisionsPage>(templates::revisionsTitle(true, type),
        templates::revisionRows(true, context().strings(), rows), [](const Json &) {});
    settleWidgets();
    EXPECT_EQ(revisions.windowTitle(), QStringLiteral("إصدارات مذكرة"));
    EXPECT_TRUE(laidOutRightToLeft(&revisions));
    QWidget *row = revisions.findChild<QWidget *>(QStringLiteral("template-revision-h1"));
    ASSERT_TRUE(row);
    const QList<QLabel *> texts = row->findChildren<QLabel *>();
    // The count is asserted before the labels are indexed; the title is expected first and the
    // subtitle after it.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0]->text(), QStringLiteral("القالب 2 · الإصدار 1"));
    // The text begins the row on the right, and the glyph stands to its left.
    EXPECT_TRUE(firstColumnOnTheRight(texts[0], row->findChild<GlyphIcon *>()));
}

} // namespace
} // namespace rarade::test
