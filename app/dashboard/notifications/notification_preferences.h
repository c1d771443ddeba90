#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The user's choice of which kinds of notification reach them. The office server owns the kinds
// (a catalog with both labels and a priority group each) and the choices; a save carries the
// revision it was based on, so a change made meanwhile on another device is refused, not overwritten.
namespace rarade {

class NotificationPreferencesController : public PageController {
    Q_OBJECT
public:
    // One kind of notification as the server lists it.
    struct Kind {
        QString id;
        // Shown only in the groups 0, 1 and 2.
        std::optional<qint64> priority;
        QString labelAr;
        QString labelEn;
    };
    // The groups in the order they are drawn.
    static constexpr int kGroups = 3;

    explicit NotificationPreferencesController(PageContext context, QObject *parent = nullptr);

    // Loads when the page opens; notices show over host.
    void open(QWidget *host);

    bool loading() const { return loading_; }
    bool saving() const { return saving_; }
    bool dirty() const { return dirty_; }
    // The last save was journalled but not confirmed: editing waits for refresh().
    bool held() const { return pendingBlocked_; }
    qint64 revision() const { return revision_; }
    const std::optional<QString> &errorText() const { return errorText_; }
    const std::vector<Kind> &catalog() const { return catalog_; }
    // Raised by every load that replaced the catalog, so that the page rebuilds its rows then only.
    int catalogGeneration() const { return catalogGeneration_; }
    // The kinds of one group, in the server's order.
    std::vector<const Kind *> group(int priority) const;
    // A kind without a stored choice is on.
    bool enabled(const QString &id) const;

    bool canEdit() const { return !saving_ && !pendingBlocked_; }
    bool canSetAll() const { return canEdit() && !catalog_.empty(); }
    bool canSave() const { return canEdit() && dirty_; }
    bool canRefresh() const { return !saving_; }

    void choose(const QString &id, bool on);
    // Every catalog id, the hidden ones too, and nothing else.
    void setAll(bool on);
    void save();
    // Replays the journalled writes, then loads again.
    void refresh();

private:
    void load();
    Task<> fetch(int number);
    void loadFailed(int number, const Error &error);
    Task<> send(std::vector<std::pair<QString, bool>> choices, qint64 revision);
    void saveFailed(const Error &error);
    Task<> replayThenLoad();

    std::vector<Kind> catalog_;
    // In the server's order, then in the order the user touched new ids.
    std::vector<std::pair<QString, bool>> choices_;
    bool loading_ = true;
    bool saving_ = false;
    bool dirty_ = false;
    bool pendingBlocked_ = false;
    qint64 revision_ = 0;
    std::optional<QString> errorText_;
    int loads_ = 0;
    int catalogGeneration_ = 0;
};

} // namespace rarade
