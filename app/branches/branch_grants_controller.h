#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QStringList>

#include <vector>

// What a link's grants dialog draws of each grant, and the choice of the own office's cases a grant
// of specific cases opens, kept as the few values its rows draw.
namespace rarade {

class Strings;

// One grant as its card shows it.
struct GrantRow {
    // "u-9 · Specific cases": the recipient (the user id as given, else the role's label) and the mode's.
    QString title;
    // The labels of the grant's actions, in its order.
    QString actions;
    // Not revoked: the card offers its revocation.
    bool inForce = true;

    static GrantRow of(const Strings &strings, const Json &grant);
};

// A case chosen for the grant.
struct ChosenCase {
    QString id;
    QString title;
    QString clientName;
};

// The cases chosen through the case picker: in the order chosen, no id twice, at most limit.
class OwnCasesController : public PageController {
    Q_OBJECT
public:
    static constexpr int limit = 200;

    explicit OwnCasesController(PageContext context, QObject *parent = nullptr);

    // Appends a picked case unless one with its id is chosen or the limit is reached.
    void add(const Json &record);
    void remove(const QString &id);
    const std::vector<ChosenCase> &chosen() const { return chosen_; }
    QStringList chosenIds() const;
    // The case picker over the dialog; its choice is added while the dialog is shown.
    void pick();

private:
    Task<> pickNow();

    std::vector<ChosenCase> chosen_;
};

} // namespace rarade
