/*
 * Runs the web view with a live engine inside a shown host widget and checks the boundary between
 * page and program: posts coming out, scripts going in, and requests, navigations and windows
 * being refused. Most tests load a small page that posts "ready" once its channel is up, then
 * evaluate expressions in it and read the answers from the collected posts. Others end the render
 * process or delete the view while a script is running, since a waiting caller must still be
 * completed. One test drives the real chrome page through its state and font, and the last checks
 * the request filter's rules without an engine.
 */
#include "app/registry/web_chrome/chrome_request_filter.h"
#include "app/registry/web_chrome/web_engine_chrome_view.h"
#include "app/shell/desktop_chrome/desktop_chrome_look.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <csignal>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace rarade {
namespace {

using test::processUntil;
using test::runToEnd;

// A page that reaches the program the way the chrome's page does and says "ready"; extra markup and
// a script that runs once the channel is up.
QString testPage(const QString &body = QString(), const QString &onReady = QString())
{
    // The bridge is a global variable so that later scripts, such as those of ask(), can post
    // through it. "ready" goes out before the extra script runs, so whatever that script posts
    // comes after it. Both texts are filled in by one arg() call, which replaces in a single pass:
    // a "%2" inside the body would stay as it is.
    return QStringLiteral(R"js(<!doctype html><html><head><meta charset="utf-8">
<script src="qrc:///qtwebchannel/qwebchannel.js"></script></head><body>%1<script>
var bridge;
var loads = {};
function track(name, ok) { loads[name] = ok; }
new QWebChannel(qt.webChannelTransport, function (channel) {
  bridge = channel.objects.bridge;
  bridge.post("ready");
  %2
});
</script></body></html>)js")
        .arg(body, onReady);
}

class WebEngineChromeViewTest : public ::testing::Test {
protected:
    // TheViewCanGoFromWhatItTellsItsOwner calls this again to get a fresh view, so it must work
    // more than once. The signals are connected before any page is loaded, so no early post or
    // failure is missed.
    void SetUp() override
    {
        host_.resize(640, 480);
        view_ = std::make_unique<WebEngineChromeView>(&host_);
        view_->widget()->resize(host_.size());
        QObject::connect(view_.get(), &ChromeWebView::posted, &host_,
            [this](const QString &message) { posts_.append(message); });
        QObject::connect(view_.get(), &ChromeWebView::failed, &host_, [this] { ++failures_; });
        host_.show();
    }

    // Waits for a post whose whole text equals the ready message. Posts are kept from one load to
    // the next, so a test that loads again has to clear them first, or an old message would end
    // the wait at once.
    void loadReady(const QString &html, const QString &ready = QStringLiteral("ready"))
    {
        view_->load(html);
        ASSERT_TRUE(processUntil([this, ready] { return posts_.contains(ready); }, std::chrono::seconds(30)))
            << "the page never said ready";
    }

    // Runs a script that posts one answer back, and returns that answer.
    QString ask(const QString &expression)
    {
        // The answer is the first post after this point, so the page must not be posting on its
        // own meanwhile. It needs the bridge, hence a page that has said ready. String() makes 42
        // arrive as "42" and a string arrive without quotes.
        const qsizetype before = posts_.size();
        runToEnd(view_->runScript(QStringLiteral("bridge.post(String(%1));").arg(expression)));
        if (!processUntil([&] { return posts_.size() > before; })) {
            // A text no expression here yields, so the caller's comparison fails and shows the
            // reason instead of reading past the end of the list.
            return QStringLiteral("<no answer>");
        }
        return posts_.at(before);
    }

    QWebEnginePage *page() { return qobject_cast<QWebEngineView *>(view_->widget())->page(); }

    // Declared before the view, so it is destroyed after it: the view is built on this widget and
    // must go first.
    QWidget host_;
    std::unique_ptr<WebEngineChromeView> view_;
    QStringList posts_;
    int failures_ = 0;
};

TEST_F(WebEngineChromeViewTest, PagePostsReachTheProgramAndScriptsRunInThePage)
{
    loadReady(testPage());
    EXPECT_EQ(ask(QStringLiteral("6 * 7")), QStringLiteral("42"));
    // Text crosses both ways unchanged, Arabic included.
    EXPECT_EQ(ask(QStringLiteral("'مكتب ' + document.characterSet")), QStringLiteral("مكتب UTF-8"));
    EXPECT_EQ(failures_, 0);
}

TEST_F(WebEngineChromeViewTest, AScriptCompletesWithItsValueAsJson)
{
    loadReady(testPage(QStringLiteral("<p>a</p><p>b</p>")));
    // The value is that of the last statement, so "var n = 6; n * 7" gives 42. Strings keep their
    // JSON quotes here, unlike in ask(). A script that throws completes with null just as
    // undefined does, so a caller can't tell the two apart by the value.
    const struct {
        const char *script;
        const char *value;
    } cases[] = {
        { "document.querySelectorAll('p').length", "2" },
        { "var n = 6; n * 7", "42" },
        { "'مكتب'", R"("مكتب")" },
        { "({ a: [1, true, null], b: 'x' })", R"({"a":[1,true,null],"b":"x"})" },
        { "1.5", "1.5" },
        { "undefined", "null" },
        { "(function () { throw new Error('no'); })()", "null" },
    };
    for (const auto &row : cases) {
        const Json value = runToEnd(view_->runScript(QString::fromUtf8(row.script)));
        EXPECT_EQ(json::compact(value), QByteArray(row.value)) << row.script;
    }
}

TEST_F(WebEngineChromeViewTest, APageThatAsksOutsideItselfGetsNothing)
{
    // A one-pixel PNG the page carries itself.
    const QString pixel = QStringLiteral("data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1H"
                                         "AwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=");
    // Each picture notes under its own name whether it loaded, so a refusal is recorded as false
    // and does not just stay silent. The qrc: picture shows that the scheme alone does not open
    // the program's resources.
    const QString images = QStringLiteral(R"js(
<img src="http://example.invalid/remote.png" onload="track('http',true)" onerror="track('http',false)">
<img src="file:///etc/hostname" onload="track('file',true)" onerror="track('file',false)">
<img src="qrc:///qt-project.org/qmessagebox/images/qtlogo-64.png" onload="track('qrc',true)" onerror="track('qrc',false)">
<img src="%1" onload="track('data',true)" onerror="track('data',false)">
<a id="local" href="file:///etc/hostname">local</a>)js")
                               .arg(pixel);
    // The marker lives in the window object and would vanish if a navigation replaced the
    // document. The fetch turns the carried picture into a blob: URL, the fifth load to be
    // tracked.
    const QString onReady = QStringLiteral(R"js(
  window.marker = "first document";
  fetch("%1").then(r => r.blob()).then(b => {
    var img = new Image();
    img.onload = () => track('blob', true);
    img.onerror = () => track('blob', false);
    img.src = URL.createObjectURL(b);
  });)js")
                                .arg(pixel);
    loadReady(testPage(images, onReady));
    ASSERT_TRUE(processUntil([this] { return ask(QStringLiteral("Object.keys(loads).length")) == u"5"; }));
    // The sorted key list also sets the order of the output, so the text is the same whichever
    // load finishes first.
    EXPECT_EQ(ask(QStringLiteral("JSON.stringify(loads, Object.keys(loads).sort())")),
        QStringLiteral(R"js({"blob":true,"data":true,"file":false,"http":false,"qrc":false})js"));

    runToEnd(view_->runScript(QStringLiteral("document.getElementById('local').click();")));
    runToEnd(view_->runScript(QStringLiteral("location.href = 'http://example.invalid/away';")));
    // One refusal is for the clicked link and one for the script's change of location. Only after
    // both are counted does the marker prove that the first document survived them.
    ASSERT_TRUE(processUntil([this] { return view_->refusedNavigations() >= 2; }));
    EXPECT_EQ(ask(QStringLiteral("window.marker")), QStringLiteral("first document"));
    EXPECT_EQ(page()->url().scheme(), QStringLiteral("data"));

    EXPECT_EQ(view_->refusedNavigations(), 2);
    // The local file never gets as far as a request: the engine keeps a page from reading files.
    QStringList blocked;
    for (const QUrl &url : view_->blockedRequests()) {
        blocked.append(url.toString());
    }
    // The list holds requests only, in the order they were made. The refused navigations are
    // counted apart, so the "away" address does not appear here.
    EXPECT_EQ(blocked,
        QStringList({ QStringLiteral("http://example.invalid/remote.png"),
            QStringLiteral("qrc:///qt-project.org/qmessagebox/images/qtlogo-64.png") }));
    EXPECT_EQ(failures_, 0);
}

TEST_F(WebEngineChromeViewTest, ThePageOpensNoWindowAndItsTextsMakeNoElements)
{
    loadReady(testPage());
    EXPECT_EQ(ask(QStringLiteral("window.open('about:blank') === null")), QStringLiteral("true"));

    // A name as the program hands it over: a JSON string inside the script, set as text.
    const QString name = QStringLiteral("<img src=x onerror=alert(1)>");
    // The name is wrapped in an object and read back as ".n" because QJsonDocument holds an object
    // or an array, not a bare string. The JSON form escapes quotes and backslashes, so the name
    // can't end the literal early.
    const QString literal = QString::fromUtf8(
        QJsonDocument(QJsonObject { { QStringLiteral("n"), name } }).toJson(QJsonDocument::Compact));
    runToEnd(view_->runScript(QStringLiteral(R"js(var cell = document.createElement('div');
document.body.appendChild(cell); cell.textContent = (%1).n;)js")
                                  .arg(literal)));
    // The cell is a global of the previous script, so it can still be reached here. No children
    // and no images means the markup was never parsed.
    EXPECT_EQ(
        ask(QStringLiteral("cell.children.length + ' ' + document.images.length")), QStringLiteral("0 0"));
    EXPECT_EQ(ask(QStringLiteral("cell.textContent")), name);
}

TEST_F(WebEngineChromeViewTest, ARenderProcessThatEndsCompletesItsScriptsAndFails)
{
    loadReady(testPage());
    const qint64 pid = page()->renderProcessPid();
    // This must hold before the kill below: a pid of 0 would signal the test's own process group.
    ASSERT_GT(pid, 0);
    // An endless loop never completes by itself, so only the end of the process can complete this
    // task.
    Task<Json> stuck = view_->runScript(QStringLiteral("for (;;) {}"));
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    EXPECT_TRUE(runToEnd(std::move(stuck)).is_null());
    EXPECT_EQ(failures_, 1);
    // Nothing runs scripts any more; a caller is not kept waiting.
    runToEnd(view_->runScript(QStringLiteral("bridge.post('late');")));
    EXPECT_FALSE(posts_.contains(QStringLiteral("late")));
}

TEST_F(WebEngineChromeViewTest, DeletingTheViewCompletesItsScripts)
{
    loadReady(testPage());
    // The task outlives the view. It must complete with null once the view is gone, and a deletion
    // asked for by the owner must not be reported as a failure.
    Task<Json> stuck = view_->runScript(QStringLiteral("for (;;) {}"));
    view_.reset();
    EXPECT_TRUE(runToEnd(std::move(stuck)).is_null());
    EXPECT_EQ(failures_, 0);
}

TEST_F(WebEngineChromeViewTest, APageTooLargeForTheEngineFailsToLoad)
{
    // The engine takes a page as one data: URL of at most 2 MiB characters; this one is beyond it
    // only once percent-encoded, where each Arabic letter takes six.
    const QString text(2 * 1024 * 1024 / 6 + 1, QChar(0x0645));
    // The text is 349526 letters, far below the limit as characters, but 2097156 once encoded,
    // four more than the 2097152 allowed.
    view_->load(testPage(text));
    EXPECT_TRUE(processUntil([this] { return failures_ == 1; }));
    EXPECT_FALSE(posts_.contains(QStringLiteral("ready")));
}

// The posts of the chrome's page are JSON objects; the last of an action, or none.
std::optional<QJsonObject> lastPost(const QStringList &posts, const QString &action)
{
    // Searches from the newest post back, so a later post of the same action wins. A post that is
    // not a JSON object, such as a plain "ready", parses to an empty object and is passed over.
    for (auto at = posts.crbegin(); at != posts.crend(); ++at) {
        const QJsonObject message = QJsonDocument::fromJson(at->toUtf8()).object();
        if (message.value(QStringLiteral("action")) == action) {
            return message;
        }
    }
    return std::nullopt;
}

// A resource that can't be opened gives an empty array, the same as an empty file, so callers
// check for emptiness before using it.
QByteArray resource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(WebEngineChromeViewTest, TheChromesPageSaysReadyAndPaintsOnceItHasItsFont)
{
    // No layout ties the two widgets together, so both are resized. The width comes back below as
    // the viewportWidth the page reports.
    host_.resize(1280, 720);
    view_->widget()->resize(host_.size());
    const QByteArray html = resource(QStringLiteral(":/assets/desktop/zirorevavoz-runtime.html"));
    ASSERT_FALSE(html.isEmpty());
    loadReady(QString::fromUtf8(html), QStringLiteral(R"js({"action":"ready"})js"));

    Json state = json::parse(QStringLiteral(R"js({"arabic":true,"name":"سالم الحارثي","role":"officeOwner",
"navigation":[{"key":"dashboard","label":"الرئيسية"},{"key":"cases","label":"القضايا"}]})js")
                                 .toUtf8());
    // What the page is drawn in comes with the state.
    state["palettes"] = desktopChromePalettes();
    state["texts"] = desktopChromeTexts(true);
    state["pageKeys"] = desktopChromePageKeys();
    runToEnd(
        view_->runScript(QStringLiteral("raradeReceive(%1);").arg(QString::fromUtf8(json::compact(state)))));
    // The settings are a native page; the page reserves their room.
    runToEnd(view_->runScript(QStringLiteral(R"js(state.page="account";render();)js")));
    runToEnd(view_->runScript(QStringLiteral("applyTheme(false);")));
    const QByteArray font = resource(QStringLiteral(":/assets/desktop/Cairo.ttf"));
    ASSERT_FALSE(font.isEmpty());
    // The piece size is a multiple of three, so a full piece becomes 196608 Base64 characters with
    // no padding, and only the last can end in "=". A font of 300000 bytes would go as pieces at
    // 0, 147456 and 294912, with the last one flagged. A size that is an exact multiple flags its
    // last full piece and sends no empty one.
    for (qsizetype at = 0; at < font.size(); at += 147456) {
        const bool last = at + 147456 >= font.size();
        runToEnd(view_->runScript(QStringLiteral(R"js(raradeAsset("font","font/ttf","%1",%2);)js")
                                      .arg(QString::fromLatin1(font.mid(at, 147456).toBase64()),
                                          last ? QStringLiteral("true") : QStringLiteral("false"))));
    }
    // A paintReady without the font is not enough. The newest one must say that the font is there,
    // which can happen only after the last piece has been sent.
    ASSERT_TRUE(processUntil([this] {
        const auto painted = lastPost(posts_, QStringLiteral("paintReady"));
        return painted && painted->value(QStringLiteral("font")).toBool();
    })) << posts_.join(u'\n').toStdString();
    const auto surface = lastPost(posts_, QStringLiteral("surface"));
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->value(QStringLiteral("native")), QJsonValue(true));
    const auto bounds = lastPost(posts_, QStringLiteral("bounds"));
    ASSERT_TRUE(bounds);
    EXPECT_GT(bounds->value(QStringLiteral("width")).toDouble(), 0);
    EXPECT_GT(bounds->value(QStringLiteral("height")).toDouble(), 0);
    EXPECT_EQ(bounds->value(QStringLiteral("viewportWidth")).toDouble(), 1280);
    EXPECT_EQ(ask(QStringLiteral("document.documentElement.dir")), QStringLiteral("rtl"));
    EXPECT_EQ(failures_, 0);
    EXPECT_TRUE(view_->blockedRequests().isEmpty())
        << view_->blockedRequests().first().toString().toStdString();

    const QString folder = qEnvironmentVariable("RARADE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        // The condition is never true, so this simply lets the event loop run for half a second
        // before the picture is taken.
        processUntil([] { return false; }, std::chrono::milliseconds(500));
        QDir().mkpath(folder);
        EXPECT_TRUE(host_.grab().save(QDir(folder).filePath(QStringLiteral("desktop_chrome_page.png"))));
    }
}

// The view's owner may drop it in answer to what the view tells it.
TEST_F(WebEngineChromeViewTest, TheViewCanGoFromWhatItTellsItsOwner)
{
    enum class Cause { Post, Failure, Script };
    // Each round starts with a new view, the first one replacing the view the fixture had already
    // made. The posts are cleared because loadReady() would otherwise find the "ready" of the
    // round before.
    for (const Cause cause : { Cause::Post, Cause::Failure, Cause::Script }) {
        SCOPED_TRACE(int(cause));
        posts_.clear();
        SetUp();
        std::optional<Task<>> dropping;
        const auto drop = [this] { view_.reset(); };
        switch (cause) {
        case Cause::Post:
            // The drop happens inside the handling of the page's first post, so loadReady() is not
            // used here. The fixture's own handler was connected earlier and still records the
            // post first.
            QObject::connect(view_.get(), &ChromeWebView::posted, &host_, drop);
            view_->load(testPage());
            break;
        case Cause::Failure: {
            loadReady(testPage());
            QObject::connect(view_.get(), &ChromeWebView::failed, &host_, drop);
            const qint64 pid = page()->renderProcessPid();
            ASSERT_GT(pid, 0);
            ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
            break;
        }
        case Cause::Script:
            loadReady(testPage());
            // The lambda takes the view's pointer as a parameter and captures nothing. The lambda
            // object is gone after this statement, and captures would go with it, while parameters
            // live on in the coroutine's frame. The view is then deleted from code that its own
            // script's completion resumed.
            dropping = [](std::unique_ptr<WebEngineChromeView> *view) -> Task<> {
                co_await (*view)->runScript(QStringLiteral("1"));
                view->reset();
            }(&view_);
            break;
        }
        ASSERT_TRUE(processUntil([this] { return !view_; }, std::chrono::seconds(30)));
        // Set only in the script round. The coroutine has to finish before its task is destroyed
        // at the end of the round.
        if (dropping) {
            runToEnd(std::move(*dropping));
        }
        // Whatever the engine still had under way for the page finds it gone.
        processUntil([] { return false; }, std::chrono::milliseconds(300));
    }
}

TEST(ChromeRequestFilterTest, LetsThroughOnlyThePagesOwnContent)
{
    // The one qrc: address let through is the channel script, matched with an empty host: the same
    // path under a host is refused, and so is another resource of the program. The data: and blob:
    // rows stand for content the page carries or makes itself. The blob's origin is "null" because
    // a page loaded from a data: URL has no origin of its own.
    const struct {
        const char *url;
        bool allowed;
    } cases[] = {
        { "qrc:///qtwebchannel/qwebchannel.js", true },
        { "data:image/png;base64,AAAA", true },
        { "blob:null/0b6d7c4e-6c1e-4c4b-9a51-4b9c5b0d1a7e", true },
        { "qrc:///assets/desktop/zirorevavoz-runtime.html", false },
        { "qrc://host/qtwebchannel/qwebchannel.js", false },
        { "http://example.invalid/a.png", false },
        { "https://example.invalid/", false },
        { "file:///etc/passwd", false },
        { "ws://127.0.0.1:1/", false },
        { "ftp://example.invalid/", false },
        { "about:blank", false },
    };
    // The rule is a static function of the address alone, so these rows need neither a view nor a
    // running engine.
    for (const auto &row : cases) {
        EXPECT_EQ(ChromeRequestFilter::allows(QUrl(QString::fromUtf8(row.url))), row.allowed) << row.url;
    }
}

} // namespace
} // namespace rarade
