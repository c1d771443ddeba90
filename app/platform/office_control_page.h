#pragma once

#include "app/platform/office_control_controller.h"

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

// One customer office's control page: the platform has the office's server send its data, then
// the owner reads the office's details, branches, enrollments, devices, users and branch links, and
// an owner holding "platform.manage" approves an enrollment, ends a link or proposes one.
namespace rarade {

class OfficeControlPage : public QWidget {
    Q_OBJECT
public:
    OfficeControlPage(const PageContext &context, Json office, QWidget *parent = nullptr);
    OfficeControlController &controller() const { return *controller_; }

private:
    void rebuild();
    void firstView(QVBoxLayout *column, QWidget *parent);
    void controlView(QVBoxLayout *column, QWidget *parent);
    // A card with a title and its rows, then those of more, "No records." without any; decision:
    // each row's button ends a link (true) or approves an enrollment (false), none without.
    QWidget *section(const QString &title, const RecordListModel &rows, const char *name, QWidget *parent,
        QWidget *lead = nullptr, std::optional<bool> decision = std::nullopt,
        const RecordListModel *more = nullptr);
    void addRows(
        QVBoxLayout *column, QWidget *content, const RecordListModel &rows, std::optional<bool> decision);

    PageContext context_;
    OfficeControlController *controller_;
    QWidget *body_ = nullptr;
};

} // namespace rarade
