#pragma once

#include "app/branches/unified_list_controller.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The cases, clients or hearings that the office may see across its linked branches, and a linked
// case's details with the actions the server allows on it: edit, archive, print and save its
// documents. The server decides what is visible and allowed; the page only asks and sends.
namespace rarade {

class ReportDesktop;

struct UnifiedCaseBrowserOptions {
    // "cases", "clients" or "sessions"; anything else is taken as "cases".
    QString kind;
    // Where documents are printed and saved; the registry gives the system's.
    ReportDesktop *desktop = nullptr;
};

struct LinkedDocument {
    QString id;
    QString title;
    // The file name the server gave; empty when none.
    QString name;
    bool pdf = false;
};

// A linked case as its details show it, read from the detail answer (its "case" may be missing).
struct LinkedCase {
    QString id;
    QString number;
    QString serial;
    QString client;
    QString court;
    QString status;
    QString title;
    // The case belongs to another office than the signed-in one: only then it may be changed here.
    bool foreign = false;
    bool mayUpdate = false;
    bool mayDelete = false;
    bool mayDownload = false;
    bool mayPrint = false;
    struct Event {
        QString title;
        QString time;
    };
    std::vector<Event> timeline;
    std::vector<LinkedDocument> documents;

    // row: the list's record, whose "id" and "source_serial" stand in for the case's own; office:
    // the signed-in office's identifier.
    static LinkedCase read(const Json &answer, const Json &row, const QString &office);
    bool canEdit() const { return foreign && mayUpdate; }
    bool canArchive() const { return foreign && mayDelete; }
    bool printable(const LinkedDocument &document) const { return mayPrint && document.pdf; }
};

class UnifiedCaseBrowserController : public UnifiedListController {
    Q_OBJECT
public:
    enum Choice { closed = 0, edit = 1, archive = 2 };

    UnifiedCaseBrowserController(
        PageContext context, UnifiedCaseBrowserOptions options, QObject *parent = nullptr);

    static QString kindOf(const QString &asked);
    const QString &kind() const { return kind_; }
    // "Authorized unified cases", or the kind's text and "Branch linking".
    QString title() const;
    bool financeShown() const;
    bool rowsOpen() const { return kind_ != QLatin1String("clients"); }
    // A row's detail line: its first text (a client, a time, a phone) and its source branch.
    QString detailLine(int row) const;

    // A row's tap: a case opens itself, a hearing the case named by its "case_id".
    void openRow(int row);
    void openCase(Json row);
    void printDocument(LinkedDocument document);
    void saveDocument(LinkedDocument document);
    // The finance view of the linked branches, pushed over this page.
    void openFinance();

private:
    Task<> detail(Json row);
    Task<> updateLinked(LinkedCase linked);
    Task<> archiveLinked(LinkedCase linked);
    Task<> printLinked(LinkedDocument document);
    Task<> downloadLinked(LinkedDocument document);
    Task<> financeNow();
    void tell(const QString &text) const;

    QString kind_;
    ReportDesktop *desktop_;
};

} // namespace rarade
