#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QWidget>

#include <functional>

// The hosts a normal run wraps its root in, outside in: the phone link (given by the shell's
// creator), the Word autosave and the app lock (biometric_gate.h). Each shows its child filling it.
namespace rarade {

class AppSession;
class ApiClient;

// Makes the session's Word autosave manager when first shown, so that the documents followed by the
// signed-in user are restored (and hold the update restart back) as soon as the application opens.
class WordAutoSaveHost : public QWidget {
    Q_OBJECT

public:
    using OwnsPendingVersion = std::function<Task<bool>(ApiClient &api, QString versionsPath, Json document)>;

    WordAutoSaveHost(AppSession &session, OwnsPendingVersion ownsPendingVersion, QWidget *child,
        QWidget *parent = nullptr);
    QWidget *child() const { return child_; }
    bool managerMade() const { return made_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppSession &session_;
    OwnsPendingVersion ownsPendingVersion_;
    QWidget *child_;
    bool made_ = false;
};

} // namespace rarade
