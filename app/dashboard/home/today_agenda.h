#pragma once

#include "app/core/json.h"
#include "app/dashboard/home/today_agenda_controller.h"

#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

// "Today work": today's own appointments and notes beside today's office work, read again every
// minute.
namespace rarade {

class UserText;

class PersonalTodayAgenda : public QWidget {
    Q_OBJECT
public:
    // Opens a work item of the office agenda by its record type.
    using OpenWork = std::function<void(const Json &item, const QString &recordType)>;

    PersonalTodayAgenda(const PageContext &context, bool arabic, OpenWork open, QWidget *parent = nullptr);

    PersonalAgendaController &controller() const { return *controller_; }

private:
    void refresh();
    void tapped(int row);

    bool arabic_;
    OpenWork open_;
    PersonalAgendaController *controller_;
    QPushButton *error_;
    QVBoxLayout *rows_;
    UserText *empty_;
};

} // namespace rarade
