/*
 * Shows the library as a web page inside a panel, with one cover for failure and one for progress
 * laid over it. The controller does the loading and reports through its changed signal, and
 * place() turns that state into geometry, visibility and stacking. The section pictures are
 * written into the page's text before it is loaded. Separately, followActivity() and
 * surroundingsChanged() tell the controller whether the panel is active and whether the theme is
 * dark.
 */
#include "app/library/library_html_panel.h"

#include "app/library/library_panel_activity.h"
#include "app/library/library_reference_grid.h"
#include "app/net/session/app_session.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// Where the page keeps its icon table; the panel writes the table in its place.
const QString iconsMark = QStringLiteral("\"__LIBRARY_ICONS__\"");

// Goes by the file ending, case included; any ending not listed is taken as PNG.
QString mimeOf(const QString &path)
{
    if (path.endsWith(u".svg")) {
        return QStringLiteral("image/svg+xml");
    }
    if (path.endsWith(u".webp")) {
        return QStringLiteral("image/webp");
    }
    if (path.endsWith(u".jpg") || path.endsWith(u".jpeg")) {
        return QStringLiteral("image/jpeg");
    }
    return QStringLiteral("image/png");
}

// A plain child widget paints no background of its own, so the fill is switched on; otherwise the
// web view would show through the cover.
QWidget *cover(QWidget *parent, const char *name)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Theme::of(parent).scheme.surface);
    widget->setPalette(palette);
    return widget;
}

} // namespace

std::vector<std::pair<QString, QString>> librarySectionIcons()
{
    // The index's own section icons, so that both faces of the library show the same pictures.
    std::vector<std::pair<QString, QString>> icons;
    for (const library::LibrarySection &section : library::librarySections()) {
        const QString key = QString::fromLatin1(section.key);
        icons.emplace_back(key, u":/assets/library/section-"_qs + key + u".webp"_qs);
    }
    return icons;
}

LibraryHtmlPanel::LibraryHtmlPanel(PageContext context, LibraryHtmlPanelOptions options, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("library-html-panel"));
    // The callbacks are moved into the controller here, which is why the fallback button below
    // reads its callback from the controller and not from options.
    controller_ = std::make_unique<LibraryHtmlPanelController>(std::move(context),
        std::move(options.callbacks), LibraryPanelActivity::of(this), Theme::of(this).dark, this);

    failureCover_ = cover(this, "library-failure");
    auto *failureColumn = new QVBoxLayout(failureCover_);
    failureColumn->addStretch();
    failureText_ = new QLabel(failureCover_);
    failureText_->setObjectName(QStringLiteral("library-failure-text"));
    failureText_->setTextFormat(Qt::PlainText);
    failureText_->setAlignment(Qt::AlignCenter);
    failureText_->setWordWrap(true);
    failureText_->setLayoutDirection(Qt::RightToLeft);
    failureColumn->addWidget(failureText_);
    fallback_ = new QPushButton(QStringLiteral("فتح فهرس المراجع"), failureCover_);
    fallback_->setObjectName(QStringLiteral("library-fallback"));
    failureColumn->addWidget(fallback_, 0, Qt::AlignCenter);
    failureColumn->addStretch();
    connect(fallback_, &QPushButton::clicked, this, [fallback = controller_->callbacks().fallback] {
        if (fallback) {
            fallback();
        }
    });

    progressCover_ = cover(this, "library-progress");
    auto *progressColumn = new QVBoxLayout(progressCover_);
    progress_ = new QProgressBar(progressCover_);
    progress_->setObjectName(QStringLiteral("library-progress-bar"));
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(180);
    progressColumn->addWidget(progress_, 0, Qt::AlignCenter);

    // Connected only after both covers exist, because place() uses them without checking.
    connect(controller_.get(), &PageController::changed, this, &LibraryHtmlPanel::place);
    followActivity();

    const ChromeWebViewMaker maker = std::move(options.maker);
    const std::vector<std::pair<QString, QString>> icons = std::move(options.sectionIcons);
    controller_->start(
        options.pagePath, [icons](QString html) { return withIcons(std::move(html), icons); },
        [this, &maker]() -> ChromeWebView * {
            // The maker is borrowed from a local of this constructor, so this function may be
            // called only while start() is running. Without a maker, or with a view that has no
            // widget, it returns null.
            if (maker) {
                view_ = maker(this);
            }
            if (view_ && !view_->widget()) {
                view_.reset();
            }
            if (view_) {
                view_->widget()->setParent(this);
                // The view is created after the covers and would lie on top of them, so it is sent
                // to the bottom.
                view_->widget()->lower();
            }
            return view_.get();
        });
    place();
}

LibraryHtmlPanel::~LibraryHtmlPanel()
{
    // The work goes before the view it drives, so no step resumes on a view that is gone.
    controller_.reset();
    view_.reset();
}

// Joins the user and the branch access revision, so user "7" at revision 3 gives "7|3" and a
// change in either gives another key.
QString LibraryHtmlPanel::key(const AppSession &session)
{
    return session.userId() + u'|' + QString::number(session.branchAccessRevision());
}

QString LibraryHtmlPanel::withIcons(QString html, const std::vector<std::pair<QString, QString>> &icons)
{
    // The page may load nothing from the program's resources, so its pictures travel in its text;
    // they are the program's own bytes, never a server's.
    Json table = Json::object();
    for (const auto &[key, path] : icons) {
        QFile file(path);
        // A picture that cannot be opened is left out of the table, and the others are still
        // written.
        if (file.open(QIODevice::ReadOnly)) {
            table[json::toStd(key)] = json::toStd(
                u"data:"_qs + mimeOf(path) + u";base64,"_qs + QString::fromLatin1(file.readAll().toBase64()));
        }
    }
    // The mark includes its quotation marks, so what was a string in the page becomes a JSON
    // object. A page without the mark is returned unchanged.
    return html.replace(iconsMark, QString::fromUtf8(json::compact(table)));
}

// Safe to repeat, as it derives everything from the controller's present state. The view becomes
// visible once loaded, but the progress cover stays above it until the page has rendered. A
// failure takes precedence, so the two covers are never shown together.
void LibraryHtmlPanel::place()
{
    const LibraryHtmlPanelController &state = *controller_;
    if (view_) {
        QWidget *web = view_->widget();
        web->setGeometry(rect());
        web->setVisible(state.loaded());
        if (state.rendered()) {
            web->setAccessibleName(QStringLiteral("المكتبة القانونية · ست بطاقات · ") + state.statusText());
        }
    }
    const bool failed = state.failureText().has_value();
    failureCover_->setGeometry(rect());
    failureCover_->setVisible(failed);
    if (failed) {
        failureText_->setText(QStringLiteral("تعذر عرض المكتبة (") + *state.failureText() + u')');
        failureCover_->raise();
    }
    progressCover_->setGeometry(rect());
    progressCover_->setVisible(!failed && !state.rendered());
    if (progressCover_->isVisible()) {
        progressCover_->raise();
    }
}

void LibraryHtmlPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void LibraryHtmlPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A theme set above the panel reaches it as a new palette.
    if (event->type() == QEvent::PaletteChange) {
        surroundingsChanged();
    }
}

bool LibraryHtmlPanel::event(QEvent *event)
{
    const bool taken = QWidget::event(event);
    // A holder may take the panel's page under its flag without the panel's own parent changing:
    // the panel looks again each time it is shown.
    if ((event->type() == QEvent::ParentChange || event->type() == QEvent::Show) && controller_) {
        followActivity();
    }
    return taken;
}

void LibraryHtmlPanel::followActivity()
{
    LibraryPanelActivity *found = LibraryPanelActivity::find(this);
    // An unchanged source needs no new connection. When none is found the function goes on, so
    // that the controller still learns the default.
    if (found == activity_ && found) {
        return;
    }
    if (activity_) {
        // The former source is disconnected, or it would go on reporting changes for a place the
        // panel has left.
        activity_->disconnect(this);
    }
    activity_ = found;
    if (activity_) {
        connect(activity_, &LibraryPanelActivity::changed, this, &LibraryHtmlPanel::surroundingsChanged);
    }
    surroundingsChanged();
}

void LibraryHtmlPanel::surroundingsChanged()
{
    // A palette change can come while the panel has no controller, during construction or
    // destruction.
    if (!controller_) {
        return;
    }
    // A panel with no activity source above it counts as active.
    const bool active = activity_ ? activity_->active() : true;
    const bool dark = Theme::of(this).dark;
    // The controller is told only of a real difference, since events such as being shown again
    // often change neither value.
    if (active != controller_->active() || dark != controller_->dark()) {
        controller_->surroundings(active, dark);
    }
}

} // namespace rarade

#include "moc_library_html_panel.cpp"
