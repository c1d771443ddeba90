#pragma once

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

// What linked branches share by grant: the dialog listing a link's grants, the rows' texts, and the
// choice of up to 200 of the own office's cases a grant opens.
namespace rarade {

class PageController;

// "u-9 · Specific cases": the recipient (the user id as given, else the role's label) and the mode's.
QString grantTitle(const Strings &strings, const Json &grant);
// The labels of the grant's actions, in its order.
QString grantActions(const Strings &strings, const Json &grant);

enum class GrantAction { close, create, revoke };

struct GrantChoice {
    GrantAction action = GrantAction::close;
    // The grant to revoke, by its place in the list.
    int grant = -1;
};

// Opens the grants dialog over host; Escape and the window's close button close it.
Task<GrantChoice> showGrants(QWidget *host, const PageContext &context, std::vector<Json> grants);

// The cases a grant of specific cases opens, chosen through the case picker: in the order chosen, no
// id twice, at most limit.
class OwnCasesDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int limit = 200;

    OwnCasesDialog(const PageContext &context, QWidget *parent = nullptr);

    // Appends a picked case unless one with its id is chosen or the limit is reached.
    void add(Json record);
    const std::vector<Json> &chosen() const { return chosen_; }
    QStringList chosenIds() const;
    QPushButton *pickButton() const { return pick_; }
    QPushButton *selectButton() const { return select_; }

private:
    void redraw();
    Task<> pickNow();

    PageContext context_;
    PageController *controller_;
    std::vector<Json> chosen_;
    QVBoxLayout *rows_;
    QPushButton *pick_;
    QPushButton *select_;
};

} // namespace rarade
