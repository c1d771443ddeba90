/*
 * Asks for one or more texts in a modal dialog and uses that to add or edit a panel of a design.
 * The dialog builds an editor for each field described in its options and hands back trimmed
 * texts. askDesignTexts wraps it in a coroutine that ends with the texts in field order, or with
 * nothing when it was cancelled. editDesignPanel awaits that answer, writes it into the design's
 * JSON and announces the change. The small tool button helper is independent of this path.
 */
#include "app/dashboard/design/design_panel_dialog.h"

#include "app/dashboard/design/developer_design.h"
#include "app/net/api/api.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// A plain text field has no length limit of its own.
void limitText(QPlainTextEdit *edit, int limit)
{
    // The cut is made at the end of the text, wherever the typing happened: with a limit of 1000,
    // pasting up to 1010 characters loses the last 10. Setting the text fires this signal again,
    // but the nested call finds exactly the limit and stops.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
        const QString text = edit->toPlainText();
        if (text.size() > limit) {
            QTextCursor cursor = edit->textCursor();
            edit->setPlainText(text.left(limit));
            // Replacing the text moves the cursor, so it is put at the new end.
            cursor.setPosition(limit);
            edit->setTextCursor(cursor);
        }
    });
}

} // namespace

DesignTextDialog::DesignTextDialog(Options options, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("design-text-dialog"));
    setWindowTitle(options.title);
    setLayoutDirection(readingDirection(options.arabic));
    setModal(true);
    setFixedWidth(options.width);

    auto *outer = new QVBoxLayout(this);
    auto *heading = new UserText(options.title, TextStyle { .size = 16, .weight = 700 }, this);
    heading->setObjectName(QStringLiteral("title"));
    heading->setTextFormat(Qt::PlainText);
    alignAtReadingStart(heading);
    outer->addWidget(heading);

    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (const DesignTextField &field : options.fields) {
        auto *label = new QLabel(field.label, column);
        label->setTextFormat(Qt::PlainText);
        alignAtReadingStart(label);
        layout->addWidget(label);
        QWidget *editor = nullptr;
        if (field.lines > 1) {
            // limitText reacts only to later changes, so the initial text has to be cut here.
            auto *edit = new QPlainTextEdit(field.initial.left(field.limit), column);
            alignAtReadingStart(edit);
            const QFontMetrics metrics(edit->font());
            // Height for the wanted lines plus the document's margin above and below and 4 pixels
            // more: 4 lines of 17 pixels with a margin of 4 give 68 + 8 + 4 = 80.
            edit->setFixedHeight(
                metrics.lineSpacing() * field.lines + 2 * int(edit->document()->documentMargin()) + 4);
            limitText(edit, field.limit);
            editor = edit;
        } else {
            auto *edit = new QLineEdit(column);
            // Set before the text, so that a longer initial text is cut as well.
            edit->setMaxLength(field.limit);
            edit->setText(field.initial);
            editor = edit;
        }
        editor->setObjectName(field.key);
        label->setBuddy(editor);
        layout->addWidget(editor);
        // The order of the fields is kept, which makes the first one the required answer checked
        // on saving.
        entries_.push_back({ field.key, editor });
    }
    if (options.scrollable) {
        QScrollArea *scroll = scrollArea(this);
        // Keeps the fields together at the top when the scroll area is taller than they are.
        layout->addStretch();
        scroll->setWidget(column);
        outer->addWidget(scroll, 1);
    } else {
        outer->addWidget(column);
    }

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(
        Strings::forLanguage(options.arabic)(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    // With the action role the button box does not emit accepted by itself, so the handler below
    // can refuse and leave the dialog open.
    save_ = buttons->addButton(options.saveText, QDialogButtonBox::ActionRole);
    save_->setObjectName(QStringLiteral("save"));
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, [this] {
        // A blank first field (the title, the name) is no answer; the dialog stays.
        if (!entries_.empty() && text(entries_.front()).isEmpty()) {
            return;
        }
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
}

QString DesignTextDialog::text(const Entry &entry) const
{
    if (auto *line = qobject_cast<QLineEdit *>(entry.editor)) {
        return line->text().trimmed();
    }
    // The constructor creates only these two kinds of editor, so one that is not a line edit must
    // be the multi-line one.
    return static_cast<QPlainTextEdit *>(entry.editor)->toPlainText().trimmed();
}

QString DesignTextDialog::value(const QString &key) const
{
    for (const Entry &entry : entries_) {
        if (entry.key == key) {
            return text(entry);
        }
    }
    // An unknown key gives the same empty text as a blank field.
    return {};
}

QWidget *DesignTextDialog::editor(const QString &key) const
{
    for (const Entry &entry : entries_) {
        if (entry.key == key) {
            return entry.editor;
        }
    }
    return nullptr;
}

Task<std::optional<std::vector<QString>>> askDesignTexts(QWidget *parent, DesignTextDialog::Options options)
{
    // The keys are copied out first because the options are moved into the dialog below.
    std::vector<QString> keys;
    for (const DesignTextField &field : options.fields) {
        keys.push_back(field.key);
    }
    auto *dialog = new DesignTextDialog(std::move(options), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Taken while the dialog closes: it is gone by the time the wait ends.
    auto values = std::make_shared<std::optional<std::vector<QString>>>();
    // Runs only on accept, so after a cancel the shared value is still empty and the caller gets
    // nullopt. Sharing it lets the coroutine read the texts without touching the dialog.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, values, keys] {
        std::vector<QString> texts;
        for (const QString &key : keys) {
            texts.push_back(dialog->value(key));
        }
        *values = std::move(texts);
    });
    // Returns at once, unlike exec(); the coroutine waits on the next line while the event loop
    // goes on.
    dialog->open();
    co_await awaitDialog(dialog);
    co_return std::optional<std::vector<QString>>(*values);
}

QToolButton *designToolButton(const char *icon, const QString &tip, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(filledIcon(icon), 18, Theme::of(parent).scheme.onSurfaceVariant));
    button->setToolTip(tip);
    // The button shows only an icon, so the tip also serves as its name for screen readers.
    button->setAccessibleName(tip);
    return button;
}

namespace design_panel {

// The id is new on each call, so panels with the same title stay distinct. Width, height and
// visibility are the starting values of a panel added this way.
Json newCustomPanel(const QString &title, const QString &content)
{
    return Json::object({ { "id", json::toStd(QStringLiteral("custom-") + api::requestUuid()) },
        { "title", json::toStd(title) }, { "content", json::toStd(content) }, { "width", 3 },
        { "height", 190 }, { "visible", true } });
}

// No panel means one is being added, and that has content too. For an existing panel that is not
// custom only the title can be edited.
bool editsContent(const std::optional<Json> &panel)
{
    return !panel || isCustomPanelId(panelId(*panel));
}

} // namespace design_panel

Task<> editDesignPanel(QWidget *parent, DeveloperDesign *design, bool arabic, std::optional<Json> panel)
{
    // The raw pointer could dangle after the wait; this one becomes null when the design is
    // destroyed.
    QPointer<DeveloperDesign> model = design;
    const bool withContent = design_panel::editsContent(panel);
    DesignTextDialog::Options options;
    options.title = inlineText(arabic, u"لوحة التجربة", u"Trial panel");
    options.width = 440;
    options.arabic = arabic;
    options.saveText = Strings::forLanguage(arabic)(QStringLiteral("save"));
    const Json empty = Json::object();
    const Json &given = panel ? *panel : empty;
    options.fields.push_back({ QStringLiteral("title"), inlineText(arabic, u"عنوان اللوحة", u"Panel title"),
        160, 1, panelTitle(given) });
    // The content is the second field, so reading the second text later must depend on the same
    // flag.
    if (withContent) {
        options.fields.push_back({ QStringLiteral("content"), inlineText(arabic, u"المحتوى", u"Content"),
            1000, 4, panelContent(given) });
    }
    const std::optional<std::vector<QString>> texts = co_await askDesignTexts(parent, std::move(options));
    // The workbench may have loaded another draft meanwhile and let this model go.
    if (!texts || !model) {
        co_return;
    }
    const QString &title = texts->at(0);
    const QString content = withContent ? texts->at(1) : QString();
    // Looked up after the wait, so the change goes into the design as it is now and not as it was
    // when the dialog opened.
    Json &document = model->design();
    Json *panels = json::findMutable(document, "panels");
    if (!panel) {
        // A missing or non-list value is replaced by an empty list, and the pointer is fetched
        // again because the old one is null or no longer shows a list.
        if (!panels || !panels->is_array()) {
            document["panels"] = Json::array();
            panels = json::findMutable(document, "panels");
        }
        panels->push_back(design_panel::newCustomPanel(title, content));
    } else if (panels && panels->is_array()) {
        const QString id = panelId(*panel);
        for (Json &entry : *panels) {
            // Found by id because positions may have changed during the wait. Only title and
            // content are assigned, so width, height and visibility survive the edit.
            if (entry.is_object() && panelId(entry) == id) {
                entry["title"] = json::toStd(title);
                if (isCustomPanelId(id)) {
                    entry["content"] = json::toStd(content);
                }
                break;
            }
        }
    }
    // Also reached when the edited panel is no longer in the list; the design is then announced as
    // changed with its panels as they were.
    model->changed();
}

} // namespace rarade

#include "moc_design_panel_dialog.cpp"
