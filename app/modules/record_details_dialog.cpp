/*
 * Builds the read-only dialog in one pass over the record: each kept field becomes a label and
 * value pair for callers and a factory that makes its on-screen text block. The factories are
 * handed to the growing column, which owns the work of filling the scroll area. Nothing refers to
 * the record once the constructor is done.
 */
#include "app/modules/record_details_dialog.h"

#include "app/modules/module_page_state.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/growing_column.h"
#include "app/ui/kit/text_cut.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

RecordDetailsDialog::RecordDetailsDialog(
    const Strings &strings, const QString &pageModule, const Json &record, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(forms::recordTitle(record));
    setLayoutDirection(strings.direction());
    auto *layout = new QVBoxLayout(this);
    const auto [scroll, content, column]
        = scrollingPart(this, { .margins = std::nullopt, .spacing = std::nullopt });
    content->setFixedWidth(540);
    std::vector<GrowingColumn::Make> makes;
    // Anything but an object gives no blocks, and the dialog then shows just its Close button.
    if (record.is_object()) {
        for (const auto &[key, value] : record.items()) {
            const QString field = json::fromStd(key);
            // For a record with id, title, client_id and a list of tags, only title is kept. The
            // key test is on the ending, so any field closing in "_id" is dropped whatever it
            // holds.
            if (field == QLatin1String("id") || field.endsWith(QLatin1String("_id")) || value.is_array()
                || value.is_object()) {
                continue;
            }
            // The stored pair keeps the value as value_ returned it; writtenNumbers is applied to
            // the displayed text alone.
            blocks_.emplace_back(strings(ModulePageState::label_(field)),
                ModulePageState::value_(strings, pageModule, record, field));
            const QString text = blocks_.back().first + QLatin1Char('\n')
                + writtenNumbers(blocks_.back().second, strings.isArabic());
            // The text is captured by value, so a factory needs neither the record nor blocks_
            // when it runs.
            makes.push_back([content, text] {
                auto *block = new QLabel(text_cut::shown(text), content);
                text_cut::keepFull(block, text);
                // Plain text makes markup inside a record appear as typed characters.
                block->setTextFormat(Qt::PlainText);
                block->setWordWrap(true);
                alignAtReadingStart(block);
                return block;
            });
        }
    }
    column->addStretch();
    GrowingColumn::fill(scroll, column, std::move(makes));
    layout->addWidget(scroll);
    auto *buttons = new QDialogButtonBox(this);
    auto *close = buttons->addButton(strings(QStringLiteral("close")), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(580, 520);
}

} // namespace rarade

#include "moc_record_details_dialog.cpp"
