#include "app/ui/kit/date_choice.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QPointer>
#include <QVBoxLayout>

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
    const QPointer<QDialog> guard(picker);
    picker->open();
    const int result = co_await awaitDialog(picker);
    std::optional<QDate> chosen;
    if (guard) {
        const QDate selected = guard->findChild<QCalendarWidget *>()->selectedDate();
        guard->deleteLater();
        if (result == QDialog::Accepted && selected.isValid()) {
            chosen = selected;
        }
    }
    co_return chosen;
}

} // namespace rarade::forms
