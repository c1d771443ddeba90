#pragma once

#include "app/core/task.h"
#include "app/ui/theme.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class QCheckBox;

// The desktop chrome's shortcuts dialog: one tick per destination a user may keep on the home
// page, at most PersonalQuickAccess::maxRoutes of them, kept in the order they were ticked. Its
// texts exist in Arabic only.
namespace rarade {

class QuickAccessDialog : public QDialog {
    Q_OBJECT

public:
    // A destination key and its label.
    using Row = std::pair<QString, QString>;

    QuickAccessDialog(std::vector<Row> rows, const QStringList &selected, QWidget *parent = nullptr);

    // The ticked keys, in the order they were ticked.
    const QStringList &selection() const { return selection_; }
    QCheckBox *row(const QString &key) const;

    static QString titleText();
    static QString lineText();
    static QString saveText();
    static QString cancelText();

private:
    void toggled(QCheckBox *box, const QString &key, bool on);

    QStringList selection_;
    std::vector<std::pair<QString, QCheckBox *>> boxes_;
};

// Shows the dialog over parent in theme and completes with the selection when it is saved, none
// when it is cancelled or goes.
Task<std::optional<QStringList>> editQuickAccess(
    QWidget *parent, std::vector<QuickAccessDialog::Row> rows, QStringList selected, Theme theme);

} // namespace rarade
