#include "app/ui/forms/admin_form.h"

#include "app/ui/kit/inline_text.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {
namespace {

QLabel *counter(QWidget *parent, const QString &key)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("counter-") + key);
    // A count of digits reads the same way in both languages.
    label->setLayoutDirection(Qt::LeftToRight);
    label->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    return label;
}

void showCount(QLabel *label, int length, int limit)
{
    label->setText(QStringLiteral("%1/%2").arg(length).arg(limit));
}

} // namespace

AdminFormDialog::AdminFormDialog(
    const QString &title, std::vector<AdminField> fields, bool arabic, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("adminForm"));
    setWindowTitle(title);
    setLayoutDirection(readingDirection(arabic));
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    auto *heading = new UserText(title, std::nullopt, this);
    heading->setObjectName(QStringLiteral("title"));
    outer->addWidget(heading);

    const auto [scroll, column, layout] = scrollingPart(this, { .margins = std::nullopt, .spacing = 12 });
    column->setFixedWidth(600);
    for (AdminField &field : fields) {
        auto *label = new QLabel(field.label, column);
        label->setTextFormat(Qt::PlainText);
        alignAtReadingStart(label);
        layout->addWidget(label);
        QLabel *count = nullptr;
        const bool fourLines
            = !field.secret && (field.key == QStringLiteral("body") || field.key == QStringLiteral("notes"));
        if (fourLines) {
            auto *edit = new QPlainTextEdit(field.value.left(textLimit), column);
            edit->setObjectName(field.key);
            alignAtReadingStart(edit);
            const QFontMetrics metrics(edit->font());
            edit->setFixedHeight(metrics.lineSpacing() * 4 + 2 * int(edit->document()->documentMargin()) + 4);
            label->setBuddy(edit);
            layout->addWidget(edit);
            count = counter(column, field.key);
            showCount(count, int(edit->toPlainText().size()), textLimit);
            // A plain text editor has no length limit of its own.
            connect(edit, &QPlainTextEdit::textChanged, count, [edit, count] {
                const QString text = edit->toPlainText();
                if (text.size() > textLimit) {
                    QTextCursor cursor = edit->textCursor();
                    edit->setPlainText(text.left(textLimit));
                    cursor.setPosition(textLimit);
                    edit->setTextCursor(cursor);
                    return;
                }
                showCount(count, int(text.size()), textLimit);
            });
            entries_.push_back({ field.key, edit });
        } else {
            auto *edit = new QLineEdit(column);
            edit->setObjectName(field.key);
            const int limit = field.secret ? secretLimit : textLimit;
            edit->setMaxLength(limit);
            edit->setText(field.value);
            if (field.secret) {
                edit->setEchoMode(QLineEdit::Password);
                edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase
                    | Qt::ImhSensitiveData);
            }
            label->setBuddy(edit);
            layout->addWidget(edit);
            count = counter(column, field.key);
            showCount(count, int(edit->text().size()), limit);
            connect(edit, &QLineEdit::textChanged, count,
                [count, limit](const QString &text) { showCount(count, int(text.size()), limit); });
            entries_.push_back({ field.key, edit });
        }
        layout->addWidget(count);
    }
    layout->addStretch();
    outer->addWidget(scroll, 1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(
        Strings::forLanguage(arabic)(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    QPushButton *proceed
        = buttons->addButton(inlineText(arabic, u"متابعة", u"Continue"), QDialogButtonBox::AcceptRole);
    proceed->setObjectName(QStringLiteral("continue"));
    proceed->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
    resize(640, qMin(560, sizeHint().height()));
}

url::QueryItems AdminFormDialog::values() const
{
    url::QueryItems values;
    for (const Entry &entry : entries_) {
        QString text;
        if (auto *line = qobject_cast<QLineEdit *>(entry.editor)) {
            text = line->text();
        } else {
            text = static_cast<QPlainTextEdit *>(entry.editor)->toPlainText();
        }
        // Secrets too: callers keep a stored secret when the entry is blank.
        values.emplace_back(entry.key, text.trimmed());
    }
    return values;
}

QWidget *AdminFormDialog::editor(const QString &key) const
{
    for (const Entry &entry : entries_) {
        if (entry.key == key) {
            return entry.editor;
        }
    }
    return nullptr;
}

Task<std::optional<url::QueryItems>> adminForm(
    QWidget *parent, QString title, std::vector<AdminField> fields, bool arabic)
{
    auto *dialog = new AdminFormDialog(title, std::move(fields), arabic, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Taken while the dialog closes: it is gone by the time the wait ends.
    auto values = std::make_shared<std::optional<url::QueryItems>>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, values] { *values = dialog->values(); });
    dialog->open();
    co_await awaitDialog(dialog);
    co_return std::optional<url::QueryItems>(*values);
}

} // namespace rarade

#include "moc_admin_form.cpp"
