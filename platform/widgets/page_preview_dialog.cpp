/*
 * A scrolling print preview. PreviewPagesView is a fixed-size widget tall enough for every page of
 * the request, stacked under one another with gaps, and its paintEvent asks the request to paint
 * only the pages that cross the exposed rectangle. PagePreviewDialog puts it in a QScrollArea
 * under a toolbar. Zooming and page moves go through set_zoom and show_page, which turn pages into
 * scroll positions with page_top and page_at. The scroll bar's value drives the page label. The
 * request is held by reference, so it must outlive the dialog.
 */
#include "platform/widgets/page_preview_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace korvelin {

namespace {
constexpr int kGap = 16;
constexpr double kZoomStep = 1.25;
constexpr double kSmallestZoom = 0.1;
constexpr double kLargestZoom = 4;
}  // namespace

class PreviewPagesView : public QWidget {
public:
    explicit PreviewPagesView(const PreviewRequest& request) : request_(request) { set_zoom(1); }

    void set_zoom(double zoom) {
        zoom_ = std::clamp(zoom, kSmallestZoom, kLargestZoom);
        // With a 794 by 1123 page at zoom 1 and 3 pages: width 794 + 32 = 826, height 16 + 3 *
        // (1123 + 16) = 3433.
        setFixedSize(int(page_width() + 2 * kGap), int(kGap + request_.page_count * pitch()));
        update();
    }
    double zoom() const { return zoom_; }
    double page_width() const { return request_.page_size.width() * zoom_; }
    double page_height() const { return request_.page_size.height() * zoom_; }
    double pitch() const { return page_height() + kGap; }
    // The half-gap offset gives the gap above a page to that page. With pitch 1139, y = 1150 gives
    // int(1142 / 1139) + 1 = 2. The clamp keeps the result at least 1 even when page_count is 0.
    int page_at(int y) const { return std::clamp(int((y - kGap / 2) / pitch()) + 1, 1, std::max(1, request_.page_count)); }
    int page_top(int page) const { return int(kGap + (page - 1) * pitch()); }
    int pages_drawn = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(128, 128, 128));
        const int first = page_at(event->rect().top());
        // The search reaches one pitch past the bottom so a partly exposed last page is included;
        // the intersect test below drops pages that do not reach the rectangle.
        const int last = page_at(event->rect().bottom() + int(pitch()));
        for (int page = first; page <= last && page <= request_.page_count; ++page) {
            const QRectF sheet(kGap, page_top(page), page_width(), page_height());
            if (!sheet.intersects(event->rect())) continue;
            // The shadow goes first so the white sheet covers all of it except a 3-pixel edge.
            p.fillRect(sheet.translated(3, 3), QColor(64, 64, 64));
            p.fillRect(sheet, Qt::white);
            p.save();
            p.translate(sheet.topLeft());
            // After scaling, paint_page works in page units, and the clip keeps it inside the page
            // size in those units.
            p.scale(zoom_, zoom_);
            p.setClipRect(QRectF(QPointF(0, 0), request_.page_size));
            request_.paint_page(p, page);
            p.restore();
            ++pages_drawn;
        }
    }

private:
    // Held by reference: the request must live as long as this view.
    const PreviewRequest& request_;
    double zoom_ = 1;
};

PagePreviewDialog::PagePreviewDialog(const PreviewRequest& request, QWidget* parent)
    : QDialog(parent), request_(request), pages_(new PreviewPagesView(request)), scroll_(new QScrollArea),
      page_label_(new QLabel) {
    setWindowTitle(request.title.isEmpty() ? QStringLiteral("打印预览") : request.title);
    auto* tools = new QToolBar;
    tools->addAction(QStringLiteral("打印"), this, [this] { print(); });
    tools->addSeparator();
    tools->addAction(QStringLiteral("放大"), this, [this] { set_zoom(zoom() * kZoomStep); });
    tools->addAction(QStringLiteral("缩小"), this, [this] { set_zoom(zoom() / kZoomStep); });
    tools->addAction(QStringLiteral("适合宽度"), this, [this] { fit_width(); });
    tools->addSeparator();
    tools->addAction(QStringLiteral("首页"), this, [this] { show_page(1); });
    tools->addAction(QStringLiteral("上一页"), this, [this] { show_page(current_page() - 1); });
    tools->addAction(QStringLiteral("下一页"), this, [this] { show_page(current_page() + 1); });
    tools->addAction(QStringLiteral("末页"), this, [this] { show_page(request_.page_count); });
    tools->addWidget(page_label_);
    tools->addSeparator();
    tools->addAction(QStringLiteral("关闭"), this, [this] { reject(); });
    scroll_->setWidget(pages_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->verticalScrollBar()->setSingleStep(40);
    // Any scroll, by bar, wheel or show_page, refreshes the label.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update_page_label(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(scroll_);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableSize();
        // The dialog takes 80% of the available width and 85% of the available height.
        resize(int(room.width() * 0.8), int(room.height() * 0.85));
    } else {
        resize(900, 800);
    }
    fit_width();
}

int PagePreviewDialog::pages_drawn() const { return pages_->pages_drawn; }

// Adding a gap makes the page that show_page placed count as current: page_top(p) - 8 + 16 falls
// inside page p.
int PagePreviewDialog::current_page() const { return pages_->page_at(scroll_->verticalScrollBar()->value() + kGap); }

void PagePreviewDialog::show_page(int page) {
    page = std::clamp(page, 1, std::max(1, request_.page_count));
    // Scrolling to half a gap above the top keeps the page's top edge in view.
    scroll_->verticalScrollBar()->setValue(pages_->page_top(page) - kGap / 2);
    update_page_label();
}

void PagePreviewDialog::set_zoom(double zoom) {
    // The page is read before zooming because the new pitch changes which page the old scroll
    // value points at.
    const int page = current_page();
    pages_->set_zoom(zoom);
    show_page(page);
}

double PagePreviewDialog::zoom() const { return pages_->zoom(); }

void PagePreviewDialog::fit_width() {
    const int room = scroll_->viewport()->width() - 2 * kGap;
    // The zoom makes the page width plus two gaps fill the viewport. It is skipped for a
    // zero-width page or a viewport narrower than two gaps.
    if (request_.page_size.width() > 0 && room > 0) set_zoom(room / request_.page_size.width());
}

void PagePreviewDialog::update_page_label() {
    page_label_->setText(QStringLiteral(" 第 %1 页 / 共 %2 页 ").arg(current_page()).arg(request_.page_count));
}

void PagePreviewDialog::print() {
    // Without a printer in the request, the print action does nothing.
    if (!request_.printer) return;
    QPrintDialog dialog(request_.printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    request_.paint(*request_.printer);
}

}  // namespace korvelin
