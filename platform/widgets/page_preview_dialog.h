#pragma once
// The print preview of a long print: the pages one under another in a scrolling view, each drawn
// only when it comes into sight, so that a list of thousands of pages opens at once. The
// operator zooms, moves from page to page and prints through the print dialog. Opened by the
// dialog layer (platform/dialogs.h) for prints of more than kPagesPreviewedAtOnce pages.

#include <QDialog>

#include "platform/widgets/dialogs.h"

class QLabel;
class QScrollArea;

namespace korvelin {

class PreviewPagesView;

class PagePreviewDialog : public QDialog {
    Q_OBJECT
public:
    PagePreviewDialog(const PreviewRequest& request, QWidget* parent = nullptr);

    // The pages drawn so far (each drawing counts), for seeing that only what shows is drawn.
    int pages_drawn() const;
    // The page at the top of the view, from 1.
    int current_page() const;
    void show_page(int page);
    void set_zoom(double zoom);
    double zoom() const;

private:
    void print();
    void fit_width();
    void update_page_label();

    const PreviewRequest& request_;
    PreviewPagesView* pages_;
    QScrollArea* scroll_;
    QLabel* page_label_;
};

}  // namespace korvelin
