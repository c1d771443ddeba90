// A template record read once: each key keeps what the lists, the cards and the settings tell apart.
#include "app/whatsapp/template_rows.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace rarade::whatsapp {
namespace {

// One record goes through three readers that accept less and less: keyWritten() gives any present
// key as text, keyField() gives nothing for a list, and keyText() takes strings only. The number 7
// therefore reads "7", "7" and "", while [1] reads "[1]", "" and "".
TEST(TemplateRow, TheKeyAsEachReaderTakesIt)
{
    const struct {
        const char *name;
        const char *record;
        // Kept apart from the texts because an empty text doesn't mean an absent key: the list is
        // present yet has no field or text, while null counts the same as a missing key.
        bool present;
        const char16_t *written;
        const char16_t *field;
        const char16_t *text;
    } cases[] = {
        { "a string is the same to all", R"({"template_key":"a"})", true, u"a", u"a", u"a" },
        { "a number is no settings key", R"({"template_key":7})", true, u"7", u"7", u"" },
        { "a list is written out but is no field", R"({"template_key":[1]})", true, u"[1]", u"", u"" },
        { "null is no key", R"({"template_key":null})", false, u"", u"", u"" },
        { "missing is no key", R"({})", false, u"", u"", u"" },
    };
    for (const auto &c : cases) {
        // EXPECT failures don't stop the loop, so the trace puts the case's name beside each one.
        SCOPED_TRACE(c.name);
        const TemplateRow row = templateRow(Json::parse(c.record));
        EXPECT_EQ(row.key.has_value(), c.present);
        EXPECT_EQ(row.keyWritten(), QString::fromUtf16(c.written));
        EXPECT_EQ(row.keyField(), QString::fromUtf16(c.field));
        EXPECT_EQ(row.keyText(), QString::fromUtf16(c.text));
    }
}

// A revision and its rank are separate values: 2.5 leaves revision empty but gives revisionNumber
// 2.5, while the text "4" isn't converted and ranks 0.
TEST(TemplateRow, RevisionsAndVariables)
{
    const struct {
        const char *name;
        const char *record;
        std::optional<qint64> revision;
        double number;
        // Tells whether the record holds variables of any kind. The text "a" is given but yields
        // no list; null counts as not given.
        bool given;
        std::optional<size_t> variables;
    } cases[] = {
        { "an integer revision", R"({"revision":3,"variables":["a",1,null]})", 3, 3, true, 3 },
        { "a fraction ranks but is no revision", R"({"revision":2.5})", std::nullopt, 2.5, false,
            std::nullopt },
        { "a text revision is none", R"({"revision":"4","variables":null})", std::nullopt, 0, false,
            std::nullopt },
        { "variables that are no list are given", R"({"variables":"a"})", std::nullopt, 0, true,
            std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TemplateRow row = templateRow(Json::parse(c.record));
        EXPECT_EQ(row.revision, c.revision);
        EXPECT_EQ(row.revisionNumber, c.number);
        EXPECT_EQ(row.variablesGiven, c.given);
        // Only the size is compared here. The mapping keeps "no list" as nullopt, so it can't pass
        // for an empty list of size 0.
        EXPECT_EQ(row.variables ? std::optional(row.variables->size()) : std::nullopt, c.variables);
    }
    // Element kinds need a closer look than the size: each entry keeps its written form along with
    // whether it was a string, a scalar or something else.
    const TemplateRow mixed = templateRow(Json::parse(R"({"variables":["a",1,null]})"));
    const std::vector<TemplateValue> expected { { u"a"_qs, TemplateValue::string },
        { u"1"_qs, TemplateValue::scalar }, { u"null"_qs, TemplateValue::other } };
    EXPECT_EQ(*mixed.variables, expected);
    // The written form alone isn't enough to go by: the number 1 is written "1" but has no text(),
    // and null is written "null" but gives an empty field().
    EXPECT_EQ(mixed.variables->at(1).text(), std::nullopt);
    EXPECT_EQ(mixed.variables->at(2).field(), QString());
}

} // namespace
} // namespace rarade::whatsapp
