#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_controller.h"

// The target carries the case record by value.
#include <nlohmann/json.hpp>

#include <QString>

#include <chrono>

// The case page's own forms: the file number, the classification, a hearing, a message, the
// numbers at other authorities and their verification, a linked case, attendance and the archive
// request with the owner's review. Each opens its dialog over the page and sends one write with the
// dialog's key; it completes with whether the page should load the case again. Whether the page is
// still shown is the caller's to check after the await.
namespace rarade::case_actions {

struct CaseActionTarget {
    // The case page's controller: the dialogs open over its page, the reads an action makes outside
    // its dialog take its abort signal, and the action ends with it at whatever it waits for.
    PageController *page = nullptr;
    QString caseId;
    // The case as loaded; an empty object before it has.
    Json caseRecord;
};

// How long the archive's notices stay.
inline constexpr std::chrono::seconds archiveNoticeFor { 4 };

// The case-type button's label: the Arabic name of the case's type, in both languages, or the
// invitation to set one.
QString caseTypeLabel(const PageContext &context, const Json &caseRecord);

// True once the dialog has closed, saved or cancelled, unless said otherwise.
Task<bool> editFileNumber(CaseActionTarget target);
// True only when saved.
Task<bool> setCaseClassification(CaseActionTarget target);
Task<bool> scheduleHearing(CaseActionTarget target);
Task<bool> sendMessage(CaseActionTarget target);
Task<bool> addDocketAlias(CaseActionTarget target);
// Only the office owner verifies; anyone else gets false and no dialog.
Task<bool> verifyDocketAlias(CaseActionTarget target, Json alias);
// False, with no dialog, when no case or this very case was picked.
Task<bool> linkCase(CaseActionTarget target);
Task<bool> recordAttendance(CaseActionTarget target);
// The request, or the owner's review of a pending one. A lawyer facing a pending request, or a
// read that fails, gets a notice and false.
Task<bool> archive(CaseActionTarget target);

} // namespace rarade::case_actions
