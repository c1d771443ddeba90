#pragma once

// The settings panels' tests read and write whole records.
#include <nlohmann/json.hpp>

#include "app/whatsapp/whatsapp_assistant.h"
#include "tests/support/page_test.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <optional>

// What the tests of the WhatsApp settings panels share: the template records the assistant hands
// them, the list dialog answered by hand, and the body of a request as a record.
namespace rarade::test {

inline Json templateRecord(const char *key, const char *name, const char *status, const char *category,
    Json variables = Json::array())
{
    Json record = Json::object();
    record["template_key"] = key;
    if (name) {
        record["display_name"] = name;
    }
    record["status"] = status;
    record["category"] = category;
    record["variables"] = std::move(variables);
    return record;
}

inline Json bodyOf(const FakeRequest &request)
{
    return json::parse(request.body);
}

// The list dialog of this name as it opens over page; null when none opens.
inline QDialog *openedList(QWidget &page, const char *name)
{
    QDialog *found = nullptr;
    processUntil([&] {
        found = page.findChild<QDialog *>(QLatin1String(name));
        return found && found->isVisible();
    });
    return found && found->isVisible() ? found : nullptr;
}

// Options as value and label, written as the test writes them.
using Offered = std::vector<std::pair<std::string, std::string>>;

// The option values the dialog offers, each with its label.
inline Offered offered(QDialog *dialog)
{
    Offered options;
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("options"));
    for (int row = 0; row < list->count(); ++row) {
        options.emplace_back(list->item(row)->data(Qt::UserRole).toString().toStdString(),
            list->item(row)->text().toStdString());
    }
    return options;
}

// Picks the option of this value and chooses it; none cancels the dialog.
inline void answer(QDialog *dialog, const std::optional<QString> &value)
{
    if (!value) {
        dialog->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
        return;
    }
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("options"));
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toString() == *value) {
            list->setCurrentRow(row);
        }
    }
    dialog->findChild<QPushButton *>(QStringLiteral("choose"))->click();
}

// The assistant page once its load has stored something and its widgets have settled.
inline void assistantSettled(WhatsAppAssistant &page)
{
    EXPECT_TRUE(processUntil([&] { return !page.state().busy() && page.state().loads() > 0; }));
    settleWidgets();
}

// Refresh pressed and the load after it stored and settled.
inline void assistantReloaded(WhatsAppAssistant &page)
{
    const int before = page.state().loads();
    page.findChild<QPushButton *>(QStringLiteral("wa-refresh"))->click();
    EXPECT_TRUE(processUntil([&] { return page.state().loads() > before && !page.state().busy(); }));
    settleWidgets();
}

} // namespace rarade::test
