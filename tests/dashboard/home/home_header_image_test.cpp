/*
 * Checks the home page's header picture and the flow that replaces it, against a fake server and a
 * clock the tests advance by hand. Plain rules come first: which version a read sends, which
 * header wins and how a picture fits its area. One fixture then puts banners in a test window,
 * routes the office and platform answers, and waits on the event loop until the picture or the
 * artwork settles. A second fixture builds on it and drives the edit button, the picker, the
 * dialogs and the PUT that follows. Each test sets its routes before it shows a widget, because
 * showing a banner starts its first read.
 */
#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/dashboard/home/home_header_image.h"
#include "app/dashboard/home/home_header_image_edit.h"
#include "app/modules/owner_password.h"
#include "tests/dashboard/dashboard_test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrlQuery>

#include <functional>
#include <memory>

namespace rarade::test {
namespace {

using namespace home_header_image;

constexpr const char *officePath = "/api/v1/office/home-header";
constexpr const char *platformPath = "/api/v1/platform/home-header";

// A solid 8 × 2 picture as PNG bytes. PNG is lossless, so a test can compare one decoded pixel
// with the colour given here exactly.
QByteArray png(Qt::GlobalColor colour)
{
    QImage image(8, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

Json header(const QByteArray &bytes, qint64 version, const char *fit = nullptr)
{
    Json answer { { "image_base64", bytes.toBase64().toStdString() }, { "version", version } };
    // Without a fit the key is left out altogether, which lets a case cover a header that names
    // none.
    if (fit) {
        answer["fit"] = fit;
    }
    return answer;
}

// Gives an empty string both when the query has no version and when it has an empty one, so tests
// that need its absence ask hasQueryItem instead.
QString versionSent(const FakeRequest &request)
{
    return QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("version"));
}

TEST(HomeHeaderImageRules, VersionsStepsAndFits)
{
    // -1 stands for no known version and adds nothing to the query, while 0 is a real version and
    // is sent as "0".
    EXPECT_EQ(versionQuery(-1), std::nullopt);
    EXPECT_EQ(versionQuery(0), (url::QueryItems { { QStringLiteral("version"), QStringLiteral("0") } }));
    const Json picture { { "image_base64", "AAAA" }, { "version", 2 } };
    const struct {
        const char *what;
        std::optional<Json> answer;
        // The version of the office header held so far. In these rows 3 goes with a header on
        // screen, while 0 and -1 go with none, so the same answer can lead to keep or to platform.
        qint64 officeVersion;
        OfficeStep step;
    } rows[] = {
        { "a picture", picture, -1, OfficeStep::show },
        { "unchanged over a shown header", Json { { "unchanged", true } }, 3, OfficeStep::keep },
        { "unchanged before any header", Json { { "unchanged", true } }, 0, OfficeStep::platform },
        { "no picture", Json { { "version", 4 } }, 3, OfficeStep::platform },
        { "a picture that is not text", Json { { "image_base64", 5 } }, -1, OfficeStep::platform },
        { "a failed read over a shown header", std::nullopt, 3, OfficeStep::keep },
        { "a failed read before any header", std::nullopt, -1, OfficeStep::platform },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // A failed read is passed as a null pointer, which differs from an answer without a
        // picture: with version 3, null keeps the header on screen, but {"version": 4} gives way
        // to the platform's.
        EXPECT_EQ(officeStep(row.answer ? &*row.answer : nullptr, row.officeVersion), row.step);
    }
    EXPECT_EQ(platformFit(Json { { "fit", "cover" } }), QStringLiteral("cover"));
    // A fit outside the known ones is not passed on; it falls back to "contain", as a missing one
    // does.
    EXPECT_EQ(platformFit(Json { { "fit", "stretch" } }), QStringLiteral("contain"));
    EXPECT_EQ(platformFit(Json::object()), QStringLiteral("contain"));
    // A 4:1 picture in a 2:1 area: whole and centred, or filling and cropped.
    EXPECT_EQ(
        fitted(QSizeF(400, 100), QRectF(0, 0, 200, 100), QStringLiteral("contain")), QRectF(0, 25, 200, 50));
    // Contain takes the smaller scale, min(200/400, 100/100) = 0.5, giving 200 × 50 and (100 - 50)
    // / 2 = 25 above. Cover takes the larger, 1, giving 400 × 100 and (200 - 400) / 2 = -100 at
    // the left, so 100 is cut from either side.
    EXPECT_EQ(
        fitted(QSizeF(400, 100), QRectF(0, 0, 200, 100), QStringLiteral("cover")), QRectF(-100, 0, 400, 100));
    // The limit of 4,000,000 bytes is itself accepted and one byte more is not; an empty file is
    // refused, and the suffix is compared without regard to case.
    for (const auto &[name, size, accepted] : std::vector<std::tuple<const char *, qint64, bool>> {
             { "a.png", 4'000'000, true }, { "a.JPEG", 1, true }, { "a.webp", 4'000'001, false },
             { "a.png", 0, false }, { "a.gif", 10, false } }) {
        EXPECT_EQ(acceptedFile(QString::fromLatin1(name), size), accepted) << name << " " << size;
    }
    // A size that could not be told is refused even though the name would pass.
    EXPECT_FALSE(acceptedFile(QStringLiteral("a.png"), std::nullopt));
}

class HomeHeaderImageTest : public DashboardTest {
protected:
    void SetUp() override
    {
        DashboardTest::SetUp();
        signInAs("OFFICE_OWNER", Json::array());
    }
    void TearDown() override
    {
        // The derived fixture installs a picker that captures its this pointer. Clearing it here
        // keeps a later test from calling into a fixture that is gone.
        setImagePicker({});
        DashboardTest::TearDown();
    }

    // A banner for session (the page's when null) shown 800 × 160 in window (a new test window when
    // null); it starts loading as it is shown.
    SharedHomeHeaderImage &banner(AppSession *session = nullptr, QWidget *window = nullptr)
    {
        // Without a window, the assignment destroys the previous test window and the banner in it,
        // so a reference from an earlier call is dead afterwards. Passing homeWindow_.get()
        // instead puts a second banner beside the first.
        if (!window) {
            homeWindow_ = std::make_unique<QWidget>();
            homeWindow_->resize(900, 400);
            window = homeWindow_.get();
        }
        auto *made = new SharedHomeHeaderImage(context(), session ? *session : *session_, window);
        made->setGeometry(0, 0, 800, 160);
        window->show();
        // Needed when the window was already visible: Qt does not show a child added to a visible
        // parent by itself.
        made->show();
        settle();
        return *made;
    }
    // The picture's colour at its centre, or none while the artwork shows.
    static std::optional<QColor> shownColour(const SharedHomeHeaderImage &shown)
    {
        const QWidget *picture = child(shown, "shared-home-header-image");
        // isVisible() is also false when a parent is hidden, so the colour counts only for a
        // picture widget that is really on show.
        if (!picture || !picture->isVisible()) {
            return std::nullopt;
        }
        // The colour is read from the decoded image in the state, not from the screen, so scaling
        // and the shade over the picture do not change it. For the 8 × 2 test picture the centre
        // is pixel (3, 0).
        return shown.state().image().pixelColor(shown.state().image().rect().center());
    }
    static bool artworkShown(const SharedHomeHeaderImage &shown)
    {
        const QWidget *artwork = child(shown, "dashboard-oman-hero");
        return artwork && artwork->isVisible();
    }
    // Answers and decodes arrive through the loop: turns enough for the last of them to land.
    static void drain()
    {
        for (int i = 0; i < 20; ++i) {
            settle();
        }
    }
    // Until this many more reads of path than before reached the server, then drained.
    bool answered(const char *path, size_t reads, size_t before = 0)
    {
        // The count runs from the start of the test, so a caller that wants new reads passes the
        // earlier count: before = 2 and reads = 1 waits for the third. Without before, reads is
        // the total.
        const bool arrived = processUntil([&] { return requestsTo(path, "GET").size() >= before + reads; });
        // Drained even after a timeout. The returned value tells only whether the reads arrived,
        // not whether their pictures are decoded.
        drain();
        return arrived;
    }
};

TEST_F(HomeHeaderImageTest, TheFirstReadSendsNoVersionAndAnUnchangedAnswerDecodesNothing)
{
    server_->route("GET", officePath, jsonReply(header(png(Qt::red), 4)));
    SharedHomeHeaderImage &shown = banner();
    ASSERT_TRUE(answered(officePath, 1));
    // The request having arrived does not mean the picture is there, as decoding takes further
    // turns of the loop; hence a second wait.
    ASSERT_TRUE(processUntil([&] { return shownColour(shown).has_value(); }));
    EXPECT_EQ(shown.state().fit(), QStringLiteral("cover"));
    EXPECT_EQ(shown.state().decodes(), 1);
    EXPECT_TRUE(requestsTo(platformPath).empty()) << "an office header needs no platform header";

    server_->route("GET", officePath, jsonReply(R"({"unchanged": true})"));
    // A shown banner reads again once a minute; moving the fake clock starts that read without a
    // real wait.
    time_.advance(std::chrono::seconds(60));
    ASSERT_TRUE(answered(officePath, 2));
    const auto reads = requestsTo(officePath, "GET");
    // The first read knows no version and sends none, so the server has to answer with the
    // picture. The second sends the 4 it learned from that answer, which is what makes an
    // unchanged answer possible.
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(reads[0].query)).hasQueryItem(QStringLiteral("version")), false);
    EXPECT_EQ(versionSent(reads[1]), QStringLiteral("4"));
    // Still one: the unchanged answer leaves the decoded image in place rather than decoding it
    // again.
    EXPECT_EQ(shown.state().decodes(), 1);
    EXPECT_EQ(shownColour(shown), QColor(Qt::red));
}

TEST_F(HomeHeaderImageTest, WhichPictureTheBannerShows)
{
    const struct {
        const char *what;
        const char *role;
        FakeReply office;
        FakeReply platform;
        // The colour at the centre of the picture, or none when the artwork is expected; the
        // artwork check below is derived from it.
        std::optional<QColor> colour;
        QString fit;
        size_t officeReads;
    } rows[] = {
        { "the office's own, always filling", "OFFICE_OWNER", jsonReply(header(png(Qt::red), 3, "contain")),
            jsonReply(header(png(Qt::blue), 1, "contain")), QColor(Qt::red), u"cover"_qs, 1 },
        { "the platform's with its fit", "LAWYER", jsonReply(R"({"version": 0})"),
            jsonReply(header(png(Qt::blue), 2, "cover")), QColor(Qt::blue), u"cover"_qs, 1 },
        { "the platform's whole when it names no fit", "LAWYER", jsonReply("{}", 404),
            jsonReply(header(png(Qt::blue), 2)), QColor(Qt::blue), u"contain"_qs, 1 },
        { "the artwork when neither has one", "LAWYER", jsonReply("{}"), jsonReply(R"({"version": 0})"),
            std::nullopt, u"contain"_qs, 1 },
        { "the artwork for bytes that do not decode", "LAWYER",
            jsonReply(R"({"image_base64": "bm90IGEgcGljdHVyZQ==", "version": 2})"), jsonReply("{}"),
            std::nullopt, u"cover"_qs, 1 },
        { "the platform owner's, without asking for an office", "PLATFORM_OWNER",
            jsonReply(header(png(Qt::red), 3)), jsonReply(header(png(Qt::blue), 1)), QColor(Qt::blue),
            u"contain"_qs, 0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The banner before goes with the session it reads for.
        homeWindow_.reset();
        signInAs(row.role, Json::array());
        server_->route("GET", officePath, row.office);
        server_->route("GET", platformPath, row.platform);
        // The server's log keeps growing from row to row, so each row compares with the count at
        // its own start.
        const size_t officeBefore = requestsTo(officePath).size();
        SharedHomeHeaderImage &shown = banner();
        // The load's end, decoding on the worker included.
        ASSERT_TRUE(processUntil([&] { return shown.state().loadsEnded() > 0; }));
        drain();
        // Exactly one of the two is on show: a row with a colour must hide the artwork, and a row
        // without one must show it.
        EXPECT_EQ(shownColour(shown), row.colour);
        EXPECT_EQ(artworkShown(shown), !row.colour);
        // The fit also tells which header was taken. Office bytes that do not decode leave "cover"
        // although the artwork shows, while two answers without a picture leave "contain".
        EXPECT_EQ(shown.state().fit(), row.fit);
        EXPECT_EQ(requestsTo(officePath).size() - officeBefore, row.officeReads);
    }
}

TEST_F(HomeHeaderImageTest, ARemovedOfficeHeaderGivesWayUnlessThePlatformsIsUnchanged)
{
    for (const bool unchanged : { false, true }) {
        SCOPED_TRACE(unchanged ? "the platform header unchanged" : "the platform header sent again");
        // First the platform's, so that its version is known, then the office's own over it.
        server_->route("GET", officePath, jsonReply("{}"));
        server_->route("GET", platformPath, jsonReply(header(png(Qt::blue), 5)));
        SharedHomeHeaderImage &shown = banner();
        // The blue picture has to be seen before the route changes; otherwise the banner might not
        // yet hold the platform's version 5, which the last read is checked for.
        ASSERT_TRUE(processUntil([&] { return shownColour(shown) == QColor(Qt::blue); }));
        server_->route("GET", officePath, jsonReply(header(png(Qt::red), 3)));
        time_.advance(std::chrono::seconds(60));
        ASSERT_TRUE(processUntil([&] { return shownColour(shown) == QColor(Qt::red); }));

        server_->route("GET", officePath, jsonReply("{}"));
        server_->route("GET", platformPath,
            unchanged ? jsonReply(R"({"unchanged": true})") : jsonReply(header(png(Qt::blue), 5)));
        // Counted before the clock moves, so that the platform read of the first phase is not
        // taken for the new one.
        const size_t before = requestsTo(platformPath).size();
        time_.advance(std::chrono::seconds(60));
        ASSERT_TRUE(answered(platformPath, 1, before));
        // With an unchanged answer there is no new colour to wait for, so the condition is true at
        // once; the drain inside answered() has already given a wrong change its chance to show.
        ASSERT_TRUE(processUntil([&] { return unchanged || shownColour(shown) == QColor(Qt::blue); }));
        // The platform's version is remembered while the office header covers it, and is sent when
        // the platform is asked again.
        EXPECT_EQ(versionSent(requestsTo(platformPath).back()), QStringLiteral("5"));
        // An unchanged answer brings no bytes to draw, so the red office picture stays; a full
        // answer with the same version 5 turns the banner blue.
        EXPECT_EQ(shownColour(shown), unchanged ? QColor(Qt::red) : QColor(Qt::blue));
    }
}

TEST_F(HomeHeaderImageTest, AFailedOfficeReadKeepsTheOfficeHeader)
{
    server_->route("GET", officePath, jsonReply(header(png(Qt::red), 3)));
    SharedHomeHeaderImage &shown = banner();
    ASSERT_TRUE(processUntil([&] { return shownColour(shown) == QColor(Qt::red); }));
    server_->route("GET", officePath, jsonReply("{}", 500));
    time_.advance(std::chrono::seconds(60));
    // Two in all: the read that brought the picture and the one that failed. Waiting for the
    // second keeps the checks below from passing before the failure has been handled.
    ASSERT_TRUE(answered(officePath, 2));
    EXPECT_EQ(shownColour(shown), QColor(Qt::red));
    // A failed read is not taken as a removed header, so the platform is not even asked.
    EXPECT_TRUE(requestsTo(platformPath).empty());
}

TEST_F(HomeHeaderImageTest, AnAnswerOfAnOlderLoadChangesNothing)
{
    // The handler is stored by the server and shares this counter with its copies. The first read
    // gets green with version 1 and is held back; later ones get red with version 2 at once.
    auto reads = std::make_shared<std::atomic<int>>(0);
    const QByteArray older = json::compact(header(png(Qt::green), 1));
    const QByteArray newer = json::compact(header(png(Qt::red), 2));
    server_->route("GET", officePath, [reads, older, newer](const FakeRequest &) {
        FakeReply reply = jsonReply(++*reads == 1 ? older : newer);
        reply.holdUntilReleased = *reads == 1;
        return reply;
    });
    SharedHomeHeaderImage &shown = banner();
    // The first read must have reached the server before the clock moves, so that it is the one
    // held and the next load gets the newer answer.
    ASSERT_TRUE(processUntil([&] { return requestsTo(officePath).size() == 1; }));
    time_.advance(std::chrono::seconds(60));
    ASSERT_TRUE(processUntil([&] { return shownColour(shown) == QColor(Qt::red); }));
    // Now the older answer arrives last. Were it taken, the banner would turn green.
    server_->releaseAll();
    drain();
    EXPECT_EQ(shownColour(shown), QColor(Qt::red));
    // The version is guarded as well as the picture: a stale 1 here would go out with the next
    // read while the version 2 picture is on screen.
    EXPECT_EQ(shown.state().officeVersion(), 2);
}

TEST_F(HomeHeaderImageTest, EveryShownHeaderReloadsAtOnceOnASaveAndOnReturningToTheForeground)
{
    server_->route("GET", officePath, jsonReply(header(png(Qt::red), 3)));
    banner();
    // A second banner in the same window, so each cause below must bring two reads, one for each
    // banner.
    banner(nullptr, homeWindow_.get());
    ASSERT_TRUE(processUntil([&] { return requestsTo(officePath).size() == 2; }));
    drain();
    const struct {
        const char *what;
        std::function<void()> cause;
    } rows[] = {
        { "a save raises the revision", [] { homeHeaderRevision().raise(); } },
        { "the application comes back to the foreground",
            [] {
                // The signals are emitted directly, as the test cannot really send the application
                // to the background. Hidden comes first because Active counts as a return only
                // after being away.
                Q_EMIT qApp->applicationStateChanged(Qt::ApplicationHidden);
                Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
            } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const size_t before = requestsTo(officePath).size();
        row.cause();
        EXPECT_TRUE(processUntil([&] { return requestsTo(officePath).size() == before + 2; }));
        drain();
        // Checked again after draining: the wait ends as soon as the count is reached and would
        // miss a reload that comes twice.
        EXPECT_EQ(requestsTo(officePath).size(), before + 2);
    }
    // Active without having been away is no return.
    const size_t before = requestsTo(officePath).size();
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
    drain();
    EXPECT_EQ(requestsTo(officePath).size(), before);
}

TEST_F(HomeHeaderImageTest, AnotherSessionForgetsThePictureAndItsVersions)
{
    server_->route("GET", officePath, jsonReply(header(png(Qt::red), 3)));
    SharedHomeHeaderImage &shown = banner();
    ASSERT_TRUE(processUntil([&] { return shownColour(shown) == QColor(Qt::red); }));
    std::unique_ptr<AppSession> other
        = signedInSession(*server_, startedVault(*server_), userPrincipal(8, "LAWYER"), time_);
    // Neither new answer has a picture, so nothing but forgetting the old one can bring the
    // artwork back.
    server_->route("GET", officePath, jsonReply("{}"));
    server_->route("GET", platformPath, jsonReply("{}", 500));
    shown.setSession(*other);
    // Checked before the loop turns again: the old session's picture must go at once, not when the
    // new session's answers arrive.
    EXPECT_TRUE(artworkShown(shown));
    ASSERT_TRUE(answered(platformPath, 1));
    // A version learned in one session must not be sent in another, where an unchanged answer
    // would refer to a picture that has been dropped.
    EXPECT_FALSE(QUrlQuery(QString::fromUtf8(requestsTo(officePath).back().query))
                     .hasQueryItem(QStringLiteral("version")));
    EXPECT_TRUE(artworkShown(shown));
}

TEST_F(HomeHeaderImageTest, TheHomesBannerFollowsTheDesignsOwner)
{
    std::unique_ptr<AppSession> owner = signedInSession(
        *server_, startedVault(*server_, u"tok-owner"_qs), userPrincipal(9, "PLATFORM_OWNER"), time_);
    signInAs("OFFICE_OWNER", Json::array());
    server_->route("GET", officePath, jsonReply(header(png(Qt::red), 3)));
    server_->route("GET", platformPath, jsonReply(header(png(Qt::blue), 1)));
    load(Json::object());
    for (const bool designed : { true, false }) {
        SCOPED_TRACE(designed ? "under the owner's edited design" : "without a design");
        DeveloperDesign design;
        design.setEditing(true);
        design.setOwnerSession(owner.get());
        homeWindow_ = std::make_unique<QWidget>();
        homeWindow_->resize(1000, 720);
        // The design goes in through the scope alone. With a null design the home falls back to
        // the page's own session.
        auto *scope = new DesignScope(designed ? &design : nullptr, nullptr, homeWindow_.get());
        QWidget *home = officeHome(page_->state(), page_->state().answerObject(), {}, panels(), scope);
        scope->setChild(home);
        scope->setGeometry(0, 0, 1000, 700);
        homeWindow_->show();
        settle();
        auto *banner = home->findChild<SharedHomeHeaderImage *>();
        ASSERT_TRUE(banner);
        // The session decides which header is read, so the platform owner's leads to the blue
        // platform picture and the office owner's to the red office one.
        EXPECT_EQ(&banner->state().session(), designed ? owner.get() : session_.get());
        ASSERT_TRUE(
            processUntil([&] { return shownColour(*banner) == QColor(designed ? Qt::blue : Qt::red); }));
        EXPECT_EQ(child(*home, "add-home-header-image") != nullptr, designed);
        EXPECT_EQ(child(*home, "edit-office-header-image") != nullptr, !designed);
        // The welcome line and the shade stay over the picture.
        const QWidget *welcome = child(*home, "dashboard-personal-welcome");
        ASSERT_TRUE(welcome);
        EXPECT_TRUE(welcome->isVisible());
        // Siblings are stacked in the order of their parent's children, later ones on top, so a
        // higher index than the banner's means the welcome line is drawn over it.
        EXPECT_GT(welcome->parentWidget()->children().indexOf(const_cast<QWidget *>(welcome)),
            welcome->parentWidget()->children().indexOf(banner));
        // The home goes before the design and the owner's session it reads.
        homeWindow_.reset();
        settle();
    }
}

// The action and the editing flow over a fake picker, a recent password confirmation and a PUT.
class HomeHeaderEditTest : public HomeHeaderImageTest {
public:
    // For the cases of a table, which act on the fixture from outside.
    FakeOfficeServer &server() { return *server_; }
    AppSession &session() { return *session_; }

    void SetUp() override
    {
        HomeHeaderImageTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        // Stands in for the file dialog. The coroutine reaches the fixture through the captured
        // this, so the installed picker has to stay in place until a pick under way has ended.
        setImagePicker([this](QWidget *) -> Task<std::vector<PickedFile>> {
            ++picks_;
            co_return picked_;
        });
        routes();
    }
    // The version read, the save and a recent password confirmation, all answered.
    void routes()
    {
        for (const char *path : { officePath, platformPath }) {
            // Version 7 without a picture: the edit flow reads it first and sends it back as
            // expected_version.
            server_->route("GET", path, jsonReply(R"({"version": 7})"));
            server_->route("PUT", path, jsonReply(R"({"ok": true})"));
        }
        // A recent confirmation lets the save go on without the password dialog; cases that want
        // the dialog route {"recent": false} over this.
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": true, "valid_for_seconds": 300})"));
    }

    // A file of exactly size bytes: a picture followed by padding.
    PickedFile file(qint64 size, const char *name = "header.png")
    {
        QByteArray bytes = png(Qt::red);
        // A PNG decoder stops at the image's end mark, so the zeros change the size but not the
        // picture. The size must be at least the PNG's own length, since nothing is cut off for a
        // smaller one.
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        const QString path = folder_.filePath(QString::fromLatin1(name));
        QFile out(path);
        // Write-only opening empties an existing file, so one name can serve a file of 4,000,001
        // bytes and then one of 100.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return PickedFile::onDisk(QString::fromLatin1(name), path);
    }
    // The action over a banner-sized widget of the test's window, under a scope holding design.
    HomeHeaderImageAction &action(AppSession *session, DeveloperDesign *design = nullptr)
    {
        homeWindow_ = std::make_unique<QWidget>();
        homeWindow_->resize(900, 400);
        auto *banner = new QWidget;
        banner->setFixedSize(800, 160);
        // The action takes no design argument. The banner is put under the scope first, so that
        // the action built on it can find the design above.
        auto *scope = new DesignScope(design, banner, homeWindow_.get());
        scope->setGeometry(0, 0, 800, 160);
        auto *made = new HomeHeaderImageAction(context(), session, banner);
        homeWindow_->show();
        settle();
        return *made;
    }
    HomeHeaderImageDialog *dialog()
    {
        HomeHeaderImageDialog *found = nullptr;
        // Ends with null when no dialog appears in time, so callers assert the result before using
        // it.
        processUntil([&] { return (found = shownWindow<HomeHeaderImageDialog>()) != nullptr; });
        return found;
    }
    template<class W> static W *shownWindow()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // Closed dialogs may linger until their deferred deletion, so only visible windows
            // count.
            if (auto *found = qobject_cast<W *>(window); found && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }
    static void press(QWidget *dialog, const char *button)
    {
        // The dialog must have a button of this name. click() acts at once, but does nothing on a
        // disabled button.
        dialog->findChild<QPushButton *>(QString::fromLatin1(button))->click();
    }
    std::vector<FakeRequest> puts(const char *path = officePath) { return requestsTo(path, "PUT"); }
    const QString failure
        = u"Could not publish the image. Check image type, size and connection, then retry."_qs;

    QTemporaryDir folder_;
    std::vector<PickedFile> picked_;
    // Counts the calls of the picker, which shows that a click started the flow even when no
    // dialog follows.
    int picks_ = 0;
};

TEST_F(HomeHeaderEditTest, WhoGetsWhichButton)
{
    std::unique_ptr<AppSession> owner
        = signedInSession(*server_, startedVault(*server_), userPrincipal(9, "PLATFORM_OWNER"), time_);
    // The add button needs both an edited design and its owner's session; a row with only one of
    // the two gets no button. The office pencil depends on the signed-in role.
    const struct {
        const char *what;
        const char *role;
        bool editing;
        bool ownerInDesign;
        const char *button;
    } rows[] = {
        { "an office owner holding a token", "OFFICE_OWNER", false, false, "edit-office-header-image" },
        { "a lawyer", "LAWYER", false, false, nullptr },
        { "a platform owner outside a design", "PLATFORM_OWNER", false, false, nullptr },
        { "a design edited by the platform owner", "LAWYER", true, true, "add-home-header-image" },
        { "a design of the platform owner not being edited", "LAWYER", false, true, nullptr },
        { "an edited design without its owner", "LAWYER", true, false, nullptr },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        signInAs(row.role, Json::array());
        DeveloperDesign design;
        design.setEditing(row.editing);
        if (row.ownerInDesign) {
            design.setOwnerSession(owner.get());
        }
        HomeHeaderImageAction &made = action(session_.get(), &design);
        // No button is compared as an empty name, so one check covers the right button, a wrong
        // one and none.
        EXPECT_EQ(made.button() ? made.button()->objectName() : QString(),
            row.button ? QString::fromLatin1(row.button) : QString());
        if (made.button()) {
            // The position is taken within the 800 × 160 banner: the pencil sits 8 in from the
            // left and top, the add button 8 from the right and 6 from the bottom.
            const QPoint at = made.mapTo(made.parentWidget(), QPoint());
            // The pencil at the top-left, the add-photo button at the bottom-right.
            EXPECT_EQ(
                at, row.editing ? QPoint(800 - 8 - made.width(), 160 - 6 - made.height()) : QPoint(8, 8));
        }
        // The scope in this window points at the row's design, which ends with the loop body, so
        // the window has to go first.
        homeWindow_.reset();
    }
}

TEST_F(HomeHeaderEditTest, TheOfficeHeaderIsSentWithTheVersionItReplaces)
{
    // Exactly the accepted limit, so this also covers the largest file that can be sent.
    const PickedFile largest = file(4'000'000);
    picked_ = { largest };
    HomeHeaderImageAction &made = action(session_.get());
    const int revision = homeHeaderRevision().value();
    made.button()->click();
    HomeHeaderImageDialog *shown = dialog();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), 700);
    // The office header is given no choice of fit, yet the body below still carries "cover", the
    // fit an office header is shown with.
    EXPECT_FALSE(shown->findChild<QComboBox *>(u"home-header-image-fit"_qs));
    EXPECT_EQ(shown->findChild<QPushButton *>(u"save"_qs)->text(), u"Save image"_qs);
    press(shown, "save");
    ASSERT_TRUE(processUntil([&] { return !puts().empty(); }));
    // The file is read back whole and compared, padding included: the bytes are sent as they are
    // on disk, not encoded anew from the decoded picture.
    QFile sent(largest.path);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    const Json body = Json::parse(puts().front().body.toStdString());
    EXPECT_EQ(body,
        (Json { { "expected_version", 7 }, { "image_base64", sent.readAll().toBase64().toStdString() },
            { "fit", "cover" } }));
    ASSERT_TRUE(processUntil([&] { return notices_.contains(u"Image saved."_qs); }));
    // Raised exactly once for a save, which is the signal that makes shown banners read again.
    EXPECT_EQ(homeHeaderRevision().value(), revision + 1);
}

TEST_F(HomeHeaderEditTest, ThePlatformHeaderTakesTheChosenFitForTheDesignsOwner)
{
    std::unique_ptr<AppSession> owner
        = signedInSession(*server_, startedVault(*server_), userPrincipal(9, "PLATFORM_OWNER"), time_);
    signInAs("LAWYER", Json::array());
    DeveloperDesign design;
    design.setEditing(true);
    design.setOwnerSession(owner.get());
    // The bytes are a PNG under a .jpg name, which passes because the rule for accepted files
    // looks at the name and the size alone.
    picked_ = { file(1000, "wide.jpg") };
    HomeHeaderImageAction &made = action(session_.get(), &design);
    made.button()->click();
    HomeHeaderImageDialog *shown = dialog();
    ASSERT_TRUE(shown);
    auto *fit = shown->findChild<QComboBox *>(u"home-header-image-fit"_qs);
    ASSERT_TRUE(fit);
    EXPECT_EQ(shown->fit(), u"contain"_qs);
    // The entry is looked up by its data rather than its label, so the test does not depend on the
    // order or wording of the list.
    fit->setCurrentIndex(fit->findData(u"cover"_qs));
    EXPECT_EQ(shown->findChild<QPushButton *>(u"save"_qs)->text(), u"Publish image for everyone"_qs);
    press(shown, "save");
    ASSERT_TRUE(processUntil([&] { return !puts(platformPath).empty(); }));
    EXPECT_EQ(json::text(Json::parse(puts(platformPath).front().body.toStdString()), "fit"), u"cover"_qs);
    // The page's own session belongs to a lawyer; the save must go to the platform's path and
    // leave the office header alone.
    EXPECT_TRUE(puts().empty());
}

TEST_F(HomeHeaderEditTest, FailuresShowOneNoticeAndCancellingShowsNothing)
{
    const struct {
        const char *what;
        std::function<void(HomeHeaderEditTest &)> arrange;
        // What the test does once the dialog is shown; null: the flow ends before it.
        std::function<void(HomeHeaderEditTest &, HomeHeaderImageDialog *)> atDialog;
        // Whether the failure text is expected. A user who cancels, or a session that changes
        // hands, gets no notice.
        bool notice;
    } rows[] = {
        { "a file one byte too large is not read",
            [](HomeHeaderEditTest &t) { t.picked_ = { t.file(4'000'001) }; }, nullptr, true },
        { "a file of another type", [](HomeHeaderEditTest &t) { t.picked_ = { t.file(100, "header.gif") }; },
            nullptr, true },
        { "a failed version read",
            [](HomeHeaderEditTest &t) {
                t.picked_ = { t.file(100) };
                t.server().route("GET", officePath, jsonReply("{}", 500));
            },
            nullptr, true },
        { "a refused password",
            [](HomeHeaderEditTest &t) {
                t.picked_ = { t.file(100) };
                // Without a recent confirmation the save asks for the password, and the 403 then
                // refuses the one typed in.
                t.server().route("GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": false})"));
                t.server().route("POST", "/api/v1/auth/reauth", jsonReply(R"({"error": "wrong"})", 403));
            },
            [](HomeHeaderEditTest &, HomeHeaderImageDialog *dialog) {
                press(dialog, "save");
                OwnerPasswordDialog *password = nullptr;
                ASSERT_TRUE(
                    processUntil([&] { return (password = shownWindow<OwnerPasswordDialog>()) != nullptr; }));
                password->field()->setText(u"wrong"_qs);
                press(password, "confirm");
            },
            true },
        { "a refused save",
            [](HomeHeaderEditTest &t) {
                t.picked_ = { t.file(100) };
                // The server's refusal when the version sent is no longer the current one; the
                // flow treats it like the other failures and shows the same notice.
                t.server().route("PUT", officePath, jsonReply(R"({"error": "stale"})", 409));
            },
            [](HomeHeaderEditTest &, HomeHeaderImageDialog *dialog) { press(dialog, "save"); }, true },
        { "a cancelled picker", [](HomeHeaderEditTest &t) { t.picked_ = {}; }, nullptr, false },
        { "a cancelled dialog", [](HomeHeaderEditTest &t) { t.picked_ = { t.file(100) }; },
            [](HomeHeaderEditTest &, HomeHeaderImageDialog *dialog) { press(dialog, "cancel"); }, false },
        { "a cancelled password",
            [](HomeHeaderEditTest &t) {
                t.picked_ = { t.file(100) };
                t.server().route("GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": false})"));
            },
            [](HomeHeaderEditTest &, HomeHeaderImageDialog *dialog) {
                press(dialog, "save");
                OwnerPasswordDialog *password = nullptr;
                ASSERT_TRUE(
                    processUntil([&] { return (password = shownWindow<OwnerPasswordDialog>()) != nullptr; }));
                press(password, "cancel");
            },
            false },
        { "another user signed in while the dialog is open",
            [](HomeHeaderEditTest &t) { t.picked_ = { t.file(100) }; },
            [](HomeHeaderEditTest &t, HomeHeaderImageDialog *dialog) {
                // The new token makes the session another user's between opening the dialog and
                // saving, so the save is dropped without a PUT. Nothing in the loop puts the token
                // back: a row added after this one would start with it.
                t.session().api().setToken(u"tok-other"_qs);
                press(dialog, "save");
            },
            false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Puts the good answers back before the row replaces some of them. The other way round,
        // the row's failure would be overwritten.
        routes();
        row.arrange(*this);
        notices_.clear();
        const size_t gets = requestsTo(officePath, "GET").size();
        const size_t saves = puts().size();
        HomeHeaderImageAction &made = action(session_.get());
        const int picks = picks_;
        made.button()->click();
        // Waits for this row's pick, counted from the value before the click, because picks_ runs
        // on over the rows.
        ASSERT_TRUE(processUntil([&] { return picks_ == picks + 1; }));
        if (row.atDialog) {
            HomeHeaderImageDialog *shown = dialog();
            ASSERT_TRUE(shown);
            row.atDialog(*this, shown);
        }
        if (row.notice) {
            EXPECT_TRUE(processUntil([&] { return notices_.contains(failure); }));
        }
        drain();
        // For rows without a notice the drain is what gives this check its worth, as there is no
        // event to wait for.
        EXPECT_EQ(notices_.contains(failure), row.notice);
        EXPECT_FALSE(notices_.contains(u"Image saved."_qs));
        // A file refused before it is read asks nothing of the server.
        if (QLatin1String(row.what).startsWith(QLatin1String("a file"))) {
            EXPECT_EQ(requestsTo(officePath, "GET").size(), gets);
        }
        // Only the refused save reached the server with a PUT.
        EXPECT_EQ(
            puts().size(), saves + (QLatin1String(row.what) == QLatin1String("a refused save") ? 1 : 0));
        EXPECT_FALSE(shownWindow<QDialog>());
        homeWindow_.reset();
        settle();
    }
}

// The editor by name runs on an editor of its own over the caller's view: it goes when the flow
// ends, and when the view goes first the caller's wait ends with it, nothing sent.
TEST_F(HomeHeaderEditTest, TheEditorByNameEndsWithItsFlowOrItsView)
{
    enum class AtDialog { none, save, closeView };
    const struct {
        const char *what;
        // What the test does once the dialog is shown; none: the picker is cancelled.
        AtDialog atDialog;
        bool saved;
    } rows[] = {
        { "a cancelled picker", AtDialog::none, false },
        { "a saved picture", AtDialog::save, true },
        { "the view closed under the dialog", AtDialog::closeView, false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        routes();
        notices_.clear();
        // An empty result is what the picker gives when it is cancelled; the flow then ends
        // without a dialog.
        picked_ = row.atDialog == AtDialog::none ? std::vector<PickedFile> {}
                                                 : std::vector<PickedFile> { file(100) };
        const size_t saves = puts().size();
        homeWindow_ = std::make_unique<QWidget>();
        homeWindow_->show();
        // Becomes null by itself when the window is destroyed, which the checks at the end use to
        // tell the two outcomes apart.
        QPointer<QWidget> view = homeWindow_.get();
        auto ended = std::make_shared<bool>(false);
        // Everything comes in as parameters, which live in the coroutine's frame. A captured
        // variable would live in the lambda object, which ends with the loop body.
        const auto edit = [](QWidget *over, PageContext context, AppSession *session,
                              std::shared_ptr<bool> done) -> Task<> {
            co_await editHomeHeaderImage(over, std::move(context), *session, true);
            *done = true;
        };
        QObject holder;
        launch(&holder, edit(view, context(), session_.get(), ended), [](const ApiFailure &) {});
        if (row.atDialog != AtDialog::none) {
            HomeHeaderImageDialog *shown = dialog();
            ASSERT_TRUE(shown);
            if (row.atDialog == AtDialog::save) {
                press(shown, "save");
            } else {
                // Destroys the view while the flow is still waiting at its dialog.
                homeWindow_.reset();
            }
        }
        // Only a save has an end to wait for here; the other rows rely on the drain below.
        if (row.saved) {
            ASSERT_TRUE(processUntil([&] { return *ended; }));
            EXPECT_TRUE(notices_.contains(u"Image saved."_qs));
        }
        drain();
        EXPECT_EQ(puts().size(), saves + (row.saved ? 1 : 0));
        EXPECT_FALSE(shownWindow<QDialog>());
        // deleteLater() may still be pending after the drain; sending these events now makes sure
        // an editor that was let go is really gone before the search below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // With the view alive the flow must have ended and left no editor in it. With the view
        // gone, the user must not be told of a failure.
        if (view) {
            EXPECT_TRUE(*ended);
            EXPECT_TRUE(view->findChildren<HomeHeaderImageEditor *>().isEmpty());
        } else {
            EXPECT_FALSE(notices_.contains(failure));
        }
        homeWindow_.reset();
        settle();
    }
}

TEST_F(HomeHeaderEditTest, TheArabicDialogReadsRightToLeft)
{
    // Set before context() is called, so that the dialog is built in Arabic.
    language_ = "ar";
    HomeHeaderImageDialog shown(context(), png(Qt::red), false);
    EXPECT_TRUE(laidOutRightToLeft(&shown));
    EXPECT_EQ(shown.windowTitle(), u"صورة هيدر الصفحة الرئيسية"_qs);
    // Bytes that do not decode still give a dialog, with a null image.
    HomeHeaderImageDialog invalid(context(), QByteArray("not a picture"), true);
    EXPECT_TRUE(invalid.image().isNull());
}

} // namespace
} // namespace rarade::test
