#pragma once

#include "app/ui/page/page_context.h"
#include "app/ui/page/page_result.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The network setup assistant: how this computer is connected, the devices that answer on the
// office LAN, the office servers found there with a check of an address, and for the owner a
// consented upload test. It returns nothing: pairing with a server still needs HTTPS, the office's
// verified identity and the owner's approval, which happen elsewhere.
namespace rarade {

class GlyphIcon;
class OfficeConnectionSetupController;
class UserText;

class OfficeConnectionSetupPage : public QWidget, public PageResult {
    Q_OBJECT

public:
    // scrolls: false inside a frame that scrolls its column itself (the sign-in page's).
    OfficeConnectionSetupPage(const PageContext &context, QString initialHost, bool owner,
        bool scrolls = true, QWidget *parent = nullptr);

    OfficeConnectionSetupController &controller() const { return *controller_; }

private:
    void render();
    void renderDevices();
    void renderCandidates();

    bool arabic_;
    OfficeConnectionSetupController *controller_;
    QWidget *body_ = nullptr;
    GlyphIcon *networkIcon_;
    GlyphIcon *noNetworkIcon_;
    UserText *networkLine_;
    UserText *networkKind_;
    QPushButton *refresh_;
    QVBoxLayout *devicesPlace_;
    QWidget *devicesCard_ = nullptr;
    int devicesShown_ = -1;
    QPushButton *find_;
    QProgressBar *discovering_;
    QVBoxLayout *candidatesPlace_;
    QWidget *candidates_ = nullptr;
    std::optional<QStringList> candidatesShown_;
    UserText *noCandidate_;
    QLineEdit *host_;
    QPushButton *check_;
    UserText *checkResult_;
    UserText *pairingHint_;
    QWidget *uploadCard_ = nullptr;
    QCheckBox *consent_ = nullptr;
    QPushButton *measure_ = nullptr;
    UserText *median_ = nullptr;
    UserText *uploadAdvice_ = nullptr;
    UserText *message_;
};

} // namespace rarade
