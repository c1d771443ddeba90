/*
 * Opens the inheritance and zakat calculator pages, drives them to fixed states and saves a
 * picture of the window at each stop. The inheritance tests load a named example through the
 * page's own picker, then click on to an editor, the review or the result. The zakat test skips
 * the form's inputs and feeds answers to the page's controller before it calculates. In both,
 * settle() runs between the last change and save(), so that the picture shows the finished state.
 */
#include "app/calculators/pages/inheritance_calculator_page.h"
#include "app/calculators/pages/zakat_calculator_page.h"

#include "inheritance_page_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace rarade::test {
namespace {

// Pictures of the calculators for a person to look at (RARADE_SCREENSHOT_DIR).
class InheritanceZakatScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        // Assigned before the base SetUp runs, so that the language is already in place when the
        // base sets up.
        language_ = "ar";
        ScreenshotTest::SetUp();
    }

    InheritanceCalculatorPage &inheritance()
    {
        QFile file(QStringLiteral(":/assets/calculators/inheritance_examples.json"));
        // ASSERT_TRUE returns without a value, which a function returning a reference can't do.
        // After a failed open the failure is recorded and the page gets empty bytes as its asset.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        InheritanceCalculatorOptions options;
        options.readAsset = assetOf(file.readAll());
        auto &page = open<InheritanceCalculatorPage>(identity_, std::move(options));
        page.window()->resize(900, 1200);
        return page;
    }

    void example(InheritanceCalculatorPage &page, const char *id)
    {
        auto *picker = shown<QComboBox>(page, QStringLiteral("inheritance-examples"));
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so the signal is
        // raised by hand. An id the picker doesn't hold would arrive as index -1.
        Q_EMIT picker->activated(picker->findData(QString::fromLatin1(id)));
    }

    void result(InheritanceCalculatorPage &page, const char *id)
    {
        example(page, id);
        shown<QCheckBox>(page, QStringLiteral("inheritance-confirm"))->click();
        shown<QPushButton>(page, QStringLiteral("inheritance-next"))->click();
        settle();
    }

    CalculatorOfficeIdentity identity_;

    void openSection(QWidget &page, const QString &name)
    {
        // A section that isn't on the page is passed over, and the picture is still taken.
        if (auto *section = shown<Collapsible>(page, name)) {
            section->setOpen(true);
        }
    }
};

TEST_F(InheritanceZakatScreenshots, InheritanceSexStep)
{
    auto &page = inheritance();
    settle();
    save(*page.window(), QStringLiteral("inheritance-sex"));
}

TEST_F(InheritanceZakatScreenshots, InheritanceFarAgnateEditor)
{
    auto &page = inheritance();
    example(page, "farUncleLayers");
    shown<QAbstractButton>(page, QStringLiteral("inheritance-edit-far"))->click();
    openSection(page, QStringLiteral("inheritance-section-far-details-1"));
    settle();
    save(*page.window(), QStringLiteral("inheritance-far-editor"));
}

TEST_F(InheritanceZakatScreenshots, InheritanceReview)
{
    auto &page = inheritance();
    example(page, "original");
    openSection(page, QStringLiteral("inheritance-section-review-blocked"));
    settle();
    save(*page.window(), QStringLiteral("inheritance-review"));
}

TEST_F(InheritanceZakatScreenshots, InheritanceResults)
{
    for (const char *id : { "awl", "farUncleLayers" }) {
        auto &page = inheritance();
        result(page, id);
        settle();
        save(*page.window(), QStringLiteral("inheritance-result-") + QString::fromLatin1(id));
        // A card with its details open.
        if (auto *rows = shown<InheritanceRowsView>(page, QStringLiteral("inheritance-rows"))) {
            rows->setOpen(0, true);
            settle();
            save(*page.window(), QStringLiteral("inheritance-result-open-") + QString::fromLatin1(id));
        }
        // The next id opens a page of its own, so nothing chosen for "awl" carries into
        // "farUncleLayers".
        closePage();
    }
}

TEST_F(InheritanceZakatScreenshots, ZakatResults)
{
    auto &page = open<ZakatCalculatorPage>(identity_);
    page.window()->resize(900, 1300);
    ZakatCalculatorController &controller = page.controller();
    // Naming std::pair in the first entry fixes the element type as two const char pointers; the
    // bare braces after it take that type.
    for (const auto &[key, value] : { std::pair { "ownership", "yes" }, { "hawl", "yes" },
             { "amount", "10000" }, { "gold_price", "25" }, { "other_assets", "no" } }) {
        controller.change(key, QString::fromLatin1(value));
    }
    controller.calculate();
    settle();
    save(*page.window(), QStringLiteral("zakat-money"));

    controller.setKind(QStringLiteral("cattle"));
    for (const auto &[key, value] : { std::pair { "ownership", "yes" }, { "herd_purpose", "breeding" },
             { "count", "120" }, { "grazing", "yes" }, { "working", "no" }, { "mixed_herd", "no" },
             { "special_herd", "no" }, { "hawl", "yes" } }) {
        controller.change(key, QString::fromLatin1(value));
    }
    controller.calculate();
    settle();
    auto *scroll = page.findChild<QScrollArea *>();
    // Moved after settle(), when the maximum reflects the laid-out page, so the picture shows its
    // lower end.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    save(*page.window(), QStringLiteral("zakat-cattle"));
}

} // namespace
} // namespace rarade::test
