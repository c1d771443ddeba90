/*
 * Shows the office's lawyers as a captioned drop-down with a help line and a retry button. The
 * controller holds the list, the selection and the error; its changed() signal makes rebuild()
 * redraw everything from that state. A user's choice goes to the controller first and reaches the
 * owner's callback only if it was accepted.
 */
#include "app/ui/forms/office_lawyer_dropdown.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/page/record_list_model.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace rarade {

OfficeLawyerDropdown::OfficeLawyerDropdown(const PageContext &context, const QString &label, bool required,
    std::optional<QString> initial, OnChange onChange, QWidget *parent)
    : QWidget(parent)
    , controller_(new OfficeLawyersController(context, std::move(initial), this))
    , required_(required)
    , onChange_(std::move(onChange))
{
    setObjectName(QStringLiteral("officeLawyers"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(label, this);
    caption->setObjectName(QStringLiteral("label"));
    caption->setTextFormat(Qt::PlainText);
    alignAtReadingStart(caption);
    layout->addWidget(caption);
    menu_ = new QComboBox(this);
    menu_->setObjectName(QStringLiteral("menu"));
    // Keeps a long name from widening the drop-down and with it the form.
    menu_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    caption->setBuddy(menu_);
    layout->addWidget(menu_);
    help_ = new QLabel(this);
    help_->setObjectName(QStringLiteral("help"));
    layout->addWidget(help_);
    retry_ = new QPushButton(this);
    retry_->setObjectName(QStringLiteral("retry"));
    retry_->setFlat(true);
    layout->addWidget(retry_);
    connect(retry_, &QPushButton::clicked, controller_, [this] {
        if (enabled_) {
            controller_->load();
        }
    });
    // activated fires only for a choice by the user, so the index set in rebuild() never reaches
    // the callback.
    connect(menu_, &QComboBox::activated, this, [this](int index) {
        const QString id = menu_->itemData(index).toString();
        if (enabled_ && controller_->choose(id) && onChange_) {
            onChange_(id, controller_->nameOf(id));
        }
    });
    connect(controller_, &PageController::changed, this, &OfficeLawyerDropdown::rebuild);
    rebuild();
}

void OfficeLawyerDropdown::setFieldEnabled(bool enabled)
{
    // Goes through rebuild() because the menu also depends on canChoose(); enabling the field
    // alone may not unlock it.
    enabled_ = enabled;
    rebuild();
}

void OfficeLawyerDropdown::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    controller_->setShown(true);
    // The list is loaded at the first showing only. Later showings keep what is there, and the
    // retry button loads again.
    if (!started_) {
        started_ = true;
        controller_->load();
    }
}

void OfficeLawyerDropdown::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    controller_->setShown(false);
}

void OfficeLawyerDropdown::rebuild()
{
    // Clearing and refilling would otherwise emit index changes for steps the user did not take.
    const QSignalBlocker blocker(menu_);
    menu_->clear();
    // Stays -1 when the selected id is not in the list. Qt makes the first item added to an empty
    // combo box current, so without setting -1 below a lawyer nobody chose would appear selected.
    int current = -1;
    const RecordListModel &lawyers = controller_->lawyers();
    for (int row = 0; row < lawyers.rowCount(); ++row) {
        const QString id = lawyers.value(row, "id").toString();
        menu_->addItem(lawyers.value(row, "name").toString(), id);
        if (controller_->selected() == id) {
            current = menu_->count() - 1;
        }
    }
    menu_->setCurrentIndex(current);
    menu_->setEnabled(enabled_ && controller_->canChoose());
    const QString help = controller_->helpText();
    help_->setText(help);
    help_->setVisible(!help.isEmpty());
    // The button carries the error message as its own text, and it is hidden while a new load
    // runs.
    retry_->setText(controller_->error().value_or(QString()));
    retry_->setVisible(controller_->error().has_value() && !controller_->loading());
    retry_->setEnabled(enabled_);
}

} // namespace rarade

#include "moc_office_lawyer_dropdown.cpp"
