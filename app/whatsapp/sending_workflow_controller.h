#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/kit/option_list_dialog.h"
#include "app/ui/page/page_controller.h"
#include "app/whatsapp/number_linking.h"
#include "app/whatsapp/whatsapp_compose.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The sending workflow's state and flows: the office's policy, template library, connection and
// signup availability read together; the edited routes and owner switches; the one action at a time
// that every tab runs its writes through; and the watch that follows a new connection until the
// server reports it ready.
namespace rarade {

class RecordListModel;

class WhatsAppWorkflowController : public PageController {
    Q_OBJECT
public:
    static constexpr Milliseconds watchEvery { 5000 };
    static constexpr Milliseconds watchFor { 600000 };

    WhatsAppWorkflowController(PageContext context, std::function<Task<>()> onChanged,
        WhatsAppWorkflowSeams seams, QObject *parent = nullptr);

    // Reads the four records again; the content stays shown.
    void load();
    // Runs one write: while it runs every action is disabled; after it the panel and the host page
    // reload. A second one while one runs does nothing.
    void perform(std::function<Task<>()> action);
    // Confirmation, then the policy write.
    void save();
    void refreshCapacity();
    void installTemplates();
    // One message for one client, previewed and confirmed; the ready templates are installed first
    // when the office has none. Completes once the dialog closed and the panel and host reloaded.
    Task<> compose();
    // Submit or refresh approval of the library entry's template.
    void requestApproval(int row);
    // The revision dialog over the entry, then its save.
    void edit(int row);
    // The same-number onboarding; a watch follows when Meta's window opened.
    void connectNumber();
    void openWhatsApp();

    void setDelivery(const QString &caseKey, const QString &delivery);
    void setTemplate(const QString &caseKey, const QString &templateKey);
    void setAutomation(bool on);
    void setFallback(bool on);
    void setTab(const QString &tab);
    void setLibraryCase(const QString &caseKind);

    bool loading() const { return loading_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }
    const QString &tab() const { return tab_; }
    const QString &libraryCase() const { return libraryCase_; }
    bool owner() const;
    bool policyRead() const { return !policy_.empty(); }
    bool connectionReady() const;
    bool connectionConfigured() const;
    bool signupAvailable() const { return signupAvailable_; }
    bool automation() const { return automation_; }
    bool fallback() const { return fallback_; }
    bool watching() const { return watch_.isActive(); }
    const Json &routes() const { return routes_; }
    QString delivery(const QString &caseKey) const;
    QString templateKey(const QString &caseKey) const;
    std::vector<ListOption> templateOptions(const QString &caseKey) const;
    bool handoffAwaitsOwner() const;
    QString capacity() const;
    // "Last checked: " and the value as it came; empty when the policy has none.
    QString checkedAt() const;
    // The catalogue's cases as key and label, in the answer's order.
    std::vector<ListOption> libraryCases() const;
    // The entries of the chosen case.
    RecordListModel &entries() const { return *entries_; }

    // The revision dialog while it is open (tests drive it).
    QDialog *revisionDialog() const { return revisionDialog_; }
    // The composition while its dialog is open.
    WhatsAppCompose *composition() const { return composition_; }

private:
    QString text(const char16_t *arabic, const char16_t *english) const;
    void sessionChanged();
    void setSwitch(bool &which, bool on);
    Task<> loadNow(quint64 generation);
    Task<> performNow(std::function<Task<>()> action);
    Task<> saveFlow();
    Task<> editFlow(Json record);
    Task<> write(QString method, QString path, Json body);
    Task<> connectAction();
    Task<> installAction();
    void startWatch();
    void tick();
    Task<> watchRead(QString identity);
    void showEntries();
    void logFailure(const char *what, const Error &failure) const;

    std::function<Task<>()> onChanged_;
    WhatsAppWorkflowSeams seams_;
    QString identity_;
    quint64 generation_ = 0;
    Json policy_ = Json::object();
    Json library_ = Json::object();
    // The library's "office" templates, read with it.
    std::vector<whatsapp::TemplateRow> officeTemplates_;
    Json connection_ = Json::object();
    bool signupAvailable_ = false;
    Json routes_ = Json::object();
    bool automation_ = false;
    bool fallback_ = false;
    bool loading_ = true;
    bool busy_ = false;
    std::optional<QString> error_;
    QString tab_ = QStringLiteral("routing");
    QString libraryCase_ = QStringLiteral("hearing");
    RecordListModel *entries_;
    TimerHandle watch_;
    QDateTime watchDeadline_;
    QPointer<QDialog> revisionDialog_;
    QPointer<WhatsAppCompose> composition_;
};

} // namespace rarade
