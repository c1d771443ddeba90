#pragma once

#include "app/ui/forms/office_lawyers_controller.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

// Choosing the lawyer a record is assigned to: the office's whole user list, read once, offers the
// active lawyers and the office owner.
namespace rarade {

// The form field over the controller: label, the menu of lawyers, the help line, and after a
// failure the error text as a button that loads again.
class OfficeLawyerDropdown : public QWidget {
    Q_OBJECT
public:
    using OnChange = std::function<void(const QString &id, const QString &name)>;

    OfficeLawyerDropdown(const PageContext &context, const QString &label, bool required,
        std::optional<QString> initial, OnChange onChange, QWidget *parent = nullptr);

    OfficeLawyersController &controller() const { return *controller_; }
    void setFieldEnabled(bool enabled);
    std::optional<QString> validate() const { return controller_->validate(required_); }
    QComboBox *menu() const { return menu_; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuild();

    OfficeLawyersController *controller_;
    bool required_;
    bool enabled_ = true;
    bool started_ = false;
    OnChange onChange_;
    QComboBox *menu_;
    QLabel *help_;
    QPushButton *retry_;
};

} // namespace rarade
