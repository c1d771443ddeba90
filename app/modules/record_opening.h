#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/strings.h"

#include <QString>

#include <optional>
#include <vector>

namespace rarade {

class ModulePageState;
class RecordDialog;

// What opening a record of a module page does, by its module and the user's rights: a named page
// (a case, a client, a hearing's decision, a task's documents), a form (a user, a court fee, a leave
// decision), a record dialog (a backup, a device, a law, a leave's history) or the record's
// details; and the device actions and the backup download those dialogs lead to. It runs on the
// state's abort scope, and every follow-up (a dialog, a notice, a reload) first checks that the page
// is still shown.
class RecordOpening {
public:
    explicit RecordOpening(ModulePageState &state)
        : state_(state)
    {
    }

    // Starts openRecordNow on the state; a page's own opener (options) takes over.
    void openRecord(const Json &record, const QString &module);
    // Counts the use of a case or client and opens what the record calls for; completes when that
    // has closed and its reload has been started or done. Failures of its reads become notices.
    Task<> openRecordNow(Json record, QString module);
    // Opens the record of this module by its id as its row would: cases and clients from the id
    // alone; tasks, hearings and documents are read first. Read failures are thrown.
    Task<> openById(QString module, QString id);
    // "approve", "reject" or "revoke" a device: the registration review of a pending device, else a
    // compact confirmation.
    Task<> deviceAction(Json record, QString action);
    // Streams a backup's content to a private temporary file, asks where to save it and puts it
    // there in one step.
    Task<> downloadBackup(Json record);

private:
    Task<> notificationFlow(Json record);
    Task<> lawyerChoice(Json record);
    Task<> delegate(Json record, bool enabled);
    Task<> userForm(Json record);
    Task<> backupDialog(Json record);
    Task<> deviceDialog(Json record);
    Task<> zezivResource(Json record);
    // The answer of a read, or none after its failure was noticed.
    Task<std::optional<Json>> readOrNotice(QString path);
    RecordDialog *recordDialog(const QString &title, int width, const QString &name);
    Task<> leaveDialog(Json record, QString module);
    Task<> detailsDialog(Json record, QString module);

    ModulePageState &state_;
};

} // namespace rarade
