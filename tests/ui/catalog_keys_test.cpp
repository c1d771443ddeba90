#include "app/ui/strings.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <string>
#include <vector>

// Every catalog key that the application's code names as a literal is held by the built-in tables:
// a mistyped key would otherwise show "Details" on some screen nobody opened in a test.
namespace rarade {
namespace {

struct KeyUse {
    QString key;
    int line = 0;
};

int lineOf(const QString &text, qsizetype at)
{
    return int(QStringView(text).left(at).count(QLatin1Char('\n'))) + 1;
}

// The text between the parenthesis at `open` and its partner, or empty when it is not closed.
QString group(const QString &text, qsizetype open, qsizetype *end = nullptr)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('(')) {
            ++depth;
        } else if (text[i] == QLatin1Char(')') && --depth == 0) {
            if (end) {
                *end = i;
            }
            return text.mid(open + 1, i - open - 1);
        }
    }
    return {};
}

// Where the parenthesis opens that follows the group closed at `end` (0 when none was closed), or
// -1 when the next character is no parenthesis.
qsizetype calledAt(const QString &text, qsizetype end)
{
    if (end <= 0) {
        return -1;
    }
    qsizetype next = end + 1;
    while (next < text.size() && text[next].isSpace()) {
        ++next;
    }
    return next < text.size() && text[next] == QLatin1Char('(') ? next : -1;
}

const QRegularExpression &literal()
{
    static const QRegularExpression pattern(QStringLiteral(R"re((?:\bu)?"([^"\\]*)")re"));
    return pattern;
}

bool keyShaped(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    return shape.match(text).hasMatch();
}

void addLiterals(const QString &source, const QString &part, qsizetype at, std::vector<KeyUse> &uses)
{
    auto found = literal().globalMatch(part);
    while (found.hasNext()) {
        const auto match = found.next();
        if (keyShaped(match.captured(1))) {
            uses.push_back({ match.captured(1), lineOf(source, at) });
        }
    }
}

// True when the first argument is a literal that cannot be a key, as a pair's Arabic text.
bool opensWithText(const QString &arguments)
{
    static const QRegularExpression first(QStringLiteral(R"re(^\s*(?:u8?)?"([^"\\]*)")re"));
    const auto match = first.match(arguments);
    return match.hasMatch() && !keyShaped(match.captured(1));
}

// The keys of a context's catalog called at once, strings()(key): the only use a file may make of the
// catalog without naming Strings.
void addContextCalls(const QString &source, std::vector<KeyUse> &uses)
{
    static const QRegularExpression call(QStringLiteral(R"re(\bstrings\(\s*\))re"));
    auto calls = call.globalMatch(source);
    while (calls.hasNext()) {
        if (const qsizetype next = calledAt(source, calls.next().capturedEnd(0) - 1); next > 0) {
            addLiterals(source, group(source, next), next, uses);
        }
    }
}

// The keys a source file names: the literal arguments of the catalog's calls (a catalog value or a
// helper that takes one: strings(...), strings()(...), strings_(...), .call(...), .builtIn(...),
// text(strings, ...), t(...), a catalog made on the spot and called at once; a member text(...) is the
// context's inline pair), the key member of the rows of a lookup table whose row type has a member named
// "key", and the entries of an array named "keys".
std::vector<KeyUse> keyUses(const QString &source)
{
    std::vector<KeyUse> uses;

    static const QRegularExpression call(QStringLiteral(
        R"re((\bStrings\s+)?(?<!::)\b(strings_?|arabic|english|t|call|builtIn|(?<![.>])text)\s*\()re"));
    auto calls = call.globalMatch(source);
    while (calls.hasNext()) {
        const auto match = calls.next();
        if (match.capturedLength(1) > 0) {
            continue; // A catalog declared here: its argument is a language, not a key.
        }
        const qsizetype open = match.capturedEnd(0) - 1;
        const QString arguments = group(source, open);
        if (opensWithText(arguments)) {
            continue; // A page's own pair, text("حذف", "Remove"): no key.
        }
        addLiterals(source, arguments, open, uses);
    }
    addContextCalls(source, uses);

    static const QRegularExpression madeHere(QStringLiteral(R"re(\bStrings(::forLanguage)?\s*\()re"));
    auto made = madeHere.globalMatch(source);
    while (made.hasNext()) {
        const auto match = made.next();
        qsizetype end = 0;
        group(source, match.capturedEnd(0) - 1, &end);
        if (const qsizetype next = calledAt(source, end); next > 0) {
            addLiterals(source, group(source, next), next, uses);
        }
    }

    static const QRegularExpression rowType(QStringLiteral(R"re(struct\s+(\w+)\s*\{([^{}]*)\};)re"));
    auto types = rowType.globalMatch(source);
    while (types.hasNext()) {
        const auto type = types.next();
        const QStringList members = type.captured(2).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        qsizetype keyAt = -1;
        for (qsizetype i = 0; i < members.size(); ++i) {
            if (members[i].trimmed().endsWith(QLatin1String("key"))
                && members[i].trimmed().split(QRegularExpression(QStringLiteral("[\\s*]+"))).last()
                    == QLatin1String("key")) {
                keyAt = i;
            }
        }
        if (keyAt < 0) {
            continue;
        }
        const QRegularExpression row(QStringLiteral(R"re(\b%1\s*\{([^{}]*)\})re").arg(type.captured(1)));
        auto rows = row.globalMatch(source, type.capturedEnd(0));
        while (rows.hasNext()) {
            const auto found = rows.next();
            const QStringList fields = found.captured(1).split(QLatin1Char(','));
            if (keyAt < fields.size()) {
                addLiterals(source, fields[keyAt], found.capturedStart(0), uses);
            }
        }
    }

    static const QRegularExpression keyList(QStringLiteral(R"re(\bkeys\s*\{([^{}]*)\})re"));
    auto lists = keyList.globalMatch(source);
    while (lists.hasNext()) {
        const auto list = lists.next();
        addLiterals(source, list.captured(1), list.capturedStart(0), uses);
    }
    return uses;
}

std::vector<std::string> keysOf(const char *source)
{
    std::vector<std::string> keys;
    for (const KeyUse &use : keyUses(QString::fromUtf8(source))) {
        keys.push_back(use.key.toStdString());
    }
    return keys;
}

TEST(CatalogKeysTest, FindsTheKeysOfEveryKindOfUse)
{
    struct Case {
        const char *name;
        const char *source;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases {
        { "a catalog value called", R"(label(strings(QStringLiteral("save")));)", { "save" } },
        { "a member catalog called", R"(strings_(QStringLiteral("cancel")))", { "cancel" } },
        { "call and builtIn", R"(s.call(QLatin1String("close")); s.builtIn(QStringLiteral("retry"));)",
            { "close", "retry" } },
        { "a choice between two keys",
            R"(strings.call(on ? QStringLiteral("open") : QStringLiteral("closed")))", { "open", "closed" } },
        { "a helper taking the catalog", R"(text(strings_, "manualFile"))", { "manualFile" } },
        { "a catalog made and called at once",
            R"(Strings(QStringLiteral("ar"))(QStringLiteral("pagerNext")); Strings::forLanguage(a)(QStringLiteral("x1")))",
            { "pagerNext", "x1" } },
        { "the context's catalog called at once",
            R"(context().strings()(QStringLiteral("retry")); state.context().strings() (u"back"_qs))",
            { "retry", "back" } },
        { "a declared catalog's language is no key", R"(const Strings arabic(QStringLiteral("ar"));)", {} },
        { "a text that is no key", R"(strings(QStringLiteral("Not a key")))", {} },
        { "a record's field is no key", R"(json::text(entry, "default_label"))", {} },
        { "an inline pair through the context is no key", R"(context().text("مفتوح", "Open"))", {} },
        { "a page's own pair is no key", R"(text(u"حذف", u"Remove"); t("إغلاق", "Close"))", {} },
        { "the key member of table rows",
            "struct Row {\n    int status;\n    const char *key;\n};\n"
            "constexpr std::array kRows { Row { 404, \"recordNotFound\" }, Row { 409, \"recordConflict\" } "
            "};",
            { "recordNotFound", "recordConflict" } },
        { "rows without a key member",
            "struct Pair {\n    const char *code;\n    const char *name;\n};\n"
            "constexpr Pair kPairs[] { Pair { \"a\", \"b\" } };",
            {} },
        { "an array of keys",
            R"(static const std::array<const char *, 2> keys { "workdaySun", "workdayMon" };)",
            { "workdaySun", "workdayMon" } },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(keysOf(c.source), c.keys) << c.name;
    }
}

TEST(CatalogKeysTest, EveryKeyTheApplicationNamesIsInTheTables)
{
    const QString root = QStringLiteral(RARADE_SOURCE_DIR "/app");
    int files = 0;
    std::size_t found = 0;
    QDirIterator it(
        root, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/app/ui/strings"))) {
            continue; // The tables themselves.
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        const bool namesStrings = source.contains(QLatin1String("Strings"));
        if (!namesStrings && !source.contains(QLatin1String("strings()"))) {
            continue;
        }
        ++files;
        // Without Strings named, a file's own text(...) or t(...) is no catalog call.
        std::vector<KeyUse> uses;
        if (namesStrings) {
            uses = keyUses(source);
        } else {
            addContextCalls(source, uses);
        }
        found += uses.size();
        for (const KeyUse &use : uses) {
            EXPECT_TRUE(Strings::holdsKey(use.key))
                << path.mid(root.size() - 3).toStdString() << ":" << use.line << " names \""
                << use.key.toStdString() << "\", which neither table holds";
        }
    }
    // The scan reached the code that asks the catalog.
    EXPECT_GT(files, 10);
    EXPECT_GT(found, 100u);
}

} // namespace
} // namespace rarade
