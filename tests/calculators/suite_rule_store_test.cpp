/*
 * Checks how a rule package is parsed and queried, and how the store replaces the package it holds
 * with one from the server. The parser tests change one detail of a known good package and compare
 * the message, the query result or the restriction. The store tests go through Harness, which
 * supplies a set clock, an asset and a scripted server, so a reply arrives only when the test
 * gives it. The usual path is a read of the shipped package, then a refresh, then acceptance or
 * refusal. The last two tests cut that path off by disposing of the store or destroying it while
 * it waits.
 */
#include "app/calculators/suite_rule_store.h"
#include "app/core/errors.h"
#include "tests/calculators/scripted_fetcher.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace rarade {
namespace {

using test::ScriptedFetcher;

// Reads the real asset, so expectations such as the 500 basis points of VAT and the two court-fee
// references change with its contents.
Json shippedPackage()
{
    return json::parse(test::runToEnd(readShippedAsset(QString::fromUtf8(suiteRulesAsset))));
}

// An ACTIVE package of version 3 reviewed on 2026-01-15 and valid through 2026-06-30.
Json package()
{
    // Version, status and dates are overwritten so that the tests below do not depend on what the
    // shipped package says about them.
    Json p = shippedPackage();
    p["version"] = 3;
    p["status"] = "ACTIVE";
    p["reviewed_on"] = "2026-01-15";
    p["review_valid_until"] = "2026-06-30";
    return p;
}

// Returns an empty text when the document is accepted. Only FormatError is turned into a message;
// any other exception leaves the helper and fails the test.
std::string parseMessage(const Json &document)
{
    try {
        (void)SuiteRules::parse(document);
        return "";
    } catch (const FormatError &error) {
        return error.what();
    }
}

// Returns a reference into p, so that a case can edit in place. It must not be used after the
// surrounding object has been replaced. An unknown code would be created by operator[] rather than
// reported.
Json &params(Json &p, const char *code)
{
    return p["rules"][code]["params"];
}

TEST(SuiteRulesTest, ParseRefusesEveryBrokenRule)
{
    struct Case {
        const char *name;
        std::function<void(Json &)> change;
        std::string message;
    };
    const std::string catalog = "Invalid rule catalog";
    // Copied once from a valid package, so that the lists built from it can be refused only for
    // their length.
    const Json reference = package()["rules"]["labor"]["references"][0];
    // Replaces the list with count copies of one reference: 8 are accepted, 0 and 9 are not.
    const auto references = [&](Json &p, int count) {
        p["rules"]["deadlines"]["references"] = Json::array();
        for (int i = 0; i < count; ++i) {
            p["rules"]["deadlines"]["references"].push_back(reference);
        }
    };
    // Most limits are tried on both sides, for example version 0 and -1, or a labour parameter of
    // 10000 and 10001. A number written as 3.0 is refused although its value is whole, because its
    // Json type is floating point. The reason is measured after trimming: "  123456789  " has 13
    // characters but counts as 9.
    const Case cases[] = {
        { "valid", [](Json &) {}, "" },
        { "not an object", [](Json &p) { p = Json::array({ p }); }, catalog },
        { "version 0", [](Json &p) { p["version"] = 0; }, "" },
        { "version -1", [](Json &p) { p["version"] = -1; }, catalog },
        { "version 3.0", [](Json &p) { p["version"] = 3.0; }, catalog },
        { "engine not a text", [](Json &p) { p["engine"] = 1; }, catalog },
        { "other engine text", [](Json &p) { p["engine"] = "suite-v2"; }, "" },
        { "status in lower case", [](Json &p) { p["status"] = "active"; }, catalog },
        { "review date invalid", [](Json &p) { p["reviewed_on"] = "2026-02-30"; }, catalog },
        { "review ends on its day", [](Json &p) { p["review_valid_until"] = "2026-01-15"; }, "" },
        { "review ends the day before", [](Json &p) { p["review_valid_until"] = "2026-01-14"; }, catalog },
        { "reason of 9 characters", [](Json &p) { p["reason"] = "  123456789  "; }, catalog },
        { "reason of 10 characters", [](Json &p) { p["reason"] = " ١٢٣٤٥٦٧٨٩٠ "; }, "" },
        { "rules not an object", [](Json &p) { p["rules"] = Json::array(); }, catalog },
        { "a sixth rules key", [](Json &p) { p["rules"]["zakat"] = p["rules"]["alimony"]; },
            "Rule inventory" },
        { "four rules", [](Json &p) { p["rules"].erase("alimony"); }, "Rule inventory" },
        { "rule not an object", [](Json &p) { p["rules"]["alimony"] = 1; }, "Rule shape" },
        { "rule engine missing", [](Json &p) { p["rules"]["alimony"].erase("engine"); }, "Rule shape" },
        { "no references", [&](Json &p) { references(p, 0); }, "Rule shape" },
        { "8 references", [&](Json &p) { references(p, 8); }, "" },
        { "9 references", [&](Json &p) { references(p, 9); }, "Rule shape" },
        { "alimony with a parameter", [](Json &p) { params(p, "alimony")["days"] = 30; }, "Parameters" },
        { "labor parameter missing", [](Json &p) { params(p, "labor").erase("yearDays"); }, "Parameters" },
        { "labor parameter renamed",
            [](Json &p) {
                // One name is removed and another added, so the number of parameters stays right
                // and only a check of the names can refuse it.
                params(p, "labor").erase("yearDays");
                params(p, "labor")["yearDay"] = 365;
            },
            "Parameters" },
        { "labor parameter 10000", [](Json &p) { params(p, "labor")["yearDays"] = 10000; }, "" },
        { "labor parameter 10001", [](Json &p) { params(p, "labor")["yearDays"] = 10001; },
            "Parameter bounds" },
        { "labor parameter 0", [](Json &p) { params(p, "labor")["monthDays"] = 0; }, "Parameter bounds" },
        { "labor parameter 30.0", [](Json &p) { params(p, "labor")["monthDays"] = 30.0; },
            "Parameter bounds" },
        { "court fee 1000000000", [](Json &p) { params(p, "courtFees")["personal"] = 1000000000; }, "" },
        { "court fee 1000000001", [](Json &p) { params(p, "courtFees")["personal"] = 1000000001; },
            "Parameter bounds" },
        { "thresholds rising",
            [](Json &p) {
                // The last value is the highest allowed, 1,000,000,000,000; the band case further
                // down goes one above it.
                params(p, "courtFees")["thresholds"] = Json::array({ 1, 2, 1000000000000 });
            },
            "" },
        { "thresholds 10, 10, 20",
            [](Json &p) {
                // Two equal neighbours are refused, so the thresholds must rise strictly.
                params(p, "courtFees")["thresholds"] = Json::array({ 10, 10, 20 });
            },
            "Fee order" },
        { "bands falling",
            [](Json &p) {
                params(p, "courtFees")["bands"] = Json::array({ 4, 3, 2, 1 });
            },
            "Fee order" },
        { "thresholds of 4",
            [](Json &p) {
                // These rise correctly, but three thresholds belong to four bands, so the length
                // is what is refused.
                params(p, "courtFees")["thresholds"] = Json::array({ 1, 2, 3, 4 });
            },
            "Fee bands" },
        { "threshold 0",
            [](Json &p) {
                // The order is right here too; zero itself is out of range, which is why the
                // message is not the one about order.
                params(p, "courtFees")["thresholds"] = Json::array({ 0, 2, 3 });
            },
            "Fee bands" },
        { "band above the bound",
            [](Json &p) {
                params(p, "courtFees")["bands"] = Json::array({ 1, 2, 3, 1000000000001 });
            },
            "Fee bands" },
        { "bands not a list", [](Json &p) { params(p, "courtFees")["bands"] = 5; }, "Fee bands" },
        { "investment date invalid", [](Json &p) { params(p, "courtFees")["investmentFrom"] = "2026-13-01"; },
            "Fee effective date" },
        { "reference without articles",
            [](Json &p) { p["rules"]["lawyerFees"]["references"][1].erase("articles"); }, "Reference" },
        { "reference not an object", [](Json &p) { p["rules"]["lawyerFees"]["references"][1] = "x"; },
            "Reference" },
        { "reference over http",
            [](Json &p) { p["rules"]["labor"]["references"][0]["url"] = "http://qanoon.om/"; },
            "Reference URL" },
        { "reference without a host",
            [](Json &p) { p["rules"]["labor"]["references"][0]["url"] = "https:///p/1"; }, "Reference URL" },
        { "reference with user information",
            [](Json &p) { p["rules"]["labor"]["references"][0]["url"] = "https://user@qanoon.om/"; },
            "Reference URL" },
        { "compensation bounds equal", [](Json &p) { params(p, "labor")["compensationMinMonths"] = 12; },
            "" },
        { "compensation bounds crossed", [](Json &p) { params(p, "labor")["compensationMinMonths"] = 13; },
            "Compensation bounds" },
        { "first failure wins",
            [](Json &p) {
                // Two rules are broken at once. The empty reference list is reported, which fixes
                // that the shape of the rules is checked before the compensation bounds. The order
                // of the checks is thus part of the expected behaviour.
                params(p, "labor")["compensationMinMonths"] = 13;
                p["rules"]["lawyerFees"]["references"] = Json::array();
            },
            "Rule shape" },
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh package, so no change carries over to the next.
        Json document = package();
        c.change(document);
        const Json before = document;
        EXPECT_EQ(parseMessage(document), c.message) << c.name;
        // Parsing must not alter its input, and this is compared for refused packages as well as
        // accepted ones.
        EXPECT_EQ(document, before) << c.name;
    }
}

TEST(SuiteRulesTest, QueriesLabelAndCopies)
{
    Json document = package();
    const SuiteRules rules = SuiteRules::parse(document);
    // Changed only after parsing. The rules must still answer 500, so they hold their own copy of
    // the package.
    document["rules"]["lawyerFees"]["params"]["vatBasisPoints"] = 1;
    EXPECT_EQ(rules.params("lawyerFees"), Json::object({ { "vatBasisPoints", 500 } }));
    // A calculator without parameters gives an empty object, not null.
    EXPECT_EQ(rules.params("alimony"), Json::object());
    EXPECT_EQ(rules.references("courtFees").size(), 2u);
    EXPECT_EQ(rules.references("courtFees")[0], package()["rules"]["courtFees"]["references"][0]);
    EXPECT_EQ(rules.label(), QString::fromUtf8("قواعد معتمدة في الحزمة · الإصدار 3 · مراجعة 2026-01-15"));
    // Both statuses other than ACTIVE get the review wording in the label, although only SUSPENDED
    // blocks the results.
    for (const char *status : { "TRIAL", "SUSPENDED" }) {
        Json other = package();
        other["status"] = status;
        EXPECT_TRUE(SuiteRules::parse(other).label().startsWith(QString::fromUtf8("نسخة مراجعة · الإصدار 3")))
            << status;
    }
    EXPECT_EQ(suiteTitles().size(), 5u);
    // The titles come in a fixed order, and callers can rely on the position as well as on the
    // code.
    EXPECT_EQ(suiteTitles()[2].first, "courtFees");
    EXPECT_EQ(suiteTitles()[2].second, QString::fromUtf8("الرسوم القضائية"));
}

TEST(SuiteRulesTest, RestrictionFollowsTheOmanClock)
{
    const QString expired
        = QString::fromUtf8("انتهت صلاحية المراجعة أو تاريخها غير صالح؛ تحقق من القواعد الجديدة.");
    const QString engine = QString::fromUtf8("إصدار القواعد يحتاج تحديث محرك الحاسبة.");
    struct Case {
        const char *name;
        std::function<void(Json &)> change;
        QDateTime nowUtc;
        // No value means that results are allowed; otherwise this is the exact text shown in place
        // of one.
        std::optional<QString> labor;
        std::optional<QString> alimony;
    };
    // Times are given in UTC, while the review dates are compared as days in Oman, four hours
    // ahead.
    const auto at = [](int y, int m, int d, int h, int min, int s) {
        return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
    };
    // 19:59:59 UTC on 30 June is 23:59:59 in Oman, still the last review day; one second later it
    // is 1 July there and the review has expired. The first day works the same way: 20:00 UTC on
    // 14 January is already midnight on the 15th. A different engine on the package blocks all
    // codes tried, one on a single rule blocks that rule alone.
    const Case cases[] = {
        { "within the review", [](Json &) {}, at(2026, 3, 1, 12, 0, 0), std::nullopt, std::nullopt },
        { "trial allows results", [](Json &p) { p["status"] = "TRIAL"; }, at(2026, 3, 1, 12, 0, 0),
            std::nullopt, std::nullopt },
        { "last review day, late evening in Oman", [](Json &) {}, at(2026, 6, 30, 19, 59, 59), std::nullopt,
            std::nullopt },
        { "after the last review day in Oman", [](Json &) {}, at(2026, 6, 30, 20, 0, 0), expired, expired },
        { "review day begins in Oman", [](Json &) {}, at(2026, 1, 14, 20, 0, 0), std::nullopt, std::nullopt },
        { "review dated after the Oman day", [](Json &) {}, at(2026, 1, 14, 19, 59, 59), expired, expired },
        { "suspended", [](Json &p) { p["status"] = "SUSPENDED"; }, at(2026, 3, 1, 12, 0, 0),
            QString::fromUtf8("أوقف إصدار القواعد الحالي؛ يلزم تحديثه قبل الحساب."),
            QString::fromUtf8("أوقف إصدار القواعد الحالي؛ يلزم تحديثه قبل الحساب.") },
        { "package engine", [](Json &p) { p["engine"] = "suite-v2"; }, at(2026, 3, 1, 12, 0, 0), engine,
            engine },
        { "one rule engine", [](Json &p) { p["rules"]["labor"]["engine"] = "labor-v2"; },
            at(2026, 3, 1, 12, 0, 0), engine, std::nullopt },
    };
    for (const Case &c : cases) {
        Json document = package();
        c.change(document);
        const SuiteRules rules = SuiteRules::parse(document);
        // The clock is passed with each query, so the same parsed rules can become restricted
        // later without being parsed again.
        ManualTime time(c.nowUtc);
        EXPECT_EQ(rules.restriction("labor", time), c.labor) << c.name;
        EXPECT_EQ(rules.restriction("alimony", time), c.alimony) << c.name;
    }
}

TEST(SuiteRulesTest, DatesCopiesAndCanonicalText)
{
    // Beyond the calendar itself, the format is strict: no missing zero, no surrounding spaces, no
    // number. Years 1899 and 2201 lie outside the accepted range.
    const std::pair<Json, bool> dates[] = {
        { "2024-02-29", true },
        { "2023-02-29", false },
        { "1899-12-31", false },
        { "2201-01-01", false },
        { "2026-1-05", false },
        { " 2026-01-05 ", false },
        { Json(20260105), false },
        { "2026-02-30", false },
        { "2026-13-01", false },
    };
    for (const auto &[value, valid] : dates) {
        EXPECT_EQ(calcDate(value).has_value(), valid) << value.dump();
    }
    // A date becomes midnight in UTC, independent of the time zone of the machine.
    EXPECT_EQ(calcDate("2024-02-29"), QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC));

    // The two texts hold the same data with the keys in a different order, at the top and in the
    // nested object.
    const Json a = json::parse(R"({"b":[{"y":1,"x":3.0}],"a":"ي","B":null})");
    const Json b = json::parse(R"({"B":null,"a":"ي","b":[{"x":3.0,"y":1}]})");
    // Keys are sorted at every level, with the capital B before the small a, while Arabic text is
    // written as it stands and 3.0 keeps its decimal.
    EXPECT_EQ(suiteCanonical(a), R"({"B":null,"a":"ي","b":[{"x":3.0,"y":1}]})");
    EXPECT_EQ(suiteCanonical(a), suiteCanonical(b));
    // 3 and 3.0 give different canonical texts, so a changed number type counts as a changed
    // package.
    EXPECT_NE(suiteCanonical(a), suiteCanonical(json::parse(R"({"B":null,"a":"ي","b":[{"x":3,"y":1}]})")));
    // A copy keeps the key order, unlike the canonical text; dump() would show a difference.
    EXPECT_EQ(copyCalc(a).dump(), a.dump());
}

// Reads the shipped asset or a stand-in given by the test.
struct Harness {
    // Without an asset the store keeps its default reader and so reads the shipped package.
    // Without a fetcher it has no server to ask.
    explicit Harness(std::optional<QByteArray> asset, bool withFetcher = true)
        : time(QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC))
    {
        SuiteRuleStore::Options options { .clock = &time };
        if (asset) {
            options.readAsset = [bytes = *asset](QString) -> Task<QByteArray> { return give(bytes); };
        }
        // The constructor already starts the read. With bytes that are ready at once it gets as
        // far as asking the server before it returns.
        store = std::make_unique<SuiteRuleStore>(withFetcher ? server.fetcher() : RuleFetcher {}, options);
        // Connected only after construction, so signals sent from within the constructor are not
        // in the count.
        QObject::connect(store.get(), &SuiteRuleStore::changed, [this] { ++changes; });
    }

    // Takes the bytes by value, so they live in the coroutine's own frame. The reader lambda above
    // merely calls this and is not a coroutine itself, so nothing depends on its captures after it
    // returns.
    static Task<QByteArray> give(QByteArray bytes) { co_return bytes; }

    std::optional<QString> restriction(const char *code = "labor") const { return store->restriction(code); }

    // Runs one whole refresh and checks the state before and after the reply. No other refresh may
    // be under way, as a second one would not ask the server and the reply would go to the first.
    void refreshWith(const std::function<void()> &reply)
    {
        // The call itself runs the refresh up to its wait for the server, so the restriction can
        // be checked on the next line.
        Task<> running = store->refresh();
        EXPECT_EQ(restriction(), QString::fromUtf8("جار التحقق من تحديث القواعد."));
        reply();
        test::runToEnd(std::move(running));
        EXPECT_FALSE(store->loading());
    }

    // The clock and the server are declared before the store. Members are destroyed in reverse
    // order, so the store goes first and its pointer to the clock stays valid for its whole life.
    ManualTime time;
    ScriptedFetcher server;
    std::unique_ptr<SuiteRuleStore> store;
    int changes = 0;
};

QByteArray bytesOf(const Json &document)
{
    return QByteArray::fromStdString(document.dump());
}

// Lets a test decide when the read ends. The copies of a Completion share one state, so completing
// the test's copy wakes this coroutine.
Task<QByteArray> scriptedAsset(Completion<QByteArray> asset)
{
    co_return co_await asset;
}

const char *const failedText = "حزمة القواعد غير سليمة أو تراجعت نسختها؛ أوقفت النتيجة.";

TEST(SuiteRuleStoreTest, ShippedPackageIsReadAtOnce)
{
    Harness shipped(std::nullopt, false);
    ASSERT_TRUE(shipped.store->rules().has_value());
    EXPECT_EQ(shipped.store->rules()->package(), shippedPackage());
    EXPECT_FALSE(shipped.store->failed());
    // No restriction at the harness time of 1 March 2026 requires the shipped package to be within
    // its review period on that day.
    EXPECT_EQ(shipped.restriction(), std::nullopt);
    EXPECT_FALSE(shipped.store->canRefresh());

    // Three stages of failure: text that is not JSON, JSON that is not an object, and an object
    // without the needed members.
    for (const QByteArray &broken :
        { QByteArray("not json"), QByteArray("[1]"), bytesOf(Json::object({ { "version", 1 } })) }) {
        Harness harness(broken);
        EXPECT_TRUE(harness.store->failed()) << broken.toStdString();
        EXPECT_FALSE(harness.store->rules().has_value());
        EXPECT_EQ(harness.restriction(), QString::fromUtf8(failedText));
        EXPECT_EQ(harness.server.calls, 0) << "no refresh after a bad shipped package";
    }

    // Here the read itself fails, as no such asset exists; the outcome is the same as for
    // unreadable contents.
    SuiteRuleStore absent(RuleFetcher {},
        { .readAsset = [](QString path) { return readShippedAsset(path + QStringLiteral(".gone")); } });
    EXPECT_TRUE(absent.failed());
    EXPECT_EQ(absent.restriction("labor"), QString::fromUtf8(failedText));
}

TEST(SuiteRuleStoreTest, ServerPackagesAreAcceptedOrRefused)
{
    Harness h(bytesOf(package()));
    ASSERT_EQ(h.server.calls, 1) << "the shipped package is followed by a refresh";
    EXPECT_TRUE(h.store->loading());
    EXPECT_EQ(h.restriction("alimony"), QString::fromUtf8("جار التحقق من تحديث القواعد."));
    // A server that cannot be reached only marks the rules stale. The package already held stays
    // in use, so results are still allowed.
    h.server.fail();
    EXPECT_TRUE(h.store->stale());
    EXPECT_FALSE(h.store->failed());
    EXPECT_EQ(h.restriction(), std::nullopt);

    Json lower = package();
    lower["version"] = 2;
    h.refreshWith([&] { h.server.answer(lower); });
    EXPECT_TRUE(h.store->failed());
    EXPECT_EQ(h.store->rules()->version(), 3) << "the older package is refused, the held one stays";
    // A refused package blocks every calculator, even though the store still holds version 3 and
    // could answer from it.
    for (const auto &[code, title] : suiteTitles()) {
        EXPECT_EQ(h.store->restriction(code), QString::fromUtf8(failedText)) << code;
    }

    // No news from the server does not withdraw an earlier refusal; only an accepted package does,
    // as the reordered one below shows.
    h.refreshWith([&] { h.server.fail(); });
    EXPECT_TRUE(h.store->failed()) << "failed survives a stale result";
    EXPECT_TRUE(h.store->stale());
    h.refreshWith([&] { h.server.answer(Json::array()); });
    EXPECT_TRUE(h.store->failed());

    // The same package with its keys in reverse order at the top and inside the labour parameters.
    const Json same = package();
    Json reordered = Json::object();
    std::vector<std::string> keys;
    for (const auto &[key, value] : same.items()) {
        keys.push_back(key);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        reordered[*key] = same[*key];
    }
    // A reference into reordered, so the members put back below land in the package that is sent.
    Json &labor = params(reordered, "labor");
    // A copy, not a reference: the next line replaces the object, and a reference to its members
    // would be left dangling.
    const Json::object_t members = labor.get_ref<const Json::object_t &>();
    labor = Json::object();
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
        labor[member->first] = member->second;
    }
    // Makes sure that the order really differs, since otherwise the next step would prove nothing.
    ASSERT_NE(reordered.dump(), same.dump());
    // An equal version is accepted when the content is the same whatever the key order, and this
    // clears both failed and stale.
    h.refreshWith([&] { h.server.answer(reordered); });
    EXPECT_FALSE(h.store->failed());
    EXPECT_FALSE(h.store->stale());
    EXPECT_EQ(h.restriction(), std::nullopt);

    // Still version 3 but with another rate. One version number must stand for one content, so the
    // package is refused and the held 500 stays.
    Json mutated = package();
    params(mutated, "lawyerFees")["vatBasisPoints"] = 501;
    h.refreshWith([&] { h.server.answer(mutated); });
    EXPECT_TRUE(h.store->failed());
    EXPECT_EQ(h.store->rules()->params("lawyerFees")["vatBasisPoints"], 500);

    // A higher version number does not help a package that cannot be parsed.
    h.refreshWith([&] { h.server.answer(Json::object({ { "version", 9 } })); });
    EXPECT_TRUE(h.store->failed()) << "a malformed package";

    // The same changed rate is accepted once the version rises from 3 to 4.
    mutated["version"] = 4;
    h.refreshWith([&] { h.server.answer(mutated); });
    EXPECT_FALSE(h.store->failed());
    EXPECT_EQ(h.store->rules()->version(), 4);
    // One step for the first refresh and one for each of the seven that followed.
    EXPECT_EQ(h.store->generation(), 8);
    EXPECT_EQ(h.changes, 15)
        << "two per refresh, and the end of the first (its start came before the listener)";
}

TEST(SuiteRuleStoreTest, AServerPackageRecoversABadShippedOne)
{
    // Holds no package and has asked no server, so the refresh has to be started by the test. With
    // nothing held there is no version to compare with.
    Harness h(QByteArray("{"));
    EXPECT_TRUE(h.store->failed());
    h.refreshWith([&] { h.server.answer(package()); });
    EXPECT_FALSE(h.store->failed());
    EXPECT_EQ(h.store->rules()->version(), 3);
}

TEST(SuiteRuleStoreTest, OneRefreshAtATimeAndNothingAfterDisposal)
{
    Harness h(bytesOf(package()));
    ASSERT_EQ(h.server.calls, 1);
    // Returns without waiting for the server; otherwise it could not end here, as no answer has
    // been given yet.
    test::runToEnd(h.store->refresh());
    EXPECT_EQ(h.server.calls, 1) << "a refresh while loading does nothing";
    const int changes = h.changes;
    const qint64 generation = h.store->generation();
    // Raises the generation by one and sends no signal, as the unchanged count below confirms.
    h.store->dispose();
    EXPECT_EQ(h.store->generation(), generation + 1);
    // Version 9 would be accepted by a live store, so a version still at 3 shows that the answer
    // was ignored and not refused.
    Json newer = package();
    newer["version"] = 9;
    h.server.answer(newer);
    EXPECT_EQ(h.changes, changes);
    EXPECT_EQ(h.store->rules()->version(), 3);
    // The late answer does not even end the loading state: nothing of the store changes after
    // disposal.
    EXPECT_TRUE(h.store->loading());
    test::runToEnd(h.store->refresh());
    EXPECT_EQ(h.server.calls, 1);

    // Disposed while the shipped package is read: nothing is installed.
    Completion<QByteArray> asset;
    SuiteRuleStore late(RuleFetcher {}, { .readAsset = [asset](QString) { return scriptedAsset(asset); } });
    int lateChanges = 0;
    QObject::connect(&late, &SuiteRuleStore::changed, [&] { ++lateChanges; });
    late.dispose();
    // The bytes are valid, so only the disposal can explain why no rules are installed. It is not
    // recorded as a failure either.
    asset.complete(bytesOf(package()));
    EXPECT_FALSE(late.rules().has_value());
    EXPECT_FALSE(late.failed());
    EXPECT_EQ(lateChanges, 0);
}

// The waits end with the store: the answers that come later reach nothing of it (the sanitizer run
// of the tests sees any touch of the freed store).
TEST(SuiteRuleStoreTest, AStoreDestroyedWhileItWaitsEndsItsReadAndItsRefresh)
{
    // Destroyed while the shipped package is read.
    Completion<QByteArray> asset;
    auto reading = std::make_unique<SuiteRuleStore>(RuleFetcher {},
        SuiteRuleStore::Options { .readAsset = [asset](QString) { return scriptedAsset(asset); } });
    // The store goes while its reader still waits, and the completion on the next line then wakes
    // whatever is left of that wait.
    reading.reset();
    asset.complete(bytesOf(package()));

    // Destroyed while the server is asked.
    Harness h(bytesOf(package()));
    ASSERT_EQ(h.server.calls, 1);
    ASSERT_TRUE(h.store->loading());
    // Only the store is destroyed; the clock and the scripted server live on in the harness and
    // can still answer.
    h.store.reset();
    h.server.answer(package());
    // The answer starts no further request, and the empty queue below shows that it was taken up
    // and left no wait behind.
    EXPECT_EQ(h.server.calls, 1);
    EXPECT_TRUE(h.server.pending.empty());
}

} // namespace
} // namespace rarade
