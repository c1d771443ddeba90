/*
 * Runs a modal form around one ordered list of variable keys: the key at index i is what {{i+1}}
 * in the body stands for. The constructor fills the list from the record, insert() appends to it,
 * and nothing removes from it, so a number keeps its meaning even when its placeholder is deleted
 * from the text. Each change of the body leads to redraw(), which rebuilds the legend and the
 * preview from the list and the text. save() checks both texts, then stores the result, emits it
 * and closes the dialog, in that order.
 */
#include "app/whatsapp/whatsapp_template_editor.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/whatsapp/assistant_templates.h"
#include "app/whatsapp/message_template.h"
#include "app/whatsapp/whatsapp_card.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// Starts hidden and empty; save() later sets the text and shows the line only when there is one.
QLabel *errorLine(const char *name, QWidget *parent)
{
    auto *line = assistant::label({}, parent, 12);
    line->setObjectName(QLatin1String(name));
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, assistant::colours(parent).error);
    line->setPalette(palette);
    line->hide();
    return line;
}

} // namespace

WhatsAppTemplateEditor::WhatsAppTemplateEditor(
    const std::optional<whatsapp::TemplateRow> &record, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("wa-template-editor"));
    // Arabic and right to left whatever the application's language.
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    setWindowTitle(!record ? u"إضافة قالب واتساب"_qs : u"تحرير قالب — إصدار جديد"_qs);
    const whatsapp::TemplateRow edited = record.value_or(whatsapp::TemplateRow());
    // The order must be kept: the record's body already refers to these entries by number, so its
    // first entry has to stay {{1}}.
    if (edited.variables) {
        for (const whatsapp::TemplateValue &entry : *edited.variables) {
            variables_ << entry.written;
        }
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 24, 16, 24);
    ScrollingOptions scrolling;
    scrolling.sideways = false;
    scrolling.margins = QMargins(0, 0, 0, 0);
    ScrollingPart part = scrollingPart(this, scrolling);
    outer->addWidget(part.scroll, 1);
    QVBoxLayout *column = part.column;
    QWidget *content = part.content;

    auto *title = assistant::label(windowTitle(), content, 18, true);
    column->addWidget(title);
    column->addWidget(
        assistant::label(u"اكتب الرسالة بالعربية وأضف البيانات المتغيرة بالأزرار أدناه. عند الإرسال "
                         u"تُستخدم نسخة لغة الموكل المتوفرة للقالب."_qs,
            content, 13));

    column->addWidget(assistant::label(u"اسم القالب"_qs, content, 13, true));
    name_ = new QLineEdit(edited.displayName, content);
    name_->setObjectName(QStringLiteral("wa-template-name"));
    name_->setPlaceholderText(u"مثال: تذكير بموعد الجلسة"_qs);
    column->addWidget(name_);
    nameError_ = errorLine("wa-template-name-error", content);
    column->addWidget(nameError_);

    column->addWidget(assistant::label(u"الغرض من الرسالة"_qs, content, 13, true));
    category_ = new QComboBox(content);
    category_->setObjectName(QStringLiteral("wa-template-category"));
    category_->addItem(u"إجرائية — مواعيد ومستندات ومتابعات"_qs, u"utility"_qs);
    category_->addItem(u"تسويقية — تتطلب موافقة منفصلة"_qs, u"marketing"_qs);
    category_->addItem(u"رموز التحقق"_qs, u"authentication"_qs);
    // A record without a category starts on the first, "utility".
    const int chosen = category_->findData(edited.category);
    // findData gives -1 for a category outside the three as well, so such a record also starts on
    // "utility" and is saved with it unless the user picks another.
    category_->setCurrentIndex(std::max(chosen, 0));
    column->addWidget(category_);

    column->addWidget(assistant::label(u"إضافة بيانات متغيرة"_qs, content, 13, true));
    auto *chips = new WrappingRow(8, content);
    // The lambda holds the key as a QLatin1String, which is a view and not a copy, so the table's
    // strings must outlive the dialog.
    for (const whatsapp::TemplateVariable &variable : whatsapp::templateVariables) {
        auto *chip = assistant::button(QString::fromUtf16(variable.label), outlinedIcon("add"), false, chips);
        chip->setObjectName(QStringLiteral("wa-template-insert-") + QLatin1String(variable.key));
        connect(
            chip, &QPushButton::clicked, this, [this, key = QLatin1String(variable.key)] { insert(key); });
        chips->add(chip);
    }
    column->addWidget(chips);

    column->addWidget(assistant::label(u"نص الرسالة"_qs, content, 13, true));
    body_ = new QPlainTextEdit(edited.body, content);
    body_->setObjectName(QStringLiteral("wa-template-body"));
    body_->setPlaceholderText(u"اكتب رسالة واضحة ومختصرة للموكل"_qs);
    // The height follows the font: with a line spacing of 20 the field may be between 92 and 172
    // pixels high, and longer texts scroll inside it.
    const int line = body_->fontMetrics().lineSpacing();
    body_->setMinimumHeight(4 * line + 12);
    body_->setMaximumHeight(8 * line + 12);
    alignAtReadingStart(body_);
    column->addWidget(body_);
    bodyError_ = errorLine("wa-template-body-error", content);
    column->addWidget(bodyError_);
    legend_ = assistant::label({}, content, 12);
    legend_->setObjectName(QStringLiteral("wa-template-legend"));
    column->addWidget(legend_);

    column->addWidget(assistant::label(u"معاينة الرسالة"_qs, content, 13, true));
    preview_ = assistant::label({}, content, 13);
    preview_->setObjectName(QStringLiteral("wa-template-preview"));
    preview_->setAutoFillBackground(true);
    preview_->setContentsMargins(12, 10, 12, 10);
    QPalette ground = preview_->palette();
    ground.setColor(QPalette::Window, assistant::colours(parent).bodyGround);
    preview_->setPalette(ground);
    column->addWidget(preview_);
    column->addWidget(assistant::label(u"المعاينة تستخدم بيانات توضيحية فقط."_qs, content, 12));
    column->addWidget(
        assistant::label(u"الحفظ لا يرسل أي رسالة. يبقى القالب بالعربية؛ الإرسال بلغة أخرى يحتاج نسخة "
                         u"صالحة بلغة الموكل. الإرسال التلقائي عبر Meta يحتاج اعتماد القالب."_qs,
            content, 12));
    column->addStretch(1);

    auto *actions = new QHBoxLayout();
    actions->addStretch(1);
    auto *cancel = new QPushButton(u"إلغاء"_qs, this);
    cancel->setObjectName(QStringLiteral("wa-template-cancel"));
    // Cancelling leaves result_ empty, which is how an opener can tell it from a save.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(cancel);
    auto *saveButton = assistant::button(u"حفظ القالب"_qs, outlinedIcon("save"), true, this);
    saveButton->setObjectName(QStringLiteral("wa-template-save"));
    connect(saveButton, &QPushButton::clicked, this, &WhatsAppTemplateEditor::save);
    actions->addWidget(saveButton);
    outer->addLayout(actions);

    // Both signals are connected after the body got its text, so loading a record does not count
    // as use of the caret. This is also why redraw() is called by hand below.
    connect(body_, &QPlainTextEdit::textChanged, this, &WhatsAppTemplateEditor::redraw);
    // The first caret the writer places: from then on an insert goes where it stands.
    connect(body_, &QPlainTextEdit::cursorPositionChanged, this, [this] { used_ = true; });
    redraw();
    resize(580, 720);
}

// With one key in the list, inserting a second one finds -1, appends it at index 1 and writes
// {{2}}. Inserting the first key again finds index 0 and writes {{1}}, with no new entry.
void WhatsAppTemplateEditor::insert(const QString &key)
{
    qsizetype position = variables_.indexOf(key);
    if (position < 0) {
        // Appended before the text is inserted: insertText sets off textChanged and so redraw(),
        // which must already find the new key.
        variables_ << key;
        position = variables_.size() - 1;
    }
    // textCursor() returns a copy. Moving it and inserting through it changes the document, but
    // the visible caret follows only when the cursor is set back below.
    QTextCursor cursor = body_->textCursor();
    if (!used_) {
        cursor.movePosition(QTextCursor::End);
    }
    cursor.insertText(QStringLiteral("{{%1}}").arg(position + 1));
    body_->setTextCursor(cursor);
    used_ = true;
    redraw();
}

// Builds a throwaway row from the current text and keys, so the preview goes through
// readableTemplate like a stored template, here with example values.
QString WhatsAppTemplateEditor::preview() const
{
    whatsapp::TemplateRow draft;
    draft.body = body_->toPlainText();
    // The row's variables are optional; they must be given a value before push_back, and an empty
    // list is then passed when no key was added.
    draft.variables.emplace();
    for (const QString &key : variables_) {
        draft.variables->push_back({ key, whatsapp::TemplateValue::string });
    }
    return whatsapp::readableTemplate(draft, { .example = true });
}

// Reads only the widgets and the key list, so it may run at any time after the constructor has
// made them. Two keys give a legend of the form "{{1}} = first label • {{2}} = second label"; with
// none the line is hidden.
void WhatsAppTemplateEditor::redraw()
{
    QStringList legend;
    for (qsizetype i = 0; i < variables_.size(); ++i) {
        legend << QStringLiteral("{{%1}} = ").arg(i + 1) + whatsapp::variableLabel(variables_[i]);
    }
    legend_->setText(legend.join(QStringLiteral(" • ")));
    legend_->setVisible(!variables_.isEmpty());
    // Blanks are shown as they are: only an empty body has the placeholder text.
    preview_->setText(body_->toPlainText().isEmpty() ? u"ستظهر معاينة رسالتك هنا"_qs : preview());
}

// Both fields are checked before returning, so a missing name and a bad body are reported
// together. The texts are trimmed first: a body of blanks alone is refused, although the preview
// shows it.
void WhatsAppTemplateEditor::save()
{
    const QString name = name_->text().trimmed();
    const QString body = body_->toPlainText().trimmed();
    nameError_->setText(name.isEmpty() ? u"أدخل اسم القالب"_qs : QString());
    if (body.isEmpty()) {
        // An empty body is tested first, so it gets its own message and not the one about
        // placeholders.
        bodyError_->setText(u"اكتب نص الرسالة"_qs);
    } else if (!assistant::placeholdersBound(body, int(variables_.size()))) {
        bodyError_->setText(u"أضف البيانات المتغيرة باستخدام الأزرار"_qs);
    } else {
        bodyError_->clear();
    }
    nameError_->setVisible(!nameError_->text().isEmpty());
    bodyError_->setVisible(!bodyError_->text().isEmpty());
    if (nameError_->isVisible() || bodyError_->isVisible()) {
        return;
    }
    Json result = Json::object();
    result["display_name"] = json::toStd(name);
    result["body"] = json::toStd(body);
    result["category"] = json::toStd(category_->currentData().toString());
    result["language"] = "ar";
    Json variables = Json::array();
    // Written in list order, because the position in this array is what ties each key to its
    // number in the body.
    for (const QString &key : variables_) {
        variables.push_back(json::toStd(key));
    }
    result["variables"] = std::move(variables);
    // Stored before the signal, so a slot connected to saved() can already read result(), and the
    // dialog is accepted only after the slots called directly have run.
    result_ = result;
    Q_EMIT saved(result);
    accept();
}

} // namespace rarade

#include "moc_whatsapp_template_editor.cpp"
