#pragma once

#include "app/core/json.h"
#include "app/core/task.h"

#include <QPointer>
#include <QString>
#include <QWidget>

// The desktop chrome's buttons: what its page asks to create, open, act on, distribute, search, and
// the deadlines, approvals, requests, history, header picture, shortcuts and the platform owner's
// own menu. The page only asks: each request is checked here against the navigation and the
// session before anything opens. The pages and dialogs opened belong to other parts of the
// program and are reached by name or through the shell's makers.
namespace rarade {

class ChromeModuleActions;
class ChromeRegisterActions;
class DesktopChromeHost;

class DesktopActions {
public:
    static constexpr int searchLimit = 20;
    static constexpr int queryLimit = 300;

    explicit DesktopActions(DesktopChromeHost &chrome);

    // Whether the page's action is one of these.
    static bool handles(const QString &action);
    Task<> handle(QString action, Json message);

    // An action page is being opened or is open.
    bool opening() const { return opening_; }
    bool editingHeader() const { return editingHeader_; }

    // The notices and the dialog's texts, which exist in Arabic only.
    static QString approvalsFailedText();
    static QString shortcutsFailedText();
    static QString urgentTitle(bool arabic);

private:
    enum class Kind { row, creation, distribution };
    struct Request {
        QString key;
        Kind kind = Kind::row;
        Json record;
        QString mode;
    };

    Task<> openAction(QString action, Json message);
    // The record a row asks for, or none (the list then opens instead).
    Task<std::optional<Json>> findRecord(QString key, Json id);
    static bool executionRegister(const Request &request);
    // The module page or the execution register of the request, with its ready callback; null
    // when this build has no maker for it.
    QWidget *makePage(const Request &request);
    // Pushes the page, runs the request on it once it is ready, and rereads the list when it went.
    Task<> openPage(Request request);
    Task<> runOnModule(ChromeModuleActions &actions, Request request);
    Task<> runOnRegister(ChromeRegisterActions &actions, Request request);
    // Awaits what ran on a page, then takes the page away; the page going first ends it quietly.
    void closeAfter(Task<> work, QPointer<QWidget> page);

    Task<> search(Json message, bool searchPage);
    Task<> deadlineList();
    Task<> deadlineCase(Json message);
    Task<> linkedRecords(Json message);
    Task<> readAll();
    Task<> officeUserRequests();
    Task<> panelAudit();
    Task<> editOfficeHeader();
    Task<> ownerLogout();
    Task<> quickSettings();

    DesktopChromeHost &chrome_;
    bool opening_ = false;
    bool editingHeader_ = false;
    quint64 searchSerial_ = 0;
};

} // namespace rarade
