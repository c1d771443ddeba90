/*
 * Reads the desktop chrome's page, pictures and font from the Qt resources and checks them as
 * bytes and text; the page's scripts are never run. The page tests look for patterns in the
 * source, so they depend on how it is written as well as on what it does: a host function, for
 * instance, must start at the beginning of a line. Two helpers do the harder reading,
 * contentPolicy for the security policy and colourLiterals for colours written into the page. Both
 * give an empty result when they find nothing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QRegularExpression>
#include <QStringDecoder>

#include <map>
#include <set>

// The desktop chrome's page and the pictures and face it is sent, as the resources carry them: the
// host reads them by these names, and the page keeps to what the host calls and expects.
namespace {

const QString pagePath = QStringLiteral(":/assets/desktop/zirorevavoz-runtime.html");

// A resource that cannot be opened gives an empty array, the same as an empty file, so callers
// tell a missing one by its lack of content.
QByteArray resource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// Bytes that are not valid UTF-8 become replacement characters here without any error;
// IsOneSmallUtf8File is the test that notices them.
QString pageText()
{
    const QByteArray bytes = resource(pagePath);
    return QString::fromUtf8(bytes);
}

// The Content-Security-Policy of the page's meta element, directive to its sources.
std::map<QString, QStringList> contentPolicy(const QString &page)
{
    // The attributes must come in this order and in double quotes. The captured text may then hold
    // single quotes, which policy keywords such as 'none' are written with.
    static const QRegularExpression meta(
        QStringLiteral(R"re(<meta\s+http-equiv="Content-Security-Policy"\s+content="([^"]*)")re"),
        QRegularExpression::CaseInsensitiveOption);
    std::map<QString, QStringList> policy;
    const auto found = meta.match(page);
    if (!found.hasMatch()) {
        return policy;
    }
    for (const QString &directive : found.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Simplifying turns line breaks and runs of spaces into single spaces: " img-src data:
        // blob: " gives the key img-src with the sources data: and blob:.
        QStringList words = directive.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // SkipEmptyParts drops empty pieces but not one made of spaces, such as the rest after a
        // last semicolon.
        if (words.isEmpty()) {
            continue;
        }
        const QString name = words.takeFirst();
        policy[name] = words;
    }
    return policy;
}

// The colours a text writes out itself: hex and functional notations anywhere, colour names in the
// values of its style rules, and fallbacks inside var(). A colour the page sets from its state is
// a var() of a name alone.
QStringList colourLiterals(const QString &text)
{
    // Compared as whole words without regard to case. The word transparent counts as a colour,
    // while none and inherit are not listed and so pass.
    static const QString names = QStringLiteral(
        "transparent aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond blue "
        "blueviolet brown burlywood cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson "
        "cyan darkblue darkcyan darkgoldenrod darkgray darkgreen darkgrey darkkhaki darkmagenta "
        "darkolivegreen darkorange darkorchid darkred darksalmon darkseagreen darkslateblue darkslategray "
        "darkslategrey darkturquoise darkviolet deeppink deepskyblue dimgray dimgrey dodgerblue firebrick "
        "floralwhite forestgreen fuchsia gainsboro ghostwhite gold goldenrod gray green greenyellow grey "
        "honeydew hotpink indianred indigo ivory khaki lavender lavenderblush lawngreen lemonchiffon "
        "lightblue lightcoral lightcyan lightgoldenrodyellow lightgray lightgreen lightgrey lightpink "
        "lightsalmon lightseagreen lightskyblue lightslategray lightslategrey lightsteelblue lightyellow "
        "lime limegreen linen magenta maroon mediumaquamarine mediumblue mediumorchid mediumpurple "
        "mediumseagreen mediumslateblue mediumspringgreen mediumturquoise mediumvioletred midnightblue "
        "mintcream mistyrose moccasin navajowhite navy oldlace olive olivedrab orange orangered orchid "
        "palegoldenrod palegreen paleturquoise palevioletred papayawhip peachpuff peru pink plum "
        "powderblue purple rebeccapurple red rosybrown royalblue saddlebrown salmon sandybrown seagreen "
        "seashell sienna silver skyblue slateblue slategray slategrey snow springgreen steelblue tan teal "
        "thistle tomato turquoise violet wheat white whitesmoke yellow yellowgreen");
    // The lookahead after the hex digits keeps an id such as #add-row from being read as the
    // colour #add. A functional notation is reported up to its bracket, as "rgba(", and a fallback
    // up to its comma, as "var(--ink,".
    static const QRegularExpression written(
        QStringLiteral(
            R"re(#(?:[0-9A-Fa-f]{8}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{3,4})(?![\w-])|\b(?:rgba?|hsla?|hwb|lab|lch|oklab|oklch|color)\s*\(|var\(\s*--[\w-]+\s*,)re"),
        QRegularExpression::CaseInsensitiveOption);
    // The dot has to match line breaks for a block of many lines, and the lazy match ends at the
    // first closing tag.
    static const QRegularExpression style(QStringLiteral(R"re(<style>(.*?)</style>)re"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    // A value runs from a colon to a semicolon or closing brace and holds no opening brace. In
    // ".a:hover { color: red; }" the text after the first colon meets "{" and is passed over, and
    // "red" is captured.
    static const QRegularExpression value(QStringLiteral(R"re(:\s*([^;{}]*)[;}])re"));
    // Hyphens belong to the word, so nav-red is one word and is not taken for red.
    static const QRegularExpression word(QStringLiteral(R"re([A-Za-z-]+)re"));
    const QStringList colourNames = names.split(QLatin1Char(' '));
    QStringList found;
    // This scan covers the whole text, scripts included, while colour names are looked for just in
    // style values, since words like "red" may be ordinary text elsewhere.
    for (auto it = written.globalMatch(text); it.hasNext();) {
        found.append(it.next().captured(0));
    }
    // A style block, or else the text itself as one.
    const auto block = style.match(text);
    const QString rules = block.hasMatch() ? block.captured(1) : text;
    for (auto values = value.globalMatch(rules); values.hasNext();) {
        const QString declared = values.next().captured(1);
        // Words inside var() are variable names.
        const QString outside
            = QString(declared).remove(QRegularExpression(QStringLiteral(R"re(var\([^)]*\))re")));
        // A named fallback, as in var(--ink, red), has been removed from this text too, but the
        // first scan has already reported its "var(--ink," part.
        for (auto words = word.globalMatch(outside); words.hasNext();) {
            const QString name = words.next().captured(0);
            if (colourNames.contains(name, Qt::CaseInsensitive)) {
                found.append(name);
            }
        }
    }
    // Hex, functional and fallback matches come first, then names; expected lists must keep that
    // order.
    return found;
}

TEST(DesktopChromeAssets, ResourcesAreThereUnderTheNamesTheHostReads)
{
    struct Case {
        const char *path;
        QByteArray start;
    };
    // Each file is recognised by its leading bytes. The font signature starts with a zero byte, so
    // its length is given: taken as a C string it would be empty, and every file starts with an
    // empty array.
    const Case cases[] = {
        { ":/assets/desktop/zirorevavoz-runtime.html", "<!DOCTYPE html>" },
        { ":/assets/brand/zirore_vavoz_logo.png", "\x89PNG\r\n" },
        { ":/assets/zirore_vavoz_oman_header.jpg", "\xFF\xD8\xFF" },
        { ":/assets/desktop/Cairo.ttf", QByteArray("\x00\x01\x00\x00", 4) },
        // The alias must not take the face away from the name the application's fonts load it by.
        { ":/assets/fonts/Cairo-SemiBold.ttf", QByteArray("\x00\x01\x00\x00", 4) },
    };
    for (const Case &c : cases) {
        const QByteArray bytes = resource(QString::fromLatin1(c.path));
        EXPECT_TRUE(bytes.startsWith(c.start)) << c.path << " holds " << bytes.left(8).toHex().constData();
    }
}

TEST(DesktopChromeAssets, CairoIsTheBundledSemiBoldFace)
{
    const QByteArray face = resource(QStringLiteral(":/assets/desktop/Cairo.ttf"));
    // Two missing resources would compare equal as well, but loading empty data as a font gives
    // -1, which the assertion below catches.
    EXPECT_EQ(face, resource(QStringLiteral(":/assets/fonts/Cairo-SemiBold.ttf")));
    const int id = QFontDatabase::addApplicationFontFromData(face);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Cairo")));
}

TEST(DesktopChromeAssets, HeaderPictureIsAWideLandscape)
{
    const QImage picture(QStringLiteral(":/assets/zirore_vavoz_oman_header.jpg"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 1600);
    // The cast avoids integer division, which would turn 1900 by 500, a ratio of 3.8, into 3. At
    // the least width of 1600, heights from 356 to 457 pass.
    const double ratio = double(picture.width()) / picture.height();
    EXPECT_GT(ratio, 3.5);
    EXPECT_LT(ratio, 4.5);
}

TEST(DesktopChromePage, IsOneSmallUtf8File)
{
    const QByteArray bytes = resource(pagePath);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_LT(bytes.size(), 200 * 1024);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder does its work when its result is converted to a QString. Kept as auto, the
    // result would still be undecoded and hasError would have nothing to report.
    const QString decoded = utf8(bytes);
    EXPECT_FALSE(utf8.hasError());
    // One file: nothing of it is fetched from beside it.
    EXPECT_FALSE(decoded.contains(QStringLiteral("<link"), Qt::CaseInsensitive));
    EXPECT_FALSE(decoded.contains(QStringLiteral("<iframe"), Qt::CaseInsensitive));
}

TEST(DesktopChromePage, PolicyAllowsNothingRemote)
{
    const auto policy = contentPolicy(pageText());
    ASSERT_FALSE(policy.empty()) << "no Content-Security-Policy meta element";

    // The least each directive must allow. Further sources do not fail here; they are judged
    // against the local set below.
    const std::map<QString, QStringList> required {
        { QStringLiteral("default-src"), { QStringLiteral("'none'") } },
        { QStringLiteral("script-src"), { QStringLiteral("'unsafe-inline'"), QStringLiteral("qrc:") } },
        { QStringLiteral("style-src"), { QStringLiteral("'unsafe-inline'") } },
        { QStringLiteral("img-src"), { QStringLiteral("data:"), QStringLiteral("blob:") } },
        { QStringLiteral("font-src"), { QStringLiteral("data:"), QStringLiteral("blob:") } },
    };
    for (const auto &[directive, sources] : required) {
        const auto it = policy.find(directive);
        ASSERT_NE(it, policy.end()) << directive.toStdString();
        for (const QString &source : sources) {
            EXPECT_TRUE(it->second.contains(source))
                << directive.toStdString() << " lacks " << source.toStdString();
        }
    }
    // The lookup cannot throw, because the loop above has already ended the test if default-src is
    // absent. It must be 'none' alone, as it also governs the kinds of fetch the policy does not
    // name.
    EXPECT_EQ(policy.at(QStringLiteral("default-src")), QStringList { QStringLiteral("'none'") });

    // No host, wildcard, remote scheme or 'self' (the page's base may be any local address).
    const std::set<QString> local { QStringLiteral("'none'"), QStringLiteral("'unsafe-inline'"),
        QStringLiteral("data:"), QStringLiteral("blob:"), QStringLiteral("qrc:") };
    // Goes through the policy itself, so a directive that is not in the required list is checked
    // too.
    for (const auto &[directive, sources] : policy) {
        for (const QString &source : sources) {
            EXPECT_TRUE(local.count(source)) << directive.toStdString() << " allows " << source.toStdString();
        }
    }
}

TEST(DesktopChromePage, NamesNoRemoteAddress)
{
    const QString page = pageText();
    // An empty page would match none of the patterns and pass.
    ASSERT_FALSE(page.isEmpty());
    // The second and third patterns catch addresses that start with two slashes and take over the
    // page's scheme. The word boundary in the first keeps "profile:" from counting as "file:". The
    // search covers the whole text, so a mention in a page comment fails as well.
    const char *const patterns[] = {
        R"(\b(https?|wss?|ftp|file):)",
        R"(\b(src|href|action)\s*=\s*["']?\s*//)",
        R"(url\(\s*["']?\s*//)",
        R"(@import)",
        R"(\b(fetch|XMLHttpRequest|WebSocket|EventSource|sendBeacon)\b)",
    };
    for (const char *pattern : patterns) {
        const QRegularExpression expression(
            QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption);
        const auto found = expression.match(page);
        EXPECT_FALSE(found.hasMatch()) << pattern << " matches " << found.captured(0).toStdString();
    }
    // The one script from elsewhere is the channel's, from the application itself.
    static const QRegularExpression source(QStringLiteral(R"re(\bsrc\s*=\s*"([^"]*)")re"));
    // This applies to src on any element, so a picture with a fixed source in the markup would
    // fail too.
    for (auto it = source.globalMatch(page); it.hasNext();) {
        EXPECT_EQ(it.next().captured(1), QStringLiteral("qrc:///qtwebchannel/qwebchannel.js"));
    }
    // The loop also passes when there is no src at all, so the script element itself is demanded
    // here.
    EXPECT_TRUE(
        page.contains(QStringLiteral(R"(<script src="qrc:///qtwebchannel/qwebchannel.js"></script>)")));
}

TEST(DesktopChromePage, DefinesWhatTheHostCalls)
{
    const QString page = pageText();
    // Name and number of parameters of each global function the host's scripts call.
    const std::pair<const char *, int> functions[] = {
        { "raradeReceive", 1 },
        { "applyTheme", 1 },
        { "raradeAsset", 4 },
        { "raradeSearch", 1 },
        { "raradeRoster", 1 },
        { "render", 0 },
    };
    for (const auto &[name, parameters] : functions) {
        // Without the multiline option ^ matches just the start of the text, hence the \n beside
        // it. An indented function, such as one nested in another, does not count.
        const QRegularExpression declaration(
            QStringLiteral(R"((?:^|\n)function %1\s*\(([^)]*)\))").arg(QString::fromLatin1(name)));
        const auto found = declaration.match(page);
        ASSERT_TRUE(found.hasMatch()) << name;
        const QString list = found.captured(1).trimmed();
        // Parameters are counted as commas plus one, so four names have three commas. The empty
        // list needs its own case, or it would count as one.
        const int count = list.isEmpty() ? 0 : int(list.count(QLatin1Char(',')) + 1);
        EXPECT_EQ(count, parameters) << name;
    }
    EXPECT_TRUE(page.contains(
        QRegularExpression(QStringLiteral(R"(\nwindow\.raradePresence\s*=\s*function\s*\(\s*\w+\s*\))"))));
    // "state.page=...;render();": a global object with a page field.
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral(R"(\nvar state\s*=\s*\{\s*page\s*:)"))));
}

TEST(DesktopChromePage, PostsTheMessagesTheHostReads)
{
    const QString page = pageText();
    EXPECT_TRUE(page.contains(QStringLiteral("new QWebChannel(qt.webChannelTransport")));
    EXPECT_TRUE(page.contains(QStringLiteral("channel.objects.bridge")));
    const char *const actions[] = { "ready", "bounds", "surface", "paintReady", "navigate", "theme" };
    for (const char *action : actions) {
        const QRegularExpression posted(
            QStringLiteral(R"(action\s*:\s*["']%1["'])").arg(QString::fromLatin1(action)));
        EXPECT_TRUE(page.contains(posted)) << action;
    }
    // The bounds message carries all six numbers, the viewport in the page's own units.
    static const QRegularExpression bounds(QStringLiteral(R"(action\s*:\s*"bounds"([^}]*)\})"));
    // The capture stops at the first closing brace, so the message has to be a flat object.
    // Without a match it is empty, and each field below fails.
    const QString fields = bounds.match(page).captured(1);
    for (const char *field : { "left", "top", "width", "height" }) {
        // The word boundary keeps viewportWidth from standing in for width.
        EXPECT_TRUE(fields.contains(
            QRegularExpression(QStringLiteral(R"(\b%1\s*:)").arg(QString::fromLatin1(field)))))
            << field;
    }
    EXPECT_TRUE(
        fields.contains(QRegularExpression(QStringLiteral(R"(viewportWidth\s*:\s*window\.innerWidth\b)"))));
    EXPECT_TRUE(
        fields.contains(QRegularExpression(QStringLiteral(R"(viewportHeight\s*:\s*window\.innerHeight\b)"))));
}

TEST(DesktopChromePage, TakesOutsideTextOnlyAsText)
{
    const QString page = pageText();
    // Each of these can turn a string into markup or running code. The bracket in "eval(" lets a
    // word such as "evaluate" pass.
    const char *const markupWays[] = { "innerHTML", "outerHTML", "insertAdjacentHTML", "document.write",
        "eval(", "new Function", "DOMParser", "createContextualFragment", "srcdoc" };
    for (const char *way : markupWays) {
        EXPECT_FALSE(page.contains(QString::fromLatin1(way))) << way;
    }
}

TEST(DesktopChromePage, HoldsNoColourOfItsOwn)
{
    // These samples test the scanner first: finding no colours in the page means something only if
    // the scanner finds them where they are.
    const struct {
        const char *text;
        QStringList found;
    } cases[] = {
        { ".a { color: var(--ink); box-shadow: 0 0 0 1px var(--line); }", {} },
        { ".a { background: none; border: 0; }", {} },
        { ".a { color: #FFFFFF; }", { u"#FFFFFF"_qs } },
        { ".a { color: #fff; }", { u"#fff"_qs } },
        { ".a { background: rgba(0, 0, 0, 0.45); }", { u"rgba("_qs } },
        { ".a { background: transparent; }", { u"transparent"_qs } },
        { ".a { border: 1px solid White; }", { u"White"_qs } },
        { ".a { color: var(--ink, #252A1A); }", { u"var(--ink,"_qs, u"#252A1A"_qs } },
        // Ids and palette names are no colours.
        { "#acts .b { color: var(--ink); } html[data-palette=\"red\"] .c { color: var(--deep); }", {} },
        { "element.style.setProperty(\"--brand\", \"#3A4629\");", { u"#3A4629"_qs } },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(colourLiterals(QString::fromUtf8(c.text)), c.found) << c.text;
    }
    const QString page = pageText();
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(colourLiterals(page), QStringList());
}

} // namespace
