#pragma once

#include "app/core/json.h"
#include "app/dashboard/home/office_home.h"
#include "app/ui/page/page_context.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;

// The widgets of the approved dashboard that its layouts share: what the host hands in, the framed
// panel, the entry list, the attention strip, the quick-action row, the header over the shared
// header picture, and the map of the eight panels that design-driven and personal layouts place.
namespace rarade {

class AppSession;
class RecordListModel;

struct ApprovedQuickAction {
    // The view key's end: "approved-quick-" + key.
    QString key;
    QString icon;
    QString label;
    // None: not offered.
    std::function<void()> action;
};

// What the host page hands the dashboard; the dashboard changes none of it.
struct ApprovedDashboardInputs {
    bool arabic = false;
    QString userName;
    Json dashboard = Json::object();
    // Entry lines (approved_dashboard::entryLines); none: no entries.
    std::shared_ptr<const RecordListModel> recentCases;
    std::shared_ptr<const RecordListModel> recentDocuments;
    std::function<void(const Json &record, const QString &kind)> openRecord;
    std::function<void(const QString &module)> openModule;
    std::function<bool(const QString &permission)> can;
    std::vector<ApprovedQuickAction> quickActions;
    // The host's month calendar, made afresh for each build.
    std::function<QWidget *(QWidget *parent)> calendar;
    bool samplePreview = false;
    std::function<void()> togglePreview;
    // Another part's panel by its registered name; null when this build has none of that name.
    PanelMaker panels;
    // Keeps the personal layout's saved arrangement between builds; none: the dashboard itself.
    QPointer<QObject> groupOwner;
};

namespace approved_dashboard {

// Builds the panels of one build from the host's inputs.
class PanelBuilder {
public:
    PanelBuilder(const PageContext &context, const ApprovedDashboardInputs &inputs);

    const PageContext &context() const { return context_; }
    const ApprovedDashboardInputs &inputs() const { return inputs_; }
    bool previewing() const { return inputs_.samplePreview; }
    bool can(const char *permission) const;
    const Json &display() const { return display_; }
    // The entry lines of a list of the shown dashboard.
    std::shared_ptr<const RecordListModel> displayed(std::string_view key) const;

    // A bordered box "approved-panel-<id>": a red bar and the title over the content; "View all →"
    // to destination when one is given, disabled while previewing.
    QWidget *panel(const QString &id, const QString &title, QWidget *content,
        std::optional<QString> destination, QWidget *parent) const;
    // One panel's own title in the dashboard's language.
    QString title(const QString &id) const;
    // The lines as tappable rows; none or no rows: an empty text.
    QWidget *entries(
        const std::shared_ptr<const RecordListModel> &lines, const QString &kind, QWidget *parent) const;
    QWidget *attention(QWidget *parent) const;
    QWidget *quickActions(QWidget *parent) const;
    // Made by the registry by name, or empty room while this build has none.
    QWidget *named(const QString &name, const Json &args, QWidget *parent) const;
    QWidget *intercom(bool sample, QWidget *parent) const;
    QWidget *scrolledCalendar(QWidget *parent) const;

    // The eight panels, framed without "View all →", by id.
    std::map<QString, QWidget *> panelMap(QWidget *parent) const;

private:
    QWidget *emptyText(const QString &text, QWidget *parent) const;

    PageContext context_;
    const ApprovedDashboardInputs &inputs_;
    Json display_;
};

// The 110-pixel header: the shared header picture of session with a shade from the left, and when
// given the greeting and motto, and the picture's action for actionSession (none: only the one a
// design being edited offers).
struct HeaderOptions {
    AppSession *session = nullptr;
    std::optional<QString> greeting;
    bool action = false;
    AppSession *actionSession = nullptr;
    bool owner = false;
};
QWidget *header(const PageContext &context, HeaderOptions options, QWidget *parent);

} // namespace approved_dashboard

} // namespace rarade
