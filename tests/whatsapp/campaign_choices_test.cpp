// A manual campaign decided without widgets: the panel's template choices, the key it keeps and the
// body it previews, the form's choices, the request's keys and values, and the preview's lines.
#include "app/whatsapp/campaign_choices.h"

#include "app/ui/kit/bidi_text.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace rarade {
namespace {

// Builds one template record as the server would send it. A null key or name and an absent
// revision leave the field out altogether instead of writing a JSON null, which lets the cases
// test the defaults for missing fields.
Json record(const char *key, const char *language, std::optional<int> revision, const char *name,
    const char *body = "")
{
    Json r = Json::object();
    if (key) {
        r["template_key"] = key;
    }
    r["language"] = language;
    if (revision) {
        r["revision"] = *revision;
    }
    if (name) {
        r["display_name"] = name;
    }
    r["body"] = body;
    return r;
}

TEST(CampaignChoices, ArabicKeysInFirstOrderWithTheLastLabelAndTheHighestRevisionsBody)
{
    using Shown = std::vector<std::array<std::string, 3>>;
    // Place, label and body of a repeated key come from different records. In the second case "a"
    // keeps its first place and takes the last label "new", but previews "a1", since revision 1
    // beats the later revision 0. With equal revisions the later body wins, so the comparison has
    // to accept a tie.
    const struct {
        const char *name;
        std::vector<Json> templates;
        // Key, label and preview body, in that order.
        Shown choices;
    } cases[] = {
        { "only Arabic", { record("a", "en", 1, "A"), record("b", "ar", 1, "B", "b1") },
            { { "b", "B", "b1" } } },
        { "a repeated key relabels at its first place",
            { record("a", "ar", 1, "old", "a1"), record("b", "ar", 1, "B", "b1"),
                record("a", "ar", 0, "new", "a0") },
            { { "a", "new", "a1" }, { "b", "B", "b1" } } },
        { "equal revisions preview the later",
            { record("a", "ar", 2, "A", "first"), record("a", "ar", 2, "A", "second") },
            { { "a", "A", "second" } } },
        { "a missing revision counts as 0",
            { record("a", "ar", 1, "A", "one"), record("a", "ar", std::nullopt, "A", "none") },
            { { "a", "A", "one" } } },
        { "the key, then Message, when unnamed",
            { record("k", "ar", 1, nullptr, "x"), record(nullptr, "ar", 1, nullptr, "y") },
            { { "k", "k", "x" }, { "", "Message", "y" } } },
        { "hidden marks leave the body, placeholders stay",
            { record("a", "ar", 1, "A\u202e", "\u2066{{1}}\u2069 \x01ok") }, { { "a", "A", "{{1}} ok" } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown;
        // The choices are flattened into plain strings so that one comparison covers their number,
        // order and fields, and a mismatch prints readably.
        for (const campaign::Choice &choice :
            campaign::panelChoices(whatsapp::templateRows(c.templates), false)) {
            shown.push_back(
                { choice.key.toStdString(), choice.label.toStdString(), choice.previewBody.toStdString() });
        }
        EXPECT_EQ(shown, c.choices);
    }
    // With true as the last argument the panel is Arabic, so a record with neither key nor name
    // gets the Arabic word where the case above gives "Message".
    EXPECT_EQ(
        campaign::panelChoices(whatsapp::templateRows({ record(nullptr, "ar", 1, nullptr) }), true)[0].label,
        u"رسالة"_qs);
}

TEST(CampaignChoices, TheRememberedKeyOnlyWhileOffered)
{
    const std::vector<campaign::Choice> choices { { u"a"_qs, u"A"_qs, {} }, { u"b"_qs, u"B"_qs, {} } };
    EXPECT_EQ(campaign::chosenKey(choices, u"b"_qs), u"b"_qs);
    // A remembered key that is no longer offered gives way to the first choice, as does no memory
    // at all. With no choices there is no key, even if one was remembered.
    EXPECT_EQ(campaign::chosenKey(choices, u"gone"_qs), u"a"_qs);
    EXPECT_EQ(campaign::chosenKey(choices, std::nullopt), u"a"_qs);
    EXPECT_EQ(campaign::chosenKey({}, u"a"_qs), std::nullopt);
}

TEST(CampaignChoices, TheFormOffersEveryLanguageLabelledByItsLastRecord)
{
    // Unlike the panel, the form does not filter by language: the English record "b" is offered,
    // and "a" takes the label of its later English record. The unnamed "b" is labelled by its key.
    const url::QueryItems offered
        = campaign::formChoices(whatsapp::templateRows({ record("a", "ar", 1, "عربي"),
            record("b", "en", 1, nullptr), record("a", "en", 1, "English name") }));
    EXPECT_EQ(offered, (url::QueryItems { { u"a"_qs, u"English name"_qs }, { u"b"_qs, u"b"_qs } }));
}

TEST(CampaignRequest, KeysInOrderAndOnlyTheFilledValuesInTheirOwnOrder)
{
    // In the second case the form submits secure_link, time, date, due_date and amount. The
    // request must hold date, time, amount and secure_link, in that order, with the empty due_date
    // left out.
    const struct {
        const char *name;
        url::QueryItems submitted;
        Json values;
    } cases[] = {
        { "all empty", { { u"date"_qs, {} }, { u"amount"_qs, {} } }, Json::object() },
        { "in key order whatever the form's order",
            { { u"secure_link"_qs, u"https://x"_qs }, { u"time"_qs, u"10:00"_qs },
                { u"date"_qs, u"2026-03-01"_qs }, { u"due_date"_qs, {} }, { u"amount"_qs, u"12.500"_qs } },
            Json::parse(
                R"({"date":"2026-03-01","time":"10:00","amount":"12.500","secure_link":"https://x"})") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The case is const, so the two leading fields are added to a copy. They have to end up at
        // the top level of the request and not among its values.
        url::QueryItems submitted = c.submitted;
        submitted.insert(
            submitted.begin(), { { u"template_key"_qs, u"k"_qs }, { u"category"_qs, u"utility"_qs } });
        const Json body = campaign::request(u"id-1"_qs, submitted, { u"7"_qs, u"3"_qs });
        std::vector<std::string> keys;
        for (const auto &item : body.items()) {
            keys.push_back(item.key());
        }
        // This order is not alphabetical, so it holds only while Json keeps its keys in the order
        // of insertion.
        EXPECT_EQ(keys,
            (std::vector<std::string> { "request_id", "template_key", "category", "client_ids", "values" }));
        EXPECT_EQ(body["request_id"], Json("id-1"));
        // The client ids stay strings and keep the order in which they were given; they are not
        // sorted.
        EXPECT_EQ(body["client_ids"], Json::parse(R"(["7","3"])"));
        // Comparing the dumped text makes the order of the keys count as well as their values.
        EXPECT_EQ(body["values"].dump(), c.values.dump());
    }
}

TEST(CampaignPreview, LinesInTheAnswersOrderAndItemsByTheirLanguage)
{
    // "en" stands before "ar" to show that the lines follow the answer and not a fixed order of
    // languages. "xx" is an unknown code and has no "blocked" count.
    const Json answer
        = Json::parse(R"({"languages":{"en":{"eligible":3,"blocked":1},"ar":{"eligible":2,"blocked":0},
        "xx":{"eligible":1}},"items":[{"language":"ur","reason":"ready","body":"سلام"},{"language":"en","body":null}],
        "template_revisions":{"en":4}})");
    const campaign::Preview english = campaign::preview(answer, false);
    // Languages are shown by their own names, and an unknown code stands for itself. The missing
    // count reads as 0. Each name is isolated so that its direction cannot reorder the numbers
    // after it.
    EXPECT_EQ(english.lines,
        (QStringList { isolatedRun(u"English"_qs) + u": 3 eligible / 1 blocked"_qs,
            isolatedRun(u"العربية"_qs) + u": 2 eligible / 0 blocked"_qs,
            isolatedRun(u"xx"_qs) + u": 1 eligible / 0 blocked"_qs }));
    EXPECT_EQ(
        campaign::preview(answer, true).lines[0], isolatedRun(u"English"_qs) + u": 3 مؤهل / 1 متوقف"_qs);
    ASSERT_EQ(english.items.size(), 2u);
    EXPECT_EQ(english.items[0].heading, u"اردو · ready"_qs);
    // The direction comes from the item's own language: this preview is in English, yet the Urdu
    // item reads from right to left.
    EXPECT_TRUE(english.items[0].rightToLeft);
    EXPECT_EQ(english.items[1].heading, u"English"_qs) << "no reason, no separator";
    // A null body becomes an empty string instead of failing the whole preview.
    EXPECT_EQ(english.items[1].body, QString());
    EXPECT_FALSE(english.items[1].rightToLeft);
    EXPECT_EQ(english.templateRevisions, Json::parse(R"({"en":4})"));
    // An answer without revisions gives a JSON null, not an empty object, so a caller can tell the
    // two apart.
    EXPECT_TRUE(campaign::preview(Json::object(), false).templateRevisions.is_null());
}

} // namespace
} // namespace rarade
