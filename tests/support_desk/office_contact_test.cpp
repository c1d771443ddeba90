// The office's contact details: the load and its malformed records, the checks of each field, the
// owner's save with its version, and what other roles and the Arabic face see.
#include "app/support_desk/office_contact_page.h"

#include "tests/support/page_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;
using Field = OfficeContactController::Field;

const QByteArray contactPath = "/api/v1/office/contact";

// Opens the contact page over a server that answers GET with the served record, and reads the PUTs
// it received. serve must come before the page opens, because opening starts the load.
class OfficeContactTest : public test::PageTest {
protected:
    void serve(const Json &record) { server_->route("GET", contactPath, jsonReply(record)); }

    OfficeContactPage &openContact()
    {
        auto &page = open<OfficeContactPage>(false);
        EXPECT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        return page;
    }
    // Apart from saveSends because ASSERT_TRUE returns without a value and so needs a void
    // function.
    void press(OfficeContactPage &page)
    {
        ASSERT_TRUE(page.saveButton());
        QTest::mouseClick(page.saveButton(), Qt::LeftButton);
    }
    // Presses Save and waits for the PUT it sends, if any; true when one was sent.
    bool saveSends(OfficeContactPage &page)
    {
        // Counted before the click, since the requests of earlier saves and pages stay in the
        // list.
        const size_t before = puts().size();
        press(page);
        // saving() is already true when the click returns if a request went out; a refused field
        // leaves it false.
        if (!page.controller().saving()) {
            return false;
        }
        EXPECT_TRUE(processUntil([&] { return !page.controller().saving(); }));
        return puts().size() > before;
    }
    std::vector<test::FakeRequest> puts() const { return requestsTo(contactPath, "PUT"); }
    static QStringList texts(OfficeContactPage &page)
    {
        return { page.field(Field::phone)->text(), page.field(Field::email)->text(),
            page.field(Field::whatsapp)->text() };
    }
    static bool refusalShown(OfficeContactPage &page, int field)
    {
        // The refusal labels are looked up by position, which must match the order of Field.
        // isVisibleTo asks whether the label is shown within the page, whatever the state of the
        // window.
        const auto lines = page.findChildren<QLabel *>(QStringLiteral("refused"));
        return lines.at(field)->isVisibleTo(&page);
    }
};

TEST_F(OfficeContactTest, EachFieldIsCheckedTrimmedAndAnEmptyOnePasses)
{
    // Only the version is given, so the three fields start blank and a refusal can come from the
    // typed text alone.
    serve({ { "version", 3 } });
    server_->route("PUT", contactPath, jsonReply(R"({"version":4})"));
    // "12345" passes as a phone and "1234" doesn't. Brackets are accepted inside a number but not
    // at its start, and a plus without digits is refused. An email needs a dot after the @ and no
    // space.
    const struct {
        Field field;
        const char *typed;
        bool accepted;
    } cases[] = {
        { Field::phone, "12345", true },
        { Field::phone, "1234", false },
        { Field::phone, "+968 9123 4567", true },
        { Field::phone, "12a45", false },
        { Field::whatsapp, " 968 (9123) 45-67 ", true },
        { Field::whatsapp, "(968) 9123 4567", false },
        { Field::whatsapp, "+", false },
        { Field::email, "a@b", false },
        { Field::email, "a b@c.d", false },
        { Field::email, "office@example.om", true },
        { Field::email, "", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        OfficeContactPage &page = openContact();
        page.field(c.field)->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(saveSends(page), c.accepted);
        EXPECT_EQ(refusalShown(page, c.field), !c.accepted);
        if (c.accepted) {
            // The body is compared trimmed: " 968 (9123) 45-67 " is sent as "968 (9123) 45-67".
            // The array turns the field's number into its key.
            EXPECT_EQ(json::text(json::parse(puts().back().body),
                          std::array { "phone", "email", "whatsapp" }[c.field]),
                QString::fromUtf8(c.typed).trimmed());
        }
        closePage();
    }
}

TEST_F(OfficeContactTest, TheOwnerSavesTheThreeTextsWithTheVersionAndNoKey)
{
    serve({ { "phone", "24123456" }, { "email", "" }, { "version", 3 } });
    server_->route("PUT", contactPath, [](const test::FakeRequest &request) {
        // Answers one more than the version sent: 3 gives 4, then 4 gives 5. A missing version
        // reads as -1 and would answer 0.
        const qint64 sent = json::integer(json::parse(request.body), "expected_version").value_or(-1);
        return jsonReply(Json { { "version", sent + 1 } });
    });
    OfficeContactPage &page = openContact();
    EXPECT_EQ(texts(page), (QStringList { u"24123456"_qs, u""_qs, u""_qs }));
    // Emptying the fields shows that a blank one is sent as an empty text and not left out.
    for (QLineEdit *edit : page.findChildren<QLineEdit *>()) {
        edit->clear();
    }
    ASSERT_TRUE(saveSends(page));
    EXPECT_EQ(json::compact(json::parse(puts().back().body)),
        QByteArray(R"({"phone":"","email":"","whatsapp":"","expected_version":3})"));
    EXPECT_FALSE(puts().back().header("Idempotency-Key"));
    EXPECT_EQ(notices_, QStringList { u"Office details saved"_qs });
    // The next save sends the version the server answered.
    ASSERT_TRUE(saveSends(page));
    EXPECT_EQ(json::integer(json::parse(puts().back().body), "expected_version"), 4);
    EXPECT_EQ(page.controller().version(), 5);
}

TEST_F(OfficeContactTest, ARefusedSaveKeepsTheTypedTextsAndTheVersion)
{
    serve({ { "phone", "24123456" }, { "version", 3 } });
    server_->route("PUT", contactPath, jsonReply(R"({"code":"version_conflict"})", 409));
    OfficeContactPage &page = openContact();
    page.field(Field::email)->setText(QStringLiteral("desk@example.om"));
    ASSERT_TRUE(saveSends(page));
    auto *error = page.findChild<QLabel *>(QStringLiteral("contactError"));
    EXPECT_TRUE(error->isVisibleTo(&page));
    EXPECT_EQ(
        error->text(), QStringLiteral("Could not save. Check values; reload if another user changed them."));
    // Neither the loaded phone nor the typed address is lost, and the version stays at 3, since no
    // new one was answered.
    EXPECT_EQ(texts(page), (QStringList { u"24123456"_qs, u"desk@example.om"_qs, u""_qs }));
    EXPECT_EQ(page.controller().version(), 3);
    EXPECT_TRUE(notices_.isEmpty());
    EXPECT_FALSE(page.field(Field::email)->isReadOnly());
}

TEST_F(OfficeContactTest, AMalformedRecordFailsTheLoadAfterTheFieldsBeforeIt)
{
    // Fields are filled in the order phone, email, whatsapp, version, up to the first of a wrong
    // kind. With 5 for email the phone "1" stays and the valid whatsapp "3" is not reached. A
    // missing text reads as blank, but a missing version fails.
    const struct {
        const char *name;
        Json record;
        QStringList filled;
    } cases[] = {
        { "no version", { { "phone", "1" }, { "email", "e@x.om" }, { "whatsapp", "3" } },
            { u"1"_qs, u"e@x.om"_qs, u"3"_qs } },
        { "a text for version", { { "phone", "1" }, { "version", "2" } }, { u"1"_qs, u""_qs, u""_qs } },
        { "a number for email", { { "phone", "1" }, { "email", 5 }, { "whatsapp", "3" }, { "version", 2 } },
            { u"1"_qs, u""_qs, u""_qs } },
        { "a number for phone", { { "phone", 24123456 }, { "version", 2 } }, { u""_qs, u""_qs, u""_qs } },
        { "a list", Json::array(), { u""_qs, u""_qs, u""_qs } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.record);
        OfficeContactPage &page = openContact();
        EXPECT_EQ(texts(page), c.filled);
        EXPECT_EQ(page.controller().error(), QStringLiteral("Could not load office details"));
        EXPECT_EQ(page.controller().version(), 0);
        EXPECT_TRUE(page.findChild<QWidget *>(QStringLiteral("contactForm"))->isVisibleTo(&page));
        closePage();
    }
    // One request per case: a failed load is not repeated by itself.
    EXPECT_EQ(requestsTo(contactPath).size(), std::size(cases));
}

TEST_F(OfficeContactTest, OtherRolesReadTheFieldsWithoutSave)
{
    serve({ { "phone", "24123456" }, { "version", 1 } });
    // Signed in before the page opens, so the page is built for this role.
    signIn(officeUser(Json::array(), "LAWYER"));
    OfficeContactPage &page = openContact();
    EXPECT_FALSE(page.saveButton());
    // Save is not merely hidden: no such button is in the page.
    EXPECT_FALSE(page.findChild<QPushButton *>(QStringLiteral("save")));
    for (QLineEdit *edit : page.findChildren<QLineEdit *>()) {
        EXPECT_TRUE(edit->isReadOnly());
    }
    EXPECT_EQ(page.field(Field::phone)->text(), QStringLiteral("24123456"));
}

TEST_F(OfficeContactTest, ArabicReadsRightToLeftWithTheFieldsLeftToRight)
{
    serve({ { "phone", "+968 2412 3456" }, { "version", 1 } });
    language_ = "ar";
    auto &page = open<OfficeContactPage>(true);
    ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
    EXPECT_EQ(page.windowTitle(), QStringLiteral("بيانات التواصل مع المكتب"));
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    for (QLineEdit *edit : page.findChildren<QLineEdit *>()) {
        // Left to right even here, so the plus of "+968 2412 3456" stays in front of the digits.
        EXPECT_EQ(edit->layoutDirection(), Qt::LeftToRight);
    }
    EXPECT_EQ(page.saveButton()->text(), QStringLiteral("حفظ"));
}

} // namespace
} // namespace rarade
