/*
 * Assembles an empty dialog and returns pointers to its parts without showing it. The caller fills
 * column and opens the dialog. Qt parentage makes the dialog own every part, so none of the
 * pointers may be used after it closes.
 */
#include "app/ui/kit/scrolling_dialog.h"

#include "app/ui/page/page_context.h"

#include <QDialog>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

ScrollingDialog scrollingDialog(
    QWidget *host, const PageContext &context, const char *name, const QString &title)
{
    auto *dialog = new QDialog(host);
    dialog->setObjectName(QLatin1String(name));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    setWindowDirection(dialog, context);
    dialog->setWindowTitle(title);
    auto *layout = new QVBoxLayout(dialog);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    scroll->setWidget(content);
    layout->addWidget(scroll);
    return { dialog, layout, scroll, content, column };
}

} // namespace rarade
