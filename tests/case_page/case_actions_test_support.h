#pragma once

#include "app/case_page/case_actions.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/page_controller.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// Running the case page's actions over a bare page in a signed-in office: the action started on
// the page's controller, the dialog it opens found and filled by field key, and its answer.
namespace rarade::test {

using CaseAction = std::function<Task<bool>(case_actions::CaseActionTarget)>;

// A page that only holds a controller, so that an action runs as it would from the case page.
class ActionHost : public QWidget {
public:
    explicit ActionHost(const PageContext &context)
        : controller(new PageController(context, this))
    {
    }
    PageController *controller;
};

class CaseActionsFixture : public PageTest {
protected:
    // The case every action works on unless a test gives another.
    static Json sampleCase()
    {
        return Json { { "id", "c1" }, { "number", "55/2026" }, { "file_number", "F-9" },
            { "client", { { "name", "Salim" }, { "phone", "+968 9000 0001" } } } };
    }

    // Signs in with this role and these rights and opens the bare page. Sensitive forms were
    // confirmed a moment ago unless `recent` is false.
    void as(const char *role, Json permissions = Json::array(), bool recent = true)
    {
        signIn(officeUser(std::move(permissions), role));
        server_->route("GET", "/api/v1/auth/reauth-status",
            jsonReply(recent ? R"({"recent":true,"valid_for_seconds":60})" : R"({"recent":false})"));
        host_ = &open<ActionHost>();
    }

    case_actions::CaseActionTarget target(Json record = sampleCase())
    {
        return { .page = host_->controller, .caseId = QStringLiteral("c1"), .caseRecord = std::move(record) };
    }

    void start(const CaseAction &action, Json record = sampleCase())
    {
        result_.reset();
        host_->controller->run(keep(action(target(std::move(record))), &result_), [](const ApiFailure &) {});
    }
    // The action's answer, once it has one.
    std::optional<bool> result()
    {
        processUntil([&] { return result_.has_value(); });
        return result_;
    }

    // The shown top-level window of this type, waited for.
    template<class W> static W *window() { return shownWindow<W>(); }
    // Whether a window of this type is shown now, without waiting.
    template<class W> static bool showing()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<W *>(widget) && widget->isVisible()) {
                return true;
            }
        }
        return false;
    }

    static int field(EditDialog &dialog, const char *key) { return test::fieldIndex(dialog, key); }
    static QStringList keys(EditDialog &dialog) { return test::fieldKeys(dialog); }
    static void set(EditDialog &dialog, const char *key, const QString &value)
    {
        const int index = field(dialog, key);
        ASSERT_GE(index, 0) << key;
        const FieldSpec &entry = dialog.controller().fields()[size_t(index)];
        if (entry.effectivePicker()) {
            dialog.controller().pick(index, value, value);
        } else if (entry.options) {
            dialog.controller().choose(index, value);
        } else {
            dialog.controller().setText(index, value);
        }
    }
    // Saves and waits until the save has ended; true when the dialog closed. A sensitive form is
    // first given the time to hear of the recent confirmation, unless the test types a password.
    static bool save(EditDialog &dialog, bool confirmedRecently = true)
    {
        QPointer<EditDialog> held = &dialog;
        if (confirmedRecently && held->controller().options().sensitive) {
            processUntil([&] { return !held || !held->controller().passwordShown(); });
        }
        held->controller().save();
        processUntil([&] { return !held || !held->isVisible() || !held->controller().saving(); });
        return !held || !held->isVisible();
    }

    Json lastBody(const QByteArray &path, const QByteArray &method = "POST") const
    {
        const auto requests = requestsTo(path, method);
        return requests.empty() ? Json() : json::parse(requests.back().body);
    }
    // The writes the server saw, apart from the password checks.
    size_t writes() const
    {
        size_t count = 0;
        for (const FakeRequest &request : server_->requests()) {
            if (request.method != "GET" && !request.path.startsWith("/api/v1/auth/")) {
                ++count;
            }
        }
        return count;
    }

    ActionHost *host_ = nullptr;

private:
    static Task<> keep(Task<bool> action, std::optional<bool> *out)
    {
        const bool reload = co_await std::move(action);
        *out = reload;
    }
    std::optional<bool> result_;
};

} // namespace rarade::test
