#include "app/ui/forms/record_dialog.h"

#include "app/ui/fonts.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/growing_column.h"
#include "app/ui/kit/text_cut.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

RecordDialog::RecordDialog(const QString &title, int width, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    QFont font = heading->font();
    font.setBold(true);
    font = scaledFont(font, 1.2);
    heading->setFont(font);
    layout->addWidget(heading);
    QScrollArea *scroll = scrollArea(this);
    scroll_ = scroll;
    auto *inner = new QWidget(scroll);
    inner->setObjectName(QStringLiteral("dialogContent"));
    content_ = new QVBoxLayout(inner);
    content_->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(inner);
    layout->addWidget(scroll, 1);
    buttons_ = new QWidget(this);
    auto *row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    layout->addWidget(buttons_);
    setMinimumWidth(width);
}

void RecordDialog::addLine(const QString &text, bool selectable, bool bold)
{
    content_->addWidget(makeLine(text, selectable, bold));
}

void RecordDialog::addLines(std::vector<Line> lines)
{
    std::vector<GrowingColumn::Make> makes;
    makes.reserve(lines.size());
    for (Line &line : lines) {
        makes.push_back(
            [this, line = std::move(line)] { return makeLine(line.text, line.selectable, line.bold); });
    }
    GrowingColumn::fill(scroll_, content_, std::move(makes));
}

QLabel *RecordDialog::makeLine(const QString &text, bool selectable, bool bold) const
{
    auto *label = new QLabel(text_cut::shown(text));
    text_cut::keepFull(label, text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (selectable) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

void RecordDialog::addButton(const QString &name, const QString &text, bool emphasised)
{
    auto *button = new QPushButton(text, buttons_);
    button->setObjectName(name);
    button->setDefault(emphasised);
    button->setAutoDefault(emphasised);
    static_cast<QHBoxLayout *>(buttons_->layout())->addWidget(button);
    addChoice(button, name);
}

void RecordDialog::addChoice(QAbstractButton *button, const QString &name)
{
    connect(button, &QAbstractButton::clicked, this, [this, name] {
        chosen_ = name;
        accept();
    });
}

} // namespace rarade

#include "moc_record_dialog.cpp"
