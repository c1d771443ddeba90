#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

// What the consent panel and its dialog decide and send: the client's numbers read from the
// server's answer, the consent record posted for one of them, and the controllers that run both.
namespace rarade {

namespace whatsapp_consent {
// Who acts and where: the server, the office, the token and the signed-in user. A multi-step choice
// goes on only while it is unchanged.
using Snapshot = std::tuple<QString, QString, std::optional<QString>, QString>;
Snapshot snapshotOf(const PageContext &context);
// "/channels/whatsapp/assistant/clients/<id>/consents", the id as one path segment.
QString consentPath(const QString &clientId);
// The fixed Arabic evidence kept with a "granted" or "revoked" consent, in either language.
QString evidence(const QString &status);
// The body of the POST, its four keys always present.
Json consentRecord(const QString &number, const QString &scope, const QString &status);
// The "numbers" of the recipients answer, texts only; none when the answer has no such list.
std::optional<QStringList> numbersOf(const Json &answer);
} // namespace whatsapp_consent

// The panel's controller: a choice reads the client's numbers and opens the dialog over the panel,
// and ends with it.
class ClientConsentController : public PageController {
    Q_OBJECT
public:
    ClientConsentController(PageContext context, QString clientId, QObject *parent = nullptr);

    // Reads the client's numbers and opens the dialog for the scope.
    Task<> choose(QString scope);
    // Choices that came to an end: no numbers, a changed session, or a closed dialog.
    int endedChoices() const { return endedChoices_; }

private:
    QString clientId_;
    int endedChoices_ = 0;
};

// The dialog's controller: it holds the choice and sends it.
class ConsentDialogController : public PageController {
    Q_OBJECT
public:
    ConsentDialogController(PageContext context, QString clientId, QString scope,
        whatsapp_consent::Snapshot snapshot, QObject *parent = nullptr);

    const std::optional<QString> &chosen() const { return chosen_; }
    void setChosen(QString number);
    bool saving() const { return saving_; }
    // The text of the last failed save; empty otherwise.
    const QString &error() const { return error_; }
    // Records the choice for the chosen number; nothing while saving, without a number, or once the
    // session changed since the numbers were read.
    void save(const QString &status);

Q_SIGNALS:
    // The choice is recorded.
    void saved();

private:
    Task<> saveNow(QString status);

    QString clientId_;
    QString scope_;
    whatsapp_consent::Snapshot snapshot_;
    std::optional<QString> chosen_;
    bool saving_ = false;
    QString error_;
};

} // namespace rarade
