// The directory of customer offices: its rows and the control page a row opens.
#include "app/platform/office_control_page.h"
#include "app/platform/office_directory.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "tests/platform/platform_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QTest>

namespace rarade {
namespace {

using test::processUntil;
using test::shownTexts;

// The two records differ where the page must cope: the id is a text in one and a number in the
// other, and the second has no serial, which has to read as a dash.
std::vector<Json> offices()
{
    return { Json::parse(
                 R"({"id": "12", "name": "Al Noor Advocates", "serial": "10234", "status": "active"})"),
        Json::parse(R"({"id": 31, "name": "Muscat Legal", "status": "suspended"})") };
}

class OfficeDirectory : public test::PlatformTest {
protected:
    // Collects hidden labels too, in the order findChildren meets them, which the tests expect to
    // be the order of the rows.
    static QStringList labels(const QWidget &root, const char *name)
    {
        QStringList texts;
        for (const QLabel *label : root.findChildren<QLabel *>(QString::fromLatin1(name))) {
            texts << label->text();
        }
        return texts;
    }
};

TEST_F(OfficeDirectory, NoRecordsShowsOnlyTheEmptyLine)
{
    PlatformOfficeDirectory &directory = open<PlatformOfficeDirectory>(std::vector<Json>());
    EXPECT_EQ(shownTexts(&directory), QStringList { u"No offices to display."_qs });
    EXPECT_TRUE(directory.findChildren<ReferenceCard *>().isEmpty());
}

TEST_F(OfficeDirectory, ARowShowsTheNameTheSerialOrADashAndTheStatusText)
{
    PlatformOfficeDirectory &directory = open<PlatformOfficeDirectory>(offices());
    EXPECT_EQ(directory.findChildren<ReferenceCard *>(u"office-row"_qs).size(), 2);
    EXPECT_EQ(
        labels(directory, "office-name"), (QStringList { u"Al Noor Advocates"_qs, u"Muscat Legal"_qs }));
    EXPECT_EQ(labels(directory, "office-subtitle"),
        (QStringList { u"10234  ·  Active"_qs, u"—  ·  "_qs + context().strings()(u"suspended"_qs) }));
}

// The second row is tapped, the one without a serial and with a numeric id. The record must reach
// the control page unchanged, so its id is still the number 31 there.
TEST_F(OfficeDirectory, ATapPushesTheControlPageUnderTheOfficesName)
{
    PlatformOfficeDirectory &directory = open<PlatformOfficeDirectory>(offices());
    auto *row = directory.findChildren<ReferenceCard *>(u"office-row"_qs).at(1);
    QTest::mouseClick(row, Qt::LeftButton);
    // The tap need not push the page at once, so the test waits before it looks at the last
    // request.
    ASSERT_TRUE(processUntil([this] { return !navigator_.pushedPages.empty(); }));
    EXPECT_EQ(navigator_.requests.back().kind, test::NavigationRequest::Kind::pushPage);
    EXPECT_EQ(navigator_.requests.back().target, u"Muscat Legal");
    // The navigator owns the pushed page and this is only a borrowed pointer. A page of another
    // type gives null.
    auto *page = qobject_cast<OfficeControlPage *>(navigator_.pushedPages.back().get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->controller().office(), offices()[1]);
    // The control page puts one space on each side of the dot, where the directory's rows put two.
    EXPECT_TRUE(shownTexts(page).contains(u"— · "_qs + context().strings()(u"suspended"_qs)))
        << "no serial reads as a dash on the control page too";
    for (const auto &request : server_->requests()) {
        EXPECT_FALSE(request.path.startsWith("/api/v1/platform/")) << "nothing is read before fetch data";
    }
}

TEST_F(OfficeDirectory, InArabicTheRowsReadRightToLeftWithTheSerialLeftToRight)
{
    language_ = "ar";
    PlatformOfficeDirectory &directory = open<PlatformOfficeDirectory>(offices());
    EXPECT_TRUE(test::laidOutRightToLeft(&directory));
    // In Arabic the serial is wrapped so that its digits keep their left-to-right order, while the
    // separator and the translated status stay outside the wrapping.
    EXPECT_EQ(directory.rows().cell(0, 1).toString(),
        platform_page::leftToRight(u"10234"_qs, true) + u"  ·  "_qs + context().strings()(u"active"_qs));
}

} // namespace
} // namespace rarade
