#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>

// The one read of the office's identity record and the lines the card draws of it.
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

} // namespace rarade
