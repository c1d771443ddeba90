// The heading of a device row or registration request: who asks, from which kind of device, and
// with which serial.
#include "app/office/device_applicant.h"

#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>

namespace rarade {
namespace {

// Checks how a device's JSON record becomes a name, a kind and a serial line, and how the header
// widget shows them. deviceApplicantName() and DeviceApplicant::of() are compared against tables
// of records, so their rules are settled without a widget; the header tests then look up child
// widgets by object name and read their text, glyph and place. The boolean after the record
// chooses Arabic. Names are taken from user_name, then applicant_name, and from name only where
// the record also has a username key, even a null one, because a device row's name is the
// machine's.
TEST(DeviceApplicantName, TakesThePersonsNameNeverTheMachines)
{
    struct Row {
        const char *what;
        Json record;
        const char *name;
    };
    const std::vector<Row> rows = {
        { "blank user_name falls to applicant_name, trimmed",
            Json { { "user_name", "   " }, { "applicant_name", " Laila " } }, "Laila" },
        { "user_name first", Json { { "user_name", "Aisha" }, { "applicant_name", "Laila" } }, "Aisha" },
        { "a device row's name is the machine's", Json { { "name", "DESKTOP-7" } },
            "Lawyer name unavailable" },
        { "a user record's name is the person's", Json { { "name", "Huda" }, { "username", Json() } },
            "Huda" },
        { "bidirectional marks go", Json { { "user_name", "\u202Bسالم\u202C" } }, "سالم" },
        { "isolates and a line break go", Json { { "user_name", "Sa\nlim\u2066\u2069" } }, "Salim" },
        // The emptiness test comes before the removal.
        { "only marks gives an empty name", Json { { "user_name", "\u202E\u2067" } }, "" },
        { "a number is taken as text", Json { { "applicant_name", 42 } }, "42" },
        { "nothing at all", Json::object(), "Lawyer name unavailable" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(deviceApplicantName(row.record, false), QString::fromUtf8(row.name));
    }
    EXPECT_EQ(deviceApplicantName(Json::object(), true), QStringLiteral("اسم المحامي غير متاح"));
}

// Covers two independent results: a record without a usable kind still gets its serial line. The
// serial must be a non-empty string, so 12345 is dropped although a numeric name is accepted as
// text. The label says serial number only when serial_source is "hardware"; with another source,
// or none, the same value is called an installation ID.
TEST(DeviceApplicant, TheKindIsComparedExactlyAndTheSerialShownOnlyAsText)
{
    struct Row {
        const char *what;
        Json record;
        DeviceKind kind;
        const char *serialLine;
    };
    const std::vector<Row> rows = {
        { "a phone", Json { { "device_type", "phone" } }, DeviceKind::phone, "" },
        { "a tablet", Json { { "device_type", "tablet" } }, DeviceKind::tablet, "" },
        { "a computer with its hardware serial",
            Json { { "device_type", "computer" }, { "device_serial", "PF3X9K" },
                { "serial_source", "hardware" } },
            DeviceKind::computer, "Serial number: PF3X9K" },
        { "capital P is no kind", Json { { "device_type", "Phone" } }, DeviceKind::unknown, "" },
        { "no kind", Json::object(), DeviceKind::unknown, "" },
        { "a numeric serial is not shown",
            Json { { "device_serial", 12345 }, { "serial_source", "hardware" } }, DeviceKind::unknown, "" },
        { "an empty serial is not shown", Json { { "device_serial", "" } }, DeviceKind::unknown, "" },
        { "any other source is the app's installation",
            Json { { "device_serial", "a1b2" }, { "serial_source", "installation" } }, DeviceKind::unknown,
            "App installation ID: a1b2" },
        { "no source is the app's installation", Json { { "device_serial", "a1b2" } }, DeviceKind::unknown,
            "App installation ID: a1b2" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const DeviceApplicant applicant = DeviceApplicant::of(row.record, false);
        EXPECT_EQ(applicant.kind, row.kind);
        // An empty expected text also equals a null QString, so "" simply stands for no serial
        // line.
        EXPECT_EQ(applicant.serialLine, QString::fromUtf8(row.serialLine));
    }
}

class DeviceApplicantHeaderTest : public test::PageTest { };

TEST_F(DeviceApplicantHeaderTest, AnUnknownKindShowsTheComputerAndSaysSo)
{
    const DeviceApplicantHeader phone(Json { { "device_type", "phone" } }, false);
    const DeviceApplicantHeader capital(Json { { "device_type", "Phone" } }, false);
    const DeviceApplicantHeader computer(Json { { "device_type", "computer" } }, false);
    // The glyph is read from a dynamic property, so pictures need not be compared. The object
    // names used in these tests are part of what the header promises: renaming a child makes
    // findChild() return null here.
    const auto glyph = [](const QWidget &header) {
        return header.findChild<QWidget *>(QStringLiteral("deviceKind"))->property("glyph").toString();
    };
    const auto kind = [](const QWidget &header) {
        return header.findChild<QLabel *>(QStringLiteral("deviceKindText"))->text();
    };
    EXPECT_EQ(glyph(capital), glyph(computer));
    // Without this check a header that drew the same glyph for every kind would pass the line
    // above.
    EXPECT_NE(glyph(phone), glyph(computer));
    EXPECT_EQ(kind(capital), QStringLiteral("Device type unavailable"));
    EXPECT_EQ(kind(phone), QStringLiteral("Phone"));
    // Without a serial the label is not created at all, rather than left empty.
    EXPECT_EQ(capital.findChild<QLabel *>(QStringLiteral("deviceSerial")), nullptr);
}

TEST_F(DeviceApplicantHeaderTest, InArabicItReadsRightToLeftWithTheSerialKeptInOrder)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    // The window owns the header. Language and direction are given separately: true picks the
    // Arabic texts, while the layout direction is set on the window.
    auto *header
        = new DeviceApplicantHeader(Json { { "user_name", "ليلى" }, { "device_type", "tablet" },
                                        { "device_serial", "SN-42/7" }, { "serial_source", "hardware" } },
            true, &window);
    // The window needs a size and must be shown before the checks of position, which depend on a
    // finished layout.
    window.resize(600, 100);
    window.show();
    EXPECT_TRUE(test::laidOutRightToLeft(header));
    EXPECT_EQ(header->findChild<QLabel *>(QStringLiteral("deviceKindText"))->text(), QStringLiteral("تابلت"));
    const QString serial = header->findChild<QLabel *>(QStringLiteral("deviceSerial"))->text();
    EXPECT_TRUE(serial.startsWith(QStringLiteral("الرقم التسلسلي: ")));
    // U+2066 and U+2069 isolate the serial as left-to-right text. Without them the dash and the
    // slash in SN-42/7 could be reordered within the Arabic line.
    EXPECT_TRUE(serial.contains(QStringLiteral("\u2066SN-42/7\u2069")));
    // The name is the first column, so in Arabic it stands to the right of the device glyph.
    EXPECT_TRUE(test::firstColumnOnTheRight(header->findChild<QLabel *>(QStringLiteral("applicantName")),
        header->findChild<QWidget *>(QStringLiteral("deviceKind"))));
}

} // namespace
} // namespace rarade
