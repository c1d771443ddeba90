#pragma once

#include "app/platform/managed_offices_controller.h"

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The independent office servers the platform manages, behind the owner's "platformUpdates": one
// enrolled by its management file, each watched with its devices every 30 s, told to take the
// update, design and device check, and the locally prepared Windows package published.
namespace rarade {

class ManagedOfficesPage : public QWidget {
    Q_OBJECT
public:
    explicit ManagedOfficesPage(const PageContext &context, QWidget *parent = nullptr);

    ManagedOfficesController &controller() const { return *controller_; }
    QLineEdit *labelField() const { return label_; }
    QLineEdit *versionField() const { return version_; }
    QLineEdit *sequenceField() const { return sequence_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();

    bool arabic_;
    ManagedOfficesController *controller_;
    QProgressBar *busyBar_;
    QLabel *error_;
    QLineEdit *label_;
    QPushButton *enroll_;
    QPushButton *refresh_;
    QLineEdit *version_;
    QLineEdit *sequence_;
    QPushButton *publish_;
    QLabel *empty_;
    QVBoxLayout *cards_;
    std::vector<QWidget *> shown_;
};

} // namespace rarade
