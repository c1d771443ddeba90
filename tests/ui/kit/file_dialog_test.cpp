/*
 * Checks that the file dialog takes its direction from the page that opens it while its path, name
 * and filter fields stay left to right. The first test reads the directions from the widgets in
 * both page directions, and the second saves a picture of the dialog in each language.
 */
#include "app/ui/kit/file_dialog.h"

#include "app/ui/qt_translations.h"
#include "tests/support/screenshot_test.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace rarade {
namespace {

// The dialog reads as the page that opened it; paths, names and the filter stay left to right in
// either language, so an Arabic dialog shows "/home/user" and "*.pdf" as written.
TEST(FileDialogTest, TakesThePagesDirectionAndKeepsPathsLeftToRight)
{
    const struct {
        const char *name;
        Qt::LayoutDirection page;
    } cases[] = {
        { "an Arabic page", Qt::RightToLeft },
        { "an English page", Qt::LeftToRight },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        page.setLayoutDirection(c.page);
        // Declared after page, so the dialog is destroyed first and a parent page cannot delete it
        // a second time.
        std::unique_ptr<QFileDialog> dialog(fileDialog(&page, QStringLiteral("حفظ")));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilter(QStringLiteral("*.pdf"));
        // The fields below are Qt's own child widgets, found by the names Qt gives them; a native
        // dialog would not show them.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->layoutDirection(), c.page);
        for (const char *field : { "lookInCombo", "fileNameEdit", "fileTypeCombo" }) {
            auto *widget = dialog->findChild<QWidget *>(QString::fromLatin1(field));
            ASSERT_NE(widget, nullptr) << field;
            EXPECT_EQ(widget->layoutDirection(), Qt::LeftToRight) << field;
        }
    }
}

class FileDialogScreenshots : public test::ScreenshotTest { };

TEST_F(FileDialogScreenshots, TheSaveDialogInBothLanguages)
{
    for (const bool arabic : { true, false }) {
        // Chosen before the dialog is built, so that Qt's own labels and buttons start out in the
        // page's language.
        useQtTranslations(arabic);
        QWidget page;
        page.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        std::unique_ptr<QFileDialog> dialog(
            fileDialog(&page, arabic ? QStringLiteral("حفظ التقرير") : QStringLiteral("Save the report")));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilter(QStringLiteral("*.pdf"));
        dialog->setDirectory(QDir::tempPath());
        dialog->selectFile(QStringLiteral("ZIRORE_VAVOZ_calculator_1798452000000.pdf"));
        dialog->resize(760, 480);
        dialog->show();
        save(*dialog, arabic ? QStringLiteral("file-dialog-ar") : QStringLiteral("file-dialog-en"));
    }
    useQtTranslations(false);
}

} // namespace
} // namespace rarade
