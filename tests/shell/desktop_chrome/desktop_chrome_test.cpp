// The desktop chrome of a wide window as its page and its user meet it, on a fake web view: what
// "ready" sends and in what order, assets in awaited chunks, the native page's rectangle and cover,
// the messages it ignores, the start failure, the activity it records, the roster and the shell's
// hand-over from build to build.
#include "app/net/api/api_client.h"
#include "app/shell/desktop_chrome/desktop_chrome.h"
#include "app/shell/main_shell.h"
#include "app/shell/personal_quick_access.h"
#include "app/ui/notices.h"
#include "app/ui/theme.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace rarade::test {
namespace {

// Opens the shell on fake web views and plays the page's part by posting its messages. What the
// chrome does in return is read from the scripts it sent, the native slot's place and visibility,
// and the requests that reached the fake server.
class DesktopChromePage : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The chrome stays under its cover after opening, so a test decides itself when the page
        // has painted.
        autoShowChrome_ = false;
        // The olive palette. The page's brand flag is its reverse, so a fresh chrome sends
        // applyTheme(false).
        theme_ = applicationRootTheme(true);
        probe({ "ModulePage", "OfficeFaqPage" });
    }

    DesktopChrome &desktop() const { return *shell_->desktop(); }
    // The view and record are those of the chrome made last, so after a test opens another window
    // they follow to the new one.
    FakeChromeView &view() const { return *chromes_.last(); }
    FakeChromeRecord &record() const { return chromes_.lastRecord(); }
    QWidget *nativeSlot() const { return desktop().nativeSlot(); }
    bool covered() const
    {
        // Asks whether the cover would show if the window did, so the answer does not depend on
        // the window being on screen.
        return desktop().findChild<QWidget *>(u"desktop-cover"_qs)->isVisibleTo(window_.get());
    }
    bool nativeShown() const { return nativeSlot()->isVisibleTo(window_.get()); }

    void post(const char *message)
    {
        // Sends the text as it stands instead of parsing it first, which lets tests post broken
        // JSON too.
        view().post(QString::fromUtf8(message));
        settle();
    }
    // The surface shown and painted with its font, over the rectangle of this message.
    void paintWith(const char *bounds)
    {
        // All three are needed before the native page shows: the page asks for it, says where it
        // goes and reports a paint with the font. The paint comes last because it is what lifts
        // the cover.
        post(R"({"action":"surface","native":true})");
        post(bounds);
        post(R"({"action":"paintReady","font":true})");
    }

    // The scripts sent, each by its call, an asset's chunks as one "asset:<name>".
    QStringList calls() const
    {
        static const QRegularExpression assetName(uR"re(^raradeAsset\("([^"]+)")re"_qs);
        QStringList out;
        for (const QString &script : record().scripts) {
            const QRegularExpressionMatch asset = assetName.match(script);
            QString call = asset.hasMatch()            ? u"asset:"_qs + asset.captured(1)
                : script.startsWith(u"raradeReceive(") ? u"raradeReceive"_qs
                                                       : script;
            // Just neighbouring chunks of the same asset fold into one entry. Two state paints in
            // a row stay two, so a repeated paint is not hidden from the order checks.
            if (out.isEmpty() || out.back() != call || !call.startsWith(u"asset:")) {
                out.push_back(call);
            }
        }
        return out;
    }
    // The bytes and last flag of each chunk of the asset name, in order.
    std::vector<std::pair<QByteArray, bool>> chunks(const QString &name) const
    {
        // The asset's name goes into the expression as it is, so it must hold no special
        // characters. Base64 has no quotation mark, which lets the payload run up to the next one.
        const QRegularExpression chunk(
            u"^raradeAsset\\(\"%1\",\"[^\"]+\",\"([^\"]*)\",(true|false)\\);$"_qs.arg(name));
        std::vector<std::pair<QByteArray, bool>> out;
        for (const QString &script : record().scripts) {
            const QRegularExpressionMatch match = chunk.match(script);
            if (match.hasMatch()) {
                out.emplace_back(
                    QByteArray::fromBase64(match.captured(1).toLatin1()), match.captured(2) == u"true");
            }
        }
        return out;
    }
    void sendAsset(QByteArray bytes)
    {
        // Starts a transfer without the page's "ready", so a test can choose the size of the asset
        // and has no other scripts in between. A failure is ignored, as the scripts sent are what
        // the tests look at.
        DesktopChromeController &controller = desktop().controller();
        controller.run(
            controller.asset(u"font"_qs, u"font/ttf"_qs, std::move(bytes)), [](const ApiFailure &) {});
    }
    // The activity kinds reported to the office since the last shell opened, in order.
    QStringList reportedKinds() const
    {
        QStringList kinds;
        const std::vector<FakeRequest> reports = requestsTo("/api/v1/office/activity", "POST");
        // The fake server keeps its requests for the whole test, so the reports of earlier windows
        // are skipped by their count.
        for (size_t i = reportsBefore_; i < reports.size(); ++i) {
            kinds << json::text(json::parse(reports[i].body), "kind").value_or(QString());
        }
        return kinds;
    }
    MainShell &open(int width = 1280)
    {
        // Counted before the shell is made, so anything it reports while opening belongs to this
        // window.
        reportsBefore_ = requestsTo("/api/v1/office/activity", "POST").size();
        return openShell(width);
    }
    size_t reportsBefore_ = 0;
    static QByteArray resource(const char *path)
    {
        QFile file { QString::fromLatin1(path) };
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(DesktopChromePage, ReadySendsStatePresencePageThemeAndTheAssetsAndASecondReadyAllAgain)
{
    signIn(officeUser(permissions("cases.read")));
    // The shortcuts this user stored, one of them no longer allowed.
    const ApiClient &api = session_->api();
    // The storage key is made of the server, the office and the user, so the write comes after
    // signing in, and before opening so that the chrome finds it. The stored platformServers must
    // not come back: the state ends up with "cases" alone.
    runToEnd(
        api.vault().write(PersonalQuickAccess::storageKey(api.server(), api.office(), session_->userId()),
            uR"({"version":1,"routes":["cases","platformServers"]})"_qs));
    open();
    ASSERT_EQ(record().loads.size(), 1);
    const QStringList expected { u"raradeReceive"_qs, u"window.raradePresence?.(false);"_qs,
        u"state.page=\"dash\";render();"_qs, u"applyTheme(false);"_qs, u"asset:logo"_qs, u"asset:header"_qs,
        u"asset:font"_qs,
        // The lists' first load paints when all its reads are in.
        u"raradeReceive"_qs, u"window.raradePresence?.(false);"_qs };
    // The same view is told "ready" twice, as happens when a page loads again. The second round
    // must send everything anew and not assume that the page still has its assets.
    for (const char *round : { "first", "second" }) {
        SCOPED_TRACE(round);
        record().scripts.clear();
        post(R"({"action":"ready"})");
        // The last two calls depend on replies from the server's thread, so the test waits for
        // their number and then compares the order.
        ASSERT_TRUE(processUntil([&] { return calls().size() >= expected.size(); }));
        EXPECT_EQ(calls(), expected);
        // The whole picture arrives, in order.
        for (const auto &[name, path] : { std::pair { "logo", ":/assets/brand/zirore_vavoz_logo.png" },
                 std::pair { "header", ":/assets/zirore_vavoz_oman_header.jpg" },
                 std::pair { "font", ":/assets/desktop/Cairo.ttf" } }) {
            // Each chunk is decoded by itself and then joined, so a chunk that was cut in the
            // middle of the encoded text would not give the file's bytes back.
            QByteArray joined;
            for (const auto &[bytes, last] : chunks(QLatin1String(name))) {
                joined += bytes;
            }
            EXPECT_EQ(joined, resource(path)) << name;
            ASSERT_FALSE(chunks(QLatin1String(name)).empty()) << name;
            EXPECT_TRUE(chunks(QLatin1String(name)).back().second) << name;
        }
    }
    const QString receive = record().scripts.front();
    ASSERT_TRUE(receive.startsWith(u"raradeReceive(") && receive.endsWith(u");"));
    // The call's opening is 14 characters and its ending two, so the JSON is the text without
    // those 16.
    const Json state = json::parse(receive.mid(14, receive.size() - 16).toUtf8());
    // The default is the opposite of what is expected, so a missing key fails as well.
    EXPECT_EQ(state.value("arabic", true), false);
    EXPECT_TRUE(state.contains("name") && state.contains("role"));
    const Json &navigation = state.at("navigation");
    ASSERT_TRUE(navigation.is_array() && !navigation.empty());
    EXPECT_EQ(navigation.front().value("key", ""), "dashboard");
    EXPECT_EQ(navigation.front().value("label", ""), "Dashboard");
    EXPECT_EQ(state.at("quickRoutes"), Json::array({ "cases" }));
}

TEST_F(DesktopChromePage, ThePlatformOwnerGetsNoOfficeHeaderPicture)
{
    signIn(officeUser(permissions("platform.manage"), "PLATFORM_OWNER"));
    open();
    post(R"({"action":"ready"})");
    // The logo and font are checked along with the missing header, so the test cannot pass just
    // because no assets were sent at all.
    const QStringList sent = calls();
    EXPECT_TRUE(sent.contains(u"asset:logo"_qs) && sent.contains(u"asset:font"_qs));
    EXPECT_FALSE(sent.contains(u"asset:header"_qs));
}

TEST_F(DesktopChromePage, AnAssetGoesInAwaitedChunksOnlyTheLastMarkedAndStopsWithTheChrome)
{
    open();
    record().scripts.clear();
    // 300000 bytes make two chunks of 147456 and a rest of 5088. The full size is a multiple of
    // three, so its base64 needs no padding.
    const QByteArray font(300000, 'f');
    // The hold applies to one script. It keeps the first chunk unanswered, which shows that the
    // second is not sent ahead of the answer.
    record().holdNext = true;
    sendAsset(font);
    // Each chunk waits for the one before it to have run.
    ASSERT_EQ(record().scripts.size(), 1);
    // Set before the release, because releasing the first chunk sends the second at once and that
    // one has to be held too. The third is left free to finish.
    record().holdNext = true;
    ASSERT_TRUE(record().release());
    ASSERT_EQ(record().scripts.size(), 2);
    ASSERT_TRUE(record().release());
    const auto sent = chunks(u"font"_qs);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].first.size(), 147456);
    EXPECT_EQ(sent[1].first.size(), 147456);
    EXPECT_EQ(sent[2].first.size(), 5088);
    EXPECT_EQ(sent[0].second || sent[1].second, false);
    EXPECT_TRUE(sent[2].second);
    EXPECT_EQ(sent[0].first + sent[1].first + sent[2].first, font);

    record().scripts.clear();
    sendAsset(QByteArray());
    EXPECT_TRUE(record().scripts.isEmpty()) << "an empty asset sends nothing";

    // The transfer is stopped with its first chunk still waiting. The answer then arrives for a
    // chrome that is gone, and the two chunks left must not be sent.
    record().holdNext = true;
    sendAsset(font);
    ASSERT_EQ(record().scripts.size(), 1);
    // A narrow window disposes of the chrome mid-transfer.
    resize(700);
    ASSERT_FALSE(shell_->desktop());
    EXPECT_TRUE(record().release());
    settle();
    EXPECT_EQ(record().scripts.size(), 1);
}

TEST_F(DesktopChromePage, BoundsPlaceTheNativePageScaledFromPageUnitsAndBadOnesLeaveIt)
{
    // Page coordinates are the screen's in Arabic too.
    language_ = "ar";
    open();
    window_->resize(1500, 1200);
    settle();
    ASSERT_EQ(desktop().size(), QSize(1500, 1200));
    // The chrome is 1500 by 1200 and the page calls itself 1000 by 800, so both directions scale
    // by 1.5: left 100 becomes 150, top 50 becomes 75 and 400 by 300 becomes 600 by 450. Mirroring
    // for Arabic would have put the left edge at 750.
    paintWith(
        R"({"action":"bounds","left":100,"top":50,"width":400,"height":300,"viewportWidth":1000,"viewportHeight":800})");
    const QRect placed(150, 75, 600, 450);
    ASSERT_TRUE(nativeShown());
    EXPECT_EQ(nativeSlot()->geometry(), placed);
    EXPECT_TRUE(shell_->page() && nativeSlot()->isAncestorOf(shell_->page()));

    // A message with a missing, non-numeric or non-positive size is dropped whole and the old
    // place stays. A negative left is valid and scales to -15. A width of 2000 would scale to 3000
    // and is cut to the chrome's 1500.
    const struct {
        const char *name;
        const char *message;
        QRect expected;
    } rows[] = {
        { "width 0",
            R"({"action":"bounds","left":0,"top":0,"width":0,"height":300,"viewportWidth":1000,"viewportHeight":800})",
            placed },
        { "negative height",
            R"({"action":"bounds","left":0,"top":0,"width":400,"height":-3,"viewportWidth":1000,"viewportHeight":800})",
            placed },
        { "missing field",
            R"({"action":"bounds","left":0,"width":400,"height":300,"viewportWidth":1000,"viewportHeight":800})",
            placed },
        { "null width",
            R"({"action":"bounds","left":0,"top":0,"width":null,"height":300,"viewportWidth":1000,"viewportHeight":800})",
            placed },
        { "text width",
            R"({"action":"bounds","left":0,"top":0,"width":"400","height":300,"viewportWidth":1000,"viewportHeight":800})",
            placed },
        { "no viewport",
            R"({"action":"bounds","left":0,"top":0,"width":400,"height":300,"viewportWidth":0,"viewportHeight":800})",
            placed },
        { "negative left",
            R"({"action":"bounds","left":-10,"top":50,"width":400,"height":300,"viewportWidth":1000,"viewportHeight":800})",
            QRect(-15, 75, 600, 450) },
        { "wider than the chrome",
            R"({"action":"bounds","left":0,"top":0,"width":2000,"height":300,"viewportWidth":1000,"viewportHeight":800})",
            QRect(0, 0, 1500, 450) },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Puts the slot back first, so a row that moves it does not change what the next one
        // starts from.
        nativeSlot()->setGeometry(placed);
        post(row.message);
        EXPECT_EQ(nativeSlot()->geometry(), row.expected);
    }
}

TEST_F(DesktopChromePage, TheNativePageWaitsForAPaintWithTheFontAndAPaintWithoutItCoversAgain)
{
    open();
    EXPECT_TRUE(covered());
    const QImage cover = desktop().findChild<QWidget *>(u"desktop-cover"_qs)->grab().toImage();
    EXPECT_EQ(cover.pixelColor(2, 2).rgba(), DesktopChrome::coverColour);
    EXPECT_TRUE(desktop().findChild<QWidget *>(u"desktop-progress"_qs)->isVisibleTo(window_.get()));
    post(R"({"action":"surface","native":true})");
    post(
        R"({"action":"bounds","left":0,"top":0,"width":500,"height":500,"viewportWidth":1000,"viewportHeight":1000})");
    // Knowing the place and the wish to show is not enough: without a paint the native page would
    // appear over a page not yet drawn.
    EXPECT_TRUE(covered());
    EXPECT_FALSE(nativeShown());
    post(R"({"action":"paintReady","font":true})");
    EXPECT_FALSE(covered());
    EXPECT_TRUE(nativeShown());
    post(R"({"action":"surface","native":false})");
    EXPECT_FALSE(nativeShown());
    post(R"({"action":"surface","native":true})");
    // The surface is wanted again at this point, so it is the paint without the font alone that
    // brings the cover back and hides the native page.
    post(R"({"action":"paintReady","font":false})");
    EXPECT_TRUE(covered());
    EXPECT_FALSE(nativeShown());
}

TEST_F(DesktopChromePage, MessagesOfNoUseOrTheWrongShapeDoNothing)
{
    // Counts the requests to switch the palette. The page's brand flag is false at the start, so a
    // theme message saying false asks for what is already there and must not count.
    int switches = 0;
    onAppearance_ = [&switches] { ++switches; };
    MainShell &shell = open();
    paintWith(
        R"({"action":"bounds","left":0,"top":0,"width":500,"height":500,"viewportWidth":1000,"viewportHeight":1000})");
    const QRect placed = nativeSlot()->geometry();
    const QString selected = shell.selection().key;
    // The messages fail at different depths: text that is no JSON, JSON that is no object, an
    // unknown action, and a known action whose value has the wrong type. Values are not converted,
    // so "true" and 1 are no booleans.
    for (const char *message : {
             R"({"action":"theme","brand":false})", // the flag it has
             R"({"action":"theme","brand":"true"})",
             R"({"action":"theme","brand":1})",
             R"({"action":"theme"})",
             R"(["ready"])",
             R"("ready")",
             R"({"action":"flyAway"})",
             R"({"action":7})",
             R"({"action":"navigate","key":5})",
             R"({"action":"navigate","key":"platformServers"})", // not in this user's navigation
             R"({"action":"surface","native":"false"})",
             R"({"action":"paintReady","font":0})",
             R"({"action":"activity","kind":"typing","genuine":"yes"})",
             R"({"action":"ready")",
             "",
         }) {
        SCOPED_TRACE(message);
        record().scripts.clear();
        post(message);
        EXPECT_TRUE(record().scripts.isEmpty());
        EXPECT_EQ(switches, 0);
        EXPECT_EQ(shell.selection().key, selected);
        EXPECT_TRUE(nativeShown());
        EXPECT_EQ(nativeSlot()->geometry(), placed);
    }
    EXPECT_TRUE(reportedKinds().isEmpty());
    // A valid message at the end shows that the counter is connected and that the bad ones did not
    // stop the chrome from listening.
    post(R"({"action":"theme","brand":true})");
    EXPECT_EQ(switches, 1);
}

TEST_F(DesktopChromePage, AChromeThatCannotStartSaysSoInArabicOnly)
{
    // The first four rows spoil something before the shell opens. The two without a function open
    // normally and fail afterwards.
    const struct {
        const char *name;
        std::function<void()> set;
    } rows[] = {
        { "the load fails", [this] { chromes_.failLoads = true; } },
        { "no web view maker", [this] { noChromeViews_ = true; } },
        { "the maker makes none", [this] { chromes_.refuse = true; } },
        { "the page text is missing", [this] { chromePagePath_ = u":/no/such/page.html"_qs; } },
        { "the view fails once loaded", nullptr },
        { "the view fails after the page painted", nullptr },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The window goes first, so no chrome of the previous row is left when its fake views are
        // replaced. The other settings are then put back, as a row spoils just one of them.
        window_.reset();
        chromes_ = {};
        noChromeViews_ = false;
        chromePagePath_.clear();
        if (row.set) {
            row.set();
        }
        open();
        if (!row.set) {
            // The row's name decides this step, so renaming the last row would silently make it
            // the same as the one before.
            if (std::string_view(row.name).ends_with("painted")) {
                post(R"({"action":"paintReady","font":true})");
                ASSERT_FALSE(covered());
            }
            view().fail();
            settle();
        }
        auto *error = desktop().findChild<QLabel *>(u"desktop-error"_qs);
        // In the last row the page was already visible, so a late failure has to put the cover
        // back and not merely leave it on.
        EXPECT_TRUE(covered());
        ASSERT_TRUE(error->isVisibleTo(window_.get()));
        // Arabic although the shell runs in English here.
        EXPECT_EQ(error->text(), u"تعذر فتح الواجهة. أعد المحاولة."_qs);
        EXPECT_FALSE(desktop().findChild<QWidget *>(u"desktop-progress"_qs)->isVisibleTo(window_.get()));
        EXPECT_TRUE(desktop().findChildren<QPushButton *>().isEmpty()) << "no retry";
    }
}

TEST_F(DesktopChromePage, KeysInATextFieldRecordTypingOrEditingAndNothingElse)
{
    // An empty kind means that nothing may be reported. Ctrl+A changes no text, so it is neither
    // typing nor editing, while pasting and deleting are editing.
    const struct {
        const char *name;
        const char *role;
        bool inField;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *kind;
    } rows[] = {
        { "Ctrl+V", "OFFICE_OWNER", true, Qt::Key_V, Qt::ControlModifier, "edit" },
        { "Backspace", "OFFICE_OWNER", true, Qt::Key_Backspace, Qt::NoModifier, "edit" },
        { "a", "OFFICE_OWNER", true, Qt::Key_A, Qt::NoModifier, "typing" },
        { "Ctrl+A", "OFFICE_OWNER", true, Qt::Key_A, Qt::ControlModifier, "" },
        { "a outside a text field", "OFFICE_OWNER", false, Qt::Key_A, Qt::NoModifier, "" },
        { "a by the platform owner", "PLATFORM_OWNER", true, Qt::Key_A, Qt::NoModifier, "" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        window_.reset();
        signIn(officeUser(permissions("cases.read platform.manage"), row.role));
        open();
        // Both widgets sit directly in the window, outside the native slot, so the keys are
        // noticed across the window and the kind of widget makes the difference.
        auto *field = new QLineEdit(window_.get());
        auto *button = new QPushButton(window_.get());
        field->show();
        button->show();
        window_->activateWindow();
        // Focus takes effect only in an active window, and the keys are judged by the widget that
        // has it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QWidget *target = row.inField ? static_cast<QWidget *>(field) : button;
        target->setFocus();
        QTest::keyClick(target, row.key, row.modifiers);
        if (*row.kind) {
            ASSERT_TRUE(processUntil([&] { return !reportedKinds().isEmpty(); }));
            EXPECT_EQ(reportedKinds(), QStringList { QLatin1String(row.kind) });
        } else {
            // Absence cannot be waited for, so the pending work is run and the list must still be
            // empty.
            settle();
            EXPECT_TRUE(reportedKinds().isEmpty());
        }
    }
}

TEST_F(DesktopChromePage, ASelectionSoonAfterAPressInTheNativePageIsTheUsersNavigation)
{
    // The limit itself is outside: 1900 ms after the press still counts as the user's doing,
    // exactly 2000 ms does not.
    const struct {
        const char *name;
        std::chrono::milliseconds after;
        bool recorded;
    } rows[] = {
        { "within 2 s", std::chrono::milliseconds(1900), true },
        { "after 2 s", std::chrono::milliseconds(2000), false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        window_.reset();
        signIn(officeUser(permissions("cases.read")));
        MainShell &shell = open();
        // The native page must be showing for the click below to be a press inside it.
        paintWith(
            R"({"action":"bounds","left":0,"top":0,"width":500,"height":500,"viewportWidth":1000,"viewportHeight":1000})");
        QTest::mouseClick(shell.page(), Qt::LeftButton);
        // Moves the test's clock, so no real time passes between the press and the selection.
        time_.advance(row.after);
        shell.choose(u"cases"_qs);
        settle();
        if (row.recorded) {
            ASSERT_TRUE(processUntil([&] { return !reportedKinds().isEmpty(); }));
            EXPECT_EQ(reportedKinds(), QStringList { u"navigation"_qs });
        } else {
            settle();
            EXPECT_TRUE(reportedKinds().isEmpty());
        }
    }
}

TEST_F(DesktopChromePage, TheActivityMessageRecordsItsKindUnlessThePlatformOwnerSentIt)
{
    for (const auto &[role, recorded] :
        { std::pair { "LAWYER", true }, std::pair { "PLATFORM_OWNER", false } }) {
        SCOPED_TRACE(role);
        window_.reset();
        // Both users get the same permissions, so the role alone explains the different outcome.
        signIn(officeUser(permissions("cases.read platform.manage"), role));
        open();
        post(R"({"action":"activity","kind":"edit","genuine":true})");
        if (recorded) {
            ASSERT_TRUE(processUntil([&] { return !reportedKinds().isEmpty(); }));
            EXPECT_EQ(reportedKinds(), QStringList { u"edit"_qs });
        } else {
            settle();
            EXPECT_TRUE(reportedKinds().isEmpty());
        }
    }
}

TEST_F(DesktopChromePage, TheRosterIsTheOfficesForItsOwnerAndOneselfForOthers)
{
    const QString unavailable = u"بيانات النشاط غير متاحة حالياً."_qs;
    const auto rosters = [this] { return record().scriptsStarting(u"raradeRoster("_qs); };
    // Aisha's "yes" is no boolean, and she must come out as inactive rather than be left out or
    // passed on with the text.
    server_->route("GET", "/api/v1/office/activity",
        jsonReply(R"([{"name":"Salim","active":true},{"name":"Aisha","active":"yes"}])"));
    open();
    post(R"({"action":"workRoster"})");
    ASSERT_TRUE(processUntil([&] { return !rosters().isEmpty(); }));
    EXPECT_EQ(rosters(),
        QStringList {
            uR"(raradeRoster([{"name":"Salim","active":true},{"name":"Aisha","active":false}]);)"_qs });
    EXPECT_EQ(requestsTo("/api/v1/office/activity", "GET").size(), 1u);

    record().scripts.clear();
    // A failed request leaves the page's roster alone: the user gets a notice and no empty list is
    // sent.
    server_->route("GET", "/api/v1/office/activity", jsonReply("{}", 500));
    post(R"({"action":"workRoster"})");
    NoticeBoard *board = NoticeBoard::of(window_.get(), time_);
    ASSERT_TRUE(processUntil([&] { return board->current() == unavailable; }));
    EXPECT_TRUE(rosters().isEmpty());
    // The notice stays for four seconds: it is there at 3999 ms and gone one millisecond later.
    time_.advance(std::chrono::milliseconds(3999));
    EXPECT_EQ(board->current(), unavailable);
    time_.advance(std::chrono::milliseconds(1));
    EXPECT_NE(board->current(), unavailable);

    window_.reset();
    Json principal = officeUser(permissions("cases.read"), "LAWYER");
    // A blank name is passed over for the display name, so the roster says Maha.
    principal["user"]["name"] = "   ";
    principal["user"]["display_name"] = "Maha";
    signIn(principal);
    open();
    // Someone who does not own the office must cause no request. Their roster is made from the
    // session alone, which is why it can be checked right after the post.
    const size_t asked = requestsTo("/api/v1/office/activity", "GET").size();
    post(R"({"action":"workRoster"})");
    EXPECT_EQ(rosters(), QStringList { uR"(raradeRoster([{"name":"Maha","active":false}]);)"_qs });
    EXPECT_EQ(requestsTo("/api/v1/office/activity", "GET").size(), asked);
}

TEST_F(DesktopChromePage, ARosterThatAnswersAfterTheScopeChangedIsDropped)
{
    FakeReply held = jsonReply(R"([{"name":"Salim","active":true}])");
    // The reply is kept back until released, so the scope can change between the question and its
    // answer.
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/office/activity", held);
    open();
    post(R"({"action":"workRoster"})");
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/office/activity", "GET").size() == 1; }));
    // Raises the branch-access generation, and the request now waiting belongs to the old one.
    session_->api().onBranchAccessChanged();
    server_->release("/api/v1/office/activity");
    const size_t gets = requestsTo("/api/v1/office/activity", "GET").size();
    // Waits on a second, unheld roster behind it rather than on a time.
    server_->route("GET", "/api/v1/office/activity", jsonReply(R"([{"name":"Aisha","active":false}])"));
    post(R"({"action":"workRoster"})");
    ASSERT_TRUE(processUntil([&] { return !record().scriptsStarting(u"raradeRoster("_qs).isEmpty(); }));
    settle();
    // One more request than before: the dropped roster is not asked for again by itself.
    EXPECT_EQ(requestsTo("/api/v1/office/activity", "GET").size(), gets + 1);
    // Salim's reply was released before Aisha's request was made, so his absence here means it was
    // dropped and not that it is still to come.
    EXPECT_EQ(record().scriptsStarting(u"raradeRoster("_qs),
        QStringList { uR"(raradeRoster([{"name":"Aisha","active":false}]);)"_qs });
}

TEST_F(DesktopChromePage, TheConnectionMessageShowsTheSyncNoticeFourSeconds)
{
    const QString text = u"تتم المزامنة عند توفر الاتصال."_qs;
    open();
    NoticeBoard *board = NoticeBoard::of(window_.get(), time_);
    post(R"({"action":"connection"})");
    EXPECT_EQ(board->current(), text);
    time_.advance(std::chrono::milliseconds(3999));
    EXPECT_EQ(board->current(), text);
    time_.advance(std::chrono::milliseconds(1));
    EXPECT_NE(board->current(), text);
}

// What the shell's builds do to the chrome, one change at a time.
TEST_F(DesktopChromePage, TheShellKeepsItsChromeWhileItsIdentityHolds)
{
    // The third column says whether the chrome and its web view must survive the change, the last
    // one names a script the page must then get. A null script leaves the scripts unchecked.
    const struct {
        const char *name;
        std::function<void()> change;
        bool sameChrome;
        const char *script;
    } rows[] = {
        { "a new selection", [this] { navigate(u"cases"_qs); }, true, "state.page=\"cases\";render();" },
        { "a palette switch",
            [this] {
                // The red palette, so the page is told true.
                shell_->setTheme(applicationRootTheme(false));
                settle();
            },
            true, "applyTheme(true);" },
        { "another branch-access generation",
            [this] {
                // The generation changes in the session, and the shell acts on it when it builds
                // again. The old chrome showed another scope's data, so a new one takes its place.
                session_->api().onBranchAccessChanged();
                shell_->rebuild();
                settle();
            },
            false, nullptr },
        // The page is told the language with the state, not loaded again.
        { "a language switch",
            [this] {
                shell_->setStrings(Strings(u"ar"_qs));
                settle();
            },
            true, nullptr },
        { "another user",
            [this] {
                // The same session, signed in again on the same office as someone else.
                server_->route("GET", "/api/v1/auth/me",
                    jsonReply(userPrincipal(8, "OFFICE_OWNER", permissions("cases.read"))));
                runToEnd(session_->restore());
                // An assertion inside a lambda leaves just the lambda, so the checks in the loop
                // still run after a failure here.
                ASSERT_EQ(session_->userId(), u"8"_qs);
                shell_->rebuild();
                settle();
            },
            false, nullptr },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        window_.reset();
        signIn(officeUser(permissions("cases.read")));
        MainShell &shell = open();
        post(R"({"action":"ready"})");
        DesktopChrome *before = shell.desktop();
        // Kept as addresses to compare with. Where the chrome is replaced they no longer point to
        // anything and must not be used otherwise.
        ChromeWebView *viewBefore = before->view();
        record().scripts.clear();
        row.change();
        ASSERT_TRUE(shell.desktop());
        EXPECT_EQ(shell.desktop() == before, row.sameChrome);
        EXPECT_EQ(shell.desktop()->view() == viewBefore, row.sameChrome);
        if (row.script) {
            EXPECT_TRUE(record().scripts.contains(QLatin1String(row.script)))
                << record().scripts.join(u'\n').toStdString();
        }
        // The page of this build is the one in the slot, in the native pages' theme of the brand.
        EXPECT_TRUE(shell.desktop()->nativeSlot()->isAncestorOf(shell.page()));
        // Each row opens in olive, and the palette switch alone ends in red. The slot must carry
        // the native theme derived from whichever palette is current, with the brand flag as the
        // reverse of olive.
        const Theme base = applicationRootTheme(std::string_view(row.name) != "a palette switch");
        EXPECT_TRUE(Theme::of(shell.desktop()->nativeSlot())
            == referenceNativeTheme(base, !base.paletteOrDefault().olive));
    }
    // Five rows open one chrome each, and the branch-access and other-user rows make a second: 5 +
    // 2 = 7. A chrome made and thrown away in between would show up here.
    EXPECT_EQ(chromes_.made(), 7);
}

// What the shell hands the chrome of the office's navigation and of the owner's search.
TEST_F(DesktopChromePage, TheNavigationMarksTheEntriesHiddenFromTheSidebarAndTheAdministrationsChildren)
{
    // Reads the navigation as the shell handed it over, before the page's state is made from it.
    // An unknown key gives an empty map, so the comparisons fail normally.
    const auto entry = [this](const char *key) {
        for (const QMap<QString, QString> &item : desktop().controller().config().navigation) {
            if (item.value(u"key"_qs) == QLatin1String(key)) {
                return item;
            }
        }
        return QMap<QString, QString>();
    };
    signIn(officeUser(permissions("cases.read reports.read")));
    open();
    EXPECT_EQ(entry("reports").value(u"sidebar"_qs), u"hidden"_qs);
    EXPECT_EQ(entry("reports").value(u"parent"_qs), u"officeAdministration"_qs);
    // An ordinary entry has no sidebar or parent key at all, rather than empty ones.
    EXPECT_EQ(entry("cases").keys(), (QStringList { u"key"_qs, u"label"_qs }));
    EXPECT_FALSE(desktop().controller().config().onOwnerSearch);

    window_.reset();
    signIn(officeUser(permissions("platform.manage"), "PLATFORM_OWNER"));
    MainShell &shell = open();
    // The callback is set for the platform owner only, so its presence is asserted before it is
    // called.
    ASSERT_TRUE(desktop().controller().config().onOwnerSearch);
    // The leading zeros show that the search travels as text; read as a number it would arrive as
    // 42.
    desktop().controller().config().onOwnerSearch(u"00042"_qs);
    settle();
    EXPECT_EQ(shell.selection().key, u"owner"_qs);
    EXPECT_EQ(shell.searchText(), u"00042"_qs);
}

TEST_F(DesktopChromePage, The800WideWindowIsTheChromesAnd799ThePhones)
{
    MainShell &shell = open(799);
    // At 799 no chrome is made, not even a hidden one, as the count of one at the end confirms.
    // The limit of 800 belongs to the chrome.
    EXPECT_FALSE(shell.desktop());
    EXPECT_TRUE(shown<QWidget>(u"phone-frame"_qs));
    resize(800);
    ASSERT_TRUE(shell.desktop());
    EXPECT_TRUE(shown<QWidget>(u"literal-desktop"_qs));
    EXPECT_FALSE(shown<QWidget>(u"phone-frame"_qs));
    // The page must have moved into the new chrome's slot when the frame changed.
    EXPECT_TRUE(shell.desktop()->nativeSlot()->isAncestorOf(shell.page()));
    EXPECT_EQ(chromes_.made(), 1);
}

} // namespace
} // namespace rarade::test
