#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The details column of an open shared folder: the facts of the detailed case and the buttons the
// two offices have on it. The widget draws the few values the controller made of the entry.
namespace rarade {

struct SharedCaseDetail {
    QString title;
    QString number;
    QString court;
    // The office that added the case.
    QString officeName;
    // What the other office may do: only for its entries.
    std::optional<QString> access;
    // "dd/MM/yyyy", the day the case page shows.
    QString date;
    std::optional<QString> financialNote;
    bool print = false;
    bool documents = false;
    // The own office's: its level changed (the owner, in server mode), and taken out.
    bool changeAccess = false;
    bool remove = false;

    bool operator==(const SharedCaseDetail &) const = default;
};

struct SharedCaseDetailActions {
    std::function<void()> open;
    std::function<void()> print;
    std::function<void()> documents;
    std::function<void()> changeAccess;
    std::function<void()> remove;
};

// A titled section with an open-folder icon: the facts in order, "فتح ملف القضية", then the print,
// documents, access and removal buttons where the detail allows them.
QWidget *sharedCaseDetails(const SharedCaseDetail &detail, SharedCaseDetailActions actions, QWidget *parent);

} // namespace rarade
