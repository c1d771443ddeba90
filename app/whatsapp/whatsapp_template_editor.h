#pragma once

#include "app/core/json.h"
#include "app/whatsapp/template_rows.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The Arabic editor of a message template or of its next revision: the variable data goes into the
// body only through buttons, each bound by its number to an entry of the variables, and a preview
// fills them with sample values. It only returns what was written; saving is its opener's.
namespace rarade {

class WhatsAppTemplateEditor : public QDialog {
    Q_OBJECT
public:
    // record: the template a new revision starts from; none for a new template.
    explicit WhatsAppTemplateEditor(
        const std::optional<whatsapp::TemplateRow> &record, QWidget *parent = nullptr);

    // Puts the key's placeholder at the caret, over the selection; at the end before the body was
    // ever used. A key already among the variables keeps its number.
    void insert(const QString &key);
    const QStringList &variables() const { return variables_; }
    QString preview() const;
    // What was saved: "display_name", "body", "category", "language" "ar" and "variables".
    const std::optional<Json> &result() const { return result_; }
    void save();

Q_SIGNALS:
    void saved(const Json &result);

private:
    void redraw();

    QLineEdit *name_;
    QComboBox *category_;
    QPlainTextEdit *body_;
    QLabel *legend_;
    QLabel *preview_;
    QLabel *nameError_;
    QLabel *bodyError_;
    QStringList variables_;
    bool used_ = false;
    std::optional<Json> result_;
};

} // namespace rarade
