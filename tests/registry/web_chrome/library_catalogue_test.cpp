// The library's catalogue page in the real web engine, fed by the panel from the fake office.
#include "app/library/library_html_panel.h"
#include "app/registry/web_chrome/web_engine_chrome_view.h"
#include "app/ui/theme.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QScreen>
#include <QUrlQuery>

namespace rarade::test {
namespace {

// The route in SetUp() and the requestsTo() lookup in the search test both use this one path, so
// the test reads back the requests that this route answered.
constexpr char cataloguePath[] = "/api/v1/zeziv/collected-library";

// One row as the office sends it. The publication time is the same for each row, so rows differ by
// id, kind, title and authority and no check can lean on their dates.
Json entry(const char *id, const char *kind, const char *title, const char *authority)
{
    Json row = Json::object();
    row["id"] = id;
    row["title"] = title;
    row["kind"] = kind;
    row["publishing_authority"] = authority;
    row["published_at"] = "2025-11-02T08:00:00Z";
    return row;
}

class LibraryCatalogueTest : public PageTest {
protected:
    // Sets the page language and the signed-in user, then teaches the fake office its answers. The
    // language has to be Arabic because rendered() compares the status text with an Arabic string.
    void SetUp() override
    {
        language_ = "ar";
        signIn(officeUser(Json::array({ "zeziv.read", "cases.read", "sessions.read" })));
        Json catalogue = Json::object();
        // The six kinds add up to the total: 312 + 455 + 201 + 88 + 150 + 34 = 1240. Change one
        // count and the total should follow; 455 is also checked as text in the sections test.
        catalogue["summary"] = Json { { "total", 1240 },
            { "by_kind",
                Json { { "law", 312 }, { "royal_decree", 455 }, { "ministerial_decision", 201 },
                    { "judgment", 88 }, { "gazette", 150 }, { "book", 34 } } } };
        // The order matters here. The second row carries markup in both its title and its
        // authority, and ServerTextShowsAsTextAndMakesNoElement reads it by its index, 1.
        catalogue["recent"] = Json::array({
            entry("r1", "royal_decree", "مرسوم سلطاني رقم 53/2023 بإصدار قانون العمل",
                "وزارة العدل والشؤون القانونية"),
            entry("r2", "law", "<img src=x onerror=alert(1)>", "<b>جهة</b>"),
            entry("r3", "ministerial_decision", "قرار وزاري بشأن تنظيم مزاولة مهنة المحاماة", "وزارة العدل"),
        });
        Json principles = Json::object();
        principles["items"] = Json::array({ entry(
            "p1", "judicial_principle", "مبدأ: بطلان الإجراء لا يمتد إلى ما قبله", "المحكمة العليا") });
        // The total is larger than the one item listed, as with a first page of many. rendered()
        // waits for one drawn item, so adding a principle to the list above means changing its
        // count too.
        principles["total"] = 45;
        Json found = Json::object();
        found["items"] = Json::array({ entry("s1", "law", "قانون العمل", "وزارة العمل") });
        found["total"] = 1;
        // Captures by copy, because the replies are built from locals of SetUp() that are gone by
        // the time the page asks for them.
        server_->route("GET", cataloguePath, [=](const FakeRequest &request) {
            const QUrlQuery query(QString::fromUtf8(request.query));
            // A limit of 20 is what tells a search from the page's other requests to the same
            // path. It is tested first, so a request with both this limit and the principles' kind
            // gets the search result; whatever matches neither test gets the catalogue.
            if (query.queryItemValue(QStringLiteral("limit")) == u"20") {
                return jsonReply(found);
            }
            if (query.queryItemValue(QStringLiteral("kind")) == u"judicial_principle") {
                return jsonReply(principles);
            }
            return jsonReply(catalogue);
        });
        server_->route("GET", "/api/v1/zeziv/collected-library/access-settings",
            jsonReply(Json { { "principles_enabled", true } }));
    }

    // Returns as soon as the panel is open, before its page has loaded. A test that reads the page
    // calls rendered() first; the covers test uses the gap to catch the loading state.
    LibraryHtmlPanel &openPanel()
    {
        LibraryHtmlPanelOptions options;
        options.maker = WebEngineChromeView::maker();
        options.callbacks.openTools = [] {};
        auto &panel = open<LibraryHtmlPanel>(std::move(options));
        panel.window()->resize(1280, 860);
        return panel;
    }

    WebEngineChromeView &view(LibraryHtmlPanel &panel)
    {
        // The cast is unchecked. It holds because openPanel() gives the panel the maker of this
        // very view class; a panel built with another maker must not be passed here.
        return *static_cast<WebEngineChromeView *>(panel.view());
    }

    // Gives the value of the script's last expression as JSON, so callers compare it directly with
    // a number, a string or a boolean.
    Json ask(LibraryHtmlPanel &panel, const char *script)
    {
        return runToEnd(view(panel).runScript(QString::fromUtf8(script)));
    }

    // Waits until the catalogue has drawn with its principles.
    void rendered(LibraryHtmlPanel &panel)
    {
        // The long limit leaves room for the engine to start. If it runs out, the controller's own
        // failure text is printed, or nothing when it has none. The function returns void because
        // the ASSERT macros need that.
        ASSERT_TRUE(processUntil(
            [&] {
                return panel.controller().statusText() == u"فهرس المكتب"
                    && panel.controller().principlesEnabled();
            },
            std::chrono::seconds(60)))
            << panel.controller().failureText().value_or(QString()).toStdString();
        ASSERT_TRUE(processUntil(
            [&] { return ask(panel, "document.querySelectorAll('#principles li').length") == 1; }));
    }

    void screenshot(LibraryHtmlPanel &panel, const QString &name)
    {
        // Without this variable the function does nothing, so ordinary runs neither wait for the
        // picture to settle nor write a file.
        const QString folder = qEnvironmentVariable("RARADE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            return;
        }
        settleWidgets(std::chrono::milliseconds(800));
        QDir().mkpath(folder);
        // The engine draws on the screen, not into the widget's own rendering.
        QWidget *window = panel.window();
        // Window id 0 stands for the whole screen, and the rectangle cuts the panel's window out
        // of it. Anything lying over the window would be in the picture as well.
        const QPixmap shot
            = window->screen()->grabWindow(0, window->x(), window->y(), window->width(), window->height());
        EXPECT_TRUE(shot.save(QDir(folder).filePath(name)));
    }
};

TEST_F(LibraryCatalogueTest, TheSixSectionsDrawWithTheirIconsFromThePagesOwnContent)
{
    LibraryHtmlPanel &panel = openPanel();
    rendered(panel);
    EXPECT_EQ(ask(panel, "document.querySelectorAll('.cat').length"), 6);
    // Every section's picture came in the page's text and decoded.
    EXPECT_EQ(ask(panel,
                  "Array.from(document.querySelectorAll('.cat img')).filter(i => "
                  "i.src.startsWith('data:image/') && "
                  "i.complete && i.naturalWidth > 0).length"),
        6);
    EXPECT_EQ(ask(panel, "document.querySelector('.cat[data-kind=\"royal_decree\"] .count').textContent"),
        "455 مادة");
    // The streamed text is evaluated only when the expectation fails, so first() is not called on
    // an empty list.
    EXPECT_TRUE(view(panel).blockedRequests().isEmpty())
        << view(panel).blockedRequests().first().toString().toStdString();
    EXPECT_FALSE(panel.controller().failureText());
    screenshot(panel, QStringLiteral("library_catalogue_ar.png"));
}

TEST_F(LibraryCatalogueTest, ASearchGoesToTheOfficeAndComesBackUnderItsToken)
{
    LibraryHtmlPanel &panel = openPanel();
    rendered(panel);
    // The wrapper has to be in place before the form is submitted, or the answer could arrive
    // unseen. It notes the token and then calls the page's own function, so the rows are still
    // drawn.
    ask(panel,
        "window.tokens = []; var shown = window.showLibraryResults; window.showLibraryResults = function (a) "
        "{"
        " window.tokens.push(a.token); shown(a); };"
        "document.getElementById('q').value = ' قانون العمل '; "
        "document.getElementById('search').requestSubmit();");
    // The joined text equals "s1" only when exactly one answer has come, under that token. The
    // token is not taken from the found row, whose id merely reads the same.
    ASSERT_TRUE(processUntil([&] { return ask(panel, "window.tokens.join(',')") == "s1"; }));
    EXPECT_EQ(ask(panel, "document.querySelectorAll('#results-rows .title').length"), 1);
    EXPECT_EQ(ask(panel, "document.getElementById('results-range').textContent"), "1–1 / 1");
    // The catalogue's own requests are in this list too, so the search is the last one. The spaces
    // typed around the query must be gone from what was sent.
    const std::vector<FakeRequest> sent = requestsTo(cataloguePath);
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(sent.back().query))
                  .queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
        QStringLiteral("قانون العمل"));
    screenshot(panel, QStringLiteral("library_catalogue_search_ar.png"));
}

TEST_F(LibraryCatalogueTest, ServerTextShowsAsTextAndMakesNoElement)
{
    LibraryHtmlPanel &panel = openPanel();
    rendered(panel);
    EXPECT_EQ(ask(panel, "document.querySelectorAll('#recent .title')[1].textContent"),
        "<img src=x onerror=alert(1)>");
    // The six section pictures are the page's only images; the publisher's markup is text too.
    EXPECT_EQ(ask(panel, "document.images.length"), 6);
    EXPECT_EQ(ask(panel, "document.querySelectorAll('#recent b').length"), 0);
}

TEST_F(LibraryCatalogueTest, TheCoversOverThePage)
{
    if (qEnvironmentVariable("RARADE_SCREENSHOT_DIR").isEmpty()) {
        GTEST_SKIP() << "RARADE_SCREENSHOT_DIR is not set";
    }
    // There is no call to rendered() here, since the page must still be starting when the first
    // picture is taken and when the test clock moves past the start limit.
    LibraryHtmlPanel &loading = openPanel();
    screenshot(loading, QStringLiteral("library_catalogue_loading_ar.png"));
    // Given up before the page could say ready.
    time_.advance(LibraryHtmlPanelController::startLimit);
    ASSERT_TRUE(loading.controller().failureText());
    screenshot(loading, QStringLiteral("library_catalogue_failure_ar.png"));
    closePage();

    // The page follows a dark theme set above it.
    LibraryHtmlPanel &night = openPanel();
    rendered(night);
    Theme dark = Theme::plain();
    dark.dark = true;
    Theme::set(night.window(), dark);
    // The class is polled for because the theme is set on the window, and the page takes it up
    // only some time later.
    ASSERT_TRUE(processUntil(
        [&] { return ask(night, "document.documentElement.classList.contains('night')") == true; }));
    screenshot(night, QStringLiteral("library_catalogue_night_ar.png"));
}

} // namespace
} // namespace rarade::test
