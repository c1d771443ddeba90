// The desktop chrome end to end: the real page in the real web engine, the host inside a main shell
// signed in at the fake office server.
#include "app/registry/web_chrome/web_engine_chrome_view.h"
#include "app/ui/theme.h"
#include "tests/shell/shell_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <optional>

namespace rarade::test {
namespace {

// Runs the chrome's page in a real web engine inside a signed-in shell and checks both sides of
// the bridge between them. Tests act on the page through evaluate() and on the shell through its
// own methods. What the page reports back is collected in posts_ and read through last(). Both
// sides answer through the event loop, so a test waits for a result before it reads it. Language,
// sign-in and routes are set before openPainted(), which builds the shell and returns once the
// page has painted.
class RealDesktopChrome : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        signIn(officeUser(permissions("cases.read")));
        // The view maker and the page path must be set before the shell is opened, as the shell
        // builds its chrome from them; followPainted() insists on this kind of view.
        chromeViews_ = WebEngineChromeView::maker();
        chromePagePath_ = QLatin1String(DesktopChrome::defaultPage);
        // True selects the olive palette and false the red one, which the palette test relies on.
        theme_ = applicationRootTheme(true);
        probe({ "ModulePage", "OfficeFaqPage" });
    }

    // Opens the shell and follows the chrome's page until it has painted with its font.
    void openPainted(int width = 1280)
    {
        openShell(width);
        followPainted();
    }
    // Follows the chrome the shell shows now until its page has painted with its font.
    void followPainted()
    {
        // Reports of an earlier chrome would otherwise satisfy the wait below at once, since a
        // test may open more than one shell.
        posts_.clear();
        ASSERT_TRUE(shell_->desktop());
        view_ = dynamic_cast<WebEngineChromeView *>(shell_->desktop()->view());
        ASSERT_TRUE(view_) << "the chrome runs on another web view";
        // With shell_ as its context the connection ends with the shell, while posts_ stays with
        // the fixture.
        QObject::connect(view_, &ChromeWebView::posted, shell_, [this](const QString &text) {
            posts_.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        ASSERT_TRUE(processUntil(
            [this] {
                // A paintReady without the font does not count; the newest one must have it.
                const auto painted = last("paintReady");
                return painted && painted->value(u"font"_qs).toBool();
            },
            std::chrono::seconds(60)))
            << "the page never painted with its font";
        settle();
    }

    // The newest report of an action, found by walking backwards, or nullopt if there is none. It
    // is a copy, so it stays usable while further reports make posts_ grow.
    std::optional<QJsonObject> last(const char *action) const
    {
        for (auto at = posts_.crbegin(); at != posts_.crend(); ++at) {
            if (at->value(u"action"_qs).toString() == QLatin1String(action)) {
                return *at;
            }
        }
        return std::nullopt;
    }

    // The value of a script expression in the chrome's page.
    QVariant evaluate(const QString &expression)
    {
        QWebEnginePage *page = qobject_cast<QWebEngineView *>(view_->widget())->page();
        std::optional<QVariant> result;
        // The engine answers through the callback at a later time, so the event loop has to run
        // until it does. A script without a result still answers, with an invalid QVariant, and is
        // thereby told apart from silence.
        page->runJavaScript(expression, [&result](const QVariant &value) { result = value; });
        if (!processUntil([&result] { return result.has_value(); }, std::chrono::seconds(30))) {
            // A marker that no expected text equals, so a failed comparison shows that the page
            // was silent.
            return QVariant(u"<no answer>"_qs);
        }
        return *result;
    }
    // Booleans and numbers come back as text too: a true condition reads "true" and a zero reads
    // "0".
    QString text(const QString &expression) { return evaluate(expression).toString(); }

    // Writes a picture of the whole window when RARADE_SCREENSHOT_DIR is set, and otherwise
    // returns at once without the half second's wait.
    void save(const char *name)
    {
        const QString folder = qEnvironmentVariable("RARADE_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            // The engine's compositor puts the last render on screen a few frames later.
            processUntil([] { return false; }, std::chrono::milliseconds(500));
            QDir().mkpath(folder);
            window_->grab().save(QDir(folder).filePath(QLatin1String(name)));
        }
    }

    // Not owned: it belongs to the chrome of the current shell and is set again by each
    // followPainted().
    WebEngineChromeView *view_ = nullptr;
    std::vector<QJsonObject> posts_;
};

TEST_F(RealDesktopChrome, PaintsWithItsFontAndShowsTheNativePageAtTheReportedRectangle)
{
    openPainted();
    // The home is drawn by the page itself; the settings are a native page.
    shell_->guardedChoose(u"settings"_qs);
    // The newest surface must be native and a rectangle must have been reported; either report may
    // come first.
    ASSERT_TRUE(processUntil(
        [this] {
            const auto surface = last("surface");
            return surface && surface->value(u"native"_qs).toBool() && last("bounds");
        },
        std::chrono::seconds(30)));
    settle();
    const auto bounds = last("bounds");
    ASSERT_TRUE(bounds);
    // A missing field reads as 0, so the two checks below also catch a report without a size.
    const auto number
        = [&bounds](const char *field) { return bounds->value(QLatin1String(field)).toDouble(); };
    ASSERT_GT(number("width"), 0);
    ASSERT_GT(number("height"), 0);

    DesktopChrome &desktop = *shell_->desktop();
    // isVisibleTo() asks about visibility within the window, so the answer does not hang on the
    // window itself being on screen.
    EXPECT_FALSE(desktop.findChild<QWidget *>(u"desktop-cover"_qs)->isVisibleTo(window_.get()));
    QWidget *slot = desktop.nativeSlot();
    ASSERT_TRUE(slot->isVisibleTo(window_.get()));
    EXPECT_TRUE(slot->isAncestorOf(shell_->page()));
    // The page reports in its own viewport's units and the slot is placed in widget pixels. For a
    // chrome 1280 wide with a viewport of 640, sx is 2 and a left edge of 100 belongs at 200.
    const double sx = desktop.width() / number("viewportWidth");
    const double sy = desktop.height() / number("viewportHeight");
    const QRect expected(qRound(number("left") * sx), qRound(number("top") * sy),
        qRound(number("width") * sx), qRound(number("height") * sy));
    // Allows two pixels over both coordinates together, one of rounding for each; the size below
    // gets the same room.
    EXPECT_LE((slot->geometry().topLeft() - expected.topLeft()).manhattanLength(), 2)
        << slot->geometry().x() << "," << slot->geometry().y();
    EXPECT_LE(std::abs(slot->width() - expected.width()) + std::abs(slot->height() - expected.height()), 2)
        << slot->width() << "x" << slot->height();
    // The slot is the page's reserved room, inside the chrome and short of the whole of it.
    EXPECT_TRUE(desktop.rect().contains(slot->geometry()));
    // A slot covering the whole chrome would pass the check above, so it must also be narrower.
    EXPECT_LT(slot->width(), desktop.width());

    // Everything the page asked for was its own.
    EXPECT_TRUE(view_->blockedRequests().isEmpty())
        << view_->blockedRequests().first().toString().toStdString();
    EXPECT_EQ(view_->refusedNavigations(), 0);
    save("desktop_chrome_shell.png");
}

TEST_F(RealDesktopChrome, AUsersNameThatLooksLikeMarkupIsShownAsText)
{
    // Parsed as markup this would become an img element whose failing source runs its handler;
    // shown as text it stays a plain string.
    const QString name = u"<img src=x onerror=alert(1)>"_qs;
    Json principal = officeUser(permissions("cases.read"));
    principal["user"]["name"] = json::toStd(name);
    // Replaces the sign-in of SetUp() and has to come before the shell is opened, which shows the
    // name it finds then.
    signIn(principal);
    openPainted();
    EXPECT_EQ(text(u"document.getElementById('user-name').textContent"_qs), name);
    // The text alone is not enough: parsed markup would leave a child element here.
    EXPECT_EQ(evaluate(u"document.getElementById('user-name').children.length"_qs).toInt(), 0);
    EXPECT_TRUE(text(u"document.getElementById('banner').textContent"_qs).contains(name));
    // Only the page's own two pictures, the logo and the header's.
    EXPECT_EQ(text(u"Array.from(document.images, i => i.id).sort().join()"_qs), u"header-picture,logo"_qs);
    // The message is built only when the check fails, so first() is never called on an empty list.
    EXPECT_TRUE(view_->blockedRequests().isEmpty())
        << view_->blockedRequests().first().toString().toStdString();
}

TEST_F(RealDesktopChrome, ClickingAnEntryNavigatesTheShellAndAPaletteSwitchRecoloursThePage)
{
    openPainted();
    DesktopChrome *desktop = shell_->desktop();
    const QWidget *before = shell_->page();
    // If the cases were already selected, the wait after the click would pass without any
    // navigation.
    ASSERT_NE(shell_->selection().key, u"cases"_qs);

    // The click goes the whole way: the page posts "navigate", and the shell changes its selection
    // and replaces the page in the native slot.
    evaluate(u"document.querySelector('[data-key=\"cases\"]').click()"_qs);
    ASSERT_TRUE(
        processUntil([this] { return shell_->selection().key == u"cases"; }, std::chrono::seconds(30)));
    settle();
    const auto navigate = last("navigate");
    ASSERT_TRUE(navigate);
    EXPECT_EQ(navigate->value(u"key"_qs).toString(), u"cases"_qs);
    EXPECT_NE(shell_->page(), before);
    EXPECT_TRUE(desktop->nativeSlot()->isAncestorOf(shell_->page()));
    // The way back: the page marks the entry once the shell has told it the selection. Until an
    // entry is marked the expression is undefined, which reads as empty text.
    ASSERT_TRUE(processUntil(
        [this] {
            return text(u"document.querySelector('[aria-current=\"page\"]')?.dataset.key"_qs) == u"cases";
        },
        std::chrono::seconds(30)));
    save("desktop_chrome_cases.png");

    // The custom property keeps the spacing and case it was written with, so both are evened out
    // before the comparison.
    const QString brand
        = u"getComputedStyle(document.body).getPropertyValue('--brand').trim().toUpperCase()"_qs;
    const QString olive = text(brand);
    EXPECT_EQ(olive, u"#3A4629"_qs);
    shell_->setTheme(applicationRootTheme(false));
    settle();
    // The palette must change in place: the same chrome object stays, and the page only receives
    // new colours.
    EXPECT_EQ(shell_->desktop(), desktop);
    // Waits for any change, not for the red itself, so that a wrong colour fails below with its
    // value shown.
    ASSERT_TRUE(processUntil([&] { return text(brand) != olive; }, std::chrono::seconds(30)));
    EXPECT_EQ(text(brand), u"#D10C35"_qs);
    save("desktop_chrome_red.png");
}

// The chrome's page is told the language, not loaded again.
TEST_F(RealDesktopChrome, ALanguageSwitchRepaintsTheSameChromeInTheNewLanguage)
{
    openPainted();
    EXPECT_EQ(text(u"document.documentElement.dir"_qs), u"ltr"_qs);
    // A mark of this load of the page: a page loaded again has none.
    evaluate(u"window.loadMark = 'before the switch'"_qs);
    // Kept to show that the shell did not build another chrome for the new language.
    const DesktopChrome *before = shell_->desktop();
    shell_->setStrings(Strings(u"ar"_qs));
    settle();
    ASSERT_EQ(shell_->desktop(), before);
    // The page turns right to left only after the message has reached it, so the direction is what
    // tells that the switch is done.
    ASSERT_TRUE(processUntil(
        [this] { return text(u"document.documentElement.dir"_qs) == u"rtl"; }, std::chrono::seconds(30)));
    EXPECT_EQ(text(u"window.loadMark"_qs), u"before the switch"_qs);
    // The cover must not have come back over a page that was never loaded again.
    EXPECT_FALSE(shell_->desktop()->findChild<QWidget *>(u"desktop-cover"_qs)->isVisibleTo(window_.get()));
    EXPECT_EQ(text(u"document.querySelector('[data-key=\"cases\"]').textContent"_qs), u"القضايا"_qs);
}

TEST_F(RealDesktopChrome, TheMarkedEntryIsInViewAfterASelectionFromOutsideAndAfterALanguageSwitch)
{
    openPainted();
    // Short enough that the list scrolls and "settings", near its end, starts out of view.
    window_->resize(1280, 360);
    settle();
    // Three answers, so that a wait can tell an entry not yet marked from one marked but out of
    // view. The row must lie wholly inside the list: with the list from 100 to 300, a row from 280
    // to 320 is out of view. The height check keeps a hidden list, whose rectangles are all zero,
    // from passing.
    const QString markedInView = uR"js((() => {
  const marked = document.querySelector('[aria-current="page"]');
  if (!marked || marked.dataset.key !== "settings") return "not marked";
  const nav = document.getElementById("nav").getBoundingClientRect();
  const row = marked.getBoundingClientRect();
  return nav.height > 0 && row.top >= nav.top && row.bottom <= nav.bottom ? "in view" : "out of view";
})())js"_qs;
    // The new window size reaches the page's layout later, so the test waits until the list is
    // short.
    ASSERT_TRUE(processUntil(
        [this] { return text(u"document.getElementById('nav').clientHeight < 300"_qs) == u"true"; },
        std::chrono::seconds(30)));
    // The list must start unscrolled, or the entry could already be in view before it is chosen.
    ASSERT_EQ(text(u"document.getElementById('nav').scrollTop"_qs), u"0"_qs);

    // The choice is made in the shell and not by a click in the page, so the page itself has to
    // scroll to the entry.
    shell_->guardedChoose(u"settings"_qs);
    settle();
    ASSERT_TRUE(processUntil([&] { return text(markedInView) != u"not marked"; }, std::chrono::seconds(30)));
    EXPECT_EQ(text(markedInView), u"in view"_qs);

    shell_->setStrings(Strings(u"ar"_qs));
    settle();
    // Before the direction has turned, the old drawing would still answer "in view" and prove
    // nothing about the new one.
    ASSERT_TRUE(processUntil(
        [this] { return text(u"document.documentElement.dir"_qs) == u"rtl"; }, std::chrono::seconds(30)));
    ASSERT_TRUE(processUntil([&] { return text(markedInView) != u"not marked"; }, std::chrono::seconds(30)));
    EXPECT_EQ(text(markedInView), u"in view"_qs);
}

// The page's own views of the office's lists.
TEST_F(RealDesktopChrome, ACaseTitleThatLooksLikeMarkupIsShownAsTextInTheCasesList)
{
    const QString title = u"<img src=x onerror=alert(1)>"_qs;
    Json answer
        = { { "items",
                Json::array({ { { "id", 1 }, { "number", "1/2025" }, { "title", json::toStd(title) } } }) },
              { "total", 1 } };
    // Routed before the shell opens, so that the first request for the cases already gets this
    // title.
    server_->route("GET", "/api/v1/cases", jsonReply(answer));
    openPainted();
    shell_->guardedChoose(u"cases"_qs);
    // The second column holds the title. Before a row is drawn there is no cell, and the fallback
    // gives empty text.
    const QString cell = u"document.querySelector('#view td:nth-child(2)')?.textContent ?? ''"_qs;
    // Markup that was parsed would leave the cell's text empty, so this wait would run out.
    ASSERT_TRUE(processUntil([&] { return text(cell) == title; }, std::chrono::seconds(30)));
    // Looks for any element that carries the handler, not only for pictures.
    EXPECT_EQ(evaluate(u"document.querySelectorAll('#view img, #view [onerror]').length"_qs).toInt(), 0);
    // An added picture without an id would put an empty entry first and make this
    // ",header-picture,logo".
    EXPECT_EQ(text(u"Array.from(document.images, i => i.id).sort().join()"_qs), u"header-picture,logo"_qs);
}

TEST_F(RealDesktopChrome, TheCasesListsNextPageAsksForPageTwoAndShowsIt)
{
    // Answers like a server with 25 cases in pages of 20: a query beginning with "page=2&" gets
    // cases 21 to 25, any other gets 1 to 20. The total stays 25 in both, from which the pager
    // works out two pages.
    server_->route("GET", "/api/v1/cases", [](const FakeRequest &request) {
        const bool second = request.query.startsWith("page=2&");
        Json items = Json::array();
        for (int i = second ? 21 : 1; i <= (second ? 25 : 20); ++i) {
            items.push_back({ { "id", i }, { "number", std::to_string(i) + "/2025" },
                { "title", "Case " + std::to_string(i) } });
        }
        return jsonReply(Json { { "items", items }, { "total", 25 } });
    });
    openPainted();
    shell_->guardedChoose(u"cases"_qs);
    const QString rows = u"document.querySelectorAll('#view tbody tr').length"_qs;
    ASSERT_TRUE(processUntil([&] { return evaluate(rows).toInt() == 20; }, std::chrono::seconds(30)));
    save("desktop_chrome_cases_page_1.png");

    evaluate(u"document.querySelector('#view [data-action=\"page\"][data-page=\"2\"]').click()"_qs);
    // The row count tells the pages apart, 20 on the first and 5 on the second, so reaching 5
    // means that the new page is drawn.
    ASSERT_TRUE(processUntil([&] { return evaluate(rows).toInt() == 5; }, std::chrono::seconds(30)));
    const auto page = last("page");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->value(u"key"_qs).toString(), u"cases"_qs);
    EXPECT_EQ(page->value(u"page"_qs), QJsonValue(2));
    EXPECT_EQ(text(u"document.querySelector('#view td:nth-child(2)').textContent"_qs), u"Case 21"_qs);
    EXPECT_TRUE(text(u"document.querySelector('#view .pager').textContent"_qs).contains(u"2 of 2"_qs));
    // Page 3 would lie past the last one, so its button is there but cannot be pressed.
    EXPECT_TRUE(
        evaluate(u"document.querySelector('#view [data-action=\"page\"][data-page=\"3\"]').disabled"_qs)
            .toBool());
    save("desktop_chrome_cases_page_2.png");
}

TEST_F(RealDesktopChrome, TheHomeAndTheSevenListsAreThePagesOwnAndOtherKeysNative)
{
    openPainted();
    // Puts the page on a key by its own script and returns whether it then reported a native
    // surface. Only reports from index "before" on are searched, so an earlier one is not taken
    // for the answer. A timeout gives nullopt, which equals neither true nor false and so fails
    // the caller's check.
    const auto surfaceOf = [this](const char *key) -> std::optional<bool> {
        const size_t before = posts_.size();
        // The key is wrapped in quotes to become a script string, as in state.page="cases".
        evaluate(u"state.page=%1;render();"_qs.arg(QLatin1String("\"") + QLatin1String(key) + u'"'));
        if (!processUntil(
                [&] {
                    for (size_t at = before; at < posts_.size(); ++at) {
                        if (posts_[at].value(u"action"_qs).toString() == u"surface") {
                            return true;
                        }
                    }
                    return false;
                },
                std::chrono::seconds(30))) {
            return std::nullopt;
        }
        return last("surface")->value(u"native"_qs).toBool();
    };
    // The home and the seven lists, under the page's own keys, which differ from the shell's:
    // "sess" here is "sessions" there.
    for (const char *key : { "dash", "cases", "clients", "sess", "tasks", "notif", "day", "exec" }) {
        SCOPED_TRACE(key);
        // From a native page to this one, so that each report is a change.
        EXPECT_EQ(surfaceOf("account"), true);
        EXPECT_EQ(surfaceOf(key), false);
        EXPECT_TRUE(evaluate(u"!document.getElementById('view').hidden"_qs).toBool());
        settle();
        // The shell's side must agree with the report once the messages have settled.
        EXPECT_FALSE(shell_->desktop()->controller().nativeVisible());
    }
}

// The header's search: typed, asked of the server, its results drawn as rows that open their record.
TEST_F(RealDesktopChrome, TheHeadersSearchShowsTheResultsThatOpenTheirRecords)
{
    language_ = "ar";
    signIn(officeUser(permissions("cases.read clients.read")));
    // Two clients and two cases make the four rows awaited below; the second entry of each lacks a
    // field that the first one has.
    server_->route("GET", "/api/v1/search", jsonReply(R"({
        "clients":[{"id":"k1","name":"سالم بن خلفان الحارثي","number":"CL-17"},{"id":"k2","name":"شركة المثال التجارية"}],
        "cases":[{"id":"c1","title":"مطالبة بمستحقات توريد","number":"DEMO-101","court":"المحكمة الابتدائية"},
                 {"id":"c2","number":"DEMO-102","court":"محكمة الاستئناف"}]})"));
    openPainted();
    // Setting a value from a script raises no event, so the input event is sent by hand, bubbling
    // as a typed one does.
    evaluate(u"var box = document.getElementById('search-box'); box.focus(); box.value = 'سالم';"
             u"box.dispatchEvent(new Event('input', { bubbles: true })); true"_qs);
    const QString results = u"document.querySelectorAll('#search-results [data-action=\"open\"]').length"_qs;
    ASSERT_TRUE(processUntil([&] { return evaluate(results).toInt() == 4; }, std::chrono::seconds(30)));
    const auto searched = last("search");
    ASSERT_TRUE(searched);
    EXPECT_EQ(searched->value(u"query"_qs).toString(), u"سالم"_qs);
    EXPECT_EQ(text(u"document.querySelector('#search-results .result').dataset.key"_qs), u"clients"_qs);
    // Results keep the clients before the cases: rows 0 and 1 are clients, so row 2 is the first
    // case, c1.
    EXPECT_EQ(text(u"document.querySelectorAll('#search-results .result')[2].dataset.key"_qs), u"cases"_qs);
    EXPECT_EQ(text(u"document.querySelectorAll('#search-results .result .title')[2].textContent"_qs),
        u"مطالبة بمستحقات توريد"_qs);
    save("desktop_chrome_search.png");

    // Row 2 must report its own list and id, "cases" and "c1", not merely its position.
    evaluate(u"document.querySelectorAll('#search-results .result')[2].click(); true"_qs);
    ASSERT_TRUE(processUntil([&] { return last("open").has_value(); }, std::chrono::seconds(30)));
    const auto opened = last("open");
    EXPECT_EQ(opened->value(u"key"_qs).toString(), u"cases"_qs);
    EXPECT_EQ(opened->value(u"id"_qs).toString(), u"c1"_qs);
}

// The urgent deadlines on the home, each a button of its own and one for them all.
TEST_F(RealDesktopChrome, TheUrgentDeadlinesOnTheHomeAskForTheirCaseOrTheirList)
{
    signIn(officeUser(permissions("cases.read"), "LAWYER"));
    server_->route("GET", "/api/v1/case-deadlines", jsonReply(R"({"items":[
        {"id":"d1","case_id":"c1","case_number":"DEMO-101","title":"Appeal","due_date":"2026-01-02","days_remaining":1}],
        "has_more":false})"));
    openPainted();
    const QString strip = u"document.querySelectorAll('#urgent-deadlines [data-action]').length"_qs;
    // One deadline gives one button, and the button for the whole list makes two.
    ASSERT_TRUE(processUntil([&] { return evaluate(strip).toInt() == 2; }, std::chrono::seconds(30)));
    save("desktop_chrome_urgent.png");
    evaluate(u"document.querySelector('#urgent-deadlines [data-action=\"deadlineCase\"]').click(); true"_qs);
    evaluate(u"document.querySelector('#urgent-deadlines [data-action=\"deadlineList\"]').click(); true"_qs);
    // The list's button was clicked last, so once its report is here the deadline's has come
    // before it.
    ASSERT_TRUE(processUntil([&] { return last("deadlineList").has_value(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(last("deadlineCase"));
    // The report carries the deadline's own id, d1, and not the id of its case, c1.
    EXPECT_EQ(last("deadlineCase")->value(u"id"_qs).toString(), u"d1"_qs);
}

// Numbers inside the Arabic page read in order: a phone's or a date and time's parts stay in their
// order in a list's cell, and the count of the tasks a card leaves out is a number of its own.
TEST_F(RealDesktopChrome, NumbersInsideTheArabicPagesTextReadInOrder)
{
    language_ = "ar";
    openPainted();
    // The left edges of two parts of the cell's text, in the order they are written.
    const QString leftEdges = uR"js((function () {
        var node = document.querySelector('#view td:nth-child(2)');
        var text = node && (node.querySelector('bdi') || node).firstChild;
        if (!text) return '';
        var edge = function (from, to) {
          var range = document.createRange();
          range.setStart(text, from);
          range.setEnd(text, to);
          return range.getBoundingClientRect().left;
        };
        return edge(0, %1) < edge(%2, text.length) ? 'in order' : 'turned round';
      })())js"_qs;
    // The first part runs from 0 to firstEnd and the second from secondStart to the end. In the
    // phone number these are "+968" at 0 to 4 and "0001" from 10; in the other value the date at 0
    // to 10 and the time from 11.
    const struct {
        const char *value;
        int firstEnd, secondStart;
    } cells[] = {
        { "+968 9000 0001", 4, 10 },
        { "2026-12-28 05:30", 10, 11 },
    };
    for (const auto &cell : cells) {
        SCOPED_TRACE(cell.value);
        // The value is put straight into the page's state and drawn, so no server answer is
        // needed.
        evaluate(
            u"state.clients = [{ name: 'سالم', phone: '%1' }]; state.page = 'clients'; render(); true"_qs.arg(
                QLatin1String(cell.value)));
        // The text content keeps the written order even if the drawing turns it round, so only the
        // edges compared next can show a reversal.
        EXPECT_EQ(text(u"document.querySelector('#view td:nth-child(2)').textContent"_qs),
            QLatin1String(cell.value));
        EXPECT_EQ(text(leftEdges.arg(cell.firstEnd).arg(cell.secondStart)), u"in order"_qs);
    }

    // Of the 15 tasks the card leaves out 9, the count expected below.
    evaluate(u"state.tasks = Array.from({ length: 15 }, function (_, i) {"
             u"  return { title: 'مهمة ' + i, when: '2026-12-28', done: false }; });"
             u"state.page = 'dash'; render(); true"_qs);
    // Returns the isolated number and the whole line together, so one comparison shows that the
    // element holds the 9 alone, without the letter joined to it in the sentence.
    const QString more = uR"js((function () {
        var sub = Array.from(document.querySelectorAll('#view .card .sub')).find(function (node) {
          return node.textContent.indexOf('غيرها') >= 0;
        });
        var number = sub && sub.querySelector('bdi');
        return number ? number.textContent + '|' + sub.textContent : '';
      })())js"_qs;
    EXPECT_EQ(text(more), u"9|و9 غيرها"_qs);
    save("desktop_chrome_numbers_ar.png");
}

// Pictures of the demo office's home and lists in both languages and palettes, for a person to
// look at; skipped without RARADE_SCREENSHOT_DIR.
TEST_F(RealDesktopChrome, ScreenshotsOfTheDemoOfficesHomeAndLists)
{
    if (qEnvironmentVariable("RARADE_SCREENSHOT_DIR").isEmpty()) {
        GTEST_SKIP() << "RARADE_SCREENSHOT_DIR is not set";
    }
    // True once the page is on the given key and draws it itself: ":view" is added only while the
    // page's own view is not hidden, so a native surface never matches.
    const auto showing = [this](const char *page) {
        return processUntil(
            [&] {
                return text(u"state.page + (document.getElementById('view').hidden ? '' : ':view')"_qs)
                    == QLatin1String(page) + u":view"_qs;
            },
            std::chrono::seconds(30));
    };
    for (const char *language : { "ar", "en" }) {
        for (const bool olive : { true, false }) {
            const std::string face = std::string(language) + (olive ? "_olive" : "_red");
            SCOPED_TRACE(face);
            // The old window goes first, so that the shell opened below is built with the new
            // language and palette. From here until openPainted() the pointers to the former shell
            // and view must not be used.
            window_.reset();
            language_ = language;
            theme_ = applicationRootTheme(olive);
            // The demo office dates its records by the computer's clock: the chrome's weeks follow it.
            if (const auto behind = time_.nowUtc().msecsTo(QDateTime::currentDateTimeUtc()); behind > 0) {
                time_.advance(std::chrono::milliseconds(behind));
            }
            openDemo(true);
            openPainted();
            // Each pair holds the shell's key, which the navigation entry carries, and the page's
            // own key, which its state takes after the click.
            for (const auto &[key, page] :
                { std::pair { "dashboard", "dash" }, std::pair { "cases", "cases" },
                    std::pair { "clients", "clients" }, std::pair { "sessions", "sess" },
                    std::pair { "tasks", "tasks" }, std::pair { "notifications", "notif" },
                    std::pair { "dailyBag", "day" }, std::pair { "executionFiles", "exec" } }) {
                // As the user does: the page's own navigation.
                evaluate(
                    u"document.querySelector('#nav [data-key=\"%1\"]').click()"_qs.arg(QLatin1String(key)));
                ASSERT_TRUE(showing(page)) << key;
                save(("desktop_lists_" + face + "_" + key + ".png").c_str());
            }
            evaluate(u"document.querySelector('#nav [data-key=\"cases\"]').click()"_qs);
            ASSERT_TRUE(showing("cases"));
            evaluate(u"document.querySelector('#view [data-action=\"page\"][data-page=\"2\"]').click()"_qs);
            // Two numbers joined as text: page 2 followed by its 8 rows gives "28". Checking both
            // at once avoids a picture of the first page's rows under the new page number.
            ASSERT_TRUE(processUntil(
                [&] {
                    return text(
                               u"String(state.pages && state.pages.cases) + document.querySelectorAll('#view tbody tr').length"_qs)
                        == u"28"_qs;
                },
                std::chrono::seconds(30)));
            save(("desktop_lists_" + face + "_cases_page_2.png").c_str());
            evaluate(u"document.querySelector('#nav [data-key=\"sessions\"]').click()"_qs);
            ASSERT_TRUE(showing("sess"));
            // The heading names the week shown, so a change of its text tells that the step to the
            // next week has been drawn.
            const QString week = u"document.querySelector('#view .steps .where').textContent"_qs;
            const QString before = text(week);
            evaluate(u"document.querySelector('#view [data-action=\"week\"][data-step=\"1\"]').click()"_qs);
            ASSERT_TRUE(processUntil([&] { return text(week) != before; }, std::chrono::seconds(30)));
            save(("desktop_lists_" + face + "_sessions_next_week.png").c_str());
        }
    }
}

} // namespace
} // namespace rarade::test
