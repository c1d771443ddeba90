#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QVBoxLayout;

// The settings hub's card of the identity the server's registry holds for this office, branch,
// user and device, with what that identity rests on.
namespace rarade {

class Strings;

// What the card draws of the identity record.
struct IdentityLines {
    // "—" for a value the record lacks.
    QString officeSerial;
    QString branchSerial;
    QString userSerial;
    QString deviceLabel;
    bool legacyTransition = false;
    // The enrollment line, when the record asks for an installation proof.
    std::optional<QString> enrollment;
    // The registry is a local sandbox, not the authoritative shared one.
    bool sandbox = true;

    static IdentityLines of(const Strings &strings, const Json &record);
};

// Reads the record once, the first time the card is shown; it is not refreshed while shown.
class IdentityRegistryCardController : public PageController {
    Q_OBJECT
public:
    explicit IdentityRegistryCardController(PageContext context, QObject *parent = nullptr);

    // Reads the record unless it was read already.
    void start();
    const std::optional<IdentityLines> &lines() const { return lines_; }

private:
    Task<> load();

    bool started_ = false;
    std::optional<IdentityLines> lines_;
};

class IdentityRegistryCard : public QWidget {
    Q_OBJECT
public:
    explicit IdentityRegistryCard(const PageContext &context, QWidget *parent = nullptr);

    IdentityRegistryCardController &controller() const { return *controller_; }
    QProgressBar *progress() const { return progress_; }
    QLabel *error() const { return error_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    PageContext context_;
    IdentityRegistryCardController *controller_;
    QProgressBar *progress_;
    QLabel *error_;
    QVBoxLayout *column_;
    QWidget *body_ = nullptr;
};

} // namespace rarade
