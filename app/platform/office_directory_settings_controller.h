#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

namespace rarade {

// The directory route of one office number: read, then saved with the owner's password against the
// version read.
class OfficeDirectorySettingsController : public PageController {
    Q_OBJECT
public:
    explicit OfficeDirectorySettingsController(PageContext context, QObject *parent = nullptr);

    // Reads the route of the trimmed number.
    void load(const QString &number);
    // Writes the route of the loaded number, confirmed by the password for roles other than the
    // platform owner's; only while the number is the one loaded.
    void save(const QString &number, const QString &server, const QString &password);
    // A change of the number's text: what was loaded no longer belongs to it.
    void numberEdited();
    void setEnabled(bool enabled);

    // The platform owner confirms nothing more; every other role gives the password.
    bool asksPassword() const;
    bool enabled() const { return enabled_; }
    qint64 version() const { return version_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &message() const { return message_; }
    bool canSave(const QString &number) const;

Q_SIGNALS:
    // A route arrived: its address goes into the address field.
    void serverLoaded(const QString &server);
    // The password was used (or the attempt ended): it leaves its field.
    void passwordSpent();

private:
    Task<> loadNow(QString number);
    Task<> saveNow(QString number, QString server, QString password);
    // The read itself; a failure ends as the load failure message.
    Task<> read(QString number);
    void setBusy(bool busy);

    bool enabled_ = true;
    qint64 version_ = 0;
    std::optional<QString> loadedNumber_;
    bool busy_ = false;
    std::optional<QString> message_;
};

} // namespace rarade
