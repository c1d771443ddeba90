#pragma once

#include "app/core/json.h"
#include "app/office/office_network_view.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QStringList>

#include <optional>

// The network setup assistant's work: this computer's network facts with the LAN's devices, the
// office servers that LAN discovery finds, a check of one address, and for the owner a consented
// upload measurement. Each runs at most once at a time and may overlap the others. It never joins
// a Wi-Fi network, never asks for a Wi-Fi password, and never trusts a server because it was found.
namespace rarade {

class OfficeConnectionSetupController : public PageController {
    Q_OBJECT

public:
    // Below this median the upload is slow; 8.0 itself is acceptable.
    static constexpr double slowUploadMbps = 8.0;

    OfficeConnectionSetupController(
        PageContext context, QString initialHost, bool owner, QObject *parent = nullptr);

    bool owner() const { return owner_; }
    const QString &host() const { return host_; }
    // The last probe's hints and its inventory as the page draws them; the devices are none until
    // a probe has finished.
    const OfficeNetworkHints &hints() const { return hints_; }
    const std::optional<OfficeDevicesView> &devices() const { return devices_; }
    // How many probes have finished: a new one replaces the devices shown.
    int probesDone() const { return probesDone_; }
    // The last check's answer: whether the address answers as the office service.
    const std::optional<bool> &reachable() const { return reachable_; }
    const std::optional<double> &medianUploadMbps() const { return medianUpload_; }
    const QStringList &candidates() const { return candidates_; }
    // Shown in red.
    const std::optional<QString> &message() const { return message_; }
    bool scanning() const { return scanning_; }
    bool checking() const { return checking_; }
    bool measuring() const { return measuring_; }
    bool consent() const { return consent_; }
    bool discovering() const { return discovering_; }

    // The probe and the discovery together, as the page opens.
    void start();
    void runProbe();
    void discover();
    // The address field's text; nothing else changes.
    void setHost(const QString &text) { host_ = text; }
    // Nothing for a blank address.
    void check();
    // The candidate into the address field, checked at once.
    void choose(const QString &candidate);
    void setConsent(bool given);
    // Only for the owner, with consent, and not while one runs.
    void measure();

private:
    Task<> probing();
    Task<> findingServers();
    Task<> checkingHost(QString address);
    Task<> measuringUpload();
    void showMessage(const char *arabic, const char *english);

    QString host_;
    bool owner_;
    OfficeNetworkHints hints_;
    std::optional<OfficeDevicesView> devices_;
    int probesDone_ = 0;
    std::optional<bool> reachable_;
    std::optional<double> medianUpload_;
    QStringList candidates_;
    std::optional<QString> message_;
    bool scanning_ = false;
    bool checking_ = false;
    bool measuring_ = false;
    bool consent_ = false;
    bool discovering_ = false;
};

} // namespace rarade
