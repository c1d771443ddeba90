// The directory of official legal sources: the country filter and its Gulf-wide entries, the
// search, the managing controls only for those the server allows, what a save sends, links that
// do not open, and the failure texts.
#include "app/library/zeziv_source_directory_page.h"
#include "app/ui/page/record_list_model.h"
#include "tests/library/private_library_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Checks the source directory page: which entries a filter leaves, who may change them, what a
// save sends and which links open. openPage() serves three entries at version 3 and waits until
// they are listed. A save runs from the form through the password check to a PUT that carries
// version 3 as expected_version, and a successful one reads the directory again. Cards are
// numbered by their row in the filtered list, so the same number can mean another entry once the
// country changes.
const QByteArray directoryPath = "/api/v1/zeziv/source-directory";

// Authority and category are fixed to official and legislation. A new entry defaults to
// independent and research, so an edit that lost the entry's own values would be noticed.
Json source(
    const char *id, const char *name, const char *country, const char *notes = "", const char *contact = "")
{
    return Json { { "id", id }, { "name", name }, { "url", "https://example.om/" + std::string(id) },
        { "contact_url", contact }, { "country", country }, { "authority", "official" },
        { "category", "legislation" }, { "notes", notes } };
}

// The order fixes the unfiltered card numbers: om is 0, qa is 1 and gcc is 2. Only om has a
// contact address.
Json directory(bool manage)
{
    Json items
        = Json::array({ source("om", "Ministry of Justice", "OM", "Gazette", "https://example.om/contact"),
            source("qa", "Al Meezan", "QA", "Qatar portal"),
            source("gcc", "GCC Secretariat", "GCC", "Model laws") });
    return Json { { "items", std::move(items) }, { "version", 3 }, { "can_manage", manage } };
}

class SourceDirectoryTest : public test::PageTest {
protected:
    // Sets the directory route itself, so a test that needs another answer must set its route
    // after this call.
    ZezivSourceDirectoryPage &openPage(bool manage = true)
    {
        server_->route("GET", directoryPath, jsonReply(directory(manage)));
        SourceDirectoryOptions options;
        options.confirmPassword
            = [script = script_](QWidget *, PageContext) { return test::scriptedPassword(script); };
        options.openLink = [script = script_](const QUrl &url) {
            script->opened.push_back(url);
            return true;
        };
        auto &page = open<ZezivSourceDirectoryPage>(std::move(options));
        // An EXPECT, because an ASSERT cannot be used in a method that returns a value.
        EXPECT_TRUE(processUntil([&] { return page.controller().references().rowCount() == 3; }));
        test::settleWidgets();
        return page;
    }
    // Without a card the whole page is searched; with one, only the widget of that card. Null when
    // either the card or the button is missing, which tests use to check that a control was not
    // created.
    QPushButton *button(const char *name, int card = -1) const
    {
        QWidget *root = openedPage();
        if (card >= 0) {
            root = root->findChild<QWidget *>(QStringLiteral("source-") + QString::number(card));
        }
        return root ? root->findChild<QPushButton *>(QLatin1String(name)) : nullptr;
    }
    // The body of the latest PUT.
    Json saved() const
    {
        // A null Json stands for no PUT so far, so a test can wait for the first save by asking
        // whether the result is still null.
        const auto sent = requestsTo(directoryPath, "PUT");
        return sent.empty() ? Json() : Json::parse(sent.back().body.toStdString());
    }
    std::shared_ptr<test::PrivateScript> script_ = std::make_shared<test::PrivateScript>();
};

// An entry passes the country filter if the filter is "all", if the countries are equal, or if the
// entry itself is GCC. The search ignores case and reads the name followed by the notes: "MEEZAN
// linking" is found across the join of "Al Meezan" and "Linking ALLOWED".
TEST_F(SourceDirectoryTest, AGulfWideEntryMatchesEveryCountryAndTheSearchReadsNameAndNotes)
{
    const Json qatar = source("qa", "Al Meezan", "QA", "Linking ALLOWED");
    const Json gulf = source("gcc", "GCC Secretariat", "GCC");
    const Json oman = source("om", "Ministry", "OM");
    struct Case {
        const Json &entry;
        const char *country;
        const char *search;
        bool matches;
    };
    const Case cases[] = {
        { qatar, "QA", "", true },
        { gulf, "QA", "", true },
        { oman, "QA", "", false },
        { gulf, "KW", "", true },
        { oman, "all", "", true },
        { qatar, "all", "al meezan", true },
        { qatar, "all", "linking allowed", true },
        { qatar, "all", "MEEZAN linking", true },
        // Not the address, country, authority or category.
        { qatar, "all", "example.om", false },
        { qatar, "all", "qa", false },
        { qatar, "all", "official", false },
        { qatar, "all", "legislation", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.country) + " / " + c.search);
        EXPECT_EQ(ZezivSourceDirectoryController::matches(
                      c.entry, QLatin1String(c.country), QLatin1String(c.search)),
            c.matches);
    }
    auto &page = openPage();
    auto *country = page.findChild<QComboBox *>(u"source-directory-country"_qs);
    // The seven items include the one for all countries. Item 1 keeps its Arabic name beside the
    // English text of item 0.
    ASSERT_EQ(country->count(), 7);
    EXPECT_EQ(country->itemText(0), u"All countries"_qs);
    EXPECT_EQ(country->itemText(1), u"عُمان"_qs);
    // Chosen by the country code stored with the item, not by its shown name or position. Oman's
    // entry drops out, and the other two keep their order.
    country->setCurrentIndex(country->findData(u"QA"_qs));
    ASSERT_EQ(page.controller().references().rowCount(), 2);
    EXPECT_EQ(page.controller().references().record(0).at("id"), "qa");
    EXPECT_EQ(page.controller().references().record(1).at("id"), "gcc");
}

// The add button exists for everyone but is hidden without the right to manage, whereas the edit
// buttons are not created at all. Visit is there on all three cards; contact needs an address, so
// only card 0 has it.
TEST_F(SourceDirectoryTest, OnlyAManagerSeesTheManagingControlsAndContactNeedsAnAddress)
{
    for (bool manage : { false, true }) {
        SCOPED_TRACE(manage);
        openPage(manage);
        EXPECT_EQ(button("source-directory-add")->isVisibleTo(openedPage()), manage);
        for (int card = 0; card < 3; ++card) {
            EXPECT_TRUE(button("source-visit", card));
            EXPECT_EQ(button("source-edit", card) != nullptr, manage);
            EXPECT_EQ(button("source-contact", card) != nullptr, card == 0);
        }
        closePage();
    }
}

// A new entry takes the country being filtered by, and OM when the filter is "all". Authority,
// category and the empty contact address are defaults, since the form is answered with a name and
// an address only.
TEST_F(SourceDirectoryTest, ANewEntryTakesTheFilteredCountryAndDefaultsInOrder)
{
    server_->route("PUT", directoryPath, jsonReply("{}"));
    auto &page = openPage();
    // "all" stands between two countries, so its OM cannot be a value left over from SA.
    const std::pair<const char *, const char *> cases[] = { { "SA", "SA" }, { "all", "OM" }, { "KW", "KW" } };
    auto *country = page.findChild<QComboBox *>(u"source-directory-country"_qs);
    for (const auto &[filter, sent] : cases) {
        SCOPED_TRACE(filter);
        country->setCurrentIndex(country->findData(QLatin1String(filter)));
        const size_t before = requestsTo(directoryPath, "PUT").size();
        QTest::mouseClick(button("source-directory-add"), Qt::LeftButton);
        EXPECT_EQ(test::formValue(u"name"_qs), QString());
        test::answerForm(
            { { u"name"_qs, u" هيئة الخبراء "_qs }, { u"url"_qs, u"https://laws.boe.gov.sa"_qs } });
        ASSERT_TRUE(processUntil([&] { return requestsTo(directoryPath, "PUT").size() == before + 1; }));
        const Json body = saved();
        std::vector<std::string> keys;
        for (const auto &[key, value] : body.items()) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys,
            (std::vector<std::string> { "id", "name", "url", "contact_url", "notes", "country", "authority",
                "category", "expected_version" }));
        // Null marks an entry that does not exist yet; an edit sends the entry's own id in this
        // place.
        EXPECT_TRUE(body.at("id").is_null());
        // The blanks typed around the name are trimmed before sending.
        EXPECT_EQ(body.at("name"), "هيئة الخبراء");
        EXPECT_EQ(body.at("contact_url"), "");
        EXPECT_EQ(body.at("country"), sent);
        EXPECT_EQ(body.at("authority"), "independent");
        EXPECT_EQ(body.at("category"), "research");
        EXPECT_EQ(body.at("expected_version"), 3);
    }
    // Each save reads the directory again.
    EXPECT_TRUE(processUntil([&] { return requestsTo(directoryPath, "GET").size() == 1u + 3u; }));
}

// Editing under a filter must not move the entry: the filter is SA, but the country sent is the
// entry's own GCC. The notes are replaced, and the untouched address goes back as it was.
TEST_F(SourceDirectoryTest, AnEditKeepsTheEntrysOwnFieldsAndSendsTheForm)
{
    server_->route("PUT", directoryPath, jsonReply("{}"));
    auto &page = openPage();
    auto *country = page.findChild<QComboBox *>(u"source-directory-country"_qs);
    country->setCurrentIndex(country->findData(u"SA"_qs));
    // Under "SA" the Gulf-wide entry is the only card.
    ASSERT_EQ(page.controller().references().rowCount(), 1);
    // Card 0 is the Gulf-wide entry here; without the filter it would be card 2.
    QTest::mouseClick(button("source-edit", 0), Qt::LeftButton);
    EXPECT_EQ(test::formValue(u"name"_qs), u"GCC Secretariat"_qs);
    EXPECT_EQ(test::formValue(u"notes"_qs), u"Model laws"_qs);
    test::answerForm({ { u"notes"_qs, u"Linking allowed"_qs } });
    ASSERT_TRUE(processUntil([&] { return !saved().is_null(); }));
    const Json body = saved();
    EXPECT_EQ(body.at("id"), "gcc");
    EXPECT_EQ(body.at("country"), "GCC");
    EXPECT_EQ(body.at("authority"), "official");
    EXPECT_EQ(body.at("category"), "legislation");
    EXPECT_EQ(body.at("notes"), "Linking allowed");
    EXPECT_EQ(body.at("url"), "https://example.om/gcc");
}

// The contact link shows that a plain https address is handed on. An http address, one with a user
// name in it, one without a scheme and an empty one are refused with an error, and nothing more is
// opened.
TEST_F(SourceDirectoryTest, LinksOpenOnlyAsPublicHttpsAddresses)
{
    auto &page = openPage();
    QTest::mouseClick(button("source-contact", 0), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return script_->opened.size() == 1; }));
    EXPECT_EQ(script_->opened.back(), QUrl(u"https://example.om/contact"_qs));
    EXPECT_FALSE(page.controller().errorText());
    for (const char *address : { "http://example.om", "https://user@example.om", "example.om", "" }) {
        SCOPED_TRACE(address);
        // Calls the controller directly, because the cards offer only the addresses in the
        // directory.
        page.controller().open(QString::fromUtf8(address));
        ASSERT_TRUE(processUntil([&] { return page.controller().errorText().has_value(); }));
        EXPECT_EQ(page.controller().errorText(), u"Could not open link"_qs);
        EXPECT_EQ(script_->opened.size(), 1u);
        // A reload clears the error, so the next pass waits for an error of its own and not for
        // this one.
        QTest::mouseClick(button("source-directory-refresh"), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return !page.controller().errorText(); }));
    }
}

// Three outcomes on one open page: an unconfirmed save leaves no trace, a save refused with 409
// shows its text and keeps the three entries, and an ill-formed reload shows the load error and
// keeps both version and entries.
TEST_F(SourceDirectoryTest, AnUnconfirmedSaveSendsNothingAndARefusedOneShowsItsText)
{
    auto &page = openPage();
    script_->confirm = false;
    QTest::mouseClick(button("source-directory-add"), Qt::LeftButton);
    test::answerForm({ { u"name"_qs, u"x"_qs } });
    ASSERT_TRUE(processUntil([&] { return script_->passwordAsked == 1; }));
    // A request that is not sent gives nothing to wait for, so the page is left to settle before
    // its absence is checked.
    test::settleWidgets();
    EXPECT_TRUE(requestsTo(directoryPath, "PUT").empty());
    EXPECT_FALSE(page.controller().errorText());

    script_->confirm = true;
    server_->route("PUT", directoryPath, jsonReply(R"({"detail": "stale version"})", 409));
    QTest::mouseClick(button("source-edit", 1), Qt::LeftButton);
    test::answerForm();
    ASSERT_TRUE(processUntil([&] { return page.controller().errorText().has_value(); }));
    auto *error = page.findChild<QLabel *>(u"source-directory-error"_qs);
    EXPECT_EQ(error->text(), u"Source not saved; check URL and password, then reload"_qs);
    EXPECT_TRUE(error->isVisibleTo(&page));
    EXPECT_EQ(page.controller().references().rowCount(), 3);

    // The version is text, so the answer is refused as a whole. Its empty item list must not clear
    // the three cards either.
    server_->route("GET", directoryPath, jsonReply(R"({"items": [], "version": "4"})"));
    QTest::mouseClick(button("source-directory-refresh"), Qt::LeftButton);
    // The save error is still shown when the reload starts, so the wait is for the new text and
    // not merely for some error.
    ASSERT_TRUE(processUntil([&] { return error->text() == u"Could not load source directory"_qs; }));
    EXPECT_EQ(page.controller().version(), 3);
    EXPECT_EQ(page.controller().references().rowCount(), 3);
}

// The language is chosen before the page opens, and the label is read from the first card because
// visit buttons belong to cards.
TEST_F(SourceDirectoryTest, ArabicLaysOutRightToLeft)
{
    language_ = "ar";
    openPage();
    EXPECT_TRUE(test::laidOutRightToLeft(openedPage()));
    EXPECT_EQ(button("source-visit", 0)->text(), u"زيارة المصدر"_qs);
}

} // namespace
} // namespace rarade
