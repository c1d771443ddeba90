#pragma once

#include "app/administration/agreement_acceptance_dialog.h"
#include "app/administration/governance_approvals.h"
#include "app/offline/sealed_box.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/page_controller.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <ctime>
#include <optional>

// Running the governance proof and the consent review as a page runs them: started on a bare
// page's controller and awaited through it, their forms and dialogs found and driven, and what the
// office server saw.
namespace rarade::test {

// Moments are shown in the computer's zone: these tests stand in Muscat.
inline const bool governanceInMuscat = [] {
    qputenv("TZ", "Asia/Muscat");
    tzset();
    return true;
}();

// A page that only holds a controller.
class GovernanceHost : public QWidget {
public:
    explicit GovernanceHost(const PageContext &context)
        : controller(new PageController(context, this))
    {
    }
    PageController *controller;
};

inline const QString purposeP = QStringLiteral("contact_change");
inline const QString requestR = QStringLiteral("u-7");
inline const QString hashH
    = QStringLiteral("9f2c5e1d0b7a4c3e8f6d2a1b0c9e8d7f6a5b4c3d2e1f0a9b8c7d6e5f4a3b2c1d");

class GovernanceTest : public PageTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(governanceInMuscat);
        PageTest::SetUp();
        confirmedRecently(true);
        host_ = &open<GovernanceHost>();
    }

    // Whether the server reports a recent password confirmation for the session.
    void confirmedRecently(bool recent)
    {
        server_->route("GET", "/api/v1/auth/reauth-status",
            jsonReply(recent ? R"({"recent":true,"valid_for_seconds":60})" : R"({"recent":false})"));
    }

    void startProof(QString purpose = purposeP, QString request = requestR, QString hash = hashH)
    {
        proof_.reset();
        PageController &controller = *host_->controller;
        controller.run(keep(controller.untilClosed(governanceProof(host_, controller.context(), purpose,
                                request, hash, controller.abortSignal())),
                           &proof_),
            [](const ApiFailure &) {});
    }
    void startReview(QString consentId)
    {
        review_.reset();
        PageController &controller = *host_->controller;
        controller.run(keep(controller.untilClosed(reviewGovernanceConsent(
                                host_, controller.context(), consentId, controller.abortSignal())),
                           &review_),
            [](const ApiFailure &) {});
    }
    // The proof's outcome once it has one.
    std::optional<std::optional<QString>> proof()
    {
        processUntil([&] { return proof_.has_value(); });
        return proof_;
    }
    // The proof ended with none: cancelled.
    bool proofCancelled()
    {
        const auto ended = proof();
        return ended.has_value() && !ended->has_value();
    }
    std::optional<bool> review()
    {
        processUntil([&] { return review_.has_value(); });
        return review_;
    }
    bool reviewEnded() const { return review_.has_value(); }

    static EditDialog *form() { return shownWindow<EditDialog>(); }
    static AgreementAcceptanceDialog *acceptance() { return shownWindow<AgreementAcceptanceDialog>(); }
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

    // Types into the form's one field and saves; true when the form closed. A sensitive form first
    // hears of the recent confirmation unless a password is typed.
    static bool submit(EditDialog *dialog, const QString &typed, const QString &password = {})
    {
        QPointer<EditDialog> held = dialog;
        EditDialogController &controller = dialog->controller();
        controller.setText(0, typed);
        if (!password.isEmpty()) {
            controller.setPassword(password);
        } else if (controller.options().sensitive) {
            processUntil([&] { return !held || !held->controller().passwordShown(); });
        }
        controller.save();
        processUntil([&] { return !held || !held->isVisible() || !held->controller().saving(); });
        return !held || !held->isVisible();
    }

    Json body(const FakeRequest &request) const { return json::parse(request.body); }
    Json lastBody(const QByteArray &path) const
    {
        const auto sent = requestsTo(path, "POST");
        return sent.empty() ? Json() : body(sent.back());
    }
    // A consent served at its path.
    void serveConsent(const QByteArray &id, const Json &consent)
    {
        server_->route("GET", "/api/v1/governance/consents/" + id, jsonReply(consent));
    }

    GovernanceHost *host_ = nullptr;

private:
    template<class T> static Task<> keep(Task<T> task, std::optional<T> *out)
    {
        T result = co_await std::move(task);
        *out = std::move(result);
    }
    std::optional<std::optional<QString>> proof_;
    std::optional<bool> review_;
};

// 64 lower-case hex digits.
inline QString digestOf(const QByteArray &bytes)
{
    return offline::sha256Hex(bytes);
}

} // namespace rarade::test
