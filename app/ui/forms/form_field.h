#pragma once

#include "app/core/url.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

// How a page describes one field of the shared edit dialog.
namespace rarade {

struct FieldSpec {
    // The name the value is submitted under ("reason", "case_id", "due_at").
    QString key;
    // A catalog key, or a literal label.
    QString label;
    // A calendar day submitted as an Oman timestamp.
    bool officeDay = false;
    bool required = false;
    // A non-negative number; with `integer` a whole one.
    bool number = false;
    bool multiline = false;
    // Hidden while typed and submitted untrimmed.
    bool obscured = false;
    // A calendar day submitted as typed (YYYY-MM-DD).
    bool date = false;
    bool integer = false;
    // For a picker the id chosen so far; for an office day a date or a timestamp.
    std::optional<QString> initial;
    // A server list path ("users", "cases", "hr/employees") or "office_lawyers".
    std::optional<QString> picker;
    // Extra query parameters of the picker's list request.
    url::QueryItems filters;
    // A drop-down: submitted value to label (catalog key or literal), in order.
    std::optional<url::QueryItems> options;
    // A companion element shown beside the field; made when the dialog is built.
    std::function<QWidget *(QWidget *parent)> side;
    // Shown and submitted only while the named field's text equals the value.
    std::optional<std::pair<QString, QString>> visibleWhen;

    // The record source a picker field chooses from: `picker`, else the default of its key for a
    // field without options.
    std::optional<QString> effectivePicker() const
    {
        if (picker) {
            return picker;
        }
        if (options) {
            return std::nullopt;
        }
        if (key == QStringLiteral("user_id")) {
            return QStringLiteral("users");
        }
        if (key == QStringLiteral("employee_id")) {
            return QStringLiteral("hr/employees");
        }
        if (key == QStringLiteral("case_id")) {
            return QStringLiteral("cases");
        }
        if (key == QStringLiteral("client_id")) {
            return QStringLiteral("clients");
        }
        return std::nullopt;
    }
};

} // namespace rarade
