/*
 * A dialog that edits a bulletin's title, text, placement and status, and previews it without
 * saving. The constructor fills the fields from a draft, and draft() reads them back, so the
 * widgets themselves hold the state in between. Continuing only accepts the dialog once title and
 * text are not blank; nothing is sent from here. The preview is a second dialog on top, built from
 * the fields as they are at that moment.
 */
#include "app/platform/bulletin_editor.h"

#include "app/platform/platform_bulletins.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The value goes into the draft and is stored as the item's data; the two texts are only labels,
// so rewording them does not affect what is saved.
struct Choice {
    const char *value;
    const char16_t *arabic;
    const char16_t *english;
};

constexpr Choice placements[] = {
    { "modal", u"نافذة مهمة وسط الشاشة", u"Important centered popup" },
    { "side", u"إعلان جانبي قابل للإغلاق ×", u"Dismissible side announcement ×" },
    { "notification", u"إشعار", u"Notification" },
};

constexpr Choice statuses[] = {
    { "draft", u"مسودة — لا تظهر للمستخدمين", u"Draft — hidden from users" },
    { "published", u"نشر لمدة 7 أيام", u"Publish for 7 days" },
    { "withdrawn", u"سحب الإعلان", u"Withdraw announcement" },
};

// The tables' choices, and a value outside them kept as its own entry so that it goes back as it came.
template<size_t N>
QComboBox *choice(
    const Choice (&table)[N], const QString &current, bool arabic, QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const Choice &entry : table) {
        box->addItem(inlineText(arabic, entry.arabic, entry.english), QString::fromLatin1(entry.value));
    }
    // The lookup goes by value, not label. An unknown "banner" is not found among three entries,
    // so it is appended as the fourth and selected at index 3.
    int at = box->findData(current);
    if (at < 0) {
        box->addItem(current, current);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
    return box;
}

} // namespace

BulletinEditor::BulletinEditor(bool arabic, const BulletinDraft &draft, QWidget *parent)
    : QDialog(parent)
    , arabic_(arabic)
{
    setObjectName(QStringLiteral("bulletin-editor"));
    setWindowTitle(inlineText(arabic, u"تحرير ومعاينة الإعلان", u"Edit and preview announcement"));
    setLayoutDirection(readingDirection(arabic));
    setFixedWidth(650);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);

    column->addWidget(plainLabel(inlineText(arabic, u"العنوان", u"Title"), this));
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("bulletin-editor-title"));
    // The limit is set before the text, so a longer title from the draft is cut as it is filled
    // in.
    title_->setMaxLength(bulletin_editor::titleLimit);
    title_->setText(draft.title);
    column->addWidget(title_);

    column->addWidget(plainLabel(inlineText(arabic, u"النص", u"Text"), this));
    body_ = new QPlainTextEdit(this);
    body_->setObjectName(QStringLiteral("bulletin-editor-body"));
    // QPlainTextEdit has no length limit of its own. The draft's text is cut here because the
    // handler that enforces the limit is connected only further down.
    body_->setPlainText(draft.body.left(bulletin_editor::bodyLimit));
    const QFontMetrics metrics(body_->font());
    // Room for five lines, plus the frame at top and bottom and 12 pixels of slack.
    body_->setFixedHeight(metrics.lineSpacing() * 5 + 2 * body_->frameWidth() + 12);
    // The text takes no more than the limit, however it came in.
    connect(body_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = body_->toPlainText();
        if (text.size() > bulletin_editor::bodyLimit) {
            // Setting the text emits textChanged again; the nested call finds the text at the
            // limit and stops there. It also puts the cursor at the start, hence the move to the
            // end, so that typing goes on after the last character.
            body_->setPlainText(text.left(bulletin_editor::bodyLimit));
            body_->moveCursor(QTextCursor::End);
        }
    });
    column->addWidget(body_);

    placement_ = choice(placements, draft.placement, arabic, this, "bulletin-editor-placement");
    column->addWidget(placement_);
    status_ = choice(statuses, draft.status, arabic, this, "bulletin-editor-status");
    column->addWidget(status_);

    preview_ = new QPushButton(inlineText(arabic, u"معاينة دون نشر", u"Preview without publishing"), this);
    preview_->setObjectName(QStringLiteral("bulletin-editor-preview"));
    setButtonVariant(preview_, "outlined");
    connect(preview_, &QPushButton::clicked, this, &BulletinEditor::showPreview);
    column->addWidget(preview_, 0, Qt::AlignLeading);

    auto *buttons = new QDialogButtonBox(this);
    auto *cancel = buttons->addButton(
        Strings::forLanguage(arabic)(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bulletin-editor-cancel"));
    continue_
        = new QPushButton(inlineText(arabic, u"متابعة وتأكيد كلمة المرور", u"Continue and confirm password"));
    continue_->setObjectName(QStringLiteral("bulletin-editor-continue"));
    // Keeps Enter, pressed in the title field for instance, from triggering this button.
    continue_->setAutoDefault(false);
    // With ActionRole the button box emits neither accepted nor rejected for this button, so the
    // dialog closes only if tryContinue agrees.
    buttons->addButton(continue_, QDialogButtonBox::ActionRole);
    setButtonVariant(continue_, "filled");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(continue_, &QPushButton::clicked, this, &BulletinEditor::tryContinue);
    column->addWidget(buttons);
}

// The values follow the field order of BulletinDraft. Texts come back untrimmed, and the choices
// as their stored values rather than the labels in the current language.
BulletinDraft BulletinEditor::draft() const
{
    return { title_->text(), body_->toPlainText(), placement_->currentData().toString(),
        status_->currentData().toString() };
}

// With a title or text of nothing but spaces the dialog simply stays open. Trimming serves this
// test alone and leaves the fields as typed.
void BulletinEditor::tryContinue()
{
    if (title_->text().trimmed().isEmpty() || body_->toPlainText().trimmed().isEmpty()) {
        return;
    }
    accept();
}

// Works on blank or unfinished input as well, since nothing is checked. Each call builds a new
// dialog that deletes itself on closing.
void BulletinEditor::showPreview()
{
    auto *preview = new QDialog(this);
    preview->setObjectName(QStringLiteral("bulletin-preview"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setLayoutDirection(layoutDirection());
    // The title bar takes no rich text: the typed title goes there as it is.
    preview->setWindowTitle(title_->text());
    preview->setMinimumWidth(480);
    auto *column = new QVBoxLayout(preview);
    column->setContentsMargins(20, 16, 20, 12);
    PlainLabelOptions options;
    options.name = "bulletin-preview-title";
    options.role = TextRole::titleLarge;
    options.readingStart = false;
    QLabel *title = plainLabel(title_->text(), preview, options);
    bulletins::ownDirection(title, title_->text());
    column->addWidget(title);
    auto *body = new QPlainTextEdit(preview);
    body->setObjectName(QStringLiteral("bulletin-preview-body"));
    body->setReadOnly(true);
    // Set as plain text, so any markup the user typed shows literally instead of being rendered.
    body->setPlainText(body_->toPlainText());
    bulletins::ownDirection(body, body_->toPlainText());
    column->addWidget(body);
    auto *close = new QPushButton(inlineText(arabic_, u"إغلاق المعاينة", u"Close preview"), preview);
    close->setObjectName(QStringLiteral("bulletin-preview-close"));
    connect(close, &QPushButton::clicked, preview, &QDialog::close);
    column->addWidget(close, 0, Qt::AlignTrailing);
    shownPreview_ = preview;
    // open() returns at once and makes the preview window-modal: the editor behind it cannot be
    // changed until the preview closes, so the two do not drift apart.
    preview->open();
}

} // namespace rarade

#include "moc_bulletin_editor.cpp"
