#pragma once

#include "app/branches/branch_grants_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_context.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPushButton;
class QVBoxLayout;

// What linked branches share by grant: the dialog listing a link's grants, and the choice of up to
// 200 of the own office's cases a grant opens.
namespace rarade {

enum class GrantAction { close, create, revoke };

struct GrantChoice {
    GrantAction action = GrantAction::close;
    // The grant to revoke, by its place in the list.
    int grant = -1;
};

// Opens the grants dialog over host; Escape and the window's close button close it.
Task<GrantChoice> showGrants(QWidget *host, const PageContext &context, std::vector<GrantRow> grants);

// The cases a grant of specific cases opens, chosen through the case picker: in the order chosen, no
// id twice, at most limit.
class OwnCasesDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int limit = OwnCasesController::limit;

    OwnCasesDialog(const PageContext &context, QWidget *parent = nullptr);

    OwnCasesController &controller() const { return *controller_; }
    // Appends a picked case unless one with its id is chosen or the limit is reached.
    void add(const Json &record) { controller_->add(record); }
    const std::vector<ChosenCase> &chosen() const { return controller_->chosen(); }
    QStringList chosenIds() const { return controller_->chosenIds(); }
    QPushButton *pickButton() const { return pick_; }
    QPushButton *selectButton() const { return select_; }

private:
    void redraw();

    PageContext context_;
    OwnCasesController *controller_;
    QVBoxLayout *rows_;
    QPushButton *pick_;
    QPushButton *select_;
};

} // namespace rarade
