#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

// A case document made from the office's template library: the user picks a type whose three
// templates are approved, then one of them; the server fills it with the case's data, the user
// names it, and it is uploaded into the case, linked to its revision with the server's proof of
// generation and opened in Word with automatic saving.
//
// A choice runs under the session, not under the page: after "Continue working" a choice whose
// document is already uploaded still links and opens it once the page has gone. What a choice
// made (the filled preview, the uploaded record, the upload's key, per revision) is kept for the
// page's life, so that a retry repeats no finished step and never makes a second document.
namespace rarade::templates {

class CaseTemplatePickerController : public PageController {
    Q_OBJECT

public:
    static inline const QString writePermission = QStringLiteral("documents.write");
    static constexpr int slotsPerType = 3;

    CaseTemplatePickerController(PageContext context, QString caseId, QObject *parent = nullptr);
    ~CaseTemplatePickerController() override;

    // Loads; the name dialog goes over page; close ends the page, true once a document was opened
    // in Word, false when the user leaves without one.
    void open(QWidget *page, std::function<void(bool added)> close);
    // The page is going: a choice that runs on reaches neither it nor this controller again, and
    // nothing is drawn any more. Its children (the name dialog among them) go after this.
    void detach();

    // The count of a type's slots that have an approved revision.
    static int approvedCount(const Json &type);
    // The file name of a document named name: each character no file name holds becomes "_", the
    // first 160 characters are kept and ".docx" is added, also after a ".docx" already there.
    static QString documentFileName(const QString &name);

    const QString &caseId() const { return caseId_; }
    // The template types: each one's "id" and "name" as texts, and its "approved" count of slots.
    const RecordListModel &rows() const { return rows_; }
    // The chosen type's slots that have an approved revision, in slot order: each one's "slot" and
    // its approved "revision" as texts; none while no type is chosen.
    const RecordListModel &approvedRows() const { return slots_; }
    // Raised by every load that replaced the rows.
    int rowsGeneration() const { return rowsGeneration_; }
    bool loading() const { return loading_; }
    const std::optional<Json> &chosenType() const { return chosenType_; }
    // The chosen type's name; empty while none is chosen.
    QString chosenName() const;
    bool busy() const { return busy_; }
    const std::optional<QString> &error() const { return error_; }
    // The compact JSON text of [server, office, user id] of the session now.
    QString identity() const;

    void load();
    // The type at index of rows(), when all of its slots are approved and nothing runs.
    void pickType(int index);
    // The back action: with a chosen type the list of types again, else the page closes with no
    // result; nothing while busy. True when the page may go.
    bool back();
    // Turns the approved revision of that row of approvedRows() into a case document.
    void choose(int slot);
    // Leaves the page while a choice runs; the choice goes on only from an uploaded document.
    void continueInBackground();

private:
    struct Choice;

    // A type's slot records that have an approved revision, in slot order.
    static std::vector<Json> approvedSlots(const Json &type);

    Task<> fetch(int number);
    static Task<> runChoice(std::shared_ptr<Choice> choice, PageContext context, QString caseId,
        QString typeName, Json revision, QString identity);
    static Task<> steps(std::shared_ptr<Choice> choice, PageContext context, QString caseId, QString typeName,
        QString revisionId, QString identity);
    static bool valid(const Choice &choice, const PageContext &context, const QString &identity);
    void setBusy(bool busy);

    QString caseId_;
    QWidget *page_ = nullptr;
    std::function<void(bool)> close_;
    RecordListModel rows_;
    RecordListModel slots_;
    int rowsGeneration_ = 0;
    int loads_ = 0;
    bool loading_ = true;
    std::optional<Json> chosenType_;
    bool busy_ = false;
    std::optional<QString> error_;
    // Shared with the choice that runs, which may outlive the page.
    std::shared_ptr<Choice> choice_;
};

} // namespace rarade::templates
