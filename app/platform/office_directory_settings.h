#pragma once

#include "app/core/task.h"
#include "app/platform/office_directory_settings_controller.h"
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
