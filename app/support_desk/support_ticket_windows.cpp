/*
 * Builds two short modal dialogs as coroutines: each is opened, awaited until it closes, and only
 * then does the caller get control back. Both take their frame and closing button from the same
 * helpers, and the frame deletes itself on closing, so an answer has to live outside the dialog. A
 * PDF is opened in a separate step whose pages are handed to the preview. The preview shows those
 * pages if it has them, else a decoded picture, else a text notice.
 */
#include "app/support_desk/support_ticket_windows.h"

#include "app/documents/view/pdf_preview.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace rarade::support_ticket {

namespace {

constexpr int previewWidth = 640;

// The dialog deletes itself once closed, so neither it nor its children may be touched after the
// wait for it ends.
QDialog *window(QWidget *host, const PageContext &context, const char *name, const QString &title)
{
    auto *dialog = new QDialog(host);
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(title);
    setWindowDirection(dialog, context);
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

// The reject role makes the box emit rejected, so this button ends the dialog by the same reject()
// as Escape.
QPushButton *closingButton(QDialog *dialog, QVBoxLayout *layout, const QString &text, const char *name)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *button = buttons->addButton(text, QDialogButtonBox::RejectRole);
    button->setObjectName(QLatin1String(name));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return button;
}

} // namespace

Task<std::optional<QString>> chooseAgent(QWidget *host, const PageContext &context, Agents agents)
{
    const Strings &strings = context.strings();
    QDialog *dialog = window(host, context, "assignSupport", strings(QStringLiteral("assignSupport")));
    auto *layout = new QVBoxLayout(dialog);
    // Shared with the click handlers because the dialog may be gone when the coroutine reads it.
    // It stays empty unless an agent is clicked.
    auto chosen = std::make_shared<std::optional<QString>>();
    for (const auto &[id, name] : agents) {
        auto *entry = new QPushButton(dialog);
        entry->setObjectName(QStringLiteral("agent"));
        // A server's "&" is no shortcut mark.
        entry->setText(QString(name).replace(u'&', QStringLiteral("&&")));
        entry->setFlat(true);
        entry->setMinimumHeight(40);
        setButtonVariant(entry, "text");
        // The handler keeps its own copy of the id, and stores it before accept() ends the wait.
        QObject::connect(entry, &QPushButton::clicked, dialog, [dialog, chosen, id = id] {
            *chosen = id;
            dialog->accept();
        });
        layout->addWidget(entry);
    }
    closingButton(dialog, layout, strings(QStringLiteral("cancel")), "cancel");
    dialog->setMinimumWidth(340);
    dialog->open();
    co_await awaitDialog(dialog);
    co_return *chosen;
}

Task<std::shared_ptr<PdfPages>> openPdf(QByteArray bytes)
{
    try {
        auto pages = co_await PdfPages::open(std::move(bytes));
        co_return pages;
    } catch (const FormatError &) {
        // Only a format error becomes a null pointer; any other exception reaches the caller.
        co_return std::shared_ptr<PdfPages>();
    }
}

Task<> showPreview(QWidget *host, const PageContext &context, QString name, QString mediaType,
    const QByteArray &bytes, std::shared_ptr<PdfPages> pages)
{
    const Strings &strings = context.strings();
    QDialog *dialog = window(host, context, "attachmentPreview", name);
    auto *layout = new QVBoxLayout(dialog);
    const QScreen *screen = host ? host->screen() : nullptr;
    // 60 % in whole numbers, multiplied before dividing: 1080 available pixels give 6480 / 10 =
    // 648. Without a host or screen it is 600.
    const int height = screen ? screen->availableGeometry().height() * 6 / 10 : 600;
    const QSize room(previewWidth, height);

    QWidget *content = nullptr;
    QImage picture;
    if (!pages && mediaType.startsWith(u"image/")) {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        // A phone's photo is stored sideways with its turn recorded beside it.
        reader.setAutoTransform(true);
        // Data that cannot be decoded gives a null picture, which leads to the notice below.
        picture = reader.read();
    }
    if (pages) {
        // No print job and no share name: the preview offers neither.
        content = new PdfPreview(std::move(pages), context, {}, dialog);
    } else if (!picture.isNull()) {
        auto *label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("imagePreview"));
        label->setAlignment(Qt::AlignCenter);
        // The picture keeps its proportions and may also grow: 4000 x 3000 in a room of 640 x 648
        // becomes 640 x 480.
        label->setPixmap(
            QPixmap::fromImage(picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        content = label;
    } else {
        QLabel *label
            = plainLabel(strings(QStringLiteral("previewUnavailable")), dialog, "previewUnavailable");
        label->setAlignment(Qt::AlignCenter);
        content = label;
    }
    // One size for all three kinds of content, so the window does not depend on what could be
    // shown.
    content->setFixedSize(room);
    layout->addWidget(content);
    closingButton(dialog, layout, strings(QStringLiteral("close")), "close");
    dialog->open();
    co_await awaitDialog(dialog);
}

} // namespace rarade::support_ticket
