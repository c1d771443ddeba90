#include "app/ui/kit/date_choice.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QVBoxLayout>

#include <memory>

namespace rarade::forms {

Task<std::optional<QDate>> chooseDate(QWidget *parent, QString title, QDate shown)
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
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // Taken while the picker closes: it is gone by the time the wait ends.
    auto chosen = std::make_shared<std::optional<QDate>>();
    QObject::connect(picker, &QDialog::accepted, picker, [calendar, chosen] {
        if (calendar->selectedDate().isValid()) {
            *chosen = calendar->selectedDate();
        }
    });
    picker->open();
    co_await awaitDialog(picker);
    co_return std::optional<QDate>(*chosen);
}

} // namespace rarade::forms
