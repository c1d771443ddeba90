#pragma once

#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace rarade::test {

// The program's pages in a shell whose documents module lists nothing, for the pages its bar opens.
class DocumentsBarTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registerApplicationPages(pages_);
        server_->route("GET", "/api/v1/documents", jsonReply(R"({"items": [], "total": 0})"));
    }

    // Opens the documents module and clicks the bar's action of this key once the list has loaded.
    void clickDocumentsAction(MainShell &shell, const char *action)
    {
        shell.choose(QStringLiteral("documents"));
        ModulePage *module = nullptr;
        ASSERT_TRUE(processUntil([&] {
            module = shown<ModulePage>(QStringLiteral("ModulePage"));
            return module && !module->state().loading();
        }));
        QPushButton *button = nullptr;
        ASSERT_TRUE(processUntil([&] {
            button = shown<QPushButton>(QStringLiteral("action-") + QLatin1String(action));
            return button != nullptr;
        }));
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

} // namespace rarade::test
