#pragma once

#include "app/modules/module_keys.h"
#include "app/modules/module_page.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/modules/module_test_support.h"
#include "tests/support/edit_dialog_fields.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QPointer>
#include <QPushButton>

// The fixture of the tests that open records and fill forms on a shown module page: a page signed
// in with chosen rights, the dialogs it opens found by name, and the edit form's fields by key.
namespace rarade::test {

class ShownModuleTest : public PageTest {
protected:
    ModulePage &show(const char *module, Json permissions = Json::array(), const char *role = "OFFICE_OWNER",
        ModulePageOptions options = {})
    {
        signIn(officeUser(std::move(permissions), role));
        listPath_ = QByteArray("/api/v1")
            + modules::listPath(QString::fromLatin1(module)).value_or(QString()).toLatin1();
        server_->route("GET", listPath_, jsonReply(listAnswer(Json::array(), 0)));
        // Sensitive forms were confirmed a moment ago unless a test says otherwise.
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":true,"valid_for_seconds":60})"));
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        page_ = &open<ModulePage>(QString::fromLatin1(module), std::move(options));
        processUntil([this] { return !page_->state().loading(); });
        return *page_;
    }
    size_t listReads() const { return requestsTo(listPath_, "GET").size(); }

    // The visible window of this type and name (any name when empty), waited for.
    template<class W = QWidget> W *window(const QString &name = {})
    {
        W *found = nullptr;
        processUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *typed = qobject_cast<W *>(widget);
                if (typed && typed->isVisible() && (name.isEmpty() || typed->objectName() == name)) {
                    found = typed;
                }
            }
            return found != nullptr;
        });
        return found;
    }
    // Whether a window of this name is shown now, without waiting.
    bool showing(const QString &name) const
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->objectName() == name) {
                return true;
            }
        }
        return false;
    }
    void click(QWidget *window, const QString &button)
    {
        ASSERT_NE(window, nullptr);
        auto *found = window->findChild<QPushButton *>(button);
        ASSERT_NE(found, nullptr) << button.toStdString();
        found->click();
    }
    static int field(EditDialog &dialog, const char *key) { return test::fieldIndex(dialog, key); }
    static QStringList keys(EditDialog &dialog) { return test::fieldKeys(dialog); }
    // Saves and waits until the save has ended (the dialog may be gone then); field errors fail.
    static void save(EditDialog &dialog)
    {
        QPointer<EditDialog> held = &dialog;
        // A sensitive form asks for the password until it has heard of the recent confirmation.
        if (dialog.controller().options().sensitive) {
            processUntil([&] { return !held || !held->controller().passwordShown(); });
        }
        held->controller().save();
        processUntil([&] { return !held || !held->controller().saving(); });
        if (!held) {
            return;
        }
        for (size_t i = 0; i < held->controller().fields().size(); ++i) {
            if (const auto &error = held->controller().fieldError(int(i))) {
                ADD_FAILURE() << held->controller().fields()[i].key.toStdString() << ": "
                              << error->toStdString();
            }
        }
    }
    Json lastBody(const QByteArray &path, const QByteArray &method = "POST") const
    {
        const auto requests = requestsTo(path, method);
        return requests.empty() ? Json() : json::parse(requests.back().body);
    }

    ModulePage *page_ = nullptr;
    QByteArray listPath_;
};

} // namespace rarade::test
