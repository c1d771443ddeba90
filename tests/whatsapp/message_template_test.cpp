// The readable form of a template body: placeholders become their variables' labels or samples.
#include "app/whatsapp/message_template.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace rarade::whatsapp {
namespace {

// Runs readableTemplate over a table of JSON records, with the example option on and off, and
// compares the whole text. Placeholders count from 1 into the record's variables, so with
// ["x","y"] the text {{1}} becomes [x], while {{3}} has no variable and stays as written. The
// label form is bracketed and the sample form is bare.
TEST(ReadableTemplate, PlaceholdersBecomeLabelsOrSamples)
{
    const struct {
        const char *name;
        const char *record;
        bool example;
        const char16_t *readable;
    } cases[] = {
        { "a placeholder beyond the variables stays", R"({"body":"a {{1}} b {{3}}","variables":["x","y"]})",
            false, u"a [x] b {{3}}" },
        { "an unknown key is its own label", R"({"body":"{{1}}","variables":["x"]})", false, u"[x]" },
        { "an unknown key has no sample", R"({"body":"{{1}}","variables":["x"]})", true, u"[x]" },
        { "a known key's sample", R"({"body":"on {{1}}","variables":["date"]})", true, u"on 25/11/2026" },
        { "a known key's label", R"({"body":"on {{1}}","variables":["date"]})", false, u"on [التاريخ]" },
        { "every occurrence", R"({"body":"{{1}}{{2}}{{1}}","variables":["client_name","amount"]})", true,
            u"أحمد100 ر.عأحمد" },
        { "no body", R"({"variables":["date"]})", true, u"" },
        { "no variables", R"({"body":"x {{1}}"})", true, u"x {{1}}" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // With example on, a known key gives its sample, but an unknown one such as x still falls
        // back to [x].
        EXPECT_EQ(readableTemplate(Json::parse(c.record), { .example = c.example }),
            QString::fromUtf16(c.readable));
    }
}

} // namespace
} // namespace rarade::whatsapp
