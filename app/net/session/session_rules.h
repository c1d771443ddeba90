#pragma once

// Rules over who the signed-in user is that pages of different layers share, so that a button, the
// desktop chrome and the dialog behind them agree.
namespace rarade {

class AppSession;

namespace task_distribution {
// Reading and writing tasks, and then an owner, a secretary, or a lawyer allowed to distribute.
bool canDistributeTasks(const AppSession &session);
} // namespace task_distribution

namespace home_header_image {
// The office owner, while the client holds an access token (a preview session holds none).
bool canEditOfficeHeader(const AppSession &session);
} // namespace home_header_image

namespace local_office_archive {
// The office owner holding "backup.manage".
bool available(const AppSession &session);
} // namespace local_office_archive

} // namespace rarade
