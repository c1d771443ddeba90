#include "app/cases/case_work_widgets.h"

#include "app/net/api/api_client.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade::case_work_widgets {

QLabel *textLine(const QString &text, QWidget *parent, const char *name, TextRole role)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Theme::of(parent).font(role));
    alignAtReadingStart(label);
    return label;
}

void tint(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

Task<> post(ApiClient &api, QString path, Json body, QString key)
{
    ApiClientWriteOptions options { .key = std::move(key) };
    co_await api.post(std::move(path), std::move(body), std::move(options));
}

} // namespace rarade::case_work_widgets
