#pragma once

#include "app/core/task.h"
#include "app/core/url.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QLabel;

// A few named texts asked in one dialog, for small administrative inputs (mailbox settings, a
// directory entry). No types, no checks, no server call: the caller sends what it gets.
namespace rarade {

struct AdminField {
    QString key;
    // Already in the user's language.
    QString label;
    bool secret = false;
    QString value;
};

class AdminFormDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int secretLimit = 2048;
    static constexpr int textLimit = 3000;

    AdminFormDialog(
        const QString &title, std::vector<AdminField> fields, bool arabic, QWidget *parent = nullptr);

    // Every field's text without white space at either end, in field order; an empty field gives "".
    url::QueryItems values() const;
    // The editor of a key: a QLineEdit, or a QPlainTextEdit for the four-line fields.
    QWidget *editor(const QString &key) const;

private:
    struct Entry {
        QString key;
        QWidget *editor;
    };
    std::vector<Entry> entries_;
};

// Shows the dialog over parent; the values on "Continue", none on "Cancel" or when dismissed.
Task<std::optional<url::QueryItems>> adminForm(
    QWidget *parent, QString title, std::vector<AdminField> fields, bool arabic);

} // namespace rarade
