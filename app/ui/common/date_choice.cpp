#include "app/ui/common/date_choice.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QVBoxLayout>

namespace rarade::forms {

QDialog *datePicker(QWidget *parent, const QString &title, QDate shown)
{
    auto *picker = new QDialog(parent);
    picker->setObjectName(QStringLiteral("datePicker"));
    picker->setWindowTitle(title);
    auto *layout = new QVBoxLayout(picker);
    auto *calendar = new QCalendarWidget(picker);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setDateRange(firstChoosableDate, lastChoosableDate);
    calendar->setSelectedDate(shown);
    layout->addWidget(calendar);
    QObject::connect(calendar, &QCalendarWidget::clicked, picker, &QDialog::accept);
    QObject::connect(calendar, &QCalendarWidget::activated, picker, &QDialog::accept);
    return picker;
}

QDate pickedDate(const QDialog *picker)
{
    return picker->findChild<QCalendarWidget *>()->selectedDate();
}

} // namespace rarade::forms
