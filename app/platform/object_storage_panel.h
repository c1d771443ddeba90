#pragma once

#include "app/platform/platform_records.h"
#include "app/ui/page/page_context.h"

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

// The cloud storage that holds the offices' documents and backups, as the platform owner reads it:
// the mode, whether the measurement is current, each office's quota, use and upload check, the
// total split by part, the monthly cost estimate, backups and the store's own warnings. It holds no
// state: a page that holds it makes it anew from the record it has.
namespace rarade {

struct ObjectStoragePanelOptions {
    // Only this office's entry, without the totals.
    std::optional<QString> officeId;
    // With the per-office section (the metrics and service pages); the home's insights leave it out.
    bool detailed = false;
    // The session is a preview's, whose server measures nothing.
    bool preview = false;
    // The sample upload alerts start open (the program was started to show them).
    bool alertsExpanded = false;
};

// The one line of an office's upload check and whether it reads as sound.
struct UploadStatusLine {
    QString text;
    bool calm = false;
};
UploadStatusLine uploadStatusLine(
    bool ready, const QString &health, const QString &missingFiles, bool arabic);

class ObjectStoragePanel : public QWidget {
    Q_OBJECT
public:
    // storage null: no record.
    ObjectStoragePanel(const ObjectStorage *storage, const PageContext &context,
        ObjectStoragePanelOptions options, QWidget *parent = nullptr);

private:
    void addOffices(QVBoxLayout *column, const ObjectStorage &storage);
    QWidget *office(const StorageOffice &entry, bool healthy, QWidget *parent) const;
    QWidget *uploadStatus(
        bool ready, const QString &health, const QString &missingFiles, QWidget *parent) const;
    void addTotals(QVBoxLayout *column, const ObjectStorage &storage);

    PageContext context_;
    ObjectStoragePanelOptions options_;
};

} // namespace rarade
