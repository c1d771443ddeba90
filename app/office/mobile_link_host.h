#pragma once

#include "app/core/abort.h"
#include "app/core/task.h"
#include "app/office/mobile_pairing_resolve.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

// The outermost host of a normal run: an opened phone pairing link replaces the whole application
// with an Arabic confirmation screen, and a confirmed one turns the client to the paired office.
namespace rarade {

class AppSession;

// The pending link, its error and the pairing itself; the host only shows them.
class MobileLinkController : public QObject {
    Q_OBJECT

public:
    MobileLinkController(AppSession &session, MobilePairingResolveOptions options, QObject *parent = nullptr);
    ~MobileLinkController() override;

    const std::optional<MobilePairing> &pending() const { return pending_; }
    const QString &error() const { return error_; }
    bool busy() const { return busy_; }
    // Raised by each successful pairing: the application below is then a new one.
    int generation() const { return generation_; }

    // A text that reads as a pairing link becomes the pending one, also while a pairing runs;
    // anything else is dropped.
    void accept(const QString &text);
    // Drops the pending link.
    void cancel();
    // Resolves the pending link; the slot of the confirmation button.
    void connect();
    Task<> connecting();

Q_SIGNALS:
    void changed();

private:
    AppSession &session_;
    MobilePairingResolveOptions options_;
    std::optional<MobilePairing> pending_;
    QString error_;
    bool busy_ = false;
    int generation_ = 0;
    AbortScope scope_;
};

class MobileLinkHost : public QWidget {
    Q_OBJECT

public:
    // Builds the application below the host, again each time the host shows it anew.
    using Child = std::function<QWidget *(QWidget *parent)>;

    MobileLinkHost(AppSession &session, Child child, MobilePairingResolveOptions options = {},
        QWidget *parent = nullptr);

    MobileLinkController &controller() const { return *controller_; }
    // The application below, or null while the confirmation screen stands in its place.
    QWidget *child() const { return child_; }
    QWidget *confirmation() const { return screen_; }

private:
    void refresh();
    void showConfirmation();

    Child makeChild_;
    MobileLinkController *controller_;
    QPointer<QWidget> child_;
    int childGeneration_ = 0;
    QPointer<QWidget> screen_;
    QLabel *error_ = nullptr;
    QPushButton *confirm_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QProgressBar *busy_ = nullptr;
};

} // namespace rarade
