#pragma once

#include "app/branches/branch_linking_controller.h"
#include "app/branches/branch_linking_page.h"
#include "app/office/governance_steps.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"
#include "tests/support/scripted_governance.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

// The fixture of the branch linking tests: the fake office with an access answer that allows
// managing branches and four empty lists, an owner holding "branches.manage", the page in Oman's
// time zone, and the governance steps scripted (what they were asked, what they answer).
namespace rarade::test {

inline const bool branchMuscatTime = [] {
    qputenv("TZ", "Asia/Muscat");
    tzset();
    return true;
}();

// Proofs answer "p<n>" for the n-th asked, and a consent review is closed without approving.
inline std::shared_ptr<ScriptedGovernance> branchGovernance()
{
    auto script = std::make_shared<ScriptedGovernance>();
    script->fixedProof.reset();
    script->approves = false;
    return script;
}

// base with the members of extra set over it.
inline Json merged(Json base, const Json &extra)
{
    for (const auto &[key, value] : extra.items()) {
        base[key] = value;
    }
    return base;
}

inline Json proofOf(const char *purpose, const char *requestId = "r", const char *scope = "s")
{
    return Json { { "purpose", purpose }, { "request_id", requestId }, { "scope_hash", scope } };
}

// The visible top-level dialog of this object name now, or null.
template<class D = QDialog> D *findDialog(const char *name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<D *>(widget);
            dialog && dialog->isVisible() && dialog->objectName() == QLatin1String(name)) {
            return dialog;
        }
    }
    return nullptr;
}

// The same, waited for; null when none opens.
template<class D = QDialog> D *shownDialog(const char *name)
{
    D *found = nullptr;
    processUntil([&] { return (found = findDialog<D>(name)) != nullptr; });
    return found;
}

// Closes dialog as Escape does and waits until it has gone.
inline void dismiss(QDialog *dialog)
{
    QPointer<QDialog> held = dialog;
    dialog->reject();
    processUntil([&] { return !held || !held->isVisible(); });
}

// Opens the first version of the agreement dialog shown now and selects it; false when none shows.
inline bool chooseFirstAgreement()
{
    QDialog *dialog = shownDialog("branchAgreement");
    if (!dialog) {
        return false;
    }
    QWidget *card = dialog->findChild<QWidget *>(QStringLiteral("agreementVersion"));
    card->findChild<QAbstractButton *>(QStringLiteral("expand"))->click();
    card->findChild<QAbstractButton *>(QStringLiteral("select"))->click();
    return true;
}

// Clicks the button of this name in widget.
inline void press(QWidget *widget, const char *name)
{
    ASSERT_NE(widget, nullptr);
    auto *button = widget->findChild<QAbstractButton *>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

class BranchLinkingTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":true,"valid_for_seconds":60})"));
        access(Json { { "can_manage", true },
            { "own_branches",
                Json::array({ Json { { "id", "b1" }, { "name", "Main" }, { "serial", "00001" } } }) } });
        for (const char *path : listPaths) {
            list(path, Json::array());
        }
        signIn(officeUser(Json::array({ "branches.manage" })));
    }

    static constexpr const char *listPaths[] = { "/api/v1/branches/link-requests", "/api/v1/branches/links",
        "/api/v1/governance/consents", "/api/v1/branches/unlink-requests" };

    void access(Json answer) { server_->route("GET", "/api/v1/branches/access", jsonReply(answer)); }
    void list(const char *path, Json items)
    {
        server_->route("GET", path, jsonReply(Json { { "items", std::move(items) } }));
    }
    size_t accessReads() const { return requestsTo("/api/v1/branches/access", "GET").size(); }

    // Opens the page and waits for its first load to end.
    BranchLinkingPage &show()
    {
        page_ = &open<BranchLinkingPage>(ScriptedGovernance::steps(script_));
        settle();
        return *page_;
    }
    BranchLinkingController &controller() const { return page_->controller(); }
    // Waits until no load runs and what followed it has been drawn.
    void settle()
    {
        processUntil([&] { return !controller().loading(); });
        processUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    // Runs a flow to its end, as the page runs it.
    void runFlow(Task<> flow) { runToEnd(std::move(flow)); }
    // Starts a flow that opens a dialog.
    void startFlow(Task<> flow)
    {
        controller().run(std::move(flow), [](const ApiFailure &) {});
    }

    // The body of the one request of method to path, or of its n-th.
    Json bodyOf(const char *path, size_t n = 0, const char *method = "POST") const
    {
        const auto sent = requestsTo(path, method);
        return n < sent.size() ? json::parse(sent[n].body) : Json();
    }
    QByteArray keyOf(const char *path, size_t n = 0, const char *method = "POST") const
    {
        const auto sent = requestsTo(path, method);
        return n < sent.size() ? sent[n].header("Idempotency-Key").value_or(QByteArray())
                               : QByteArray("<none>");
    }

    std::shared_ptr<ScriptedGovernance> script_ = branchGovernance();
    BranchLinkingPage *page_ = nullptr;
};

} // namespace rarade::test
