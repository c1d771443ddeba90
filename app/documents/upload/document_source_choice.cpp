/*
 * Asks which of three sources a new document comes from and hands the answer back as a coroutine
 * result. One flat button is built per row of a local table; a click stores its source in a shared
 * slot and accepts the dialog, while Cancel rejects it and leaves the slot empty. The coroutine
 * waits until the dialog has ended and then returns a copy of the slot, so an empty result means
 * that nothing was chosen.
 */
#include "app/documents/upload/document_source_choice.h"

#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

Task<std::optional<DocumentSource>> chooseDocumentSource(QWidget *parent, bool arabic)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("documentSource"));
    dialog->setWindowTitle(inlineText(arabic, u"إضافة مستند", u"Add document"));
    dialog->setLayoutDirection(readingDirection(arabic));
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    struct Row {
        DocumentSource source;
        const char *key;
        const char16_t *arabic;
        const char16_t *english;
        const char *glyph;
    };
    const Row rows[] = {
        { DocumentSource::device, "document-source-device", u"من الجهاز", u"From device", "devices" },
        { DocumentSource::phone, "document-source-phone", u"من الهاتف", u"From phone", "phone" },
        { DocumentSource::template_, "document-source-template", u"من القوالب الجاهزة",
            u"From ready templates", "description" },
    };
    // Shared by the coroutine and the click handlers, so the slot does not depend on the dialog,
    // which deletes itself on closing.
    auto chosen = std::make_shared<std::optional<DocumentSource>>();
    const QColor primary = Theme::of(dialog).scheme.primary;
    for (const Row &row : rows) {
        auto *button = new QPushButton(dialog);
        button->setObjectName(QString::fromLatin1(row.key));
        button->setFlat(true);
        button->setMinimumHeight(44);
        auto *line = new QHBoxLayout(button);
        auto *glyph = new QLabel(button);
        glyph->setPixmap(glyphIcon(filledIcon(row.glyph), 20, primary).pixmap(20, 20));
        line->addWidget(glyph);
        auto *label = new QLabel(inlineText(arabic, row.arabic, row.english), button);
        label->setObjectName(QStringLiteral("sourceText"));
        line->addWidget(label, 1);
        auto *arrow = new QLabel(button);
        // The arrow points the way the text runs: left in Arabic, right in English.
        arrow->setPixmap(
            glyphIcon(filledIcon(arabic ? "chevron_left" : "chevron_right"), 20, primary).pixmap(20, 20));
        line->addWidget(arrow);
        // The slot is filled before accept(), because accepting ends the dialog and the coroutine
        // then reads the slot.
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, chosen, source = row.source] {
            *chosen = source;
            dialog->accept();
        });
        layout->addWidget(button);
    }
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *cancel = buttons->addButton(
        Strings::forLanguage(arabic)(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->setMinimumWidth(340);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once instead of blocking, so the wait is the co_await below. The dialog
    // must not be used after that wait, as WA_DeleteOnClose may have freed it.
    dialog->open();
    co_await awaitDialog(dialog);
    co_return std::optional<DocumentSource>(*chosen);
}

} // namespace rarade
