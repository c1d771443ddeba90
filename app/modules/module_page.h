#pragma once

#include "app/modules/module_page_state.h"
#include "app/ui/page/navigator.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// The generic page of one office module: heading, then the loading placeholder, the error card
// with retry, or the module's body; drawn afresh from its state whenever that changes. The search
// field, the sort chooser and the registers stay across redraws, so what the user typed, chose or
// selected there holds.
namespace rarade {

class RecordListModel;

class CaseDirectory;
class ClientDirectory;
class DeviceDirectory;
class RegisterSearch;
class ScrollPlace;
class WeeklySessions;
class WorkRegister;

// Builds the named page or panel of another part of the program inside a module body; none: the
// not-in-this-build page.
using NamedPageFactory = std::function<QWidget *(const QString &name, const PageArgs &args, QWidget *parent)>;

class ModulePage : public QWidget {
    Q_OBJECT
public:
    ModulePage(const PageContext &context, QString module, ModulePageOptions options = {},
        NamedPageFactory namedPage = {}, QWidget *parent = nullptr);
    ~ModulePage() override;

    ModulePageState &state() const { return *state_; }
    // The body's current pieces, for tests and the shell.
    QWidget *body() const { return body_; }
    QLineEdit *searchField() const { return search_; }
    CaseDirectory *caseDirectory() const { return cases_; }
    ClientDirectory *clientDirectory() const { return clients_; }
    DeviceDirectory *deviceDirectory() const { return devices_; }
    WorkRegister *workRegister() const { return work_; }
    WeeklySessions *weeklySessions() const { return weekly_; }

public slots:
    // The shell's search text.
    void setSearchText(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    QWidget *orderControl(QWidget *field);
    QWidget *heading(QWidget *parent);
    QWidget *pagination(QWidget *parent);
    QWidget *named(const QString &name, const PageArgs &args, QWidget *parent);
    // A record table of the state's rows; shownRows: only the model's first rows.
    QWidget *recordTable(const QString &key, const RecordListModel &rows, QWidget *parent,
        std::optional<int> shownRows = std::nullopt);
    QWidget *searchBox();
    QWidget *sessionDayRow(QWidget *parent);
    using Opener = std::function<void(const Json &record)>;
    // Opens a record of the body in the module of this key.
    Opener opener(const char *module);
    // A list answer with more than one page.
    bool pagingShown() const;
    // The body of the loaded page: each module's own, or the list of the rest.
    void addContent(QVBoxLayout *layout, QWidget *parent);
    void devicesBody(QVBoxLayout *layout, QWidget *parent);
    void casesBody(QVBoxLayout *layout, QWidget *parent);
    void clientsBody(QVBoxLayout *layout, QWidget *parent);
    void financeBody(QVBoxLayout *layout, QWidget *parent);
    void dashboardBody(QVBoxLayout *layout, QWidget *parent);
    // The dashboard route shows the section's body alone.
    bool dashboardAlone() const;
    void settingsBody(QVBoxLayout *layout, QWidget *parent);
    void reportsBody(QVBoxLayout *layout, QWidget *parent);
    void listBody(QVBoxLayout *layout, QWidget *parent);
    // The cards above the list: the inbox's and the library's notes, the backups' storage and status.
    void infoCards(QVBoxLayout *layout, QWidget *parent);
    // The list itself: the hearings' week or day, the tasks' register, the office directory or a table.
    void listRegister(QVBoxLayout *layout, QWidget *parent);
    int shapeOf(int width) const;

    PageContext context_;
    QString module_;
    NamedPageFactory namedPage_;
    ModulePageState *state_;
    QScrollArea *scroll_;
    QWidget *body_ = nullptr;
    QLineEdit *search_;
    QWidget *searchBox_ = nullptr;
    QWidget *searchControl_ = nullptr;
    RegisterSearch *orderSearch_ = nullptr;
    CaseDirectory *cases_ = nullptr;
    ClientDirectory *clients_ = nullptr;
    DeviceDirectory *devices_ = nullptr;
    QWidget *transfers_ = nullptr;
    WorkRegister *work_ = nullptr;
    WeeklySessions *weekly_ = nullptr;
    // The owner's configuration registry, kept across redraws.
    QWidget *configuration_ = nullptr;
    int shape_ = -1;
    // What the last build of the dashboard route decided.
    bool alone_ = false;
    // The "Office tools and personal panels" section is open.
    bool sectionOpen_ = false;
    // Where the reader was before a redraw.
    ScrollPlace *place_ = nullptr;
};

// The factory the shell registers as "ModulePage": the module key in args' "module", the shell's
// search text in its optional "search"; options carries the other parts' seams (their initial
// search and pending links are set here).
QWidget *makeModulePage(const PageContext &context, const PageArgs &args, QWidget *parent,
    PendingModuleLinks pending = {}, NamedPageFactory namedPage = {}, ModulePageOptions options = {});

} // namespace rarade
