// The cloud storage panel drawn from records of every shape the server may send.
#include "app/platform/object_storage_panel.h"
#include "app/platform/platform_bars.h"
#include "app/ui/kit/collapsible.h"
#include "tests/platform/platform_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace rarade {
namespace {

using test::labelNamed;
using test::shownTexts;

// Holds what a panel needs for as long as it is on screen. The tests go through draw(), which
// keeps the parsed record and the panel as members and returns a reference to the panel. A second
// draw() in the same test destroys the first panel, so a reference from an earlier call must not
// be used after it.
class StoragePanel : public test::PlatformTest {
protected:
    // A null record and an empty one are different inputs: null hands the panel no ObjectStorage
    // at all, while an empty object is still read into one.
    ObjectStoragePanel &draw(const Json *record, ObjectStoragePanelOptions options, bool arabic = false)
    {
        // The parsed record has to stay in a member, because the panel is given a pointer to it
        // and not the Json.
        storage_ = record ? std::optional<ObjectStorage>(ObjectStorage::read(*record)) : std::nullopt;
        const PageContext shown = arabic ? context().withStrings(Strings(QStringLiteral("ar"))) : context();
        panel_ = std::make_unique<ObjectStoragePanel>(
            storage_ ? &*storage_ : nullptr, shown, std::move(options));
        // The Arabic strings alone do not turn this panel around, so the direction is set on it
        // before it is shown.
        if (arabic) {
            panel_->setLayoutDirection(Qt::RightToLeft);
        }
        // The fixed size bounds how many offices fit on screen, which the test with thousands of
        // offices depends on.
        panel_->resize(900, 800);
        panel_->show();
        return *panel_;
    }
    // Without an id the panel lists the offices of the record; with one it narrows to that office
    // and drops the totals.
    static ObjectStoragePanelOptions detailed(std::optional<QString> office = std::nullopt)
    {
        ObjectStoragePanelOptions options;
        options.detailed = true;
        options.officeId = std::move(office);
        return options;
    }
    // Returns a copy, so a test can change fields without touching the shared sample. Both lookups
    // are dereferenced directly, so the sample metrics must keep "storage" and "object_storage"
    // inside it.
    static Json sample()
    {
        return *json::find(*json::find(test::sampleMetrics(), "storage"), "object_storage");
    }
    static QString text(const QWidget &panel, const char *name)
    {
        const QLabel *label = labelNamed(&panel, name);
        return label ? label->text() : QStringLiteral("<none>");
    }

    // Declared before panel_ so that it is destroyed after it; the panel's pointer then stays
    // valid through its own destruction.
    std::optional<ObjectStorage> storage_;
    std::unique_ptr<ObjectStoragePanel> panel_;
};

// The unchanged sample is the baseline: the other tests that start from sample() change a field or
// an option and check what differs from here.
TEST_F(StoragePanel, AHealthyRecordShowsItsTotalsPartsOfficesCostAndWarnings)
{
    const Json record = sample();
    ObjectStoragePanel &panel = draw(&record, detailed());
    EXPECT_EQ(text(panel, "storage-measurement"), u"Measured from document and backup storage");
    EXPECT_EQ(text(panel, "storage-mode"), u"Pay as you use · no 3 TB office cap");
    EXPECT_EQ(text(panel, "storage-total"), u"Total used: 1.2 GB");
    EXPECT_EQ(text(panel, "storage-part-documents"), u"900.0 MB");
    EXPECT_EQ(text(panel, "storage-part-temporary"), u"34.6 MB");
    auto *bar = panel.findChild<StackedBar *>(QStringLiteral("storage-stacked-bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parts().size(), 3u);
    EXPECT_EQ(text(panel, "storage-cost"), u"4.2–6.8 USD");
    EXPECT_EQ(text(panel, "storage-backup"), u"Recent backup and verified restore test");
    EXPECT_EQ(text(panel, "storage-backup-latest"), u"Latest backup: 2024-03-06  00:00 local time");
    EXPECT_EQ(text(panel, "storage-warning-title"), u"Backup bucket growing");
    // The backup and upload times read as local time, but this one stands as an ISO string in UTC.
    EXPECT_EQ(text(panel, "storage-measured-at"), u"Measured: 2024-03-05T21:10:00Z");
    const QList<QWidget *> offices = panel.findChildren<QWidget *>(QStringLiteral("storage-office"));
    ASSERT_EQ(offices.size(), 2);
    // The label names repeat in each office row, so the search starts from the row and not from
    // the panel.
    EXPECT_EQ(text(*offices[0], "storage-office-objects"),
        u"Cloud objects 4210 · Latest observed upload 2024-03-06  01:07 local time");
    const QStringList first = shownTexts(offices[0]);
    // contains() on a string list compares whole entries, so "3 TB" must be a label's full text
    // and is not satisfied by the mode line that mentions 3 TB. On failure the texts found are
    // printed.
    EXPECT_TRUE(first.contains(u"3 TB")) << first.join(u'|').toStdString();
    EXPECT_TRUE(first.contains(u"734.57 MB"));
    EXPECT_TRUE(first.contains(u"All current registered documents matched"));
    EXPECT_TRUE(first.contains(u"High usage · at least four times peer median"));
    const QStringList second = shownTexts(offices[1]);
    EXPECT_TRUE(second.contains(u"Usage based")) << "an elastic office has no fixed quota";
    EXPECT_NE(offices[1]->findChild<ShareBar *>(QStringLiteral("storage-office-bar")), nullptr)
        << "its bar still stands on its limit";
    EXPECT_TRUE(second.contains(u"Review missing or size-mismatched files: 3"));
    EXPECT_TRUE(second.contains(u"Low usage · at most one quarter of peer median"));
    // Pending is for an audit that has not arrived; the sample has its offices, so the label must
    // be absent.
    EXPECT_FALSE(labelNamed(&panel, "storage-audit-pending"));
}

// The byte counts are still in the record here. What hides them is the status, so each figure must
// depend on the measurement being current and not merely on the field being present.
TEST_F(StoragePanel, AStaleMeasurementHidesEveryFigureButTheQuotas)
{
    Json record = sample();
    record["status"] = "stale";
    // Changed together with the status to cover a second case: a mode other than the elastic one
    // draws no mode label.
    record["storage_mode"] = "fixed";
    ObjectStoragePanel &panel = draw(&record, detailed());
    EXPECT_EQ(text(panel, "storage-measurement"), u"Measurement is stale — refresh");
    EXPECT_FALSE(labelNamed(&panel, "storage-mode")) << "only the elastic mode has a line";
    EXPECT_EQ(text(panel, "storage-total"), u"Total used: —");
    for (const char *part : { "storage-part-documents", "storage-part-backups", "storage-part-temporary" }) {
        EXPECT_EQ(text(panel, part), u"—") << part;
    }
    // Searched by type without a name, so no stacked bar may exist anywhere in the panel.
    EXPECT_EQ(panel.findChild<StackedBar *>(), nullptr);
    const QList<QWidget *> offices = panel.findChildren<QWidget *>(QStringLiteral("storage-office"));
    ASSERT_EQ(offices.size(), 2);
    const QStringList first = shownTexts(offices[0]);
    // A quota is a limit and not a measurement, so it survives staleness.
    EXPECT_TRUE(first.contains(u"3 TB"));
    EXPECT_TRUE(first.contains(u"Measurement unavailable"))
        << "no upload check without a current measurement";
    // The comparison with the peer median rests on usage, so it goes with the figures.
    EXPECT_FALSE(first.contains(u"High usage · at least four times peer median"));
}

// Pins the order in which the reasons are weighed. Stale wins over preview, as the last row shows:
// status "stale" with preview on still reads as stale, while an empty record with preview on gets
// the preview line.
TEST_F(StoragePanel, TheMeasurementLineTellsWhyNothingIsMeasured)
{
    const struct {
        const char *name;
        Json record;
        bool preview;
        const char *line;
    } cases[] = {
        { "no status", Json::object(), false, "Usage measurement currently unavailable" },
        { "another status", { { "status", "failed" } }, false, "Usage measurement currently unavailable" },
        { "a preview", Json::object(), true, "Live usage measurements are unavailable in preview" },
        { "stale in a preview", { { "status", "stale" } }, true, "Measurement is stale — refresh" },
    };
    for (const auto &row : cases) {
        ObjectStoragePanelOptions options = detailed();
        options.preview = row.preview;
        ObjectStoragePanel &panel = draw(&row.record, options);
        // The expected lines hold a dash outside ASCII, so they are decoded as UTF-8.
        EXPECT_EQ(text(panel, "storage-measurement"), QString::fromUtf8(row.line)) << row.name;
    }
}

// Takes an id that is in the record and one that is not. The unknown id must give a message in
// place of a row, and it must not fall back to the full list or bring the totals back.
TEST_F(StoragePanel, AFocusShowsThatOfficeAloneWithoutTotals)
{
    const Json record = sample();
    ObjectStoragePanel &focused = draw(&record, detailed(QStringLiteral("def")));
    const QList<QWidget *> offices = focused.findChildren<QWidget *>(QStringLiteral("storage-office"));
    ASSERT_EQ(offices.size(), 1);
    EXPECT_EQ(text(*offices[0], "storage-office-name"), u"Muscat Legal Partners");
    EXPECT_FALSE(labelNamed(&focused, "storage-total"));

    // This draw replaces the panel behind `focused`, so that reference is finished with before
    // this line.
    ObjectStoragePanel &unknown = draw(&record, detailed(QStringLiteral("zzz")));
    EXPECT_EQ(text(unknown, "storage-office-unavailable"), u"Office measurement unavailable");
    EXPECT_TRUE(unknown.findChildren<QWidget *>(QStringLiteral("storage-office")).isEmpty());
    EXPECT_FALSE(labelNamed(&unknown, "storage-total"));
}

// Default options leave `detailed` off. The totals stay, while the office rows and the collapsible
// alerts belong to the detailed form.
TEST_F(StoragePanel, TheCompactFormHasNoOfficesNorAlertPreview)
{
    const Json record = sample();
    ObjectStoragePanel &panel = draw(&record, {});
    EXPECT_TRUE(panel.findChildren<QWidget *>(QStringLiteral("storage-office")).isEmpty());
    EXPECT_EQ(panel.findChild<Collapsible *>(), nullptr);
    EXPECT_EQ(text(panel, "storage-total"), u"Total used: 1.2 GB");
}

// A null office_limits counts as not arrived, and so does having no record at all. A value of the
// wrong kind does not, which the test of wrong kinds checks.
TEST_F(StoragePanel, AnAuditNotArrivedIsPendingAndTheSampleAlertsOpenOnlyWhenAsked)
{
    for (const bool expanded : { false, true }) {
        const Json record = Json::parse(R"({"status": "healthy", "office_limits": null})");
        ObjectStoragePanelOptions options = detailed();
        options.alertsExpanded = expanded;
        ObjectStoragePanel &panel = draw(&record, options);
        EXPECT_EQ(text(panel, "storage-audit-pending"), u"Office audit pending");
        auto *alerts = panel.findChild<Collapsible *>(QStringLiteral("storage-alerts-preview"));
        ASSERT_NE(alerts, nullptr);
        EXPECT_EQ(alerts->isOpen(), expanded);
        const QList<TintedBox *> samples = alerts->findChildren<TintedBox *>();
        // The record holds no offices and no warnings, so the two boxes are built-in samples and
        // not data from the server.
        ASSERT_EQ(samples.size(), 2);
        EXPECT_EQ(samples[0]->text(), u"Direct upload disabled");
        EXPECT_EQ(samples[1]->text(), u"Review missing or size-mismatched files: 1");
        EXPECT_EQ(samples[0]->tint(), Theme::of(&panel).platform.attentionTint);
    }
    // With no record there is also no measurement time to print, and the panel must draw without
    // reading through the null pointer.
    ObjectStoragePanel &none = draw(nullptr, detailed());
    EXPECT_EQ(text(none, "storage-audit-pending"), u"Office audit pending");
    EXPECT_FALSE(labelNamed(&none, "storage-measured-at"));
}

// Each field is read on its own, so one bad value costs its own part of the panel and nothing
// else. For example, an array in used_bytes turns the total into a dash while the documents part
// still reads 900.0 MB.
TEST_F(StoragePanel, FieldsOfTheWrongKindLeaveTheRestDrawn)
{
    Json record = sample();
    record["used_bytes"] = Json::array({ 1 });
    record["office_limits"] = "many";
    record["cost_estimate"] = "cheap";
    record["usage_warnings"] = Json::object();
    ObjectStoragePanel &panel = draw(&record, detailed());
    EXPECT_EQ(text(panel, "storage-total"), u"Total used: —");
    // The parts still have their sizes, but without a total there is no bar.
    EXPECT_EQ(panel.findChild<StackedBar *>(), nullptr);
    EXPECT_EQ(text(panel, "storage-part-documents"), u"900.0 MB");
    // The string "many" is an answer, though an unusable one, so the audit is not shown as
    // pending.
    EXPECT_FALSE(labelNamed(&panel, "storage-audit-pending"));
    EXPECT_FALSE(labelNamed(&panel, "storage-cost"));
    EXPECT_EQ(text(panel, "storage-backup"), u"Recent backup and verified restore test");
}

// Guards against building a widget for each office up front. Of 2000 offices some must exist after
// the first show, but fewer than 200, a tenth of the list.
TEST_F(StoragePanel, ThousandsOfOfficesLayOutAsTheListIsRead)
{
    Json record = sample();
    Json offices = Json::array();
    for (int office = 0; office < 2000; ++office) {
        offices.push_back({ { "id", std::to_string(office) }, { "name", "Office " + std::to_string(office) },
            { "limit_bytes", 3e12 }, { "bytes", 1e9 }, { "health", "verified" } });
    }
    record["office_limits"] = std::move(offices);
    ObjectStoragePanel &panel = draw(&record, detailed());
    const qsizetype laidOut = panel.findChildren<QWidget *>(QStringLiteral("storage-office")).size();
    EXPECT_GT(laidOut, 0);
    EXPECT_LT(laidOut, 200) << "offices off screen wait to be scrolled to";
}

// Checks the geometry as well as the language, since translated text alone would pass with the
// columns still in left-to-right order.
TEST_F(StoragePanel, InArabicThePanelReadsFromTheRight)
{
    const Json record = sample();
    ObjectStoragePanel &panel = draw(&record, detailed(), true);
    // Positions are compared below, so the pending layout work has to finish first.
    test::settleWidgets();
    EXPECT_EQ(text(panel, "storage-measurement"), u"قياس فعلي من مخزني المستندات والنسخ");
    EXPECT_TRUE(test::laidOutRightToLeft(&panel));
    // The labels sit inside their columns, so it is the parents whose positions are compared.
    const QWidget *quota = panel.findChild<QLabel *>(QStringLiteral("storage-office-quota"))->parentWidget();
    const QWidget *usage = panel.findChild<QLabel *>(QStringLiteral("storage-office-usage"))->parentWidget();
    EXPECT_TRUE(test::firstColumnOnTheRight(quota, usage));
}

} // namespace
} // namespace rarade
