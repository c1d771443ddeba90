#include "app/administration/governance_approvals.h"

#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace rarade {
namespace {

bool stillShown(const QPointer<QWidget> &parent)
{
    return parent && parent->isVisible();
}

QString valueOf(const url::QueryItems &values, const char *key)
{
    for (const auto &[name, value] : values) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return {};
}

// Six ASCII digits, nothing else: the form does not trim an obscured field, and Arabic-Indic
// digits are not what an authenticator shows.
bool isAuthenticatorCode(const QString &code)
{
    if (code.size() != 6) {
        return false;
    }
    for (const QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

FieldSpec secretField(const char *key, const char *label)
{
    return FieldSpec { .key = QString::fromLatin1(key),
        .label = QString::fromLatin1(label),
        .required = true,
        .obscured = true };
}

Task<Json> post(ApiClient &api, QString path, Json body, QString key, std::optional<AbortSignal> abort)
{
    ApiClient::WriteOptions options { .key = std::move(key), .abort = std::move(abort) };
    Json answer = co_await api.post(std::move(path), std::move(body), std::move(options));
    co_return answer;
}

Task<> exchangeCode(ApiClient &api, QString code, Json binding, QString key, std::optional<AbortSignal> abort,
    std::shared_ptr<QString> proof)
{
    if (!isAuthenticatorCode(code)) {
        throw ApiFailure(QStringLiteral("validateInput"), { .status = 422 });
    }
    Json body = Json::object();
    body["code"] = json::toStd(code);
    body.update(binding);
    const Json answer = co_await post(
        api, QStringLiteral("/governance/mfa/proofs"), std::move(body), std::move(key), std::move(abort));
    const QString id = forms::textForm(json::find(answer, "proof_id"));
    if (id.isEmpty()) {
        throw ApiFailure::invalidResponse();
    }
    *proof = id;
}

} // namespace

Task<std::optional<QString>> governanceProof(QWidget *parent, PageContext context, QString purpose,
    QString requestId, QString scopeHash, std::optional<AbortSignal> abort)
{
    QPointer<QWidget> shownOver = parent;
    auto proof = std::make_shared<QString>();
    Json binding = Json::object();
    binding["purpose"] = json::toStd(purpose);
    binding["request_id"] = json::toStd(requestId);
    binding["scope_hash"] = json::toStd(scopeHash);
    FormSubmit submit = [api = &context.api(), binding, abort, proof](url::QueryItems values, QString key) {
        return exchangeCode(*api, valueOf(values, "code"), binding, std::move(key), abort, proof);
    };
    EditFormOptions options { .sensitive = true,
        .previewText = context.strings()(QStringLiteral("freshAuthenticatorCode")) };
    std::vector<FieldSpec> fields { secretField("code", "authenticatorCode") };
    const auto submitted = co_await forms::editForm(parent, context, QStringLiteral("sensitiveApproval"),
        std::move(fields), std::move(submit), std::move(options));
    if (!submitted || !stillShown(shownOver) || proof->isEmpty()) {
        co_return std::nullopt;
    }
    co_return *proof;
}

} // namespace rarade
