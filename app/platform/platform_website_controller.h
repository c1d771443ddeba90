#pragma once

#include "app/ui/page/page_controller.h"

#include <QString>

#include <array>

namespace rarade {

namespace platform_website {
inline constexpr char path[] = "/platform/website";
inline constexpr size_t fieldCount = 5;
extern const std::array<const char *, fieldCount> contentKeys;
using ContentTexts = std::array<QString, fieldCount>;
} // namespace platform_website

// The website's settings: read, then saved as a draft or approved against the version read.
class PlatformWebsiteController : public PageController {
    Q_OBJECT
public:
    explicit PlatformWebsiteController(PageContext context, QObject *parent = nullptr);

    void start();
    // Reads the settings into the page; the page's controls wait while it runs.
    Task<> load();
    // Writes the content as a draft, or approves it for the site; nothing while a read or write runs.
    Task<> save(bool publish);

    void setInput(size_t field, const QString &text);
    void setDownload(bool on);

    const platform_website::ContentTexts &inputs() const { return inputs_; }
    qint64 version() const { return version_; }
    bool loading() const { return loading_; }
    bool download() const { return download_; }
    const QString &message() const { return message_; }

private:
    platform_website::ContentTexts inputs_;
    qint64 version_ = 0;
    bool loading_ = true;
    bool download_ = false;
    bool started_ = false;
    QString message_;
};

} // namespace rarade
