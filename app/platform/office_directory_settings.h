#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The directory route of one office number: the external HTTPS address the platform's office
// directory gives for that number, and whether the office may be found through it. Its texts are
// Arabic in both faces of the program.
namespace rarade {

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

class OfficeDirectorySettings : public QWidget {
    Q_OBJECT
public:
    explicit OfficeDirectorySettings(const PageContext &context, QWidget *parent = nullptr);

    OfficeDirectorySettingsController &controller() const { return *controller_; }

private:
    void refresh();

    OfficeDirectorySettingsController *controller_;
    QLineEdit *number_;
    QPushButton *load_;
    QLineEdit *server_;
    QCheckBox *enabled_;
    QLineEdit *password_ = nullptr;
    QPushButton *save_;
    QProgressBar *busy_;
    QLabel *message_;
};

} // namespace rarade
